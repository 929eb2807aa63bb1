#pragma once
// The record classes of the code tables share one way of reading and saving
// a row. A record holds one row (code, description, status and whatever its
// table adds), loads it by code and saves it with Update; the editors and the
// product screens use them alike:
//
//   clsCategory category;
//   category.ActiveConnection = &db;
//   if (category.Load(item.ItemCategory))
//       txtCategory->setText(category.Description);
//
//   clsUnitOfMeasure unit;
//   unit.ActiveConnection = &db;
//   unit.Code = 0;                      // 0: a new unit
//   unit.Description = "BOTTLE";
//   unit.Status = "A";
//   unit.Update();                      // takes the next free code
//
// A save runs in one transaction. A new record (empty code, or code 0)
// is always inserted, under a new code taken by nextCode inside that
// transaction, so two workstations never share a code. Text codes stay
// text: a row stored as "007" loads and saves as "007". Descriptions and
// codes are bound, never placed in the statement.
//
// Failures: Load and Update raise DataClassError ("An unknown error has
// occurred!") with the source "<record class>:<member> Method", except
// where a class says otherwise (LoadUOM of clsUnitOfMeasure). A save the
// database refused carries the database's own text
// (modErrorHandling::RefusalText), which the editor shows first; the
// records show nothing. Their pick lists open from the screens' side
// (codetables/codepicks.h).

#include "platform/db/db.h"
#include "platform/db/keys.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

namespace codetables {

// One code table: its columns, and the record class that names its failures.
struct CodeTable {
    enum Key { Text, Integer };
    QString recordClass;  // "clsCategory"
    QString table;
    QString code;         // the key column
    QString description;
    QString status;       // 'A' active, 'I' inactive; Null counts as active
    Key key = Text;       // text holding a whole number, or an integer column
    int codeWidth = 10;   // most digits of a new code

    inv::CodeColumn newCodes() const { return {table, code, codeWidth, false, key == Integer}; }
};

namespace tables {
using enum CodeTable::Key;
inline const CodeTable Category{"clsCategory", "tbInvCategory", "CategoryID", "Category", "Active", Text};
inline const CodeTable SubClass{"clsSubClass", "tbInvSubClass", "SubClassID", "SubClassDesc", "Status", Text};
inline const CodeTable AntibioticClass{"clsAntibioticClass", "tbInvAntibioticClass", "AntibioticClassID",
                                       "AntibioticClass", "Status", Text};
inline const CodeTable Prescription{"clsPrescription", "tbInvPrescriptionInMaster", "PrescriptionID", "Prescription",
                                    "Status", Text};
inline const CodeTable Kit{"clsKit", "tbInvKit", "KitID", "Kit", "Active", Text};
inline const CodeTable UnitOfMeasure{"clsUnitOfMeasure", "tbInvUnitOfMeasure", "UnitOfMeasureID", "UnitOfMeasure",
                                     "Status", Integer};
inline const CodeTable GroupType{"clsGroupType", "tbInvGroupType", "GroupCode", "GroupDescription", "Status", Integer};
inline const CodeTable CardType{"clsCardType", "tbPharmaCardType", "CardTypeID", "CardTypeName", "Status", Integer};
inline const CodeTable ItemClass{"clsItemClass", "tbInvClassification", "ItemClassificationID",
                                 "ItemClassificationName", "Status", Text};
}  // namespace tables

// Column values a save writes, beside the key.
using ColumnValues = QList<QPair<QString, QVariant>>;

// The row of `code` (every column), or an empty Row (no columns) when there is none.
inv::Row readRow(inv::Db &db, const CodeTable &table, const QVariant &code);

// Saves one row in one transaction and returns its code. `code` Null is a
// new record: inserted under the next free code without a look-up. Otherwise
// the row of `code` is updated; when it is gone it is inserted again, under
// `code` itself when `sameCodeWhenGone`, else under the next free code.
QVariant saveRow(inv::Db &db, const CodeTable &table, const QVariant &code, const ColumnValues &values,
                 bool sameCodeWhenGone = false);

// What every record class offers, and what the code-table editor works with.
class CodeRecord {
public:
    explicit CodeRecord(const CodeTable &table) : table(table) {}
    virtual ~CodeRecord() = default;

    inv::Db *ActiveConnection = nullptr;
    QString Description;
    QString Status;  // as stored: "A", "I", or empty for a Null column

    virtual bool Update() = 0;

    // The editor's side. A code as the list shows it: true when the record
    // holds its row afterwards, false when there is none.
    virtual bool loadListCode(const QString &code) = 0;
    // The record's code as text, and a code from the edit tab (empty: a new record).
    virtual QString codeText() const = 0;
    virtual void setCodeText(const QString &code) = 0;
    // A list code that stands for a new record (empty, or 0).
    virtual bool isNewCode(const QString &code) const;

    const CodeTable &table;

protected:
    inv::Db &db() const;
    // Raises DataClassError with the source "<record class>:<member>".
    [[noreturn]] void raise(const QString &member) const;
    // A failed Update: raises DataClassError of "Update Method", carrying
    // the database's own text when the database refused it.
    [[noreturn]] void refuseSave(const inv::AppError &e) const;
};

// The text-key family: categories, sub-classes, antibiotic classes,
// prescription types and kit types.
class TextCodeRecord : public CodeRecord {
public:
    QString Code;

    // True when the record holds the row of `code` afterwards (at once, with
    // no query, when it already held that code) or was cleared for a code
    // whose value is 0; false, with the record cleared, when no row has that
    // code. The code is looked up exactly as given; a code that is not a
    // number fails.
    bool Load(const QString &code);
    // Inserts a new record (Code empty or 0) under the next free code,
    // leaving Code as it was, or updates the row of Code (inserting a row
    // that is gone under the next free code). A Code that is not a number fails.
    bool Update() override;

    bool loadListCode(const QString &code) override { return Load(code); }
    QString codeText() const override { return Code; }
    void setCodeText(const QString &code) override { Code = code; }

protected:
    using CodeRecord::CodeRecord;
};

// The integer-key family: units of measure, group types and card types.
// The record keeps its code after saving a new record (0): the caller is not
// told the new code.
class IntegerCodeRecord : public CodeRecord {
public:
    qint32 Code = 0;

    bool Update() override;

    bool loadListCode(const QString &code) override;
    QString codeText() const override { return QString::number(Code); }
    void setCodeText(const QString &code) override;

protected:
    using CodeRecord::CodeRecord;
    // The class's own loader (LoadUOM, LoadCardType).
    virtual bool loadCode(qint32 code) = 0;
    // The shared reading: the "same code" shortcut, code 0, then the row on
    // the connection `connection` gives. Throws AppError.
    bool read(const std::function<inv::Db &()> &connection, qint32 code);
    // read() on ActiveConnection, a failure raised as DataClassError of `member`.
    bool readOrRaise(qint32 code, const QString &member);
    void reset();
};

}  // namespace codetables
