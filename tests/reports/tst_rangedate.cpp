// The date-range dialog: each report's template, values, caption, location
// box and tree; the exports by site and report; the health department's
// upload file by position; the whole days of every period template; the
// templates' rows on a fixture; and the dialog as a user has it from the
// menu.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "common/workbook.h"
#include "platform/kit/hiddenkey.h"
#include "platform/report/reportoutput.h"
#include "reports/frmReportRangeDate.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace reports;

namespace {

// The request, and in the menu test the application's clock, are given this moment, so the stamp
// in an export's file name is known beforehand: 14:05:09 on 2 March 2024 becomes
// 2024.03.02.14.05.09.
const QDateTime RangeClock(QDate(2024, 3, 2), QTime(14, 5, 9));
// Both codes are written out again in seedDrugs, for A001 and A002. A change here has to be made
// there too, or the expected rows no longer match the seeded ones.
const QString AmoxicillinCode = QStringLiteral("DOH-AMX-0001");
const QString ParacetamolCode = QStringLiteral("PARACETAMOL 500MG TABLET 000000000000042");  // 40 characters

// Looks the name up in the production list, so the tests run the same variant definitions as the
// program. An unknown name ends the whole run through qFatal, which does not return; that is why
// no value follows it and a mistyped row cannot pass unnoticed.
ReportVariant rangeVariantNamed(const QString &name)
{
    for (const ReportVariant &v : rangeDateVariants())
        if (v.name == name)
            return v;
    qFatal("no variant %s", qPrintable(name));
}

// Builds the request the dialog would hand to runReport, without the dialog. The dates are keyed
// by the names of the two pickers, which the variants look up, so the keys must stay the same as
// the control names.
ReportRequest rangeRequest(const QString &site, const QDate &start, const QDate &end, const QString &location = QStringLiteral("19"))
{
    ReportRequest r;
    r.locationId = location;
    // The name is fixed whatever location id is passed. A test that asks for another location
    // still carries the warehouse's name in its request.
    r.locationName = QStringLiteral("PHARMACY WAREHOUSE");
    r.dates.insert(QStringLiteral("dtpReportDate"), start);
    r.dates.insert(QStringLiteral("dtEndDate"), end);
    r.siteProfile = SiteProfile::of(site);
    // The hospital's name and address are read from the globals at the moment of the call, so what
    // they hold then is what the report gets. The tests that use this helper sign in first.
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = RangeClock;
    return r;
}

// Stores one receiving report with a single detail line. A negative net with correction set to 1
// makes a correction entry, as RR-3 with -40.
void rrHeader(inv::Db &db, int record, const char *number, const char *location, const QDateTime &at, const char *status,
              double net, int correction = 0)
{
    testdb::insertRow(db, "tbInvRRHeader", {{"RecordNumber", record}, {"SummaryCode", "PU"}, {"RRNumber", number},
                                            {"LocationID", location}, {"SupplierID", "1"}, {"TransDate", at},
                                            {"TransNum", QStringLiteral("INV-%1").arg(record)}, {"PONumber", "PO-9"},
                                            {"Status", status}, {"CorrectionEntry", correction}});
    // With a quantity of 1, the unit cost and the line total are the same number, so a report's
    // net amount is exactly the net that was passed in.
    testdb::insertRow(db, "tbInvRRDetails", {{"RecordNumber", record}, {"ItemID", "A001"},
                                             {"Quantity", 1}, {"NetCost", net}, {"TotalNetCost", net}});
}

// Stores one stock card line. A cost or balance that is not passed goes in as an empty QVariant,
// which lets a test have movements without a cost; a balance is given for the AD counts, where it
// equals the quantity.
void card(inv::Db &db, const char *location, const char *item, const char *code, double quantity, const QDateTime &at,
          const QVariant &netCost = {}, const QVariant &balance = {})
{
    testdb::insertRow(db, "tbInvStockCard", {{"LocationID", location}, {"ItemID", item}, {"SummaryCode", code},
                                             {"Quantity", quantity}, {"TransDate", at}, {"NetCost", netCost},
                                             {"Balance", balance}});
}

// The year is fixed at 2024, a leap year, so at(2, 29) is a valid day and February periods in
// these tests run to the 29th.
QDateTime at(int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second, ms));
}

// Drug and supply classifications, DOH codes, CEFALEXIN kept at the
// warehouse and IBUPROFEN kept nowhere, without a movement.
void seedDrugs(inv::Db &db)
{
    using testdb::insertRow;
    // The type letter decides what the drug reports include: D1 and D2 are drugs, S1 is not. Gauze
    // under S1 must therefore be missing from the fast-moving and essential-drugs rows, but still
    // shows in the monitoring reports.
    for (const auto &[id, name, type] : {std::tuple{"D1", "ANTIBIOTICS", "D"}, std::tuple{"D2", "ANALGESICS", "D"},
                                         std::tuple{"S1", "SUPPLIES", "S"}})
        insertRow(db, "tbInvClassification", {{"ItemClassificationID", id}, {"ItemClassificationName", name},
                                               {"ClassificationType", type}, {"Status", "A"}});
    insertRow(db, "tbInvMaster", {{"ItemID", "A005"}, {"ItemName", "CEFALEXIN"}, {"ItemDesc", "250MG CAP"}, {"SupplierID", "3"},
                                  {"UnitOfMeasureID", 1}, {"AverageCost", 4.0}, {"ItemStatus", 0}});
    // This row places A005 at the warehouse. A006 gets no such row, and the essential-drugs rows
    // expect it all the same, with zeros.
    insertRow(db, "tbInvent", {{"LocationID", "19"}, {"ItemID", "A005"}, {"OnHand", 0}, {"ItemStatus", 0}});
    insertRow(db, "tbInvMaster", {{"ItemID", "A006"}, {"ItemName", "IBUPROFEN"}, {"ItemDesc", "400MG TAB"}, {"SupplierID", "2"},
                                  {"UnitOfMeasureID", 2}, {"AverageCost", 3.0}, {"ItemStatus", 0}});
    struct Master { const char *item, *classification, *doh; };
    // A001 to A004 must already be in the item master, because an UPDATE of a missing row changes
    // nothing. A004's empty code is turned into a null value, so the item counts as a drug yet has
    // no line in the essential-drugs report.
    for (const Master &m : {Master{"A001", "D1", "DOH-AMX-0001"}, Master{"A002", "D2", "PARACETAMOL 500MG TABLET 000000000000042"},
                            Master{"A003", "S1", "DOH-GAUZE"}, Master{"A004", "D2", ""}, Master{"A005", "D1", "DOH-CEF-0250"},
                            Master{"A006", "D2", "DOH-IBU-0400"}})
        db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = ?, DOHCode = ? WHERE ItemID = ?"),
                {m.classification, *m.doh ? QVariant(m.doh) : QVariant(), m.item});
}

