/*
 * Gives a user one row in each of the two rights tables, with the listed columns set to 1.
 */
#include "platform/signin/rightcolumns.h"

#include <QStringList>

namespace inv {

namespace {

void insertAllOn(Db &db, const QString &table, const QStringList &columns, const QString &userId)
{
    // Columns a and b give "(UserID, a, b) VALUES (?, 1, 1)".
    db.exec(QStringLiteral("INSERT INTO %1 (UserID, %2) VALUES (?%3)")
                .arg(table, columns.join(QLatin1String(", ")), QStringLiteral(", 1").repeated(columns.size())),
            {userId});
}

}  // namespace

void grantEveryRight(Db &db, const QString &userId)
{
#define INV_NAME_COLUMN(right) QStringLiteral(#right),
    // The macro ends each name with a comma, so isApproveRIV can follow directly.
    insertAllOn(db, QStringLiteral("tbInvUserSettings"),
                {INV_TRANSACTION_RIGHTS(INV_NAME_COLUMN) QStringLiteral("isApproveRIV")}, userId);
    insertAllOn(db, QStringLiteral("tbInvUserSettingsReport"), {INV_REPORT_RIGHTS(INV_NAME_COLUMN)}, userId);
#undef INV_NAME_COLUMN
}

}  // namespace inv
