// The stock transfer list as the pharmacist works it: which pending
// transfers it lists and what it enables, the delete and its refusals, the
// MRIS it prints, the poll and blink of "&Inventory Request", and the main
// road through the menu, twice in one run.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/refusal.h"
#include "common/reporttexts.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"
#include "stock/frmProcessRequest.h"
#include "stock/frmWithdrawHeader.h"
#include "stock/mris.h"
#include "stock/transferprompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace inv;
using hospitalday::click;
using hospitalday::clickCell;

namespace {

// Stands in for the transfer entry: keeps what it was opened with and, when
// told to, saves as the entry does (a new pending document, the reload).
class FakeTransferEntry : public inv::Form {
public:
    // Static, because the factory makes a new entry for each opening and the tests read the record
    // after that entry has closed. One pair is added per showing: request number, then record
    // number.
    static inline QList<QPair<QString, double>> openings;
    // Null means the entry closes without saving. Set it only around the opening that should save,
    // since every showing while it is set writes record 50 again.
    static inline inv::Db *saveInto = nullptr;

protected:
    void showEvent(QShowEvent *e) override
    {
        inv::Form::showEvent(e);
        // The properties are read at show time, so the opener must set them before showing the
        // form. An unset property reads as "" or 0.0, and the pair {"", 0.0} is how the tests
        // recognise a blank new document.
        openings << qMakePair(property("RequestNumber").toString(), property("RecordNumber").toDouble());
        if (saveInto) {
            transferfixture::header(*saveInto, 50, "10", "21", "WD-0050", {{"B2", 1, 1.25}});
            // Tells the list that its rows are out of date, so that WD-0050 shows up once the
            // entry has closed.
            modInventory::ReloadHeaderList = true;
        }
        // The accept waits for the event loop: called directly here it would close the dialog in
        // the middle of being shown. Without it nothing would close the entry, and a test that
        // opened it modally would hang.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Clears the statics, which outlast a test row, and then registers the fake under the entry's form
// name, so that whatever opens "frmTransferInOut" gets it.
void useFakeEntry()
{
    FakeTransferEntry::openings.clear();
    FakeTransferEntry::saveInto = nullptr;
    inv::registerForm(QStringLiteral("frmTransferInOut"), [] { return new FakeTransferEntry; });
}

// Goes through the menu command as the user does, then looks the form up by name. A form that
// exists but is not visible counts as not opened and gives null.
frmWithdrawHeader *openList(frmInvMain &main)
{
    main.RunCommand(QStringLiteral("mnuWithdraw"));
    auto *list = static_cast<frmWithdrawHeader *>(inv::form(QStringLiteral("frmWithdrawHeader")));
    return list && list->isVisible() ? list : nullptr;
}

QStringList listed(const DocumentList *list)
{
    QStringList numbers;
    // A disabled grid is the list's way of showing that it has no documents, so a row it may still
    // hold is not counted.
    if (!list->grid()->isEnabled())
        return numbers;
    // Row 0 is the heading, so the documents start at row 1; column 3 holds the document number.
    for (int r = 1; r < list->grid()->rows(); ++r)
        numbers << list->grid()->text(r, 3);
    return numbers;
}

// The fixture signed in, the main window active and the list opened from its menu item.
struct Desk {
    std::unique_ptr<frmInvMain> main;
    // Null when the sign-in, the main window or the list failed to come up, so each test verifies
    // it before using it.
    frmWithdrawHeader *list = nullptr;
    explicit Desk(Db &db, const QString &access = QStringLiteral("A"))
    {
        transferfixture::seed(db);
        // The order matters: the sign-in comes before the main window, and the && stops at the
        // first step that fails, leaving list null.
        if (transferfixture::signIn(db, access) && (main = mainwindow::openActive()))
            list = openList(*main);
    }
};

// Gives the grid row, counted from 1. In the full list WD-0001 is at index 2 and so in row 3; a
// number not listed gives -1 + 1 = 0, the heading row.
int rowOf(const DocumentList *list, const QString &number) { return int(listed(list).indexOf(number)) + 1; }

int count(Db &db, const QString &table, int record)
{
    // A table name cannot be a bound parameter, so it is put into the text, and callers pass
    // literals only. The record number is bound.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RecordNumber = ?").arg(table), {record}).toInt();
}

QStringList logLines(Db &db)
{
    QStringList lines;
    for (const Row &r : db.query(QStringLiteral("SELECT LogText FROM tbInvUserLog ORDER BY LogID")))
        lines << r.text(0);
    return lines;
}

}  // namespace

// Apart from blinkTick, each test runs once per engine on freshly seeded data. Qt Test calls init
// and cleanup around every data row, also when a check in the row has failed and returned early.
class TestTransferList : public QObject {
    Q_OBJECT

private slots:
    void init() { useFakeEntry(); }
    void cleanup()
    {
        // postHandsTheRecord installs a lambda that holds references to its own locals. It must be
        // replaced before another test runs, or a later Post would call into variables that are
        // gone. The replacement posts nothing and reports false.
        stock::PostTransfer = [](qint32, const std::function<void()> &) { return false; };
        modInventory::ReleaseCurrentReport();
        // printValues sets this to try a site's own print; left in place it would carry over into
        // the next row.
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // What is listed by access, in order, with its totals; what is
    // enabled with rows and without.
    void listTable_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("totals");
        for (const QString &engine : testdb::engines()) {
            // The last total is "" because WD-0005 has a null total, which the test keeps apart
            // from 0.
            testdb::newEngineRow(engine, "every type") << "A" << QStringList{"CS-0001", "WD-0002", "WD-0001", "WD-0005"}
                                                       << QStringList{"100", "5", "30", ""};
            testdb::newEngineRow(engine, "pharmacy type") << "D" << QStringList{"WD-0002", "WD-0001", "WD-0005"}
                                                          << QStringList{"5", "30", ""};
            // Without an access type the list still opens, but with nothing listed and the grid
            // disabled.
            testdb::newEngineRow(engine, "empty access") << "" << QStringList{} << QStringList{};
        }
    }
    void listTable()
    {
        QFETCH(QString, access);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, totals);
        TESTDB_OPEN(db);
        const Desk desk(db, access);
        frmWithdrawHeader *list = desk.list;
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QString("Stock Transfer"));
        QCOMPARE(listed(list), numbers);
        ListGrid *g = list->grid();
        QCOMPARE(g->objectName(), QString("grdHeader"));
        QStringList shownTotals;
        for (int r = 1; r <= numbers.size(); ++r)
            shownTotals << (g->value(r, 7).isNull() ? QString() : QString::number(g->value(r, 7).toDouble()));
        QCOMPARE(shownTotals, totals);
        // Zero width hides these columns, but they still carry data: column 5 is read further down
        // for the source code.
        for (int c : {0, 5, 6})
            QCOMPARE(g->colWidth(c), 0);
        QCOMPARE(inv::twips(g->colWidth(1)), inv::twips(2500));
        QCOMPARE(inv::twips(g->colWidth(3)), inv::twips(1500));
        const bool rows = !numbers.isEmpty();
        QCOMPARE(g->isEnabled(), rows);
        // Buttons 2, 3 and 4 are Print, Post and Delete in the tests below; they work on the
        // current row, so they are off when there is none. The buttons checked after these need no
        // row and stay on.
        for (int i : {1, 2, 3, 4})
            QCOMPARE(list->button(i)->isEnabled(), rows);
        for (int i : {0, 5, 6})
            QVERIFY(list->button(i)->isEnabled());
        QVERIFY(list->findChild<QPushButton *>("cmdRequest")->isEnabled());
        if (rows) {
            // The first row depends on the access: CS-0001 from source 11 for "A", WD-0002 from
            // source 10 for "D".
            QCOMPARE(g->text(1, 5), numbers.first().startsWith("CS") ? QString("11") : QString("10"));
            QCOMPARE(g->text(1, 2), numbers.first().startsWith("CS") ? QString("WARD 3") : QString("EMERGENCY ROOM"));
        }
    }

