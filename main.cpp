#include "demo/demodata.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/schema.h"
#include "platform/msgbox.h"
#include "platform/signin/sitesetup.h"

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

// A site's first start: questions on the terminal, no window, so it also
// runs on a server without a display.
int setUpSite(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    nameTheApplication();
    QTextStream in(stdin), out(stdout);
    try {
        const inv::ConnectionSpec spec = inv::resolveConnectionSpec(QCoreApplication::arguments());
        return inv::runSiteSetup(spec, in, out, isatty(STDIN_FILENO));
    } catch (const inv::AppError &e) {
        out << e.description() << "\n";
        return 1;
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    if (hasOption(argc, argv, "--set-up-site"))
        return setUpSite(argc, argv);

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
