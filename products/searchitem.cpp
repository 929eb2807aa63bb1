#include "products/searchitem.h"

#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/procedures/procedures.h"

namespace products {

Site currentSite()
{
    switch (site().stockFigures) {
    case SiteProfile::StockFigures::DaysOfCover: return Site::KRTA;
    case SiteProfile::StockFigures::Turnover: return Site::WUNE;
    case SiteProfile::StockFigures::Plain: break;
    }
    return Site::Other;
}

namespace {

QString statementFor(inv::Engine engine, Site site)
{
    const QString daysSinceDelivery = daysSinceReceiptSql(engine, "L");
    QString sql = QStringLiteral(
        "SELECT E.LocationID, E.ItemID, E.Markup_In, E.Markup_Out, "
        // The value of the stock on hand at the location's average cost.
        "ROUND(E.OnHand * COALESCE(E.AverageCost, 0), 4) AS NetAmount, "
        "E.OnHand, "
        // Pieces still to come on the location's open order lines: new ones,
        // those a saved receiving report holds, and back orders no re-order took over.
        "%4 AS OnOrder, "
        "E.SellingPriceIn, E.SellingPriceOut, E.ItemStatus, E.AverageCost, E.MinStockLevel, E.AveConsumption, "
        "E.LastInventoryCount, E.ExpiryDate, E.GLCode AS NewGLCode, "
        "COALESCE(S.POMonthsToDeliver, 0) AS POMonthsToDeliver, "
        "CASE WHEN E.MinStockLevel > 0 THEN 1 ELSE 0 END AS MinimumOrAverage, "
        "%1 AS StartDate, %2 AS EndDate, "
        "COALESCE(M.ListCost, 0) AS ListCost, COALESCE(M.UnitOfMeasureID, 0) AS UnitOfMeasureID, U.UnitOfMeasure, "
        "%3, "
        "COALESCE(M.Packing, 0) AS Packing, E.isFloor AS IsFloor, E.isCeiling AS IsCeiling, "
        "COALESCE(E.Floor, 0) AS Floor, COALESCE(E.Ceiling, 0) AS Ceiling, "
        "E.isADSStock AS IsADSStock, E.ADSStock, E.TransCode, E.WithVAT")
                      .arg(periodStartSql(engine, "E"), periodEndSql(engine, "E"),
                           lastReceiptColumns(engine, "L"), onOrderSql("E"));
    if (site == Site::KRTA)
        // The company's list cost at the location, and that cost with the location's in-patient mark-up.
        sql += QStringLiteral(", COALESCE(E.ListCost, 0) AS \"Co. ListCost\", "
                              "ROUND(COALESCE(E.ListCost, 0) * (1 + COALESCE(E.Markup_In, 0) / 100.0), 2) AS \"Comp. Price\"");
    if (site == Site::WUNE)
        // Whole days since the last delivery; 0 without one.
        sql += QStringLiteral(", CASE WHEN L.TransDate IS NULL THEN 0 ELSE %1 END AS \"Interval\"").arg(daysSinceDelivery);
    sql += QStringLiteral(
        " FROM tbInvent E "
        "LEFT JOIN tbInvMaster M ON M.ItemID = E.ItemID "
        "LEFT JOIN tbInvSupplier S ON S.SupplierID = M.SupplierID "
        "LEFT JOIN tbInvUnitOfMeasure U ON U.UnitOfMeasureID = M.UnitOfMeasureID ")
           + lastReceiptJoin("L", "E.ItemID", "E.LocationID") + QStringLiteral(" WHERE E.ItemID = ? AND E.LocationID = ?");
    return sql;
}

}  // namespace

QString openOrderPiecesSql(const QString &p)
{
    return QStringLiteral("CASE WHEN %1.OrderStatus = 'B' THEN COALESCE(%1.BackOrder, 0) ELSE COALESCE(%1.Quantity, 0) END "
                          "* COALESCE(%1.Packing, 1)")
        .arg(p);
}

QString isOpenOrderLineSql(const QString &p)
{
    return QStringLiteral("(%1.OrderStatus IN ('U', 'X') OR (%1.OrderStatus = 'B' AND COALESCE(%1.RePONumber, 0) = 0))").arg(p);
}

QString onOrderSql(const QString &e)
{
    return QStringLiteral("(SELECT COALESCE(SUM(%2), 0) FROM tbInvPODetails P WHERE P.ItemID = %1.ItemID "
                          "AND P.LocationID = %1.LocationID AND %3)")
        .arg(e, openOrderPiecesSql("P"), isOpenOrderLineSql("P"));
}

// Without a period of its own the consumption period is the six full months
// before the current one.
QString periodStartSql(inv::Engine engine, const QString &e)
{
    return QStringLiteral("COALESCE(%1.StartDate, %2)")
        .arg(e, engine == inv::Engine::SQLite
                    ? QStringLiteral("date('now', 'localtime', 'start of month', '-6 months')")
                    : QStringLiteral("CAST(date_trunc('month', statement_timestamp()) - INTERVAL '6 months' AS DATE)"));
}

QString periodEndSql(inv::Engine engine, const QString &e)
{
    return QStringLiteral("COALESCE(%1.EndDate, %2)")
        .arg(e, engine == inv::Engine::SQLite
                    ? QStringLiteral("date('now', 'localtime', 'start of month', '-1 day')")
                    : QStringLiteral("CAST(date_trunc('month', statement_timestamp()) - INTERVAL '1 day' AS DATE)"));
}

ConsumptionPeriod consumptionPeriod(inv::Db &db, const QString &itemId, const QString &locationId)
{
    // The one-row table keeps the default period for an item the location does not keep.
    const inv::Row r = db.queryRow(
        QStringLiteral("SELECT %1 AS StartDate, %2 AS EndDate, e.ItemID AS ItemID "
                       "FROM (SELECT 1 AS one) k LEFT JOIN tbInvent e ON e.ItemID = ? AND e.LocationID = ?")
            .arg(periodStartSql(db.engine(), QStringLiteral("e")), periodEndSql(db.engine(), QStringLiteral("e"))),
        {itemId, locationId});
    return {r.date(QStringLiteral("StartDate")), r.date(QStringLiteral("EndDate")), !r.isNull(QStringLiteral("ItemID"))};
}

QString lastReceiptJoin(const QString &l, const QString &item, const QString &location)
{
    // One step back along the stock card's index (location, item, date).
    const QString atLocation = location.isEmpty() ? QString() : QStringLiteral("C.LocationID = %1 AND ").arg(location);
    return QStringLiteral("LEFT JOIN tbInvStockCard %1 ON %1.StockCardID = (SELECT C.StockCardID FROM tbInvStockCard C "
                          "WHERE %3C.ItemID = %2 AND C.SummaryCode = 'PU' AND C.Quantity > 0 "
                          "ORDER BY C.TransDate DESC, C.StockCardID DESC LIMIT 1) ")
        .arg(l, item, atLocation);
}

QString daysSinceReceiptSql(inv::Engine engine, const QString &l)
{
    return engine == inv::Engine::SQLite
                   ? QStringLiteral("CAST(julianday(date('now', 'localtime')) - julianday(date(%1.TransDate)) AS INTEGER)").arg(l)
                   : QStringLiteral("(CAST(statement_timestamp() AS DATE) - CAST(%1.TransDate AS DATE))").arg(l);
}

QString lastReceiptColumns(inv::Engine engine, const QString &l)
{
    // "No delivery" is 1 January 1900, as the requisition and order screens read it.
    const QString noDelivery = engine == inv::Engine::SQLite ? QStringLiteral("'1900-01-01 00:00:00'")
                                                             : QStringLiteral("TIMESTAMP '1900-01-01 00:00:00'");
    return QStringLiteral("COALESCE(%1.TransDate, %2) AS \"Last DDate\", COALESCE(%1.Quantity, 0) AS \"Last Qty\"")
        .arg(l, noDelivery);
}

const QString &searchItemInInventStatement(const inv::Db &db)
{
    static const QString statements[2][3] = {
        {statementFor(inv::Engine::SQLite, Site::Other), statementFor(inv::Engine::SQLite, Site::KRTA),
         statementFor(inv::Engine::SQLite, Site::WUNE)},
        {statementFor(inv::Engine::PostgreSQL, Site::Other), statementFor(inv::Engine::PostgreSQL, Site::KRTA),
         statementFor(inv::Engine::PostgreSQL, Site::WUNE)},
    };
    return statements[db.engine() == inv::Engine::PostgreSQL ? 1 : 0][int(currentSite())];
}

bool readItemAtLocation(inv::Db &db, const QString &itemId, const QString &locationId, QVector<QVariant> &values)
{
    // Read as a row stream reads a key looked up: on SQLite stepped through
    // the C API, on PostgreSQL prepared once and planned once through the
    // client library, its values made as they are asked for. (Through the
    // Qt driver PostgreSQL's look-up took 1.2 to 1.6 times the bare
    // statement, a row stream 1.0 to 1.2.)
    inv::RowStream row(db, searchItemInInventStatement(db), {itemId, locationId}, inv::StatementPlan::Once);
    return row.next(values);
}

}  // namespace products

using namespace inv;

// Item, location: the item's row at the location (none when it is not kept
// there). Every column a reader cannot do without has a value.
INV_READ_PROCEDURE(sp_Inv_SearchItem_In_Invent)
{
    return db.query(products::searchItemInInventStatement(db), {args.text(0), args.text(1)});
}
