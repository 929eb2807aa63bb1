// The demo database: seeded once, on both engines, with a small but whole
// hospital whose balances agree with their stock cards, and the demo
// sign-in works.

#include "demo/demodata.h"
#include "app/modInventory.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/schema.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"
#include "platform/signin/clsCurrentUser.h"
#include "products/productsave.h"

#include <map>

using namespace inv;

namespace {

// A null or empty result converts to 0, so a query that finds nothing reads as a count of zero.
int count(Db &db, const QString &sql) { return db.scalar(sql).toInt(); }

// The rows of a report template's query with the parameter values given by
// name, as the report's dialog would print them.
Rows reportRows(Db &db, const QString &templateName, const QHash<QString, QVariant> &values)
{
    const auto report = report::Report::open(QStringLiteral("Reports/") + templateName);
    // Parameters are set by position but given by name. "{?StartDate}" loses its first two
    // characters and its last one to become "StartDate". A parameter the caller does not name is
    // left as the template has it.
    for (int i = 0; i < report->parameterCount(); ++i) {
        const QString name = report->parameterName(i).mid(2).chopped(1);  // "{?Name}"
        if (values.contains(name))
            report->setParameterValue(i, values.value(name));
    }
    return report->runQuery(db);
}

// Adds the values unrounded; no rows give 0.
double sumOf(const Rows &rows, const QString &column)
{
    double sum = 0;
    for (const Row &r : rows)
        sum += r.number(column);
    return sum;
}

}  // namespace

// Checks the seeded demo database from several sides: its contents, its balances, its prices and
// its reports. The tests with a _data function run once per engine and take their database from
// seededDb(), which seeds on first use and hands out the same one afterwards. They must therefore
// leave the demo's rows as they found them, or a later test would see the change.
class TestDemoData : public QObject {
    Q_OBJECT

    // One seeded database per engine, shared by the checks that only read it.
    std::map<QString, Db> seeded;

    // Null when the fixture recorded a skip or a failure.
    Db *seededDb()
    {
        auto it = seeded.find(testdb::currentEngine());
        if (it == seeded.end()) {
            Db db = testdb::freshDb();
            // Nothing is stored on this way out, so the next test tries again and records its own
            // skip or failure.
            if (!db.isOpen())
                return nullptr;
            if (!demo::seedDemoData(db)) {
                // qFail is called directly because QVERIFY would return without a value, which a
                // function returning a pointer cannot do.
                QTest::qFail("an empty database was not seeded", __FILE__, __LINE__);
                return nullptr;
            }
            // The map owns the connection. A std::map does not move its entries, so pointers
            // already handed out stay valid when the other engine's database is added.
            it = seeded.emplace(testdb::currentEngine(), std::move(db)).first;
        }
        return &it->second;
    }

private slots:
    // Closes the databases after the last test and not at the program's exit.
    void cleanupTestCase() { seeded.clear(); }

    void seedsOnceAndSignsIn_data() { testdb::addEngineRows(); }
    void seedsOnceAndSignsIn()
    {
        Db *seededOne = seededDb();  // seeding an empty database returns true
        if (!seededOne)
            return;
        Db &db = *seededOne;
        // Taken before the second seeding, so that the comparison below shows that not a single
        // stock card line was added.
        const int lines = count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard"));
        QVERIFY(!demo::seedDemoData(db));  // a database with users is left alone
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")), lines);
        // The settings are read as one row for the hospital, so a second row would be as wrong as
        // none.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM tbHospitalInfo")), 1);
        // Both report rights must be on: 1 + 1 = 2. With one of them off the sum is 1, and without
        // a settings row for the user the result is 0.
        QCOMPARE(db.scalar(QStringLiteral("SELECT isDOHRep + isStockCard FROM tbInvUserSettingsReport WHERE UserID = ?"),
                           {QString::fromLatin1(demo::AdminUser)}).toInt(), 2);

        // The user object is given no database, so the configured connection is pointed at this
        // engine's demo database before signing in.
        setConfiguredConnection(db.spec());
        clsCurrentUser user;
        user.PasswordDeptCode = QStringLiteral("4");
        // On failure the message is the sign-in's own error text, which tells a refused password
        // from a failed connection.
        QVERIFY2(user.SignIn(QString::fromLatin1(demo::AdminUser), QString::fromLatin1(demo::AdminPassword)),
                 qPrintable(user.LastError()));
    }

