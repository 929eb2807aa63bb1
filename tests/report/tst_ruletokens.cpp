// Rule tokens of the report engine: a template's {name(...)} gets the SQL
// of the program's own rule, arguments and all; the card's balances of a
// whole location at a moment equal the card's balance of each item, and
// its movements over a period follow the card's lines.

#include "common/cardfixture.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "platform/quantity.h"
#include "platform/report/report.h"
#include "platform/report/reporterrors.h"
#include "platform/report/reportrules.h"
#include "platform/report/reporttemplate.h"
#include "purchasing/orderlists.h"

using namespace inv;
using namespace inv::report;

namespace {

const QDateTime Day(QDate(2024, 3, 4), QTime(9, 0));

// A card with a count in the middle of a day, lines of the count's own
// second before and after it, an ADS line, a credit memo, a second item and
// a line of the other location.
void seedCard(Db &db)
{
    cardfixture::seed(db);
    using cardfixture::line;
    line(db, {.code = "PU", .quantity = 100, .at = Day});
    line(db, {.code = "WD", .quantity = 12.5, .at = Day.addSecs(3600)});
    line(db, {.code = "PH", .quantity = 3, .at = Day.addSecs(7200)});           // before the count, its second
    line(db, {.code = "AD", .quantity = 80, .balance = 80, .at = Day.addSecs(7200)});
    line(db, {.code = "CS", .quantity = 4, .at = Day.addSecs(7200)});           // after it, its second
    line(db, {.code = "PU", .quantity = 9, .at = Day.addSecs(7200), .ads = true});
    line(db, {.code = "PC", .quantity = 2.25, .at = Day.addDays(1)});
    line(db, {.code = "CM", .quantity = 0, .balance = 70, .at = Day.addDays(2)});
    line(db, {.code = "RS", .quantity = 6, .at = Day.addDays(3)});
    line(db, {.code = "PU", .quantity = 40, .at = Day.addSecs(60), .item = cardfixture::OtherItem});
    line(db, {.code = "WD", .quantity = 15, .at = Day.addDays(2), .item = cardfixture::OtherItem});
    line(db, {.code = "PU", .quantity = 1000, .at = Day, .location = cardfixture::OtherLoc});
}

// Balance per item of the location at the moment, through a template.
QHash<QString, double> balancesAt(Db &db, const QString &location, const QDateTime &moment)
{
    Report r(parseTemplate(QStringLiteral("[parameters]\n{?Loc} = text\n{?At} = datetime\n[query]\n"
                                          "SELECT b.ItemID, b.Balance FROM {cardBalances({?Loc}, {?At})} b\n"
                                          "[detail]\nItemID | 9 | left | | Item\n"),
                           QStringLiteral("balances.rpt")));
    r.setParameterValue(0, location);
    r.setParameterValue(1, moment);
    QHash<QString, double> out;
    for (const Row &row : r.runQuery(db))
        out.insert(row.text(QStringLiteral("ItemID")), row.number(QStringLiteral("Balance")));
    return out;
}

// The running balance of the item's last line before the moment (0 without).
double lastRunningBalance(Db &db, const QString &location, const QString &item, const QDateTime &moment)
{
    return db.scalar(QStringLiteral("SELECT RunningBalance FROM (")
                         + runningBalanceSql(QStringLiteral("S.LocationID = ? AND S.ItemID = ?"))
                         + QStringLiteral(") B WHERE TransDate < ? ORDER BY TransDate DESC, StockCardID DESC LIMIT 1"),
                     {location, item, moment})
        .toDouble();
}

}  // namespace

