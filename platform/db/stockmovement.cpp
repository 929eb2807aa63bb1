#include "platform/db/stockmovement.h"

#include "platform/db/columnarrays.h"
#include "platform/vocabulary.h"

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
        "SELECT StockCardID, LocationID, ItemID, TransDate, SummaryCode, Balance AS StoredBalance, ROUND(SUM(Step) OVER "
        "(PARTITION BY LocationID, ItemID, Run ORDER BY TransDate, StockCardID ROWS UNBOUNDED PRECEDING), 4) AS RunningBalance "
        "FROM (SELECT S.StockCardID, S.LocationID, S.ItemID, S.TransDate, S.SummaryCode, S.Balance, "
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

ItemNotKept::ItemNotKept(const QString &location, const QString &item)
    : AppError(AppError::DatabaseErrorNumber, QStringLiteral("Stock"),
               QStringLiteral("Item %1 is not kept at location %2, which keeps stock: nothing was posted.").arg(item, location)),
      locationId(location), itemId(item)
{
}

QString keepsStockSql(const QString &alias)
{
    return QStringLiteral("(%1.IsWareHouse = 0 OR %1.isDispensingArea = 0)").arg(alias);
}

bool locationKeepsStock(Db &db, const QString &locationId)
{
    return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvLocation L WHERE L.LocationID = ? AND ")
                           + keepsStockSql(QStringLiteral("L")),
                       {locationId.trimmed()})
               .columnCount() > 0;
}

QStringList itemsNotKeptAt(Db &db, const QString &locationId, const QStringList &itemIds)
{
    QStringList items;
    for (const QString &id : itemIds)
        if (const QString item = id.trimmed(); !item.isEmpty() && !items.contains(item))
            items << item;
    if (items.isEmpty())
        return {};
    // The items go as one bound list and only the missing come back: a
    // document's items one placeholder each were planned afresh every save.
    BoundRows rows(db, {{"item", "TEXT"}});
    for (const QString &item : items)
        rows.add({item});
    QStringList missing;
    for (const Row &r : db.query(QStringLiteral("SELECT v.item FROM ") + rows.source()
                                     + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM tbInvent t WHERE t.LocationID = ? "
                                                      "AND t.ItemID = v.item) ORDER BY v.n"),
                                 rows.args() << locationId.trimmed()))
        missing << r.text(QStringLiteral("item"));
    return missing;
}

QString notKeptMessage(Db &db, const QString &locationId, const QStringList &itemIds)
{
    QString location =
        db.scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {locationId.trimmed()}).toString().trimmed();
    if (location.isEmpty())
        location = locationId.trimmed();
    QStringList items;
    for (const QString &id : itemIds) {
        // An item not in the master at all is named by its code alone.
        const Row r = db.queryRow(QStringLiteral("SELECT ItemName, ItemDesc FROM tbInvMaster WHERE ItemID = ?"), {id.trimmed()});
        QStringList words{id.trimmed()};
        if (r.columnCount() > 0)
            words << r.text(QStringLiteral("ItemName")).trimmed() << r.text(QStringLiteral("ItemDesc")).trimmed();
        items << words.join(QLatin1Char(' ')).trimmed();
    }
    return QStringLiteral("%1 does not keep %2. Add the product to %1 through \"Update Product Table ( Location )\" first.")
        .arg(location, items.join(QStringLiteral(", ")));
}

namespace {

// Refuses, with ItemNotKept, the first of the lines `lines` (a SELECT giving
// ord, loc and item) whose item has no row at a stock-keeping location.
void refuseUnkept(Db &db, const QString &lines, const Args &args)
{
    const Row r = db.queryRow(QStringLiteral("SELECT s.loc, s.item FROM (") + lines
                                  + QStringLiteral(") s JOIN tbInvLocation L ON L.LocationID = s.loc WHERE ") + keepsStockSql(QStringLiteral("L"))
                                  + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM tbInvent t WHERE t.LocationID = s.loc "
                                                   "AND t.ItemID = s.item) ORDER BY s.ord LIMIT 1"),
                              args);
    if (r.columnCount() > 0)
        throw ItemNotKept(r.text(QStringLiteral("loc")), r.text(QStringLiteral("item")));
}

void refuseUnkept(Db &db, const StockMovement &m)
{
    refuseUnkept(db, QStringLiteral("SELECT 0 AS ord, CAST(? AS TEXT) AS loc, CAST(? AS TEXT) AS item"), {m.locationId, m.itemId});
}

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

