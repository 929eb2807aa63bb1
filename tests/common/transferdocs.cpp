/*
 * Builds transfer documents from a short text, saves and posts them through the stock services,
 * and reads back what they left in the tables. After seed, saved returns the record number that
 * post and status take, while cardLines goes by the document number. Between refuseWhen and
 * allowAgain chosen inserts fail, so a test can see how a service behaves when it is stopped
 * midway.
 */
#include "common/transferdocs.h"

#include "common/stockcards.h"
#include "common/testdb.h"
#include "common/transferfixture.h"
#include "platform/db/transaction.h"

using namespace inv;
using stock::Transfer;
using stock::TransferLine;
using stock::TransferPostOutcome;

namespace transferdocs {

void seed(Db &db)
{
    // The order matters: the entry's rows build on the locations of the first seed, and the
    // posting's rows change stock rows that the entry's seed made.
    transferfixture::seed(db);
    transferfixture::seedEntry(db);
    transferfixture::seedPosting(db);
    testdb::giveLocations(db, User, {"10", "11", "12"});
}

QDateTime documentDate()
{
    const QDateTime d = QDateTime::currentDateTime().addSecs(-3600);
    // Date and time both come from the shifted value, so 00:20:05.700 becomes 23:20:05 of the day
    // before.
    return QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()));
}

Transfer transfer(const QString &target, const QString &lines, bool correction)
{
    Transfer t;
    t.sourceId = "10";
    t.targetId = target;
    t.documentNumber = "WD-0100";
    t.transDate = documentDate();
    t.correction = correction;
    for (const QString &spec : lines.split(',', Qt::SkipEmptyParts)) {
        // "1003 2 AT" gives two of item 1003 at a cost of 100, from ADS stock and converted. Item
        // and quantity must be there; the marks may be missing but have to be one word, as only
        // the third is read.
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

stock::TransferSaveContext context(bool perLocation) { return {User, perLocation, Today}; }

// The document is a copy, so the record number set on it reaches the caller only as the return
// value.
qint32 saved(Db &db, Transfer t, bool perLocation)
{
    runInTransaction(db, [&] { stock::saveTransfer(db, t, context(perLocation)); });
    return t.recordNumber;
}

TransferPostOutcome post(Db &db, qint32 record, bool convert)
{
    return stock::postTransferDocument(db, record, {User, convert, {}});
}

double onHand(Db &db, const QString &loc, const QString &item, const char *column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM tbInvent WHERE LocationID = ? AND ItemID = ?").arg(column), {loc, item}).toDouble();
}

// A line ends in quantity and target, as in "-4>11". Ordering by StockCardID lets a test compare
// the list in the order the card lines were numbered.
QStringList cardLines(Db &db, const QString &number)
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
    // An unposted document has a NULL status, which reads as "-".
    return db.scalar("SELECT COALESCE(Status, '-') FROM tbInvWithdrawHeader WHERE RecordNumber = ?", {record}).toString();
}

// The trigger's name is fixed, so a database holds one refusal at a time. The text stands inside a
// quoted SQL literal and must contain no apostrophe, nor a percent sign, which RAISE on PostgreSQL
// takes for a placeholder.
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
    // PostgreSQL names a trigger together with its table, SQLite by its name alone.
    db.exec(db.engine() == Engine::SQLite ? QStringLiteral("DROP TRIGGER trRefusedWhen")
                                          : QStringLiteral("DROP TRIGGER trRefusedWhen ON %1").arg(table));
}

}  // namespace transferdocs
