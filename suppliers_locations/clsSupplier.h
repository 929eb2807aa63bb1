#pragma once
// One supplier (tbInvSupplier) with its terms of payment. The supplier
// editor writes suppliers through Update; every other screen reads one by
// code or lets the user pick one (picks::supplier, recordpicks.h):
//
//   clsSupplier supplier;
//   supplier.ActiveConnection = &db;
//   supplier.LoadSupplier(item.SupplierID);              // "" gives a cleared record
//   const qint32 terms = supplier.Terms().Code;          // read on first use
//
// Suppliers are never deleted; they are retired with Status "I". Codes are
// text holding a whole number of at most 4 digits ("1", "10", ... "9999").
// At site KRTA the record also reads and writes the delivery time in days
// (DTDay); elsewhere that column is left as it is.

#include "platform/db/db.h"
#include "suppliers_locations/clsTerms.h"

#include <QString>
#include <memory>

class clsSupplier {
public:
    clsSupplier();

    double DTDay = 0;            // delivery time, days (site KRTA)
    QString DOHSupplierCode;     // the health department's code
    QString ContactPerson;
    bool VATSupplier = false;    // isVAT
    bool FreeGoods = false;
    QString TelNum;

    // The supplier's terms, read on first use (an empty record when the
    // supplier has none) and kept until another supplier is loaded. Update
    // writes its Code.
    clsTerms &Terms();
    void setTerms(std::shared_ptr<clsTerms> terms);

    QString Status;              // "A", "I", or empty for a Null status (active)
    // The connection of Update and of the terms; LoadSupplier reads on it
    // too, or on the signed-in user's connection when none is set.
    inv::Db *ActiveConnection = nullptr;

    // Writes the record in one transaction: over the row of SupplierID, or,
    // when there is none, as a new supplier under the next free code (the
    // record keeps its SupplierID: the caller reads the list again). Without
    // terms a new row stores TermsID 0, an existing one Null. Failures reach
    // the caller with their own text (a code that no longer fits 4 digits,
    // the database's errors).
    bool Update();

    // Fills the record from the row of `code`. True at once, with nothing
    // read, when the record holds that code already (also one only set
    // through SupplierID); a blank code clears the record and gives true; a
    // code without a row clears it and gives false. Clearing leaves the
    // status, contact, health-department code, flags and numbers as they
    // were. A Null FreeGoods or isVAT, or a failing read, raises
    // DataClassError ("clsSupplier:LoadSupplier Method").
    bool LoadSupplier(const QString &code);

    QString Address3;
    QString Address2;
    QString Address1;
    QString SupplierType;        // "R" regular, "O" outside, "M" miscellaneous
    QString SupplierName;
    QString SupplierID;
    double SSL = 0;              // ceiling buffer, months
    double DT = 0;               // delivery time, months (POMonthsToDeliver)

    // True at the site that keeps the delivery time in days (KRTA).
    static bool keepsDeliveryDays();

private:
    void clear();
    inv::Db &db() const;

    qint32 termsCode = 0;        // TermsID of the last load; 0 none
    std::shared_ptr<clsTerms> terms;
};
