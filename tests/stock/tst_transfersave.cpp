// The transfer save: numbers, lines, refusals of values and of the
// procedures, a failure half-way, and eight workstations saving at once.

#include "common/concurrent.h"
#include "common/killedworkstation.h"
#include "common/refusal.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/testmain.h"
#include "common/transferdocs.h"
#include "common/transferfixture.h"
#include "platform/apperror.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <limits>

using namespace inv;
using namespace transferdocs;
using stock::Transfer;
using stock::TransferLine;
using stock::TransferPostOutcome;

// Runs the save of a stock transfer through its rules on each engine that testdb::engines() or
// addEngineRows() yields. Qt Test calls each *_data slot first, and its rows feed the slot of the
// same name. A test slot opens its database with TESTDB_OPEN, seeds it, builds a Transfer from a
// short line text and saves it through saved(), stock::saveTransfer or a procedure called by name.
// It then reads the tables with plain SQL, so a result is judged by what was stored. The expected
// counts and record numbers rest on the seed's 13 withdrawal headers, so a change to the seed
// shifts them.
class TestTransferSave : public QObject {
    Q_OBJECT

private slots:
    // Record and document numbers of new and edited documents.
    void saveNumbers_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("perLocation");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("counter");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "per location") << true << "New" << "PH-40001" << 40001;
            // Hospital-wide numbering still puts the location's prefix in front but counts
            // elsewhere: the result is PH-00001 although WDCounter stands at 40000, and WDCounter
            // must stay there.
            testdb::newEngineRow(e, "hospital-wide") << false << "New" << "PH-00001" << 40000;
            testdb::newEngineRow(e, "typed number kept") << false << "WD-0777" << "WD-0777" << 40000;
            // A typed number does not spare the location's counter when numbering is per location:
            // WD-0777 is stored as typed and WDCounter still goes from 40000 to 40001.
            testdb::newEngineRow(e, "typed number kept, per location") << true << "WD-0777" << "WD-0777" << 40001;
        }
    }
    // Takes one document through its whole life: first save, edit, a failing neighbour, and an
    // edit after deletion elsewhere. The steps build on each other, since later counts rely on
    // record 14 made by the first save.
    void saveNumbers()
    {
        QFETCH(bool, perLocation);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, counter);
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvLocation SET WDPrefix = 'PH-', WDCounter = 40000 WHERE LocationID = '10'");
        // Location 11 is the control. It has its own prefix and counter, and its 7 must not move
        // when location 10 hands out a number.
        db.exec("UPDATE tbInvLocation SET WDPrefix = 'CS-', WDCounter = 7 WHERE LocationID = '11'");
        Transfer t = transfer("20", "A1 1");
        t.documentNumber = typed;
        const qint32 record = saved(db, t, perLocation);
        QCOMPARE(record, 14);
        const auto number = [&](qint32 r) {
            return db.scalar("SELECT TransNum FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {r}).toString();
        };
        const auto counterOf = [&](const char *loc) {
            return db.scalar("SELECT WDCounter FROM tbInvLocation WHERE LocationID = ?", {loc}).toInt();
        };
        QCOMPARE(number(record), stored);
        QCOMPARE(counterOf("10"), counter);
        QCOMPARE(counterOf("11"), 7);

        // An edit keeps its number and the counter.
        t.recordNumber = record;
        // The edit passes the stored number back, as an opened document would. An edit that drew a
        // new number would show as a counter one higher than expected.
        t.documentNumber = number(record);
        t.lines[0].quantity = 3;
        QCOMPARE(saved(db, t, perLocation), record);
        QCOMPARE(number(record), stored);
        QCOMPARE(counterOf("10"), counter);

        // A rolled-back save gives its counter back.
        Transfer failing = transfer("20", "A1 1");
        failing.documentNumber = "New";
        // NaN is a quantity that the save refuses with an AppError. With "New" as the number, a
        // kept counter would read 40002 in the first row instead of 40001.
        failing.lines[0].quantity = qQNaN();
        QVERIFY_THROWS_EXCEPTION(AppError, saved(db, failing, perLocation));
        QCOMPARE(counterOf("10"), counter);
        // 14 is the 13 seeded headers plus the one saved above, so the failed save left no header
        // behind.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 14);

        // Deleted at another workstation while open here: the edit's save
        // is refused and stores nothing again, numbers no new document and
        // leaves the counter.
        {
            Db other = Db::open(db.spec());
            // The lines go before their header, and through a second connection that closes at the
            // end of the block, so the save below meets a deletion already made by somebody else.
            other.exec("DELETE FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {record});
            other.exec("DELETE FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {record});
        }
        db.exec("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransNum) VALUES (20, '11', '20', 'X')");
        // The transfer still carries record number 14 while its document number is "New" again.
        // That is the case where an edit could be mistaken for a new document.
        t.documentNumber = "New";
        try {
            saved(db, t, perLocation);
            QFAIL("saved again as a new document");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QString("This document was deleted on another workstation; nothing was saved."));
        }
        // With header 20 inserted as the highest, a new document would become 21, while one stored
        // again would be 14. Both are checked; without that header the next free number could be
        // 14 itself and the two cases would look alike.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE RecordNumber IN (?, 21)", {record}).toInt(), 0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber IN (?, 21)", {record}).toInt(), 0);
        QCOMPARE(counterOf("10"), counter);
    }
    // A value the save and the posting refuse, whoever calls them: the save
    // of a document holding it, and the posting of a saved document that
    // holds it where it is stored, each keep nothing. `column` is where the
    // value is stored (h: the header, d: the A1 line).
    void refusedValues_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("saveText");
        QTest::addColumn<QString>("postText");
        const QString today = QDate::currentDate().toString("MM/dd/yyyy");
        // Builds the expected text with this machine's date in place of the server's, so the test
        // needs both to be on the same calendar day.
        const auto dated = [&](const QDate &d) {
            return QStringLiteral("The transaction date %1 is not between 01/01/1900 and the server's date %2.")
                .arg(d.toString("MM/dd/yyyy"), today);
        };
        const QString notKept = "PHARMACY does not keep ZZ9. Add the product to PHARMACY through \"Update Product Table ( Location )\" first.";
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "-5 outside a correction")
                << "d.Quantity" << QVariant(-5.0) << "Line 1 (A1): Quantity must not be lesser than zero."
                << "Item A1: Quantity must not be lesser than zero.";
            testdb::newEngineRow(e, "0") << "d.Quantity" << QVariant(0.0) << "Line 1 (A1): Please enter a value for Quantity."
                                         << "Item A1: Please enter a value for Quantity.";
            // The value is above 0 but rounds to 0 at four decimal places, so it gets the same
            // text as a plain 0. The smallest step, 0.0001, is accepted in saveLinesAsTyped.
            testdb::newEngineRow(e, "0.00001, 0 at four places")
                << "d.Quantity" << QVariant(0.00001) << "Line 1 (A1): Please enter a value for Quantity."
                << "Item A1: Please enter a value for Quantity.";
            // The two texts differ here: the save names the location and tells the user where to
            // add the product, while the posting reports the item and location code and says that
            // nothing was posted.
            testdb::newEngineRow(e, "unknown item") << "d.ItemID" << QVariant("ZZ9") << notKept
                                                    << "Item ZZ9 is not kept at location 10, which keeps stock: nothing was posted.";
            testdb::newEngineRow(e, "1752") << "h.TransDate" << QVariant(QDateTime(QDate(1752, 9, 14), QTime(8, 0)))
                                            << dated(QDate(1752, 9, 14)) << dated(QDate(1752, 9, 14));
            // The last second before the lower limit of 01/01/1900. Together with midnight of the
            // server's next day further down, it pins both ends of the accepted range.
            testdb::newEngineRow(e, "31/12/1899") << "h.TransDate" << QVariant(QDateTime(QDate(1899, 12, 31), QTime(23, 59, 59)))
                                                  << dated(QDate(1899, 12, 31)) << dated(QDate(1899, 12, 31));
            testdb::newEngineRow(e, "9999") << "h.TransDate" << QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)))
                                            << dated(QDate(9999, 12, 31)) << dated(QDate(9999, 12, 31));
            testdb::newEngineRow(e, "the server's next day")
                << "h.TransDate" << QVariant(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)))
                << dated(QDate::currentDate().addDays(1)) << dated(QDate::currentDate().addDays(1));
            testdb::newEngineRow(e, "invalid date") << "h.TransDate" << QVariant(QDateTime()) << "The transaction date is not a valid date."
                                                    << "The transaction date is not a valid date.";
            testdb::newEngineRow(e, "unknown source") << "h.LocationID" << QVariant("99") << "The source location 99 is not found."
                                                      << "The source location 99 is not found.";
            testdb::newEngineRow(e, "unknown target") << "h.TargetLocationID" << QVariant("88") << "The target location 88 is not found."
                                                      << "The target location 88 is not found.";
            // The entry's own refusals: a unit cost below 0, and the source
            // as its own target (two card lines of one location).
            testdb::newEngineRow(e, "unit cost -3") << "d.UnitCost" << QVariant(-3.0) << "Line 1 (A1): Invalid unit cost..."
                                                    << "Item A1: Invalid unit cost...";
            testdb::newEngineRow(e, "to its own source") << "h.TargetLocationID" << QVariant("10") << "Invalid Target Location..."
                                                         << "Invalid Target Location...";
        }
    }
    // Tries one bad value by three roads: saving a new document, saving over a stored one, and
    // posting a document that already holds it. After each refusal the tables are compared with a
    // snapshot taken just before.
    void refusedValues()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, saveText);
        QFETCH(QString, postText);
        TESTDB_OPEN(db);
        seed(db);
        testdb::giveLocations(db, User, {"99"});  // the user has it; the location is not on file
        // Snapshot of what a save or posting could change: row counts of the document, card and
        // stock tables, then both stock figures of each item. It does not include field values of
        // headers or lines, which is why the quantities are summed separately below.
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvWithdrawHeader", "tbInvWithdrawDetails", "tbInvStockCard", "tbinvWDItemTransfer", "tbInvent"})
                out << QStringLiteral("%1 %2").arg(table).arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
            for (const Row &r : db.query("SELECT LocationID, ItemID, OnHand, ADSStock FROM tbInvent ORDER BY LocationID, ItemID"))
                out << QStringLiteral("%1 %2 %3/%4").arg(r.text("LocationID"), r.text("ItemID")).arg(r.number("OnHand")).arg(r.number("ADSStock"));
            return out;
        };
        // Returns the refusal's text, or "not refused" when the work went through, so that a
        // missing refusal fails the comparison with a readable message.
        const auto refused = [](const std::function<void()> &work) {
            try {
                work();
            } catch (const AppError &e) {
                return e.description();
            }
            return QStringLiteral("not refused");
        };
        // Cuts the two-character "h." or "d." off, leaving the bare column name: "d.Quantity"
        // becomes "Quantity".
        const QString field = column.mid(2);
        Transfer bad = transfer("11", "A1 4, B2 2");
        if (field == "Quantity")
            bad.lines[0].quantity = value.toDouble();
        else if (field == "ItemID")
            bad.lines[0].itemId = value.toString();
        else if (field == "UnitCost")
            bad.lines[0].unitCost = value.toDouble();
        else if (field == "TransDate")
            bad.transDate = value.toDateTime();
        else if (field == "LocationID")
            bad.sourceId = value.toString();
        else
            bad.targetId = value.toString();

        // The save, of a new document and over a stored one.
        const QStringList before = state();
        QCOMPARE(refused([&] { saved(db, bad); }), saveText);
        QCOMPARE(state(), before);
        // A good document is saved first and its record number given to the bad one, so the next
        // save is an edit of existing rows.
        bad.recordNumber = saved(db, transfer("11", "A1 4, B2 2"));
        const QStringList stored = state();
        QCOMPARE(refused([&] { saved(db, bad); }), saveText);
        QCOMPARE(state(), stored);
        // An edit that had replaced the lines before being refused could leave the row counts
        // unchanged. The sum shows that the old quantities 4 and 2 are still there.
        QCOMPARE(db.scalar("SELECT SUM(Quantity) FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {bad.recordNumber}).toDouble(), 6.0);

        // The posting of the value stored by another road.
        db.exec(column.startsWith("h.") ? QStringLiteral("UPDATE tbInvWithdrawHeader SET %1 = ? WHERE RecordNumber = ?").arg(field)
                                        : QStringLiteral("UPDATE tbInvWithdrawDetails SET %1 = ? WHERE RecordNumber = ? AND ItemID = 'A1'").arg(field),
                {value, bad.recordNumber});
        // The statement above writes the bad value straight into the stored row, past the save's
        // checks, so the posting has to find it by itself. The snapshot still matches afterwards
        // because it counts rows and not the changed field.
        QCOMPARE(refused([&] { post(db, bad.recordNumber); }), postText);
        QCOMPARE(state(), stored);
        // The document must also stay unposted, so its status is still the "-" of a saved one.
        QCOMPARE(status(db, bad.recordNumber), QString("-"));
    }
    // The procedures by name that store a header or a tagged line hold
    // what they store to the save's checks, with the save's texts: a
    // refused value keeps nothing; an accepted one (no text) stores its row.
    void proceduresRefuse_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("refusal");
        const QString today = QDate::currentDate().toString("MM/dd/yyyy");
        const QDateTime at = documentDate();
        const QDateTime tomorrow(QDate::currentDate().addDays(1), QTime(0, 0));
        const auto dated = [&](const QDate &d) {
            return QStringLiteral("The transaction date %1 is not between 01/01/1900 and the server's date %2.")
                .arg(d.toString("MM/dd/yyyy"), today);
        };
        const QString header = "sp_inv_saveWDHeader", numbered = "sp_inv_saveWDHeader_New", tagged = "sp_inv_InsertTransfer_WPosting";
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (const QString &e : testdb::engines()) {
            // The record number is passed as text with a leading blank. The check at the end looks
            // for the number 500, so the blank must not get in the way of storing it.
            testdb::newEngineRow(e, "header accepted") << header << QVariantList{" 500", "10", "11", at, "WD-0900", "0"} << "";
            testdb::newEngineRow(e, "header: unknown source") << header << QVariantList{" 500", "99", "11", at, "WD-0900", "0"}
                                                              << "The source location 99 is not found.";
            testdb::newEngineRow(e, "header: unknown target") << header << QVariantList{" 500", "10", "88", at, "WD-0900", "0"}
                                                              << "The target location 88 is not found.";
            testdb::newEngineRow(e, "header: 1752") << header
                                                    << QVariantList{" 500", "10", "11", QDateTime(QDate(1752, 9, 14), QTime(8, 0)), "WD-0900", "0"}
                                                    << dated(QDate(1752, 9, 14));
            testdb::newEngineRow(e, "header: no date") << header << QVariantList{" 500", "10", "11", "", "WD-0900", "0"}
                                                       << "The transaction date is not a valid date.";
            testdb::newEngineRow(e, "numbered accepted") << numbered << QVariantList{" 500", "10", "11", at, "0"} << "";
            testdb::newEngineRow(e, "numbered: the server's next day") << numbered << QVariantList{" 500", "10", "11", tomorrow, "1"}
                                                                       << dated(tomorrow.date());
            // The target too comes with a leading blank, yet the refusal names it as 88 without
            // one.
            testdb::newEngineRow(e, "numbered: unknown target") << numbered << QVariantList{" 500", "10", " 88", at, "0"}
                                                                << "The target location 88 is not found.";
            testdb::newEngineRow(e, "tagged accepted") << tagged << QVariantList{"1001", "10", " 500", 2, "U1", "11"} << "";
            testdb::newEngineRow(e, "tagged: 0") << tagged << QVariantList{"1001", "10", " 500", 0, "U1", "11"}
                                                 << "Item 1001: Please enter a value for Quantity.";
            testdb::newEngineRow(e, "tagged: 0.00001, 0 at four places") << tagged << QVariantList{"1001", "10", " 500", 0.00001, "U1", "11"}
                                                                        << "Item 1001: Please enter a value for Quantity.";
            testdb::newEngineRow(e, "tagged: -2") << tagged << QVariantList{"1001", "10", " 500", "-2", "U1", "11"}
                                                  << "Item 1001: Quantity must not be lesser than zero.";
            // NaN is neither below 0 nor equal to 0, so it would slip through comparisons with
            // zero. It is refused with a text of its own that does not name the item.
            testdb::newEngineRow(e, "tagged: NaN") << tagged << QVariantList{"1001", "10", " 500", nan, "U1", "11"}
                                                   << "The value is not a number that can be stored (NaN).";
        }
    }
    // Calls one procedure in its own transaction. An empty expected text means that the call must
    // succeed and store a row under record 500; any other text means that it must be refused and
    // leave the snapshot as it was.
    void proceduresRefuse()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        // As in refusedValues, the user is given location 99, so that the refusal comes from the
        // location not being on file.
        testdb::giveLocations(db, User, {"99"});
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvWithdrawHeader", "tbInvWithdrawDetails", "tbinvWDItemTransfer"})
                out << QStringLiteral("%1 %2").arg(table).arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
            // The sum of the last numbers shows whether a refused call used up a document number.
            // COALESCE turns the NULL that SUM gives on an empty table into 0.
            out << db.scalar("SELECT COALESCE(SUM(LastNumber), 0) FROM tbInvDocCounter").toString();
            return out;
        };
        const QStringList before = state();
        QString refused;
        try {
            // The refusal is caught outside runInTransaction, so it has passed through the
            // transaction before the state is read again.
            runInTransaction(db, [&] { callProcedure(db, procedure, args); });
        } catch (const AppError &e) {
            refused = e.description();
        }
        // Covers both kinds of row: an accepted call leaves the text empty, and an unexpected
        // refusal of it shows its description here.
        QCOMPARE(refused, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(state(), before);
            return;
        }
        // The tagged line goes to a table of its own; the two header procedures share the header
        // table.
        const QString table = procedure == "sp_inv_InsertTransfer_WPosting" ? "tbinvWDItemTransfer" : "tbInvWithdrawHeader";
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RecordNumber = 500").arg(table)).toInt(), 1);
    }
    // A correction stores its quantities below 0, typed either way; 0 is
    // refused in it too.
    void correctionBelowZero_data() { testdb::addEngineRows(); }
    // Checks the sign rule with mixed input: 0 is refused first, then one line typed below 0 and
    // one above are saved in the same correction.
    void correctionBelowZero()
    {
        TESTDB_OPEN(db);
        seed(db);
        try {
            saved(db, transfer("11", "A1 0", true));
            QFAIL("saved");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QString("Line 1 (A1): Please enter a value for Quantity."));
        }
        const qint32 record = saved(db, transfer("11", "A1 -4, B2 2", true));
        // -4 stays -4 and 2 becomes -2, which gives -6. Merely turning the signs round would give
        // 4 - 2 = 2, and keeping them as typed would give -2.
        QCOMPARE(db.scalar("SELECT SUM(Quantity) FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {record}).toDouble(), -6.0);
    }
    // The first document of an empty table is 1; the procedures number it the same.
    void firstDocument_data() { testdb::addEngineRows(); }
    // Empties the header table, saves one document, then writes a second through the procedures
    // and reads it back the way a caller of theirs would.
    void firstDocument()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("DELETE FROM tbInvWithdrawHeader");
        QCOMPARE(saved(db, transfer("20", "A1 1")), 1);
        runInTransaction(db, [&] {
            callProcedure(db, "sp_inv_saveWDHeader_New", {" 2", "10", "20", QDateTime(QDate(2026, 12, 13), QTime(8, 0)), "0"});
            callProcedure(db, "sp_inv_InsertTransfer_WPosting", {"1001", "10", " 2", 4, "U1", "11"});
        });
        // The document number runs on its own count: record 2 gets 00001, padded to five digits.
        QCOMPARE(db.scalar("SELECT TransNum FROM tbInvWithdrawHeader WHERE RecordNumber = 2").toString(), QString("00001"));
        QCOMPARE(db.scalar("SELECT TransDate FROM tbInvWithdrawHeader WHERE RecordNumber = 2").toDateTime(),
                 QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
        const Rows rows = callProcedure(db, "sp_Inv_GetWDTransDetails", {" 2"});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].text("ReceivingItem"), QString("1001P"));
        QCOMPARE(rows[0].number("QtyTransferred"), 4.0);
        // The received quantity is in units of the receiving item. One 1001 makes ten 1001P here,
        // so 4 transferred arrive as 40.
        QCOMPARE(rows[0].number("QtyReceived"), 40.0);
        QCOMPARE(rows[0].text("TargetLocation"), QString("11"));
    }
    // The stored lines: correction negated (also when re-saved), expiry of
    // today or none as Null, blank codes skipped, tagged rows.
    void saveLines_data() { testdb::addEngineRows(); }
    // Saves the same correction three times under one record, first with a blank line, then
    // without it, then with no lines, and compares the detail rows and the tagged rows after each
    // save.
    void saveLines()
    {
        TESTDB_OPEN(db);
        seed(db);
        Transfer t = transfer("11", "A1 5, 1001 2 T, 1002 1", true);
        t.lines[0].expiry = Today;
        t.lines[1].expiry = QDate(2027, 3, 31);
        TransferLine blank;
        blank.itemId = "   ";
        blank.quantity = 9;
        // Inserted only after the expiry dates are set, because it pushes 1001 and 1002 one place
        // down. Its quantity of 9 would show in the stored rows if the blank code were not
        // skipped.
        t.lines.insert(1, blank);
        const qint32 record = saved(db, t);
        const auto stored = [&] {
            QStringList out;
            for (const Row &r : db.query("SELECT ItemID, Quantity, ExpiryDate, isTrans FROM tbInvWithdrawDetails "
                                         "WHERE RecordNumber = ? ORDER BY LineNumber",
                                         {record}))
                out << QStringLiteral("%1 %2 %3 %4").arg(r.text("ItemID")).arg(r.number("Quantity")).arg(r.text("ExpiryDate")).arg(r.integer("isTrans"));
            return out;
        };
        // Two blanks in a row mean an empty expiry. A1 has one because its date equals Today, 1002
        // because none was given; 1001 keeps its later date.
        const QStringList expected{"A1 -5  0", "1001 -2 2027-03-31 1", "1002 -1  0"};
        QCOMPARE(stored(), expected);
        const auto taggedRows = [&] {
            QStringList out;
            for (const Row &r : db.query("SELECT SourceItem, ReceivingItem, Quantity, TargetLocationID FROM tbinvWDItemTransfer "
                                         "WHERE RecordNumber = ?",
                                         {record}))
                out << QStringLiteral("%1>%2 %3 %4").arg(r.text("SourceItem"), r.text("ReceivingItem")).arg(r.number("Quantity")).arg(r.text("TargetLocationID"));
            return out;
        };
        // The tagged row keeps the quantity positive although the matching detail row of this
        // correction holds -2.
        QCOMPARE(taggedRows(), QStringList{"1001>1001P 2 11"});
        // Loaded back positive, saved again: the same rows, not doubled.
        t.recordNumber = record;
        // Removes the blank line again. The quantities in memory are still positive, so the second
        // save must negate them once more and replace the old rows instead of adding to them.
        t.lines.removeAt(1);
        QCOMPARE(saved(db, t), record);
        QCOMPARE(stored(), expected);
        QCOMPARE(taggedRows(), QStringList{"1001>1001P 2 11"});
        // Without lines: the header alone.
        t.lines.clear();
        saved(db, t);
        // Both tables must be cleared for this record; leftover tagged rows would belong to lines
        // that no longer exist.
        QCOMPARE(stored(), QStringList{});
        QCOMPARE(taggedRows(), QStringList{});
        // An item without a transfer code cannot be tagged.
        QVERIFY_THROWS_EXCEPTION(AppError, saved(db, transfer("11", "A1 1 T")));
    }
    // Values kept exactly as typed, in their order, whatever their text
    // (PostgreSQL takes every line in one statement, one array a column);
    // with no date from the workstation, an expiry of the server's date is
    // none.
    void saveLinesAsTyped_data() { testdb::addEngineRows(); }
    // Uses item codes with characters that have a meaning inside a PostgreSQL array text: a double
    // quote, a backslash, a comma, braces and the bare word NULL. Unless quoted properly, they
    // would split a value, change it or turn it into a null.
    void saveLinesAsTyped()
    {
        TESTDB_OPEN(db);
        seed(db);
        // The date comes from the database itself, because with no workstation date in the context
        // the save has to compare expiries with the server's day.
        const QDate serverToday = db.scalar("SELECT {today}").toDate();
        QVERIFY(serverToday.isValid());
        Transfer t = transfer("11", "Q\"1 1, B\\2 0.0001, C;3 1234567.1234, {D} 2, NULL 3");
        // The comma is put in afterwards because the line text given to transfer() is itself split
        // at commas.
        t.lines[2].itemId = "C,3";
        t.lines[1].unitCost = 0.1;
        t.lines[2].unitCost = 1234.5678901234;
        t.lines[3].expiry = serverToday;
        t.lines[4].expiry = serverToday.addDays(1);
        t.lines[4].forRetail = true;
        t.lines[4].ads = true;
        for (const TransferLine &l : t.lines)  // the pharmacy keeps them
            testdb::insertRow(db, "tbInvent", {{"LocationID", "10"}, {"ItemID", l.itemId}, {"OnHand", 0}});
        stock::TransferSaveContext noDate = context();
        noDate.today = {};
        // Calls the save directly, with the context that lacks a date. The record number is read
        // from t afterwards, as the save writes it there.
        runInTransaction(db, [&] { stock::saveTransfer(db, t, noDate); });
        QStringList stored;
        for (const Row &r : db.query("SELECT ItemID, Quantity, UnitCost, ForRetail, isADS, ExpiryDate FROM tbInvWithdrawDetails "
                                     "WHERE RecordNumber = ? ORDER BY LineNumber",
                                     {t.recordNumber}))
            stored << QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(r.text("ItemID"))
                          .arg(r.number("Quantity"), 0, 'f', 4)
                          .arg(r.number("UnitCost"), 0, 'f', 10)
                          .arg(r.text("ForRetail"))
                          .arg(r.integer("isADS"))
                          .arg(r.isNull("ExpiryDate") ? QStringLiteral("none") : r.text("ExpiryDate"));
        // Quantities are compared at four decimals and costs at ten, so a loss of precision shows.
        // Lines without a cost of their own have 2.5. An expiry of the server's day reads as none,
        // while the next day is kept.
        const QStringList expected{"Q\"1|1.0000|2.5000000000|N|0|none", "B\\2|0.0001|0.1000000000|N|0|none",
                                   "C,3|1234567.1234|1234.5678901234|N|0|none", "{D}|2.0000|2.5000000000|N|0|none",
                                   QStringLiteral("NULL|3.0000|2.5000000000|Y|1|%1").arg(serverToday.addDays(1).toString(Qt::ISODate))};
        QCOMPARE(stored, expected);
    }
    // An edit of a document posted meanwhile is refused and changes nothing.
    void saveRefusesPosted_data() { testdb::addEngineRows(); }
    // Saves, posts, then tries to save the same record with 40 in place of 4, as a workstation
    // would that had the document open all along.
    void saveRefusesPosted()
    {
        TESTDB_OPEN(db);
        seed(db);
        Transfer t = transfer("11", "A1 4");
        t.recordNumber = saved(db, t);
        QCOMPARE(post(db, t.recordNumber), TransferPostOutcome::Posted);
        t.lines[0].quantity = 40;
        try {
            saved(db, t);
            QFAIL("saved over a posted document");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), stock::TransferAlreadyPosted);
        }
        // Still 4, the quantity that was posted, so the refused edit did not touch the lines.
        QCOMPARE(db.scalar("SELECT Quantity FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {t.recordNumber}).toDouble(), 4.0);
    }
    // A failure at the tenth line keeps nothing, not even the counter.
    void saveFailsAtTenthLine_data() { testdb::addEngineRows(); }
    // Makes the database itself refuse one row in the middle of the lines, after valid ones, so
    // the save fails for a reason that its own checks cannot foresee.
    void saveFailsAtTenthLine()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvLocation SET WDCounter = 5 WHERE LocationID = '10'");
        QStringList lines;
        // Twelve lines with B2 at the tenth place and A1 elsewhere. The condition below matches B2
        // alone, so nine good lines come before the refused one and two after it.
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("%1 %2").arg(i == 10 ? "B2" : "A1").arg(i);
        refuseWhen(db, "tbInvWithdrawDetails", "NEW.ItemID = 'B2'", "tenth line refused");
        Transfer t = transfer("11", lines.join(','));
        t.documentNumber = "New";
        try {
            saved(db, t, true);
            QFAIL("saved");
        } catch (const AppError &e) {
            // Only part of the text is compared, since a driver may wrap its own words round the
            // database's message.
            QVERIFY2(e.description().contains("tenth line refused"), qPrintable(e.description()));
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 13);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber > 13").toInt(), 0);
        // Numbering is per location here, so a completed save would have moved the counter to 6.
        QCOMPARE(db.scalar("SELECT WDCounter FROM tbInvLocation WHERE LocationID = '10'").toInt(), 5);
    }
    // Eight workstations saving new documents at once get distinct numbers.
    void eightWorkstationsSaving_data() { testdb::addEngineRows(); }
    // Runs two rounds of eight savers, first with numbers per location, then hospital-wide, and
    // counts the results of both together.
    void eightWorkstationsSaving()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvLocation SET WDPrefix = 'PH-' WHERE LocationID = '10'");
        for (const bool perLocation : {true, false}) {
            const QStringList errors = testconcurrent::runAtOnce(8, [&](int) {
                // Each saver opens its own connection, as a separate workstation would; a
                // connection shared between them would not put their transactions in competition.
                Db mine = Db::open(db.spec());
                Transfer t = transfer("11", "A1 1, B2 1");
                t.documentNumber = "New";
                saved(mine, t, perLocation);
            });
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        }
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT RecordNumber) FROM tbInvWithdrawHeader WHERE RecordNumber > 13").toInt(), 16);
        // Eight and not sixteen: the two rounds count separately but use the same prefix, so both
        // give PH-00001 to PH-00008. Fewer than eight would mean that two savers in a round got
        // the same number.
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT TransNum) FROM tbInvWithdrawHeader WHERE TransNum LIKE 'PH-%'").toInt(), 8);
        // Only the per-location round moves this counter, once for each of its eight documents.
        QCOMPARE(db.scalar("SELECT WDCounter FROM tbInvLocation WHERE LocationID = '10'").toInt(), 8);
        // 16 documents of two lines each; a lost or doubled line would change the 32.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber > 13").toInt(), 32);
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it, as the next line does.
INV_TEST_MAIN(TestTransferSave)
#include "tst_transfersave.moc"
