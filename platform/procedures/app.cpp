// Procedures of the application frame: the user log.

#include "platform/procedures/procedures.h"

using namespace inv;

// user id, application name, text: one user-log row stamped with the server's time.
INV_PROCEDURE(sp_Inv_SaveUserLog)
{
    db.exec(QStringLiteral("INSERT INTO tbInvUserLog (UserID, AppName, LogText, LogDate) "
                           "VALUES (?, ?, ?, {now})"),
            {args.text(0), args.text(1), args.text(2)});
    return {};
}
