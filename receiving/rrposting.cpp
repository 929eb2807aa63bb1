#include "receiving/rrposting.h"

#include "app/userlocations.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "platform/quantity.h"
#include "platform/vocabulary.h"
#include "receiving/receipt.h"
#include "receiving/returnlimit.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

namespace receiving {

namespace {

using inv::Args;
using inv::Db;

QMutex hooksGuard;
QHash<PostingStep, std::function<void()>> &hooks()
{
    static QHash<PostingStep, std::function<void()>> h;
    return h;
}

// Where the posting reaches a step a test may hold or fail.
void reach(PostingStep step)
{
    std::function<void()> before;
    {
        const QMutexLocker lock(&hooksGuard);
        before = hooks().value(step);
    }
    if (before)
        before();
}

// Whether the document exists once the claim changed nothing.
PostOutcome refusal(Db &db, qint32 record)
{
    return db.queryRow(QStringLiteral("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?"), {record}).columnCount() > 0
               ? PostOutcome::AlreadyPosted
               : PostOutcome::Gone;
}

// The date of the document's card lines: invalid for the server's time of
// posting (PostingContext::CardDating).
QDateTime cardDate(const inv::Row &header, const PostingContext &context)
{
    if (context.cardDating != PostingContext::CardDating::DocumentDate)
        return {};
    const QDateTime transDate = header.dateTime(QStringLiteral("TransDate"));
    const auto toSecond = [](const QDateTime &t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second())); };
    if (!transDate.isValid() || toSecond(transDate) == toSecond(context.serverDate))
        return {};
    return transDate;
}

// A receipt's lines as the stock-movement service reads them where they
// are stored: each line's packs in pieces of its packing, at `at` (Null:
// the server's time), under the report's document number and supplier.
inv::StoredLines receiptLines(qint32 record, const inv::Row &header, const QDateTime &at, const PostingContext &context)
{
    static const QString select =
        QStringLiteral("SELECT d.LineNumber AS ord, CAST(? AS TEXT) AS loc, d.ItemID AS item, CAST(? AS {datetime}) AS at, "
                       "COALESCE(%1, 0) AS Quantity, CAST(? AS TEXT) AS ref, '%2' AS SummaryCode, d.NetCost AS netcost, "
                       "d.ExpirationDate AS expiry, CAST(? AS TEXT) AS userid, CAST(? AS TEXT) AS target, "
                       "CAST(? AS INTEGER) AS rr, d.TotalNetCost AS amount, d.LotNumber AS lot, CAST(NULL AS INTEGER) AS packing, "
                       "COALESCE(d.isADS, 0) AS ads FROM tbInvRRDetails d WHERE d.RecordNumber = ?")
            .arg(inv::piecesSql(QStringLiteral("d.Quantity"), QStringLiteral("d.Packing")),
                 QLatin1String(inv::movement::Receipt.code));
    return {select,
            {header.text(QStringLiteral("LocationID")), at.isValid() ? QVariant(at) : QVariant(),
             header.text(QStringLiteral("TransNum")), context.userId,
             header.text(QStringLiteral("SupplierID")).trimmed(), record, record}};
}

// A return takes no more than its invoice lines have left.
void checkReturnedLines(Db &db, const inv::Row &header, const inv::Rows &lines, qint32 record)
{
    QVector<ReturnedPieces> pieces;
    for (const inv::Row &l : lines)
        pieces << ReturnedPieces{l.text(QStringLiteral("ItemID")), l.text(QStringLiteral("LotNumber")),
                                 l.number(QStringLiteral("Quantity"))};
    checkWithinDelivered(db, {header.text(QStringLiteral("SupplierID")), header.text(QStringLiteral("LocationID")),
                              header.text(QStringLiteral("PONumber"))},
                         pieces, record);
}

// A return to the supplier: its lines, each in pieces, taken out of stock
// after the check that they stay within what was delivered (a correction's
// lines are not checked).
void postReturn(Db &db, qint32 record, const inv::Row &h, const QDateTime &at, const PostingContext &context)
{
    const inv::Rows lines = db.query(QStringLiteral("SELECT ItemID, Quantity, NetCost, ExpirationDate, LotNumber FROM tbInvRRDetails "
                                                    "WHERE RecordNumber = ? ORDER BY LineNumber"),
                                     {record});
    QVector<inv::StockMovement> moves;
    for (const inv::Row &l : lines) {
        inv::StockMovement m;
        m.locationId = h.text(QStringLiteral("LocationID"));
        m.itemId = l.text(QStringLiteral("ItemID"));
        m.code = inv::movement::ReturnToSupplier;
        m.quantity = inv::roundToScale(l.number(QStringLiteral("Quantity")), inv::QtyScale);
        m.transDate = at;
        m.refNum = h.text(QStringLiteral("TransNum"));
        m.userId = context.userId;
        m.targetLocationId = h.text(QStringLiteral("SupplierID")).trimmed();
        m.netCost = l.value(QStringLiteral("NetCost"));
        m.expiryDate = l.date(QStringLiteral("ExpirationDate"));
        m.lotNumber = l.text(QStringLiteral("LotNumber"));
        m.rrRecordNumber = record;
        moves << m;
    }
    if (!h.flag(QStringLiteral("CorrectionEntry")))
        checkReturnedLines(db, h, lines, record);
    inv::postMovements(db, moves);
}

