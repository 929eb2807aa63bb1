// The transfer entry's lines: the unit cost of a line, Ok's checks in
// order, the grid's keys and the keys of the boxes.

#include "common/hospitalday.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transfersteps.h"
#include "common/transferfixture.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "stock/frmTransferInOut.h"
#include "stock/transferlists.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace inv;
using namespace transfersteps;
using hospitalday::click;
using hospitalday::clickCell;
using hospitalday::press;
using hospitalday::typeInto;
using Col = frmTransferInOut::Column;

class TestTransferLines : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { cleanUp(); }

    // A typed item's unit cost: the fixed formula for a fixed-price target
    // (per piece at RIQ, a packing of 0 dividing by one), else the average
    // cost; an item kept as ADS stock shows its box ticked.
    void typedCost_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("shown");  // unit cost, list cost, packing, on hand, average, ADS stock
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "fixed") << "" << "EMERGENCY ROOM" << "1001"
                                                  << QStringList{"19.2000", "10", "10", "50", "3.5000", ""};
            testdb::newEngineRow(engine, "fixed per piece") << "RIQ" << "EMERGENCY ROOM" << "1001"
                                                            << QStringList{"1.9200", "10", "10", "50", "3.5000", ""};
            testdb::newEngineRow(engine, "per piece, packing 0") << "RIQ" << "EMERGENCY ROOM" << "1002"
                                                                 << QStringList{"3.8400", "2", "0", "8", "1.1000", ""};
            testdb::newEngineRow(engine, "average") << "" << "WARD 3" << "1001"
                                                    << QStringList{"3.5000", "10", "10", "50", "3.5000", ""};
            testdb::newEngineRow(engine, "ADS stock") << "" << "CSR STORE" << "1003"
                                                      << QStringList{"100.0000", "80", "1", "20", "100.0000", "6"};
        }
    }
    void typedCost()
    {
        QFETCH(QString, site);
        QFETCH(QString, target);
        QFETCH(QString, code);
        QFETCH(QStringList, shown);
        TESTDB_OPEN(db);
        QVERIFY(seed(db, site));
        frmTransferInOut *e = open();
        typeTarget(e, target);
        typeInto(e->txtProdCode, code);
        press(e->txtProdCode, Qt::Key_Tab);
        QCOMPARE(e->txtProdCode->text(), code);
        QCOMPARE((QStringList{e->txtUnitCost->text(), e->txtListCost->text(), e->txtPacking->text(), e->txtOnhand->text(),
                              e->txtAverageCost->text(), e->lblADSStock->text()}),
                 shown);
        QCOMPARE(e->chkAdS->isVisible(), !shown[5].isEmpty());
        QCOMPARE(e->chkAdS->isChecked(), !shown[5].isEmpty());
        // An unknown code keeps the focus (the search offers nothing).
    }
    // The target's price settings and retail choice follow the target box
    // also when an opening filled it: a saved or requested transfer into
    // the fixed-price room prices a new line by the formula; one into a
    // ward offers no retail line.
    void openedTargetPrices_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("yes");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "saved, fixed price") << 2 << "" << "19.2000" << false;
            testdb::newEngineRow(engine, "requested, fixed price") << 0 << "R-002" << "19.2000" << false;
            testdb::newEngineRow(engine, "saved, a ward") << 1 << "" << "3.5000" << false;
        }
    }
    void openedTargetPrices()
    {
        QFETCH(int, record);
        QFETCH(QString, request);
        QFETCH(QString, cost);
        QFETCH(bool, yes);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open(record, request);
        click(e->cmdAdd);
        typeInto(e->txtProdCode, "1001");
        press(e->txtProdCode, Qt::Key_Tab);
        QCOMPARE(e->txtUnitCost->text(), cost);
        QCOMPARE(e->optYes->isEnabled(), yes);
        QCOMPARE(e->optNo->isChecked(), !yes);
    }
    // A line picked from the corrected issuance costs what that line issued
    // at, whatever the target's mark-up (0, 25) or fixed formula, and over
    // a cost the boxes showed before.
    void pickedCost_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("issuance");  // its row in the picker
        QTest::addColumn<QString>("target");  // typed after the pick; "" keeps the issuance's
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QStringList>("shown");  // code, unit cost, list cost (the line's), issued
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "mark-up 0") << 1 << "WARD 3" << ""
                                                      << QStringList{"1001", "3.5000", "3.5", "5"};
            testdb::newEngineRow(engine, "mark-up 25") << 1 << "" << "" << QStringList{"1001", "3.5000", "3.5", "5"};
            testdb::newEngineRow(engine, "fixed") << 2 << "" << "" << QStringList{"1002", "1.1000", "1.1", "4"};
            testdb::newEngineRow(engine, "another cost shown") << 1 << "" << "7.0000" << QStringList{"1001", "3.5000", "3.5", "5"};
        }
    }
    void pickedCost()
    {
        QFETCH(int, issuance);
        QFETCH(QString, target);
        QFETCH(QString, preset);
        QFETCH(QStringList, shown);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        {
            const auto picked = choose("flexMSHInvoice", issuance);
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        if (!target.isEmpty())
            typeTarget(e, target);
        e->txtUnitCost->setText(preset);
        {
            const auto picked = choose("flexInvDetails", 1);
            click(e->cmdCode);
        }
        hospitalday::backTo(e);
        QCOMPARE((QStringList{e->txtProdCode->text(), e->txtUnitCost->text(), e->txtListCost->text(), e->lblStockQty->text()}),
                 shown);
        QCOMPARE(focused(), QString("txtWithdraw"));
    }
    // A correction takes back stock at what the corrected line issued at:
    // 2 of the 5 of 1001 that WD-0011 issued to the store at 3.50 come back
    // at 3.50 (not at the list cost 10 with the store's mark-up 25, 12.50).
    // Posted, its card line is -2 x 3.50 = -7.00 and the issuance keeps 3
    // worth 5 x 3.50 - 2 x 3.50 = 10.50.
    void correctionPrice_data() { testdb::addEngineRows(); }
    void correctionPrice()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        {
            const auto picked = choose("flexMSHInvoice", 1);  // WD-0011
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        {
            const auto picked = choose("flexInvDetails", 1);  // 1001, 5 issued
            click(e->cmdCode);
        }
        hospitalday::backTo(e);
        typeInto(e->txtWithdraw, "2");
        press(e->txtWithdraw, Qt::Key_Tab);
        click(e->cmdOK);
        QCOMPARE(gridLines(e), QStringList{"1001:2:3.5000:7.0000:Y:N"});
        QCOMPARE(e->txtTotalCounter->text(), QString("7.0000"));
        click(e->cmdSave);
        QVERIFY(!e->isLoaded());
        const qint32 record = e->transfer().recordNumber;
        QCOMPARE(stock::postTransferDocument(db, record, {"U1", false, {}}), stock::TransferPostOutcome::Posted);
        const Row card = db.queryRow("SELECT Quantity, NetCost FROM tbInvStockCard WHERE RefNum = 'WD-0011' AND SummaryCode = 'WD'");
        QCOMPARE(card.number("Quantity"), -2.0);
        QCOMPARE(card.number("Quantity") * card.number("NetCost"), -7.0);
        const stock::TransferStatement left = stock::issuanceLines(stock::IssuanceSide::Source, "10", "WD-0011");
        const Row kept = db.queryRow(left.sql, left.args);
        QCOMPARE(kept.text("Code"), QString("1001"));
        QCOMPARE(kept.number("Qty."), 3.0);
        QCOMPARE(kept.number("Amount"), 10.5);
    }
    // Ok's checks in their order, with their texts, titles and focus; a
    // line that passes is written (a chosen line replaced).
    void okChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<int>("row");  // the grid row Ok writes: 1 the line 1001, 2 the empty row
        QTest::addColumn<QStringList>("boxes");  // code, quantity, unit cost
        QTest::addColumn<QString>("issued");  // "": no correction
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");  // text|title|icon
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QStringList>("lines");
        const QString first = "1001:2:3.5000:7.0000:N:N";
        const auto msg = [](const QString &text, const QString &title, int icon) {
            return text + '|' + title + '|' + QString::number(icon);
        };
        const int info = QMessageBox::Information, question = QMessageBox::Question, none = QMessageBox::NoIcon;
        const QString ask = "Quantity is greater than current stock.  Do you want to continue?";
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "repeat on the empty row") << "" << 2 << QStringList{"1001", "3", "3.5"} << ""
                << int(QMessageBox::Ok)
                << QStringList{msg("Item is already entered.  Please select another item!", "MESSAGE", info)}
                << "txtProdCode" << QStringList{first};
            testdb::newEngineRow(engine, "same item on its own line") << "" << 1 << QStringList{"1001", "3", "3.5"} << ""
                << int(QMessageBox::Ok) << QStringList{} << "grdDetails" << QStringList{"1001:3:3.5000:10.5000:N:N"};
            testdb::newEngineRow(engine, "quantity abc") << "" << 2 << QStringList{"1002", "abc", "1.1"} << ""
                << int(QMessageBox::Ok) << QStringList{msg("Invalid quantity...", "MESSAGE", info)} << "txtWithdraw"
                << QStringList{first};
            // Read whole or refused: never the 1 before the comma.
            for (const QString &typed : {QString("1,234"), QString("1,234.5"), QString("12abc")})
                testdb::newEngineRow(engine, qPrintable("quantity " + typed)) << "" << 2 << QStringList{"1002", typed, "1.1"}
                    << "" << int(QMessageBox::Ok) << QStringList{msg("Invalid quantity...", "MESSAGE", info)}
                    << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "quantity 0") << "" << 2 << QStringList{"1002", "0", "1.1"} << ""
                << int(QMessageBox::Ok) << QStringList{msg("Please enter a value for Quantity.", "MESSAGE", info)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "no code") << "" << 2 << QStringList{"", "2", "1.1"} << "" << int(QMessageBox::Ok)
                << QStringList{msg("Invalid product code...", "MESSAGE", info)} << "txtProdCode" << QStringList{first};
            testdb::newEngineRow(engine, "cost -1") << "" << 2 << QStringList{"1002", "2", "-1"} << "" << int(QMessageBox::Ok)
                << QStringList{msg("Invalid unit cost...", "MESSAGE", info)} << "txtUnitCost" << QStringList{first};
            testdb::newEngineRow(engine, "correction over issued") << "" << 2 << QStringList{"1002", "6", "1.1"} << "5"
                << int(QMessageBox::Ok) << QStringList{msg("Correction exceeds actual issued quantity!", "HEY!", info)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "correction within issued") << "" << 2 << QStringList{"1002", "5", "1.1"} << "5"
                << int(QMessageBox::Ok) << QStringList{} << "txtProdCode" << QStringList{first, "1002:5:1.1000:5.5000:N:N"};
            testdb::newEngineRow(engine, "above stock, Yes") << "" << 2 << QStringList{"1002", "9", "1.1"} << ""
                << int(QMessageBox::Yes) << QStringList{msg(ask, "", question)} << "txtProdCode"
                << QStringList{first, "1002:9:1.1000:9.9000:N:N"};
            testdb::newEngineRow(engine, "above stock, No") << "" << 2 << QStringList{"1002", "9", "1.1"} << ""
                << int(QMessageBox::No) << QStringList{msg(ask, "", question)} << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "negative") << "" << 2 << QStringList{"1002", "-3", "1.1"} << ""
                << int(QMessageBox::Ok) << QStringList{msg("Quantity must not be lesser than zero.", "MESSAGE!", info)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "HOB above stock") << "HOB" << 2 << QStringList{"1002", "9", "1.1"} << ""
                << int(QMessageBox::Yes)
                << QStringList{msg(ask, "", question),
                               msg("Quantity must be lesser than or equal to the current stock. Please check the quantity.",
                                   "", none)}
                << "txtWithdraw" << QStringList{first};
            testdb::newEngineRow(engine, "HOB within stock") << "HOB" << 2 << QStringList{"1002", "8", "1.1"} << ""
                << int(QMessageBox::Yes) << QStringList{} << "txtProdCode" << QStringList{first, "1002:8:1.1000:8.8000:N:N"};
        }
    }
    void okChecks()
    {
        QFETCH(QString, site);
        QFETCH(int, row);
        QFETCH(QStringList, boxes);
        QFETCH(QString, issued);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        QFETCH(QStringList, lines);
        TESTDB_OPEN(db);
        QVERIFY(seed(db, site));
        frmTransferInOut *e = open();
        typeTarget(e, "WARD 3");
        enterLine(e, "1001", "2");
        QCOMPARE(gridLines(e), QStringList{"1001:2:3.5000:7.0000:N:N"});
        QCOMPARE(focused(), QString("txtProdCode"));
        if (!issued.isEmpty()) {
            const auto picked = choose("flexMSHInvoice", 2);  // WD-0012: 1002, 4 issued
            click(e->cmdDoc);
        }
        hospitalday::backTo(e);
        if (row == 1)
            clickCell(e->grdDetails, 1, 0);
        // The item's figures as the look-up shows them, then the boxes as
        // given, the focus out of them (Ok is disabled after a written line).
        e->cmdAdd->setFocus();
        if (!boxes[0].isEmpty() && row == 2) {
            e->txtProdCode->setText(boxes[0]);
            e->LoadLineItem();
        }
        e->txtProdCode->setText(boxes[0]);
        e->txtWithdraw->setText(boxes[1]);
        e->txtUnitCost->setText(boxes[2]);
        if (!issued.isEmpty())
            e->lblStockQty->setText(issued);
        testdb::MessageLog log{QMessageBox::StandardButton(answer)};
        click(e->cmdOK);
        QStringList shown;
        for (const ShownMessage &m : log.shown)
            shown << m.text + '|' + (m.title == inv::applicationTitle() ? QString() : m.title) + '|' +
                         QString::number(m.icon);
        QCOMPARE(shown, messages);
        QCOMPARE(focused(), focus);
        QCOMPARE(gridLines(e), lines);
        QCOMPARE(e->cmdOK->isEnabled(), lines.size() == 1 && row == 2);
    }
    // A quantity typed with a thousands comma or trailing text is refused
    // as the box is left, and stays as typed; a plain number is taken.
    void quantityTyped_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // empty: refused
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "thousands") << "1,234" << "";
            testdb::newEngineRow(engine, "thousands and decimals") << "1,234.5" << "";
            testdb::newEngineRow(engine, "trailing text") << "12ABC" << "";
            testdb::newEngineRow(engine, "a number") << "1234" << "1234";
        }
    }
    void quantityTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        typeTarget(e, "WARD 3");
        typeInto(e->txtProdCode, "1002");
        press(e->txtProdCode, Qt::Key_Tab);
        QCOMPARE(focused(), QString("txtWithdraw"));
        typeInto(e->txtWithdraw, typed);
        testdb::MessageLog log;
        press(e->txtWithdraw, Qt::Key_Tab);
        if (shown.isEmpty()) {
            QCOMPARE(log.texts(), QStringList{"Invalid entry..."});
            QCOMPARE(focused(), QString("txtWithdraw"));
            QCOMPARE(e->txtWithdraw->text(), typed);
        } else {
            QCOMPARE(log.texts(), QStringList{});
            QCOMPARE(e->txtWithdraw->text(), shown);
        }
    }
    // The grid's keys: Enter shows the line in the boxes, "." deletes it at
    // once (hidden, out of the counter and the total, the next line
    // current), the Delete key does nothing; Delete on the empty row deletes
    // nothing; a line total of 1,234.5000 counts 1234.5 in the grand total.
    void gridKeys_data() { testdb::addEngineRows(); }
    void gridKeys()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        typeTarget(e, "CSR STORE");
        enterLine(e, "1001", "2");
        typeInto(e->txtProdCode, "1003");
        press(e->txtProdCode, Qt::Key_Tab);
        e->txtUnitCost->setText("1234.5");  // a cost the boxes show as typed
        typeInto(e->txtWithdraw, "1");
        click(e->cmdOK);
        QCOMPARE(gridLines(e), (QStringList{"1001:2:3.5000:7.0000:Y:N", "1003:1:1234.5000:1,234.5000:Y:Y"}));
        QCOMPARE(e->txtTotalCounter->text(), QString("1,241.5000"));
        QCOMPARE(e->txtLineCounter->text(), QString(" 3/ 3"));

        clickCell(e->grdDetails, 2, 0);
        QCOMPARE(e->txtLineCounter->text(), QString(" 2/ 3"));
        press(e->grdDetails, Qt::Key_Delete);
        QCOMPARE(e->grdDetails->rows(), 4);
        press(e->grdDetails, Qt::Key_Return);
        QCOMPARE(focused(), QString("txtProdCode"));
        QCOMPARE(e->txtProdCode->text(), QString("1003"));
        QCOMPARE(e->txtWithdraw->text(), QString("1"));
        QVERIFY(e->chkAdS->isChecked() && e->chkAdS->isVisible());
        clickCell(e->grdDetails, 1, 0);
        QTest::keyClicks(e->grdDetails, ".");
        QCOMPARE(gridLines(e), QStringList{"1003:1:1234.5000:1,234.5000:Y:Y"});
        QCOMPARE(e->txtTotalCounter->text(), QString("1,234.5000"));
        QCOMPARE(e->txtLineCounter->text(), QString(" 1/ 2"));
        QCOMPARE(focused(), QString("grdDetails"));
        QVERIFY(e->grdDetails->isRowHidden(1));  // hidden until the save, which leaves it out
        QCOMPARE(e->grdDetails->row(), 2);
        clickCell(e->grdDetails, 3, 0);
        click(e->cmdDelete);
        QCOMPARE(e->grdDetails->rows(), 4);
        QCOMPARE(gridLines(e), QStringList{"1003:1:1234.5000:1,234.5000:Y:Y"});
        QCOMPARE(e->txtProdCode->text(), QString());
        // Add goes to the empty row.
        clickCell(e->grdDetails, 2, 0);
        click(e->cmdAdd);
        QCOMPARE(e->grdDetails->row(), 3);
        QCOMPARE(focused(), QString("txtProdCode"));
        QVERIFY(e->newLineMode());
    }
    // Add needs a target where the site says so.
    void addNeedsTarget_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focus");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "KRTA without target") << "KRTA" << "" << QStringList{"Please Enter Value for Target Location"}
                                                                << "cboTargetLocation";
            testdb::newEngineRow(engine, "KRTA with target") << "KRTA" << "WARD 3" << QStringList{} << "txtProdCode";
            testdb::newEngineRow(engine, "elsewhere without target") << "" << "" << QStringList{} << "txtProdCode";
        }
    }
    void addNeedsTarget()
    {
        QFETCH(QString, site);
        QFETCH(QString, target);
        QFETCH(QStringList, messages);
        QFETCH(QString, focus);
        TESTDB_OPEN(db);
        QVERIFY(seed(db, site));
        frmTransferInOut *e = open();
        if (!target.isEmpty())
            typeTarget(e, target);
        testdb::MessageLog log;
        click(e->cmdAdd);
        QCOMPARE(log.texts(), messages);
        if (!messages.isEmpty()) {
            QCOMPARE(log.shown.first().icon, QMessageBox::NoIcon);
            QCOMPARE(log.shown.first().title, inv::applicationTitle());
        }
        QCOMPARE(focused(), focus);
    }
    // The boxes' keys: the apostrophe dropped, upper case, Enter moves on
    // to the next field;
    // a button takes Enter as its own, the grid as a double-click.
    void keys_data() { testdb::addEngineRows(); }
    void keys()
    {
        TESTDB_OPEN(db);
        QVERIFY(seed(db));
        frmTransferInOut *e = open();
        typeInto(e->txtDocNum, "wd'x1");
        QCOMPARE(e->txtDocNum->text(), QString("WDX1"));
        press(e->txtDocNum, Qt::Key_Return);  // over "...", which only Tab stops on
        QCOMPARE(focused(), QString("txtTransDate"));
        typeInto(e->txtDocNum, "ABCDEFGHIJKL");
        QCOMPARE(e->txtDocNum->text(), QString("ABCDEFGHIJ"));  // ten characters
        e->cmdAdd->setFocus();
        press(e->cmdAdd, Qt::Key_Space);
        QCOMPARE(focused(), QString("txtProdCode"));
        clickCell(e->grdDetails, 1, 0);
        QTest::keyClicks(e->grdDetails, "a'");
        QCOMPARE(focused(), QString("grdDetails"));
    }
};

INV_TEST_MAIN(TestTransferLines)
#include "tst_transferlines.moc"
