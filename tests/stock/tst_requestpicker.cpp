// The withdrawal request picker as the transfer list opens it: the user's
// pending requests oldest first, the lines of the one clicked, the number
// "&Process" hands back, and the empty answer of "&Cancel", the close box
// and a user without requests.

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/hospitalday.h"
#include "common/mainwindow.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferfixture.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "stock/frmProcessRequest.h"
#include "stock/frmWithdrawHeader.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace inv;
using hospitalday::click;
using hospitalday::clickCell;

namespace {

class EntryStandIn : public inv::Form {
public:
    static inline QStringList requests;

protected:
    void showEvent(QShowEvent *e) override
    {
        inv::Form::showEvent(e);
        requests << property("RequestNumber").toString();
        // Queued, so the accept runs only once control is back in the event loop; accepting here
        // directly would close the dialog while it is still being shown.
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Members initialise in declaration order, so the main window is open before the picker form is
// asked for. When it fails to open, `list` stays null, which is why tests check `desk.list` before
// calling pick().
struct Desk {
    std::unique_ptr<frmInvMain> main = mainwindow::openActive();
    frmWithdrawHeader *list = nullptr;
    frmProcessRequest *picker = static_cast<frmProcessRequest *>(inv::form("frmProcessRequest"));
    Desk()
    {
        if (!main)
            return;
        main->RunCommand("mnuWithdraw");
        list = static_cast<frmWithdrawHeader *>(inv::form("frmWithdrawHeader"));
    }
    // Opens the picker through "&Inventory Request", runs `steps` in it.
    void pick(const std::function<void()> &steps)
    {
        // Hooked up before the click that opens the picker, and kept in a local so that it
        // outlives the click.
        const auto shown = testmodal::whenShown(picker, steps);
        click(list->findChild<QPushButton *>("cmdRequest"));
    }
};

QStringList column(const ListGrid *g, int col)
{
    QStringList cells;
    // Row 0 holds the headings, so grid row r is model line r - 1. With two lines, rows 1 and 2
    // are read and hasLine(2) ends the loop.
    for (int r = 1; g->gridModel()->hasLine(r - 1); ++r)
        cells << g->text(r, col);
    return cells;
}

int newDocumentLogs(Db &db)
{
    return db.scalar("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText = 'Click New Withdrawal Posting'").toInt();
}

}  // namespace

// Qt Test runs init() and cleanup() around every data row, cleanup() even after a failed check, so
// no row inherits a sign-in or noted requests.
class TestRequestPicker : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        EntryStandIn::requests.clear();
        inv::registerForm("frmTransferInOut", [] { return new EntryStandIn; });
    }
    void cleanup() { signedin::signOut(); }

