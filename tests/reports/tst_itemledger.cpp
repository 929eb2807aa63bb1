// One item's receipts at a location: what "&Print" opens, the rows and
// totals of the template on the ledger fixture, the item box's look-ups,
// and the dialog as a user has it from its menu item.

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
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"
#include "products/searchitem.h"
#include "reports/frmPurchaseLedger_Item.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace reports;

namespace {

// Checks the item purchase ledger from two sides. variants() hands a ready-made request to
// runReport and compares the template's parameters, rows and printed total, with no main window or
// dialog. itemBox() and asUser() open the main window, run its menu command and type into the
// dialog the way a user would. Both sides sign in and seed receipts first, and init() sets the
// clock to this moment, so "today" is 03/17/2024 in the dialog's date boxes.
const QDateTime ItemLedgerNow(QDate(2024, 3, 17), QTime(14, 3, 9));

// Cancels the next item pick list.
[[nodiscard]] testmodal::Steps cancelItemLookup(std::source_location where = std::source_location::current())
{
    QWidget *lookup = inv::form(QStringLiteral("frmItemLookup"));
    // The lambda copies the pointer, so it stays usable after this function returns. The caller
    // keeps the result in a local across the key press that brings the list up.
    return testmodal::whenShown(lookup, [lookup] {
        lookup->findChild<QPushButton *>(QStringLiteral("cmdOptions_0"))->click();
    }, where);
}

}  // namespace

class TestItemLedger : public QObject {
    Q_OBJECT

    std::unique_ptr<frmInvMain> main;
    // Set by openMain() and not deleted here. cleanup() leaves the old value in place, so a test
    // may use it only after its own openMain().
    frmPurchaseLedger_Item *dialog = nullptr;

    // Runs one whole visit to the dialog. The steps have to end by closing it, with Escape or
    // "&Print", because it must be hidden once the menu command returns.
    void openDialog(const std::function<void()> &steps)
    {
        // Has to come before RunCommand: the steps act on the open dialog, and by the time the
        // command returns the dialog is closed again.
        const auto done = testmodal::whenShown(dialog, steps);
        main->RunCommand(QStringLiteral("mnuAllItmems"));
        // A failed check leaves only this helper. The calling test goes on, but is already marked
        // as failed.
        QVERIFY(!dialog->isVisible());
    }

    // Signs in, seeds and grants the right before the window is opened, so all three are in place
    // when it starts. A false result lets the caller's QVERIFY stop the test.
    bool openMain(inv::Db &db)
    {
        if (!reportsfixture::signInWithHospital(db))
            return false;
        ledgerfixture::seedReceipts(db);
        commandrights::hold({"isPSL"});
        main = mainwindow::openActive();
        // The cast is unchecked, so the form of this name must be of this class. A null form stays
        // null and makes the return value false.
        dialog = static_cast<frmPurchaseLedger_Item *>(inv::form(QStringLiteral("frmPurchaseLedger_Item")));
        return main && dialog;
    }

private slots:
    void init()
    {
        setClock([] { return ItemLedgerNow; });
    }
    void cleanup()
    {
        // The window is destroyed before the client name is cleared and the fixture ended, while
        // what it was opened on is still there.
        main.reset();
        modInventory::ClientName.clear();
        reportsfixture::endReportTest();
    }

