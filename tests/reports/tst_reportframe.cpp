// The report dialog frame: periods, the location check and the key rules on
// a descriptor-only dialog, the OK road without a window (templates, values,
// captions, export names; its failures), the spreadsheet export, and the
// menu table's variants.

#include "common/testmain.h"
#include "app/maincommands.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/reportsfixture.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/workbook.h"
#include "platform/kit/hiddenkey.h"
#include "platform/report/report.h"
#include "reports/frmMasterInvList.h"
#include "reports/frmMasterInvListDate.h"
#include "reports/frmMasterInvListFormulary.h"
#include "reports/masterlists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace reports;

namespace {

// One call of the viewer opener as the tests' own opener notes it down. The entry is made before a
// failing opener throws, so a viewer that fails still counts as one call.
struct ViewerCall {
    // The first argument given to the opener; okRoad() expects it true for every variant it runs.
    bool tree;
    // The viewer's caption, such as "Master Inventory List" or "Physical Inventory", which is not
    // the template's name.
    QString caption;
};

// One moment for both the clock set in init() and the request's own time. Its minute and second
// have a single digit, so the export name shows whether they are padded: 14.03.09 and not 14.3.9.
const QDateTime FixedClock(QDate(2024, 5, 17), QTime(14, 3, 9));

// Builds by hand what a dialog would gather from its controls, so runReport() can be tried without
// a window. The hospital's name and address are read from modInventory at the time of the call, so
// the sign-in must come first; otherwise the expected "GENERAL HOSPITAL" and "1 MAIN STREET" would
// not be there to pass on.
ReportRequest requestAt(const QString &locationId, const QString &locationName, const QMap<QString, QDate> &dates,
                        const QVariantMap &options, const QString &site = {})
{
    ReportRequest r;
    r.locationId = locationId;
    r.locationName = locationName;
    r.dates = dates;
    // Only the options a row names are put in. A missing key stands for a control left alone,
    // which is how the plain list gets no filter at all.
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        r.options.insert(it.key(), it.value());
    // An empty name is the ordinary site. The KRTA row is the one that passes a name, and it
    // expects no question about exporting.
    r.siteProfile = SiteProfile::of(site);
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    // Without this the export name would follow the real time and no expected path could be
    // written down.
    r.now = FixedClock;
    return r;
}

// Lets the data rows name a variant by text. Whatever is not one of the three names gives the
// count sheet, which is what "newFormat" relies on, so a misspelt name shows up as a wrong
// template in okRoad() and not as an error here.
ReportVariant variantNamed(const QString &name)
{
    if (name == QLatin1String("byLocation"))
        return masterListVariant();
    if (name == QLatin1String("formularyMonth"))
        return formularyMonthVariant();
    if (name == QLatin1String("formularyRange"))
        return formularyRangeVariant();
    return countSheetVariant();
}

// Lists the report's parameters in their own order, as text, so one comparison covers their
// number, order and values. The form counts too: the filtered list expects "2024/02/01" while the
// formulary count sheet expects "2024-02-17".
QStringList parameterTexts(const inv::report::Report &report)
{
    QStringList texts;
    for (int i = 0; i < report.parameterCount(); ++i)
        texts << report.parameterValue(i).toString();
    return texts;
}

// Counts the master list's work rows of this session alone. Rows under another session key in the
// same table do not disturb the count, and failures() uses it to see whether the last report's
// rows are still there.
int sessionRows(inv::Db &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvRptMasterInvList WHERE SessionKey = ?"),
                     {inv::report::sessionKey()})
        .toInt();
}

// A dialog of two reports, for the variant's hold on caption and controls.
const DialogSpec TwoReportsSpec{
    .caption = QStringLiteral("Two Reports"),
    .pickers = {{QStringLiteral("dtpReportDate"), QStringLiteral("Report Date"), QStringLiteral("Label1_0"), Picker::Day}},
    .variants = {{.name = QStringLiteral("first"), .caption = QStringLiteral("First Report"), .report = QStringLiteral("rptMasterInvList.rpt")},
                 {.name = QStringLiteral("second"), .caption = QStringLiteral("Second Report"), .report = QStringLiteral("rptMasterInvList.rpt"),
                  .hidden = {QStringLiteral("dtpReportDate"), QStringLiteral("Label1_0")}}},
};
using frmTwoReports = ReportDialogOf<TwoReportsSpec>;

}  // namespace

