// The stock card's balance rule, the balance update of an item's lines and
// the recompute of a location's OnHand from the cards.
#include "common/cardfixture.h"
#include "common/concurrent.h"
#include "common/refusal.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/cardbalances.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "stock/stockcard.h"

#include <QRandomGenerator>
#include <QTest>

using namespace inv;
using cardfixture::Item;
using cardfixture::Loc;

namespace {

const QDateTime T0(QDate(2026, 5, 4), QTime(9, 0, 0));

// "CODE quantity [=balance] [ads] [acct] @seconds" a line, lines separated
// by ";", written in the order given.
void writeCard(Db &db, const QString &card)
{
    for (const QString &spec : card.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList w = spec.simplified().split(QLatin1Char(' '));
        cardfixture::Line l;
        const QByteArray code = w[0].toLatin1();
        l.code = code.constData();
        l.quantity = w[1].toDouble();
        for (const QString &word : w.mid(2)) {
            if (word.startsWith(QLatin1Char('=')))
                l.balance = word.mid(1).toDouble();
            else if (word.startsWith(QLatin1Char('@')))
                l.at = T0.addSecs(word.mid(1).toInt());
            else if (word == QLatin1String("ads"))
                l.ads = true;
            else if (word == QLatin1String("acct"))
                l.account = QStringLiteral("A-77");
        }
        cardfixture::line(db, l);
    }
}

// Each line's Balance as stored, in card order.
QList<double> storedBalances(Db &db, const QString &item = Item)
{
    QList<double> b;
    for (const Row &r : db.query(QStringLiteral("SELECT Balance FROM tbInvStockCard WHERE LocationID = ? AND ItemID = ? "
                                                "ORDER BY TransDate, StockCardID"),
                                 {Loc, item}))
        b << r.number(0);
    return b;
}

double onHand(Db &db, const QString &item, const QString &loc = Loc)
{
    return db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {loc, item}).toDouble();
}

StockMovement movementOf(const MovementCode &code, double quantity, const QDateTime &at = {}, const QString &item = Item,
                         const QString &loc = Loc)
{
    StockMovement m;
    m.locationId = loc;
    m.itemId = item;
    m.code = code;
    m.quantity = quantity;
    m.transDate = at;
    m.refNum = QStringLiteral("R-1");
    m.userId = cardfixture::Clerk;
    return m;
}

}  // namespace

