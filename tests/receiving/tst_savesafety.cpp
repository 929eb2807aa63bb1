// Receiving reports and returns saved while another workstation posts or
// deletes them, returns within what their invoice delivered (two
// workstations at once, pending returns, the posting, the screen's figure),
// and the cells the saves refuse.

#include "app/siteprofile.h"
#include "app/modInventory.h"
#include "common/heldback.h"
#include "common/modal.h"
#include "common/rrfixture.h"
#include "common/signedin.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmReturnToSupplier.h"
#include "receiving/returnsave.h"
#include "receiving/rrlines.h"
#include "receiving/postingprompts.h"
#include "receiving/rrposting.h"
#include "receiving/receiptcolumns.h"
#include "receiving/rrsave.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace inv;
using receiving::PostOutcome;
using receiving::Receipt;
using receiving::Return;
using ReturnColumn = frmReturnToSupplier::Column;
namespace col = receiving::col;

namespace {

// Receipt saves, postings and deletions below all run under this context.
// resaveByAnotherLocationsUser takes the location from its userId to provoke the access refusal;
// returns carry rrfixture::User instead.
const receiving::PostingContext Ctx{QStringLiteral("EMP1"), SiteProfile::of(QStringLiteral("KRTA")).marksOrderLinesBySequence};
const QString Loc = rrfixture::Loc;
// The services add a second line naming item, lot, pieces to return and pieces left; the entry
// screen shows this sentence alone. Tests of the services therefore compare with Limit plus that
// line.
const QString Limit = QStringLiteral("Quantity returned should not be greater than the quantity purchased.");

// The receiving fixture with its balances on the stock card (A and B, 100
// each), and invoice INV-1, posted: A lot L1 10 packs of 10, B lot L2 2
// packs of 10.
void seed(Db &db)
{
    // Balances are set to 0 before the opening cards are written, so that the 100 of each card is
    // the whole of OnHand and verifyBalancesMatchCards can hold the two against each other at the
    // end of a test.
    rrfixture::seed(db);
    db.exec("UPDATE tbInvent SET OnHand = 0");
    for (const char *item : {"A", "B"})
        stockcards::openingBalance(db, Loc, item, 100);
    // The fixture writes the invoice as posted but leaves OnHand alone: tests still start from 100
    // of A and 100 of B. What it does set is the most that can be returned, 10 x 10 = 100 pieces
    // of A and 2 x 10 = 20 of B.
    rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 250.0, "L1", QDate(2028, 6, 30)}, {"B", 2, 10, 40.0, "L2", {}}});
}

// One valid report line as typed text. The quantity is in packs, so "2" with packing "10" is 20
// pieces. The costs are fixed and agree for two packs only (2 x 30 = 60, 30 / 10 = 3 a piece);
// with "22" packs the total still reads 60, and the save does not object.
QStringList receiptLine(const QString &item, const QString &packs, const QString &packing = "10")
{
    // The row is as wide as the entry's grid, so the col:: constants index it directly. Cells not
    // set here, the discount among them, stay empty.
    QStringList c(col::Count);
    c[col::Item] = item;
    c[col::ListCost] = "30";
    c[col::Packing] = packing;
    c[col::Quantity] = packs;
    c[col::TotalCost] = "60";
    c[col::NetCost] = "3";
    c[col::Expiry] = "06/30/2028";
    c[col::Lot] = "L1";
    c[col::VatInclusive] = "N";
    return c;
}

// A report of lines as the entry's grid holds them, read from the grid as
// the entry reads it for its save.
Receipt receipt(const QVector<QStringList> &lines)
{
    // The record number is left untouched, so the first saveReceipt stores a new report. Tests
    // that save again replace only the lines of the Receipt they kept, because a fresh one from
    // here would be another document.
    Receipt r;
    r.locationId = Loc;
    r.supplierCode = rrfixture::Supplier;
    r.docNum = "INV-2";
    r.transDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
    ListGrid grid;
    grid.setShape(1, col::Count);
    for (const QStringList &cells : lines)
        grid.addRow(cells);
    // The cells become typed values here, before any save. badCellsRefused therefore calls this
    // function inside errorOf too, so that a refusal counts whether the reading or the save raises
    // it.
    for (int row = 1; row < grid.rows(); ++row)
        r.lines << receiving::receiptLineAt(grid, row, r.correction);
    return r;
}

// A return against INV-1 of `pieces` of A, lot L1.
Return aReturn(const QString &cm, double pieces)
{
    // The unit cost follows from the invoice: 250.00 for 100 pieces of A is 2.5 each. Tests that
    // need the other line change item and lot to B and L2.
    Return r;
    r.locationId = Loc;
    r.supplierCode = rrfixture::Supplier;
    r.cmNo = cm;
    r.invoiceNo = "INV-1";
    r.userId = rrfixture::User;
    r.transDate = QDateTime(QDate(2026, 3, 3), QTime(9, 0));
    receiving::ReturnLine a;
    a.itemId = "A";
    a.unitCost = 2.5;
    a.quantity = pieces;
    a.expiry = QDate(2028, 6, 30);
    a.lot = "L1";
    r.lines = {a};
    return r;
}

