// The item-at-location record on both engines: the look-up's columns for
// each site, the figures it gives, the load shortcut on (item, location),
// the clearing of a missing row, the Null rules, the figures of sites WUNE
// and KRTA, the linked master and location records, and the product search
// of a location.

#include "app/frmItemLookup.h"
#include "app/modInventory.h"
#include "common/dataclass.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/procedures/procedures.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "products/searchitem.h"
#include "suppliers_locations/clsLocation.h"
#include "suppliers_locations/clsSupplier.h"

#include <QLineEdit>
#include <QPushButton>

using namespace inv;

namespace {

// The value a date member holds after a clear and after a Null column. It differs from 1900-01-01,
// which the look-up itself gives when a pair has no delivery, so the two must not be swapped in
// the checks below.
const QDateTime Zero(QDate(1899, 12, 30), QTime(0, 0));

// A delivery `daysAgo` days before now (a stock-card receipt line).
void deliver(Db &db, const QString &location, const QString &item, double quantity, int daysAgo)
{
    // TransDate is counted back from the moment of the run, so tests compare only the date part of
    // a delivery. A negative quantity makes the line a correction.
    testdb::insertRow(db, QStringLiteral("tbInvStockCard"),
                      {{"LocationID", location}, {"ItemID", item},
                       {"TransDate", QDateTime::currentDateTime().addDays(-daysAgo)}, {"Quantity", quantity},
                       {"SummaryCode", "PU"}, {"ItemType", "P"}});
}

// Product 00001 kept at locations 19 and 20 with every figure set, and
// product 00002 kept at 19 only.
void seed(Db &db)
{
    // Only locations 19 and 20 exist. The tests use 21 as the location that has no row, so adding
    // a 21 here would break them.
    testdb::insertRow(db, QStringLiteral("tbInvLocation"), {{"LocationID", "19"}, {"Location", "WAREHOUSE"}, {"Status", "A"}});
    testdb::insertRow(db, QStringLiteral("tbInvLocation"), {{"LocationID", "20"}, {"Location", "WARD 2"}, {"Status", "A"}});
    // The 2.5 months reach the item record through the master's SupplierID. Product 00002 names no
    // supplier and so shows the case without one.
    testdb::insertRow(db, QStringLiteral("tbInvSupplier"),
                      {{"SupplierID", "0001"}, {"SupplierName", "ZENITH"}, {"POMonthsToDeliver", 2.5}});
    testdb::insertRow(db, QStringLiteral("tbInvUnitOfMeasure"), {{"UnitOfMeasureID", 3}, {"UnitOfMeasure", "TABLET"}});
    // The master's list cost of 12.5 differs on purpose from the 11 in the location row below: the
    // record reads the first as ListCost and the second, at site KRTA, as LocationListCost.
    testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                      {{"ItemID", "00001"}, {"ItemName", "AMOXICILLIN"}, {"ItemDesc", "500MG"}, {"Packing", 100},
                       {"ListCost", 12.5}, {"UnitOfMeasureID", 3}, {"SupplierID", "0001"}, {"ItemStatus", 0}});
    // No supplier, unit or description is given, so the look-up has to fill those gaps itself when
    // it reads this product.
    testdb::insertRow(db, QStringLiteral("tbInvMaster"),
                      {{"ItemID", "00002"}, {"ItemName", "AMPICILLIN"}, {"Packing", 10}, {"ListCost", 4}, {"ItemStatus", 0}});
    // StartDate and EndDate are left out and MinStockLevel is 0, so the look-up must work out the
    // period itself and report the average, not the minimum, as the basis of consumption.
    testdb::insertRow(db, QStringLiteral("tbInvent"),
                      {{"LocationID", "19"}, {"ItemID", "00001"}, {"Markup_In", 30}, {"Markup_Out", 3.5},
                       {"SellingPriceIn", 16.25}, {"SellingPriceOut", 13}, {"OnHand", 250}, {"AverageCost", 12.3456},
                       {"MinStockLevel", 0}, {"AveConsumption", 40},
                       {"LastInventoryCount", QDateTime(QDate(2024, 5, 1), QTime(10, 0))},
                       {"ExpiryDate", QDate(2026, 1, 31)}, {"GLCode", "GL1"}, {"isFloor", 1}, {"isCeiling", 0},
                       {"Floor", 10}, {"Ceiling", 500}, {"isADSStock", 1}, {"ADSStock", 5}, {"TransCode", "00002"},
                       {"WithVAT", 1}, {"ListCost", 11}, {"ItemStatus", 0}});
    // The opposite case to location 19: a minimum of 15 and a stored period, both of which the
    // look-up must use as they stand. LastInventoryCount, TransCode and ExpiryDate stay Null.
    testdb::insertRow(db, QStringLiteral("tbInvent"),
                      {{"LocationID", "20"}, {"ItemID", "00001"}, {"OnHand", 40}, {"MinStockLevel", 15},
                       {"StartDate", QDate(2024, 1, 1)}, {"EndDate", QDate(2024, 6, 30)}, {"ItemStatus", 1}});
    testdb::insertRow(db, QStringLiteral("tbInvent"), {{"LocationID", "19"}, {"ItemID", "00002"}, {"OnHand", 7}});
    // Deliveries at 19: the latest receipt counts, not a correction, not a withdrawal.
    deliver(db, QStringLiteral("19"), QStringLiteral("00001"), 100, 10);
    // This is the line that must win as the last delivery: 60 units, three days ago. The older 100
    // loses on date.
    deliver(db, QStringLiteral("19"), QStringLiteral("00001"), 60, 3);
    // Newer than the 60 but negative. Taking the latest PU line without looking at its sign would
    // give -5 as the last quantity.
    deliver(db, QStringLiteral("19"), QStringLiteral("00001"), -5, 1);
    // The newest line, with a positive quantity, so that only its summary code can rule it out.
    testdb::insertRow(db, QStringLiteral("tbInvStockCard"),
                      {{"LocationID", "19"}, {"ItemID", "00001"}, {"TransDate", QDateTime::currentDateTime()}, {"Quantity", 20},
                       {"SummaryCode", "WD"}});
    // Open orders: new (2 packs), held by a receiving report (1), a back order
    // of 3 packs; a back order taken over by a re-order, received, cancelled
    // and another location's lines are not on order.
    const QList<std::tuple<int, QString, double, double, int, QString>> lines = {
        {1, "U", 2, 0, 0, "19"}, {2, "X", 1, 0, 0, "19"}, {3, "B", 5, 3, 0, "19"}, {4, "B", 5, 2, 7, "19"},
        {5, "P", 9, 0, 0, "19"}, {6, "C", 9, 0, 0, "19"}, {7, "U", 9, 0, 0, "20"}};
    for (const auto &[seq, status, qty, back, reorder, location] : lines)
        testdb::insertRow(db, QStringLiteral("tbInvPODetails"),
                          {{"RecordNumber", 1}, {"SequenceNumber", seq}, {"ItemID", "00001"}, {"Quantity", qty},
                           {"Packing", 100}, {"OrderStatus", status}, {"BackOrder", back}, {"RePONumber", reorder},
                           {"LocationID", location}});
}

