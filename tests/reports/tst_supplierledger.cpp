// One supplier's ledger and receiving reports at a warehouse: what each
// variant opens, the rows and totals on the ledger fixture, the supplier
// box's look-ups, and the dialog as a user has it from its menu items.

#include "common/testmain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/ledgerfixture.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/hiddenkey.h"
#include "platform/report/report.h"
#include "reports/frmPurchaseLedger_Supplier.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

namespace {

// Both pickers start on this date, so the figures asUser expects follow from it: one month back
// from 17 March is 17 February.
const QDateTime SupplierLedgerNow(QDate(2024, 3, 17), QTime(14, 3, 9));

// Looks the variant up by exact name. An unknown name gives a default-constructed variant instead
// of a failure, so a misspelt name is not reported here.
ReportVariant supplierVariant(const QString &name)
{
    for (const ReportVariant &v : supplierLedgerVariants())
        if (v.name == name)
            return v;
    return {};
}

// The period is the whole of February 2024, a leap year, hence the 29th. The keys are the dialog's
// own control names; asUser reaches the same two pickers through them.
ReportRequest supplierRequest(const QString &site, const QString &code)
{
    ReportRequest r = ledgerfixture::warehouseRequest(site, SupplierLedgerNow);
    r.dates.insert(QStringLiteral("dtpPeriod_0"), QDate(2024, 2, 1));
    r.dates.insert(QStringLiteral("dtpPeriod_1"), QDate(2024, 2, 29));
    r.options.insert(QStringLiteral("txtSupplierCode"), code);
    return r;
}

}  // namespace

// variants calls runReport directly and leaves main null. The other two tests open the main window
// and drive the dialog through its menu commands, so they cover the controls that fill such a
// request.
class TestSupplierLedger : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;

    // The steps must be handed over before the command runs, because the dialog has to be closed
    // again by the time RunCommand returns. The steps therefore end by closing it themselves, with
    // Escape or Alt+O. A failed check inside them leaves only the lambda, so the keys after it are
    // not sent.
    void openDialog(const char *item, ReportDialog *dialog, const std::function<void()> &steps)
    {
        const auto done = testmodal::whenShown(dialog, steps);
        main->RunCommand(QLatin1String(item));
        QVERIFY(!dialog->isVisible());
    }

