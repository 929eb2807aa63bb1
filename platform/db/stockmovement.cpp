#include "platform/db/stockmovement.h"

#include <QStringList>

namespace inv {

namespace {

QString codeList(int sign)
{
    QStringList codes;
    for (const MovementCode &c : movement::All)
        if (c.sign == sign)
            codes << QStringLiteral("'%1'").arg(QLatin1String(c.code));
    return codes.join(QLatin1String(", "));
}

const QString KeyWhere = QStringLiteral(" WHERE LocationID = ? AND ItemID = ?");

// Runs the balance update and gives the balance after it, or Null when no
// row changed (the item is not kept there, or a later count kept it).
// PostgreSQL returns it from the update itself; SQLite, whose RETURNING
// costs more than a second look-up, reads it under the write lock it holds.
QVariant updateBalance(Db &db, const QString &update, const QString &column, const Args &args,
                       const StockMovement &m, const QString &condition = {})
{
    if (db.engine() == Engine::PostgreSQL)
        return db.scalar(update + KeyWhere + condition + QStringLiteral(" RETURNING ") + column, args);
    if (db.exec(update + KeyWhere + condition, args) == 0)
        return {};
    return db.scalar(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM tbInvent") + KeyWhere,
                     {m.locationId, m.itemId});
}

// The balance change itself, one statement on the locked row.
QVariant applyToBalance(Db &db, const StockMovement &m, const QDateTime &countDate)
{
    const Args key{m.locationId, m.itemId};
    if (m.code.sign != 0) {
        const double delta = m.code.sign * m.quantity;
        if (m.adsStock)
            return updateBalance(db, QStringLiteral("UPDATE tbInvent SET ADSStock = ROUND(ADSStock + ?, 4)"),
                                 QStringLiteral("ADSStock"), Args{delta} + key, m);
        if (m.code.gatedByCount)
            return updateBalance(db, QStringLiteral("UPDATE tbInvent SET OnHand = CASE WHEN LastInventoryCount IS NULL "
                                                    "OR LastInventoryCount <= {now} THEN ROUND(OnHand + ?, 4) ELSE OnHand END"),
                                 QStringLiteral("OnHand"), Args{delta} + key, m);
        return updateBalance(db, QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(OnHand + ?, 4)"),
                             QStringLiteral("OnHand"), Args{delta} + key, m);
    }
    if (QLatin1String(m.code.code) == QLatin1String(movement::Count.code))
        return updateBalance(db,
                             QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(? + (SELECT COALESCE(SUM(%1), 0) "
                                            "FROM tbInvStockCard S WHERE S.LocationID = tbInvent.LocationID "
                                            "AND S.ItemID = tbInvent.ItemID AND S.TransDate > ?), 4), "
                                            "ManualCount = ROUND(?, 4), LastInventoryCount = ?")
                                 .arg(signedQuantitySql(QStringLiteral("S"))),
                             QStringLiteral("OnHand"),
                             Args{m.quantity, countDate, m.quantity, countDate} + key + Args{countDate}, m,
                             QStringLiteral(" AND (LastInventoryCount IS NULL OR LastInventoryCount <= ?)"));
    return updateBalance(db, QStringLiteral("UPDATE tbInvent SET OnHand = ROUND(?, 4), ManualCount = ROUND(?, 4)"),
                         QStringLiteral("OnHand"), Args{m.quantity, m.quantity} + key, m);
}

}  // namespace

QString signedQuantitySql(const QString &a)
{
    static const QString plus = codeList(+1), minus = codeList(-1);
    return QStringLiteral("CASE WHEN %1.SummaryCode IN (%2) THEN %1.Quantity WHEN %1.SummaryCode IN (%3) "
                          "THEN -%1.Quantity ELSE 0 END")
        .arg(a, plus, minus);
}

double postMovement(Db &db, const StockMovement &m)
{
    if (!db.inTransaction())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Stock"),
                       QStringLiteral("A stock movement must be posted inside a transaction."));
    const bool recordsBalance = m.code.sign == 0;
    QDateTime when = m.transDate;
    if (recordsBalance) {
        if (!when.isValid())
            when = toDateTime(db.scalar(QStringLiteral("SELECT {now}")));
        // A count reads the lines after its date: take the row first so that
        // a posting that holds it has committed its line before we read.
        // (SQLite: the transaction already holds the write lock.)
        if (db.engine() == Engine::PostgreSQL)
            db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent") + KeyWhere + QStringLiteral(" FOR UPDATE"),
                      {m.locationId, m.itemId});
    }
    // Additions and subtractions need no separate lock: the UPDATE takes the
    // row and computes on its latest committed balance.
    QVariant balance = applyToBalance(db, m, when);
    if (balance.isNull())
        balance = db.scalar(QStringLiteral("SELECT %1 FROM tbInvent").arg(m.adsStock ? QStringLiteral("ADSStock")
                                                                                     : QStringLiteral("OnHand"))
                                + KeyWhere,
                            {m.locationId, m.itemId});
    const QVariant lineBalance = recordsBalance ? QVariant(m.quantity) : balance;
    static const QString sql = QStringLiteral(
        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
        "NetCost, Consumption_Date, UserID, TargetLocationID, Balance, RRecordNumber, Amount, LotNumber, Packing) "
        "VALUES (?, ?, %1, ROUND(?, 4), ?, 'P', ?, ?, ?, ?, ?, ROUND(?, 4), ?, ?, ?, ?)");
    Args args{m.locationId, m.itemId};
    if (when.isValid())
        args << when;
    args << m.quantity << m.refNum << QString::fromLatin1(m.code.code) << m.netCost
         << (m.expiryDate.isValid() ? QVariant(m.expiryDate) : QVariant()) << m.userId << m.targetLocationId
         << lineBalance << m.rrRecordNumber << m.amount
         << (m.lotNumber.isNull() ? QVariant() : QVariant(m.lotNumber)) << m.packing;
    static const QString atGivenTime = sql.arg(QStringLiteral("?")), atServerTime = sql.arg(QStringLiteral("{now}"));
    db.exec(when.isValid() ? atGivenTime : atServerTime, args);
    return balance.toDouble();
}

}  // namespace inv
