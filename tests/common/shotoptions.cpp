/*
 * Reads options from the application's arguments and opens the SQLite database they lead to, so
 * the QCoreApplication must exist before either function is called.
 */
#include "shotoptions.h"

#include "platform/db/schema.h"

#include <QCoreApplication>

namespace shots {

QString option(const char *name, const QString &fallback)
{
    const QStringList args = QCoreApplication::arguments();
    const int at = int(args.indexOf(QLatin1String(name)));
    // Position 0 is the program itself, and a name at the very end has no value after it; both
    // give the fallback.
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

inv::Db openDatabase(const QString &defaultFolder)
{
    inv::Db db = inv::Db::open(inv::ConnectionSpec::parse(QStringLiteral("sqlite:") + option("--data-dir", defaultFolder)));
    inv::upgradeSchema(db);
    return db;
}

}  // namespace shots
