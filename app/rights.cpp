/*
 * Looks rights up by name through macros that expand the shared right lists, so a right added
 * there is found and listed without a change here.
 */
#include "app/rights.h"

namespace inv {

bool *UserRights::find(const QString &name)
{
#define INV_FIND_RIGHT(right) \
    if (name.compare(QLatin1String(#right), Qt::CaseInsensitive) == 0) return &right;
    INV_TRANSACTION_RIGHTS(INV_FIND_RIGHT)
    INV_REPORT_RIGHTS(INV_FIND_RIGHT)
#undef INV_FIND_RIGHT
    return nullptr;
}

bool UserRights::allows(const QString &name) const
{
    if (name.isEmpty())
        return true;
    const bool *right = const_cast<UserRights *>(this)->find(name);
    // An unknown name counts as a right not granted.
    return right && *right;
}

QStringList UserRights::transactionRightNames()
{
#define INV_NAME_RIGHT(right) QStringLiteral(#right),
    return {INV_TRANSACTION_RIGHTS(INV_NAME_RIGHT)};
}

QStringList UserRights::reportRightNames()
{
    return {INV_REPORT_RIGHTS(INV_NAME_RIGHT)};
#undef INV_NAME_RIGHT
}

}  // namespace inv
