#include "fororder/forordercore.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "platform/kit/values.h"
#include "platform/procedures/consumption.h"
#include "platform/procedures/procedures.h"
#include "products/searchitem.h"

#include <algorithm>
#include <tuple>
#include <vector>

using namespace inv;

namespace fororder {

namespace {

// The quantity of the item's withdrawals at the location in a period.
QString withdrawnSql(const DayRange &days)
{
    return QStringLiteral("(SELECT COALESCE(SUM(C.Quantity), 0) FROM tbInvStockCard C WHERE C.LocationID = E.LocationID "
                          "AND C.ItemID = E.ItemID AND C.SummaryCode = 'WD' AND %1)")
        .arg(days.sql);
}

// What the consumption of a period is divided by: its months, or its days at KRTA.
double periodDivisor(const QDate &first, const QDate &last, Site site)
{
    return site == Site::KRTA ? double(first.daysTo(last) + 1) : double(monthsIn(first, last));
}

// Generics first, by generic name, then items without one; items by name.
// Sorted here rather than by the server, so that both engines give one order
// whatever their collation, and a wide result needs no sort on disk. Only
// the keys are sorted; each row is then moved once into its place.
void sortForChart(Rows &rows)
{
    if (rows.isEmpty())
        return;
    struct Key {
        bool brand;
        QString genericName, genericId, itemName, itemId;
        int index;
    };
    const Row &first = rows.first();
    const int generic = first.columnIndex(QStringLiteral("GLCode")), genericName = first.columnIndex(QStringLiteral("Description")),
              itemName = first.columnIndex(QStringLiteral("Item Name")), itemId = first.columnIndex(QStringLiteral("ItemID"));
    std::vector<Key> keys;
    keys.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        const QString id = r.text(generic);
        keys.push_back({id.isEmpty(), r.text(genericName).toUpper(), id, r.text(itemName).toUpper(), r.text(itemId), i});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        return std::tie(a.brand, a.genericName, a.genericId, a.itemName, a.itemId, a.index)
               < std::tie(b.brand, b.genericName, b.genericId, b.itemName, b.itemId, b.index);
    });
    Rows sorted;
    sorted.reserve(rows.size());
    for (const Key &k : keys)
        sorted.append(std::move(rows[k.index]));
    rows = std::move(sorted);
}

}  // namespace

