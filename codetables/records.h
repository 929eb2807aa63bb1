#pragma once
// The record classes of the code tables, one row each (see coderecord.h for
// what they share and an example). The product master reads an item's codes
// through them. Their pick lists open from the screens' side
// (codetables/codepicks.h).

#include "codetables/coderecord.h"

// Item categories (tbInvCategory; the status column is named Active).
class clsCategory : public codetables::TextCodeRecord {
public:
    clsCategory() : TextCodeRecord(codetables::tables::Category) {}
};

class clsSubClass : public codetables::TextCodeRecord {
public:
    clsSubClass() : TextCodeRecord(codetables::tables::SubClass) {}
};

class clsAntibioticClass : public codetables::TextCodeRecord {
public:
    clsAntibioticClass() : TextCodeRecord(codetables::tables::AntibioticClass) {}
};

class clsPrescription : public codetables::TextCodeRecord {
public:
    clsPrescription() : TextCodeRecord(codetables::tables::Prescription) {}
};

// Kit types (tbInvKit; the status column is named Active).
class clsKit : public codetables::TextCodeRecord {
public:
    clsKit() : TextCodeRecord(codetables::tables::Kit) {}
};

// The unit of measure of items and order lines. LoadUOM reads on
// ActiveConnection, or on the signed-in user's connection when none is set,
// and never raises: a failure gives false and leaves the error's source in
// LoadFailure, which the unit's pick list shows.
class clsUnitOfMeasure : public codetables::IntegerCodeRecord {
public:
    clsUnitOfMeasure() : IntegerCodeRecord(codetables::tables::UnitOfMeasure) {}
    // True when the record holds the unit afterwards (at once when it held
    // it already), or a reset record for code 0; false when no row has the
    // code (the record reset) or the read failed.
    bool LoadUOM(qint32 code);
    // The source of the error of the last read that failed; empty after a read that worked.
    QString LoadFailure;

protected:
    bool loadCode(qint32 code) override { return LoadUOM(code); }
};

// Group types: as units of measure, but LoadUOM raises DataClassError
// ("clsGroupType:LoadUOM Method") and needs ActiveConnection.
class clsGroupType : public codetables::IntegerCodeRecord {
public:
    clsGroupType() : IntegerCodeRecord(codetables::tables::GroupType) {}
    bool LoadUOM(qint32 code);

protected:
    bool loadCode(qint32 code) override { return LoadUOM(code); }
};

// Pharmacy card types, the counterpart of group types.
class clsCardType : public codetables::IntegerCodeRecord {
public:
    clsCardType() : IntegerCodeRecord(codetables::tables::CardType) {}
    bool LoadCardType(qint32 code);

protected:
    bool loadCode(qint32 code) override { return LoadCardType(code); }
};

// Item classifications: a text code kept in the record after a new one is
// saved, a drug or non-drug type and a stock or non-stock type.
class clsItemClass : public codetables::CodeRecord {
public:
    clsItemClass() : CodeRecord(codetables::tables::ItemClass) {}

    QString Code;       // empty or "New" for a new classification
    QString ClassType;  // "D" drug, "N" non-drug
    bool StockType = false;  // true: non-stock (property, equipment)

    // True when the record holds the classification afterwards (at once when
    // it held that code already), or a reset record for a blank code; false,
    // the record reset, when no row has the code. A Null status loads as "A",
    // a Null type as "N", a Null stock type as non-stock.
    bool LoadItemClass(const QString &code);
    // Updates the row of Code, or inserts it: a new classification under the
    // next free code, which Code then holds; a row that is gone under Code.
    bool Update() override;

    bool loadListCode(const QString &code) override { return LoadItemClass(code); }
    QString codeText() const override { return Code; }
    void setCodeText(const QString &code) override { Code = code; }
    bool isNewCode(const QString &code) const override { return code.trimmed().isEmpty(); }

private:
    void reset();
};
