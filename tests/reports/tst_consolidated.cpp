// The reports over ticked locations: the tick list's ids and names, the
// summaries of sales and the consolidated master list on a fixture with
// sales and credits at ticked and other locations, and both dialogs opened
// from their menu items as a user has them.

#include "common/testmain.h"
#include "app/fillers.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/figurerows.h"
#include "common/keytyping.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "platform/kit/ticklist.h"
#include "platform/report/report.h"
#include "reports/frmConsolidated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace reports;

namespace {

// 5 + 115 = 120 characters, past the 100 that ticks() is about, so a name cut at that length would
// show up in the comparison.
const QString LongName = QStringLiteral("WARD ") + QString(115, QLatin1Char('X'));

// Sales lines cost 2.00 a piece and sell at 5.00. In February 2024 the
// warehouse sold 10 + 5 - 3 - 1 = 11 AMOXICILLIN and 2 OLD SYRUP (26.00, 65.00), the main pharmacy 7
// (14.00, 35.00), the operating room 4 (8.00, 20.00). Ward "120" keeps
// stock too.
void seedSales(inv::Db &db)
{
    // With no WHERE clause this overwrites the cost and amount of every stock card, so expected
    // money follows from pieces alone: 13 pieces are 26.00 at cost and 65.00 in sales. A change to
    // either rate changes the expected figures in templates_data() and fromTheMenu().
    db.exec(QStringLiteral("UPDATE tbInvStockCard SET NetCost = 2, Amount = Quantity * 5"));
    // This ward is the fifth entry of the sales dialog's list, which fromTheMenu() counts. That
    // test also ticks by row number, row 1 for MAIN PHARMACY and row 3 for PHARMACY WAREHOUSE, so
    // another location here must not shift those rows.
    testdb::insertRow(db, "tbInvLocation", {{"LocationID", "120"}, {"Location", "WARD ONE TWENTY"}, {"Status", "A"},
                                            {"IsWareHouse", 1}, {"isDispensingArea", 0}, {"ConsolidatedArea", 0}});
    // Type D is what the plain master list prints under DRUGS and type N under NON-DRUGS; the list
    // per class prints the two names instead.
    testdb::insertRow(db, "tbInvClassification", {{"ItemClassificationID", "1"}, {"ItemClassificationName", "ANTIBIOTICS"},
                                                  {"Status", "A"}, {"ClassificationType", "D"}});
    testdb::insertRow(db, "tbInvClassification", {{"ItemClassificationID", "2"}, {"ItemClassificationName", "MEDICAL SUPPLIES"},
                                                  {"Status", "A"}, {"ClassificationType", "N"}});
    // A003 is GAUZE, the one item of class 2. Everything else, OLD SYRUP included, falls into
    // class 1, which is why reordering() finds three rows for ANTIBIOTICS.
    db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = CASE WHEN ItemID = 'A003' THEN '2' ELSE '1' END"));
}

// Builds by hand the request that a dialog would pass to runReport(). The ids {"19", "120"} go in
// as a list, as '19','120' and as *19*,*120*, because the variants differ in the form they take.
// The hospital's name and address are copied at the moment of the call, so a test that prints them
// signs in first.
ReportRequest february(const QStringList &ids, const QString &names, bool all = false)
{
    ReportRequest r;
    // The sales variants take their range from dpStart and dpEnd, the master lists their month
    // from dtpReportDate. The 17th is in mid-month on purpose: the list has to cover the whole of
    // February whatever day is picked.
    r.dates = {{QStringLiteral("dpStart"), QDate(2024, 2, 1)}, {QStringLiteral("dpEnd"), QDate(2024, 2, 29)},
               {QStringLiteral("dtpReportDate"), QDate(2024, 2, 17)}};
    QStringList quoted;
    for (const QString &id : ids)
        quoted << QLatin1Char('\'') + id + QLatin1Char('\'');
    // The asterisk form is made by swapping the quotes in a second joined string, so the quoted
    // form stays as it was. This works as long as no id contains a quote itself.
    r.options = {{IdsOption, ids}, {QuotedIdsOption, quoted.join(',')},
                 {AsteriskIdsOption, quoted.join(',').replace(QLatin1Char('\''), QLatin1Char('*'))},
                 {NamesOption, names}, {QStringLiteral("chkAllLocations"), all}};
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    return r;
}

// Moves to the row with the arrow keys and presses Space, as a user would, instead of calling
// setTicked(). At most one of the two loops runs, and it ends when currentRow() reaches the row,
// so the list must be enabled and must hold that row. Space on a ticked row would be a second
// toggle, so call this once per row.
void tickRow(inv::TickList *list, int row)
{
    list->setFocus();
    while (list->currentRow() < row)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentRow() > row)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Space);
}

}  // namespace

