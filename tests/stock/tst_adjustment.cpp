// Counts, credit-memo adjustments and item-to-item conversions, on both
// engines: the adjustment row, the balance, the stock-card line and the user
// log agree, and a failure anywhere keeps nothing.

#include "common/cardfixture.h"
#include "common/concurrent.h"
#include "common/killedworkstation.h"
#include "common/refusal.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "stock/adjustment.h"

#include <limits>

using namespace inv;
using cardfixture::Item;
using cardfixture::Loc;
using cardfixture::OtherItem;
using cardfixture::OtherLoc;
using cardfixture::Quiet;

namespace {

const QDateTime D(QDate(2026, 3, 10), QTime(10, 0, 0));
const QString User = QStringLiteral("E100");

void post(Db &db, const MovementCode &code, double quantity, const QDateTime &at, const QString &item = Item,
          const QString &location = Loc)
{
    runInTransaction(db, [&] {
        StockMovement m;
        m.locationId = location;
        m.itemId = item;
        m.code = code;
        m.quantity = quantity;
        m.transDate = at;
        m.refNum = QStringLiteral("OLD");
        m.userId = User;
        postMovement(db, m);
    });
}

// Two locations, three items; the item opens with 40 counted two days
// before D, its neighbours with lines of their own.
void seed(Db &db)
{
    cardfixture::seed(db);
    testdb::giveLocations(db, User, {Loc, OtherLoc});
    post(db, movement::Count, 40, D.addDays(-2));
    post(db, movement::Count, 15, D.addDays(-2), OtherItem);
    post(db, movement::Receipt, 9, D.addDays(-1), Item, OtherLoc);
    db.exec(QStringLiteral("UPDATE tbInvent SET ExpiryDate = ? WHERE ItemID = ?"), {QDate(2027, 1, 31), OtherItem});
    // The item converts into its neighbour at the location (a box into tablets).
    db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"), {OtherItem, Loc, Item});
}

Row itemRow(Db &db, const QString &item = Item, const QString &location = Loc)
{
    return db.queryRow(QStringLiteral("SELECT OnHand, ManualCount, LastInventoryCount, ExpiryDate FROM tbInvent "
                                      "WHERE LocationID = ? AND ItemID = ?"),
                       {location, item});
}

stock::Count countOf(double counted, const QDateTime &at)
{
    stock::Count c;
    c.locationId = Loc + QStringLiteral(" ");  // trimmed everywhere
    c.itemId = QStringLiteral(" ") + Item;
    c.documentNo = QStringLiteral("PC-7 ");
    c.purpose = QStringLiteral("EXPIRED STOCK");
    c.userId = User;
    c.transDate = at;
    c.expiry = QDate(2028, 6, 30);
    c.counted = counted;
    c.shownOnHand = 45;
    return c;
}

stock::CreditMemoAdjustment creditMemoOf(double returned, const QDateTime &at)
{
    stock::CreditMemoAdjustment m;
    m.locationId = Loc;
    m.itemId = Item;
    m.creditMemoNo = QStringLiteral(" CM-88");
    m.userId = User;
    m.transDate = at;
    m.returned = returned;
    return m;
}

// Figures that nothing of this item at this location may change.
void verifyNeighbours(Db &db)
{
    QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0);
    QCOMPARE(itemRow(db, OtherItem).date(QStringLiteral("ExpiryDate")), QDate(2027, 1, 31));
    QCOMPARE(itemRow(db, Item, OtherLoc).number(QStringLiteral("OnHand")), 9.0);
    stockcards::verifyBalancesMatchCards(db, Loc);
    stockcards::verifyBalancesMatchCards(db, OtherLoc);
}

// A transfer posted now: 3 of the item sent to the other location.
void sendThree(Db &db, const QString &refNum = {})
{
    runInTransaction(db, [&] {
        StockMovement out;
        out.locationId = Loc;
        out.itemId = Item;
        out.code = movement::Withdrawal;
        out.quantity = 3;
        out.targetLocationId = OtherLoc;
        out.refNum = refNum;
        out.userId = User;
        StockMovement in = out;
        in.locationId = OtherLoc;
        in.code = movement::TransferIn;
        in.targetLocationId = Loc;
        postMovements(db, {out, in});
    });
}

