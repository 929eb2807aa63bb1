// The master inventory lists: the fills (what leaves a location in a month,
// its edges, inactive items, items without movements), the special areas
// together, the posted mark's edges, what each template prints, two
// workstations at once, and December in the formulary dialog.

#include "common/testmain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/reportsfixture.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"
#include "reports/frmMasterInvList.h"
#include "reports/frmMasterInvListFormulary.h"
#include "reports/masterlists.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

using namespace reports;

namespace {

// The two constants bound one period with an exclusive end: Mar is the first day outside it. As
// 2024 is a leap year, the last day inside is 29 February, which is the end date the printed
// period text must show.
const QDate Feb(2024, 2, 1);
const QDate Mar(2024, 3, 1);

// "item: quantity out / on hand" for each row of a session, by item.
QStringList masterRows(inv::Db &db, const QString &session)
{
    // The query sorts by item and then location, so the expected lists below can be compared as a
    // whole, in a fixed order.
    QStringList rows;
    for (const inv::Row &r : db.query(QStringLiteral("SELECT LocationID, ItemID, QuantityOut, OnHand FROM tbInvRptMasterInvList "
                                                     "WHERE SessionKey = ? ORDER BY ItemID, LocationID"),
                                      {session})) {
        const QVariant out = r.value(2);
        rows << QStringLiteral("%1 %2: %3 / %4")
                    .arg(r.text(0), r.text(1), out.isNull() ? QStringLiteral("null") : QString::number(out.toDouble()),
                         QString::number(r.value(3).toDouble()));
    }
    return rows;
}

// Both period pickers hold 17 February, a day inside the month, while the tests expect 02/01/2024
// to 02/29/2024. A run that used the picked days as they stand would fail.
ReportRequest febRequest(const QString &location, const QString &name, const QVariantMap &options = {})
{
    ReportRequest r;
    r.locationId = location;
    r.locationName = name;
    r.dates = {{QStringLiteral("dtpPeriod_0"), QDate(2024, 2, 17)}, {QStringLiteral("dtpPeriod_1"), QDate(2024, 2, 17)}};
    for (auto it = options.cbegin(); it != options.cend(); ++it)
        r.options.insert(it.key(), it.value());
    r.hospitalName = modInventory::HospitalName;
    // A fixed time keeps the report's input the same on every run, whatever the machine's clock
    // says.
    r.now = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 9));
    return r;
}

}  // namespace

// Qt Test runs each slot once per row of the _data function with the same name, with init and
// cleanup around every row. A row therefore can't rely on anything an earlier row left in the
// session key.
class TestMasterLists : public QObject {
    Q_OBJECT

private slots:
    // The opener does nothing, so a shown report opens no window. The tests take the report from
    // modInventory::CurrentReport and fill it themselves.
    void init() { setViewerOpener([](bool, const QString &) {}); }
    void cleanup()
    {
        // cleanup also runs after a failed row, so a key such as WS2 never reaches the next test,
        // even when a check returns early.
        inv::report::setSessionKey({});
        reportsfixture::endReportTest();
    }

