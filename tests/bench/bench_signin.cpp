// Sign-in at the program's hash cost (Argon2id, Interactive), on SQLite and
// (when INVENTORY_TEST_PG names a server) PostgreSQL: the first sign-in of
// the run on each engine, a sign-in again, a wrong password and an unknown
// user, each with the hashes it computed, beside one check of the stored
// hash through the library directly (verifySecret), the least any sign-in
// does. A
// wrong password and an unknown user should take as long as each other:
// the answer's timing must not tell which was wrong.
// Then what follows an accepted sign-in, up to the main window shown
// (settings, rights, officers, the window's menus and rights applied, its
// first paint): on the demo database of each engine as its administrator
// (every right), and on the data set as a user with none.
//   bench_signin [--lines N] [--keep FOLDER] [--only sqlite|postgres]

#include "app/modInventory.h"
#include "app/startup.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "demo/demodata.h"
#include "platform/db/schema.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/signindialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>
#include <cstdio>

using namespace inv;
using testbench::median;

namespace {

constexpr int Rounds = 5;

struct Timed {
    double ms = 0;
    quint64 hashes = 0;  // hashes computed by the last run
};

Timed signInOnce(Db &db, const QString &id, const QString &password, bool expected)
{
    const quint64 before = secretComputations();
    QElapsedTimer clock;
    clock.start();
    const bool in = signedin::signIn(db, id, password);
    Timed t{clock.nsecsElapsed() / 1e6, secretComputations() - before};
    if (in != expected)
        throw AppError(0, QStringLiteral("bench"), QStringLiteral("The sign-in of %1 did not end as expected.").arg(id));
    signedin::signOut();
    return t;
}

// From an accepted sign-in of `id` to its main window painted, the first
// time in the run and again (each time in a new sign-in, as the program
// starts once a sign-in). The sign-in window is on the screen first, as in
// the program, so what the first window of a process costs (the display's
// connection, fonts, the style) is paid before the clock starts, there as
// here; it closes as the clock starts.
void mainWindowOpening(const char *label, Db &db, const QString &id, const QString &password)
{
    testdb::MessageLog messages;  // a data set without the hospital's settings says so
    QVector<double> times;
    for (int round = 0; round < Rounds + 1; ++round) {
        if (!signedin::signIn(db, id, password))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The sign-in of %1 failed.").arg(id));
        auto *signInWindow = new SignInDialog(modInventory::CurrentUser);
        signInWindow->show();
        if (!QTest::qWaitForWindowExposed(signInWindow))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The sign-in window did not open."));
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        delete signInWindow;
        QWidget *main = modInventory::openMainWindow();
        if (!main || !QTest::qWaitForWindowExposed(main))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The main window did not open."));
        QCoreApplication::processEvents();  // its first paint
        times << clock.nsecsElapsed() / 1e6;
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();  // the splash too, which would close itself later
        signedin::signOut();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const double first = times.takeFirst();
    std::printf("%-10s sign-in accepted to main window shown (%s): first %6.1f ms, again %6.1f ms\n", label,
                qPrintable(id), first, median(times));
    std::fflush(stdout);
}

void run(const char *label, Db &db, const testbench::BenchData &)
{
    const QString id = QStringLiteral("BENCHSIGN"), password = QStringLiteral("a password");
    setPasswordHashCost(PasswordHashCost::Interactive);
    db.exec(QStringLiteral("DELETE FROM Password.tbPasswordMain WHERE EmployeeId = ?"), {id});
    testdb::createUser(db, id, password, QStringLiteral("4"), QStringLiteral("BENCH SIGN-IN"));
    const QString stored = db.scalar(QStringLiteral("SELECT Password FROM Password.tbPasswordMain WHERE EmployeeId = ?"),
                                     {id}).toString();

    const Timed first = signInOnce(db, id, password, true);
    QVector<double> again, wrong, unknown, bare;
    quint64 most = first.hashes;
    const auto timed = [&](QVector<double> &times, const QString &who, const QString &typed, bool expected) {
        const Timed t = signInOnce(db, who, typed, expected);
        times << t.ms;
        most = std::max(most, t.hashes);
    };
    for (int round = 0; round < Rounds; ++round) {
        timed(again, id, password, true);
        timed(wrong, id, QStringLiteral("wrong"), false);
        timed(unknown, QStringLiteral("NOBODY"), password, false);
        QElapsedTimer clock;
        clock.start();
        if (!verifySecret(stored, password))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The stored hash did not verify."));
        bare << clock.nsecsElapsed() / 1e6;
    }
    mainWindowOpening(label, db, id, password);
    db.exec(QStringLiteral("DELETE FROM Password.tbPasswordMain WHERE EmployeeId = ?"), {id});
    const double b = median(bare);
    std::printf("%-10s first sign-in of the run on this engine %6.1f ms (%llu hash), again %6.1f ms, wrong password %6.1f ms, "
                "unknown user %6.1f ms (at most %llu hash a sign-in); one check of the stored hash %6.1f ms; "
                "first sign-in against it: ratio %.2f\n",
                label, first.ms, static_cast<unsigned long long>(first.hashes), median(again), median(wrong),
                median(unknown), static_cast<unsigned long long>(most), b, first.ms / b);
}

}  // namespace

const char *const Usage =
    "bench_signin [--lines N] [--keep FOLDER] [--only sqlite|postgres]\n  sign-in at the program's hash cost: first, again, "
    "a wrong password and an unknown user, against one check of the stored hash\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    testdb::forEachBenchEngine([](const char *label, const ConnectionSpec &spec) {
        Db db = Db::open(spec);
        upgradeSchema(db);
        demo::seedDemoData(db);
        mainWindowOpening(label, db, QLatin1String(demo::AdminUser), QLatin1String(demo::AdminPassword));
    });
    return testbench::runOnBenchData(argc, argv, run);
}