// Refuses, before anything moves, a receipt line whose item the location
// does not keep, then (a correction aside) one whose list or net cost is
// below 0: the posting makes a line's list cost its item's and its net cost
// the stock's, and such a line may be stored (saved before the save refused
// it, or by another road). Both read in one statement; the claim goes back
// with the refusal. On PostgreSQL the same statement first takes the locks
// the costs and the stock need, each kind in key order: the item-master
// rows of the report's items, then their item-at-location rows (every
// location's for a receipt, whose average cost reaches them all; the
// receiving location's for a correction). The master rows are counted
// before the stock rows are read, and both counts are read (a count left
// unread the server does not work out, nor takes its locks) in the row the
// statement always gives: one round trip where the check and the two locks
// took three.
void lockAndCheckLines(Db &db, qint32 record, const QString &location, bool correction)
{
    static const QString reportItems = QStringLiteral("ItemID IN (SELECT ItemID FROM tbInvRRDetails WHERE RecordNumber = ?)");
    const QString check = QStringLiteral(
        "SELECT d.LineNumber, d.ItemID, d.ListCost, d.NetCost, CASE WHEN t.ItemID IS NULL THEN 1 ELSE 0 END AS NotKept "
        "FROM tbInvRRDetails d LEFT JOIN tbInvent t ON t.LocationID = ? AND t.ItemID = d.ItemID WHERE d.RecordNumber = ? AND "
        "(t.ItemID IS NULL OR (? = 0 AND (d.ListCost < 0 OR d.NetCost < 0)))");
    const Args checkArgs{location, record, correction ? 1 : 0};
    inv::Rows found;
    if (db.engine() == inv::Engine::PostgreSQL) {
        const QString stockRows = QStringLiteral("(SELECT COUNT(*) FROM m) >= 0 AND ") +
                                  (correction ? QStringLiteral("LocationID = ? AND ") : QString()) + reportItems;
        found = db.query(QStringLiteral("WITH m AS MATERIALIZED (SELECT ItemID FROM tbInvMaster WHERE ") + reportItems +
                             QStringLiteral(" ORDER BY ItemID COLLATE \"C\" FOR UPDATE), s AS MATERIALIZED (") +
                             inv::lockedStockRowsSql(stockRows) +
                             QStringLiteral(") SELECT k.Masters, k.StockRows, u.* FROM (SELECT (SELECT COUNT(*) FROM m) AS Masters, "
                                            "(SELECT COUNT(*) FROM s) AS StockRows) k LEFT JOIN (") +
                             check + QStringLiteral(") u ON 1 = 1 ORDER BY u.LineNumber"),
                         Args{record} + (correction ? Args{location} : Args{}) + Args{record} + checkArgs);
    } else {
        found = db.query(check + QStringLiteral(" ORDER BY d.LineNumber"), checkArgs);
    }
    QStringList notKept;
    inv::Row negative;
    for (const inv::Row &l : found) {
        if (l.isNull(QStringLiteral("LineNumber")))
            continue;  // the locks' row: nothing to refuse
        if (l.flag(QStringLiteral("NotKept"))) {
            if (const QString item = l.text(QStringLiteral("ItemID")).trimmed(); !notKept.contains(item))
                notKept << item;
        } else if (negative.columnCount() == 0) {
            negative = l;
        }
    }
    if (!notKept.isEmpty())
        throw inv::AppError(0, QStringLiteral("Post"), inv::notKeptMessage(db, location, notKept));
    if (negative.columnCount() == 0)
        return;
    const QString item = negative.text(QStringLiteral("ItemID")).trimmed();
    if (negative.number(QStringLiteral("ListCost")) < 0)
        throw inv::AppError(0, QStringLiteral("Post"),
                            QStringLiteral("Item %1: the list cost %2 is below 0; nothing was posted.")
                                .arg(item, inv::CStr(negative.number(QStringLiteral("ListCost")))));
    throw inv::AppError(0, QStringLiteral("Post"), QStringLiteral("Item %1: %2").arg(item, InvalidNetCost));
}

