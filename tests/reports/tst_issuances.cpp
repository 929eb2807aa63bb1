// The summaries of issuances: each variant's template, values and
// sub-report values; the period check; the target list; and every template
// on a fixture of posted, pending and corrected transfers to two targets,
// retail and consumption lines and documents outside the period; the
// dialog opened from its menu items as a user has it.

#include "common/testmain.h"
#include "app/fillers.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/commandrights.h"
#include "common/keytyping.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/refusal.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "common/workbook.h"
#include "platform/report/reportoutput.h"
#include "platform/report/report.h"
#include "platform/kit/hiddenkey.h"
#include "reports/frmIssuance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

using namespace reports;

namespace {

// The period's first and last day, both counting in full: the fixture has a document at 23:00 on
// the last day that must appear and one at midnight after it that must not.
const QDate MarchFirst(2024, 3, 1);
const QDate MarchLast(2024, 3, 31);

// Takes hours and minutes without seconds; a text in another form gives an invalid date-time.
QDateTime at(const char *when) { return QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm"); }

// Transfers out of the warehouse in March 2024: WD-101 to the main pharmacy
// (a retail and a consumption line), WD-102 to the emergency room on the
// evening of the last day, WD-103 correcting WD-101; beside them a pending
// document, one on the day after the end, one the day before the start and
// one of the main pharmacy's own. Each posted document has its "WD" card
// lines. ALL: 62.00 (main pharmacy 24.00, emergency room 38.00); retail
// 40.00; consumption 22.00.
void seedTransfers(inv::Db &db)
{
    using testdb::insertRow;
    // An empty status marks a document as pending and "P" as posted. correction holds the record
    // number of the document being corrected, 0 for none.
    struct Doc { int record; const char *source, *target, *number, *status, *when; int correction; };
    // The order matters: the line loop finds a document at index record - 1, so the records must
    // run from 1 without a gap.
    const Doc docs[] = {{1, "19", "20", "WD-101", "P", "2024-03-05 09:00", 0},
                        {2, "19", "21", "WD-102", "P", "2024-03-31 23:00", 0},
                        {3, "19", "20", "WD-103", "P", "2024-03-10 10:00", 1},
                        {4, "19", "20", "WD-104", "", "2024-03-12 10:00", 0},
                        {5, "19", "20", "WD-105", "P", "2024-04-01 00:00", 0},
                        {6, "20", "19", "WD-106", "P", "2024-03-06 10:00", 0},
                        {7, "19", "20", "WD-100", "P", "2024-02-29 23:59", 0}};
    for (const Doc &d : docs)
        insertRow(db, "tbInvWithdrawHeader", {{"RecordNumber", d.record}, {"LocationID", d.source},
                                              {"TargetLocationID", d.target}, {"TransNum", d.number},
                                              {"Status", d.status}, {"CorrectionEntry", d.correction},
                                              {"TransDate", at(d.when)}});
    // retail is "Y" for goods to be sold and "N" for consumption, the letters the report variants
    // pass as their option.
    struct Line { int record; const char *item; double quantity, cost; const char *retail; };
    // WD-101 is 10 x 2.50 + 4 x 1 = 29.00, and WD-103 takes back 2 x 2.50 = 5.00, leaving the main
    // pharmacy 24.00. WD-102 is 6 x 3 + 2 x 10 = 38.00. Retail is 25 + 20 - 5 = 40.00, consumption
    // 4 + 18 = 22.00.
    const Line lines[] = {{1, "A001", 10, 2.5, "Y"}, {1, "A002", 4, 1, "N"},  {2, "A001", 6, 3, "N"},
                          {2, "A003", 2, 10, "Y"},   {3, "A001", -2, 2.5, "Y"}, {4, "A001", 50, 2.5, "Y"},
                          {5, "A001", 7, 2.5, "Y"},  {6, "A002", 9, 1, "Y"},   {7, "A003", 3, 10, "N"}};
    for (const Line &l : lines) {
        insertRow(db, "tbInvWithdrawDetails", {{"RecordNumber", l.record}, {"ItemID", l.item}, {"Quantity", l.quantity},
                                               {"UnitCost", l.cost}, {"ForRetail", l.retail}, {"isADS", 0},
                                               {"isTrans", 0}});
        const Doc &d = docs[l.record - 1];
        // Only posted documents reach the stock card, so WD-104 has header and lines but no card.
        // The card keeps the line's sign: the correction is written as -2, which the old count
        // sheet shows as 2 coming in.
        if (QString::fromLatin1(d.status) == QLatin1String("P"))
            insertRow(db, "tbInvStockCard", {{"LocationID", d.source}, {"ItemID", l.item}, {"SummaryCode", "WD"},
                                             {"Quantity", l.quantity}, {"NetCost", l.cost}, {"RefNum", d.number},
                                             {"TargetLocationID", d.target}, {"TransDate", at(d.when)}});
    }
    // The two classes have different types, D and N, and the by-class report has to list both.
    insertRow(db, "tbInvClassification", {{"ItemClassificationID", "1"}, {"ItemClassificationName", "ANTIBIOTICS"},
                                          {"Status", "A"}, {"ClassificationType", "D"}});
    insertRow(db, "tbInvClassification", {{"ItemClassificationID", "2"}, {"ItemClassificationName", "MEDICAL SUPPLIES"},
                                          {"Status", "A"}, {"ClassificationType", "N"}});
    // A003 alone goes to MEDICAL SUPPLIES. The by-class totals follow from that: AMOXICILLIN 38.00
    // and PARACETAMOL 4.00 make 42.00 for ANTIBIOTICS, and GAUZE makes 20.00.
    db.exec(QStringLiteral("UPDATE tbInvMaster SET ItemClassificationID = CASE WHEN ItemID = 'A003' THEN '2' ELSE '1' END"));
    // The warehouse's count of PARACETAMOL in February found 5.
    db.exec(QStringLiteral("UPDATE tbInvStockCard SET Balance = 5 WHERE LocationID = '19' AND ItemID = 'A002' AND SummaryCode = 'AD'"));
}

// Builds what the dialog would hand over for March at the warehouse. The option is the name of the
// radio button to be on, so a caller can pass it straight from a data column.
ReportRequest marchAtWarehouse(const char *option = "optAll")
{
    ReportRequest r;
    r.locationId = QStringLiteral("19");
    r.locationName = QStringLiteral("PHARMACY WAREHOUSE");
    r.dates = {{QStringLiteral("dtpPeriod_0"), MarchFirst}, {QStringLiteral("dtpPeriod_1"), MarchLast}};
    // The three buttons are first listed as off and the chosen one again as on. Its entry must
    // come after theirs, because a later entry for the same key replaces the earlier one. The
    // target is always present; only the by-target variant passes it on.
    r.options = {{QStringLiteral("optAll"), false}, {QStringLiteral("optRetail"), false},
                 {QStringLiteral("optConsumption"), false}, {QString::fromLatin1(option), true},
                 {TargetOption, QStringLiteral("20")}};
    r.hospitalName = modInventory::HospitalName;
    // "Now" lies after the period, since an end later than this day is refused by the variants'
    // check.
    r.now = QDateTime(QDate(2024, 4, 15), QTime(9, 0));
    return r;
}

// Data rows name a variant by its name field, and this turns the name back into the variant.
ReportVariant variantNamed(const QString &name)
{
    for (const ReportVariant &v : {issuanceDetailedVariant(), issuanceByItemVariant(), issuanceByClassVariant(),
                                   issuanceByTargetVariant(), physicalCountOldVariant()})
        if (v.name == name)
            return v;
    // No match gives an empty variant; variants compares the name first, so such a row fails there
    // with a clear message.
    return {};
}

// Lists the sub-reports that apply to one request. A sub-report without a condition always
// applies; one with a condition applies when it accepts the request, which is how "detailed" moves
// from SUMMARY to IssuanceSummary when the expired box is ticked.
QStringList subreportNames(const ReportVariant &v, const ReportRequest &r)
{
    QStringList names;
    for (const Subreport &s : v.subreports)
        if (!s.when || s.when(r))
            names << s.name;
    return names;
}

}  // namespace

// The tests go from the inside out: first what a variant computes from a request, then what it
// refuses, then its printed and exported output on the seeded transfers, and last the dialog
// behind the menu items. Tests with a database sign in, call seedTransfers and run a report, then
// read it back through CurrentReport. The opener set in init only records its calls, so no viewer
// window opens.
class TestIssuances : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    // Written by the viewer opener and cleared in init; the count tells a report that was shown
    // from one that was refused or failed.
    QString viewerCaption;
    bool viewerTree = false;
    int viewers = 0;

private slots:
    // Runs before each data row. No clock is set here, because the requests carry their own "now";
    // fromTheMenu, where the dialog builds the request, sets one itself.
    void init()
    {
        viewerCaption.clear();
        viewerTree = false;
        viewers = 0;
        setViewerOpener([this](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
            ++viewers;
        });
    }
    // The main window, if a test opened one, is destroyed before the fixture is ended; this runs
    // after a failed row as well.
    void cleanup()
    {
        main.reset();
        reportsfixture::endReportTest();
    }