// Every member of the record, as text, for comparing two records.
QStringList members(const clsItem &i)
{
    // Numbers and flags alike pass through a double and are written with 15 significant digits, so
    // two records match when their texts do. A member added to clsItem has to be added to this
    // list too, or the clearing test will not notice it.
    auto n = [](double v) { return QString::number(v, 'g', 15); };
    auto d = [](const QDateTime &v) { return v.toString(Qt::ISODate); };
    return {n(i.LocationListCost), i.TransCode, n(i.Floor), n(i.Ceiling), n(i.Packing), n(i.LastDeliveryQty),
            d(i.LastDeliveryDate), i.UOMDescription, n(i.UOM), n(i.ListCost), i.EndDate, i.StartDate,
            n(i.MinimumOrAverageConsumption), n(i.POMonthsToDeliver), i.GLCode, d(i.ExpiryDate), d(i.LastInventoryCount),
            n(i.AveConsumption), n(i.StockUsed), n(i.Interval), n(i.Consumption), n(i.ReOrder), n(i.MinimumStockLevel),
            n(i.AverageCost), n(i.ItemStatus), n(i.SellingPriceOut), n(i.SellingPriceIn), n(i.OnOrder), n(i.OnHand),
            n(i.NetAmount), n(i.MarkupOut), n(i.MarkupIn), i.ItemID, n(i.CompanyPrice), n(i.HMOMarkUp), n(i.IsFloor),
            n(i.IsCeiling), n(i.IsADSStock), n(i.isTrans), n(i.ADSStock), n(i.WithVAT)};
}

