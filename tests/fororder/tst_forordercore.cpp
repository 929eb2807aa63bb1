// The for-order lines and their collection, and the for-order figures of a
// location's items on both engines: the listing's rows and their order, the
// per-supplier listing, the one-item figures over a period, the AMC
// recompute, the site KRTA figures and the info of an ordered item.

#include "app/modInventory.h"
#include "common/fororderseed.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "fororder/colGeneric.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "products/clsItem.h"

using namespace inv;
using namespace fororder;

namespace {

QStringList itemOrder(const Rows &rows)
{
    QStringList ids;
    for (const Row &r : rows)
        ids << r.text(QStringLiteral("ItemID"));
    return ids;
}

const Row &rowOf(const Rows &rows, const QString &item)
{
    for (const Row &r : rows)
        if (r.text(QStringLiteral("ItemID")) == item)
            return r;
    throw AppError(0, QStringLiteral("test"), QStringLiteral("no row of ") + item);
}

QDate firstOfMonth(int monthsBack)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(-monthsBack);
}

}  // namespace

class TestForOrderCore : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    void lastDeliveryQuantity_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("stored");
        QTest::newRow("2.5 to even 2") << 2.5 << 2;
        QTest::newRow("3.5 to even 4") << 3.5 << 4;
        QTest::newRow("-0.5 to 0") << -0.5 << 0;
        QTest::newRow("beyond 16 bits") << 40000.4 << 40000;
    }
    void lastDeliveryQuantity()
    {
        QFETCH(double, quantity);
        QFETCH(int, stored);
        colGeneric lines;
        const auto line = lines.Add("AMOXIL", "00001", {}, quantity, 0, 0, 0, 0, {}, {}, 0, false, 0, 0, 40000, 0, 0, 0, 0, {});
        QCOMPARE(line->LastDeliveryQuantity, stored);
        QCOMPARE(line->Packing, 40000);
    }

    void keysPositionsAndRemoval()
    {
        colGeneric lines;
        const auto add = [&](const QString &name, const QString &key) {
            return lines.Add(name, name, {}, 0, 0, 0, 0, 0, {}, {}, 0, false, 0, 0, 1, 0, 0, 0, 0, key);
        };
        const auto a = add("A", "Amox");
        add("B", {});
        const auto c = add("C", "para");
        QCOMPARE(lines.Item("AMOX").get(), a.get());  // the same object, any letter case
        QCOMPARE(lines.Item(3).get(), c.get());
        QVERIFY_THROWS_EXCEPTION(AppError, add("D", "PARA"));
        QCOMPARE(lines.Count(), 3);
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Item(4));
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Item("none"));
        lines.Remove(1);
        QCOMPARE(lines.Item(1)->GenericName, QStringLiteral("B"));
        lines.Remove("Para");
        QCOMPARE(lines.Count(), 1);
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Remove(2));
        QStringList seen;
        for (const auto &entry : lines)
            seen << entry.line->GenericName;
        QCOMPARE(seen, QStringList{"B"});
        lines.Remove(lines.Count());
        QCOMPARE(lines.Count(), 0);
    }

    void listing_data() { testdb::addEngineRows(); }
    void listing()
    {
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"});
        // Generics by name, their items by name, then items without a generic.
        QCOMPARE(itemOrder(rows), (QStringList{"00001", "00002", "00003", "00004"}));
        const Row &amoxil = rowOf(rows, "00001");
        QCOMPARE(amoxil.integer("WithGLCode"), 1);
        QCOMPARE(amoxil.text("GLCode"), QStringLiteral("G1"));
        QCOMPARE(amoxil.text("Description"), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(amoxil.text("Item Name"), QStringLiteral("AMOXIL 500"));
        QCOMPARE(amoxil.number("AMC"), 30.0);
        QCOMPARE(amoxil.number("IT"), 10.0);
        QCOMPARE(amoxil.number("LT"), 2.0);        // the supplier's
        QCOMPARE(amoxil.number("SSLMonths"), 1.0);
        QCOMPARE(amoxil.number("SSL"), 30.0);
        QCOMPARE(amoxil.number("Ceiling"), 90.0);
        const Row &moxypen = rowOf(rows, "00002");
        QCOMPARE(moxypen.number("LT"), 1.0);       // the hospital's, the supplier has none
        QCOMPARE(moxypen.number("SSLMonths"), 1.0);
        const Row &gauze = rowOf(rows, "00004");
        QCOMPARE(gauze.integer("WithGLCode"), 0);
        QCOMPARE(gauze.number("BOH"), -5.0);
        QCOMPARE(gauze.text("PR #"), QString());
        QVERIFY(gauze.isNull("PR Date"));

        // The supplier's items only; an empty supplier lists them all.
        const Rows zenith = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCodePerSupplier"), {"19", "1"});
        QCOMPARE(itemOrder(zenith), (QStringList{"00001", "00003"}));
        const Rows all = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCodePerSupplier"), {"19", ""});
        QCOMPARE(all.size(), 4);
        // Values are bound: a quote in an id finds nothing and breaks nothing.
        QVERIFY(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19' OR '1'='1"}).isEmpty());
    }

    void lastRequisition_data() { testdb::addEngineRows(); }
    void lastRequisition()
    {
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        const QList<std::tuple<int, QString, QDateTime, QString, double>> requisitions = {
            {1, "PR-1", QDateTime(QDate(2024, 1, 5), QTime(9, 0)), "19", 3},
            {2, "PR-2", QDateTime(QDate(2024, 3, 5), QTime(9, 0)), "19", 7},
            {3, "PR-3", QDateTime(QDate(2024, 6, 5), QTime(9, 0)), "20", 9},
            {4, "PR-4", QDateTime(QDate(2024, 7, 5), QTime(9, 0)), "19", 5}};  // of another item
        for (const auto &[number, riv, when, location, qty] : requisitions) {
            testdb::insertRow(db, QStringLiteral("tbInvRIVHeader"), {{"RecordNumber", number}, {"RIVNumber", riv},
                                                                     {"RIVDate", when}, {"LocationID", location}});
            testdb::insertRow(db, QStringLiteral("tbInvRIVDetails"),
                              {{"RecordNumber", number}, {"SequenceNumber", 1},
                               {"ItemID", number == 4 ? "00002" : "00001"}, {"Qty", qty}});
        }
        const Row listed = rowOf(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"}), "00001");
        const Row profile = callProcedure(db, QStringLiteral("sp_Inv_Item_ForOrder"),
                                          {"00001", "19", QDate(2024, 1, 1), QDate(2024, 6, 30)}).first();
        for (const Row &amoxil : {listed, profile}) {
            QCOMPARE(amoxil.text("PR #"), QStringLiteral("PR-2"));  // the location's latest, not another's
            QCOMPARE(amoxil.number("PR Qty"), 7.0);
            QCOMPARE(amoxil.date("PR Date"), QDate(2024, 3, 5));
        }
    }

    // A chart row and the item's profile over the row's period agree, also
    // after an AMC typed by hand; IT is the look-up's OnOrder.
    void rowsAgreeWithProfile_data() { testdb::addEngineRows(); }
    void rowsAgreeWithProfile()
    {
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        QVERIFY(signedin::signInTestUser(db));
        const QStringList figures{"AMC", "BOH", "IT", "SSL", "LT", "SSLMonths", "IsFloor", "IsCeiling", "ManualFloor",
                                  "ManualCeiling", "Ceiling", "Packing"};
        const auto compareAll = [&] {
            const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"});
            QCOMPARE(rows.size(), 4);
            for (const Row &row : rows) {
                const QString item = row.text("ItemID");
                const Rows profile = callProcedure(db, QStringLiteral("sp_Inv_Item_ForOrder"),
                                                   {item, "19", row.date("StartDate"), row.date("EndDate")});
                QCOMPARE(profile.size(), 1);
                for (const QString &f : figures)
                    QVERIFY2(qFuzzyCompare(1 + row.number(f), 1 + profile.first().number(f)),
                             qPrintable(item + " " + f));
                clsItem at;
                at.ActiveConnection = &db;
                QVERIFY(at.LoadItem(item, "19"));
                QCOMPARE(row.number("IT"), at.OnOrder);
                QCOMPARE(row.date("StartDate").toString(Qt::ISODate), QDate::fromString(at.StartDate, "MM/dd/yyyy").toString(Qt::ISODate));
            }
        };
        compareAll();
        db.exec(QStringLiteral("UPDATE tbInvent SET AveConsumption = 44.5 WHERE LocationID = '19' AND ItemID = '00001'"));
        compareAll();

        // Over another period the AMC is the monthly average of the withdrawals.
        fororderseed::withdraw(db, "19", "00001", 40, QDate(2023, 2, 10));
        fororderseed::withdraw(db, "19", "00001", 20, QDate(2023, 3, 20));
        fororderseed::withdraw(db, "19", "00001", 500, QDate(2023, 4, 1));  // after the period
        const Rows other = callProcedure(db, QStringLiteral("sp_Inv_Item_ForOrder"),
                                         {"00001", "19", QDate(2023, 1, 1), QDate(2023, 3, 31)});
        QCOMPARE(other.first().number("AMC"), 20.0);
        QCOMPARE(other.first().number("SSL"), 20.0);
    }

    void recompute_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("daily");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "monthly") << QStringLiteral("sp_InvRecomputeGLCode") << false;
            testdb::newEngineRow(engine, "daily at KRTA") << QStringLiteral("sp_InvRecomputeGLCode_KRTA") << true;
        }
    }
    void recompute()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, daily);
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        const QDate first = firstOfMonth(6), last = firstOfMonth(0).addDays(-1);
        fororderseed::withdraw(db, "19", "00001", 60, first);
        fororderseed::withdraw(db, "19", "00001", 30, last);
        fororderseed::withdraw(db, "19", "00001", 999, firstOfMonth(0));        // this month
        fororderseed::withdraw(db, "19", "00001", 999, first.addDays(-1));      // before the period
        fororderseed::withdraw(db, "20", "00005", 12, first);
        runInTransaction(db, [&] { callProcedure(db, procedure, {"19"}); });
        const Row amoxil = db.queryRow(QStringLiteral("SELECT AveConsumption, StartDate, EndDate FROM tbInvent "
                                                      "WHERE LocationID = '19' AND ItemID = '00001'"));
        const double expected = daily ? 90.0 / (first.daysTo(last) + 1) : 15.0;
        QCOMPARE(amoxil.number("AveConsumption"), roundToScale(expected, 4));
        QCOMPARE(amoxil.date("StartDate"), first);
        QCOMPARE(amoxil.date("EndDate"), last);
        QCOMPARE(db.scalar(QStringLiteral("SELECT AveConsumption FROM tbInvent WHERE ItemID = '00002'")).toDouble(), 0.0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT AveConsumption FROM tbInvent WHERE ItemID = '00005'")).toDouble(), 50.0);
    }

    void krtaFigures_data() { testdb::addEngineRows(); }
    void krtaFigures()
    {
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        db.exec(QStringLiteral("UPDATE tbInvLocation SET LTDay = 3, FloorDays = 2, CeilingDays = 10 WHERE LocationID = '19'"));
        modInventory::ClientName = QStringLiteral("KRTA");
        const Row amoxil = rowOf(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"}), "00001");
        QCOMPARE(amoxil.number("AMC"), 30.0);  // a daily use
        QCOMPARE(amoxil.number("LT"), 90.0);
        QCOMPARE(amoxil.number("Buffer"), 60.0);
        QCOMPARE(amoxil.number("Ceiling"), 300.0);
    }

    void orderedItemInfo_data() { testdb::addEngineRows(); }
    void orderedItemInfo()
    {
        TESTDB_OPEN(db);
        fororderseed::seed(db);
        const auto receive = [&](const QString &location, double qty, const QDate &day) {
            testdb::insertRow(db, QStringLiteral("tbInvStockCard"),
                              {{"LocationID", location}, {"ItemID", "00001"}, {"TransDate", QDateTime(day, QTime(8, 0))},
                               {"Quantity", qty}, {"SummaryCode", "PU"}, {"ItemType", "P"}});
        };
        receive("19", 120, QDate(2024, 2, 1));
        receive("20", 70, QDate(2024, 5, 1));
        const Row here = callProcedure(db, QStringLiteral("sp_Inv_GLCode_Info"), {"00001", 2, "19"}).first();
        QCOMPARE(here.number("DQty"), 120.0);
        QCOMPARE(here.dateTime("DDate").date(), QDate(2024, 2, 1));
        QCOMPARE(here.text("UOM"), QStringLiteral("BOX"));
        QCOMPARE(here.text("UOM_ID"), QStringLiteral("3"));
        QCOMPARE(here.number("ListCost"), 25.5);
        const Row anywhere = callProcedure(db, QStringLiteral("sp_Inv_GLCode_Info"), {"00001", 2}).first();
        QCOMPARE(anywhere.number("DQty"), 70.0);
        const Row none = callProcedure(db, QStringLiteral("sp_Inv_GLCode_Info"), {"00003", 2, "19"}).first();
        QCOMPARE(none.number("DQty"), 0.0);
        QCOMPARE(none.dateTime("DDate").date(), QDate(1900, 1, 1));
    }
};

INV_TEST_MAIN(TestForOrderCore)
#include "tst_forordercore.moc"
