/*
 * Reads one generic and its class with a single bound query and keeps the three texts until the
 * next load.
 */
#include "products/clsGeneric.h"

#include "app/modErrorHandling.h"
#include "platform/db/db.h"

using inv::AppError;

bool clsGeneric::LoadGeneric(const QString &id)
{
    try {
        // Checked inside the try, so a missing connection reaches the caller as the same
        // DataClassError as a failed query.
        if (!ActiveConnection)
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("clsGeneric"),
                           QStringLiteral("Operation is not allowed when the object is closed."));
        // The left join keeps a generic whose class is not in tbforClassification; an inner join
        // would report that generic as not found.
        const inv::Rows rows = ActiveConnection->query(
            QStringLiteral("SELECT C.GenericID, C.GenericName, D.ClassificationName "
                           "FROM tbforGeneric C LEFT OUTER JOIN tbforClassification D "
                           "ON C.ClassificationID = D.ClassificationID WHERE C.GenericID = ?"),
            {id});
        if (rows.isEmpty()) {
            genericId.clear();
            genericName.clear();
            classification.clear();
            return false;
        }
        const inv::Row &r = rows.first();
        genericId = r.text(QStringLiteral("GenericID"));
        genericName = r.text(QStringLiteral("GenericName"));
        classification = r.text(QStringLiteral("ClassificationName"));
        return true;
    } catch (const AppError &) {
        modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, QStringLiteral("clsGeneric:LoadGeneric Method"));
    }
}
