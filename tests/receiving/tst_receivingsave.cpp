// The receiving entry's saves on both engines, driven as the clerk uses it
// with the answers given through the message-box seam: Save's checks in
// order, a saved report loaded and saved again, and the correction entry.

#include "app/modInventory.h"
#include "common/modal.h"
#include "common/receivingentry.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmPurchaseRecording.h"
#include "receiving/receiptcolumns.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace inv;
using namespace receivingentry;
using modInventory::Conn;
namespace col = receiving::col;

// Every test function runs once per engine and case, and starts from setUp on the newly opened
// database. Reports to be loaded or picked are written with savedReport before the entry needs
// them. The entry's own methods are then called directly, and the outcome is read both from its
// widgets and from the tables through Conn().
class TestReceivingSave : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every data row, also when a failed check has left the test function
    // early, so one case's windows and state do not reach the next.
    void cleanup() { cleanUp(); }

    // Save's checks in their order; a success sets the list's flag and
    // closes, a failure keeps every entry.
    void saveChecks_data()
    {
        // newEngineRow fills this first column itself, so the values streamed after it begin with
        // the second column.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "no lines") << "no lines" << "You have not entered any items yet.";
            testdb::newEngineRow(engine, "pending entry")
                << "pending" << "You have a pending entry. Please click UPDATE LIST button first to add the item in the list.";
            testdb::newEngineRow(engine, "no document") << "no document" << "Invalid document number...";
            testdb::newEngineRow(engine, "no supplier") << "no supplier" << "Invalid supplier...";
            // The lot line is entered after the line of 10001, which makes it item 2 in the
            // message.
            testdb::newEngineRow(engine, "lot row") << "lot" << "No expiration date for item # 2.";
            testdb::newEngineRow(engine, "correction without RR #") << "correction" << "Please enter value for the RRNumber.";
            testdb::newEngineRow(engine, "failing save") << "failing" << "Line 1: the packing is not a number.";
            // An empty message stands for a save that shows no box at all.
            testdb::newEngineRow(engine, "saved, pending quantity 0") << "success" << "";
        }
    }
    void saveChecks()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        TESTDB_OPEN(db);
        setUp(db);
        frmPurchaseRecording *e = openEntry();
        // Type 3 needs no purchase order, so its lines can be typed in directly.
        confirmType(e, 3);
        e->txtSupplierCode->setText("7");
        // setText from code does not count as finished editing in Qt, so the supplier check is
        // called by hand.
        QVERIFY(e->CheckSupplier());
        e->txtDocNum->setText("INV-1");
        // Every other case gets one good line first; otherwise the check for missing lines would
        // stop the save before the check under test.
        if (situation != "no lines") {
            e->AddLine();
            typeLine(e, "10001", "3");
            QVERIFY(e->UpdateList());
        }
        if (situation == "lot") {
            typeLine(e, "10002", "2", "L1");
            QVERIFY(e->UpdateList());
        }
        // The typed line is left without UpdateList, which is what makes it pending.
        if (situation == "pending") {
            typeLine(e, "10001", "1");
        } else if (situation == "success") {
            typeLine(e, "10001", "0");   // an entry with quantity 0 is not pending
        }
        // The faults are put in only now, as the supplier check and UpdateList above have to
        // succeed with valid entries.
        if (situation == "no document")
            e->txtDocNum->clear();
        if (situation == "no supplier")
            e->txtSupplierCode->clear();
        // The mode is set directly instead of through TakeCorrectionDocument, which would also
        // fill in the RR number whose absence is tested here.
        if (situation == "correction")
            e->document = frmPurchaseRecording::Document::Correction;
        if (situation == "failing")
            e->grdDetails->setText(1, col::Packing, "abc");
        // Created just before the save, so that the list compared below holds the save's messages
        // alone.
        Answers answers;
        const bool saved = e->SaveReport();
        QCOMPARE(saved, situation == "success");
        QCOMPARE(answers.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Flag, window and table must all agree with the returned result. For the failing case the
        // count of 0 also shows that no header stays behind without its lines.
        QCOMPARE(modInventory::ReloadHeaderList, saved);
        QCOMPARE(e->isVisible(), !saved);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRRHeader"), saved ? 1 : 0);
        // The refused save moves the grid's cursor to the offending line, here the second one.
        if (situation == "lot") {
            QCOMPARE(e->grdDetails->row(), 2);
            QCOMPARE(e->grdDetails->col(), 1);
        }
        // The same window is repaired and saved again. One detail row afterwards means the failed
        // attempt left none of its own.
        if (situation == "failing") {
            // Every entry is kept for another try.
            QCOMPARE(e->txtDocNum->text(), QString("INV-1"));
            QCOMPARE(e->grdDetails->text(1, col::Item), QString("10001"));
            e->grdDetails->setText(1, col::Packing, "10");
            QVERIFY(e->SaveReport());
            QCOMPARE(count("SELECT COUNT(*) FROM tbInvRRDetails"), 1);
        }
    }
    // A saved report comes back with its modes, its lines and their colours;
    // saved again it keeps its time of day and its delivery number.
    void loadSaved_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("puId");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("withLines");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "free goods, coloured") << 3 << false << true;
            testdb::newEngineRow(engine, "donation, coloured") << 4 << false << true;
            testdb::newEngineRow(engine, "emergency purchase") << 2 << false << true;
            testdb::newEngineRow(engine, "correction") << 1 << true << true;
            testdb::newEngineRow(engine, "no lines") << 5 << false << false;
        }
    }
    void loadSaved()
    {
        QFETCH(int, puId);
        QFETCH(bool, correction);
        QFETCH(bool, withLines);
        TESTDB_OPEN(db);
        setUp(db);
        const qint32 record = savedReport(puId);
        // These values are written straight to the table before the entry opens, because it reads
        // the report while opening. Purchaser is set for every type, so whether its field shows
        // below depends on the type and not on the data.
        Conn().exec("UPDATE tbInvRRHeader SET Purchaser = 'E1', CorrectionEntry = ?, RRNumber = 'RR-9', TermsID = 2 "
                    "WHERE RecordNumber = ?",
                    {correction ? 1 : 0, record});
        // No WHERE is needed: the report just made is the only one in the database.
        if (!withLines)
            Conn().exec("DELETE FROM tbInvRRDetails");
        frmPurchaseRecording *e = openEntry(record);
        // An odd time with seconds, so that a save putting midnight or the current time in its
        // place would be noticed.
        const QDateTime received(QDate::currentDate().addDays(-3), QTime(14, 25, 36));
        QCOMPARE(e->txtTransDate->dateTime(), received);
        QCOMPARE(e->txtDeliveryNum->text(), QString("DR-77"));
        QCOMPARE(e->txtSupplierName->text(), QString("ACME"));
        QCOMPARE(tag(e->cboTransType), QString::number(puId));
        // The combo shows the description while the key behind it carries the TermsID: 2 is shown
        // as a text starting with "30 DAYS".
        QCOMPARE(HiddenKey(e->cboTerms).key(), QString("2"));
        QVERIFY(e->cboTerms->currentText().startsWith("30 DAYS"));
        QVERIFY(!e->cboTransType->isEnabled() && !e->cboLocation->isEnabled() && !e->cmdSearch->isEnabled());
        QVERIFY(!e->cmdInvoice->isEnabled());
        // Types 3, 4 and 5 take typed product codes without an order; 1 and 2 need an order, and
        // their product code is read-only.
        const bool typed = puId >= 3;
        QCOMPARE(!e->purchaseType.needsOrder, typed);
        QCOMPARE(e->txtProdCode->isReadOnly(), !typed);
        QCOMPARE(shown(e->txtPurchaserCode), puId == 2);
        if (puId == 2)
            QCOMPARE(e->txtPurchaserName->text(), QString("CRUZ, ANA "));
        QCOMPARE(e->isCorrection(), correction);
        QCOMPARE(e->windowTitle().count("( CORRECTION ENTRY )"), correction ? 1 : 0);
        QCOMPARE(shown(e->txtRRNumber), correction);
        QCOMPARE(e->txtRIV->isReadOnly(), correction);
        QCOMPARE(e->dpInvoice->isEnabled(), !correction);
        // The heading and one more row. A report without lines still keeps one blank row, so the
        // counter reads 1/1 in both cases.
        QCOMPARE(e->grdDetails->rows(), 2);
        QCOMPARE(e->grdDetails->cols(), 35);
        QCOMPARE(e->grdDetails->text(1, col::Item), withLines ? QString("10001") : QString());
        // A default QColor is invalid and means that the cell has no colour of its own.
        const QColor colour = puId == 3   ? frmPurchaseRecording::FreeGoodsColour
                              : puId == 4 ? frmPurchaseRecording::DonationColour
                                          : QColor();
        QCOMPARE(e->grdDetails->cellBackColor(1, 0), colour);
        QCOMPARE(e->txtLineCounter->text(), QString("1/1"));

        // Saved again unchanged (from the empty entry row, as the shown line
        // would count as pending): time of day and delivery number stay.
        e->AddLine();
        Answers answers;
        // The blank row does not count as an item, so the report without lines is refused.
        QCOMPARE(e->SaveReport(), withLines);
        if (!withLines) {
            QCOMPARE(answers.texts(), QStringList{"You have not entered any items yet."});
            return;
        }
        const Row h = Conn().queryRow("SELECT TransDate, DeliveryNum, TermsID FROM tbInvRRHeader WHERE RecordNumber = ?", {record});
        QCOMPARE(h.dateTime("TransDate"), received);
        QCOMPARE(h.text("DeliveryNum"), QString("DR-77"));
        QCOMPARE(h.integer("TermsID"), 2);
    }
    // The correction entry: a closed picker changes nothing; the picked
    // report's RR # is taken, though another supplier's report shares its
    // invoice number; the caption is marked once; a missing date shows today.
    void correctionEntry_data() { testdb::addEngineRows(); }
    void correctionEntry()
    {
        TESTDB_OPEN(db);
        setUp(db);
        const qint32 picked = savedReport(1, "INV-7", "P");
        // The NULL invoice date forces the fallback to today that is checked at the end.
        Conn().exec("UPDATE tbInvRRHeader SET PONumber = 'PO-1', RIVNumber = 'RIV-3', InvoiceDate = NULL WHERE RecordNumber = ?",
                    {picked});
        // This report has the same invoice number under supplier 8, so INV-7 alone does not
        // identify a report; the record number has to.
        const qint32 other = savedReport(1, "INV-7", "P", "8");
        Conn().exec("UPDATE tbInvRRHeader SET TransDate = ? WHERE RecordNumber = ?", {Now.addSecs(-60), other});
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        {
            Answers answers;
            e->CorrectionEntry();
            QCOMPARE(answers.texts(), QStringList{"Please enter the suppliercode."});
        }
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        // Record number 0 with an empty document number is what a closed picker hands back.
        e->TakeCorrectionDocument(0, QString());
        QVERIFY(!e->isCorrection());
        QCOMPARE(e->txtDocNum->text(), QString());
        QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry"));

        const QDate dayBefore = QDate::currentDate();  // the run may pass midnight
        // Taken twice on purpose: the exact caption below would fail if the second call added the
        // mark again.
        for (int i = 0; i < 2; ++i)
            e->TakeCorrectionDocument(picked, "INV-7");
        QVERIFY(e->isCorrection());
        QCOMPARE(e->windowTitle(), QString("Receiving Stock Entry ( CORRECTION ENTRY )"));
        QCOMPARE(e->txtDocNum->text(), QString("INV-7"));
        // The RR number follows from the record number, so this tells the picked report from the
        // other one with the same invoice number.
        QCOMPARE(e->txtRRNumber->text(), QString("RR-%1").arg(picked));
        QVERIFY(shown(e->txtRRNumber) && e->txtRRNumber->isReadOnly());
        QCOMPARE(e->txtPONumber->text(), QString("PO-1"));
        QCOMPARE(e->intPORecordNumber, qint32(1));
        QCOMPARE(e->txtRIV->text(), QString("RIV-3"));
        QVERIFY(e->txtRIV->isReadOnly() && !e->dpInvoice->isEnabled() && !e->txtTransDate->isEnabled());
        QVERIFY2(e->dpInvoice->date() == dayBefore || e->dpInvoice->date() == QDate::currentDate(),
                 qPrintable(e->dpInvoice->date().toString(Qt::ISODate)));
    }
    // The invoice button opens the supplier document picker: the report chosen there is corrected,
    // and closing the picker changes nothing.
    void correctionThroughPicker_data() { testdb::addEngineRows(); }
    void correctionThroughPicker()
    {
        TESTDB_OPEN(db);
        setUp(db);
        // A second document of the same supplier, so the right row has to be chosen and not merely
        // the only one.
        savedReport(1, "INV-6", "P");
        const qint32 picked = savedReport(1, "INV-7", "P");
        frmPurchaseRecording *e = openEntry();
        confirmType(e, 1);
        e->txtSupplierCode->setText("7");
        QVERIFY(e->CheckSupplier());
        // Fetched before the entry opens it, because CorrectionEntry returns only after the picker
        // has closed; the clicks must be arranged beforehand.
        auto *pick = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
        {
            // The returned object has to live through the call below. Its block ends before the
            // next one arranges a different answer for the same form.
            const auto closed = testmodal::whenShown(pick, [pick] { pick->findChild<QPushButton *>("cmdCancel")->click(); });
            e->CorrectionEntry();
        }
        QVERIFY(!e->isCorrection());
        QCOMPARE(e->txtDocNum->text(), QString());
        {
            const auto chosen = testmodal::whenShown(pick, [pick] {
                auto *g = pick->findChild<ListGrid *>("flexMSHInvoice");
                int row = -1;
                // The search starts at 1 to skip the heading, and row stays -1 when INV-7 is not
                // listed, which the check then reports.
                for (int r = 1; r < g->rows(); ++r)
                    if (g->text(r, 0) == "INV-7")
                        row = r;
                QVERIFY(row > 0);
                // The row is made current first, since the Select button acts on the current row.
                g->setCurrentCell(row, 0);
                pick->findChild<QPushButton *>("cmdSelect")->click();
            });
            e->CorrectionEntry();
        }
        QVERIFY(e->isCorrection());
        QCOMPARE(e->txtDocNum->text(), QString("INV-7"));
        QCOMPARE(e->txtRRNumber->text(), QString("RR-%1").arg(picked));
    }
};

// Supplies main for this class. The .moc include after it is needed because a Q_OBJECT class is
// defined in a source file.
INV_TEST_MAIN(TestReceivingSave)
#include "tst_receivingsave.moc"
