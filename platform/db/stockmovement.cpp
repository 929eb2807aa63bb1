#include "platform/db/stockmovement.h"

#include "platform/db/columnarrays.h"

#include <QStringList>
#include <set>

namespace inv {

namespace {

// The quoted codes of the movements `pick` takes, for an IN list.
QString codeList(bool (*pick)(const MovementCode &))
{
    QStringList codes;
    for (const MovementCode &c : movement::All)
        if (pick(c))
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
QVariant applyToBalance(Db &db, const StockMovement &m, const QDateTime &countDate, double recorded)
{
    const Args key{m.locationId, m.itemId};
    if (m.code.sign != 0) {
        const double delta = m.code.sign * m.quantity;
        if (m.adsStock)
            return updateBalance(db, QStringLiteral("UPDATE tbInvent SET ADSStock = ROUND(ADSStock + ?, 4)"),
                                 QStringLiteral("ADSStock"), Args{delta} + key, m);
        // The line's own moment against the count: the card puts a line
        // dated before the recorded count before it, so the count holds it.
        const QString at = m.transDate.isValid() ? QStringLiteral("?") : QStringLiteral("{now}");
        Args args;
        if (m.transDate.isValid())
            args << m.transDate;
        return updateBalance(db, QStringLiteral("UPDATE tbInvent SET OnHand = CASE WHEN LastInventoryCount IS NULL "
                                                "OR LastInventoryCount <= %1 THEN ROUND(OnHand + ?, 4) ELSE OnHand END")
                                     .arg(at),
                             QStringLiteral("OnHand"), args + Args{delta} + key, m);
    }
    // A count or a credit memo dated D records the balance `recorded`: the
    // lines after it are those dated after D; any line of D's own second is
    // already posted, so before it on the card (see runningBalanceSql). A
    // count dated after D kept: the balance, ManualCount and the count date
    // stay, the expiry is the one entered all the same.
    // A credit memo's Q was read on the locked row as OnHand less the lines
    // after D plus R, so Q plus those lines is OnHand plus R: no second sum.
    static const QString countBalance = QStringLiteral("ROUND(? + (SELECT COALESCE(SUM(%1), 0) FROM tbInvStockCard S "
                                                       "WHERE S.LocationID = tbInvent.LocationID AND S.ItemID = tbInvent.ItemID "
                                                       "AND S.TransDate > ?), 4)")
                                            .arg(balanceQuantitySql(QStringLiteral("S")));
    const bool creditMemo = m.code.kind == DocumentKind::CreditMemo;
    const Args balanceArgs = creditMemo ? Args{m.quantity} : Args{recorded, countDate};
    return updateBalance(db,
                         QStringLiteral("UPDATE tbInvent SET OnHand = CASE WHEN LastInventoryCount > ? THEN OnHand "
                                        "ELSE %1 END, "
                                        "ManualCount = CASE WHEN LastInventoryCount > ? THEN COALESCE(ManualCount, 0) "
                                        "ELSE ROUND(?, 4) END, "
                                        "LastInventoryCount = CASE WHEN LastInventoryCount > ? THEN LastInventoryCount "
                                        "ELSE ? END, ExpiryDate = ?")
                             .arg(creditMemo ? QStringLiteral("ROUND(OnHand + ?, 4)") : countBalance),
                         QStringLiteral("OnHand"),
                         Args{countDate} + balanceArgs
                             + Args{countDate, recorded, countDate, countDate,
                                    m.expiryDate.isValid() ? QVariant(m.expiryDate) : QVariant()}
                             + key,
                         m);
}

// A credit memo's new balance at its date D: the balance at D (OnHand less
// the signed lines after D) with the returned quantity added, read from the
// row as locked, so a posting since the screen's search counts once. An item
// not kept at the location: the returned quantity.
double creditMemoBalance(Db &db, const StockMovement &m, const QDateTime &at)
{
    const QVariant q = db.scalar(QStringLiteral("SELECT ROUND(OnHand - (SELECT COALESCE(SUM(%1), 0) FROM tbInvStockCard S "
                                                "WHERE S.LocationID = tbInvent.LocationID AND S.ItemID = tbInvent.ItemID "
                                                "AND S.TransDate > ?) + ?, 4) FROM tbInvent")
                                     .arg(balanceQuantitySql(QStringLiteral("S")))
                                     + KeyWhere,
                                 {at, m.quantity, m.locationId, m.itemId});
    return q.isNull() ? m.quantity : q.toDouble();
}

}  // namespace

QString balanceQuantitySql(const QString &a)
{
    return QStringLiteral("CASE WHEN %1.isADS = 1 THEN 0 ELSE %2 END").arg(a, signedQuantitySql(a));
}

QString runningBalanceSql(const QString &where)
{
    // Each line that records a balance starts a new run: `Run` counts them
    // up to the line, and the line's balance is the sum of its run so far,
    // the recorded balance first.
    static const QString sql = QStringLiteral(
        "SELECT StockCardID, LocationID, ItemID, TransDate, SummaryCode, ROUND(SUM(Step) OVER (PARTITION BY LocationID, ItemID, Run "
        "ORDER BY TransDate, StockCardID ROWS UNBOUNDED PRECEDING), 4) AS RunningBalance FROM ("
        "SELECT S.StockCardID, S.LocationID, S.ItemID, S.TransDate, S.SummaryCode, "
        "CASE WHEN S.SummaryCode IN (%1) THEN COALESCE(S.Balance, 0) ELSE %2 END AS Step, "
        "SUM(CASE WHEN S.SummaryCode IN (%1) THEN 1 ELSE 0 END) OVER (PARTITION BY S.LocationID, S.ItemID "
        "ORDER BY S.TransDate, S.StockCardID ROWS UNBOUNDED PRECEDING) AS Run "
        "FROM tbInvStockCard S WHERE %3) L")
        .arg(balanceRecordingCodesSql(), balanceQuantitySql(QStringLiteral("S")));
    return sql.arg(where);
}

QString runStartSql()
{
    static const QString sql = QStringLiteral("(SELECT R.TransDate FROM tbInvStockCard R WHERE R.LocationID = ? AND R.ItemID = ? "
                                              "AND R.SummaryCode IN (%1) AND R.TransDate < ? "
                                              "ORDER BY R.TransDate DESC, R.StockCardID DESC LIMIT 1)")
                                   .arg(balanceRecordingCodesSql());
    return sql;
}

QString balanceRecordingCodesSql()
{
    static const QString codes = codeList([](const MovementCode &c) { return c.sign == 0; });
    return codes;
}

QString signedQuantitySql(const QString &a)
{
    static const QString plus = codeList([](const MovementCode &c) { return c.sign > 0; }),
                         minus = codeList([](const MovementCode &c) { return c.sign < 0; });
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

// Whether the lines can be written set-based: on PostgreSQL, where each
// statement costs a round trip, and only additions and subtractions of
// OnHand whose quantities are already at their scale (so one sum rounds as
// the line-by-line updates do).
bool setBased(Db &db, const QVector<StockMovement> &lines)
{
    if (db.engine() != Engine::PostgreSQL || lines.size() < 2)
        return false;
    for (const StockMovement &m : lines) {
        finiteNumber(m.quantity);
        if (m.code.sign == 0 || m.adsStock || roundToScale(m.quantity, QtyScale) != m.quantity)
            return false;
    }
    return true;
}

// The lines of one document in one statement, one round trip: it locks the
// rows in key order as they leave the sort (so the update and the inserts
// only reach rows already locked), reads each line's balance after it in
// the document's order from the rows as locked, moves each row by its
// lines' sum and writes every stock-card line. A line moves a row only
// while no count dated after it is recorded there, as postMovement does.
// An empty date is the server's time of posting. The lines go as one array
// a column: the server reads 15 values, not 15 a line.
QVector<double> postSetBased(Db &db, const QVector<StockMovement> &lines)
{
    ColumnArrays rows({"INTEGER", "TEXT", "TEXT", "TIMESTAMP", "NUMERIC", "TEXT", "TEXT", "NUMERIC", "DATE", "TEXT",
                       "TEXT", "INTEGER", "NUMERIC", "TEXT", "INTEGER"});
    for (int i = 0; i < lines.size(); ++i) {
        const StockMovement &m = lines[i];
        rows.add({i, m.locationId, m.itemId, m.transDate, m.quantity, m.refNum, QString::fromLatin1(m.code.code), m.netCost,
                  m.expiryDate, m.userId, m.targetLocationId, m.rrRecordNumber, m.amount,
                  m.lotNumber.isNull() ? QVariant() : QVariant(m.lotNumber), m.packing});
    }
    const Rows balances = db.query(
        QStringLiteral(
            "WITH v(ord, loc, item, at, Quantity, ref, SummaryCode, netcost, expiry, userid, target, rr, amount, lot, "
            "packing) AS (SELECT * FROM %1), "
            "o AS MATERIALIZED (SELECT t.LocationID, t.ItemID, t.OnHand, t.LastInventoryCount FROM tbInvent t "
            "JOIN (SELECT DISTINCT loc, item FROM v) k ON t.LocationID = k.loc AND t.ItemID = k.item "
            "ORDER BY t.LocationID COLLATE \"C\", t.ItemID COLLATE \"C\" FOR UPDATE OF t), "
            "m AS (SELECT v.*, CASE WHEN o.LastInventoryCount > COALESCE(v.at, {now}) THEN 0 "
            "ELSE %2 END AS moved, o.OnHand "
            "FROM v LEFT JOIN o ON o.LocationID = v.loc AND o.ItemID = v.item), "
            "b AS MATERIALIZED (SELECT m.*, ROUND(m.OnHand + SUM(m.moved) OVER (PARTITION BY m.loc, m.item "
            "ORDER BY m.ord), 4) AS balance FROM m), "
            "changed AS (UPDATE tbInvent t SET OnHand = ROUND(t.OnHand + s.total, 4) FROM "
            "(SELECT loc, item, SUM(moved) AS total FROM m WHERE OnHand IS NOT NULL GROUP BY loc, item) s "
            "WHERE t.LocationID = s.loc AND t.ItemID = s.item), "
            "written AS (INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
            "SummaryCode, NetCost, Consumption_Date, UserID, TargetLocationID, Balance, RRecordNumber, Amount, "
            "LotNumber, Packing) SELECT loc, item, COALESCE(at, {now}), ROUND(Quantity, 4), ref, 'P', SummaryCode, netcost, "
            "expiry, userid, target, balance, rr, amount, lot, packing FROM b ORDER BY ord) "
            "SELECT ord, balance FROM b ORDER BY ord")
            .arg(rows.unnest(), signedQuantitySql(QStringLiteral("v"))),
        rows.args());
    QVector<double> after;
    after.reserve(lines.size());
    for (const Row &r : balances)
        after << r.number(QStringLiteral("balance"));
    return after;
}

}  // namespace

void lockStockRows(Db &db, const QVector<StockMovement> &lines)
{
    if (db.engine() != Engine::PostgreSQL || lines.isEmpty())
        return;
    // One statement for any number of rows; "C" orders as the program
    // compares texts, and the rows are locked as they leave the sort.
    std::set<std::pair<QString, QString>> keys;
    ColumnArrays rows({"TEXT", "TEXT"});
    for (const StockMovement &m : lines)
        if (keys.insert({m.locationId, m.itemId}).second)
            rows.add({m.locationId, m.itemId});
    db.query(QStringLiteral("SELECT t.ItemID FROM tbInvent t JOIN ") + rows.unnest()
                 + QStringLiteral(" AS k(loc, item) ON t.LocationID = k.loc AND t.ItemID = k.item "
                                  "ORDER BY t.LocationID COLLATE \"C\", t.ItemID COLLATE \"C\" FOR UPDATE OF t"),
             rows.args());
}

QVector<double> postMovements(Db &db, const QVector<StockMovement> &lines)
{
    requireTransaction(db);
    if (setBased(db, lines)) {
        // One statement locks its own rows in key order; a document longer
        // than one statement takes all of its rows first.
        constexpr int MostLinesPerStatement = 1000;
        if (lines.size() <= MostLinesPerStatement)
            return postSetBased(db, lines);
        lockStockRows(db, lines);
        QVector<double> balances;
        for (qsizetype from = 0; from < lines.size(); from += MostLinesPerStatement)
            balances += postSetBased(db, lines.mid(from, MostLinesPerStatement));
        return balances;
    }
    lockStockRows(db, lines);
    QVector<double> balances;
    balances.reserve(lines.size());
    for (const StockMovement &m : lines)
        balances << postMovement(db, m);
    return balances;
}

double cardBalance(Db &db, const QString &locationId, const QString &itemId)
{
    // The card's last line and those from the last balance recorded: the
    // lines before it change nothing after it.
    static const QDateTime afterEverything(QDate(9999, 12, 31), QTime(0, 0));
    return db.scalar(QStringLiteral("SELECT RunningBalance FROM (")
                         + runningBalanceSql(QStringLiteral("S.LocationID = ? AND S.ItemID = ? AND S.TransDate >= COALESCE(")
                                             + runStartSql() + QStringLiteral(", S.TransDate)"))
                         + QStringLiteral(") B ORDER BY TransDate DESC, StockCardID DESC LIMIT 1"),
                     {locationId, itemId, locationId, itemId, afterEverything})
        .toDouble();
}

namespace {

// The card's balances of the lines `where` keeps (over aliases S and C, each
// a line of tbInvStockCard) before `moment`, by location and item.
QString balancesBefore(const QString &where, const QString &moment)
{
    // The balance is the last recorded balance before the moment plus the
    // signed lines after it in card order (no recorded balance: all lines):
    // the running balance of the last line, without a window over the card.
    // R is each item's last line recording a balance, in card order.
    static const QString sql = QStringLiteral(
        "(SELECT S.LocationID, S.ItemID, ROUND(SUM(CASE WHEN S.StockCardID = R.StockCardID "
        "THEN COALESCE(S.Balance, 0) ELSE %1 END), 4) AS Balance "
        "FROM tbInvStockCard S LEFT JOIN ("
        "SELECT LocationID, ItemID, StockCardID, TransDate FROM (SELECT C.LocationID, C.ItemID, C.StockCardID, C.TransDate, "
        "ROW_NUMBER() OVER (PARTITION BY C.LocationID, C.ItemID ORDER BY C.TransDate DESC, C.StockCardID DESC) AS Latest "
        "FROM tbInvStockCard C WHERE %3 AND C.TransDate < %4 AND C.SummaryCode IN (%2)) K "
        "WHERE Latest = 1) R ON R.LocationID = S.LocationID AND R.ItemID = S.ItemID "
        "WHERE %5 AND S.TransDate < %4 AND (R.StockCardID IS NULL OR S.TransDate > R.TransDate "
        "OR (S.TransDate = R.TransDate AND S.StockCardID >= R.StockCardID)) "
        "GROUP BY S.LocationID, S.ItemID)")
        .arg(balanceQuantitySql(QStringLiteral("S")), balanceRecordingCodesSql());
    QString out = sql;
    return out.replace(QLatin1String("%3"), QString(where).replace(QLatin1String("@"), QLatin1String("C")))
        .replace(QLatin1String("%5"), QString(where).replace(QLatin1String("@"), QLatin1String("S")))
        .replace(QLatin1String("%4"), moment);
}

}  // namespace

QString cardBalancesSql(const QString &location, const QString &moment)
{
    return balancesBefore(QStringLiteral("@.LocationID = ") + location, moment);
}

QString hospitalCardBalancesSql(const QString &moment)
{
    return QStringLiteral("(SELECT ItemID, SUM(Balance) AS Balance FROM ") + balancesBefore(QStringLiteral("1 = 1"), moment)
        + QStringLiteral(" H GROUP BY ItemID)");
}

namespace {

struct Posted {
    double balance;      // OnHand (ADSStock) after the movement
    QVariant lineBalance;
};

Posted post(Db &db, const StockMovement &m)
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
    // What a count or a credit memo records: the counted quantity, or the
    // credit memo's new balance.
    const double recorded = m.code.kind == DocumentKind::CreditMemo ? creditMemoBalance(db, m, when) : m.quantity;
    QVariant balance = applyToBalance(db, m, when, recorded);
    if (balance.isNull())
        balance = db.scalar(QStringLiteral("SELECT %1 FROM tbInvent").arg(m.adsStock ? QStringLiteral("ADSStock")
                                                                                     : QStringLiteral("OnHand"))
                                + KeyWhere,
                            {m.locationId, m.itemId});
    QVariant lineBalance = recordsBalance ? QVariant(recorded) : balance;
    // An ADS line leaves OnHand as it was: the card keeps OnHand's balance.
    if (m.adsStock && !recordsBalance)
        lineBalance = db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent") + KeyWhere, {m.locationId, m.itemId});
    static const QString sql = QStringLiteral(
        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
        "NetCost, Consumption_Date, UserID, TargetLocationID, Balance, RRecordNumber, Amount, LotNumber, Packing, isADS) "
        "VALUES (?, ?, %1, ROUND(?, 4), ?, 'P', ?, ?, ?, ?, ?, ROUND(?, 4), ?, ?, ?, ?, ?)");
    Args args{m.locationId, m.itemId};
    if (when.isValid())
        args << when;
    args << m.quantity << m.refNum << QString::fromLatin1(m.code.code) << m.netCost
         << (m.expiryDate.isValid() ? QVariant(m.expiryDate) : QVariant()) << m.userId << m.targetLocationId
         << lineBalance << m.rrRecordNumber << m.amount
         << (m.lotNumber.isNull() ? QVariant() : QVariant(m.lotNumber)) << m.packing
         << int(m.adsStock && !recordsBalance);
    static const QString atGivenTime = sql.arg(QStringLiteral("?")), atServerTime = sql.arg(QStringLiteral("{now}"));
    db.exec(when.isValid() ? atGivenTime : atServerTime, args);
    return {balance.toDouble(), lineBalance};
}

}  // namespace

double postMovement(Db &db, const StockMovement &m) { return post(db, m).balance; }

double postRecordedBalance(Db &db, const StockMovement &m)
{
    if (m.code.sign != 0)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Stock"),
                       QStringLiteral("Only a count or a credit memo records a balance."));
    return post(db, m).lineBalance.toDouble();
}

}  // namespace inv
