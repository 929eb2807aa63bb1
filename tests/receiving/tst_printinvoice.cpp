// The invoice and receiving-report print dialog: its caption, its document
// check, its picker (and the site KRTA period given to that picker only),
// OK by report kind, Cancel, and the invoice template's contents.

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/modal.h"
#include "common/reporttexts.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmPrintInvoice.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;

namespace {

frmPrintInvoice *dialog() { return static_cast<frmPrintInvoice *>(inv::form(QStringLiteral("frmPrintInvoice"))); }
frmInvoiceList *picker() { return static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList"))); }

// INV-1 of supplier 7 (record 1, dated two months back) with its
// correction (record 2), INV-2 (record 3, today), Beta's INV-8 (record 4).
void seed(Db &db)
{
    rrfixture::seed(db);
    const QDateTime old = QDateTime::currentDateTime().addMonths(-2);
    rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", QDate(2028, 6, 30)}, {"B", 2, 10, 40.0, "L2", {}}}, "7", false, old);
    rrfixture::receipt(db, 2, "INV-1", {{"A", -1, 10, -25.0, "L1", QDate(2028, 6, 30)}}, "7", false, old, true);
    rrfixture::receipt(db, 3, "INV-2", {{"A", 1, 10, 20.0, "", {}}});
    rrfixture::receipt(db, 4, "INV-8", {{"A", 1, 10, 20.0, "", {}}}, "8");
}

// Opens the dialog as the main window's openers do and runs `steps` while shown.
void openDialog(short whatReport, const QString &kind, const std::function<void(frmPrintInvoice *)> &steps,
                const QString &caption = {})
{
    frmPrintInvoice *f = dialog();
    const auto shown = testmodal::whenShown(f, [f, steps] { steps(f); });
    inv::openForm<frmPrintInvoice>(
        f, inv::ShowAs::Modal,
        [&](frmPrintInvoice &d) {
            d.WhatReport = whatReport;
            d.SummaryCode = kind;
        },
        [&](frmPrintInvoice &d) {
            if (!caption.isEmpty())
                d.setWindowTitle(caption);
        });
}

void typeDocument(frmPrintInvoice *f, const QString &supplier, const QString &number)
{
    f->txtSupplierCode->setText(supplier);
    f->txtDocNum->setFocus();
    f->txtDocNum->setText(number);
}

}  // namespace

class TestPrintInvoice : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        modInventory::ReleaseCurrentReport();
        signedin::signOut();
    }

    // The caption follows the kind of the opening in progress.
    void caption_data() { testdb::addEngineRows(); }
    void caption()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        const auto captionIs = [](const QString &expected) {
            return [expected](frmPrintInvoice *f) {
                QCOMPARE(f->windowTitle(), expected);
                f->reject();
            };
        };
        openDialog(1, "PU", captionIs("Print Invoice"));
        openDialog(1, "RS", captionIs("Print Returns to Supplier by Document #..."));
        openDialog(1, "PU", captionIs("Print Invoice"));
        openDialog(2, "PU", captionIs("Print Receiving Report"), "Print Receiving Report");
    }

    // Leaving the number: another supplier's invoice is refused and keeps
    // the focus; the supplier's own gives its record; Cancel then closes
    // without the message.
    void documentCheck_data() { testdb::addEngineRows(); }
    void documentCheck()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        testdb::MessageLog messages;
        openDialog(1, "PU", [&](frmPrintInvoice *f) {
            typeDocument(f, "7", "INV-8");
            QTest::mouseClick(f->cmdOK, Qt::LeftButton);
            QCOMPARE(messages.texts(), QStringList{"Invoice number does not exist..."});
            QVERIFY(f->txtDocNum->hasFocus());
            QVERIFY(f->isVisible());
            QVERIFY(!modInventory::CurrentReport);
            f->txtDocNum->setText("INV-2");
            QVERIFY(f->checkDocument());
            QCOMPARE(f->strRecordNumber, 3.0);
            f->txtDocNum->setText("INV-8");
            QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
        });
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(!modInventory::CurrentReport);
    }

    // A receiving report prints RRFormNew.rpt with the hospital texts and
    // the record found for the supplier and number shown; a record picked
    // in an earlier opening never prints.
    void receivingReport_data() { testdb::addEngineRows(); }
    void receivingReport()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        modInventory::HospitalName = "ST. TEST HOSPITAL";
        openDialog(2, "PU", [](frmPrintInvoice *f) {
            typeDocument(f, "7", "INV-2");
            f->cmdOK->setFocus();
            f->cmdOK->click();
        });
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("RRFormNew.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(0).toString(), QString("ST. TEST HOSPITAL"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(2).toDouble(), 3.0);
        modInventory::ReleaseCurrentReport();
        testdb::MessageLog messages;
        openDialog(2, "PU", [](frmPrintInvoice *f) {
            QCOMPARE(f->strRecordNumber, 0.0);
            f->txtSupplierCode->setText("8");
            f->cmdOK->click();  // no number: nothing found, nothing printed
            QVERIFY(f->isVisible());
            f->reject();
        });
        QCOMPARE(messages.texts(), QStringList{"Invoice number does not exist..."});
        QVERIFY(!modInventory::CurrentReport);
    }

    // The picker: a choice fills the number and the record; a Close
    // changes nothing.
    void picker_data() { testdb::addEngineRows(); }
    void picker()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        openDialog(1, "PU", [](frmPrintInvoice *f) {
            f->txtSupplierCode->setText("7");
            frmInvoiceList *pick = ::picker();
            {
                const auto picked = testmodal::whenShown(pick, [pick] {
                    QCOMPARE(pick->LocationID, QString());
                    pick->findChild<QPushButton *>("cmdSelect")->click();  // the newest: INV-2
                });
                f->pickDocument();
            }
            QCOMPARE(f->txtDocNum->text(), QString("INV-2"));
            QCOMPARE(f->strRecordNumber, 3.0);
            {
                const auto closed = testmodal::whenShown(pick, [pick] { pick->findChild<QPushButton *>("cmdCancel")->click(); });
                f->pickDocument();
            }
            QCOMPARE(f->txtDocNum->text(), QString("INV-2"));
            QCOMPARE(f->strRecordNumber, 3.0);
            f->reject();
        });
    }

    // A return is picked by its CM No. (an invoice row gives none) and
    // printed by it with the supplier.
    void returnByDocument_data() { testdb::addEngineRows(); }
    void returnByDocument()
    {
        TESTDB_OPEN(db);
        seed(db);
        rrfixture::returned(db, 5, "CM-1", "INV-1", {{"A", 3, 1, 7.5, "L1", {}}});
        QVERIFY(signedin::signInTestUser(db));
        openDialog(1, "RS", [](frmPrintInvoice *f) {
            f->txtSupplierCode->setText("7");
            frmInvoiceList *pick = ::picker();
            const auto chooseRow = [pick](const QString &column3) {
                auto *g = pick->findChild<ListGrid *>("flexMSHInvoice");
                for (int r = 1; r < g->rows(); ++r)
                    if (g->text(r, 3) == column3)
                        g->setCurrentCell(r, 0);
                pick->findChild<QPushButton *>("cmdSelect")->click();
            };
            {
                const auto invoice = testmodal::whenShown(pick, [&] { chooseRow("PO-INV-1"); });  // the invoice, by its order
                f->pickDocument();
            }
            QCOMPARE(f->txtDocNum->text(), QString());
            {
                const auto picked = testmodal::whenShown(pick, [&] { chooseRow("CM-1"); });
                f->pickDocument();
            }
            QCOMPARE(f->txtDocNum->text(), QString("CM-1"));
            QCOMPARE(f->strRecordNumber, 5.0);
            f->cmdOK->click();
        });
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("rptReturnByDocument.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(0).toString(), QString("CM-1"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString().trimmed(), QString("7"));
    }

    // At site KRTA the period (today) narrows the picker this dialog opens,
    // and no later opening of it.
    void krtaPeriod_data() { testdb::addEngineRows(); }
    void krtaPeriod()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        modInventory::ClientName = "KRTA";
        openDialog(1, "PU", [](frmPrintInvoice *f) {
            QVERIFY(f->dtpReportDate->isVisible());
            QCOMPARE(f->dtEndDate->date(), QDate::currentDate());
            f->txtSupplierCode->setText("7");
            frmInvoiceList *pick = ::picker();
            const auto picked = testmodal::whenShown(pick, [pick] {
                QCOMPARE(pick->findChild<ListGrid *>("flexMSHInvoice")->rows(), 2);  // only today's INV-2
                QCOMPARE(pick->printWithTransDate(), QString("True"));
                pick->reject();
            });
            f->pickDocument();
            f->reject();
        });
        frmInvoiceList *pick = ::picker();
        QVERIFY(!pick->InvoiceDateRange);
        pick->SupplierID = "7";
        pick->LocationID = rrfixture::Loc;
        pick->SummaryCode = "PU";
        pick->InvoiceNum.clear();
        const auto later = testmodal::whenShown(pick, [pick] {
            QCOMPARE(pick->findChild<ListGrid *>("flexMSHInvoice")->rows(), 3);
            pick->reject();
        });
        inv::openForm<frmInvoiceList>(pick, inv::ShowAs::Modal);
    }

    // The invoice prints every report under its number, a correction's
    // lines negative, with the invoice's totals.
    void invoiceTemplate_data() { testdb::addEngineRows(); }
    void invoiceTemplate()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        testdb::MessageLog messages;
        openDialog(1, "PU", [](frmPrintInvoice *f) {
            typeDocument(f, "7", "INV-1");
            f->cmdOK->setFocus();
            f->cmdOK->click();
        });
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" / ")));
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("rptInvoice.rpt"));
        const auto doc = modInventory::CurrentReport->fill(modInventory::Conn());
        QVERIFY(doc);
        const QStringList texts = testreport::documentTexts(*doc);
        const QString all = texts.join("|");
        for (const char *expected : {"Acme", "INV-1", "RR-INV-1", "PO-INV-1", "Pharmacy", "A ITEM TAB", "B ITEM TAB", "L2",
                                     "-25.00", "*** CORRECTION ENTRY ***", "265.00"})
            QVERIFY2(all.contains(QLatin1String(expected)), qPrintable(QString(expected) + " in " + all));
        QVERIFY2(!all.contains("INV-2"), qPrintable(all));
    }

    // The invoice's gross and discount are its lines' own figures: 11 packs
    // at 100.00 on a "10+1" deal with 50.00 off the line are a gross of
    // 1,000.00 (the free pack not bought) and a discount of 50.00.
    void invoiceFigures_data() { testdb::addEngineRows(); }
    void invoiceFigures()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVERIFY(signedin::signInTestUser(db));
        rrfixture::receipt(db, 5, "INV-5", {{"A", 11, 10, 950.0, "L5", QDate(2028, 6, 30)}});
        db.exec("UPDATE tbInvRRDetails SET ListCost = 100, Deal1 = 10, Deal2 = 1, AddDiscount = 50 WHERE RecordNumber = 5");
        testdb::MessageLog messages;
        openDialog(1, "PU", [](frmPrintInvoice *f) {
            typeDocument(f, "7", "INV-5");
            f->cmdOK->click();
        });
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" / ")));
        QVERIFY(modInventory::CurrentReport);
        const QString all = testreport::documentTexts(*modInventory::CurrentReport->fill(modInventory::Conn())).join("|");
        QVERIFY2(all.contains("Gross: 1,000.00") && all.contains("Discount: 50.00") && all.contains("Net: 950.00"),
                 qPrintable(all));
    }
};

INV_TEST_MAIN(TestPrintInvoice)
#include "tst_printinvoice.moc"
