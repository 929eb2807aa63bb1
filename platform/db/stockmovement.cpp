#include "platform/db/stockmovement.h"

#include <QStringList>
#include <map>
#include <set>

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
    // The lines after a count dated D are those dated after D: any line of
    // D's own second is already posted, so before the count (see cardBalance).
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

namespace {

void requireTransaction(Db &db)
{
    if (!db.inTransaction())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Stock"),
                       QStringLiteral("A stock movement must be posted inside a transaction."));
}

// Takes the item-at-location rows of a document, location by location and
// item by item in text order. SQLite needs nothing: the transaction holds
// the whole database's write lock from its start.
void lockRowsInKeyOrder(Db &db, const QVector<StockMovement> &lines)
{
    if (db.engine() != Engine::PostgreSQL)
        return;
    std::map<QString, std::set<QString>> keys;  // sorted by location, then item
    for (const StockMovement &m : lines)
        keys[m.locationId].insert(m.itemId);
    // "C" orders as the sets do; at most a few list sizes, so a few statements
    // are prepared (a short list repeats its last item).
    constexpr int MostPerStatement = 256;
    for (const auto &[location, itemSet] : keys) {
        const QStringList items(itemSet.begin(), itemSet.end());
        for (qsizetype from = 0; from < items.size(); from += MostPerStatement) {
            QStringList some = items.mid(from, MostPerStatement);
            qsizetype size = 8;
            while (size < some.size())
                size *= 2;
            while (some.size() < size)
                some << some.last();
            const InList in = inList(QStringLiteral("ItemID"), some);
            db.query(QStringLiteral("SELECT ItemID FROM tbInvent WHERE LocationID = ? AND ") + in.sql
                         + QStringLiteral(" ORDER BY ItemID COLLATE \"C\" FOR UPDATE"),
                     Args{location} + in.args);
        }
    }
}

}  // namespace

QVector<double> postMovements(Db &db, const QVector<StockMovement> &lines)
{
    requireTransaction(db);
    lockRowsInKeyOrder(db, lines);
    QVector<double> balances;
    balances.reserve(lines.size());
    for (const StockMovement &m : lines)
        balances << postMovement(db, m);
    return balances;
}

double cardBalance(Db &db, const QString &locationId, const QString &itemId)
{
    const Args key{locationId, itemId};
    const Row recorded = db.queryRow(
        QStringLiteral("SELECT StockCardID, TransDate, Quantity FROM tbInvStockCard WHERE LocationID = ? AND ItemID = ? "
                       "AND SummaryCode IN ('%1', '%2') ORDER BY TransDate DESC, StockCardID DESC LIMIT 1")
            .arg(QLatin1String(movement::Count.code), QLatin1String(movement::CreditMemo.code)),
        key);
    const QString sum = QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM tbInvStockCard S WHERE S.LocationID = ? "
                                       "AND S.ItemID = ?")
                            .arg(signedQuantitySql(QStringLiteral("S")));
    if (!recorded.columnCount())
        return roundToScale(db.scalar(sum, key).toDouble(), QtyScale);
    const QDateTime when = recorded.dateTime(QStringLiteral("TransDate"));
    const double after = db.scalar(sum + QStringLiteral(" AND (S.TransDate > ? OR (S.TransDate = ? AND S.StockCardID > ?))"),
                                   key + Args{when, when, recorded.value(QStringLiteral("StockCardID"))})
                             .toDouble();
    return roundToScale(recorded.number(QStringLiteral("Quantity")) + after, QtyScale);
}

double postMovement(Db &db, const StockMovement &m)
{
    requireTransaction(db);
    finiteNumber(m.quantity);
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
