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
    const QString lock = db.engine() == inv::Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE OF A") : QString();
    const inv::Row row = db.queryRow(QStringLiteral("SELECT A.OnHand, B.AverageCost FROM tbInvent A LEFT JOIN tbInvMaster B "
                                                    "ON A.ItemID = B.ItemID WHERE A.LocationID = ? AND A.ItemID = ?")
                                         + lock,
                                     {location, item});
    if (!row.has(QStringLiteral("OnHand")))
        refuse(source, InvalidProductCode);
    return row;
}

struct Adjustment {
    QString location, item, documentNo, userId, purpose;
    QDateTime transDate;
    QDate expiry;
    double oldBalance, newBalance;
    QVariant averageCost;
    bool withPurpose;
};

void insertAdjustment(inv::Db &db, const Adjustment &a)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO tbInvAdjustment (LocationID, ItemID, TransNum, TransDate, OldBalance, NewBalance, AverageCost, "
        "CorrectionDate, UserID, ExpiryDate, Purpose) VALUES (?, ?, ?, ?, ROUND(?, 4), ROUND(?, 4), ?, {now}, ?, ?, ?)");
    db.exec(sql, {a.location, a.item, a.documentNo, a.transDate, a.oldBalance, a.newBalance, a.averageCost, a.userId,
                  a.expiry.isValid() ? QVariant(a.expiry) : QVariant(), a.withPurpose ? QVariant(a.purpose) : QVariant()});
}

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

QString numberText(double v) { return QString::number(v, 'g', 15); }

// A quantity of the conversion: whole and within 32 bits.
void checkQuantity(double q, const QString &notWhole)
{
    inv::finiteNumber(q);
    if (q != std::round(q))
        refuse(QStringLiteral("Convert"), notWhole);
    if (std::fabs(q) > std::numeric_limits<qint32>::max())
        refuse(QStringLiteral("Convert"), QStringLiteral("The quantity is too large."));
}

}  // namespace

QString countLogText(const Count &c)
{
    return QStringLiteral("Update Physical Count From ") + numberText(c.shownOnHand) + QStringLiteral(" to ")
           + numberText(c.counted) + QStringLiteral(" Product Code:") + c.itemId.trimmed();
}

AdjustmentResult saveCount(inv::Db &db, const Count &c)
{
    const QString location = c.locationId.trimmed(), item = c.itemId.trimmed(), doc = c.documentNo.trimmed(),
                  user = c.userId.trimmed();
    return inv::runInTransaction(db, [&] {
        inv::requireUserLocation(db, user, location);
        const inv::Row row = takeItemRow(db, QStringLiteral("SaveCount"), location, item);
        AdjustmentResult r;
        r.oldBalance = row.number(QStringLiteral("OnHand"));
        r.newBalance = inv::roundToScale(c.counted, inv::QtyScale);
        insertAdjustment(db, {location, item, doc, user, c.purpose, c.transDate, c.expiry, r.oldBalance, r.newBalance,
                              row.value(QStringLiteral("AverageCost")), true});
        r.onHand = inv::postMovement(db, movementOf(inv::movement::Count, location, item, doc, user, c.transDate,
                                                     c.expiry, c.counted));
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
    return inv::runInTransaction(db, [&] {
        inv::requireUserLocation(db, user, location);
        const inv::Row row = takeItemRow(db, QStringLiteral("SaveCreditMemo"), location, item);
        AdjustmentResult r;
        r.oldBalance = row.number(QStringLiteral("OnHand"));
        inv::StockMovement cm = movementOf(inv::movement::CreditMemo, location, item, doc, user, m.transDate, m.expiry,
                                           m.returned);
        cm.netCost = row.value(QStringLiteral("AverageCost"));
        r.newBalance = inv::postRecordedBalance(db, cm);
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
    checkQuantity(c.quantityOut, QuantityNotWhole);
    checkQuantity(c.quantityIn, ReceivedNotWhole);
    Conversion conversion;
    conversion.sourceItem = c.sourceItem.trimmed();
    conversion.receivingItem = c.targetItem.trimmed();
    conversion.locationId = c.locationId.trimmed();
    conversion.documentNo = c.documentNo.trimmed();
    conversion.userId = c.userId.trimmed();
    conversion.quantityOut = c.quantityOut;
    conversion.quantityIn = c.quantityIn;
    conversion.sourceAverageCost = c.sourceAverageCost;
    conversion.unitCost = c.targetAverageCost;
    conversion.transDate = c.transDate;
    inv::runInTransaction(db, [&] {
        inv::requireUserLocation(db, conversion.userId, conversion.locationId);
        for (const QString &item : {conversion.sourceItem, conversion.receivingItem})
            if (!db.scalar(QStringLiteral("SELECT 1 FROM tbInvent WHERE LocationID = ? AND ItemID = ?"),
                           {conversion.locationId, item})
                     .isValid())
                refuse(QStringLiteral("Convert"), InvalidProductCode);
        convert(db, conversion);
    });
}

}  // namespace stock

// (source, target, location, document, date, quantity out, quantity in,
// source's average cost, target's average cost, user)
INV_PROCEDURE(sp_Inv_Update_ItemToItemWithdrawal)
{
    stock::convertItem(db, {args.text(0), args.text(1), args.text(2), args.text(3), args.text(9), args.dateTime(4),
                            args.number(5), args.number(6), args.number(7), args.number(8)});
    return {};
}