// February 2024 on top of the reports hospital: the warehouse's receipts
// (posted, a correction, one pending, one of another location, one just
// outside), PARACETAMOL counted to nothing before a receipt, sales lines at
// their net costs with a credit, and orders with open, back-ordered,
// received and cancelled lines.
void seedPeriod(inv::Db &db)
{
    // The classifications come first because the stock card lines below refer to A005, which
    // seedDrugs creates.
    seedDrugs(db);
    // The expected totals rest on these six reports. Posted in February at location 19: 100 + 500
    // - 40 = 560; with RR-5 of location 20 it is 620. RR-4 with status S is pending, and RR-6
    // falls on the midnight just after the period.
    rrHeader(db, 1, "RR-1", "19", at(2, 3, 9), "P", 100);
    rrHeader(db, 2, "RR-2", "19", at(2, 12, 8), "P", 500);
    rrHeader(db, 3, "RR-3", "19", at(2, 14, 10), "P", -40, 1);
    rrHeader(db, 4, "RR-4", "19", at(2, 20, 10), "S", 70);
    rrHeader(db, 5, "RR-5", "20", at(2, 21, 10), "P", 60);
    rrHeader(db, 6, "RR-6", "19", at(3, 1), "P", 999);
    // This January receipt gives PARACETAMOL a start of 30 for February. It is then counted to 0,
    // receives 12 and sells 12, so it ends at 0, and the consumed figure is 30 + 12 - 0 = 42, the
    // count's loss included.
    card(db, "19", "A002", "PU", 30, at(1, 10));
    card(db, "19", "A002", "PU", 12, at(2, 10), 1.0);
    card(db, "19", "A002", "PH", 12, at(2, 11), 1.5);
    card(db, "19", "A005", "PH", 31, at(2, 11), 4.0);  // ties AMOXICILLIN's 31
    // AMOXICILLIN's sales at 2.5 and 2.0, the credits at 2.5: out
    // 10 + 20 + 5 - 3 - 1 = 31 with the fixture's lines.
    db.exec(QStringLiteral("UPDATE tbInvStockCard SET NetCost = CASE WHEN SummaryCode = 'CS' THEN 2.0 ELSE 2.5 END "
                           "WHERE LocationID = '19' AND ItemID = 'A001'"));
    // Fifty out is more than any drug's quantity here, so the gauze would rank first in the
    // fast-moving reports if the drug filter failed. Its cost of 10 gives the 500.00 of issues in
    // the monitoring report in values.
    card(db, "19", "A003", "WD", 50, at(2, 11), 10.0);  // no drug
    // Just PO-1 should survive the outstanding-orders filter. PO-2 is cancelled, PO-3 is complete,
    // PO-4 belongs to location 20, and PO-5 was ordered one minute before February began.
    struct Order { int record; const char *number, *location, *status; QDateTime date; };
    for (const Order &o : {Order{1, "PO-1", "19", "U", at(2, 5)}, Order{2, "PO-2", "19", "C", at(2, 6)},
                           Order{3, "PO-3", "19", "P", at(2, 7)}, Order{4, "PO-4", "20", "U", at(2, 8)},
                           Order{5, "PO-5", "19", "U", at(1, 31, 23, 59)}})
        testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", o.record}, {"PONumber", o.number}, {"SupplierID", "1"},
                                                {"LocationID", o.location}, {"OrderStatus", o.status}, {"OrderDate", o.date}});
    struct Line { int record, sequence; const char *item; double quantity, backOrder, cost; const char *status; };
    // What was received is the quantity less the back order. PO-1's second line orders 6 with 2
    // back-ordered, so 4 are received and 2 are due at 1 each. Its third line has status P and
    // must be left out although its order is open.
    for (const Line &l : {Line{1, 1, "A001", 5, 0, 3, "U"}, Line{1, 2, "A002", 6, 2, 1, "B"}, Line{1, 3, "A003", 9, 0, 10, "P"},
                          Line{2, 1, "A001", 7, 0, 3, "U"}, Line{3, 1, "A001", 4, 0, 3, "U"}, Line{4, 1, "A001", 1, 0, 3, "U"},
                          Line{5, 1, "A001", 8, 0, 3, "U"}})
        testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", l.record}, {"SequenceNumber", l.sequence}, {"ItemID", l.item},
                                                 {"Quantity", l.quantity}, {"BackOrder", l.backOrder}, {"ListCost", l.cost},
                                                 {"OrderStatus", l.status}});
}

// A day typed into a picker, section by section, as a user keys it.
void typeDay(QDateEdit *picker, const QDate &day)
{
    // Keystrokes go through the widget's own section handling, unlike setDate. Each section is
    // selected explicitly, so the order of typing does not depend on the display format.
    picker->setFocus();
    // The month goes in before the day, so the day is keyed against the right month. From
    // 03/02/2024 the picker passes through 02/02/2024 to 02/29/2024; with the day first, a 31
    // could meet a month that lacks it.
    picker->setSelectedSection(QDateTimeEdit::MonthSection);
    QTest::keyClicks(picker, day.toString(QStringLiteral("MM")));
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, day.toString(QStringLiteral("dd")));
    picker->setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(picker, day.toString(QStringLiteral("yyyy")));
}

// Runs the variant as OK does, viewer recorded, and gives the opened report.
inv::report::Report *opened(const ReportVariant &v, const ReportRequest &r)
{
    // The opener is replaced so that no viewer window appears; the tests read the report object
    // itself.
    setViewerOpener([](bool, const QString &) {});
    // Every message box is answered No, so a variant that offers an export writes no file while
    // its rows are being checked.
    testdb::MessageLog messages(QMessageBox::No);
    if (runReport(v, r) != Outcome::Shown) {
        // When the report is not shown, the message texts are logged before null is returned. The
        // callers check just for null, so this log is where the reason can be found.
        qWarning() << messages.texts();
        return nullptr;
    }
    // The pointer does not own the report. It stays valid only as long as CurrentReport holds that
    // object, so a caller must finish with it before another report is run.
    return modInventory::CurrentReport.get();
}

}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. Apart
// from variants, which needs no database, the rows are repeated for each engine under test, and
// each run opens and seeds its own data, so no case depends on another. The window member is
// filled by the menu test alone and released in cleanup.
class TestRangeDate : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;