// Counts the look-up's runs while it lives (the look-up itself still runs).
struct CountedLookUp {
    // The observer sees the text of the statements that run, and a run is counted only when the
    // whole text equals the look-up's. That text is taken once, here, so set the site first and
    // create the counter after it.
    explicit CountedLookUp(Db &db)
    {
        setStatementObserver([this, statement = products::searchItemInInventStatement(db)](const QString &sql) {
            calls += sql == statement;
        });
    }
    // The observer holds a pointer to this object, so it must be taken away before the object
    // goes. Otherwise the next statement would write to a dead counter.
    ~CountedLookUp() { setStatementObserver({}); }
    int calls = 0;
};

QString firstMonthDay(int monthsBack)
{
    // Goes back to the 1st before stepping over months, because from the 31st addMonths would be
    // cut to the end of a shorter month. On the 17th, 1 - 17 = -16 days leads to the 1st.
    const QDate first = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    return first.addMonths(-monthsBack).toString(QStringLiteral("MM/dd/yyyy"));
}

// The cast is unchecked, so the name must stay that of a frmItemLookup. The search test relies on
// getting here the same form that the product search shows.
frmItemLookup *itemLookup() { return static_cast<frmItemLookup *>(inv::form(QStringLiteral("frmItemLookup"))); }

}  // namespace