private slots:
    // Qt Test calls this before each data row, so every row starts with the same clock.
    void init()
    {
        setClock([] { return SupplierLedgerNow; });
    }
    // Runs after a failed row too, where a check returned early. The main window goes before the
    // fixture is ended; in variants the pointer is null and the reset does nothing.
    void cleanup()
    {
        main.reset();
        reportsfixture::endReportTest();
    }

    // Template, values, the sub-report's values, the viewer and no export,
    // at every site; then the rows and totals of the template. The engine
    // gives a supplier field its trailing blank; the templates trim it.
    void variants_data()
    {
        // newEngineRow fills this first column; the rows below stream their values from site
        // onwards, in the order the columns are added here.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("rrNumbers");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("invoices");  // the summary's; empty where none
        // Six rows for each engine. The expected values do not depend on the site, so a site that
        // changed the rows or totals would fail.
        for (const QString &e : testdb::engines())
            for (const char *site : {"", "KRTA", "HOB"}) {
                // RR-1 stands three times because the list has one entry for each row of the
                // query, not for each receipt: four rows, two receipts, two invoices. Code "1"
                // goes in and comes back as the parameter "1 ".
                testdb::newEngineRow(e, qPrintable(QStringLiteral("ledger at '%1'").arg(site)))
                    << QString::fromLatin1(site) << QStringLiteral("bySupplier") << QStringLiteral("1")
                    << QStringLiteral("rptSubsidiaryLedger_Per_Supplier")
                    << QStringList{"2024-02-01", "2024-02-29", "19", "1 "}
                    << QStringList{"RR-1", "RR-1", "RR-1", "RR-2"} << 88.4 << QStringList{"INV-A", "INV-B"};
                // The empty invoice list makes variants skip its InvoiceSummary checks.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("receiving reports at '%1'").arg(site)))
                    << QString::fromLatin1(site) << QStringLiteral("receivingBySupplier") << QStringLiteral("2")
                    << QStringLiteral("RRReport_Supplier")
                    << QStringList{"2024-02-01", "2024-02-29", "GENERAL HOSPITAL", "1 MAIN STREET", "19", "2 "}
                    << QStringList{"RR-3", "RR-4"} << 70.0 << QStringList{};
            }
    }
    void variants()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        QFETCH(QString, site);
        QFETCH(QString, variant);
        QFETCH(QString, code);
        QFETCH(QString, report);
        QFETCH(QStringList, values);
        QFETCH(QStringList, rrNumbers);
        QFETCH(double, total);
        QFETCH(QStringList, invoices);
        QList<std::pair<bool, QString>> viewerCalls;
        // Takes the viewer's place and records each call, so the flag and caption can be compared
        // without a window. It writes to a local list and must be set before runReport.
        setViewerOpener([&](bool tree, const QString &caption) { viewerCalls.append({tree, caption}); });
        testdb::MessageLog messages(QMessageBox::Yes);
        bool closed = false;
        QVERIFY2(runReport(supplierVariant(variant), supplierRequest(site, code), [&] { closed = true; })
                     == Outcome::Shown,
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY(closed);
        // CurrentReport is dereferenced only here, after the check for Outcome::Shown has passed;
        // a failed run has already returned.
        inv::report::Report &opened = *modInventory::CurrentReport;
        QCOMPARE(QFileInfo(opened.name()).completeBaseName(), report);
        QCOMPARE(ledgerfixture::parameterTexts(opened), values);
        QCOMPARE(viewerCalls.size(), 1);
        QVERIFY(viewerCalls.first().first);
        QCOMPARE(viewerCalls.first().second, QStringLiteral("Purchase Subsidiary Ledger"));
        QVERIFY(messages.shown.isEmpty());

        // The receipt numbers are collected as the rows come, so the comparison also checks their
        // order and repeats.
        const inv::Rows rows = opened.runQuery(db);
        QStringList numbers;
        double net = 0;
        for (const inv::Row &r : rows) {
            numbers << r.text(QStringLiteral("RRNumber"));
            net += r.number(QStringLiteral("NetAmount"));
        }
        QCOMPARE(numbers, rrNumbers);
        // Compared in whole cents, since a sum of doubles can be off in its last digits: 88.4
        // becomes 8840 on both sides.
        QCOMPARE(qRound(net * 100), qRound(total * 100));
        if (!invoices.isEmpty()) {
            inv::report::Report &summary = opened.subreport(QStringLiteral("InvoiceSummary"));
            // The sub-report must have received the same values in the same order as the main
            // report; otherwise it could sum up another period or supplier.
            QCOMPARE(ledgerfixture::parameterTexts(summary), values);
            const ledgerfixture::PrintedSummary printed = ledgerfixture::invoiceSummary(db, opened);
            QCOMPARE(printed.invoices, invoices);
            // Equal to the total of the rows above, so grouping by invoice neither drops nor
            // doubles an amount.
            QCOMPARE(qRound(printed.net * 100), qRound(total * 100));
        }
        QVERIFY(opened.fill(db));
    }

    // The supplier box: an exact code fills the name unseen, an empty box
    // clears it, leaving a box of a found code moves on.
    void supplierBox_data() { testdb::addEngineRows(); }
    void supplierBox()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        commandrights::hold({"isPSL"});
        main = mainwindow::openActive();
        QVERIFY(main);
        // The cast is unchecked, so the form name and the class must agree. The pointer is taken
        // before the menu command shows the dialog.
        auto *dialog = static_cast<frmPurchaseLedger_Supplier *>(inv::form(QStringLiteral("frmPurchaseLedger_Supplier")));
        testdb::MessageLog messages(QMessageBox::No);
        openDialog("mnuSLBS", dialog, [&] {
            dialog->txtSupplierCode->setFocus();
            QTest::keyClicks(dialog->txtSupplierCode, QStringLiteral("2"));
            QTest::keyClick(dialog->txtSupplierCode, Qt::Key_Return);
            QCOMPARE(dialog->txtSupplierName->text(), QStringLiteral("BETA PHARMA"));
            dialog->txtSupplierCode->setFocus();
            // With the whole text selected, one Backspace empties the box whatever its length; Tab
            // then leaves it, and the name found for "2" must be gone.
            dialog->txtSupplierCode->selectAll();
            QTest::keyClick(dialog->txtSupplierCode, Qt::Key_Backspace);
            QTest::keyClick(dialog->txtSupplierCode, Qt::Key_Tab);
            QVERIFY(dialog->txtSupplierName->text().isEmpty());
            QVERIFY(!dialog->txtSupplierCode->hasFocus());
            dialog->txtSupplierCode->setFocus();
            // The box was emptied above, so the code is exactly "1" and not "21".
            QTest::keyClicks(dialog->txtSupplierCode, QStringLiteral("1"));
            QTest::mouseClick(dialog->cmdSearch, Qt::LeftButton);
            QCOMPARE(dialog->txtSupplierName->text(), QStringLiteral("ALPHA DRUG"));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(messages.shown.isEmpty());
    }

    // From the menu items, twice in one run: the first left after a
    // supplier was found, the second clean; a period typed, a supplier code
    // and Enter, "&OK": the viewer shows that supplier's receipts.
    void asUser_data() { testdb::addEngineRows(); }
    void asUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        commandrights::hold({"isPSL", "isRepListRR"});
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<frmPurchaseLedger_Supplier *>(inv::form(QStringLiteral("frmPurchaseLedger_Supplier")));
        testdb::MessageLog messages(QMessageBox::No);
        openDialog("mnuSLBS", dialog, [&] {
            dialog->txtSupplierCode->setFocus();
            QTest::keyClicks(dialog->txtSupplierCode, QStringLiteral("1"));
            QTest::keyClick(dialog->txtSupplierCode, Qt::Key_Return);
            QCOMPARE(dialog->txtSupplierName->text(), QStringLiteral("ALPHA DRUG"));
            // Sent to whichever widget has the focus, since Return on a found code moves it out of
            // the code box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        // Escape must open no viewer; this also ties the single viewer counted at the end to the
        // second opening.
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());

        openDialog("mnuSRR", dialog, [&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
            // The same dialog object is opened again, so the code "1" and its name from the first
            // opening would show here if they were kept.
            QVERIFY(dialog->txtSupplierCode->text().isEmpty() && dialog->txtSupplierName->text().isEmpty());
            QDateEdit *start = dialog->picker(QStringLiteral("dtpPeriod_0"));
            QDateEdit *end = dialog->picker(QStringLiteral("dtpPeriod_1"));
            QCOMPARE(start->date(), SupplierLedgerNow.date());
            QCOMPARE(end->date(), SupplierLedgerNow.date());
            start->setFocus();
            // Down on the month turns 17 March into 17 February. Selecting the day section then
            // highlights its digits, so "01" replaces them and gives 1 February.
            start->setCurrentSection(QDateTimeEdit::MonthSection);
            QTest::keyClick(start, Qt::Key_Down);
            start->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(start, QStringLiteral("01"));
            end->setFocus();
            end->setCurrentSection(QDateTimeEdit::MonthSection);
            QTest::keyClick(end, Qt::Key_Down);
            QCOMPARE(start->date(), QDate(2024, 2, 1));
            // The end date keeps its day, so this period stops at the 17th, earlier than the one
            // in supplierRequest.
            QCOMPARE(end->date(), QDate(2024, 2, 17));
            dialog->txtSupplierCode->setFocus();
            QTest::keyClicks(dialog->txtSupplierCode, QStringLiteral("2"));
            QTest::keyClick(dialog->txtSupplierCode, Qt::Key_Return);
            QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        });
        const auto viewers = main->findChildren<frmReportViewer *>();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
        const QString text = testreport::documentTexts(*viewers.first()->CRViewer1->document()).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QLatin1String("RR-3")) && text.contains(QLatin1String("RR-4")), qPrintable(text));
        // RR-1 belongs to supplier 1, so its absence shows that the typed code "2" limited the
        // report.
        QVERIFY(!text.contains(QLatin1String("RR-1")));
        QVERIFY(text.contains(QLatin1String("70.00")));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestSupplierLedger)
#include "tst_supplierledger.moc"
