/*
 * Saves physical counts, credit-memo returns and item conversions. Each save checks its quantities
 * without the database, then opens a transaction in which it checks the user's right to the
 * location and the date before it reads the item's row. Counts and credit memos lock that row,
 * post one stock movement and write an adjustment record with the balance before and after.
 * Conversions check that the target is the source's transfer code and hand the posting to
 * stock::convert. A refusal is thrown as an error, so it leaves the transaction without a result.
 */
#include "stock/adjustment.h"

#include "app/userlocations.h"
#include "platform/db/db.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"
#include "platform/procedures/userlog.h"
#include "stock/conversion.h"

#include <cmath>
#include <limits>

namespace stock {

namespace {

void refuse(const QString &source, const QString &text)
{
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, source, text);
}

// The item's row at the location, locked (location, then item: the one row
// this save changes), with the master's average cost; refused when the item
// is not kept there.
inv::Row takeItemRow(inv::Db &db, const QString &source, const QString &location, const QString &item)
{
    // PostgreSQL does not allow a row lock on the nullable side of an outer join, so the lock
    // names A alone; the item master stays free for other saves. Other engines get the query
    // without a lock clause.
    const QString lock = db.engine() == inv::Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE OF A") : QString();
    const inv::Row row = db.queryRow(QStringLiteral("SELECT A.OnHand, B.AverageCost FROM tbInvent A LEFT JOIN tbInvMaster B "
                                                    "ON A.ItemID = B.ItemID WHERE A.LocationID = ? AND A.ItemID = ?")
                                         + lock,
                                     {location, item});
    // The query selects OnHand, so its absence means that no row matched. A missing master row
    // does not refuse the item: the left join then leaves AverageCost Null.
    if (!row.has(QStringLiteral("OnHand")))
        refuse(source, InvalidProductCode);
    return row;
}

// Filled by position in saveCount and saveCreditMemo, so the order of the fields matters. The cost
// is a QVariant so that a Null average cost is stored as Null and not as 0.
struct Adjustment {
    QString location, item, documentNo, userId, purpose;
    QDateTime transDate;
    QDate expiry;
    double oldBalance, newBalance;
    QVariant averageCost;
    bool withPurpose;
};

// Eleven columns but ten bound values: CorrectionDate takes the server's time through {now}. An
// expiry that was not entered is stored as Null, and so is the purpose when withPurpose is false.
void insertAdjustment(inv::Db &db, const Adjustment &a)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO tbInvAdjustment (LocationID, ItemID, TransNum, TransDate, OldBalance, NewBalance, AverageCost, "
        "CorrectionDate, UserID, ExpiryDate, Purpose) VALUES (?, ?, ?, ?, ROUND(?, 4), ROUND(?, 4), ?, {now}, ?, ?, ?)");
    db.exec(sql, {a.location, a.item, a.documentNo, a.transDate, a.oldBalance, a.newBalance, a.averageCost, a.userId,
                  a.expiry.isValid() ? QVariant(a.expiry) : QVariant(), a.withPurpose ? QVariant(a.purpose) : QVariant()});
}

// Leaves netCost unset; saveCreditMemo fills it in before posting.
inv::StockMovement movementOf(const inv::MovementCode &code, const QString &location, const QString &item,
                              const QString &documentNo, const QString &userId, const QDateTime &at, const QDate &expiry,
                              double quantity)
{
    inv::StockMovement m;
    m.locationId = location;
    m.itemId = item;
    m.code = code;
    m.quantity = inv::roundToScale(quantity, inv::QtyScale);
    m.transDate = at;
    m.refNum = documentNo;
    m.userId = userId;
    m.expiryDate = expiry;
    return m;
}

// A quantity counted or returned: a number, not below 0, whole.
void checkCounted(const QString &source, double q, const QString &negative)
{
    // Infinity equals its own truncation and would pass the tests below, so this check comes
    // first.
    inv::finiteNumber(q);
    if (q < 0)
        refuse(source, negative);
    // 2.5 truncates to 2 and is refused; 0 passes, as a count may find nothing.
    if (q != std::trunc(q))
        refuse(source, InvalidQuantity);
}

