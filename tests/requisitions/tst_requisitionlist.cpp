// The requisition list: which procedure each reload runs, the rows and
// letters the list procedures give, and the window's habits (empty list,
// colours, log lines against record numbers, print).

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/literalsearch.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/kit/listgrid.h"
#include "platform/procedures/procedures.h"
#include "requisitions/frmRIVHeader.h"
#include "requisitions/requisitionlists.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

using namespace inv;
using modInventory::Conn;

namespace {

// The values are the positions that button() and optionClicked() take in the tests below, so their
// order must stay that of the window's buttons.
enum { New, Edit, Print, Post, Delete, Refresh, Exit };

// The user is stored both as owner and as requisitioner. Without approvedBy the column is NULL,
// which the lists count as pending; "D" counts as disapproved, and the tests use "SUP1" for an
// approved one.
void addRequisition(Db &db, int rec, const QString &user, const QString &approvedBy = {})
{
    // The number is padded to five digits, so record 2 becomes 2027-00002 and 70000 becomes
    // 2027-70000. The searches below rely on this form.
    testdb::insertRow(db, "tbInvRIVHeader", {{"RecordNumber", rec}, {"RIVNumber", QString("2027-%1").arg(rec, 5, 10, QChar('0'))},
                                              {"LocationID", "19"}, {"UserID", user}, {"Requisitioner", user},
                                              {"Approvedby", approvedBy.isEmpty() ? QVariant() : approvedBy}});
}

void addLine(Db &db, int rec, int seq, const QString &item, double qty)
{
    testdb::insertRow(db, "tbInvRIVDetails", {{"RecordNumber", rec}, {"SequenceNumber", seq}, {"ItemID", item},
                                              {"Qty", qty}, {"Packing", 10}, {"UnitCost", 2.5}});
}

// Writes an order with a single line, tied to a requisition line by its record and sequence
// numbers. Each call adds a header of its own, so every call within a test needs a new po.
void addOrderLine(Db &db, int po, int rivRec, int rivSeq, const QString &item, double qty, const QString &status = "U")
{
    testdb::insertRow(db, "tbInvPOHeader", {{"RecordNumber", po}, {"PONumber", QString("PO-%1").arg(po)}});
    testdb::insertRow(db, "tbInvPODetails", {{"RecordNumber", po}, {"SequenceNumber", 1}, {"ItemID", item},
                                             {"RIVRecordNumber", rivRec}, {"RIVSequenceNumber", rivSeq},
                                             {"Quantity", qty}, {"Packing", 10}, {"OrderStatus", status}});
}

QList<int> listed(Db &db, const QString &procedure, const Args &args)
{
    QList<int> recs;
    for (const Row &r : callProcedure(db, procedure, args))
        recs << int(r.integer("RecordNumber"));
    // The procedures give the newest first; sorting lets the callers compare which rows came back
    // without regard to their order.
    std::sort(recs.begin(), recs.end());
    return recs;
}

// Closes the next modal window once it is shown and keeps its caption.
void closeNextModal(QString *caption, std::shared_ptr<inv::report::Report> *report)
{
    // Must be called before the click that opens the window, because that click returns only once
    // the window is closed. The timer then fires inside the modal window's own event loop, and
    // sets itself again as long as no modal window is up. Both pointers must stay valid until it
    // has run.
    QTimer::singleShot(0, [caption, report] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            closeNextModal(caption, report);
            return;
        }
        *caption = w->windowTitle();
        *report = modInventory::CurrentReport;   // emptied when the viewer closes
        w->close();
    });
}

}  // namespace

