/*
 * Writes locations, items, stock, orders, receipts and requisitions into a test database, with
 * figures chosen so that a query missing a condition gives a different number. The Documents
 * constructor lays the base, and its members are the keys the later steps use. addForOrderFigures
 * goes on top of that, and addPharmacyNeeds and addOrderKinds each build on what it wrote.
 * reportLine and newReport touch no database: they fill a receipt in memory for the test to save
 * or post.
 */
#include "common/docfixture.h"

#include "common/rrfixture.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <array>

namespace docfixture {

namespace {

struct Stock {
    QString location;
    QString item;
    double onHand;
    double average;
    QVariant statusIn, statusOut;
};

// Writes the header alone, at a fixed date; a caller that needs another one updates the row
// afterwards, as addOrderKinds does.
void order(inv::Db &db, qint32 record, const QString &number, const QString &supplier, const QString &location,
           const QString &status)
{
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", record}, {"PONumber", number}, {"SupplierID", supplier},
                                            {"LocationID", location}, {"OrderDate", QDateTime(QDate(2026, 3, 2), QTime(9, 0))},
                                            {"OrderStatus", status}});
}

// Quantities count packs, not pieces: 5 packs of 10 are 50 pieces on order, and backOrder is the
// number of packs still owed. LocationID is left unset here; addForOrderFigures and addOrderKinds
// fill it in later.
void orderLine(inv::Db &db, qint32 record, const QString &number, int sequence, const QString &item, double packs, int packing,
               const QString &status, double backOrder = 0)
{
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", record}, {"SequenceNumber", sequence}, {"PONumber", number},
                                             {"ItemID", item}, {"Quantity", packs}, {"Packing", packing}, {"OrderStatus", status},
                                             {"BackOrder", backOrder}});
}

// A report written by rrfixture, moved onto an order.
void onOrder(inv::Db &db, qint32 report, qint32 order, const QString &number)
{
    db.exec("UPDATE tbInvRRHeader SET PORecordNumber = ?, PONumber = ? WHERE RecordNumber = ?", {order, number, report});
}

}  // namespace

