/*
 * Fills the rows of the master inventory lists with a single INSERT ... SELECT, so no rows pass
 * through the program. The procedure reads its arguments, wraps its one location in a list and
 * hands over to insertMasterInventoryList, which takes any number of locations.
 */
#include "platform/procedures/masterinventorylist.h"

#include "platform/procedures/procedures.h"
#include "platform/report/report.h"

namespace inv {

int insertMasterInventoryList(Db &db, const QString &sessionKey, const QStringList &locationIds,
                               const QDate &first, const QDate &last)
{
    const InList movedAt = inList(QStringLiteral("LocationID"), locationIds);
    // The location list is built twice because the statement filters twice: inside the subquery,
    // so that only these locations' lines are grouped, and on the items themselves.
    const InList keptAt = inList(QStringLiteral("A.LocationID"), locationIds);
    const DayRange days = dayRange(QStringLiteral("TransDate"), first, last);
    sortMemoryForTransaction(db, masterListSortMemory);
    // Placeholders bind by position: session key, subquery locations, days, then outer locations.
    // Moving a condition means moving its arguments too.
    return db.exec(QStringLiteral(
                "INSERT INTO tbInvRptMasterInvList (SessionKey, LocationID, ItemID, QuantityOut, OnHand) "
                "SELECT ?, A.LocationID, A.ItemID, ROUND(C.QuantityOut, 4), COALESCE(A.OnHand, 0) "
                "FROM tbInvent A LEFT JOIN (SELECT LocationID, ItemID, ") + masterListQuantityOut
                + QStringLiteral(" AS QuantityOut FROM tbInvStockCard WHERE ") + movedAt.sql + QStringLiteral(" AND ") + days.sql + QStringLiteral(
                " AND SummaryCode IN ('PH', 'PC', 'CS', 'CC', 'WD') GROUP BY LocationID, ItemID) C "
                "ON A.LocationID = C.LocationID AND A.ItemID = C.ItemID "
                "WHERE ") + keptAt.sql + QStringLiteral(" AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL)"),
            Args{sessionKey} + movedAt.args + days.args + keptAt.args);
}

}  // namespace inv

using namespace inv;

// Location, first day, last day (whole days), and the session whose rows
// these are (this workstation's when not given). The caller clears the
// session's rows first.
INV_PROCEDURE(sp_Inv_InsertMasterInventoryList)
{
    insertMasterInventoryList(db, args.text(3, report::sessionKey()), {args.text(0)}, args.requiredDate(1),
                              args.requiredDate(2));
    return {};
}
