#include "reports/masterlists.h"

#include "platform/db/transaction.h"
#include "platform/procedures/masterinventorylist.h"
#include "platform/procedures/procedures.h"
#include "platform/report/report.h"

namespace reports {

namespace {

void clearMasterListSession(inv::Db &db, const QString &session)
{
    db.exec(QStringLiteral("DELETE FROM tbInvRptMasterInvList WHERE SessionKey = ?"), {session});
}

}  // namespace

void fillMasterList(inv::Db &db, const QString &session, const QString &locationId, const QDate &start,
                    const QDate &end)
{
    inv::runInTransaction(db, [&] {
        clearMasterListSession(db, session);
        inv::insertMasterInventoryList(db, session, {locationId}, start, end.addDays(-1));
    });
}

void consolidateSpecialAreas(inv::Db &db, const QString &session, const QDate &start, const QDate &end)
{
    inv::runInTransaction(db, [&] {
        QStringList areas;
        for (const inv::Row &r : db.query(QStringLiteral(
                 "SELECT LocationID FROM tbInvLocation WHERE ConsolidatedArea = 1 ORDER BY LocationID")))
            areas << r.text(0);
        clearMasterListSession(db, session);
        // Each area's rows first, then one row per item in their place.
        inv::insertMasterInventoryList(db, session, areas, start, end.addDays(-1));
        db.exec(QStringLiteral("INSERT INTO tbInvRptMasterInvList (SessionKey, LocationID, ItemID, QuantityOut, OnHand) "
                               "SELECT SessionKey, '', ItemID, SUM(QuantityOut), SUM(OnHand) "
                               "FROM tbInvRptMasterInvList WHERE SessionKey = ? AND LocationID <> '' "
                               "GROUP BY SessionKey, ItemID"),
                {session});
        db.exec(QStringLiteral("DELETE FROM tbInvRptMasterInvList WHERE SessionKey = ? AND LocationID <> ''"), {session});
    });
}

void fillMasterListFormulary(inv::Db &db, const QString &session, const QString &locationId, const QDate &start,
                             const QDate &end)
{
    fillMasterList(db, session, locationId, start, end);
}

QString postedMark(inv::Db &db, const QString &locationId, const QDate &start, const QDate &end)
{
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
    reports::fillMasterListFormulary(db, args.text(3, report::sessionKey()), args.text(2), args.requiredDate(0),
                                     args.requiredDate(1));
    return {};
}