PostOutcome postInTransaction(Db &db, qint32 record, const PostingContext &context)
{
    // The claim answers whether the user has the document's location too.
    const inv::Row h = db.queryRow(
        QStringLiteral("UPDATE tbInvRRHeader SET Status = %1 WHERE RecordNumber = ? AND Status IS NULL "
                       "RETURNING SummaryCode, LocationID, SupplierID, TransNum, TransDate, PONumber, CorrectionEntry, %2 AS WorksThere")
            .arg(inv::quoted(inv::PostingState::Posted), inv::worksAtSql(QStringLiteral("tbInvRRHeader.LocationID"))),
        {record, inv::worksAtUser(context.userId)});
    if (h.columnCount() == 0)
        return refusal(db, record);
    if (!h.flag(QStringLiteral("WorksThere")))
        inv::refuseUserLocation();
    const bool receipt = h.text(QStringLiteral("SummaryCode")).trimmed() == QLatin1String("PU");
    const QDateTime at = cardDate(h, context);
    if (!receipt) {
        postReturn(db, record, h, at, context);
        return PostOutcome::Posted;
    }
    const bool correction = h.flag(QStringLiteral("CorrectionEntry"));
    const QString location = h.text(QStringLiteral("LocationID"));
    const inv::StoredLines lines = receiptLines(record, h, at, context);
    // The master rows, then the stock rows, each in key order, before the
    // costs below write either.
    lockAndCheckLines(db, record, location, correction);
    if (!correction) {
        reach(PostingStep::Costs);
        applyReceiptCosts(db, record, location);  // marks the price statuses too
    }
    inv::postStoredMovements(db, lines);  // its own key-order locks find the rows already held
    if (correction) {
        // Rows already marked are left alone: rewriting them changes nothing.
        db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = 'N', PriceStatusOut = 'N' WHERE LocationID = ? AND ItemID IN "
                               "(SELECT ItemID FROM tbInvRRDetails WHERE RecordNumber = ?) "
                               "AND (COALESCE(PriceStatusIn, '') <> 'N' OR COALESCE(PriceStatusOut, '') <> 'N')"),
                {location, record});
    }
    reach(PostingStep::OrderLines);
    markReportLines(db, record, ReportLines::Receive);
    if (!correction) {
        reach(PostingStep::ReportNumber);
        takeReportNumber(db, record, location);
    }
    return PostOutcome::Posted;
}

bool pending(Db &db, const char *table, qint32 record)
{
    return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM %1 WHERE RecordNumber = ? AND Status IS NULL LIMIT 1").arg(QLatin1String(table)),
                       {record})
               .columnCount() > 0;
}

}  // namespace

PostOutcome postDocument(Db &db, qint32 recordNumber, const PostingContext &context)
{
    return inv::runInTransaction(db, [&] { return postInTransaction(db, recordNumber, context); });
}

bool isPosted(Db &db, qint32 recordNumber)
{
    return inv::postingState(
               db.scalar(QStringLiteral("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?"), {recordNumber}).toString())
           == inv::PostingState::Posted;
}

void deleteDocument(Db &db, qint32 recordNumber, const PostingContext &)
{
    inv::runInTransaction(db, [&] {
        // Takes the header while it is pending, so a posting cannot slip in.
        if (db.exec(QStringLiteral("UPDATE tbInvRRHeader SET Status = NULL WHERE RecordNumber = ? AND Status IS NULL"),
                    {recordNumber}) == 0) {
            if (refusal(db, recordNumber) == PostOutcome::AlreadyPosted)
                throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("Delete"), AlreadyPosted);
            return;
        }
        markReportLines(db, recordNumber, ReportLines::Release);
        for (const char *table : {"tbInvRRHeader", "tbInvRRDetails"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE RecordNumber = ?").arg(QLatin1String(table)), {recordNumber});
        for (const char *table : {"tbinvItemTransfer", "tbInvKitConvert"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE RecordNumber = ? AND Status IS NULL").arg(QLatin1String(table)),
                    {recordNumber});
    });
}

bool hasPendingConversions(Db &db, qint32 recordNumber) { return pending(db, "tbinvItemTransfer", recordNumber); }

bool hasPendingKits(Db &db, qint32 recordNumber) { return pending(db, "tbInvKitConvert", recordNumber); }

void convertPendingItem(Db &db, qint32 recordNumber, const TransferConversion &conversion)
{
    inv::runInTransaction(db, [&] {
        reach(PostingStep::Conversion);
        convertIntoTransferCode(db, conversion);
        db.exec(QStringLiteral("UPDATE tbinvItemTransfer SET Status = %1 WHERE RecordNumber = ? AND ReceivingItem = ? "
                               "AND Status IS NULL")
                    .arg(inv::quoted(inv::PostingState::Posted)),
                {recordNumber, conversion.receivingItem});
    });
}

void breakDownKits(Db &db, qint32 recordNumber)
{
    inv::runInTransaction(db, [&] {
        if (db.exec(QStringLiteral("UPDATE tbInvKitConvert SET Status = %1 WHERE RecordNumber = ? AND Status IS NULL")
                        .arg(inv::quoted(inv::PostingState::Posted)),
                    {recordNumber}) == 0)
            return;
        breakKitsIntoItems(db, recordNumber);
        spreadKitCosts(db, recordNumber);
    });
}

PostingStepHook::PostingStepHook(PostingStep step, std::function<void()> before) : step(step)
{
    const QMutexLocker lock(&hooksGuard);
    hooks().insert(step, std::move(before));
}

PostingStepHook::~PostingStepHook()
{
    const QMutexLocker lock(&hooksGuard);
    hooks().remove(step);
}

}  // namespace receiving
