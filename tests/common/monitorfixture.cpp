/*
 * Adds one month's rows to the hospital that reportsfixture has already seeded. Classifications,
 * items and cabinets go in first, then the updates that tie them together, then stock-card lines,
 * transfer documents and count corrections. The updates need their rows to exist, since an UPDATE
 * that matches no row changes nothing. Many rows lie just outside the month, the location or the
 * status a report asks for, so changing a date or a quantity here shifts the totals listed in the
 * header.
 */
#include "common/monitorfixture.h"

#include "common/reportsfixture.h"
#include "common/testdb.h"

namespace monitorfixture {

namespace {

// Adds one stock-card line at the warehouse. The quantities passed below are not signed: an issue
// (WD) of 4 is passed as 4, and the code tells its direction. `balance` stays Null unless the line
// is a count. `when` has to match the format exactly, or the date becomes invalid.
void line(inv::Db &db, const char *item, const char *code, double quantity, const char *when, QVariant balance = {},
          int ads = 0)
{
    testdb::insertRow(db, "tbInvStockCard",
                      {{"LocationID", reportsfixture::Warehouse}, {"ItemID", item}, {"SummaryCode", code},
                       {"Quantity", quantity}, {"Balance", balance}, {"isADS", ads},
                       {"TransDate", QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm:ss")}});
}

}  // namespace

void seedMonth(inv::Db &db)
{
    using testdb::insertRow;
    // CL3 is the only class stored with status I, and CL1 the only one with Starter 1.
    for (const auto &[id, name, starter] : {std::tuple{"CL1", "ANTIBIOTICS", 1}, std::tuple{"CL2", "MEDICAL SUPPLIES", 0},
                                            std::tuple{"CL3", "OLD CLASS", 0}})
        insertRow(db, "tbInvClassification", {{"ItemClassificationID", id}, {"ItemClassificationName", name},
                                              {"Status", QString::fromLatin1(id) == "CL3" ? "I" : "A"},
                                              {"Starter", starter}});
    // Goes in without a class; the update loop below gives it CL1, so this insert has to come
    // first.
    insertRow(db, "tbInvMaster", {{"ItemID", "A005"}, {"ItemName", "SALINE"}, {"ItemDesc", "1L BOTTLE"},
                                  {"SupplierID", "3"}, {"UnitOfMeasureID", 3}, {"AverageCost", 4.0}, {"ItemStatus", 0}});
    // SALINE's status at the warehouse was never set: Null counts active.
    insertRow(db, "tbInvent", {{"LocationID", reportsfixture::Warehouse}, {"ItemID", "A005"}, {"OnHand", 20}});
    // AMPICILLIN was issued in April, in part of a bottle, and made inactive
    // afterwards, at the warehouse and in the master.
    insertRow(db, "tbInvMaster", {{"ItemID", "A006"}, {"ItemName", "AMPICILLIN"}, {"ItemDesc", "250MG/5ML SUSP"},
                                  {"SupplierID", "1"}, {"UnitOfMeasureID", 3}, {"AverageCost", 8.0}, {"ItemStatus", 1},
                                  {"ItemClassificationID", "CL1"}});
    insertRow(db, "tbInvent", {{"LocationID", reportsfixture::Warehouse}, {"ItemID", "A006"}, {"OnHand", 0}, {"ItemStatus", 1}});
    // An empty class text is written as Null, so A002 ends up with no classification. A006 is not
    // in this list because its insert already names CL1.
    for (const auto &[item, cls, master] : {std::tuple{"A001", "CL1", 1}, std::tuple{"A002", "", 0},
                                            std::tuple{"A003", "CL2", 1}, std::tuple{"A005", "CL1", 0}})
        db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = ?, IncludeInMasterRpt = ? WHERE ItemID = ?"),
                {*cls ? QVariant(QString::fromLatin1(cls)) : QVariant(), master, QString::fromLatin1(item)});
    insertRow(db, "tbInvCabinet", {{"CabinetID", 1}, {"CabinetName", "CABINET A"}, {"Status", "A"}});
    insertRow(db, "tbInvCabinet", {{"CabinetID", 2}, {"CabinetName", "CABINET B"}, {"Status", "A"}});
    // Only A001 gets a location cost here. It is 2.0, while its transfer lines below carry 2.5, so
    // a report that takes the wrong cost shows a different amount.
    db.exec(QStringLiteral("UPDATE tbInvent SET AverageCost = 2.0, ListCost = 3.0, CabinetID = '1' WHERE LocationID = '19' AND ItemID = 'A001'"));
    // A002 is given no cabinet here, while A001 and A005 share cabinet 1.
    db.exec(QStringLiteral("UPDATE tbInvent SET CabinetID = '2' WHERE LocationID = '19' AND ItemID = 'A003'"));
    db.exec(QStringLiteral("UPDATE tbInvent SET CabinetID = '1' WHERE LocationID = '19' AND ItemID = 'A005'"));
    // The hospital's count of PARACETAMOL records its balance.
    db.exec(QStringLiteral("UPDATE tbInvStockCard SET Balance = 5 WHERE LocationID = '19' AND ItemID = 'A002' AND SummaryCode = 'AD'"));

    // The RS line is the 40 taken off the receipts in the header's 500 - 40, and the RT line is
    // its 30 transferred in.
    line(db, "A001", "RS", 40, "2024-02-13 09:00:00");
    line(db, "A001", "RT", 30, "2024-02-14 09:00:00");
    // A count has quantity 0 and carries its result in the balance: 450 here.
    line(db, "A001", "AD", 0, "2024-02-20 12:00:00", 450);
    // The empty balance is passed only to reach the last argument, which marks this line as ADS.
    line(db, "A001", "PU", 100, "2024-02-25 09:00:00", {}, 1);
    // The January count of 12 less the issue of 2 gives the 10 that A003 has before February; the
    // issue of 4 on 18 February leaves 6.
    line(db, "A003", "AD", 0, "2024-01-15 08:00:00", 12);
    line(db, "A003", "WD", 2, "2024-01-20 08:00:00");
    line(db, "A003", "WD", 4, "2024-02-18 08:00:00");
    // A005's only line added here, so its 20 is both the opening and the closing figure for
    // February.
    line(db, "A005", "PU", 20, "2024-01-10 08:00:00");

    // `record` joins a Line to its Transfer, so both lists have to use the same numbers.
    struct Transfer { int record; const char *source, *target, *number, *status; int correction; const char *when; };
    struct Line { int record; const char *item; double quantity, cost; };
    // 101 and 102 share the number WD-10, the second being the correction. 104 has a Null status
    // and 105 runs the other way, from 20 to 19. 106 is dated at the first instant of March, so it
    // shows whether a period's end is taken as exclusive. 107 to 109 fall in other months.
    for (const Transfer &t : {Transfer{101, "19", "20", "WD-10", "P", 0, "2024-02-10 09:00:00"},
                              Transfer{102, "19", "20", "WD-10", "P", 1, "2024-02-11 09:00:00"},
                              Transfer{103, "19", "21", "WD-11", "P", 0, "2024-02-12 09:00:00"},
                              Transfer{104, "19", "20", "WD-12", nullptr, 0, "2024-02-15 09:00:00"},
                              Transfer{105, "20", "19", "WD-13", "P", 0, "2024-02-15 09:00:00"},
                              Transfer{106, "19", "20", "WD-14", "P", 0, "2024-03-01 00:00:00"},
                              Transfer{107, "19", "20", "WD-15", "P", 0, "2024-07-05 09:00:00"},
                              Transfer{108, "19", "21", "WD-16", "P", 0, "2024-01-10 09:00:00"},
                              Transfer{109, "19", "21", "WD-17", "P", 0, "2024-04-08 09:00:00"}})
        insertRow(db, "tbInvWithdrawHeader",
                  {{"RecordNumber", t.record}, {"LocationID", t.source}, {"TargetLocationID", t.target},
                   {"TransNum", t.number}, {"Status", t.status ? QVariant(QString::fromLatin1(t.status)) : QVariant()},
                   {"CorrectionEntry", t.correction},
                   {"TransDate", QDateTime::fromString(QString::fromLatin1(t.when), "yyyy-MM-dd HH:mm:ss")}});
    // For February, 101 comes to 20 x 2.5 + 5 x 1.0 = 55 and 102 takes back 5 x 2.5 = 12.5, so
    // location 20 nets 42.5. 103 gives location 21 4 x 2.5 + 2 x 10 = 30.
    for (const Line &l : {Line{101, "A001", 20, 2.5}, Line{101, "A002", 5, 1.0}, Line{102, "A001", -5, 2.5},
                          Line{103, "A001", 4, 2.5}, Line{103, "A003", 2, 10}, Line{104, "A001", 7, 2.5},
                          Line{105, "A003", 3, 10}, Line{106, "A001", 9, 2.5}, Line{107, "A001", 6, 2.5},
                          Line{108, "A005", 3, 4}, Line{109, "A006", 2.5, 8}})
        insertRow(db, "tbInvWithdrawDetails", {{"RecordNumber", l.record}, {"ItemID", l.item}, {"Quantity", l.quantity},
                                               {"UnitCost", l.cost}, {"ForRetail", "N"}, {"isADS", 0}, {"isTrans", 0}});

    struct Correction { const char *location, *number, *item; double before, after, cost; const char *when, *purpose; };
    // At location 19 in February the differences are worth 5 x 1.0 = 5, 36 x 2.0 = 72 and -1 x
    // 10.0 = -10, 67 together. ADJ-4 falls on 1 March and ADJ-5 belongs to location 20, so neither
    // counts there.
    for (const Correction &c : {Correction{"19", "ADJ-1", "A002", 0, 5, 1.0, "2024-02-05 08:00:00", "FOUND ON SHELF"},
                                Correction{"19", "ADJ-2", "A001", 414, 450, 2.0, "2024-02-20 12:00:00", "MONTHLY COUNT"},
                                Correction{"19", "ADJ-3", "A003", 6, 5, 10.0, "2024-02-20 13:00:00", "DAMAGED"},
                                Correction{"19", "ADJ-4", "A001", 345, 340, 2.0, "2024-03-01 08:00:00", "AFTER THE MONTH"},
                                Correction{"20", "ADJ-5", "A001", 40, 38, 2.5, "2024-02-10 08:00:00", "ELSEWHERE"}})
        insertRow(db, "tbInvAdjustment",
                  {{"LocationID", c.location}, {"TransNum", c.number}, {"ItemID", c.item}, {"OldBalance", c.before},
                   {"NewBalance", c.after}, {"AverageCost", c.cost}, {"UserID", "TESTER"}, {"Purpose", c.purpose},
                   {"TransDate", QDateTime::fromString(QString::fromLatin1(c.when), "yyyy-MM-dd HH:mm:ss")},
                   {"CorrectionDate", QDateTime::fromString(QString::fromLatin1(c.when), "yyyy-MM-dd HH:mm:ss")}});
}

}  // namespace monitorfixture