// The columns of a line of a set-based posting, v's.
const QString LineColumns = QStringLiteral("ord, loc, item, at, Quantity, ref, SummaryCode, netcost, expiry, userid, target, rr, "
                                           "amount, lot, packing");

// The parts of a set-based posting over the lines v(ord, loc, item, at,
// Quantity, ref, SummaryCode, netcost, expiry, userid, target, rr, amount,
// lot, packing): m, each line with what it moves (nothing while a count
// dated after it is recorded, as postMovement does) and the balance of its
// row before the document, from `lines` (a FROM item, each line of v with
// its row's OnHand and LastInventoryCount, Null without a row); b, each
// line with the balance after it in the document's order; the card lines
// written from b; the rows moved by their lines' sums. An empty date is the
// server's time of posting.
QString movedLinesSql(const QString &lines)
{
    QStringList columns;
    for (const QString &c : LineColumns.split(QStringLiteral(", ")))
        columns << QStringLiteral("x.") + c;
    return QStringLiteral("m AS (SELECT %1, CASE WHEN x.LastInventoryCount > COALESCE(x.at, {now}) THEN 0 "
                          "ELSE %2 END AS moved, x.OnHand FROM %3 x), "
                          "b AS (SELECT m.*, ROUND(m.OnHand + SUM(m.moved) OVER (PARTITION BY m.loc, m.item "
                          "ORDER BY m.ord ROWS UNBOUNDED PRECEDING), 4) AS balance FROM m)")
        .arg(columns.join(QStringLiteral(", ")), signedQuantitySql(QStringLiteral("x")), lines);
}

const QString WriteCardLines = QStringLiteral(
    "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, "
    "SummaryCode, NetCost, Consumption_Date, UserID, TargetLocationID, Balance, RRecordNumber, Amount, "
    "LotNumber, Packing) SELECT loc, item, COALESCE(at, {now}), ROUND(Quantity, 4), ref, ") + quoted(PostingState::Posted) +
    QStringLiteral(", SummaryCode, netcost, expiry, userid, target, balance, rr, amount, lot, packing FROM b ORDER BY ord");

const QString MoveRows = QStringLiteral(
    "UPDATE tbInvent AS t SET OnHand = ROUND(t.OnHand + s.total, 4) FROM "
    "(SELECT loc, item, SUM(moved) AS total FROM m WHERE OnHand IS NOT NULL GROUP BY loc, item) s "
    "WHERE t.LocationID = s.loc AND t.ItemID = s.item");

// The one statement of a set-based posting on PostgreSQL, one round trip,
// over the lines the common table expressions `lines` define as v, ending
// in the SELECT `result` (over b). It locks the rows in key order as they
// leave the sort (so the update and the inserts only reach rows already
// locked) and reads each line's balance from the rows as locked: each line
// leaves the lock with its row's values (o), and the lines without a row
// come beside them, so no line is matched to its row twice (a join of the
// lines to the locked rows, the server's estimates of either no guide, was
// a 1,000-line document's million comparisons). Those without a row are
// looked for only when fewer lines found theirs than there are lines.
QString setBasedSql(const QString &lines, const QString &result)
{
    return QStringLiteral("WITH ") + lines
           + QStringLiteral(
               ", o AS MATERIALIZED (SELECT v.*, t.OnHand, t.LastInventoryCount FROM v JOIN tbInvent t "
               "ON t.LocationID = v.loc AND t.ItemID = v.item "
               "ORDER BY t.LocationID COLLATE \"C\", t.ItemID COLLATE \"C\" FOR UPDATE OF t), ")
           + movedLinesSql(QStringLiteral("(SELECT * FROM o UNION ALL SELECT v.*, CAST(NULL AS NUMERIC), CAST(NULL AS TIMESTAMP) "
                                          "FROM v WHERE (SELECT COUNT(*) FROM o) < (SELECT COUNT(*) FROM v) "
                                          "AND NOT EXISTS (SELECT 1 FROM tbInvent t WHERE t.LocationID = v.loc "
                                          "AND t.ItemID = v.item))"))
           + QStringLiteral(", changed AS (") + MoveRows + QStringLiteral("), written AS (")
           + WriteCardLines + QStringLiteral(") ") + result;
}