Documents::Documents(inv::Db &db, const QVariant &lastCount)
{
    for (const auto &[id, name, prefix, store] :
         {std::tuple{pharmacyId, "Pharmacy", "RR", 1}, std::tuple{centralId, "Central Supply", "CS", 1},
          std::tuple{wardId, "Ward 3", "", 0}})
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", id}, {"Location", name}, {"Status", "A"}, {"RRPrefix", prefix},
                                                {"IsWareHouse", store}, {"isDispensingArea", 1 - store}, {"InventoryType", ""}});
    testdb::giveLocations(db, QStringLiteral("EMP1"), {pharmacyId, centralId, wardId});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", supplierId}, {"SupplierName", "Acme"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", secondSupplierId}, {"SupplierName", "Beta"}});

    // Costs derive from the average cost of a piece: NetCost is that average and ListCost is for
    // the pack, so B at 3 with packing 12 lists at 36 and 10001 at 0.5 with packing 100 lists at
    // 50.
    for (const auto &[item, average, packing] :
         {std::tuple{itemA, 2.0, 10}, std::tuple{itemB, 3.0, 12}, std::tuple{itemNotAtPharmacy, 2.0, 10}, std::tuple{kitItem, 2.0, 10},
          std::tuple{transferItem, 2.0, 10}, std::tuple{digitsItem, 0.5, 100}, std::tuple{itemOutside, 4.0, 5}})
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", QStringLiteral("Item ") + item}, {"ItemDesc", "TAB"},
                                              {"AverageCost", average}, {"ListCost", average * packing}, {"NetCost", average},
                                              {"Packing", packing}});

    const QVariant none, fresh = QStringLiteral("N");
    const QList<Stock> stock{
        {pharmacyId, itemA, 100, 2, fresh, none},      {centralId, itemA, 50, 6, none, none},
        {wardId, itemA, 5, 2.5, none, none},           {pharmacyId, itemB, 100, 3, none, fresh},
        {centralId, itemB, 30, 5, none, none},         {centralId, itemNotAtPharmacy, 20, 9, none, none},
        {pharmacyId, kitItem, 100, 2, none, none},     {pharmacyId, transferItem, 100, 2, none, none},
        {pharmacyId, digitsItem, 500, 0.5, none, none}, {pharmacyId, itemOutside, 40, 4, none, none},
        {centralId, itemOutside, 10, 8, fresh, none},
    };
    // In-patient and out-patient prices and markups by location.
    const QHash<QString, std::array<double, 4>> prices{
        {pharmacyId, {30, 36, 20, 30}}, {centralId, {40, 48, 25, 35}}, {wardId, {50, 60, 10, 15}}};
    inv::runInTransaction(db, [&] {
        for (const Stock &s : stock) {
            // The array unpacks in the order in-patient price, out-patient price, in-patient
            // markup, out-patient markup: location 20 gives 40, 48, 25, 35. A location not in the
            // table would get four zeros, so a new one needs its prices added above.
            const auto [in, out, markupIn, markupOut] = prices.value(s.location);
            // OnHand is written as 0 and the quantity comes in through openingBalance below, which
            // keeps the balance and its stock card in step.
            testdb::insertRow(db, "tbInvent", {{"LocationID", s.location}, {"ItemID", s.item}, {"OnHand", 0}, {"ADSStock", 0},
                                               {"AverageCost", s.average}, {"LastInventoryCount", lastCount},
                                               {"SellingPriceIn", in}, {"SellingPriceOut", out}, {"Markup_In", markupIn},
                                               {"Markup_Out", markupOut}, {"PriceStatusIn", s.statusIn},
                                               {"PriceStatusOut", s.statusOut}});
            stockcards::openingBalance(db, s.location, s.item, s.onHand);
        }
    });

    order(db, firstOrder, "PO1", supplierId, pharmacyId, "U");
    orderLine(db, firstOrder, "PO1", 1, itemA, 5, 10, "U");
    // The order has its own packing: 3 packs of 10 make 30 pieces, while B's master packing of 12
    // would make 36.
    orderLine(db, firstOrder, "PO1", 2, itemB, 3, 10, "U");

    order(db, mixedOrder, "PO2", supplierId, pharmacyId, "B");
    orderLine(db, mixedOrder, "PO2", cancelledLine, itemA, 4, 10, "C");
    orderLine(db, mixedOrder, "PO2", backOrderedLine, itemB, 6, 12, "B", 2);
    orderLine(db, mixedOrder, "PO2", heldLine, digitsItem, 5, 100, "X");
    orderLine(db, mixedOrder, "PO2", receivedLine, kitItem, 2, 10, "P");
    orderLine(db, mixedOrder, "PO2", openLine, transferItem, 3, 10, "U");

    order(db, secondSupplierOrder, "PO3", secondSupplierId, centralId, "U");
    orderLine(db, secondSupplierOrder, "PO3", 1, itemA, 2, 10, "U");

    // The fourth figure is the line total, not the pack cost: 4 packs of B at 36 come to 144, 2
    // packs of K at 20 to 40. The false after the supplier makes the report posted; the pending
    // one passes true.
    rrfixture::receipt(db, postedReport, "INV-0", {{itemB, 4, 12, 144.0, "LB", QDate(2028, 1, 31)}, {kitItem, 2, 10, 40.0, "LK", {}}},
                       supplierId, false, QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    onOrder(db, postedReport, mixedOrder, "PO2");
    rrfixture::receipt(db, pendingReport, "INV-P", {{digitsItem, 2, 100, 100.0, "LD", QDate(2028, 2, 29)}}, supplierId, true,
                       QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    onOrder(db, pendingReport, mixedOrder, "PO2");
}

// Needs the rows of Documents in place, since much of it is updates that would match nothing
// without them.
void addForOrderFigures(inv::Db &db, const Documents &fx)
{
    db.exec("DELETE FROM tbHospitalInfo");
    testdb::insertRow(db, "tbHospitalInfo", {{"Company", "GENERAL HOSPITAL"}, {"POMonthsToDeliver", 3}, {"SSL", 2}, {"VAT", 12}});
    db.exec("UPDATE tbInvSupplier SET POMonthsToDeliver = ?, SSL = ? WHERE SupplierID = ?", {2, 1, fx.supplierId});
    db.exec("UPDATE tbInvSupplier SET POMonthsToDeliver = 0, SSL = 0 WHERE SupplierID = ?", {fx.secondSupplierId});
    testdb::insertRow(db, "tbforGeneric", {{"GenericID", "G1"}, {"GenericName", "AMOXICILLIN"}});
    testdb::insertRow(db, "tbforGeneric", {{"GenericID", "G2"}, {"GenericName", "PARACETAMOL"}});
    testdb::insertRow(db, "tbInvUnitOfMeasure", {{"UnitOfMeasureID", 3}, {"UnitOfMeasure", "BOX"}});
    db.exec("UPDATE tbInvMaster SET UnitOfMeasureID = 3 WHERE ItemID = ?", {fx.itemA});
    // Every item becomes Acme's first and the loop then moves two of them to Beta; the other way
    // round, this statement would undo the loop.
    db.exec("UPDATE tbInvMaster SET SupplierID = ?", {fx.supplierId});
    for (const QString &item : {fx.itemOutside, fx.itemNotAtPharmacy})
        db.exec("UPDATE tbInvMaster SET SupplierID = ? WHERE ItemID = ?", {fx.secondSupplierId, item});
    for (const auto &[item, generic] : {std::pair{fx.itemB, "G1"}, std::pair{fx.digitsItem, "G1"}, std::pair{fx.itemA, "G2"}})
        db.exec("UPDATE tbInvMaster SET GenericID = ? WHERE ItemID = ?", {generic, item});

    const QDate start(2025, 9, 1), end(2026, 2, 28);
    for (const auto &[location, item, amc] :
         {std::tuple{fx.pharmacyId, fx.itemA, 30}, std::tuple{fx.pharmacyId, fx.itemB, 12}, std::tuple{fx.pharmacyId, fx.digitsItem, 100},
          std::tuple{fx.pharmacyId, fx.itemOutside, 8}, std::tuple{fx.centralId, fx.itemA, 99}})
        db.exec("UPDATE tbInvent SET AveConsumption = ?, StartDate = ?, EndDate = ? WHERE LocationID = ? AND ItemID = ?",
                {amc, start, end, location, item});
    // Inside the period A at the pharmacy has 60 + 30 = 90 withdrawn, or 15 a month over six
    // months, against the 30 stored above, which tells a computed average from the stored one. The
    // other rows each fail one condition: the day before the start, midnight after the end,
    // another location, another item, another code. The 23:00 row drops out if the end date is
    // compared as midnight.
    for (const auto &[location, item, quantity, when, code] :
         {std::tuple{fx.pharmacyId, fx.itemA, 900, QDateTime(QDate(2025, 8, 31), QTime(10, 0)), "WD"},
          std::tuple{fx.pharmacyId, fx.itemA, 60, QDateTime(QDate(2025, 10, 10), QTime(10, 0)), "WD"},
          std::tuple{fx.pharmacyId, fx.itemA, 30, QDateTime(end, QTime(23, 0)), "WD"},
          std::tuple{fx.pharmacyId, fx.itemA, 500, QDateTime(end.addDays(1), QTime(0, 0)), "WD"},
          std::tuple{fx.centralId, fx.itemA, 700, QDateTime(QDate(2025, 11, 1), QTime(10, 0)), "WD"},
          std::tuple{fx.pharmacyId, fx.itemB, 120, QDateTime(QDate(2025, 12, 1), QTime(10, 0)), "WD"},
          std::tuple{fx.pharmacyId, fx.itemA, 400, QDateTime(QDate(2025, 12, 5), QTime(10, 0)), "PU"}})
        testdb::insertRow(db, "tbInvStockCard", {{"LocationID", location}, {"ItemID", item}, {"TransDate", when},
                                                 {"Quantity", quantity}, {"SummaryCode", code}, {"ItemType", "P"}});

    // Copies each header's location to its lines. The sixth line of PO2 is inserted after this and
    // so brings its own LocationID.
    db.exec("UPDATE tbInvPODetails SET LocationID = (SELECT h.LocationID FROM tbInvPOHeader h "
            "WHERE h.RecordNumber = tbInvPODetails.RecordNumber)");
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", fx.mixedOrder}, {"SequenceNumber", 6}, {"PONumber", "PO2"},
                                             {"ItemID", fx.itemOutside}, {"Quantity", 4}, {"Packing", 5}, {"OrderStatus", "B"},
                                             {"BackOrder", 1}, {"RePONumber", 9}, {"LocationID", fx.pharmacyId}});

    const auto requisition = [&db](int record, const QDate &day, const QString &location,
                                   const QList<std::pair<QString, double>> &lines) {
        testdb::insertRow(db, "tbInvRIVHeader", {{"RecordNumber", record}, {"RIVNumber", QStringLiteral("PR-%1").arg(record)},
                                                 {"RIVDate", QDateTime(day, QTime(9, 0))}, {"LocationID", location}});
        for (int i = 0; i < lines.size(); ++i)
            testdb::insertRow(db, "tbInvRIVDetails", {{"RecordNumber", record}, {"SequenceNumber", i + 1},
                                                      {"ItemID", lines[i].first}, {"Qty", lines[i].second}});
    };
    requisition(1, QDate(2026, 1, 5), fx.pharmacyId, {{fx.itemA, 3}});
    // PR-2 and PR-3 fall on the same day and both ask for B, 4 and 6, so the latest requisition
    // can be told apart by record number alone.
    requisition(2, QDate(2026, 2, 5), fx.pharmacyId, {{fx.itemB, 4}, {fx.itemA, 7}, {fx.itemA, 8}});
    requisition(3, QDate(2026, 2, 5), fx.pharmacyId, {{fx.itemB, 6}});
    requisition(4, QDate(2026, 2, 20), fx.centralId, {{fx.itemA, 11}});

    db.exec("UPDATE tbInvLocation SET LTDay = 3, FloorDays = 2, CeilingDays = 10 WHERE LocationID = ?", {fx.pharmacyId});
    db.exec("UPDATE tbInvLocation SET LTDay = 7, FloorDays = 5, CeilingDays = 20 WHERE LocationID = ?", {fx.centralId});
}

