// Counts, credit-memo adjustments and item-to-item conversions, on both
// engines: the adjustment row, the balance, the stock-card line and the user
// log agree. Their refusals and failures, and workstations saving at once,
// are programs of their own.

#include "common/adjustmentfixture.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "platform/procedures/procedures.h"
#include "stock/adjustment.h"

using namespace inv;
using namespace adjustmentfixture;

// Each test seeds a database, posts stock-card lines around the moment D, runs one operation dated
// D and compares the rows it left. The recurring question is which lines count towards the
// balance: those before D are absorbed by a count, those after it are added on top, and a count
// recorded later than D outranks both. The expected figures stand in the _data functions, once per
// engine, and `setup` tells the test which lines to post first.
class TestAdjustment : public QObject {
    Q_OBJECT
private slots:
    // A count of 50 at D on the item's card, in the situations of the count
    // rule. `setup` names the lines posted before the count.
    void countRule_data()
    {
        // The engine column comes first because newEngineRow fills it; the values streamed after
        // it follow the order of the other columns.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<double>("oldBalance");
        QTest::addColumn<double>("onHand");
        QTest::addColumn<double>("manualCount");
        QTest::addColumn<QDateTime>("lastCount");
        for (const QString &engine : testdb::engines()) {
            // 40 + 10 + 2 - 3 - 4 after D; the count replaces the 40.
            testdb::newEngineRow(engine, "lines after D") << "after" << 45.0 << 55.0 << 50.0 << D;
            // 40 + 10, then the count of 30 two hours after D, then 7 more make 37. The count at D
            // is older than that one, so on hand, manual count and count date all stay as they
            // were.
            testdb::newEngineRow(engine, "before a later count") << "later count" << 37.0 << 37.0 << 30.0 << D.addSecs(7200);
            // A count of 30 at D plus the net 5 posted afterwards gives 35. The new count has the
            // same date and still replaces the 30: 50 + 5 = 55.
            testdb::newEngineRow(engine, "at the recorded date") << "count at D" << 35.0 << 55.0 << 50.0 << D;
            // 33 received three days before D plus the net 5 gives 38. The first count swallows
            // the 33 and keeps the 5.
            testdb::newEngineRow(engine, "never counted") << "never" << 38.0 << 55.0 << 50.0 << D;
            // 40 + 5 = 45. The receipt carries the same time as the count but was posted earlier,
            // so the 50 already includes it.
            testdb::newEngineRow(engine, "posting in its second, before it") << "same second before" << 45.0 << 50.0 << 50.0 << D;
            // 40 + 7 = 47 before the count. A second receipt of 7, posted after the count with the
            // same time, comes on top: 50 + 7 = 57.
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
        // Adds a net 5 after D: 10 + 2 - 3 - 4.
        auto afterD = [&] {
            post(db, movement::Receipt, 10, D.addSecs(60));
            post(db, movement::TransferIn, 2, D.addSecs(120));
            post(db, movement::Withdrawal, 3, D.addSecs(180));
            post(db, movement::SalePH, 4, D.addSecs(240));
        };
        // Drops the seeded 40 and its count date. Card and item row are reset together, since the
        // test later expects the card to add up to the on hand.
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
        // Runs after the blocks above, because restart() deletes the item's card lines at this
        // location and would take these with them.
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
        // Checks the setup itself before the count, so a wrong starting balance is not mistaken
        // for a fault of saveCount.
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), oldBalance);

        const stock::AdjustmentResult r = stock::saveCount(db, countOf(50, D));
        if (setup == QLatin1String("same second after"))
            post(db, movement::Receipt, 7, D);  // after the count, in its second: counts
        QCOMPARE(r.oldBalance, oldBalance);
        // The result, the adjustment row and the card line report the balance at D, which is 50
        // even when a later count keeps the item at 37.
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
        // The correction date is the time of saving, not D. Two minutes either way leave room for
        // a slow run and for clocks that differ.
        QVERIFY(qAbs(adj.dateTime(QStringLiteral("CorrectionDate")).secsTo(QDateTime::currentDateTime())) < 120);