Statement forOrderStatement(Db &db, const ForOrderScope &scope)
{
    const Site site = currentSite();
    const Engine engine = db.engine();
    const bool oneItem = !scope.itemId.isEmpty();
    // The requisitions' and the open orders' location, and for one item that
    // item, so its figures read only its own lines.
    Args args = oneItem ? Args{scope.locationId, scope.itemId, scope.locationId, scope.itemId}
                        : Args{scope.locationId, scope.locationId};

    QString amc = QStringLiteral("COALESCE(E.AveConsumption, 0)");
    if (oneItem) {
        const DayRange days = dayRange(QStringLiteral("C.TransDate"), scope.start, scope.end);
        amc = QStringLiteral("CASE WHEN %1 = ? AND %2 = ? THEN %3 ELSE %4 / ? END")
                  .arg(products::periodStartSql(engine, "E"), products::periodEndSql(engine, "E"), amc,
                       withdrawnSql(days));
        args << scope.start << scope.end << days.args << periodDivisor(scope.start, scope.end, site);
    }
    const QString interval
            = site == Site::WUNE
                      ? QStringLiteral("COALESCE(ROUND(%1 / 7.0, 2), 0)").arg(products::daysSinceReceiptSql(engine, "L"))
                      : QStringLiteral("0");

    QString sql = QStringLiteral(
        // The item's line on the location's latest requisition that has it,
        // made once for the location (a join per item would scan it again).
        // PostgreSQL is told so. SQLite, left to choose, makes it once with
        // an index of its own on the item (a ward's 4,000 items 57 -> 30 ms);
        // told so, it copies it apart first, and without that index would
        // scan the copy once per item.
        "WITH pr AS {materialized} (SELECT ItemID, RIVDate, RIVNumber, Qty FROM (SELECT D.ItemID, R.RIVDate, R.RIVNumber, "
        "D.Qty, ROW_NUMBER() OVER (PARTITION BY D.ItemID ORDER BY R.RIVDate DESC, R.RecordNumber DESC, D.SequenceNumber) AS n "
        "FROM tbInvRIVHeader R JOIN tbInvRIVDetails D ON D.RecordNumber = R.RecordNumber WHERE R.LocationID = ?{item D}) L1 "
        "WHERE n = 1), "
        // The pieces still to come on the location's open order lines, per item.
        "oo AS (SELECT P.ItemID, SUM(%5) AS Qty FROM tbInvPODetails P WHERE P.LocationID = ?{item P} AND %6 GROUP BY P.ItemID), "
        "b AS (SELECT E.ItemID, COALESCE(M.ItemName, '') AS ItemName, COALESCE(M.Packing, 0) AS Packing, "
        "COALESCE(M.GenericID, '') AS GenericID, COALESCE(G.GenericName, '') AS GenericName, M.ItemClassificationID, "
        "COALESCE(E.OnHand, 0) AS BOH, COALESCE(OO.Qty, 0) AS IT, %1 AS StartDate, %2 AS EndDate, %3 AS AMC, "
        "COALESCE(NULLIF(S.POMonthsToDeliver, 0), H.POMonthsToDeliver, 0) AS LTMonths, "
        "COALESCE(NULLIF(S.SSL, 0), H.SSL, 0) AS SSLMonths, "
        "COALESCE(E.isFloor, 0) AS IsFloor, COALESCE(E.isCeiling, 0) AS IsCeiling, "
        "COALESCE(E.Floor, 0) AS ManualFloor, COALESCE(E.Ceiling, 0) AS ManualCeiling, "
        "COALESCE(LC.LTDay, 0) AS LTDay, COALESCE(LC.FloorDays, 0) AS FloorDays, COALESCE(LC.CeilingDays, 0) AS CeilingDays, "
        "PR.RIVDate AS PRDate, COALESCE(PR.RIVNumber, '') AS PRNumber, COALESCE(PR.Qty, 0) AS PRQty, %4 AS WeeksSince "
        "FROM tbInvent E JOIN tbInvMaster M ON M.ItemID = E.ItemID "
        "LEFT JOIN tbforGeneric G ON G.GenericID = M.GenericID "
        "LEFT JOIN tbInvSupplier S ON S.SupplierID = M.SupplierID "
        "LEFT JOIN (SELECT MAX(POMonthsToDeliver) AS POMonthsToDeliver, MAX(SSL) AS SSL FROM tbHospitalInfo) H ON 1 = 1 "
        "LEFT JOIN tbInvLocation LC ON LC.LocationID = E.LocationID "
        "LEFT JOIN pr PR ON PR.ItemID = E.ItemID LEFT JOIN oo OO ON OO.ItemID = E.ItemID ")
                      .arg(products::periodStartSql(engine, "E"), products::periodEndSql(engine, "E"), amc,
                           interval, products::openOrderPiecesSql("P"), products::isOpenOrderLineSql("P"));
    sql.replace(QLatin1String("{materialized}"), engine == Engine::PostgreSQL ? QStringLiteral("MATERIALIZED") : QString());
    sql.replace(QLatin1String("{item D}"), oneItem ? QStringLiteral(" AND D.ItemID = ?") : QString());
    sql.replace(QLatin1String("{item P}"), oneItem ? QStringLiteral(" AND P.ItemID = ?") : QString());
    if (site == Site::WUNE)
        sql += products::lastReceiptJoin("L", "E.ItemID", "E.LocationID");
    sql += QStringLiteral("WHERE E.LocationID = ?");
    args << scope.locationId;
    if (!scope.supplierId.isEmpty()) {
        sql += QStringLiteral(" AND M.SupplierID = ?");
        args << scope.supplierId;
    }
    if (oneItem) {
        sql += QStringLiteral(" AND E.ItemID = ?");
        args << scope.itemId;
    }

    const QString figures
            = site == Site::KRTA
                      // A daily use: lead time, buffer and ceiling are days of it.
                      ? QStringLiteral("LTDay * AMC AS LT, SSLMonths, IT, CeilingDays * AMC AS SSL, "
                                       "LTDay * AMC + FloorDays * AMC AS Floor, CeilingDays * AMC AS Ceiling, "
                                       "FloorDays * AMC AS Buffer")
                      : QStringLiteral("LTMonths AS LT, SSLMonths, IT, AMC * SSLMonths AS SSL, LTMonths * AMC AS Floor, "
                                       "LTMonths * AMC + AMC * SSLMonths AS Ceiling, 0 AS Buffer");
    sql += QStringLiteral(
               ") SELECT CASE WHEN GenericID <> '' THEN 1 ELSE 0 END AS WithGLCode, GenericID AS GLCode, "
               "GenericName AS Description, ItemName AS \"Item Name\", ItemID, Packing, StartDate, EndDate, AMC, BOH, %1, "
               "IsFloor, IsCeiling, ManualFloor, ManualCeiling, PRDate AS \"PR Date\", PRNumber AS \"PR #\", "
               "PRQty AS \"PR Qty\", WeeksSince AS \"Interval\", ItemClassificationID FROM b")
               .arg(figures);
    return {sql, args};
}

