/*
 * Fills the master inventory work table for one session, for a single location or for the special
 * areas together, and tells whether a period is already posted. The two procedures at the end
 * unpack their arguments and hand over to the same functions, so a caller by name and a C++ caller
 * get the same rows.
 */
#include "reports/masterlists.h"

#include "platform/db/transaction.h"
#include "platform/procedures/masterinventorylist.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"

namespace reports {

using inv::Args;

void fillMasterList(inv::Db &db, const QString &session, const QString &locationId, const QDate &start,
                    const QDate &end)
{
    // The insert takes the last day itself, so the exclusive end steps back by one: 1 March to 1
    // April is passed on as 1 March to 31 March.
    inv::refillWorkRows(db, QStringLiteral("tbInvRptMasterInvList"), session, [&] {
        return inv::insertMasterInventoryList(db, session, {locationId}, start, end.addDays(-1));
    });
}

void consolidateSpecialAreas(inv::Db &db, const QString &session, const QDate &start, const QDate &end)
{
    // One statement: the areas' month of card lines grouped by location and
    // item, joined to their item rows and summed per item.
    const QString areas = QStringLiteral("IN (SELECT LocationID FROM tbInvLocation WHERE ConsolidatedArea = 1)");
    const inv::DayRange days = inv::dayRange(QStringLiteral("TransDate"), start, end.addDays(-1));
    inv::refillWorkRows(db, QStringLiteral("tbInvRptMasterInvList"), session, [&] {
        inv::sortMemoryForTransaction(db, inv::masterListSortMemory);
        // Card lines are summed per location and item before the join so that a balance counts
        // once per area: with 10 on hand in one area, 5 in another and three card lines in the
        // first, OnHand is 15, where joining the raw lines would give 35. The left join keeps
        // items without card lines; one with none in any area gets a null QuantityOut. The
        // session's placeholder comes first in the text, so its argument precedes those of the day
        // range.
        return db.exec(QStringLiteral("INSERT INTO tbInvRptMasterInvList (SessionKey, LocationID, ItemID, QuantityOut, OnHand) "
                               "SELECT ?, '', A.ItemID, ROUND(SUM(C.QuantityOut), 4), SUM(COALESCE(A.OnHand, 0)) "
                               "FROM tbInvent A LEFT JOIN (SELECT LocationID, ItemID, ") + inv::masterListQuantityOut
                    + QStringLiteral(" AS QuantityOut FROM tbInvStockCard WHERE LocationID ") + areas + QStringLiteral(" AND ") + days.sql
                    + QStringLiteral(" AND SummaryCode IN ('PH', 'PC', 'CS', 'CC', 'WD') GROUP BY LocationID, ItemID) C "
                                     "ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID "
                                     "WHERE A.LocationID ") + areas
                    + QStringLiteral(" AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL) GROUP BY A.ItemID"),
                Args{session} + days.args);
    });
}

void fillMasterListFormulary(inv::Db &db, const QString &session, const QString &locationId, const QDate &start,
                             const QDate &end)
{
    fillMasterList(db, session, locationId, start, end);
}

QString postedMark(inv::Db &db, const QString &locationId, const QDate &start, const QDate &end)
{
    // One row is enough to prove a posting. For 1 March to 1 April, a list ending on 31 March
    // counts and one ending on 1 April does not.
    const inv::Rows rows = db.query(QStringLiteral("SELECT LocationID FROM tbInvPostedMasterInventoryList "
                                                   "WHERE LocationID = ? AND StartDate >= ? AND EndDate < ? LIMIT 1"),
                                    {locationId, start, end});
    return rows.isEmpty() ? QString() : QStringLiteral("POSTED");
}

}  // namespace reports

using namespace inv;

// Start and exclusive end, and the session whose rows these are (this
// workstation's when not given).
INV_PROCEDURE(sp_Inv_ConsolidateSpecialAreas)
{
    reports::consolidateSpecialAreas(db, args.text(2, report::sessionKey()), args.requiredDate(0), args.requiredDate(1));
    return {};
}

// Start, exclusive end, location, and the session as above.
INV_PROCEDURE(sp_Inv_MasterInventoryListFormulary)
{
    // The location takes index 2 here, which moves the optional session to 3; the function wants
    // them in another order than the procedure.
    reports::fillMasterListFormulary(db, args.text(3, report::sessionKey()), args.text(2), args.requiredDate(0),
                                     args.requiredDate(1));
    return {};
}
