// The for-order lines and their collection, and the for-order figures of a
// location's items on both engines: the listing's rows and their order, the
// per-supplier listing, the one-item figures over a period, the AMC
// recompute, the site KRTA figures and the info of an ordered item.

#include "app/modInventory.h"
#include "common/docfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "fororder/colGeneric.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "products/clsItem.h"

using namespace inv;
using namespace fororder;

namespace {

// Keeps the order of the rows, so comparing the result with a literal list checks which items were
// listed and their sequence at once.
QStringList itemOrder(const Rows &rows)
{
    QStringList ids;
    for (const Row &r : rows)
        ids << r.text(QStringLiteral("ItemID"));
    return ids;
}

// Returns a reference into rows, valid only as long as that collection lives. An item that is not
// there throws with its ID, so the test fails on the missing row instead of on an empty figure.
const Row &rowOf(const Rows &rows, const QString &item)
{
    for (const Row &r : rows)
        if (r.text(QStringLiteral("ItemID")) == item)
            return r;
    throw AppError(0, QStringLiteral("test"), QStringLiteral("no row of ") + item);
}

// A row's figures in one line: ItemID, GLCode ("-" for none), AMC, BOH, IT,
// LT, SSLMonths, SSL, Floor, Ceiling, Buffer and the last requisition.
QStringList figureLines(const Rows &rows)
{
    // The lines are compared as plain text with the expected lists, so the order and number of
    // parts must match those literals. A part added here has to be added to the expected lines of
    // the listing, per-supplier and one-item tests too.
    QStringList lines;
    for (const Row &r : rows) {
        QStringList parts{r.text(QStringLiteral("ItemID")), r.text(QStringLiteral("GLCode"))};
        if (parts.last().isEmpty())
            parts.last() = QStringLiteral("-");
        // QString::number writes a double with up to six significant digits and no trailing zeros,
        // so 100.0 reads "100" and 133.5 reads "133.5". A larger figure such as 1234567 would come
        // out in exponent form.
        for (const char *figure : {"AMC", "BOH", "IT", "LT", "SSLMonths", "SSL", "Floor", "Ceiling", "Buffer"})
            parts << QString::number(r.number(QLatin1String(figure)));
        // An empty requisition number means the item has none, and the quantity is then left out
        // of the line. Otherwise both are joined, as in "PR-3 x6".
        const QString requisition = r.text(QStringLiteral("PR #"));
        parts << (requisition.isEmpty() ? QStringLiteral("none")
                                        : requisition + QStringLiteral(" x") + QString::number(r.number(QStringLiteral("PR Qty"))));
        lines << parts.join(QLatin1Char(' '));
    }
    return lines;
}

// The documents with their for-order figures.
void seedForOrder(Db &db)
{
    const docfixture::Documents fx(db);
    docfixture::addForOrderFigures(db, fx);
}

// Going to day 1 before stepping back keeps addMonths from shortening a date such as the 31st. On
// 15 March 2026, 0 gives 1 March 2026 and 6 gives 1 September 2025.
QDate firstOfMonth(int monthsBack)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1).addMonths(-monthsBack);
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row and reads its columns with QFETCH by the names
// given there.
class TestForOrderCore : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after every test and every data row, also after a failed one. ClientName
    // is shared by the whole program: a "KRTA" left behind would make the next row count in days
    // instead of months.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // Halves go to the even neighbour, so 2.5 and 3.5 end up two apart, at 2 and 4. The last row
    // lies above 32767, the limit of a signed 16-bit number, and must be neither cut nor wrapped.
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
        // The packing is given as 40000 as well, so that it is checked beyond 16 bits in the same
        // call.
        const auto line = lines.Add("AMOXIL", "00001", {}, quantity, 0, 0, 0, 0, {}, {}, 0, false, 0, 0, 40000, 0, 0, 0, 0, {});
        QCOMPARE(line->LastDeliveryQuantity, stored);
        QCOMPARE(line->Packing, 40000);
    }

    void keysPositionsAndRemoval()
    {
        colGeneric lines;
        // The name serves as the first two arguments and the key as the last. Everything else is
        // neutral, since only keys and positions matter here.
        const auto add = [&](const QString &name, const QString &key) {
            return lines.Add(name, name, {}, 0, 0, 0, 0, 0, {}, {}, 0, false, 0, 0, 1, 0, 0, 0, 0, key);
        };
        const auto a = add("A", "Amox");
        // An empty key is accepted. This line can then be reached by its position only.
        add("B", {});
        const auto c = add("C", "para");
        QCOMPARE(lines.Item("AMOX").get(), a.get());  // the same object, any letter case
        QCOMPARE(lines.Item(3).get(), c.get());
        // A key that differs from an existing one only in letter case counts as a duplicate. The
        // refused line must leave the collection as it was, hence the count of 3 after it.
        QVERIFY_THROWS_EXCEPTION(AppError, add("D", "PARA"));
        QCOMPARE(lines.Count(), 3);
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Item(4));
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Item("none"));
        // Positions start at 1 and close up after a removal: with A gone, B moves from 2 to 1 and
        // C from 3 to 2.
        lines.Remove(1);
        QCOMPARE(lines.Item(1)->GenericName, QStringLiteral("B"));
        // The key still finds C although its position has changed, again in any letter case.
        lines.Remove("Para");
        QCOMPARE(lines.Count(), 1);
        // Only B is left, so position 2 is past the end and throws instead of doing nothing.
        QVERIFY_THROWS_EXCEPTION(AppError, lines.Remove(2));
        QStringList seen;
        for (const auto &entry : lines)
            seen << entry.line->GenericName;
        QCOMPARE(seen, QStringList{"B"});
        lines.Remove(lines.Count());
        QCOMPARE(lines.Count(), 0);
    }

    // Every item kept at the location with its figures: generics by name,
    // their items by name, then items without a generic. Each figure comes
    // from its own location, its own order lines and requisitions.
    void listing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("rows");
        // Without a site name the figures are months of the AMC: SSL is AMC x SSLMonths, the floor
        // AMC x LT, and the ceiling the sum of both. For D at "19", with AMC 8, LT 3 and SSLMonths
        // 2, that is 16, 24 and 40. The buffer stays 0.
        for (const QString &engine : testdb::engines()) {
            // ItemID GLCode AMC BOH IT LT SSLMonths SSL Floor Ceiling Buffer, last requisition
            testdb::newEngineRow(engine, "pharmacy") << QString() << "19"
                << QStringList{"10001 G1 100 500 500 2 1 100 200 300 0 none", "B G1 12 100 54 2 1 12 24 36 0 PR-3 x6",
                               "A G2 30 100 50 2 1 30 60 90 0 PR-2 x7", "D - 8 40 0 3 2 16 24 40 0 none",
                               "K - 0 100 0 2 1 0 0 0 0 none", "P - 0 100 30 2 1 0 0 0 0 none"};
            // The same item has other figures here: A's AMC is 99 instead of 30, so its floor is 2
            // x 99 = 198 and its ceiling 297. A row taking its stock or requisition from the other
            // location would show at once.
            testdb::newEngineRow(engine, "central supply") << QString() << "20"
                << QStringList{"B G1 0 30 0 2 1 0 0 0 0 none", "A G2 99 50 20 2 1 99 198 297 0 PR-4 x11",
                               "C - 0 20 0 3 2 0 0 0 0 none", "D - 0 10 0 3 2 0 0 0 0 none"};
            // A daily use: lead time, buffer and ceiling are the location's days of it.
            testdb::newEngineRow(engine, "days of cover, pharmacy") << "KRTA" << "19"
                << QStringList{"10001 G1 100 500 500 300 1 1000 500 1000 200 none",
                               "B G1 12 100 54 36 1 120 60 120 24 PR-3 x6", "A G2 30 100 50 90 1 300 150 300 60 PR-2 x7",
                               "D - 8 40 0 24 2 80 40 80 16 none", "K - 0 100 0 0 1 0 0 0 0 none",
                               "P - 0 100 30 0 1 0 0 0 0 none"};
            // This location has its own days: A with 99 a day gets LT 7 x 99 = 693, buffer 5 x 99
            // = 495, floor 693 + 495 = 1188 and ceiling 20 x 99 = 1980. At the pharmacy the days
            // are 3, 2 and 10. SSL equals the ceiling, while SSLMonths keeps its monthly value.
            testdb::newEngineRow(engine, "days of cover, central supply") << "KRTA" << "20"
                << QStringList{"B G1 0 30 0 0 1 0 0 0 0 none", "A G2 99 50 20 693 1 1980 1188 1980 495 PR-4 x11",
                               "C - 0 20 0 0 2 0 0 0 0 none", "D - 0 10 0 0 2 0 0 0 0 none"};
        }
    }
    void listing()
    {
        QFETCH(QString, site);
        QFETCH(QString, location);
        QFETCH(QStringList, rows);
        TESTDB_OPEN(db);
        seedForOrder(db);
        // The site name decides between months and days of cover, so it must be set before the
        // procedure is called.
        modInventory::ClientName = site;
        const Rows listed = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {location});
        QCOMPARE(figureLines(listed), rows);
        // The first row has a generic and the last has none in all four cases, so these two rows
        // are enough to check both forms of the generic's columns.
        const Row &first = listed.first();
        QCOMPARE(first.integer("WithGLCode"), 1);
        QCOMPARE(first.text("Description"), QStringLiteral("AMOXICILLIN"));
        QCOMPARE(first.text("Item Name"), QStringLiteral("Item ") + first.text("ItemID"));
        QCOMPARE(listed.last().integer("WithGLCode"), 0);
        QCOMPARE(listed.last().text("Description"), QString());
        QVERIFY(listed.last().isNull("PR Date"));
        // Only the pharmacy's A has PR-2 as its last requisition; at "20" it is PR-4, so the date
        // is checked for "19" alone.
        if (location == QLatin1String("19"))
            QCOMPARE(rowOf(listed, "A").date("PR Date"), QDate(2026, 2, 5));
    }

    // The supplier's items only; an empty supplier lists them all.
    void perSupplier_data() { testdb::addEngineRows(); }
    void perSupplier()
    {
        TESTDB_OPEN(db);
        seedForOrder(db);
        const auto listed = [&db](const QString &location, const QString &supplier) {
            return itemOrder(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCodePerSupplier"), {location, supplier}));
        };
        // Suppliers 7 and 8 divide the pharmacy's six items between them, and each part keeps the
        // order of the full listing.
        QCOMPARE(listed("19", "7"), (QStringList{"10001", "B", "A", "K", "P"}));
        QCOMPARE(listed("19", "8"), QStringList{"D"});
        QCOMPARE(listed("20", "8"), (QStringList{"C", "D"}));
        QCOMPARE(listed("19", ""), (QStringList{"10001", "B", "A", "D", "K", "P"}));
        // The figures are those of D's row in the full listing: narrowing by supplier must not
        // change how they are worked out.
        QCOMPARE(figureLines(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCodePerSupplier"), {"19", "8"})),
                 QStringList{"D - 8 40 0 3 2 16 24 40 0 none"});
        // Values are bound: a quote in an id finds nothing and breaks nothing.
        QVERIFY(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19' OR '1'='1"}).isEmpty());
        QVERIFY(listed("19", "7' OR '1'='1").isEmpty());
    }

    // One item over a period: the stored AMC only over its own period (both
    // ends), otherwise the withdrawals of the period at the location, per
    // month (per day at KRTA); its order lines and requisitions alone.
    void oneItemOverAPeriod_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("figures");
        const QDate september(2025, 9, 1), february(2026, 2, 28);
        for (const QString &engine : testdb::engines()) {
            // Both dates match the stored period, so the stored AMC of 30 is used as it is and the
            // withdrawals play no part.
            testdb::newEngineRow(engine, "its own period") << QString() << "A" << september << february
                                                           << "A G2 30 100 50 2 1 30 60 90 0 PR-2 x7";
            // 60 on 10 October; 30 late on 28 February is a day later.
            testdb::newEngineRow(engine, "same start, another end") << QString() << "A" << september << QDate(2026, 1, 31)
                                                                    << "A G2 12 100 50 2 1 12 24 36 0 PR-2 x7";
            // October to February are five months with both withdrawals in them: (60 + 30) / 5 =
            // 18. The period up to 31 January also has five months but only the 60, which gives
            // 12. The last day counts to its end, or the late 30 would be lost.
            testdb::newEngineRow(engine, "another start, same end") << QString() << "A" << QDate(2025, 10, 1) << february
                                                                    << "A G2 18 100 50 2 1 18 36 54 0 PR-2 x7";
            // A period within one month divides by 1, so the AMC is the month's whole use of 900,
            // with floor 1800 and ceiling 2700.
            testdb::newEngineRow(engine, "one month, its first and last day") << QString() << "A" << QDate(2025, 8, 1)
                                                                              << QDate(2025, 8, 31)
                                                                              << "A G2 900 100 50 2 1 900 1800 2700 0 PR-2 x7";
            // With no stored period and an AMC of 0, the figures built on the AMC are 0, while
            // stock on hand and quantity on order are still reported.
            testdb::newEngineRow(engine, "without a stored period") << QString() << "P" << september << february
                                                                    << "P - 0 100 30 2 1 0 0 0 0 none";
            testdb::newEngineRow(engine, "back-ordered, another's requisition") << QString() << "B" << QDate(2025, 12, 1)
                                                                                << QDate(2025, 12, 31)
                                                                                << "B G1 120 100 54 2 1 120 240 360 0 PR-3 x6";
            // Both ends count, so 10 to 15 October are 6 days and 60 / 6 = 10 a day. The
            // location's 3, 2 and 10 days then give LT 30, buffer 20, floor 50 and ceiling 100.
            testdb::newEngineRow(engine, "per day at KRTA") << "KRTA" << "A" << QDate(2025, 10, 10) << QDate(2025, 10, 15)
                                                            << "A G2 10 100 50 30 1 100 50 100 20 PR-2 x7";
            testdb::newEngineRow(engine, "stored at KRTA") << "KRTA" << "A" << september << february
                                                           << "A G2 30 100 50 90 1 300 150 300 60 PR-2 x7";
        }
    }
    void oneItemOverAPeriod()
    {
        QFETCH(QString, site);
        QFETCH(QString, item);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, figures);
        TESTDB_OPEN(db);
        seedForOrder(db);
        modInventory::ClientName = site;
        QCOMPARE(figureLines(callProcedure(db, QStringLiteral("sp_Inv_Item_ForOrder"), {item, "19", start, end})),
                 QStringList{figures});
    }

    // A chart row and the item's profile over the row's period agree, also
    // after an AMC typed by hand; IT is the look-up's OnOrder.
    void rowsAgreeWithProfile_data() { testdb::addEngineRows(); }
    void rowsAgreeWithProfile()
    {
        TESTDB_OPEN(db);
        seedForOrder(db);
        QVERIFY(signedin::signInTestUser(db));
        const QStringList figures{"AMC", "BOH", "IT", "SSL", "LT", "SSLMonths", "IsFloor", "IsCeiling", "ManualFloor",
                                  "ManualCeiling", "Ceiling", "Packing", "PR Qty"};
        // Runs twice, before and after the AMC is changed, so that the listing and the profile are
        // also shown to follow the same stored value.
        const auto compareAll = [&] {
            const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"});
            // Without the count an empty listing would pass, since the loop below would compare
            // nothing.
            QCOMPARE(rows.size(), 6);
            for (const Row &row : rows) {
                const QString item = row.text("ItemID");
                // The row's own dates are passed on. With another period the profile would average
                // withdrawals instead of taking the stored AMC, and the two could rightly differ.
                const Rows profile = callProcedure(db, QStringLiteral("sp_Inv_Item_ForOrder"),
                                                   {item, "19", row.date("StartDate"), row.date("EndDate")});
                QCOMPARE(profile.size(), 1);
                // qFuzzyCompare measures a relative difference and is of no use when a value is 0.
                // Adding 1 to both sides lets the many zero figures compare equal. The message
                // names the item and the figure that differ.
                for (const QString &f : figures)
                    QVERIFY2(qFuzzyCompare(1 + row.number(f), 1 + profile.first().number(f)),
                             qPrintable(item + " " + f));
                clsItem at;
                at.ActiveConnection = &db;
                QVERIFY(at.LoadItem(item, "19"));
                QCOMPARE(row.number("IT"), at.OnOrder);
                // The item holds its start date as MM/dd/yyyy text, so both sides are turned into
                // ISO text first. An invalid date becomes an empty string.
                QCOMPARE(row.date("StartDate").toString(Qt::ISODate), QDate::fromString(at.StartDate, "MM/dd/yyyy").toString(Qt::ISODate));
            }
        };
        compareAll();
        db.exec(QStringLiteral("UPDATE tbInvent SET AveConsumption = 44.5 WHERE LocationID = '19' AND ItemID = 'A'"));
        compareAll();
        // The ceiling follows the typed AMC: 44.5 x (2 + 1) = 133.5. The listing is a temporary
        // that lives until the end of this statement, so the reference from rowOf is still valid
        // when it is read.
        QCOMPARE(rowOf(callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {"19"}), "A").number("Ceiling"),
                 133.5);
    }

    void recompute_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("daily");
        // Both procedures get the same stock cards and differ only in the divisor: the months of
        // the period or its days.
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
        seedForOrder(db);
        // The period is the six full months before the current one, whatever day the test runs: on
        // 15 March 2026 it is 1 September 2025 to 28 February 2026.
        const QDate first = firstOfMonth(6), last = firstOfMonth(0).addDays(-1);
        const auto card = [&db](const QString &location, const QString &item, double quantity, const QDateTime &when,
                                const char *code = "WD") {
            testdb::insertRow(db, QStringLiteral("tbInvStockCard"), {{"LocationID", location}, {"ItemID", item},
                                                                     {"TransDate", when}, {"Quantity", quantity},
                                                                     {"SummaryCode", code}, {"ItemType", "P"}});
        };
        // The two withdrawals that count lie at the edges, midnight of the first day and 23:00 of
        // the last. The 999s lie just outside, so a boundary wrong by a day changes the result
        // plainly.
        card("19", "A", 60, QDateTime(first, QTime(0, 0)));
        card("19", "A", 30, QDateTime(last, QTime(23, 0)));
        card("19", "A", 999, QDateTime(firstOfMonth(0), QTime(0, 0)));      // this month
        card("19", "A", 999, QDateTime(first.addDays(-1), QTime(23, 0)));  // before the period
        card("19", "B", 77, QDateTime(first.addDays(3), QTime(9, 0)), "PU");  // a receipt
        card("20", "A", 12, QDateTime(first, QTime(9, 0)));                 // another location
        runInTransaction(db, [&] { callProcedure(db, procedure, {"19"}); });
        const auto stored = [&db](const QString &location, const QString &item) {
            return db.queryRow(QStringLiteral("SELECT AveConsumption, StartDate, EndDate FROM tbInvent "
                                              "WHERE LocationID = ? AND ItemID = ?"), {location, item});
        };
        const Row a = stored("19", "A");
        // Monthly, 90 / 6 = 15. Daily, the divisor is the number of days with both ends; daysTo
        // leaves one end out, hence the + 1. September to February has 181 days in 2025/26, giving
        // 90 / 181 = 0.4972 at four decimals.
        QCOMPARE(a.number("AveConsumption"), roundToScale(daily ? 90.0 / (first.daysTo(last) + 1) : 15.0, 4));
        QCOMPARE(a.date("StartDate"), first);
        QCOMPARE(a.date("EndDate"), last);
        // Without withdrawals in the period an item's AMC is 0, its period the new one.
        for (const char *item : {"B", "D", "K"}) {
            const Row r = stored("19", item);
            QCOMPARE(r.number("AveConsumption"), 0.0);
            QCOMPARE(r.date("EndDate"), last);
        }
        // Only "19" was recomputed: A at "20" keeps its AMC of 99 and its old period, although a
        // withdrawal was added there too.
        const Row central = stored("20", "A");
        QCOMPARE(central.number("AveConsumption"), 99.0);
        QCOMPARE(central.date("StartDate"), QDate(2025, 9, 1));
    }

    // The latest receipt of an ordered item (at the location, or anywhere),
    // its unit and list cost.
    void orderedItemInfo_data() { testdb::addEngineRows(); }
    void orderedItemInfo()
    {
        TESTDB_OPEN(db);
        seedForOrder(db);
        const auto card = [&db](const QString &location, double qty, const QDate &day, const char *code = "PU") {
            testdb::insertRow(db, QStringLiteral("tbInvStockCard"),
                              {{"LocationID", location}, {"ItemID", "A"}, {"TransDate", QDateTime(day, QTime(8, 0))},
                               {"Quantity", qty}, {"SummaryCode", code}, {"ItemType", "P"}});
        };
        // Newer than the receipt of 5 December at "19", this one must turn up only when no
        // location is given.
        card("20", 70, QDate(2026, 1, 10));
        card("19", -5, QDate(2026, 1, 20));      // a correction takes nothing in
        card("19", 33, QDate(2026, 1, 25), "WD");
        // The correction of 20 January and the withdrawal of 25 January are both later at "19",
        // yet the December receipt is still the one found.
        const Row here = callProcedure(db, QStringLiteral("sp_Inv_GLCode_Info"), {"A", 2, "19"}).first();
        QCOMPARE(here.number("DQty"), 400.0);    // the fixture's receipt of 5 December
        QCOMPARE(here.dateTime("DDate").date(), QDate(2025, 12, 5));
        QCOMPARE(here.text("UOM"), QStringLiteral("BOX"));
        QCOMPARE(here.text("UOM_ID"), QStringLiteral("3"));
        QCOMPARE(here.number("ListCost"), 20.0);
        // Leaving out the location widens the search to all of them, and the receipt of 10 January
        // at "20" is then the latest.
        const Row anywhere = callProcedure(db, QStringLiteral("sp_Inv_GLCode_Info"), {"A", 2}).first();
        QCOMPARE(anywhere.number("DQty"), 70.0);
        QCOMPARE(anywhere.dateTime("DDate").date(), QDate(2026, 1, 10));
        // An item without a receipt still gives one row, so first() has something to return:
        // quantity 0, the date 1 January 1900 in place of none, and an empty unit. The list cost
        // does not depend on a receipt and is still filled.
        const Row none = callProcedure(db, QStringLiteral("sp_Inv_GLCode_Info"), {"K", 2, "19"}).first();
        QCOMPARE(none.number("DQty"), 0.0);
        QCOMPARE(none.dateTime("DDate").date(), QDate(1900, 1, 1));
        QCOMPARE(none.text("UOM"), QString());
        QCOMPARE(none.number("ListCost"), 20.0);
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its generated moc code has to be included
// here, after the class.
INV_DB_TEST_MAIN(TestForOrderCore)
#include "tst_forordercore.moc"