Rows forOrderFigures(Db &db, const ForOrderScope &scope)
{
    const Statement listing = forOrderStatement(db, scope);
    Rows rows = db.query(listing.sql, listing.args);
    sortForChart(rows);
    return rows;
}

void recomputeConsumption(Db &db, const QString &locationId, Site site)
{
    const Statement update = recomputeStatement(db, locationId, site);
    db.exec(update.sql, update.args);
}

Statement recomputeStatement(Db &db, const QString &locationId, Site site)
{
    const QDate today = db.scalar(QStringLiteral("SELECT {today}")).toDate();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate first = thisMonth.addMonths(-6), last = thisMonth.addDays(-1);
    const DayRange days = dayRange(QStringLiteral("C.TransDate"), first, last);
    // One aggregate of the location's withdrawals (read from the index by
    // location, code and date alone), joined to every item kept there (0 for
    // an item without any); not a look-up per item. Rows whose figures stand
    // are not written again.
    const QDate none(1900, 1, 1);
    return {QStringLiteral("UPDATE tbInvent SET AveConsumption = W.AMC, StartDate = ?, EndDate = ? FROM ("
                           "SELECT K.ItemID, ROUND(COALESCE(S.Quantity, 0) / ?, 4) AS AMC FROM tbInvent K "
                           "LEFT JOIN (SELECT C.ItemID, SUM(C.Quantity) AS Quantity FROM tbInvStockCard C "
                           "WHERE C.LocationID = ? AND C.SummaryCode = 'WD' AND %1 GROUP BY C.ItemID) S "
                           "ON S.ItemID = K.ItemID WHERE K.LocationID = ?) W "
                           "WHERE tbInvent.LocationID = ? AND tbInvent.ItemID = W.ItemID "
                           "AND (COALESCE(tbInvent.AveConsumption, -1) <> W.AMC OR COALESCE(tbInvent.StartDate, ?) <> ? "
                           "OR COALESCE(tbInvent.EndDate, ?) <> ?)")
                .arg(days.sql),
            Args{first, last, periodDivisor(first, last, site), locationId} + days.args
                    + Args{locationId, locationId, none, first, none, last}};
}

}  // namespace fororder

// Location: every item kept there with its for-order figures.
INV_READ_PROCEDURE(sp_Inv_ListForOrder_By_GLCode)
{
    fororder::ForOrderScope scope;
    scope.locationId = args.text(0);
    return fororder::forOrderFigures(db, scope);
}