// Call it after addForOrderFigures: it replaces the consumption figures stored there and relies on
// its hospital and supplier months. Updates without a condition here reach every row of their
// table, whatever wrote it.
void addPharmacyNeeds(inv::Db &db, const Documents &fx)
{
    const QString orderedByMinimum = QStringLiteral("20002");
    testdb::insertRow(db, "tbInvMaster", {{"ItemID", orderedByMinimum}, {"ItemName", "Item 20002"}, {"ItemDesc", "TAB"},
                                          {"AverageCost", 3}, {"ListCost", 30}, {"NetCost", 3}, {"Packing", 10},
                                          {"SupplierID", fx.secondSupplierId}});
    for (const auto &[location, onHand, minimum] : {std::tuple{fx.pharmacyId, 0, 1}, std::tuple{fx.centralId, 30, 500}}) {
        testdb::insertRow(db, "tbInvent", {{"LocationID", location}, {"ItemID", orderedByMinimum}, {"OnHand", 0}, {"ADSStock", 0},
                                           {"AverageCost", 3}, {"MinStockLevel", minimum}});
        if (onHand)
            stockcards::openingBalance(db, location, orderedByMinimum, onHand);
    }
    // Adds a bare card row without changing OnHand, so the withdrawals below shape the consumption
    // history but leave the balances as set.
    const auto card = [&](const QString &location, const QDateTime &when, double quantity, const char *code) {
        testdb::insertRow(db, "tbInvStockCard", {{"LocationID", location}, {"ItemID", orderedByMinimum}, {"TransDate", when},
                                                 {"Quantity", quantity}, {"SummaryCode", code}, {"ItemType", "P"}});
    };
    // Between 1 September and 28 February the pharmacy withdrew 120 + 60 = 180, or 30 a month; 300
    // the day before, 200 at the following midnight, 500 elsewhere and 400 received must stay out.
    card(fx.pharmacyId, QDateTime(QDate(2025, 8, 31), QTime(10, 0)), 300, "WD");
    card(fx.pharmacyId, QDateTime(QDate(2025, 11, 15), QTime(10, 0)), 120, "WD");
    card(fx.pharmacyId, QDateTime(QDate(2026, 2, 28), QTime(23, 30)), 60, "WD");
    card(fx.pharmacyId, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 200, "WD");
    card(fx.centralId, QDateTime(QDate(2025, 12, 1), QTime(10, 0)), 500, "WD");
    card(fx.pharmacyId, QDateTime(QDate(2026, 1, 10), QTime(10, 0)), 400, "PU");
    db.exec("UPDATE tbInvent SET StartDate = ?, EndDate = ?", {QDate(2025, 9, 1), QDate(2026, 2, 28)});
    for (const auto &[location, item, amc] :
         {std::tuple{fx.pharmacyId, fx.itemA, 60}, std::tuple{fx.pharmacyId, fx.itemB, 60}, std::tuple{fx.pharmacyId, fx.digitsItem, 400},
          std::tuple{fx.pharmacyId, fx.itemOutside, 12}, std::tuple{fx.pharmacyId, fx.kitItem, 10},
          std::tuple{fx.pharmacyId, fx.transferItem, 0}, std::tuple{fx.centralId, fx.itemA, 99}, std::tuple{fx.centralId, fx.itemB, 20},
          std::tuple{fx.centralId, fx.itemNotAtPharmacy, 5}, std::tuple{fx.centralId, fx.itemOutside, 3}})
        db.exec("UPDATE tbInvent SET AveConsumption = ? WHERE LocationID = ? AND ItemID = ?", {amc, location, item});
    db.exec("UPDATE tbInvMaster SET barcode = '4800000000017' WHERE ItemID = ?", {fx.itemA});
    db.exec("UPDATE tbInvMaster SET ItemName = UPPER(ItemName)");
}

