// The stock-movement service, exact quantities and the one date rule, on
// both engines.

#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSemaphore>
#include <QThread>
#include <cmath>
#include <limits>
#include <memory>

using namespace inv;

namespace {

// Location and item that the helpers below post to and read back. Tests that need a second item or
// location overwrite the field in a copy of the movement, mostly with 00043, 00044 and location
// 20. Both ids are text, so the leading zeros of 00042 count.
const QString Loc = QStringLiteral("19");
const QString Item = QStringLiteral("00042");

// Gives Item a balance row at Loc, which is what makes the item kept there. An empty lastCount is
// bound as Null and stands for never counted. ADSStock is not named in the insert, so it starts at
// the table's own default, and the tests expect that to read as 0.
void keepItem(Db &db, double onHand, const QVariant &lastCount = {})
{
    db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, LastInventoryCount) VALUES (?, ?, ?, ?)"),
            {Loc, Item, onHand, lastCount});
}

// Builds a movement without posting it; callers change single fields before handing it on. The
// quantity is given unsigned, because the code's sign decides the direction: a withdrawal of 40 is
// passed as 40. Without a date the posting uses the current time, but a count has to name its own.
StockMovement move(const MovementCode &code, double quantity, const QDateTime &when = {})
{
    StockMovement m;
    m.locationId = Loc;
    m.itemId = Item;
    m.code = code;
    m.quantity = quantity;
    m.transDate = when;
    m.refNum = QStringLiteral("DOC-1");
    m.userId = QStringLiteral("U1");
    return m;
}

// Wraps a single posting in its own transaction, since postMovement throws an AppError when called
// outside one. The result is the balance after the movement: OnHand for an ordinary line, ADSStock
// for an ADS line, and 0 where the item has no row.
double post(Db &db, const StockMovement &m)
{
    return runInTransaction(db, [&] { return postMovement(db, m); });
}

// Reads only the row of Loc and Item, so tests that post to another item or location query
// tbInvent themselves.
Row balances(Db &db)
{
    return db.queryRow(QStringLiteral("SELECT OnHand, ADSStock, ManualCount, LastInventoryCount FROM tbInvent "
                                      "WHERE LocationID = ? AND ItemID = ?"), {Loc, Item});
}

// Turns the code text of a data row into its MovementCode, because the data table carries plain
// text. A text that matches no code falls back to Receipt; movementRules would still notice it, as
// it compares the SummaryCode written with the text asked for.
MovementCode codeNamed(const QString &name)
{
    for (const MovementCode &c : movement::All)
        if (name == QLatin1String(c.code))
            return c;
    return movement::Receipt;
}

}  // namespace

// Each slot pairs with a _data slot that supplies its rows, and apart from roundingToScale every
// row names an engine, so each rule is checked once per engine. The tests post through the service
// and then read the tables directly, comparing the returned balance, the tbInvent row and the card
// lines, because the three can disagree when a later count or an ADS line is involved.
class TestStockMovement : public QObject {
    Q_OBJECT
private slots:
    // One movement on a balance of 100; `countHoursAgo` places the latest
    // count (negative: in the future, as a count entered ahead of time).
    void movementRules_data()
    {
        // The last three columns are separate because they part ways: onHand and adsStock are the
        // balances in tbInvent afterwards, while lineBalance is what the card line itself records.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<bool>("ads");
        QTest::addColumn<int>("countHoursAgo");  // 0: never counted
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("adsStock");
        QTest::addColumn<double>("lineBalance");
        for (const char *engine : {"sqlite", "postgres"}) {
            const QByteArray e(engine);
            const QString en = QString::fromLatin1(engine);
            QTest::newRow(e + " receipt") << en << "PU" << 30.0 << false << 0 << 130.0 << 0.0 << 130.0;
            QTest::newRow(e + " receipt after a count") << en << "PU" << 30.0 << false << 5 << 130.0 << 0.0 << 130.0;
            // With a count five hours ahead the receipt of 30 leaves OnHand at 100 and not 130,
            // since that count already stands for everything dated before it. The card line is
            // still written, with the balance of 100.
            QTest::newRow(e + " receipt before a later count") << en << "PU" << 30.0 << false << -5 << 100.0 << 0.0 << 100.0;
            QTest::newRow(e + " return before a later count") << en << "RS" << 30.0 << false << -5 << 100.0 << 0.0 << 100.0;
            QTest::newRow(e + " receipt correction") << en << "PU" << -30.0 << false << 0 << 70.0 << 0.0 << 70.0;
            // ADS stock does not wait on a count: ADSStock goes from 0 to 12 although a later
            // count exists, while OnHand and the balance on the line both stay at 100.
            QTest::newRow(e + " ADS receipt") << en << "PU" << 12.0 << true << -5 << 100.0 << 12.0 << 100.0;
            QTest::newRow(e + " withdrawal") << en << "WD" << 40.0 << false << 5 << 60.0 << 0.0 << 60.0;
            QTest::newRow(e + " withdrawal before a later count") << en << "WD" << 40.0 << false << -5 << 100.0 << 0.0 << 100.0;
            QTest::newRow(e + " sale before a later count") << en << "PH" << 4.0 << false << -5 << 100.0 << 0.0 << 100.0;
            // A return lowers ADSStock from 0 to -2, so the ADS balance may go below zero and is
            // not clamped.
            QTest::newRow(e + " ADS return before a later count") << en << "RS" << 2.0 << true << -5 << 100.0 << -2.0 << 100.0;
            QTest::newRow(e + " return") << en << "RS" << 40.0 << false << 0 << 60.0 << 0.0 << 60.0;
            QTest::newRow(e + " transfer in") << en << "RT" << 0.5 << false << 0 << 100.5 << 0.0 << 100.5;
            QTest::newRow(e + " transfer in before a later count") << en << "RT" << 6.0 << false << -5 << 100.0 << 0.0 << 100.0;
            QTest::newRow(e + " ADS withdrawal before a later count") << en << "WD" << 3.0 << true << -5 << 100.0 << -3.0 << 100.0;
            QTest::newRow(e + " credit memo") << en << "CM" << 75.0 << false << 0 << 175.0 << 0.0 << 175.0;
            // A count sets the balance instead of adding to it: 90 on a balance of 100 gives 90,
            // not 190.
            QTest::newRow(e + " count") << en << "AD" << 90.0 << false << 0 << 90.0 << 0.0 << 90.0;
            // The one row where the line and the table differ: the older count leaves OnHand at
            // 100, as the later count holds, but its own card line records the 90 that was
            // counted.
            QTest::newRow(e + " count before a later count") << en << "AD" << 90.0 << false << -5 << 100.0 << 0.0 << 90.0;
        }
    }
    void movementRules()
    {
        QFETCH(QString, code);
        QFETCH(double, quantity);
        QFETCH(bool, ads);
        QFETCH(int, countHoursAgo);
        QFETCH(double, onHand);
        QFETCH(double, adsStock);
        QFETCH(double, lineBalance);
        TESTDB_OPEN(db);
        const QDateTime now = QDateTime::currentDateTime();
        // The sign is turned round here: 5 hours ago becomes now minus 18000 seconds, and -5
        // becomes now plus 18000 seconds, a count in the future. Zero cannot mean a count made
        // just now, because it is taken as never counted.
        keepItem(db, 100, countHoursAgo ? QVariant(now.addSecs(-3600 * countHoursAgo)) : QVariant());
        const MovementCode c = codeNamed(code);
        // Sign 0 picks out the count, the only kind here that must carry a date. One minute back
        // keeps it behind the later count of its last row and within the 120 seconds allowed for
        // TransDate below.
        StockMovement m = move(c, quantity, c.sign == 0 ? now.addSecs(-60) : QDateTime());  // a count names its date
        m.adsStock = ads;
        m.netCost = 2.5;
        m.expiryDate = QDate(2028, 6, 30);
        const double returned = post(db, m);
        const Row b = balances(db);
        QCOMPARE(b.number(QStringLiteral("OnHand")), onHand);
        QCOMPARE(b.number(QStringLiteral("ADSStock")), adsStock);
        // The posting returns the balance it moved, so for an ADS line the result is compared with
        // ADSStock even though the line's Balance shows OnHand.
        QCOMPARE(returned, ads ? adsStock : onHand);
        // No WHERE is needed, as the test posts exactly one movement and the card holds only its
        // line.
        const Row line = db.queryRow(QStringLiteral("SELECT * FROM tbInvStockCard"));
        QCOMPARE(line.text(QStringLiteral("SummaryCode")), code);
        // The quantity is stored as given, without the code's sign: a withdrawal of 40 reads back
        // as 40, and the correction of -30 keeps its own minus.
        QCOMPARE(line.number(QStringLiteral("Quantity")), quantity);
        QCOMPARE(line.number(QStringLiteral("Balance")), lineBalance);
        QCOMPARE(line.text(QStringLiteral("ItemType")), QStringLiteral("P"));
        // The movement's expiryDate is stored in the column Consumption_Date.
        QCOMPARE(line.date(QStringLiteral("Consumption_Date")), QDate(2028, 6, 30));
        QVERIFY(qAbs(line.dateTime(QStringLiteral("TransDate")).secsTo(now)) < 120);
    }

