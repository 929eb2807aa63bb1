/*
 * Decides which database to open and holds that choice for the process. resolveConnectionSpec
 * tries its sources in order, each only while the text is still empty, and parses the first one
 * found. It does not store the result: that takes a call to setConfiguredConnection, after which
 * configuredConnection returns copies of it.
 */
#include "platform/db/connectionconfig.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace inv {

namespace {
ConnectionSpec &configured()
{
    // Built at the first call, since the data folder's path depends on the application's name,
    // which must be set by then.
    static ConnectionSpec spec = [] {
        ConnectionSpec s;
        s.sqliteFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return s;
    }();
    return spec;
}

// Accepts both "--db X" and "--db=X"; the first match wins. An option standing last without a
// value gives an empty text, so the next source is tried.
QString optionValue(const QStringList &arguments, const QString &option)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == option && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (a.startsWith(option + QLatin1Char('=')))
            return a.mid(option.size() + 1);
    }
    return {};
}
}  // namespace

ConnectionSpec resolveConnectionSpec(const QStringList &arguments)
{
    QString text = optionValue(arguments, QStringLiteral("--db"));
    if (text.isEmpty()) {
        const QString folder = optionValue(arguments, QStringLiteral("--data-dir"));
        if (!folder.isEmpty())
            text = QStringLiteral("sqlite:") + QDir(folder).absolutePath();
    }
    if (text.isEmpty())
        text = qEnvironmentVariable("INVENTORY_DB");
    if (text.isEmpty()) {
        text = QSettings().value(QStringLiteral("Settings/Database")).toString();
        // The settings store is readable by anyone at the workstation.
        if (!text.isEmpty() && !ConnectionSpec::parse(text).pgPassword.isEmpty())
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                           QStringLiteral("The database password must not be kept in the settings. Put it in a "
                                          "PostgreSQL password file or service file and name that file "
                                          "(passfile=... or service=...) instead."));
    }
    if (text.isEmpty())
        text = QStringLiteral("sqlite:")
               + QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A text without an engine prefix is taken as a SQLite folder: /srv/stock means the same as
    // sqlite:/srv/stock.
    return ConnectionSpec::parse(text);
}

void setConfiguredConnection(const ConnectionSpec &spec) { configured() = spec; }
ConnectionSpec configuredConnection() { return configured(); }

}  // namespace inv
