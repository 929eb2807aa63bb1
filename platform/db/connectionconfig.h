#pragma once
// Which database this workstation uses: the --db option, else the
// INVENTORY_DB environment variable, else the settings store (Settings/Database),
// else a local SQLite folder in the user's data folder.

#include "platform/db/db.h"

#include <QStringList>

namespace inv {

// Throws AppError when the settings store holds a password in clear.
ConnectionSpec resolveConnectionSpec(const QStringList &arguments);

// The connection the sign-in component opens; set once at start-up.
void setConfiguredConnection(const ConnectionSpec &spec);
ConnectionSpec configuredConnection();

}  // namespace inv