    // An item without a row at a location that keeps stock (a warehouse or
    // a dispensing area) is refused on every road, the whole posting kept
    // from the table: one movement, a document's lines (set-based, or line
    // by line with an ADS line), stored lines. At a ward its line is still
    // written without a balance.
    void itemNotKeptRefused_data()
    {
        // Five roads, each at a store and at a ward, give ten rows per engine. The road's text
        // steers the test body by its beginning and its ending, so a new road has to keep to these
        // words.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("keepsStock");
        for (const QString &engine : testdb::engines())
            for (const char *road : {"one", "lines", "lines with ADS", "stored", "stored with ADS"})
                for (const bool keeps : {true, false})
                    testdb::newEngineRow(engine, QStringLiteral("%1, %2").arg(QLatin1String(road), keeps ? "store" : "ward")
                                                     .toLatin1()
                                                     .constData())
                        << QString::fromLatin1(road) << keeps;
    }
    void itemNotKeptRefused()
    {
        QFETCH(QString, road);
        QFETCH(bool, keepsStock);
        TESTDB_OPEN(db);
        const QString notKept = QStringLiteral("00044");
        // Only IsWareHouse differs between the two cases: 0 is the location that keeps stock and
        // must refuse, 1 is the ward. isDispensingArea is 1 in both, so do not read these columns
        // as ordinary yes/no flags where 1 means yes.
        db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, IsWareHouse, isDispensingArea) VALUES (?, 'STORE', ?, 1)"),
                {Loc, keepsStock ? 0 : 1});
        // Item gets its row and 00044 gets none, so in a two-line posting the first line alone
        // would succeed. That is what shows whether a refusal holds back the good line too.
        keepItem(db, 100);
        const bool ads = road.endsWith(QLatin1String("ADS"));
        StockMovement kept = move(movement::Receipt, 10);
        kept.adsStock = ads;
        StockMovement missing = move(movement::Withdrawal, 4);
        missing.itemId = notKept;
        const auto posting = [&] {
            runInTransaction(db, [&] {
                // The three entry points get the same two lines: a receipt of 10 for the kept
                // item, then a withdrawal of 4 for the other; the road "one" posts the withdrawal
                // alone. In the stored form the first SELECT of the UNION names and types the
                // columns, which is why its parameters and Nulls are cast and those of the second
                // are bare.
                if (road == QLatin1String("one"))
                    postMovement(db, missing);
                else if (road.startsWith(QLatin1String("lines")))
                    postMovements(db, {kept, missing});
                else
                    postStoredMovements(
                        db, {QStringLiteral("SELECT 1 AS ord, CAST(? AS TEXT) AS loc, CAST(? AS TEXT) AS item, "
                                            "CAST(NULL AS {datetime}) AS at, 10 AS Quantity, 'DOC-1' AS ref, 'PU' AS SummaryCode, "
                                            "CAST(NULL AS NUMERIC) AS netcost, CAST(NULL AS {date}) AS expiry, 'U1' AS userid, "
                                            "CAST(NULL AS TEXT) AS target, CAST(NULL AS INTEGER) AS rr, CAST(NULL AS NUMERIC) AS amount, "
                                            "CAST(NULL AS TEXT) AS lot, CAST(NULL AS INTEGER) AS packing, CAST(? AS INTEGER) AS ads "
                                            "UNION ALL SELECT 2, ?, ?, NULL, 4, 'DOC-1', 'WD', NULL, NULL, 'U1', NULL, NULL, NULL, "
                                            "NULL, NULL, 0"),
                             {Loc, Item, ads ? 1 : 0, Loc, notKept}});
            });
        };
        const int lines = road == QLatin1String("one") ? 1 : 2;
        if (keepsStock) {
            // Only ItemNotKept is caught, so a refusal for another reason fails the test instead
            // of passing for the expected one. The exception has to name the location and the item
            // that was refused, not the first line's item.
            try {
                posting();
                QFAIL("posted");
            } catch (const ItemNotKept &e) {
                QCOMPARE(e.locationId, Loc);
                QCOMPARE(e.itemId, notKept);
            }
            // Nothing may remain of the posting: no card line, not even for the kept item, and
            // both its balances as they were before.
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt(), 0);
            QCOMPARE(balances(db).number(QStringLiteral("OnHand")), 100.0);
            QCOMPARE(balances(db).number(QStringLiteral("ADSStock")), 0.0);
        } else {
            posting();
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt(), lines);
            // Null tells a line that has no balance from a line whose balance is 0.
            QVERIFY(db.queryRow(QStringLiteral("SELECT Balance FROM tbInvStockCard WHERE ItemID = ?"), {notKept})
                        .isNull(QStringLiteral("Balance")));
            // OnHand stays at 100 when only the other item was posted, or when the receipt was an
            // ADS line and went to ADSStock; otherwise the receipt of 10 makes it 110. The ward's
            // withdrawal of 4 touches no balance.
            QCOMPARE(balances(db).number(QStringLiteral("OnHand")), lines == 1 || ads ? 100.0 : 110.0);
        }
        // On either kind of location, posting must not create a balance row for an item that had
        // none.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE ItemID = ?"), {notKept}).toInt(), 0);
    }

    // A count dated D takes in the lines after D; the item not kept at the
    // location keeps no balance; outside a transaction nothing is posted.
    void countTakesInLaterLines_data() { testdb::addEngineRows(); }
    void countTakesInLaterLines()
    {
        TESTDB_OPEN(db);
        keepItem(db, 100);
        // The lines are posted before the count, although two of them are dated after it. What the
        // count takes in is therefore decided by the dates on the card, not by the order of
        // posting.
        const QDateTime d = QDateTime::currentDateTime().addDays(-3);
        post(db, move(movement::Receipt, 50, d.addDays(1)));       // after D: counts
        post(db, move(movement::Withdrawal, 20, d.addDays(2)));    // after D: counts
        post(db, move(movement::Withdrawal, 7, d.addDays(-1)));    // before D: the count replaces it
        // 90 counted, plus 50, minus 20 gives 120. The withdrawal of 7 dated the day before is
        // covered by the count; were it taken in as well, the result would be 113.
        QCOMPARE(post(db, move(movement::Count, 90, d)), 120.0);
        QCOMPARE(balances(db).number(QStringLiteral("ManualCount")), 90.0);
        // ManualCount keeps the 90 as counted, while OnHand holds the 120. The date of the count
        // is stored in whole seconds, so the expected time is rebuilt without its milliseconds.
        QCOMPARE(balances(db).dateTime(QStringLiteral("LastInventoryCount")), QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second())));

        // Location 20 has neither a row for this item nor an entry in tbInvLocation, so the line
        // is accepted as at a ward: the call returns 0 and the line's Balance is Null.
        StockMovement elsewhere = move(movement::Receipt, 5);
        elsewhere.locationId = QStringLiteral("20");
        QCOMPARE(post(db, elsewhere), 0.0);
        QVERIFY(db.queryRow(QStringLiteral("SELECT Balance FROM tbInvStockCard WHERE LocationID = '20'")).isNull(QStringLiteral("Balance")));
        // Calls postMovement directly instead of through post(), as the point is that there is no
        // transaction around it.
        QVERIFY_THROWS_EXCEPTION(AppError, postMovement(db, move(movement::Receipt, 1)));
    }

    // A count racing a receipt of +50 on a balance of 100, the count (90)
    // dated before the receipt: 140 whichever holds the row first.
    void countAgainstReceipt_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("receiptFirst");
        for (const char *engine : {"sqlite", "postgres"}) {
            const QByteArray e(engine);
            QTest::newRow(e + " receipt holds the row") << QString::fromLatin1(engine) << true;
            QTest::newRow(e + " count holds the row") << QString::fromLatin1(engine) << false;
        }
    }
    void countAgainstReceipt()
    {
        QFETCH(bool, receiptFirst);
        TESTDB_OPEN(db);
        keepItem(db, 100);
        const ConnectionSpec spec = db.spec();
        // The receipt has no date and so takes the time of posting, which is after the count dated
        // an hour back. Receipt first: 100 + 50 = 150, then the count takes it in as 90 + 50.
        // Count first: 90, then 50 more. Both end at 140.
        const StockMovement receipt = move(movement::Receipt, 50);
        const StockMovement count = move(movement::Count, 90, QDateTime::currentDateTime().addSecs(-3600));
        // Starts empty, so the second thread blocks in acquire until the first has posted. This
        // fixes who gets the row first, which starting the threads in order would not.
        QSemaphore firstHolds;
        QStringList errors;
        // The movement and the flag are captured by value, because the parameters are gone once
        // poster returns while the thread runs later. The rest is captured by reference and has to
        // outlive both threads. Each thread opens its own connection from the spec, so the two
        // really compete for the row.
        auto poster = [&](const StockMovement &m, bool first) {
            return QThread::create([&, m, first] {
                try {
                    Db mine = Db::open(spec);
                    if (!first)
                        firstHolds.acquire();
                    runInTransaction(mine, [&] {
                        postMovement(mine, m);
                        // The release comes after the posting but before the transaction ends. The
                        // first thread then sleeps with the row still held, which makes the second
                        // one meet an uncommitted change instead of a finished one.
                        if (first) {
                            firstHolds.release();
                            QThread::msleep(300);  // the other waits for the row meanwhile
                        }
                    });
                } catch (const AppError &e) {
                    errors << e.description();
                }
            });
        };
        std::unique_ptr<QThread> a(poster(receiptFirst ? receipt : count, true));
        std::unique_ptr<QThread> b(poster(receiptFirst ? count : receipt, false));
        a->start();
        b->start();
        // Both threads must have ended before the errors and the balance are read; the limit of 30
        // seconds turns a deadlock into a failed test instead of a run that hangs.
        QVERIFY(a->wait(30000) && b->wait(30000));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QCOMPARE(balances(db).number(QStringLiteral("OnHand")), 140.0);
    }

    // Ten receipts of 0.1 and a withdrawal of 1 leave exactly nothing.
    void tenthsAddUpExactly_data() { testdb::addEngineRows(); }
    void tenthsAddUpExactly()
    {
        TESTDB_OPEN(db);
        keepItem(db, 0);
        // All ten postings share one transaction, so each one builds on the balance the one before
        // it left uncommitted.
        runInTransaction(db, [&] {
            for (int i = 0; i < 10; ++i)
                postMovement(db, move(movement::TransferIn, 0.1));
        });
        // Compared with == on purpose: QCOMPARE on doubles allows a small relative difference and
        // would let 0.9999999999999999 pass as 1.
        QVERIFY(cardBalance(db, Loc, Item) == 1.0);  // the sum, not 0.9999999999999999
        QCOMPARE(post(db, move(movement::Withdrawal, 1)), 0.0);
        QVERIFY(cardBalance(db, Loc, Item) == 0.0);
        // The comparisons are made in SQL so that they test the stored values: OnHand is exactly
        // 0, and exactly one line, the tenth receipt, has a balance of exactly 1.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE OnHand = 0")).toInt(), 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE Balance = 1")).toInt(), 1);
        // Balances and stock-card keys refuse Null.
        QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("UPDATE tbInvent SET ADSStock = ?"), {QVariant()}));
        QVERIFY_THROWS_EXCEPTION(AppError, db.exec(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, "
                                                                  "SummaryCode, Quantity) VALUES (?, ?, ?, ?, ?)"),
                                                   {Loc, Item, QDateTime::currentDateTime(), QStringLiteral("PU"), QVariant()}));
    }

    void roundingToScale_data()
    {
        // These rows need no database and so have no engine column.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("expected");
        QTest::newRow("noise of sums") << 0.1 + 0.2 << 4 << 0.3;
        // The double written as 2.675 lies slightly below it, so rounding its binary value would
        // give 2.67. The rounding has to follow the decimal digits to reach 2.68, and the next row
        // asks for the same away from zero on the negative side.
        QTest::newRow("half up on the decimal digit") << 2.675 << 2 << 2.68;
        QTest::newRow("negative half") << -2.675 << 2 << -2.68;
        QTest::newRow("below half") << 1.00004 << 4 << 1.0;
        QTest::newRow("no negative zero") << -0.00001 << 4 << 0.0;
        QTest::newRow("large") << 123456789.12345 << 4 << 123456789.1235;
        QTest::newRow("already at the scale") << 12.3456 << 4 << 12.3456;
        QTest::newRow("negative, at the scale") << -7.5 << 2 << -7.5;
        QTest::newRow("just below a unit") << 0.29999999999999 << 4 << 0.3;
        QTest::newRow("largest amount at the scale") << 999999999999.9999 << 4 << 999999999999.9999;
        QTest::newRow("large amount at the scale") << 950000000000.1235 << 4 << 950000000000.1235;
        QTest::newRow("large negative rounded") << -123456789012.34565 << 4 << -123456789012.3457;
        // Rounding the last digit up carries through every 9 and over the decimal point, so the
        // result has one digit more before the point than the value had.
        QTest::newRow("carry through the point") << 99999999999.99995 << 4 << 100000000000.0;
        // A value this large has no decimals to round and has to come back unchanged instead of
        // overflowing on the way.
        QTest::newRow("beyond any column") << 1e20 << 4 << 1e20;
    }
    void roundingToScale()
    {
        QFETCH(double, value);
        QFETCH(int, scale);
        QFETCH(double, expected);
        const double rounded = roundToScale(value, scale);
        QVERIFY2(rounded == expected, qPrintable(QString::number(rounded, 'f', 6)));  // exactly, not nearly
        // -0.0 == 0.0 is true, so the comparison above cannot see a negative zero; the sign bit is
        // looked at separately and may be set only where a negative result is expected.
        QVERIFY(!std::signbit(rounded) || expected < 0);
    }

    // NaN and infinities are refused with a message, by the rounding and by a
    // posting, and nothing is stored.
    void nonFiniteQuantitiesRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("quantity");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "NaN") << std::numeric_limits<double>::quiet_NaN();
            testdb::newEngineRow(engine, "infinity") << std::numeric_limits<double>::infinity();
            testdb::newEngineRow(engine, "-infinity") << -std::numeric_limits<double>::infinity();
        }
    }
    void nonFiniteQuantitiesRefused()
    {
        QFETCH(double, quantity);
        TESTDB_OPEN(db);
        keepItem(db, 100);
        QVERIFY_THROWS_EXCEPTION(AppError, roundToScale(quantity, QtyScale));
        // The four codes cover adding, taking away and setting a balance. The count gets a date,
        // so that it is refused for its quantity and not for want of one.
        for (const MovementCode &code : {movement::Receipt, movement::Withdrawal, movement::Count, movement::CreditMemo}) {
            try {
                post(db, move(code, quantity, code.sign == 0 ? QDateTime::currentDateTime() : QDateTime()));
                QFAIL("the posting must be refused");
            } catch (const AppError &e) {
                QVERIFY2(e.description().contains(QLatin1String("not a number that can be stored")), qPrintable(e.description()));
            }
            // The quantity is now a good 1 and the bad value sits in the cost, so the refusal has
            // to come from a check of the cost as well.
            StockMovement costly = move(code, 1, code.sign == 0 ? QDateTime::currentDateTime() : QDateTime());
            costly.netCost = quantity;
            QVERIFY_THROWS_EXCEPTION(AppError, post(db, costly));
        }
        // Eight postings were refused in each row, two for each code. No line is left, the balance
        // is unchanged, and LastInventoryCount is still Null, so a refused count has not left its
        // date behind either.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt(), 0);
        QVERIFY(balances(db).number(QStringLiteral("OnHand")) == 100.0);
        QVERIFY(balances(db).isNull(QStringLiteral("LastInventoryCount")));
    }

    // A count and postings in the count's own second: those posted before it
    // are replaced by it, those posted after it count; the stock card gives
    // the balance the postings gave.
    void countInTheSameSecond_data() { testdb::addEngineRows(); }
    void countInTheSameSecond()
    {
        TESTDB_OPEN(db);
        keepItem(db, 100);
        // A minute back, so that the posting one second after the count is not dated in the
        // future.
        const QDateTime now = QDateTime::currentDateTime().addSecs(-60);
        // Cut to the whole second, the precision dates are stored in, so that the first receipt,
        // the count and the second receipt carry equal dates and only the order of posting can
        // tell them apart.
        const QDateTime second(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        post(db, move(movement::Receipt, 5, second));      // before the count
        // The receipt had made it 105; the count replaces that with 90. From here 90 + 7 = 97, and
        // 97 - 2 = 95. Taking in all lines of the count's second would give 102 instead of 97.
        QCOMPARE(post(db, move(movement::Count, 90, second)), 90.0);
        QCOMPARE(post(db, move(movement::Receipt, 7, second)), 97.0);  // after it, in its second
        QCOMPARE(post(db, move(movement::Withdrawal, 2, second.addSecs(1))), 95.0);
        // cardBalance works the balance out from the card lines, OnHand is the running figure kept
        // in tbInvent. Both must arrive at 95, or the rule for the count's own second differs
        // between them.
        QVERIFY(cardBalance(db, Loc, Item) == 95.0);
        QVERIFY(balances(db).number(QStringLiteral("OnHand")) == 95.0);
        // Without a count the card is the sum of its lines.
        StockMovement elsewhere = move(movement::Receipt, 3);
        elsewhere.locationId = QStringLiteral("20");
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand) VALUES ('20', ?, 0)"), {Item});
        post(db, elsewhere);
        // cardBalance knows only the lines, not what OnHand started from, so this row begins at 0
        // to make the two comparable.
        QVERIFY(cardBalance(db, QStringLiteral("20"), Item) == 3.0);
    }

    // Lines at 00:00:00, 12:00 and 23:59:59.500 of one day, and the seconds
    // either side of it: a day range finds the three on both engines.
    // A document's lines, posted together: each line's balance follows the
    // lines before it of the same row, a receipt and a withdrawal wait on a
    // later count, and an item not kept there gets a line without a balance.
    void documentLinesKeepEachBalance_data() { testdb::addEngineRows(); }
    void documentLinesKeepEachBalance()
    {
        TESTDB_OPEN(db);
        const QString counted = QStringLiteral("00043"), notKept = QStringLiteral("00044");
        keepItem(db, 100);
        // The count dated tomorrow makes every line of this item wait, with or without a date of
        // its own, and its balance stays at 5.
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, LastInventoryCount) VALUES (?, ?, 5, ?)"),
                {Loc, counted, QDateTime::currentDateTime().addDays(1)});
        auto of = [](StockMovement m, const QString &item) {
            m.itemId = item;
            return m;
        };
        const QDateTime when(QDate(2025, 3, 1), QTime(9, 30));
        const QVector<StockMovement> lines{move(movement::Receipt, 10, when),
                                           of(move(movement::Receipt, 7, when), counted),
                                           move(movement::Withdrawal, 3.5, when),
                                           of(move(movement::Withdrawal, 2, when), notKept),
                                           of(move(movement::Withdrawal, 1), counted),
                                           move(movement::Receipt, 0.25, when)};
        const QVector<double> after = runInTransaction(db, [&] { return postMovements(db, lines); });
        // For 00042: 100 + 10 = 110, less 3.5 is 106.5, plus 0.25 is 106.75. The counted item
        // returns its unchanged 5 twice, and the item not kept returns 0, in the order the lines
        // were given.
        QCOMPARE(after, QVector<double>({110, 5, 106.5, 0, 5, 106.75}));
        QStringList written;
        for (const Row &r : db.query(QStringLiteral("SELECT ItemID, Quantity, Balance, TransDate FROM tbInvStockCard "
                                                    "ORDER BY StockCardID")))
            written << QStringLiteral("%1 %2 %3").arg(r.text(QStringLiteral("ItemID")), r.text(QStringLiteral("Quantity")),
                                                      r.isNull(QStringLiteral("Balance")) ? QStringLiteral("-")
                                                                                          : r.text(QStringLiteral("Balance")));
        // Read in the order of StockCardID, which shows that the lines were written in document
        // order. The dash is the Null balance, which the returned 0 does not tell apart from an
        // empty stock.
        QCOMPARE(written, QStringList({"00042 10 110", "00043 7 5", "00042 3.5 106.5", "00044 2 -", "00043 1 5",
                                       "00042 0.25 106.75"}));
        QCOMPARE(balances(db).number(QStringLiteral("OnHand")), 106.75);
        QCOMPARE(db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = ?"), {counted}).toDouble(), 5.0);
        // Five of the six lines carry the given date; the withdrawal without one got the time of
        // posting.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE TransDate = ?"), {when}).toInt(), 5);
    }

    // ADS lines of a document: they move ADSStock past a later count, their
    // card lines carry OnHand as the lines before left it, are marked isADS,
    // and they return ADSStock; the other lines wait on the count; a row
    // with nothing but ADS lines keeps its OnHand; an item not kept there
    // returns 0.
    void documentAdsLinesKeepEachBalance_data() { testdb::addEngineRows(); }
    void documentAdsLinesKeepEachBalance()
    {
        TESTDB_OPEN(db);
        const QString adsOnly = QStringLiteral("00043"), notKept = QStringLiteral("00044");
        // The count dated tomorrow holds back the ordinary lines of this item, so that any
        // movement of its OnHand would be an error while its ADSStock moves freely.
        keepItem(db, 100, QDateTime::currentDateTime().addDays(1));
        db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, ADSStock) VALUES (?, ?, 7.25, 1)"),
                {Loc, adsOnly});
        auto ads = [](StockMovement m, const QString &item = Item) {
            m.adsStock = true;
            m.itemId = item;
            return m;
        };
        const QVector<StockMovement> lines{ads(move(movement::Receipt, 12)), move(movement::Withdrawal, 3),
                                           ads(move(movement::Receipt, 2), adsOnly), ads(move(movement::Receipt, 5)),
                                           move(movement::Receipt, 10), ads(move(movement::Receipt, 4), notKept),
                                           ads(move(movement::ReturnToSupplier, 1.5))};
        const QVector<double> after = runInTransaction(db, [&] { return postMovements(db, lines); });
        // ADSStock of 00042 runs 0 + 12 = 12, + 5 = 17, - 1.5 = 15.5, past the ordinary lines in
        // between, which return the waiting OnHand of 100. The ADS-only item goes from 1 to 3.
        QCOMPARE(after, QVector<double>({12, 100, 3, 17, 100, 0, 15.5}));
        QStringList written;
        for (const Row &r : db.query(QStringLiteral("SELECT ItemID, Balance FROM tbInvStockCard ORDER BY StockCardID")))
            written << r.text(QStringLiteral("ItemID")) + QLatin1Char(' ')
                           + (r.isNull(QStringLiteral("Balance")) ? QStringLiteral("-") : r.text(QStringLiteral("Balance")));
        // The card shows OnHand even on the ADS lines: 100 where 12, 17 and 15.5 were returned,
        // and 7.25 where 3 was.
        QCOMPARE(written, QStringList({"00042 100", "00042 100", "00043 7.25", "00042 100", "00042 100", "00044 -", "00042 100"}));
        // Five of the seven lines are ADS lines, and the one for the item not kept is marked as
        // well.
        QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(isADS) FROM tbInvStockCard")).toInt(), 5);
        QCOMPARE(balances(db).number(QStringLiteral("OnHand")), 100.0);
        QCOMPARE(balances(db).number(QStringLiteral("ADSStock")), 15.5);
        const Row other = db.queryRow(QStringLiteral("SELECT OnHand, ADSStock FROM tbInvent WHERE ItemID = ?"), {adsOnly});
        QCOMPARE(other.number(QStringLiteral("OnHand")), 7.25);
        QCOMPARE(other.number(QStringLiteral("ADSStock")), 3.0);
    }

    // A document's lines keep every value as given, whatever their texts
    // hold (quotes, backslashes, braces, commas, the word NULL, spaces), an
    // empty lot apart from a missing one, and their costs, dates and numbers.
    void documentLinesKeepTheirValues_data() { testdb::addEngineRows(); }
    void documentLinesKeepTheirValues()
    {
        TESTDB_OPEN(db);
        keepItem(db, 100);
        // The last two look alike but are not: QString("") is empty and must be stored as an empty
        // text, QString() is null and must be stored as Null.
        const QStringList texts{QStringLiteral("a\"b"), QStringLiteral("c\\d\\"), QStringLiteral("{x,y}"), QStringLiteral("NULL"),
                                QStringLiteral(" spaced "), QString(""), QString()};
        const QDateTime when(QDate(2025, 3, 1), QTime(9, 30, 15));
        QVector<StockMovement> lines;
        for (int n = 0; n < texts.size(); ++n) {
            StockMovement m = move(movement::Receipt, 1.25, when);
            // Only the lot tests a text that is null; the reference gets a plain R in that row.
            m.refNum = texts[n].isNull() ? QStringLiteral("R") : texts[n];
            m.lotNumber = texts[n];
            m.targetLocationId = QStringLiteral("S,%1").arg(n);
            // More decimals than quantities keep, to show that the cost is not cut to the quantity
            // scale: 1.23456789 has to come back with all its digits.
            m.netCost = 1.23456789 + n;
            m.amount = n % 2 ? QVariant() : QVariant(12.5 * n);
            m.rrRecordNumber = 700 + n;
            m.packing = 10;
            m.expiryDate = QDate(2028, 6, 30).addDays(n);
            lines << m;
        }
        runInTransaction(db, [&] { postMovements(db, lines); });
        const Rows written = db.query(QStringLiteral("SELECT RefNum, LotNumber, TargetLocationID, NetCost, Amount, RRecordNumber, "
                                                     "Packing, Consumption_Date, TransDate, Quantity FROM tbInvStockCard "
                                                     "ORDER BY StockCardID"));
        QCOMPARE(written.size(), lines.size());
        for (int n = 0; n < lines.size(); ++n) {
            const Row &r = written[n];
            const StockMovement &m = lines[n];
            QCOMPARE(r.text(QStringLiteral("RefNum")), m.refNum);
            // Tested apart from the text, because QString compares null and empty as equal and the
            // next comparison would not notice them being swapped. The same goes for the amount
            // below, where Null reads as 0.
            QCOMPARE(r.isNull(QStringLiteral("LotNumber")), m.lotNumber.isNull());
            QCOMPARE(r.text(QStringLiteral("LotNumber")), m.lotNumber.isNull() ? QString() : m.lotNumber);
            QCOMPARE(r.text(QStringLiteral("TargetLocationID")), m.targetLocationId);
            QCOMPARE(r.number(QStringLiteral("NetCost")), m.netCost.toDouble());
            QCOMPARE(r.isNull(QStringLiteral("Amount")), m.amount.isNull());
            QCOMPARE(r.number(QStringLiteral("Amount")), m.amount.toDouble());
            QCOMPARE(r.integer(QStringLiteral("RRecordNumber")), 700 + n);
            QCOMPARE(r.integer(QStringLiteral("Packing")), 10);
            QCOMPARE(r.date(QStringLiteral("Consumption_Date")), m.expiryDate);
            QCOMPARE(r.dateTime(QStringLiteral("TransDate")), when);
            QCOMPARE(r.number(QStringLiteral("Quantity")), 1.25);
        }
    }

    // A document longer than one statement takes: balances run on across
    // the statements, and every line is written once, in order.
    void longDocumentKeepsEachBalance_data() { testdb::addEngineRows(); }
    void longDocumentKeepsEachBalance()
    {
        TESTDB_OPEN(db);
        const QStringList items{QStringLiteral("00042"), QStringLiteral("00043"), QStringLiteral("00044")};
        for (const QString &item : items)
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand) VALUES (?, ?, 10)"), {Loc, item});
        QVector<StockMovement> lines;
        QVector<double> expected;
        QHash<QString, double> onHand;
        for (int n = 0; n < 2500; ++n) {
            // Every fifth line is a withdrawal, beginning with the first. The step of 0.5 is exact
            // in binary, so the expected balances gather no rounding error over 2500 lines.
            StockMovement m = move(n % 5 ? movement::Receipt : movement::Withdrawal, 0.5);
            // The remainders 0 to 6 map to the items 0, 1, 2, 0, 1, 2, 0, so the three balances
            // advance in turn and unevenly, and each has lines throughout the document.
            m.itemId = items[n % 7 % 3];
            lines << m;
            double &balance = onHand[m.itemId];
            // A new entry in the hash is 0, which marks an item seen for the first time and starts
            // it at the 10 stored above. This works only because no balance returns to 0 later:
            // four of five lines are receipts.
            if (balance == 0)
                balance = 10;
            balance += m.code.sign * m.quantity;
            expected << balance;
        }
        // The first line already shows the start: 10 - 0.5 = 9.5. A balance that began again at a
        // later statement would differ from the expected one at that line.
        QCOMPARE(runInTransaction(db, [&] { return postMovements(db, lines); }), expected);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard")).toInt(), 2500);
        const Rows written = db.query(QStringLiteral("SELECT ItemID, Balance FROM tbInvStockCard ORDER BY StockCardID"));
        for (int n = 0; n < written.size(); ++n) {
            QCOMPARE(written[n].text(QStringLiteral("ItemID")), lines[n].itemId);
            QCOMPARE(written[n].number(QStringLiteral("Balance")), expected[n]);
        }
        // There is no count, so cardBalance is the plain sum of the lines; the opening 10 was
        // inserted without a line and has to be added to match OnHand.
        for (const QString &item : items)
            QCOMPARE(cardBalance(db, Loc, item) + 10,
                     db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE ItemID = ?"), {item}).toDouble());
    }

    // Lines posted where they are stored give what the same lines given as
    // movements give: the same card and balances at two locations kept
    // alike, each line's values kept, rounding to the quantity scale, a
    // later count, an item not kept there; the stored lines come in the
    // reverse of their order (ord) and are posted in it. With an ADS line
    // among them (which the one set-based statement cannot post) they go
    // line by line, and nothing is posted twice.
    void storedLinesPostAsGiven_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("ads");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "set-based") << false;
            testdb::newEngineRow(engine, "an ADS line") << true;
        }
    }
    void storedLinesPostAsGiven()
    {
        QFETCH(bool, ads);
        TESTDB_OPEN(db);
        const QString given = Loc, stored = QStringLiteral("20"), counted = QStringLiteral("00043"),
                      notKept = QStringLiteral("00044");
        // Both locations start from the same rows, so that any difference found at the end comes
        // from the way of posting.
        for (const QString &loc : {given, stored}) {
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, ADSStock) VALUES (?, ?, 100, 1)"), {loc, Item});
            db.exec(QStringLiteral("INSERT INTO tbInvent (LocationID, ItemID, OnHand, LastInventoryCount) VALUES (?, ?, 5, ?)"),
                    {loc, counted, QDateTime::currentDateTime().addDays(1)});
        }
        // The quantity column holds six decimals, two more than a posted quantity keeps, so the
        // stored lines need rounding when they are posted.
        db.exec(QStringLiteral("CREATE TABLE tStoredLines (ord INTEGER, item TEXT, q NUMERIC(18,6), code TEXT, ads INTEGER, "
                               "lot TEXT, expiry {date}, netcost NUMERIC(18,4))"));
        struct Line {
            QString item;
            double quantity;
            MovementCode code;
            bool ads;
            QString lot;
        };
        // Among the six lines are a quantity to round, a lot with a quote in it, lines without a
        // lot, an item under a later count and an item not kept. The fifth line alone changes with
        // the ads flag.
        const QVector<Line> lines{{Item, 10, movement::Receipt, false, QStringLiteral("L1")},
                                  {counted, 7, movement::Receipt, false, QString()},
                                  {Item, 3.123456, movement::Withdrawal, false, QStringLiteral("a\"b")},
                                  {notKept, 2, movement::Withdrawal, false, QString()},
                                  {Item, 4, movement::Receipt, ads, QString()},
                                  {Item, 0.25, movement::Receipt, false, QStringLiteral("L2")}};
        QVector<StockMovement> moves;
        for (int n = 0; n < lines.size(); ++n) {
            const Line &l = lines[n];
            // ord falls from 10 to 5 while n rises, so the table holds the lines in the reverse of
            // the order they are to be posted in.
            db.exec(QStringLiteral("INSERT INTO tStoredLines (ord, item, q, code, ads, lot, expiry, netcost) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {10 - n, l.item, l.quantity, QLatin1String(l.code.code), l.ads ? 1 : 0, l.lot.isNull() ? QVariant() : l.lot,
                     QDate(2028, 6, 1).addDays(n), 1.5 + n});
            // The movements get their quantity rounded beforehand, 3.123456 to 3.1235, while the
            // table keeps the full value. The cards match only if posting stored lines rounds in
            // the same way.
            StockMovement m = move(l.code, roundToScale(l.quantity, QtyScale));
            m.itemId = l.item;
            m.adsStock = l.ads;
            m.lotNumber = l.lot;
            m.expiryDate = QDate(2028, 6, 1).addDays(n);
            m.netCost = 1.5 + n;
            m.rrRecordNumber = 31;
            moves << m;
        }
        // -ord turns 10..5 into -10..-5, so the first line sorts first again. The ORDER BY names
        // the table's own column and hands the rows over last line first, which shows that posting
        // goes by the ord column and not by the order of arrival. The arguments follow the
        // question marks: location, reference, user and record number.
        const StoredLines storedLines{
            QStringLiteral("SELECT -ord AS ord, CAST(? AS TEXT) AS loc, item, CAST(NULL AS {datetime}) AS at, q AS Quantity, "
                           "CAST(? AS TEXT) AS ref, code AS SummaryCode, netcost, expiry, CAST(? AS TEXT) AS userid, "
                           "CAST(NULL AS TEXT) AS target, CAST(? AS INTEGER) AS rr, CAST(NULL AS NUMERIC) AS amount, lot, "
                           "CAST(NULL AS INTEGER) AS packing, ads FROM tStoredLines ORDER BY tStoredLines.ord"),
            {stored, QStringLiteral("DOC-1"), QStringLiteral("U1"), 31}};
        // Both ways run in one transaction, and the balance rows of the stored lines are locked
        // before those lines are posted.
        runInTransaction(db, [&] {
            postMovements(db, moves);
            lockStockRows(db, storedLines);
            postStoredMovements(db, storedLines);
        });
        // Flattens the card of one location into texts, with a dash for Null so that a Null lot is
        // not taken for an empty one. The location is left out of the columns, as it is meant to
        // differ. TransDate has to stay the last column, because the last value is the one cut to
        // its date.
        const auto card = [&](const QString &loc) {
            QStringList written;
            for (const Row &r : db.query(QStringLiteral("SELECT ItemID, SummaryCode, Quantity, Balance, isADS, LotNumber, "
                                                        "Consumption_Date, NetCost, RefNum, UserID, RRecordNumber, TransDate "
                                                        "FROM tbInvStockCard WHERE LocationID = ? ORDER BY StockCardID"),
                                         {loc})) {
                QStringList values;
                for (int c = 0; c < r.columnCount(); ++c)
                    values << (r.value(c).isNull() ? QStringLiteral("-") : r.text(c));
                values.last() = values.last().left(10);  // the server's time, the same day
                written << values.join(QLatin1Char(' '));
            }
            return written;
        };
        QCOMPARE(card(stored), card(given));
        // Equal cards could both be wrong in the same way; the number of lines also rules out a
        // set-based attempt that was followed by the same lines one by one.
        QCOMPARE(card(stored).size(), lines.size());
        const auto held = [&](const QString &loc, const QString &item) {
            const Row r = db.queryRow(QStringLiteral("SELECT OnHand, ADSStock FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                                      {loc, item});
            return std::pair{r.number(QStringLiteral("OnHand")), r.number(QStringLiteral("ADSStock"))};
        };
        // 100 + 10 - 3.1235 (+ 4 when not ADS) + 0.25
        const std::pair<double, double> expected = ads ? std::pair{107.1265, 5.0} : std::pair{111.1265, 1.0};
        QCOMPARE(held(stored, Item), expected);
        QCOMPARE(held(stored, Item), held(given, Item));
        // The receipt of 7 waited on the count dated tomorrow, so this item still has its 5 at the
        // location of the stored lines.
        QCOMPARE(held(stored, counted), (std::pair{5.0, 0.0}));
    }

    void dayRangeIsHalfOpen_data() { testdb::addEngineRows(); }
    // The lines are inserted directly, not posted, since only their dates matter. A range that
    // runs from the start of the first day up to, but not including, the start of the day after
    // the last needs no latest time of day, so 23:59:59.500 is inside and the next midnight is
    // not.
    void dayRangeIsHalfOpen()
    {
        TESTDB_OPEN(db);
        const QDate day(2027, 1, 31);
        const QList<QDateTime> times = {QDateTime(day.addDays(-1), QTime(23, 59, 59)), QDateTime(day, QTime(0, 0)),
                                        QDateTime(day, QTime(12, 0)), QDateTime(day, QTime(23, 59, 59, 500)),
                                        QDateTime(day.addDays(1), QTime(0, 0))};
        for (const QDateTime &t : times)
            db.exec(QStringLiteral("INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, SummaryCode, Quantity, "
                                   "Consumption_Date) VALUES (?, ?, ?, 'WD', 1, ?)"),
                    {Loc, Item, t, t.date()});
        const DayRange r = dayRange(QStringLiteral("TransDate"), day, day);
        const Rows rows = db.query(QStringLiteral("SELECT TransDate FROM tbInvStockCard WHERE ") + r.sql
                                       + QStringLiteral(" ORDER BY TransDate"), r.args);
        // Three of the five: the last second of the day before and the midnight after fall
        // outside.
        QCOMPARE(rows.size(), 3);
        // The half second is cut when stored, not rounded up; rounding would have moved the line
        // to 00:00:00 of the next day and out of the range.
        QCOMPARE(rows.last().dateTime(QStringLiteral("TransDate")), QDateTime(day, QTime(23, 59, 59)));  // whole second
        // Two days, on a date column.
        const DayRange dates = dayRange(QStringLiteral("Consumption_Date"), day.addDays(-1), day);
        // One line of 30 January and three of the 31st make 4. On a column without a time the line
        // of 1 February must stay out as well, although its value equals the upper end of the
        // range.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE ") + dates.sql, dates.args).toInt(), 4);
        // One type per kind of column, one text for each.
        const Row line = db.queryRow(QStringLiteral("SELECT TransDate, Consumption_Date FROM tbInvStockCard WHERE ")
                                         + r.sql + QStringLiteral(" ORDER BY TransDate"), r.args);
        // The type has to come from the kind of column: a date column gives a QDate, not a
        // QDateTime at midnight, and its text has no time. The first row in this order is the line
        // at midnight, whose text still shows 00:00:00.
        QCOMPARE(line.value(QStringLiteral("TransDate")).typeId(), int(QMetaType::QDateTime));
        QCOMPARE(line.value(QStringLiteral("Consumption_Date")).typeId(), int(QMetaType::QDate));
        QCOMPARE(line.text(QStringLiteral("TransDate")), QStringLiteral("2027-01-31 00:00:00"));
        QCOMPARE(line.text(QStringLiteral("Consumption_Date")), QStringLiteral("2027-01-31"));
    }

    void serverTimeAndDayArithmetic_data() { testdb::addEngineRows(); }
    void serverTimeAndDayArithmetic()
    {
        TESTDB_OPEN(db);
        // The words in braces are replaced by each engine's own expression. Asking for the time
        // twice in one statement shows that it does not move on between two columns.
        const Row r = db.queryRow(QStringLiteral("SELECT {now} AS A, {today} AS T, {now} AS B"));
        const QDateTime a = r.dateTime(QStringLiteral("A"));
        QCOMPARE(r.dateTime(QStringLiteral("B")), a);  // one time per statement
        QCOMPARE(a.time().msec(), 0);
        QCOMPARE(r.date(QStringLiteral("T")), a.date());
        QVERIFY(qAbs(a.secsTo(QDateTime::currentDateTime())) < 120);
        // Whole days only: a fraction is cut, the same way on both engines.
        const QString plus = db.addDays(QStringLiteral("?"), QStringLiteral("?"));
        // The cut is towards zero: 2.7 counts as 2 days and gives 2 February, -2.7 counts as -2
        // and gives 29 January. Rounding, or cutting downwards, would give the 28th for the
        // latter.
        for (const auto &[days, expected] : {std::pair{2.7, QDate(2027, 2, 2)}, std::pair{-2.7, QDate(2027, 1, 29)},
                                             std::pair{1.0, QDate(2027, 2, 1)}})
            QCOMPARE(db.queryRow(QStringLiteral("SELECT %1 AS D").arg(plus), {QDate(2027, 1, 31), days}).date(QStringLiteral("D")),
                     expected);
        // The form with a fixed number of days, on a value with a time: the time does not carry
        // the result a day too far, so one day after 31 January 23:59:59 is 1 February.
        QCOMPARE(db.queryRow(QStringLiteral("SELECT %1 AS D").arg(db.addDays(QStringLiteral("?"), 1)),
                             {QDateTime(QDate(2027, 1, 31), QTime(23, 59, 59))}).date(QStringLiteral("D")),
                 QDate(2027, 2, 1));
    }
};

INV_DB_TEST_MAIN(TestStockMovement)
#include "tst_stockmovement.moc"