// Record 0 saves a new return, any other number saves that return again; the result is the number
// it is stored under. The return is taken by value, so setting the number leaves the caller's copy
// alone.
qint32 savedReturn(Db &db, Return r, qint32 record = 0)
{
    r.recordNumber = record;
    return runInTransaction(db, [&] { return receiving::saveReturn(db, r); });
}

// Gives the text of the AppError that the work throws, or an empty string when it goes through, so
// an expected refusal of "" means success. Other exceptions are not caught and reach the test
// runner.
QString errorOf(const std::function<void()> &work)
{
    try {
        work();
    } catch (const AppError &e) {
        return e.description();
    }
    return {};
}

double scalar(Db &db, const QString &sql, const Args &args = {}) { return db.scalar(sql, args).toDouble(); }

void verifyBalancesMatchCards(Db &db) { stockcards::verifyBalancesMatchCards(db, Loc); }

// Looks at the whole table and not at one record, so lines written under a header deleted
// meanwhile are found whatever number they carry.
int orphanLines(Db &db)
{
    return db.scalar("SELECT COUNT(*) FROM tbInvRRDetails d WHERE NOT EXISTS "
                     "(SELECT 1 FROM tbInvRRHeader h WHERE h.RecordNumber = d.RecordNumber)")
        .toInt();
}

}  // namespace