// The lines of one document in one statement (setBasedSql). The lines go as
// one array a column: the server reads 15 values, not 15 a line.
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
    const Rows balances = db.query(setBasedSql(QStringLiteral("v(ord, loc, item, at, Quantity, ref, SummaryCode, netcost, expiry, "
                                                              "userid, target, rr, amount, lot, packing) AS (SELECT * FROM ")
                                                   + rows.unnest() + QLatin1Char(')'),
                                               QStringLiteral("SELECT ord, balance FROM b ORDER BY ord")),
                                   rows.args());
    QVector<double> after;
    after.reserve(lines.size());
    for (const Row &r : balances) {
        // No balance: no row, which a stock-keeping location refuses.
        if (r.isNull(QStringLiteral("balance")))
            refuseUnkept(db, lines[r.integer(QStringLiteral("ord"))]);
        after << r.number(QStringLiteral("balance"));
    }
    return after;
}

// Stored lines as v, read where they lie, while none is one the set-based
// statements cannot post (ADS stock, a balance recorded, no quantity):
// then v is empty and ok false.
QString storedLinesSql(const StoredLines &lines)
{
    static const QString moving = codeList([](const MovementCode &c) { return c.sign != 0; });
    return QStringLiteral("s AS (") + lines.select
           + QStringLiteral("), ok AS (SELECT NOT EXISTS (SELECT 1 FROM s WHERE s.ads = 1 OR s.Quantity IS NULL OR "
                            "s.SummaryCode NOT IN (%1)) AS ok), "
                            "v AS (SELECT s.ord, s.loc, s.item, s.at, ROUND(s.Quantity, 4) AS Quantity, s.ref, s.SummaryCode, "
                            "s.netcost, s.expiry, s.userid, s.target, s.rr, s.amount, s.lot, s.packing FROM s "
                            "WHERE (SELECT ok FROM ok))")
                 .arg(moving);
}

// The stored lines set-based: on PostgreSQL in one statement; on SQLite,
// under the write lock the transaction holds, the card lines, then the
// rows. The number of lines posted; none, having written nothing, when the
// lines cannot go so (or there are none).
qsizetype postStoredSetBased(Db &db, const StoredLines &lines)
{
    const QString v = storedLinesSql(lines);
    if (db.engine() == Engine::PostgreSQL) {
        // A line without a balance found no row: looked at only then.
        const Row r = db.queryRow(setBasedSql(v, QStringLiteral("SELECT ok, (SELECT COUNT(*) FROM v) AS posted, "
                                                                "(SELECT COUNT(*) FROM m WHERE m.OnHand IS NULL) AS unkept FROM ok")),
                                  lines.args);
        if (r.integer(QStringLiteral("unkept")) > 0)
            refuseUnkept(db, lines.select, lines.args);
        return r.integer(QStringLiteral("posted"));
    }
    refuseUnkept(db, lines.select, lines.args);
    const QString with = QStringLiteral("WITH ") + v + QStringLiteral(", ")
                         + movedLinesSql(QStringLiteral("(SELECT v.*, o.OnHand, o.LastInventoryCount FROM v LEFT JOIN tbInvent o "
                                                        "ON o.LocationID = v.loc AND o.ItemID = v.item)"))
                         + QLatin1Char(' ');
    const qsizetype posted = db.exec(with + WriteCardLines, lines.args);
    if (posted > 0)
        db.exec(with + MoveRows, lines.args);
    return posted;
}

MovementCode movementCoded(const QString &code)
{
    for (const MovementCode &c : movement::All)
        if (code.trimmed() == QLatin1String(c.code))
            return c;
    throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Stock"), QStringLiteral("Unknown movement code %1.").arg(code));
}

// A stored line as a movement (StoredLines' columns).
StockMovement storedMovement(const Row &r)
{
    StockMovement m;
    m.locationId = r.text(QStringLiteral("loc"));
    m.itemId = r.text(QStringLiteral("item"));
    m.code = movementCoded(r.text(QStringLiteral("SummaryCode")));
    m.quantity = roundToScale(r.number(QStringLiteral("Quantity")), QtyScale);
    m.transDate = r.dateTime(QStringLiteral("at"));
    m.refNum = r.text(QStringLiteral("ref"));
    m.userId = r.text(QStringLiteral("userid"));
    m.targetLocationId = r.text(QStringLiteral("target"));
    m.lotNumber = r.text(QStringLiteral("lot"));
    m.expiryDate = r.date(QStringLiteral("expiry"));
    m.netCost = r.value(QStringLiteral("netcost"));
    m.amount = r.value(QStringLiteral("amount"));
    m.rrRecordNumber = r.value(QStringLiteral("rr"));
    m.packing = r.value(QStringLiteral("packing"));
    m.adsStock = r.integer(QStringLiteral("ads")) == 1;
    return m;
}