class TestRuleTokens : public QObject {
    Q_OBJECT
private slots:
    // Each token becomes its rule's SQL with the arguments as written, also
    // nested and around other braces; the rest of the text is kept.
    void expansion_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("signed quantity") << "SELECT SUM({signedQuantity(S)}) FROM tbInvStockCard S"
                                         << "SELECT SUM(" + signedQuantitySql(QStringLiteral("S")) + ") FROM tbInvStockCard S";
        QTest::newRow("open for receiving")
            << "WHERE h.LocationID = {?LocationID} AND {openForReceiving(d, h)} ORDER BY 1"
            << "WHERE h.LocationID = {?LocationID} AND " + purchasing::openForReceivingSql("d", "h") + " ORDER BY 1";
        QTest::newRow("card balances, arguments with braces and commas")
            << "JOIN {cardBalances({?LocationID}, {adddays({?ReportDate}, 1)})} b"
            << "JOIN " + cardBalancesSql(QStringLiteral("{?LocationID}"), QStringLiteral("{adddays({?ReportDate}, 1)}")) + " b";
        QTest::newRow("a token in an argument")
            << "{pieces({signedQuantity(S)}, COALESCE(m.Packing, 0))}"
            << piecesSql(signedQuantitySql(QStringLiteral("S")), QStringLiteral("COALESCE(m.Packing, 0)"));
        QTest::newRow("no token") << "SELECT {today}, {adddays(x, 1)}, {?A} FROM t" << "SELECT {today}, {adddays(x, 1)}, {?A} FROM t";
    }
    void expansion()
    {
        QFETCH(QString, sql);
        QTEST(expandRuleTokens(sql, QStringLiteral("t.rpt"), Engine::SQLite), "expected");
    }

    void faultyTokens_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("too few") << "{openForReceiving(d)}" << "t.rpt: {openForReceiving(...)} takes 2 arguments, not 1";
        QTest::newRow("too many") << "{signedQuantity(S, T)}" << "t.rpt: {signedQuantity(...)} takes 1 arguments, not 2";
        QTest::newRow("not closed") << "{cardBalances(a, b) x" << "t.rpt: {cardBalances(...)} is not closed";
        QTest::newRow("not a movement code") << "{signedQuantityAmong(S, ('WD', 'XX'))}"
                                             << "t.rpt: {signedQuantityAmong(...)}: ('WD', 'XX') is not a list of movement codes";
        QTest::newRow("codes not quoted") << "{signedQuantityAmong(S, (WD, PH))}"
                                          << "t.rpt: {signedQuantityAmong(...)}: (WD, PH) is not a list of movement codes";
    }
    void faultyTokens()
    {
        QFETCH(QString, sql);
        try {
            expandRuleTokens(sql, QStringLiteral("t.rpt"), Engine::SQLite);
            QFAIL("no error");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), TemplateErrorNumber);
            QTEST(e.description(), "message");
        }
    }

    // The sign written for the codes a statement reads gives each of their
    // lines the card's own sign: one code list of each kind (both signs, one
    // sign, a sign and the counts', every code).
    void signedQuantityAmongTheCodesRead_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<double>("sum");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "given out and their credits") << "('WD', 'PH', 'CS', 'PC', 'CC')" << -32.25;
            testdb::newEngineRow(engine, "given out") << "('WD', 'PH', 'CS')" << -34.5;
            testdb::newEngineRow(engine, "received, counted, returned") << "('PU', 'AD', 'RS')" << 1143.0;
            testdb::newEngineRow(engine, "every code") << "('PU', 'RT', 'PC', 'CC', 'WD', 'RS', 'PH', 'CS', 'AD', 'CM')"
                                                       << 1110.75;
        }
    }
    void signedQuantityAmongTheCodesRead()
    {
        QFETCH(QString, codes);
        TESTDB_OPEN(db);
        seedCard(db);
        Report r(parseTemplate(QStringLiteral("[query]\nSELECT SUM({signedQuantityAmong(S, %1)}) AS Among, "
                                              "SUM(CASE WHEN {signedQuantityAmong(S, %1)} = {signedQuantity(S)} THEN 0 ELSE 1 END) "
                                              "AS Differ FROM tbInvStockCard S WHERE S.SummaryCode IN %1\n"
                                              "[detail]\nAmong | 9 | right | | Among\n")
                                   .arg(codes),
                               QStringLiteral("among.rpt")));
        const Rows rows = r.runQuery(db);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).number(QStringLiteral("Differ")), 0.0);
        QTEST(rows.at(0).number(QStringLiteral("Among")), "sum");
    }

    // A card with a count in the middle of a day, lines of the count's own
    // second before and after it, an ADS line, a credit memo and lines of
    // the other location: at every moment each item's balance is the
    // running balance of its last line before it, and after the last line
    // the card's balance; items without lines before the moment are absent.
    void cardBalancesEqualTheCard_data() { testdb::addEngineRows(); }
    void cardBalancesEqualTheCard()
    {
        TESTDB_OPEN(db);
        seedCard(db);

        const QHash<QString, double> atCount = balancesAt(db, cardfixture::Loc, Day.addSecs(7201));
        QCOMPARE(atCount.value(cardfixture::Item), 76.0);
        QCOMPARE(atCount.value(cardfixture::OtherItem), 40.0);
        QVERIFY(!atCount.contains(cardfixture::Quiet));
        QCOMPARE(atCount.size(), 2);
        QVERIFY(balancesAt(db, cardfixture::Loc, Day).isEmpty());  // the moment itself is left out

        for (const QDateTime &moment : {Day.addSecs(1), Day.addSecs(7199), Day.addSecs(7200), Day.addSecs(7201),
                                        Day.addDays(1), Day.addDays(2).addSecs(1), Day.addDays(30)}) {
            const QHash<QString, double> got = balancesAt(db, cardfixture::Loc, moment);
            for (const QString &item : {cardfixture::Item, cardfixture::OtherItem})
                QCOMPARE(got.value(item), lastRunningBalance(db, cardfixture::Loc, item, moment));
        }
        const QHash<QString, double> atEnd = balancesAt(db, cardfixture::Loc, Day.addDays(30));
        QCOMPARE(atEnd.value(cardfixture::Item), 64.0);
        QCOMPARE(atEnd.value(cardfixture::Item), cardBalance(db, cardfixture::Loc, cardfixture::Item));
        QCOMPARE(atEnd.value(cardfixture::OtherItem), cardBalance(db, cardfixture::Loc, cardfixture::OtherItem));
        QCOMPARE(balancesAt(db, cardfixture::OtherLoc, Day.addDays(30)).value(cardfixture::Item), 1000.0);

        // The hospital's: every location's card summed.
        Report hospital(parseTemplate(QStringLiteral("[parameters]\n{?At} = datetime\n[query]\n"
                                                     "SELECT b.ItemID, b.BalanceBefore, b.BalanceEnd FROM "
                                                     "{hospitalCardPeriod((SELECT ItemID FROM tbInvMaster), {?At}, {?At})} b "
                                                     "ORDER BY b.ItemID\n[detail]\nItemID | 9 | left | | Item\n"),
                                      QStringLiteral("hospital.rpt")));
        hospital.setParameterValue(0, Day.addDays(30));
        const Rows rows = hospital.runQuery(db);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0).number(QStringLiteral("BalanceEnd")), 1064.0);
        QCOMPARE(rows.at(0).number(QStringLiteral("BalanceBefore")), 1064.0);
        QCOMPARE(rows.at(1).number(QStringLiteral("BalanceEnd")), 25.0);
    }

    // The hospital's balances at every moment: each location's counted
    // separately (a count at one location leaves the other's lines counting),
    // a location that keeps no item row for its lines, two counts of one
    // second, a count with no balance, fractions, an ADS line.
    void hospitalBalancesSumTheLocations_data() { testdb::addEngineRows(); }
    void hospitalBalancesSumTheLocations()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        using cardfixture::line;
        const QString item = cardfixture::Item, other = cardfixture::OtherItem;
        const QString loc = cardfixture::Loc, otherLoc = cardfixture::OtherLoc;
        line(db, {.code = "PU", .quantity = 100.125, .at = Day});
        line(db, {.code = "PU", .quantity = 500, .at = Day.addSecs(60), .location = otherLoc});
        line(db, {.code = "AD", .quantity = 90, .balance = 90, .at = Day.addSecs(3600)});
        line(db, {.code = "WD", .quantity = 0.3333, .at = Day.addSecs(3600)});
        line(db, {.code = "WD", .quantity = 20.5, .at = Day.addSecs(7200), .location = otherLoc});
        line(db, {.code = "AD", .quantity = 7, .balance = 7, .at = Day.addSecs(10800), .location = otherLoc});
        line(db, {.code = "AD", .quantity = 6, .balance = 6, .at = Day.addSecs(10800), .location = otherLoc});
        line(db, {.code = "PU", .quantity = 3, .at = Day.addSecs(10800), .location = otherLoc});
        line(db, {.code = "PU", .quantity = 9, .at = Day.addSecs(14400), .ads = true});
        line(db, {.code = "CS", .quantity = 1.25, .at = Day.addDays(1)});
        line(db, {.code = "AD", .quantity = 0, .balance = QVariant(), .at = Day.addDays(2)});
        line(db, {.code = "RS", .quantity = 2, .at = Day.addDays(3)});
        // "20" keeps no row for this item: its lines count all the same.
        line(db, {.code = "PU", .quantity = 40, .at = Day.addSecs(120), .item = other, .location = otherLoc});
        line(db, {.code = "WD", .quantity = 15.75, .at = Day.addDays(2), .item = other, .location = otherLoc});
        line(db, {.code = "PU", .quantity = 8, .at = Day.addSecs(7200), .item = other});

        Report hospital(parseTemplate(QStringLiteral("[parameters]\n{?Start} = datetime\n{?Next} = datetime\n[query]\n"
                                                     "SELECT b.* FROM {hospitalCardPeriod((SELECT ItemID FROM tbInvMaster), "
                                                     "{?Start}, {?Next})} b\n"
                                                     "[detail]\nItemID | 9 | left | | Item\n"),
                                      QStringLiteral("hospital.rpt")));
        auto hospitalOver = [&](const QDateTime &start, const QDateTime &next, const QString &column) {
            hospital.setParameterValue(0, start);
            hospital.setParameterValue(1, next);
            QHash<QString, double> out;
            for (const Row &row : hospital.runQuery(db))
                out.insert(row.text(QStringLiteral("ItemID")), row.number(column));
            return out;
        };
        // The balances at a moment as a period's end; each as a period's start too.
        auto hospitalAt = [&](const QDateTime &moment) {
            return hospitalOver(Day.addDays(-1), moment, QStringLiteral("BalanceEnd"));
        };
        QVERIFY(hospitalAt(Day).isEmpty());
        QCOMPARE(hospitalAt(Day.addSecs(61)), (QHash<QString, double>{{item, 600.125}}));
        QCOMPARE(hospitalAt(Day.addSecs(10801)), (QHash<QString, double>{{item, 98.6667}, {other, 48}}));
        QCOMPARE(hospitalAt(Day.addDays(4)), (QHash<QString, double>{{item, 7}, {other, 32.25}}));
        for (const QDateTime &moment : {Day.addSecs(1), Day.addSecs(3600), Day.addSecs(3601), Day.addSecs(7201),
                                        Day.addSecs(10800), Day.addDays(1).addSecs(1), Day.addDays(2).addSecs(1)}) {
            const QHash<QString, double> got = hospitalAt(moment);
            const QHash<QString, double> fromThere = hospitalOver(moment, Day.addDays(10), QStringLiteral("BalanceBefore"));
            for (const QString &it : {item, other}) {
                QCOMPARE(got.value(it), lastRunningBalance(db, loc, it, moment) + lastRunningBalance(db, otherLoc, it, moment));
                QCOMPARE(fromThere.value(it), got.value(it));
            }
        }
        // The supplier's lines of the period, the ADS receipt's too: 100.125
        // + 500 + 3 + 9 - 2, and 40 + 8; from the count on, 3 + 9 - 2.
        QCOMPARE(hospitalOver(Day, Day.addDays(4), QStringLiteral("SupplierIn")),
                 (QHash<QString, double>{{item, 610.125}, {other, 48}}));
        QCOMPARE(hospitalOver(Day.addSecs(10800), Day.addDays(4), QStringLiteral("SupplierIn")),
                 (QHash<QString, double>{{item, 10}, {other, 0}}));
    }

    // {tickedLocation} takes the lines of the ticked ids, each between
    // asterisks, each id whole: "9" is not the end of "19", nor "19" the
    // start of "190".
    void tickedLocation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("ids");
        QTest::addColumn<QStringList>("taken");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "two") << QVariant("*19*,*20*") << QStringList{"19", "20"};
            testdb::newEngineRow(engine, "one") << QVariant("*9*") << QStringList{"9"};
            testdb::newEngineRow(engine, "the longer id") << QVariant("*190*,*20*") << QStringList{"190", "20"};
            testdb::newEngineRow(engine, "without commas") << QVariant("*20*9*") << QStringList{"20", "9"};
            testdb::newEngineRow(engine, "none ticked") << QVariant("") << QStringList{};
            testdb::newEngineRow(engine, "no value") << QVariant(QMetaType(QMetaType::QString)) << QStringList{};
        }
    }
    void tickedLocation()
    {
        QFETCH(QVariant, ids);
        TESTDB_OPEN(db);
        seedCard(db);
        for (const QString &id : {QStringLiteral("9"), QStringLiteral("190")}) {
            testdb::insertRow(db, "tbInvLocation", {{"LocationID", id}, {"Location", "WARD " + id}, {"Status", "A"}});
            cardfixture::line(db, {.code = "PH", .quantity = 1, .at = Day, .location = id});
        }
        Report r(parseTemplate(QStringLiteral("[parameters]\n{?Ids} = text\n[query]\n"
                                              "SELECT DISTINCT C.LocationID FROM tbInvStockCard C "
                                              "WHERE {tickedLocation(C.LocationID, {?Ids})} ORDER BY C.LocationID\n"
                                              "[detail]\nLocationID | 9 | left | | Location\n"),
                               QStringLiteral("ticked.rpt")));
        r.setParameterValue(0, ids);
        QStringList taken;
        for (const Row &row : r.runQuery(db))
            taken << row.text(QStringLiteral("LocationID"));
        QTEST(taken, "taken");
    }

    // Each item's movement over a period through {cardMovements}: the
    // balances at its start and end, each code's change (the ADS receipt
    // none), what the count and the credit memo changed, and the lines in
    // it, from a period before every line to one after the last.
    void cardMovements_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("next");
        QTest::addColumn<double>("before");
        QTest::addColumn<double>("end");
        QTest::addColumn<QList<double>>("moved");  // PU, RT, PC, CC, WD, RS, PH, CS
        QTest::addColumn<double>("counted");
        QTest::addColumn<int>("lines");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "every line") << Day << Day.addDays(30) << 0.0 << 64.0
                                                       << QList<double>{100, 0, 2.25, 0, -12.5, -6, -3, -4} << -12.75 << 9;
            testdb::newEngineRow(engine, "over the count and the credit memo")
                << Day.addSecs(5400) << Day.addDays(2).addSecs(1) << 87.5 << 70.0
                << QList<double>{0, 0, 2.25, 0, 0, 0, -3, -4} << -12.75 << 6;
            testdb::newEngineRow(engine, "after the count") << Day.addDays(1) << Day.addDays(30) << 76.0 << 64.0
                                                            << QList<double>{0, 0, 2.25, 0, 0, -6, 0, 0} << -8.25 << 3;
            testdb::newEngineRow(engine, "after the last line") << Day.addDays(10) << Day.addDays(30) << 64.0 << 64.0
                                                                << QList<double>(8, 0.0) << 0.0 << 0;
        }
    }
    void cardMovements()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, next);
        TESTDB_OPEN(db);
        seedCard(db);
        Report r(parseTemplate(QStringLiteral("[parameters]\n{?Loc} = text\n{?Start} = datetime\n{?Next} = datetime\n[query]\n"
                                              "SELECT F.* FROM {cardMovements({?Loc}, {?Start}, {?Next})} F ORDER BY F.ItemID\n"
                                              "[detail]\nItemID | 9 | left | | Item\n"),
                               QStringLiteral("movements.rpt")));
        r.setParameterValue(0, cardfixture::Loc);
        r.setParameterValue(1, start);
        r.setParameterValue(2, next);
        const Rows rows = r.runQuery(db);
        QCOMPARE(rows.size(), 2);
        const Row &item = rows.at(0);
        QCOMPARE(item.text(QStringLiteral("ItemID")), cardfixture::Item);
        QTEST(item.number(QStringLiteral("BalanceBefore")), "before");
        QTEST(item.number(QStringLiteral("BalanceEnd")), "end");
        QList<double> moved;
        for (const char *code : {"PU", "RT", "PC", "CC", "WD", "RS", "PH", "CS"})
            moved << item.number(QStringLiteral("Period") + QLatin1String(code));
        QTEST(moved, "moved");
        QTEST(item.number(QStringLiteral("CountChanges")), "counted");
        QTEST(int(item.number(QStringLiteral("LinesInPeriod"))), "lines");

        // The second item's balances are the card's at both moments.
        const Row &other = rows.at(1);
        QCOMPARE(other.text(QStringLiteral("ItemID")), cardfixture::OtherItem);
        QCOMPARE(other.number(QStringLiteral("BalanceBefore")), lastRunningBalance(db, cardfixture::Loc, cardfixture::OtherItem, start));
        QCOMPARE(other.number(QStringLiteral("BalanceEnd")), lastRunningBalance(db, cardfixture::Loc, cardfixture::OtherItem, next));
    }
};

INV_DB_TEST_MAIN(TestRuleTokens)
#include "tst_ruletokens.moc"
