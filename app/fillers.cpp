/*
 * Fills the work tables that the report templates read, one session's rows at a time. The Fill
 * functions go through filled, which supplies the connection and the session key and turns an
 * AppError into a message and false. The worktables functions do the work on the connection and
 * session they are given and let errors pass to the caller. The master list and the consolidated
 * list share one table, so for one session each fill replaces the other's rows.
 */
#include "app/fillers.h"

#include "app/modInventory.h"
#include "platform/db/transaction.h"
#include "platform/db/workrows.h"
#include "platform/msgbox.h"
#include "platform/procedures/masterinventorylist.h"
#include "platform/report/report.h"

#include <functional>

namespace modInventory {

namespace worktables {

namespace {

// The last day of a period given by its first day and the day after it.
QDate lastDayBefore(const QDate &firstDay, const QDate &endDay)
{
    // An invalid QDate stays invalid through addDays, so without this check the fill would run
    // with a meaningless period. The first day is only checked; it takes no part in the result.
    if (!firstDay.isValid() || !endDay.isValid())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("modInventory"),
                            QStringLiteral("The report period needs a start and an end date."));
    // A month given as 1 March and 1 April ends on 31 March.
    return endDay.addDays(-1);
}

}  // namespace

// Both days are included here, so the last day is passed on unchanged, unlike in issuance and
// consolidatedMasterList, which take the day after it.
void masterInventoryList(inv::Db &db, const QString &session, const QString &locationId, const QDate &firstDay,
                         const QDate &lastDay)
{
    inv::refillWorkRows(db, QStringLiteral("tbInvRptMasterInvList"), session, [&] {
        return inv::insertMasterInventoryList(db, session, {locationId}, firstDay, lastDay);
    });
}

Insert issuanceInsert(const QString &session, const QString &locationId, const QDate &firstDay, const QDate &endDay)
{
    const inv::DayRange days = inv::dayRange(QStringLiteral("TransDate"), firstDay, lastDayBefore(firstDay, endDay));
    // LocationID in the work table receives the target location, while the WHERE clause selects by
    // the issuing one. The day condition ends the statement, so its values must follow the session
    // and the location in the argument list.
    return {QStringLiteral("INSERT INTO tbInvRptIssuance (SessionKey, LocationID, ItemID, AverageCost, Quantity, "
                           "TransNum, TransDate) "
                           "SELECT ?, TargetLocationID, ItemID, NetCost, Quantity, RefNum, TransDate "
                           "FROM tbInvStockCard WHERE LocationID = ? AND SummaryCode = 'WD' AND ")
                + days.sql,
            inv::Args{session, locationId} + days.args};
}

void issuance(inv::Db &db, const QString &session, const QString &locationId, const QDate &firstDay,
              const QDate &endDay)
{
    // Built before the refill starts, so an invalid period raises its error while the session's
    // earlier rows are still untouched.
    const Insert insert = issuanceInsert(session, locationId, firstDay, endDay);
    inv::refillWorkRows(db, QStringLiteral("tbInvRptIssuance"), session, insert.sql, insert.args);
}

void consolidatedMasterList(inv::Db &db, const QString &session, const QStringList &locationIds,
                            const QDate &firstDay, const QDate &endDay)
{
    // Worked out outside the lambda for the same reason: a bad date stops the fill before anything
    // is deleted.
    const QDate lastDay = lastDayBefore(firstDay, endDay);
    inv::refillWorkRows(db, QStringLiteral("tbInvRptMasterInvList"), session, [&] {
        return inv::insertMasterInventoryList(db, session, locationIds, firstDay, lastDay);
    });
}

// Gives one row per item: the joins can match several nodes, so the rows are grouped by item and
// each MAX picks its value independently. A node key "12.4.1" has its first point at position 3,
// so the class key is "12"; a key "A7" without a point gives "A". The node type is tested in the
// join, not in WHERE, so items without such a node stay in the list.
Insert formularyInsert(const QString &session, const QString &locationId, short mode)
{
    // Mode 1 lists stock and cost; the other modes (the price list by
    // formulary, the for-order reports, the count sheets by formulary) the
    // two selling prices in the same columns, with list cost and packing.
    const bool stock = mode == 1;
    const QString amounts = stock
        ? QStringLiteral("MAX(COALESCE(A.OnHand, 0)), MAX(ROUND(COALESCE(B.AverageCost, 0), 2)), ")
        : QStringLiteral("MAX(COALESCE(A.SellingPriceIn, 0)), MAX(COALESCE(A.SellingPriceOut, 0)), ");
    const QString packColumns = stock ? QString() : QStringLiteral(", ListCost, Packing");
    // Must stay in step with packColumns, in both presence and order. Each %1 is filled on its own
    // literal before the pieces are joined; one arg over the whole text would put the column names
    // in both places.
    const QString packValues = stock ? QString()
                                     : QStringLiteral(", MAX(COALESCE(B.ListCost, 0)), MAX(COALESCE(B.Packing, 1))");
    // The class is the node key of the generic up to its first point (its
    // first character when it has none).
    return {QStringLiteral("INSERT INTO tbInvRptFormulary (SessionKey, ItemID, ItemName, ItemDesc, OnHand, AverageCost, "
                           "GenericName, ClassificationName%1) "
                           "SELECT ?, A.ItemID, MAX(COALESCE(B.ItemName, '')), MAX(COALESCE(B.ItemDesc, '')), ")
                    .arg(packColumns)
                + amounts
                + QStringLiteral("MAX(COALESCE(C.GenericName, '')), MAX(COALESCE(D.ClassificationName, ''))%1 "
                                 "FROM tbInvent A "
                                 "LEFT JOIN tbInvMaster B ON A.ItemID = B.ItemID "
                                 "LEFT JOIN tbforGeneric C ON B.GenericID = C.GenericID "
                                 "LEFT JOIN tbForNodes E ON C.GenericID = E.Node_ID AND E.Node_Type = 2 "
                                 "LEFT JOIN tbforClassification D ON D.Node_Key = SUBSTR(E.Node_Key, 1, "
                                 "CASE WHEN {strpos}(E.Node_Key, '.') = 0 THEN 1 ELSE {strpos}(E.Node_Key, '.') - 1 END) "
                                 "WHERE A.LocationID = ? AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) "
                                 "GROUP BY A.ItemID")
                      .arg(packValues),
            {session, locationId}};
}

void formulary(inv::Db &db, const QString &session, const QString &locationId, short mode)
{
    const Insert insert = formularyInsert(session, locationId, mode);
    inv::refillWorkRows(db, QStringLiteral("tbInvRptFormulary"), session,
                        [&] { return db.exec(insert.sql, insert.args); });
}

Insert priceListInsert(const QString &session, const QString &locationId)
{
    // Columns and values pair by position, and the out price comes before the in price in both
    // lists. List cost, mark-ups and packing have no COALESCE, so a missing value stays NULL.
    return {QStringLiteral("INSERT INTO tbInvRptPriceList (SessionKey, ItemID, ItemName, ItemDesc, OnHand, PriceOut, PriceIn, "
                           "ItemClassification, ListCost, MarkupIn, MarkupOut, Packing) "
                           "SELECT ?, A.ItemID, COALESCE(B.ItemName, ''), COALESCE(B.ItemDesc, ''), COALESCE(A.OnHand, 0), "
                           "COALESCE(A.SellingPriceOut, 0), COALESCE(A.SellingPriceIn, 0), "
                           "COALESCE(C.ItemClassificationName, ''), B.ListCost, A.Markup_In, A.Markup_Out, B.Packing "
                           "FROM tbInvent A "
                           "LEFT JOIN tbInvMaster B ON A.ItemID = B.ItemID "
                           "LEFT JOIN tbInvClassification C ON B.ItemClassificationID = C.ItemClassificationID "
                           "WHERE A.LocationID = ? AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL)"),
            {session, locationId}};
}

void priceList(inv::Db &db, const QString &session, const QString &locationId)
{
    const Insert insert = priceListInsert(session, locationId);
    inv::refillWorkRows(db, QStringLiteral("tbInvRptPriceList"), session,
                        [&] { return db.exec(insert.sql, insert.args); });
}

// Clears just the tables that inv::workTables() names, so a new work table has to be listed there
// too.
void clear(inv::Db &db, const QString &session) { inv::clearWorkRows(db, session, inv::workTables()); }

}  // namespace worktables

