// Pictures of the access-code prompt and of the user-rights editor's three
// tabs at no site, KRTA and WUNE, for looking at them under a real X server:
//
//   shot_usersettings [--data-dir /tmp/usersettings] [--out /tmp/usersettings-shots]
//
// The database of --data-dir gets a few users and locations when it has
// none; the pictures are written as prompt.png and <site>-<tab>.png.

#include "app/modInventory.h"
#include "common/demoshot.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "platform/signin/passwordhash.h"
#include "settings/frmPassword.h"
#include "settings/frmUserSettings.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

using namespace inv;

namespace {

// Fills the database only when it holds no user, so a later run on the same folder keeps what is
// there. The user count alone decides: locations are not looked at.
void seedRightsFixture(Db &db)
{
    if (db.queryRow(QStringLiteral("SELECT COUNT(*) AS n FROM Password.tbPasswordMain")).integer(QStringLiteral("n")) > 0)
        return;
    // Holds both lists of rights whole, in contrast to the next user, who gets six rights by name.
    testdb::createUser(db, QStringLiteral("ADM"), QStringLiteral("pw"), QStringLiteral("00"), QStringLiteral("ADMIN, ANA"),
                       UserRights::transactionRightNames() + UserRights::reportRightNames());
    testdb::createUser(db, QStringLiteral("00300"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("x"),
                       {QStringLiteral("isRIV"), QStringLiteral("isRIVDelete"), QStringLiteral("isMaster"),
                        QStringLiteral("isMasterLC"), QStringLiteral("isUpdateLocationTable"), QStringLiteral("isPrintRR")});
    // Shares its ID with the user above, whose own name is just "x", so an employee name and a
    // user name that differ are both on file.
    testdb::insertRow(db, QStringLiteral("tbInvEmployee"),
                      {{"EmployeeID", "00300"}, {"LastName", "Dela Cruz"}, {"FirstName", "Juan"}, {"MiddleName", "P"}});
    testdb::createUser(db, QStringLiteral("00200"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("O'HARA, LIZ"));
    testdb::createUser(db, QStringLiteral("00400"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("REYES, ROY"));
    // ANNEX is the one location without a status, and it is also one of the two assigned to ADM
    // below.
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (LocationID, Location, Status) VALUES "
                           "('1', 'PHARMACY', 'A'), ('2', 'CENTRAL SUPPLY', 'A'), ('3', 'ANNEX', NULL), "
                           "('5', 'EMERGENCY ROOM', 'A'), ('6', 'OPERATING ROOM', 'A')"));
    db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES ('ADM', '1'), ('ADM', '3')"));
}

// Pending events are handled first so that a tab change is laid out before the grab. grab() draws
// the widget itself, so neither the title bar nor a covering window gets into the picture.
void save(QWidget *window, const QString &file)
{
    QApplication::processEvents();
    window->grab().save(file);
    std::printf("%s\n", qPrintable(file));
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Set before seeding, which creates four users from plain passwords, so that hashing takes
    // little time.
    setPasswordHashCost(PasswordHashCost::Lowest);
    const QStringList args = app.arguments();
    const QString out = demoshot::option(args, "--out", QStringLiteral("/tmp/usersettings-shots"));
    QDir().mkpath(out);
    try {
        Db db = demoshot::openDatabase(args, QStringLiteral("/tmp/usersettings"));
        seedRightsFixture(db);
        // Must follow the seeding, which creates this user in an empty database. A folder filled
        // in another way needs the same user and password, or the program ends with 1.
        if (!signedin::signIn(db, QStringLiteral("ADM"), QStringLiteral("pw"))) {
            std::fprintf(stderr, "The administrator could not sign in.\n");
            return 1;
        }
        auto *prompt = inv::form(QStringLiteral("frmPassword"));
        prompt->ensureLoaded();
        prompt->show();
        QTest::keyClicks(prompt->findChild<QWidget *>(QStringLiteral("txtPassword")), QStringLiteral("code"));
        QTest::qWait(300);
        save(prompt, out + QStringLiteral("/prompt.png"));
        prompt->close();

        // Listed in the order of the tabs in `sstab`: the index that selects a tab also picks the
        // name of its file.
        const char *const tabs[] = {"location", "restrictions", "reports"};
        for (const char *site : {"", "KRTA", "WUNE"}) {
            // Assigned before the form is fetched and loaded, so the site is already in place for
            // whatever the editor reads while loading.
            modInventory::ClientName = QLatin1String(site);
            auto *editor = qobject_cast<frmUserSettings *>(inv::form(QStringLiteral("frmUserSettings")));
            editor->ensureLoaded();
            editor->show();
            QTest::qWait(300);
            auto *sstab = editor->findChild<QTabWidget *>(QStringLiteral("sstab"));
            for (int i = 0; i < 3; ++i) {
                sstab->setCurrentIndex(i);
                QTest::qWait(150);
                // The empty site becomes "nosite", as in nosite-location.png beside
                // KRTA-location.png. Passing the three values in one arg() call keeps a percent
                // sign in the folder name from being taken for a placeholder.
                save(editor, QStringLiteral("%1/%2-%3.png").arg(out, *site ? QLatin1String(site) : QLatin1String("nosite"),
                                                              QLatin1String(tabs[i])));
            }
            editor->close();
        }
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
