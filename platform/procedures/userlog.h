#pragma once
// The user log: one row per thing a user did, stamped with the server's time.

#include "platform/db/db.h"

namespace inv {

void saveUserLog(Db &db, const QString &userId, const QString &appName, const QString &text);

}  // namespace inv
