// The summary of a location's requisitions and purchase orders: what OK
// opens at each site, the export offered once the dialog has closed (its
// file named with the time), the rows and totals of the template, and the
// dialog as a user has it from its menu item.

#include "common/testmain.h"
#include "app/frmReportViewer.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/kit/hiddenkey.h"
#include "platform/report/report.h"
#include "reports/frmSumofPoandPr.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace reports;

namespace {

// Both the clock set in init and the request's own time take this value, so the export's file name
// can be foretold. The single-digit month, minute and second show the zero padding:
// 2024.03.17.14.03.09.
const QDateTime SummaryNow(QDate(2024, 3, 17), QTime(14, 3, 9));

// Keeps the report's own parameter order, so a comparison checks the order as well as the values.
// A date comes out in ISO form, such as 2024-02-01.
QStringList parameterTexts(const inv::report::Report &report)
{
    QStringList texts;
    for (int i = 0; i < report.parameterCount(); ++i)
        texts << report.parameterValue(i).toString();
    return texts;
}

// February 2024 at the warehouse "19": RIV-1 (three lines, two of them on
// PO-1) and RIV-2 (one line, on no order); PO-1 (supplier 1, unserved,
// 100.00, two lines) and PO-2 (supplier 2, cancelled, 50.50, one line),
// which is listed and counts nowhere.
// Around them: RIV-3 of 03/01 00:00 and PO-4 of 01/31 23:59 at the
// warehouse, RIV-9 and PO-9 in February at the main pharmacy.
void seedDocuments(inv::Db &db)
{
    // The field lines is how many detail rows the loop below writes for the header, numbered from
    // 1; purchase order lines point back to them by record and sequence.
    struct Riv { int record; const char *number, *location, *when; int lines; };
    // RIV-2 is stamped 23:59 on the last day and RIV-3 one minute later, so the pair shows whether
    // the whole of the end day counts and nothing after it.
    for (const Riv &r : {Riv{1, "RIV-1", "19", "2024-02-01 00:00:00", 3}, Riv{2, "RIV-2", "19", "2024-02-29 23:59:00", 1},
                         Riv{3, "RIV-3", "19", "2024-03-01 00:00:00", 2}, Riv{9, "RIV-9", "20", "2024-02-10 08:00:00", 2}}) {
        testdb::insertRow(db, "tbInvRIVHeader", {{"RecordNumber", r.record}, {"RIVNumber", r.number},
                                                 {"LocationID", r.location}, {"Requisitioner", "ACRUZ"},
                                                 {"RIVDate", QDateTime::fromString(QLatin1String(r.when), Qt::ISODate)}});
        for (int seq = 1; seq <= r.lines; ++seq)
            testdb::insertRow(db, "tbInvRIVDetails", {{"RecordNumber", r.record}, {"SequenceNumber", seq},
                                                      {"ItemID", "A001"}, {"Qty", 10}});
    }
    struct Po { int record; const char *number, *location, *supplier, *when, *status; double total; };
    for (const Po &p : {Po{1, "PO-1", "19", "1", "2024-02-05 09:00:00", "U", 100},
                        Po{2, "PO-2", "19", "2", "2024-02-20 09:00:00", "C", 50.5},
                        Po{4, "PO-4", "19", "1", "2024-01-31 23:59:00", "U", 900},
                        Po{9, "PO-9", "20", "1", "2024-02-10 09:00:00", "U", 700}})
        testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", p.record}, {"PONumber", p.number},
                                                {"LocationID", p.location}, {"SupplierID", p.supplier},
                                                {"OrderDate", QDateTime::fromString(QLatin1String(p.when), Qt::ISODate)},
                                                {"OrderStatus", p.status}, {"TotalCost", p.total}});
    struct Line { int record, seq, rivRecord, rivSeq; };
    for (const Line &l : {Line{1, 1, 1, 1}, Line{1, 2, 1, 2}, Line{2, 1, 0, 0}, Line{4, 1, 3, 1}})
        testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", l.record}, {"SequenceNumber", l.seq},
                                                 {"ItemID", "A001"}, {"LocationID", "19"},
                                                 {"RIVRecordNumber", l.rivRecord}, {"RIVSequenceNumber", l.rivSeq}});
}

}  // namespace

// Qt Test runs initTestCase once, and init and cleanup around each data row. The test variants
// hands a request straight to runReport and records the steps through callbacks; asUser goes
// through the main window's menu command and the real dialog. Both use the rows of seedDocuments.
class TestPoAndPr : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    // Stands in for the user's profile, so exported files land in a temporary folder that is
    // deleted with this object.
    QTemporaryDir profile;