// The tests go from the inside out: the choice of procedure with no database, then the rows the
// procedures return, then the real window over a test database, both as an ordinary site and as
// WUNE.
class TestRequisitionList : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, also after a failed one. The client name and the
    // signed-in user are global, so without it the WUNE site would carry over into the next test.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    void procedureChoice_data()
    {
        QTest::addColumn<bool>("wune");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QStringList>("args");
        const QStringList user{"U1"};
        QTest::newRow("all") << false << false << "" << true << true << false << "sp_Inv_ListRIVHeader" << user;
        QTest::newRow("unprocessed") << false << false << "" << false << true << false << "sp_Inv_ListRIVHeaderUnProcessed" << user;
        // For a search the CLEAR box works the other way round than for the plain list: checked
        // picks the unprocessed search, unchecked the search over all. The quote in the text must
        // reach the arguments unchanged.
        QTest::newRow("search, CLEAR checked") << false << true << "27'0" << true << true << false
                                                << "sp_Inv_ListRIVHeaderUnProcessed_SearchRIV" << QStringList{"U1", "27'0"};
        QTest::newRow("search, CLEAR unchecked") << false << true << "27" << false << true << false
                                                  << "sp_Inv_ListRIVHeader_SearchRIV" << QStringList{"U1", "27"};
        // An empty search text drops the search procedure and its second argument. The full list
        // is expected although CLEAR is unchecked, where the same box without a search gives the
        // unprocessed list.
        QTest::newRow("empty search lists all") << false << true << "" << false << true << false << "sp_Inv_ListRIVHeader" << user;
        // At WUNE the search procedures get a third argument, here an empty string; the other
        // sites pass two.
        QTest::newRow("WUNE search") << true << true << "27" << true << false << true
                                     << "sp_Inv_ListRIVHeaderUnProcessed_SearchRIV" << QStringList{"U1", "27", ""};
        QTest::newRow("WUNE search unchecked") << true << true << "27" << false << true << false
                                               << "sp_Inv_ListRIVHeader_SearchRIV" << QStringList{"U1", "27", ""};
        QTest::newRow("WUNE approved") << true << false << "" << true << true << false << "sp_Inv_ListRIVHeader" << user;
        QTest::newRow("WUNE pending") << true << false << "" << true << false << true << "sp_Inv_ListRIVHeader_Pending" << user;
        QTest::newRow("WUNE neither") << true << false << "" << true << false << false << "sp_Inv_ListRIVHeader_Cancel" << user;
        QTest::newRow("WUNE unprocessed approved") << true << false << "" << false << true << false
                                                   << "sp_Inv_ListRIVHeaderUnProcessed" << user;
        // This procedure has no underscore after sp_Inv, unlike its neighbours. The name is
        // compared letter by letter and called under the same spelling below, so it must not be
        // evened out.
        QTest::newRow("WUNE unprocessed pending") << true << false << "" << false << false << true
                                                  << "sp_InvListRIVHeaderUnProcessed_Pending" << user;
        QTest::newRow("WUNE unprocessed neither") << true << false << "" << false << false << false
                                                  << "sp_Inv_ListRIVHeaderUnProcessed_Cancel" << user;
    }
    void procedureChoice()
    {
        QFETCH(bool, wune);
        QFETCH(bool, searching);
        QFETCH(QString, search);
        QFETCH(bool, clear);
        QFETCH(bool, approved);
        QFETCH(bool, pending);
        QFETCH(QString, procedure);
        QFETCH(QStringList, args);
        // The boxes are handed over by their object names, so the choice can be tested without
        // building a window.
        ListState state{searching, search, {{"chkClear", clear}, {"chkApproved", approved}, {"chkApprovalPending", pending}}};
        const requisitions::RequisitionListCall call = requisitions::chooseRequisitionList(state, wune, "U1");
        QCOMPARE(call.procedure, procedure);
        QCOMPARE(call.args, args);
        // Every name the choice can give here must also be known as a requisition list.
        QVERIFY(requisitions::isRequisitionList(call.procedure));
    }

    // 'B' once a live order line names the requisition; unprocessed while a
    // line is not fully on its linked order lines; pending and disapproved.
    void listProceduresPickTheirRows_data() { testdb::addEngineRows(); }
    void listProceduresPickTheirRows()
    {
        TESTDB_OPEN(db);
        addRequisition(db, 1, "U1");                 // no order
        addLine(db, 1, 1, "00001", 5);
        addRequisition(db, 2, "U1", "SUP1");         // fully ordered
        addLine(db, 2, 1, "00001", 5);
        addOrderLine(db, 10, 2, 1, "00001", 5);
        addRequisition(db, 3, "U1", "D");            // partly ordered, disapproved
        addLine(db, 3, 1, "00001", 5);
        addLine(db, 3, 2, "00002", 5);
        addOrderLine(db, 11, 3, 1, "00001", 5);
        addRequisition(db, 4, "U1");                 // its only order line cancelled
        addLine(db, 4, 1, "00001", 5);
        addOrderLine(db, 12, 4, 1, "00001", 5, "C");
        addRequisition(db, 5, "U2");                 // another user's

        QCOMPARE(listed(db, "sp_Inv_ListRIVHeader", {"U1"}), (QList<int>{1, 2, 3, 4}));
        // Requisition 2 drops out because its 5 are all on order 10. Requisition 3 stays for its
        // second line, which has no order, and 4 stays because a cancelled order line (status "C")
        // does not count.
        QCOMPARE(listed(db, "sp_Inv_ListRIVHeaderUnProcessed", {"U1"}), (QList<int>{1, 3, 4}));
        QCOMPARE(listed(db, "sp_Inv_ListRIVHeader_Pending", {"U1"}), (QList<int>{1, 4}));
        QCOMPARE(listed(db, "sp_InvListRIVHeaderUnProcessed_Pending", {"U1"}), (QList<int>{1, 4}));
        QCOMPARE(listed(db, "sp_Inv_ListRIVHeader_Cancel", {"U1"}), (QList<int>{3}));
        QCOMPARE(listed(db, "sp_Inv_ListRIVHeaderUnProcessed_Cancel", {"U1"}), (QList<int>{3}));
        // Only requisition 2 has 00002 in its number. Requisition 3 has an item 00002, which shows
        // that the search does not look at the lines.
        QCOMPARE(listed(db, "sp_Inv_ListRIVHeader_SearchRIV", {"U1", "00002", ""}), (QList<int>{2}));
        // Every number contains 2027, so the result is the same as that of the unprocessed list
        // without a search.
        QCOMPARE(listed(db, "sp_Inv_ListRIVHeaderUnProcessed_SearchRIV", {"U1", "2027"}), (QList<int>{1, 3, 4}));
        QCOMPARE(listed(db, "sp_Inv_ListRIVHeader_SearchRIV", {"U1", "O'B"}), QList<int>{});  // only text

        const Rows rows = callProcedure(db, "sp_Inv_ListRIVHeader", {"U1"});
        QCOMPARE(rows.first().columnCount(), 11);
        QHash<int, QString> letters, orders;
        for (const Row &r : rows) {
            letters[int(r.integer("RecordNumber"))] = r.text("RIVStatus");
            orders[int(r.integer("RecordNumber"))] = r.text("PO #");
        }
        // One live order line is enough for "B", so requisition 3 has it though only partly
        // ordered; 4 falls back to "A" because its only order line is cancelled.
        QCOMPARE(letters, (QHash<int, QString>{{1, "A"}, {2, "B"}, {3, "B"}, {4, "A"}}));
        QCOMPARE(orders.value(2), QString("PO-10"));
        QCOMPARE(rows.first().number("Total Cost") + 0, 12.5);   // newest first: requisition 4, 5 packs at 2.5
    }

    // The search takes the typed text literally, letter case aside, alike on
    // both engines: no wildcard, no escape, the unprocessed list as well.
    void searchTakesTextLiterally_data() { literalsearch::addRows(); }
    void searchTakesTextLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        TESTDB_OPEN(db);
        literalsearch::addRequisitions(db, 1, "19", "U1");
        // With the search on, the two values of CLEAR lead to the two search procedures, and both
        // must find the same numbers.
        for (const bool clear : {false, true}) {
            const requisitions::RequisitionListCall call =
                requisitions::chooseRequisitionList(ListState{true, text, {{"chkClear", clear}}}, false, "U1");
            // Prepending turns the newest-first rows into ascending order, the order of the
            // expected list. Inside this loop the name hides the helper function listed().
            QStringList listed;
            for (const Row &r : db.query(requisitions::requisitionListSql(call.procedure), requisitions::requisitionListArgs(call)))
                listed.prepend(r.text("RIV #"));   // newest first
            QCOMPARE(listed, found);
        }
    }

    // The values read from other tables: the location's name, the
    // requisitioner's name (or the stored text when no employee has that id),
    // and the number and date of the newest live order, newest first.
    void listValuesFromOtherTables_data() { testdb::addEngineRows(); }
    void listValuesFromOtherTables()
    {
        TESTDB_OPEN(db);
        testdb::insertRow(db, "tbInvLocation", {{"LocationID", "19"}, {"Location", "WARD O'NEIL"}});
        testdb::insertRow(db, "tbInvEmployee", {{"EmployeeID", "E1"}, {"LastName", "CRUZ"}, {"FirstName", "ANA"}});
        addRequisition(db, 1, "U1");
        addRequisition(db, 2, "U1");
        // Only the requisitioner changes; UserID must remain U1, or the list called for U1 would
        // leave the requisition out.
        db.exec("UPDATE tbInvRIVHeader SET Requisitioner = 'E1' WHERE RecordNumber = 2");
        addLine(db, 2, 1, "00001", 5);
        addOrderLine(db, 10, 2, 1, "00001", 5);
        addOrderLine(db, 11, 2, 1, "00001", 5);
        addOrderLine(db, 12, 2, 1, "00001", 5, "C");   // newest, cancelled
        // Only order 11 gets a date, so the number and the date checked below must both come from
        // that same order.
        db.exec("UPDATE tbInvPOHeader SET OrderDate = ? WHERE RecordNumber = 11", {QDateTime(QDate(2027, 2, 3), QTime(9, 0))});

        const Rows rows = callProcedure(db, "sp_Inv_ListRIVHeader", {"U1"});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].integer("RecordNumber"), 2);
        QCOMPARE(rows[0].text("Requesting Dept."), QString("WARD O'NEIL"));
        QCOMPARE(rows[0].text("Requisitioner"), QString("CRUZ, ANA"));
        QCOMPARE(rows[0].text("PO #"), QString("PO-11"));
        QCOMPARE(rows[0].text("PO Date").left(10), QString("2027-02-03"));
        QCOMPARE(rows[1].text("Requisitioner"), QString("U1"));
        QCOMPARE(rows[1].text("PO #"), QString());
        QCOMPARE(rows[1].text("RIVStatus"), QString("A"));
    }

    void windowEmptyColoursLogsAndPrint_data() { testdb::addEngineRows(); }
    void windowEmptyColoursLogsAndPrint()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        modInventory::Rights.isRIVDelete = true;
        // An entry double that keeps what the list set and closes.
        QList<QPair<qint32, int>> opened;
        // The factory keeps a reference to the local list of openings, so it must not be called
        // once this test has returned; the last line of the test replaces it.
        inv::registerForm("frmRIVDetails", [&opened]() -> inv::Form * {
            auto *f = new inv::Form;
            f->setProperty("RecordNumber", 0);
            QTimer *t = new QTimer(f);
            QObject::connect(t, &QTimer::timeout, f, [f, &opened] {
                // The timer fires on each pass of the event loop, also before the list has shown
                // the form. Waiting until it is visible means that the properties are read after
                // the list has set them.
                if (!f->isVisible())
                    return;
                opened << qMakePair(f->property("RecordNumber").toInt(), f->property("Options").toInt());
                f->reject();
            });
            t->start(0);
            return f;
        });
        frmRIVHeader list;
        list.ensureLoaded();
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list, testwait::CeilingMs));
        list.loadList();
        ListGrid *grid = list.grid();
        // rows() counts the heading row, and an empty list still has one blank row, hence 2. The
        // same count with a filled list means one requisition.
        QCOMPARE(grid->rows(), 2);
        QVERIFY(!grid->isEnabled());
        QVERIFY(!list.button(Edit)->isEnabled());
        QVERIFY(!list.button(Print)->isEnabled());
        // Delete stays enabled on an empty list, unlike Edit and Print; the delete right was
        // granted above.
        QVERIFY(list.button(Delete)->isEnabled());
        QVERIFY(!list.check("chkApproved")->isVisible());

        // Cut to 16 bits, 70000 would become 4464, so the openings, the report value and the
        // deletion below would show a lost upper part.
        addRequisition(Conn(), 70000, "U1");        // beyond 16 bits
        addLine(Conn(), 70000, 1, "00001", 2);
        addRequisition(Conn(), 3, "U1");
        addLine(Conn(), 3, 1, "00001", 2);
        addOrderLine(Conn(), 10, 3, 1, "00001", 2);
        Conn().exec("UPDATE tbInvRIVHeader SET RIVDate = ? WHERE RecordNumber = 70000", {QDateTime(QDate(2027, 3, 4), QTime(14, 5))});
        list.optionClicked(Refresh);
        QCOMPARE(grid->rows(), 3);
        QCOMPARE(grid->text(1, 3), QString("2027-70000"));
        QCOMPARE(grid->shownText(1, 4), QString("03/04/2027"));     // the date without its time
        QCOMPARE(grid->shownText(1, 7), QString("5.00"));           // two packs at 2.50
        // The colour numbers hold red in the lowest byte: 65280 is hex 00FF00, pure green, and
        // 33023 is hex 0080FF, so red 255 and green 128. Row 1 has no order, row 2 has one.
        QCOMPARE(grid->cellBackColor(1, 0), QColor(0, 255, 0));    // 65280
        QCOMPARE(grid->cellBackColor(2, 0), QColor(255, 128, 0));  // 33023
        QCOMPARE(grid->gridModel()->heading(2), QString("Requesting Dept."));
        // An order's number and date show whole in their narrow columns.
        Conn().exec("UPDATE tbInvPOHeader SET PONumber = '2027-00010', OrderDate = ? WHERE RecordNumber = 10",
                    {QDateTime(QDate(2027, 12, 28), QTime(9, 0))});
        list.optionClicked(Refresh);
        QCOMPARE(grid->text(2, 5) + " " + grid->shownText(2, 6), QString("2027-00010 12/28/2027"));
        // The size hint is asked for through QAbstractItemView, where it is public; Qt's table
        // view declares its own override protected.
        for (int col : {5, 6})
            QVERIFY2(grid->columnWidth(col) >= static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(col),
                     qPrintable(grid->shownText(2, col)));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());  // and every column fits the window

        // Edit, Print and Delete all act on the current row, here requisition 70000, which comes
        // first as the newest.
        grid->setCurrentCell(1, 2);
        list.optionClicked(Edit);
        QCOMPARE(opened, (QList<QPair<qint32, int>>{{70000, 2}}));
        list.optionClicked(New);
        // New hands over record number 0 with option 1, Edit the row's record number with option
        // 2.
        QCOMPARE(opened.last(), qMakePair(0, 1));

        // Print: the short template when asked, the record number as its third value.
        list.check("chkShort")->setChecked(true);
        QString caption;
        std::shared_ptr<inv::report::Report> report;
        closeNextModal(&caption, &report);
        list.optionClicked(Print);
        QCOMPARE(caption, QString("Request Invoice Voucher"));
        QVERIFY(report);
        QCOMPARE(QFileInfo(report->name()).fileName(), QString("RIV_Short.rpt"));
        QCOMPARE(report->parameterValue(2).toInt(), 70000);

        {
            testdb::MessageLog yes(QMessageBox::Yes);
            list.optionClicked(Delete);
        }
        QCOMPARE(Conn().scalar("SELECT COUNT(*) FROM tbInvRIVHeader WHERE RecordNumber = 70000").toInt(), 0);
        QCOMPARE(Conn().scalar("SELECT COUNT(*) FROM tbInvRIVDetails WHERE RecordNumber = 70000").toInt(), 0);
        QStringList logs;
        for (const Row &r : Conn().query("SELECT LogText FROM tbInvUserLog WHERE LogText LIKE '%RIV%' OR LogText LIKE '%Requisition%' ORDER BY LogID"))
            logs << r.text("LogText");
        // The lines must come in the order of the clicks. The two Refresh clicks leave no line
        // that the filter finds, and New names no requisition number.
        QCOMPARE(logs, (QStringList{"Open Purchase Requisition", "Click Edit RIV : RIVnumber = 2027-70000", "Click New RIV",
                                    "Click Print RIV : RIVnumber = 2027-70000", "Delete RIV : RIVnumber = 2027-70000"}));
        QCOMPARE(grid->rows(), 2);
        inv::registerForm("frmRIVDetails", {});
    }

    // Site WUNE: the three approval states of the two boxes.
    void wuneApprovalStates_data() { testdb::addEngineRows(); }
    void wuneApprovalStates()
    {
        TESTDB_OPEN(db);
        QVERIFY(signedin::signInTestUser(db));
        // Set before the window is built, since the approval boxes are shown at this site and
        // hidden in the test above.
        modInventory::ClientName = "WUNE";
        addRequisition(Conn(), 1, "U1", "SUP1");
        addRequisition(Conn(), 2, "U1");
        addRequisition(Conn(), 3, "U1", "D");
        frmRIVHeader list;
        list.ensureLoaded();
        list.show();
        list.loadList();
        QCheckBox *approved = list.check("chkApproved"), *pending = list.check("chkApprovalPending");
        QVERIFY(approved->isVisible() && approved->isEnabled() && !pending->isEnabled());
        // Reads the record numbers from column 1, skipping the heading row, and leaves them
        // unsorted so that the newest-first order is checked too.
        auto shown = [&] {
            QList<int> recs;
            for (int r = 1; r < list.grid()->rows(); ++r)
                recs << list.grid()->text(r, 1).toInt();
            return recs;
        };
        // The Approved state lists all three requisitions, the pending and the disapproved one
        // included; the other two states narrow the list.
        QCOMPARE(shown(), (QList<int>{3, 2, 1}));
        // Each click must move both boxes and reload the list by itself, as nothing here calls
        // loadList() again. While one box is checked the other is disabled, so the states can only
        // be walked in this circle.
        approved->click();                          // Approved -> Pending
        QVERIFY(pending->isChecked() && pending->isEnabled() && !approved->isEnabled());
        QCOMPARE(shown(), QList<int>{2});
        pending->click();                           // Pending -> Neither
        QVERIFY(approved->isEnabled() && pending->isEnabled() && !approved->isChecked() && !pending->isChecked());
        QCOMPARE(shown(), QList<int>{3});
        approved->click();                          // Neither -> Approved
        QVERIFY(approved->isChecked() && !pending->isEnabled());
        QCOMPARE(shown(), (QList<int>{3, 2, 1}));
    }
};

INV_TEST_MAIN(TestRequisitionList)
#include "tst_requisitionlist.moc"
