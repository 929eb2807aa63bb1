// Counts, credit-memo adjustments and item-to-item conversions refused or
// failing, on both engines: refused before anything is written, values the
// services refuse whoever calls them, and a last write refused: nothing of
// the save stays.

#include "common/adjustmentfixture.h"
#include "common/refusal.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
#include "platform/db/stockmovement.h"
#include "stock/adjustment.h"

#include <limits>

using namespace inv;
using namespace adjustmentfixture;

// Each test follows one pattern: open and seed a database, note the number of stock card lines,
// attempt a save that must throw AppError, compare the message, then read the tables again.
// Checking the message alone would miss a save that wrote something before it threw, so the row
// counts and balances belong to every case.
class TestAdjustmentRefusals : public QObject {
    Q_OBJECT
private slots:
    // Refused before anything is written: an empty credit memo number, an
    // item not kept at the location (the location changed after the search).
    void refusals_data() { testdb::addEngineRows(); }
    void refusals()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Counted after seed, so the lines the fixture itself wrote are part of the number that
        // must come out unchanged.
        const int lines = rowsOf(db, QStringLiteral("tbInvStockCard"));
        // QFAIL and QCOMPARE return only from this lambda. A wrong message marks the test as
        // failed, but the remaining cases still run.
        auto refusedWith = [&](const std::function<void()> &save, const QString &text) {
            try {
                save();
                QFAIL("the save must be refused");
            } catch (const AppError &e) {
                QCOMPARE(e.description(), text);
            }
        };
        // Two blanks must count as no number at all. Quantity and date are the ones lastWriteFails
        // gets past the checks with, so the number is the only reason to refuse.
        stock::CreditMemoAdjustment noNumber = creditMemoOf(5, D);
        noNumber.creditMemoNo = QStringLiteral("  ");
        refusedWith([&] { stock::saveCreditMemo(db, noNumber); }, QStringLiteral("Pls supply Credit Memo #..."));
        // The item and the location are both changed, because it is the pair that must not exist.
        stock::Count elsewhere = countOf(50, D);
        elsewhere.itemId = OtherItem;
        elsewhere.locationId = OtherLoc;  // not kept there
        refusedWith([&] { stock::saveCount(db, elsewhere); }, QStringLiteral("Invalid Product code..."));
        // The memo number of the fixture is kept here, so the refusal comes from the item and
        // location and not from the check above.
        stock::CreditMemoAdjustment cmElsewhere = creditMemoOf(5, D);
        cmElsewhere.itemId = OtherItem;
        cmElsewhere.locationId = OtherLoc;
        refusedWith([&] { stock::saveCreditMemo(db, cmElsewhere); }, QStringLiteral("Invalid Product code..."));
        // One set of checks covers all three refused saves. The seed leaves the adjustment and log
        // tables empty, so a single row there would come from a refused save.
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
        // Used by conversions only: the code of the receiving item, or the word "backwards", which
        // selects a call with source and target exchanged.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // Comparisons such as NaN < 0 are false, so a test for negative values lets NaN through.
        // That is why it has rows and a message of its own.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QString notNumber = QStringLiteral("The value is not a number that can be stored (NaN).");
        for (const QString &engine : testdb::engines()) {
            // 50 is a count that lastWriteFails gets past the checks with, so only the date can be
            // the reason in these three rows.
            testdb::newEngineRow(engine, "count tomorrow") << "count" << "tomorrow" << 50.0 << "" << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "count 9999-12-31") << "count" << "9999" << 50.0 << "" << "Invalid Transaction Date...";
            testdb::newEngineRow(engine, "count without date") << "count" << "none" << 50.0 << "" << "Invalid Transaction Date...";
            // -5 is whole, so this row meets the rule about the sign and not the one about whole
            // pieces.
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
            // Zero out also means 10 * 0 = 0 in. It shares the message of the negative quantity,
            // since the rule is "greater than 0".
            testdb::newEngineRow(engine, "conversion of 0") << "conversion" << "" << 0.0 << OtherItem
                                                            << "Quantity to transfer must be greater than 0.";
            // The 2.0 is not used by this row: the backwards call carries fixed figures, 20 out
            // and 2 in, the mirror of 2 out and 20 in.
            testdb::newEngineRow(engine, "conversion backwards") << "conversion" << "" << 2.0 << "backwards"
                                                                 << "No receiving item to transfer.";
            // Quiet is an existing item, so the refusal rests on the transfer code and not on an
            // unknown product.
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
        // The day is asked of the database, because the clock of the test machine may already be
        // on another day around midnight or in another time zone.
        const QDate serverToday = toDateTime(db.scalar(QStringLiteral("SELECT {today}"))).date();
        // Without this check an invalid day would stay invalid after addDays(1). The "tomorrow"
        // rows would then test a missing date, which has the same message, and pass for the wrong
        // reason.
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
            // "backwards" is looked at only after both other saves are ruled out, so the last two
            // branches are reached by conversion rows alone.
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
        // The seeded state must be intact: 40 on hand and a last count two days before D. A
        // refused count that still moved this date would put later movements before the last
        // count.
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0);
        QCOMPARE(itemRow(db).dateTime(QStringLiteral("LastInventoryCount")), D.addDays(-2));
        // Quiet is the target of the "into another item" row, so its balance must not have
        // received the 20 pieces.
        QCOMPARE(itemRow(db, Quiet).number(QStringLiteral("OnHand")), 0.0);
        verifyNeighbours(db);
        // A receipt of 10 now, after the refused save, is counted.
        post(db, movement::Receipt, 10, QDateTime());
        // 40 seeded + 10 received = 50. A balance still at 40 would mean that the refused save had
        // frozen the item.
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
            // This row and the next run the same conversion and differ only in the write that is
            // refused: the price update of the target here, the card line of the receiving side
            // there.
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
        // The refusals are planted after seed, so they meet the writes of the save and not those
        // of the fixture.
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
            // The last branch serves both "conversion" and "second line": 2 of Item out, 20 of
            // OtherItem in.
            if (save == QLatin1String("count"))
                stock::saveCount(db, countOf(50, D));
            else if (save == QLatin1String("credit memo"))
                stock::saveCreditMemo(db, creditMemoOf(5, D));
            else
                stock::convertItem(db, {Item, OtherItem, Loc, QStringLiteral("IT-1"), User, D, 2, 20, 2.5, 4});
            QFAIL("the save must fail");
        } catch (const AppError &e) {
            // Finding the planted text shows that the save got as far as the refused write and was
            // not stopped by an earlier check. Other words may stand around it.
            QVERIFY2(e.description().contains(text), qPrintable(e.description()));
        }
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvStockCard")), lines);
        QCOMPARE(rowsOf(db, QStringLiteral("tbInvAdjustment")), 0);
        // A save left half done would show here: the count would give 50, the credit memo 40 + 5 =
        // 45, the conversion 40 - 2 = 38.
        QCOMPARE(itemRow(db).number(QStringLiteral("OnHand")), 40.0);
        QCOMPARE(itemRow(db).dateTime(QStringLiteral("LastInventoryCount")), D.addDays(-2));
        QVERIFY(itemRow(db).isNull(QStringLiteral("ExpiryDate")));
        verifyNeighbours(db);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in a .cpp file, so its
// meta-object code has to be compiled within this same source.
INV_DB_TEST_MAIN(TestAdjustmentRefusals)
#include "tst_adjustmentrefusals.moc"
