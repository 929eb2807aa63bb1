/*
 * Takes a screen program from its command line to a rendered report: the options choose a
 * database, which is opened, upgraded and, for the demo, seeded before the administrator signs in.
 */
#include "common/demoshot.h"

#include "demo/demodata.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "app/reportopener.h"
#include "common/signedin.h"
#include "platform/db/schema.h"
#include "platform/report/reportoutput.h"

#include <cstdio>

namespace demoshot {

QString option(const QStringList &args, const char *name, const QString &fallback)
{
    const int at = int(args.indexOf(QLatin1String(name)));
    // Index 0 is the program's own name, so a match there does not count, and a name given last
    // has no value and yields the fallback.
    return at > 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

inv::Db openDatabase(const QStringList &args, const QString &fallbackDir)
{
    // --connection wins over --data-dir; with neither, the fallback folder becomes a sqlite:
    // connection.
    const QString connection = option(args, "--connection", QStringLiteral("sqlite:") + option(args, "--data-dir", fallbackDir));
    inv::Db db = inv::Db::open(inv::ConnectionSpec::parse(connection));
    inv::upgradeSchema(db);
    return db;
}

inv::Db openDemo(const QStringList &args, const QString &fallbackDir)
{
    inv::Db db = openDatabase(args, fallbackDir);
    demo::seedDemoData(db);
    return db;
}

bool signInAdmin(inv::Db &db)
{
    if (!signedin::signIn(db, QLatin1String(demo::AdminUser), QLatin1String(demo::AdminPassword))) {
        std::fprintf(stderr, "sign-in failed\n");
        return false;
    }
    modInventory::LoadHospitalInfo();
    return true;
}

void renderCurrentReport(inv::Db &db, const QString &folder, const QString &name, int maxPages)
{
    const auto doc = modInventory::CurrentReport->fill(db);
    std::printf("%s: %d page(s)\n", qPrintable(name), int(doc->pages.size()));
    for (int p = 0; p < doc->pages.size() && p < maxPages; ++p) {
        // Pages count from 0 but files from 1, so page 0 of report x is x-1.png.
        const QString file = QStringLiteral("%1/%2-%3.png").arg(folder, name).arg(p + 1);
        inv::report::renderPage(*doc, p, 110).save(file);
        std::printf("%s\n", qPrintable(file));
    }
}

}  // namespace demoshot
