// The consolidated purchase ledger (every location, by purchase type) and
// the ledger of all suppliers of one location: the road each choice takes
// with its values, sub-report, viewer and export, the rows and totals of
// each template on the ledger fixture, the controls through each tick at
// KRTA and elsewhere, the period check, and both dialogs as a user has
// them from their menu items.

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
#include "reports/frmDateRange.h"
#include "reports/frmIssuanceTransType.h"
#include "reports/purchasetypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

using namespace reports;

namespace {

// Drives the two ledger dialogs at two levels. The lower level builds a ReportRequest by hand,
// runs it through runReport() or the variant's check(), and reads the result from
// modInventory::CurrentReport. The upper level opens the real main window, runs the menu command
// and works the dialog with clicks and keys. Both levels depend on process-wide state (the clock,
// ServerDate, ClientName and the viewer opener), so init() sets the dates before each test and
// cleanup() takes the rest down. The clock stands at 17 March 2024 and the server's date at 29
// February, which lets a check tell which of the two a dialog used.
const QDateTime LedgerNow(QDate(2024, 3, 17), QTime(14, 3, 9));
// The report values carry dates as ISO text. 2024 is a leap year, so the 29th closes the month.
const QStringList FebruaryTexts{"2024-02-01", "2024-02-29"};

// The two dialogs name their date pickers differently, and the request is keyed by those names:
// dpStart and dpEnd for "consolidated", dtpPeriod_0 and dtpPeriod_1 for any other variant. A
// misspelt variant therefore silently gets the all-suppliers keys.
ReportRequest februaryRequest(const QString &site, const QString &variant)
{
    ReportRequest r = ledgerfixture::warehouseRequest(site, LedgerNow);
    const bool consolidated = variant == QLatin1String("consolidated");
    r.dates.insert(QLatin1String(consolidated ? "dpStart" : "dtpPeriod_0"), QDate(2024, 2, 1));
    r.dates.insert(QLatin1String(consolidated ? "dpEnd" : "dtpPeriod_1"), QDate(2024, 2, 29));
    return r;
}

// A click on a check box's box.
void tick(QAbstractButton *box)
{
    // A check box ignores a click beyond its caption, and the centre of a wide one can lie there.
    // Eight pixels from the left edge at half height lands on the box itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// "V" visible, "H" hidden; "E" enabled, "D" disabled: "VE" per control.
QString stateOf(QWidget *w)
{
    // Both questions take the parents into account: a control inside a hidden or disabled frame
    // reads "H" or "D" even if its own flag was never touched.
    return QLatin1String(w->isVisible() ? "V" : "H") + QLatin1String(w->isEnabled() ? "E" : "D");
}

}  // namespace

class TestConsolidatedLedger : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    // Stands in for the user's home directory, so that exports land in a temporary folder that
    // goes away with the test object.
    QTemporaryDir profile;

    // The steps are registered before the command runs, because RunCommand() comes back only once
    // the dialog has closed. Steps must therefore end by closing the dialog. A failed check inside
    // them leaves only the lambda, and one in here leaves only this function; the calling test
    // carries on after either.
    void openDialog(const char *item, QWidget *dialog, const std::function<void()> &steps)
    {
        const auto done = testmodal::whenShown(dialog, steps);
        main->RunCommand(QLatin1String(item));
        QVERIFY(!dialog->isVisible());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(profile.isValid());
        // The variable holds for the whole process, so each export of the run resolves "My
        // Documents" below this folder.
        qputenv("USERPROFILE", QFile::encodeName(profile.path()));
    }
    void init()
    {
        setClock([] { return LedgerNow; });
        // Deliberately not the clock's day: the consolidated dialog is expected to open on this
        // date, the all-suppliers dialog on the clock's.
        modInventory::ServerDate = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
    }
    void cleanup()
    {
        // The viewers are looked up as children of the main window, so destroying it removes them
        // too and the next test starts with none. ClientName is cleared because a KRTA left behind
        // would change the controls and bring the export question into later tests.
        main.reset();
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    void purchaseTypeOfTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("type");
        // Type 0 asks for all purchase types, so an empty or unreadable tag widens the ledger and
        // does not fail.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("not a number") << QStringLiteral("abc") << 0;
        QTest::newRow("blanks before") << QStringLiteral("  3") << 3;
        QTest::newRow("a number") << QStringLiteral("7") << 7;
        // 99999999999 does not fit a 32-bit int (at most 2147483647). It has to come out as 0,
        // neither cut down to its low bits nor capped.
        QTest::newRow("too large") << QStringLiteral("99999999999") << 0;
    }
    void purchaseTypeOfTag()
    {
        QFETCH(QString, tag);
        QFETCH(int, type);
        QCOMPARE(purchaseTypeOf(tag), type);
    }

