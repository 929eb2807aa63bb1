/*
 * Starts the program: it settles the database connection from the command line, prepares a demo
 * database when asked, and hands over to modInventory::Main before entering the event loop.
 */
#include "app/demodata.h"
#include "app/modInventory.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/schema.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("HospitalInventory"));
    QApplication::setApplicationName(QStringLiteral("Inventory"));

    try {
        const inv::ConnectionSpec spec = inv::resolveConnectionSpec(QApplication::arguments());
        inv::setConfiguredConnection(spec);
        if (QApplication::arguments().contains(QStringLiteral("--demo"))) {
            // The schema is upgraded before seeding, which needs its tables.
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

    // A false result ends the program with code 0, whereas a failed setup above returns 1.
    if (!modInventory::Main())
        return 0;
    return app.exec();
}
