// The purchasing lists on both engines: earlier costs of an item, suppliers
// with requisition lines to order, orders open for receiving and their lines.

#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/procedures/procedures.h"

using namespace inv;

namespace {

void addOrder(Db &db, int rec, const QString &supplier, const QString &location, const QString &status = "U",
              bool emergency = false)
{
    testdb::insertRow(db, "tbInvPOHeader",
                      {{"RecordNumber", rec}, {"PONumber", QStringLiteral("PO-%1").arg(rec)}, {"SupplierID", supplier},
                       {"LocationID", location}, {"OrderStatus", status}, {"isEP", emergency ? 1 : 0},
                       {"OrderDate", QDateTime(QDate(2026, 3, rec % 28 + 1), QTime(9, 30))},
                       {"RIVNumber", "R-1"}, {"RIVDate", QDateTime(QDate(2026, 2, 20), QTime(8, 0))},
                       {"TotalCost", 1234.5}, {"InvoiceNumber", "INV-9"}, {"Remarks", "rush"}});
}

void addOrderLine(Db &db, int rec, int seq, const QString &status, const QVariant &reOrder = {},
                  const QString &vat = "")
{
    testdb::insertRow(db, "tbInvPODetails",
                      {{"RecordNumber", rec}, {"SequenceNumber", seq}, {"PONumber", QStringLiteral("PO-%1").arg(rec)},
                       {"ItemID", "A1"}, {"Quantity", 4}, {"Packing", 10}, {"Amount", 100}, {"NetAmount", 90},
                       {"Discount", 5}, {"AddDiscount", 2.5}, {"Free", 1}, {"WithVAT", vat},
                       {"OrderStatus", status}, {"RePONumber", reOrder}});
}

QStringList column(const Rows &rows, const QString &name)
{
    QStringList values;
    for (const Row &r : rows)
        values << r.text(name);
    return values;
}

}  // namespace