class TestBalances : public QObject {
    Q_OBJECT
private slots:
    // The rule line by line, then the update: every line's Balance becomes
    // its running balance, the last is cardBalance, and a second update
    // changes nothing. The recompute gives OnHand the last running balance
    // (the neighbour its own, the item without lines 0).
    void runningBalance_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QList<double>>("balances");  // in card order
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "count mid-period")
                << "PU 10 @0; WD 3 @60; AD 50 =50 @120; PH 4 @180; RT 2 @240" << QList<double>{10, 7, 50, 46, 48};
            testdb::newEngineRow(e, "postings in the count's second, before and after")
                << "PU 5 @0; AD 90 =90 @0; PU 7 @0; WD 2 @1" << QList<double>{5, 90, 97, 95};
            testdb::newEngineRow(e, "count dated back before later lines")
                << "PU 10 @600; WD 3 @700; AD 20 =20 @60" << QList<double>{20, 30, 27};
            testdb::newEngineRow(e, "two counts of one date")
                << "AD 40 =40 @60; AD 45 =45 @60; PU 5 @61" << QList<double>{40, 45, 50};
            testdb::newEngineRow(e, "credit memo sets its balance, not its quantity")
                << "PU 10 @0; CM 3 =8 @60; CS 2 @120" << QList<double>{10, 8, 6};
            testdb::newEngineRow(e, "unknown code adds nothing, a return subtracts")
                << "PU 10 @0; XX 5 @60; RS 4 @120" << QList<double>{10, 10, 6};
            testdb::newEngineRow(e, "ADS lines leave the balance alone")
                << "PU 10 @0; PU 12 ads @60; RS 2 ads @90; WD 3 @120" << QList<double>{10, 10, 10, 7};
            testdb::newEngineRow(e, "sales and their credit memos")
                << "PU 20 @0; PH 3 acct @60; CS 2 @120; PC 1 acct @180; CC 1 @240" << QList<double>{20, 17, 15, 16, 17};
            testdb::newEngineRow(e, "correction reverses its line")
                << "PU 10 @0; PU -4 @60; WD -1 @120" << QList<double>{10, 6, 7};
        }
    }
    void runningBalance()
    {
        QFETCH(QString, card);
        QFETCH(QList<double>, balances);
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        writeCard(db, card);
        // A neighbour's lines change nothing of this card.
        writeCard(db, QStringLiteral("AD 999 =999 @30"));
        db.exec(QStringLiteral("UPDATE tbInvStockCard SET ItemID = ? WHERE Quantity = 999"), {cardfixture::OtherItem});

        QList<double> running;
        QList<QDateTime> dates;
        QList<bool> records;  // the line records a balance
        for (const Row &r : db.query(runningBalanceSql(QStringLiteral("S.LocationID = ? AND S.ItemID = ?"))
                                         + QStringLiteral(" ORDER BY TransDate, StockCardID"),
                                     {Loc, Item})) {
            running << r.number(QStringLiteral("RunningBalance"));
            dates << r.dateTime(QStringLiteral("TransDate"));
            const QString code = r.text(QStringLiteral("SummaryCode"));
            records << (code == QLatin1String(movement::Count.code) || code == QLatin1String(movement::CreditMemo.code));
        }
        QCOMPARE(running, balances);
        QCOMPARE(cardBalance(db, Loc, Item), balances.last());
        // What the recording lines of a stretch changed, telescoped, is the
        // sum of each one's balance less the running balance before it: for
        // stretches starting before, inside and after the card's lines,
        // given the stretch's own sum as the summary gives it.
        const QString changes = QStringLiteral("SELECT ") + balanceChangesGivenSql(QStringLiteral("P.Signed"))
                                + QStringLiteral(" FROM (SELECT SUM(%1) AS Signed FROM tbInvStockCard S WHERE S.LocationID = ? "
                                                 "AND S.ItemID = ? AND S.TransDate >= ? AND S.TransDate < ?) P")
                                      .arg(balanceQuantitySql(QStringLiteral("S")))
                                + balanceChangesJoinsSql();
        for (const int fromSecond : {-1, 30, 61, 100, 130, 700}) {
            const QDateTime from = T0.addSecs(fromSecond), to = T0.addSecs(fromSecond < 100 ? 200 : 3600);
            double changed = 0;
            for (int i = 0; i < running.size(); ++i)
                if (records[i] && dates[i] >= from && dates[i] < to)
                    changed += running[i] - (i ? running[i - 1] : 0);
            QCOMPARE(db.scalar(changes, {from, to, Loc, Item, from, to, Loc, Item, from, to, Loc, Item, from, Loc, Item, from})
                         .toDouble(),
                     changed);
        }

        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 12345"));
        QCOMPARE(stock::recomputeBalance(db, Loc), 3);
        QCOMPARE(onHand(db, Item), balances.last());
        QCOMPARE(onHand(db, cardfixture::OtherItem), 999.0);
        QCOMPARE(onHand(db, cardfixture::Quiet), 0.0);
        QCOMPARE(onHand(db, Item, cardfixture::OtherLoc), 12345.0);

        QVERIFY(stock::updateBalance(db, Item, Loc) > 0);
        QCOMPARE(storedBalances(db), balances);
        QCOMPARE(stock::updateBalance(db, Item, Loc), 0);
        QCOMPARE(storedBalances(db, cardfixture::OtherItem), QList<double>{999});
    }

    // The procedure takes the item first; a card posted through the service
    // in date order already holds its running balances.
    void updateThroughTheProcedure_data() { testdb::addEngineRows(); }
    void updateThroughTheProcedure()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        runInTransaction(db, [&] {
            postMovement(db, movementOf(movement::Receipt, 30, T0));
            postMovement(db, movementOf(movement::Withdrawal, 4, T0.addSecs(60)));
            postMovement(db, movementOf(movement::Count, 20, T0.addSecs(120)));
            postMovement(db, movementOf(movement::TransferIn, 6, T0.addSecs(180)));
        });
        const QList<double> posted = storedBalances(db);
        QCOMPARE(posted, (QList<double>{30, 26, 20, 26}));
        QCOMPARE(stock::updateBalance(db, Item, Loc), 0);
        const QString damage = QStringLiteral("UPDATE tbInvStockCard SET Balance = NULL WHERE SummaryCode <> 'AD'");
        db.exec(damage);
        callProcedure(db, QStringLiteral("sp_Inv_UpdateBalance"), {Item, Loc});
        QCOMPARE(storedBalances(db), posted);
        // Location first is another item: nothing of this one changes.
        db.exec(damage);
        callProcedure(db, QStringLiteral("sp_Inv_UpdateBalance"), {Loc, Item});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE Balance IS NULL")).toInt(), 3);
    }

    // Random postings through the service, of every code, with counts dated
    // back, in the same second and later today, credit memos, ADS lines and
    // corrections: OnHand is the card's balance everywhere, and the
    // recompute finds nothing to change; a damaged OnHand is restored, an
    // item without lines gets 0, and the other location is left alone.
    void recomputeAfterRandomPostings_data() { testdb::addEngineRows(); }
    void recomputeAfterRandomPostings()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        QRandomGenerator random(54);
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime second(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
        const QString items[] = {Item, cardfixture::OtherItem};
        for (int i = 0; i < 120; ++i) {
            const MovementCode &code = movement::All[random.bounded(int(std::size(movement::All)))];
            const QString item = items[random.bounded(2)];
            const double quantity = random.bounded(1, 40) * (random.bounded(10) == 0 ? -1 : 1);
            QDateTime at;
            switch (random.bounded(4)) {
            case 0: at = second.addSecs(-3600 * random.bounded(1, 72)); break;   // dated back
            case 1: at = second; break;                                          // the same second
            case 2: at = code.sign == 0 ? second.addSecs(600) : QDateTime(); break;  // a count later today
            default: break;                                                      // the server's time
            }
            StockMovement m = movementOf(code, code.sign == 0 ? std::abs(quantity) : quantity, at, item);
            m.adsStock = code.sign > 0 && random.bounded(6) == 0;
            runInTransaction(db, [&] { postMovement(db, m); });
        }
        stockcards::verifyBalancesMatchCards(db, Loc);
        QCOMPARE(stock::recomputeBalance(db, Loc), 0);

        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 12345 WHERE LocationID = ?"), {Loc});
        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 777 WHERE LocationID = ?"), {cardfixture::OtherLoc});
        callProcedure(db, QStringLiteral("sp_Inv_RecomputeBalance"), {Loc});
        stockcards::verifyBalancesMatchCards(db, Loc);
        QCOMPARE(onHand(db, cardfixture::Quiet), 0.0);
        QCOMPARE(onHand(db, Item, cardfixture::OtherLoc), 777.0);
    }

    // A recompute whose write is refused leaves every OnHand as it was and
    // gives the database's text.
    void failedRecomputeChangesNothing_data() { testdb::addEngineRows(); }
    void failedRecomputeChangesNothing()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        writeCard(db, QStringLiteral("PU 10 @0; WD 3 @60"));
        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 50 WHERE LocationID = ?"), {Loc});
        refusal::refuse(db, QStringLiteral("tbInvent"), QStringLiteral("UPDATE OF OnHand"), QStringLiteral("balances locked"));
        try {
            stock::recomputeBalance(db, Loc);
            QFAIL("the recompute must fail");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(QLatin1String("balances locked")), qPrintable(e.description()));
        }
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvent WHERE LocationID = ? AND OnHand = 50"), {Loc}).toInt(),
                 3);
    }

    // Recomputes of the location while other workstations post to its items
    // in both orders: no deadlock, nothing lost, OnHand equals the cards.
    void recomputeWhilePosting_data() { testdb::addEngineRows(); }
    void recomputeWhilePosting()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        writeCard(db, QStringLiteral("PU 50 @0; AD 40 =40 @60"));
        stock::recomputeBalance(db, Loc);
        const QStringList errors = testconcurrent::runAtOnce(4, [&](int n) {
            Db mine = Db::open(db.spec());
            for (int round = 0; round < 10; ++round) {
                if (n % 2 == 0) {
                    stock::recomputeBalance(mine, Loc);
                    continue;
                }
                QVector<StockMovement> lines{movementOf(movement::Receipt, 3, {}, Item),
                                             movementOf(movement::Withdrawal, 1, {}, cardfixture::OtherItem),
                                             movementOf(movement::Receipt, 2, {}, cardfixture::Quiet)};
                if (n == 3)
                    std::reverse(lines.begin(), lines.end());
                runInTransaction(mine, [&] { postMovements(mine, lines); });
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        QCOMPARE(onHand(db, Item), 40.0 + 2 * 10 * 3);
        QCOMPARE(onHand(db, cardfixture::OtherItem), -20.0);
        QCOMPARE(onHand(db, cardfixture::Quiet), 40.0);
        stockcards::verifyBalancesMatchCards(db, Loc);
    }

    // The items of a location to update, by code, with the four columns the
    // update reads.
    void itemsOfALocation_data() { testdb::addEngineRows(); }
    void itemsOfALocation()
    {
        TESTDB_OPEN(db);
        cardfixture::seed(db);
        const Rows rows = callProcedure(db, QStringLiteral("sp_Inv_List_ItemsAndLocation_PerLocation"), {Loc});
        QStringList seen;
        for (const Row &r : rows)
            seen << QStringList{r.text(QStringLiteral("Location")), r.text(QStringLiteral("Description")),
                                r.text(QStringLiteral("Code")), r.text(QStringLiteral("LocationID"))}
                        .join(QLatin1Char('|'));
        QCOMPARE(seen, (QStringList{"PHARMACY|PARACETAMOL 500MG|00042|19", "PHARMACY|AMOXICILLIN 500MG|00043|19",
                                    "PHARMACY|GAUZE 500MG|00044|19"}));
        QVERIFY(stock::itemsAtLocation(db, QStringLiteral("99")).isEmpty());
    }
};

INV_DB_TEST_MAIN(TestBalances)
#include "tst_balances.moc"