    // Each variant's template, values with their types, sub-report and its
    // values, caption and export name, for January 2011 and each option.
    void variants_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("subreports");
        QTest::addColumn<QVariantList>("subValues");
        QTest::addColumn<QString>("caption");
        // The printed period names both chosen days as they are, also where the end value passed
        // to the report is the day after.
        const QString P = QStringLiteral("01/01/2011 to 01/31/2011");
        const QString N = QStringLiteral("PHARMACY WAREHOUSE");
        // The plain detailed report takes the last day itself as its end, 01/31/2011. The other
        // summaries, the expired form included, take the day after, 02/01/2011, as an end that is
        // not part of the period.
        QTest::newRow("detailed, all") << "detailed" << "optAll" << false << "SummaryOfIssuancesDetailed.rpt"
            << QVariantList{"19", "01/01/2011", "01/31/2011", "A", N, P} << QStringList{"SUMMARY"}
            << QVariantList{"19", "01/01/2011", "01/31/2011", "A"} << "Summary of Issuances";
        // Ticking the expired box changes three things at once: the template, the end value and
        // the sub-report. Retail becomes "Y".
        QTest::newRow("detailed, expired, retail") << "detailed" << "optRetail" << true << "rptIssuance_Expired.rpt"
            << QVariantList{"19", "01/01/2011", "02/01/2011", "Y", N, P} << QStringList{"IssuanceSummary"}
            << QVariantList{"19", "01/01/2011", "02/01/2011", "Y"} << "Summary of Issuances";
        QTest::newRow("by item, consumption") << "byItem" << "optConsumption" << false << "SummaryOfIssuancesByItem.rpt"
            << QVariantList{"19", "01/01/2011", "02/01/2011", "N", N, P} << QStringList{"SUMMARY"}
            << QVariantList{"19", "01/01/2011", "02/01/2011", "N"} << "Summary of Issuances By Item";
        QTest::newRow("by class, retail") << "byClass" << "optRetail" << false << "SummaryOfIssuancesClassification.rpt"
            << QVariantList{"19", "01/01/2011", "02/01/2011", "Y", N, P} << QStringList{"SUMMARY"}
            << QVariantList{"19", "01/01/2011", "02/01/2011", "Y"} << "Summary of Issuances";
        // The expired box is ticked here but must change nothing: only the detailed variant looks
        // at it. The target goes last, to the main report and to the sub-report.
        QTest::newRow("by target, all") << "byTargetLocation" << "optAll" << true << "SummaryOfIssuancesByItem_targetloc.rpt"
            << QVariantList{"19", "01/01/2011", "02/01/2011", "A", N, P, "20"} << QStringList{"SUMMARY"}
            << QVariantList{"19", "01/01/2011", "02/01/2011", "A", "20"} << "Summary of Issuances";
        // This one gets real dates instead of text, has no sub-report and ignores the retail
        // option, so three values are all it passes.
        QTest::newRow("old count sheet") << "physicalCountOld" << "optRetail" << false << "rptPhysicalCountOldFormat.rpt"
            << QVariantList{"19", QDate(2011, 1, 1), QDate(2011, 1, 31)} << QStringList{} << QVariantList{}
            << "Report Physical Count";
    }
    void variants()
    {
        QFETCH(QString, variant);
        QFETCH(QString, option);
        QFETCH(bool, expired);
        QFETCH(QString, report);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, subreports);
        QFETCH(QVariantList, subValues);
        QFETCH(QString, caption);
        // Never opened: the values must come from the request alone.
        inv::Db db;
        const ReportVariant v = variantNamed(variant);
        QCOMPARE(v.name, variant);
        ReportRequest r = marchAtWarehouse(qPrintable(option));
        // The old count sheet must trim the location, as its expected value is "19" without
        // blanks. For the other variants the next lines put the plain number back.
        r.locationId = QStringLiteral(" 19 ");
        if (variant != QLatin1String("physicalCountOld"))
            r.locationId = QStringLiteral("19");
        r.dates = {{QStringLiteral("dtpPeriod_0"), QDate(2011, 1, 1)}, {QStringLiteral("dtpPeriod_1"), QDate(2011, 1, 31)}};
        r.options.insert(QStringLiteral("chkExpired"), expired);
        QCOMPARE(v.templateFor(r), report);
        const QVariantList got = v.values(r, db);
        QCOMPARE(got, values);
        // A date and its text could both look right when printed, so the types are compared too:
        // QDate for the old count sheet, text for the rest.
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got.at(i).typeId(), values.at(i).typeId());
        QCOMPARE(subreportNames(v, r), subreports);
        if (!subreports.isEmpty()) {
            // The sub-report's own parameters are compared as well: they leave out the location's
            // name and the printed period that the main report gets.
            const auto sub = std::find_if(v.subreports.begin(), v.subreports.end(),
                                          [&](const Subreport &s) { return s.name == subreports.first(); });
            QCOMPARE(sub->values(r, db), subValues);
        }
        QCOMPARE(v.caption, caption);
        QCOMPARE(v.viewerCaptionFor(r), caption);
        QVERIFY(v.groupTree);
        // All five variants offer the export for the request's site, and runReport asks the user
        // about it, as templates confirms.
        QVERIFY(v.exportWhere && v.exportWhere(r.site()));
        // The export takes the template's name without its four last characters, ".rpt", for
        // instance SummaryOfIssuancesDetailed.
        QCOMPARE(v.exportBaseFor(r), QString(report).chopped(4));
        // An empty text from check means that the request is accepted.
        QCOMPARE(v.check(r), QString());
    }

    // Today to today passes; an end tomorrow and a start after the end are
    // refused, in every variant; variant 8 also refuses no target and the
    // source itself.
    void periodCheck_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("refusal");
        // Must be the date of "now" in marchAtWarehouse, because the check compares the end with
        // that day: the 15th passes and the 16th is refused.
        const QDate today(2024, 4, 15);
        // Five variants with three periods each, and two rows for the target, make 17 rows. These
        // carry target 20, so that the by-target variant can only be refused for its period.
        for (const char *v : {"detailed", "byItem", "byClass", "byTargetLocation", "physicalCountOld"}) {
            QTest::addRow("%s today", v) << v << today << today << "20" << "";
            QTest::addRow("%s end tomorrow", v) << v << today << today.addDays(1) << "20" << InvalidPeriodText;
            QTest::addRow("%s start after end", v) << v << today << today.addDays(-1) << "20" << InvalidPeriodText;
        }
        QTest::newRow("no target") << "byTargetLocation" << today << today << "" << InvalidTargetText;
        // 19 is the source in marchAtWarehouse, so this row asks for a transfer from the warehouse
        // to itself.
        QTest::newRow("source as target") << "byTargetLocation" << today << today << "19" << InvalidTargetText;
    }
    void periodCheck()
    {
        QFETCH(QString, variant);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        ReportRequest r = marchAtWarehouse();
        r.dates = {{QStringLiteral("dtpPeriod_0"), start}, {QStringLiteral("dtpPeriod_1"), end}};
        r.options.insert(TargetOption, target);
        QCOMPARE(variantNamed(variant).check(r), refusal);
    }

    // A refused target shows the critical icon, as the transfer entry's
    // does; a refused period shows none.
    void refusalsShowTheirIcons()
    {
        // No database is opened in this test, so the check must come before anything that needs
        // one.
        ReportRequest r = marchAtWarehouse();
        r.options.insert(TargetOption, QString());
        testdb::MessageLog messages;
        QCOMPARE(runReport(variantNamed(QStringLiteral("byTargetLocation")), r), Outcome::Refused);
        // The target is mended before the period is spoiled, so the second refusal has a single
        // cause: a start on 1 April after an end on 31 March.
        r.options.insert(TargetOption, QStringLiteral("20"));
        r.dates.insert(QStringLiteral("dtpPeriod_0"), MarchLast.addDays(1));
        QCOMPARE(runReport(variantNamed(QStringLiteral("byTargetLocation")), r), Outcome::Refused);
        QCOMPARE(messages.texts(), (QStringList{InvalidTargetText, InvalidPeriodText}));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
        QCOMPARE(messages.shown[1].icon, QMessageBox::NoIcon);
    }

    // The detailed summary groups by the receiving location and the
    // document: its group tree and its workbook name them as the page does,
    // never by their keys.
    void treeAndWorkbookShowWhatThePageShows_data() { testdb::addEngineRows(); }
    // Runs the detailed report once and compares two views of the same filled document, the group
    // tree and the exported workbook.
    void treeAndWorkbookShowWhatThePageShows()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedTransfers(db);
        testdb::MessageLog messages;
        QCOMPARE(runReport(variantNamed(QStringLiteral("detailed")), marchAtWarehouse()), Outcome::Shown);
        const auto doc = modInventory::CurrentReport->fill(db);
        QStringList tree;
        // A dash for each level of depth: targets are at level 0 and have none, documents at level
        // 1 have one.
        for (const inv::report::GroupNode &g : doc->groups)
            tree << QString(g.level, QLatin1Char('-')) + g.label;
        // Targets come in the order of their names, not of their IDs: EMERGENCY ROOM PHARMACY is
        // location 21 and still stands before location 20.
        QCOMPARE(tree, (QStringList{"EMERGENCY ROOM PHARMACY", "-WD-102   03/31/2024", "MAIN PHARMACY",
                                    "-WD-101   03/05/2024", "-WD-103   03/10/2024"}));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("detailed.xlsx"));
        inv::report::exportXlsx(*doc, path);
        const QStringList lines = workbook::lines(path);
        // The workbook is read back as one text per row with its cells joined by bars. indexOf
        // gives -1 when no row matches exactly, and the test below wants more than 0, as the title
        // rows stand above the headings.
        const qsizetype headings = lines.indexOf(
            QStringLiteral("Target | Document | Code | Item | Description | Quantity | Unit Cost | Amount | Retail"));
        QVERIFY2(headings > 0, qPrintable(lines.join(QLatin1Char('\n'))));
        // The two lines of WD-102 and its total: quantities 6 + 2 = 8 and amounts 18 + 20 = 38.
        // The unit cost has no total, so its cell stays empty.
        QCOMPARE(lines.mid(headings + 1, 3),
                 (QStringList{"EMERGENCY ROOM PHARMACY | WD-102   03/31/2024 | A001 | AMOXICILLIN | 500MG CAP | 6 | 3 | 18 | N",
                              "EMERGENCY ROOM PHARMACY | WD-102   03/31/2024 | A003 | GAUZE | 4X4 | 2 | 10 | 20 | Y",
                              "Document WD-102 |  |  |  |  | 8 |  | 38"}));
    }

    // The count sheet's lines to write the count and remarks on are left
    // empty in its workbook, for the counter to type into.
    void countSheetWorkbookLeavesTheWritingLinesEmpty_data() { testdb::addEngineRows(); }
    void countSheetWorkbookLeavesTheWritingLinesEmpty()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedTransfers(db);
        testdb::MessageLog messages;
        QCOMPARE(runReport(variantNamed(QStringLiteral("physicalCountOld")), marchAtWarehouse()), Outcome::Shown);
        const auto doc = modInventory::CurrentReport->fill(db);
        // Proves first that the printed sheet does have the writing lines; without this, finding
        // none in the workbook would say nothing about the export.
        QVERIFY(testreport::documentTexts(*doc).join(QString()).contains(QLatin1String("_____")));  // on paper
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("count.xlsx"));
        inv::report::exportXlsx(*doc, path);
        const QStringList lines = workbook::lines(path);
        // indexOf with a regular expression needs the whole text to match, hence the leading ".*"
        // before the last two headings.
        const qsizetype headings = lines.indexOf(QRegularExpression(QStringLiteral(".*Actual Count \\| Remarks$")));
        QVERIFY2(headings > 0, qPrintable(lines.join(QLatin1Char('\n'))));
        // The item must be exported exactly once, so that an empty workbook cannot pass the next
        // test for want of underscores.
        QVERIFY2(lines.filter(QStringLiteral("AMOXICILLIN")).size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY2(!lines.join(QString()).contains(QLatin1Char('_')), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // Every template on the fixture: its rows and totals, the pending
    // document, the one after the end, the one before the start and the
    // other source's left out.
    void templates_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("option");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<QStringList>("printedTexts");
        QTest::addColumn<QStringList>("leftOut");
        for (const QString &engine : testdb::engines()) {
            // -5.00 is the correction's line, printed with its sign. 125.00 would be the pending
            // WD-104, 50 x 2.50, and must not appear.
            testdb::newEngineRow(engine, "detailed all")
                << "detailed" << "optAll" << false
                << QStringList{"WD-101", "WD-102", "WD-103", "MAIN PHARMACY", "EMERGENCY ROOM PHARMACY", "-5.00",
                               "24.00", "38.00", "62.00"}
                << QStringList{"WD-104", "WD-105", "WD-106", "WD-100", "125.00", "87.00"};
            // WD-102 stays for its GAUZE, 2 x 10 = 20.00, but its consumption line of 18.00 goes.
            // PARACETAMOL went out of the warehouse as consumption only, so its name must vanish.
            testdb::newEngineRow(engine, "detailed retail")
                << "detailed" << "optRetail" << false << QStringList{"WD-101", "WD-102", "WD-103", "40.00", "20.00"}
                << QStringList{"PARACETAMOL", "18.00", "62.00"};
            // The expired form reads the work table tbInvRptIssuance, which its fill writes first,
            // yet it must reach the same totals as the plain form.
            testdb::newEngineRow(engine, "expired all")
                << "detailed" << "optAll" << true
                << QStringList{"WD-101", "WD-102", "WD-103", "MAIN PHARMACY", "EMERGENCY ROOM PHARMACY", "24.00",
                               "38.00", "62.00"}
                << QStringList{"WD-104", "WD-105", "WD-100", "WD-106"};
            // 4.00 for PARACETAMOL and 18.00 for WD-102's AMOXICILLIN make 22.00; GAUZE was issued
            // for retail only.
            testdb::newEngineRow(engine, "expired consumption")
                << "detailed" << "optConsumption" << true << QStringList{"PARACETAMOL", "22.00", "18.00"}
                << QStringList{"GAUZE", "62.00", "40.00"};
            // AMOXICILLIN: 10 + 6 - 2 = 14 for 38.00, 2.7143 a piece.
            testdb::newEngineRow(engine, "by item")
                << "byItem" << "optAll" << false
                << QStringList{"AMOXICILLIN", "14", "2.7143", "38.00", "PARACETAMOL", "GAUZE", "20.00", "62.00"}
                << QStringList{"OLD SYRUP", "87.00"};
            // The class totals 42.00 and 20.00 must add up to the same 62.00 as in the other
            // summaries.
            testdb::newEngineRow(engine, "by class")
                << "byClass" << "optAll" << false
                << QStringList{"ANTIBIOTICS", "MEDICAL SUPPLIES", "42.00", "20.00", "62.00"} << QStringList{"87.00"};
            // The main pharmacy got 10 - 2 = 8 AMOXICILLIN for 20.00 and PARACETAMOL for 4.00.
            // GAUZE and the 38.00 belong to the emergency room.
            testdb::newEngineRow(engine, "by target")
                << "byTargetLocation" << "optAll" << false
                << QStringList{"MAIN PHARMACY", "AMOXICILLIN", "8", "20.00", "4.00", "24.00"}
                << QStringList{"GAUZE", "38.00", "62.00"};
            // AMOXICILLIN: 419 before March, in 2 (the correction), out
            // 100 + 10 + 6, 305 at the end; PARACETAMOL from its count of 5,
            // out 4, 1 at the end.
            testdb::newEngineRow(engine, "old count sheet")
                << "physicalCountOld" << "optAll" << false
                << QStringList{"ANTIBIOTICS", "419", "116", "305", "5", "4", "1", "Actual Count", "Remarks"}
                << QStringList{"OLD SYRUP"};
        }
    }
    // Runs one variant as runReport would for the dialog, then fills the resulting report again to
    // read its texts.
    void templates()
    {
        QFETCH(QString, variant);
        QFETCH(QString, option);
        QFETCH(bool, expired);
        QFETCH(QStringList, printedTexts);
        QFETCH(QStringList, leftOut);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedTransfers(db);
        ReportRequest r = marchAtWarehouse(qPrintable(option));
        r.options.insert(QStringLiteral("chkExpired"), expired);
        testdb::MessageLog messages;
        const Outcome outcome = runReport(variantNamed(variant), r);
        QVERIFY2(outcome == Outcome::Shown, qPrintable(messages.texts().join(QLatin1Char('|'))));
        // Exactly one message box may appear; a second would be an error or a warning, and its
        // text is printed with the failure.
        QVERIFY2(messages.shown.size() == 1, qPrintable(messages.texts().join(QLatin1Char('|'))));  // the export question
        QCOMPARE(viewers, 1);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        const QString wrong = testreport::misprints(texts, printedTexts, leftOut);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The summary per target counts documents: WD-103 corrects WD-101, so
    // the main pharmacy had one document, for 24.00 after the correction.
    void summaryDocuments_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        for (const QString &engine : testdb::engines())
            for (const char *variant : {"detailed", "byItem", "byClass", "byTargetLocation"})
                testdb::newEngineRow(engine, variant) << QString::fromLatin1(variant);
    }
    // Reads the rows of the SUMMARY sub-report directly instead of its printed text, where a
    // document count of 1 would be hard to tell from other figures.
    void summaryDocuments()
    {
        QFETCH(QString, variant);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedTransfers(db);
        testdb::MessageLog messages;
        QVERIFY2(runReport(variantNamed(variant), marchAtWarehouse()) == Outcome::Shown,
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        const inv::Rows rows = modInventory::CurrentReport->subreport(QStringLiteral("SUMMARY")).runQuery(db);
        const auto pharmacy = std::find_if(rows.begin(), rows.end(), [](const inv::Row &row) {
            return row.text(QStringLiteral("TargetName")) == QLatin1String("MAIN PHARMACY");
        });
        // Must hold before the row is used: the iterator may not be read when no target matched.
        QVERIFY(pharmacy != rows.end());
        QCOMPARE(pharmacy->number(QStringLiteral("Documents")), 1.0);
        // Compared in whole cents, as sums of doubles need not be exactly 24.00.
        QCOMPARE(qRound(pharmacy->number(QStringLiteral("Amount")) * 100), 2400);
    }

    // Two workstations filling the expired form at once each read their own
    // rows; a fill the database refuses shows its text and opens no viewer.
    void workTableSessions_data() { testdb::addEngineRows(); }
    // The first half shows that two sessions keep apart in the shared work table, the second that
    // a failed refill leaves the rows of the last good one in place.
    void workTableSessions()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedTransfers(db);
        // Another workstation's fill of the main pharmacy, then ours.
        modInventory::worktables::issuance(db, QStringLiteral("other-station"), QStringLiteral("20"), MarchFirst,
                                           MarchLast.addDays(1));
        ReportRequest r = marchAtWarehouse();
        r.options.insert(QStringLiteral("chkExpired"), true);
        testdb::MessageLog messages;
        const Outcome outcome = runReport(issuanceDetailedVariant(), r);
        QVERIFY2(outcome == Outcome::Shown, qPrintable(messages.texts().join(QLatin1Char('|'))));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY(texts.contains(QStringLiteral("62.00")));
        // WD-106 is the one March document issued by the main pharmacy and so belongs to the other
        // station's rows alone.
        QVERIFY(!texts.contains(QStringLiteral("WD-106")));
        // Our fill must clear and write its own session's rows only; the other station's single
        // line of WD-106 is still there.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptIssuance WHERE SessionKey = 'other-station'")).toInt(), 1);
        modInventory::ReleaseCurrentReport();

        // From here on the database itself rejects inserts into the work table, so the fill fails
        // for real.
        refusal::refuse(db, QStringLiteral("tbInvRptIssuance"), QStringLiteral("INSERT"), QStringLiteral("issuance rows refused"));
        // Drops the export question of the first run, so that the count below covers the failed
        // run alone.
        messages.shown.clear();
        QCOMPARE(runReport(issuanceDetailedVariant(), r), Outcome::Failed);
        // Still the one viewer of the first run: the failure must come out before the opener is
        // called.
        QCOMPARE(viewers, 1);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().text.contains(QStringLiteral("issuance rows refused")), qPrintable(messages.texts().join('|')));
        // Our rows of the first fill are kept.
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptIssuance WHERE SessionKey = ?"),
                           {inv::report::sessionKey()}).toInt(), 5);
    }

    // From the menu: "Detailed" left with Escape after a ticked option and a
    // typed source; "Search by Target Location" opening clean, the target
    // list refilled as the source is left, the source refused as target,
    // the main pharmacy typed, the period typed, OK; then the old count
    // sheet beside the main window.
    void fromTheMenu_data() { testdb::addEngineRows(); }
    // Three openings of one dialog object. The first is left dirty, the second must start clean
    // and then follow the target list through a refusal to a report, and the third opens without
    // being modal.
    void fromTheMenu()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedTransfers(db);
        // The dialog fills its pickers with this day, and the period typed later must not end
        // after it.
        setClock([] { return QDateTime(QDate(2024, 4, 15), QTime(14, 3, 9)); });
        // The rights for the commands used below, given before the main window is opened.
        commandrights::hold({"isSumOfIssuance", "isPrintPC"});
        main = mainwindow::openActive();
        QVERIFY(main);
        // The dialog is fetched once and shared by all openings, so ticks and typed texts would
        // carry over unless each opening resets them.
        auto *dialog = static_cast<frmIssuance *>(inv::form(QStringLiteral("frmIssuance")));
        QVERIFY(dialog);
        using testkeys::typeDate;
        const auto typeInto = testkeys::typeAndLeave;
        testdb::MessageLog messages;
        {
            // Registered ahead of RunCommand, which shows the dialog modally and returns only
            // after it has been closed.
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Summary of Issuances"));
                QVERIFY(dialog->Frame1->isVisible());
                QVERIFY(!dialog->cboTargetLocation->isVisible());
                // These two clicks and the typed source are what the next opening must not show
                // any more.
                QTest::mouseClick(dialog->optRetail, Qt::LeftButton);
                QTest::mouseClick(dialog->chkExpired, Qt::LeftButton);
                // Leaving the source refills the hidden target list too.
                typeInto(dialog->cboLocation, QStringLiteral("PHARMACY WAREHOUSE"));
                // Of the five locations offered at first, the warehouse can issue to two: the
                // emergency room and the main pharmacy.
                QCOMPARE(dialog->cboTargetLocation->count(), 2);
                // Goes to the widget that has the focus, as a real key press would, and must still
                // close the dialog from there.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuRPDetailed"));
        }
        QCOMPARE(viewers, 0);
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Summary of Issuances"));
                QVERIFY(dialog->optAll->isChecked());
                QVERIFY(!dialog->optRetail->isChecked());
                QVERIFY(!dialog->chkExpired->isChecked());
                QVERIFY(dialog->cboTargetLocation->isVisible());
                QCOMPARE(dialog->picker(QStringLiteral("dtpPeriod_0"))->date(), QDate(2024, 4, 15));
                // Every active location until the source is left.
                QCOMPARE(dialog->cboTargetLocation->count(), 5);
                QCOMPARE(inv::tag(dialog->cboTargetLocation), QString());
                // Leaving the source box refills the target list, so the source has to be typed
                // before the target; the refill also selects the first entry, whose ID is 21.
                typeInto(dialog->cboLocation, QStringLiteral("PHARMACY WAREHOUSE"));
                QCOMPARE(dialog->cboTargetLocation->count(), 2);
                QCOMPARE(dialog->cboTargetLocation->currentText(), QStringLiteral("EMERGENCY ROOM PHARMACY"));
                QCOMPARE(inv::tag(dialog->cboTargetLocation), QStringLiteral("21"));
                // The source's name is not among the refilled targets. It must be refused on
                // leaving the box, with the focus brought back so that the user can correct it.
                typeInto(dialog->cboTargetLocation, QStringLiteral("PHARMACY WAREHOUSE"));
                QCOMPARE(messages.texts(), QStringList{InvalidTargetText});
                QVERIFY(dialog->cboTargetLocation->lineEdit()->hasFocus());
                typeInto(dialog->cboTargetLocation, QStringLiteral("MAIN PHARMACY"));
                // The tag holds the location's ID behind the shown name; this is the value the
                // report receives as its target.
                QCOMPARE(inv::tag(dialog->cboTargetLocation), QStringLiteral("20"));
                typeDate(dialog->picker(QStringLiteral("dtpPeriod_0")), MarchFirst);
                typeDate(dialog->picker(QStringLiteral("dtpPeriod_1")), MarchLast);
                // Alt+O presses OK by its shortcut, so no mouse is needed for this path.
                QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
            });
            main->RunCommand(QStringLiteral("mnuByTargetLoc"));
        }
        QVERIFY(!dialog->isVisible());
        QCOMPARE(viewers, 1);
        QCOMPARE(viewerCaption, QStringLiteral("Summary of Issuances"));
        QVERIFY(viewerTree);
        // The export question comes last, after the one refusal seen above.
        QCOMPARE(messages.texts().last(), QStringLiteral("Do you wish to export the report?"));
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        // 24.00 is the main pharmacy's total. GAUZE went only to the emergency room, so its
        // absence shows that the typed target was used.
        QVERIFY2(texts.contains(QStringLiteral("24.00")), qPrintable(texts.join('\n')));
        QVERIFY(!texts.contains(QStringLiteral("GAUZE")));
        // Releases the by-target report before the next command makes another.
        modInventory::ReleaseCurrentReport();

        // The old count sheet opens beside the main window.
        main->RunCommand(QStringLiteral("mnuPhysicalOld"));
        // Not modal, so RunCommand has already returned with the dialog open; the steps follow
        // directly and need no whenShown.
        QVERIFY(dialog->isVisible() && !dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Report Physical Count"));
        QVERIFY(!dialog->Frame1->isVisible());
        QVERIFY(!dialog->cboTargetLocation->isVisible());
        typeDate(dialog->picker(QStringLiteral("dtpPeriod_0")), MarchFirst);
        typeDate(dialog->picker(QStringLiteral("dtpPeriod_1")), MarchLast);
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        // Waits for the dialog to close while events are processed, instead of expecting it to be
        // gone right after the click.
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(viewers, 2);
        QCOMPARE(viewerCaption, QStringLiteral("Report Physical Count"));
        // AMOXICILLIN at the end of March: 419 before, 2 in and 116 out give 305, so the typed
        // period did reach the report.
        QVERIFY(testreport::documentTexts(*modInventory::CurrentReport->fill(db)).contains(QStringLiteral("305")));
    }
};

// The class lives in this .cpp file, so the moc output is included after it and not compiled on
// its own.
INV_TEST_MAIN(TestIssuances)
#include "tst_issuances.moc"