private slots:
    // Qt Test calls this after every data row, also after one that failed, so it is the place to
    // undo what a test changed in the application's globals.
    void cleanup()
    {
        // The window goes first, while the state that endReportTest takes down is still there for
        // its destructor. On a null pointer, as in the tests that open no window, this does
        // nothing.
        main.reset();
        // The menu test sets this to KRTA. Left in place, it would carry over into the tests that
        // run after it in the same process.
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    // Each report's template, its values for a one-day period, its captions,
    // location box and tree.
    void variants_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("viewerCaption");
        QTest::addColumn<bool>("locationHidden");
        QTest::addColumn<bool>("tree");
        // Two ways of passing the end are in use. Rows 2, 3, 4, 12, 13 and 14 pass the end with a
        // time of 23:59:59.99, while 5, 6, 8, 9, 11 and 15 pass the bare date. The position of the
        // location differs as well, so each list must match its template's own order of
        // parameters.
        const QString d = QStringLiteral("02/29/2024"), dayEnd = QStringLiteral("02/29/2024 23:59:59.99");
        const QString h = QStringLiteral("H"), a = QStringLiteral("A"), l = QStringLiteral("19");
        const char *rr = "List of Receiving Reports", *fast = "Fast Moving Drugs Reports", *doh = "Essential Drugs Report",
                   *mon = "Inventory Monitoring and Cost of Sales";
        QTest::newRow("2") << "allReceivingReports" << "\\Reports\\RRReport.rpt" << QVariantList{d, dayEnd, h, a}
                           << "LIST OF RECEIVING REPORTS" << rr << true << false;
        QTest::newRow("3") << "receivingReportsByLocation" << "\\Reports\\RRReport_Location.rpt"
                           << QVariantList{d, dayEnd, h, a, l} << "LIST OF RECEIVING REPORTS" << rr << false << false;
        QTest::newRow("4") << "fastMoving" << "\\Reports\\FastMovingDrugs.rpt" << QVariantList{d, dayEnd, l, h, a}
                           << "Fast Moving Drugs" << fast << false << false;
        QTest::newRow("5") << "essentialDrugs" << "\\Reports\\DOHReport.rpt" << QVariantList{d, d, h, a}
                           << "Essential Drugs Report" << doh << true << false;
        QTest::newRow("6") << "monitoringAndCostOfSales" << "\\Reports\\rptInventoryMonitoringAndCostOfSales.rpt"
                           << QVariantList{l, d, d, h, a} << "Inventory Monitoring and Cost of Sales Report" << mon << false << false;
        QTest::newRow("8") << "outstandingOrders" << "\\Reports\\rptListofCreatedPO.rpt" << QVariantList{d, d, l, h, a}
                           << "Outstanding Purchase Orders and Back Orders Report" << "List of Created PO" << false << true;
        QTest::newRow("9") << "receivingReports" << "\\Reports\\rptListofCreatedRecievingReports.rpt"
                           << QVariantList{d, d, l, h, a} << "List of Receiving Report" << "List of Created Receiving Report"
                           << false << false;
        QTest::newRow("11") << "monitoring" << "\\Reports\\rptInventorMonitoring2.rpt" << QVariantList{d, d, l, h, a}
                            << "Inventory Monitoring Report" << mon << false << false;
        QTest::newRow("12") << "fastMovingByRank" << "\\Reports\\rptFastMovingDrugs_ByRank.rpt"
                            << QVariantList{d, dayEnd, l, h, a} << "Fast Moving Drugs by Rank" << fast << false << false;
        QTest::newRow("13") << "fastMovingByCost" << "\\Reports\\rptFastMovingDrugs_ByUnitCost.rpt"
                            << QVariantList{d, dayEnd, l, h, a} << "Fast Moving Drugs by Cost" << fast << false << false;
        QTest::newRow("14") << "fastMovingByTotalCost" << "\\Reports\\rptFastMovingDrugs_ByTotalCost.rpt"
                            << QVariantList{d, dayEnd, l, h, a} << "Fast Moving Drugs by Total NetCost" << fast << false << false;
        QTest::newRow("15") << "essentialDrugsUpload" << "\\Reports\\DOHReportUpload.rpt" << QVariantList{d, d, h, a}
                            << "Essential Drugs Report" << doh << true << true;
    }
    void variants()
    {
        QFETCH(QString, variant);
        QFETCH(bool, locationHidden);
        ReportRequest r;
        r.locationId = QStringLiteral("19");
        // Start and end are the same day, so the values of a one-day period show that the end
        // differs from the start just by its time, or not at all.
        r.dates = {{QStringLiteral("dtpReportDate"), QDate(2024, 2, 29)}, {QStringLiteral("dtEndDate"), QDate(2024, 2, 29)}};
        r.hospitalName = QStringLiteral("H");
        r.hospitalAddress = QStringLiteral("A");
        const ReportVariant v = rangeVariantNamed(variant);
        QTEST(v.templatePathFor(r), "path");
        // The connection is never opened, so the values must be built from the request alone. A
        // variant that began to query the database for its values would be noticed here.
        inv::Db unopened;
        QTEST(v.values(r, unopened), "values");
        QTEST(v.caption, "caption");
        QTEST(v.viewerCaptionFor(r), "viewerCaption");
        // The comparison depends on order: the box has to be listed before its label. Both are
        // hidden together, or the label would stand alone in the dialog.
        QCOMPARE(v.hidden, locationHidden ? (QStringList{"cboLocation", "Label1_1"}) : QStringList{});
        QTEST(v.groupTree, "tree");
        // The dialog is modal, so each of these reports has to close it before the viewer comes
        // up.
        QVERIFY(v.closesBeforeViewer);
    }

    // The exports: outside KRTA the essential-drugs spreadsheet and the
    // upload file before the viewer, nothing for the receiving list; at
    // KRTA every report's spreadsheet after the viewer, named after its
    // caption. No writes nothing; the viewer opens either way.
    void exports_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("file");         // empty: nothing offered
        QTest::addColumn<bool>("afterViewer");
        QTest::addColumn<QString>("inFile");       // a text the file holds
        // This is RangeClock written in the form the file names use. The two have to be changed
        // together.
        const QString stamp = QStringLiteral("2024.03.02.14.05.09");
        for (const QString &e : testdb::engines())
            for (const bool yes : {true, false}) {
                // The answer is part of the row name, so that a failure shows which of the two
                // paths it took. Six cases times two answers make twelve rows for each engine.
                const char *answer = yes ? "Yes" : "No";
                testdb::newEngineRow(e, qPrintable(QStringLiteral("3, %1").arg(answer)))
                    << "" << "receivingReportsByLocation" << yes << "" << false << "";
                // The searched text is a DOH code from the seeded items, which shows that the file
                // holds report rows and not just headings.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("5, %1").arg(answer)))
                    << "" << "essentialDrugs" << yes << "Essential Drugs Report." + stamp + ".xlsx" << false << "DOH-AMX-0001";
                testdb::newEngineRow(e, qPrintable(QStringLiteral("15, %1").arg(answer)))
                    << "" << "essentialDrugsUpload" << yes << "doh_d_bal." + stamp + ".txt" << false << "DOH-CEF-0250";
                // The name follows the viewer caption, List of Receiving Reports, and not the
                // dialog's caption, which is in capitals.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("KRTA 3, %1").arg(answer)))
                    << "KRTA" << "receivingReportsByLocation" << yes << "List of Receiving Reports." + stamp + ".xlsx" << true
                    << "RR-2";
                testdb::newEngineRow(e, qPrintable(QStringLiteral("KRTA 5, %1").arg(answer)))
                    << "KRTA" << "essentialDrugs" << yes << "Essential Drugs Report." + stamp + ".xlsx" << true
                    << "DOH-AMX-0001";
                // The same report that writes a text file elsewhere writes a workbook here, so
                // site KRTA replaces the variant's own export and does not add a second one.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("KRTA 15, %1").arg(answer)))
                    << "KRTA" << "essentialDrugsUpload" << yes << "Essential Drugs Report." + stamp + ".xlsx" << true
                    << "DOH-CEF-0250";
            }
    }
    void exports()
    {
        // The row's engine is opened first; signing in and seeding both work on that connection.
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPeriod(db);
        QFETCH(QString, site);
        QFETCH(QString, variant);
        QFETCH(bool, yes);
        QFETCH(QString, file);
        QFETCH(bool, afterViewer);
        QFETCH(QString, inFile);
        QTemporaryDir profile;
        // Exports go to My Documents under USERPROFILE, so the variable is pointed at a temporary
        // directory to keep the files out of the real profile and to start with an empty folder.
        const QByteArray saved = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        // The guard is needed because a failing QVERIFY or QCOMPARE returns from the middle of the
        // function. It is declared after the directory, so the variable is restored before the
        // directory is removed.
        const auto restore = qScopeGuard([&] { qputenv("USERPROFILE", saved); });

        QStringList steps;
        testdb::MessageLog messages(yes ? QMessageBox::Yes : QMessageBox::No);
        // Each step notes how many messages had been shown when the viewer opened, which gives the
        // order of export and viewer. An export before the viewer leaves viewer 2 on Yes, for the
        // question and the success, and viewer 1 on No; an export after it leaves viewer 0.
        setViewerOpener([&](bool, const QString &) { steps << QStringLiteral("viewer %1").arg(messages.shown.size()); });
        QCOMPARE(runReport(rangeVariantNamed(variant), rangeRequest(site, QDate(2024, 2, 1), QDate(2024, 2, 29))), Outcome::Shown);
        const QString folder = QDir(profile.path()).filePath(QStringLiteral("My Documents"));
        // With no export on offer, no question may appear either, and the viewer still opens once.
        if (file.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{});
            QCOMPARE(steps, QStringList{"viewer 0"});
            return;
        }
        // Before the viewer: the question and, on Yes, the success.
        QCOMPARE(steps, QStringList{QStringLiteral("viewer %1").arg(afterViewer ? 0 : yes ? 2 : 1)});
        QCOMPARE(messages.texts().value(0), QStringLiteral("Do you wish to export the report?"));
        const QString path = QDir(folder).filePath(file);
        // On No the question stays the only message. The folder may not exist at all in this case;
        // QDir then lists no entries, so the check holds either way.
        if (!yes) {
            QCOMPARE(messages.texts().size(), 1);
            QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
            return;
        }
        QCOMPARE(messages.texts().value(1), "Report was successfully exported to " + path);
        // If the file is missing, the failure text lists what the folder does hold, which shows a
        // wrong name or stamp at once.
        QVERIFY2(QFileInfo::exists(path), qPrintable(QDir(folder).entryList().join(QLatin1Char(','))));
        QString text;
        // The upload file is plain text and is read directly. The spreadsheets have to go through
        // the workbook reader, since an xlsx file is a zip archive and its text cannot be searched
        // in the raw bytes.
        if (path.endsWith(QLatin1String(".txt"))) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            text = QString::fromUtf8(f.readAll());
        } else {
            text = workbook::lines(path).join(QLatin1Char('\n'));
        }
        QVERIFY2(text.contains(inFile), qPrintable(text));
    }

    // An export that cannot be written shows the reason; the viewer opens.
    void failingExport_data() { testdb::addEngineRows(); }
    void failingExport()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPeriod(db);
        QTemporaryDir profile;
        // An ordinary file takes the folder's name, so the folder can be neither created nor
        // written into. This makes the export fail without depending on permissions, which a
        // privileged account could bypass.
        QFile blocker(QDir(profile.path()).filePath(QStringLiteral("My Documents")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
        blocker.close();
        const QByteArray saved = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("USERPROFILE", saved); });
        int viewers = 0;
        setViewerOpener([&](bool, const QString &) { ++viewers; });
        testdb::MessageLog messages(QMessageBox::Yes);
        // The outcome is still Shown: a failed export is reported to the user but does not stop
        // the report.
        QCOMPARE(runReport(rangeVariantNamed(QStringLiteral("essentialDrugsUpload")),
                           rangeRequest("", QDate(2024, 2, 1), QDate(2024, 2, 29))),
                 Outcome::Shown);
        QCOMPARE(viewers, 1);
        // The two messages are the question and the reason for the failure. The second has to name
        // the file that could not be written, and must not begin like the success message.
        QCOMPARE(messages.texts().size(), 2);
        QVERIFY2(messages.texts().at(1).contains(QLatin1String("doh_d_bal.2024.03.02.14.05.09.txt")),
                 qPrintable(messages.texts().at(1)));
        QVERIFY(!messages.texts().at(1).startsWith(QLatin1String("Report was successfully")));
    }

    // The upload file by position: a line per drug with a code, by code,
    // the period, the code in 40 blank-filled characters, four figures of
    // 14 characters with two decimals and no grouping; nothing else.
    void uploadFile_data() { testdb::addEngineRows(); }
    void uploadFile()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPeriod(db);
        // It joins the 500 already received, so the expected figure is 1500.00, and the end
        // becomes -50 + 1500 - 43 = 1407.00. Either would show a thousands separator if the format
        // put one in.
        card(db, "19", "A001", "PU", 1000, at(2, 13));  // a thousand: no separator
        // The export question is answered No inside opened, so no file is written. The text is
        // produced below from the filled document.
        auto *report = opened(rangeVariantNamed(QStringLiteral("essentialDrugsUpload")),
                              rangeRequest("", QDate(2024, 2, 1), QDate(2024, 2, 29)));
        QVERIFY(report);
        const QString text = QString::fromUtf8(inv::report::documentText(*report->fill(db)));
        // Splitting after the last line break would give an empty piece, which is dropped so that
        // it does not count as a line.
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Builds the expected line by widths: two dates of 10 characters with nothing between
        // them, the code padded on the right to 40, then four figures padded on the left to 14.
        // The figures are start, received, consumed and end.
        auto line = [](const QString &code, const char *start, const char *in, const char *consumed, const char *end) {
            return QStringLiteral("02/01/202402/29/2024") + code.leftJustified(40) + QString::fromLatin1(start).rightJustified(14)
                + QString::fromLatin1(in).rightJustified(14) + QString::fromLatin1(consumed).rightJustified(14)
                + QString::fromLatin1(end).rightJustified(14);
        };
        // AMOXICILLIN hospital-wide: -50 at the start; in 500 + 1000; out 43.
        // PARACETAMOL: 30 counted to nothing, 12 in, 12 sold. IBUPROFEN
        // never moved; the gauze (no drug) and OLD SYRUP (no code) absent.
        QCOMPARE(lines, (QStringList{line(AmoxicillinCode, "-50.00", "1500.00", "43.00", "1407.00"),
                                     line(QStringLiteral("DOH-CEF-0250"), "0.00", "0.00", "31.00", "-31.00"),
                                     line(QStringLiteral("DOH-IBU-0400"), "0.00", "0.00", "0.00", "0.00"),
                                     line(ParacetamolCode, "30.00", "12.00", "42.00", "0.00")}));
        // The widths add up to 10 + 10 + 40 + 4 x 14 = 116. PARACETAMOL is measured because its
        // code fills the 40 characters completely, so a cut or an added separator would change the
        // length.
        QCOMPARE(lines.at(3).size(), 116);
    }

    // Whole days: lines at the start's midnight and in the end's last
    // second (and, on PostgreSQL, its last half hundredth) count; the next
    // day's midnight does not. Each period template, with the end its
    // report passes.
    void wholeDays_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("column");
        // The factor lets one expected total serve columns in different units: quantities and net
        // amounts use 1.0, and a column in money uses the item's cost.
        QTest::addColumn<double>("factor");  // the column's value of a quantity of 1
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "2") << "allReceivingReports" << "rr" << "NetAmount" << 1.0;
            testdb::newEngineRow(e, "3") << "receivingReportsByLocation" << "rr" << "NetAmount" << 1.0;
            testdb::newEngineRow(e, "9") << "receivingReports" << "rr" << "NetAmount" << 1.0;
            for (const char *v : {"fastMoving", "fastMovingByRank", "fastMovingByCost", "fastMovingByTotalCost"})
                testdb::newEngineRow(e, v) << v << "out" << "QtyOut" << 1.0;
            testdb::newEngineRow(e, "5") << "essentialDrugs" << "in" << "QtyIn" << 1.0;
            testdb::newEngineRow(e, "15") << "essentialDrugsUpload" << "in" << "QtyIn" << 1.0;
            testdb::newEngineRow(e, "6") << "monitoringAndCostOfSales" << "out" << "Issues" << 1.0;
            // The lines are stored at a cost of 1.0, yet the expected factor is AMOXICILLIN's
            // average cost of 2.5. A template that took the cost from the stock card line would
            // therefore give the wrong total.
            testdb::newEngineRow(e, "11") << "monitoring" << "out" << "Issues" << 2.5;  // at average cost
            testdb::newEngineRow(e, "8") << "outstandingOrders" << "po" << "Ordered" << 1.0;
        }
    }
    void wholeDays()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // The period data is left out on purpose: the test adds its own lines in April and expects
        // an exact sum, so nothing else may fall between the 10th and the 12th.
        seedDrugs(db);
        QFETCH(QString, variant);
        QFETCH(QString, kind);
        QFETCH(QString, column);
        QFETCH(double, factor);
        const bool pg = db.engine() == inv::Engine::PostgreSQL;
        const QDate s(2024, 4, 10), e(2024, 4, 12);
        struct Moment { QDateTime when; double amount; };
        // The amounts are distinct powers of two, so the total tells which moments were counted.
        // The start's midnight and the end's last second give 1 + 2 = 3; a total of 11 would mean
        // that the next midnight's 8 slipped in, and 19 the 16 from the second before the start.
        QList<Moment> moments{{s.startOfDay(), 1}, {QDateTime(e, QTime(23, 59, 59)), 2}, {e.addDays(1).startOfDay(), 8},
                              {s.startOfDay().addSecs(-1), 16}};
        // This moment lies after the 23:59:59.99 that some variants pass as their end, so it
        // counts only if the template takes in the whole last day and does not compare with the
        // passed time as it stands.
        if (pg)  // SQLite keeps whole milliseconds only
            moments << Moment{QDateTime(e, QTime(23, 59, 59, 995)), 4};
        // One counter keys the headers and also forms their numbers, so each moment has a document
        // of its own and a detail line that belongs to it alone.
        int record = 1;
        for (const Moment &m : moments) {
            if (kind == QLatin1String("rr"))
                rrHeader(db, record, qPrintable(QStringLiteral("RR-%1").arg(record)), "19", m.when, "P", m.amount);
            else if (kind == QLatin1String("out"))
                card(db, "19", "A001", "WD", m.amount, m.when, 1.0);
            else if (kind == QLatin1String("in"))
                card(db, "19", "A001", "PU", m.amount, m.when, 1.0);
            else {
                // This branch takes whatever is not rr, out or in, which in the rows above is po
                // alone. A new kind needs its own branch before it, or it would be stored as an
                // order.
                testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", record}, {"PONumber", QStringLiteral("PO-%1").arg(record)},
                                                        {"SupplierID", "1"}, {"LocationID", "19"}, {"OrderStatus", "U"},
                                                        {"OrderDate", m.when}});
                testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", record}, {"SequenceNumber", 1}, {"ItemID", "A001"},
                                                         {"Quantity", m.amount}, {"OrderStatus", "U"}});
            }
            ++record;
        }
        auto *report = opened(rangeVariantNamed(variant), rangeRequest("", s, e));
        QVERIFY(report);
        // Adding up the rows makes the check independent of grouping. Some templates give a row
        // per document and others a row per item or classification, but the sum is the same.
        double total = 0;
        for (const inv::Row &r : report->runQuery(db))
            total += r.number(column);
        // Seven is 1 + 2 + 4 with the PostgreSQL moment, three is 1 + 2 without it. For the report
        // in values this becomes 17.5 and 7.5.
        QCOMPARE(total, (pg ? 7.0 : 3.0) * factor);
    }

    // Rows and totals of the templates on the February fixture.
    void templates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("location");
        // The named columns are joined with a bar to form each expected row, and numbers are
        // printed with two decimals, so even a rank reads 1.00. The printed column is a text that
        // must appear in the finished document, mostly its grand total.
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("printed");
        for (const QString &e : testdb::engines()) {
            // Posted only, the correction negative, March's out.
            testdb::newEngineRow(e, "all receiving reports") << "allReceivingReports" << "19"
                << QStringList{"Location", "RRNumber", "NetAmount"}
                << QStringList{"MAIN PHARMACY|RR-5|60.00", "PHARMACY WAREHOUSE|RR-1|100.00", "PHARMACY WAREHOUSE|RR-2|500.00",
                               "PHARMACY WAREHOUSE|RR-3|-40.00"}
                << "620.00";
            // The same fixture without RR-5, which belongs to location 20: 100 + 500 - 40 = 560.
            // The row above passes location 19 as well, yet lists both locations, since that
            // report does not filter on it.
            testdb::newEngineRow(e, "receiving reports of a location") << "receivingReportsByLocation" << "19"
                << QStringList{"RRNumber", "NetAmount"} << QStringList{"RR-1|100.00", "RR-2|500.00", "RR-3|-40.00"} << "560.00";
            // Unlike the two reports above, this one also lists the pending RR-4. Posted reports
            // have an empty status text, which leaves two bars next to each other in the expected
            // row.
            testdb::newEngineRow(e, "created receiving reports") << "receivingReports" << "19"
                << QStringList{"RRNumber", "StatusText", "NetAmount"}
                << QStringList{"RR-1||100.00", "RR-2||500.00", "RR-3||-40.00", "RR-4|PENDING|70.00"}
                << "Pending: 1 report, net 70.00";
            // A tie of 31 at the top, by code; AMOXICILLIN's 31 net of its
            // credits (3 + 1 at 2.5), at 2.5 but for 5 at 2.0; OLD SYRUP's
            // out without a cost; no gauze.
            const QStringList fast{"ItemRank", "ItemID", "QtyOut", "TotalNetCost"};
            // AMOXICILLIN's 75.00 is 26 at 2.5, that is 10 + 20 - 3 - 1, plus 5 at 2.0.
            // CEFALEXIN's 124.00 is 31 at 4. With PARACETAMOL's 12 at 1.5 the grand total is 75 +
            // 124 + 18 = 217.
            const QStringList byQuantity{"1.00|A001|31.00|75.00", "2.00|A005|31.00|124.00", "3.00|A002|12.00|18.00",
                                         "4.00|A004|2.00|0.00"};
            // By cost the tie disappears, and CEFALEXIN moves ahead of AMOXICILLIN. Ranking by
            // unit cost gives the same order on this fixture: 4.00, about 2.42, 1.50 and nothing.
            const QStringList byCost{"1.00|A005|31.00|124.00", "2.00|A001|31.00|75.00", "3.00|A002|12.00|18.00",
                                     "4.00|A004|2.00|0.00"};
            testdb::newEngineRow(e, "fast moving by quantity") << "fastMovingByRank" << "19" << fast << byQuantity << "217.00";
            testdb::newEngineRow(e, "fast moving, the plain one") << "fastMoving" << "19" << fast << byQuantity << "217.00";
            testdb::newEngineRow(e, "fast moving by unit cost") << "fastMovingByCost" << "19" << fast << byCost << "217.00";
            testdb::newEngineRow(e, "fast moving by total cost") << "fastMovingByTotalCost" << "19" << fast << byCost << "217.00";
            // The figures cover the whole hospital although location 19 is passed. AMOXICILLIN's
            // 43 consumed is 12 more than the warehouse's own 31, and its end is -50 + 500 - 43 =
            // 407, against 419 at the warehouse alone.
            testdb::newEngineRow(e, "essential drugs") << "essentialDrugs" << "19"
                << QStringList{"DOHCode", "StartBalance", "QtyIn", "Consumed", "EndBalance"}
                << QStringList{"DOH-AMX-0001|-50.00|500.00|43.00|407.00", "DOH-CEF-0250|0.00|0.00|31.00|-31.00",
                               "DOH-IBU-0400|0.00|0.00|0.00|0.00", ParacetamolCode + "|30.00|12.00|42.00|0.00"}
                << "Drugs: 4";
            // Each line: start + in + transfers - issues - sales + count = end.
            testdb::newEngineRow(e, "monitoring and cost of sales") << "monitoringAndCostOfSales" << "19"
                << QStringList{"ItemID", "StartBalance", "QtyIn", "Issues", "Sales", "CountChanges", "EndBalance", "CostOfSales"}
                << QStringList{"A002|30.00|12.00|0.00|12.00|-30.00|0.00|18.00", "A001|-50.00|500.00|20.00|11.00|0.00|419.00|25.00",
                               "A005|0.00|0.00|0.00|31.00|0.00|-31.00|124.00", "A003|0.00|0.00|50.00|0.00|0.00|-50.00|0.00"}
                << "167.00";
            // ANTIBIOTICS closes at 419 x 2.5 - 31 x 4 = 923.50. The printed 193.50 equals opening
            // plus purchases less issues less closing over the three rows: 42 + 151.50 + 0.
            testdb::newEngineRow(e, "monitoring in values") << "monitoring" << "19"
                << QStringList{"Classification", "Opening", "Purchases", "Issues", "Closing"}
                << QStringList{"ANALGESICS|30.00|12.00|0.00|0.00", "ANTIBIOTICS|-125.00|1250.00|50.00|923.50",
                               "SUPPLIES|0.00|0.00|500.00|-500.00"}
                << "193.50";
            // Open lines of the location's orders of the period: not the
            // received line, the cancelled order, the complete one, the
            // other location's or January's.
            testdb::newEngineRow(e, "outstanding orders") << "outstandingOrders" << "19"
                << QStringList{"PONumber", "ItemID", "Ordered", "Received", "Due", "AmountDue"}
                << QStringList{"PO-1|A001|5.00|0.00|5.00|15.00", "PO-1|A002|6.00|4.00|2.00|2.00"} << "17.00";
        }
    }
    void templates()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPeriod(db);
        QFETCH(QString, variant);
        QFETCH(QString, location);
        QFETCH(QStringList, columns);
        QFETCH(QString, printed);
        auto *report = opened(rangeVariantNamed(variant), rangeRequest("", QDate(2024, 2, 1), QDate(2024, 2, 29), location));
        QVERIFY(report);
        // The order of the rows is part of the check, so the sorting and the ranking are tested
        // along with the figures.
        QTEST(testreport::rowTexts(report->runQuery(db), columns, 2), "rows");
        const auto doc = report->fill(db);
        // The query and the layout are checked apart: the rows above come from the query alone,
        // while the document shows that the total and the period really reach the page.
        QVERIFY(doc && !doc->pages.empty());
        const QString text = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(printed), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("02/01/2024")), qPrintable(text));
    }

    // The essential-drugs figures hospital-wide over March, worked by hand.
    // CEFALEXIN at the warehouse: 100 in, counted 80 in February, 5.5 out
    // (74.5 at the start); in March 20 in, 10 out, an ADS receipt of 7 (in,
    // but no balance), counted 60, 4 returned to the supplier, 2.25 out
    // (53.75 at the end), April's midnight left out. At the main pharmacy:
    // 30 in, 3 out (27 at the start), counted 25 in March, 8 in (33).
    // So 101.5 at the start, in 20 + 7 - 4 + 8 = 31, 86.75 at the end,
    // 45.75 consumed. AMOXICILLIN: 407 at the end of February, 100 out on
    // the first. The gauze (no drug) is absent, IBUPROFEN (no lines) 0.
    void essentialDrugFigures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "report") << "essentialDrugs";
            testdb::newEngineRow(e, "upload") << "essentialDrugsUpload";
        }
    }
    void essentialDrugFigures()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // The February period is not seeded here, so PARACETAMOL stays at zero throughout, and the
        // AMOXICILLIN movements come from the hospital fixture alone.
        seedDrugs(db);
        QFETCH(QString, variant);
        // A count's quantity is the balance it records.
        struct Line { const char *location, *item, *code; double quantity; QDateTime when; };
        // Counts, with code AD, are placed between movements on purpose. A balance has to start
        // again from the latest count and add just the lines after it, so the lines of an item are
        // meant to be read in order of date, location by location.
        for (const Line &l : {Line{"19", "A005", "PU", 100, at(2, 1)}, Line{"19", "A005", "AD", 80, at(2, 10)},
                              Line{"19", "A005", "PH", 5.5, at(2, 20)}, Line{"19", "A005", "PU", 20, at(3, 2)},
                              Line{"19", "A005", "WD", 10, at(3, 5)}, Line{"19", "A005", "PU", 7, at(3, 6)},
                              Line{"19", "A005", "AD", 60, at(3, 10)}, Line{"19", "A005", "RS", 4, at(3, 15)},
                              Line{"19", "A005", "PH", 2.25, at(3, 20)}, Line{"19", "A005", "PU", 1000, at(4, 1)},
                              Line{"20", "A005", "PU", 30, at(1, 15)}, Line{"20", "A005", "WD", 3, at(2, 25)},
                              Line{"20", "A005", "AD", 25, at(3, 3)}, Line{"20", "A005", "PU", 8, at(3, 4)},
                              Line{"19", "A003", "PU", 50, at(3, 2)}})
            card(db, l.location, l.item, l.code, l.quantity, l.when, {},
                 QLatin1String(l.code) == QLatin1String("AD") ? QVariant(l.quantity) : QVariant());
        // The helper has no parameter for this flag, so the line is found by its quantity. Seven
        // must therefore stay unique among the A005 lines, or a second receipt would also drop out
        // of the balance.
        db.exec(QStringLiteral("UPDATE tbInvStockCard SET isADS = 1 WHERE ItemID = 'A005' AND Quantity = 7"));
        auto *report = opened(rangeVariantNamed(variant), rangeRequest("", QDate(2024, 3, 1), QDate(2024, 3, 31)));
        QVERIFY(report);
        // The consumed figure follows from the others: 101.5 + 31 - 86.75 = 45.75 for CEFALEXIN.
        // Stock lost in a count is thus part of it.
        QCOMPARE(testreport::rowTexts(report->runQuery(db), {"DOHCode", "StartBalance", "QtyIn", "Consumed", "EndBalance"}, 2),
                 (QStringList{"DOH-AMX-0001|407.00|0.00|100.00|307.00", "DOH-CEF-0250|101.50|31.00|45.75|86.75",
                              "DOH-IBU-0400|0.00|0.00|0.00|0.00", ParacetamolCode + "|0.00|0.00|0.00|0.00"}));
    }

    // The monitoring reports' balances from the counts: CEFALEXIN at the
    // warehouse counted before February and in it, with fractions, an ADS
    // receipt (in the receipts, not in the balance), lines after the end,
    // and the main pharmacy's counts of it, which are not the warehouse's.
    void monitoringFromCounts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("row");
        for (const QString &e : testdb::engines()) {
            // Start 80.25 - 10.125; end 60 + 4.25 - 2; the count took
            // 70.125 + 20 + 4.25 - 7.5 - 62.25; sales 5.5 at 3 and 2 at 4.
            testdb::newEngineRow(e, "monitoring and cost of sales") << "monitoringAndCostOfSales"
                << QStringList{"ItemID", "StartBalance", "QtyIn", "TransfersIn", "Issues", "Sales", "CountChanges", "EndBalance",
                               "CostOfSales"}
                << "A005|70.125|20.000|4.250|0.000|7.500|-24.625|62.250|24.500";
            // ANTIBIOTICS at the average cost: AMOXICILLIN's -50, 500 in, 20
            // out and 419 at 2.5 with CEFALEXIN's at 4.
            testdb::newEngineRow(e, "monitoring in values") << "monitoring"
                << QStringList{"Classification", "Opening", "Purchases", "TransfersIn", "Issues", "Closing"}
                << "ANTIBIOTICS|155.500|1330.000|17.000|50.000|1296.500";
        }
    }
    void monitoringFromCounts()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedDrugs(db);
        QFETCH(QString, variant);
        QFETCH(QStringList, columns);
        QFETCH(QString, row);
        // The count on 20 January replaces this receipt in the balance. If the report added up
        // movements from the beginning, the 100.5 would show in the start.
        card(db, "19", "A005", "PU", 100.5, at(1, 5));
        card(db, "19", "A005", "AD", 80.25, at(1, 20), {}, 80.25);
        card(db, "19", "A005", "WD", 10.125, at(1, 25), 4.0);
        // This line is inserted directly because the card helper cannot set isADS. It must add 20
        // to the receipts but nothing to the end balance, so the difference falls into the count
        // changes.
        testdb::insertRow(db, "tbInvStockCard", {{"LocationID", "19"}, {"ItemID", "A005"}, {"SummaryCode", "PU"},
                                                 {"Quantity", 20}, {"TransDate", at(2, 3)}, {"isADS", 1}});
        // This sale comes before the count of 15 February. It belongs to the period's sales and
        // their cost, but the end balance is worked out from the count onwards and does not
        // subtract it again.
        card(db, "19", "A005", "PH", 5.5, at(2, 10), 3.0);
        card(db, "19", "A005", "AD", 60, at(2, 15), {}, 60);
        card(db, "19", "A005", "RT", 4.25, at(2, 20), 4.0);
        card(db, "19", "A005", "CS", 2, at(2, 28), 4.0);
        // Both lines lie after the end of the period. The later count of 9 is the newest one at
        // the warehouse, so a search for the latest count that ignored the end date would pick it.
        card(db, "19", "A005", "PU", 1000, at(3, 2));
        card(db, "19", "A005", "AD", 9, at(3, 5), {}, 9);
        // The main pharmacy's two counts are each newer than the warehouse's count they could be
        // mistaken for, and their sizes are far from the expected figures, so a mix-up of
        // locations would show clearly.
        card(db, reportsfixture::MainPharmacy, "A005", "AD", 999, at(1, 30), {}, 999);
        card(db, reportsfixture::MainPharmacy, "A005", "AD", 555, at(2, 25), {}, 555);
        auto *report = opened(rangeVariantNamed(variant), rangeRequest("", QDate(2024, 2, 1), QDate(2024, 2, 29)));
        QVERIFY(report);
        // Three decimals are needed here because balances such as 70.125 would be rounded with
        // two.
        const QStringList rows = testreport::rowTexts(report->runQuery(db), columns, 3);
        // Just the one row under test is looked for. The other items or classifications may be
        // present without being listed in the test data.
        QVERIFY2(rows.contains(row), qPrintable(rows.join(QLatin1Char('\n'))));
    }

    // From the menu, twice in one run: the essential-drugs report with the
    // location box hidden, left with Escape after typing a date; then the
    // receiving reports of a location with the box shown again: a location
    // typed and Tab, the dates typed, OK, and at KRTA Yes to the export
    // after the viewer: its viewer, its rows and the spreadsheet.
    void fromTheMenu_data() { testdb::addEngineRows(); }
    void fromTheMenu()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedPeriod(db);
        // These are the rights named for the two menu commands run below.
        commandrights::hold({"isDOHRep", "isRepListRR"});
        // Here the site comes from the application's own state and not from a prepared request, so
        // this is what makes the export follow the viewer.
        modInventory::ClientName = QStringLiteral("KRTA");
        // The clock has to be fixed before the dialog opens, since the pickers start on its date.
        // The stamp in the file name depends on it too.
        setClock([] { return RangeClock; });
        QTemporaryDir profile;
        const QByteArray saved = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] { qputenv("USERPROFILE", saved); });
        main = mainwindow::openActive();
        QVERIFY(main);
        // The same dialog object is used for both openings, so the pointers taken here stay good
        // for the whole test. That reuse is also the risk being tested: a hidden box or a typed
        // date could remain from the first time.
        auto *dialog = static_cast<frmReportRangeDate *>(inv::form(QStringLiteral("frmReportRangeDate")));
        QVERIFY(dialog);
        QDateEdit *start = dialog->picker(QStringLiteral("dtpReportDate"));
        QDateEdit *end = dialog->picker(QStringLiteral("dtEndDate"));
        auto *locationLabel = dialog->findChild<QLabel *>(QStringLiteral("Label1_1"));
        QVERIFY(locationLabel);

        // Set inside the handler and checked after the command, because a handler that was never
        // called would otherwise leave its checks undone without a failure.
        bool first = false;
        {
            // The handler is set up before the command, because the modal dialog keeps RunCommand
            // from returning until it is closed. The inner block ends the life of done before the
            // second handler is made for the same dialog.
            const auto done = testmodal::whenShown(dialog, [&] {
                first = true;
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Essential Drugs Report"));
                QVERIFY(!dialog->cboLocation->isVisible());
                QVERIFY(!locationLabel->isVisible());
                QCOMPARE(start->date(), RangeClock.date());
                // The date is changed just before the dialog is abandoned. The second opening then
                // has to show the clock's date again and not 1 January.
                typeDay(start, QDate(2024, 1, 1));
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuDOHReport"));
        }
        QVERIFY(first);

        QList<QPair<bool, QString>> viewers;
        // The opener is set after the first visit, and the list is later expected to hold exactly
        // one entry, for the receiving reports, opened without a group tree.
        setViewerOpener([&](bool tree, const QString &caption) { viewers.append({tree, caption}); });
        testdb::MessageLog messages(QMessageBox::Yes);
        const auto done = testmodal::whenShown(dialog, [&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("LIST OF RECEIVING REPORTS"));
            QVERIFY(dialog->cboLocation->isVisible());
            QVERIFY(locationLabel->isVisible());
            QCOMPARE(start->date(), RangeClock.date());  // the first opening's date gone
            dialog->cboLocation->setFocus();
            dialog->cboLocation->lineEdit()->selectAll();
            // The name is typed in lower case over the selected text. Leaving the box with Tab is
            // what turns it into a location, and the tag checked next holds the id 19 that the
            // report is filtered by.
            QTest::keyClicks(dialog->cboLocation->lineEdit(), QStringLiteral("pharmacy warehouse"));
            QTest::keyClick(dialog->cboLocation->lineEdit(), Qt::Key_Tab);
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
            typeDay(start, QDate(2024, 2, 1));
            typeDay(end, QDate(2024, 2, 29));
            // The typed dates are read back before OK, so a keying problem shows up here and not
            // as wrong rows in the report.
            QCOMPARE(start->date(), QDate(2024, 2, 1));
            QCOMPARE(end->date(), QDate(2024, 2, 29));
            // Alt+O presses OK through its shortcut key, so the button's mnemonic is tested as
            // well.
            QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
        });
        main->RunCommand(QStringLiteral("mnuLRR"));
        // By the time RunCommand returns, the dialog has closed and the viewer and the export have
        // both taken their turn, so everything can be checked in sequence from here.
        QVERIFY(!dialog->isVisible());
        QCOMPARE(viewers, (QList<QPair<bool, QString>>{{false, QStringLiteral("List of Receiving Reports")}}));
        const QString path = QDir(profile.path()).filePath(
            QStringLiteral("My Documents/List of Receiving Reports.2024.03.02.14.05.09.xlsx"));
        QCOMPARE(messages.texts(), (QStringList{"Do you wish to export the report?", "Report was successfully exported to " + path}));
        const QStringList sheet = workbook::lines(path);
        QVERIFY2(!sheet.filter(QStringLiteral("RR-3")).isEmpty(), qPrintable(sheet.join(QLatin1Char('\n'))));
        // The report is filled through the application's own connection, as the viewer would do
        // it. The total of 560.00 and the absence of RR-5 show that the location typed in the
        // dialog reached the query.
        const auto doc = modInventory::CurrentReport->fill(modInventory::Conn());
        const QString text = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QLatin1String("RR-3")) && text.contains(QLatin1String("560.00")), qPrintable(text));
        QVERIFY(!text.contains(QLatin1String("RR-5")));
    }
};

// The macro supplies the program's main function. The include after it is needed because a class
// with Q_OBJECT is declared in this source file, so the code that moc generates has to be compiled
// together with it.
INV_TEST_MAIN(TestRangeDate)
#include "tst_rangedate.moc"
