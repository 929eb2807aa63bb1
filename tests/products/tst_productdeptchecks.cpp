// The per-location product screen's entry boxes on both engines: the
// checks of each box with the computed prices, the floor and the ceiling.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/concurrent.h"
#include "common/editordriver.h"
#include "common/productdeptscreen.h"
#include "common/refusal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "products/productdept.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>

using namespace inv;
using namespace productdeptscreen;

// Drives the edit tab's entry boxes from two data tables, each row run on every database engine.
// entryChecks opens a new row, presets the costs and flags, types into one box and compares its
// text, the message, the focus and both selling prices. floorAndCeiling edits a stored item
// instead, saves it and reads the table back to see whether the save went through. Both need the
// screen opened first and a location chosen, and they start their message log only after the
// setup, so that it holds just the messages of the step under test.
class TestProductDeptChecks : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this after every data row, also one that stopped at a failed check, so no row
    // starts with the sign-in of the row before.
    void cleanup() { signedin::signOut(); }

    // The checks of the entry boxes: (boxes, site, flags) to (box, message, focus, prices).
    void entryChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("listCostFlag");
        QTest::addColumn<bool>("vat");
        QTest::addColumn<QString>("averageCost");
        QTest::addColumn<QString>("listCost");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        // The text in the box once the entry is handled: an accepted value is reformatted, a
        // refused one stands as typed.
        QTest::addColumn<QString>("shown");
        // Empty means that no message may appear at all.
        QTest::addColumn<QString>("message");
        // True where a refused entry holds the focus in its box, false where the focus moves on,
        // with or without a message.
        QTest::addColumn<bool>("focusStays");
        QTest::addColumn<QString>("priceIn");
        QTest::addColumn<QString>("priceOut");
        // The default-built none serves two columns: no special site, and no message expected.
        const QString pharmacy = QStringLiteral("PHARMACY"), none;
        for (const QString &e : testdb::engines()) {
            // The mark-up is raised to 0 and the price is still computed: 80 plus 0 % gives
            // 80.00000.
            testdb::newEngineRow(e, "mark-up below 0") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn" << "-5"
                                                       << "0" << none << false << "80.00000" << "0.00";
            // The mark-up keeps five decimals, but the price is rounded to two and then shown with
            // five: 80 plus 12.34568 % is 89.876544, shown as 89.88000.
            testdb::newEngineRow(e, "mark-up decimals") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn"
                                                        << "12.345678" << "12.34568" << none << false << "89.88000" << "0.00";
            // An average cost of 0 makes the list cost the base: 80 plus 25 % is 100.
            testdb::newEngineRow(e, "list cost when no average") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn"
                                                                 << "25" << "25.00000" << none << false << "100.00000" << "0.00";
            // The computed out-patient price has four decimals where the in-patient one has five,
            // so the same 100 reads differently in the two boxes.
            testdb::newEngineRow(e, "out-patient four decimals") << none << pharmacy << false << false << "0" << "80" << "txtMarkupOut"
                                                                 << "25" << "25.00000" << none << false << "0.00" << "100.0000";
            // An average cost above 0 goes before the list cost: 50 plus 25 % is 62.50, not 100.
            testdb::newEngineRow(e, "average cost base") << none << pharmacy << false << false << "50" << "80" << "txtMarkupIn"
                                                         << "25" << "25.00000" << none << false << "62.50000" << "0.00";
            // The same costs as in the row above, but the setting makes the list cost the base
            // although there is an average: 80 plus 25 % is 100.
            testdb::newEngineRow(e, "list cost setting") << none << pharmacy << true << false << "50" << "80" << "txtMarkupIn"
                                                         << "25" << "25.00000" << none << false << "100.00000" << "0.00";
            // Neither base gives 192 in the usual way: with 25 % and then 12 % VAT, 50 would come
            // to 70 and 100 to 140. The location itself changes the calculation.
            testdb::newEngineRow(e, "supply-price location") << none << "SUPPLY ROOM" << false << true << "50" << "100"
                                                             << "txtMarkupIn" << "25" << "25.00000" << none << false
                                                             << "192.00000" << "0.00";
            // VAT goes on top of the marked-up price: 100 plus 60 % is 160, and 12 % more is
            // 179.20.
            testdb::newEngineRow(e, "with VAT") << none << pharmacy << false << true << "100" << "80" << "txtMarkupIn" << "60"
                                                << "60.00000" << none << false << "179.20000" << "0.00";
            // The leading 1 is not taken as a number; the whole text is refused and the price
            // stays at 0.00.
            testdb::newEngineRow(e, "mark-up not a number") << none << pharmacy << false << false << "0" << "80" << "txtMarkupIn"
                                                            << "1X" << "1X" << "Invalid In-patient Markup..." << true << "0.00" << "0.00";
            // An emptied box counts as no number; it is not read as 0.
            testdb::newEngineRow(e, "out mark-up not a number") << none << pharmacy << false << false << "0" << "80" << "txtMarkupOut"
                                                                << "" << "" << "Invalid Out-patient Markup..." << true << "0.00" << "0.00";
            // A negative price becomes a plain 0 without decimals, unlike the 12.30000 of an
            // accepted price.
            testdb::newEngineRow(e, "price below 0") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceIn"
                                                     << "-1" << "0" << none << false << "0" << "0.00";
            testdb::newEngineRow(e, "price five decimals") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceOut"
                                                           << "12.3" << "12.30000" << none << false << "0.00" << "12.30000";
            // The box under test is itself the in-patient price, so the refused text turns up
            // again in the price column.
            testdb::newEngineRow(e, "price not a number") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceIn"
                                                          << "ABC" << "ABC" << "Invalid In-patient selling price..." << true << "ABC" << "0.00";
            testdb::newEngineRow(e, "out price not a number") << none << pharmacy << false << false << "0" << "80" << "txtSellingPriceOut"
                                                              << "ABC" << "ABC" << "Invalid out-patient selling price..." << true << "0.00" << "ABC";
            // Stock levels are whole numbers, rounded and not cut off: 7.6 becomes 8.
            testdb::newEngineRow(e, "stock level whole") << none << pharmacy << false << false << "0" << "80" << "txtMinimumStockLevel"
                                                         << "7.6" << "8" << none << false << "0.00" << "0.00";
            testdb::newEngineRow(e, "stock level not a number") << none << pharmacy << false << false << "0" << "80"
                                                                << "txtMinimumStockLevel" << "X" << "X"
                                                                << "Invalid Minimum Stock Level..." << true << "0.00" << "0.00";
            testdb::newEngineRow(e, "consumption not a number") << none << pharmacy << false << false << "0" << "80"
                                                                << "txtAverageConsumption" << "X" << "X"
                                                                << "Invalid Average Consumption..." << true << "0.00" << "0.00";
            // Here the message does not hold the focus. The text can therefore still be there at
            // Save, which checks it again with the same message, as floorAndCeiling shows.
            testdb::newEngineRow(e, "floor letters") << none << pharmacy << false << false << "0" << "80" << "txtFloor" << "ABC"
                                                     << "ABC" << "Floor entry is not a valid number." << false << "0.00" << "0.00";
            testdb::newEngineRow(e, "ceiling letters") << none << pharmacy << false << false << "0" << "80" << "txtCeiling" << "ABC"
                                                       << "ABC" << "Ceiling entry is not a valid number." << false << "0.00" << "0.00";
            // This box is visible at the KRTA site only, so the row has to name that site.
            testdb::newEngineRow(e, "company list cost") << "KRTA" << pharmacy << false << false << "0" << "80" << "txtLC" << "12.3"
                                                         << "12.3000" << none << false << "0.00" << "0.00";
            testdb::newEngineRow(e, "company list cost not a number") << "KRTA" << pharmacy << false << false << "0" << "80" << "txtLC"
                                                                      << "X" << "X" << "Invalid list cost value..." << true << "0.00" << "0.00";
        }
    }
    void entryChecks()
    {
        QFETCH(QString, site);
        QFETCH(QString, location);
        QFETCH(bool, listCostFlag);
        QFETCH(bool, vat);
        QFETCH(QString, averageCost);
        QFETCH(QString, listCost);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        QFETCH(bool, focusStays);
        QFETCH(QString, priceIn);
        QFETCH(QString, priceOut);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s, site));
        // A global outlives the screen, so every row sets it, false included, and does not depend
        // on the row before.
        modInventory::isListCost = listCostFlag;
        s.location()->setCurrentText(location);
        s.clickNew();
        // New falls back to the list when the location's name is not found; stopping here keeps
        // that from showing up as a wrong price further down.
        QCOMPARE(s.tabs()->currentIndex(), 1);
        // The costs are set directly and not typed, so that the box under test is the only one to
        // go through an entry.
        s.box(QStringLiteral("txtAverageCost"))->setText(averageCost);
        s.box(QStringLiteral("txtListCost"))->setText(listCost);
        s.check(QStringLiteral("chkVAT"))->setChecked(vat);  // set by the program: nothing computed
        // The ceiling depends on the floor, and its box is disabled while unticked, so both are
        // ticked, floor first, before anything is typed.
        s.check(QStringLiteral("chkFloor"))->setChecked(true);
        s.check(QStringLiteral("chkCeiling"))->setChecked(true);
        testdb::MessageLog log;
        s.type(qPrintable(box), typed);
        QCOMPARE(s.box(box)->text(), shown);
        QCOMPARE(log.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(s.focused() == box, focusStays);
        // Both prices are compared in every row: an entry for one kind of patient must leave the
        // other price at the 0.00 of a new row.
        QCOMPARE(s.text("txtSellingPriceIn"), priceIn);
        QCOMPARE(s.text("txtSellingPriceOut"), priceOut);
        if (box == QLatin1String("txtLC") && message.isEmpty())
            QCOMPARE(s.text("txtCoPrice"), QString());  // no row of the new item at the location yet
    }
    // Floor against ceiling, and a floor or ceiling that is no number: refused, nothing written.
    void floorAndCeiling_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("floorOn");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<bool>("ceilingOn");
        QTest::addColumn<QString>("ceiling");
        // Empty means that the save must go through.
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            // Equal values are refused too: the ceiling has to be truly above the floor.
            testdb::newEngineRow(e, "equal") << true << "10" << true << "10" << "Ceiling value must not be less than or equal to Floor.";
            testdb::newEngineRow(e, "floor above") << true << "20" << true << "10" << "Ceiling value must not be less than or equal to Floor.";
            // An unticked ceiling is not compared, so 5 under a floor of 10 is accepted; the 5 is
            // still stored, with isCeiling at 0.
            testdb::newEngineRow(e, "ceiling unticked") << true << "10" << false << "5" << "";
            testdb::newEngineRow(e, "below") << true << "5" << true << "10" << "";
            testdb::newEngineRow(e, "floor letters") << true << "ABC" << true << "10" << "Floor entry is not a valid number.";
            // The second character is the letter O, not a zero.
            testdb::newEngineRow(e, "ceiling letters") << true << "1" << true << "1O" << "Ceiling entry is not a valid number.";
        }
    }
    void floorAndCeiling()
    {
        QFETCH(bool, floorOn);
        QFETCH(QString, floor);
        QFETCH(bool, ceilingOn);
        QFETCH(QString, ceiling);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        Screen s;
        QVERIFY(openScreen(db, s));
        s.editCode(QStringLiteral("00001"));
        s.check(QStringLiteral("chkFloor"))->setChecked(floorOn);
        s.check(QStringLiteral("chkCeiling"))->setChecked(ceilingOn);
        s.box(QStringLiteral("txtFloor"))->setText(floor);
        s.box(QStringLiteral("txtCeiling"))->setText(ceiling);
        testdb::MessageLog log;
        s.clickSave();
        // Read from the table and not from the screen, since only the stored row shows whether a
        // refused save wrote anything.
        const Row row = db.queryRow(QStringLiteral("SELECT Floor, Ceiling, isCeiling FROM tbInvent WHERE LocationID = '20' AND ItemID = '00001'"));
        // The whole table is counted without a filter, which works because it holds no rows before
        // the save.
        const int logged = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvChangePrice")).toInt();
        if (refusal.isEmpty()) {
            QCOMPARE(log.texts(), QStringList{});
            QCOMPARE(s.tabs()->currentIndex(), 0);
            QCOMPARE(row.number(QStringLiteral("Floor")), floor.toDouble());
            QCOMPARE(row.number(QStringLiteral("Ceiling")), ceiling.toDouble());
            // QCOMPARE wants both sides of one type, hence the cast of the bool.
            QCOMPARE(row.integer(QStringLiteral("isCeiling")), qint64(ceilingOn));
            // A save that goes through logs exactly one row.
            QCOMPARE(logged, 1);
        } else {
            QCOMPARE(log.texts(), QStringList{refusal});
            // Title and icon are compared for the range refusal only; for the two number refusals
            // the text is enough.
            if (refusal.startsWith(QLatin1String("Ceiling value"))) {
                QCOMPARE(log.shown.first().title, QStringLiteral("MESSAGE"));
                QCOMPARE(log.shown.first().icon, QMessageBox::Information);
            }
            QCOMPARE(s.tabs()->currentIndex(), 1);
            // 5 and 50 are the values the item had before the edit, so finding them again proves
            // that neither column was written.
            QCOMPARE(row.number(QStringLiteral("Floor")), 5.0);
            QCOMPARE(row.number(QStringLiteral("Ceiling")), 50.0);
            QCOMPARE(logged, 0);
        }
    }
};

// The .moc include has to stay in this file: the Q_OBJECT class is declared here and not in a
// header, so its meta-object code is compiled in from there.
INV_TEST_MAIN(TestProductDeptChecks)
#include "tst_productdeptchecks.moc"