        const Row line = db.queryRow(QStringLiteral("SELECT * FROM tbInvStockCard WHERE SummaryCode = 'AD' AND RefNum = 'PC-7'"));
        QCOMPARE(line.text(QStringLiteral("LocationID")), Loc);
        QCOMPARE(line.number(QStringLiteral("Quantity")), 50.0);
        QCOMPARE(line.number(QStringLiteral("Balance")), 50.0);
        QCOMPARE(line.dateTime(QStringLiteral("TransDate")), D);
        QCOMPARE(line.date(QStringLiteral("Consumption_Date")), QDate(2028, 6, 30));
        // A count line carries no cost, although the adjustment row above records the average of
        // 2.5.
        QVERIFY(line.isNull(QStringLiteral("NetCost")));
        // The text says 45 in every row, while the old balance ranges from 35 to 47. The logged
        // figure is thus not the balance found at saving.
        QCOMPARE(db.scalar(QStringLiteral("SELECT LogText FROM tbInvUserLog")).toString(),
                 QStringLiteral("Update Physical Count From 45 to 50 Product Code:00042"));
        // Adding up the card must lead to the same figure as the stored on hand, whichever lines
        // came before or after the count.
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
            // The memo also acts as a count: the new balance becomes the manual count and D the
            // count date, even when 0 is returned, as in the next row.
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
        // Replaces the seeded 40, so that every row starts from 20 the day before D.
        post(db, movement::Count, 20, D.addDays(-1));
        if (setup == QLatin1String("after")) {
            post(db, movement::Receipt, 10, D.addSecs(60));
            post(db, movement::Withdrawal, 3, D.addSecs(120));
        }
        // The empty date leaves the time to the posting, which puts the line after D: 20 + 6 = 26
        // before the memo, 25 at D and 31 on hand afterwards.
        if (setup == QLatin1String("since"))
            post(db, movement::Receipt, 6, {});
        // Here the memo adds its 5 to the 30 of the later count, so 35 is recorded as the new
        // balance, while on hand and manual count stay at 30.
        if (setup == QLatin1String("later count"))
            post(db, movement::Count, 30, D.addSecs(3600));

        stock::CreditMemoAdjustment m = creditMemoOf(returned, D);
        m.expiry = QDate(2029, 2, 28);
        const stock::AdjustmentResult r = stock::saveCreditMemo(db, m);
        QCOMPARE(r.oldBalance, oldBalance);
        QCOMPARE(r.newBalance, newBalance);
        // On hand is the balance now and newBalance the one at D. They differ when lines follow:
        // 20 + 5 = 25 at D, and 25 + 10 - 3 = 32 now.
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
        // Unlike a count, a memo stores no purpose and, as checked below, writes nothing to the
        // user log.
        QVERIFY(adj.isNull(QStringLiteral("Purpose")));
        const Row line = db.queryRow(QStringLiteral("SELECT * FROM tbInvStockCard WHERE SummaryCode = 'CM'"));
        // The line holds the quantity returned, not the new balance, whereas a count line has the
        // same figure in both columns.
        QCOMPARE(line.number(QStringLiteral("Quantity")), returned);
        QCOMPARE(line.number(QStringLiteral("Balance")), newBalance);
        QCOMPARE(line.number(QStringLiteral("NetCost")), 2.5);
        QCOMPARE(line.text(QStringLiteral("RefNum")), QStringLiteral("CM-88"));
        QCOMPARE(line.date(QStringLiteral("Consumption_Date")), QDate(2029, 2, 28));
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvUserLog")), 0);
        QCOMPARE(cardBalance(db, Loc, Item), onHand);
        verifyNeighbours(db);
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
            // From 40 and 15 on hand this leaves 38 and 215.
            testdb::newEngineRow(engine, "2 boxes into 200") << 2.0 << 200.0 << "";
            testdb::newEngineRow(engine, "3 into 30") << 3.0 << 30.0 << "";
            // Each refused row breaks a single rule, so its message is certain: here 1 goes out,
            // which is whole, and 3.33 would come in.
            testdb::newEngineRow(engine, "received not whole") << 1.0 << 10.0 / 3.0 << "Quantity received must be whole number.";
            testdb::newEngineRow(engine, "2.5 packs") << 2.5 << 25.0 << "Quantity to transfer must be whole number.";
            testdb::newEngineRow(engine, "0.4 packs") << 0.4 << 4.0 << "Quantity to transfer must be whole number.";
            // A whole number, so it passes the fraction rule and meets the size limit:
            // 3,000,000,000 is above 2,147,483,647, the largest signed 32-bit value.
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
        // Taken after seeding, as the base for showing that a refusal adds no card line.
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        try {
            callProcedure(db, QStringLiteral("sp_Inv_Update_ItemToItemWithdrawal"),
                          {Item, OtherItem, Loc, QStringLiteral("IT-1"), D, out, in, 2.5, 4.0, User});
            // Reached only when the procedure did not throw. An accepted row has an empty refusal
            // and goes on to the checks after the catch block.
            QVERIFY2(refusal.isEmpty(), "the conversion must be refused");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), refusal);
            QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines);
            verifyNeighbours(db);
            return;
        }
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0 - out);
        QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0 + in);
        // Sorted by ID, so the order of writing is checked as well: first the withdrawal, then the
        // receipt. The size check comes before card[0] and card[1] are read, because a failed
        // QCOMPARE leaves the function.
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
        // The same product at the other location keeps its 9: the conversion touches one location
        // only.
        QCOMPARE(itemRow(db, Item, OtherLoc).number(QStringLiteral("OnHand")), 9.0);
        stockcards::verifyBalancesMatchCards(db, Loc);
        // The target not kept at the location: refused, nothing written.
        try {
            stock::convertItem(db, {OtherItem, Item, OtherLoc, QStringLiteral("IT-2"), User, D, 1, 10, 4, 2.5});
            QFAIL("the conversion must be refused");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QStringLiteral("Invalid Product code..."));
        }
        // The two extra lines are those of the first conversion, so the refused one added none.
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines + 2);
    }
};

INV_DB_TEST_MAIN(TestAdjustment)
#include "tst_adjustment.moc"