// Tests the tick list alone, then the variants' parameters, then whole reports on a seeded
// database and last the dialogs behind their menu items. The tests with a database have a _data
// function and run once per engine. A run leaves its report in modInventory::CurrentReport, and
// the tests fill that again to read its texts; the viewer itself is replaced by a recorder.
class TestConsolidated : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    // The caption and the tree flag are those of the latest viewer opening, so they have a meaning
    // once viewers is above 0. Check the count first.
    QString viewerCaption;
    bool viewerTree = false;
    int viewers = 0;

private slots:
    // Runs before every test function and every data row, so viewers counts the openings of one
    // row and a test can expect exact numbers.
    void init()
    {
        viewerCaption.clear();
        viewers = 0;
        // No viewer window opens in these tests: the opener just notes what it was asked for. It
        // captures this, so it must not be called after the test object is gone.
        setViewerOpener([this](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
            ++viewers;
        });
    }
    // Also runs when a check has ended the test early, so a main window left open does not last
    // into the next row. For tests that opened none, the reset does nothing.
    void cleanup()
    {
        main.reset();
        reportsfixture::endReportTest();
    }

    // The ticks in list order give the ids, their two forms and the names;
    // a name longer than the old entry's 100 characters keeps its id.
    void ticks()
    {
        inv::TickList list;
        // The blanks around this name are deliberate: names() must give it trimmed, which the last
        // comparison of this test shows.
        list.addEntry(QStringLiteral("  MAIN PHARMACY "), QStringLiteral("20"));
        list.addEntry(QStringLiteral("PHARMACY WAREHOUSE"), QStringLiteral("19"));
        list.addEntry(LongName, QStringLiteral("120"));
        // Without a tick both strings are empty, with no stray quotes or separators.
        QCOMPARE(list.quotedIds(), QString());
        QCOMPARE(list.names(), QString());
        list.setTicked(1, true);
        list.setTicked(2, true);
        QCOMPARE(list.ids(), (QStringList{"19", "120"}));
        QCOMPARE(list.quotedIds(), QStringLiteral("'19','120'"));
        QCOMPARE(list.asteriskIds(), QStringLiteral("*19*,*120*"));
        QCOMPARE(list.names(), QStringLiteral("PHARMACY WAREHOUSE , ") + LongName);
        // The first row is ticked last, yet its id comes first: the order is that of the rows, not
        // of the ticking.
        list.setTicked(0, true);
        QCOMPARE(list.asteriskIds(), QStringLiteral("*20*,*19*,*120*"));
        // 13 characters of MAIN PHARMACY, 3 of separator and 14 of the next name make the 30
        // compared here.
        QCOMPARE(list.names().left(30), QStringLiteral("MAIN PHARMACY , PHARMACY WAREH"));
    }

    // Each variant's template and values.
    void variants()
    {
        // No fixture is loaded: each value expected below comes from the request or from the
        // globals of modInventory.
        inv::Db db;
        const ReportRequest ticked = february({"19", "120"}, QStringLiteral("PHARMACY WAREHOUSE , WARD"));
        // Nobody signs in for this test, so CurrentUser may be null; the user parameter is then
        // expected to be empty.
        const QString user = modInventory::CurrentUser ? modInventory::CurrentUser->Employeename : QString();
        const ReportVariant sales = salesByLocationVariant();
        QCOMPARE(sales.templateFor(ticked), QStringLiteral("SummaryOfSales_Consolidated.rpt"));
        // Parameters are compared by position, so their order is part of the check, as are the
        // month-first dates and the asterisk form of the ids.
        QCOMPARE(sales.values(ticked, db), (QVariantList{"02/01/2024", "02/29/2024", "*19*,*120*",
                                                          "PHARMACY WAREHOUSE , WARD", user, modInventory::HospitalName}));
        // The id and the name are in the request all the same, to show that the variant for all
        // locations passes neither of them on.
        const ReportRequest all = february({"19"}, QStringLiteral("X"), true);
        QCOMPARE(salesAllLocationsVariant().templateFor(all), QStringLiteral("SummaryOfSales_ConsolidatedAllLocations.rpt"));
        QCOMPARE(salesAllLocationsVariant().values(all, db),
                 (QVariantList{"02/01/2024", "02/29/2024", user, modInventory::HospitalName}));
        QVERIFY(!sales.groupTree);
        QCOMPARE(sales.viewerCaption, QStringLiteral("Summary of Sales"));
        QVERIFY(!sales.exportWhere);
        const ReportVariant summary = salesSummaryVariant();
        // The same request in another order: locations before dates, and the hospital's address at
        // the end where the other variant has the user.
        QCOMPARE(summary.values(ticked, db),
                 (QVariantList{"*19*,*120*", "PHARMACY WAREHOUSE , WARD", "02/01/2024", "02/29/2024",
                               modInventory::HospitalName, modInventory::HospitalAddress}));
        QCOMPARE(summary.viewerCaption, QStringLiteral("Summary of Issuances"));
        QVERIFY(summary.groupTree);
        // Any day of February 2012: the whole month, labelled to its 29th.
        ReportRequest leap = ticked;
        leap.dates.insert(QStringLiteral("dtpReportDate"), QDate(2012, 2, 13));
        for (const ReportVariant &v : {masterConsolidatedVariant(), masterConsolidatedPerClassVariant()}) {
            QCOMPARE(v.values(leap, db), (QVariantList{"02/01/2012 to 02/29/2012", "PHARMACY WAREHOUSE , WARD"}));
            QCOMPARE(v.viewerCaption, QStringLiteral("Master Inventory List (Consolidated)"));
            // The export's base name is the template's without its last four characters, ".rpt".
            QCOMPARE(v.exportBaseFor(leap), QString(v.report).chopped(4));
        }
        QCOMPARE(masterConsolidatedVariant().report, QStringLiteral("rptMasterInvConsolidated.rpt"));
        QCOMPARE(masterConsolidatedPerClassVariant().report, QStringLiteral("rptMasterInvConsolidated_PerClassification.rpt"));
    }

    // Every template on the fixture: rows and totals of the ticked
    // locations, or of all of them.
    void templates_data()
    {
        // newEngineRow() fills the engine column, so the values streamed after it start at variant
        // and must keep the order of the columns below.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QStringList>("printedTexts");
        QTest::addColumn<QStringList>("leftOut");
        for (const QString &engine : testdb::engines()) {
            // Warehouse 11 + 2 = 13 pieces and main pharmacy 7 make 20, 40.00 and 100.00. The
            // 120.00 that must be missing is the total with the operating room's 20.00 added.
            testdb::newEngineRow(engine, "sales ticked")
                << "salesByLocation" << QStringList{"19", "20"} << false
                << QStringList{"PHARMACY WAREHOUSE", "13", "26.00", "65.00", "MAIN PHARMACY", "14.00", "35.00", "20",
                               "40.00", "100.00"}
                << QStringList{"OPERATING ROOM", "120.00"};
            // One id is ticked but all is true, so the tick must not narrow the report: 13 + 7 + 4
            // = 24 pieces, 48.00 and 120.00. A location without sales is not listed.
            testdb::newEngineRow(engine, "sales all")
                << "salesAllLocations" << QStringList{"19"} << true
                << QStringList{"PHARMACY WAREHOUSE", "MAIN PHARMACY", "OPERATING ROOM", "20.00", "24", "48.00", "120.00"}
                << QStringList{"EMERGENCY ROOM PHARMACY"};
            // Per item: AMOXICILLIN 11 + 7 at the two, margin 54.00 of 90.00.
            testdb::newEngineRow(engine, "summary report of sales")
                << "salesSummary" << QStringList{"19", "20"} << false
                << QStringList{"AMOXICILLIN", "18", "36.00", "90.00", "54.00"} << QStringList{"GAUZE"};
            // AMOXICILLIN 100 + 40 on hand, 31 + 7 out, 350.00; PARACETAMOL
            // -5 + 30, 25.00; GAUZE a non-drug.
            testdb::newEngineRow(engine, "master list")
                << "drugAndNonDrug" << QStringList{"19", "20"} << false
                << QStringList{"DRUGS", "NON-DRUGS", "AMOXICILLIN", "140", "38", "350.00", "25", "25.00", "375.00"}
                << QStringList{"OLD SYRUP"};
            // Grouping by class leaves the total of the plain master list, 375.00, as it was; just
            // the headings change.
            testdb::newEngineRow(engine, "master list per class")
                << "allClassification" << QStringList{"19", "20"} << false
                << QStringList{"ANTIBIOTICS", "MEDICAL SUPPLIES", "375.00"} << QStringList{"DRUGS"};
        }
    }
    void templates()
    {
        QFETCH(QString, variant);
        QFETCH(QStringList, ids);
        QFETCH(bool, all);
        QFETCH(QStringList, printedTexts);
        QFETCH(QStringList, leftOut);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedSales(db);
        // A name that matches no variant leaves v default-constructed, and the comparison after
        // the loop stops the test before anything runs.
        ReportVariant v;
        for (const ReportVariant &each : {salesByLocationVariant(), salesAllLocationsVariant(), salesSummaryVariant(),
                                          masterConsolidatedVariant(), masterConsolidatedPerClassVariant()})
            if (each.name == variant)
                v = each;
        QCOMPARE(v.name, variant);
        // Created before the run so that it catches the run's messages, which then serve as the
        // failure text if the report is not shown.
        testdb::MessageLog messages;
        const Outcome outcome = runReport(v, february(ids, QStringLiteral("TICKED"), all));
        QVERIFY2(outcome == Outcome::Shown, qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(viewers, 1);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        const QString wrong = testreport::misprints(texts, printedTexts, leftOut);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The list per class of the warehouse and the main pharmacy: each class
    // once, its items together, though by name alone GAUZE (MEDICAL
    // SUPPLIES) stands between two ANTIBIOTICS.
    void perClassRows_data() { testdb::addEngineRows(); }
    void perClassRows()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedSales(db);
        testdb::MessageLog messages;
        QCOMPARE(runReport(masterConsolidatedPerClassVariant(), february({"19", "20"}, QStringLiteral("TICKED"))), Outcome::Shown);
        const auto doc = modInventory::CurrentReport->fill(db);
        // On hand 100 + 40 and -5 + 30 at the master's average; out 31 + 7.
        const QString wrong = figurerows::mismatch(*doc, {"Code", "Qty Out", "On Hand", "Ave. Cost", "Value"},
                                                   {"ANTIBIOTICS: A001 | 38 | 140 | 2.5000 | 350.00",
                                                    "ANTIBIOTICS: A002 | 0 | 25 | 1.0000 | 25.00",
                                                    "Total ANTIBIOTICS:  | 38 | 165 |  | 375.00",
                                                    "MEDICAL SUPPLIES: A003 | 0 | 0 | 10.0000 | 0.00",
                                                    "Total MEDICAL SUPPLIES:  | 0 | 0 |  | 0.00",
                                                    "Grand total:  | 38 | 165 |  | 375.00"},
                                                   {}, {"OLD SYRUP"});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // Two workstations' consolidated lists at once: each reads its own rows.
    void sessions_data() { testdb::addEngineRows(); }
    void sessions()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedSales(db);
        // The other station's rows are written first, so the run below would disturb them if it
        // cleared or read the work table without regard to the session.
        modInventory::worktables::consolidatedMasterList(db, QStringLiteral("other-station"), {"23"}, QDate(2024, 2, 1),
                                                         QDate(2024, 3, 1));
        testdb::MessageLog messages;
        QCOMPARE(runReport(masterConsolidatedVariant(), february({"20"}, QStringLiteral("MAIN PHARMACY"))), Outcome::Shown);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY(texts.contains(QStringLiteral("70")));  // 40 + 30 on hand at the main pharmacy alone
        QVERIFY(!texts.contains(QStringLiteral("GAUZE")));  // the operating room's, of the other station
        // Still the other station's two rows: this session's run has neither removed them nor
        // added to them.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptMasterInvList WHERE SessionKey = 'other-station'")).toInt(), 2);
    }

    // "Summary of Sales by Location" twice: the first left after a tick,
    // the second clean, two locations ticked with Space, OK; "All Locations"
    // greys the list. Then the consolidated master list: OK without a tick
    // stays open, a tick and OK print.
    void fromTheMenu_data() { testdb::addEngineRows(); }
    void fromTheMenu()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedSales(db);
        // The test sets the start date but never dpEnd, which keeps the date the dialog gives it.
        // With the clock at 29 February the range is the month that the seeded sales are in.
        setClock([] { return QDateTime(QDate(2024, 2, 29), QTime(10, 0)); });
        commandrights::hold({"isSumOfSales", "isMILCon"});
        main = mainwindow::openActive();
        QVERIFY(main);
        // Both sales menu items open this same object, so ticks left from the first opening could
        // reach the second. The cast is unchecked; the QVERIFY catches a missing form, not one of
        // another type.
        auto *sales = static_cast<frmConsolidated *>(inv::form(QStringLiteral("frmConsolidated")));
        QVERIFY(sales);
        testdb::MessageLog messages;
        {
            // The steps are set up before RunCommand() because the dialog is modal and they have
            // to run while it is open. A check that fails inside leaves the lambda, not the test
            // function.
            const auto done = testmodal::whenShown(sales, [&] {
                QCOMPARE(sales->list->count(), 5);
                // This tick is left behind on purpose; the second opening checks that it is gone.
                tickRow(sales->list, 1);
                sales->chkAllLocations->setFocus();
                QTest::keyClick(sales->chkAllLocations, Qt::Key_Space);
                QVERIFY(sales->chkAllLocations->isChecked());
                QVERIFY(!sales->list->isEnabled());
                // Enter on the tick moves on; it runs no report.
                QTest::keyClick(sales->chkAllLocations, Qt::Key_Return);
                QVERIFY(sales->isVisible());
                QCOMPARE(viewers, 0);
                QVERIFY(sales->chkAllLocations->isChecked());
                QVERIFY(!sales->chkAllLocations->hasFocus());
                // Escape leaves the dialog without a report, so viewers is still 0 afterwards.
                QTest::keyClick(sales, Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuSummaryOfSalesAllLocation"));
        }
        QCOMPARE(viewers, 0);
        {
            const auto done = testmodal::whenShown(sales, [&] {
                QCOMPARE(sales->windowTitle(), QStringLiteral("Summary of Sales"));
                QVERIFY(sales->list->isEnabled());
                QVERIFY(!sales->chkAllLocations->isChecked());
                QCOMPARE(sales->list->quotedIds(), QString());
                QCOMPARE(sales->list->item(1)->text(), QStringLiteral("MAIN PHARMACY"));
                tickRow(sales->list, 1);
                tickRow(sales->list, 3);
                // List order again, not id order: MAIN PHARMACY (20) stands above PHARMACY
                // WAREHOUSE (19).
                QCOMPARE(sales->list->quotedIds(), QStringLiteral("'20','19'"));
                QDateEdit *start = sales->picker(QStringLiteral("dpStart"));
                start->setDate(QDate(2024, 2, 1));
                // One Enter from the month section leaves the date for the next one.
                start->setFocus();
                start->setCurrentSectionIndex(0);
                QTest::keyClick(start, Qt::Key_Return);
                QVERIFY(sales->picker(QStringLiteral("dpEnd"))->hasFocus());
                QCOMPARE(start->date(), QDate(2024, 2, 1));
                // Enter on the focused "&OK" runs the report.
                sales->cmdOK->setFocus();
                QTest::keyClick(sales->cmdOK, Qt::Key_Return);
            });
            main->RunCommand(QStringLiteral("mnuSummaryOfSalesbyLocation"));
        }
        QCOMPARE(viewers, 1);
        QCOMPARE(viewerCaption, QStringLiteral("Summary of Sales"));
        QVERIFY(!viewerTree);
        // The sales variant has no exportWhere, and no export question comes up; the master list
        // further down does ask it.
        QVERIFY(messages.shown.isEmpty());
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY2(texts.contains(QStringLiteral("100.00")), qPrintable(texts.join('\n')));
        // Lets go of the sales report, so that the texts read at the end of the test can come from
        // the master list alone.
        modInventory::ReleaseCurrentReport();

        auto *master = static_cast<frmMasterInvConsolidated *>(inv::form(QStringLiteral("frmMasterInvConsolidated")));
        QVERIFY(master);
        {
            const auto done = testmodal::whenShown(master, [&] {
                QCOMPARE(master->windowTitle(), QStringLiteral("Master Inventory Consolidated"));
                QTest::mouseClick(master->cmdOK, Qt::LeftButton);
                QVERIFY(master->isVisible());
                QCOMPARE(viewers, 1);
                tickRow(master->list, 1);
                tickRow(master->list, 3);
                QTest::mouseClick(master->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuReportMasterListConsolidated_DrugandNonDrug"));
        }
        QCOMPARE(viewers, 2);
        QCOMPARE(viewerCaption, QStringLiteral("Master Inventory List (Consolidated)"));
        // The one message is the export question of the run that printed, so the OK without a tick
        // was refused silently.
        QCOMPARE(messages.texts(), QStringList{"Do you wish to export the report?"});
        QVERIFY(testreport::documentTexts(*modInventory::CurrentReport->fill(db)).contains(QStringLiteral("375.00")));
    }

    // The reordering report, from its menu item at the site that has it:
    // OK without a tick stays open; ANTIBIOTICS ticked with Space prints
    // its items at the location (the chart's rows: AMOXICILLIN, PARACETAMOL
    // and OLD SYRUP) with their for-order figures.
    void reordering_data() { testdb::addEngineRows(); }
    void reordering()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedSales(db);
        // Set before the main window opens, since the menu item belongs to this client's site.
        modInventory::ClientName = QStringLiteral("KRTA");
        main = mainwindow::openActive();
        QVERIFY(main);
        auto *dialog = static_cast<TickListDialog *>(inv::form(QStringLiteral("frmConsolidatedClassification")));
        QVERIFY(dialog);
        testdb::MessageLog messages;
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Inventory Reordering Report"));
                // The location comes preset to the warehouse; the test leaves it so and later
                // looks for rows of location 19.
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                QCOMPARE(dialog->list->count(), 2);
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
                QVERIFY(dialog->isVisible());
                tickRow(dialog->list, 0);
                // In this dialog the ticks are classifications, not locations: row 0 is
                // ANTIBIOTICS with id 1.
                QCOMPARE(dialog->list->asteriskIds(), QStringLiteral("*1*"));
                QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
            });
            main->RunCommand(QStringLiteral("mnuForOrderDailyConsumption"));
        }
        // The client name is global, so it is emptied again as soon as the dialog is done with.
        modInventory::ClientName.clear();
        QCOMPARE(viewers, 1);
        QCOMPARE(viewerCaption, QStringLiteral("For Order Report"));
        QCOMPARE(messages.texts(), QStringList{"Do you wish to export the report?"});
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptForOrder WHERE SessionKey = ? AND LocationID = '19'"),
                           {inv::report::sessionKey()}).toInt(), 3);  // the chart's rows of the class
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY2(testreport::prints(texts, QStringLiteral("AMOXICILLIN")) && testreport::prints(texts, QStringLiteral("PARACETAMOL")),
                 qPrintable(texts.join('\n')));
        QVERIFY(!testreport::prints(texts, QStringLiteral("GAUZE")));
        // 100 is the warehouse's own stock; the 140 of the master list includes the main
        // pharmacy's 40.
        QVERIFY(testreport::prints(texts, QStringLiteral("100")));  // AMOXICILLIN on hand
    }
};

// The class is declared with Q_OBJECT in a .cpp file, so its moc output has to be included below,
// after the class.
INV_TEST_MAIN(TestConsolidated)
#include "tst_consolidated.moc"
