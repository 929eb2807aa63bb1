// The requisition entry on both engines: the save round trip at every site,
// a failing save, many workstations saving at once, verification at site
// WUNE, the justification check at site HOB and the print after a save.

#include "app/frmDeletePassword.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/concurrent.h"
#include "common/fororderseed.h"
#include "common/modal.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "platform/db/transaction.h"
#include "platform/kit/gridentry.h"
#include "platform/procedures/procedures.h"
#include "requisitions/frmRIVDetails.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

using namespace inv;
using modInventory::Conn;

namespace {

// Signs U1 in at `site` with ward 19 of the for-order seed as its location.
void setUp(Db &db, const QString &site)
{
    // The order matters: the seed comes first, then U1 as an employee, then the sign-in, and the
    // ward is granted over Conn() once the sign-in has succeeded.
    fororderseed::seed(db);
    testdb::insertRow(db, "tbInvEmployee", {{"EmployeeID", "U1"}, {"LastName", "CRUZ"}, {"FirstName", "ANA"}, {"isInventoryStaff", 1}});
    if (!signedin::signInTestUser(db))
        QFAIL("sign-in failed");
    testdb::insertRow(Conn(), "tbInvUserLocation", {{"UserID", "U1"}, {"LocationID", "19"}});
    // These are globals read by the code under test. The site name switches the site rules, so
    // cleanup() has to blank it again after the test.
    modInventory::ClientName = site;
    modInventory::DefaultLocation = "19";
    modInventory::InventoryTypeAccess = "A";
    // The fixed clock makes results exact. Its year gives numbers such as 2027-00001, and its time
    // of 10:30:15 lets the round trip tell a new save, which keeps the time, from an edit save,
    // which stores midnight.
    modInventory::ServerDate = QDateTime(QDate(2027, 3, 9), QTime(10, 30, 15));
}

// Options 1 with record 0 opens a blank entry whose number box reads NEW; options 2 with a record
// number opens a saved requisition. Both are set before ensureLoaded(). The cast is unchecked, so
// the form name has to match the class.
frmRIVDetails *openEntry(int options, qint32 record)
{
    auto *e = static_cast<frmRIVDetails *>(inv::form("frmRIVDetails"));
    e->Options = options;
    e->setRecordNumber(record);
    e->ensureLoaded();
    e->show();
    return e;
}

// Fills a line from column 0 on, in the order of the rivcol columns, and grows the grid when the
// line does not exist yet. Row 0 is the heading, so lines start at 1 and a grid of two lines has
// Rows() 3. Columns past the end of `cells` keep their content; an empty list just makes the line
// exist.
void setLine(GridEntry *g, int row, const QStringList &cells)
{
    if (g->Rows() <= row)
        g->setRows(row + 1);
    for (int col = 0; col < cells.size(); ++col)
        g->setTextMatrix(row, col, cells[col]);
}

// Reads the first value of a query as a number, so it serves for single columns as well as for
// COUNT(*). A null would come out as 0, which is why null checks call scalar() and isNull()
// directly.
int count(const QString &sql) { return Conn().scalar(sql).toInt(); }

// Makes the database itself reject a detail line holding `item`, so that a save breaks off half
// way instead of being stopped by a check in the dialog. Both engines raise the same text, "line
// refused", which the test looks for in the message.
void refuseItem(Db &db, const QString &item)
{
    // SQLite holds the condition and the abort in the trigger itself; PostgreSQL needs a separate
    // trigger function.
    if (db.engine() == Engine::SQLite) {
        db.exec(QString("CREATE TRIGGER trRefuse BEFORE INSERT ON tbInvRIVDetails FOR EACH ROW WHEN NEW.ItemID = '%1' "
                        "BEGIN SELECT RAISE(ABORT, 'line refused'); END").arg(item));
        return;
    }
    // RETURN NEW lets lines with another item through. A BEFORE row trigger that returned null
    // would drop the insert without an error.
    db.exec(QString("CREATE FUNCTION fnRefuse() RETURNS trigger AS $$ BEGIN IF NEW.ItemID = '%1' THEN "
                    "RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql").arg(item));
    // The function has to exist before a trigger can name it.
    db.exec("CREATE TRIGGER trRefuse BEFORE INSERT ON tbInvRIVDetails FOR EACH ROW EXECUTE FUNCTION fnRefuse()");
}

}  // namespace