// The transaction's date, on the server's day or before it, read in the
// transaction; an empty date only where the server's time stands for it.
void checkTransDate(inv::Db &db, const QString &source, const QDateTime &at, bool required)
{
    // A conversion may come without a date and returns here before the server's day is read; a
    // count or a credit memo may not.
    if (!at.isValid()) {
        if (required)
            refuse(source, InvalidTransactionDate);
        return;
    }
    const QDate today = inv::toDateTime(db.scalar(QStringLiteral("SELECT {today}"))).date();
    // Only the days are compared, so a later hour of the server's today still passes.
    if (at.date() > today)
        refuse(source, InvalidTransactionDate);
}

// Fifteen significant digits print 50 as "50" and 48.1 as "48.1", without the tail of the binary
// fraction.
QString numberText(double v) { return QString::number(v, 'g', 15); }

// A quantity of the conversion: above 0, whole and within 32 bits.
void checkQuantity(double q, const QString &notPositive, const QString &notWhole)
{
    inv::finiteNumber(q);
    // Unlike a count, 0 is refused here. The order of the tests picks the message: -1.5 is
    // reported as not positive, 1.5 as not whole.
    if (q <= 0)
        refuse(QStringLiteral("Convert"), notPositive);
    if (q != std::round(q))
        refuse(QStringLiteral("Convert"), notWhole);
    // 2147483647 is the largest quantity accepted.
    if (std::fabs(q) > std::numeric_limits<qint32>::max())
        refuse(QStringLiteral("Convert"), QStringLiteral("The quantity is too large."));
}

}  // namespace

// Uses the on-hand figure the screen showed, which can differ from the locked balance in the
// adjustment record. Shown 48 and counted 50 give "Update Physical Count From 48 to 50 Product
// Code:00042".
QString countLogText(const Count &c)
{
    return QStringLiteral("Update Physical Count From ") + numberText(c.shownOnHand) + QStringLiteral(" to ")
           + numberText(c.counted) + QStringLiteral(" Product Code:") + c.itemId.trimmed();
}

AdjustmentResult saveCount(inv::Db &db, const Count &c)
{
    const QString location = c.locationId.trimmed(), item = c.itemId.trimmed(), doc = c.documentNo.trimmed(),
                  user = c.userId.trimmed();
    checkCounted(QStringLiteral("SaveCount"), c.counted, CountNegative);
    return inv::runInTransaction(db, [&] {
        inv::requireUserLocation(db, user, location);
        checkTransDate(db, QStringLiteral("SaveCount"), c.transDate, true);
        // The lock comes before the balance is read and lasts until the transaction ends, so on
        // PostgreSQL no other save can change OnHand between the recorded old balance and the
        // posting.
        const inv::Row row = takeItemRow(db, QStringLiteral("SaveCount"), location, item);
        AdjustmentResult r;
        r.oldBalance = row.number(QStringLiteral("OnHand"));
        // The new balance is the count itself, known before posting, so the adjustment can be
        // inserted first.
        r.newBalance = inv::roundToScale(c.counted, inv::QtyScale);
        insertAdjustment(db, {location, item, doc, user, c.purpose, c.transDate, c.expiry, r.oldBalance, r.newBalance,
                              row.value(QStringLiteral("AverageCost")), true});
        // onHand can differ from newBalance. With 48 on hand, a count of 50 dated before the last
        // recorded one gives newBalance 50 while onHand stays 48.
        r.onHand = inv::postMovement(db, movementOf(inv::movement::Count, location, item, doc, user, c.transDate,
                                                     c.expiry, c.counted));
        // Written in the same transaction, so a count and its log line are kept or lost together.
        inv::saveUserLog(db, user, QStringLiteral("Inventory"), countLogText(c));
        return r;
    });
}