// Call it after addForOrderFigures. The record numbers used here follow on from the earlier
// receipts and requisitions, so they do not clash with them.
void addOrderKinds(inv::Db &db, const Documents &fx)
{
    const QString acme = fx.supplierId, pharmacy = fx.pharmacyId;
    // order() writes its fixed date, so the real one and the emergency flag follow in an update.
    // Returns the number made from the record, PO8 for 8, for the lines to use.
    const auto header = [&](qint32 record, const QDateTime &when, const QString &status, bool emergency) {
        const QString number = QStringLiteral("PO%1").arg(record);
        order(db, record, number, acme, pharmacy, status);
        db.exec("UPDATE tbInvPOHeader SET OrderDate = ?, isEP = ? WHERE RecordNumber = ?", {when, emergency ? 1 : 0, record});
        return number;
    };
    const QDate march(2026, 3, 1);
    const QString po8 = header(8, QDateTime(march, QTime(8, 0)), "B", false);
    db.exec("UPDATE tbInvPOHeader SET TotalCost = 1234.5, RIVNumber = 'R-1', RIVDate = ?, InvoiceNumber = 'INV-9', "
            "Remarks = 'rush' WHERE RecordNumber = 8", {QDateTime(QDate(2026, 2, 20), QTime(8, 0))});
    orderLine(db, 8, po8, 1, fx.itemB, 2, 12, "B", 1);
    orderLine(db, 4, header(4, QDateTime(march, QTime(10, 0)), "U", true), 1, fx.itemA, 2, 10, "U");
    // A cancelled and a received order each with a line still 'U', so a list that looks at the
    // line's status and not the header's shows them.
    orderLine(db, 5, header(5, QDateTime(march.addDays(2), QTime(9, 0)), "C", false), 1, fx.itemA, 2, 10, "U");
    orderLine(db, 6, header(6, QDateTime(march.addDays(3), QTime(9, 0)), "P", false), 1, fx.itemA, 2, 10, "U");
    const QString po7 = header(7, QDateTime(march, QTime(9, 0)), "U", false);
    // The status is a C string, hence qstrcmp: == would compare pointers. Only the 'B' line owes a
    // pack, and the update below marks it as re-ordered.
    for (const auto &[sequence, status] : {std::pair{1, "X"}, std::pair{2, "P"}, std::pair{3, "C"}, std::pair{4, "B"}})
        orderLine(db, 7, po7, sequence, fx.itemA, 2, 10, status, qstrcmp(status, "B") == 0 ? 1 : 0);
    db.exec("UPDATE tbInvPODetails SET RePONumber = 8 WHERE RecordNumber = 7 AND SequenceNumber = 4");
    orderLine(db, fx.firstOrder, "PO1", 3, fx.itemNotAtPharmacy, 5, 10, "U");
    db.exec("UPDATE tbInvPODetails SET RIVRecordNumber = 6, RIVSequenceNumber = 2 WHERE RecordNumber = ? AND SequenceNumber = 3",
            {fx.firstOrder});
    // Fills the lines added since addForOrderFigures, all on pharmacy orders. Had that not run,
    // PO3's line would be null too and would get the pharmacy's location, though its order is
    // Central Supply's.
    db.exec("UPDATE tbInvPODetails SET LocationID = ? WHERE LocationID IS NULL", {pharmacy});
    db.exec("UPDATE tbInvPODetails SET ListCost = 20, Amount = 100, NetAmount = 90, Discount = 5, AddDiscount = 2.5, Free = 1, WithVAT = 'Y', "
            "RePONumber = 0 "
            "WHERE RecordNumber = ? AND SequenceNumber = ?", {fx.mixedOrder, fx.backOrderedLine});

    const QDateTime seventh(QDate(2026, 3, 7), QTime(9, 0));
    // Line totals again: 52 for 2 packs is 26 a pack, 54 is 27. Both reports carry the same time,
    // so the record number has to settle which is later. The rows that must not count have totals
    // from 91 to 95, one value each, so a wrong pick names its source.
    rrfixture::receipt(db, 3, "INV-3", {{fx.itemB, 2, 12, 52.0, "L3", {}}}, fx.secondSupplierId, false, seventh);
    rrfixture::receipt(db, 5, "INV-5", {{fx.itemB, 2, 12, 54.0, "L5", {}}}, acme, false, seventh);
    rrfixture::receipt(db, 4, "INV-4", {{fx.itemB, 1, 12, 91.0, "L4", {}}}, acme, true, seventh.addDays(1));
    rrfixture::receipt(db, 6, "INV-6", {{fx.itemB, 1, 12, 92.0, "L6", {}}}, acme, false, seventh.addDays(1), true);
    rrfixture::receipt(db, 7, "INV-7", {{fx.itemB, 1, 12, 93.0, "L7", {}}}, acme, false, seventh.addDays(1));
    db.exec("UPDATE tbInvRRDetails SET FreeGoods = 1 WHERE RecordNumber = 7");
    rrfixture::receipt(db, 8, "INV-8", {{fx.itemB, 1, 12, 94.0, "L8", {}}}, acme, false, seventh.addDays(1));
    db.exec("UPDATE tbInvRRDetails SET Donation = 1 WHERE RecordNumber = 8");
    rrfixture::returned(db, 9, "CM-9", "INV-3", {{fx.itemB, 12, 1, 95.0, "L3", {}}});

    db.exec("UPDATE tbInvMaster SET SupplierID = '' WHERE ItemID = ?", {fx.transferItem});
    const auto requisition = [&db, &pharmacy](int record, const QDateTime &when, bool emergency, const QStringList &items) {
        testdb::insertRow(db, "tbInvRIVHeader", {{"RecordNumber", record}, {"RIVNumber", QStringLiteral("PR-%1").arg(record)},
                                                 {"RIVDate", when}, {"LocationID", pharmacy}, {"isEP", emergency ? 1 : 0}});
        for (int i = 0; i < items.size(); ++i)
            testdb::insertRow(db, "tbInvRIVDetails", {{"RecordNumber", record}, {"SequenceNumber", i + 1}, {"ItemID", items[i]},
                                                      {"Qty", 5}, {"Packing", 10}});
    };
    requisition(5, QDateTime(QDate(2026, 2, 10), QTime(9, 0)), true, {fx.itemOutside});
    // The last second of February and, below, the first instant of March: a date range that ends
    // at midnight of its last day loses PR-6, and one that runs over picks up PR-7.
    requisition(6, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)), false, {fx.itemOutside, fx.itemNotAtPharmacy, fx.transferItem});
    requisition(7, QDateTime(march, QTime(0, 0)), false, {fx.kitItem});
}