// Locks the item-at-location rows of the pairs `keys` gives (a FROM item
// naming its columns k.loc and k.item) in key order; "C" orders as the
// program compares texts, and the rows are locked as they leave the sort.
void lockStockRowsOf(Db &db, const QString &keys, const Args &args)
{
    db.query(QStringLiteral("SELECT t.ItemID FROM tbInvent t JOIN ") + keys
                 + QStringLiteral(" ON t.LocationID = k.loc AND t.ItemID = k.item "
                                  "ORDER BY t.LocationID COLLATE \"C\", t.ItemID COLLATE \"C\" FOR UPDATE OF t"),
             args);
}

}  // namespace

QString signedQuantityAmongSql(const QString &a, const QStringList &codes)
{
    // The codes read, by sign; the sign most of them have is the ELSE.
    QStringList bySign[3];
    for (const QString &code : codes)
        bySign[movementCoded(code).sign + 1] << QStringLiteral("'%1'").arg(code.trimmed());
    const QString quantity[3] = {QStringLiteral("-%1.Quantity").arg(a), QStringLiteral("0"), QStringLiteral("%1.Quantity").arg(a)};
    int most = 0;
    for (int s = 1; s < 3; ++s)
        if (bySign[s].size() > bySign[most].size())
            most = s;
    QString sql = QStringLiteral("CASE");
    for (int s = 0; s < 3; ++s)
        if (s != most && !bySign[s].isEmpty())
            sql += QStringLiteral(" WHEN %1.SummaryCode IN (%2) THEN %3").arg(a, bySign[s].join(QLatin1String(", ")), quantity[s]);
    return sql == QLatin1String("CASE") ? quantity[most] : sql + QStringLiteral(" ELSE %1 END").arg(quantity[most]);
}

void lockStockRows(Db &db, const QVector<StockMovement> &lines)
{
    if (db.engine() != Engine::PostgreSQL || lines.isEmpty())
        return;
    // One statement for any number of rows.
    std::set<std::pair<QString, QString>> keys;
    ColumnArrays rows({"TEXT", "TEXT"});
    for (const StockMovement &m : lines)
        if (keys.insert({m.locationId, m.itemId}).second)
            rows.add({m.locationId, m.itemId});
    lockStockRowsOf(db, rows.unnest() + QStringLiteral(" AS k(loc, item)"), rows.args());
}

void lockStockRows(Db &db, const StoredLines &lines)
{
    if (db.engine() == Engine::PostgreSQL)
        lockStockRowsOf(db, QStringLiteral("(SELECT DISTINCT loc, item FROM (") + lines.select + QStringLiteral(") s) k"),
                        lines.args);
}

