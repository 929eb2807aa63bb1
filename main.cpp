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
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <functional>
#include <unistd.h>

namespace {

void nameTheApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("HospitalInventory"));
    QCoreApplication::setApplicationName(QStringLiteral("Inventory"));
}

// The program's options: the usage text and the check of a command line.
struct Option {
    const char *name;
    int values;  // the arguments that follow it
    const char *usage;
};
constexpr Option Options[] = {
    {"--db", 1, "--db TEXT            the database: sqlite:/folder or \"postgres:host=... dbname=... user=... passfile=...\""},
    {"--data-dir", 1, "--data-dir FOLDER    a SQLite database in FOLDER"},
    {"--demo", 0, "--demo               fill an empty database with the demo hospital and start"},
    {"--set-up-site", 0, "--set-up-site        start a new site: its hospital row and first administrator"},
    {"--add-user", 0, "--add-user           add a user (asked on the terminal)"},
    {"--deactivate-user", 1, "--deactivate-user ID the sign-in refuses the user from now on"},
    {"--import", 2, "--import TABLE FILE  load a CSV file into a table that comes from outside"},
    {"--help", 0, "--help               this text"},
};
// Qt's own options of a program with windows (-platform offscreen, ...), and
// the arguments each takes.
constexpr Option QtOptions[] = {
    {"-platform", 1, ""}, {"-platformpluginpath", 1, ""}, {"-platformtheme", 1, ""}, {"-plugin", 1, ""},
    {"-qwindowgeometry", 1, ""}, {"-qwindowicon", 1, ""}, {"-qwindowtitle", 1, ""}, {"-style", 1, ""},
    {"-stylesheet", 1, ""}, {"-session", 1, ""}, {"-display", 1, ""}, {"-geometry", 1, ""},
    {"-reverse", 0, ""}, {"-widgetcount", 0, ""}, {"-nograb", 0, ""}, {"-dograb", 0, ""}, {"-sync", 0, ""},
};

QString usageText()
{
    QString text = QStringLiteral("Usage: inventory [--db TEXT | --data-dir FOLDER] [COMMAND]\n"
                                  "Without a command the program starts with its windows; a command runs on the "
                                  "terminal, without a display.\n\n");
    for (const Option &o : Options)
        text += QStringLiteral("  %1\n").arg(QLatin1String(o.usage));
    text += QStringLiteral("\nTABLE is one of: %1\nThe commands are described in docs/site.md.\n")
                .arg(inv::importableTables().join(QLatin1String(", ")));
    return text;
}

const Option *findOption(const QByteArray &name)
{
    for (const Option &o : Options)
        if (name == o.name)
            return &o;
    for (const Option &o : QtOptions)
        if (name == o.name)
            return &o;
    return nullptr;
}

// The first argument the program does not know, or empty. "--db=TEXT" is
// "--db TEXT"; Qt's own options pass; an option's value never starts with
// "--" (a missing value is the command's to say).
QString unknownArgument(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        const qsizetype equals = arg.startsWith("--") ? arg.indexOf('=') : -1;
        const Option *option = findOption(equals < 0 ? arg : arg.left(equals));
        if (!option || (equals >= 0 && option->values != 1))
            return QString::fromLocal8Bit(arg);
        for (int v = 0; equals < 0 && v < option->values && i + 1 < argc && !QByteArray(argv[i + 1]).startsWith("--"); ++v)
            ++i;
    }
    return {};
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
    QFile in;
    in.open(stdin, QIODevice::ReadOnly);
    QTextStream out(stdout);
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

// The demo database at this program's schema, with the demo hospital in it
// (made when it has no users). A failure ends the start when `endOnFailure`;
// otherwise it is shown, and the sign-in then says what it finds.
void prepareDemo(const inv::ConnectionSpec &spec, bool endOnFailure)
{
    try {
        inv::Db db = inv::Db::open(spec);
        inv::upgradeSchema(db);
        if (demo::seedDemoData(db)) {
            std::printf("Demo database created in %s\n", qPrintable(spec.toString()));
            std::fflush(stdout);
        }
    } catch (const inv::AppError &e) {
        if (endOnFailure)
            throw;
        inv::MsgBox(e.description());
    }
}

// Whether a start made the demo's SQLite database already.
bool demoDatabaseMade(const inv::ConnectionSpec &spec)
{
    return spec.engine == inv::Engine::SQLite && QFile::exists(QDir(spec.sqliteFolder).filePath(QStringLiteral("inventory.db")));
}

}  // namespace

int main(int argc, char *argv[])
{
    // Answered before anything needs a display.
    if (hasOption(argc, argv, "--help")) {
        std::fputs(qPrintable(usageText()), stdout);
        return 0;
    }
    if (const QString unknown = unknownArgument(argc, argv); !unknown.isEmpty()) {
        std::fprintf(stderr, "inventory: unknown option %s\n\n%s", qPrintable(unknown), qPrintable(usageText()));
        return 2;
    }
    for (const char *command : {"--set-up-site", "--add-user", "--deactivate-user", "--import"})
        if (hasOption(argc, argv, command))
            return runSiteCommand(argc, argv);

    QApplication app(argc, argv);
    nameTheApplication();

    std::function<void()> whileSignInWaits;
    try {
        const inv::ConnectionSpec spec = inv::resolveConnectionSpec(QApplication::arguments());
        inv::setConfiguredConnection(spec);
        if (QApplication::arguments().contains(QStringLiteral("--demo"))) {
            // The first start makes the demo hospital before its sign-in can
            // be used; a later start only checks it, while the sign-in window
            // waits for the user.
            if (demoDatabaseMade(spec))
                whileSignInWaits = [spec] { prepareDemo(spec, false); };
            else
                prepareDemo(spec, true);
            std::printf("Demo sign-in: user %s, password %s\n", demo::AdminUser, demo::AdminPassword);
            std::fflush(stdout);
        }
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return 1;
    }

    if (!modInventory::Main(whileSignInWaits))
        return 0;
    return app.exec();
}
