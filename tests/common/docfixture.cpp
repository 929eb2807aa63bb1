#include "common/docfixture.h"

#include "common/rrfixture.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "platform/db/transaction.h"

namespace docfixture {

namespace {

struct Stock {
    QString location;
    QString item;
    double onHand;
    double average;
    QVariant statusIn, statusOut;
};

void order(inv::Db &db, qint32 record, const QString &number, const QString &supplier, const QString &location,
           const QString &status)
{
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", record}, {"PONumber", number}, {"SupplierID", supplier},
                                            {"LocationID", location}, {"OrderDate", QDateTime(QDate(2026, 3, 2), QTime(9, 0))},
                                            {"OrderStatus", status}});
}

void orderLine(inv::Db &db, qint32 record, const QString &number, int sequence, const QString &item, double packs, int packing,
               const QString &status, double backOrder = 0)
{
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", record}, {"SequenceNumber", sequence}, {"PONumber", number},
                                             {"ItemID", item}, {"Quantity", packs}, {"Packing", packing}, {"OrderStatus", status},
                                             {"BackOrder", backOrder}});
}

// A report written by rrfixture, moved onto the mixed order.
void onMixedOrder(inv::Db &db, qint32 record)
{
    db.exec("UPDATE tbInvRRHeader SET PORecordNumber = 2, PONumber = 'PO2' WHERE RecordNumber = ?", {record});
}

}  // namespace

Documents::Documents(inv::Db &db, const QVariant &lastCount)
{
    for (const auto &[id, name, prefix, store] :
         {std::tuple{pharmacyId, "Pharmacy", "RR", 1}, std::tuple{centralId, "Central Supply", "CS", 1},
          std::tuple{wardId, "Ward 3", "", 0}})
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", id}, {"Location", name}, {"Status", "A"}, {"RRPrefix", prefix},
                                                {"IsWareHouse", store}, {"isDispensingArea", 1 - store}, {"InventoryType", ""}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", supplierId}, {"SupplierName", "Acme"}});
    testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", secondSupplierId}, {"SupplierName", "Beta"}});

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
    inv::runInTransaction(db, [&] {
        for (const Stock &s : stock) {
            testdb::insertRow(db, "tbInvent", {{"LocationID", s.location}, {"ItemID", s.item}, {"OnHand", 0}, {"ADSStock", 0},
                                               {"AverageCost", s.average}, {"LastInventoryCount", lastCount},
                                               {"SellingPriceIn", 30}, {"SellingPriceOut", 36}, {"Markup_In", 20},
                                               {"Markup_Out", 30}, {"PriceStatusIn", s.statusIn}, {"PriceStatusOut", s.statusOut}});
            stockcards::openingBalance(db, s.location, s.item, s.onHand);
        }
    });

    order(db, firstOrder, "PO1", supplierId, pharmacyId, "U");
    orderLine(db, firstOrder, "PO1", 1, itemA, 5, 10, "U");
    orderLine(db, firstOrder, "PO1", 2, itemB, 3, 10, "U");

    order(db, mixedOrder, "PO2", supplierId, pharmacyId, "B");
    orderLine(db, mixedOrder, "PO2", cancelledLine, itemA, 4, 10, "C");
    orderLine(db, mixedOrder, "PO2", backOrderedLine, itemB, 6, 12, "B", 2);
    orderLine(db, mixedOrder, "PO2", heldLine, digitsItem, 5, 100, "X");
    orderLine(db, mixedOrder, "PO2", receivedLine, kitItem, 2, 10, "P");
    orderLine(db, mixedOrder, "PO2", openLine, transferItem, 3, 10, "U");

    order(db, secondSupplierOrder, "PO3", secondSupplierId, centralId, "U");
    orderLine(db, secondSupplierOrder, "PO3", 1, itemA, 2, 10, "U");

    rrfixture::receipt(db, postedReport, "INV-0", {{itemB, 4, 12, 144.0, "LB", QDate(2028, 1, 31)}, {kitItem, 2, 10, 40.0, "LK", {}}},
                       supplierId, false, QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    onMixedOrder(db, postedReport);
    rrfixture::receipt(db, pendingReport, "INV-P", {{digitsItem, 2, 100, 100.0, "LD", QDate(2028, 2, 29)}}, supplierId, true,
                       QDateTime(QDate(2026, 3, 6), QTime(9, 0)));
    onMixedOrder(db, pendingReport);
}

}  // namespace docfixture