    // No choice opens nothing and logs nothing: no request pending
    // ("&Process" on the disabled, empty list), "&Cancel", the close box.
    void noChoice_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("how");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "none pending") << "none";
            testdb::newEngineRow(engine, "cancel") << "cancel";
            testdb::newEngineRow(engine, "close box") << "close";
        }
    }
    void noChoice()
    {
        QFETCH(QString, how);
        TESTDB_OPEN(db);
        // The seed leaves two requests to list; the "none" row turns every Status to 'P' before
        // the picker opens, which brings the count to 0.
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        if (how == "none")
            db.exec("UPDATE tbInvWithDrawRequest SET Status = 'P'");
        Desk desk;
        QVERIFY(desk.list);
        desk.pick([&] {
            frmProcessRequest *p = desk.picker;
            QCOMPARE(p->windowTitle(), QString("Inventory Request"));
            QCOMPARE(p->grdListing->isEnabled(), how != "none");
            QCOMPARE(column(p->grdListing, 0).size(), how == "none" ? 0 : 2);
            if (how == "none")
                click(p->cmdProcess);
            else if (how == "cancel")
                click(p->cmdCancel);
            else
                p->close();
        });
        QCOMPARE(desk.picker->DocumentNumber, QString());
        QVERIFY(EntryStandIn::requests.isEmpty());
        QCOMPARE(newDocumentLogs(db), 0);
    }

    // The requests of the user's issuing locations, oldest first, with the
    // given widths; the lines only on a click, a request without lines
    // keeping the six headings; "&Process" hands back the current number
    // trimmed, opened twice in one run.
    void requestsAndLines_data() { testdb::addEngineRows(); }
    void requestsAndLines()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        // The two trailing blanks are deliberate: the list shows them as stored, while the number
        // handed back must lose them.
        testdb::insertRow(db, "tbInvWithDrawRequest", {{"DocumentNumber", "R-009  "}, {"RequestDate", QDateTime(QDate(2026, 11, 30), QTime(8, 0))},
                                                       {"LocationID", "11"}, {"TargetLocationID", "20"}});
        QVERIFY(transferfixture::signIn(db));
        Desk desk;
        QVERIFY(desk.list);
        const QStringList headings{"Product Code", "Product Name", "Quantity", "Unit Cost", "Total", "For Retail"};
        desk.pick([&] {
            frmProcessRequest *p = desk.picker;
            ListGrid *requests = p->grdListing, *lines = p->grdDetails;
            QCOMPARE(column(requests, 0), (QStringList{"R-009  ", "R-002", "R-001"}));
            QCOMPARE(column(requests, 2), (QStringList{"WARD 3", "EMERGENCY ROOM", "WARD 3"}));
            QCOMPARE(column(requests, 3), (QStringList{"CSR STORE", "PHARMACY", "PHARMACY"}));
            QCOMPARE(requests->text(0, 1), QString("Request Date"));
            const int widths[6] = {1200, 2000, 2000, 1200, 1200, 2500};
            // Lower bounds only, since a column may be widened to fit its heading; the check on
            // column 1 after the loop pins one exact width.
            for (int c = 0; c < 6; ++c) {
                QVERIFY(inv::twips(requests->colWidth(c)) >= inv::twips(widths[c]));
                QVERIFY(requests->colWidth(c) >= inv::twipsToShow(requests, requests->text(0, c)));
            }
            QCOMPARE(inv::twips(requests->colWidth(1)), inv::twips(2000));
            // An empty grid may have no line or a single blank one; either counts as empty.
            QVERIFY(column(lines, 0).isEmpty() || column(lines, 0) == QStringList{""});  // nothing until a click
            // Row 3 is R-001, the request with two lines. Row 2, clicked next, is R-002, which has
            // none, so the first lines must disappear.
            clickCell(requests, 3, 1);
            QCOMPARE(column(lines, 0), (QStringList{"A1", "B2"}));
            QCOMPARE(column(lines, 1), (QStringList{"AMOXICILLIN 500MG CAP", "PARACETAMOL 500MG TAB"}));
            QCOMPARE(lines->value(2, 4).toDouble(), 3.75);
            QCOMPARE(column(lines, 5), (QStringList{"N", "Y"}));
            clickCell(requests, 2, 1);
            QVERIFY(column(lines, 0).isEmpty() || column(lines, 0) == QStringList{""});
            QCOMPARE(lines->cols(), 6);
            for (int c = 0; c < 6; ++c)
                QCOMPARE(lines->text(0, c), headings[c]);
            // As wide as each heading with its blanks: the name's is the widest.
            QVERIFY(lines->colWidth(1) > 2 * lines->colWidth(4));
            clickCell(requests, 1, 1);
            click(p->cmdProcess);
        });
        QCOMPARE(desk.picker->DocumentNumber, QString("R-009"));
        QCOMPARE(EntryStandIn::requests, QStringList{"R-009"});
        QCOMPARE(newDocumentLogs(db), 1);

        hospitalday::backTo(desk.list);
        // The same picker object opens again, so the number and lines left by the first run must
        // be gone before anything is clicked.
        desk.pick([&] {
            QCOMPARE(desk.picker->DocumentNumber, QString());
            QVERIFY(column(desk.picker->grdDetails, 0).isEmpty() || column(desk.picker->grdDetails, 0) == QStringList{""});
            click(desk.picker->cmdProcess);  // the first request, unclicked
        });
        // Two entries because the list gathers over both openings: R-009 was clicked the first
        // time and is merely the current first row the second time.
        QCOMPARE(EntryStandIn::requests, (QStringList{"R-009", "R-009"}));
    }

    // A failing read of the lines shows the database's text over empty
    // lines; a failing list shows its text and the dialog stays open.
    void failingReads_data() { testdb::addEngineRows(); }
    void failingReads()
    {
        TESTDB_OPEN(db);
        transferfixture::seed(db);
        QVERIFY(transferfixture::signIn(db));
        Desk desk;
        QVERIFY(desk.list);
        testdb::MessageLog log;
        desk.pick([&] {
            frmProcessRequest *p = desk.picker;
            // Without R-009 the list is R-002, R-001, so row 2 is the request with lines. Loading
            // them first lets the later check show that a failed read clears them.
            clickCell(p->grdListing, 2, 1);
            QCOMPARE(column(p->grdDetails, 0).size(), 2);
            {
                // The override is confined to this block, so only the click inside it meets the
                // failure.
                const ProcedureOverride failing("sp_Inv_GetInventoryRequestDetails", [](Db &, const ProcArgs &) -> Rows {
                    throw AppError(AppError::DatabaseErrorNumber, "test", "lines unreadable");
                });
                clickCell(p->grdListing, 1, 1);
            }
            QCOMPARE(log.texts(), QStringList{"lines unreadable"});
            QVERIFY(column(p->grdDetails, 0).isEmpty() || column(p->grdDetails, 0) == QStringList{""});
            QCOMPARE(p->grdDetails->text(0, 5), QString("For Retail"));
            click(p->cmdCancel);
        });
        {
            // In place before pick(), because the list is read as the picker opens.
            const ProcedureOverride failing("sp_Inv_ListofWithdrawalRequest", [](Db &, const ProcArgs &) -> Rows {
                throw AppError(AppError::DatabaseErrorNumber, "test", "requests unreadable");
            });
            desk.pick([&] {
                QVERIFY(desk.picker->isVisible());
                QVERIFY(!desk.picker->grdListing->isEnabled());
                click(desk.picker->cmdProcess);
            });
        }
        // The log spans both openings, so the first message is still in it.
        QCOMPARE(log.texts(), (QStringList{"lines unreadable", "requests unreadable"}));
        QVERIFY(EntryStandIn::requests.isEmpty());
    }
};

// The test class is declared in a .cpp, so its moc file has to be included here for the Q_OBJECT
// code to be built.
INV_TEST_MAIN(TestRequestPicker)
#include "tst_requestpicker.moc"
