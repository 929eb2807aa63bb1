// The expiring drugs of a location: each source's rows on a fixture with
// expiries before the start, on it, on the end and after it, other
// locations' and pending documents beside them; the values and title each
// template takes; and the dialog opened from its menu items as a user has it.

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
#include "reports/frmExpiringDrugs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

using namespace reports;

namespace {

// Checks three sources of expiring stock (purchases, transfers and the inventory table) and the
// main window's alert against a seeded database on each test engine. seedExpiries puts rows on
// both sides of every limit and marchAtWarehouse builds the matching request. runReport or the
// menu then leaves the opened report in modInventory::CurrentReport, which the tests fill
// themselves to read its texts. No viewer is shown: the opener set in init only notes the caption
// and tree flag, and those two members tell a test whether a report was opened. Signing in comes
// before seeding, because part of the seeding updates rows that must already be there.
const QDate MarchFirst(2024, 3, 1);
const QDate MarchLast(2024, 3, 31);

// Expiries before March, on its first and last day and after it, at the
// warehouse, with a neighbour at the main pharmacy and a pending document.
void seedExpiries(inv::Db &db)
{
    using testdb::insertRow;
    // Only record 1 may print: record 2 differs by its location alone, record 3 by its empty
    // status. All are dated June 2023, so a report that picked by document date instead of expiry
    // would find nothing in March.
    struct Receipt { int record; const char *location, *status; };
    for (const Receipt &r : {Receipt{1, "19", "P"}, Receipt{2, "20", "P"}, Receipt{3, "19", ""}})
        insertRow(db, "tbInvRRHeader", {{"RecordNumber", r.record}, {"SummaryCode", "PU"}, {"RRNumber", QString("RR-%1").arg(r.record)},
                                        {"LocationID", r.location}, {"SupplierID", "1"}, {"Status", r.status},
                                        {"TransDate", QDateTime(QDate(2023, 6, 1), QTime(9, 0))}, {"CorrectionEntry", 0}});
    // The total is for the whole line, and the cost a piece is derived from it: 2 packs of 10 are
    // 20 pieces, and 50 / 20 = 2.50. Packs and packing must not be zero. The two lot numbers
    // inside March sum to 50 + 3 = 53.00, the total expected in sources_data; 29 February is the
    // day just before the period, 2024 being a leap year.
    struct Line { int record; const char *item, *lot; double packs; int packing; QDate expiry; double total; };
    for (const Line &l : {Line{1, "A001", "LOT-ON-START", 2, 10, MarchFirst, 50},
                          Line{1, "A002", "LOT-ON-END", 3, 1, MarchLast, 3},
                          Line{1, "A003", "LOT-AFTER", 1, 1, QDate(2024, 4, 1), 10},
                          Line{1, "A001", "LOT-BEFORE", 1, 1, QDate(2024, 2, 29), 2.5},
                          Line{2, "A001", "LOT-ELSEWHERE", 1, 1, QDate(2024, 3, 10), 2.5},
                          Line{3, "A001", "LOT-PENDING", 1, 1, QDate(2024, 3, 10), 2.5}})
        insertRow(db, "tbInvRRDetails", {{"RecordNumber", l.record}, {"ItemID", l.item}, {"LotNumber", l.lot},
                                         {"Quantity", l.packs}, {"Packing", l.packing}, {"ExpirationDate", l.expiry},
                                         {"TotalNetCost", l.total}, {"NetCost", l.total / (l.packs * l.packing)}});

    // The location asked for is the target, not the source: WD-1 comes into the warehouse and
    // counts, WD-2 leaves it and does not, and WD-3 comes in but is pending.
    struct Transfer { int record; const char *source, *target, *number, *status; };
    for (const Transfer &t : {Transfer{1, "20", "19", "WD-1", "P"}, Transfer{2, "19", "20", "WD-2", "P"},
                              Transfer{3, "20", "19", "WD-3", ""}})
        insertRow(db, "tbInvWithdrawHeader", {{"RecordNumber", t.record}, {"LocationID", t.source}, {"TargetLocationID", t.target},
                                              {"TransNum", t.number}, {"Status", t.status}, {"CorrectionEntry", 0},
                                              {"TransDate", QDateTime(QDate(2024, 1, 5), QTime(9, 0))}});
    // A003 has a line on each transfer and must be missing for a different reason each time:
    // expiry after March on WD-1, wrong direction on WD-2, pending on WD-3. What is left of WD-1
    // is 4 x 2.50 + 6 x 1.00 = 16.00.
    struct TransferLine { int record; const char *item; double quantity, cost; QDate expiry; };
    for (const TransferLine &l : {TransferLine{1, "A001", 4, 2.5, MarchFirst}, TransferLine{1, "A002", 6, 1, MarchLast},
                                  TransferLine{1, "A003", 1, 10, QDate(2024, 4, 1)},
                                  TransferLine{2, "A003", 7, 10, QDate(2024, 3, 5)},
                                  TransferLine{3, "A003", 8, 10, QDate(2024, 3, 5)}})
        insertRow(db, "tbInvWithdrawDetails", {{"RecordNumber", l.record}, {"ItemID", l.item}, {"Quantity", l.quantity},
                                               {"UnitCost", l.cost}, {"ExpiryDate", l.expiry}, {"ForRetail", "N"},
                                               {"isADS", 0}, {"isTrans", 0}});

    // These are updates, not inserts, so the location and item pairs must exist already; a pair
    // that does not would be passed over without an error.
    struct Counted { const char *location, *item; QDate expiry; };
    for (const Counted &c : {Counted{"19", "A001", MarchFirst}, Counted{"19", "A002", QDate(2024, 4, 1)},
                             Counted{"19", "A003", MarchLast}, Counted{"20", "A001", QDate(2024, 3, 10)}})
        db.exec(QStringLiteral("UPDATE tbInvent SET ExpiryDate = ? WHERE LocationID = ? AND ItemID = ?"),
                {c.expiry, QString::fromLatin1(c.location), QString::fromLatin1(c.item)});
}

// Copies HospitalName as it stands at the time of the call, so a test signs in before it builds
// the request.
ReportRequest marchAtWarehouse()
{
    ReportRequest r;
    r.locationId = QStringLiteral("19");
    r.locationName = QStringLiteral("PHARMACY WAREHOUSE");
    // The keys are the names of the dialog's date pickers, the same ones fromTheMenu looks up.
    r.dates = {{QStringLiteral("dpStart"), MarchFirst}, {QStringLiteral("dpEnd"), MarchLast}};
    r.hospitalName = modInventory::HospitalName;
    return r;
}

// The title is both a value handed to two of the templates and the viewer's caption for all three
// sources, with dates as month/day/year.
const QString MarchTitle = QStringLiteral("Expiring Drugs From 03/01/2024 to 03/31/2024");

}  // namespace