class TestOrderLists : public QObject {
    Q_OBJECT

private slots:
    // Which lines receiving may still take, line status by order status.
    void openLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("lineStatus");
        QTest::addColumn<QVariant>("reOrder");
        QTest::addColumn<QString>("orderStatus");
        QTest::addColumn<bool>("open");
        const QList<std::tuple<const char *, QString, QVariant, QString, bool>> cases = {
            {"new line", "U", {}, "U", true},
            {"back order", "B", {}, "B", true},
            {"back order, re-order 0", "B", 0, "U", true},
            {"back order taken over", "B", 7, "U", false},
            {"held by a saved report", "X", {}, "U", false},
            {"received", "P", {}, "U", false},
            {"cancelled line", "C", {}, "U", false},
            {"cancelled order", "U", {}, "C", false},
            {"complete order", "U", {}, "P", false},
        };
        for (const QString &engine : testdb::engines())
            for (const auto &[name, line, reOrder, order, open] : cases)
                testdb::newEngineRow(engine, name) << line << reOrder << order << open;
    }
    void openLines()
    {
        QFETCH(QString, lineStatus);
        QFETCH(QVariant, reOrder);
        QFETCH(QString, orderStatus);
        QFETCH(bool, open);
        TESTDB_OPEN(db);
        addOrder(db, 1, "S1", "101", orderStatus);
        addOrderLine(db, 1, 1, lineStatus, reOrder);
        addOrderLine(db, 1, 2, "X");  // never open: the order stands or falls with line 1
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO", {"S1", "101", ""}), "P.O. #"),
                 open ? QStringList{"PO-1"} : QStringList{});
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPODetails", {1}), "SequenceNumber"),
                 open ? QStringList{"1"} : QStringList{});
    }

    // Orders of one supplier at one location, regular or emergency, all or
    // one by number; the lines' columns in their fixed order.
    void ordersAndLines_data() { testdb::addEngineRows(); }
    void ordersAndLines()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, "tbHospitalInfo", {{"Company", "H"}, {"VAT", 12}});
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", "A1"}, {"ItemName", "AMOXICILLIN 500MG"}});
        addOrder(db, 1, "S1", "101");
        addOrder(db, 2, "S1", "101");
        addOrder(db, 3, "S1", "102");                   // another location
        addOrder(db, 4, "S2", "101");                   // another supplier
        addOrder(db, 5, "S1", "101", "U", true);        // emergency
        for (int rec = 1; rec <= 5; ++rec)
            addOrderLine(db, rec, 1, "U", {}, "Y");
        addOrderLine(db, 1, 2, "U");

        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO", {"S1", "101", ""}), "P.O. #"), (QStringList{"PO-1", "PO-2"}));
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO", {"S1", "101", " PO-2 "}), "P.O. #"), QStringList{"PO-2"});
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO", {"S1", "101", "PO-5"}), "P.O. #"), QStringList{});
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO_EP", {"S1", "101", ""}), "P.O. #"), QStringList{"PO-5"});

        const Rows orders = callProcedure(db, "sp_Inv_ListPO", {"S1", "101", "PO-1"});
        QCOMPARE(orders.size(), 1);
        QStringList names, values;
        for (int i = 0; i < orders[0].columnCount(); ++i) {
            names << orders[0].columnName(i);
            values << orders[0].value(i).toString();
        }
        QCOMPARE(names, (QStringList{"P.O. #", "P.O. Date", "Total", "R.I.V #", "R.I.V Date", "RecordNumber",
                                     "Invoice #", "Remarks"}));
        QCOMPARE(values, (QStringList{"PO-1", "03/02/2026", "1234.50", "R-1", "02/20/2026", "1", "INV-9", "rush"}));

        const Rows lines = callProcedure(db, "sp_Inv_ListPODetails", {1});
        QCOMPARE(lines.size(), 2);
        names.clear();
        for (int i = 0; i < lines[0].columnCount(); ++i)
            names << lines[0].columnName(i);
        QCOMPARE(names, (QStringList{"Product Name", "Qty.", "Amount", "Code", "Packing", "SequenceNumber", "OrigQty",
                                     "Free", "VAT", "Discount", "addDiscount", "Net Cost"}));
        // Read by position as the order picker does: code, packing, sequence.
        QCOMPARE(lines[0].value(3).toString(), QStringLiteral("A1"));
        QCOMPARE(lines[0].value(4).toInt(), 10);
        QCOMPARE(lines[1].value(5).toInt(), 2);
        const Row &first = lines[0];
        QCOMPARE(first.text("Product Name"), QStringLiteral("AMOXICILLIN 500MG"));
        QCOMPARE(first.number("Qty."), 4.0);
        QCOMPARE(first.number("OrigQty"), 4.0);
        QCOMPARE(first.number("Free"), 1.0);
        QCOMPARE(first.number("Discount"), 5.0);
        QCOMPARE(first.number("addDiscount"), 2.5);
        QCOMPARE(first.number("Net Cost"), 90.0);
        QCOMPARE(first.number("VAT"), 12.0);         // a line priced with VAT: the hospital's rate
        QCOMPARE(lines[1].number("VAT"), 0.0);       // one without

        // Each lines procedure keeps to its own kind of order.
        QCOMPARE(callProcedure(db, "sp_Inv_ListPODetails_EP", {1}).size(), 0);
        QCOMPARE(callProcedure(db, "sp_Inv_ListPODetails_EP", {5}).size(), 1);
        QCOMPARE(callProcedure(db, "sp_Inv_ListPODetails", {5}).size(), 0);
    }

    // Earlier costs: posted receipts of the item only, newest first, per pack.
    void previousCosts_data() { testdb::addEngineRows(); }
    void previousCosts()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", "S1"}, {"SupplierName", "ACME PHARMA"}});
        const auto receipt = [&db](int rec, const QString &kind, const QVariant &status, int correction,
                                   const QDate &day, const QString &item, double cost, int free = 0) {
            testdb::insertRow(db, "tbInvRRHeader",
                              {{"RecordNumber", rec}, {"SummaryCode", kind}, {"RRNumber", QStringLiteral("RR-%1").arg(rec)},
                               {"SupplierID", "S1"}, {"TransDate", QDateTime(day, QTime(10, 0))}, {"Status", status},
                               {"CorrectionEntry", correction}});
            testdb::insertRow(db, "tbInvRRDetails",
                              {{"RecordNumber", rec}, {"ItemID", item}, {"ListCost", cost}, {"FreeGoods", free}});
        };
        receipt(1, "PU", "P", 0, QDate(2026, 1, 5), "A1", 12.5);
        receipt(2, "PU", "P", 0, QDate(2026, 2, 5), "A1", 13.25);
        receipt(3, "PU", QVariant(), 0, QDate(2026, 3, 5), "A1", 99);   // not posted
        receipt(4, "RS", "P", 0, QDate(2026, 3, 6), "A1", 98);          // a return
        receipt(5, "PU", "P", 1, QDate(2026, 3, 7), "A1", 97);          // a correction
        receipt(6, "PU", "P", 0, QDate(2026, 3, 8), "B2", 96);          // another item
        receipt(7, "PU", "P", 0, QDate(2026, 3, 9), "A1", 0, 1);        // free goods

        const Rows rows = callProcedure(db, "sp_Inv_ListCost", {"A1"});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].columnName(0), QStringLiteral("Date Received"));
        QCOMPARE(rows[0].columnName(1), QStringLiteral("Supplier"));
        QCOMPARE(rows[0].columnName(2), QStringLiteral("RR #"));
        QCOMPARE(rows[0].columnName(3), QStringLiteral("Unit Cost"));
        QCOMPARE(rows[0].value(0).toString(), QStringLiteral("02/05/2026"));
        QCOMPARE(rows[0].value(1).toString(), QStringLiteral("ACME PHARMA"));
        QCOMPARE(rows[0].value(2).toString(), QStringLiteral("RR-2"));
        QCOMPARE(rows[0].value(3).toString(), QStringLiteral("13.2500"));
        QCOMPARE(rows[1].value(3).toString(), QStringLiteral("12.5000"));
        QVERIFY(callProcedure(db, "sp_Inv_ListCost", {"NONE"}).isEmpty());
    }

    // Suppliers with unordered requisition lines in the month at the
    // location, with their count of items; emergency requisitions apart.
    void requisitionSuppliers_data() { testdb::addEngineRows(); }
    void requisitionSuppliers()
    {
        TESTDB_OPEN(db);
        for (const auto &[id, name] : QList<std::pair<QString, QString>>{{"S1", "BETA SUPPLY"}, {"S2", "ALPHA DRUG"}})
            testdb::insertRow(db, "tbInvSupplier", {{"SupplierID", id}, {"SupplierName", name}});
        for (const auto &[item, supplier] :
             QList<std::pair<QString, QString>>{{"A1", "S1"}, {"A2", "S1"}, {"A3", "S1"}, {"B1", "S2"}, {"N1", ""}})
            testdb::insertRow(db, "tbInvMaster", {{"ItemID", item}, {"ItemName", item}, {"SupplierID", supplier}});
        const auto requisition = [&db](int rec, const QDateTime &when, const QString &location, bool emergency,
                                       const QStringList &items) {
            testdb::insertRow(db, "tbInvRIVHeader",
                              {{"RecordNumber", rec}, {"RIVNumber", QStringLiteral("R-%1").arg(rec)}, {"RIVDate", when},
                               {"LocationID", location}, {"isEP", emergency ? 1 : 0}});
            for (int i = 0; i < items.size(); ++i)
                testdb::insertRow(db, "tbInvRIVDetails",
                                  {{"RecordNumber", rec}, {"SequenceNumber", i + 1}, {"ItemID", items[i]},
                                   {"Qty", 5}, {"Packing", 10}});
        };
        requisition(1, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), "101", false, {"A1", "A2", "B1", "N1"});
        requisition(2, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), "101", false, {"A1", "A3"});
        requisition(3, QDateTime(QDate(2026, 4, 1), QTime(0, 0)), "101", false, {"B1"});   // next month
        requisition(4, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), "102", false, {"B1"});  // another location
        requisition(5, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), "101", true, {"B1"});   // emergency
        // Line 2 of requisition 2 (A3) is ordered in full: S1 keeps A1 and A2.
        testdb::insertRow(db, "tbInvPODetails",
                          {{"RecordNumber", 1}, {"SequenceNumber", 1}, {"ItemID", "A3"}, {"Quantity", 5},
                           {"Packing", 10}, {"OrderStatus", "U"}, {"RIVRecordNumber", 2}, {"RIVSequenceNumber", 2}});

        const auto list = [&db](const char *procedure, const QDate &day, const QString &location) {
            QStringList got;
            for (const Row &r : callProcedure(db, procedure, {day, location}))
                got << QStringLiteral("%1 %2 %3").arg(r.text("Code"), r.text("Supplier"), r.text("# of Items"));
            return got;
        };
        QCOMPARE(list("sp_Inv_List_RIV_Suppliers", QDate(2026, 3, 17), "101"),
                 (QStringList{"S2 ALPHA DRUG 1", "S1 BETA SUPPLY 2"}));
        QCOMPARE(list("sp_Inv_List_RIV_Suppliers_EP", QDate(2026, 3, 17), "101"), QStringList{"S2 ALPHA DRUG 1"});
        QCOMPARE(list("sp_Inv_List_RIV_Suppliers", QDate(2026, 2, 17), "101"), QStringList{});
        const Rows rows = callProcedure(db, "sp_Inv_List_RIV_Suppliers", {QDate(2026, 3, 1), "102"});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].columnName(0), QStringLiteral("Code"));
        QCOMPARE(rows[0].columnName(1), QStringLiteral("Supplier"));
        QCOMPARE(rows[0].columnName(2), QStringLiteral("# of Items"));
    }
};

INV_TEST_MAIN(TestOrderLists)
#include "tst_orderlists.moc"
