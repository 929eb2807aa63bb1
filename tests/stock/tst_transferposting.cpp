// The transfer save and posting: numbers, lines, refusals, the stock each
// kind of target receives, conversions, and what two or eight workstations
// at once and a failure half-way leave behind.

#include "common/concurrent.h"
#include "common/killedworkstation.h"
#include "common/refusal.h"
#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/dbtestmain.h"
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
using stock::Transfer;
using stock::TransferLine;
using stock::TransferPostOutcome;

namespace {

const QString User = QStringLiteral("U1");
const QDate Today(2026, 12, 13);

void seed(Db &db)
{
    transferfixture::seed(db);
    transferfixture::seedEntry(db);
    transferfixture::seedPosting(db);
    testdb::giveLocations(db, User, {"10", "11", "12"});
}

// The date of a document posted now: an hour back, to the second, after
// the balances recorded on the cards.
QDateTime documentDate()
{
    const QDateTime d = QDateTime::currentDateTime().addSecs(-3600);
    return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
}

// Lines written "item quantity [A][T]" (A: from ADS stock, T: convert),
// separated by commas.
Transfer transfer(const QString &target, const QString &lines, bool correction = false)
{
    Transfer t;
    t.sourceId = "10";
    t.targetId = target;
    t.documentNumber = "WD-0100";
    t.transDate = documentDate();
    t.correction = correction;
    for (const QString &spec : lines.split(',', Qt::SkipEmptyParts)) {
        const QStringList parts = spec.simplified().split(' ');
        TransferLine l;
        l.itemId = parts.at(0);
        l.quantity = parts.at(1).toDouble();
        l.unitCost = l.itemId == "1003" ? 100 : 2.5;
        const QString marks = parts.value(2);
        l.ads = marks.contains('A');
        l.convert = marks.contains('T');
        t.lines << l;
    }
    return t;
}

stock::TransferSaveContext context(bool perLocation = false) { return {User, perLocation, Today}; }

qint32 saved(Db &db, Transfer t, bool perLocation = false)
{
    runInTransaction(db, [&] { stock::saveTransfer(db, t, context(perLocation)); });
    return t.recordNumber;
}

TransferPostOutcome post(Db &db, qint32 record, bool convert = false)
{
    return stock::postTransferDocument(db, record, {User, convert, {}});
}

double onHand(Db &db, const QString &loc, const QString &item, const char *column = "OnHand")
{
    return db.scalar(QStringLiteral("SELECT %1 FROM tbInvent WHERE LocationID = ? AND ItemID = ?").arg(column), {loc, item}).toDouble();
}

// The card lines a document left, as "code location item quantity".
QStringList cardLines(Db &db, const QString &number = "WD-0100")
{
    QStringList out;
    for (const Row &r : db.query("SELECT SummaryCode, LocationID, ItemID, Quantity, TargetLocationID FROM tbInvStockCard "
                                 "WHERE RefNum = ? ORDER BY StockCardID",
                                 {number}))
        out << QStringLiteral("%1 %2 %3 %4>%5")
                   .arg(r.text("SummaryCode"), r.text("LocationID"), r.text("ItemID"))
                   .arg(r.number("Quantity"))
                   .arg(r.text("TargetLocationID"));
    return out;
}

void verifyBalancesMatchCards(Db &db)
{
    for (const char *loc : {"10", "11", "12", "20"})
        stockcards::verifyBalancesMatchCards(db, loc);
}

QString status(Db &db, qint32 record)
{
    return db.scalar("SELECT COALESCE(Status, '-') FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {record}).toString();
}

// A refusal of the statements `condition` picks (NEW.column ...).
void refuseWhen(Db &db, const QString &table, const QString &condition, const QString &text)
{
    if (db.engine() == Engine::SQLite) {
        db.exec(QStringLiteral("CREATE TRIGGER trRefusedWhen BEFORE INSERT ON %1 FOR EACH ROW WHEN %2 "
                               "BEGIN SELECT RAISE(ABORT, '%3'); END")
                    .arg(table, condition, text));
        return;
    }
    db.exec(QStringLiteral("CREATE FUNCTION fnRefusedWhen() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%1'; END $$ "
                           "LANGUAGE plpgsql")
                .arg(text));
    db.exec(QStringLiteral("CREATE TRIGGER trRefusedWhen BEFORE INSERT ON %1 FOR EACH ROW WHEN (%2) EXECUTE FUNCTION "
                           "fnRefusedWhen()")
                .arg(table, condition));
}

void allowAgain(Db &db, const QString &table)
{
    db.exec(db.engine() == Engine::SQLite ? QStringLiteral("DROP TRIGGER trRefusedWhen")
                                          : QStringLiteral("DROP TRIGGER trRefusedWhen ON %1").arg(table));
}

}  // namespace

class TestTransferPosting : public QObject {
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
            testdb::newEngineRow(e, "hospital-wide") << false << "New" << "PH-00001" << 40000;
            testdb::newEngineRow(e, "typed number kept") << false << "WD-0777" << "WD-0777" << 40000;
            testdb::newEngineRow(e, "typed number kept, per location") << true << "WD-0777" << "WD-0777" << 40001;
        }
    }
    void saveNumbers()
    {
        QFETCH(bool, perLocation);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(int, counter);
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvLocation SET WDPrefix = 'PH-', WDCounter = 40000 WHERE LocationID = '10'");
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
        t.documentNumber = number(record);
        t.lines[0].quantity = 3;
        QCOMPARE(saved(db, t, perLocation), record);
        QCOMPARE(number(record), stored);
        QCOMPARE(counterOf("10"), counter);

        // A rolled-back save gives its counter back.
        Transfer failing = transfer("20", "A1 1");
        failing.documentNumber = "New";
        failing.lines[0].quantity = qQNaN();
        QVERIFY_THROWS_EXCEPTION(AppError, saved(db, failing, perLocation));
        QCOMPARE(counterOf("10"), counter);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 14);

        // Deleted at another workstation while open here: the edit's save
        // is refused and stores nothing again, numbers no new document and
        // leaves the counter.
        {
            Db other = Db::open(db.spec());
            other.exec("DELETE FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {record});
            other.exec("DELETE FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {record});
        }
        db.exec("INSERT INTO tbInvWithdrawHeader (RecordNumber, LocationID, TargetLocationID, TransNum) VALUES (20, '11', '20', 'X')");
        t.documentNumber = "New";
        try {
            saved(db, t, perLocation);
            QFAIL("saved again as a new document");
        } catch (const AppError &e) {
            QCOMPARE(e.description(), QString("This document was deleted on another workstation; nothing was saved."));
        }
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
            testdb::newEngineRow(e, "0.00001, 0 at four places")
                << "d.Quantity" << QVariant(0.00001) << "Line 1 (A1): Please enter a value for Quantity."
                << "Item A1: Please enter a value for Quantity.";
            testdb::newEngineRow(e, "unknown item") << "d.ItemID" << QVariant("ZZ9") << notKept
                                                    << "Item ZZ9 is not kept at location 10, which keeps stock: nothing was posted.";
            testdb::newEngineRow(e, "1752") << "h.TransDate" << QVariant(QDateTime(QDate(1752, 9, 14), QTime(8, 0)))
                                            << dated(QDate(1752, 9, 14)) << dated(QDate(1752, 9, 14));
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
    void refusedValues()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QString, saveText);
        QFETCH(QString, postText);
        TESTDB_OPEN(db);
        seed(db);
        testdb::giveLocations(db, User, {"99"});  // the user has it; the location is not on file
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvWithdrawHeader", "tbInvWithdrawDetails", "tbInvStockCard", "tbinvWDItemTransfer", "tbInvent"})
                out << QStringLiteral("%1 %2").arg(table).arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
            for (const Row &r : db.query("SELECT LocationID, ItemID, OnHand, ADSStock FROM tbInvent ORDER BY LocationID, ItemID"))
                out << QStringLiteral("%1 %2 %3/%4").arg(r.text("LocationID"), r.text("ItemID")).arg(r.number("OnHand")).arg(r.number("ADSStock"));
            return out;
        };
        const auto refused = [](const std::function<void()> &work) {
            try {
                work();
            } catch (const AppError &e) {
                return e.description();
            }
            return QStringLiteral("not refused");
        };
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
        bad.recordNumber = saved(db, transfer("11", "A1 4, B2 2"));
        const QStringList stored = state();
        QCOMPARE(refused([&] { saved(db, bad); }), saveText);
        QCOMPARE(state(), stored);
        QCOMPARE(db.scalar("SELECT SUM(Quantity) FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {bad.recordNumber}).toDouble(), 6.0);

        // The posting of the value stored by another road.
        db.exec(column.startsWith("h.") ? QStringLiteral("UPDATE tbInvWithdrawHeader SET %1 = ? WHERE RecordNumber = ?").arg(field)
                                        : QStringLiteral("UPDATE tbInvWithdrawDetails SET %1 = ? WHERE RecordNumber = ? AND ItemID = 'A1'").arg(field),
                {value, bad.recordNumber});
        QCOMPARE(refused([&] { post(db, bad.recordNumber); }), postText);
        QCOMPARE(state(), stored);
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
            testdb::newEngineRow(e, "numbered: unknown target") << numbered << QVariantList{" 500", "10", " 88", at, "0"}
                                                                << "The target location 88 is not found.";
            testdb::newEngineRow(e, "tagged accepted") << tagged << QVariantList{"1001", "10", " 500", 2, "U1", "11"} << "";
            testdb::newEngineRow(e, "tagged: 0") << tagged << QVariantList{"1001", "10", " 500", 0, "U1", "11"}
                                                 << "Item 1001: Please enter a value for Quantity.";
            testdb::newEngineRow(e, "tagged: 0.00001, 0 at four places") << tagged << QVariantList{"1001", "10", " 500", 0.00001, "U1", "11"}
                                                                        << "Item 1001: Please enter a value for Quantity.";
            testdb::newEngineRow(e, "tagged: -2") << tagged << QVariantList{"1001", "10", " 500", "-2", "U1", "11"}
                                                  << "Item 1001: Quantity must not be lesser than zero.";
            testdb::newEngineRow(e, "tagged: NaN") << tagged << QVariantList{"1001", "10", " 500", nan, "U1", "11"}
                                                   << "The value is not a number that can be stored (NaN).";
        }
    }
    void proceduresRefuse()
    {
        QFETCH(QString, procedure);
        QFETCH(QVariantList, args);
        QFETCH(QString, refusal);
        TESTDB_OPEN(db);
        seed(db);
        testdb::giveLocations(db, User, {"99"});
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvWithdrawHeader", "tbInvWithdrawDetails", "tbinvWDItemTransfer"})
                out << QStringLiteral("%1 %2").arg(table).arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
            out << db.scalar("SELECT COALESCE(SUM(LastNumber), 0) FROM tbInvDocCounter").toString();
            return out;
        };
        const QStringList before = state();
        QString refused;
        try {
            runInTransaction(db, [&] { callProcedure(db, procedure, args); });
        } catch (const AppError &e) {
            refused = e.description();
        }
        QCOMPARE(refused, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(state(), before);
            return;
        }
        const QString table = procedure == "sp_inv_InsertTransfer_WPosting" ? "tbinvWDItemTransfer" : "tbInvWithdrawHeader";
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE RecordNumber = 500").arg(table)).toInt(), 1);
    }

    // A correction stores its quantities below 0, typed either way; 0 is
    // refused in it too.
    void correctionBelowZero_data() { testdb::addEngineRows(); }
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
        QCOMPARE(db.scalar("SELECT SUM(Quantity) FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {record}).toDouble(), -6.0);
    }

    // The first document of an empty table is 1; the procedures number it the same.
    void firstDocument_data() { testdb::addEngineRows(); }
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
        QCOMPARE(db.scalar("SELECT TransNum FROM tbInvWithdrawHeader WHERE RecordNumber = 2").toString(), QString("00001"));
        QCOMPARE(db.scalar("SELECT TransDate FROM tbInvWithdrawHeader WHERE RecordNumber = 2").toDateTime(),
                 QDateTime(QDate(2026, 12, 13), QTime(8, 0)));
        const Rows rows = callProcedure(db, "sp_Inv_GetWDTransDetails", {" 2"});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].text("ReceivingItem"), QString("1001P"));
        QCOMPARE(rows[0].number("QtyTransferred"), 4.0);
        QCOMPARE(rows[0].number("QtyReceived"), 40.0);
        QCOMPARE(rows[0].text("TargetLocation"), QString("11"));
    }

    // The stored lines: correction negated (also when re-saved), expiry of
    // today or none as Null, blank codes skipped, tagged rows.
    void saveLines_data() { testdb::addEngineRows(); }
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
        QCOMPARE(taggedRows(), QStringList{"1001>1001P 2 11"});
        // Loaded back positive, saved again: the same rows, not doubled.
        t.recordNumber = record;
        t.lines.removeAt(1);
        QCOMPARE(saved(db, t), record);
        QCOMPARE(stored(), expected);
        QCOMPARE(taggedRows(), QStringList{"1001>1001P 2 11"});
        // Without lines: the header alone.
        t.lines.clear();
        saved(db, t);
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
    void saveLinesAsTyped()
    {
        TESTDB_OPEN(db);
        seed(db);
        const QDate serverToday = db.scalar("SELECT {today}").toDate();
        QVERIFY(serverToday.isValid());
        Transfer t = transfer("11", "Q\"1 1, B\\2 0.0001, C;3 1234567.1234, {D} 2, NULL 3");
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
        const QStringList expected{"Q\"1|1.0000|2.5000000000|N|0|none", "B\\2|0.0001|0.1000000000|N|0|none",
                                   "C,3|1234567.1234|1234.5678901234|N|0|none", "{D}|2.0000|2.5000000000|N|0|none",
                                   QStringLiteral("NULL|3.0000|2.5000000000|Y|1|%1").arg(serverToday.addDays(1).toString(Qt::ISODate))};
        QCOMPARE(stored, expected);
    }

    // An edit of a document posted meanwhile is refused and changes nothing.
    void saveRefusesPosted_data() { testdb::addEngineRows(); }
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
        QCOMPARE(db.scalar("SELECT Quantity FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {t.recordNumber}).toDouble(), 4.0);
    }

    // A failure at the tenth line keeps nothing, not even the counter.
    void saveFailsAtTenthLine_data() { testdb::addEngineRows(); }
    void saveFailsAtTenthLine()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvLocation SET WDCounter = 5 WHERE LocationID = '10'");
        QStringList lines;
        for (int i = 1; i <= 12; ++i)
            lines << QStringLiteral("%1 %2").arg(i == 10 ? "B2" : "A1").arg(i);
        refuseWhen(db, "tbInvWithdrawDetails", "NEW.ItemID = 'B2'", "tenth line refused");
        Transfer t = transfer("11", lines.join(','));
        t.documentNumber = "New";
        try {
            saved(db, t, true);
            QFAIL("saved");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains("tenth line refused"), qPrintable(e.description()));
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(), 13);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber > 13").toInt(), 0);
        QCOMPARE(db.scalar("SELECT WDCounter FROM tbInvLocation WHERE LocationID = '10'").toInt(), 5);
    }

    // Eight workstations saving new documents at once get distinct numbers.
    void eightWorkstationsSaving_data() { testdb::addEngineRows(); }
    void eightWorkstationsSaving()
    {
        TESTDB_OPEN(db);
        seed(db);
        db.exec("UPDATE tbInvLocation SET WDPrefix = 'PH-' WHERE LocationID = '10'");
        for (const bool perLocation : {true, false}) {
            const QStringList errors = testconcurrent::runAtOnce(8, [&](int) {
                Db mine = Db::open(db.spec());
                Transfer t = transfer("11", "A1 1, B2 1");
                t.documentNumber = "New";
                saved(mine, t, perLocation);
            });
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        }
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT RecordNumber) FROM tbInvWithdrawHeader WHERE RecordNumber > 13").toInt(), 16);
        QCOMPARE(db.scalar("SELECT COUNT(DISTINCT TransNum) FROM tbInvWithdrawHeader WHERE TransNum LIKE 'PH-%'").toInt(), 8);
        QCOMPARE(db.scalar("SELECT WDCounter FROM tbInvLocation WHERE LocationID = '10'").toInt(), 8);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber > 13").toInt(), 32);
    }

    // What each kind of document leaves on the cards and the balances.
    void postingTable_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QStringList>("balances");  // "location item OnHand[/ADSStock]"
        QTest::addColumn<QStringList>("cards");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "warehouse") << "11" << "A1 4, 1001 2" << false << false
                                                 << QStringList{"10 A1 26", "10 1001 48", "11 A1 9", "11 1001 2"}
                                                 << QStringList{"WD 10 A1 4>11", "WD 10 1001 2>11", "RT 11 A1 4>10", "RT 11 1001 2>10"};
            testdb::newEngineRow(e, "dispensing area") << "12" << "A1 1, B2 2" << false << false
                                                       << QStringList{"10 A1 29", "10 B2 10", "12 A1 2", "12 B2 2"}
                                                       << QStringList{"WD 10 A1 1>12", "WD 10 B2 2>12", "RT 12 A1 1>10", "RT 12 B2 2>10"};
            testdb::newEngineRow(e, "ward") << "20" << "A1 5, 1002 1" << false << false
                                            << QStringList{"10 A1 25", "10 1002 7"} << QStringList{"WD 10 A1 5>20", "WD 10 1002 1>20"};
            testdb::newEngineRow(e, "correction") << "11" << "A1 4" << true << false << QStringList{"10 A1 34", "11 A1 1"}
                                                  << QStringList{"WD 10 A1 -4>11", "RT 11 A1 -4>10"};
            testdb::newEngineRow(e, "ADS") << "11" << "1003 2 A, A1 1" << false << false
                                           << QStringList{"10 1003 20/4", "11 1003 2/0", "10 A1 29", "11 A1 6"}
                                           << QStringList{"WD 10 1003 2>11", "WD 10 A1 1>11", "RT 11 1003 2>10", "RT 11 A1 1>10"};
            testdb::newEngineRow(e, "tagged, converted") << "11" << "1001 2 T, A1 1" << false << true
                                                         << QStringList{"10 1001 48", "11 1001 0", "11 1001P 20", "10 A1 29", "11 A1 6"}
                                                         << QStringList{"WD 10 1001 2>11", "RT 11 1001P 20>10", "WD 10 A1 1>11", "RT 11 A1 1>10"};
            testdb::newEngineRow(e, "tagged, declined") << "11" << "1001 2 T, A1 1" << false << false
                                                        << QStringList{"10 1001 48", "11 1001 2", "11 1001P 0", "10 A1 29", "11 A1 6"}
                                                        << QStringList{"WD 10 1001 2>11", "WD 10 A1 1>11", "RT 11 1001 2>10", "RT 11 A1 1>10"};
            testdb::newEngineRow(e, "tagged, converted for a ward") << "20" << "1001 2 T" << false << true
                                                                    << QStringList{"10 1001 48"} << QStringList{"WD 10 1001 2>20"};
            testdb::newEngineRow(e, "tagged in a correction") << "11" << "1001 2 T" << true << true
                                                              << QStringList{"10 1001 52", "11 1001 -2", "11 1001P 0"}
                                                              << QStringList{"WD 10 1001 -2>11", "RT 11 1001 -2>10"};
        }
    }
    void postingTable()
    {
        QFETCH(QString, target);
        QFETCH(QString, lines);
        QFETCH(bool, correction);
        QFETCH(bool, convert);
        QFETCH(QStringList, balances);
        QFETCH(QStringList, cards);
        TESTDB_OPEN(db);
        seed(db);
        const qint32 neighbour = saved(db, transfer("11", "A1 7"));  // a pending neighbour stays so
        const qint32 record = saved(db, transfer(target, lines, correction));
        QCOMPARE(stock::hasPendingTaggedRows(db, record), lines.contains('T') && !correction);
        QCOMPARE(post(db, record, convert), TransferPostOutcome::Posted);
        QCOMPARE(status(db, record), QString("P"));
        QCOMPARE(status(db, neighbour), QString("-"));
        QCOMPARE(cardLines(db).mid(0), cards);  // the neighbour bears the same number but posted nothing
        for (const QString &b : balances) {
            const QStringList p = b.split(' ');
            const QStringList figures = p[2].split('/');
            QCOMPARE(onHand(db, p[0], p[1]), figures[0].toDouble());
            if (figures.size() > 1)
                QCOMPARE(onHand(db, p[0], p[1], "ADSStock"), figures[1].toDouble());
        }
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND Status = 'P'", {record}).toInt(),
                 convert && !correction && lines.contains('T') ? 1 : 0);
        verifyBalancesMatchCards(db);
        // Posted once: a second posting is refused and moves nothing.
        QCOMPARE(post(db, record, convert), TransferPostOutcome::AlreadyPosted);
        QCOMPARE(cardLines(db), cards);
    }

    // A line whose item has no row at a location that keeps stock refuses
    // the posting, whichever road its lines take (set-based, line by line
    // for an ADS line, after a conversion), at the target or at the source:
    // nothing is posted, converted or created, and the document stays
    // pending. The store keeps no 1004; the operating room no 1001.
    void refusedWhereNotKept_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("refused");  // "location item"
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "at the target") << "10" << "A1 1, 1004 3" << false << "11 1004";
            testdb::newEngineRow(e, "at the target, an ADS line") << "10" << "1003 1 A, 1004 3" << false << "11 1004";
            testdb::newEngineRow(e, "at the target, after a conversion") << "10" << "1001 2 T, 1004 3" << true << "11 1004";
            testdb::newEngineRow(e, "at the source") << "12" << "A1 1, 1001 2" << false << "12 1001";
        }
    }
    void refusedWhereNotKept()
    {
        QFETCH(QString, source);
        QFETCH(QString, lines);
        QFETCH(bool, convert);
        QFETCH(QString, refused);
        TESTDB_OPEN(db);
        seed(db);
        // Saved at the pharmacy, which keeps every item; the source as
        // stored by another road.
        const qint32 record = saved(db, transfer("11", lines));
        db.exec("UPDATE tbInvWithdrawHeader SET LocationID = ? WHERE RecordNumber = ?", {source, record});
        try {
            post(db, record, convert);
            QFAIL("posted");
        } catch (const ItemNotKept &e) {
            QCOMPARE(e.locationId + ' ' + e.itemId, refused);
        }
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(cardLines(db), QStringList{});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvent WHERE LocationID = '11' AND ItemID = '1004'").toInt(), 0);
        QCOMPARE(onHand(db, "10", "1004"), 40.0);
        QCOMPARE(onHand(db, "10", "1001"), 50.0);
        QCOMPARE(onHand(db, "12", "A1"), 1.0);
        QCOMPARE(onHand(db, "11", "1001P"), 0.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND Status = 'P'", {record}).toInt(), 0);
        verifyBalancesMatchCards(db);
    }

    // A withdrawal request is answered by one transfer: the second
    // workstation's save, made after the first committed or at the same
    // moment, is refused with who answered it and keeps nothing, the
    // request keeping its first answer; a request gone refuses too.
    void requestAnsweredOnce_data() { testdb::addEngineRows(); }
    void requestAnsweredOnce()
    {
        TESTDB_OPEN(db);
        seed(db);
        const auto answering = [](const QString &request, const QString &source) {
            Transfer t = transfer("20", "A1 1");
            t.sourceId = source;
            t.requestNumber = request;
            t.documentNumber = request;
            return t;
        };
        const auto saveAs = [&](Db &on, Transfer t, const QString &user) {
            runInTransaction(on, [&] { stock::saveTransfer(on, t, {user, false, Today}); });
        };
        const auto refusal = [&](Db &on, const Transfer &t, const QString &user) {
            try {
                saveAs(on, t, user);
            } catch (const AppError &e) {
                return e.description();
            }
            return QString("saved");
        };
        const auto headers = [&] { return db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader").toInt(); };
        const auto answer = [&](const QString &request) {
            const Row r = db.queryRow("SELECT Status, ProcessBy FROM tbInvWithDrawRequest WHERE DocumentNumber = ?", {request});
            return r.text("Status") + ' ' + r.text("ProcessBy");
        };
        testdb::giveLocations(db, "U2", {"10", "12"});
        {
            Db first = Db::open(db.spec());
            Db second = Db::open(db.spec());
            QCOMPARE(refusal(first, answering("R-001", "10"), "U1"), QString("saved"));
            QCOMPARE(refusal(second, answering("R-001", "10"), "U2"), stock::RequestAlreadyAnswered.arg("R-001", "U1"));
        }
        QCOMPARE(headers(), 14);
        QCOMPARE(answer("R-001"), QString("P U1"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawHeader WHERE TransNum = 'R-001'").toInt(), 1);

        db.exec("DELETE FROM tbInvWithDrawRequest WHERE DocumentNumber = 'R-002'");
        QCOMPARE(refusal(db, answering("R-002", "10"), "U1"), stock::RequestGone.arg("R-002"));
        QCOMPARE(headers(), 14);

        QMutex m;
        QStringList users;
        const QStringList errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(db.spec());
            const QString user = n ? "U2" : "U1";
            saveAs(mine, answering("R-003", "12"), user);
            QMutexLocker lock(&m);
            users << user;
        });
        QCOMPARE(users.size(), 1);
        QCOMPARE(errors, QStringList{stock::RequestAlreadyAnswered.arg("R-003", users.first())});
        QCOMPARE(answer("R-003"), "P " + users.first());
        QCOMPARE(headers(), 15);
    }

    // A document dated before a count recorded at its source: its "WD"
    // line goes on the card before the count, which holds it, so OnHand
    // stays; the target, never counted since, moves. Both paths.
    void beforeARecordedCount_data() { testdb::addEngineRows(); }
    void beforeARecordedCount()
    {
        TESTDB_OPEN(db);
        seed(db);
        Transfer t = transfer("11", "A1 4, B2 1");
        runInTransaction(db, [&] {
            StockMovement count;
            count.locationId = "10";
            count.itemId = "A1";
            count.code = movement::Count;
            count.quantity = 30;
            count.transDate = t.transDate.addSecs(1800);
            postMovement(db, count);
        });
        QCOMPARE(post(db, saved(db, t)), TransferPostOutcome::Posted);
        QCOMPARE(onHand(db, "10", "A1"), 30.0);
        QCOMPARE(onHand(db, "10", "B2"), 11.0);
        QCOMPARE(onHand(db, "11", "A1"), 9.0);
        verifyBalancesMatchCards(db);
        // A count after the transfer takes its line in: 20 counted then, 4 out before.
        runInTransaction(db, [&] {
            StockMovement count;
            count.locationId = "11";
            count.itemId = "A1";
            count.code = movement::Count;
            count.quantity = 20;
            count.transDate = t.transDate.addSecs(-60);
            postMovement(db, count);
        });
        QCOMPARE(onHand(db, "11", "A1"), 24.0);
        verifyBalancesMatchCards(db);
    }

    // Nothing to post, and a posting date: the server's time when the
    // document bears the server date to the second.
    void refusalsAndDate_data() { testdb::addEngineRows(); }
    void refusalsAndDate()
    {
        TESTDB_OPEN(db);
        seed(db);
        Transfer empty = transfer("11", "");
        const qint32 none = saved(db, empty);
        QVERIFY(!stock::transferHasLines(db, none));
        QCOMPARE(post(db, none), TransferPostOutcome::NoLines);
        QCOMPARE(status(db, none), QString("-"));
        QCOMPARE(post(db, 999), TransferPostOutcome::Gone);
        const qint32 gone = saved(db, transfer("11", "A1 1"));
        db.exec("DELETE FROM tbInvLocation WHERE LocationID = '11'");
        QVERIFY_THROWS_EXCEPTION(AppError, post(db, gone));
        QCOMPARE(status(db, gone), QString("-"));

        Transfer t = transfer("20", "A1 1");
        const QDateTime serverDate = QDateTime(QDate(2026, 1, 5), QTime(9, 0, 7));
        t.transDate = serverDate;
        const qint32 record = saved(db, t);
        QCOMPARE(stock::postTransferDocument(db, record, {User, false, serverDate}), TransferPostOutcome::Posted);
        const QDateTime posted = db.scalar("SELECT TransDate FROM tbInvStockCard WHERE RefNum = 'WD-0100'").toDateTime();
        QVERIFY2(posted.date() > serverDate.date(), qPrintable(posted.toString()));
        t.transDate = serverDate.addSecs(1);
        t.documentNumber = "WD-0101";
        QCOMPARE(stock::postTransferDocument(db, saved(db, t), {User, false, serverDate}), TransferPostOutcome::Posted);
        QCOMPARE(db.scalar("SELECT TransDate FROM tbInvStockCard WHERE RefNum = 'WD-0101'").toDateTime(), serverDate.addSecs(1));
    }

    // Two workstations posting one transfer: one posts. A save and a
    // posting of it at once: one wins, and the other changes nothing.
    void twoWorkstationsOneTransfer_data() { testdb::addEngineRows(); }
    void twoWorkstationsOneTransfer()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "A1 4, 1001 2"));
        QList<TransferPostOutcome> outcomes;
        QMutex m;
        QStringList errors = testconcurrent::runAtOnce(2, [&](int) {
            Db mine = Db::open(db.spec());
            const TransferPostOutcome o = post(mine, record);
            QMutexLocker lock(&m);
            outcomes << o;
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(outcomes.count(TransferPostOutcome::Posted), 1);
        QCOMPARE(outcomes.count(TransferPostOutcome::AlreadyPosted), 1);
        QCOMPARE(onHand(db, "10", "A1"), 26.0);
        verifyBalancesMatchCards(db);

        Transfer edited = transfer("11", "B2 1");
        edited.documentNumber = "WD-0200";
        edited.recordNumber = saved(db, edited);
        edited.lines[0].quantity = 5;
        errors = testconcurrent::runAtOnce(2, [&](int n) {
            Db mine = Db::open(db.spec());
            if (n == 0)
                post(mine, edited.recordNumber);
            else
                saved(mine, edited);
        });
        // Either the edit came first and 5 was posted, or the posting and the edit was refused.
        const double left = onHand(db, "10", "B2");
        if (errors.isEmpty())
            QCOMPARE(left, 7.0);
        else {
            QCOMPARE(errors, QStringList{stock::TransferAlreadyPosted});
            QCOMPARE(left, 11.0);
        }
        QCOMPARE(status(db, edited.recordNumber), QString("P"));
        verifyBalancesMatchCards(db);
    }

    // Eight workstations posting transfers of shared items in random
    // orders, to and from the same locations: no deadlock, balances equal cards.
    void eightWorkstationsPosting_data() { testdb::addEngineRows(); }
    void eightWorkstationsPosting()
    {
        TESTDB_OPEN(db);
        seed(db);
        QVector<qint32> records;
        for (int i = 0; i < 8; ++i) {
            QStringList lines{"A1 1", "B2 1", "1001 1", "1003 1"};
            std::shuffle(lines.begin(), lines.end(), *QRandomGenerator::global());
            Transfer t = transfer(i % 2 ? "11" : "12", lines.join(','));
            if (t.targetId == "12")  // the operating room keeps A1 and B2 only
                t.lines.removeIf([](const TransferLine &l) { return l.itemId != "A1" && l.itemId != "B2"; });
            if (i % 4 == 3) {  // the other way round
                t.sourceId = "11";
                t.targetId = "10";
                t.lines.removeIf([](const TransferLine &l) { return l.itemId == "B2"; });
            }
            records << saved(db, t);
        }
        const QStringList errors = testconcurrent::runAtOnce(8, [&](int n) {
            Db mine = Db::open(db.spec());
            if (post(mine, records[n]) != TransferPostOutcome::Posted)
                throw AppError(0, "test", "not posted");
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(onHand(db, "10", "A1"), 30.0 - 6 + 2);
        QCOMPARE(onHand(db, "11", "A1"), 5.0 + 2 - 2);
        verifyBalancesMatchCards(db);
    }

    // Eight workstations at once, each saving a new transfer of the same
    // items, lines in its own order, posting it and then its neighbour's:
    // every document numbered once and posted once with all its lines, and
    // every balance its card's.
    void eightWorkstationsSavingAndPosting_data() { testdb::addEngineRows(); }
    void eightWorkstationsSavingAndPosting()
    {
        TESTDB_OPEN(db);
        seed(db);
        constexpr int Workstations = 8;
        QVector<qint32> records(Workstations, 0);
        QList<TransferPostOutcome> outcomes;
        QMutex m;
        const QStringList errors = testconcurrent::runAtOnce(Workstations, [&](int n) {
            Db mine = Db::open(db.spec());
            QStringList lines{"A1 1", "B2 1", "1001 1", "1003 1"};
            std::shuffle(lines.begin(), lines.end(), *QRandomGenerator::global());
            Transfer t = transfer("11", lines.join(','));
            t.documentNumber = "New";
            const qint32 record = saved(mine, t);
            {
                QMutexLocker lock(&m);
                records[n] = record;
            }
            QList<TransferPostOutcome> mineOutcomes{post(mine, record)};
            qint32 next = 0;
            {
                QMutexLocker lock(&m);
                next = records[(n + 1) % Workstations];
            }
            if (next != 0)
                mineOutcomes << post(mine, next);
            QMutexLocker lock(&m);
            outcomes << mineOutcomes;
        });
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" / ")));
        QCOMPARE(QSet<qint32>(records.begin(), records.end()).size(), Workstations);
        QCOMPARE(outcomes.count(TransferPostOutcome::Posted), Workstations);
        QCOMPARE(outcomes.count(TransferPostOutcome::AlreadyPosted), outcomes.size() - Workstations);
        QSet<QString> numbers;
        for (qint32 record : records) {
            QCOMPARE(status(db, record), QString("P"));
            const QString number = db.scalar("SELECT TransNum FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {record}).toString();
            numbers.insert(number);
            QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvWithdrawDetails WHERE RecordNumber = ?", {record}).toInt(), 4);
            QCOMPARE(cardLines(db, number).size(), 8);  // one WD and one RT a line
        }
        QCOMPARE(numbers.size(), Workstations);
        QCOMPARE(onHand(db, "10", "A1"), 30.0 - Workstations);
        QCOMPARE(onHand(db, "11", "A1"), 5.0 + Workstations);
        QCOMPARE(onHand(db, "10", "1001"), 50.0 - Workstations);
        QCOMPARE(onHand(db, "10", "1003"), 20.0 - Workstations);
        verifyBalancesMatchCards(db);
    }

    // A failure at the last statement keeps nothing and the document
    // pending; the next posting posts it once.
    void killSafe_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("correction");
        QTest::addColumn<bool>("convert");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("condition");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "last RT line") << false << false << "tbInvStockCard"
                                                    << "NEW.SummaryCode = 'RT' AND NEW.ItemID = 'B2'";
            testdb::newEngineRow(e, "a correction's last RT line") << true << false << "tbInvStockCard"
                                                                   << "NEW.SummaryCode = 'RT' AND NEW.ItemID = 'B2'";
            testdb::newEngineRow(e, "after a conversion") << false << true << "tbInvStockCard"
                                                          << "NEW.SummaryCode = 'RT' AND NEW.ItemID = 'B2'";
        }
    }
    void killSafe()
    {
        QFETCH(bool, correction);
        QFETCH(bool, convert);
        QFETCH(QString, table);
        QFETCH(QString, condition);
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T, A1 4, B2 3", correction));
        const int cardsBefore = db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt();
        refuseWhen(db, table, condition, "last statement refused");
        try {
            post(db, record, convert);
            QFAIL("posted");
        } catch (const AppError &e) {
            QVERIFY2(e.description().contains("last statement refused"), qPrintable(e.description()));
        }
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbInvStockCard").toInt(), cardsBefore);
        QCOMPARE(onHand(db, "10", "A1"), 30.0);
        QCOMPARE(onHand(db, "11", "1001P"), 0.0);
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM tbinvWDItemTransfer WHERE RecordNumber = ? AND Status IS NULL", {record}).toInt(), 1);
        allowAgain(db, table);
        QCOMPARE(post(db, record, convert), TransferPostOutcome::Posted);
        QCOMPARE(post(db, record, convert), TransferPostOutcome::AlreadyPosted);
        QCOMPARE(onHand(db, "10", "A1"), correction ? 34.0 : 26.0);
        QCOMPARE(onHand(db, "11", "1001P"), convert && !correction ? 20.0 : 0.0);
        verifyBalancesMatchCards(db);
    }

    // A workstation killed half-way: every statement of a posting or a save
    // run, the process killed before its commit. Nothing of it is kept, the
    // document stays pending with its lines, and the next posting posts it
    // once.
    void killedWorkstation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("work");  // post, post converting, save
        QTest::addColumn<bool>("correction");
        for (const QString &e : testdb::engines()) {
            testdb::newEngineRow(e, "posting") << "post" << false;
            testdb::newEngineRow(e, "a correction's posting") << "post" << true;
            testdb::newEngineRow(e, "posting with its conversion") << "post converting" << false;
            testdb::newEngineRow(e, "save over the stored lines") << "save" << false;
        }
    }
    void killedWorkstation()
    {
        QFETCH(QString, work);
        QFETCH(bool, correction);
        const QString lines = "1001 2 T, A1 4, B2 3";
        // The edit the killed save makes: other quantities, a line dropped.
        const auto edited = [&](qint32 record) {
            Transfer t = transfer("11", "A1 7, B2 1", correction);
            t.recordNumber = record;
            return t;
        };
        if (killedworkstation::inChild()) {
            Db mine = Db::open(killedworkstation::spec());
            const qint32 record = killedworkstation::argument(0).toInt();
            killedworkstation::dieInside(mine, [&] {
                Transfer t = edited(record);
                if (work == "save")
                    stock::saveTransfer(mine, t, context());
                else if (post(mine, record, work == "post converting") != TransferPostOutcome::Posted)
                    throw AppError(0, "test", "not posted");
            });
        }
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", lines, correction));
        Transfer other = transfer("11", "A1 1");
        other.documentNumber = "WD-0101";
        const qint32 neighbour = saved(db, other);
        const auto state = [&] {
            QStringList out;
            for (const char *table : {"tbInvWithdrawHeader", "tbInvWithdrawDetails", "tbInvStockCard", "tbinvWDItemTransfer"})
                out << QStringLiteral("%1 %2").arg(table).arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt());
            for (const Row &r : db.query("SELECT ItemID, Quantity FROM tbInvWithdrawDetails WHERE RecordNumber = ? ORDER BY ItemID", {record}))
                out << QStringLiteral("line %1 %2").arg(r.text("ItemID")).arg(r.number("Quantity"));
            for (const Row &r : db.query("SELECT LocationID, ItemID, OnHand, ADSStock FROM tbInvent ORDER BY LocationID, ItemID"))
                out << QStringLiteral("%1 %2 %3/%4").arg(r.text("LocationID"), r.text("ItemID")).arg(r.number("OnHand")).arg(r.number("ADSStock"));
            return out;
        };
        const QStringList before = state();
        QVERIFY(killedworkstation::run(db.spec(), {QString::number(record)}));
        QCOMPARE(state(), before);
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(cardLines(db), QStringList{});

        // The work again, now to its end, then the neighbour: each posted once.
        if (work == "save") {
            Transfer again = edited(record);
            runInTransaction(db, [&] { stock::saveTransfer(db, again, context()); });
        }
        QCOMPARE(post(db, record, work == "post converting"), TransferPostOutcome::Posted);
        QCOMPARE(post(db, record), TransferPostOutcome::AlreadyPosted);
        QCOMPARE(post(db, neighbour), TransferPostOutcome::Posted);
        const double a1 = work == "save" ? 7 : 4;
        QCOMPARE(onHand(db, "10", "A1"), 30.0 + (correction ? a1 : -a1) - 1);
        QCOMPARE(onHand(db, "11", "A1"), 5.0 + (correction ? -a1 : a1) + 1);
        QCOMPARE(onHand(db, "11", "1001P"), work == "post converting" ? 20.0 : 0.0);
        QCOMPARE(cardLines(db).size(), work == "save" ? 4 : 6);  // one WD and one RT a line
        QCOMPARE(cardLines(db, "WD-0101"), (QStringList{"WD 10 A1 1>11", "RT 11 A1 1>10"}));
        verifyBalancesMatchCards(db);
    }

    // A failing conversion mark fails the posting: nothing converted or posted.
    void conversionMarkFails_data() { testdb::addEngineRows(); }
    void conversionMarkFails()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T, A1 4"));
        refusal::refuse(db, "tbinvWDItemTransfer", "UPDATE", "mark refused");
        QVERIFY_THROWS_EXCEPTION(AppError, post(db, record, true));
        QCOMPARE(status(db, record), QString("-"));
        QCOMPARE(onHand(db, "10", "1001"), 50.0);
        QCOMPARE(onHand(db, "11", "1001P"), 0.0);
        QCOMPARE(cardLines(db), QStringList{});
        refusal::allow(db, "tbinvWDItemTransfer", "UPDATE");
        QCOMPARE(post(db, record, true), TransferPostOutcome::Posted);
        QCOMPARE(onHand(db, "11", "1001P"), 20.0);
        verifyBalancesMatchCards(db);
    }

    // The converted item's cost of a piece is the line's cost over the
    // source's packing, exactly: 25.00 over 10 is 2.50, not 2.
    void convertedCostOfAPiece_data() { testdb::addEngineRows(); }
    void convertedCostOfAPiece()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T"));
        db.exec("UPDATE tbInvWithdrawDetails SET UnitCost = 25 WHERE RecordNumber = ? AND ItemID = '1001'", {record});
        const Rows rows = callProcedure(db, "sp_Inv_GetWDTransDetails", {" " + QString::number(record)});
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].number("ListCostRec"), 2.5);
        QCOMPARE(rows[0].number("AveCostRec"), 2.5);
    }

    // The procedures by name post what the typed posting posts.
    void proceduresByName_data() { testdb::addEngineRows(); }
    void proceduresByName()
    {
        TESTDB_OPEN(db);
        seed(db);
        const qint32 record = saved(db, transfer("11", "1001 2 T, A1 4"));
        const QString rec = " " + QString::number(record);
        runInTransaction(db, [&] {
            const Rows rows = callProcedure(db, "sp_Inv_GetWDTransDetails", {rec});
            QCOMPARE(rows.size(), 1);
            const Row &r = rows[0];
            Args args;
            for (const char *c : {"SourceItem", "ReceivingItem", "SourceLocation", "DocumentNo", "TransDate", "QtyTransferred",
                                  "QtyReceived", "AveCostSource", "AveCostRec", "ListCostSource", "ListCostRec", "UserID",
                                  "TargetLocation"})
                args << r.value(c);
            callProcedure(db, "sp_Inv_WithdrawalPosting_Auto", args);
            callProcedure(db, "sp_Inv_Insert_Withdrawal_WD", {"10", "11", documentDate(), "WD-0100", "U1", record, "0"});
            callProcedure(db, "sp_Inv_Insert_Withdrawal_RT", {documentDate(), "11", "10", "U1", "WD-0100", record, "0"});
        });
        QCOMPARE(onHand(db, "10", "1001"), 48.0);
        QCOMPARE(onHand(db, "11", "1001P"), 20.0);
        QCOMPARE(onHand(db, "11", "1001"), 0.0);
        QCOMPARE(onHand(db, "10", "A1"), 26.0);
        QCOMPARE(onHand(db, "11", "A1"), 9.0);
        verifyBalancesMatchCards(db);
    }
};

INV_DB_TEST_MAIN(TestTransferPosting)
#include "tst_transferposting.moc"