// Two cost bases: totalCost is for the line and netCost for a piece. 2 packs of 12 at 36 give 72
// and 3. packing must not be 0, as it divides; lines left at sequence 0 share the lot L0.
receiving::ReceiptLine reportLine(const QString &item, double packs, int packing, double packCost, qint32 order, qint64 sequence)
{
    receiving::ReceiptLine l;
    l.itemId = item;
    l.quantity = packs;
    l.packing = packing;
    l.listCost = packCost;
    l.totalCost = packs * packCost;
    l.netCost = packCost / packing;
    l.expiry = QDate(2028, 6, 30);
    l.lotNumber = QStringLiteral("L%1").arg(sequence);
    l.poRecordNumber = order;
    l.poSequence = sequence;
    return l;
}

// Fills the receipt in memory without saving it. The supplier is Acme whatever the order, so a
// test receiving against PO3, which is Beta's, has to change supplierCode.
receiving::Receipt newReport(const QString &location, qint32 order, const QVector<receiving::ReceiptLine> &lines)
{
    receiving::Receipt r;
    r.locationId = location;
    r.supplierCode = QStringLiteral("7");
    r.docNum = QStringLiteral("INV-9");
    r.poRecordNumber = order;
    // Relies on this fixture's orders being numbered after their records, record 2 being PO2;
    // without an order the number stays empty.
    r.poNumber = order ? QStringLiteral("PO%1").arg(order) : QString();
    r.transDate = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
    r.lines = lines;
    return r;
}

}  // namespace docfixture
