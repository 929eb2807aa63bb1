#pragma once
// The generic name of a product and the therapeutic class of that generic,
// from the formulary tables (tbforGeneric, tbforClassification), which are
// filled outside the program. Read only. The item master hands one out as
// its Generic:
//
//   clsGeneric generic;
//   generic.ActiveConnection = &db;
//   generic.LoadGeneric(item.GenericID);   // false, and empty texts, when there is none
//   txtGeneric->setText(generic.GenericName());
//   txtTherapeuticClass->setText(generic.Classification());

#include <QString>

namespace inv {
class Db;
}

class clsGeneric {
public:
    inv::Db *ActiveConnection = nullptr;

    // Reads the generic `genericId`, exactly as given (blanks included), on
    // every call. True with the three texts when found (a class that is not
    // in the formulary reads as an empty Classification); false with them
    // emptied when not. A failure raises DataClassError
    // ("clsGeneric:LoadGeneric Method") and leaves the texts as they were.
    bool LoadGeneric(const QString &genericId);

    const QString &Classification() const { return classification; }
    const QString &GenericName() const { return genericName; }
    const QString &GenericID() const { return genericId; }

private:
    QString genericId, genericName, classification;
};
