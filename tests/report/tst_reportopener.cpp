// Opening and showing reports: parameter order and the stop rule, the
// supplier blank, the direct-print values, the table-location rewrite,
// CurrentReport across several viewers, the modal viewer, and the shipped
// templates on an empty database.

#include "common/testmain.h"
#include "app/frmReportViewer.h"
#include "app/frmReportViewerModal.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/hospitalday.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "platform/db/connectionconfig.h"
#include "platform/report/reporterrors.h"
#include "platform/report/reportoutput.h"
#include "platform/report/reportpaths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace inv;
using namespace inv::report;
using namespace modInventory;

namespace {

// Template for most tests. The order of its entries matters, because the tests read parameters and
// table locations by index. SupplierID and the sub-report's @SupplierCode are the text fields that
// receive the supplier blank. Table 2 has several points in its name, and the group header gives
// the viewer's group tree one entry per unit.
const char *ThreeFields = R"([report]
title = Three Fields
tables = Inventory.dbo.tbInvRptIssuance, INVENTORY.dbo.tbInvMaster, Inventory.dbo.x.y
[parameters]
{?Name} = text
{?SupplierID} = text
{?Qty} = number
[query]
SELECT UnitOfMeasure FROM tbInvUnitOfMeasure ORDER BY UnitOfMeasure
[detail]
UnitOfMeasure | 10 | left | | Unit
[group header UnitOfMeasure]
text: {UnitOfMeasure}
[subreport IssuanceSummary]
tables = Inventory.dbo.tbInvRptIssuance
[parameters]
{?@SupplierCode} = text
{?Other} = text
[end subreport]
)";

// A purchase order whose free goods come from a sub-report.
const char *PurchaseOrder = R"([report]
title = Purchase Order
tables = Inventory.dbo.tbInvUnitOfMeasure
[query]
SELECT UnitOfMeasure FROM tbInvUnitOfMeasure ORDER BY UnitOfMeasureID
[detail]
UnitOfMeasure | 10 | left | | Unit
[report footer]
text: END OF ORDER
[subreport POSubFree.rpt]
tables = Inventory.dbo.tbInvUnitOfMeasure
[parameters]
{?RecordNumber} = number
[query]
SELECT UnitOfMeasure AS FreeUnit FROM tbInvUnitOfMeasure WHERE UnitOfMeasureID = {?RecordNumber}
[detail]
FreeUnit | 10 | left | | Free
[report header]
text: FREE GOODS
[end subreport]
)";

// What the print interceptor saw in one call. The values are copied during the call, since the
// report can change later. The pointer owns nothing and serves only to check identity against
// CurrentReport.
struct Printed {
    Report *report = nullptr;
    bool dialog = false;
    QVariantList values;
};

}  // namespace