    // Every kind of row a newcomer's screens list is there, and every code a
    // row holds names a row of its table.
    void aWholeHospital_data() { testdb::addEngineRows(); }
    void aWholeHospital()
    {
        Db *seededOne = seededDb();
        if (!seededOne)
            return;
        Db &db = *seededOne;

        const int products = count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvMaster"));
        // A range and not an exact number, so the catalogue can gain or lose a few products
        // without breaking the test, while 279 or 331 fails.
        QVERIFY2(products >= 280 && products <= 330, qPrintable(QString::number(products)));
        // Each row holds a name for the failure message, a counting query and the least count
        // accepted. The figures are floors, so more rows are welcome. Queries with DISTINCT count
        // the parents that have members: a kit with five items adds 1, not 5.
        const struct {
            const char *what, *sql;
            int atLeast;
        } kinds[] = {
            {"suppliers", "SELECT COUNT(*) FROM tbInvSupplier", 8},
            {"generics", "SELECT COUNT(*) FROM tbforGeneric", 100},
            {"therapeutic classes", "SELECT COUNT(*) FROM tbforClassification", 10},
            {"generic nodes", "SELECT COUNT(*) FROM tbForNodes WHERE Node_Type = 2", 100},
            {"classifications", "SELECT COUNT(DISTINCT ItemClassificationID) FROM tbInvMaster", 4},
            {"location types", "SELECT COUNT(*) FROM tbInvLocationType", 3},
            {"business types", "SELECT COUNT(*) FROM tbInvBusinessType", 3},
            {"divisions", "SELECT COUNT(*) FROM tbInvDivision", 3},
            {"kit types with members", "SELECT COUNT(DISTINCT KitID) FROM tbInvKitItem", 3},
            {"kit products", "SELECT COUNT(*) FROM tbInvMaster WHERE KitID IS NOT NULL", 3},
            {"card types with items", "SELECT COUNT(DISTINCT CardTypeID) FROM tbInvCardDiscountedItem", 3},
            {"card items", "SELECT COUNT(*) FROM tbInvCardDiscountedItem", 40},
            {"items kept at locations", "SELECT COUNT(*) FROM tbInvent", 600},
            {"locations with stock", "SELECT COUNT(DISTINCT LocationID) FROM tbInvent WHERE OnHand > 0", 5},
            {"items out of stock somewhere", "SELECT COUNT(*) FROM tbInvent WHERE OnHand = 0", 5},
            {"pending receiving reports with lines", "SELECT COUNT(DISTINCT H.RecordNumber) FROM tbInvRRHeader H JOIN "
             "tbInvRRDetails D ON D.RecordNumber = H.RecordNumber WHERE H.SummaryCode = 'PU' AND H.Status IS NULL", 1},
            {"posted receiving reports on the cards", "SELECT COUNT(DISTINCT H.RecordNumber) FROM tbInvRRHeader H JOIN "
             "tbInvStockCard S ON S.RRecordNumber = H.RecordNumber WHERE H.SummaryCode = 'PU' AND H.Status = 'P' "
             "AND H.RRNumber LIKE 'RR%'", 1},
        };
        for (const auto &k : kinds) {
            const int n = count(db, QString::fromLatin1(k.sql));
            // The message gives the kind and the count found, such as "suppliers: 7" when 8 are
            // needed.
            QVERIFY2(n >= k.atLeast, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(k.what)).arg(n)));
        }

        // Each query counts the rows that break a rule, so the expected answer is 0. NOT EXISTS
        // also catches an empty code: a null SupplierID equals no supplier and is counted. Where a
        // code may be missing, as with AntibioticClassID, the query first asks for IS NOT NULL. A
        // new table with codes needs its own query here.
        const char *orphans[] = {
            "SELECT COUNT(*) FROM tbInvMaster M WHERE NOT EXISTS (SELECT 1 FROM tbInvSupplier S WHERE S.SupplierID = M.SupplierID)",
            "SELECT COUNT(*) FROM tbInvMaster M WHERE NOT EXISTS (SELECT 1 FROM tbInvClassification C "
            "WHERE C.ItemClassificationID = M.ItemClassificationID)",
            "SELECT COUNT(*) FROM tbInvMaster M WHERE NOT EXISTS (SELECT 1 FROM tbInvUnitOfMeasure U "
            "WHERE U.UnitOfMeasureID = M.UnitOfMeasureID)",
            "SELECT COUNT(*) FROM tbInvMaster M WHERE NOT EXISTS (SELECT 1 FROM tbInvCategory C WHERE C.CategoryID = M.ItemCategory)",
            // every medicine has its generic, each generic its class and tree node
            "SELECT COUNT(*) FROM tbInvMaster M WHERE M.ItemClassificationID = '1' AND NOT EXISTS "
            "(SELECT 1 FROM tbforGeneric G WHERE G.GenericID = M.GenericID)",
            "SELECT COUNT(*) FROM tbforGeneric G WHERE NOT EXISTS (SELECT 1 FROM tbforClassification C "
            "WHERE C.ClassificationID = G.ClassificationID) OR NOT EXISTS (SELECT 1 FROM tbForNodes N "
            "WHERE N.Node_ID = G.GenericID AND N.Node_Type = 2)",
            "SELECT COUNT(*) FROM tbInvMaster M WHERE M.AntibioticClassID IS NOT NULL AND NOT EXISTS "
            "(SELECT 1 FROM tbInvAntibioticClass A WHERE A.AntibioticClassID = M.AntibioticClassID)",
            "SELECT COUNT(*) FROM tbInvKitItem K WHERE NOT EXISTS (SELECT 1 FROM tbInvMaster M WHERE M.ItemID = K.ItemID) "
            "OR NOT EXISTS (SELECT 1 FROM tbInvKit T WHERE T.KitID = K.KitID)",
            "SELECT COUNT(*) FROM tbInvCardDiscountedItem C WHERE NOT EXISTS (SELECT 1 FROM tbInvMaster M "
            "WHERE M.ItemID = C.ItemID) OR NOT EXISTS (SELECT 1 FROM tbPharmaCardType T WHERE T.CardTypeID = C.CardTypeID)",
            "SELECT COUNT(*) FROM tbInvLocation L WHERE NOT EXISTS (SELECT 1 FROM tbInvLocationType T "
            "WHERE T.LocationTypeID = L.LocationTypeID) OR NOT EXISTS (SELECT 1 FROM tbInvBusinessType B "
            "WHERE B.BusinessTypeID = L.BusinessTypeID) OR NOT EXISTS (SELECT 1 FROM tbInvDivision D "
            "WHERE D.DivisionID = L.DivisionID)",
            "SELECT COUNT(*) FROM tbInvent I WHERE NOT EXISTS (SELECT 1 FROM tbInvMaster M WHERE M.ItemID = I.ItemID) "
            "OR NOT EXISTS (SELECT 1 FROM tbInvLocation L WHERE L.LocationID = I.LocationID)",
            // every location's average is its master's (a receipt gives the
            // new one to every location that keeps the item), and every row
            // has the company list cost its inventory report prints
            "SELECT COUNT(*) FROM tbInvent I JOIN tbInvMaster M ON M.ItemID = I.ItemID WHERE I.AverageCost <> M.AverageCost",
            "SELECT COUNT(*) FROM tbInvent WHERE COALESCE(ListCost, 0) <= 0",
        };
        // The SQL text itself is the failure message, since the queries carry no names.
        for (const char *sql : orphans)
            QVERIFY2(count(db, QString::fromLatin1(sql)) == 0, sql);
    }

    // A year of stock cards, posted through the stock-movement service:
    // every balance is its card's and every line's balance the card's up to
    // it (today's counts among the lines); no balance goes below zero; each transfer out has its
    // transfer in; nothing is dated after the seeding.
    void balancesAgreeWithTheirCards_data() { testdb::addEngineRows(); }
    void balancesAgreeWithTheirCards()
    {
        Db *seededOne = seededDb();
        if (!seededOne)
            return;
        Db &db = *seededOne;

        // By the card's rule: a count sets the balance it records.
        const QString lastBalance = QStringLiteral("(SELECT RunningBalance FROM (")
                                    + runningBalanceSql(QStringLiteral("S.LocationID = I.LocationID AND S.ItemID = I.ItemID"))
                                    + QStringLiteral(") B ORDER BY TransDate DESC, StockCardID DESC LIMIT 1)");
        // For each item at a location, compares OnHand with the last running balance of its card.
        // Lines of the same moment are ordered by StockCardID, so the later one decides. An item
        // without card lines counts as 0 and must have nothing on hand. The tolerance is half a
        // unit of the fourth decimal: 12 and 12.00004 agree, 12 and 12.0001 do not.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvent I WHERE ABS(I.OnHand - COALESCE(%1, 0)) > 0.00005")
                               .arg(lastBalance)),
                 0);
        // The condition 1 = 1 takes in the cards of all locations and items at once. A line fails
        // when its stored Balance is null, strays from the recomputed one or when the recomputed
        // one is negative.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM (%1) R JOIN tbInvStockCard S ON S.StockCardID = R.StockCardID "
                                          "WHERE S.Balance IS NULL OR ABS(S.Balance - R.RunningBalance) > 0.00005 "
                                          "OR R.RunningBalance < 0")
                               .arg(runningBalanceSql(QStringLiteral("1 = 1")))),
                 0);
        // Without an AD line the checks above would pass without having met that kind of movement.
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE SummaryCode = 'AD'")) > 0);
        // Pairs each WD line with an RT line at its target by number, item and quantity. Targets
        // with no row in tbInvent are left out, so issues to a place that keeps no stock need no
        // RT line.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard W WHERE W.SummaryCode = 'WD' "
                                          "AND W.TargetLocationID IN (SELECT LocationID FROM tbInvent) AND NOT EXISTS "
                                          "(SELECT 1 FROM tbInvStockCard R WHERE R.SummaryCode = 'RT' AND R.RefNum = W.RefNum "
                                          "AND R.ItemID = W.ItemID AND R.LocationID = W.TargetLocationID "
                                          "AND R.Quantity = W.Quantity)")),
                 0);
        // Compared with the clock at the time of the query, so a line posted for later today would
        // also be caught.
        QCOMPARE(count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE TransDate > {now}")), 0);

        // A year of it, of every kind of movement the demo's locations make.
        const QDateTime first = toDateTime(db.scalar(QStringLiteral("SELECT MIN(TransDate) FROM tbInvStockCard")));
        // Eleven months and not twelve, which leaves a month of slack for where in the first month
        // the earliest movement falls.
        QVERIFY2(first <= QDateTime::currentDateTime().addMonths(-11), qPrintable(first.toString()));
        // Guards the pairing check above as well: with no WD lines it would hold without testing
        // anything.
        for (const char *code : {"PU", "WD", "RT", "PH", "CS"})
            QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE SummaryCode = ?"),
                               {QString::fromLatin1(code)}).toInt() > 0, code);
    }

    // The demo's prices are what its settings make them (per pack, from the
    // list cost): a product master proposal for a 10 % dearer pack moves the
    // out-patient price by about that much and keeps the in-patient one (the
    // products whose prices the master changed afterwards aside). And
    // the stored AMC is what "Recompute AMC" makes of the stock cards.
    void pricesAndAMCAsTheProgramMakesThem_data() { testdb::addEngineRows(); }
    void pricesAndAMCAsTheProgramMakesThem()
    {
        Db *seededOne = seededDb();
        if (!seededOne)
            return;
        Db &db = *seededOne;
        // The price check below changes only the list cost, so it means something only while the
        // hospital prices from the list cost.
        QCOMPARE(db.scalar(QStringLiteral("SELECT isListCost FROM tbHospitalInfo")).toInt(), 1);
        // These are global settings that other code may have changed, so both are fixed here
        // before prices are proposed.
        modInventory::InPatientRounding = modInventory::OutPatientRounding = 0;
        // Location 19 stands for the prices, one row per product. Products with a price change of
        // source M are excluded because their stored price no longer follows from the list cost
        // alone.
        const Rows rows = db.query(QStringLiteral(
            "SELECT M.ItemID, M.ListCost, M.Packing, M.MarkupIn, M.MarkupOut, E.SellingPriceIn, E.SellingPriceOut "
            "FROM tbInvMaster M JOIN tbInvent E ON E.ItemID = M.ItemID AND E.LocationID = '19' "
            "WHERE NOT EXISTS (SELECT 1 FROM tbInvChangePrice C WHERE C.ItemID = M.ItemID AND C.Source = 'M') ORDER BY M.ItemID"));
        // Makes sure the exclusion has not emptied the list, in which case the loop would check
        // nothing.
        QVERIFY(rows.size() > 250);
        for (const Row &r : rows) {
            products::ProductEntry e;
            e.packing = r.number(QStringLiteral("Packing"));
            e.markupIn = r.number(QStringLiteral("MarkupIn"));
            e.markupOut = r.number(QStringLiteral("MarkupOut"));
            // Raises the list cost by a tenth, 100 to 110, while the unraised cost is passed
            // separately to proposePrices() as the old one.
            e.listCost = r.number(QStringLiteral("ListCost")) * 1.1;
            const products::Prices old{r.number(QStringLiteral("SellingPriceIn")), r.number(QStringLiteral("SellingPriceOut"))};
            const products::Prices proposed =
                products::proposePrices(e, r.number(QStringLiteral("ListCost")), e.markupIn, e.markupOut, old);
            const double outRatio = proposed.out / old.out;
            // The out-patient proposal must lie within 5 percent of the stored price: for 100
            // stored, 96 and 104 pass and 110 fails. The in-patient price must come back exactly
            // as it was. The message shows both pairs, old to proposed.
            QVERIFY2(outRatio > 0.95 && outRatio < 1.05 && proposed.in == old.in,
                     qPrintable(QStringLiteral("%1: %2 -> %3, %4 -> %5").arg(r.text(QStringLiteral("ItemID")))
                                    .arg(old.out).arg(proposed.out).arg(old.in).arg(proposed.in)));
        }

        const QString amcs = QStringLiteral("SELECT LocationID, ItemID, AveConsumption, StartDate, EndDate FROM tbInvent "
                                            "ORDER BY LocationID, ItemID");
        // Turns each row into one line of text so that two states compare as lists. A number is
        // written with six significant digits, so 12.345678 and 12.345681 both read 12.3457 and
        // count as equal.
        auto read = [&] {
            QStringList all;
            for (const Row &r : db.query(amcs))
                all << QStringLiteral("%1/%2 %3 %4 %5").arg(r.text(QStringLiteral("LocationID")), r.text(QStringLiteral("ItemID")))
                           .arg(r.number(QStringLiteral("AveConsumption")))
                           .arg(r.date(QStringLiteral("StartDate")).toString(Qt::ISODate),
                                r.date(QStringLiteral("EndDate")).toString(Qt::ISODate));
            return all;
        };
        // Must be read before the procedure runs, since that overwrites the columns being
        // compared.
        const QStringList seededAMC = read();
        // If the averages were mostly 0, a recomputation that did nothing could pass, so over a
        // hundred rows must hold a real figure.
        QVERIFY(count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE AveConsumption > 0")) > 100);
        // Recomputes location by location, in one transaction for them all.
        runInTransaction(db, [&] {
            for (const Row &r : db.query(QStringLiteral("SELECT DISTINCT LocationID FROM tbInvent")))
                callProcedure(db, QStringLiteral("sp_InvRecomputeGLCode"), {r.text(QStringLiteral("LocationID"))});
        });
        // Equality also means the shared database is left as it was for the tests that follow. The
        // start and end dates are compared along with the averages.
        QCOMPARE(read(), seededAMC);
    }

    // Every report a newcomer tries shows figures: the year's sales at the
    // dispensing locations with a margin their mark-ups make (in-patient 60 %
    // and out-patient 5 %, with VAT), the health department's report of the
    // medicines by their codes, and each expiring-drugs report rows within
    // the coming year.
    void reportsShowFigures_data() { testdb::addEngineRows(); }
    void reportsShowFigures()
    {
        Db *seededOne = seededDb();  // a failed seed has failed the test already
        if (!seededOne)
            return;
        Db &db = *seededOne;
        const QDate today = QDate::currentDate();
        // The reports take their dates as ISO text, so the limits are converted once here.
        const QString yearAgo = today.addYears(-1).toString(Qt::ISODate), yearAhead = today.addYears(1).toString(Qt::ISODate);
        // The four locations asked for here are the ones the consolidated report must return
        // further down.
        const QHash<QString, QVariant> sales{{QStringLiteral("LocationIDs"), QStringLiteral("*20*21*22*23*")},
                                             {QStringLiteral("StartDate"), yearAgo},
                                             {QStringLiteral("EndDate"), today.toString(Qt::ISODate)}};

        const Rows items = reportRows(db, QStringLiteral("rptSummaryReportofSales.rpt"), sales);
        QVERIFY2(items.size() > 100, qPrintable(QString::number(items.size())));
        // Checked item by item, since a total could hide one product sold below cost. The cost
        // must also be above zero, or an item without a cost would pass as pure profit.
        for (const Row &r : items)
            QVERIFY2(r.number(QStringLiteral("Sales")) > r.number(QStringLiteral("Cost")) && r.number(QStringLiteral("Cost")) > 0,
                     qPrintable(r.text(QStringLiteral("ItemID"))));
        const double cost = sumOf(items, QStringLiteral("Cost")), sold = sumOf(items, QStringLiteral("Sales"));
        // The margin is the part of the sales that is not cost. A price of 1.176 times cost gives
        // about 0.15 and one of 1.792 times cost about 0.44, so a mix of the two falls between the
        // limits.
        const double margin = (sold - cost) / sold;
        QVERIFY2(margin > 0.15 && margin < 0.45, qPrintable(QString::number(margin)));

        // By location: the main pharmacy's charges carry the in-patient
        // mark-up, the central supply room's cash sales the out-patient one.
        const Rows locations = reportRows(db, QStringLiteral("SummaryOfSales_Consolidated.rpt"), sales);
        // One row for each location in the parameter, so each of them must have sold something in
        // the year.
        QCOMPARE(locations.size(), 4);
        // Two reports must reach the same total from the same parameters. QCOMPARE allows doubles
        // a tiny relative difference, which covers adding the same amounts in another order.
        QCOMPARE(sumOf(locations, QStringLiteral("Sales")), sold);
        for (const Row &r : locations) {
            // Sales over cost is the mark-up times the VAT. Location 20 must show 1.6 x 1.12 =
            // 1.792 and location 22 must show 1.05 x 1.12 = 1.176, each within 0.01. The other two
            // may mix both mark-ups, so they only have to stay between 1.15 and 1.8.
            const double ratio = r.number(QStringLiteral("Sales")) / r.number(QStringLiteral("Cost"));
            const QString id = r.text(QStringLiteral("LocationID"));
            if (id == QLatin1String("20"))
                QVERIFY2(std::abs(ratio - 1.6 * 1.12) < 0.01, qPrintable(QString::number(ratio)));
            else if (id == QLatin1String("22"))
                QVERIFY2(std::abs(ratio - 1.05 * 1.12) < 0.01, qPrintable(QString::number(ratio)));
            else
                QVERIFY2(ratio > 1.15 && ratio < 1.8, qPrintable(id + QLatin1Char(' ') + QString::number(ratio)));
        }

        // Counted from the master, so the expected number of report rows follows the catalogue
        // when it changes.
        const int medicines = count(db, QStringLiteral("SELECT COUNT(*) FROM tbInvMaster WHERE ItemClassificationID = '1'"));
        QVERIFY(medicines > 100);
        const Rows doh = reportRows(db, QStringLiteral("DOHReport.rpt"),
                                    {{QStringLiteral("StartDate"), today.addMonths(-1).toString(Qt::ISODate)},
                                     {QStringLiteral("EndDate"), today.toString(Qt::ISODate)}});
        // One row for each medicine, including those not consumed in the month. A product that is
        // repeated or dropped by the report's joins changes the count.
        QCOMPARE(int(doh.size()), medicines);
        // The row count alone would also hold for a report full of zeros.
        QVERIFY(sumOf(doh, QStringLiteral("Consumed")) > 0);

        // The three reports take the same parameters, so one loop serves them; only the template
        // and the location differ.
        const struct {
            const char *report, *location;
        } expiring[] = {{"rptExpiredDrugs.rpt", "19"}, {"rptExpiredDrugs_Transfers.rpt", "20"},
                        {"ExpiredDrugsInvent.rpt", "19"}};
        for (const auto &e : expiring) {
            // Runs from today, so stock that has already expired does not help to reach the three
            // rows.
            const Rows rows = reportRows(db, QString::fromLatin1(e.report),
                                         {{QStringLiteral("LocationID"), QString::fromLatin1(e.location)},
                                          {QStringLiteral("StartDate"), today.toString(Qt::ISODate)},
                                          {QStringLiteral("EndDate"), yearAhead}});
            QVERIFY2(rows.size() >= 3, e.report);
        }
        // This report is given only the user and no dates or location, so its rows depend on what
        // the demo user is set up to see.
        const Rows alert = reportRows(db, QStringLiteral("ExpiringDrugsAlert.rpt"),
                                      {{QStringLiteral("EmployeeCode"), QString::fromLatin1(demo::AdminUser)}});
        QVERIFY2(alert.size() >= 3, qPrintable(QString::number(alert.size())));
    }

    // Seeds two separate databases and compares their catalogues, so a random or clock-based
    // choice in the seeding would show. It has no _data function: it uses SQLite whatever the
    // engines, and it leaves the shared databases alone.
    void sameHospitalEveryTime()
    {
        // Works on a database of its own, so the schema has to be brought up before the seeding
        // can write to it. The connection closes when the lambda returns; only the text rows
        // survive.
        auto catalogue = [](const ConnectionSpec &spec) {
            Db db = Db::open(spec);
            upgradeSchema(db);
            demo::seedDemoData(db);
            QStringList rows;
            // The order is fixed by ItemID because rows without an ORDER BY may come in any order
            // and would make equal catalogues look different.
            for (const Row &r : db.query(QStringLiteral("SELECT ItemID, ItemName, SupplierID, ListCost FROM tbInvMaster ORDER BY ItemID")))
                rows << QStringLiteral("%1|%2|%3|%4").arg(r.text(QStringLiteral("ItemID")), r.text(QStringLiteral("ItemName")),
                                                          r.text(QStringLiteral("SupplierID")))
                            .arg(r.number(QStringLiteral("ListCost")));
            return rows;
        };
        const QStringList first = catalogue(testdb::freshSpec(QStringLiteral("sqlite")));
        // Two failed seedings would give two empty lists, which are equal, so an empty first list
        // is ruled out.
        QVERIFY(!first.isEmpty());
        QCOMPARE(catalogue(testdb::freshSpec(QStringLiteral("sqlite"))), first);
    }
};

INV_DB_TEST_MAIN(TestDemoData)
#include "tst_demodata.moc"
