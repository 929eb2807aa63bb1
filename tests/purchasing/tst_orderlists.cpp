// The purchasing lists on both engines, over the documents fixture: earlier
// costs of an item, suppliers with requisition lines to order, orders open
// for receiving and their lines.

#include "common/docfixture.h"
#include "common/literalsearch.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/procedures/procedures.h"

using namespace inv;

namespace {

QStringList column(const Rows &rows, const QString &name)
{
    QStringList values;
    for (const Row &r : rows)
        values << r.text(name);
    return values;
}

// The documents with the purchasing lists' orders, reports and requisitions.
void seedDocuments(Db &db)
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
    docfixture::addOrderKinds(db, fx);
}

}  // namespace

class TestOrderLists : public QObject {
    Q_OBJECT

private slots:
    // Which lines receiving may still take, line status by order status:
    // the lines listed of each order, whether the order is listed for its
    // supplier and location, and whether a search by number finds it.
    void openLines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("searched");
        const QList<std::tuple<const char *, int, QStringList, bool, bool>> cases = {
            {"new lines", 1, {"1", "2", "3"}, true, true},
            {"new and back-ordered (re-order 0), not cancelled, held or received", 2, {"2", "5"}, true, true},
            {"back order without a re-order", 8, {"1"}, true, true},
            {"held, received, cancelled, taken over by a re-order", 7, {}, false, false},
            {"cancelled order", 5, {}, false, false},
            {"complete order", 6, {}, false, false},
            {"an emergency order is not a regular one", 4, {}, false, true},
        };
        for (const QString &engine : testdb::engines())
            for (const auto &[name, order, lines, listed, searched] : cases)
                testdb::newEngineRow(engine, name) << order << lines << listed << searched;
    }
    void openLines()
    {
        QFETCH(int, order);
        QFETCH(QStringList, lines);
        QFETCH(bool, listed);
        QFETCH(bool, searched);
        TESTDB_OPEN(db);
        seedDocuments(db);
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPODetails", {order}), "SequenceNumber"), lines);
        const QString number = QStringLiteral("PO%1").arg(order);
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO", {"7", "19", number}), "P.O. #"),
                 listed ? QStringList{number} : QStringList{});
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO_Search", {number}), "P.O. #"),
                 searched ? QStringList{number} : QStringList{});
    }

    // The open orders' search finds the typed text in the number as it is,
    // letter case aside: no wildcard, no escape.
    void searchTakesTextLiterally_data() { literalsearch::addRows(); }
    void searchTakesTextLiterally()
    {
        QFETCH(QString, text);
        TESTDB_OPEN(db);
        literalsearch::addOrders(db, 1, "19");
        QTEST(column(callProcedure(db, "sp_Inv_ListPO_Search", {text}), "P.O. #"), "found");   // oldest first
    }

    // Orders of one supplier at one location, regular or emergency, all or
    // one by number, by order date; the lines' columns in their fixed order.
    void ordersAndLines_data() { testdb::addEngineRows(); }
    void ordersAndLines()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        const auto listed = [&db](const char *procedure, const QString &supplier, const QString &location,
                                  const QString &number) {
            return column(callProcedure(db, procedure, {supplier, location, number}), "P.O. #");
        };
        QCOMPARE(listed("sp_Inv_ListPO", "7", "19", ""), (QStringList{"PO8", "PO1", "PO2"}));
        QCOMPARE(listed("sp_Inv_ListPO", "7", "19", " PO2 "), QStringList{"PO2"});
        QCOMPARE(listed("sp_Inv_ListPO", "7", "19", "PO4"), QStringList{});
        QCOMPARE(listed("sp_Inv_ListPO", "7", "19", "PO3"), QStringList{});   // another supplier's, elsewhere
        QCOMPARE(listed("sp_Inv_ListPO", "8", "20", ""), QStringList{"PO3"});
        QCOMPARE(listed("sp_Inv_ListPO", "7", "20", ""), QStringList{});
        QCOMPARE(listed("sp_Inv_ListPO", "8", "19", ""), QStringList{});
        QCOMPARE(listed("sp_Inv_ListPO_EP", "7", "19", ""), QStringList{"PO4"});
        // Any supplier, location or kind whose number holds the text.
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO_Search", {"PO"}), "P.O. #"),
                 (QStringList{"PO8", "PO4", "PO1", "PO2", "PO3"}));
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO_Search", {"o8"}), "P.O. #"), QStringList{"PO8"});
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPO_Search", {"%"}), "P.O. #"), QStringList{});

        const Rows orders = callProcedure(db, "sp_Inv_ListPO", {"7", "19", "PO8"});
        QCOMPARE(orders.size(), 1);
        QStringList names, values;
        for (int i = 0; i < orders[0].columnCount(); ++i) {
            names << orders[0].columnName(i);
            values << orders[0].value(i).toString();
        }
        QCOMPARE(names, (QStringList{"P.O. #", "P.O. Date", "Total", "R.I.V #", "R.I.V Date", "RecordNumber",
                                     "Invoice #", "Remarks"}));
        QCOMPARE(values, (QStringList{"PO8", "03/01/2026", "1234.50", "R-1", "02/20/2026", "8", "INV-9", "rush"}));

        const Rows lines = callProcedure(db, "sp_Inv_ListPODetails", {2});
        QCOMPARE(lines.size(), 2);
        names.clear();
        for (int i = 0; i < lines[0].columnCount(); ++i)
            names << lines[0].columnName(i);
        QCOMPARE(names, (QStringList{"Product Name", "Qty.", "Amount", "Code", "Packing", "SequenceNumber", "OrigQty",
                                     "Free", "VAT", "Discount", "addDiscount", "Net Cost"}));
        // Read by position as the order picker does: code, packing, sequence.
        QCOMPARE(lines[0].value(3).toString(), QStringLiteral("B"));
        QCOMPARE(lines[0].value(4).toInt(), 12);
        QCOMPARE(lines[1].value(5).toInt(), 5);
        const Row &first = lines[0];
        QCOMPARE(first.text("Product Name"), QStringLiteral("Item B"));
        QCOMPARE(first.number("Qty."), 6.0);
        QCOMPARE(first.number("OrigQty"), 6.0);
        QCOMPARE(first.number("Amount"), 100.0);
        QCOMPARE(first.number("Free"), 1.0);
        QCOMPARE(first.number("Discount"), 5.0);
        QCOMPARE(first.number("addDiscount"), 2.5);
        QCOMPARE(first.number("Net Cost"), 90.0);
        QCOMPARE(first.number("VAT"), 12.0);         // a line priced with VAT: the hospital's rate
        QCOMPARE(lines[1].text("Product Name"), QStringLiteral("Item P"));
        QCOMPARE(lines[1].number("Qty."), 3.0);
        QCOMPARE(lines[1].number("VAT"), 0.0);       // one without
        QCOMPARE(lines[1].number("Net Cost"), 0.0);

        // Each lines procedure keeps to its own kind of order.
        QCOMPARE(callProcedure(db, "sp_Inv_ListPODetails_EP", {2}).size(), 0);
        QCOMPARE(column(callProcedure(db, "sp_Inv_ListPODetails_EP", {4}), "Code"), QStringList{"A"});
    }

    // An order's lines as its entry reads them: every line in sequence; for
    // a re-order only the back orders no re-order took over, with the
    // figures of the packs still due (2 of 6 at 20 less 5 %, less 2/6 of
    // the fixed 2.50).
    void linesForEntry_data() { testdb::addEngineRows(); }
    void linesForEntry()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        const auto lines = [&db](const char *procedure, int order) {
            QStringList got;
            for (const Row &r : callProcedure(db, procedure, {order}))
                got << QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(r.text("SequenceNumber"), r.text("ItemID"), r.text("OrderStatus"))
                           .arg(r.number("Quantity"))
                           .arg(r.number("Add Discount"))
                           .arg(r.number("NetAmount"));
            return got;
        };
        QCOMPARE(lines("sp_Inv_SearchPODetails", 2), (QStringList{"1 A C 4 0 0", "2 B B 6 2.5 90", "3 10001 X 5 0 0",
                                                                  "4 K P 2 0 0", "5 P U 3 0 0", "6 D B 4 0 0"}));
        QCOMPARE(lines("sp_Inv_SearchREPODetails", 2), QStringList{"2 B B 2 0.8333 37.1667"});
        QCOMPARE(lines("sp_Inv_SearchREPODetails", 8), QStringList{"1 B B 1 0 0"});
        QCOMPARE(lines("sp_Inv_SearchREPODetails", 7), QStringList{});
        QCOMPARE(lines("sp_Inv_SearchREPODetails", 1), QStringList{});
    }

    // One order's header by record, or by number (at the location when
    // given); the suppliers whose code starts with the text and whose items
    // have requisition lines still to order at the location in the month.
    void orderAndSupplierLookUps_data() { testdb::addEngineRows(); }
    void orderAndSupplierLookUps()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        const auto header = [&db](const Args &args) {
            QStringList got;
            for (const Row &r : callProcedure(db, "sp_Inv_SearchPOHeader", args))
                got << QStringLiteral("%1 %2 %3 %4 %5").arg(r.text("PO #"), r.text("SupplierName"), r.text("Location"),
                                                            r.text("OrderStatus"), QString::number(r.number("Amount")));
            return got;
        };
        QCOMPARE(header({8}), QStringList{"PO8 Acme Pharmacy B 1234.5"});
        QCOMPARE(header({0, " PO3 "}), QStringList{"PO3 Beta Central Supply U 0"});
        QCOMPARE(header({0, "PO3", "20"}), QStringList{"PO3 Beta Central Supply U 0"});
        QCOMPARE(header({0, "PO3", "19"}), QStringList{});
        QCOMPARE(header({99}), QStringList{});

        const auto suppliers = [&db](const QDate &day, const QString &location, const QString &prefix) {
            return column(callProcedure(db, "sp_Inv_SearchSupplierWithRequisition", {day, location, prefix}), "Code");
        };
        QCOMPARE(suppliers(QDate(2026, 2, 1), "19", ""), (QStringList{"7", "8"}));
        QCOMPARE(suppliers(QDate(2026, 2, 1), "19", "8"), QStringList{"8"});
        QCOMPARE(suppliers(QDate(2026, 2, 1), "19", "_"), QStringList{});
        QCOMPARE(suppliers(QDate(2026, 2, 28), "20", ""), QStringList{"7"});
        QCOMPARE(suppliers(QDate(2026, 3, 31), "19", ""), QStringList{"7"});
        QCOMPARE(suppliers(QDate(2025, 12, 1), "19", ""), QStringList{});
    }

    // Earlier costs: posted purchases of the item only, newest first, per
    // pack; corrections, free goods, donations and returns bought nothing.
    void previousCosts_data() { testdb::addEngineRows(); }
    void previousCosts()
    {
        TESTDB_OPEN(db);
        seedDocuments(db);
        const Rows rows = callProcedure(db, "sp_Inv_ListCost", {"B"});
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].columnName(0), QStringLiteral("Date Received"));
        QCOMPARE(rows[0].columnName(1), QStringLiteral("Supplier"));
        QCOMPARE(rows[0].columnName(2), QStringLiteral("RR #"));
        QCOMPARE(rows[0].columnName(3), QStringLiteral("Unit Cost"));
        QStringList got;
        for (const Row &r : rows)
            got << QStringLiteral("%1 %2 %3 %4").arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                                     r.value(3).toString());
        QCOMPARE(got, (QStringList{"03/07/2026 Acme RR-INV-5 27.0000", "03/07/2026 Beta RR-INV-3 26.0000",
                                   "03/05/2026 Acme RR-INV-0 36.0000"}));
        QVERIFY(callProcedure(db, "sp_Inv_ListCost", {"10001"}).isEmpty());  // on a pending report only
        QVERIFY(callProcedure(db, "sp_Inv_ListCost", {"NONE"}).isEmpty());
    }

    // Suppliers (the items' own) with unordered requisition lines in the
    // month at the location, with their count of items; emergency
    // requisitions apart.
    void requisitionSuppliers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("suppliers");
        const QString regular = QStringLiteral("sp_Inv_List_RIV_Suppliers"), emergency = QStringLiteral("sp_Inv_List_RIV_Suppliers_EP");
        for (const QString &engine : testdb::engines()) {
            // A and B of PR-2 and PR-3; D of PR-6 (its C is ordered, its P has no supplier).
            testdb::newEngineRow(engine, "February") << regular << QDate(2026, 2, 17) << "19"
                                                     << QStringList{"7 Acme 2", "8 Beta 1"};
            testdb::newEngineRow(engine, "February, emergency") << emergency << QDate(2026, 2, 1) << "19"
                                                                << QStringList{"8 Beta 1"};
            testdb::newEngineRow(engine, "February, another location") << regular << QDate(2026, 2, 28) << "20"
                                                                       << QStringList{"7 Acme 1"};
            testdb::newEngineRow(engine, "January") << regular << QDate(2026, 1, 31) << "19" << QStringList{"7 Acme 1"};
            testdb::newEngineRow(engine, "March, from its first moment") << regular << QDate(2026, 3, 31) << "19"
                                                                         << QStringList{"7 Acme 1"};
            testdb::newEngineRow(engine, "December") << regular << QDate(2025, 12, 1) << "19" << QStringList{};
        }
    }
    void requisitionSuppliers()
    {
        QFETCH(QString, procedure);
        QFETCH(QDate, day);
        QFETCH(QString, location);
        QFETCH(QStringList, suppliers);
        TESTDB_OPEN(db);
        seedDocuments(db);
        const Rows rows = callProcedure(db, procedure, {day, location});
        QStringList got;
        for (const Row &r : rows)
            got << QStringLiteral("%1 %2 %3").arg(r.text("Code"), r.text("Supplier"), r.text("# of Items"));
        QCOMPARE(got, suppliers);
        if (!rows.isEmpty()) {
            QCOMPARE(rows[0].columnName(0), QStringLiteral("Code"));
            QCOMPARE(rows[0].columnName(1), QStringLiteral("Supplier"));
            QCOMPARE(rows[0].columnName(2), QStringLiteral("# of Items"));
        }
    }
};

INV_DB_TEST_MAIN(TestOrderLists)
#include "tst_orderlists.moc"
