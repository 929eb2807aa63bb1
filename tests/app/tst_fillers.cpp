// Average consumption and the report work tables, on both engines: what each
// fill writes, the edges of its period, two workstations filling one table
// at once, and a failing fill that opens no report.

#include "app/fillers.h"
#include "app/formulas.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/refusal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"

#include <QSemaphore>
#include <QThread>

using namespace modInventory;
using inv::Args;
using inv::Db;

namespace {

// The defaults give midnight, the first instant of the day. The edge cases lean on this: at(2011,
// 2, 1) is the moment a January period must already exclude, while 23:59:59 on the 31st must still
// fall inside it.
QDateTime at(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

// Writes one stock card movement. The parameters are not in column order: code and quantity come
// before the date here, but the statement binds date, quantity, reference, code, cost, target.
// Change the signature and the bound list together, because the placeholders match by position
// alone.
void line(Db &db, const QString &loc, const QString &item, const QString &code, double qty, const QDateTime &when,
          const QString &ref = QStringLiteral("DOC-1"), const QString &target = QString(), double cost = 0)
{
    // Nine columns take eight bound values, since ItemType is the literal 'P'. Binding the rest as
    // values is what lets references such as WD-'1 and items such as 0'7 reach the table as plain
    // text.
    db.exec(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
                           "SummaryCode, NetCost, TargetLocationID) VALUES (?, ?, ?, ?, ?, 'P', ?, ?, ?)"),
            {loc, item, when, qty, ref, code, cost, target});
}

// Items at locations 19 and 20 with names, formulary classes, prices and a
// month (January 2011) of movements, with lines just outside it.
void seed(Db &db)
{
    // The cost 1.23456 has more decimals than the formulary keeps, so a missing rounding shows up:
    // the expected text is 1.23. The doubled quote stores the name O'NEIL SWAB with a single
    // apostrophe.
    db.exec(QStringLiteral("INSERT INTO tbInvMaster (ItemID, ItemName, ItemDesc, AverageCost, GenericID) VALUES "
                           "('00001', 'PARACETAMOL', '500MG', 1.23456, 'G1'), ('00002', 'O''NEIL SWAB', 'STERILE', 2, 'G2'), "
                           "('00003', 'RETIRED', '', 3, NULL)"));
    // 00004 has no master row; 00003 is inactive at 19.
    db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, SellingPriceIn, SellingPriceOut, ItemStatus) VALUES "
                           "('19', '00001', 100, 5.5, 6.25, 0), ('19', '00002', 0, 1, 2, NULL), ('19', '00003', 9, 0, 0, 1), "
                           "('19', '00004', 7, NULL, NULL, NULL), ('20', '00001', 40, 5, 6, 0)"));
    db.exec(QStringLiteral("INSERT INTO tbforGeneric (GenericID, GenericName) VALUES ('G1', 'ACETAMINOPHEN'), ('G2', 'GAUZE')"));
    // G1 has two nodes, and the formulary must follow the one of type 2. Its key 03.01.02 is cut
    // at the first point to 03, which gives ANALGESICS; taking the type 1 node would give WRONG
    // NODE TYPE. The key 7X has no point, so its first character 7 leads to DRESSINGS.
    db.exec(QStringLiteral("INSERT INTO tbForNodes (Node_ID, Node_Type, Node_Key) VALUES "
                           "('G1', 2, '03.01.02'), ('G1', 1, '99'), ('G2', 2, '7X')"));
    db.exec(QStringLiteral("INSERT INTO tbforClassification (ClassificationID, Node_Key, ClassificationName) VALUES "
                           "('C3', '03', 'ANALGESICS'), ('C7', '7', 'DRESSINGS'), ('C99', '99', 'WRONG NODE TYPE')"));
    const QString a = QStringLiteral("19"), item = QStringLiteral("00001");
    line(db, a, item, QStringLiteral("WD"), 1000, at(2010, 12, 31, 23, 59, 59), QStringLiteral("WD-0"), QStringLiteral("20"));
    // The first withdrawal of the period lies exactly on its opening instant. Its cost 1.5 and the
    // 1.25 of WD-2 differ from the master's average cost, so the issuance rows show that the cost
    // comes from the movement itself.
    line(db, a, item, QStringLiteral("WD"), 20, at(2011, 1, 1), QStringLiteral("WD-'1"), QStringLiteral("20"), 1.5);
    line(db, a, item, QStringLiteral("PH"), 10, at(2011, 1, 10, 8));
    line(db, a, item, QStringLiteral("CS"), 5, at(2011, 1, 11));
    line(db, a, item, QStringLiteral("PC"), 3, at(2011, 1, 12));
    line(db, a, item, QStringLiteral("CC"), 2, at(2011, 1, 13));
    line(db, a, item, QStringLiteral("PU"), 500, at(2011, 1, 14));
    line(db, a, item, QStringLiteral("WD"), 4, at(2011, 1, 31, 23, 59, 59), QStringLiteral("WD-2"), QStringLiteral("21"), 1.25);
    line(db, a, item, QStringLiteral("WD"), 2000, at(2011, 2, 1), QStringLiteral("WD-3"), QStringLiteral("20"));
    // Location 20 has this one movement, which makes its master row 20|00001|6|40. Tests use that
    // row as the content a later fill has to replace.
    line(db, QStringLiteral("20"), item, QStringLiteral("WD"), 6, at(2011, 1, 20), QStringLiteral("WD-9"), QStringLiteral("19"));
}

