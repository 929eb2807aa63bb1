// The control reports of a location: the four reports of one dialog by site
// (template, values and their types, the exclusion box, the export, the
// tree and captions), the period they accept, each template's rows and
// totals on a month with every kind of stock-card line and transfer, the
// balances against the stock card's own rule, and the dialog opened from
// its menu items twice as a user has it.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/monitorfixture.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/db/stockmovement.h"
#include "platform/report/report.h"
#include "reports/frmMonitor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>

using namespace reports;
using monitorfixture::February;
using monitorfixture::FebruaryEnd;

namespace {

// The fixed "now" for the whole class: openMain installs it as the clock and februaryAtWarehouse
// puts it in the request. "Today" is therefore 03/17/2024 whichever way a report is run, the
// pickers open on that day, and February lies wholly in the past.
const QDateTime TestClock(QDate(2024, 3, 17), QTime(14, 3, 9));
// Compared whole against the logged messages, so a change of wording in the dialog has to be made
// here too.
const QString ExportQuestion = QStringLiteral("Do you wish to export the report?");

// Month, day and year typed into their sections, as a user keys them.
void typeDate(QDateEdit *picker, const QDate &day)
{
    // The focus matters beyond the typing: callers send Alt+O or Escape to
    // QApplication::focusWidget() next, which has to be a widget of the dialog by then.
    picker->setFocus();
    // The month goes in before the day so that the day is typed against its own month: for 01/31
    // the section already reads January when 31 arrives.
    for (const auto &[section, text] : {std::pair{QDateTimeEdit::MonthSection, day.toString(QStringLiteral("MM"))},
                                        std::pair{QDateTimeEdit::DaySection, day.toString(QStringLiteral("dd"))},
                                        std::pair{QDateTimeEdit::YearSection, day.toString(QStringLiteral("yyyy"))}}) {
        // Selecting the section makes the digits replace what stands in it instead of being added
        // to it.
        picker->setSelectedSection(section);
        QTest::keyClicks(picker, text);
    }
}

// Builds by hand the request the dialog would give, keyed by the same control names, so the
// template tests need no window. Callers overwrite single entries for their case: templates sets
// chkExclude again, endBalanceIsTheCards moves the end and the clock.
ReportRequest februaryAtWarehouse(const QString &siteCode)
{
    ReportRequest r;
    r.locationId = QStringLiteral("19");
    r.locationName = QStringLiteral("PHARMACY WAREHOUSE");
    r.dates = {{QStringLiteral("dtpPeriod_0"), February}, {QStringLiteral("dtpPeriod_1"), FebruaryEnd}};
    r.options.insert(QStringLiteral("chkExclude"), false);
    r.siteProfile = SiteProfile::of(siteCode);
    // Read from the globals at the time of the call, so a test has to sign in with the hospital
    // before it builds its request.
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = TestClock;
    return r;
}

// The named columns of each row, joined by "|", in the order read.
QStringList signatures(const inv::Rows &rows, const QStringList &columns)
{
    // Rows keep the order the query gave them, so comparing two lists checks the sorting as well
    // as the figures.
    QStringList out;
    for (const inv::Row &row : rows) {
        QStringList cells;
        for (const QString &c : columns) {
            const QVariant v = row.value(c);
            // Text is taken as it is and everything else as a number, so 890 gives "890" whether
            // the engine returns an integer or a double, and 37.5 stays "37.5". A null that is not
            // of string type reads as 0, and so would a date, so date columns cannot be compared
            // this way.
            cells << (v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble()));
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

// Two kinds of test share this class. Those that call openMain drive frmMonitor through the main
// window's commands; the others build a ReportRequest and pass it to runReport. Both end with the
// report in modInventory::CurrentReport, which is then queried or filled. The viewer fields are
// written by the opener that init installs.
class TestMonitor : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    QString viewerCaption;
    // Starts true, so a report expected without a tree proves that the opener ran; where a tree is
    // expected, the viewers count proves it.
    bool viewerTree = true;
    int viewers = 0;

    // A null form stays null through the cast, so a caller can check the result with QVERIFY. The
    // tests hold the pointer across several openings of the dialog.
    ReportDialog *dialog() { return static_cast<ReportDialog *>(inv::form(QStringLiteral("frmMonitor"))); }

    // Signs in, seeds the month, then sets the site code, the clock and the rights before the
    // window opens, so that the window and the dialog meet them from the start. False means the
    // sign-in or the window failed; callers wrap it in QVERIFY, because main may be null then.
    bool openMain(inv::Db &db, const QString &siteCode)
    {
        if (!reportsfixture::signInWithHospital(db))
            return false;
        monitorfixture::seedMonth(db);
        modInventory::ClientName = siteCode;
        setClock([] { return TestClock; });
        commandrights::hold({"isInvMon", "isRepOnCor"});
        main = mainwindow::openActive();
        return bool(main);
    }

private slots:
    void init()
    {
        // QTest calls init before each data row, so viewers counts the openings of one row only.
        viewerCaption.clear();
        viewerTree = true;
        viewers = 0;
        // Stands in for the real viewer: an opening is only recorded, and no viewer window is left
        // waiting for a user.
        setViewerOpener([this](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
            ++viewers;
        });
    }
    void cleanup()
    {
        // The window goes before the site code and the report state it was opened with. QTest runs
        // cleanup after a failed row too, so an early return from a test does not carry its site
        // into the next one.
        main.reset();
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    // Each report from its menu item at the sites that change it, for
    // January: the template, the values with their types, the box, the
    // export question, the tree and the captions.
    void siteByReport_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("boxShown");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("exportAsked");
        QTest::addColumn<bool>("tree");
        QTest::addColumn<QString>("viewer");
        const QString hospital = QStringLiteral("GENERAL HOSPITAL"), address = QStringLiteral("1 MAIN STREET"),
                      warehouse = QStringLiteral("PHARMACY WAREHOUSE");
        // The monitoring templates take eight values, of which only the third and the flag vary
        // here. The third is normally the end date again, 01/31/2024; for KRTA it is the day
        // after, 02/01/2024, while the last value stays 01/31/2024.
        const auto monitoring = [&](const char *third, const char *flag) {
            return QVariantList{"19", "01/01/2024", third, hospital, address, warehouse, flag, "01/31/2024"};
        };
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "monitoring")
                << QStringLiteral("") << QStringLiteral("mnuReportUnderStock") << false << QStringLiteral("Inventory Monitoring Report") << false << QStringLiteral("InventoryMonitoring.rpt")
                << monitoring("01/31/2024", "N") << true << true << QStringLiteral("Inventory Monitoring Report");
            // At SUVA the box is shown and starts ticked, which gives the flag "Y". The next row
            // clicks it once and expects "N", the same flag as at the sites where the box is
            // hidden and unticked.
            testdb::newEngineRow(engine, "monitoring SUVA ticked")
                << QStringLiteral("SUVA") << QStringLiteral("mnuReportUnderStock") << false << QStringLiteral("Inventory Monitoring Report") << true
                << QStringLiteral("InventoryMonitoringSUVA.rpt") << monitoring("01/31/2024", "Y") << true << true << QStringLiteral("Inventory Monitoring Report");
            testdb::newEngineRow(engine, "monitoring SUVA unticked")
                << QStringLiteral("SUVA") << QStringLiteral("mnuReportUnderStock") << true << QStringLiteral("Inventory Monitoring Report") << true
                << QStringLiteral("InventoryMonitoringSUVA.rpt") << monitoring("01/31/2024", "N") << true << true << QStringLiteral("Inventory Monitoring Report");
            testdb::newEngineRow(engine, "monitoring KRTA")
                << QStringLiteral("KRTA") << QStringLiteral("mnuReportUnderStock") << false << QStringLiteral("Inventory Monitoring Report") << false << QStringLiteral("InventoryReport.rpt")
                << monitoring("02/01/2024", "N") << true << true << QStringLiteral("Inventory Monitoring Report");
            // The one item here whose dialog opens beside the main window instead of as a modal
            // one; siteByReport drives it on a separate path.
            testdb::newEngineRow(engine, "inventory report YEP")
                << QStringLiteral("YEP") << QStringLiteral("mnuInventoryReport") << false << QStringLiteral("Inventory Master Report") << false << QStringLiteral("InventoryReport.rpt")
                << QVariantList{"19", "01/01/2024", "01/31/2024"} << false << true << QStringLiteral("Inventory Master Report");
            // The dialog's title and the viewer's caption differ here, so the two are listed as
            // separate columns. This is also the only row expecting the viewer without its tree.
            testdb::newEngineRow(engine, "cost centers SUVA")
                << QStringLiteral("SUVA") << QStringLiteral("mnuCCU") << false << QStringLiteral("Inventory Monitoring") << false << QStringLiteral("DispensedItems.rpt")
                << QVariantList{"19", "01/01/2024", "01/31/2024", warehouse, hospital} << false << false
                << QStringLiteral("Cost Center Utilization of Drugs/Supplies");
            // The corrections template takes real dates, where the other rows pass theirs as
            // mm/dd/yyyy text.
            testdb::newEngineRow(engine, "corrections")
                << QStringLiteral("") << QStringLiteral("mnuReportOnCorrections") << false << QStringLiteral("Inventory Monitoring") << false << QStringLiteral("rptCorrectionByDate.rpt")
                << QVariantList{"19", QDate(2024, 1, 1), QDate(2024, 1, 31)} << false << true << QStringLiteral("Report On Corrections");
        }
    }
    void siteByReport()
    {
        QFETCH(QString, site);
        QFETCH(QString, item);
        QFETCH(bool, untick);
        QFETCH(QString, caption);
        QFETCH(bool, boxShown);
        QFETCH(QString, report);
        QFETCH(QVariantList, values);
        QFETCH(bool, exportAsked);
        QFETCH(bool, tree);
        QFETCH(QString, viewer);
        TESTDB_OPEN(db);
        QVERIFY(openMain(db, site));
        auto *f = static_cast<frmMonitor *>(dialog());
        QVERIFY(f);
        // No declines the export, after which the report is expected to go on to the viewer.
        testdb::MessageLog messages(QMessageBox::No);
        QVariantList passed;
        bool driven = false;
        // A QCOMPARE that fails in here returns from the lambda only: the row is marked failed,
        // but the rest of siteByReport still runs. The driven flag catches the opposite case, a
        // dialog that never came up and so was never checked.
        const auto drive = [&] {
            driven = true;
            QCOMPARE(f->windowTitle(), caption);
            // A child widget counts as visible only while its window is shown, so this has to be
            // asked inside the drive, not before the command.
            QCOMPARE(f->chkExclude->isVisible(), boxShown);
            QCOMPARE(f->chkExclude->isChecked(), boxShown);
            // Clicks near the left edge, where the tick is drawn: the middle of a wide check box
            // can lie beyond its label, where a click does nothing.
            if (untick)
                QTest::mouseClick(f->chkExclude, Qt::LeftButton, {}, QPoint(8, f->chkExclude->height() / 2));
            typeDate(f->picker(QStringLiteral("dtpPeriod_0")), QDate(2024, 1, 1));
            typeDate(f->picker(QStringLiteral("dtpPeriod_1")), QDate(2024, 1, 31));
            // Taken after both dates are typed and before OK closes the dialog, so these are the
            // values of the request the user is about to confirm.
            passed = f->variant().values(f->request(), db);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
        };
        // The modeless dialog lets RunCommand return with the form open, so the drive follows it.
        // A modal one holds RunCommand until it closes, so its drive has to be armed beforehand;
        // armed afterwards, it would come too late.
        if (item == QLatin1String("mnuInventoryReport")) {
            main->RunCommand(item);
            QVERIFY(f->isVisible() && !f->isModal());
            drive();
            // The mnemonic presses the button as a click does, a moment later.
            QTRY_VERIFY(!f->isVisible());
        } else {
            const auto done = testmodal::whenShown(f, drive);
            main->RunCommand(item);
        }
        QVERIFY(driven);
        QCOMPARE(messages.texts(), exportAsked ? QStringList{ExportQuestion} : QStringList{});
        QVERIFY(!f->isVisible());
        QCOMPARE(passed, values);
        // The types are checked beside the values, since a template expecting a date must not be
        // handed text. The comparison above has already settled that both lists are equally long,
        // so the index stays in range.
        for (int i = 0; i < values.size(); ++i)
            QCOMPARE(passed.at(i).typeId(), values.at(i).typeId());
        QCOMPARE(viewers, 1);
        QCOMPARE(modInventory::CurrentReport->name(), report);
        QCOMPARE(messages.texts(), exportAsked ? QStringList{ExportQuestion} : QStringList{});
        QCOMPARE(viewerTree, tree);
        QCOMPARE(viewerCaption, viewer);
    }