// Location, supplier ('' for all): the supplier's items kept there.
INV_READ_PROCEDURE(sp_Inv_ListForOrder_By_GLCodePerSupplier)
{
    fororder::ForOrderScope scope;
    scope.locationId = args.text(0);
    scope.supplierId = args.text(1);
    return fororder::forOrderFigures(db, scope);
}

// Item, location, first and last day: the item's for-order figures over the period.
INV_READ_PROCEDURE(sp_Inv_Item_ForOrder)
{
    return fororder::forOrderFigures(db, {.locationId = args.text(1), .supplierId = {}, .itemId = args.text(0),
                                          .start = args.requiredDate(2), .end = args.requiredDate(3)});
}

// Location: the average monthly withdrawals of the six full months before
// this one become every item's AMC there.
INV_PROCEDURE(sp_InvRecomputeGLCode)
{
    fororder::recomputeConsumption(db, args.text(0), fororder::Site::Other);
    return {};
}

// Location: the same as a daily use.
INV_PROCEDURE(sp_InvRecomputeGLCode_KRTA)
{
    fororder::recomputeConsumption(db, args.text(0), fororder::Site::KRTA);
    return {};
}

// Item, 2, and the location when given: the item's latest receipt (at the
// location, or anywhere), its unit of measure and list cost.
INV_READ_PROCEDURE(sp_Inv_GLCode_Info)
{
    const QString location = args.text(2, {});
    const QString receipt = products::lastReceiptJoin("L", "M.ItemID", location.isEmpty() ? QString() : QStringLiteral("?"));
    Args values;
    if (!location.isEmpty())
        values << location;
    values << args.text(0);
    return db.query(QStringLiteral("SELECT R.\"Last Qty\" AS DQty, R.\"Last DDate\" AS DDate, R.UOM, R.UOM_ID, R.ListCost "
                                   "FROM (SELECT %1, COALESCE(U.UnitOfMeasure, '') AS UOM, "
                                   "CAST(COALESCE(M.UnitOfMeasureID, 0) AS TEXT) AS UOM_ID, "
                                   "COALESCE(M.ListCost, 0) AS ListCost FROM tbInvMaster M "
                                   "LEFT JOIN tbInvUnitOfMeasure U ON U.UnitOfMeasureID = M.UnitOfMeasureID %2"
                                   "WHERE M.ItemID = ?) R")
                        .arg(products::lastReceiptColumns(db.engine(), "L"), receipt),
                    values);
}

namespace fororder {

FigureColumns::FigureColumns(const inv::Row &r)
{
    const auto at = [&](const char *column) {
        const int i = r.columnIndex(QLatin1String(column));
        if (i < 0)
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("fororder"),
                                QStringLiteral("The for-order figures have no column %1.").arg(QLatin1String(column)));
        return i;
    };
    packing = at("Packing");
    amc = at("AMC");
    boh = at("BOH");
    it = at("IT");
    ssl = at("SSL");
    lt = at("LT");
    sslMonths = at("SSLMonths");
    ceiling = at("Ceiling");
    buffer = at("Buffer");
    isFloor = at("IsFloor");
    isCeiling = at("IsCeiling");
    manualFloor = at("ManualFloor");
    manualCeiling = at("ManualCeiling");
}

double chartPacks(const inv::Row &row, Site site, long ropScheme)
{
    return chartPacks(row, FigureColumns(row), site, ropScheme);
}

double chartPacks(const inv::Row &row, const FigureColumns &at, Site site, long ropScheme)
{
    const auto n = [&](int column) { return row.number(column); };
    const double pieces = site == Site::KRTA
        ? modInventory::ComputeForOrderByBuffer(n(at.lt), n(at.buffer), n(at.ceiling), n(at.boh))
        : modInventory::ComputeForOrder(n(at.amc), n(at.boh), n(at.it), n(at.ssl), n(at.lt), n(at.sslMonths), ropScheme,
                                        row.flag(at.isFloor), row.flag(at.isCeiling), n(at.manualFloor),
                                        n(at.manualCeiling));
    return modInventory::RoundUpToPacks(pieces, inv::CLng(n(at.packing)));
}

}  // namespace fororder
