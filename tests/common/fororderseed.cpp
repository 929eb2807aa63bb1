/*
 * Seeds settings, master data, kept stock and one open order line for for-order calculations, with
 * a helper that adds withdrawals. The seed itself writes no stock card rows; a test that needs
 * consumption history adds it through withdraw. Months to deliver and SSL are set in two layers,
 * on the hospital row and on each supplier, so that items can fall under either.
 */
#include "common/fororderseed.h"

#include "common/testdb.h"

using namespace inv;

namespace fororderseed {

// Writes a stock card row only, at 10:00 on the given day. OnHand and AveConsumption in tbInvent
// stay as they were.
void withdraw(Db &db, const QString &location, const QString &item, double quantity, const QDate &day)
{
    testdb::insertRow(db, QStringLiteral("tbInvStockCard"),
                      {{"LocationID", location}, {"ItemID", item}, {"TransDate", QDateTime(day, QTime(10, 0))},
                       {"Quantity", quantity}, {"SummaryCode", "WD"}, {"ItemType", "P"}});
}

void seed(Db &db)
{
    // Any hospital row already present is removed, so that the one inserted next is the only one.
    db.exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
    testdb::insertRow(db, QStringLiteral("tbHospitalInfo"), {{"Company", "GENERAL HOSPITAL"}, {"POMonthsToDeliver", 1},
                                                             {"SSL", 1}, {"MinimumOrAverage", 1}});
    for (const auto &[id, name] : {std::pair{"19", "WARD 19"}, std::pair{"20", "WARD 20"}})
        testdb::insertRow(db, QStringLiteral("tbInvLocation"), {{"LocationID", id}, {"Location", name}, {"Status", "A"}});
    testdb::insertRow(db, QStringLiteral("tbInvSupplier"), {{"SupplierID", "1"}, {"SupplierName", "ZENITH"},
                                                            {"POMonthsToDeliver", 2}, {"SSL", 1}, {"Status", "A"}});
    // ACME's zeros leave its items 00002 and 00004 to the hospital's one month for each.
    testdb::insertRow(db, QStringLiteral("tbInvSupplier"), {{"SupplierID", "2"}, {"SupplierName", "ACME"},
                                                            {"POMonthsToDeliver", 0}, {"SSL", 0}, {"Status", "A"}});
    testdb::insertRow(db, QStringLiteral("tbforGeneric"), {{"GenericID", "G1"}, {"GenericName", "AMOXICILLIN"}});
    testdb::insertRow(db, QStringLiteral("tbforGeneric"), {{"GenericID", "G2"}, {"GenericName", "PARACETAMOL"}});
    testdb::insertRow(db, QStringLiteral("tbInvUnitOfMeasure"), {{"UnitOfMeasureID", 3}, {"UnitOfMeasure", "BOX"}});
    const QList<std::tuple<QString, QString, QString, QString, int, QString>> items = {
        {"00001", "AMOXIL 500", "G1", "1", 10, "480012345678"},
        {"00002", "MOXYPEN 250", "G1", "2", 0, ""},
        {"00003", "BIOGESIC", "G2", "1", 100, ""},
        {"00004", "GAUZE PAD", "", "2", 12, ""},
        {"00005", "SYRINGE 5ML", "", "1", 100, ""}};
    for (const auto &[id, name, generic, supplier, packing, barcode] : items)
        testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                          {{"ItemID", id}, {"ItemName", name}, {"GenericID", generic.isEmpty() ? QVariant() : generic},
                           {"SupplierID", supplier}, {"Packing", packing}, {"ListCost", 25.5}, {"UnitOfMeasureID", 3},
                           {"barcode", barcode}, {"ItemStatus", 0}});
    // For 00001, 30 a month over 2 + 1 months is 90, less 5 on hand and 10 on order is 75. For
    // 00004, 7 a month over 1 + 1 months is 14: the negative stock of -5 does not raise the need.
    const QList<std::tuple<QString, QString, double, double>> kept = {
        {"19", "00001", 5, 30}, {"19", "00002", 0, 0.4}, {"19", "00003", 1000, 10}, {"19", "00004", -5, 7},
        {"20", "00005", 0, 50}};
    for (const auto &[location, item, onHand, amc] : kept)
        testdb::insertRow(db, QStringLiteral("tbInvent"), {{"LocationID", location}, {"ItemID", item},
                                                           {"OnHand", onHand}, {"AveConsumption", amc}});
    // One open order line of 00001 at 19: one pack of 10.
    testdb::insertRow(db, QStringLiteral("tbInvPODetails"),
                      {{"RecordNumber", 1}, {"SequenceNumber", 1}, {"ItemID", "00001"}, {"Quantity", 1}, {"Packing", 10},
                       {"OrderStatus", "U"}, {"LocationID", "19"}});
}

}  // namespace fororderseed
