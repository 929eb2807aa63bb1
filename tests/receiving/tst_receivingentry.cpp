// The receiving entry screen on both engines, driven as the clerk uses it
// with the answers given through the message-box seam: the opening and
// Confirm, the supplier, location and document checks, the correction
// approval and leaving the entry. Its saves and its line entry are tested
// in tst_receivingsave and tst_receivinglines.

#include "app/modInventory.h"
#include "app/frmDeletePassword.h"
#include "app/frmLookup.h"
#include "common/modal.h"
#include "common/receivingentry.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmPurchaseRecording.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace inv;
using namespace receivingentry;
using modInventory::Conn;

// Runs each scenario once per row of its data function, so the same checks cover every engine that
// testdb lists. A test opens the row's database, calls setUp, and stores the records it needs
// before the entry screen opens; it then drives the widgets or calls the form's check methods
// directly. The tests share process-wide state: the modInventory switches and flags, the
// connection from Conn(), and the forms that inv::form hands out by name. Modal dialogs block the
// call that opens them, so their scripted steps are hooked up beforehand.
class TestReceivingEntry : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every data row, also when a failed check has returned from the test
    // early, so teardown belongs here and not at the end of a test.
    void cleanup() { cleanUp(); }

    // A new report offers only the type, the manual box, Confirm and Exit;
    // Confirm opens the frames, fixes the type and shows what the type asks.
    void openingAndConfirm_data()
    {
        // newEngineRow fills this first column itself; the values streamed after it must follow
        // the order of the remaining columns.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("puId");
        QTest::addColumn<bool>("manual");
        QTest::addColumn<bool>("needsPO");
        QTest::addColumn<bool>("purchaser");
        for (const QString &engine : testdb::engines()) {
            // Types 1 and 2 need an order, type 3 does not, and only type 2 shows the purchaser.
            // The last row repeats type 1 with manual on, the case where a type that needs an
            // order still opens the order number box.
            testdb::newEngineRow(engine, "regular") << 1 << false << true << false;
            testdb::newEngineRow(engine, "emergency") << 2 << false << true << true;
            testdb::newEngineRow(engine, "free goods") << 3 << false << false << false;
            testdb::newEngineRow(engine, "regular, manual") << 1 << true << true << false;
        }
    }
    void openingAndConfirm()
    {
        QFETCH(int, puId);
        QFETCH(bool, manual);
        QFETCH(bool, needsPO);
        QFETCH(bool, purchaser);
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry"));
        // The casts give the braced list one element type; pointers to different widget classes
        // would not deduce.
        for (QWidget *w : {static_cast<QWidget *>(e->cboTransType), static_cast<QWidget *>(e->chkManual),
                           static_cast<QWidget *>(e->cmdConfirm), static_cast<QWidget *>(e->cmdExit)})
            QVERIFY(w->isEnabled());
        for (QWidget *w : {static_cast<QWidget *>(e->txtSupplierCode), static_cast<QWidget *>(e->txtProdCode),
                           static_cast<QWidget *>(e->cmdSave), static_cast<QWidget *>(e->cmdAdd),
                           static_cast<QWidget *>(e->grdDetails)})
            QVERIFY(!w->isEnabled());
        QVERIFY(shown(e->fraCaption));
        // The date box may not go past Now. The exact comparison relies on Now being the same
        // value the form was opened with.
        QCOMPARE(e->txtTransDate->maximumDateTime(), Now);

        QVERIFY(HiddenKey(e->cboTransType).select(QString::number(puId)));
        QCOMPARE(e->purchaseType.needsOrder, needsPO);
        // The frame is still closed before Confirm, so isEnabled would be false for everything
        // inside it. isEnabledTo leaves the frame's own state out and shows what the chosen type
        // set on the widget itself.
        QCOMPARE(e->cmdPO->isEnabledTo(e->fraTrans), needsPO);
        QCOMPARE(e->txtPONumber->isEnabledTo(e->fraTrans), !needsPO);
        QCOMPARE(e->txtProdCode->isReadOnly(), needsPO);
        // Three clicks go on, off, on, so the box ends checked and Confirm below sees a manual
        // entry.
        if (manual) {
            // Clicked twice and once more: the caption carries one mark.
            for (int i = 0; i < 3; ++i)
                e->chkManual->click();
            QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry (Manual Entry)"));
        }
        e->Confirm();
        QCOMPARE(e->windowTitle(), manual ? QString("Receiving Stock Entry (Manual Entry)") : QString("Receiving Stock Entry"));
        // Confirm is where the manual box turns into the line source; later changes to the box are
        // ruled out because Confirm hides it.
        QCOMPARE(e->source == frmPurchaseRecording::LineSource::Manual, manual);
        // Plain isEnabled is right from here on, since the frames themselves must now be open.
        QVERIFY(e->fraTrans->isEnabled() && e->fraItem->isEnabled() && e->grdDetails->isEnabled() && e->cmdSave->isEnabled());
        QVERIFY(!e->cboTransType->isEnabled() && !e->cmdConfirm->isEnabled() && !shown(e->fraCaption) && !shown(e->chkManual));
        QCOMPARE(shown(e->txtPurchaserCode), purchaser);
        QCOMPARE(shown(e->chkAll), purchaser);
        // For a regular report this is false || false, so the box stays closed; for the regular
        // manual row it is false || true, so the number can be typed.
        QCOMPARE(e->txtPONumber->isEnabled(), !needsPO || manual);
        QCOMPARE(tag(e->cboTransType), QString::number(puId));
    }
    // The supplier check takes an exact code; at TOLVA the box and its
    // button stay open.
    void supplierCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "closes") << QString();
            testdb::newEngineRow(engine, "TOLVA keeps open") << QString("TOLVA");
            // This row differs from the first only in the discount fields; the supplier box must
            // close here too.
            testdb::newEngineRow(engine, "KRTA, no fixed discount") << QString("KRTA");
        }
    }
    void supplierCheck()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        setUp(db, site);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        // Typed before the supplier is checked, so that the empty box expected below proves the
        // check cleared an order number entered earlier.
        e->txtPONumber->setText("PO-9");
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        QCOMPARE(e->txtSupplierName->text(), QString("ACME"));
        QCOMPARE(e->txtPONumber->text(), QString());
        QCOMPARE(e->txtSupplierCode->isEnabled(), site == "TOLVA");
        QCOMPARE(e->cmdSearch->isEnabled(), site == "TOLVA");
        // The flag is global and must be down again after the check, or it would carry over into
        // the next one.
        QVERIFY(!modInventory::SearchClicked);
        QCOMPARE(shown(e->txtAddDiscount), site != "KRTA");
        QCOMPARE(shown(e->lblAddDiscount), site != "KRTA");
    }
    // The two grids' columns: headings, widths in twips, hidden columns.
    void gridLayout_data() { testdb::addEngineRows(); }
    void gridLayout()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        ListGrid *g = e->grdDetails;
        QCOMPARE(g->cols(), 35);
        // Row 0 holds the headings and row 1 is the first line, the one correctionApproval fills.
        QCOMPARE(g->rows(), 2);
        QCOMPARE(g->text(0, 1), QString("Product Name & Description"));
        QCOMPARE(g->text(0, 22), QString("Convert Kit"));
        QCOMPARE(g->text(0, 23), QString());
        // Expected widths go through the same twips conversion and back by 15. Widths such as 800
        // or 4000 are not multiples of 15, so a width kept in whole pixels could not return them
        // exactly.
        auto twipsOf = [](int twips) { return inv::twips(twips) * 15; };
        // A width of 0 is how a column is hidden: 15, 20 and 26 must stay in the grid but out of
        // sight.
        const QList<std::pair<int, int>> widths{{0, 800}, {1, 4000}, {5, 1400}, {15, 0}, {20, 0}, {26, 0}, {27, 1000},
                                                {30, 500}, {34, 1000}};
        for (const auto &[column, width] : widths)
            QCOMPARE(g->colWidth(column), twipsOf(width));
        // Only visibility matters for this column, so no exact width is fixed.
        QVERIFY(g->colWidth(9) > 0);
        QCOMPARE(e->grdPO->cols(), 5);
        QCOMPARE(e->grdPO->text(0, 0), QString("P.O. #"));
        QCOMPARE(e->grdPO->text(0, 4), QString("R.I.V Date"));
        for (int c = 0; c < 5; ++c)
            QCOMPARE(e->grdPO->colWidth(c), twipsOf(2000));
    }
    // The item's transfer code (offered only while the switch is on) and
    // its kit are shown with the item code check.
    void transferAndKit_data() { testdb::addEngineRows(); }
    void transferAndKit()
    {
        TESTDB_OPEN(db);
        setUp(db);
        // Item 10001 gets a kit through the item master and a transfer code through tbInvent. Item
        // 10002 gets neither here and serves as the counterexample below.
        Conn().exec("INSERT INTO tbInvKit (KitID, Kit, Active) VALUES ('1', 'IV KIT', 'A')");
        Conn().exec("UPDATE tbInvMaster SET KitID = '1' WHERE ItemID = '10001'");
        Conn().exec("UPDATE tbInvent SET TransCode = '10002' WHERE ItemID = '10001'");
        modInventory::UseItemTransfer = true;
        frmPurchaseRecording *e = openWithTypedLine("10001", "1");
        // Reset before the first check, because a failing QVERIFY returns at once and would leave
        // the global switch on for the tests that follow.
        modInventory::UseItemTransfer = false;
        QVERIFY(shown(e->chkKit));
        QCOMPARE(e->chkKit->text(), QString("Convert Kit: IV KIT"));
        QVERIFY(shown(e->chkTransfer));
        QCOMPARE(e->chkTransfer->text(), QString("Transfer into Code: (10002) ITEM 10002"));
        // Both boxes are showing at this point, so checking a second item proves they are hidden
        // again and not merely hidden at the start.
        e->txtProdCode->setText("10002");
        QVERIFY(e->CheckItemCode());
        QVERIFY(!shown(e->chkKit));
        QVERIFY(!shown(e->chkTransfer));
    }
    // "..." beside an empty supplier box lists every supplier; the one
    // chosen is taken.
    void supplierSearchListsAll_data() { testdb::addEngineRows(); }
    void supplierSearchListsAll()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        // This must be the same instance the entry opens, since the steps are tied to it.
        auto *lookup = static_cast<frmLookup *>(inv::form("frmLookup"));
        QStringList listed;
        // Hooked up before the click below, which returns only once the lookup has closed.
        const auto steps = testmodal::whenShown(lookup, [&] {
            auto *g = lookup->findChild<ListGrid *>("grdLookup");
            // Starts at 1 to skip the heading row; column 1 carries the supplier codes.
            for (int r = 1; r < g->rows(); ++r)
                listed << g->text(r, 1);
            // Takes the second supplier rather than the first, so the result cannot come from a
            // default selection.
            g->setCurrentCell(2, 0);
            lookup->findChild<QPushButton *>("cmdOptions_1")->click();
        });
        e->cmdSearch->click();
        // The list is filled inside the dialog steps, so this also proves the lookup really
        // opened.
        QCOMPARE(listed, (QStringList{"7", "8"}));
        QCOMPARE(e->txtSupplierCode->text(), QString("8"));
        QCOMPARE(e->txtSupplierName->text(), QString("BETA"));
        QVERIFY(!modInventory::SearchClicked);
    }
    // The location check keeps an unknown name out of the tag; a
    // requisitioner the employee search finds is taken with its name.
    void locationAndRequisitioner_data() { testdb::addEngineRows(); }
    void locationAndRequisitioner()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        QCOMPARE(e->cboLocation->currentText(), QString("PHARMACY"));
        QCOMPARE(tag(e->cboLocation), QString("10"));
        // The tag holds 10 from the default location. A failed check must empty it, or the old key
        // would stand beside a name it does not belong to.
        e->cboLocation->setCurrentText("NOWHERE");
        QVERIFY(!e->CheckLocation());
        QCOMPARE(tag(e->cboLocation), QString());
        // The lower-case spelling must resolve to the same key, so the match ignores case.
        e->cboLocation->setCurrentText("pharmacy");
        QVERIFY(e->CheckLocation());
        QCOMPARE(tag(e->cboLocation), QString("10"));
        e->txtReq->setText("e1");
        e->PickRequisitioner();
        QCOMPARE(e->txtReq->text(), QString("e1"));
        // The trailing space is part of the label's text and the comparison is exact.
        QCOMPARE(e->lblReq->text(), QString("CRUZ, ANA "));
    }
    // With the approval switch on, a correction is saved only after a
    // supervisor verified it, and the approval is stored with it.
    void correctionApproval_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("verified");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "verified") << true;
            testdb::newEngineRow(engine, "not verified") << false;
        }
    }
    void correctionApproval()
    {
        QFETCH(bool, verified);
        TESTDB_OPEN(db);
        setUp(db);
        // Must be stored before the correction starts: its record number is what the correction
        // refers back to, and it also forms the expected RR number.
        const qint32 posted = savedReport(1, "INV-7", "P");
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        e->TakeCorrectionDocument(posted, "INV-7");
        const QStringList cells{"10001", "ITEM 10001 TAB", "5", "10", "1", "5", "0.5"};
        for (int c = 0; c < cells.size(); ++c)
            e->grdDetails->setText(1, c, cells.at(c));
        modInventory::UseCorrectionApproval = true;
        auto *prompt = static_cast<frmDeletePassword *>(inv::form("frmDeletePassword"));
        // Both results are set before the prompt closes, because SaveReport goes on and reads them
        // at that moment. VerifyID is the same in both rows, so OKCharge alone decides.
        const auto steps = testmodal::whenShown(prompt, [&] {
            prompt->OKCharge = verified;
            prompt->VerifyID = "SUP1";
            prompt->close();
        });
        Answers answers;
        QCOMPARE(e->SaveReport(), verified);
        // Only an approval is announced; without one the save stops without a message.
        QCOMPARE(answers.texts(), verified ? QStringList{"Request successfully Verified!"} : QStringList());
        // CorrectionEntry = 1 picks out the correction from the posted report saved above. When
        // nothing was saved the row comes back with no columns, which the next check uses.
        const Row saved = Conn().queryRow("SELECT h.Approvedby, h.OldRecordNumber, h.RRNumber, d.Quantity FROM tbInvRRHeader h "
                                          "JOIN tbInvRRDetails d ON d.RecordNumber = h.RecordNumber WHERE h.CorrectionEntry = 1");
        QCOMPARE(saved.columnCount() > 0, verified);
        if (verified) {
            QCOMPARE(saved.text("Approvedby"), QString("SUP1"));
            QCOMPARE(saved.integer("OldRecordNumber"), qint64(posted));
            QCOMPARE(saved.text("RRNumber"), QString("RR-%1").arg(posted));
            // A correction is stored with a negative quantity, so that it takes back stock instead
            // of adding it.
            QCOMPARE(saved.number("Quantity"), -1.0);
        }
    }
    // "E&xit" asks first; Escape closes at once without a question.
    void exitAndEscape_data() { testdb::addEngineRows(); }
    void exitAndEscape()
    {
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        // The replies are used up in order: No keeps the entry open on the first click, Yes closes
        // it on the second.
        Answers answers({QMessageBox::No, QMessageBox::Yes});
        e->cmdExit->click();
        QVERIFY(e->isVisible());
        e->cmdExit->click();
        QVERIFY(!e->isVisible());
        QCOMPARE(answers.texts(), QStringList(2, "Are you sure you want to exit without saving?"));
        e = openEntry();
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(!e->isVisible());
        // Still the two questions from the Exit button, so Escape added none.
        QCOMPARE(answers.shown.size(), 2);
        // Leaving without saving, by either way, must not raise the reload flag.
        QVERIFY(!modInventory::ReloadHeaderList);
    }
    // An unposted report of the same supplier and type holds its document
    // number; a posted one, another supplier's or another type's do not.
    void documentCheck_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("puId");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<bool>("refused");
        for (const QString &engine : testdb::engines()) {
            // The streamed type, status and supplier describe the stored report; the entry under
            // test is always type 3, supplier 7, document INV-5. Each later row changes one of the
            // three values, so a wrong result points to the condition that failed.
            testdb::newEngineRow(engine, "pending, same") << 3 << QString() << QString("7") << true;
            testdb::newEngineRow(engine, "posted") << 3 << QString("P") << QString("7") << false;
            testdb::newEngineRow(engine, "other supplier") << 3 << QString() << QString("8") << false;
            testdb::newEngineRow(engine, "other type") << 4 << QString() << QString("7") << false;
        }
    }
    void documentCheck()
    {
        QFETCH(int, puId);
        QFETCH(QString, status);
        QFETCH(QString, supplier);
        QFETCH(bool, refused);
        TESTDB_OPEN(db);
        setUp(db);
        savedReport(puId, "INV-5", status, supplier);
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 3);
        e->txtSupplierCode->setText("7");
        // The supplier has to be settled first, because the document check compares within that
        // supplier.
        QVERIFY(e->CheckSupplier());
        e->txtDocNum->setText("INV-5");
        // Created only now, so it records just the messages of the document check.
        Answers answers;
        QCOMPARE(e->CheckDocumentNumber(), !refused);
        if (refused) {
            QCOMPARE(answers.texts(),
                     QStringList{"Document number is still a pending record.  Please use the Edit button in Purchase Recording Area."});
            // The apostrophe at the end belongs to the title and is compared as it stands.
            QCOMPARE(answers.shown.first().title, QString("MESSAGE'"));
        } else {
            QVERIFY(answers.shown.isEmpty());
        }
        // A refusal closes the item frame and Save together, so the clerk cannot go on with a
        // number that is already held.
        QCOMPARE(e->fraItem->isEnabled(), !refused);
        QCOMPARE(e->cmdSave->isEnabled(), !refused);
        // Accepting the document number is not enough to open Add; it stays closed in both
        // outcomes.
        QVERIFY(!e->cmdAdd->isEnabled());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file; without it
// the class's meta-object code would be missing at link time.
INV_TEST_MAIN(TestReceivingEntry)
#include "tst_receivingentry.moc"