// Seeds before signing in and returns whether the sign-in worked, so callers wrap it in QVERIFY.
// The Fill functions take no database argument and depend on the signed-in session; tests that
// call worktables or a procedure with their own Db need just seed().
bool signInOn(Db &db)
{
    seed(db);
    testdb::createUser(db, QStringLiteral("RPT1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("Reports"));
    return signedin::signIn(db, QStringLiteral("RPT1"), QStringLiteral("pw"));
}

// Columns listed here are compared as numbers, so that a different count of trailing zeros from
// one engine does not change the expected text. A numeric column added to a comparison belongs in
// this list too.
const QStringList NumberColumns = {QStringLiteral("QuantityOut"), QStringLiteral("OnHand"), QStringLiteral("AverageCost"),
                                   QStringLiteral("Quantity")};

// Turns a value into comparable text. Null becomes a dash, which keeps it apart from zero and from
// empty text: 19|00002|-|0 means no quantity out was written, but a balance of 0 was.
QString cell(const inv::Row &r, const QString &column)
{
    if (r.isNull(column))
        return QStringLiteral("-");
    // QString::number keeps six significant digits by default. That is enough to tell an unrounded
    // 1.23456 from 1.23, but a quantity of a million would print as 1e+06, so fixtures should stay
    // below that.
    return NumberColumns.contains(column) ? QString::number(r.number(column)) : r.text(column);
}

// A session's rows of a work table, one text per row, in order.
QStringList rowsOf(Db &db, const QString &table, const QStringList &columns, const QString &session)
{
    QStringList out;
    // Placeholders can stand for values but not for names, so the columns and the table are put
    // into the text and the session key is bound. %1 appears twice: sorting by the very columns
    // selected makes the order independent of how the engine stored the rows, and the expected
    // lists must follow that order.
    for (const inv::Row &r : db.query(QStringLiteral("SELECT %1 FROM %2 WHERE SessionKey = ? ORDER BY %1")
                                          .arg(columns.join(QStringLiteral(", ")), table), {session})) {
        QStringList cells;
        for (const QString &c : columns)
            cells << cell(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

const QStringList MasterColumns = {QStringLiteral("LocationID"), QStringLiteral("ItemID"), QStringLiteral("QuantityOut"),
                                   QStringLiteral("OnHand")};
// In this table LocationID holds the place the goods went to, not the one that issued them, and
// TransNum holds the movement's reference. A withdrawal from 19 to 20 therefore reads 20 in the
// second field.
const QStringList IssuanceColumns = {QStringLiteral("TransDate"), QStringLiteral("LocationID"), QStringLiteral("ItemID"),
                                     QStringLiteral("AverageCost"), QStringLiteral("Quantity"), QStringLiteral("TransNum")};

// The default argument is evaluated anew at each call, so it gives the session key in force at
// that moment. Tests that play several workstations pass the key themselves.
QStringList masterRows(Db &db, const QString &session = inv::report::sessionKey())
{
    return rowsOf(db, QStringLiteral("tbInvRptMasterInvList"), MasterColumns, session);
}

// January 2011 at location 19: sales 15 plus withdrawals 24 less credits 5.
const QStringList January19 = {QStringLiteral("19|00001|34|100"), QStringLiteral("19|00002|-|0"),
                               QStringLiteral("19|00004|-|7")};

}  // namespace

// Qt Test runs the private slots in turn and pairs each test with the slot of the same name ending
// in _data, whose rows name the engine to run on. Tests open and fill their own database, so none
// relies on what an earlier one left. A new test needs both slots and the sign-in its calls depend
// on.
class TestFillers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test row, also when the row failed halfway. The sign-in is
    // shared state outside the test object, so without this the next row would start with the
    // previous row's session.
    void cleanup() { signedin::signOut(); }

    // The divisor is a count of months, and the expected values fit the month changes between the
    // start and the day after the end. 1 February to 31 July gives 6, a single day at 31 July
    // gives 1, and 15 February to 15 August gives 6. That last row sums 90 - 30 + 30 + 1000 =
    // 1090, as the 60 of 1 February lies before its start.
    void averageConsumption_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<double>("average");
        const QDate feb(2011, 2, 1), jul(2011, 7, 31);
        for (const QString &engine : testdb::engines()) {
            // newEngineRow already fills the engine column, so the values streamed after it begin
            // with the second column. The lambda returns a pointer because a plain auto return
            // type would drop the reference and try to copy the row, which Qt does not allow.
            auto row = [&](const char *name) { return &testdb::newEngineRow(engine, name); };
            // 60 + 90 + 30 - 30 over six months; the first of August is out.
            *row("six months, a correction lowers it") << "00001" << "19" << "WD" << feb << jul << 25.0;
            *row("no lines") << "00009" << "19" << "WD" << feb << jul << 0.0;
            *row("another code") << "00001" << "19" << "PU" << feb << jul << 20.0;
            *row("another location") << "00001" << "20" << "WD" << feb << jul << 2.0;
            *row("one month") << "00001" << "19" << "WD" << QDate(2011, 3, 1) << QDate(2011, 3, 31) << 90.0;
            *row("last day to its last second") << "00001" << "19" << "WD" << jul << jul << 30.0;
            *row("mid-month to mid-month") << "00001" << "19" << "WD" << QDate(2011, 2, 15) << QDate(2011, 8, 15) << 1090.0 / 6;
            *row("end before start") << "00001" << "19" << "WD" << jul << feb << 0.0;
            *row("apostrophe is text") << "0'7" << "19" << "WD" << feb << jul << 2.0;
        }
    }
    void averageConsumption()
    {
        QFETCH(QString, item);
        QFETCH(QString, location);
        QFETCH(QString, code);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(double, average);
        TESTDB_OPEN(db);
        const QString loc = QStringLiteral("19"), one = QStringLiteral("00001"), wd = QStringLiteral("WD");
        // These lines are the same for every row of data; the row picks which of them count. For
        // the six months at 19 they sum to 60 + 90 - 30 + 30 = 150, an average of 25.
        line(db, loc, one, wd, 60, at(2011, 2, 1));
        line(db, loc, one, wd, 90, at(2011, 3, 15, 10));
        line(db, loc, one, wd, -30, at(2011, 5, 10));
        line(db, loc, one, wd, 30, at(2011, 7, 31, 23, 59, 59));
        // Together with the next line this guards both ends of the period. Including the 1000
        // would make the six-month average 1150 / 6, and including the 500 from one second before
        // February would make it 650 / 6.
        line(db, loc, one, wd, 1000, at(2011, 8, 1));
        line(db, loc, one, wd, 500, at(2011, 1, 31, 23, 59, 59));
        line(db, loc, one, QStringLiteral("PU"), 120, at(2011, 3, 1));
        line(db, QStringLiteral("20"), one, wd, 12, at(2011, 4, 1));
        line(db, loc, QStringLiteral("0'7"), wd, 12, at(2011, 4, 1));
        // GetAverageConsumption takes no database argument and works through the signed-in
        // session, so the user has to exist and be signed in before the call.
        testdb::createUser(db, QStringLiteral("AMC1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("A"));
        QVERIFY(signedin::signIn(db, QStringLiteral("AMC1"), QStringLiteral("pw")));
        // The code comes last here, whereas the procedure takes it third, before the dates. For
        // doubles QCOMPARE allows a tiny relative difference, which an expectation such as 1090.0
        // / 6 needs.
        QCOMPARE(GetAverageConsumption(item, location, start, end, code), average);
    }

    // The procedure reads the dates in the forms the screens send, and a
    // missing date is an error rather than an average of nothing.
    void averageConsumptionArguments_data() { testdb::addEngineRows(); }
    void averageConsumptionArguments()
    {
        TESTDB_OPEN(db);
        // The movement is at 18:00 on the last day. It counts only if the end date covers its
        // whole day; an end read as midnight would leave it out.
        line(db, QStringLiteral("19"), QStringLiteral("00001"), QStringLiteral("WD"), 12, at(2011, 3, 31, 18));
        // The two dates are written in different forms on purpose of the check: month/day/year for
        // the start and year/month/day for the end. Both must be understood in one call, giving 12
        // over one month.
        const inv::Rows rows = inv::callProcedure(db, QStringLiteral("sp_Inv_AverageConsumptionPerMonth"),
                                                  {QStringLiteral("00001"), QStringLiteral("19"), QStringLiteral("WD"),
                                                   QStringLiteral("03/01/2011"), QStringLiteral("2011/03/31")});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().number(QStringLiteral("AverageConsumption")), 12.0);
        QVERIFY_THROWS_EXCEPTION(inv::AppError,
                                 inv::callProcedure(db, QStringLiteral("sp_Inv_AverageConsumptionPerMonth"),
                                                    {QStringLiteral("00001"), QStringLiteral("19"), QStringLiteral("WD"),
                                                     QString(), QStringLiteral("03/31/2011")}));
    }

    // Items without movements stay in the list with a null quantity out, shown as a dash. 00003 is
    // missing from every expected list because it is inactive, while 00002 and 00004, whose status
    // is null, are kept, the latter even without a master row.
    void masterInventoryList_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("consolidated");
        QTest::addColumn<QStringList>("locations");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("end");  // the last day for the one-location list, the day after it for the other
        QTest::addColumn<QStringList>("rows");
        const QDate jan1(2011, 1, 1), jan31(2011, 1, 31), feb1(2011, 2, 1);
        for (const QString &engine : testdb::engines()) {
            // The row for 19' and the one with no location expect success and an empty table, not
            // an error. Since the test fills the table beforehand, they also prove that a fill
            // with no result still removes the old rows.
            auto row = [&](const char *name) { return &testdb::newEngineRow(engine, name); };
            *row("one location, last day included") << false << QStringList{"19"} << jan1 << jan31 << January19;
            *row("one day without sales") << false << QStringList{"19"} << QDate(2011, 1, 2) << QDate(2011, 1, 2)
                                          << QStringList{"19|00001|-|100", "19|00002|-|0", "19|00004|-|7"};
            *row("consolidated month") << true << QStringList{"19", "20"} << jan1 << feb1
                                       << January19 + QStringList{"20|00001|6|40"};
            *row("consolidated, one location") << true << QStringList{"19"} << jan1 << feb1 << January19;
            *row("consolidated, no location") << true << QStringList{} << jan1 << feb1 << QStringList{};
            *row("apostrophe is text") << true << QStringList{"19'"} << jan1 << feb1 << QStringList{};
        }
    }
    // Fills twice: first with location 20 over a wide period, then with the row's own arguments.
    // Without the first fill, a second one that added rows instead of replacing them would go
    // unnoticed.
    void masterInventoryList()
    {
        QFETCH(bool, consolidated);
        QFETCH(QStringList, locations);
        QFETCH(QDate, first);
        QFETCH(QDate, end);
        QFETCH(QStringList, rows);
        TESTDB_OPEN(db);
        QVERIFY(signInOn(db));
        testdb::MessageLog messages;
        // A fill replaces what the session's last one left.
        QVERIFY(FillConsolidatedMasterList({QStringLiteral("20")}, QDate(2010, 1, 1), QDate(2012, 1, 1)));
        QCOMPARE(masterRows(db), QStringList{QStringLiteral("20|00001|6|40")});
        // The two functions read their end date differently: the one-location fill includes that
        // day, the consolidated one stops before it. 31 January and 1 February therefore describe
        // the same month. value(0) gives an empty string for an empty list, where at(0) would
        // fail.
        QVERIFY(consolidated ? FillConsolidatedMasterList(locations, first, end)
                             : FillMasterInventoryList(locations.value(0), first, end));
        QCOMPARE(masterRows(db), rows);
        // A fill that succeeds must be silent as well as return true, so a message shown along the
        // way fails the row.
        QVERIFY(messages.shown.isEmpty());
    }

    // The procedure as the screens call it: dates as "yyyy/mm/dd" text and no
    // session, which is then this workstation's.
    void masterInventoryListProcedure_data() { testdb::addEngineRows(); }
    void masterInventoryListProcedure()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Three arguments are passed and the session is left out. Reading the rows back under the
        // default key of masterRows shows that the procedure filled it in. The end date is the
        // last day itself, as in FillMasterInventoryList.
        inv::callProcedure(db, QStringLiteral("sp_Inv_InsertMasterInventoryList"),
                           {QStringLiteral("19"), QStringLiteral("2011/01/01"), QStringLiteral("2011/01/31")});
        QCOMPARE(masterRows(db), January19);
    }

    // Withdrawals of 1 January at midnight and of 31 January at its last
    // second are in; 31 December's and 1 February's are out.
    void issuanceAtTheEdgesOfTheDay_data() { testdb::addEngineRows(); }
    void issuanceAtTheEdgesOfTheDay()
    {
        TESTDB_OPEN(db);
        QVERIFY(signInOn(db));
        // The end date is the day after the last one wanted. Of the January movements just the WD
        // lines appear; sales, credits and the PU line at the same location are left out.
        QVERIFY(FillIssuanceReport(QStringLiteral("19"), QDate(2011, 1, 1), QDate(2011, 2, 1)));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptIssuance"), IssuanceColumns, inv::report::sessionKey()),
                 (QStringList{QStringLiteral("2011-01-01 00:00:00|20|00001|1.5|20|WD-'1"),
                              QStringLiteral("2011-01-31 23:59:59|21|00001|1.25|4|WD-2")}));
        // The same instant that the first fill excluded as its end is included here as a start, so
        // adjoining periods neither share nor lose a withdrawal. January's two rows must also be
        // gone. The cost is 0 because that movement was written without one.
        QVERIFY(FillIssuanceReport(QStringLiteral("19"), QDate(2011, 2, 1), QDate(2011, 2, 2)));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptIssuance"), IssuanceColumns, inv::report::sessionKey()),
                 QStringList{QStringLiteral("2011-02-01 00:00:00|20|00001|0|2000|WD-3")});
    }

    // Both modes write to the same columns: mode 1 puts the balance and cost in OnHand and
    // AverageCost, mode 2 the two selling prices. For 00001 that is 100 and 1.23 against 5.5 and
    // 6.25. A missing price or cost becomes 0 and a missing name empty text, as the row of 00004
    // shows.
    void formulary_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<short>("mode");
        QTest::addColumn<QStringList>("rows");
        // The mode is written as short(1) because Qt Test requires the streamed type to match the
        // column's declared type exactly; a plain 1 is an int and would be rejected when the row
        // is built.
        for (const QString &engine : testdb::engines()) {
            // Balance and the master's cost to two decimals; the class of a
            // key without a point is its first character.
            testdb::newEngineRow(engine, "stock") << short(1) << QStringList{
                "00001|PARACETAMOL|500MG|100|1.23|ACETAMINOPHEN|ANALGESICS", "00002|O'NEIL SWAB|STERILE|0|2|GAUZE|DRESSINGS",
                "00004|||7|0||"};
            testdb::newEngineRow(engine, "selling prices") << short(2) << QStringList{
                "00001|PARACETAMOL|500MG|5.5|6.25|ACETAMINOPHEN|ANALGESICS", "00002|O'NEIL SWAB|STERILE|1|2|GAUZE|DRESSINGS",
                "00004|||0|0||"};
        }
    }
    void formulary()
    {
        QFETCH(short, mode);
        QFETCH(QStringList, rows);
        TESTDB_OPEN(db);
        QVERIFY(signInOn(db));
        QVERIFY(FillFormularyReport(QStringLiteral("19"), mode));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptFormulary"),
                        {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ItemDesc"),
                         QStringLiteral("OnHand"), QStringLiteral("AverageCost"), QStringLiteral("GenericName"),
                         QStringLiteral("ClassificationName")},
                        inv::report::sessionKey()),
                 rows);
    }

    // PostgreSQL plans the report read right after a fill by the work
    // table's statistics: a fill that grows the table refreshes them, one
    // that replaces as many rows as the session had does not (that would
    // count the table again at every print).
    void refillRefreshesStatisticsWhenTheTableGrows_data()
    {
        QTest::addColumn<QString>("engine");
        testdb::newEngineRow(QStringLiteral("postgres"), "statistics");
    }
    // Calls worktables::issuance directly with made-up session keys, so no sign-in is needed. The
    // count it watches is the planner's stored estimate, not the real number of rows, which is why
    // the two can differ on purpose below.
    void refillRefreshesStatisticsWhenTheTableGrows()
    {
        TESTDB_OPEN(db);
        seed(db);
        // The day runs from 2 to 29 (2 + i % 28), so all 60 withdrawals fall within January. With
        // the seeded WD-9 location 20 has 61, the size of each fill from there.
        for (int i = 0; i < 60; ++i)
            line(db, QStringLiteral("20"), QStringLiteral("00001"), QStringLiteral("WD"), 1, at(2011, 1, 2 + i % 28),
                 QStringLiteral("WD-M%1").arg(i), QStringLiteral("19"), 1.5);
        auto counted = [&] {
            // reltuples is PostgreSQL's stored row estimate for a table. It changes when the table
            // is analyzed, not with each insert or delete, so it reveals whether a fill refreshed
            // the statistics.
            return db.scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass('tbInvRptIssuance')"))
                .toDouble();
        };
        const QDate jan1(2011, 1, 1), feb1(2011, 2, 1);
        QCOMPARE(counted(), -1.0);  // never counted
        worktables::issuance(db, QStringLiteral("A"), QStringLiteral("20"), jan1, feb1);
        QCOMPARE(counted(), 61.0);  // and the fixture's own withdrawal at 20
        // Another session's 30 rows, written without a refresh, stay
        // uncounted while this session's refills of the same size go on.
        db.exec(QStringLiteral("INSERT INTO tbInvRptIssuance (SessionKey, LocationID, ItemID) "
                               "SELECT 'B', LocationID, ItemID FROM tbInvRptIssuance WHERE SessionKey = 'A' LIMIT 30"));
        worktables::issuance(db, QStringLiteral("A"), QStringLiteral("20"), jan1, feb1);
        // The table really holds 91 rows now, 61 of A and 30 of B. Reading 61 proves that no new
        // count took place; a refresh would have brought in B's rows.
        QCOMPARE(counted(), 61.0);
        // A refill with nothing (location 21 gave nothing out) takes the
        // session's 61 rows away: the table is counted again.
        worktables::issuance(db, QStringLiteral("A"), QStringLiteral("21"), jan1, feb1);
        QCOMPARE(counted(), 30.0);
    }

    // A refill takes away the session's old rows only and notes its fill;
    // a refused one keeps the rows and the note it found.
    void issuanceRefillNotesItsSession_data() { testdb::addEngineRows(); }
    void issuanceRefillNotesItsSession()
    {
        TESTDB_OPEN(db);
        seed(db);
        const QDateTime longAgo(QDate(2020, 5, 1), QTime(8, 0));
        // Both sessions start with the same old time, so a note that moved can be told from one
        // left alone, and writing to the wrong session would show.
        db.exec(QStringLiteral("INSERT INTO tbInvRptSession (SessionKey, LastFilled) VALUES ('A', ?), ('B', ?)"),
                {longAgo, longAgo});
        // Each session gets a planted row that no fill could produce. A's must disappear with the
        // refill, B's must survive it.
        db.exec(QStringLiteral("INSERT INTO tbInvRptIssuance (SessionKey, LocationID, ItemID, Quantity) "
                               "VALUES ('A', '99', 'OLD', 1), ('B', '99', 'OTHER', 2)"));
        auto lastFilled = [&](const char *session) {
            return inv::toDateTime(db.scalar(QStringLiteral("SELECT LastFilled FROM tbInvRptSession WHERE SessionKey = ?"),
                                             {QString::fromLatin1(session)}));
        };
        const QDate jan1(2011, 1, 1), feb1(2011, 2, 1);
        const QStringList january{QStringLiteral("2011-01-01 00:00:00|20|00001|1.5|20|WD-'1"),
                                  QStringLiteral("2011-01-31 23:59:59|21|00001|1.25|4|WD-2")};

        worktables::issuance(db, QStringLiteral("A"), QStringLiteral("19"), jan1, feb1);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptIssuance"), IssuanceColumns, QStringLiteral("A")), january);
        // The dashes are the columns the planted row left null: date, cost and reference. B's row
        // comes back exactly as it was written.
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptIssuance"), IssuanceColumns, QStringLiteral("B")),
                 QStringList{QStringLiteral("-|99|OTHER|-|2|-")});
        const QDateTime noted = lastFilled("A");
        // The wide margin of five years accepts any current time without comparing clocks closely,
        // but it does need the machine's clock to be set past that point.
        QVERIFY2(noted > longAgo.addYears(5), qPrintable(noted.toString(Qt::ISODate)));
        QCOMPARE(lastFilled("B"), longAgo);

        // From here inserts into the issuance table fail, while deletes still work. That breaks
        // the next refill after it has already removed the old rows, the moment at which a fill
        // without a rollback would lose them.
        refusal::refuse(db, QStringLiteral("tbInvRptIssuance"), QStringLiteral("INSERT"), QStringLiteral("issuance rows refused"));
        // Location 20 would have given the single row WD-9. Finding January's two rows from
        // location 19 and the unchanged note afterwards shows that the delete, the insert and the
        // note stand or fall together.
        QVERIFY_THROWS_EXCEPTION(inv::AppError, worktables::issuance(db, QStringLiteral("A"), QStringLiteral("20"), jan1, feb1));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptIssuance"), IssuanceColumns, QStringLiteral("A")), january);
        QCOMPARE(lastFilled("A"), noted);
    }

    // Two workstations refill the same work tables at once, each while the
    // other's transaction is open: each keeps exactly its own rows.
    void twoSessionsAtOnce_data() { testdb::addEngineRows(); }
    void twoSessionsAtOnce()
    {
        TESTDB_OPEN(db);
        seed(db);
        const QString a = QStringLiteral("WORKSTATION-A"), b = QStringLiteral("WORKSTATION-B");
        const QDate jan1(2011, 1, 1), feb1(2011, 2, 1);
        // Each session starts with rows of the other location.
        worktables::masterInventoryList(db, a, QStringLiteral("20"), jan1, feb1);
        worktables::masterInventoryList(db, b, QStringLiteral("20"), jan1, feb1);
        worktables::issuance(db, a, QStringLiteral("20"), jan1, feb1);
        worktables::issuance(db, b, QStringLiteral("20"), jan1, feb1);

        // The threads open their own connections from this copy of the settings. Two transactions
        // can be open at once only on separate connections, so sharing db would not test anything.
        const inv::ConnectionSpec spec = db.spec();
        // Starts at zero, so the second filler waits until the first has written its rows. The
        // first releases it inside its transaction, before the commit, which forces the overlap
        // instead of leaving it to chance.
        QSemaphore firstHolds;
        QStringList errors;
        auto filler = [&](const QString &session, const QString &location, bool first) {
            // session, location and first are copied into the thread, because they are parameters
            // of filler and are gone by the time the thread starts. The rest is captured by
            // reference and lives in the test function, which waits for both threads.
            return QThread::create([&, session, location, first] {
                try {
                    Db mine = Db::open(spec);
                    if (!first)
                        firstHolds.acquire();
                    inv::runInTransaction(mine, [&] {
                        worktables::masterInventoryList(mine, session, location, jan1, QDate(2011, 1, 31));
                        worktables::issuance(mine, session, location, jan1, feb1);
                        if (first) {
                            firstHolds.release();
                            // Keeps the transaction open after the release, so the second session
                            // deletes and inserts while the first one's changes are still
                            // uncommitted.
                            QThread::msleep(300);  // the other fills meanwhile
                        }
                    });
                } catch (const inv::AppError &e) {
                    errors << e.description();
                }
            });
        };
        std::unique_ptr<QThread> fillA(filler(a, QStringLiteral("19"), true));
        // The location 19' matches nothing, so B should end up empty. Its rows from the start must
        // go, and the three that A is writing at that time must stay.
        std::unique_ptr<QThread> fillB(filler(b, QStringLiteral("19'"), false));
        fillA->start();
        fillB->start();
        QVERIFY(fillA->wait(30000) && fillB->wait(30000));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QCOMPARE(masterRows(db, a), January19);
        QCOMPARE(masterRows(db, b), QStringList{});
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptIssuance"), IssuanceColumns, a).size(), 2);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvRptIssuance"), IssuanceColumns, b).size(), 0);
        // Counts without a session filter: the three rows are A's, so nothing is left under B or
        // under any other key.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptMasterInvList")).toInt(), 3);

        // B fills what A had; A's rows stay as they are.
        worktables::consolidatedMasterList(db, b, {QStringLiteral("19")}, jan1, feb1);
        QCOMPARE(masterRows(db, b), January19);
        QCOMPARE(masterRows(db, a), January19);
        worktables::clear(db, a);
        QCOMPARE(masterRows(db, a), QStringList{});
        QCOMPARE(masterRows(db, b), January19);
    }

    // A fill that fails shows the database's text, keeps the rows the
    // session had, and its caller opens no report over them.
    void aFailingFillOpensNoReport_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("fill");
        for (const QString &engine : testdb::engines())
            for (const char *fill : {"master", "issuance", "consolidated", "formulary"})
                testdb::newEngineRow(engine, fill) << QString::fromLatin1(fill);
    }
    // The four fills share one course: fill once with success, remove the source tables, then fill
    // again and check what the user and the table are left with.
    void aFailingFillOpensNoReport()
    {
        QFETCH(QString, fill);
        TESTDB_OPEN(db);
        QVERIFY(signInOn(db));
        const QString loc = QStringLiteral("19");
        const QDate jan1(2011, 1, 1), feb1(2011, 2, 1);
        // Called three times with the same arguments: with the tables in place, after they are
        // dropped, and after signing out. Differences in the outcome thus come from the database
        // alone.
        auto run = [&] {
            if (fill == QLatin1String("master"))
                return FillMasterInventoryList(loc, jan1, QDate(2011, 1, 31));
            if (fill == QLatin1String("issuance"))
                return FillIssuanceReport(loc, jan1, feb1);
            if (fill == QLatin1String("consolidated"))
                return FillConsolidatedMasterList({loc}, jan1, feb1);
            return FillFormularyReport(loc, 2);
        };
        QVERIFY(run());
        // The one-location and the consolidated list write to the same table, so both fall to the
        // last branch.
        const QString table = fill == QLatin1String("issuance") ? QStringLiteral("tbInvRptIssuance")
                              : fill == QLatin1String("formulary") ? QStringLiteral("tbInvRptFormulary")
                                                                   : QStringLiteral("tbInvRptMasterInvList");
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SessionKey = ?").arg(table);
        const int before = db.scalar(count, {inv::report::sessionKey()}).toInt();
        // An empty table would make the later comparison meaningless, since 0 rows before and 0
        // after would pass even if the failed fill had lost everything.
        QVERIFY(before > 0);

        // The old rows are deleted first; the insert then finds no table to read.
        Conn().clearStatementCache();
        db.exec(QStringLiteral("DROP TABLE tbInvStockCard"));
        db.exec(QStringLiteral("DROP TABLE tbInvMaster"));
        db.exec(QStringLiteral("DROP TABLE tbInvent"));
        testdb::MessageLog messages;
        // Follows the pattern callers use: a fill's result decides whether the report is opened.
        // With the sources gone run() returns false, so CurrentReport must stay null.
        if (run())
            OpenReport(QStringLiteral("Reports\\rptMasterInvList.rpt"), {});
        QVERIFY(!CurrentReport);
        QCOMPARE(messages.shown.size(), 1);
        // The three dropped tables all begin with tbInv, so the check holds whichever one the
        // engine complains about first. Case is ignored because PostgreSQL folds unquoted names to
        // lower case.
        QVERIFY2(messages.shown.first().text.contains(QLatin1String("tbinv"), Qt::CaseInsensitive),
                 qPrintable(messages.shown.first().text));
        QCOMPARE(messages.shown.first().icon, QMessageBox::NoIcon);
        // The same number of rows as before means that the delete made at the start of the failed
        // fill was undone.
        QCOMPARE(db.scalar(count, {inv::report::sessionKey()}).toInt(), before);

        // Without a connection the fill fails the same way.
        signedin::signOut();
        // The session's connection is gone now, which is a different failure from a missing table,
        // yet the caller sees the same thing: false and one more message.
        QVERIFY(!run());
        QCOMPARE(messages.shown.size(), 2);
    }

    void clearingTouchesOnlyThisWorkstation_data() { testdb::addEngineRows(); }
    void clearingTouchesOnlyThisWorkstation()
    {
        TESTDB_OPEN(db);
        QVERIFY(signInOn(db));
        const QDate jan1(2011, 1, 1), feb1(2011, 2, 1);
        QVERIFY(FillIssuanceReport(QStringLiteral("19"), jan1, feb1));
        QVERIFY(FillFormularyReport(QStringLiteral("19"), 1));
        // The end date counts as included here, so 1 February falls inside the period. That does
        // not matter for this test, which looks at row counts and not at quantities.
        QVERIFY(FillMasterInventoryList(QStringLiteral("19"), jan1, feb1));
        // Puts the two January withdrawals under another key in a table that this session has
        // filled too. They are what the clearing must leave behind.
        worktables::issuance(db, QStringLiteral("OTHER"), QStringLiteral("19"), jan1, feb1);
        ClearWorkTables();
        for (const char *table : {"tbInvRptIssuance", "tbInvRptFormulary", "tbInvRptMasterInvList"})
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SessionKey = ?").arg(QLatin1String(table)),
                               {inv::report::sessionKey()}).toInt(), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptIssuance WHERE SessionKey = 'OTHER'")).toInt(), 2);
    }
};

// The moc file included after this line is generated from this source, because a class with
// Q_OBJECT is defined here and not in a header. It has to come after the class definition.
INV_TEST_MAIN(TestFillers)
#include "tst_fillers.moc"