    // The template, its values (the code trimmed), the viewer and no
    // export at every site; the item's posted receipts at the location over
    // whole days, corrections negative, with their totals.
    void variants_data()
    {
        // newEngineRow fills this column, which is why the rows below stream five values for six
        // columns.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("rrNumbers");
        QTest::addColumn<double>("pieces");
        QTest::addColumn<double>("total");
        for (const QString &e : testdb::engines())
            for (const char *site : {"", "KRTA", "HOB"}) {
                // The blanks around A001 are there to be trimmed. RR-1 stands twice because the
                // list has one entry for a row of the query, not for a receipt.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("amoxicillin at '%1'").arg(site)))
                    << QString::fromLatin1(site) << QStringLiteral(" A001  ") << QStringList{"RR-1", "RR-4", "RR-1"}
                    << 12.0 << 56.0;
                testdb::newEngineRow(e, qPrintable(QStringLiteral("paracetamol, free goods at '%1'").arg(site)))
                    << QString::fromLatin1(site) << QStringLiteral("A002") << QStringList{"RR-1", "RR-3", "RR-4"}
                    << 62.0 << 72.4;
                // The period's end is given as a bare date. Comparing with midnight of 02/29 would
                // lose this receipt, so the row shows that the last day counts to its end.
                testdb::newEngineRow(e, qPrintable(QStringLiteral("gauze on the last day at 23:59 at '%1'").arg(site)))
                    << QString::fromLatin1(site) << QStringLiteral("A003") << QStringList{"RR-2"} << 3.0 << 30.0;
            }
    }
    void variants()
    {
        TESTDB_OPEN(db);
        QVERIFY(reportsfixture::signInWithHospital(db));
        ledgerfixture::seedReceipts(db);
        QFETCH(QString, site);
        QFETCH(QString, code);
        QFETCH(QStringList, rrNumbers);
        QFETCH(double, pieces);
        QFETCH(double, total);
        QList<std::pair<bool, QString>> viewerCalls;
        // Stands in for the viewer window and records its calls, so the comparison below checks
        // their number as well as their arguments.
        setViewerOpener([&](bool tree, const QString &caption) { viewerCalls.append({tree, caption}); });
        ReportRequest request = ledgerfixture::warehouseRequest(site, ItemLedgerNow);
        // The keys are the names of the dialog's own controls; asUser() fetches the same two date
        // pickers by them.
        request.dates.insert(QStringLiteral("dtpPeriod_0"), QDate(2024, 2, 1));
        request.dates.insert(QStringLiteral("dtpPeriod_1"), QDate(2024, 2, 29));
        request.options.insert(QStringLiteral("txtItemCode"), code);
        testdb::MessageLog messages(QMessageBox::Yes);
        bool closed = false;
        QVERIFY2(runReport(itemLedgerVariant(), request, [&] { closed = true; }) == Outcome::Shown,
                 qPrintable(messages.texts().join(QLatin1Char('|'))));
        QVERIFY(closed);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(viewerCalls, (QList<std::pair<bool, QString>>{{true, QStringLiteral("Purchase Subsidiary Ledger")}}));
        // The report that runReport left as the current one. The same object is checked, queried
        // and then filled.
        inv::report::Report &opened = *modInventory::CurrentReport;
        QCOMPARE(QFileInfo(opened.name()).completeBaseName(), QStringLiteral("rptSubsidiaryLedger_All_items"));
        QCOMPARE(ledgerfixture::parameterTexts(opened),
                 (QStringList{code.trimmed(), "2024-02-01", "2024-02-29", "19"}));
        QStringList numbers;
        double piecesFound = 0, net = 0;
        for (const inv::Row &r : opened.runQuery(db)) {
            numbers << r.text(QStringLiteral("RRNumber"));
            piecesFound += r.number(QStringLiteral("Pieces"));
            net += r.number(QStringLiteral("NetAmount"));
        }
        // Order and repeats both count here: RR-1, RR-4, RR-1 does not equal RR-1, RR-1, RR-4.
        QCOMPARE(numbers, rrNumbers);
        QCOMPARE(piecesFound, pieces);
        // Compared in whole hundredths, so 72.4 becomes 7240 and the tiny binary error of adding
        // doubles cannot fail the test.
        QCOMPARE(qRound(net * 100), qRound(total * 100));
        const auto doc = opened.fill(db);
        QVERIFY(doc);
        const QString printed = testreport::documentTexts(*doc).join(QLatin1Char('\n'));
        // Two decimals in English form: 72.4 is looked for as "72.40", anywhere in the printed
        // text.
        QVERIFY2(printed.contains(QLocale(QLocale::English).toString(total, 'f', 2)), qPrintable(printed));
    }

