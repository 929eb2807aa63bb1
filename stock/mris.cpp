/*
 * Passes the report's values by position, so their order matters; preparedBy is left untrimmed.
 */
#include "stock/mris.h"

namespace stock {

QVariantList mrisParameters(const QString &location, const QString &documentNumber, const QString &preparedBy, MrisSide side)
{
    return {location.trimmed(), documentNumber.trimmed(), preparedBy,
            side == MrisSide::Target ? QStringLiteral("T") : QStringLiteral("")};
}

}  // namespace stock