    // PH + CS + WD - PC - CC of the month's days, the last minute of its
    // last day in and the next month's first minute out; inactive items
    // out; an item without such lines has no quantity out.
    void oneLocation_data() { testdb::addEngineRows(); }
    void oneLocation()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        fillMasterList(db, QStringLiteral("WS1"), QStringLiteral("19"), Feb, Mar);
        // Three cases in one fill: A001 has movements, A002 has none and a negative stock, A003
        // has none and a stock of zero. Neither the negative nor the zero stock keeps an item off
        // the list.
        QCOMPARE(masterRows(db, QStringLiteral("WS1")),
                 (QStringList{"19 A001: 31 / 100", "19 A002: null / -5", "19 A003: null / 0"}));
        // A second fill replaces the session's rows.
        fillMasterList(db, QStringLiteral("WS1"), QStringLiteral("20"), Feb, Mar);
        // Location 20 has only two rows. Had the fill added to the session and not replaced it,
        // the three rows of location 19 would still be here.
        QCOMPARE(masterRows(db, QStringLiteral("WS1")), (QStringList{"20 A001: 7 / 40", "20 A002: null / 30"}));
    }

    // Every special area together, one row per item with an empty location;
    // the procedure replaces the session's rows of the last report.
    void specialAreas_data() { testdb::addEngineRows(); }
    void specialAreas()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // This fill leaves rows of location 19 under WS1, so the comparison below also shows that
        // the procedure clears them.
        fillMasterList(db, QStringLiteral("WS1"), QStringLiteral("19"), Feb, Mar);
        inv::callProcedure(db, QStringLiteral("sp_Inv_ConsolidateSpecialAreas"),
                           {QStringLiteral("02/01/2024"), QStringLiteral("03/01/2024"), QStringLiteral("WS1")});
        // Each expected row begins with a space because masterRows writes the location, here
        // empty, in front of the item.
        QCOMPARE(masterRows(db, QStringLiteral("WS1")),
                 (QStringList{" A001: 5 / 16", " A002: null / 4", " A003: 1 / 2"}));
        // A value the procedure is given is bound, never spliced.
        inv::callProcedure(db, QStringLiteral("sp_Inv_MasterInventoryListFormulary"),
                           {QStringLiteral("02/01/2024"), QStringLiteral("03/01/2024"), QStringLiteral("19' OR '1'='1"),
                            QStringLiteral("WS1")});
        // Bound as a plain value, the text equals no location, so nothing is selected. The empty
        // list also shows that the three special area rows were removed although no new ones took
        // their place.
        QCOMPARE(masterRows(db, QStringLiteral("WS1")), QStringList{});
    }

    // Within the period: on or after its start, ending before its end.
    void postedMark_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("mark");
        for (const QString &e : testdb::engines()) {
            // newEngineRow is given the engine, so the rows stream only the other four columns, in
            // the order they were added.
            testdb::newEngineRow(e, "the whole month") << QStringLiteral("19") << Feb << QDate(2024, 2, 29) << QStringLiteral("POSTED");
            testdb::newEngineRow(e, "a half month") << QStringLiteral("19") << QDate(2024, 2, 15) << QDate(2024, 2, 20) << QStringLiteral("POSTED");
            // The end is exclusive: a posting that ends on 1 March is outside, while one ending on
            // 29 February, as in the first row, is inside.
            testdb::newEngineRow(e, "ending on the period's end") << QStringLiteral("19") << Feb << Mar << QString();
            // One day too early is enough to lose the mark, even though the rest of the posting
            // lies within February.
            testdb::newEngineRow(e, "starting before the period") << QStringLiteral("19") << QDate(2024, 1, 31) << QDate(2024, 2, 28) << QString();
            testdb::newEngineRow(e, "another location's") << QStringLiteral("20") << Feb << QDate(2024, 2, 29) << QString();
        }
    }
    void postedMark()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(QString, location);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, mark);
        testdb::insertRow(db, "tbInvPostedMasterInventoryList", {{"LocationID", location}, {"StartDate", start}, {"EndDate", end}});
        // The question is always about location 19, whatever location the row inserted. The empty
        // expectation matches both a null and an empty string, as QString compares them as equal.
        QCOMPARE(reports::postedMark(db, QStringLiteral("19"), Feb, Mar), mark);
    }

    // What each list prints for the warehouse in February.
    void printed_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariantMap>("options");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("leftOut");
        const QStringList items{"AMOXICILLIN", "PARACETAMOL", "GAUZE"};
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "plain") << QVariantMap{} << items + QStringList{"POSTED", "02/01/2024 to 02/29/2024"}
                                             << QStringList{"OLD SYRUP"};
            // GAUZE has a stock of 0 and drops out, while PARACETAMOL stays with -5: the option
            // removes zero, not everything below one.
            testdb::newEngineRow(e, "exclude zero") << QVariantMap{{"optExZero", true}}
                << QStringList{"AMOXICILLIN", "PARACETAMOL", "02/01/2024 to 02/29/2024"} << QStringList{"GAUZE"};
            testdb::newEngineRow(e, "negative only") << QVariantMap{{"optNegQty", true}} << QStringList{"PARACETAMOL"}
                << QStringList{"AMOXICILLIN", "GAUZE"};
            testdb::newEngineRow(e, "by supplier") << QVariantMap{{"chkBySupplier", true}}
                << items + QStringList{"ALPHA DRUG", "BETA PHARMA", "Subtotal"} << QStringList{"GAMMA MEDICAL"};
            // The posting inserted by the test belongs to location 19, so its mark must not show
            // on the combined list. PARACETAMOL is in neither list, so this row makes no claim
            // about it.
            testdb::newEngineRow(e, "special areas") << QVariantMap{{"chkSpecialAreas", true}}
                << QStringList{"Pharmacy Special Areas", "AMOXICILLIN", "GAUZE"} << QStringList{"POSTED"};
        }
    }
    void printed()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        QFETCH(QVariantMap, options);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, leftOut);
        // The posting runs from 1 to 28 February, inside the period, and must exist before the
        // report runs for the plain row to find its mark.
        testdb::insertRow(db, "tbInvPostedMasterInventoryList",
                          {{"LocationID", "19"}, {"StartDate", Feb}, {"EndDate", QDate(2024, 2, 28)}});
        testdb::MessageLog messages(QMessageBox::No);
        QCOMPARE(runReport(masterListVariant(), febRequest("19", "PHARMACY WAREHOUSE", options)), Outcome::Shown);
        // The texts are joined so that the checks below match parts of a text: a period or a name
        // counts even when it is printed inside a longer line.
        const QString text = testreport::documentTexts(*modInventory::CurrentReport->fill(db)).join(QLatin1Char('\n'));
        for (const QString &p : printed)
            QVERIFY2(text.contains(p), qPrintable(p + QLatin1String(" missing from\n") + text));
        for (const QString &p : leftOut)
            QVERIFY2(!text.contains(p), qPrintable(p + QLatin1String(" printed in\n") + text));
    }

    // The formulary list: items with a generic, under their class.
    void formularyList_data() { testdb::addEngineRows(); }
    void formularyList()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // The session's rows are filled here directly, and the report is then run for the same
        // location and month.
        QVERIFY(MasterInvListFormulary(QStringLiteral("19"), Feb, Mar));
        ReportRequest r = febRequest("19", "PHARMACY WAREHOUSE");
        r.dates.insert(QStringLiteral("dtpReportDate"), Feb);
        QCOMPARE(runReport(formularyMonthVariant(), r), Outcome::Shown);
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        const int anti = int(texts.indexOf(QStringLiteral("ANTI-INFECTIVES")));
        const int analgesics = int(texts.indexOf(QStringLiteral("ANALGESICS")));
        // indexOf gives -1 for a missing text. With analgesics at 0 or more and anti greater than
        // it, both headings must be present, and in alphabetical order.
        QVERIFY2(analgesics >= 0 && anti > analgesics, qPrintable(texts.join(QLatin1Char('|'))));
        // The search starts at the ANTI-INFECTIVES heading, so an AMOXICILLIN printed before it
        // doesn't count; if there is none after it, the -1 fails the check.
        QVERIFY(texts.indexOf(QStringLiteral("AMOXICILLIN"), anti) > anti);
        QVERIFY(!texts.contains(QStringLiteral("GAUZE")));
    }

    // Two workstations printing two locations at once: each report reads
    // its own workstation's rows.
    void twoWorkstations_data() { testdb::addEngineRows(); }
    void twoWorkstations()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        testdb::MessageLog messages(QMessageBox::No);
        inv::report::setSessionKey(QStringLiteral("WS1"));
        QCOMPARE(runReport(masterListVariant(), febRequest("19", "PHARMACY WAREHOUSE")), Outcome::Shown);
        // The next run puts its own report in CurrentReport, so the first one has to be kept here
        // to be filled later.
        const auto first = modInventory::CurrentReport;
        inv::report::setSessionKey(QStringLiteral("WS2"));
        QCOMPARE(runReport(masterListVariant(), febRequest("20", "MAIN PHARMACY")), Outcome::Shown);
        const auto second = modInventory::CurrentReport;

        // Each viewer fills while the other's rows are in the table.
        inv::report::setSessionKey(QStringLiteral("WS1"));
        const QStringList one = testreport::documentTexts(*first->fill(db));
        inv::report::setSessionKey(QStringLiteral("WS2"));
        const QStringList two = testreport::documentTexts(*second->fill(db));
        QVERIFY(one.contains(QStringLiteral("GAUZE")));
        // These lists are not joined, so contains needs a whole text: "31" or "7" within a date or
        // a larger number doesn't match. The figures are A001's quantities out, 31 at location 19
        // and 7 at location 20.
        QVERIFY(one.contains(QStringLiteral("31")));
        QVERIFY(!two.contains(QStringLiteral("GAUZE")));
        QVERIFY(two.contains(QStringLiteral("7")));
        QVERIFY(!two.contains(QStringLiteral("31")));
    }

    // December picked in the formulary dialog: its whole month.
    void decemberInTheFormularyDialog_data() { testdb::addEngineRows(); }
    void decemberInTheFormularyDialog()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        // The two lines lie a minute apart on either side of the year's end. Only the 4 belongs to
        // December; a period that ran too far would give 13.
        reportsfixture::cardLine(db, "19", "A001", "PH", 4, "2024-12-31 23:59:00");
        reportsfixture::cardLine(db, "19", "A001", "PH", 9, "2025-01-01 00:00:00");
        // The clock must be set before the dialog loads, since the picker is expected to start on
        // this day.
        setClock([] { return QDateTime(QDate(2024, 12, 17), QTime(9, 0)); });
        auto *dialog = static_cast<ReportDialog *>(inv::form(QStringLiteral("frmMasterInvListFormulary")));
        dialog->setVariantName(QStringLiteral("formularyMonth"));
        // The comma expression loads the dialog first and then passes it on, so its controls
        // exist, with the variant already named, before it is shown.
        inv::showForm((dialog->ensureLoaded(), dialog), inv::ShowAs::Separate);
        QCOMPARE(dialog->picker(QStringLiteral("dtpReportDate"))->date(), QDate(2024, 12, 17));
        testdb::MessageLog messages;
        dialog->cmdOK->click();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY(!dialog->isVisible());
        // December's exclusive end falls in the next year, 1 January 2025, so this checks that the
        // month is worked out across the year's change and still prints 31 December.
        QCOMPARE(modInventory::CurrentReport->parameterValue(0).toString(), QStringLiteral("12/01/2024 to 12/31/2024"));
        // This test sets no session key of its own, so the rows are looked up under whichever key
        // the report used.
        QCOMPARE(masterRows(db, inv::report::sessionKey()).first(), QStringLiteral("19 A001: 4 / 100"));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below
// the class, where the full definition is known.
INV_TEST_MAIN(TestMasterLists)
#include "tst_masterlists.moc"