    // The item box: an exact code fills the name unseen; a name that finds
    // nothing shows the list, and the list cancelled then Tab keeps the
    // focus and the text; a failing look-up is shown once and both boxes
    // keep what they held; a cleared box clears the name.
    void itemBox_data() { testdb::addEngineRows(); }
    // The steps share one visit and build on each other: CEFALEXIN, found first, is the name that
    // the cancelled and the failing look-up must leave alone.
    void itemBox()
    {
        TESTDB_OPEN(db);
        QVERIFY(openMain(db));
        testdb::MessageLog messages;
        openDialog([&] {
            QCOMPARE(dialog->cmdOK->text(), QStringLiteral("&Print"));
            dialog->txtItemCode->setFocus();
            QTest::keyClicks(dialog->txtItemCode, QStringLiteral("5001"));
            QTest::mouseClick(dialog->cmdSearch, Qt::LeftButton);
            QCOMPARE(dialog->txtItemName->text(), QStringLiteral("CEFALEXIN"));

            dialog->txtItemCode->setFocus();
            // Selected so that the typing replaces the old code; otherwise the box would hold 5001
            // and ZZ together.
            dialog->txtItemCode->selectAll();
            QTest::keyClicks(dialog->txtItemCode, QStringLiteral("ZZ"));
            {
                // Prepared before Tab, since that key press is what opens the list.
                const auto cancelled = cancelItemLookup();
                QTest::keyClick(dialog->txtItemCode, Qt::Key_Tab);
            }
            // Retries for a while, as the focus may come back only after further events. On
            // failure the message names the widget that has it.
            QTRY_VERIFY2(dialog->txtItemCode->hasFocus(),
                         qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none")));
            QCOMPARE(dialog->txtItemCode->text(), QStringLiteral("ZZ"));
            QCOMPARE(dialog->txtItemName->text(), QStringLiteral("CEFALEXIN"));
            QVERIFY(messages.shown.isEmpty());

            {
                // The item-at-location look-up fails as soon as it has run.
                const QString lookUp = products::searchItemInInventStatement(db);
                // Only the statement with exactly this text is refused; others run as usual.
                inv::setStatementObserver([&lookUp](const QString &sql) {
                    if (sql == lookUp)
                        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("test"),
                                            QStringLiteral("look-up refused"));
                });
                // Takes the observer off at the end of the block, before lookUp, which it refers
                // to, is destroyed.
                const auto observed = qScopeGuard([] { inv::setStatementObserver({}); });
                dialog->txtItemCode->selectAll();
                QTest::keyClicks(dialog->txtItemCode, QStringLiteral("5001"));
                QTest::keyClick(dialog->txtItemCode, Qt::Key_Return);
            }
            // This count is what proves the failure, for a successful look-up of 5001 would leave
            // the same code and name in the boxes.
            QCOMPARE(messages.shown.size(), 1);
            QCOMPARE(dialog->txtItemCode->text(), QStringLiteral("5001"));
            QCOMPARE(dialog->txtItemName->text(), QStringLiteral("CEFALEXIN"));
            // Emptied so that the last check for messages covers only the steps from here on.
            messages.shown.clear();

            dialog->txtItemCode->setFocus();
            dialog->txtItemCode->selectAll();
            QTest::keyClick(dialog->txtItemCode, Qt::Key_Backspace);
            QTest::keyClick(dialog->txtItemCode, Qt::Key_Tab);
            QVERIFY(dialog->txtItemName->text().isEmpty());
            QVERIFY(!dialog->txtItemCode->hasFocus());

            // A name start that one item has is taken unseen too.
            dialog->txtItemCode->setFocus();
            QTest::keyClicks(dialog->txtItemCode, QStringLiteral("gau"));
            QTest::keyClick(dialog->txtItemCode, Qt::Key_Return);
            QCOMPARE(dialog->txtItemCode->text(), QStringLiteral("A003"));
            QCOMPARE(dialog->txtItemName->text(), QStringLiteral("GAUZE"));
            QVERIFY(messages.shown.isEmpty());
            // Sent to whichever widget the look-up left the focus on. It closes the dialog without
            // printing, so no viewer may exist afterwards.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());
    }

    // From "Per Item", twice in one run: the first left with Escape after
    // an item was found; the second clean (today, the default location,
    // empty boxes), a period typed, a name start and Enter, "&Print": the
    // viewer shows that item's receipts.
    void asUser_data() { testdb::addEngineRows(); }
    // Both visits use the same dialog object, so the second one shows that the item found in the
    // first has been cleared.
    void asUser()
    {
        TESTDB_OPEN(db);
        QVERIFY(openMain(db));
        testdb::MessageLog messages;
        QDateEdit *start = dialog->picker(QStringLiteral("dtpPeriod_0"));
        QDateEdit *end = dialog->picker(QStringLiteral("dtpPeriod_1"));
        openDialog([&] {
            // Stock-keeping locations: the main pharmacy is offered.
            QVERIFY(dialog->cboLocation->findText(QStringLiteral("MAIN PHARMACY")) >= 0);
            dialog->txtItemCode->setFocus();
            QTest::keyClicks(dialog->txtItemCode, QStringLiteral("5001"));
            QTest::keyClick(dialog->txtItemCode, Qt::Key_Return);
            QCOMPARE(dialog->txtItemName->text(), QStringLiteral("CEFALEXIN"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
        QVERIFY(main->findChildren<frmReportViewer *>().isEmpty());

        openDialog([&] {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
            QCOMPARE(inv::tag(dialog->cboLocation), QStringLiteral("19"));
            QVERIFY(dialog->txtItemCode->text().isEmpty() && dialog->txtItemName->text().isEmpty());
            QCOMPARE(start->date(), ItemLedgerNow.date());
            QCOMPARE(end->date(), ItemLedgerNow.date());
            start->setFocus();
            start->setCurrentSection(QDateTimeEdit::MonthSection);
            // One step down in the month section turns 03/17 into 02/17; typing 01 over the
            // selected day then gives 02/01. The end date gets the month step only and stays at
            // 02/17.
            QTest::keyClick(start, Qt::Key_Down);
            start->setSelectedSection(QDateTimeEdit::DaySection);
            QTest::keyClicks(start, QStringLiteral("01"));
            end->setFocus();
            end->setCurrentSection(QDateTimeEdit::MonthSection);
            QTest::keyClick(end, Qt::Key_Down);
            dialog->txtItemCode->setFocus();
            QTest::keyClicks(dialog->txtItemCode, QStringLiteral("para"));
            QTest::keyClick(dialog->txtItemCode, Qt::Key_Return);
            QCOMPARE(dialog->txtItemCode->text(), QStringLiteral("A002"));
            QCOMPARE(dialog->txtItemName->text(), QStringLiteral("PARACETAMOL"));
            // Alt+P is the shortcut that the ampersand in "&Print" defines.
            QTest::keyClick(dialog, Qt::Key_P, Qt::AltModifier);
        });
        const auto viewers = main->findChildren<frmReportViewer *>();
        QCOMPARE(viewers.size(), 1);
        QCOMPARE(viewers.first()->windowTitle(), QStringLiteral("Purchase Subsidiary Ledger"));
        // Reads the document the viewer already holds instead of filling the report again, so the
        // check is on what the user sees.
        const QString text = testreport::documentTexts(*viewers.first()->CRViewer1->document()).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QLatin1String("RR-3")) && text.contains(QLatin1String("PARACETAMOL")), qPrintable(text));
        // 02/01 to 02/17: RR-4 of 02/12 in, the total 72.40.
        QVERIFY(text.contains(QLatin1String("72.40")));
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
    }
};

INV_TEST_MAIN(TestItemLedger)
#include "tst_itemledger.moc"