    // Delete: Yes takes the header, its lines and its pending transfer-code
    // row together; No nothing; a document posted by another workstation
    // since the list was read is refused, and the list reloads; a failing
    // step keeps everything.
    void deleteTable_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("left");  // header, lines, transfer-code rows
        QTest::addColumn<QStringList>("listedAfter");
        const QString sure = QStringLiteral("Are you sure you want to delete this record?");
        for (const QString &engine : testdb::engines()) {
            // Record 1 starts with five rows: one header, two lines and two transfer-code rows.
            // The delete takes the header, both lines and the pending transfer-code row, so 5 - 4
            // = 1 stays.
            testdb::newEngineRow(engine, "yes") << "yes" << QStringList{sure} << 1
                                                << QStringList{"CS-0001", "WD-0002", "WD-0005"};
            testdb::newEngineRow(engine, "no") << "no" << QStringList{sure} << 1 + 2 + 2
                                               << QStringList{"CS-0001", "WD-0002", "WD-0001", "WD-0005"};
            // All five rows stay, yet WD-0001 leaves the list, because the reload after the
            // refusal no longer finds it pending.
            testdb::newEngineRow(engine, "posted meanwhile")
                << "posted" << QStringList{sure, "The selected document has already been posted."} << 1 + 2 + 2
                << QStringList{"CS-0001", "WD-0002", "WD-0005"};
            // The count must still be five: had the header or a transfer-code row gone before the
            // lines failed, the sum would be lower.
            testdb::newEngineRow(engine, "lines refused") << "refused" << QStringList{sure, "lines refused"} << 1 + 2 + 2
                                                          << QStringList{"CS-0001", "WD-0002", "WD-0001", "WD-0005"};
        }
    }
    void deleteTable()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, messages);
        QFETCH(int, left);
        QFETCH(QStringList, listedAfter);
        TESTDB_OPEN(db);
        const Desk desk(db);
        frmWithdrawHeader *list = desk.list;
        QVERIFY(list);
        const int row = rowOf(list, "WD-0001");
        QVERIFY(row > 0);
        clickCell(list->grid(), row, 1);
        // The status changes after the row was picked, so the list on screen still shows the
        // document as pending. Only a fresh look at the database during the delete can notice the
        // posting.
        if (how == "posted")
            db.exec("UPDATE tbInvWithdrawHeader SET Status = 'P' WHERE RecordNumber = 1");  // the test's own connection
        if (how == "refused")
            refusal::refuse(db, "tbInvWithdrawDetails", "DELETE", "lines refused");
        // Answers the message boxes and records them, so it has to be in place before the click
        // that raises the first one.
        testdb::MessageLog log(how == "no" ? QMessageBox::No : QMessageBox::Yes);
        click(list->button(4));
        // Compared before the loop, which would otherwise index past the end of log.shown when a
        // box is missing.
        QCOMPARE(log.shown.size(), messages.size());
        for (int i = 0; i < messages.size(); ++i)
            QVERIFY2(log.shown[i].text.contains(messages[i]), qPrintable(log.shown[i].text));
        QCOMPARE(count(db, "tbInvWithdrawHeader", 1) + count(db, "tbInvWithdrawDetails", 1) + count(db, "tbinvWDItemTransfer", 1),
                 left);
        QCOMPARE(count(db, "tbInvWithdrawDetails", 2), 2);  // the neighbour's lines stay
        QCOMPARE(listed(list), listedAfter);
        // The log line belongs to a completed delete: a No, a refusal or a failed step must leave
        // none.
        QCOMPARE(logLines(db).contains("Click Delete Withdrawal Posting.. Doc#WD-0001"), how == "yes");
    }

    // Print opens the MRIS with the row's source and number, and the
    // user's name where the site prints it.
    void printValues_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("named");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "plain") << "" << false;
            testdb::newEngineRow(engine, "ZEKTI") << "ZEKTI" << true;
        }
    }
    void printValues()
    {
        QFETCH(QString, site);
        QFETCH(bool, named);
        TESTDB_OPEN(db);
        const Desk desk(db);
        frmWithdrawHeader *list = desk.list;
        QVERIFY(list);
        modInventory::ClientName = site;  // after the sign-in, which resets it
        clickCell(list->grid(), rowOf(list, "WD-0002"), 1);
        click(list->button(2));
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("rptMRISReport.rpt"));
        const QString name = modInventory::CurrentUser->Employeename;
        // With an empty name the "plain" and "ZEKTI" rows would expect the same third parameter,
        // and the check below could not tell them apart.
        QVERIFY(!name.isEmpty());
        // The parameters go by position: source, document number, the user's name, and a last one
        // that Print leaves empty.
        QCOMPARE(modInventory::CurrentReport->parameterValue(0).toString(), QString("10"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), QString("WD-0002"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(2).toString(), named ? name : QString());
        QCOMPARE(modInventory::CurrentReport->parameterValue(3).toString(), QString());
        QVERIFY(logLines(db).contains("Click Print Withdrawal Posting.. Doc#WD-0002"));
    }

    // The MRIS of a number shows the documents bearing it on the side
    // asked: an issuance with its correction, not another source's
    // document of the same number; "T" finds by the target.
    void mrisContent_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("target");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("notShown");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "issuance and correction")
                << "10" << "WD-0004" << false << QStringList{"CORRECTION", "AMOXICILLIN 500MG CAP", "PARACETAMOL 500MG TAB", "-4"}
                << QStringList{"GAUZE PAD 4X4", "CSR STORE"};
            // This row and the next differ only in the side asked. Location 21 is the target of
            // WD-0006, so asking for it as the source must find no document.
            testdb::newEngineRow(engine, "by target") << "21" << "WD-0006" << true << QStringList{"GAUZE PAD 4X4", "PHARMACY"}
                                                      << QStringList{"CORRECTION"};
            testdb::newEngineRow(engine, "target number as source") << "21" << "WD-0006" << false << QStringList{}
                                                                    << QStringList{"GAUZE PAD 4X4"};
        }
    }
    void mrisContent()
    {
        QFETCH(QString, location);
        QFETCH(QString, number);
        QFETCH(bool, target);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, notShown);
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        // Opened directly instead of through Print, so that the row can choose number and side.
        // The blanks around the location check that padding does not spoil the match.
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + "/Reports/rptMRISReport.rpt",
                                 stock::mrisParameters(" " + location + " ", number, "DELA CRUZ, ANA",
                                                       target ? stock::MrisSide::Target : stock::MrisSide::Source));
        const auto doc = modInventory::CurrentReport->fill(modInventory::Conn());
        QVERIFY(doc);
        const QString texts = testreport::documentTexts(*doc).join("\n");
        for (const QString &t : shown)
            QVERIFY2(texts.contains(t), qPrintable(t + " missing in\n" + texts));
        for (const QString &t : notShown)
            QVERIFY2(!texts.contains(t), qPrintable(t + " shown in\n" + texts));
        // The title is expected even when no document matches; the name and "Received by" are
        // checked only where one is shown.
        QVERIFY(texts.contains("MRIS"));
        if (!shown.isEmpty())
            QVERIFY(texts.contains("DELA CRUZ, ANA") && texts.contains("Received by"));
        // The issuance and its correction bear the same number and each prints its own heading,
        // hence two.
        if (!target && number == "WD-0004")
            QCOMPARE(texts.count("Document #: WD-0004"), 2);
    }

    // The blink's shades: each to the next, any other colour to the light one.
    void blinkTick_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<int>("next");
        // The four shades form a ring: light, pink, red, dark red and back to light, so four ticks
        // end where they began.
        QTest::newRow("light") << 12632319 << 8421631;
        QTest::newRow("pink") << 8421631 << 255;
        QTest::newRow("red") << 255 << 192;
        QTest::newRow("dark red") << 192 << 12632319;
        // A colour outside the ring must lead back into it, or the blink would be stuck.
        QTest::newRow("unknown") << 0x00FF00 << 12632319;
    }
    void blinkTick()
    {
        QFETCH(int, colour);
        QFETCH(int, next);
        QCOMPARE(frmWithdrawHeader::nextShade(colour), next);
    }

    // The poll: requests pending blink the button; none, or a poll that
    // fails, stop it on the light shade without a word; the timers run
    // at their intervals while the window is open and end with it; a
    // second opening starts light.
    void pollRequests_data() { testdb::addEngineRows(); }
    void pollRequests()
    {
        QCOMPARE(frmWithdrawHeader::RequestPollMs, 20000);
        QCOMPARE(frmWithdrawHeader::BlinkMs, 500);
        TESTDB_OPEN(db);
        const Desk desk(db);
        frmWithdrawHeader *list = desk.list;
        QVERIFY(list);
        QVERIFY(list->pollTimer()->isActive());
        QCOMPARE(list->pollTimer()->interval(), 20000);
        // Less than a second of the 20 has gone, so the timer started with the window. Its own
        // first poll is still far off, which is why the test calls pollRequests itself.
        QVERIFY(list->pollTimer()->remainingTime() > 19000);
        // Opening the list does not poll by itself: the seeded requests are pending, yet the
        // button rests until the first poll.
        QVERIFY(!list->blinking());
        QCOMPARE(list->requestColour(), 12632319);
        testdb::MessageLog log;

        list->pollRequests();
        QVERIFY(list->blinking());
        QCOMPARE(list->findChild<QTimer *>("Timer1")->interval(), 500);
        // Two ticks by hand: 12632319 to 8421631, then 8421631 to 255.
        list->blinkTick();
        list->blinkTick();
        QCOMPARE(list->requestColour(), 255);
        {
            // The override lasts to the end of this block, so the poll after it reaches the real
            // procedure again.
            const ProcedureOverride failing("sp_Inv_ListofWithdrawalRequest", [](Db &, const ProcArgs &) -> Rows {
                throw AppError(AppError::DatabaseErrorNumber, "test", "poll refused");
            });
            // The database error is turned into "no request" here and does not reach the caller.
            QVERIFY(!list->ThereIsRequest());
            list->pollRequests();
        }
        QVERIFY(!list->blinking());
        QCOMPARE(list->requestColour(), 12632319);
        // A failed poll must not end the polling: the next good one starts the blink again.
        list->pollRequests();
        QVERIFY(list->blinking());
        list->blinkTick();
        // Status 'P' takes the requests out of the pending ones; the NULL set further down brings
        // them back.
        db.exec("UPDATE tbInvWithDrawRequest SET Status = 'P'");
        QVERIFY(!list->ThereIsRequest());
        list->pollRequests();
        QVERIFY(!list->blinking());
        QCOMPARE(list->requestColour(), 12632319);
        // Covers the failed poll too: a message box every 20 seconds would get in the user's way.
        QVERIFY(log.shown.isEmpty());

        db.exec("UPDATE tbInvWithDrawRequest SET Status = NULL");
        list->pollRequests();
        // Moves the button off the light shade before closing, so that finding it light after
        // reopening proves a reset.
        list->blinkTick();
        QCOMPARE(list->requestColour(), 8421631);
        list->close();
        QVERIFY(!list->pollTimer()->isActive());
        QVERIFY(!list->blinking());
        // The same form object comes back, so whatever it held when closed has to be reset on
        // opening.
        QVERIFY(openList(*desk.main) == list);
        QCOMPARE(list->requestColour(), 12632319);
        QVERIFY(!list->blinking());
        QVERIFY(list->pollTimer()->isActive());
    }

    // Post hands the row's record number to the posting; a posting done
    // reloads the list, one refused leaves it.
    void postHandsTheRecord_data() { testdb::addEngineRows(); }
    void postHandsTheRecord()
    {
        TESTDB_OPEN(db);
        const Desk desk(db);
        frmWithdrawHeader *list = desk.list;
        QVERIFY(list);
        QList<qint32> handed;
        // False for the first click, as for a refused posting, and true for the second.
        bool posts = false;
        stock::PostTransfer = [&](qint32 record, const std::function<void()> &) {
            handed << record;
            // Plays the real posting's part: the header must be marked as posted, or the reload
            // would list it again.
            if (posts)
                modInventory::Conn().exec("UPDATE tbInvWithdrawHeader SET Status = 'P' WHERE RecordNumber = ?", {record});
            return posts;
        };
        clickCell(list->grid(), rowOf(list, "WD-0001"), 1);
        click(list->button(3));
        QCOMPARE(handed, QList<qint32>{1});
        QCOMPARE(listed(list).size(), 4);
        // Record 7 is WD-0005. Deleted behind the list's back, it serves as a marker: it
        // disappears from the grid only if the list reads the database again.
        db.exec("DELETE FROM tbInvWithdrawHeader WHERE RecordNumber = 7");  // listed until a reload
        posts = true;
        // No new cell click is needed, because the refused posting left the list and its current
        // row as they were.
        click(list->button(3));
        QCOMPARE(handed, (QList<qint32>{1, 1}));
        // WD-0001 is gone because it was posted, WD-0005 because the list was reloaded.
        QCOMPARE(listed(list), (QStringList{"CS-0001", "WD-0002"}));
        // Both clicks are logged, so unlike Delete the Post line is written whether or not the
        // posting goes through.
        QCOMPARE(logLines(db).count("Click Post Withdrawal Posting.. Doc#WD-0001"), 2);
    }

    // The main road, twice in one run: the menu item, Down and Enter into
    // the entry, Print, Delete, the request picker into a new document
    // that saves, Exit; the second opening lists afresh with the button
    // light.
    void asUserTwice_data() { testdb::addEngineRows(); }
    void asUserTwice()
    {
        TESTDB_OPEN(db);
        const Desk desk(db);
        frmWithdrawHeader *list = desk.list;
        QVERIFY(list);
        ListGrid *g = list->grid();
        // The keys below are sent to the grid, and the user can start with them only if the list
        // opens with the focus there.
        QVERIFY(g->hasFocus());
        QCOMPARE(g->text(g->row(), 3), QString("CS-0001"));
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Return);
        // Down moved from CS-0001 to WD-0002, which is record 2. The request number is empty
        // because the document was not made from a request.
        QCOMPARE(FakeTransferEntry::openings, (QList<QPair<QString, double>>{{"", 2.0}}));
        hospitalday::backTo(list);

        hospitalday::altKey(list, Qt::Key_P);
        QVERIFY(modInventory::CurrentReport);
        QCOMPARE(QFileInfo(modInventory::CurrentReport->name()).fileName(), QString("rptMRISReport.rpt"));
        QCOMPARE(modInventory::CurrentReport->parameterValue(1).toString(), QString("WD-0002"));
        // Makes the list the active sub-window again after Print, so that the next Alt key goes to
        // it.
        desk.main->mdiArea()->setActiveSubWindow(list->subWindow());
        hospitalday::backTo(list);

        {
            // Limited to this block, so that its Yes does not answer boxes raised by later steps.
            testdb::MessageLog yes(QMessageBox::Yes);
            clickCell(g, 3, 1);
            hospitalday::altKey(list, Qt::Key_D);
            QCOMPARE(yes.texts(), QStringList{"Are you sure you want to delete this record?"});
        }
        QCOMPARE(listed(list), (QStringList{"CS-0001", "WD-0002", "WD-0005"}));

        list->pollRequests();
        // One tick takes the button off the light shade, which gives the check after the second
        // opening something to prove.
        list->blinkTick();
        QVERIFY(list->requestColour() != 12632319);
        FakeTransferEntry::saveInto = &db;
        auto *picker = static_cast<frmProcessRequest *>(inv::form("frmProcessRequest"));
        {
            // Set up before the click, because the picker is modal: the click does not return
            // until the picker has closed, so the steps inside it must already be waiting.
            const auto processed = testmodal::whenShown(picker, [&] {
                QCOMPARE(picker->grdListing->text(1, 0), QString("R-002"));
                // Row 2 is R-001, not the row the picker starts with, so the details must follow
                // the selection.
                clickCell(picker->grdListing, 2, 1);
                QCOMPARE(picker->grdDetails->text(1, 0), QString("A1"));
                click(picker->cmdProcess);
            });
            click(list->findChild<QPushButton *>("cmdRequest"));
        }
        // The request number is handed on with record 0, meaning a new document filled from the
        // request.
        QCOMPARE(FakeTransferEntry::openings.last(), (QPair<QString, double>{"R-001", 0.0}));
        QCOMPARE(listed(list), (QStringList{"CS-0001", "WD-0002", "WD-0050", "WD-0005"}));
        // Later openings must only close again; a second save would write record 50 twice.
        FakeTransferEntry::saveInto = nullptr;

        hospitalday::backTo(list);
        hospitalday::altKey(list, Qt::Key_X);
        QVERIFY(!list->isVisible());
        // Record 3 is CS-0001. It is removed while the list is closed, so an opening that kept the
        // old rows would still show it.
        db.exec("DELETE FROM tbInvWithdrawHeader WHERE RecordNumber = 3");

        QVERIFY(openList(*desk.main) == list);
        QCOMPARE(listed(list), (QStringList{"WD-0002", "WD-0050", "WD-0005"}));
        QCOMPARE(list->requestColour(), 12632319);
        QVERIFY(!list->blinking());
        QVERIFY(g->hasFocus());
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(FakeTransferEntry::openings.last(), (QPair<QString, double>{"", 2.0}));
        hospitalday::backTo(list);
        // The model counts from 0 without the heading, so row 2 is the third document, WD-0005,
        // which is record 7.
        const QModelIndex third = g->model()->index(2, 1);
        // A real double click begins with a single one, so the row is already current when the
        // double click arrives.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(third).center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(third).center());
        QCOMPARE(FakeTransferEntry::openings.last(), (QPair<QString, double>{"", 7.0}));
        hospitalday::backTo(list);
        hospitalday::altKey(list, Qt::Key_N);
        QCOMPARE(FakeTransferEntry::openings.last(), (QPair<QString, double>{"", 0.0}));
        // Read once at the end, so the lines cover both openings. Only their presence is checked,
        // not their order.
        const QStringList logged = logLines(db);
        for (const char *line : {"Open Withdrawal Posting", "Click Edit Withdrawal Posting.. Doc#WD-0002",
                                    "Click Print Withdrawal Posting.. Doc#WD-0002", "Click Delete Withdrawal Posting.. Doc#WD-0001",
                                    "Click New Withdrawal Posting", "Close Withdrawal Posting"})
            QVERIFY2(logged.contains(line), qPrintable(line));
    }
};

INV_TEST_MAIN(TestTransferList)
#include "tst_transferlist.moc"