// Each test has a _data partner that repeats it for every engine, opens its database with
// TESTDB_OPEN and seeds it afresh. Most checks call the services directly and then compare three
// things: the refusal's text, the rows left in the tables, and OnHand against the stock cards. Two
// tests also go through the return entry screen, to show that it refuses what the services refuse.
class TestSaveSafety : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after every data row, failed ones included, so a user signed in by one of
    // the screen tests is not carried into the next row.
    void cleanup() { signedin::signOut(); }

    // A clerk re-saves a report or return (200 pieces more) while another
    // workstation posts or deletes it: the re-save waits for the claim, then
    // is refused with its text; the posted document's lines are what its
    // card says, and no line is left without its header.
    void resaveHeldBehindPostingOrDelete_data()
    {
        // newEngineRow fills this first column itself, so the values streamed after it begin with
        // the second column, and their order must match the addColumn calls.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("isReturn");
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("refusal");
        const QString posted = receiving::AlreadyPosted;
        const QString gone = QStringLiteral("This document was deleted on another workstation; nothing was saved.");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "report, posted") << false << false << posted;
            testdb::newEngineRow(e, "report, deleted") << false << true << gone;
            testdb::newEngineRow(e, "return, posted") << true << false << posted;
            testdb::newEngineRow(e, "return, deleted") << true << true << gone;
        }
    }
    // The document starts with 20 pieces of A, as a return or as a report of 2 packs of 10. One
    // connection posts or deletes it while a second tries to save it again with more, and the
    // figures must then show the first one's work alone.
    void resaveHeldBehindPostingOrDelete()
    {
        QFETCH(bool, isReturn);
        QFETCH(bool, deleting);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        qint32 record = 0;
        Receipt report = receipt({receiptLine("A", "2")});
        if (isReturn) {
            record = savedReturn(db, aReturn("CM-1", 20));
        } else {
            // saveReceipt writes the new record number into the report it is given. That makes the
            // later save of the same object a re-save of this document.
            receiving::saveReceipt(db, report, Ctx);
            record = report.recordNumber;
        }
        // The first callback works on the holding connection, the second on the one that has to
        // wait. The text that comes back is the refusal the second ran into.
        const QString error = testheld::heldBack(
            db.spec(),
            [&](Db &holder) {
                // A failing QCOMPARE in a lambda leaves only the lambda. The test is marked
                // failed, but the code after heldBack still runs.
                if (deleting)
                    receiving::deleteDocument(holder, record, Ctx);
                else
                    QCOMPARE(receiving::postDocument(holder, record, Ctx), PostOutcome::Posted);
            },
            [&](Db &clerk) {
                if (isReturn) {
                    // 80 pieces are within the 100 that INV-1 delivered, so the quantity limit has
                    // no reason to refuse and the text must come from the claim on the document.
                    savedReturn(clerk, aReturn("CM-1", 80), record);   // 60 more than the 20 posted
                } else {
                    // Only the lines are exchanged, so the record number stays: 22 packs of 10 are
                    // 220 pieces against the 20 stored.
                    report.lines = receipt({receiptLine("A", "22")}).lines;   // 200 pieces more
                    receiving::saveReceipt(clerk, report, Ctx);
                }
            });
        QCOMPARE(error, refusal);
        QCOMPARE(orphanLines(db), 0);
        // A return's lines are counted in pieces, a report's in packs, so only the report's need
        // the packing to be comparable with the card: 2 x 10 = 20.
        const double lines = scalar(db, isReturn ? "SELECT SUM(Quantity) FROM tbInvRRDetails WHERE RecordNumber = ?"
                                                 : "SELECT SUM(Quantity * Packing) FROM tbInvRRDetails WHERE RecordNumber = ?",
                                    {record});
        // The card shows 20 for a posted return as well as for a report. The direction appears in
        // OnHand below: 100 - 20 = 80 after the return, 100 + 20 = 120 after the report, and 100
        // when the document was deleted unposted.
        const double card = scalar(db, "SELECT SUM(Quantity) FROM tbInvStockCard WHERE RRecordNumber = ?", {record});
        QCOMPARE(lines, deleting ? 0.0 : 20.0);
        QCOMPARE(card, deleting ? 0.0 : 20.0);
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), deleting ? 100.0 : isReturn ? 80.0 : 120.0);
        verifyBalancesMatchCards(db);
    }

    // A stored report saved again by a user who does not have its location
    // is refused with the location's text, before the claim's own refusal
    // of a report posted meanwhile; the stored report keeps its lines.
    void resaveByAnotherLocationsUser_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<bool>("hasLocation");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "pending, not his location") << false << false << QStringLiteral("Unauthorized Access...");
            // Both refusals apply to this row, and the location's must win. The next row, with the
            // location kept, shows that the posted text does come once the first check passes.
            testdb::newEngineRow(e, "posted, not his location") << true << false << QStringLiteral("Unauthorized Access...");
            testdb::newEngineRow(e, "posted, his location") << true << true << receiving::AlreadyPosted;
        }
    }
    // The report is stored, and where the row says so posted, while the user still has the
    // location. Only then is the location taken away, since the first save needs it too.
    void resaveByAnotherLocationsUser()
    {
        QFETCH(bool, posted);
        QFETCH(bool, hasLocation);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        Receipt report = receipt({receiptLine("A", "2")});
        receiving::saveReceipt(db, report, Ctx);
        if (posted)
            QCOMPARE(receiving::postDocument(db, report.recordNumber, Ctx), PostOutcome::Posted);
        if (!hasLocation)
            db.exec("DELETE FROM tbInvUserLocation WHERE UserID = ? AND LocationID = ?", {Ctx.userId, report.locationId});
        // The second save asks for 22 packs in place of 2, so a save that slipped through would
        // show in the sum at the end.
        report.lines = receipt({receiptLine("A", "22")}).lines;
        try {
            receiving::saveReceipt(db, report, Ctx);
            QFAIL("the save went through");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), refusal);
        }
        // The sum is in packs, as stored: 2, not the 22 of the refused save.
        QCOMPARE(scalar(db, "SELECT SUM(Quantity) FROM tbInvRRDetails WHERE RecordNumber = ?", {report.recordNumber}), 2.0);
    }

    // Two workstations return the last 40 of the 100 pieces at once: the
    // second waits for the first's hold on the invoice and is refused.
    void lastPiecesReturnedAtOnce_data() { testdb::addEngineRows(); }
    void lastPiecesReturnedAtOnce()
    {
        TESTDB_OPEN(db);
        seed(db);
        // CM-0 is written as posted and takes 60 of the 100 delivered, which leaves 40. The
        // fixture moves no stock for it, so OnHand is still 100.
        rrfixture::returned(db, 5, "CM-0", "INV-1", {{"A", 60, 1, 150.0, "L1", {}}});
        qint32 first = 0;
        // Either return of 40 would fit alone. The second is judged only after the first is
        // stored, when 60 + 40 = 100 are already returned and 0 are left.
        const QString error = testheld::heldBack(
            db.spec(), [&](Db &holder) { first = savedReturn(holder, aReturn("CM-1", 40)); },
            [&](Db &other) { savedReturn(other, aReturn("CM-2", 40)); });
        QCOMPARE(error, Limit + "\nItem A, lot L1: 40 to return, 0 left.");
        // A NULL status marks a pending document. The one counted is CM-1: CM-0 is posted and CM-2
        // was refused.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE SummaryCode = 'RS' AND Status IS NULL").toInt(), 1);
        QCOMPARE(receiving::postDocument(db, first, Ctx), PostOutcome::Posted);
        // 100 - 40 = 60: only CM-1 went through the posting, while the 60 pieces of CM-0 never
        // touched the balance.
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), 60.0);
        verifyBalancesMatchCards(db);
    }

    // One clerk's pending return counts against the next: of the 40 pieces
    // left, a second return of 40 is refused; the first saved again still
    // fits (its own lines do not count). Lines of one item and lot add up.
    void pendingReturnsCount_data() { testdb::addEngineRows(); }
    void pendingReturnsCount()
    {
        TESTDB_OPEN(db);
        seed(db);
        rrfixture::returned(db, 5, "CM-0", "INV-1", {{"A", 60, 1, 150.0, "L1", {}}});
        const qint32 first = savedReturn(db, aReturn("CM-1", 40));
        // Nothing but CM-1's pending 40 stands in the way here: 100 - 60 posted - 40 pending = 0
        // left.
        QCOMPARE(errorOf([&] { savedReturn(db, aReturn("CM-2", 40)); }), Limit + "\nItem A, lot L1: 40 to return, 0 left.");
        // Were its own stored 40 counted against it, 0 would be left and this would be refused.
        // The same number coming back shows that no second document was made.
        QCOMPARE(savedReturn(db, aReturn("CM-1", 40), first), first);
        // 30 and 11 would each fit the 40 left, but together they are 41. The refusal proves that
        // lines of one item and lot are added up before the comparison.
        Return twoLines = aReturn("CM-1", 30);
        twoLines.lines << twoLines.lines.first();
        twoLines.lines[1].quantity = 11;
        QCOMPARE(errorOf([&] { savedReturn(db, twoLines, first); }), Limit + "\nItem A, lot L1: 41 to return, 40 left.");
        // The refused re-save must leave the old line in place; 41, or 0 after a half-done
        // replacement, would show here.
        QCOMPARE(scalar(db, "SELECT SUM(Quantity) FROM tbInvRRDetails WHERE RecordNumber = ?", {first}), 40.0);
        // Another lot of the invoice, or another item, is its own line.
        Return other = aReturn("CM-3", 20);
        other.lines[0].itemId = "B";
        other.lines[0].lot = "L2";
        // 20 is all that INV-1 delivered of B, lot L2. It is accepted although nothing of A is
        // left.
        QVERIFY(savedReturn(db, other) > first);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader WHERE SummaryCode = 'RS'").toInt(), 3);
    }

    // The posting checks again: two pending returns of 40 written before the
    // save checked them (40 left) cannot both go out; once the other is
    // deleted, the first posts. A correction of the invoice posted after a
    // return was saved leaves less to return.
    void postingChecksAgain_data() { testdb::addEngineRows(); }
    void postingChecksAgain()
    {
        TESTDB_OPEN(db);
        seed(db);
        rrfixture::returned(db, 5, "CM-0", "INV-1", {{"A", 60, 1, 150.0, "L1", {}}});
        // The fixture writes both returns straight to the tables, past the check in saveReturn.
        // Together with CM-0 they claim 60 + 40 + 40 = 140 of 100 pieces.
        rrfixture::returned(db, 6, "CM-1", "INV-1", {{"A", 40, 1, 100.0, "L1", {}}}, true);
        rrfixture::returned(db, 7, "CM-2", "INV-1", {{"A", 40, 1, 100.0, "L1", {}}}, true);
        {
            testdb::MessageLog log(QMessageBox::Yes);
            // PostDocument is the form with prompts: it asks, shows a refusal as a message and
            // returns false. postDocument, used further down, throws instead. The log answers Yes,
            // and the refusal is its last text because the question comes before it.
            QVERIFY(!receiving::PostDocument(db, 6, Ctx));
            QCOMPARE(log.texts().last(), Limit + "\nItem A, lot L1: 40 to return, 0 left.");
        }
        QVERIFY(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = 6").isNull());
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), 100.0);
        // Deleting CM-2 frees its 40 pieces, so CM-1 now fits exactly: 60 + 40 = 100.
        receiving::deleteDocument(db, 7, Ctx);
        QCOMPARE(receiving::postDocument(db, 6, Ctx), PostOutcome::Posted);
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), 60.0);

        Return allOfB = aReturn("CM-3", 20);
        allOfB.lines[0].itemId = "B";
        allOfB.lines[0].lot = "L2";
        // This save has to come before the correction below. At this moment all 20 pieces of B can
        // still be returned; afterwards the save itself would refuse them.
        const qint32 late = savedReturn(db, allOfB);
        // The correction takes back one pack of 10, so the invoice now counts 20 - 10 = 10 pieces
        // of B. Like the fixture's other documents it moves no stock, which is why OnHand of B is
        // still 100 below.
        rrfixture::receipt(db, 8, "INV-1", {{"B", -1, 10, -20.0, "L2", {}}}, rrfixture::Supplier, false, {}, true);
        QCOMPARE(errorOf([&] { receiving::postDocument(db, late, Ctx); }), Limit + "\nItem B, lot L2: 20 to return, 10 left.");
        QVERIFY(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?", {late}).isNull());
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'B'"), 100.0);
        verifyBalancesMatchCards(db);
    }

    // A stored list cost below 0 never becomes the item's: the posting
    // stops before any cost or stock moves, and leaves the report pending.
    void postingRefusesNegativeListCost_data() { testdb::addEngineRows(); }
    void postingRefusesNegativeListCost()
    {
        TESTDB_OPEN(db);
        seed(db);
        // One known list cost for every item, so that any change the posting makes to A or B can
        // be seen.
        db.exec("UPDATE tbInvMaster SET ListCost = 25");
        rrfixture::receipt(db, 9, "INV-9", {{"A", 2, 10, 50.0, "L9", {}}, {"B", 1, 10, 30.0, "L9", {}}}, rrfixture::Supplier,
                           true);
        // The cost is put into the table directly because saveReceipt refuses one below 0. It sits
        // on the second line, so that a posting which worked line by line would already have moved
        // A when it stopped.
        db.exec("UPDATE tbInvRRDetails SET ListCost = -20 WHERE RecordNumber = 9 AND ItemID = 'B'");
        QCOMPARE(errorOf([&] { receiving::postDocument(db, 9, Ctx); }),
                 QString("Item B: the list cost -20 is below 0; nothing was posted."));
        QVERIFY(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = 9").isNull());
        QCOMPARE(scalar(db, "SELECT ListCost FROM tbInvMaster WHERE ItemID = 'B'"), 25.0);
        QCOMPARE(scalar(db, "SELECT ListCost FROM tbInvMaster WHERE ItemID = 'A'"), 25.0);
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), 100.0);
        // With the cost put right the same report posts. This shows that the refusal left it
        // whole: B takes the list cost 30, and A gains 2 x 10 = 20 pieces.
        db.exec("UPDATE tbInvRRDetails SET ListCost = 30 WHERE RecordNumber = 9 AND ItemID = 'B'");
        QCOMPARE(receiving::postDocument(db, 9, Ctx), PostOutcome::Posted);
        QCOMPARE(scalar(db, "SELECT ListCost FROM tbInvMaster WHERE ItemID = 'B'"), 30.0);
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), 120.0);
        verifyBalancesMatchCards(db);
    }

    // Which stored line stops a posting, when several could: an item the
    // location does not keep before any cost, then the first line in the
    // report's order with a cost below 0, its list cost before its net
    // cost. A correction's costs are stored below 0 and post.
    void postingRefusesTheFirstUnpostableLine_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("correction");
        // The text is put after SET in an UPDATE of both stored lines, A first and B second; CASE
        // confines a change to one item.
        QTest::addColumn<QString>("costs");  // the UPDATE of the stored lines
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            // The net cost is checked after the list cost within a line, yet A is named here: the
            // order of the lines counts before the order of the two costs.
            testdb::newEngineRow(e, "net cost on line 1, list cost on line 2")
                << false << "ListCost = CASE ItemID WHEN 'B' THEN -20 ELSE ListCost END, "
                            "NetCost = CASE ItemID WHEN 'A' THEN -2 ELSE NetCost END"
                << "Item A: Invalid net cost...";
            testdb::newEngineRow(e, "list and net cost on line 2")
                << false << "ListCost = CASE ItemID WHEN 'B' THEN -20 ELSE ListCost END, "
                            "NetCost = CASE ItemID WHEN 'B' THEN -2 ELSE NetCost END"
                << "Item B: the list cost -20 is below 0; nothing was posted.";
            testdb::newEngineRow(e, "an item not kept beside a cost below 0")
                << false << "NetCost = -2, ItemID = CASE ItemID WHEN 'B' THEN 'C' ELSE ItemID END" << "not kept";
            testdb::newEngineRow(e, "a correction's costs below 0")
                << true << "Quantity = -Quantity, ListCost = -ListCost, NetCost = -NetCost, TotalNetCost = -TotalNetCost"
                << "";
        }
    }
    void postingRefusesTheFirstUnpostableLine()
    {
        QFETCH(bool, correction);
        QFETCH(QString, costs);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        // C is entered in the item master only. Without a balance row in tbInvent the location
        // does not keep it, which is what the "not kept" row needs.
        testdb::insertRow(db, "tbInvMaster", {{"ItemID", "C"}, {"ItemName", "C ITEM"}, {"AverageCost", 2}});
        rrfixture::receipt(db, 9, "INV-9", {{"A", 2, 10, 50.0, "L9", {}}, {"B", 1, 10, 30.0, "L9", {}}}, rrfixture::Supplier,
                           true, {}, correction);
        db.exec(QStringLiteral("UPDATE tbInvRRDetails SET %1 WHERE RecordNumber = 9").arg(costs));
        if (refusal == "not kept")
            refusal = inv::notKeptMessage(db, Loc, {"C"});
        QCOMPARE(errorOf([&] { receiving::postDocument(db, 9, Ctx); }), refusal);
        // The status is still NULL exactly when a refusal was expected; the correction's row has
        // an empty refusal and must come out posted.
        QCOMPARE(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = 9").isNull(), !refusal.isEmpty());
        // A correction takes its 20 and 10 pieces back; a refusal moves nothing.
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), refusal.isEmpty() ? 80.0 : 100.0);
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'B'"), refusal.isEmpty() ? 90.0 : 100.0);
        verifyBalancesMatchCards(db);
    }

    // The screen's Returned figure counts pending returns as the save does,
    // so its quantity check refuses what the save would refuse. A return
    // left half-entered does not reach the next one.
    void screenCountsPendingReturns_data() { testdb::addEngineRows(); }
    // Opens the entry twice. The first time it types one piece too many and leaves by Escape, the
    // second time it types the largest quantity allowed, so the second round also shows that
    // nothing of the first stayed in the boxes.
    void screenCountsPendingReturns()
    {
        TESTDB_OPEN(db);
        seed(db);
        // Of the 100 pieces delivered, 30 are returned and posted and 20 are pending. The screen
        // must show 50 as returned; counting posted returns only, it would show 30 and let 70
        // through.
        rrfixture::returned(db, 5, "CM-0", "INV-1", {{"A", 30, 1, 75.0, "L1", {}}});
        rrfixture::returned(db, 6, "CM-P", "INV-1", {{"A", 20, 1, 50.0, "L1", {}}}, true);
        QVERIFY(signedin::signInTestUser(db));
        testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", Loc}});
        modInventory::DefaultLocation = Loc;
        for (int opening = 1; opening <= 2; ++opening) {
            auto *f = static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier")));
            // Number 0 asks for a new return; it is set before the form loads and is shown.
            f->setRecordNumber(0);
            f->ensureLoaded();
            f->show();
            QVERIFY(QTest::qWaitForWindowActive(f, testwait::CeilingMs));
            QVERIFY(f->txtWithdraw->text().isEmpty());
            QVERIFY(f->lblStockQty->text().isEmpty());
            f->txtSupplierCode->setText(rrfixture::Supplier);
            auto *pick = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
            {
                // The callback is set up before the button is clicked, because the picker is
                // worked while that click is still running. The block ends only after the picker
                // has done its part.
                const auto picked = testmodal::whenShown(pick, [pick] {
                    auto *g = pick->findChild<ListGrid *>("flexMSHInvoice");
                    // The grid lists an invoice's returns under the same invoice number, with
                    // their own number in column 3. An empty column 3 therefore picks the invoice
                    // itself and not CM-0.
                    for (int r = 1; r < g->rows(); ++r)
                        if (g->text(r, 0) == "INV-1" && g->text(r, 3).isEmpty())
                            g->setCurrentCell(r, 0);
                    pick->findChild<QPushButton *>("cmdSelect")->click();
                });
                f->findChild<QPushButton *>("cmdInvoice")->click();
            }
            {
                const auto picked = testmodal::whenShown(pick, [pick] { pick->findChild<QPushButton *>("cmdSelect")->click(); });
                f->findChild<QPushButton *>("cmdItem")->click();
            }
            QCOMPARE(f->txtProdCode->text(), QString("A"));
            QCOMPARE(f->lblReceived->text(), QString("100"));
            QCOMPARE(f->lblStockQty->text(), QString("50"));
            QApplication::setActiveWindow(f);   // back from the picker, as a window manager does
            QVERIFY(QTest::qWaitForWindowActive(f, testwait::CeilingMs));
            QTRY_VERIFY(f->txtWithdraw->hasFocus());
            testdb::MessageLog log(QMessageBox::Yes);
            // 51 is one more than the 100 - 50 = 50 that are left, and 50 is exactly what is left,
            // so the two rounds test both sides of the limit. Tab leaves the box and so sets off
            // the check.
            QTest::keyClicks(f->txtWithdraw, opening == 1 ? "51" : "50");
            QTest::keyClick(f->txtWithdraw, Qt::Key_Tab);
            if (opening == 1) {
                // Compared before Escape, since the exit question would be added to the same log.
                // The focus stays in the box so that the clerk can correct the figure.
                QCOMPARE(log.texts(), QStringList{Limit});
                QVERIFY(f->txtWithdraw->hasFocus());
                QTest::keyClick(f, Qt::Key_Escape);   // "exit without saving?" Yes
                QVERIFY(!f->isVisible());
            } else {
                QCOMPARE(log.texts(), QStringList{});
                QVERIFY(!f->txtWithdraw->hasFocus());
                f->close();
            }
        }
    }

    // Cells a save refuses, whoever filled them: nothing is written and the
    // text names the line (the second) and the column.
    void badCellsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("isReturn");
        // Kept as a plain int because the column belongs to one of two enumerations: col:: for a
        // report, ReturnColumn for a return.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            // A report's quantity may be a fraction of a pack (valuesStoredAlike saves 2.5), but
            // its packing may not. A return counts in pieces, so there the quantity itself must be
            // whole.
            testdb::newEngineRow(e, "report, fraction of a packing") << false << int(col::Packing) << "2.5"
                                                                    << "Line 2: the packing must be a whole number.";
            testdb::newEngineRow(e, "report, packing 0") << false << int(col::Packing) << "0"
                                                        << "Line 2: the packing must be at least 1.";
            testdb::newEngineRow(e, "report, impossible expiry") << false << int(col::Expiry) << "02/30/2026"
                                                                << "Invalid expiry date on line 2.";
            testdb::newEngineRow(e, "report, thousands") << false << int(col::Quantity) << "1,234.5"
                                                        << "Line 2: the quantity is not a number.";
            // NaN needs a refusal of its own: every comparison with it is false, so a test such as
            // "below 0" would let it pass.
            testdb::newEngineRow(e, "report, NaN cost") << false << int(col::ListCost) << "NaN"
                                                       << "Line 2: the list cost is not a number.";
            testdb::newEngineRow(e, "report, trailing text") << false << int(col::NetCost) << "12abc"
                                                            << "Line 2: the net cost is not a number.";
            testdb::newEngineRow(e, "report, negative quantity") << false << int(col::Quantity) << "-5"
                                                                << "Line 2: the quantity must be above 0.";
            testdb::newEngineRow(e, "report, discount text") << false << int(col::Discount) << "5%"
                                                            << "Line 2: the discount is not a number.";
            // Stored to four decimals it would post a line of 0 pieces.
            testdb::newEngineRow(e, "report, quantity stored as 0") << false << int(col::Quantity) << "0.00001"
                << "Line 2: the quantity 0.00001 is below the least stored (0.0001).";
            // The posting makes the line's list cost the item's.
            testdb::newEngineRow(e, "report, negative list cost") << false << int(col::ListCost) << "-20"
                                                                 << "Line 2: the list cost must not be below 0.";
            testdb::newEngineRow(e, "return, fraction of a piece") << true << int(ReturnColumn::Quantity) << "2.5"
                                                                  << "Line 2: the quantity must be a whole number.";
            // Dates are typed month first, so this one fails for its month 13, while the report's
            // 02/30/2026 fails for its day.
            testdb::newEngineRow(e, "return, impossible expiry") << true << int(ReturnColumn::Expiry) << "13/01/2026"
                                                                << "Invalid expiry date on line 2.";
            testdb::newEngineRow(e, "return, thousands") << true << int(ReturnColumn::UnitCost) << "1,234.5"
                                                        << "Line 2: the unit cost is not a number.";
            testdb::newEngineRow(e, "return, NaN") << true << int(ReturnColumn::TotalCost) << "NaN"
                                                  << "Line 2: the total cost is not a number.";
            testdb::newEngineRow(e, "return, trailing text") << true << int(ReturnColumn::Quantity) << "12abc"
                                                            << "Line 2: the quantity is not a number.";
            testdb::newEngineRow(e, "return, negative quantity") << true << int(ReturnColumn::Quantity) << "-5"
                                                                << "Line 2: the quantity must be above 0.";
            testdb::newEngineRow(e, "return, nothing") << true << int(ReturnColumn::Quantity) << "0"
                                                      << "Line 2: the quantity must be above 0.";
        }
    }
    void badCellsRefused()
    {
        QFETCH(bool, isReturn);
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        QString error;
        if (isReturn) {
            // Two lines in the return entry's grid, the second with the cell.
            QVERIFY(signedin::signInTestUser(db));
            testdb::insertRow(db, "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", Loc}});
            modInventory::DefaultLocation = Loc;
            auto *f = static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier")));
            f->setRecordNumber(0);
            f->ensureLoaded();
            f->txtSupplierCode->setText(rrfixture::Supplier);
            f->txtDocNum->setText("CM-1");
            f->txtInvNum->setText("INV-1");
            // Two such lines return 5 + 5 = 10 of the 100 pieces delivered, well within the limit,
            // so only the changed cell can stop the save.
            const QStringList cells{"A", "", "2.5", "5", "0", "06/30/2028", "L1", "100", "0"};
            // A new entry has one empty row under the heading. Each pass fills the last row and
            // adds the next, so the grid ends as a clerk leaves it: heading, two lines and an
            // empty entry row.
            for (int row = 1; row <= 2; ++row) {
                for (int c = 0; c < cells.size(); ++c)
                    f->grdDetails->setText(row, c, cells.at(c));
                f->grdDetails->addRow();
            }
            f->grdDetails->setText(2, column, cell);
            testdb::MessageLog log;
            QVERIFY(!f->Save());
            // All messages are joined, so a second one beside the expected refusal would fail the
            // comparison as well.
            error = log.texts().join(" / ");
            f->accept();
        } else {
            QVector<QStringList> lines{receiptLine("A", "2"), receiptLine("B", "1")};
            lines[1][column] = cell;
            error = errorOf([&] {
                Receipt r = receipt(lines);
                receiving::saveReceipt(db, r, Ctx);
            });
        }
        QCOMPARE(error, refusal);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRHeader").toInt(), 1);   // the invoice alone
        // The two lines of INV-1. A third would mean that the good first line was written before
        // the second was refused.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRRDetails").toInt(), 2);
    }

    // The entries' own refusals held by the services, whoever calls them:
    // a receipt's net cost below 0 (its save, and its posting when stored
    // by another road) and a return's unit cost below 0, in a correction
    // too (no longer stored as its opposite). Nothing is stored or moved.
    void entryRulesHeldByTheServices_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            // A save names the line by its number, a posting by its item, so the two roads for the
            // same net cost end in different texts.
            testdb::newEngineRow(e, "receipt saved, net cost -2") << "receipt save" << "Line 2: Invalid net cost...";
            testdb::newEngineRow(e, "receipt posted, net cost -2 stored") << "receipt posting" << "Item B: Invalid net cost...";
            testdb::newEngineRow(e, "return saved, unit cost -3") << "return save" << "Line 1: Invalid list cost...";
            testdb::newEngineRow(e, "return correction saved, unit cost -3") << "return correction" << "Line 1: Invalid list cost...";
        }
    }
    // The documents are built as structures and not read from a grid, so none of the checks on
    // typed cells can step in and the services must refuse by themselves.
    void entryRulesHeldByTheServices()
    {
        QFETCH(QString, road);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        Receipt r;
        r.locationId = Loc;
        r.supplierCode = rrfixture::Supplier;
        r.docNum = "INV-2";
        r.transDate = QDateTime(QDate(2026, 3, 2), QTime(10, 0));
        receiving::ReceiptLine a;
        a.itemId = "A";
        a.listCost = 30;
        a.packing = 10;
        a.quantity = 2;
        a.totalCost = 60;
        a.netCost = 3;
        a.lotNumber = "L7";
        receiving::ReceiptLine b = a;
        b.itemId = "B";
        // Only the first road hands the bad cost to the save. For the posting road the report must
        // first be stored, so it starts with a valid 2.5 and gets its -2 by the UPDATE below.
        b.netCost = road == "receipt save" ? -2 : 2.5;
        r.lines = {a, b};
        qint32 pending = 0;
        if (road == "receipt posting") {
            receiving::saveReceipt(db, r, Ctx);
            pending = r.recordNumber;
            db.exec("UPDATE tbInvRRDetails SET NetCost = -2 WHERE RecordNumber = ? AND ItemID = 'B'", {pending});
        }
        // A picture of everything a save or posting could move, as text: the number of headers,
        // lines and cards, then each item's balance and costs. The fixed order of the rows lets
        // two pictures be compared as lists.
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvRRHeader", "tbInvRRDetails", "tbInvStockCard"})
                out << QStringLiteral("%1 %2").arg(table).arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
            for (const Row &i : db.query("SELECT t.ItemID, t.OnHand, t.AverageCost, m.ListCost, m.AverageCost AS MasterCost "
                                         "FROM tbInvent t JOIN tbInvMaster m ON m.ItemID = t.ItemID ORDER BY t.LocationID, t.ItemID"))
                out << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(i.text("ItemID"))
                           .arg(i.number("OnHand"))
                           .arg(i.number("AverageCost"))
                           .arg(i.number("ListCost"))
                           .arg(i.number("MasterCost"));
            return out;
        };
        // Taken after the posting road has stored its pending report, so that report is in both
        // pictures and only the refused call can make a difference.
        const QStringList before = state();
        const QString error = errorOf([&] {
            if (road == "receipt save") {
                receiving::saveReceipt(db, r, Ctx);
            } else if (road == "receipt posting") {
                receiving::postDocument(db, pending, Ctx);
            } else {
                Return back = aReturn("CM-9", 4);
                back.correction = road == "return correction";
                // 4 pieces are within the limit and only the cost is wrong. In a correction the
                // sign of a quantity does not matter, but that of a unit cost does: -3 is refused
                // there too.
                back.lines[0].unitCost = -3;
                savedReturn(db, back);
            }
        });
        QCOMPARE(error, refusal);
        QCOMPARE(state(), before);
        if (pending != 0)
            QVERIFY(db.scalar("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?", {pending}).isNull());
        verifyBalancesMatchCards(db);
    }

    // What the saves accept is stored alike on both engines: 2.5 packs of 3
    // post 7.5 pieces; a correction's typed sign does not matter; an empty
    // expiry is none.
    void valuesStoredAlike_data() { testdb::addEngineRows(); }
    void valuesStoredAlike()
    {
        TESTDB_OPEN(db);
        seed(db);
        // The spaces around the 1 are part of the test: a padded number is accepted, while "12abc"
        // in badCellsRefused is not.
        QVector<QStringList> typed{receiptLine("A", "2.5", "3"), receiptLine("B", " 1 ")};
        // What an empty date box leaves behind, slashes and blanks only. It must be stored as NULL
        // and not be refused as an impossible date.
        typed[1][col::Expiry] = "/  /";
        typed[1][col::Discount] = "";
        Receipt r = receipt(typed);
        receiving::saveReceipt(db, r, Ctx);
        const Rows lines = db.query("SELECT Quantity, Packing, ExpirationDate, Discount FROM tbInvRRDetails WHERE RecordNumber = ? "
                                    "ORDER BY LineNumber",
                                    {r.recordNumber});
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].number("Quantity"), 2.5);
        // Compared as text, so that an engine giving back "3.0" for the whole number 3 would be
        // noticed.
        QCOMPARE(lines[0].value("Packing").toString(), QString("3"));
        QCOMPARE(lines[0].date("ExpirationDate"), QDate(2028, 6, 30));
        QVERIFY(lines[1].isNull("ExpirationDate"));
        QCOMPARE(lines[1].number("Discount"), 0.0);
        QCOMPARE(receiving::postDocument(db, r.recordNumber, Ctx), PostOutcome::Posted);
        // 2.5 packs x 3 = 7.5 pieces, added to the opening 100.
        QCOMPARE(scalar(db, "SELECT OnHand FROM tbInvent WHERE ItemID = 'A'"), 107.5);

        // The quantity is typed below 0 already. It must be stored as -4; simply reversing the
        // sign of what was typed would give 4.
        Return back = aReturn("CM-1", -4);
        back.correction = true;
        const qint32 record = savedReturn(db, back);
        QCOMPARE(scalar(db, "SELECT Quantity FROM tbInvRRDetails WHERE RecordNumber = ?", {record}), -4.0);
        verifyBalancesMatchCards(db);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included after the class, as the line below does.
INV_TEST_MAIN(TestSaveSafety)
#include "tst_savesafety.moc"