    // The period runs forward and ends by today.
    void period_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<bool>("accepted");
        const QDate today = TestClock.date();
        // Both limits are inclusive: a period of one day passes, and so does one ending today,
        // 03/17/2024. An end of 03/18 is one day too far, and a start after its end is refused
        // although both days are past.
        QTest::newRow("both today") << today << today << true;
        QTest::newRow("a month before today") << February << FebruaryEnd << true;
        QTest::newRow("end tomorrow") << today << today.addDays(1) << false;
        QTest::newRow("start after end") << FebruaryEnd << February << false;
    }
    void period()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(bool, accepted);
        // Calls the rule itself without a dialog or a database. An empty text means accepted, and
        // today is passed in, so the real date plays no part.
        QCOMPARE(monitorPeriodCheck(start, end, TestClock.date()), accepted ? QString() : InvalidPeriodText);
    }

    // Each template's rows and totals for February at the warehouse.
    void templates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("printed");
        for (const QString &engine : testdb::engines()) {
            // Values are balance times average cost: A001 445 x 2.00 = 890, A005 20 x 4.00 = 80.
            // ANTIBIOTICS comes to 890 + 80 = 970.00, and with 60 and 5 the grand total is
            // 1,035.00.
            testdb::newEngineRow(engine, "monitoring, every active item")
                << QStringLiteral("understock") << QStringLiteral("") << false << QStringList{"ClassName", "ItemID", "BalanceEnd", "ValueEnd"}
                << QStringList{"ANTIBIOTICS|A001|445|890", "ANTIBIOTICS|A005|20|80", "MEDICAL SUPPLIES|A003|6|60",
                               "NO CLASSIFICATION|A002|5|5"}
                << QStringList{"ANTIBIOTICS", "970.00", "1,035.00", "Grand Total: 4 items"};
            // With the exclusion on, A005 drops out because nothing moved it in February, so the
            // total falls by its 80 to 890 + 60 + 5 = 955.00. A001 started below zero, at -50 x
            // 2.00 = -100.
            testdb::newEngineRow(engine, "monitoring, items with lines")
                << QStringLiteral("understock") << QStringLiteral("") << true << QStringList{"ItemID", "ValueBefore", "ValueEnd"}
                << QStringList{"A001|-100|890", "A003|100|60", "A002|0|5"} << QStringList{"955.00", "Grand Total: 3 items"};
            // The same items and figures as in the first row, grouped by cabinet: CABINET A holds
            // A001 and A005, again 970.00, and the grand total must not change.
            testdb::newEngineRow(engine, "monitoring per cabinet")
                << QStringLiteral("understock") << QStringLiteral("SUVA") << false << QStringList{"CabinetName", "ItemID", "ValueEnd"}
                << QStringList{"CABINET A|A001|890", "CABINET A|A005|80", "CABINET B|A003|60", "NO CABINET|A002|5"}
                << QStringList{"CABINET: CABINET A", "970.00", "1,035.00"};
            // In and out are gross here: A001 has 534 in and 75 out, where monitoringFigures nets
            // the same movements to 490 in (460 + 30) and 31 out (20 + 11). Both sides are 44
            // higher, so the end is the same: -50 + 534 - 75 + 36 = 445. At a list cost of 3.00
            // that is 1,335.00; the other items show no list value.
            testdb::newEngineRow(engine, "inventory report, KRTA's end")
                << QStringLiteral("understock") << QStringLiteral("KRTA") << false
                << QStringList{"ItemID", "BalanceBefore", "QtyIn", "QtyOut", "CountChanges", "BalanceEnd", "ListValueEnd"}
                << QStringList{"A001|-50|534|75|36|445|1335", "A005|20|0|0|0|20|0", "A003|10|0|4|0|6|0", "A002|0|0|0|5|5|0"}
                << QStringList{"1,335.00", "1,035.00"};
            // Only two of the four items appear in the master report, which gives 890 + 60 =
            // 950.00.
            testdb::newEngineRow(engine, "inventory master report")
                << QStringLiteral("inventoryReport") << QStringLiteral("YEP") << false << QStringList{"ItemID", "BalanceEnd", "ValueEnd"}
                << QStringList{"A001|445|890", "A003|6|60"} << QStringList{"950.00", "Grand Total: 2 items"};
            // One line per cost center and item: 10 + 20 = 30.00 for the emergency room, 37.50 + 5
            // = 42.50 for the main pharmacy, 72.50 together. A001 goes at 2.50 each in both, 4 for
            // 10 and 15 for 37.50.
            testdb::newEngineRow(engine, "cost centers")
                << QStringLiteral("ccu") << QStringLiteral("") << false << QStringList{"CostCenter", "ItemID", "Quantity", "Amount"}
                << QStringList{"EMERGENCY ROOM PHARMACY|A001|4|10", "EMERGENCY ROOM PHARMACY|A003|2|20",
                               "MAIN PHARMACY|A001|15|37.5", "MAIN PHARMACY|A002|5|5"}
                << QStringList{"30.00", "42.50", "72.50"};
            // Differences are signed, so a loss lowers the totals: 72 - 10 = 62.00 for ADJ-2 and
            // ADJ-3 together, and 67.00 with the 5 of ADJ-1.
            testdb::newEngineRow(engine, "corrections")
                << QStringLiteral("corrections") << QStringLiteral("") << false << QStringList{"TransNum", "ItemID", "Difference", "DifferenceValue"}
                << QStringList{"ADJ-1|A002|5|5", "ADJ-2|A001|36|72", "ADJ-3|A003|-1|-10"}
                << QStringList{"DAMAGED", "62.00", "67.00", "Grand Total: 3 corrections"};
        }
    }
    void templates()
    {
        QFETCH(QString, which);
        QFETCH(QString, site);
        QFETCH(bool, exclude);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, printed);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        monitorfixture::seedMonth(db);
        ReportRequest r = februaryAtWarehouse(site);
        r.options.insert(QStringLiteral("chkExclude"), exclude);
        // Any name other than the first three falls through to the corrections, so a misspelt one
        // in the data shows up as wrong rows, not as an unknown report.
        const ReportVariant v = which == QLatin1String("understock")        ? monitoringVariant()
                                : which == QLatin1String("inventoryReport") ? inventoryMasterVariant()
                                : which == QLatin1String("ccu")             ? costCenterVariant()
                                                                            : correctionsVariant();
        testdb::MessageLog messages(QMessageBox::No);
        QCOMPARE(runReport(v, r), Outcome::Shown);
        const auto &report = *modInventory::CurrentReport;
        // The query's rows are checked apart from the printed page: this finds a wrong join or
        // order, while the texts below find wrong group headings and totals, which the rows do not
        // hold.
        QCOMPARE(signatures(report.runQuery(db), columns), rows);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        // contains compares whole texts, so "970.00" has to be printed as a text of its own; being
        // part of a longer one is not enough.
        for (const QString &p : printed)
            QVERIFY2(texts.contains(p), qPrintable(p + QLatin1String(" missing from\n") + texts.join(QLatin1Char('|'))));
    }

    // Each item's balance before the start plus its columns is its balance
    // at the end; the monitoring and the inventory report agree.
    void monitoringFigures_data() { testdb::addEngineRows(); }
    void monitoringFigures()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        monitorfixture::seedMonth(db);
        testdb::MessageLog messages(QMessageBox::No);
        QCOMPARE(runReport(monitoringVariant(), februaryAtWarehouse({})), Outcome::Shown);
        const QStringList figures{"ItemID", "BalanceBefore", "Receipts", "TransfersIn", "Issues", "Sales", "CountChanges", "BalanceEnd"};
        const inv::Rows rows = modInventory::CurrentReport->runQuery(db);
        QCOMPARE(signatures(rows, figures),
                 (QStringList{"A001|-50|460|30|20|11|36|445", "A005|20|0|0|0|0|0|20", "A003|10|0|0|4|0|0|6",
                              "A002|0|0|0|0|0|5|5"}));
        // Checks the signs of the columns within each row: receipts, transfers in and count
        // changes add, issues and sales take away. For A001 that is -50 + 460 + 30 - 20 - 11 + 36
        // = 445.
        for (const inv::Row &row : rows)
            QCOMPARE(row.number("BalanceBefore") + row.number("Receipts") + row.number("TransfersIn") - row.number("Issues")
                         - row.number("Sales") + row.number("CountChanges"),
                     row.number("BalanceEnd"));
    }

    // Past an item's last line the end balance is the stock card's own.
    void endBalanceIsTheCards_data() { testdb::addEngineRows(); }
    void endBalanceIsTheCards()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        monitorfixture::seedMonth(db);
        ReportRequest r = februaryAtWarehouse({});
        // The end moves past the last seeded movement, because the card's balance takes in every
        // line while the report stops at its end date. The request's clock moves beyond it as
        // well, so the period still ends by today.
        r.dates.insert(QStringLiteral("dtpPeriod_1"), QDate(2024, 12, 31));
        r.now = QDateTime(QDate(2025, 1, 2), QTime(8, 0));
        testdb::MessageLog messages(QMessageBox::No);
        QCOMPARE(runReport(monitoringVariant(), r), Outcome::Shown);
        const inv::Rows rows = modInventory::CurrentReport->runQuery(db);
        // Without the count an empty result would pass the loop unchecked, and first() below needs
        // a row to read.
        QCOMPARE(rows.size(), 4);
        for (const inv::Row &row : rows)
            QCOMPARE(row.number("BalanceEnd"), inv::cardBalance(db, QStringLiteral("19"), row.text("ItemID")));
        // A figure worked out by hand beside the comparison with the card, so an error shared by
        // both would still show: 445 at the end of February less the 100 sold in March.
        QCOMPARE(rows.first().number("BalanceEnd"), 345.0);  // A001 after March's sale
    }

    // From the menu twice: the monitoring refused for a period ending
    // tomorrow and left with Escape; then the cost centers, clean, for
    // February typed, OK with Alt+O.
    void fromTheMenuTwice_data() { testdb::addEngineRows(); }
    void fromTheMenuTwice()
    {
        TESTDB_OPEN(db);
        QVERIFY(openMain(db, {}));
        auto *f = static_cast<frmMonitor *>(dialog());
        QDateEdit *start = f->picker(QStringLiteral("dtpPeriod_0"));
        QDateEdit *end = f->picker(QStringLiteral("dtpPeriod_1"));
        testdb::MessageLog messages(QMessageBox::No);
        {
            // Armed before the command, since RunCommand does not return until the modal dialog
            // closes. The enclosing block ends this watch before the second opening sets up its
            // own.
            const auto done = testmodal::whenShown(f, [&] {
                typeDate(start, February);
                typeDate(end, TestClock.date().addDays(1));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
                // The mnemonic presses the button a moment later, as a click would.
                QTRY_COMPARE(messages.texts(), QStringList{InvalidPeriodText});
                // A refused period must leave the dialog open with the typed dates kept, so that
                // the user can correct them.
                QVERIFY(f->isVisible());
                QCOMPARE(start->date(), February);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuReportUnderStock"));
        }
        QCOMPARE(viewers, 0);
        // Emptied so that the check after the second opening speaks for the cost centers alone.
        messages.shown.clear();
        {
            const auto done = testmodal::whenShown(f, [&] {
                QCOMPARE(f->windowTitle(), QStringLiteral("Inventory Monitoring"));
                // The form is the same object that held February and 03/18 a moment ago, so
                // finding today in both pickers shows that each opening resets them.
                QCOMPARE(start->date(), TestClock.date());
                QCOMPARE(end->date(), TestClock.date());
                QCOMPARE(f->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                typeDate(start, February);
                typeDate(end, FebruaryEnd);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
            });
            main->RunCommand(QStringLiteral("mnuCCU"));
        }
        // The cost centers ask no export question, so after an accepted period the log has to be
        // empty.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(viewerCaption, QStringLiteral("Cost Center Utilization of Drugs/Supplies"));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        for (const char *p : {"Cost Center: EMERGENCY ROOM PHARMACY", "Cost Center: MAIN PHARMACY", "72.50"})
            QVERIFY2(texts.contains(QLatin1String(p)), qPrintable(QLatin1String(p) + QLatin1String(" missing from\n") + texts.join(QLatin1Char('|'))));
    }

    // The inventory master report beside the main window, asked again while
    // it stands open, keeps its opening; a modal report then takes its place
    // and starts from the design.
    void modelessAskedAgain_data() { testdb::addEngineRows(); }
    // All three commands work on the one form object: opened modeless, asked for again while open,
    // then taken over by a modal report. The typed start date tells the cases apart, since
    // February survives the second command and today's date returns with the third.
    void modelessAskedAgain()
    {
        TESTDB_OPEN(db);
        QVERIFY(openMain(db, QStringLiteral("YEP")));
        auto *f = static_cast<frmMonitor *>(dialog());
        main->RunCommand(QStringLiteral("mnuInventoryReport"));
        QVERIFY(f->isVisible() && !f->isModal());
        typeDate(f->picker(QStringLiteral("dtpPeriod_0")), February);
        // Were the dialog opened afresh here, the start would be back at 03/17/2024 and the
        // February just typed would be lost.
        main->RunCommand(QStringLiteral("mnuInventoryReport"));
        QVERIFY(f->isVisible());
        QCOMPARE(f->picker(QStringLiteral("dtpPeriod_0"))->date(), February);
        // The checks inside the lambda run only if the dialog appears, so the flag keeps a command
        // that opened nothing from passing.
        bool seen = false;
        const auto done = testmodal::whenShown(f, [&] {
            seen = true;
            // The form was modeless until now, so its modality has to change with the report it
            // shows.
            QVERIFY(f->isModal());
            QCOMPARE(f->windowTitle(), QStringLiteral("Inventory Monitoring"));
            QCOMPARE(f->picker(QStringLiteral("dtpPeriod_0"))->date(), TestClock.date());
            QTest::keyClick(f, Qt::Key_Escape);
        });
        main->RunCommand(QStringLiteral("mnuReportOnCorrections"));
        QVERIFY(seen);
        QVERIFY(!f->isVisible());
    }
};

// Q_OBJECT in a .cpp file needs its .moc included after the class. QTest finds the private slots
// through it and pairs each test with the slot of the same name ending in _data, so the two have
// to be renamed together.
INV_TEST_MAIN(TestMonitor)
#include "tst_monitor.moc"
