#include "stock/stockcard.h"

#include "platform/db/cardbalances.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"

#include <QStringList>
#include <algorithm>
#include <vector>

using namespace inv;

namespace stock {

namespace stockcard_sql {

const QString CardOrderAsc = QStringLiteral(" ORDER BY S.TransDate, S.StockCardID");
const QString CardOrderDesc = QStringLiteral(" ORDER BY S.TransDate DESC, S.StockCardID DESC");

}  // namespace stockcard_sql

namespace {

// The columns of a card line that finishCardLine works out.
enum CardColumn { Account = 1, Description = 6, Quantity = 7, In = 9, Out = 10 };

// A kind of card line: its code, the sign it moves stock by (0: none or
// a new balance) and what the card's "Transaction Description" says of it,
// by [inpatient][ADS] (only a charge tells inpatient from outpatient).
struct LineKind {
    QString code;
    int sign = 0;
    QString text[2][2];
};

const std::vector<LineKind> &lineKinds()
{
    static const std::vector<LineKind> kinds = [] {
        const auto kind = [](const char *code, const char *outpatient, const char *inpatient = nullptr) {
            LineKind k;
            k.code = QLatin1String(code);
            for (const MovementCode &m : movement::All)
                if (k.code == QLatin1String(m.code))
                    k.sign = m.sign;
            for (int in = 0; in < 2; ++in) {
                const QString text = QLatin1String(in && inpatient ? inpatient : outpatient);
                k.text[in][0] = text;
                k.text[in][1] = text + QLatin1String(" (ADS)");
            }
            return k;
        };
        // The commonest lines first: each line's code is looked for in turn.
        return std::vector<LineKind>{
            kind("PH", "Outpatient - Charge", "Inpatient Charge"), kind("CS", "Outpatient - Cash"),
            kind("WD", "Transfer Out"),           kind("RT", "Transfer In"),
            kind("PU", "Received from Supplier"), kind("RS", "Returned to Supplier"),
            kind("PC", "Credit Memo - Charge"),   kind("CC", "Credit Memo - Cash"),
            kind("AD", "Physical Count"),         kind("CM", "Credit Memo Adjustment")};
    }();
    return kinds;
}

// Works out what the card's statement leaves to its reader: the statement
// gives the line's code in the description's column and its ADS mark in
// "In". Then the description (the code's text, an inpatient charge when
// the line has an account, " (ADS)" after it on an ADS line; an unknown
// code as it is) and "In" and "Out": the line's quantity as stored, under
// the side its code moves stock to, else Null. The code gives the
// direction, so a correction (a negative quantity) shows negative on its
// own side, as the printed card and the summary sum it.
void finishCardLine(QVector<QVariant> &line)
{
    const bool ads = line[In].toInt() == 1;
    int sign = 0;
    if (!line[Description].isNull()) {
        const QString code = line[Description].toString();
        const std::vector<LineKind> &kinds = lineKinds();
        const auto k = std::find_if(kinds.begin(), kinds.end(), [&](const LineKind &each) { return each.code == code; });
        if (k == kinds.end()) {
            line[Description] = ads ? code + QLatin1String(" (ADS)") : code;
        } else {
            line[Description] = k->text[!line[Account].toString().isEmpty()][ads];
            sign = k->sign;
        }
    }
    line[In] = sign > 0 ? line[Quantity] : QVariant();
    line[Out] = sign < 0 ? line[Quantity] : QVariant();
}

}  // namespace

Statement stockCardLines(const CardPeriod &p, CardOrder order)
{
    const DayRange days = dayRange(QStringLiteral("S.TransDate"), p.start, p.end);
    // The description, "In" and "Out" are worked out as the lines are read
    // (finishCardLine): a switch here costs less than the server's
    // comparisons of each line's code in SQL.
    static const QString select = QStringLiteral(
        "SELECT S.TransDate AS TransDate, S.AccountNo AS Account, S.EmpNo AS EmpNo, S.PatientID AS IDNo, "
        "S.PatientName AS PatientName, S.RefNum AS RefNum, S.SummaryCode AS TransDescription, S.Quantity AS Quantity, "
        "S.UserID AS Clerk, S.isADS AS \"In\", NULL AS \"Out\", "
        "S.Balance AS Balance, S.NetCost AS NetCost, S.Consumption_Date AS Expiry, "
        "COALESCE(TRIM(E.LastName || ', ' || E.FirstName), S.UserID) AS UserName "
        "FROM tbInvStockCard S LEFT JOIN tbInvEmployee E ON E.EmployeeID = S.UserID "
        "WHERE S.LocationID = ? AND S.ItemID = ? AND ");
    return {select + days.sql + (order == CardOrder::LatestFirst ? stockcard_sql::CardOrderDesc : stockcard_sql::CardOrderAsc),
            Args{p.locationId, p.itemId} + days.args, finishCardLine};
}

int updateBalance(Db &db, const QString &itemId, const QString &locationId)
{
    // The item's running balances R, and the card's lines whose Balance
    // differs from theirs.
    static const QString running = QStringLiteral("(") + runningBalanceSql(QStringLiteral("S.LocationID = ? AND S.ItemID = ?"))
                                   + QStringLiteral(") R");
    static const QString differs = QStringLiteral("tbInvStockCard.StockCardID = R.StockCardID AND (tbInvStockCard.Balance IS NULL "
                                                  "OR tbInvStockCard.Balance <> R.RunningBalance)");
    // A card already right (the usual case) is only read, each line once
    // with its stored balance: no row taken, no write. A posting meanwhile
    // writes its own line's balance.
    const Args key{locationId, itemId};
    if (!db.queryRow(QStringLiteral("SELECT 1 FROM ") + running
                         + QStringLiteral(" WHERE R.StoredBalance IS NULL OR R.StoredBalance <> R.RunningBalance LIMIT 1"),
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

Rows run(Db &db, const Statement &s)
{
    Rows rows = db.query(s.sql, s.args);
    if (s.shape)
        for (Row &r : rows) {
            QVector<QVariant> values(r.columnCount());
            for (int c = 0; c < values.size(); ++c)
                values[c] = r.value(c);
            s.shape(values);
            for (int c = 0; c < values.size(); ++c)
                r.setValue(c, values[c]);
        }
    return rows;
}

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