AdjustmentResult saveCreditMemo(inv::Db &db, const CreditMemoAdjustment &m)
{
    const QString location = m.locationId.trimmed(), item = m.itemId.trimmed(), doc = m.creditMemoNo.trimmed(),
                  user = m.userId.trimmed();
    if (doc.isEmpty())
        refuse(QStringLiteral("SaveCreditMemo"), QStringLiteral("Pls supply Credit Memo #..."));
    checkCounted(QStringLiteral("SaveCreditMemo"), m.returned, ReturnedNegative);
    return inv::runInTransaction(db, [&] {
        inv::requireUserLocation(db, user, location);
        checkTransDate(db, QStringLiteral("SaveCreditMemo"), m.transDate, true);
        const inv::Row row = takeItemRow(db, QStringLiteral("SaveCreditMemo"), location, item);
        AdjustmentResult r;
        r.oldBalance = row.number(QStringLiteral("OnHand"));
        inv::StockMovement cm = movementOf(inv::movement::CreditMemo, location, item, doc, user, m.transDate, m.expiry,
                                           m.returned);
        // The return is posted at the item's average cost as read with the lock, and the
        // adjustment record below gets the same value.
        cm.netCost = row.value(QStringLiteral("AverageCost"));
        // Here the movement goes first, the reverse of saveCount: the balance to record is known
        // only from the posting.
        r.newBalance = inv::postRecordedBalance(db, cm);
        // Read again because postRecordedBalance returns the balance of the line, while the result
        // also reports what the item's row now holds.
        r.onHand = db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                             {location, item})
                       .toDouble();
        insertAdjustment(db, {location, item, doc, user, {}, m.transDate, m.expiry, r.oldBalance, r.newBalance,
                              cm.netCost, false});
        return r;
    });
}

void convertItem(inv::Db &db, const ItemConversion &c)
{
    checkQuantity(c.quantityOut, QuantityNotPositive, QuantityNotWhole);
    checkQuantity(c.quantityIn, ReceivedNotPositive, ReceivedNotWhole);
    Conversion conversion;
    conversion.sourceItem = c.sourceItem.trimmed();
    conversion.receivingItem = c.targetItem.trimmed();
    conversion.locationId = c.locationId.trimmed();
    conversion.documentNo = c.documentNo.trimmed();
    conversion.userId = c.userId.trimmed();
    conversion.quantityOut = c.quantityOut;
    conversion.quantityIn = c.quantityIn;
    conversion.sourceAverageCost = c.sourceAverageCost;
    // The target's average cost becomes the unit cost, which stock::convert also stores as the
    // list cost of the receiving item.
    conversion.unitCost = c.targetAverageCost;
    conversion.transDate = c.transDate;
    inv::runInTransaction(db, [&] {
        inv::requireUserLocation(db, conversion.userId, conversion.locationId);
        checkTransDate(db, QStringLiteral("Convert"), conversion.transDate, false);
        const inv::Row source = db.queryRow(QStringLiteral("SELECT TransCode FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                                            {conversion.locationId, conversion.sourceItem});
        // Both items need a row at the location, the source for its transfer code and the target
        // to receive the stock; either one missing gives the same message.
        if (!source.has(QStringLiteral("TransCode"))
            || !db.scalar(QStringLiteral("SELECT 1 FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                          {conversion.locationId, conversion.receivingItem})
                    .isValid())
            refuse(QStringLiteral("Convert"), InvalidProductCode);
        // An item goes only into the item its row names as its transfer
        // code: a box into its tablets, never the tablets back into a box.
        const QString into = source.text(QStringLiteral("TransCode")).trimmed();
        if (into.isEmpty())
            refuse(QStringLiteral("Convert"), NoReceivingItem);
        // Letter case is ignored: with "TAB" as the transfer code of BOX10, a target typed "tab"
        // passes, and any other item is refused with both codes named.
        if (into.compare(conversion.receivingItem, Qt::CaseInsensitive) != 0)
            refuse(QStringLiteral("Convert"), QStringLiteral("Item %1 converts only into its transfer code %2, not into %3.")
                                                  .arg(conversion.sourceItem, into, conversion.receivingItem));
        convert(db, conversion);
    });
}

}  // namespace stock

// (source, target, location, document, date, quantity out, quantity in,
// source's average cost, target's average cost, user)
INV_PROCEDURE(sp_Inv_Update_ItemToItemWithdrawal)
{
    // The record is filled by position and has the user before the date, so argument 9 comes ahead
    // of argument 4.
    stock::convertItem(db, {args.text(0), args.text(1), args.text(2), args.text(3), args.text(9), args.dateTime(4),
                            args.number(5), args.number(6), args.number(7), args.number(8)});
    return {};
}