// Qt Test pairs each test with the function of the same name ending in _data, which gives one row
// per engine and case. Each run opens its database through TESTDB_OPEN and fills it afresh; what
// outlives a run is the site name, the signed-in user and the statement observer.
class TestItem : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, also after one that failed. Without it a site such
    // as KRTA would leak into the tests that set none and expect the figures of that site to be 0.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // The look-up's columns, in the order the record reads them, at each site.
    void lookUpColumns_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        // The columns a site adds, in the order they follow the common ones.
        QTest::addColumn<QStringList>("extra");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "any site") << QStringLiteral("HOB") << QStringList();
            testdb::newEngineRow(engine, "KRTA") << QStringLiteral("KRTA") << QStringList{"Co. ListCost", "Comp. Price"};
            testdb::newEngineRow(engine, "WUNE") << QStringLiteral("WUNE") << QStringList{"Interval"};
        }
    }
    void lookUpColumns()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, extra);
        TESTDB_OPEN(db);
        seed(db);
        // The site must be set before the look-up runs, because the columns it returns depend on
        // it.
        modInventory::ClientName = site;
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_SearchItem_In_Invent"), {"00001", "19"});
        QCOMPARE(rows.size(), 1);
        QStringList names;
        // Names are put in lower case on both sides, so only spelling and order are compared.
        for (int i = 0; i < rows.first().columnCount(); ++i)
            names << rows.first().columnName(i).toLower();
        // The order is part of the contract: readItemAtLocation hands over bare values without
        // names, and LoadRow takes them by position. Moving a column in the statement without the
        // record would put figures in the wrong members.
        QStringList expected = {"LocationID", "ItemID", "Markup_In", "Markup_Out", "NetAmount", "OnHand", "OnOrder",
                                "SellingPriceIn", "SellingPriceOut", "ItemStatus", "AverageCost", "MinStockLevel",
                                "AveConsumption", "LastInventoryCount", "ExpiryDate", "NewGLCode", "POMonthsToDeliver",
                                "MinimumOrAverage", "StartDate", "EndDate", "ListCost", "UnitOfMeasureID", "UnitOfMeasure",
                                "Last DDate", "Last Qty", "Packing", "IsFloor", "IsCeiling", "Floor", "Ceiling",
                                "IsADSStock", "ADSStock", "TransCode", "WithVAT"};
        // Site columns come last, so the 34 common ones keep their positions everywhere: WUNE has
        // 35 columns and KRTA 36.
        expected += extra;
        for (QString &e : expected)
            e = e.toLower();
        QCOMPARE(names, expected);
        // The record reads the same columns straight from the statement.
        QVector<QVariant> values;
        QVERIFY(products::readItemAtLocation(db, QStringLiteral("00001"), QStringLiteral("19"), values));
        QCOMPARE(values.size(), expected.size());
        // The vector still holds the row of the call before, which shows that a miss both returns
        // false and empties it.
        QVERIFY(!products::readItemAtLocation(db, QStringLiteral("00001"), QStringLiteral("21"), values));
        QVERIFY(values.isEmpty());

        // A row that holds almost nothing (no supplier, unit, delivery or
        // period) still has a value in every column a reader cannot do without.
        const Row bare = callProcedure(db, QStringLiteral("sp_Inv_SearchItem_In_Invent"), {"00002", "19"}).first();
        // These are mostly the columns where a Null makes LoadRow fail, as nullColumns shows.
        // OnHand is among them because site WUNE cannot do without it.
        QStringList mustHave = {"ItemID", "MinimumOrAverage", "StartDate", "EndDate", "ListCost", "UnitOfMeasureID",
                                "Last DDate", "Last Qty", "Packing", "IsFloor", "IsCeiling", "Floor", "Ceiling",
                                "IsADSStock", "ADSStock", "OnHand", "OnOrder", "NetAmount", "POMonthsToDeliver"};
        // The site's own columns need a value too, even for a product that has no delivery or
        // location list cost.
        mustHave += extra;
        for (const QString &column : mustHave)
            QVERIFY2(!bare.isNull(column), qPrintable(column));
        // No delivery reads as 1900-01-01 and not as Null, since a Null in this column would fail
        // the load.
        QCOMPARE(bare.dateTime(QStringLiteral("Last DDate")), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
        clsItem item;
        item.ActiveConnection = &db;
        // The same bare row through the record itself: a Null left in a required column would
        // raise an error here.
        QVERIFY(item.LoadItem(QStringLiteral("00002"), QStringLiteral("19")));

        QVERIFY(callProcedure(db, QStringLiteral("sp_Inv_SearchItem_In_Invent"), {"00001", "21"}).isEmpty());
        // A code with a trailing blank must find nothing. SQL engines differ on whether = ignores
        // trailing blanks, so this is checked on both.
        QVERIFY(callProcedure(db, QStringLiteral("sp_Inv_SearchItem_In_Invent"), {"00001 ", "19"}).isEmpty());
    }

    // The figures of a pair; the same pair again is answered without a
    // call, another location is a second call with that location's figures.
    void figuresAndShortcut_data() { testdb::addEngineRows(); }
    void figuresAndShortcut()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Created after seeding and before the first load, so the counts below start from 0.
        CountedLookUp lookUp(db);
        clsItem item;
        item.ActiveConnection = &db;
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        QCOMPARE(lookUp.calls, 1);
        QCOMPARE(item.ItemID, QStringLiteral("00001"));
        QCOMPARE(item.MarkupIn, 30.0);
        QCOMPARE(item.MarkupOut, 3.5);
        QCOMPARE(item.NetAmount, 3086.4);  // 250 x 12.3456
        QCOMPARE(item.OnHand, 250.0);
        QCOMPARE(item.OnOrder, 600.0);     // (2 + 1 + 3 back-ordered) packs of 100
        QCOMPARE(item.SellingPriceIn, 16.25);
        QCOMPARE(item.SellingPriceOut, 13.0);
        QCOMPARE(item.ItemStatus, qint16(0));
        QCOMPARE(item.AverageCost, 12.3456);
        QCOMPARE(item.MinimumStockLevel, 0.0);
        QCOMPARE(item.AveConsumption, 40.0);
        QCOMPARE(item.LastInventoryCount, QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
        QCOMPARE(item.ExpiryDate.date(), QDate(2026, 1, 31));
        QCOMPARE(item.GLCode, QStringLiteral("GL1"));
        QCOMPARE(item.POMonthsToDeliver, 2.5);
        QVERIFY(!item.MinimumOrAverageConsumption);
        QCOMPARE(item.StartDate, firstMonthDay(6));  // the six full months before this one
        // The day before the 1st of this month. In a run on 17 September 2024 the period is
        // 03/01/2024 to 08/31/2024.
        QCOMPARE(item.EndDate, QDate::fromString(firstMonthDay(0), QStringLiteral("MM/dd/yyyy"))
                                       .addDays(-1)
                                       .toString(QStringLiteral("MM/dd/yyyy")));
        QCOMPARE(item.ListCost, 12.5);
        QCOMPARE(item.UOM, qint16(3));
        QCOMPARE(item.UOMDescription, QStringLiteral("TABLET"));
        QCOMPARE(item.LastDeliveryDate.date(), QDate::currentDate().addDays(-3));
        QCOMPARE(item.LastDeliveryQty, 60.0);
        QCOMPARE(item.Packing, qint16(100));
        QVERIFY(item.IsFloor && !item.IsCeiling && item.IsADSStock && item.WithVAT);
        QCOMPARE(item.Floor, 10.0);
        QCOMPARE(item.Ceiling, 500.0);
        QCOMPARE(item.ADSStock, 5.0);
        QCOMPARE(item.TransCode, QStringLiteral("00002"));
        QCOMPARE(item.LocationListCost, 0.0);  // site KRTA only
        QCOMPARE(item.CompanyPrice, 0.0);
        // The extra parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE((QList<double>{item.StockUsed, item.Interval, item.Consumption, item.ReOrder}),
                 (QList<double>{0, 0, 0, 0}));  // site WUNE only
        QVERIFY(!item.Update());

        // Changes the rows of both locations behind the record's back. Loading the same pair again
        // still gives 250, which proves that the figures come from memory and not from a new read.
        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 999"));
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        QCOMPARE(lookUp.calls, 1);
        QCOMPARE(item.OnHand, 250.0);

        // Only the location differs from the pair held, which is enough to make the shortcut miss.
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("20")));
        QCOMPARE(lookUp.calls, 2);
        QCOMPARE(item.OnHand, 999.0);
        QCOMPARE(item.OnOrder, 900.0);
        QCOMPARE(item.ItemStatus, qint16(1));
        QVERIFY(item.MinimumOrAverageConsumption);  // a minimum stock is set there
        QCOMPARE(item.StartDate, QStringLiteral("01/01/2024"));
        QCOMPARE(item.EndDate, QStringLiteral("06/30/2024"));
        // Deliveries are looked up by location as well as item: the receipts at 19 must not show
        // up for 20.
        QCOMPARE(item.LastDeliveryDate, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));  // none there
        QCOMPARE(item.LastDeliveryQty, 0.0);
        QCOMPARE(item.TransCode, QString());
        // The count date is Null in this row, so it reads as the zero date and not as the 2024
        // date left from location 19.
        QCOMPARE(item.LastInventoryCount, Zero);
        // Only the last pair is remembered. Going back to 19 costs a third call, and it now brings
        // the 999.
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        QCOMPARE(lookUp.calls, 3);
        QCOMPARE(item.OnHand, 999.0);
    }

    // A pair without a row after a loaded one clears every member; a blank
    // item clears it without a call.
    void missingRowClears_data() { testdb::addEngineRows(); }
    void missingRowClears()
    {
        TESTDB_OPEN(db);
        seed(db);
        // With this site the two KRTA figures are filled as well, so the test also shows that they
        // are cleared.
        modInventory::ClientName = QStringLiteral("KRTA");
        CountedLookUp lookUp(db);
        // A record never loaded is the measure of "cleared" in the comparisons below.
        const clsItem fresh;
        clsItem item;
        item.ActiveConnection = &db;
        QVERIFY(item.LoadItem(QString(), QString()));  // a new record: true at once
        QCOMPARE(lookUp.calls, 0);
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        QVERIFY(members(item) != members(fresh));
        // The miss still costs a call, the second one, and returns false. The caller can tell it
        // from a blank item, which returns true.
        QVERIFY(!item.LoadItem(QStringLiteral("00001"), QStringLiteral("21")));
        QCOMPARE(members(item), members(fresh));
        QCOMPARE(lookUp.calls, 2);
        // The miss has also forgotten the pair held before, so this load cannot take the shortcut
        // and is the third call.
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        // Blanks alone count as no item even when a location is given; the call count stays at 3.
        QVERIFY(item.LoadItem(QStringLiteral("  "), QStringLiteral("19")));
        QCOMPARE(members(item), members(fresh));
        QCOMPARE(lookUp.calls, 3);
        QCOMPARE(item.LastDeliveryDate, Zero);
    }

    // What a Null in a column reads as; a Null where the record cannot take
    // one fails the load (the look-up never gives those, a test stands in).
    void nullColumns_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("expected");  // the member's value, or "fails"
        // Each case is site, column set to Null, member to check and expected text. OnHand appears
        // twice: a Null reads as 0 in general but fails at WUNE, where the stock used is worked
        // out from it.
        const QList<std::tuple<const char *, const char *, const char *, const char *>> cases = {
            {"", "OnHand", "OnHand", "0"}, {"", "Markup_In", "MarkupIn", "0"}, {"", "SellingPriceOut", "SellingPriceOut", "0"},
            {"", "AverageCost", "AverageCost", "0"}, {"", "ItemStatus", "ItemStatus", "0"},
            {"", "MinStockLevel", "MinimumStockLevel", "0"}, {"", "POMonthsToDeliver", "POMonthsToDeliver", "0"},
            {"", "LastInventoryCount", "LastInventoryCount", "1899-12-30T00:00:00"},
            {"", "ExpiryDate", "ExpiryDate", "1899-12-30T00:00:00"}, {"", "UnitOfMeasure", "UOMDescription", ""},
            {"", "TransCode", "TransCode", ""}, {"", "NewGLCode", "GLCode", ""}, {"", "WithVAT", "WithVAT", "false"},
            {"", "LocationID", "ItemID", "00001"},
            {"", "ItemID", "", "fails"}, {"", "Packing", "", "fails"}, {"", "ListCost", "", "fails"},
            {"", "Last DDate", "", "fails"}, {"", "Last Qty", "", "fails"}, {"", "UnitOfMeasureID", "", "fails"},
            {"", "StartDate", "", "fails"}, {"", "EndDate", "", "fails"}, {"", "MinimumOrAverage", "", "fails"},
            {"", "IsFloor", "", "fails"}, {"", "Floor", "", "fails"}, {"", "ADSStock", "", "fails"},
            {"WUNE", "OnHand", "", "fails"}, {"WUNE", "Interval", "", "fails"}, {"KRTA", "Comp. Price", "", "fails"},
            {"KRTA", "Co. ListCost", "", "fails"}};
        // The row name is the site and the column. Trimming removes the leading blank when the
        // site is empty.
        for (const QString &engine : testdb::engines())
            for (const auto &[site, column, member, expected] : cases)
                testdb::newEngineRow(
                        engine,
                        qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(site), QLatin1String(column)).trimmed()))
                        << QString::fromLatin1(site) << QString::fromLatin1(column) << QString::fromLatin1(member)
                        << QString::fromLatin1(expected);
    }
    void nullColumns()
    {
        QFETCH(QString, site);
        QFETCH(QString, column);
        QFETCH(QString, member);
        QFETCH(QString, expected);
        TESTDB_OPEN(db);
        seed(db);
        modInventory::ClientName = site;
        // The look-up's row, its columns placed as the procedure names them.
        QVector<QVariant> row;
        // Starts from a full, valid row, so the one value cleared below is the only possible cause
        // of a failure.
        QVERIFY(products::readItemAtLocation(db, QStringLiteral("00001"), QStringLiteral("19"), row));
        // The values carry no names, so the position comes from the procedure's columns. This
        // holds because lookUpColumns checks that both list them in the same order.
        const int at = callProcedure(db, QStringLiteral("sp_Inv_SearchItem_In_Invent"), {"00001", "19"})
                               .first()
                               .columnIndex(column);
        QVERIFY2(at >= 0 && at < row.size(), qPrintable(column));
        // An empty QVariant stands for the Null.
        row[at] = QVariant();
        clsItem item;
        item.ActiveConnection = &db;
        if (expected == QLatin1String("fails")) {
            // LoadRow is called directly, yet the error names LoadItem as its source, since
            // callers know the load by that name.
            QCOMPARE(testdataclass::source([&] { item.LoadRow(row); }), QStringLiteral("clsItem:LoadItem Method"));
            return;
        }
        item.LoadRow(row);
        // Add an entry here for each new member used in the cases. QMap::value gives an empty
        // string for a missing key, which would pass unnoticed where the expected text is empty.
        const QMap<QString, QString> values = {
            {"OnHand", QString::number(item.OnHand)}, {"MarkupIn", QString::number(item.MarkupIn)},
            {"SellingPriceOut", QString::number(item.SellingPriceOut)}, {"AverageCost", QString::number(item.AverageCost)},
            {"ItemStatus", QString::number(item.ItemStatus)}, {"MinimumStockLevel", QString::number(item.MinimumStockLevel)},
            {"POMonthsToDeliver", QString::number(item.POMonthsToDeliver)},
            {"LastInventoryCount", item.LastInventoryCount.toString(Qt::ISODate)},
            {"ExpiryDate", item.ExpiryDate.toString(Qt::ISODate)}, {"UOMDescription", item.UOMDescription},
            {"TransCode", item.TransCode}, {"GLCode", item.GLCode},
            {"WithVAT", item.WithVAT ? QStringLiteral("true") : QStringLiteral("false")}, {"ItemID", item.ItemID}};
        QCOMPARE(values.value(member), expected);
    }

    // Site WUNE: stock used since the last delivery, the days since it, the
    // use per day and the days the stock lasts.
    void wuneConsumption_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("delivered");
        QTest::addColumn<int>("daysAgo");  // -1: no delivery
        QTest::addColumn<QList<double>>("expected");  // StockUsed, Interval, Consumption, ReOrder
        // In the first case 300 on hand less the 100 delivered is 200 used, over 10 days is 20 a
        // day, and 300 / 20 lasts 15 days. Use per day and days left stay 0 when the stock used is
        // zero or negative, or when the interval is 0, so nothing is divided by zero. With no
        // delivery the whole stock of 80 counts as used. The site name is matched with its case,
        // so "wune" gives zeros.
        const QList<std::tuple<const char *, const char *, double, double, int, QList<double>>> cases = {
            {"in use", "WUNE", 300, 100, 10, {200, 10, 20, 15}},
            {"on hand equals delivery", "WUNE", 100, 100, 5, {0, 5, 0, 0}},
            {"on hand below delivery", "WUNE", 50, 100, 5, {-50, 5, 0, 0}},
            {"delivered today", "WUNE", 300, 100, 0, {200, 0, 0, 0}},
            {"never delivered", "WUNE", 80, 0, -1, {80, 0, 0, 0}},
            {"site in lower case", "wune", 300, 100, 10, {0, 0, 0, 0}},
            {"other site", "HOB", 300, 100, 10, {0, 0, 0, 0}},
        };
        for (const QString &engine : testdb::engines())
            for (const auto &[name, site, onHand, delivered, days, expected] : cases)
                testdb::newEngineRow(engine, name) << QString::fromLatin1(site) << onHand << delivered << days << expected;
    }
    void wuneConsumption()
    {
        QFETCH(QString, site);
        QFETCH(double, onHand);
        QFETCH(double, delivered);
        QFETCH(int, daysAgo);
        QFETCH(QList<double>, expected);
        TESTDB_OPEN(db);
        modInventory::ClientName = site;
        testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", "00009"}, {"Packing", 1}});
        testdb::insertRow(db, QStringLiteral("tbInvent"), {{"LocationID", "19"}, {"ItemID", "00009"}, {"OnHand", onHand}});
        // With -1 no stock-card line is written at all, which differs from 0, a delivery made
        // today.
        if (daysAgo >= 0)
            deliver(db, QStringLiteral("19"), QStringLiteral("00009"), delivered, daysAgo);
        clsItem item;
        item.ActiveConnection = &db;
        QVERIFY(item.LoadItem(QStringLiteral("00009"), QStringLiteral("19")));
        QCOMPARE((QList<double>{item.StockUsed, item.Interval, item.Consumption, item.ReOrder}), expected);
    }

    // Site KRTA: the company's list cost at the location and its price.
    void krtaCompanyPrice_data() { testdb::addEngineRows(); }
    void krtaCompanyPrice()
    {
        TESTDB_OPEN(db);
        seed(db);
        modInventory::ClientName = QStringLiteral("KRTA");
        clsItem item;
        item.ActiveConnection = &db;
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        // Taken from the location's row; the master's 12.5 stays in ListCost.
        QCOMPARE(item.LocationListCost, 11.0);
        // 11 x 1.30 = 14.3. QCOMPARE allows a tiny rounding difference between doubles, so the
        // product need not be exact to the last bit.
        QCOMPARE(item.CompanyPrice, 14.3);  // 11 with the in-patient mark-up of 30%
    }

    // The master and location records: made on the first read, the same
    // until another pair is loaded.
    void linkedRecords_data() { testdb::addEngineRows(); }
    void linkedRecords()
    {
        TESTDB_OPEN(db);
        seed(db);
        clsItem item;
        item.ActiveConnection = &db;
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        // The address is kept to tell whether later reads give the same object. It is compared
        // only while the same pair is loaded, as another pair may replace the record behind it.
        clsItemMaster *master = &item.ItemMaster();
        QCOMPARE(master->ItemName, QStringLiteral("AMOXICILLIN"));
        // Follows the chain from item to master to supplier, using the SupplierID stored in the
        // master row.
        QCOMPARE(master->Supplier().SupplierName, QStringLiteral("ZENITH"));
        QCOMPARE(&item.ItemMaster(), master);
        QCOMPARE(item.Location().Description, QStringLiteral("WAREHOUSE"));
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        QCOMPARE(&item.ItemMaster(), master);  // the shortcut keeps them
        // From here the contents are compared and not the addresses, because a new record could be
        // placed where the old one was.
        QVERIFY(item.LoadItem(QStringLiteral("00002"), QStringLiteral("19")));
        QCOMPARE(item.ItemMaster().ItemName, QStringLiteral("AMPICILLIN"));
        // The item is the same one as two loads earlier but the location is new, so the location
        // record must be read again.
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("20")));
        QCOMPARE(item.Location().Description, QStringLiteral("WARD 2"));

        // Loads another pair before the table is dropped, so its location record has not been read
        // yet. The next Location() then has to go to the database and meets the missing table.
        QVERIFY(item.LoadItem(QStringLiteral("00001"), QStringLiteral("19")));
        db.exec(QStringLiteral("DROP TABLE tbInvLocation"));
        // Drops prepared statements kept from the earlier reads, so that the location query is
        // prepared anew against the missing table.
        db.clearStatementCache();
        // The load itself succeeded. The error comes only when the linked record is first read,
        // and it names that property as its source.
        QCOMPARE(testdataclass::source([&] { item.Location(); }), QStringLiteral("clsItem:Location Property Get"));
    }

    // The product search of a location, on the signed-in user's connection:
    // an exact code shows no dialog; a cancelled dialog leaves the record.
    void searchItem_data() { testdb::addEngineRows(); }
    void searchItem()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Needed because the record below gets no connection of its own; the search then works on
        // this user's.
        QVERIFY(signedin::signInTestUser(db));
        int shown = 0;
        clsItem item;  // no connection of its own
        QVERIFY(picks::item(item, QStringLiteral("00001"), QStringLiteral("WAREHOUSE"), QStringLiteral("19")));
        QCOMPARE(item.OnHand, 250.0);
        QCOMPARE(item.ItemMaster().ItemName, QStringLiteral("AMOXICILLIN"));

        // The handler must be in place before the search starts, because the modal dialog holds up
        // the call until it is closed. The click on cmdOptions_0 closes it without a choice.
        const auto shown1 = testmodal::whenShown(itemLookup(), [&] {
            ++shown;
            QCOMPARE(itemLookup()->findChild<QLineEdit *>(QStringLiteral("txtLocation"))->text(), QStringLiteral("WAREHOUSE"));
            itemLookup()->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
        });
        // "am" is not a complete item code, so the dialog has to open. Cancelling it makes the
        // search return false.
        QVERIFY(!picks::item(item, QStringLiteral("am"), QStringLiteral("WAREHOUSE"), QStringLiteral("19")));
        // Without this check a search that failed before showing the dialog would pass as a
        // cancelled one.
        QCOMPARE(shown, 1);
        QCOMPARE(item.ItemID, QStringLiteral("00001"));
        QCOMPARE(item.OnHand, 250.0);

        // 00002 is not kept at 20: its exact code finds nothing there.
        const auto shown2 = testmodal::whenShown(itemLookup(), [&] {
            ++shown;
            itemLookup()->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
        });
        // The code exists at 19 but not at 20, so an exact match must be sought within the
        // location. The search falls back to the dialog, and the cancel leaves 00001 in the
        // record.
        QVERIFY(!picks::item(item, QStringLiteral("00002"), QStringLiteral("WARD 2"), QStringLiteral("20")));
        QCOMPARE(shown, 2);
        QCOMPARE(item.ItemID, QStringLiteral("00001"));
    }
};

// The .moc file included after this is required because a class with Q_OBJECT is defined in this
// .cpp file and not in a header.
INV_TEST_MAIN(TestItem)
#include "tst_item.moc"