    // Each choice of either dialog at every site where it can be made: the
    // template, its values, the invoice summary's values (or none), the
    // viewer, the export where offered (before the dialog closes) and its
    // file; then the rows and totals on the ledger fixture, the invoice
    // summary totalling what the report totals.
    void roads_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("invoices");  // empty: no sub-report
        // RR-1 fills two rows but has one invoice, INV-A, so six rows stand against five invoices.
        // Order counts in each of these lists, as they are compared element by element. By net
        // amount, RR-1 makes 58.40, RR-2 30.00, RR-3 40.00, RR-4 30.00 and RR-9 700.00: 858.40 in
        // all.
        const QStringList allRRs{"RR-1", "RR-1", "RR-2", "RR-3", "RR-4", "RR-9"};
        const QStringList allInvoices{"INV-A", "INV-B", "INV-H", "INV-C", "INV-D"};
        // Without RR-9, which belongs to another location: 858.40 - 700.00 = 158.40.
        const QStringList warehouseRRs{"RR-1", "RR-1", "RR-2", "RR-3", "RR-4"};
        for (const QString &e : testdb::engines()) {
            for (const char *site : {"", "KRTA", "HOB"}) {
                // Starts a row and fills the site, so the rows below begin at the variant column.
                // The site is also part of the row's name, which keeps the names apart across the
                // three sites.
                auto row = [&](const char *name) -> QTestData & {
                    return testdb::newEngineRow(e, qPrintable(QStringLiteral("%1 at '%2'").arg(name, site)))
                           << QString::fromLatin1(site);
                };
                // The empty tag becomes type "0" as the last value, and every row of the period
                // comes back.
                row("all types, an empty tag") << "consolidated" << QStringList{} << "" << "rptSubsidiaryLedger_New_RRSort"
                    << FebruaryTexts + QStringList{"0"} << "RRNumber" << allRRs << 858.4 << allInvoices;
                row("a tag not a number") << "consolidated" << QStringList{} << "abc" << "rptSubsidiaryLedger_New_RRSort"
                    << FebruaryTexts + QStringList{"0"} << "RRNumber" << allRRs << 858.4 << allInvoices;
                row("free goods, blanks before the tag") << "consolidated" << QStringList{} << "  3"
                    << "rptSubsidiaryLedger_New_RRSort" << FebruaryTexts + QStringList{"3"} << "RRNumber"
                    << QStringList{"RR-3"} << 40.0 << QStringList{"INV-C"};
                // Type 1 takes RR-1 from the warehouse and RR-9 from elsewhere: 58.40 + 700.00 =
                // 758.40. A location filter slipping into the consolidated ledger would show here
                // as 58.40.
                row("regular purchases of two locations") << "consolidated" << QStringList{} << "1"
                    << "rptSubsidiaryLedger_New_RRSort" << FebruaryTexts + QStringList{"1"} << "RRNumber"
                    << QStringList{"RR-1", "RR-1", "RR-9"} << 758.4 << QStringList{"INV-A", "INV-H"};
                // The tag still says "1" but the tick wins: the value passed is "0" and the total
                // is again 858.40.
                row("all purchase types ticked") << "consolidated" << QStringList{"chkAll"} << "1"
                    << "rptSubsidiaryLedger_New_RRSort" << FebruaryTexts + QStringList{"0"} << "RRNumber" << allRRs
                    << 858.4 << allInvoices;
                // This template takes four values, the location "19" before the purchase type.
                row("all suppliers of the warehouse") << "allSuppliers" << QStringList{} << ""
                    << "rptSubsidiaryLedger_New" << QStringList{"2024-02-01", "2024-02-29", "19", "0"} << "RRNumber"
                    << warehouseRRs << 158.4 << QStringList{"INV-A", "INV-B", "INV-C", "INV-D"};
                row("all suppliers, initial stocks") << "allSuppliers" << QStringList{} << "6"
                    << "rptSubsidiaryLedger_New" << QStringList{"2024-02-01", "2024-02-29", "19", "6"} << "RRNumber"
                    << QStringList{"RR-2"} << 30.0 << QStringList{"INV-B"};
                // Type 6 alone would leave RR-2 with 30.00; the tick turns the value into "0" and
                // brings back all five warehouse rows.
                row("all suppliers, every type ticked") << "allSuppliers" << QStringList{"chkAll"} << "6"
                    << "rptSubsidiaryLedger_New" << QStringList{"2024-02-01", "2024-02-29", "19", "0"} << "RRNumber"
                    << warehouseRRs << 158.4 << QStringList{"INV-A", "INV-B", "INV-C", "INV-D"};
                // The location and summary ticks are offered only at KRTA (see
                // consolidatedTicks_data), so their templates are not tried at the other sites.
                if (QLatin1String(site) != QLatin1String("KRTA"))
                    continue;
                // Here the location follows the purchase type, "0" then "19", the reverse of the
                // all-suppliers template. The rows and the total match that ledger's, but there is
                // no invoice summary.
                row("one location") << "consolidated" << QStringList{"chkAll", "chkLocInclude"} << "1"
                    << "rptSubsidiaryLedger_New_RRSort_Per_Location" << FebruaryTexts + QStringList{"0", "19"}
                    << "RRNumber" << warehouseRRs << 158.4 << QStringList{};
                // The summary covers all types by itself: chkAll is not ticked and the tag is "1",
                // yet the value is "0" and the total 858.40. Its rows carry no report number, so
                // they are matched by supplier, and a supplier may come up more than once.
                row("summary") << "consolidated" << QStringList{"chkSum"} << "1" << "rptSubsidiaryLedger_New_RRSort_Sum"
                    << FebruaryTexts + QStringList{"0"} << "SupplierName"
                    << QStringList{"ALPHA DRUG", "BETA PHARMA", "ALPHA DRUG", "BETA PHARMA"} << 858.4 << QStringList{};
            }
        }
    }
    void roads()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        QFETCH(QString, site);
        QFETCH(QString, variant);
        QFETCH(QStringList, ticks);
        QFETCH(QString, tag);
        QFETCH(QString, report);
        QFETCH(QStringList, values);
        QFETCH(QString, keyColumn);
        QFETCH(QStringList, keys);
        QFETCH(double, total);
        QFETCH(QStringList, invoices);
        // Several KRTA rows export the same template, and the fixed clock gives them the same file
        // name. A file left by an earlier row would pass for this row's export. The call removes
        // the folder itself too, so the export has to create its whole path.
        QDir(profile.path()).removeRecursively();

        ReportRequest request = februaryRequest(site, variant);
        for (const QString &t : ticks)
            request.options.insert(t, true);
        // The tag goes in even when chkAll is ticked, as a list keeps its choice while disabled.
        // Which of the two counts is left to the variant.
        request.options.insert(QStringLiteral("cboTransType"), tag);
        // Only the consolidated ledger at KRTA asks about an export; every other combination has
        // to run without a message.
        const bool exports = variant == QLatin1String("consolidated") && site == QLatin1String("KRTA");
        // The stamp in the name is LedgerNow, 2024-03-17 14:03:09, written with dots.
        const QString exported = QDir(profile.path()).filePath(QStringLiteral("My Documents/%1.2024.03.17.14.03.09.xlsx").arg(report));

        testdb::MessageLog messages(QMessageBox::Yes);
        QStringList steps;
        // Records the call in place of opening a window. It shares the list with the closing
        // callback below, so the list also shows which of the two came first.
        setViewerOpener([&](bool tree, const QString &caption) {
            steps << QStringLiteral("viewer %1 %2").arg(int(tree)).arg(caption);
        });
        const ReportVariant v = variant == QLatin1String("consolidated") ? consolidatedLedgerVariant()
                                                                         : allSuppliersVariant();
        // The callback runs where the dialog would close. Looking for the file at that moment, not
        // after runReport(), is what proves that the export was finished before the closing.
        const Outcome outcome = runReport(v, request, [&] {
            steps << QStringLiteral("closed, exported %1").arg(int(QFileInfo::exists(exported)));
        });
        QVERIFY2(outcome == Outcome::Shown, qPrintable(messages.texts().join(QLatin1Char('|'))));
        const QString caption = variant == QLatin1String("consolidated") ? QStringLiteral("Purchase Subsidiary Ledger (ALL)")
                                                                         : QStringLiteral("Purchase Subsidiary Ledger");
        // Closing comes first, then the viewer. The 1 after "viewer" is the tree flag, expected
        // true for both ledgers.
        QCOMPARE(steps, (QStringList{QStringLiteral("closed, exported %1").arg(int(exports)),
                                     QStringLiteral("viewer 1 ") + caption}));
        if (exports) {
            QCOMPARE(messages.texts(), (QStringList{"Do you wish to export the report?",
                                                    "Report was successfully exported to " + exported}));
        } else {
            QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        }

        // runReport() leaves the report it opened here, with its values set, so the query can be
        // run again and the pages filled without a viewer.
        inv::report::Report &opened = *modInventory::CurrentReport;
        QCOMPARE(QFileInfo(opened.name()).completeBaseName(), report);
        QCOMPARE(ledgerfixture::parameterTexts(opened), values);
        QStringList found;
        double net = 0;
        for (const inv::Row &r : opened.runQuery(db)) {
            found << r.text(keyColumn);
            net += r.number(QStringLiteral("NetAmount"));
        }
        QCOMPARE(found, keys);
        // Compared in whole cents: amounts such as 858.4 have no exact binary form, and adding
        // them row by row may differ in the last digits.
        QCOMPARE(qRound(net * 100), qRound(total * 100));
        // An empty list marks a template without the sub-report, which must then not be asked for.
        if (!invoices.isEmpty()) {
            inv::report::Report &summary = opened.subreport(QStringLiteral("InvoiceSummary"));
            // The summary runs on its own copy of the values. If they differed from the ledger's,
            // it would total another period, type or location than the rows above it.
            QCOMPARE(ledgerfixture::parameterTexts(summary), values);
            const ledgerfixture::PrintedSummary printed = ledgerfixture::invoiceSummary(db, opened);
            QCOMPARE(printed.invoices, invoices);
            QCOMPARE(qRound(printed.net * 100), qRound(total * 100));
        }
        const auto doc = opened.fill(db);
        QVERIFY(doc);
        const QString printed = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
        // The English locale is fixed so that the decimal point does not depend on the machine:
        // 858.4 is looked for as "858.40".
        QVERIFY2(printed.contains(QLocale(QLocale::English).toString(total, 'f', 2)), qPrintable(printed));
        QVERIFY(printed.contains(QLatin1String("02/01/2024 to 02/29/2024")));
    }

    // A purchase type without a report in the period: the ledger's header
    // still names the location and the purchase type asked for.
    void emptyLedgerNamesWhatWasAsked_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("header");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "all suppliers") << "allSuppliers"
                << QStringList{"Location: PHARMACY WAREHOUSE", "Purchase type: DONATIONS IN KIND"};
            testdb::newEngineRow(e, "consolidated") << "consolidated" << QStringList{"Purchase type: DONATIONS IN KIND"};
        }
    }
    void emptyLedgerNamesWhatWasAsked()
    {
        QFETCH(QString, variant);
        QFETCH(QStringList, header);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        // A type that no receipt of the fixture uses. The query then yields no row, so the header
        // cannot draw the names from the rows and has to find them from the values asked for.
        testdb::insertRow(db, "tbInvPurchaseType", {{"PU_ID", 8}, {"PU_Name", "DONATIONS IN KIND"}, {"isTransaction", 1}});
        ReportRequest request = februaryRequest(QString(), variant);
        request.options.insert(QStringLiteral("cboTransType"), QStringLiteral("8"));
        testdb::MessageLog messages(QMessageBox::No);
        setViewerOpener([](bool, const QString &) {});
        QVERIFY(runReport(variant == QLatin1String("consolidated") ? consolidatedLedgerVariant() : allSuppliersVariant(),
                          request) == Outcome::Shown);
        // Guards the premise: with even one row the header check below would prove nothing about
        // an empty ledger.
        QVERIFY(modInventory::CurrentReport->runQuery(db).isEmpty());
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY2(testreport::misprints(texts, header, {}).isEmpty(), qPrintable(testreport::misprints(texts, header, {})));
    }

    // The period of the all-suppliers ledger may not start after its end
    // nor end after today.
    void periodCheck_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("refused");
        // The latest day allowed is the clock's, 17 March. The server's date is 29 February during
        // this test, so "today to today" would be refused if the check went by that.
        const QDate today = LedgerNow.date();
        QTest::newRow("today to today") << today << today << false;
        QTest::newRow("to tomorrow") << today << today.addDays(1) << true;
        // 17 March to 16 March: the end is not in the future, so only the order of the two dates
        // can refuse it.
        QTest::newRow("start after end") << today << today.addDays(-1) << true;
        QTest::newRow("a past month") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << false;
    }
    void periodCheck()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, refused);
        ReportRequest r = ledgerfixture::warehouseRequest({}, LedgerNow);
        r.dates.insert(QStringLiteral("dtpPeriod_0"), start);
        r.dates.insert(QStringLiteral("dtpPeriod_1"), end);
        // An accepted period gives an empty text; a refused one gives the message the dialog
        // shows.
        QCOMPARE(allSuppliersVariant().check(r), refused ? InvalidPeriodText : QString());
    }

    // The consolidated ledger's controls as the menu item opens it, then
    // after each tick, at KRTA and elsewhere.
    void consolidatedTicks_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("ticks");
        // cboTransType, chkAll, chkLocInclude, chkSum, frmlocation, cboLocation
        QTest::addColumn<QStringList>("states");
        // Away from KRTA the location and summary controls stay hidden whatever is ticked; only
        // the type list reacts.
        QTest::newRow("plain, opened") << "" << QStringList{} << QStringList{"VE", "VE", "HE", "HE", "HD", "HD"};
        QTest::newRow("plain, all types") << "" << QStringList{"chkAll"} << QStringList{"VD", "VE", "HE", "HE", "HD", "HD"};
        // Naming a box twice ticks and then unticks it, which checks that the way back restores
        // the opening state.
        QTest::newRow("plain, all types and back") << "" << QStringList{"chkAll", "chkAll"}
                                                   << QStringList{"VE", "VE", "HE", "HE", "HD", "HD"};
        QTest::newRow("KRTA, opened") << "KRTA" << QStringList{} << QStringList{"VE", "VE", "HE", "VE", "VD", "VD"};
        // Ticking all types locks the type list, brings up the location tick and locks the summary
        // tick.
        QTest::newRow("KRTA, all types") << "KRTA" << QStringList{"chkAll"}
                                         << QStringList{"VD", "VE", "VE", "VD", "VD", "VD"};
        // The location tick is what enables the frame and its list; until then they are visible
        // but disabled.
        QTest::newRow("KRTA, a location") << "KRTA" << QStringList{"chkAll", "chkLocInclude"}
                                          << QStringList{"VD", "VE", "VE", "VD", "VE", "VE"};
        // Unticking all types hides the location tick again, while the location frame and list
        // stay enabled.
        QTest::newRow("KRTA, location, types again") << "KRTA" << QStringList{"chkAll", "chkLocInclude", "chkAll"}
                                                     << QStringList{"VE", "VE", "HE", "VE", "VE", "VE"};
        // The summary locks the type list and the all-types tick, just as all types locks the
        // summary: the two cannot be chosen together.
        QTest::newRow("KRTA, summary") << "KRTA" << QStringList{"chkSum"} << QStringList{"VD", "VD", "HE", "VE", "VD", "VD"};
        QTest::newRow("KRTA, summary and back") << "KRTA" << QStringList{"chkSum", "chkSum"}
                                                << QStringList{"VE", "VE", "HE", "VE", "VD", "VD"};
    }
    void consolidatedTicks()
    {
        QFETCH(QString, site);
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, states);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        // Has to be set before the menu command runs, since the opened dialog already differs by
        // site.
        modInventory::ClientName = site;
        commandrights::hold({"isPSL"});
        main = mainwindow::openActive();
        QVERIFY(main);
        // Set again after signing in and opening the main window, so that the dialog meets this
        // date whatever those steps left behind.
        modInventory::ServerDate = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
        // The same instance that the menu command shows, fetched beforehand so the steps can be
        // tied to it. It lives on between openings, so each opening has to reset it.
        auto *dialog = static_cast<frmDateRange *>(inv::form(QStringLiteral("frmDateRange")));
        testdb::MessageLog messages;
        openDialog("mnuRRConsolidated", dialog, [&] {
            for (const QString &t : ticks)
                tick(dialog->findChild<QCheckBox *>(t));
            // Read while the dialog is still open, since once closed every control would count as
            // hidden. The order is that of the states column.
            QCOMPARE((QStringList{stateOf(dialog->cboTransType), stateOf(dialog->chkAll), stateOf(dialog->chkLocInclude),
                                  stateOf(dialog->chkSum), stateOf(dialog->frmlocation), stateOf(dialog->cboLocation)}),
                     states);
            QTest::mouseClick(dialog->cmdClose, Qt::LeftButton);
        });
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());
        QVERIFY(messages.shown.isEmpty());
    }

    // From "&Consolidated", twice in one run: the first left with "&Close"
    // (Esc leaves it open) after ticking "All Purchase Type"; the second clean (the server's
    // date, the first type, nothing ticked), the free-goods type chosen by
    // keys, the period's start typed, "&OK": the viewer shows that type's
    // reports of every location.
    void consolidatedAsUser_data() { testdb::addEngineRows(); }
    void consolidatedAsUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        commandrights::hold({"isPSL"});
        main = mainwindow::openActive();
        QVERIFY(main);
        modInventory::ServerDate = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
        auto *dialog = static_cast<frmDateRange *>(inv::form(QStringLiteral("frmDateRange")));
        testdb::MessageLog messages;
        QDateEdit *start = dialog->picker(QStringLiteral("dpStart"));
        QDateEdit *end = dialog->picker(QStringLiteral("dpEnd"));

        openDialog("mnuRRConsolidated", dialog, [&] {
            // Leaves the shared form changed on purpose, a tick and another start day, so that the
            // second opening can show that both are reset.
            tick(dialog->chkAll);
            start->setFocus();
            start->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(start, QStringLiteral("10"));
            // Neither button answers Esc: the dialog stays until "&Close".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            // Alt+C is the mnemonic of "&Close".
            QTest::keyClick(dialog, Qt::Key_C, Qt::AltModifier);
        });
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());

        openDialog("mnuRRConsolidated", dialog, [&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger (All)"));
            QVERIFY(dialog->chkAll->isVisible() && !dialog->chkAll->isChecked());
            QVERIFY(dialog->cboTransType->isEnabled());
            // Both ends start on the server's date, and the end cannot go beyond it; the clock's
            // 17 March plays no part here.
            QCOMPARE(start->date(), QDate(2024, 2, 29));
            QCOMPARE(end->date(), QDate(2024, 2, 29));
            QCOMPARE(end->maximumDate(), QDate(2024, 2, 29));
            QCOMPARE(inv::tag(dialog->cboTransType), QStringLiteral("1"));
            QCOMPARE(dialog->cmdOK->text(), QStringLiteral("&OK"));
            QCOMPARE(dialog->cmdClose->text(), QStringLiteral("&Close"));
            // The type chosen with the arrow keys (past "EMERGENCY PURCHASE"),
            // taken as the list is left.
            dialog->cboTransType->setFocus();
            // From type 1, the first Down reaches "EMERGENCY PURCHASE" and the second the free
            // goods, type 3.
            QTest::keyClick(dialog->cboTransType, Qt::Key_Down);
            QTest::keyClick(dialog->cboTransType, Qt::Key_Down);
            QTest::keyClick(dialog->cboTransType, Qt::Key_Tab);
            QCOMPARE(inv::tag(dialog->cboTransType), QStringLiteral("3"));
            start->setFocus();
            start->setSelectedSection(QDateTimeEdit::DaySection);
            // Typing replaces only the selected day: 29 February becomes 1 February, with month
            // and year kept.
            QTest::keyClicks(start, QStringLiteral("01"));
            QCOMPARE(start->date(), QDate(2024, 2, 1));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        const auto viewers = main->findChildren<frmReportViewer *>();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger (ALL)"));
        const QString text = testreport::documentTexts(*viewers.first()->CRViewer1->document()).join(QLatin1Char('\n'));
        // RR-3 is the only free-goods report, 40.00. RR-1 and RR-4 lie in the same period but have
        // other types, so their absence shows that the chosen type reached the query.
        QVERIFY2(text.contains(QLatin1String("RR-3")) && text.contains(QLatin1String("40.00")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("RR-4")) && !text.contains(QLatin1String("RR-1")));
        // ClientName is empty here, so not even the export question may appear.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }

    // From "&All Suppliers", twice: the first left with Escape after
    // ticking "All Purchase Type" and moving the end past today, which OK
    // refuses; the second clean, a period typed, every type ticked, "&OK":
    // the viewer shows the warehouse's ledger.
    void allSuppliersAsUser_data() { testdb::addEngineRows(); }
    void allSuppliersAsUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        commandrights::hold({"isPSL"});
        main = mainwindow::openActive();
        QVERIFY(main);
        modInventory::ServerDate = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
        auto *dialog = static_cast<frmIssuanceTransType *>(inv::form(QStringLiteral("frmIssuanceTransType")));
        testdb::MessageLog messages;
        QDateEdit *start = dialog->picker(QStringLiteral("dtpPeriod_0"));
        QDateEdit *end = dialog->picker(QStringLiteral("dtpPeriod_1"));

        openDialog("mnuSLAS", dialog, [&] {
            tick(dialog->chkAll);
            QVERIFY(!dialog->cboTransType->isEnabled());
            end->setFocus();
            end->setSelectedSection(QDateTimeEdit::DaySection);
            // The end opens on the clock's 17 March; one step up makes it the 18th, a day past
            // today.
            QTest::keyClick(end, Qt::Key_Up);
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            // The refusal must leave the dialog open for correction. Escape then closes it, unlike
            // the consolidated dialog.
            QCOMPARE(messages.texts(), QStringList{InvalidPeriodText});
            QVERIFY(dialog->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());
        // The refusal has been checked; without clearing it, the check for no messages at the end
        // would fail.
        messages.shown.clear();

        openDialog("mnuSLAS", dialog, [&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblLocation"))->text(), QStringLiteral("Source Location"));
            QVERIFY(dialog->chkAll->isVisible() && !dialog->chkAll->isChecked());
            QVERIFY(dialog->cboTransType->isEnabled());
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
            // Unlike the consolidated dialog, this one opens on the clock's date, not the
            // server's. That the end is the 17th also shows that the step to the 18th was
            // forgotten.
            QCOMPARE(start->date(), LedgerNow.date());
            QCOMPARE(end->date(), LedgerNow.date());
            start->setFocus();
            // The month goes first, 17 March to 17 February, then the day is typed, giving 1
            // February. The end keeps its month and becomes 1 March.
            start->setCurrentSection(QDateTimeEdit::MonthSection);
            QTest::keyClick(start, Qt::Key_Down);
            start->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(start, QStringLiteral("01"));
            end->setFocus();
            end->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(end, QStringLiteral("01"));
            QCOMPARE(start->date(), QDate(2024, 2, 1));
            QCOMPARE(end->date(), QDate(2024, 3, 1));
            tick(dialog->chkAll);
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        const auto viewers = main->findChildren<frmReportViewer *>();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
        const QString text = testreport::documentTexts(*viewers.first()->CRViewer1->document()).join(QLatin1Char('\n'));
        // The period runs one day into March, which brings in RR-7, a report outside the February
        // rows above. RR-9 stays out because it belongs to another location.
        QVERIFY2(text.contains(QLatin1String("RR-4")) && text.contains(QLatin1String("RR-7")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("RR-9")));
        // February's 158.40 for the warehouse plus 500.00 that the extra day adds.
        QVERIFY(text.contains(QLatin1String("658.40")));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc file has to be included after it, or
// its meta-object would be missing when linking.
INV_TEST_MAIN(TestConsolidatedLedger)
#include "tst_consolidatedledger.moc"