namespace {

// Runs a fill for this workstation; a failure is shown and gives false.
bool filled(const std::function<void(inv::Db &, const QString &)> &fill)
{
    try {
        // The connection and the key are fetched inside the try, so an AppError raised while
        // getting them is also shown. Other exception types pass through.
        fill(Conn(), inv::report::sessionKey());
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

}  // namespace

bool FillMasterInventoryList(const QString &locationId, const QDate &firstDay, const QDate &lastDay)
{
    // Capturing by reference is sound because filled runs the lambda before it returns.
    return filled([&](inv::Db &db, const QString &session) {
        worktables::masterInventoryList(db, session, locationId, firstDay, lastDay);
    });
}

bool FillIssuanceReport(const QString &locationId, const QDate &firstDay, const QDate &endDay)
{
    return filled([&](inv::Db &db, const QString &session) {
        worktables::issuance(db, session, locationId, firstDay, endDay);
    });
}

bool FillConsolidatedMasterList(const QStringList &locationIds, const QDate &firstDay, const QDate &endDay)
{
    return filled([&](inv::Db &db, const QString &session) {
        worktables::consolidatedMasterList(db, session, locationIds, firstDay, endDay);
    });
}

bool FillFormularyReport(const QString &locationId, short mode)
{
    return filled([&](inv::Db &db, const QString &session) {
        worktables::formulary(db, session, locationId, mode);
    });
}

bool FillPriceList(const QString &locationId)
{
    return filled([&](inv::Db &db, const QString &session) { worktables::priceList(db, session, locationId); });
}

// Does not go through filled, so an error here reaches the caller instead of being shown.
void ClearWorkTables() { worktables::clear(Conn(), inv::report::sessionKey()); }

}  // namespace modInventory
