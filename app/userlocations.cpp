#include "app/userlocations.h"

#include "platform/apperror.h"

namespace inv {

bool worksAt(Db &db, const QString &userId, const QString &locationId)
{
    return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM tbInvUserLocation WHERE UserID = ? AND LocationID = ?"),
                       {userId.trimmed(), locationId.trimmed()})
               .columnCount() > 0;
}

void requireUserLocation(Db &db, const QString &userId, const QString &locationId)
{
    if (!worksAt(db, userId, locationId))
        throw AppError(0, QStringLiteral("Location"), UnauthorizedAccess);
}

}  // namespace inv