private slots:
    void initTestCase()
    {
        QVERIFY(profile.isValid());
        qputenv("USERPROFILE", QFile::encodeName(profile.path()));
    }
    void init()
    {
        setClock([] { return SummaryNow; });
        modInventory::ServerDate = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
    }
    void cleanup()
    {
        // The pointer is null after variants, where reset does nothing. ClientName is shared state
        // that asUser sets; it is cleared here and not in the test because a failed check returns
        // early from the test, while cleanup still runs.
        main.reset();
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    // At each site, a location chosen or none: the values, the export
    // asked once the dialog has closed and before the viewer (not at KRTA),
    // its file named with the date and the time; the requisitions and the
    // orders of the location's period with their counts and totals.
    void variants_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("onOrder");
        for (const QString &e : testdb::engines())
            for (const char *site : {"", "KRTA", "HOB"}) {
                // Lines are 3 for RIV-1, 1 for RIV-2 and 2 for PO-1, which makes 6; the cancelled
                // PO-2 adds neither its line nor its 50.50. The 2 on order are the lines of RIV-1
                // that PO-1 took.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("warehouse at '%1'").arg(site)))
                    << QString::fromLatin1(site) << QStringLiteral("19") << QStringList{"RIV-1", "RIV-2", "PO-1", "PO-2"}
                    << 100.0 << 6 << 2;
                // No location means no documents at all, not those of every location.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("no location at '%1'").arg(site)))
                    << QString::fromLatin1(site) << QString() << QStringList{} << 0.0 << 0 << 0;
            }
    }
    void variants()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedDocuments(db);
        QFETCH(QString, site);
        QFETCH(QString, location);
        QFETCH(QStringList, documents);
        QFETCH(double, amount);
        QFETCH(int, lines);
        QFETCH(int, onOrder);
        // The time is fixed, so each row would export to the same file name. A file left by an
        // earlier row would make the existence check pass wrongly. The profile folder itself goes
        // too, so the export has to create its folders again.
        QDir(profile.path()).removeRecursively();
        const QString exported = QDir(profile.path()).filePath(
            QStringLiteral("My Documents/Summary of PO and PR.2024.03.17.14.03.09.xlsx"));
        const bool exports = site != QLatin1String("KRTA");

        ReportRequest r;
        r.locationId = location;
        r.siteProfile = SiteProfile::of(site);
        // The keys are the names of the dialog's date pickers. The end is a plain day, yet RIV-2
        // at 23:59 on that day must still be listed.
        r.dates.insert(QStringLiteral("dpStart"), QDate(2024, 2, 1));
        r.dates.insert(QStringLiteral("dpEnd"), QDate(2024, 2, 29));
        r.now = SummaryNow;
        // Answers the export question with Yes, so the sites that offer the export write the file.
        testdb::MessageLog messages(QMessageBox::Yes);
        QStringList steps;
        // Replaces the viewer with a recorder. Whether the file exists is looked up at the moment
        // of the call, which proves that the export was finished before the viewer was asked for.
        setViewerOpener([&](bool tree, const QString &caption) {
            steps << QStringLiteral("viewer %1 %2, exported %3").arg(int(tree)).arg(caption).arg(int(QFileInfo::exists(exported)));
        });
        // The last argument is called when the dialog would close. It notes how many messages were
        // shown by then, so "asked 0" means the export question came afterwards.
        QVERIFY2(runReport(ordersAndRequisitionsVariant(), r,
                           [&] { steps << QStringLiteral("closed, asked %1").arg(messages.shown.size()); })
                     == Outcome::Shown,
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(steps, (QStringList{"closed, asked 0",
                                     QStringLiteral("viewer 1 Summary of PO and PR, exported %1").arg(int(exports))}));
        if (exports)
            QCOMPARE(messages.texts(), (QStringList{"Do you wish to export the report?",
                                                    "Report was successfully exported to " + exported}));
        else
            QVERIFY(messages.shown.isEmpty());

        // The report stays open as shared state after runReport, so its values and rows can be
        // read without a viewer.
        inv::report::Report &opened = *modInventory::CurrentReport;
        QCOMPARE(QFileInfo(opened.name()).completeBaseName(), QStringLiteral("PoandPRreport"));
        QCOMPARE(parameterTexts(opened), (QStringList{location, "2024-02-01", "2024-02-29"}));
        QStringList found;
        double total = 0;
        int lineCount = 0, ordered = 0;
        // The totals are summed from the query's rows, apart from those the template prints, so a
        // wrong query and a wrong layout fail at different checks.
        for (const inv::Row &row : opened.runQuery(db)) {
            found << row.text(QStringLiteral("DocNumber"));
            total += row.number(QStringLiteral("Amount"));
            lineCount += int(row.number(QStringLiteral("Lines")));
            ordered += int(row.number(QStringLiteral("OnOrder")));
        }
        // The order counts too: requisitions come before purchase orders.
        QCOMPARE(found, documents);
        // Compared in whole cents, 100.00 as 10000, so that floating-point remainders do not
        // matter.
        QCOMPARE(qRound(total * 100), qRound(amount * 100));
        QCOMPARE(lineCount, lines);
        QCOMPARE(ordered, onOrder);
        const auto doc = opened.fill(db);
        QVERIFY(doc);
        // Without a location it is enough that the empty report can be filled.
        if (!documents.isEmpty()) {
            const QString printed = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
            QVERIFY2(printed.contains(QLatin1String("100.00")) && printed.contains(QLatin1String("CANCELLED")),
                     qPrintable(printed));
            // Two requisitions; one order counted, the cancelled one's
            // amount nowhere.
            QVERIFY2(printed.contains(QLatin1String("2 document(s)")) && printed.contains(QLatin1String("1 document(s)")),
                     qPrintable(printed));
            // 150.50 is what the total would be if the cancelled order were added to the 100.00.
            QVERIFY2(!printed.contains(QLatin1String("50.50")) && !printed.contains(QLatin1String("150.50")),
                     qPrintable(printed));
        }
    }

    // From "Summary of PO and PR" at HOB, twice in one run: the first left
    // with Escape after a location was typed; the second clean (no
    // location, the server's date), the warehouse typed, the start typed,
    // "&OK", the export declined: the viewer shows the warehouse's month.
    void asUser_data() { testdb::addEngineRows(); }
    void asUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedDocuments(db);
        modInventory::ClientName = QStringLiteral("HOB");
        main = mainwindow::openActive();
        QVERIFY(main);
        // Set once the main window is up and before the dialog opens; the second opening expects
        // both pickers on this day.
        modInventory::ServerDate = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
        auto *dialog = static_cast<frmSumofPoandPr *>(inv::form(QStringLiteral("frmSumofPoandPr")));
        QDateEdit *start = dialog->picker(QStringLiteral("dpStart"));
        QDateEdit *end = dialog->picker(QStringLiteral("dpEnd"));
        testdb::MessageLog messages(QMessageBox::No);
        // The steps must be registered before the command runs, because the command returns only
        // after the dialog has closed. A failed check inside the steps leaves only that lambda,
        // not the whole test.
        auto open = [&](const std::function<void()> &steps) {
            const auto done = testmodal::whenShown(dialog, steps);
            main->RunCommand(QStringLiteral("mnuPOandPR"));
            QVERIFY(!dialog->isVisible());
        };
        open([&] {
            // Every active location, the laboratory too.
            QVERIFY(dialog->cboLocation->findText(QStringLiteral("LABORATORY")) >= 0);
            dialog->cboLocation->setFocus();
            QTest::keyClicks(dialog->cboLocation, QStringLiteral("main pharmacy"));
            QTest::keyClick(dialog->cboLocation, Qt::Key_Tab);
            // The name was typed in lower case; leaving the box with Tab matches it to the
            // location and puts its ID in the tag.
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("20"));
            // Sent to whichever widget has the focus after Tab, as a real key press would be.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());

        open([&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Summary of PO and PR"));
            // The same dialog object serves both openings, so the text and the ID "20" left by the
            // first must have been cleared.
            QVERIFY(dialog->cboLocation->currentText().isEmpty());
            QVERIFY(inv::tag(dialog->cboLocation).isEmpty());
            QCOMPARE(start->date(), QDate(2024, 2, 29));
            QCOMPARE(end->date(), QDate(2024, 2, 29));
            dialog->cboLocation->setFocus();
            QTest::keyClicks(dialog->cboLocation, QStringLiteral("pharmacy warehouse"));
            QTest::keyClick(dialog->cboLocation, Qt::Key_Tab);
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
            start->setFocus();
            // With only the day section selected, typing 01 turns February 29 into February 1 and
            // leaves month and year alone.
            start->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(start, QStringLiteral("01"));
            QCOMPARE(start->date(), QDate(2024, 2, 1));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        // The question alone: after No there is no message about a finished export.
        QCOMPARE(messages.texts(), QStringList{"Do you wish to export the report?"});
        // This test sets no recorder, so a real viewer is expected as a child of the main window.
        const auto viewers = main->findChildren<frmReportViewer *>();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Summary of PO and PR"));
        const QString text = testreport::documentTexts(*viewers.first()->CRViewer1->document()).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QLatin1String("RIV-1")) && text.contains(QLatin1String("PO-2")), qPrintable(text));
        // RIV-9 belongs to the other location; PO-4 is the warehouse's own but dated one minute
        // before the period.
        QVERIFY(!text.contains(QLatin1String("RIV-9")) && !text.contains(QLatin1String("PO-4")));
    }
};

// A class with Q_OBJECT declared in a .cpp file needs its moc output included after the class.
INV_TEST_MAIN(TestPoAndPr)
#include "tst_poandpr.moc"
