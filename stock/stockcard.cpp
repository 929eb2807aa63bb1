#include "stock/stockcard.h"

#include "platform/db/cardbalances.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"

#include <QStringList>

using namespace inv;

namespace stock {

namespace stockcard_sql {

// What the card's "Transaction Description" says of a line. One simple
// CASE on the code, so that each line's code is compared once through, and
// written out for ADS lines too, so that a line's text is a constant rather
// than a string built for it.
QString descriptionSql()
{
    struct Described {
        const char *code;
        const char *text;
    };
    static const Described described[] = {
        {"PU", "Received from Supplier"}, {"RS", "Returned to Supplier"}, {"WD", "Transfer Out"},
        {"RT", "Transfer In"},            {"CS", "Outpatient - Cash"},    {"PC", "Credit Memo - Charge"},
        {"CC", "Credit Memo - Cash"},     {"AD", "Physical Count"},       {"CM", "Credit Memo Adjustment"}};
    auto texts = [](const QString &ads) {
        QString sql = QStringLiteral("CASE S.SummaryCode WHEN 'PH' THEN CASE WHEN COALESCE(S.AccountNo, '') <> '' "
                                     "THEN 'Inpatient Charge%1' ELSE 'Outpatient - Charge%1' END ")
                          .arg(ads);
        for (const Described &d : described)
            sql += QStringLiteral("WHEN '%1' THEN '%2%3' ").arg(QLatin1String(d.code), QLatin1String(d.text), ads);
        return sql + QStringLiteral("ELSE S.SummaryCode%1 END").arg(ads.isEmpty() ? QString() : QStringLiteral(" || '%1'").arg(ads));
    };
    return QStringLiteral("CASE WHEN S.isADS = 1 THEN %1 ELSE %2 END").arg(texts(QStringLiteral(" (ADS)")), texts(QString()));
}

// The card's "In" (`in`) or "Out" column of a line: its signed quantity
// (signedQuantitySql) when that is above 0, or below 0 negated, else Null.
// Written on the code once per line: a code that adds gives a positive
// quantity in and a negative one out; one that subtracts the other way.
QString inOutSql(bool in)
{
    QString sql = QStringLiteral("CASE S.SummaryCode");
    for (const MovementCode &c : movement::All) {
        if (c.sign == 0)
            continue;
        const bool positiveIsIn = (c.sign > 0) == in;
        sql += QStringLiteral(" WHEN '%1' THEN CASE WHEN S.Quantity %2 0 THEN %3S.Quantity END")
                   .arg(QLatin1String(c.code), positiveIsIn ? QStringLiteral(">") : QStringLiteral("<"),
                        positiveIsIn ? QString() : QStringLiteral("-"));
    }
    return sql + QStringLiteral(" END");
}

const QString CardOrderAsc = QStringLiteral(" ORDER BY S.TransDate, S.StockCardID");
const QString CardOrderDesc = QStringLiteral(" ORDER BY S.TransDate DESC, S.StockCardID DESC");

}  // namespace stockcard_sql

Statement stockCardLines(const CardPeriod &p, CardOrder order)
{
    const DayRange days = dayRange(QStringLiteral("S.TransDate"), p.start, p.end);
    static const QString select =
        QStringLiteral("SELECT S.TransDate AS TransDate, S.AccountNo AS Account, S.EmpNo AS EmpNo, S.PatientID AS IDNo, "
                       "S.PatientName AS PatientName, S.RefNum AS RefNum, %1 AS TransDescription, S.Quantity AS Quantity, "
                       "S.UserID AS Clerk, %2 AS \"In\", %3 AS \"Out\", "
                       "S.Balance AS Balance, S.NetCost AS NetCost, S.Consumption_Date AS Expiry, "
                       "COALESCE(TRIM(E.LastName || ', ' || E.FirstName), S.UserID) AS UserName "
                       "FROM tbInvStockCard S LEFT JOIN tbInvEmployee E ON E.EmployeeID = S.UserID "
                       "WHERE S.LocationID = ? AND S.ItemID = ? AND ")
            .arg(stockcard_sql::descriptionSql(), stockcard_sql::inOutSql(true), stockcard_sql::inOutSql(false));
    return {select + days.sql + (order == CardOrder::LatestFirst ? stockcard_sql::CardOrderDesc : stockcard_sql::CardOrderAsc),
            Args{p.locationId, p.itemId} + days.args};
}

int updateBalance(Db &db, const QString &itemId, const QString &locationId)
{
    // The item's running balances R, and the card's lines whose Balance
    // differs from theirs.
    static const QString running = QStringLiteral("(") + runningBalanceSql(QStringLiteral("S.LocationID = ? AND S.ItemID = ?"))
                                   + QStringLiteral(") R");
    static const QString differs = QStringLiteral("tbInvStockCard.StockCardID = R.StockCardID AND (tbInvStockCard.Balance IS NULL "
                                                  "OR tbInvStockCard.Balance <> R.RunningBalance)");
    // A card already right (the usual case) is only read: no row taken, no
    // write. A posting meanwhile writes its own line's balance.
    const Args key{locationId, itemId};
    if (!db.queryRow(QStringLiteral("SELECT 1 FROM tbInvStockCard JOIN ") + running + QStringLiteral(" ON ") + differs
                         + QStringLiteral(" LIMIT 1"),
                     key)
             .columnCount())
        return 0;
    return runInTransaction(db, [&] {
        // The row first, as every posting of the item takes it: a posting
        // waits for the rewrite, never the other way round.
        if (db.engine() == Engine::PostgreSQL)
            db.query(QStringLiteral("SELECT OnHand FROM tbInvent WHERE LocationID = ? AND ItemID = ? FOR UPDATE"),
                     {locationId, itemId});
        return db.exec(QStringLiteral("UPDATE tbInvStockCard SET Balance = R.RunningBalance FROM ") + running
                           + QStringLiteral(" WHERE ") + differs,
                       key);
    });
}

int recomputeBalance(Db &db, const QString &locationId)
{
    return runInTransaction(db, [&] {
        // Rows in the key order of every posting, so that a posting holding
        // some of them waits or is waited for, never both.
        if (db.engine() == Engine::PostgreSQL)
            db.query(QStringLiteral("SELECT ItemID FROM tbInvent WHERE LocationID = ? ORDER BY ItemID COLLATE \"C\" "
                                    "FOR UPDATE"),
                     {locationId});
        // Each item's card balance, looked up from its last count.
        const int changed = db.exec(QStringLiteral("UPDATE tbInvent SET OnHand = K.Balance FROM ") + locationCardBalancesSql()
                                        + QStringLiteral(" K WHERE tbInvent.LocationID = ? AND tbInvent.ItemID = K.ItemID "
                                                         "AND tbInvent.OnHand <> K.Balance"),
                                    {locationId, locationId});
        refreshStatistics(db, QStringLiteral("tbInvent"), changed);
        return changed;
    });
}

Statement stockCardSummaryStatement(const CardPeriod &p)
{
    const DayRange days = dayRange(QStringLiteral("S.TransDate"), p.start, p.end);
    // The period's lines are summed once by code, as the bare aggregate
    // does: their quantities, costs and amounts, those of lines naming an
    // account (for charges) and the quantity moving OnHand (ADS lines left
    // out, for the count changes). The totals are read from those few groups.
    static const QString groupedColumns = QStringLiteral(
        "SELECT S.SummaryCode AS SummaryCode, SUM(S.Quantity) AS Qty, SUM(S.Quantity * S.NetCost) AS Cost, "
        "SUM(S.Amount) AS Sales, SUM(CASE WHEN S.AccountNo <> '' THEN S.Quantity END) AS ChargedQty, "
        "SUM(CASE WHEN S.AccountNo <> '' THEN S.Quantity * S.NetCost END) AS ChargedCost, "
        "SUM(CASE WHEN S.AccountNo <> '' THEN S.Amount END) AS ChargedSales, "
        "SUM(S.Quantity) - COALESCE(SUM(CASE WHEN S.isADS = 1 THEN S.Quantity END), 0) AS Quantity "
        "FROM tbInvStockCard S WHERE S.LocationID = ? AND S.ItemID = ? AND ");
    const QString grouped = groupedColumns + days.sql + QStringLiteral(" GROUP BY S.SummaryCode");
    // Σ quantity, Σ quantity x cost and Σ amount of the group of code
    // `plus`, less those of `less` (credit memos of sales), of its lines
    // naming an account, or not naming one, or all of them.
    enum class Lines { All, Charged, Uncharged };
    QStringList columns;  // the totals' names, in order
    auto totals = [&columns](const QString &name, const char *plus, const char *less, Lines lines) {
        auto sum = [&](const QString &value) {
            const QString of = lines == Lines::All       ? QStringLiteral("G.%1").arg(value)
                               : lines == Lines::Charged ? QStringLiteral("COALESCE(G.Charged%1, 0)").arg(value)
                                                         : QStringLiteral("(G.%1 - COALESCE(G.Charged%1, 0))").arg(value);
            QString sql = QStringLiteral("SUM(CASE WHEN G.SummaryCode = '%1' THEN %2 ELSE 0 END)").arg(QLatin1String(plus), of);
            if (less)
                sql += QStringLiteral(" - SUM(CASE WHEN G.SummaryCode = '%1' THEN %2 ELSE 0 END)").arg(QLatin1String(less), of);
            return QStringLiteral("COALESCE(ROUND(%1, 4), 0)").arg(sql);
        };
        columns << QStringLiteral("Qty") + name
                << (name == QLatin1String("Returned") ? QStringLiteral("costreturned") : QStringLiteral("Cost") + name);
        QString sql = sum(QStringLiteral("Qty")) + QStringLiteral(" AS ") + columns[columns.size() - 2] + QStringLiteral(", ")
                      + sum(QStringLiteral("Cost")) + QStringLiteral(" AS ") + columns.last();
        if (less) {  // a sale
            columns << QStringLiteral("Sales") + name;
            sql += QStringLiteral(", ") + sum(QStringLiteral("Sales")) + QStringLiteral(" AS ") + columns.last();
        }
        return sql;
    };
    const QString moved = QStringList{totals(QStringLiteral("Withdrawn"), "WD", nullptr, Lines::All),
                                      totals(QStringLiteral("InDept"), "RT", nullptr, Lines::All),
                                      totals(QStringLiteral("InSupplier"), "PU", nullptr, Lines::All),
                                      totals(QStringLiteral("Returned"), "RS", nullptr, Lines::All),
                                      totals(QStringLiteral("SoldIn"), "PH", "PC", Lines::Charged),
                                      totals(QStringLiteral("SoldOut"), "PH", "PC", Lines::Uncharged),
                                      totals(QStringLiteral("SoldCash"), "CS", "CC", Lines::All)}
                              .join(QStringLiteral(", "));
    // What each count or credit memo of the period changed, from the
    // period's signed sum of the same pass. Read once (OFFSET keeps the
    // planners from copying it into both columns that use it).
    const QString sql = QStringLiteral("SELECT A.") + columns.join(QStringLiteral(", A."))
                        + QStringLiteral(", A.Changed AS QtyAdjust1, COALESCE(ROUND(A.Changed * (SELECT COALESCE(AverageCost, 0) "
                                         "FROM tbInvMaster WHERE ItemID = ?), 4), 0) AS CostAdjust1 FROM (SELECT M.*, ")
                        + balanceChangesGivenSql(QStringLiteral("M.Signed")) + QStringLiteral(" AS Changed FROM (SELECT ")
                        + moved + QStringLiteral(", SUM(%1) AS Signed FROM (").arg(signedQuantitySql(QStringLiteral("G")))
                        + grouped + QStringLiteral(") G) M")
                        + balanceChangesJoinsSql() + QStringLiteral(" LIMIT 1 OFFSET 0) A");
    const QVariant &from = days.args[0], &to = days.args[1];
    return {sql, Args{p.itemId, from, to, p.locationId, p.itemId} + days.args
                     + Args{p.locationId, p.itemId, from, to, p.locationId, p.itemId, from, p.locationId, p.itemId, from}};
}

SummaryTotals stockCardSummary(Db &db, const CardPeriod &period)
{
    const Statement s = stockCardSummaryStatement(period);
    const Row r = db.queryRow(s.sql, s.args);
    SummaryTotals t;
    if (!r.columnCount())
        return t;
    auto n = [&](const char *column) { return r.number(QLatin1String(column)); };
    t = {n("QtyWithdrawn"), n("CostWithdrawn"), n("QtyInDept"),    n("CostInDept"),   n("QtyInSupplier"),
         n("CostInSupplier"), n("QtyReturned"), n("costreturned"), n("QtyAdjust1"),   n("CostAdjust1"),
         n("QtySoldIn"),    n("CostSoldIn"),    n("SalesSoldIn"),  n("QtySoldOut"),   n("CostSoldOut"),
         n("SalesSoldOut"), n("QtySoldCash"),   n("CostSoldCash"), n("SalesSoldCash")};
    return t;
}

Statement itemsAtLocationStatement(const QString &locationId)
{
    return {QStringLiteral("SELECT L.Location AS Location, TRIM(COALESCE(M.ItemName, '') || ' ' || COALESCE(M.ItemDesc, '')) "
                           "AS Description, T.ItemID AS Code, T.LocationID AS LocationID FROM tbInvent T "
                           "JOIN tbInvLocation L ON L.LocationID = T.LocationID LEFT JOIN tbInvMaster M ON M.ItemID = T.ItemID "
                           "WHERE T.LocationID = ? ORDER BY T.ItemID"),
            {locationId}};
}

QVector<ItemAtLocation> itemsAtLocation(Db &db, const QString &locationId)
{
    const Statement s = itemsAtLocationStatement(locationId);
    QVector<ItemAtLocation> items;
    db.forEach(s.sql, s.args, [&](const Row &r) {
        items.append({r.text(QStringLiteral("Location")), r.text(QStringLiteral("Description")),
                      r.text(QStringLiteral("Code")), r.text(QStringLiteral("LocationID"))});
    });
    return items;
}

// The stored procedures, in their argument order.
namespace stockcard_procedures {

CardPeriod periodOf(const ProcArgs &args)
{
    return {args.text(0), args.text(1), args.requiredDate(2), args.requiredDate(3)};
}

Rows run(Db &db, const Statement &s) { return db.query(s.sql, s.args); }

}  // namespace stockcard_procedures

INV_READ_PROCEDURE(sp_Inv_StockCardList)
{
    return stockcard_procedures::run(db, stockCardLines(stockcard_procedures::periodOf(args), CardOrder::LatestFirst));
}

INV_READ_PROCEDURE(sp_Inv_StockCardList_ASC)
{
    return stockcard_procedures::run(db, stockCardLines(stockcard_procedures::periodOf(args), CardOrder::EarliestFirst));
}

INV_PROCEDURE(sp_Inv_UpdateBalance)
{
    updateBalance(db, args.text(0), args.text(1));
    return {};
}

INV_PROCEDURE(sp_Inv_RecomputeBalance)
{
    recomputeBalance(db, args.text(0));
    return {};
}

INV_READ_PROCEDURE(sp_Inv_StockCardSummary)
{
    return stockcard_procedures::run(db, stockCardSummaryStatement(stockcard_procedures::periodOf(args)));
}

INV_READ_PROCEDURE(sp_Inv_List_ItemsAndLocation_PerLocation)
{
    return stockcard_procedures::run(db, itemsAtLocationStatement(args.text(0)));
}

}  // namespace stock