// Tries the dialog frame in layers: the period functions alone, the dialog's keys and variants
// with a real window, then runReport() on hand-made requests, and last the menu table. viewers is
// the state they share: the opener set in init() adds to it, and the tests read from it whether a
// report was opened, how often and under which caption. The tests that reach the database open and
// sign in before they build a request or a dialog, since both use the signed-in hospital.
class TestReportFrame : public QObject {
    Q_OBJECT

    QList<ViewerCall> viewers;

private slots:
    // Qt Test calls this before every data row, so an opener replaced inside failures() is gone by
    // the next row.
    void init()
    {
        // One test object serves all rows; a call noted by an earlier row would spoil the counts
        // of 0 and 1 expected later.
        viewers.clear();
        // Takes the place of the viewer window. It holds this, so it must not be called after the
        // test object is gone.
        setViewerOpener([this](bool tree, const QString &caption) { viewers.append({tree, caption}); });
        setClock([] { return FixedClock; });
    }
    // Runs even when a check has failed and returned early, which makes it the place to end what
    // the row left behind.
    void cleanup()
    {
        reportsfixture::endReportTest();
    }

    // The end expected here is the first day after the period, not its last day. A stock movement
    // late on 02/29 then falls before 03/01/2024 whatever its time of day.
    void monthPeriods_data()
    {
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("text");
        // Picking the 17th gives the whole month: 02/01 up to, but not including, 03/01, printed
        // as ending on 02/29.
        QTest::newRow("February of a leap year") << QDate(2024, 2, 17) << QStringLiteral("02/01/2024") << QStringLiteral("03/01/2024")
                                                 << QStringLiteral("02/01/2024 to 02/29/2024");
        // The month after December lies in the next year, so an end made by raising the month
        // number alone would go wrong here.
        QTest::newRow("December") << QDate(2024, 12, 31) << QStringLiteral("12/01/2024") << QStringLiteral("01/01/2025") << QStringLiteral("12/01/2024 to 12/31/2024");
    }
    void monthPeriods()
    {
        QFETCH(QDate, picked);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, text);
        QCOMPARE(mdy(monthStart(picked)), start);
        QCOMPARE(mdy(monthEnd(picked)), end);
        // periodText() takes the exclusive end and prints the day before it: 03/01/2024 becomes
        // 02/29/2024. Passing it the last day itself would print a period one day short.
        QCOMPARE(periodText(monthStart(picked), monthEnd(picked)), text);
    }
    // The same rule for a free range: rangeEnd() moves the picked last day on by one, and
    // periodText() takes that day off again.
    void rangesAndChecks()
    {
        const QDate first(2024, 1, 5), last(2024, 1, 31);
        // The day after 01/31 is 02/01, so the step has to carry into the next month.
        QCOMPARE(mdy(rangeEnd(last)), QStringLiteral("02/01/2024"));
        QCOMPARE(periodText(first, rangeEnd(last)), QStringLiteral("01/05/2024 to 01/31/2024"));
        QCOMPARE(periodCheck(QDate(2024, 3, 1), QDate(2024, 2, 1)), QStringLiteral("Invalid Report Period..."));
        // A period of a single day is valid. The empty text is the sign that nothing is wrong, and
        // any other text is the message to show.
        QCOMPARE(periodCheck(QDate(2024, 2, 1), QDate(2024, 2, 1)), QString());
        QCOMPARE(ymd(first), QStringLiteral("2024/01/05"));
    }

    // The location box of a descriptor-only dialog, typed into as a user does.
    void locationCheck_data()
    {
        // newEngineRow() fills this first column, which is why the rows below start with the typed
        // text.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("access");
        // Held as an int, which the test data knows without registration, and cast back to Qt::Key
        // when the key is sent.
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("messages");
        for (const QString &e : testdb::engines()) {
            // An unknown name is refused in silence: no message, the focus stays in the box and
            // the location's tag is emptied.
            testdb::newEngineRow(e, "unknown name, Tab") << QStringLiteral("NOWHERE") << QStringLiteral("A") << int(Qt::Key_Tab) << false << QStringLiteral("")
                                                          << QStringList{};
            testdb::newEngineRow(e, "unknown name, Enter") << QStringLiteral("NOWHERE") << QStringLiteral("A") << int(Qt::Key_Return) << false << QStringLiteral("")
                                                            << QStringList{};
            // The name is a good one, but the empty access text makes the check refuse it, this
            // time with a message.
            testdb::newEngineRow(e, "no inventory access") << QStringLiteral("PHARMACY WAREHOUSE") << QStringLiteral("") << int(Qt::Key_Tab) << false
                                                            << QStringLiteral("") << QStringList{"Unauthorized Access..."};
            // Three steps have to work together: the apostrophe is dropped, the text is
            // upper-cased to LABORATORY, and the name is found as location 24 although the box
            // does not list it.
            testdb::newEngineRow(e, "exact name the list lacks, typed lower case with an apostrophe")
                << QStringLiteral("labor'atory") << QStringLiteral("A") << int(Qt::Key_Return) << true << QStringLiteral("24") << QStringList{};
            testdb::newEngineRow(e, "listed name, Enter") << QStringLiteral("MAIN PHARMACY") << QStringLiteral("A") << int(Qt::Key_Return) << true
                                                           << QStringLiteral("20") << QStringList{};
        }
    }
    // Types into the location box, leaves it by the row's key and looks at the message, the tag
    // and the focus, which together show whether the name was taken. It then types a bad name and
    // presses Escape, which must close the dialog without running that check.
    void locationCheck()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, accepted);
        QFETCH(QString, access);
        QFETCH(QString, tag);
        QFETCH(QStringList, messages);
        // Set after the sign-in and before the typing, so the row's access is the one in force
        // when the box is checked.
        modInventory::InventoryTypeAccess = access;
        auto *dialog = static_cast<ReportDialog *>(inv::form(QStringLiteral("frmMasterInvListFormulary")));
        QVERIFY(dialog);
        // The comma runs ensureLoaded() first and then passes the dialog on, so its controls exist
        // before it is shown.
        inv::showForm((dialog->ensureLoaded(), dialog), inv::ShowAs::Separate);
        QApplication::setActiveWindow(dialog);
        // Without an active window no widget has the keyboard focus, and both
        // QApplication::focusWidget() and the hasFocus() check below would tell nothing.
        QVERIFY(QTest::qWaitForWindowActive(dialog, testwait::CeilingMs));
        QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
        QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
        // Makes sure that the LABORATORY row really tests a name the box lacks.
        QCOMPARE(dialog->cboLocation->findText(QStringLiteral("LABORATORY")), -1);

        testdb::MessageLog shown;
        dialog->cboLocation->setFocus();
        // The box starts with PHARMACY WAREHOUSE in it. Selecting the text lets the typed name
        // replace it and not be added to it.
        dialog->cboLocation->lineEdit()->selectAll();
        QTest::keyClicks(dialog->cboLocation->lineEdit(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(shown.texts(), messages);
        // The tag began as 19, so an empty one after a refusal shows that the old location was
        // dropped and cannot be reported on under a new, wrong name.
        QCOMPARE(inv::tag(dialog->cboLocation), tag);
        // Either the box or its line edit may hold the focus, so both are asked. A refused name
        // keeps the user in the box; an accepted one moves on.
        QCOMPARE(dialog->cboLocation->hasFocus() || dialog->cboLocation->lineEdit()->hasFocus(), !accepted);
        QVERIFY(!dialog->cboLocation->currentText().contains(QLatin1Char('\'')));
        QCOMPARE(dialog->cboLocation->currentText(), dialog->cboLocation->currentText().toUpper());

        // Escape leaves whatever the box holds, unchecked.
        dialog->cboLocation->setFocus();
        dialog->cboLocation->lineEdit()->selectAll();
        QTest::keyClicks(dialog->cboLocation->lineEdit(), QStringLiteral("NOWHERE"));
        const int before = int(shown.shown.size());
        QTest::keyClick(dialog->cboLocation->lineEdit(), Qt::Key_Escape);
        // Waits for the close, which may happen only after the event loop has run.
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(int(shown.shown.size()), before);
        QVERIFY(viewers.isEmpty());
    }

    // A modeless dialog asked again with another variant comes forward with
    // that variant's caption and controls; the next opening keeps it.
    void variantOfAnOpenDialog_data() { testdb::addEngineRows(); }
    // One dialog object is used throughout; only its variant changes. Caption, picker and label
    // are looked at after each step, because a variant that hides controls must also give them
    // back.
    void variantOfAnOpenDialog()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        inv::registerForm(QStringLiteral("frmTwoReports"), [] { return new frmTwoReports; });
        // Takes the form's name out of the registry even when a check below returns early, so
        // menuVariants() and the other rows do not meet this test's dialog.
        const auto unregister = qScopeGuard([] { inv::registerForm(QStringLiteral("frmTwoReports"), {}); });
        auto *dialog = static_cast<ReportDialog *>(inv::form(QStringLiteral("frmTwoReports")));
        inv::openForm<ReportDialog>(dialog, inv::ShowAs::Separate, [](ReportDialog &d) { d.setProperty("Variant", "first"); });
        QCOMPARE(dialog->windowTitle(), QStringLiteral("First Report"));
        QVERIFY(dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
        // The dialog is still open here, so the new variant has to act on controls already on the
        // screen and not only when they are first loaded.
        inv::openForm<ReportDialog>(dialog, inv::ShowAs::Separate, [](ReportDialog &d) { d.setProperty("Variant", "second"); });
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Second Report"));
        QVERIFY(!dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
        QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("Label1_0"))->isVisible());
        dialog->close();
        // No variant is given this time; the one set last must hold although the dialog was closed
        // in between.
        inv::openForm<ReportDialog>(dialog, inv::ShowAs::Separate);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Second Report"));
        QVERIFY(!dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
        // Set directly, with no new opening: the hidden picker has to come back at once.
        dialog->setVariantName(QStringLiteral("first"));
        QVERIFY(dialog->picker(QStringLiteral("dtpReportDate"))->isVisible());
        dialog->close();
    }

    // The OK road without a window: what each variant opens for a request.
    void okRoad_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("exportName");  // empty: no export offered
        const QString feb = QStringLiteral("02/01/2024 to 02/29/2024");
        const QString list = QStringLiteral("Master Inventory List");
        const QString sheet = QStringLiteral("Physical Inventory");
        // A row runs from the options to the template, its parameters in order, the caption and
        // the export name. Location 19 has a posted mark and prints "POSTED", while location 20
        // has none and prints an empty text. In the two filtered rows the fourth and fifth values
        // are the flags for excluding zero and for negative only, 1 and 0 and then 0 and 1. The
        // unit row shows " 2 " trimmed to "2" and the supplier code left unused.
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "plain list") << QStringLiteral("byLocation") << QStringLiteral("19") << QVariantMap{} << QStringLiteral("") << QStringLiteral("rptMasterInvList")
                << QStringList{feb, "PHARMACY WAREHOUSE", "POSTED"} << list << QStringLiteral("rptMasterInvList");
            testdb::newEngineRow(e, "by supplier") << QStringLiteral("byLocation") << QStringLiteral("20") << QVariantMap{{"chkBySupplier", true}} << QStringLiteral("")
                << QStringLiteral("rptMasterInvList_Supplier") << QStringList{feb, "MAIN PHARMACY", ""} << list
                << QStringLiteral("rptMasterInvList_Supplier");
            testdb::newEngineRow(e, "by supplier over an option") << QStringLiteral("byLocation") << QStringLiteral("19")
                << QVariantMap{{"chkBySupplier", true}, {"optExZero", true}} << QStringLiteral("") << QStringLiteral("rptMasterInvList_Supplier")
                << QStringList{feb, "PHARMACY WAREHOUSE", "POSTED"} << list << QStringLiteral("rptMasterInvList_Supplier");
            testdb::newEngineRow(e, "exclude zero") << QStringLiteral("byLocation") << QStringLiteral("19") << QVariantMap{{"optExZero", true}} << QStringLiteral("")
                << QStringLiteral("rptMasterInvList_Filtered")
                << QStringList{"19", "2024/02/01", "2024/03/01", "1", "0", "GENERAL HOSPITAL", feb, "PHARMACY WAREHOUSE", "POSTED"}
                << list << QStringLiteral("rptMasterInvList_Filtered");
            testdb::newEngineRow(e, "negative only") << QStringLiteral("byLocation") << QStringLiteral("19") << QVariantMap{{"optNegQty", true}} << QStringLiteral("")
                << QStringLiteral("rptMasterInvList_Filtered")
                << QStringList{"19", "2024/02/01", "2024/03/01", "0", "1", "GENERAL HOSPITAL", feb, "PHARMACY WAREHOUSE", "POSTED"}
                << list << QStringLiteral("rptMasterInvList_Filtered");
            testdb::newEngineRow(e, "special areas") << QStringLiteral("byLocation") << QStringLiteral("19") << QVariantMap{{"chkSpecialAreas", true}}
                << QStringLiteral("") << QStringLiteral("rptMasterInvList") << QStringList{feb, "Pharmacy Special Areas", ""} << list << QStringLiteral("rptMasterInvList");
            testdb::newEngineRow(e, "formulary month") << QStringLiteral("formularyMonth") << QStringLiteral("19") << QVariantMap{} << QStringLiteral("")
                << QStringLiteral("rptMasterInvList_Formulary") << QStringList{feb, "PHARMACY WAREHOUSE"} << list << QStringLiteral("");
            testdb::newEngineRow(e, "formulary range") << QStringLiteral("formularyRange") << QStringLiteral("19") << QVariantMap{} << QStringLiteral("")
                << QStringLiteral("rptMasterInvList_Formulary") << QStringList{"02/01/2024 to 02/17/2024", "PHARMACY WAREHOUSE"}
                << list << QStringLiteral("");
            testdb::newEngineRow(e, "count sheet at once") << QStringLiteral("newFormat") << QStringLiteral("19") << QVariantMap{{"chkSupplier", true}}
                << QStringLiteral("") << QStringLiteral("rptPhysicalCountSupplier") << QStringList{"19", " ", "GENERAL HOSPITAL", "1 MAIN STREET", "0"}
                << sheet << QStringLiteral("rptPhysicalCountSupplier");
            testdb::newEngineRow(e, "count sheet by unit, negative") << QStringLiteral("newFormat") << QStringLiteral("19")
                << QVariantMap{{"chkUOM", true}, {"txtUOMCode", " 2 "}, {"txtSupplierCode", "1"}, {"chkNegative", true}}
                << QStringLiteral("") << QStringLiteral("rptPhysicalCountByUOM") << QStringList{"19", "GENERAL HOSPITAL", "1 MAIN STREET", "2", "1"}
                << sheet << QStringLiteral("rptPhysicalCountByUOM");
            testdb::newEngineRow(e, "count sheet by name, at KRTA") << QStringLiteral("newFormat") << QStringLiteral("19")
                << QVariantMap{{"OptNone", true}, {"chkNegative", true}} << QStringLiteral("KRTA") << QStringLiteral("rptPhysicalCountNone")
                << QStringList{"19", "", "GENERAL HOSPITAL", "1 MAIN STREET", "1"} << sheet << QStringLiteral("");
            testdb::newEngineRow(e, "count sheet by formulary") << QStringLiteral("newFormat") << QStringLiteral("19")
                << QVariantMap{{"chkFormulary", true}} << QStringLiteral("") << QStringLiteral("rptPhysicalCount_Formulary")
                << QStringList{"2024-02-17", "19", "0"} << sheet << QStringLiteral("rptPhysicalCount_Formulary");
        }
    }
    // Runs the request through runReport() and checks every outcome of it: the dialog closed, the
    // current report and its parameters, one viewer call, and the export question where a name is
    // expected. At the end the report is filled, because a right name and right parameters do not
    // prove that the template's queries run on this engine.
    void okRoad()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // The mark ends on 02/28 although the reported February ends on 02/29, and rows for
        // location 19 still expect "POSTED": the mark need not end on the period's last day.
        testdb::insertRow(db, "tbInvPostedMasterInventoryList",
                          {{"LocationID", "19"}, {"StartDate", QDate(2024, 2, 1)}, {"EndDate", QDate(2024, 2, 28)}});
        QFETCH(QString, location);
        QFETCH(QVariantMap, options);
        QFETCH(QString, site);
        QFETCH(QString, variant);
        QFETCH(QString, report);
        QFETCH(QStringList, values);
        QFETCH(QString, caption);
        QFETCH(QString, exportName);
        const QString name = db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"),
                                       {location}).toString();
        const QDate picked(2024, 2, 17);
        const ReportRequest request = requestAt(location, name,
            {{"dtpPeriod_0", picked}, {"dtpPeriod_1", picked}, {"dtpReportDate", QDate(2024, 2, 1)},
             {"dtpEndDate", picked}}, options, site);
        // The formulary dialogs' month picker holds the 1st; the count sheet's the 17th.
        ReportRequest asked = request;
        // The range variant keeps 02/01 as its start and takes dtpEndDate as its end, giving
        // "02/01/2024 to 02/17/2024". The other two get the 17th, from which the formulary month
        // must still make the whole of February.
        if (variant == QLatin1String("newFormat"))
            asked.dates.insert(QStringLiteral("dtpReportDate"), picked);
        else if (variant == QLatin1String("formularyMonth"))
            asked.dates.insert(QStringLiteral("dtpReportDate"), picked);

        // Answers No to the export question, so the question is noted but no workbook is written.
        testdb::MessageLog messages(QMessageBox::No);
        bool closed = false;
        const ReportVariant v = variantNamed(variant);
        const Outcome outcome = runReport(v, asked, [&] { closed = true; });
        // On a failure the messages shown to the user are the best account of the cause, so they
        // become the test's message.
        QVERIFY2(outcome == Outcome::Shown, qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY(closed);
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).completeBaseName(), report);
        QCOMPARE(parameterTexts(*modInventory::CurrentReport), values);
        QCOMPARE(viewers.size(), 1);
        QVERIFY(viewers.first().tree);
        QCOMPARE(viewers.first().caption, caption);
        // Compares the whole list, so an unexpected message fails the row just as a missing
        // question does.
        QCOMPARE(messages.texts(), exportName.isEmpty() ? QStringList{} : QStringList{"Do you wish to export the report?"});
        if (!exportName.isEmpty()) {
            QCOMPARE(v.exportBaseFor(asked), exportName);
            QCOMPARE(messages.shown.first().title, QStringLiteral("Export Report to Disk"));
            QCOMPARE(messages.shown.first().buttons, QMessageBox::Yes | QMessageBox::No);
        }
        // The template fills on this database.
        QVERIFY(modInventory::CurrentReport->fill(db));
    }

    // A refused check, a failing fill, a missing template and a failing
    // viewer: the text shown, no report opened, the session's rows kept.
    void failures_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("failure");
        // The enum travels as an int so that it needs no registration as test data.
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("viewerCalls");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "period refused") << QStringLiteral("period") << int(Outcome::Refused) << QStringLiteral("Invalid Report Period...") << 0;
            testdb::newEngineRow(e, "fill fails") << QStringLiteral("fill") << int(Outcome::Failed) << QStringLiteral("THE FILL BROKE") << 0;
            // The message is left empty because its full wording is not compared; the test only
            // looks for the template's name in it.
            testdb::newEngineRow(e, "template missing") << QStringLiteral("template") << int(Outcome::Failed) << QStringLiteral("") << 0;
            testdb::newEngineRow(e, "viewer fails") << QStringLiteral("viewer") << int(Outcome::Failed) << QStringLiteral("NO VIEWER") << 1;
        }
    }
    // Puts one fault into a variant that otherwise works and checks what is left behind. Whatever
    // the fault, the dialog stays open, no current report is kept and the wait cursor is gone.
    void failures()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(QString, failure);
        QFETCH(int, outcome);
        QFETCH(int, viewerCalls);
        QFETCH(QString, message);
        const QDate feb(2024, 2, 1);
        // Stands for the report run before. It is filled for location 20, which gives 2 rows,
        // while the request below is for location 19, whose fill gives 3, so a refill that should
        // not have happened changes the count.
        fillMasterList(db, inv::report::sessionKey(), QStringLiteral("20"), feb, QDate(2024, 3, 1));
        const int rowsBefore = sessionRows(db);
        QCOMPARE(rowsBefore, 2);

        ReportVariant v = masterListVariant();
        QDate last = feb;
        // 01/31 lies before the start of 02/01, so the period check refuses the request before any
        // row is touched.
        if (failure == QLatin1String("period"))
            last = QDate(2024, 1, 31);
        // Deletes the session's rows and then throws. The count can be 2 again afterwards only if
        // the fill runs in a transaction that is rolled back.
        if (failure == QLatin1String("fill"))
            v.fill = [](inv::Db &fdb, const QString &session, const ReportRequest &) {
                fdb.exec(QStringLiteral("DELETE FROM tbInvRptMasterInvList WHERE SessionKey = ?"), {session});
                throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("test"), QStringLiteral("THE FILL BROKE"));
            };
        if (failure == QLatin1String("template"))
            v.chooseReport = [](const ReportRequest &) { return QStringLiteral("rptNoSuchList.rpt"); };
        // Notes the call and then throws, so this row shows that a failure after a good fill and a
        // good template is still reported and leaves no current report.
        if (failure == QLatin1String("viewer"))
            setViewerOpener([this](bool tree, const QString &caption) {
                viewers.append({tree, caption});
                throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("test"), QStringLiteral("NO VIEWER"));
            });
        // The posted mark of another location must not matter.
        const ReportRequest request = requestAt("19", "PHARMACY WAREHOUSE", {{"dtpPeriod_0", feb}, {"dtpPeriod_1", last}}, {});
        testdb::MessageLog messages(QMessageBox::No);
        bool closed = false;
        QCOMPARE(int(runReport(v, request, [&] { closed = true; })), outcome);
        QCOMPARE(viewers.size(), viewerCalls);
        QVERIFY(!closed);
        QVERIFY(!modInventory::CurrentReport);
        // An override cursor left set would keep the whole application showing a wait cursor after
        // the message.
        QVERIFY(!QGuiApplication::overrideCursor());
        QVERIFY(!messages.texts().isEmpty());
        if (!message.isEmpty())
            QCOMPARE(messages.texts().last(), message);
        if (failure == QLatin1String("template"))
            QVERIFY2(messages.texts().last().contains(QLatin1String("rptNoSuchList")), qPrintable(messages.texts().last()));
        // A refused or failed fill leaves the rows of the last report.
        if (failure == QLatin1String("period") || failure == QLatin1String("fill"))
            QCOMPARE(sessionRows(db), rowsBefore);
    }

    // A fill writes work rows only: on PostgreSQL its commit does not wait
    // for the disk, and the session's setting is as before afterwards.
    void fillsCommitWithoutWaitingForTheDisk_data() { testdb::addEngineRows(); }
    // Looks at the setting from inside the fill and again after the report. With
    // synchronous_commit off a commit returns before its log record is on disk, so a server crash
    // may lose the last commits; work rows can be made again, but later postings on the same
    // connection must not inherit that, hence the second look.
    void fillsCommitWithoutWaitingForTheDisk()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        const bool server = db.engine() == inv::Engine::PostgreSQL;
        // SHOW synchronous_commit is PostgreSQL's own statement, so it is asked only when server
        // is true.
        const auto setting = [](inv::Db &on) { return on.scalar(QStringLiteral("SHOW synchronous_commit")).toString(); };
        ReportVariant v = masterListVariant();
        QString during;
        // The variant's own fill is copied into the lambda before the assignment replaces it.
        // Calling v.fill from inside would call the lambda again without end.
        v.fill = [&, fill = v.fill](inv::Db &fdb, const QString &session, const ReportRequest &r) {
            if (server)
                during = setting(fdb);
            fill(fdb, session, r);
        };
        const QDate feb(2024, 2, 1);
        const ReportRequest request = requestAt("19", "PHARMACY WAREHOUSE", {{"dtpPeriod_0", feb}, {"dtpPeriod_1", feb}}, {});
        testdb::MessageLog messages(QMessageBox::No);
        QCOMPARE(int(runReport(v, request, [] {})), int(Outcome::Shown));
        // The wrapped fill has to do its real work as well: February at location 19 gives 3 rows.
        QCOMPARE(sessionRows(db), 3);
        if (server) {
            QCOMPARE(during, QStringLiteral("off"));
            // Asked on the application's own connection, the one the next piece of work will use.
            QCOMPARE(setting(modInventory::Conn()), QStringLiteral("on"));
        }
    }

    // Yes writes the workbook under USERPROFILE's "My Documents", made when
    // missing, named by the template and the clock; No writes nothing.
    void exportAnswer_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "Yes") << true;
            testdb::newEngineRow(e, "No") << false;
        }
    }
    // USERPROFILE is pointed at a temporary folder, so the workbook lands there and goes with it.
    // Both answers open the report; only Yes makes the folder and the file.
    void exportAnswer()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(bool, yes);
        QTemporaryDir profile;
        const QByteArray saved = qgetenv("USERPROFILE");
        qputenv("USERPROFILE", profile.path().toLocal8Bit());
        // Restores the variable on every way out, including the early return for No. Declared
        // after profile, it runs before the temporary folder is removed.
        const auto restore = qScopeGuard([&] { qputenv("USERPROFILE", saved); });

        const QDate feb(2024, 2, 1);
        const ReportRequest request = requestAt("19", "PHARMACY WAREHOUSE", {{"dtpPeriod_0", feb}, {"dtpPeriod_1", feb}}, {});
        testdb::MessageLog messages(yes ? QMessageBox::Yes : QMessageBox::No);
        QCOMPARE(runReport(masterListVariant(), request), Outcome::Shown);
        QCOMPARE(viewers.size(), 1);
        const QString path = QDir(profile.path()).filePath(QStringLiteral("My Documents/rptMasterInvList.2024.05.17.14.03.09.xlsx"));
        // exportPath() must be asked while USERPROFILE still points at the temporary folder, as
        // the path is built from it.
        QCOMPARE(exportPath(QStringLiteral("rptMasterInvList"), FixedClock), path);
        if (!yes) {
            QCOMPARE(messages.texts(), QStringList{"Do you wish to export the report?"});
            // Looks for the folder and not just the file: answering No must not even create "My
            // Documents".
            QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
            return;
        }
        QCOMPARE(messages.texts(), (QStringList{"Do you wish to export the report?", "Report was successfully exported to " + path}));
        QCOMPARE(messages.shown.last().title, QStringLiteral("Information"));
        QCOMPARE(messages.shown.last().icon, QMessageBox::Information);
        const QStringList lines = workbook::lines(path);
        // value(0) gives an empty text when no line matches, so the next check fails with the
        // whole sheet printed instead of reading past the end of a list.
        const QString amoxicillin = lines.filter(QStringLiteral("AMOXICILLIN")).value(0);
        // The bars on both sides make this a cell that holds exactly 31; a 131 or 310 would not
        // do.
        QVERIFY2(amoxicillin.contains(QLatin1String("| 31 |")), qPrintable(lines.join(QLatin1Char('\n'))));
        QVERIFY(!lines.filter(QStringLiteral("02/01/2024 to 02/29/2024")).isEmpty());
    }

    // Each report item names a registered dialog that knows its variant and
    // the controls that variant sets.
    void menuVariants()
    {
        const QStringList dialogs{"frmMasterInvList", "frmMasterInvListFormulary", "frmMasterInvListForDate",
                                  "frmMasterInvListDate"};
        QStringList seen;
        for (const maincommands::Command &c : maincommands::commands()) {
            if (c.variant.isEmpty())
                continue;
            // The variant must be the first property of the command, and must carry the same name
            // as the command's own variant field, so the two cannot drift apart.
            QCOMPARE(c.properties.first().name, QStringLiteral("Variant"));
            QCOMPARE(c.properties.first().value.toString(), c.variant);
            if (!inv::formExists(c.screen))
                continue;  // a dialog of a later step
            // qobject_cast gives null for a form that is not a report dialog, so a menu item
            // pointing at the wrong kind of screen fails with the screen's name.
            auto *dialog = qobject_cast<ReportDialog *>(inv::form(c.screen));
            QVERIFY2(dialog, qPrintable(c.screen));
            QVERIFY2(dialog->knowsVariant(c.variant), qPrintable(c.item));
            dialog->setVariantName(c.variant);
            // Controls are found by object name, so a misspelt one in a variant's shown or hidden
            // list would otherwise go unnoticed and leave the control as it was.
            for (const QString &control : dialog->variant().shown + dialog->variant().hidden)
                QVERIFY2(dialog->findChild<QWidget *>(control), qPrintable(c.screen + QLatin1Char(' ') + control));
            seen << c.screen;
        }
        // The loop passes over screens that are not registered, so a dialog missing from the
        // registry would simply be skipped. Asking for these four by name turns that into a
        // failure.
        for (const QString &d : dialogs)
            QVERIFY2(seen.contains(d), qPrintable(d));
    }
};

// The generated code is included here for the same reason as in any test whose Q_OBJECT class
// lives in a .cpp file: without it the slots cannot be found or run.
INV_TEST_MAIN(TestReportFrame)
#include "tst_reportframe.moc"