// Qt Test runs a test slot once for each row of its _data slot, so a test repeats per engine and,
// where the rows name one, per site. The tests that use the dialog act through its own methods and
// then read the tables back with Conn(), which checks what was stored and not just what is shown.
class TestRequisitionEntry : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row, also after a failed one, so neither the site nor the
    // sign-in leaks into the next.
    void cleanup()
    {
        modInventory::ClientName.clear();
        signedin::signOut();
    }

    // The expected texts carry the site formats: KRTA shows the quantity 4.5 as 4.50, WUNE shows
    // prices with two decimals, and the rest show four. HOB stands for a site without a format of
    // its own.
    void saveRoundTrip_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "KRTA") << "KRTA" << "4.50" << "2.5000";
            testdb::newEngineRow(engine, "WUNE") << "WUNE" << "5" << "2.50";
            testdb::newEngineRow(engine, "TOLVA") << "TOLVA" << "5" << "2.5000";
            testdb::newEngineRow(engine, "other") << "HOB" << "5" << "2.5000";
        }
    }
    // Saves a new requisition, checks the rows, opens it again to compare the cells, then saves it
    // a second time as an edit. The three steps depend on each other: the reopened record 1 is the
    // one the first save made.
    void saveRoundTrip()
    {
        QFETCH(QString, site);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        TESTDB_OPEN(db);
        setUp(db, site);
        testdb::MessageLog messages;
        frmRIVDetails *e = openEntry(1, 0);
        QCOMPARE(e->txtRIV->text(), QString("NEW"));
        QCOMPARE(e->txtReq->text(), QString("U1"));
        // The date box cannot go past the server's time, so a requisition cannot be dated in the
        // future.
        QCOMPARE(e->dpRIV->maximumDateTime(), modInventory::ServerDate);
        QCOMPARE(e->cboLocation->currentText(), QString("WARD 19"));
        // Quotes, a backslash and accented letters would show a value pasted into SQL text or
        // stored in the wrong encoding.
        const QString odd = "O'Neil \"x\" C:\\tmp é ñ";
        e->txtRemarks->setPlainText("Ward's \"stock\" \\ é");
        e->chkEP->setChecked(true);
        const QString qtyTyped = site == "KRTA" ? "4.5" : "5";
        GridEntry *g = e->grid();
        // The total and the last delivery are left blank here. Cells 14 and 15, the date
        // 03/15/2026 and the quantity 40, are what the last delivery is built from when the
        // requisition is opened again.
        setLine(g, 1, {"00001", odd, "12", qtyTyped, "BOX", "2.5", "3.25", "4", "5.125", "", "7", "", "3", "30.5",
                       "03/15/2026", "40", "", "", "", "2", "1", odd, "1.5", "2.5", "3.5", "4.5"});
        // A generic line, marked by "*". Its date 12/30/1899 is the zero day of COM dates and
        // means no date: it is stored as null and comes back as 01/01/1900, with a last delivery
        // of just "/".
        setLine(g, 2, {"G1", "AMOXICILLIN", "10", "1", "BOX", "1", "", "", "", "", "0", "", "3", "0", "12/30/1899", "0",
                       "", "", "*", "", "", ""});
        setLine(g, 3, {});   // an empty line: not saved
        QVERIFY(e->Save());
        QVERIFY(messages.shown.isEmpty());
        const Row h = Conn().queryRow("SELECT RecordNumber, RIVNumber, Purpose, isEP, Approvedby, RIVDate FROM tbInvRIVHeader");
        QCOMPARE(h.integer("RecordNumber"), 1);
        // The number is the year of the requisition and a counter of five digits. The first save
        // in a fresh database gets 00001.
        QCOMPARE(h.text("RIVNumber"), QString("2027-00001"));
        QCOMPARE(h.dateTime("RIVDate"), modInventory::ServerDate);   // a new save keeps the time
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails"), 2);
        QCOMPARE(count("SELECT Packing FROM tbInvRIVDetails WHERE SequenceNumber = 1"), 12);
        QVERIFY(Conn().scalar("SELECT DDate FROM tbInvRIVDetails WHERE SequenceNumber = 2").isNull());
        const bool wune = site == "WUNE";
        // WUNE stores StockUsed; at the other sites in this test the column stays null.
        QCOMPARE(Conn().scalar("SELECT StockUsed FROM tbInvRIVDetails WHERE SequenceNumber = 1").isNull(), !wune);

        e = openEntry(2, 1);
        QCOMPARE(e->txtRIV->text(), QString("2027-00001"));
        QCOMPARE(e->txtRemarks->toPlainText(), QString("Ward's \"stock\" \\ é"));
        QCOMPARE(e->txtReq->text(), QString("U1"));
        QCOMPARE(e->lblReq->text().isEmpty(), false);
        QVERIFY(e->chkEP->isChecked() && !e->fraSub->isEnabled());
        QCOMPARE(e->cboLocation->currentText(), QString("WARD 19"));
        g = e->grid();
        // The heading and two lines. The empty third line was left out by the save, so it does not
        // come back.
        QCOMPARE(g->Rows(), 3);
        const QString cents = wune ? "3.25" : "3.2500";
        // The last delivery is now 03-15-2026/40, made from the date and quantity cells. At WUNE
        // the price 5.125 becomes 5.13, which shows rounding and not cutting off; elsewhere it is
        // 5.1250.
        QStringList expected{"00001", odd, "12", qty, "BOX", price, cents, wune ? "4.00" : "4.0000",
                             wune ? "5.13" : "5.1250", "", "7", "03-15-2026/40", "3", "30.5", "03/15/2026", "40",
                             "", "", "", "2", "1", odd};
        // The four cells after the last common column are compared at WUNE alone, again with two
        // decimals.
        if (wune)
            expected << "1.50" << "2.50" << "3.50" << "4.50";
        for (int col = 0; col < expected.size(); ++col) {
            // The total was left blank on entry, so there is no typed value to hold it against.
            if (col == rivcol::Total)
                continue;
            // The message names the column and its text, since a failure inside the loop would
            // otherwise give just the line of code.
            QVERIFY2(g->TextMatrix(1, col) == expected[col],
                     qPrintable(QString("col %1: %2").arg(col).arg(g->TextMatrix(1, col))));
        }
        QCOMPARE(g->TextMatrix(2, rivcol::Generic), QString("*"));
        QCOMPARE(g->TextMatrix(2, rivcol::DDate), QString("01/01/1900"));
        QCOMPARE(g->TextMatrix(2, rivcol::LastDelivery), QString("/"));
        // The edit save keeps the backtick of an apostrophe and drops the time.
        QVERIFY(e->Save());
        QCOMPARE(Conn().queryRow("SELECT Purpose FROM tbInvRIVHeader").text("Purpose"), QString("Ward`s \"stock\" \\ é"));
        // The first save stored 10:30:15; the edit save leaves midnight of the same day.
        QCOMPARE(Conn().queryRow("SELECT RIVDate FROM tbInvRIVHeader").dateTime("RIVDate"), QDateTime(QDate(2027, 3, 9), QTime(0, 0)));
        // Still one header and two lines: the edit save replaced the stored lines and did not add
        // a second set.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails"), 2);
        e->close();
    }

    // Five-digit prices show whole in the four price columns, and the dialog
    // keeps its size at WUNE too, its figures beside the approval options.
    void pricesShowWhole_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("site");
        // One site with two decimals and one with four are enough, as the number of decimals
        // decides how wide a price gets.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "WUNE") << "WUNE";
            testdb::newEngineRow(engine, "other") << "HOB";
        }
    }
    void pricesShowWhole()
    {
        QFETCH(QString, site);
        TESTDB_OPEN(db);
        setUp(db, site);
        // The rows go straight into the tables, so this test rests on the loading and the layout
        // and not on a save.
        testdb::insertRow(Conn(), "tbInvRIVHeader", {{"RecordNumber", 5}, {"RIVNumber", "2027-00005"}, {"LocationID", "19"},
                                                    {"UserID", "U1"}, {"Requisitioner", "U1"}});
        testdb::insertRow(Conn(), "tbInvRIVDetails", {{"RecordNumber", 5}, {"SequenceNumber", 1}, {"ItemID", "00001"},
                                                     {"Qty", 2}, {"Packing", 10}, {"UnitCost", 98765.4321},
                                                     {"UnitCost1", 98765.4321}, {"UnitCost2", 0}, {"UnitCost3", 98765.4321}});
        frmRIVDetails *e = openEntry(2, 5);
        // Widths are read once the window is exposed, because before that the layout may still
        // change.
        QVERIFY(QTest::qWaitForWindowExposed(e, testwait::CeilingMs));
        GridEntry *g = e->grid();
        QCOMPARE(g->TextMatrix(1, rivcol::Price1), site == "WUNE" ? QString("98765.43") : QString("98765.4321"));
        // The cast is needed to compile: sizeHintForColumn() is public in QAbstractItemView but
        // protected in the table view. The call is virtual, so the table's own measure is still
        // the one used.
        for (int col : {rivcol::Price1, rivcol::Price2, rivcol::Price3, rivcol::Price4})
            QVERIFY2(g->columnWidth(col) >= static_cast<const QAbstractItemView *>(g)->sizeHintForColumn(col),
                     qPrintable(QString("column %1 cuts %2").arg(col).arg(g->TextMatrix(1, col))));
        // 12000 twips are 8 1/3 inches, or 800 pixels at 96 dots per inch.
        QVERIFY2(e->width() <= twips(12000), qPrintable(QString("%1 pixels wide").arg(e->width())));
        e->close();
    }

    // A failure on the third line keeps nothing and uses up no number; the
    // dialog stays with its lines and a second Save saves once.
    void failingSaveKeepsNothing_data() { testdb::addEngineRows(); }
    void failingSaveKeepsNothing()
    {
        TESTDB_OPEN(db);
        setUp(db, "");
        // Item 00003 is on the third line, so the first two lines are accepted before the error.
        // Everything they wrote has to be rolled back.
        refuseItem(Conn(), "00003");
        frmRIVDetails *e = openEntry(1, 0);
        GridEntry *g = e->grid();
        setLine(g, 1, {"00001", "A", "10", "1"});
        setLine(g, 2, {"00002", "B", "10", "1"});
        setLine(g, 3, {"00003", "C", "10", "1"});
        {
            // The inner block ends this log before the next one starts, so each failed save is
            // checked against its own messages.
            testdb::MessageLog messages;
            QVERIFY(!e->Save());
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY2(messages.shown.first().text.contains("line refused"), qPrintable(messages.shown.first().text));
        }
        QVERIFY(e->isVisible());
        // The heading and the three typed lines: a failed save must not clear or reload the grid.
        QCOMPARE(g->Rows(), 4);
        QCOMPARE(g->TextMatrix(3, 0), QString("00003"));
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails"), 0);
        // The counter row is rolled back with the rest. Had it survived, the save that succeeds
        // below would get 2027-00002.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvDocCounter WHERE DocKind = 'RIV'"), 0);
        // A packing that does not fit is refused before anything is written.
        g->setTextMatrix(3, rivcol::ItemCode, "00004");
        // 40000 is beyond a signed 16-bit number, which ends at 32767. The refusal comes from the
        // dialog's own check, since item 00004 does not set off the trigger.
        g->setTextMatrix(3, rivcol::Packing, "40000");
        {
            testdb::MessageLog messages;
            QVERIFY(!e->Save());
            QVERIFY(messages.texts().join("").contains("does not fit"));
        }
        g->setTextMatrix(3, rivcol::Packing, "12");
        QVERIFY(e->Save());
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 1);
        // Two failed attempts came before, yet the first number is still free.
        QCOMPARE(Conn().scalar("SELECT RIVNumber FROM tbInvRIVHeader").toString(), QString("2027-00001"));
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails"), 3);
    }

    // Cells the save refuses, whoever filled them: the text names the line
    // and the column, and nothing is written.
    void badCellsRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("refusal");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "fraction of a packing") << int(rivcol::Packing) << "12.5"
                                                            << "Line 2: the packing must be a whole number.";
            testdb::newEngineRow(e, "packing 0") << int(rivcol::Packing) << "0" << "Line 2: the packing must be at least 1.";
            testdb::newEngineRow(e, "thousands") << int(rivcol::Qty) << "1,234.5" << "Line 2: the quantity is not a number.";
            // Many parsers take NaN for a valid number, and it slips through comparisons such as
            // "below 0", so it needs a refusal of its own.
            testdb::newEngineRow(e, "NaN") << int(rivcol::Price1) << "NaN" << "Line 2: the price 1 is not a number.";
            // A parser that stops at the first bad character would read 12 here and save it.
            testdb::newEngineRow(e, "trailing text") << int(rivcol::Qty) << "12abc" << "Line 2: the quantity is not a number.";
            testdb::newEngineRow(e, "negative quantity") << int(rivcol::Qty) << "-5" << "Line 2: the quantity must be above 0.";
        }
    }
    void badCellsRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, cell);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        setUp(db, "");
        frmRIVDetails *e = openEntry(1, 0);
        GridEntry *g = e->grid();
        setLine(g, 1, {"00001", "A", "10", "1"});
        setLine(g, 2, {"00002", "B", "10", "1"});
        // The good cell is overwritten last, so the line is complete but for this one value.
        g->setTextMatrix(2, column, cell);
        testdb::MessageLog messages;
        QVERIFY(!e->Save());
        // The whole list is compared: exactly one message, with no second one from the database.
        QCOMPARE(messages.texts(), QStringList{refusal});
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails"), 0);
        e->close();
    }

    // A requisition deleted on another workstation while it is open here:
    // its save is refused and writes no line without a header.
    void deletedElsewhere_data() { testdb::addEngineRows(); }
    void deletedElsewhere()
    {
        TESTDB_OPEN(db);
        setUp(db, "");
        frmRIVDetails *e = openEntry(1, 0);
        setLine(e->grid(), 1, {"00001", "A", "10", "1"});
        QVERIFY(e->Save());
        // The entry now holds record 1 in memory, which is what makes its later save out of date.
        e = openEntry(2, 1);
        {
            // As the requisition list deletes.
            Db other = Db::open(Conn().spec());
            // Header and lines go in one transaction over a second connection, as another
            // workstation would do it. The block ends before the save below, so the deletion is
            // committed by then.
            runInTransaction(other, [&] {
                other.exec("DELETE FROM tbInvRIVHeader WHERE RecordNumber = 1");
                other.exec("DELETE FROM tbInvRIVDetails WHERE RecordNumber = 1");
            });
        }
        testdb::MessageLog messages;
        // An UPDATE that matches no row is not an error in SQL, so the save has to notice the
        // missing header itself. Otherwise it would insert lines that belong to no requisition.
        QVERIFY(!e->Save());
        QCOMPARE(messages.texts(), QStringList{"This document was deleted on another workstation; nothing was saved."});
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVDetails"), 0);
        e->close();
    }

    void manyWorkstationsSaveAtOnce_data() { testdb::addEngineRows(); }
    // Calls the save procedures directly, without the dialog, from several threads at once. It
    // checks that numbers are neither given twice nor skipped and that the lines of one
    // requisition are numbered on their own.
    void manyWorkstationsSaveAtOnce()
    {
        TESTDB_OPEN(db);
        const ConnectionSpec spec = db.spec();
        // 8 workstations with 50 saves each make 400 requisitions of two lines.
        constexpr int workstations = 8, each = 50;
        QMutex lock;
        QList<int> records;
        const QStringList errors = testconcurrent::runAtOnce(workstations, [&](int n) {
            // A connection per thread, as real workstations have; sharing one would also hide the
            // contest for the counter.
            Db mine = Db::open(spec);
            for (int i = 0; i < each; ++i) {
                // The header and its two lines form one transaction. Its result is the record
                // number, which is noted after the transaction has returned, so a save that was
                // rolled back is not counted.
                const int rec = runInTransaction(mine, [&] {
                    // Record 0 and the number "NEW" ask the procedure for fresh numbers; the
                    // record number comes back in its first row.
                    const Rows made = callProcedure(mine, "sp_Inv_SaveRIVHeader_New",
                                                    {0, "NEW", QDateTime(QDate(2027, 1, 5), QTime(8, 0)), "19", "W",
                                                     QString("U%1").arg(n), QString("U%1").arg(n), false});
                    const int r = int(made.first().integer("intRecordNumber"));
                    // Both calls pass the same values, so the line numbers 1 and 2 have to come
                    // from the procedure.
                    for (int line = 0; line < 2; ++line)
                        callProcedure(mine, "sp_Inv_SaveRIVDetails", {r, "00001", 0, 1, 3, 0, "01/01/1900", 0, 1.5, 0,
                                                                      "X", 0, 0, 10, 0, 0, 0, ""});
                    return r;
                });
                // The list is shared by the threads, so adding to it needs the lock. It is held to
                // the end of this round, after the database work.
                QMutexLocker hold(&lock);
                records << rec;
            }
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        constexpr int total = workstations * each;
        // A set drops duplicates, so 400 entries mean that no record number was given twice.
        QCOMPARE(QSet<int>(records.begin(), records.end()).size(), total);
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT RIVNumber) FROM tbInvRIVHeader").toInt(), total);
        // 400 different numbers with 400 as the highest leave no gap from 1 on. The same holds for
        // the text number below, which sorts correctly because it is padded with zeros.
        QCOMPARE(db.scalar("SELECT MAX(RecordNumber) FROM tbInvRIVHeader").toInt(), total);
        QCOMPARE(db.scalar("SELECT MAX(RIVNumber) FROM tbInvRIVHeader").toString(), QString("2027-00400"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvRIVDetails").toInt(), 2 * total);
        // The highest line number over all requisitions is 2, so numbering starts again for each
        // of them.
        QCOMPARE(db.scalar("SELECT MAX(SequenceNumber) FROM tbInvRIVDetails").toInt(), 2);
    }

    void wuneVerify_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("saved");
        // `yes` picks the approval option and `saved` tells whether the requisition is already
        // stored when it is verified.
        for (const QString &engine : testdb::engines()) {
            testdb::newEngineRow(engine, "YES, new") << true << false;
            testdb::newEngineRow(engine, "NO, new") << false << false;
            testdb::newEngineRow(engine, "YES, saved") << true << true;
            testdb::newEngineRow(engine, "NO, saved") << false << true;
        }
    }
    void wuneVerify()
    {
        QFETCH(bool, yes);
        QFETCH(bool, saved);
        TESTDB_OPEN(db);
        setUp(db, "WUNE");
        frmRIVDetails *e = openEntry(1, 0);
        setLine(e->grid(), 1, {"00001", "A", "10", "1"});
        if (saved) {
            QVERIFY(e->Save());
            e = openEntry(2, 1);
            // A saved requisition without a decision opens with the button off; picking either
            // option turns it on.
            QVERIFY(!e->cmdVerify->isEnabled());
        }
        QVERIFY(e->cmdVerify->isVisible());
        e->optApprove[yes ? 0 : 1]->setChecked(true);
        QVERIFY(e->cmdVerify->isEnabled());
        auto *prompt = static_cast<frmDeletePassword *>(inv::form("frmDeletePassword"));
        // Set up before VerifySave(), because that call does not return while the password dialog
        // is open. The steps fill in what the dialog hands back, so no password is typed.
        const auto steps = testmodal::whenShown(prompt, [prompt] {
            prompt->OKCharge = true;
            prompt->VerifyID = "SUP1";
            prompt->accept();
        });
        testdb::MessageLog messages;
        QVERIFY(e->VerifySave());
        QCOMPARE(messages.texts(), QStringList{"Purchase Request successfully Verified!"});
        const Row h = Conn().queryRow("SELECT Approvedby, ApprovedDate FROM tbInvRIVHeader WHERE RecordNumber = 1");
        // YES stores the ID of the person who verified, NO stores "D". The date is set in both
        // cases.
        QCOMPARE(h.text("Approvedby"), QString(yes ? "SUP1" : "D"));
        QVERIFY(!h.isNull("ApprovedDate"));
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 1);
        // Verifying a new requisition stores it without a "Save" line in the log. The one line in
        // the saved case comes from the Save() above.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvUserLog WHERE LogText LIKE 'Save%'"), saved ? 1 : 0);
        // Opened again, the stored decision selects its option, and the button is on because an
        // option is now chosen.
        e = openEntry(2, 1);
        QVERIFY(e->optApprove[yes ? 0 : 1]->isChecked() && e->cmdVerify->isEnabled());
        e->close();
    }

    void hobNeedsAJustificationOnBothSaves_data() { testdb::addEngineRows(); }
    void hobNeedsAJustificationOnBothSaves()
    {
        TESTDB_OPEN(db);
        setUp(db, "HOB");
        frmRIVDetails *e = openEntry(1, 0);
        setLine(e->grid(), 1, {"00001", "A", "10", "1"});
        {
            testdb::MessageLog messages;
            // Both ways of saving stop at the empty remarks, each with the same message, so the
            // text is expected twice.
            QVERIFY(!e->SaveOnly());
            QVERIFY(!e->PrintSave());
            QCOMPARE(messages.texts(), QStringList(2, "Please indicate the reason/justification of your request(s)."));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 0);
        // Verify does not ask for one.
        auto *prompt = static_cast<frmDeletePassword *>(inv::form("frmDeletePassword"));
        const auto steps = testmodal::whenShown(prompt, [prompt] {
            prompt->OKCharge = true;
            prompt->VerifyID = "SUP1";
            prompt->accept();
        });
        testdb::MessageLog messages;
        e->optApprove[0]->setChecked(true);
        QVERIFY(e->VerifySave());
        // The header was stored by the verification, with the remarks still empty.
        QCOMPARE(count("SELECT COUNT(*) FROM tbInvRIVHeader"), 1);
    }

    // "&Print / Save": the template chosen by "Print Short", the four values,
    // the log line after the viewer.
    void printAfterSave_data() { testdb::addEngineRows(); }
    void printAfterSave()
    {
        TESTDB_OPEN(db);
        setUp(db, "");
        // Both texts are passed to the report and are checked below as parameters 0 and 1.
        modInventory::HospitalName = "GENERAL HOSPITAL";
        modInventory::HospitalAddress = "MAIN ST";
        frmRIVDetails *e = openEntry(1, 0);
        setLine(e->grid(), 1, {"00001", "AMOXIL 500", "10", "3", "BOX", "2.5"});
        QString caption;
        std::shared_ptr<inv::report::Report> report;   // the viewer's report, kept while it is open
        // PrintSave() blocks while the viewer is open, so the steps are queued first and run from
        // the viewer's own event loop.
        QTimer::singleShot(0, [&caption, &report] {
            std::function<void()> close = [&caption, &report, &close] {
                if (QWidget *w = QApplication::activeModalWidget(); w && w->windowTitle() == "Request Invoice Voucher") {
                    caption = w->windowTitle();
                    // The report is taken before the window closes, so that its parameters can
                    // still be read after PrintSave() has returned.
                    report = modInventory::CurrentReport;
                    w->close();
                    return;
                }
                QTimer::singleShot(10, close);
            };
            close();
        });
        QVERIFY(e->PrintSave());
        QCOMPARE(caption, QString("Request Invoice Voucher"));
        QVERIFY(report);
        // "Print Short" is left as it was on opening, which leads to this template.
        QCOMPARE(QFileInfo(report->name()).fileName(), QString("RIV.rpt"));
        QCOMPARE(report->parameterValue(0).toString(), QString("GENERAL HOSPITAL"));
        QCOMPARE(report->parameterValue(1).toString(), QString("MAIN ST"));
        QCOMPARE(report->parameterValue(2).toInt(), 1);
        QCOMPARE(report->parameterCount(), 4);
        QCOMPARE(Conn().scalar("SELECT LogText FROM tbInvUserLog WHERE LogText LIKE 'Save%'").toString(),
                 QString("Save and Print Edited Requisition. RIV# NEW"));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in a .cpp file; without it
// the class would not link.
INV_TEST_MAIN(TestRequisitionEntry)
#include "tst_requisitionentry.moc"
