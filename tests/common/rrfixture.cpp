/*
 * Writes receiving reports and returns straight into their tables, and builds return records for
 * tests to save. receipt and returned share the local helpers header and lines, which store both
 * kinds of document in the same two tables and tell them apart by the kind "PU" or "RS".
 * invoiceReturn touches no database: it only fills a record. seed supplies the location, suppliers
 * and items that the documents name.
 */
#include "common/rrfixture.h"

#include "common/testdb.h"

namespace rrfixture {

// The costs agree with each other: a list cost of 20 per pack of 10 gives the average cost of 2 a
// piece. A change to one needs the others changed too.
void seed(inv::Db &db)
{
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", Loc}, {"Location", "Pharmacy"}, {"RRPrefix", "RR"}, {"InventoryType", ""}});
    testdb::giveLocations(db, User, {Loc});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "7"}, {"SupplierName", "Acme"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "8"}, {"SupplierName", "Beta"}});
    for (const char *item : {"A", "B"}) {
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", QString::fromLatin1(item) + QStringLiteral(" ITEM")}, {"ItemDesc", "TAB"},
                                              {"AverageCost", 2}, {"ListCost", 20}, {"Packing", 10}});
        testdb::insertRow(db, "tbInvent", {{"LocationID", Loc}, {"ItemID", item}, {"OnHand", 100}, {"ADSStock", 0}, {"AverageCost", 2}});
    }
}

namespace {

// `number` is the invoice for "PU" and the CM number for "RS". Receipt "INV-1" gets RRNumber
// "RR-INV-1" and no DocNum; a return gets an empty RRNumber and carries the invoice, passed as
// `poNumber`, in both PONumber and DocNum.
void header(inv::Db &db, int record, const QString &kind, const QString &number, const QString &poNumber,
            const QString &supplier, bool pending, const QDateTime &transDate, bool correction)
{
    // Without a valid date, record 1 is dated 99,999 seconds (nearly 28 hours) before now and
    // record 2 one second later, so documents written together keep the order of their record
    // numbers. A pending document has a Null status.
    testdb::insertRow(db, "tbInvRRHeader",
                      {{"RecordNumber", record}, {"SummaryCode", kind}, {"RRNumber", kind == "PU" ? "RR-" + number : ""},
                       {"LocationID", Loc}, {"SupplierID", supplier}, {"TransNum", number}, {"PONumber", poNumber},
                       {"DocNum", kind == "RS" ? poNumber : QString()}, {"RIVNumber", ""},
                       {"TransDate", transDate.isValid() ? transDate : QDateTime::currentDateTime().addSecs(record - 100000)},
                       {"CorrectionEntry", correction ? 1 : 0}, {"PU_ID", kind == "PU" ? QVariant(1) : QVariant()},
                       {"Status", pending ? QVariant() : QVariant("P")}});
}

// Costs are worked back from the line's total: 10 packs of 10 for 100.0 give a ListCost of 10 a
// pack and a NetCost of 1 a piece. A zero quantity or packing gives 0 in place of a division by
// zero.
void lines(inv::Db &db, int record, const QList<Line> &lines)
{
    for (const Line &l : lines)
        testdb::insertRow(db, "tbInvRRDetails",
                          {{"RecordNumber", record}, {"ItemID", l.item}, {"Quantity", l.quantity}, {"Packing", l.packing},
                           {"ListCost", l.quantity != 0 ? l.total / l.quantity : 0}, {"TotalNetCost", l.total},
                           {"NetCost", l.quantity * l.packing != 0 ? l.total / (l.quantity * l.packing) : 0},
                           {"LotNumber", l.lot}, {"ExpirationDate", l.expiry.isValid() ? QVariant(l.expiry) : QVariant()}});
}

}  // namespace

void receipt(inv::Db &db, int record, const QString &invoice, const QList<Line> &ls, const QString &supplier, bool pending,
             const QDateTime &transDate, bool correction)
{
    header(db, record, "PU", invoice, "PO-" + invoice, supplier, pending, transDate, correction);
    lines(db, record, ls);
}

void returned(inv::Db &db, int record, const QString &cm, const QString &invoice, const QList<Line> &ls, bool pending,
              bool correction)
{
    // A return is written for the fixture's own supplier, "7", and the empty date leaves header to
    // date it by record number.
    header(db, record, "RS", cm, invoice, Supplier, pending, {}, correction);
    lines(db, record, ls);
}

// The invoice is fixed at INV-1, so a test that needs the matching receipt writes one under that
// number.
receiving::Return invoiceReturn(const QString &cm, QVector<receiving::ReturnLine> lines, bool correction, const QTime &time)
{
    receiving::Return r;
    r.locationId = Loc;
    r.supplierCode = Supplier;
    r.cmNo = cm;
    r.invoiceNo = QStringLiteral("INV-1");
    r.userId = User;
    r.transDate = QDateTime(QDate(2026, 3, 1), time);
    r.correction = correction;
    r.lines = std::move(lines);
    return r;
}

}  // namespace rrfixture