QString lockedStockRowsSql(const QString &where)
{
    // The rows read and locked straight from the table: found as pairs and
    // joined back to the table, a 1,000-line receipt's 8,000 rows took 50 ms,
    // the lock itself 5.
    return QStringLiteral("SELECT ItemID FROM tbInvent WHERE ") + where
           + QStringLiteral(" ORDER BY LocationID COLLATE \"C\", ItemID COLLATE \"C\" FOR UPDATE");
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

qsizetype postStoredMovements(Db &db, const StoredLines &lines)
{
    requireTransaction(db);
    if (const qsizetype posted = postStoredSetBased(db, lines))
        return posted;
    QVector<StockMovement> moves;
    const QString inOrder = QStringLiteral("SELECT * FROM (") + lines.select + QStringLiteral(") s ORDER BY ord");
    for (const Row &r : db.query(inOrder, lines.args))
        moves << storedMovement(r);
    postMovements(db, moves);
    return moves.size();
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

// Each location's and item's last line recording a balance (a count, a
// credit memo) dated before `moment`, of the lines `where` keeps (over C):
// (LocationID, ItemID, StockCardID, TransDate), from the counts alone.
QString lastRecordingLinesSql(const QString &where, const QString &moment)
{
    return QStringLiteral(
               "(SELECT LocationID, ItemID, StockCardID, TransDate FROM (SELECT C.LocationID, C.ItemID, C.StockCardID, C.TransDate, "
               "ROW_NUMBER() OVER (PARTITION BY C.LocationID, C.ItemID ORDER BY C.TransDate DESC, C.StockCardID DESC) AS Latest "
               "FROM tbInvStockCard C WHERE %1 AND C.TransDate < %2 AND C.SummaryCode IN (%3)) K WHERE Latest = 1)")
        .arg(where, moment, balanceRecordingCodesSql());
}

// Line S is R, the last line recording a balance, or comes after it (or
// there is none): it counts in the balance.
QString fromLastRecordingSql(const QString &r)
{
    return QStringLiteral("(%1.StockCardID IS NULL OR S.TransDate > %1.TransDate OR (S.TransDate = %1.TransDate "
                          "AND S.StockCardID >= %1.StockCardID))")
        .arg(r);
}

// What line S from R on adds to the balance: R its recorded balance, a
// later line its balance quantity.
QString addsToBalanceSql(const QString &r)
{
    return QStringLiteral("CASE WHEN S.StockCardID = %1.StockCardID THEN COALESCE(S.Balance, 0) ELSE %2 END")
        .arg(r, balanceQuantitySql(QStringLiteral("S")));
}

// The card's balances of the lines `where` keeps (over aliases S and C, each
// a line of tbInvStockCard) before `moment`, by location and item.
QString balancesBefore(const QString &where, const QString &moment)
{
    // The balance is the last recorded balance before the moment plus the
    // signed lines after it in card order (no recorded balance: all lines):
    // the running balance of the last line, without a window over the card.
    // R is each item's last line recording a balance, in card order.
    // The plan on both engines: R from the counts alone, a few thousand
    // lines (a location's by ix_tbInvStockCard_LocCodeDate; every location's
    // by the same index skipping over locations on SQLite, by
    // ix_tbInvStockCard_CodeDate on PostgreSQL); the lines before the moment
    // read once (the covering ix_tbInvStockCard_LocItemDate, in card order
    // for one location; SQLite skips to each item's range for all of them,
    // PostgreSQL scans the card) and joined to R. One pass with a window
    // over the following lines in place of R (a line counts when no later
    // line records a balance) reads the same lines but took 1.5 to 2.5
    // times as long on both engines: the window, and a sort for its
    // grouping on SQLite.
    return QStringLiteral("(SELECT S.LocationID, S.ItemID, ROUND(SUM(%1), 4) AS Balance FROM tbInvStockCard S LEFT JOIN %2 R "
                          "ON R.LocationID = S.LocationID AND R.ItemID = S.ItemID WHERE %3 AND S.TransDate < %4 AND %5 "
                          "GROUP BY S.LocationID, S.ItemID)")
        .arg(addsToBalanceSql(QStringLiteral("R")),
             lastRecordingLinesSql(QString(where).replace(QLatin1String("@"), QLatin1String("C")), moment),
             QString(where).replace(QLatin1String("@"), QLatin1String("S")), moment,
             fromLastRecordingSql(QStringLiteral("R")));
}

// A card line's (S) part of its location's balance after R, the last line
// recording one before the moment: what it adds from R on, nothing before R.
QString partOfBalance(const QString &r)
{
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE 0 END").arg(fromLastRecordingSql(r), addsToBalanceSql(r));
}

}  // namespace

QString cardBalancesSql(const QString &location, const QString &moment)
{
    return balancesBefore(QStringLiteral("@.LocationID = ") + location, moment);
}

QString cardLinesSql(const QString &location, const QString &start, const QString &next)
{
    // One read of the lines before the end, each joined to its item's last
    // recording line before the end (RE) and before the start (RS): the
    // balances' plan of cardBalancesSql, made once for both moments and
    // for the period's sums, where three statements read the lines thrice.
    const QString where = QStringLiteral("C.LocationID = ") + location;
    return QStringLiteral("(SELECT S.ItemID, S.SummaryCode, S.NetCost, %1 AS Signed, CASE WHEN S.TransDate >= %2 THEN 1 ELSE 0 END "
                          "AS InPeriod, CASE WHEN S.TransDate >= %2 THEN 0 ELSE %3 END AS ToStart, %4 AS ToEnd "
                          "FROM tbInvStockCard S LEFT JOIN %5 RE ON RE.LocationID = S.LocationID AND RE.ItemID = S.ItemID "
                          "LEFT JOIN %6 RS ON RS.LocationID = S.LocationID AND RS.ItemID = S.ItemID "
                          "WHERE S.LocationID = %7 AND S.TransDate < %8)")
        .arg(signedQuantitySql(QStringLiteral("S")), start, partOfBalance(QStringLiteral("RS")),
             partOfBalance(QStringLiteral("RE")), lastRecordingLinesSql(where, next), lastRecordingLinesSql(where, start),
             location, next);
}

QString hospitalCardPeriodSql(Engine engine, const QString &items, const QString &start, const QString &next)
{
    // A location's balance is the sum of its lines' parts, rounded as the
    // card rounds it; the item's the sum of its locations'. The items' lines
    // before `next` are read once; the two R come from their counts.
    // PostgreSQL sums the exact numeric parts, whose sum is already at the
    // column's scale, so there rounding the item's sum once is the same
    // figure; grouped by location first, it sorted the lines for the
    // grouping where by item alone it hashes them.
    const bool byItem = engine == Engine::PostgreSQL;
    const QString keys = byItem ? QStringLiteral("S.ItemID") : QStringLiteral("S.LocationID, S.ItemID");
    const QString ofItems = QStringLiteral("C.ItemID IN ") + items;
    const QString lines =
        (QStringLiteral("SELECT ") + keys
         + QStringLiteral(", ROUND(SUM(CASE WHEN S.TransDate >= %1 THEN 0 ELSE %2 END), 4) AS BalanceBefore, ROUND(SUM(%3), 4) "
                          "AS BalanceEnd, SUM(CASE WHEN S.TransDate >= %1 AND S.SummaryCode IN ('%4', '%5') THEN %6 ELSE 0 END) "
                          "AS SupplierIn FROM tbInvStockCard S LEFT JOIN %7 RE ON RE.LocationID = S.LocationID AND RE.ItemID = "
                          "S.ItemID LEFT JOIN %8 RB ON RB.LocationID = S.LocationID AND RB.ItemID = S.ItemID "
                          "WHERE S.ItemID IN %9 AND S.TransDate < %10 GROUP BY ")
         + keys)
            .arg(start, partOfBalance(QStringLiteral("RB")), partOfBalance(QStringLiteral("RE")),
                 QLatin1String(movement::Receipt.code), QLatin1String(movement::ReturnToSupplier.code),
                 signedQuantitySql(QStringLiteral("S")), lastRecordingLinesSql(ofItems, next), lastRecordingLinesSql(ofItems, start),
                 items, next);
    if (byItem)
        return QStringLiteral("(") + lines + QStringLiteral(")");
    return QStringLiteral("(SELECT ItemID, SUM(BalanceBefore) AS BalanceBefore, SUM(BalanceEnd) AS BalanceEnd, "
                          "SUM(SupplierIn) AS SupplierIn FROM (")
        + lines + QStringLiteral(") P GROUP BY ItemID)");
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
    if (balance.isNull()) {
        balance = db.scalar(QStringLiteral("SELECT %1 FROM tbInvent").arg(m.adsStock ? QStringLiteral("ADSStock")
                                                                                     : QStringLiteral("OnHand"))
                                + KeyWhere,
                            {m.locationId, m.itemId});
        if (balance.isNull())
            refuseUnkept(db, m);
    }
    QVariant lineBalance = recordsBalance ? QVariant(recorded) : balance;
    // An ADS line leaves OnHand as it was: the card keeps OnHand's balance.
    if (m.adsStock && !recordsBalance)
        lineBalance = db.scalar(QStringLiteral("SELECT OnHand FROM tbInvent") + KeyWhere, {m.locationId, m.itemId});
    static const QString sql = QStringLiteral(
        "INSERT INTO tbInvStockCard (LocationID, ItemID, TransDate, Quantity, RefNum, ItemType, SummaryCode, "
        "NetCost, Consumption_Date, UserID, TargetLocationID, Balance, RRecordNumber, Amount, LotNumber, Packing, isADS) "
        "VALUES (?, ?, %1, ROUND(?, 4), ?, ") + quoted(PostingState::Posted) +
        QStringLiteral(", ?, ?, ?, ?, ?, ROUND(?, 4), ?, ?, ?, ?, ?)");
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
