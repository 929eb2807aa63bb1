#pragma once
// The signed-in user's rights: one Boolean per right column of
// tbInvUserSettings (all but isApproveRIV, which the program never reads) and
// of tbInvUserSettingsReport, under the column's own name.

#include <QString>
#include <QStringList>

#include "platform/signin/rightcolumns.h"

namespace inv {

struct UserRights {
#define INV_DECLARE_RIGHT(name) bool name = false;
    INV_TRANSACTION_RIGHTS(INV_DECLARE_RIGHT)
    INV_REPORT_RIGHTS(INV_DECLARE_RIGHT)
#undef INV_DECLARE_RIGHT

    // The right of that name, or nullptr for a name that is no right.
    bool *find(const QString &name);
    // The value of a right by name; an empty name is "no right needed" (true).
    bool allows(const QString &name) const;

    static QStringList transactionRightNames();
    static QStringList reportRightNames();
};

}  // namespace inv