class TestExpiringDrugs : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    // Empty means that no report has been opened since init; fromTheMenu relies on this after
    // Escape.
    QString viewerCaption;
    // Starts as true so that the check for false in sources passes only if the opener was really
    // called with false.
    bool viewerTree = true;

private slots:
    // Qt Test runs this before each data row, so a caption left by one row cannot satisfy the
    // next.
    void init()
    {
        viewerCaption.clear();
        viewerTree = true;
        setViewerOpener([this](bool tree, const QString &caption) {
            viewerTree = tree;
            viewerCaption = caption;
        });
    }
    // Runs after a failed row too. The main window goes first, so that it is no longer open when
    // the fixture ends; for tests that opened none, the reset does nothing.
    void cleanup()
    {
        main.reset();
        reportsfixture::endReportTest();
    }

    // Each source's template, values and rows: expiries on the start and on
    // the end are in, before and after are out, as are other locations' and
    // pending documents.
    void sources_data()
    {
        // newEngineRow fills this first column itself, which is why each row below streams six
        // values for seven columns.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("leftOut");
        // The order is part of what is checked, since the lists are compared element by element:
        // start, location, title, location name, end. The inventory template takes only start, end
        // and location, in that order.
        const QVariantList titled{"03/01/2024", "19", MarchTitle, "PHARMACY WAREHOUSE", "03/31/2024"};
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "purchases")
                << QStringLiteral("purchases") << QStringLiteral("rptExpiredDrugs.rpt") << QStringLiteral("Expired from Purchases") << titled
                << QStringList{"LOT-ON-START", "LOT-ON-END", "20", "RR-1", "53.00"}
                << QStringList{"LOT-AFTER", "LOT-BEFORE", "LOT-ELSEWHERE", "LOT-PENDING"};
            testdb::newEngineRow(engine, "transfers")
                << QStringLiteral("transfers") << QStringLiteral("rptExpiredDrugs_Transfers.rpt") << QStringLiteral("Expired from Inventory") << titled
                << QStringList{"AMOXICILLIN", "PARACETAMOL", "WD-1", "MAIN PHARMACY", "16.00"}
                << QStringList{"GAUZE", "WD-2", "WD-3"};
            // A001 expires on 1 March and A003 on 31 March, so both limits are covered; A002
            // expires on 1 April and stays out. The title is not among the values here, yet the
            // viewer's caption still has to be MarchTitle.
            testdb::newEngineRow(engine, "inventory")
                << QStringLiteral("inventory") << QStringLiteral("ExpiredDrugsInvent.rpt") << QStringLiteral("Expired from Inventory")
                << QVariantList{"03/01/2024", "03/31/2024", "19"} << QStringList{"AMOXICILLIN", "GAUZE"}
                << QStringList{"PARACETAMOL"};
        }
    }
    void sources()
    {
        QFETCH(QString, source);
        QFETCH(QString, report);
        QFETCH(QString, caption);
        QFETCH(QVariantList, values);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, leftOut);
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedExpiries(db);
        // A source name other than the first two falls through to the inventory variant, so a new
        // source needs its own branch here.
        const ReportVariant variant = source == QLatin1String("purchases") ? expiringPurchasesVariant()
                                      : source == QLatin1String("transfers") ? expiringTransfersVariant()
                                                                             : expiringInventoryVariant();
        const ReportRequest r = marchAtWarehouse();
        // Template, caption and values are compared before anything is opened, so a wrong
        // parameter shows up as such and not as a missing row. This caption is the dialog's title,
        // not the viewer's.
        QCOMPARE(variant.templateFor(r), report);
        QCOMPARE(variant.caption, caption);
        QCOMPARE(variant.values(r, db), values);

        // Has to exist before runReport so that it catches the messages of that call; their texts
        // become the failure text below.
        testdb::MessageLog messages;
        const Outcome outcome = runReport(variant, r);
        QVERIFY2(outcome == Outcome::Shown, qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(viewerCaption, MarchTitle);
        QVERIFY(!viewerTree);
        // Joining with line breaks allows a search for part of a printed text, while an expected
        // string cannot match across two neighbouring texts.
        const QString text = testreport::documentTexts(*modInventory::CurrentReport->fill(db)).join(QLatin1Char('\n'));
        for (const QString &p : printed)
            QVERIFY2(text.contains(p), qPrintable(p + QLatin1String(" missing from\n") + text));
        for (const QString &p : leftOut)
            QVERIFY2(!text.contains(p), qPrintable(p + QLatin1String(" printed in\n") + text));
    }

    // The period is not checked: a start after the end prints, empty.
    void startAfterEndPasses_data() { testdb::addEngineRows(); }
    void startAfterEndPasses()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ReportRequest r = marchAtWarehouse();
        // The limits are swapped, and the caption below must keep them in the order given, not
        // sorted. No expiries are seeded, as only the outcome, the absence of messages and the
        // caption are compared.
        r.dates = {{QStringLiteral("dpStart"), MarchLast}, {QStringLiteral("dpEnd"), MarchFirst}};
        testdb::MessageLog messages;
        QCOMPARE(runReport(expiringPurchasesVariant(), r), Outcome::Shown);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(viewerCaption, QStringLiteral("Expiring Drugs From 03/31/2024 to 03/01/2024"));
    }

    // The main window's alert of the user's locations: stock on hand that
    // expires within 180 days of today, the 180th included, or has expired;
    // not the 181st day, nothing on hand, an inactive row or a location
    // that is not the user's.
    void alertWindow_data() { testdb::addEngineRows(); }
    void alertWindow()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        const QString user = modInventory::CurrentUser->EmployeeCode;
        // Location 21 is left out on purpose, so its A002 row, due in 10 days, can only be dropped
        // for not being the user's.
        testdb::giveLocations(db, user, {"19", "20"});
        // With stock on hand, the A003 row can be left out only because of its 181 days.
        db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = 3 WHERE LocationID = '19' AND ItemID = 'A003'"));
        // The day comes from the database and not from the test machine, so the rows at 180 and
        // 181 days sit right at the limit even if the two clocks differ.
        const QDate today = db.scalar(QStringLiteral("SELECT {today}")).toDate();
        struct Kept { const char *location, *item; int days; };
        for (const Kept &k : {Kept{"19", "A001", 180}, Kept{"19", "A003", 181}, Kept{"20", "A001", 150},
                              Kept{"20", "A002", -1}, Kept{"19", "A002", 10} /* below zero */,
                              Kept{"19", "A004", 10} /* inactive */, Kept{"21", "A002", 10} /* not the user's */})
            db.exec(QStringLiteral("UPDATE tbInvent SET ExpiryDate = ? WHERE LocationID = ? AND ItemID = ?"),
                    {today.addDays(k.days), QString::fromLatin1(k.location), QString::fromLatin1(k.item)});
        // Opened directly, without a dialog or request: the employee code is the only value the
        // alert takes.
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/ExpiringDrugsAlert.rpt"), {user});
        QStringList rows;
        for (const inv::Row &r : modInventory::CurrentReport->runQuery(db))
            rows << r.text(QStringLiteral("Location")) + QLatin1Char('|') + r.text(QStringLiteral("ItemID")) + QLatin1Char('|')
                        + QString::number(r.number(QStringLiteral("OnHand")));
        // The order counts as well: at the main pharmacy A002, expired yesterday, comes before
        // A001 with 150 days left, so rows do not follow the item code.
        QCOMPARE(rows, (QStringList{"MAIN PHARMACY|A002|30", "MAIN PHARMACY|A001|40", "PHARMACY WAREHOUSE|A001|100"}));
    }

    // From the menu, twice: the first left with Escape after typed dates,
    // the second starting from today with the warehouse, dates typed, OK.
    void fromTheMenu_data() { testdb::addEngineRows(); }
    void fromTheMenu()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        seedExpiries(db);
        // Fixes the day the dialog starts from, so the second opening can be checked against 17
        // March 2024.
        setClock([] { return QDateTime(QDate(2024, 3, 17), QTime(14, 3, 9)); });
        commandrights::hold({"isExpiringDrugs"});
        // Kept in the member, not a local, so that cleanup destroys the window even when a check
        // ends the test early.
        main = mainwindow::openActive();
        QVERIFY(main);
        // The same dialog object serves both menu items, so the pointers to it and its pickers are
        // taken once and used for both openings.
        auto *dialog = static_cast<ReportDialog *>(inv::form(QStringLiteral("frmExpiringDrugs")));
        QDateEdit *start = dialog->picker(QStringLiteral("dpStart"));
        QDateEdit *end = dialog->picker(QStringLiteral("dpEnd"));
        // Month, day and year typed into their sections, as a user keys them.
        const auto typeDate = [](QDateEdit *picker, const QDate &day) {
            picker->setFocus();
            for (const auto &[section, text] :
                 {std::pair{QDateTimeEdit::MonthSection, day.toString(QStringLiteral("MM"))},
                  std::pair{QDateTimeEdit::DaySection, day.toString(QStringLiteral("dd"))},
                  std::pair{QDateTimeEdit::YearSection, day.toString(QStringLiteral("yyyy"))}}) {
                picker->setSelectedSection(section);
                QTest::keyClicks(picker, text);
            }
        };
        testdb::MessageLog messages;
        {
            // Registered before the command runs, because the dialog is modal and its steps have
            // to happen while RunCommand is still waiting. The block keeps the returned object
            // alive until the command is over.
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Expired from Purchases"));
                typeDate(start, QDate(2020, 1, 1));
                // Sent to the widget with the focus, as a real key press would be, so Escape has
                // to work from inside the date field.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
            main->RunCommand(QStringLiteral("mnuExpiredPurchase"));
        }
        QVERIFY(viewerCaption.isEmpty());
        {
            const auto done = testmodal::whenShown(dialog, [&] {
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Expired from Inventory"));
                // The 2020 date typed before Escape must not come back: the start is the clock's
                // day again.
                QCOMPARE(start->date(), QDate(2024, 3, 17));
                QCOMPARE(dialog->cboLocation->currentText(), QStringLiteral("PHARMACY WAREHOUSE"));
                typeDate(start, MarchFirst);
                typeDate(end, MarchLast);
                // Reading both dates back before OK separates a typing problem from a wrong
                // report.
                QCOMPARE(start->date(), MarchFirst);
                QCOMPARE(end->date(), MarchLast);
                QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
            });
            main->RunCommand(QStringLiteral("mnuExpiredTransfers"));
        }
        QVERIFY(!dialog->isVisible());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
        QCOMPARE(viewerCaption, MarchTitle);
        // Here the list is searched for a whole text, not part of one. WD-1 without WD-2 shows
        // that the menu item led to the transfers source for the right location.
        const QStringList texts = testreport::documentTexts(*modInventory::CurrentReport->fill(db));
        QVERIFY(texts.contains(QStringLiteral("WD-1")));
        QVERIFY(!texts.contains(QStringLiteral("WD-2")));
    }
};

INV_TEST_MAIN(TestExpiringDrugs)
#include "tst_expiringdrugs.moc"
