/*
 * Looks for the row of tbInvUserLocation that pairs a user with a location, and turns its absence
 * into an AppError. The refusal is thrown in one place, so a caller that did its own check reports
 * the same text.
 */
#include "app/userlocations.h"

#include "platform/apperror.h"

namespace inv {

bool worksAt(Db &db, const QString &userId, const QString &locationId)
{
    // The selected 1 is never read: a result without columns means that no row matched.
    return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvUserLocation WHERE UserID = ? AND LocationID = ?"),
                       {worksAtUser(userId), locationId.trimmed()})
               .columnCount() > 0;
}

void requireUserLocation(Db &db, const QString &userId, const QString &locationId)
{
    if (!worksAt(db, userId, locationId))
        refuseUserLocation();
}

QString worksAtSql(const QString &location)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM tbInvUserLocation WHERE UserID = ? AND LocationID = TRIM(%1))").arg(location);
}

QString worksAtUser(const QString &userId) { return userId.trimmed(); }

void refuseUserLocation() { throw AppError(0, QStringLiteral("Location"), UnauthorizedAccess); }

}  // namespace inv
