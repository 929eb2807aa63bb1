#include "demo/demodata.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/outsideimport.h"
#include "platform/db/schema.h"
#include "platform/msgbox.h"
#include "platform/signin/sitesetup.h"
#include "platform/signin/useraccounts.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void nameTheApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("HospitalInventory"));
    QCoreApplication::setApplicationName(QStringLiteral("Inventory"));
}

bool hasOption(int argc, char *argv[], const char *option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

// The value that follows `option`, or empty.
QString valueAfter(const QStringList &arguments, const QString &option, int skip = 0)
{
    const qsizetype at = arguments.indexOf(option);
    return at >= 0 ? arguments.value(at + 1 + skip) : QString();
}

// The commands that keep a site (its first start, its users, the tables
// that come from outside): questions and answers on the terminal, no window,
// so they also run on a server without a display.
int runSiteCommand(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    QTextStream in(stdin), out(stdout);
    const QStringList args = QCoreApplication::arguments();
    try {
        const inv::ConnectionSpec spec = inv::resolveConnectionSpec(args);
        const bool terminal = isatty(STDIN_FILENO);
        if (args.contains(QStringLiteral("--set-up-site")))
            return inv::runSiteSetup(spec, in, out, terminal);
        if (args.contains(QStringLiteral("--add-user")))
            return inv::runAddUser(spec, in, out, terminal);
        if (args.contains(QStringLiteral("--deactivate-user"))) {
            const QString id = valueAfter(args, QStringLiteral("--deactivate-user"));
            if (id.isEmpty() || id.startsWith(QLatin1String("--")))
                throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("Deactivate user"),
                                    QStringLiteral("Usage: inventory [--db ...] --deactivate-user ID"));
            return inv::runDeactivateUser(spec, id, out);
        }
        const QString table = valueAfter(args, QStringLiteral("--import"));
        const QString file = valueAfter(args, QStringLiteral("--import"), 1);
        if (table.isEmpty() || file.isEmpty() || table.startsWith(QLatin1String("--")) || file.startsWith(QLatin1String("--")))
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("Import"),
                                QStringLiteral("Usage: inventory [--db ...] --import TABLE FILE.csv\nTABLE is one of: %1")
                                    .arg(inv::importableTables().join(QLatin1String(", "))));
        return inv::runImport(spec, table, file, out);
    } catch (const inv::AppError &e) {
        out << e.description() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    for (const char *command : {"--set-up-site", "--add-user", "--deactivate-user", "--import"})
        if (hasOption(argc, argv, command))
            return runSiteCommand(argc, argv);

    QApplication app(argc, argv);
    nameTheApplication();

    try {
        const inv::ConnectionSpec spec = inv::resolveConnectionSpec(QApplication::arguments());
        inv::setConfiguredConnection(spec);
        if (QApplication::arguments().contains(QStringLiteral("--demo"))) {
            inv::Db db = inv::Db::open(spec);
            inv::upgradeSchema(db);
            if (demo::seedDemoData(db))
                std::printf("Demo database created in %s\n", qPrintable(spec.toString()));
            std::printf("Demo sign-in: user %s, password %s\n", demo::AdminUser, demo::AdminPassword);
            std::fflush(stdout);
        }
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return 1;
    }

    if (!modInventory::Main())
        return 0;
    return app.exec();
}