// The tests share process-wide state: CurrentReport, CurrentUser, the configured connection and
// the print interceptor. init() resets the report, the print log and the hospital texts before
// each test. Tests that fill a viewer call signIn() first, because the viewer takes its rows from
// the program's connection and not from a database passed to it.
class TestReportOpener : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Full paths of the two templates that initTestCase() writes once; the tests only read them.
    QString three, noPoint;
    // Filled by the interceptor set in initTestCase() and emptied by init(), so a test counts only
    // its own print calls.
    QList<Printed> printed;

    // Writes a template under Reports in the temporary directory and returns its full path.
    // Truncate lets a test that runs once per engine write the same name again. The file closes
    // when the function returns, so the text is complete on disk before a caller opens the
    // template.
    QString write(const QString &name, const QString &text)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("Reports")));
        QFile f(dir.filePath(QStringLiteral("Reports/") + name));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(text.toUtf8());
        return f.fileName();
    }

    static QVariantList valuesOf(const Report &r)
    {
        QVariantList v;
        for (int i = 0; i < r.parameterCount(); ++i)
            v << (r.hasParameterValue(i) ? r.parameterValue(i) : QVariant(QStringLiteral("<none>")));
        return v;
    }

    // Signs a user in on a fresh database of the row's engine, so the
    // viewers fill on the program's connection.
    // False when the test cannot go on; the skip or failure is then already
    // recorded, so the caller's plain return never passes.
    bool signIn()
    {
        Db db = testdb::freshDb();
        if (!db.isOpen())
            return false;
        // TAB has the lower ID but BOX comes first by name, so a template's ORDER BY shows in the
        // result: ThreeFields gives BOX, TAB and PurchaseOrder gives TAB, BOX.
        db.exec(QStringLiteral("INSERT INTO tbInvUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure) VALUES (1, 'TAB'), (2, 'BOX')"));
        testdb::createUser(db, QStringLiteral("RPT1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("Tester"));
        // SignIn receives only a name and a password, so the user row and the connection have to
        // be in place before it runs.
        setConfiguredConnection(db.spec());
        // This class owns the global user. Each sign-in replaces it with a new object, so nothing
        // carries over from the previous engine; deleting a null pointer the first time does
        // nothing.
        delete CurrentUser;
        CurrentUser = new clsCurrentUser;
        if (CurrentUser->SignIn(QStringLiteral("RPT1"), QStringLiteral("pw")))
            return true;
        // Called directly because QFAIL and QVERIFY expand to a plain return, which does not
        // compile in a function that returns bool.
        QTest::qFail(qPrintable(QStringLiteral("sign-in failed: ") + CurrentUser->LastError()), __FILE__, __LINE__);
        return false;
    }

private slots:
    void initTestCase()
    {
        three = write(QStringLiteral("ThreeFields.rpt"), QString::fromUtf8(ThreeFields));
        noPoint = write(QStringLiteral("NoPoint.rpt"), QStringLiteral("[report]\ntables = Inventory.dbo.tbInvent, tbInvMaster\n"));
        // Takes the place of real printing. The lambda captures this, so cleanupTestCase() has to
        // remove it before the test object goes away.
        setPrintInterceptor([this](Report &r, bool dialog) { printed.append({&r, dialog, valuesOf(r)}); });
        QVERIFY(signIn());  // SQLite; the tests that fill sign in again on their row's engine
    }
    void init()
    {
        // Each test starts without a current report, whatever the previous one left behind, even
        // if it stopped at a failed check.
        ReleaseCurrentReport();
        printed.clear();
        HospitalName = QStringLiteral("ST. LUKE GENERAL HOSPITAL");
        HospitalAddress = QStringLiteral("12 Rizal Avenue, San Pablo City");
    }

    void openReportFillsFieldsInOrderUntilEitherRunsOut_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariantList>("fields");
        const QString none = QStringLiteral("<none>");
        // "a" goes to Name and "0012" to SupplierID, which gains the trailing blank. Then the
        // values run out and Qty stays unset.
        QTest::newRow("two values") << QVariantList{"a", "0012"} << QVariantList{"a", "0012 ", none};
        // Here the fields run out first: the fourth value has no parameter to go to and is dropped
        // without an error.
        QTest::newRow("four values") << QVariantList{"a", "0012", 7, "ignored"} << QVariantList{"a", "0012 ", 7, };
        QTest::newRow("no values") << QVariantList{} << QVariantList{none, none, none};
    }
    void openReportFillsFieldsInOrderUntilEitherRunsOut()
    {
        QFETCH(QVariantList, values);
        QFETCH(QVariantList, fields);
        OpenReport(three, values);
        QVERIFY(CurrentReport);
        QVariantList got = valuesOf(*CurrentReport);
        // Each row lists all three fields, so this compares the whole parameter list. A row with
        // fewer would leave the remaining parameters unchecked.
        QCOMPARE(got.mid(0, fields.size()), fields);
        QCOMPARE(CurrentReport->text(0), HospitalName);
        QCOMPARE(CurrentReport->text(1), HospitalAddress);
    }

    void subreportParametersFollowTheSameRules()
    {
        OpenReport(three, {});
        // One value for two parameters: @SupplierCode takes it with the supplier blank, and Other
        // stays unset.
        SetSubreportParameters(QStringLiteral("IssuanceSummary"), {QStringLiteral("0012")});
        // The reference points into CurrentReport, so it must not be used after the
        // ReleaseCurrentReport() further down.
        Report &sub = CurrentReport->subreport(QStringLiteral("IssuanceSummary"));
        QCOMPARE(valuesOf(sub), (QVariantList{QStringLiteral("0012 "), QStringLiteral("<none>")}));
        QCOMPARE(sub.tableLocation(0), QStringLiteral("INVENTORY.dbo.tbInvRptIssuance"));
        QCOMPARE(sub.text(0), QString());  // hospital texts go to the main report only
        // An empty list sets nothing and is no error.
        SetSubreportParameters(QStringLiteral("IssuanceSummary"), {});
        QCOMPARE(valuesOf(sub)[1], QVariant(QStringLiteral("<none>")));

        // The template has no sub-report of this name, which raises an error instead of being
        // ignored.
        QVERIFY_THROWS_EXCEPTION(AppError, SetSubreportParameters(QStringLiteral("SummaryRRForm"), {}));
        // With no current report there is nothing to look the sub-report up in, and the call fails
        // with the "no object" number.
        ReleaseCurrentReport();
        try {
            SetSubreportParameters(QStringLiteral("IssuanceSummary"), {});
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), NoObjectNumber);
        }
    }

    void tableLocationsPointAtTheInventoryDatabase_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("rewritten");
        // The part before the first point is replaced and the rest is kept as it is. "Old.dbo.x.y"
        // therefore keeps "dbo.x.y", and ".tbInvent", with nothing before its point, becomes
        // "INVENTORY.tbInvent".
        QTest::newRow("other database name") << "Inventory.dbo.tbInvRptIssuance" << "INVENTORY.dbo.tbInvRptIssuance";
        QTest::newRow("already INVENTORY") << "INVENTORY.dbo.tbInvMaster" << "INVENTORY.dbo.tbInvMaster";
        QTest::newRow("several points") << "Old.dbo.x.y" << "INVENTORY.dbo.x.y";
        QTest::newRow("leading point") << ".tbInvent" << "INVENTORY.tbInvent";
    }
    void tableLocationsPointAtTheInventoryDatabase()
    {
        QFETCH(QString, location);
        QFETCH(QString, rewritten);
        QCOMPARE(InventoryTableLocation(location), rewritten);
    }

    void templateLocationsAreRewrittenAndAPointlessOneFails()
    {
        OpenReport(three, {});
        QCOMPARE(CurrentReport->tableLocation(0), QStringLiteral("INVENTORY.dbo.tbInvRptIssuance"));
        QCOMPARE(CurrentReport->tableLocation(2), QStringLiteral("INVENTORY.dbo.x.y"));
        try {
            // The first location in this template has a point but the second, tbInvMaster, has
            // none. The rewrite has nowhere to split it and raises the error partway through
            // opening.
            OpenReport(noPoint, {});
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), InvalidArgumentNumber);
            QCOMPARE(e.description(), QStringLiteral("Invalid procedure call or argument"));
        }
        // The half-prepared report is already current.
        QCOMPARE(CurrentReport->name(), QStringLiteral("NoPoint.rpt"));
    }

    void aMissingTemplateKeepsTheCurrentReport()
    {
        OpenReport(three, {});
        // The copy keeps the earlier report alive, so the comparison at the end really means the
        // same object and not a new one at a reused address.
        const auto before = CurrentReport;
        try {
            // In contrast to a template that fails halfway, a file that cannot be found raises its
            // error before CurrentReport is replaced.
            OpenReport(dir.filePath(QStringLiteral("Reports\\NotThere.rpt")), {});
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), FileNotFoundNumber);
            QVERIFY(e.description().contains(QLatin1String("NotThere.rpt")));
        }
        QCOMPARE(CurrentReport, before);
    }

    void directPrintValues_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariantList>("fields");
        // Text fields take the value unchanged (a code keeps its zeros, no
        // supplier blank); number fields a whole number.
        QTest::newRow("text code and thousands") << QVariantList{"0012", "0012", "1,234.56"}
                                                 << QVariantList{"0012", "0012", 1235};
        QTest::newRow("zero stays zero") << QVariantList{"0", "0", "0"} << QVariantList{"0", "0", 0};
        // In the text fields the numbers become "12" and "2.5". The same 2.5 in Qty becomes 3, so
        // a half rounds up; rounding half to even would give 2.
        QTest::newRow("numbers given as numbers") << QVariantList{12, 2.5, 2.5} << QVariantList{"12", "2.5", 3};
        // "1,2x" passes because it lands in a text field; only the value for Qty has to be a
        // number.
        QTest::newRow("text that is no number") << QVariantList{"abc", "1,2x", "-7"} << QVariantList{"abc", "1,2x", -7};
    }
    void directPrintValues()
    {
        QFETCH(QVariantList, values);
        QFETCH(QVariantList, fields);
        OpenReportAndPrint(three, false, values);
        QCOMPARE(printed.size(), 1);
        // The report handed to the printer is the current one, not a separate copy.
        QCOMPARE(printed[0].report, CurrentReport.get());
        QVERIFY(!printed[0].dialog);
        QCOMPARE(printed[0].values, fields);
        // On this path the report may not go out with unset parameters; directPrintFailures shows
        // that a short value list is an error.
        QVERIFY(!CurrentReport->missingParametersAllowed());
    }

    void directPrintFailures()
    {
        try {
            // Two values for three fields. OpenReport would leave Qty unset, but direct printing
            // needs a value for each field and raises "subscript out of range".
            OpenReportAndPrint(three, true, {QStringLiteral("a"), QStringLiteral("b")});
            QFAIL("no error raised");
        } catch (const AppError &e) {
            QCOMPARE(e.number(), SubscriptOutOfRangeNumber);
        }
        QVERIFY_THROWS_EXCEPTION(AppError, OpenReportAndPrint(three, true, {"a", "b", "not a number"}));
        // Both failures happen before the report reaches the printer, so the interceptor was not
        // called.
        QVERIFY(printed.isEmpty());
        // An override cursor left behind would stay on the whole application, so it has to be gone
        // after an error too.
        QVERIFY(!QApplication::overrideCursor());
    }

    void twoViewersKeepTheirReports_data() { testdb::addEngineRows(); }
    void twoViewersKeepTheirReports()
    {
        if (!signIn())
            return;  // the skip or the failure is already recorded
        OpenReport(three, {QStringLiteral("first")});
        // The first argument decides whether the group tree shows. One viewer has it and the other
        // does not, and both cases are checked below.
        ShowReportViewer(true, QStringLiteral("First"));
        const auto first = CurrentReport;
        OpenReport(three, {QStringLiteral("second")});
        ShowReportViewer(false, QStringLiteral("Second"));
        const auto second = CurrentReport;

        QList<frmReportViewer *> viewers;
        // Without a main window the viewers are top-level widgets. Qt promises no order for that
        // list, so the two are told apart by title.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<frmReportViewer *>(w))
                viewers << v;
        QCOMPARE(viewers.size(), 2);
        frmReportViewer *a = viewers[0]->windowTitle() == QLatin1String("First") ? viewers[0] : viewers[1];
        frmReportViewer *b = a == viewers[0] ? viewers[1] : viewers[0];
        QCOMPARE(a->CRViewer1->report(), first);
        // isVisibleTo asks about the tree's own state relative to the viewer, so the check does
        // not depend on the window really being on screen.
        QVERIFY(a->CRViewer1->groupTree()->isVisibleTo(a) && a->CRViewer1->groupTree()->isEnabled());
        // One entry for each group of the template, BOX and TAB.
        QCOMPARE(a->CRViewer1->groupTree()->topLevelItemCount(), 2);
        QVERIFY(!b->CRViewer1->groupTree()->isVisibleTo(b));

        // Closing deletes the viewer. The QPointer turns null when that happens, and QTRY_VERIFY
        // runs the event loop until it does; a must not be used afterwards.
        QPointer<frmReportViewer> closed = a;
        a->close();
        QTRY_VERIFY(!closed);
        // Closing any viewer drops CurrentReport, even though it pointed at the other viewer's
        // report. That viewer holds its own reference, so its report and its page stay.
        QVERIFY(!CurrentReport);
        QCOMPARE(b->CRViewer1->report(), second);
        QCOMPARE(b->CRViewer1->pageCount(), 1);
        b->close();
    }

    // The purchase-order list shows the viewer first and gives the free-goods
    // sub-report its record number afterwards: the viewer fills again.
    void subreportValuesAfterTheViewerOpensRefillIt_data() { testdb::addEngineRows(); }
    void subreportValuesAfterTheViewerOpensRefillIt()
    {
        if (!signIn())
            return;  // the skip or the failure is already recorded
        // The main report declares no parameters, so the hospital name is a surplus value and is
        // dropped.
        OpenReport(write(QStringLiteral("PO.rpt"), QString::fromUtf8(PurchaseOrder)), {HospitalName});
        ShowReportViewer(false, QString());
        frmReportViewer *viewer = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<frmReportViewer *>(w))
                viewer = v;
        QVERIFY(viewer);
        // RecordNumber is not set yet, so the sub-report prints its heading without rows. The main
        // rows come in ID order, TAB before BOX.
        QCOMPARE(testreport::documentTexts(*viewer->CRViewer1->document()),
                 (QStringList{"TAB", "BOX", "FREE GOODS", "END OF ORDER"}));
        // The text "2" fills a number parameter and selects the unit with ID 2, so BOX appears a
        // second time, under FREE GOODS.
        SetSubreportParameters(QStringLiteral("POSubFree.rpt"), {QStringLiteral("2")});
        // The refill may come later from the event loop, hence the retry. The document is fetched
        // anew on each attempt, because a refill can replace it.
        QTRY_COMPARE(testreport::documentTexts(*viewer->CRViewer1->document()),
                     (QStringList{"TAB", "BOX", "FREE GOODS", "BOX", "END OF ORDER"}));
        viewer->close();
    }

    void viewerIsAChildOfTheMainWindow()
    {
        // The main window exists before the viewer opens, so the viewer becomes a sub-window of
        // its area; in the other tests it is a top-level window.
        QMainWindow main;
        auto *area = new QMdiArea;
        main.setCentralWidget(area);
        // A fixed size and a shown window give the viewer a real layout, which the width checks
        // below measure.
        main.resize(1200, 900);
        main.show();
        QVERIFY(signIn());
        OpenReport(three, {});
        ShowReportViewer(false, QStringLiteral("Unit of Measure Table"));
        QCOMPARE(area->subWindowList().size(), 1);
        QMdiSubWindow *sub = area->subWindowList().first();
        QVERIFY(sub->isMaximized());
        QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("Unit of Measure Table"));

        // The first "Page Width" view fills the room the laid-out window gives
        // the page, not a thumbnail of it.
        auto *scroll = sub->widget()->findChild<QScrollArea *>(QStringLiteral("scrPage"));
        auto *image = sub->widget()->findChild<QLabel *>(QStringLiteral("lblPageImage"));
        QVERIFY(scroll && image);
        // The image may be less than 40 units narrower than the viewport but not wider: for a
        // viewport of 1000, anything above 960 up to 1000 passes. The size is device-independent,
        // so a 2000-pixel image at a scale of 2 counts as 1000. The retry gives the layout time to
        // settle.
        QTRY_VERIFY(image->pixmap().deviceIndependentSize().width() > scroll->viewport()->width() - 40);
        QVERIFY(image->pixmap().deviceIndependentSize().width() <= scroll->viewport()->width());
        sub->close();
        // No retry here: closing the sub-window has to drop the current report before close()
        // returns.
        QVERIFY(!CurrentReport);
    }

    void modalViewerReturnsOnlyWhenClosed_data() { testdb::addEngineRows(); }
    void modalViewerReturnsOnlyWhenClosed()
    {
        if (!signIn())
            return;  // the skip or the failure is already recorded
        OpenReport(three, {});
        bool seenOpen = false;
        // Registered before the viewer opens, because ShowReportViewerModal blocks. The callback
        // has to close the dialog, otherwise that call would not return.
        const auto read = hospitalday::whenModal("frmReportViewerModal", [&](QDialog *dialog) {
            auto *modal = static_cast<frmReportViewerModal *>(dialog);
            // The result goes into a flag, since a failing QVERIFY would leave only the lambda and
            // skip the close() below. CurrentReport must still be set while the dialog is open.
            seenOpen = modal->windowTitle() == QLatin1String("Requisition") && CurrentReport &&
                       modal->CRViewer1->pageCount() == 1;
            modal->close();
        });
        ShowReportViewerModal(false, QStringLiteral("Requisition"));
        // False when the callback did not run as well as when one of its checks failed.
        QVERIFY(seenOpen);
        QVERIFY(!CurrentReport);
    }

    void proofListRestoresThePointerAfterAFailure()
    {
        // Points the template search at a directory that does not exist, so the proof list fails
        // while it opens its report.
        setTemplateSearchRoots({dir.filePath(QStringLiteral("nowhere"))});
        QVERIFY_THROWS_EXCEPTION(AppError, ShowPriceIncreaseProofList(QStringLiteral("19"), QStringLiteral("I"),
                                                                      QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"),
                                                                      QStringLiteral("PHARMACY")));
        // Clears the override, since later tests open the shipped templates.
        setTemplateSearchRoots({});
        QVERIFY(!QApplication::overrideCursor());
    }

    // The templates the frame opens, by the paths their callers build, on a
    // database without rows: each fills one page with its headings.
    void shippedTemplatesOpenOnAnEmptyDatabase_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("heading");
        const QString program = QCoreApplication::applicationDirPath();
        const QVariantList hospital{QStringLiteral("H"), QStringLiteral("A")};
        struct Case { const char *path; QVariantList values; const char *heading; };
        const QList<Case> cases = {
            {"\\Reports\\PriceListAll.rpt", hospital, "Out-Patient"},
            {"\\Reports\\PriceListAllWithSC.rpt", hospital, "Ave. Cost"},
            {"\\reports\\rptItemClass.rpt", hospital, "Item Description"},
            {"\\Reports\\ForOrderAlert.rpt", {QStringLiteral("RPT1")}, "Min. Level"},
            {"\\Reports\\ExpiringDrugsAlert.rpt", {QStringLiteral("RPT1")}, "Expiry Date"},
            {"\\reports\\rptPriceIncreaseProofList.rpt",
             {QStringLiteral("19"), QStringLiteral("I"), QStringLiteral("01/01/2024"), QStringLiteral("01/31/2024"),
              QStringLiteral("PHARMACY")}, "New Price"},
            {"\\rptUnitOfMeasure.rpt", {}, "Unit of Measure"},
            {"\\rptClassification.rpt", {}, "Classification"},
        };
        // The rows are built here instead of with addEngineRows because each of the eight
        // templates runs on both engines, which makes sixteen rows.
        for (const char *engine : {"sqlite", "postgres"})
            for (const Case &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(c.path))))
                    << QString::fromLatin1(engine) << program + QLatin1String(c.path) << c.values << QString::fromLatin1(c.heading);
    }
    void shippedTemplatesOpenOnAnEmptyDatabase()
    {
        QFETCH(QString, path);
        QFETCH(QVariantList, values);
        QFETCH(QString, heading);
        TESTDB_OPEN(db);
        OpenReport(path, values);
        // Filled directly on the row's database, without a viewer or a sign-in.
        const auto doc = CurrentReport->fill(db);
        QCOMPARE(doc->pages.size(), 1);
        QStringList texts;
        for (const Item &i : pageItems(*doc, 0))
            texts << i.text;
        // A heading may wrap onto two lines of its column, never be cut.
        QVERIFY2(texts.contains(heading) || texts.join(QLatin1Char(' ')).contains(heading),
                 qPrintable(texts.join(QLatin1Char('|'))));
        // This name comes from the texts OpenReport puts on the report, not from the parameters:
        // the hospital parameters carry only "H" and "A", and some templates take none.
        QVERIFY(texts.contains(HospitalName));
        QVERIFY(texts.contains(QStringLiteral("Page 1 of 1")));
    }

    // The price lists keep active rows by (x = 0 OR x IS NULL), which both
    // planners read well; they keep the same rows as COALESCE(x, 0) = 0 did,
    // in the same order, over every mix of active, Null and inactive.
    void priceListsKeepTheRowsOfTheCoalesceTests_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("path");
        for (const char *engine : {"sqlite", "postgres"})
            for (const char *path : {"\\Reports\\PriceListAll.rpt", "\\Reports\\PriceListAllWithSC.rpt"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(engine), QLatin1String(path))))
                    << QString::fromLatin1(engine) << QCoreApplication::applicationDirPath() + QLatin1String(path);
    }
    void priceListsKeepTheRowsOfTheCoalesceTests()
    {
        QFETCH(QString, path);
        TESTDB_OPEN(db);
        // Index 0 is active, 1 is Null and 2 is inactive, here and in the location list below.
        // Null has to count as active.
        const QVariant statuses[] = {0, QVariant(), 1};
        const QVariant locationStatuses[] = {QStringLiteral("A"), QVariant(), QStringLiteral("I")};
        for (int l = 0; l < 3; ++l)
            testdb::insertRow(db, QStringLiteral("tbInvLocation"), {{"LocationID", QString::number(10 + l)},
                                                                     {"Location", QStringLiteral("WARD %1").arg(l)},
                                                                     {"Status", locationStatuses[l]}});
        // Item 3m + i: master status m, status i at every location.
        for (int n = 0; n < 9; ++n) {
            // For n = 5 the master status is index 1 (Null) and the status at each location is
            // index 2 (inactive), so the item drops out. Only n = 0, 1, 3 and 4 have neither
            // status inactive. The names count down from ITEM 8, so sorting by name gives the
            // reverse of the ItemID order and a wrong sort shows.
            const QString item = QStringLiteral("0000%1").arg(n);
            testdb::insertRow(db, QStringLiteral("tbInvMaster"), {{"ItemID", item},
                                                                   {"ItemName", QStringLiteral("ITEM %1").arg(8 - n)},
                                                                   {"ItemStatus", statuses[n / 3]}});
            for (int l = 0; l < 3; ++l)
                testdb::insertRow(db, QStringLiteral("tbInvent"), {{"LocationID", QString::number(10 + l)},
                                                                    {"ItemID", item},
                                                                    {"ItemStatus", statuses[n % 3]}});
        }
        // Reduces each row to a key such as "WARD 0/00004", so that one comparison covers both
        // which rows are kept and their order.
        auto keys = [](const Rows &rows) {
            QStringList k;
            for (const Row &r : rows)
                k << r.text(QStringLiteral("Location")) + QLatin1Char('/') + r.text(QStringLiteral("ItemID"));
            return k;
        };
        const QStringList before = keys(db.query(QStringLiteral(
            "SELECT l.Location, i.ItemID FROM tbInvent i JOIN tbInvMaster m ON m.ItemID = i.ItemID "
            "JOIN tbInvLocation l ON l.LocationID = i.LocationID "
            "WHERE COALESCE(i.ItemStatus, 0) = 0 AND COALESCE(m.ItemStatus, 0) = 0 AND COALESCE(l.Status, 'A') <> 'I' "
            "ORDER BY l.Location, m.ItemName, m.ItemDesc, i.ItemID")));
        // Checked against a written list first, so the comparison below cannot pass with two empty
        // results. Of the 27 rows, four items at each of two wards remain; WARD 2 has status "I"
        // and drops out.
        QCOMPARE(before, QStringList({"WARD 0/00004", "WARD 0/00003", "WARD 0/00001", "WARD 0/00000",
                                      "WARD 1/00004", "WARD 1/00003", "WARD 1/00001", "WARD 1/00000"}));
        OpenReport(path, {QStringLiteral("H"), QStringLiteral("A")});
        // Runs the template's own query without laying out pages, as only its rows and their order
        // matter here.
        QCOMPARE(keys(CurrentReport->runQuery(db)), before);
    }

    void cleanupTestCase()
    {
        // Removed first, because the interceptor refers to this object and its print log.
        setPrintInterceptor({});
        ReleaseCurrentReport();
        delete CurrentUser;
        // Set to null so that no later code reaches the deleted user.
        CurrentUser = nullptr;
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is declared in this source
// file and not in a header.
INV_TEST_MAIN(TestReportOpener)
#include "tst_reportopener.moc"
