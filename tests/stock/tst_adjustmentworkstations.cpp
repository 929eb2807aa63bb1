// Counts, credit-memo adjustments and item-to-item conversions with other
// workstations, on both engines: a workstation killed half-way through a
// save, two counting one item at once, and eight adjusting it together.

#include "common/adjustmentfixture.h"
#include "common/concurrent.h"
#include "common/killedworkstation.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "stock/adjustment.h"

using namespace inv;
using namespace adjustmentfixture;

namespace {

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

}  // namespace

class TestAdjustmentWorkstations : public QObject {
    Q_OBJECT
private slots:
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
};

INV_DB_TEST_MAIN(TestAdjustmentWorkstations)
#include "tst_adjustmentworkstations.moc"
