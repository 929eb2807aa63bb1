// The receiving entry's line entry on both engines, driven as the clerk
// uses it with the answers given through the message-box seam: the item
// code check, "Update List"'s checks, repeated items, the grid's keys, and
// the line list's colours and deletion. The line boxes' own checks are in
// tst_receivingfields.

#include "app/modInventory.h"
#include "common/receivingentry.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/receiptcolumns.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

using namespace inv;
using namespace receivingentry;
using modInventory::Conn;
namespace col = receiving::col;

// Drives the receiving entry form through its boxes, grids and keys on each database engine, and
// checks the line grid, the entry boxes and the messages after each step. A test sets up the
// database, opens the entry, confirms a transaction type, types a line and lets UpdateList move it
// from the boxes into grdDetails, whose current row decides which line the boxes show. Message
// boxes are answered by an Answers object, which must exist before the call that asks and records
// what was shown. Each data row starts from its own setup, and cleanup ends it.
class TestReceivingLines : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, even one that failed, so a broken row does not leave
    // its state to the next.
    void cleanup() { cleanUp(); }

    // The item code check: an order line fills the entry; no order row fills
    // nothing; an order already corrected refuses; NAFU looks up by
    // sequence; a database failure is shown and keeps the focus.
    void itemCodeCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        // Two loops cross the engines with the five situations, so each engine gets five rows. The
        // situation string is also the switch the test body branches on, so a text changed here
        // must change there too.
        for (const QString &engine : testdb::engines())
            for (const char *s : {"order line", "no order row", "already corrected", "NAFU sequence", "database failure"})
                testdb::newEngineRow(engine, s) << QString(s);
    }
    // One CheckItemCode call is made per row. The situation only alters what is prepared before it
    // and which branch of expectations is read after it.
    void itemCodeCheck()
    {
        QFETCH(QString, situation);
        TESTDB_OPEN(db);
        // The site is chosen before the form is opened. With NAFU the order line is looked up by
        // sequence, with the empty site by item code.
        setUp(db, situation == "NAFU sequence" ? "NAFU" : "");
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        e->txtPONumber->setText("PO-1");
        e->AddLine();
        // A precondition: with an order number in the box, AddLine must have made the next line
        // one that comes from the order, or the code check below would not be reading the order at
        // all.
        QVERIFY(e->nextLineFromOrder);
        e->txtNewPacking->setText("24");   // a typed packing is kept
        e->txtProdCode->setText(situation == "no order row" ? "10002" : "10001");
        if (situation == "already corrected") {
            savedReport(1, "INV-2", "P");
            // There is no WHERE, so every report in the table becomes a correction of PO-1. The
            // entry is then switched to a correction itself, the state in which the check refuses
            // the item.
            Conn().exec("UPDATE tbInvRRHeader SET PONumber = 'PO-1', CorrectionEntry = 1");
            e->nextLineFromOrder = false;
            e->document = frmPurchaseRecording::Document::Correction;
        }
        // The code stays 10001, which the order does hold. That nothing is filled in proves that
        // the sequence decides here and not the code.
        if (situation == "NAFU sequence")
            e->lblSequenceNumber->setText("2");   // no such line of the order
        // Declared outside the if so that the override is still in place when CheckItemCode runs.
        // In the other situations it stays null and the real procedure answers.
        std::unique_ptr<ProcedureOverride> failing;
        if (situation == "database failure")
            failing = std::make_unique<ProcedureOverride>("sp_Inv_ListPOItemOnly", [](Db &, const ProcArgs &) -> Rows {
                throw AppError(AppError::DatabaseErrorNumber, "sp_Inv_ListPOItemOnly", "relation tbInvPODetails is gone");
            });
        // Created without answers and just before the check, so its list holds only what this one
        // call shows.
        Answers answers;
        const bool accepted = e->CheckItemCode();
        if (situation == "order line") {
            QVERIFY(accepted);
            QVERIFY(answers.shown.isEmpty());
            // The order line carries a deal of 10 plus 2, so 12 packs come in but 10 are paid for:
            // 10 x 50 gives the total cost of 500 below. The price includes VAT, so the 12 percent
            // adds nothing.
            QCOMPARE(e->txtWithdraw->text(), QString("12"));
            QCOMPARE(e->txtDeal1->text(), QString("10"));
            QCOMPARE(e->txtDeal2->text(), QString("2"));
            QCOMPARE(e->txtVAT->text(), QString("12"));
            QVERIFY(e->chkVatInclusive->isChecked());
            QVERIFY(e->chkRegular->isChecked());
            QCOMPARE(e->txtNewPacking->text(), QString("24"));
            QCOMPARE(e->txtUnitCost->text(), QString("50"));
            QCOMPARE(e->txtTotalCost->text(), QString("500"));
            QCOMPARE(e->txtProdName->text(), QString("ITEM 10001 TAB"));
            QCOMPARE(e->lblQtyOrdered->text(), QString("10 "));
            QCOMPARE(e->lblStockQty->text(), QString("0"));
        } else if (situation == "no order row" || situation == "NAFU sequence") {
            QVERIFY(accepted);
            QVERIFY(answers.shown.isEmpty());
            QCOMPARE(e->txtWithdraw->text(), QString());
            QCOMPARE(e->txtProdName->text(), QString(" "));   // as the empty row showed it
        } else if (situation == "already corrected") {
            QVERIFY(!accepted);
            QCOMPARE(answers.texts(), QStringList{"Item was already corrected."});
            QCOMPARE(e->txtWithdraw->text(), QString());
        } else {
            QVERIFY(!accepted);
            // The text shown is the description of the thrown error alone, without the procedure's
            // name.
            QCOMPARE(answers.texts(), QStringList{"relation tbInvPODetails is gone"});
        }
    }
    // Update List's checks 1 to 9 in order, with their texts and titles, and
    // a net cost below 0 after check 6; nothing is written on a refusal or a
    // No.
    void updateListChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "1 repeat") << "repeat" << "Item is already entered. " << "MESSAGE";
            // Code and quantity are both blank here, yet the quantity message is expected. This
            // row fixes that the quantity is checked before the code.
            testdb::newEngineRow(engine, "2 no code, no quantity") << "empty" << "Invalid quantity received..." << "MESSAGE";
            testdb::newEngineRow(engine, "2 quantity 0") << "quantity 0" << "Invalid quantity received..." << "MESSAGE";
            testdb::newEngineRow(engine, "3 no code") << "no code" << "Invalid product code..." << "MESSAGE";
            testdb::newEngineRow(engine, "4 list cost") << "cost" << "Invalid list cost..." << "MESSAGE";
            testdb::newEngineRow(engine, "5 packing") << "packing" << "Invalid packing" << "MESSAGE";
            testdb::newEngineRow(engine, "6 item packing") << "item packing" << "Invalid packing" << "MESSAGE";
            // The save's and the posting's rule, checked here first (a discount beyond the cost).
            testdb::newEngineRow(engine, "net cost below 0") << "net cost" << "Invalid net cost..." << "MESSAGE";
            // A quantity of -2 has to get past the earlier check for 0 to be refused here, with
            // its own text and title.
            testdb::newEngineRow(engine, "7 negative") << "negative" << "Quantity must not be lesser than zero." << "HEY!";
            testdb::newEngineRow(engine, "8 correction, No")
                << "correction" << "Correction exceeds actual purchased quantity.  Do you wish to proceed?" << "HEY!";
            testdb::newEngineRow(engine, "9 ordered, No")
                << "ordered" << "Quantity received is greater than quantity ordered.  Do you wish to proceed?" << "MESSAGE";
        }
    }
    // Each row spoils one thing in an otherwise acceptable line, so the message can be traced to a
    // single check. The grid and the total are compared with their state just before the refused
    // call.
    void updateListChecks()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(QString, title);
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->AddLine();
        // The first 10001 goes into the grid, so the same code typed again below is the repeat.
        if (situation == "repeat") {
            typeLine(e, "10001", "3");
            QVERIFY(e->UpdateList());
        }
        typeLine(e, "10001", "4");
        if (situation == "empty") {
            e->txtProdCode->clear();
            e->txtWithdraw->clear();
        }
        if (situation == "quantity 0")
            e->txtWithdraw->setText("0");
        // Spaces instead of an empty box: a code that is blank after trimming counts as missing.
        if (situation == "no code")
            e->txtProdCode->setText("  ");
        if (situation == "cost")
            e->txtUnitCost->setText("-1");
        if (situation == "packing")
            e->txtNewPacking->setText("abc");
        if (situation == "item packing")
            e->txtPacking->setText("0");
        // Set after the line has been typed, so it replaces whatever net cost the box held by
        // then.
        if (situation == "net cost")
            e->txtNetCost->setText("-2");
        if (situation == "negative")
            e->txtWithdraw->setText("-2");
        // The typed quantity is 4 against a stock quantity of 3, so the correction exceeds it by 1
        // and the question is asked.
        if (situation == "correction") {
            e->document = frmPurchaseRecording::Document::Correction;
            e->lblStockQty->setText("3");
        }
        // Again 4 received against 3 ordered. The trailing space is the form in which the entry
        // itself shows this label.
        if (situation == "ordered")
            e->lblQtyOrdered->setText("3 ");
        const int rows = e->grdDetails->rows();
        const QString total = e->txtTotalCounter->text();
        // The No matters for the two questions, 8 and 9. The other checks refuse whatever the
        // answer.
        Answers answers({QMessageBox::No});
        QVERIFY(!e->UpdateList());
        QCOMPARE(answers.texts(), QStringList{message});
        QCOMPARE(answers.shown.first().title, title);
        QCOMPARE(e->grdDetails->rows(), rows);
        // The last row is the empty one kept for the next line. It must still have no item, which
        // a row count alone would not show.
        QCOMPARE(e->grdDetails->text(rows - 1, col::Item), QString());
        QCOMPARE(e->txtTotalCounter->text(), total);
    }
    // Which repeats the first check refuses: same code without or with the
    // same lot; another order line, a deleted line and a line being changed
    // are let through.
    void repeats_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("refused");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "same code") << "same code" << true;
            testdb::newEngineRow(engine, "same lot") << "same lot" << true;
            testdb::newEngineRow(engine, "other lot") << "other lot" << false;
            testdb::newEngineRow(engine, "other order line") << "other order line" << false;
            testdb::newEngineRow(engine, "deleted line") << "deleted line" << false;
            testdb::newEngineRow(engine, "line changed") << "line changed" << false;
        }
    }
    // The grid is filled with 10002 in row 1 and 10001 in row 2, then 10002 is entered once more.
    // Only the lot, the order sequence, the deletion or the current row differs between
    // situations.
    void repeats()
    {
        QFETCH(QString, situation);
        QFETCH(bool, refused);
        TESTDB_OPEN(db);
        setUp(db);
        // Both lot situations contain the word "lot", so their first line gets L1. The others have
        // no lot on either line.
        frmPurchaseRecording *e = openWithTypedLine("10002", "3", situation.contains("lot") ? "L1" : "");
        QVERIFY(e->UpdateList());
        typeLine(e, "10001", "1");
        QVERIFY(e->UpdateList());
        if (situation == "deleted line") {
            e->grdDetails->setCurrentCell(1, 0);
            Answers yes({QMessageBox::Yes});
            e->DeleteLine();
            // Deleting makes the next line current, so without AddLine the typing below would
            // change row 2 instead of entering a new line.
            e->AddLine();
        }
        // Row 2 is current, so 10001 is being turned into 10002. Row 1 already holds that code,
        // but the repeat check does not refuse a line that is being changed.
        if (situation == "line changed") {
            e->grdDetails->setCurrentCell(2, 0);
            QVERIFY(!e->lines->isNewLine());
        }
        typeLine(e, "10002", "2", situation == "same lot" ? "L1" : situation == "other lot" ? "L2" : "");
        if (situation == "other order line")
            e->lblSequenceNumber->setText("4");
        Answers answers;
        QCOMPARE(e->UpdateList(), !refused);
        QCOMPARE(answers.texts(), refused ? QStringList{"Item is already entered. "} : QStringList());
    }
    // Keys of the line grid: moving up shows that line in the entry, "."
    // deletes it, Enter on the empty row starts a new line.
    void gridKeys_data() { testdb::addEngineRows(); }
    void gridKeys()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openWithTypedLine("10001", "4");
        QVERIFY(e->UpdateList());
        ListGrid *g = e->grdDetails;
        // Row 0 is the heading, row 1 the line just written and row 2 the empty row for the next
        // one.
        QCOMPARE(g->row(), 2);
        e->activateWindow();
        g->setFocus();
        // Window activation and focus can arrive later through the event loop, so the test waits
        // for them before sending keys.
        QTRY_VERIFY(g->hasFocus());
        QCOMPARE(e->txtProdCode->text(), QString());
        QTest::keyClick(g, Qt::Key_Up);
        QTRY_COMPARE(e->txtProdCode->text(), QString("10001"));
        QCOMPARE(g->row(), 1);
        QVERIFY(!e->lines->isNewLine());
        {
            Answers yes({QMessageBox::Yes});
            QTest::keyClick(g, '.');
            QCOMPARE(yes.texts(), QStringList{"Are you sure to delete this item?"});
        }
        QVERIFY(g->isRowHidden(1));
        g->setCurrentCell(2, 0);
        QTest::keyClick(g, Qt::Key_Return);
        // Still three rows: Enter on the empty row uses that row and does not append another.
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->row(), 2);
        QVERIFY(e->lines->isNewLine());
    }
    // Update List writes the columns, colours the row by its kind (a change
    // back gets the plain colour again), ends on an empty last row; Delete
    // hides the row, the counter still counts it and the next line becomes
    // current; "." in the order grid deletes too.
    void writeColourAndDelete_data() { testdb::addEngineRows(); }
    void writeColourAndDelete()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openWithTypedLine("10001", "4");
        // Both boxes are emptied on purpose. The grid must store 0 for them, not an empty text.
        e->txtDiscount->clear();
        e->txtBackOrder->clear();
        e->chkFree->setChecked(true);
        QVERIFY(e->UpdateList());
        ListGrid *g = e->grdDetails;
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->row(), 2);
        QCOMPARE(e->txtProdCode->text(), QString());
        QCOMPARE(g->text(1, col::Item), QString("10001"));
        QCOMPARE(g->text(1, col::Quantity), QString("4"));
        QCOMPARE(g->text(1, col::Discount), QString("0"));
        QCOMPARE(g->text(1, col::BackOrder), QString("0"));
        const receiving::ReceiptLine written = receiving::receiptColumns().read(*g, 1);
        QVERIFY(written.expiry.isNull());
        QVERIFY(written.is(LineKind::Free));
        QVERIFY(!written.vatInclusive);
        QCOMPARE(g->text(1, col::POSequence), QString("0"));
        QCOMPARE(g->text(1, 15), QString("20"));
        QCOMPARE(g->text(1, 17), QString("6"));
        QCOMPARE(g->cellBackColor(1, 5), frmPurchaseRecording::FreeGoodsColour);
        // Four packs give 20, so a pack costs 5 here. The total further down relies on the same
        // price.
        QCOMPARE(e->txtTotalCounter->text(), QString("20.00000"));

        typeLine(e, "10002", "1", "L9");
        e->chkDonation->setChecked(true);
        QVERIFY(e->UpdateList());
        // The two lines use different columns, 5 and 0, for the colour check, since the kind
        // colours the row and not one cell.
        QCOMPARE(g->cellBackColor(2, 0), frmPurchaseRecording::DonationColour);
        QVERIFY(!e->chkFree->isChecked());

        // The free-goods line changed back to a plain one.
        g->setCurrentCell(1, 0);
        QVERIFY(e->chkFree->isChecked());
        e->chkFree->setChecked(false);
        // The line is rewritten in place: the two lines keep rows 1 and 2, and the current row
        // goes to the empty row 3.
        QVERIFY(e->UpdateList());
        QVERIFY(!receiving::receiptColumns().read(*g, 1).is(LineKind::Free));
        QCOMPARE(g->cellBackColor(1, 0), e->plainRowColour());
        QCOMPARE(g->row(), 3);

        g->setCurrentCell(1, 0);
        {
            Answers no({QMessageBox::No});
            e->DeleteLine();
            QCOMPARE(no.texts(), QStringList{"Are you sure to delete this item?"});
        }
        QVERIFY(!g->isRowHidden(1));
        {
            Answers yes({QMessageBox::Yes});
            // The key goes to the order grid, but the line deleted is the current one of
            // grdDetails, row 1.
            QTest::keyClick(e->grdPO, '.');
        }
        QVERIFY(receiving::receiptColumns().read(*g, 1).dropped);
        QVERIFY(g->isRowHidden(1));
        QCOMPARE(g->rows(), 4);
        // Row 2 is now current out of three: the hidden line, the 10002 line and the empty row.
        // The total beside it leaves the hidden line out, so 25 drops to 5.
        QCOMPARE(e->txtLineCounter->text(), QString("2/3"));
        QCOMPARE(e->txtTotalCounter->text(), QString("5.00000"));
        QVERIFY(e->TheresEntry());
    }
};

INV_TEST_MAIN(TestReceivingLines)
#include "tst_receivinglines.moc"
