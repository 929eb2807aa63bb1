// Procedures of the application frame: the user log.

#include "platform/procedures/procedures.h"
#include "platform/procedures/userlog.h"

namespace inv {

void saveUserLog(Db &db, const QString &userId, const QString &appName, const QString &text)
{
    db.exec(QStringLiteral("INSERT INTO tbInvUserLog (UserID, AppName, LogText, LogDate) VALUES (?, ?, ?, {now})"),
            {userId, appName, text});
}

}  // namespace inv

using namespace inv;

// user id, application name, text.
INV_PROCEDURE(sp_Inv_SaveUserLog)
{
    saveUserLog(db, args.text(0), args.text(1), args.text(2));
    return {};
}