int rowsOf(Db &db, const QString &table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

}  // namespace

class TestAdjustment : public QObject {
    Q_OBJECT
private slots:
    // A count of 50 at D on the item's card, in the situations of the count
    // rule. `setup` names the lines posted before the count.
    void countRule_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<double>("oldBalance");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("manualCount");
        QTest::addColumn<QDateTime>("lastCount");
        for (const QString &engine : testdb::engines()) {
            // 40 + 10 + 2 - 3 - 4 after D; the count replaces the 40.
            testdb::newEngineRow(engine, "lines after D") << "after" << 45.0 << 55.0 << 50.0 << D;
            testdb::newEngineRow(engine, "before a later count") << "later count" << 37.0 << 37.0 << 30.0 << D.addSecs(7200);
            testdb::newEngineRow(engine, "at the recorded date") << "count at D" << 35.0 << 55.0 << 50.0 << D;
            testdb::newEngineRow(engine, "never counted") << "never" << 38.0 << 55.0 << 50.0 << D;
            testdb::newEngineRow(engine, "posting in its second, before it") << "same second before" << 45.0 << 50.0 << 50.0 << D;
            testdb::newEngineRow(engine, "posting in its second, after it") << "same second after" << 47.0 << 57.0 << 50.0 << D;
        }
    }
    void countRule()
    {
        QFETCH(QString, setup);
        QFETCH(double, oldBalance);
        QFETCH(double, onHand);
        QFETCH(double, manualCount);
        QFETCH(QDateTime, lastCount);
        TESTDB_OPEN(db);
        seed(db);
        auto afterD = [&] {
            post(db, movement::Receipt, 10, D.addSecs(60));
            post(db, movement::TransferIn, 2, D.addSecs(120));
            post(db, movement::Withdrawal, 3, D.addSecs(180));
            post(db, movement::SalePH, 4, D.addSecs(240));
        };
        auto restart = [&] {
            db.exec(QStringLiteral("DELETE FROM tbInvStockCard WHERE ItemID = ? AND LocationID = ?"), {Item, Loc});
            db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 0, LastInventoryCount = NULL WHERE ItemID = ? AND LocationID = ?"),
                    {Item, Loc});
        };
        if (setup == QLatin1String("never")) {
            restart();
            post(db, movement::Receipt, 33, D.addDays(-3));
        }
        if (setup == QLatin1String("count at D")) {
            restart();
            post(db, movement::Count, 30, D);
        }
        if (setup == QLatin1String("after") || setup == QLatin1String("never") || setup == QLatin1String("count at D"))
            afterD();
        if (setup == QLatin1String("later count")) {
            post(db, movement::Receipt, 10, D.addSecs(60));
            post(db, movement::Count, 30, D.addSecs(7200));
            post(db, movement::Receipt, 7, D.addSecs(9000));
        }
        if (setup == QLatin1String("same second before"))
            post(db, movement::Receipt, 5, D);
        if (setup == QLatin1String("same second after"))
            post(db, movement::Receipt, 7, D.addSecs(-60));
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), oldBalance);

        const stock::AdjustmentResult r = stock::saveCount(db, countOf(50, D));
        if (setup == QLatin1String("same second after"))
            post(db, movement::Receipt, 7, D);  // after the count, in its second: counts
        QCOMPARE(r.oldBalance, oldBalance);
        QCOMPARE(r.newBalance, 50.0);
        const Row item = itemRow(db);
        QCOMPARE(item.number(QStringLiteral("OnHand")), onHand);
        QCOMPARE(item.number(QStringLiteral("ManualCount")), manualCount);
        QCOMPARE(item.dateTime(QStringLiteral("LastInventoryCount")), lastCount);
        QCOMPARE(item.date(QStringLiteral("ExpiryDate")), QDate(2028, 6, 30));  // a stale count's too

        const Row adj = db.queryRow(QStringLiteral("SELECT * FROM tbInvAdjustment"));
        QCOMPARE(adj.text(QStringLiteral("LocationID")), Loc);
        QCOMPARE(adj.text(QStringLiteral("ItemID")), Item);
        QCOMPARE(adj.text(QStringLiteral("TransNum")), QStringLiteral("PC-7"));
        QCOMPARE(adj.dateTime(QStringLiteral("TransDate")), D);
        QCOMPARE(adj.number(QStringLiteral("OldBalance")), oldBalance);
        QCOMPARE(adj.number(QStringLiteral("NewBalance")), 50.0);
        QCOMPARE(adj.number(QStringLiteral("AverageCost")), 2.5);
        QCOMPARE(adj.text(QStringLiteral("Purpose")), QStringLiteral("EXPIRED STOCK"));
        QCOMPARE(adj.date(QStringLiteral("ExpiryDate")), QDate(2028, 6, 30));
        QVERIFY(qAbs(adj.dateTime(QStringLiteral("CorrectionDate")).secsTo(QDateTime::currentDateTime())) < 120);

        const Row line = db.queryRow(QStringLiteral("SELECT * FROM tbInvStockCard WHERE SummaryCode = 'AD' AND RefNum = 'PC-7'"));
        QCOMPARE(line.text(QStringLiteral("LocationID")), Loc);
        QCOMPARE(line.number(QStringLiteral("Quantity")), 50.0);
        QCOMPARE(line.number(QStringLiteral("Balance")), 50.0);
        QCOMPARE(line.dateTime(QStringLiteral("TransDate")), D);
        QCOMPARE(line.date(QStringLiteral("Consumption_Date")), QDate(2028, 6, 30));
        QVERIFY(line.isNull(QStringLiteral("NetCost")));
        QCOMPARE(db.scalar(QStringLiteral("SELECT LogText FROM tbInvUserLog")).toString(),
                 QStringLiteral("Update Physical Count From 45 to 50 Product Code:00042"));
        QCOMPARE(cardBalance(db, Loc, Item), onHand);
        verifyNeighbours(db);
    }

    // Returned quantity 5 at D; `setup` as above.
    void creditMemo_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<double>("returned");
        QTest::addColumn<double>("oldBalance");
        QTest::addColumn<double>("newBalance");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("manualCount");
        QTest::addColumn<QDateTime>("lastCount");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "5 on 20") << "20" << 5.0 << 20.0 << 25.0 << 25.0 << 25.0 << D;
            testdb::newEngineRow(engine, "0 keeps the on hand") << "20" << 0.0 << 20.0 << 20.0 << 20.0 << 20.0 << D;
            // 20 at D, then +10 -3: the balance at D is 20, the new one 25.
            testdb::newEngineRow(engine, "lines after D") << "after" << 5.0 << 27.0 << 25.0 << 32.0 << 25.0 << D;
            // A receipt posted at the server's time after the search: once.
            testdb::newEngineRow(engine, "a posting since the search") << "since" << 5.0 << 26.0 << 25.0 << 31.0 << 25.0 << D;
            // A count of 30 recorded after D keeps the balance.
            testdb::newEngineRow(engine, "a later count recorded") << "later count" << 5.0 << 30.0 << 35.0 << 30.0 << 30.0
                                                                   << D.addSecs(3600);
        }
    }
    void creditMemo()
    {
        QFETCH(QString, setup);
        QFETCH(double, returned);
        QFETCH(double, oldBalance);
        QFETCH(double, newBalance);
        QFETCH(double, onHand);
        QFETCH(double, manualCount);
        QFETCH(QDateTime, lastCount);
        TESTDB_OPEN(db);
        seed(db);
        post(db, movement::Count, 20, D.addDays(-1));
        if (setup == QLatin1String("after")) {
            post(db, movement::Receipt, 10, D.addSecs(60));
            post(db, movement::Withdrawal, 3, D.addSecs(120));
        }
        if (setup == QLatin1String("since"))
            post(db, movement::Receipt, 6, {});
        if (setup == QLatin1String("later count"))
            post(db, movement::Count, 30, D.addSecs(3600));

        stock::CreditMemoAdjustment m = creditMemoOf(returned, D);
        m.expiry = QDate(2029, 2, 28);
        const stock::AdjustmentResult r = stock::saveCreditMemo(db, m);
        QCOMPARE(r.oldBalance, oldBalance);
        QCOMPARE(r.newBalance, newBalance);
        QCOMPARE(r.onHand, onHand);
        const Row item = itemRow(db);
        QCOMPARE(item.number(QStringLiteral("OnHand")), onHand);
        QCOMPARE(item.number(QStringLiteral("ManualCount")), manualCount);
        QCOMPARE(item.dateTime(QStringLiteral("LastInventoryCount")), lastCount);
        QCOMPARE(item.date(QStringLiteral("ExpiryDate")), QDate(2029, 2, 28));
        const Row adj = db.queryRow(QStringLiteral("SELECT * FROM tbInvAdjustment"));
        QCOMPARE(adj.text(QStringLiteral("TransNum")), QStringLiteral("CM-88"));
        QCOMPARE(adj.number(QStringLiteral("OldBalance")), oldBalance);
        QCOMPARE(adj.number(QStringLiteral("NewBalance")), newBalance);
        QCOMPARE(adj.number(QStringLiteral("AverageCost")), 2.5);
        QVERIFY(adj.isNull(QStringLiteral("Purpose")));
        const Row line = db.queryRow(QStringLiteral("SELECT * FROM tbInvStockCard WHERE SummaryCode = 'CM'"));
        QCOMPARE(line.number(QStringLiteral("Quantity")), returned);
        QCOMPARE(line.number(QStringLiteral("Balance")), newBalance);
        QCOMPARE(line.number(QStringLiteral("NetCost")), 2.5);
        QCOMPARE(line.text(QStringLiteral("RefNum")), QStringLiteral("CM-88"));
        QCOMPARE(line.date(QStringLiteral("Consumption_Date")), QDate(2029, 2, 28));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvUserLog")), 0);
        QCOMPARE(cardBalance(db, Loc, Item), onHand);
        verifyNeighbours(db);
    }

    // Refused before anything is written: an empty credit memo number, an
    // item not kept at the location (the location changed after the search).
    void refusals_data() { testdb::addEngineRows(); }
    void refusals()
    {
        TESTDB_OPEN(db);
        seed(db);
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        auto refusedWith = [&](const std::function<void()> &save, const QString &text) {
            try {
                save();
                QFAIL("the save must be refused");
            } catch (const AppError &e) {
                QCOMPARE(e.description(), text);
            }
        };
        stock::CreditMemoAdjustment noNumber = creditMemoOf(5, D);
        noNumber.creditMemoNo = QStringLiteral("  ");
        refusedWith([&] { stock::saveCreditMemo(db, noNumber); }, QStringLiteral("Pls supply Credit Memo #..."));
        stock::Count elsewhere = countOf(50, D);
        elsewhere.itemId = OtherItem;
        elsewhere.locationId = OtherLoc;  // not kept there
        refusedWith([&] { stock::saveCount(db, elsewhere); }, QStringLiteral("Invalid Product code..."));
        stock::CreditMemoAdjustment cmElsewhere = creditMemoOf(5, D);
        cmElsewhere.itemId = OtherItem;
        cmElsewhere.locationId = OtherLoc;
        refusedWith([&] { stock::saveCreditMemo(db, cmElsewhere); }, QStringLiteral("Invalid Product code..."));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvAdjustment")), 0);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvUserLog")), 0);
        verifyNeighbours(db);
    }

    // Values refused by the services themselves, whoever calls them: a date
    // after the server's day (`when`: "tomorrow" by the server's clock,
    // "9999" 9999-12-31, "none" no date, "" D), a negative, fractional or
    // not-a-number quantity, a conversion that is not from the item into
    // its transfer code. Nothing is written, and a refused future count does not freeze
    // the item: a receipt after it still moves the balance.
    void refusedValues_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("when");
        QTest::addColumn<double>("quantity");  // counted, returned, or both of a conversion's (out, then 10 times in)
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QString notNumber = QStringLiteral("The value is not a number that can be stored (NaN).");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "count tomorrow") << "count" << "tomorrow" << 50.0 << "" << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "count 9999-12-31") << "count" << "9999" << 50.0 << "" << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "count without date") << "count" << "none" << 50.0 << "" << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "count -5") << "count" << "" << -5.0 << "" << "Manual Count cannot be negative.";
            testdb::newEngineRow(engine, "count NaN") << "count" << "" << nan << "" << notNumber;
            // A count is whole pieces, as the entry makes it: 0.00001 is not stored as 0.
            testdb::newEngineRow(engine, "count 0.00001") << "count" << "" << 0.00001 << "" << "Invalid Quantity...";
            testdb::newEngineRow(engine, "count 49.5") << "count" << "" << 49.5 << "" << "Invalid Quantity...";
            testdb::newEngineRow(engine, "credit memo tomorrow") << "credit memo" << "tomorrow" << 5.0 << ""
                                                                 << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "credit memo 9999-12-31") << "credit memo" << "9999" << 5.0 << ""
                                                                   << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "credit memo -5") << "credit memo" << "" << -5.0 << ""
                                                           << "Quantity Returned cannot be negative.";
            testdb::newEngineRow(engine, "credit memo NaN") << "credit memo" << "" << nan << "" << notNumber;
            testdb::newEngineRow(engine, "credit memo 0.00001") << "credit memo" << "" << 0.00001 << ""
                                                                << "Invalid Quantity...";
            testdb::newEngineRow(engine, "conversion tomorrow") << "conversion" << "tomorrow" << 2.0 << OtherItem
                                                                << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "conversion 9999-12-31") << "conversion" << "9999" << 2.0 << OtherItem
                                                                  << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "conversion -5") << "conversion" << "" << -5.0 << OtherItem
                                                          << "Quantity to transfer must be greater than 0.";
            testdb::newEngineRow(engine, "conversion of 0") << "conversion" << "" << 0.0 << OtherItem
                                                            << "Quantity to transfer must be greater than 0.";
            testdb::newEngineRow(engine, "conversion backwards") << "conversion" << "" << 2.0 << "backwards"
                                                                 << "No receiving item to transfer.";
            testdb::newEngineRow(engine, "conversion into another item")
                << "conversion" << "" << 2.0 << Quiet << "Item 00042 converts only into its transfer code 00043, not into 00044.";
        }
    }
    void refusedValues()
    {
        QFETCH(QString, save);
        QFETCH(QString, when);
        QFETCH(double, quantity);
        QFETCH(QString, target);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        seed(db);
        const QDate serverToday = toDateTime(db.scalar(QStringLiteral("SELECT {today}"))).date();
        QVERIFY(serverToday.isValid());
        QDateTime at = D;
        if (when == QLatin1String("tomorrow"))
            at = QDateTime(serverToday.addDays(1), QTime(0, 0));
        else if (when == QLatin1String("9999"))
            at = QDateTime(QDate(9999, 12, 31), QTime(0, 0));
        else if (when == QLatin1String("none"))
            at = QDateTime();
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        try {
            if (save == QLatin1String("count"))
                stock::saveCount(db, countOf(quantity, at));
            else if (save == QLatin1String("credit memo"))
                stock::saveCreditMemo(db, creditMemoOf(quantity, at));
            else if (target == QLatin1String("backwards"))
                stock::convertItem(db, {OtherItem, Item, Loc, QStringLiteral("IT-9"), User, at, 20, 2, 4, 2.5});
            else
                stock::convertItem(db, {Item, target, Loc, QStringLiteral("IT-9"), User, at, quantity, 10 * quantity, 2.5, 4});
            QFAIL("the save must be refused");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvAdjustment")), 0);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvUserLog")), 0);
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0);
        QCOMPARE(itemRow(db).dateTime(QStringLiteral("LastInventoryCount")), D.addDays(-2));
        QCOMPARE(itemRow(db, Quiet).number(QStringLiteral("OnHand")), 0.0);
        verifyNeighbours(db);
        // A receipt of 10 now, after the refused save, is counted.
        post(db, movement::Receipt, 10, QDateTime());
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 50.0);
        stockcards::verifyBalancesMatchCards(db, Loc);
    }

    // The last write of each save refused: nothing of it stays.
    void lastWriteFails_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("save");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "count: the user log") << "count";
            testdb::newEngineRow(engine, "credit memo: the adjustment row") << "credit memo";
            testdb::newEngineRow(engine, "conversion: the target's cost") << "conversion";
            testdb::newEngineRow(engine, "conversion: the second line") << "second line";
        }
    }
    void lastWriteFails()
    {
        QFETCH(QString, save);
        TESTDB_OPEN(db);
        seed(db);
        const QString text = QStringLiteral("last write refused");
        if (save == QLatin1String("count"))
            refusal::refuse(db, QStringLiteral("tbInvUserLog"), QStringLiteral("INSERT"), text);
        else if (save == QLatin1String("credit memo"))
            refusal::refuse(db, QStringLiteral("tbInvAdjustment"), QStringLiteral("INSERT"), text);
        else if (save == QLatin1String("conversion"))
            refusal::refuse(db, QStringLiteral("tbInvent"), QStringLiteral("UPDATE OF ListCost"), text);
        else
            refusal::refuseWhen(db, QStringLiteral("tbInvStockCard"), QStringLiteral("INSERT"),
                                QStringLiteral("NEW.SummaryCode = 'RT'"), text);
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        try {
            if (save == QLatin1String("count"))
                stock::saveCount(db, countOf(50, D));
            else if (save == QLatin1String("credit memo"))
                stock::saveCreditMemo(db, creditMemoOf(5, D));
            else
                stock::convertItem(db, {Item, OtherItem, Loc, QStringLiteral("IT-1"), User, D, 2, 20, 2.5, 4});
            QFAIL("the save must fail");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains(text), qPrintable(e.description()));
        }
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvAdjustment")), 0);
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0);
        QCOMPARE(itemRow(db).dateTime(QStringLiteral("LastInventoryCount")), D.addDays(-2));
        QVERIFY(itemRow(db).isNull(QStringLiteral("ExpiryDate")));
        verifyNeighbours(db);
    }

    // A workstation killed half-way through each save, every statement run
    // and the commit not: nothing of it stays, and the save made again is
    // kept once.
    void killedWorkstation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("save");
        QTest::addColumn<double>("itemAfter");   // the item's OnHand at the location after the save made again
        QTest::addColumn<double>("otherAfter");  // its transfer code's
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "count") << "count" << 50.0 << 15.0;
            testdb::newEngineRow(engine, "credit memo") << "credit memo" << 45.0 << 15.0;
            testdb::newEngineRow(engine, "conversion") << "conversion" << 38.0 << 35.0;
        }
    }
    void killedWorkstation()
    {
        QFETCH(QString, save);
        QFETCH(double, itemAfter);
        QFETCH(double, otherAfter);
        const auto saveOnce = [&](Db &on) {
            if (save == QLatin1String("count"))
                stock::saveCount(on, countOf(50, D));
            else if (save == QLatin1String("credit memo"))
                stock::saveCreditMemo(on, creditMemoOf(5, D));
            else
                stock::convertItem(on, {Item, OtherItem, Loc, QStringLiteral("IT-1"), User, D, 2, 20, 2.5, 4});
        };
        if (killedworkstation::inChild()) {
            Db mine = Db::open(killedworkstation::spec());
            killedworkstation::dieInside(mine, [&] { saveOnce(mine); });
        }
        TESTDB_OPEN(db);
        seed(db);
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvStockCard", "tbInvAdjustment", "tbInvUserLog"})
                out << QStringLiteral("%1 %2").arg(QLatin1String(table)).arg(rowsOf(db, QLatin1String(table)));
            for (const Row &r : db.query(QStringLiteral("SELECT LocationID, ItemID, OnHand, ManualCount, LastInventoryCount, "
                                                        "ExpiryDate, ListCost FROM tbInvent ORDER BY LocationID, ItemID")))
                out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                           .arg(r.text(QStringLiteral("LocationID")), r.text(QStringLiteral("ItemID")))
                           .arg(r.number(QStringLiteral("OnHand")))
                           .arg(r.number(QStringLiteral("ManualCount")))
                           .arg(r.dateTime(QStringLiteral("LastInventoryCount")).toString(Qt::ISODate),
                                r.date(QStringLiteral("ExpiryDate")).toString(Qt::ISODate))
                           .arg(r.number(QStringLiteral("ListCost")));
            return out;
        };
        const QStringList before = state();
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        QVERIFY(killedworkstation::run(db.spec()));
        QCOMPARE(state(), before);

        saveOnce(db);
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), itemAfter);
        QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), otherAfter);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines + (save == QLatin1String("conversion") ? 2 : 1));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvAdjustment")), save == QLatin1String("conversion") ? 0 : 1);
        QCOMPARE(itemRow(db, Item, OtherLoc).number(QStringLiteral("OnHand")), 9.0);
        stockcards::verifyBalancesMatchCards(db, Loc);
        stockcards::verifyBalancesMatchCards(db, OtherLoc);
    }

    // Two workstations counting one item at once, and a count against a
    // transfer posting: both kept, the second saw the first's result.
    void countsAtOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("secondsApart");  // -1: a transfer posting against the count
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "same date") << 0;
            testdb::newEngineRow(engine, "different dates") << 3600;
            testdb::newEngineRow(engine, "a transfer posting") << -1;
        }
    }
    void countsAtOnce()
    {
        QFETCH(int, secondsApart);
        TESTDB_OPEN(db);
        seed(db);
        const ConnectionSpec spec = db.spec();
        for (int round = 0; round < 3; ++round) {
            // Each round from 40 counted two days before D.
            db.exec(QStringLiteral("DELETE FROM tbInvAdjustment"));
            db.exec(QStringLiteral("DELETE FROM tbInvStockCard WHERE ItemID = ? AND LocationID = ?"), {Item, Loc});
            db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 0, LastInventoryCount = NULL WHERE ItemID = ? AND LocationID = ?"),
                    {Item, Loc});
            post(db, movement::Count, 40, D.addDays(-2));
            const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
                Db mine = Db::open(spec);
                if (secondsApart < 0 && n == 1) {
                    sendThree(mine);
                    return;
                }
                stock::Count c = countOf(50 + 10 * n, D.addSecs(secondsApart > 0 ? n * secondsApart : 0));
                c.documentNo = QStringLiteral("WS%1").arg(n);
                stock::saveCount(mine, c);
            });
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
            const Rows adjustments = db.query(QStringLiteral("SELECT * FROM tbInvAdjustment ORDER BY AdjustmentID"));
            QCOMPARE(adjustments.size(), secondsApart < 0 ? 1 : 2);
            if (adjustments.size() == 2) {
                // The second took the row as the first left it.
                const QString first = adjustments[0].text(QStringLiteral("TransNum"));
                const double firstCount = first == QLatin1String("WS0") ? 50 : 60;
                const bool secondIsStale = secondsApart > 0 && first == QLatin1String("WS1");
                QCOMPARE(adjustments[1].number(QStringLiteral("OldBalance")), firstCount);
                QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")),
                         secondIsStale ? firstCount : adjustments[1].number(QStringLiteral("NewBalance")));
            } else {
                // 50 counted at D, the 3 sent today after it, whichever held the row first.
                QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 47.0);
            }
            stockcards::verifyBalancesMatchCards(db, Loc);
            stockcards::verifyBalancesMatchCards(db, OtherLoc);
        }
    }

    // Eight workstations at once on one item and its transfer code: two
    // counts, two credit memos, two conversions and two transfers out. Each
    // is kept once and in full, and every balance is its card's.
    void eightWorkstationsAdjusting_data() { testdb::addEngineRows(); }
    void eightWorkstationsAdjusting()
    {
        TESTDB_OPEN(db);
        seed(db);
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        const ConnectionSpec spec = db.spec();
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int n) {
            Db mine = Db::open(spec);
            const QString number = QStringLiteral("WS%1").arg(n);
            switch (n % 4) {
            case 0: {
                stock::Count c = countOf(50 + n, D);
                c.documentNo = number;
                stock::saveCount(mine, c);
                break;
            }
            case 1: {
                stock::CreditMemoAdjustment m = creditMemoOf(5, D.addSecs(3600));
                m.creditMemoNo = number;
                stock::saveCreditMemo(mine, m);
                break;
            }
            case 2:
                stock::convertItem(mine, {Item, OtherItem, Loc, number, User, D.addSecs(7200), 2, 20, 2.5, 4});
                break;
            default:
                sendThree(mine, number);
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1String(" / "))));
        // Two counts, two credit memos, two lines a conversion and a transfer.
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines + 2 + 2 + 4 + 4);
        for (int n = 0; n < 8; ++n)
            QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvStockCard WHERE RefNum = ?"), {QStringLiteral("WS%1").arg(n)})
                         .toInt(),
                     n % 4 < 2 ? 1 : 2);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvAdjustment")), 4);
        QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0 + 2 * 20);
        QCOMPARE(itemRow(db, Item, OtherLoc).number(QStringLiteral("OnHand")), 9.0 + 2 * 3);
        stockcards::verifyBalancesMatchCards(db, Loc);
        stockcards::verifyBalancesMatchCards(db, OtherLoc);
    }

    // The conversion: quantities refused before anything is written, both
    // lines and balances otherwise, through the procedure too.
    void conversion_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<double>("out");
        QTest::addColumn<double>("in");
        QTest::addColumn<QString>("refusal");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "2 boxes into 200") << 2.0 << 200.0 << "";
            testdb::newEngineRow(engine, "3 into 30") << 3.0 << 30.0 << "";
            testdb::newEngineRow(engine, "received not whole") << 1.0 << 10.0 / 3.0 << "Quantity received must be whole number.";
            testdb::newEngineRow(engine, "2.5 packs") << 2.5 << 25.0 << "Quantity to transfer must be whole number.";
            testdb::newEngineRow(engine, "0.4 packs") << 0.4 << 4.0 << "Quantity to transfer must be whole number.";
            testdb::newEngineRow(engine, "beyond 32 bits") << 1.0 << 3e9 << "The quantity is too large.";
        }
    }
    void conversion()
    {
        QFETCH(double, out);
        QFETCH(double, in);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        try {
            callProcedure(db, QStringLiteral("sp_Inv_Update_ItemToItemWithdrawal"),
                          {Item, OtherItem, Loc, QStringLiteral("IT-1"), D, out, in, 2.5, 4.0, User});
            QVERIFY2(refusal.isEmpty(), "the conversion must be refused");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), refusal);
            QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines);
            verifyNeighbours(db);
            return;
        }
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0 - out);
        QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0 + in);
        const Rows card = db.query(QStringLiteral("SELECT * FROM tbInvStockCard WHERE RefNum = 'IT-1' ORDER BY StockCardID"));
        QCOMPARE(card.size(), 2);
        QCOMPARE(card[0].text(QStringLiteral("SummaryCode")), QStringLiteral("WD"));
        QCOMPARE(card[0].text(QStringLiteral("ItemID")), Item);
        QCOMPARE(card[0].number(QStringLiteral("Quantity")), out);
        QCOMPARE(card[0].number(QStringLiteral("Balance")), 40.0 - out);
        QCOMPARE(card[0].number(QStringLiteral("NetCost")), 2.5);
        QCOMPARE(card[0].dateTime(QStringLiteral("TransDate")), D);
        QCOMPARE(card[1].text(QStringLiteral("SummaryCode")), QStringLiteral("RT"));
        QCOMPARE(card[1].text(QStringLiteral("ItemID")), OtherItem);
        QCOMPARE(card[1].number(QStringLiteral("Quantity")), in);
        QCOMPARE(card[1].number(QStringLiteral("Balance")), 15.0 + in);
        QCOMPARE(itemRow(db, Item, OtherLoc).number(QStringLiteral("OnHand")), 9.0);
        stockcards::verifyBalancesMatchCards(db, Loc);
        // The target not kept at the location: refused, nothing written.
        try {
            stock::convertItem(db, {OtherItem, Item, OtherLoc, QStringLiteral("IT-2"), User, D, 1, 10, 4, 2.5});
            QFAIL("the conversion must be refused");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Invalid Product code..."));
        }
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines + 2);
    }
};

INV_DB_TEST_MAIN(TestAdjustment)
#include "tst_adjustment.moc"
