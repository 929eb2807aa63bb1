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
// (every right), and on the data set as a user with none. And the same as a
// user has it: the demo's administrator typed into the sign-in window and
// Return pressed, to the main window painted, against one check of his
// stored hash (Argon2id), the least that Return can take. The user types
// once the work the program does while its sign-in window waits is done (a
// user takes a second or more to type), as the figures say how long it took.
// With a display (DISPLAY set; xvfb-run gives one), first the start: the
// run command to its sign-in window shown, against a bare Qt dialog of two
// fields (bare_dialog, built beside this program) to its window shown, each
// started as its own process, one after the other in each trial; the X
// server is asked every 2 ms whether a window titled "Sign In" is shown.
// The run command is the program built beside this one on a demo database
// of its own, or the command given after --run (for example
// "bash scripts/run-demo.sh", whose program must be built already). The
// program beside this one links the three shared libraries, as the tests
// do; the run command's (build-release/) links their object files: give it
// with --run "build-release/inventory --demo --data-dir FOLDER" to measure
// the program users start.
//   bench_signin [--lines N] [--keep FOLDER] [--only sqlite|postgres] [--run COMMAND] [--trials N]
//
// Measured on Xvfb, 8 cores shared with other builds (load 20-30), the
// program built RelWithDebInfo, 7 trials, SQLite:
//   start to the sign-in window: program 730 ms / bare dialog 341 ms (ratio
//     median 2.07, trials 0.77 to 3.54); again 1036 / 589 ms (1.70, 0.71 to
//     4.66): the trials scatter with the load more than the two differ.
//   Return on ADMIN to the main window painted: again 811 ms against one
//     Argon2id check of 796 ms (+16 ms); again 692 against 652 ms (+40 ms);
//     the first of a run 1182 and 1228 ms. Sign-in accepted to the main
//     window shown: 34 ms again, 51 ms first.
// Then (load 55) the start 993 / 484 ms (ratio median 1.84, 1.23 to 3.04);
//   Return first 553 ms against a check of 369 ms (+184 ms), again +46 ms.
// After the sign-in window is shown before the demo database is checked and
// the main window is built (and the connection opened) while it waits,
// 9 trials, load 37:
//   start to the sign-in window: program 426 ms / bare dialog 352 ms (ratio
//     median 1.45, trials 0.75 to 1.88).
//   Return on ADMIN to the main window painted: first 373 ms, again 506 ms,
//     against one Argon2id check of 456 ms (first -83 ms, again +50 ms: the
//     check alone scatters by more); the work while the window waits took
//     40 ms the first time. Sign-in accepted to the main window shown: 32 ms
//     first, 33 ms again.
// What is left of the start is mostly loading the libraries before main
// (measured apart, bare main to main: Qt Widgets alone 149 ms, with Charts,
// Print Support, SQLite, libpq and the rest 217 ms, the program's own three
// libraries 294 ms, load 35).
// The run command's program linked from the libraries' object files, built
// Release -O2 as scripts/run-demo.sh builds it, against the same built with
// the three shared libraries, 9 trials each, four rounds taken in turn,
// load 28 to 63 (four busy processes a core and more):
//   start to the sign-in window, ratio medians of the rounds: object files
//     1.40, 1.63, 0.75, 1.61 (trials 0.33 to 5.99); shared libraries 1.86,
//     1.63, 1.88, 1.26 (0.56 to 5.06). At load 22 to 26: object files
//     233 ms / bare dialog 135 ms (ratio median 1.59, trials 1.41 to 2.41)
//     and 248 / 160 ms (1.65, 1.00 to 2.04); shared libraries 309 / 197 ms
//     (1.47, 1.32 to 2.39); "bash scripts/run-demo.sh" (its bash and its
//     check of the sources add to the program) 297 / 137 ms (2.06, 1.53 to
//     2.50), 344 / 255 ms at load 30 (1.75, 0.78 to 2.18). The program
//     starts some 60 ms sooner, but the bare dialog's own start scatters by
//     as much from round to round, and the ratio stays above 1.3. The
//     processor time of the start, which the load shifts less, tells the
//     two apart:
//   bare main to exit (`inventory --help`, which ends before Qt starts;
//     perf stat, 30 runs): object files 185 ms, shared libraries 217 ms; a
//     bare main linking the same outside libraries 183 ms, Qt Widgets alone
//     128 ms (load 59); again at load 45: 144, 214, 129 and 79 ms. The
//     program's own code now costs its start little: the loader's symbol
//     lookups fall from 29,104 to 25,779 (Qt Widgets alone 10,659; the
//     outside libraries 25,332).
//   The first start (the run command on a clean build folder, without
//     ccache, on three cores, load 34 to 63) builds one link instead of
//     four: 566 s wall, 385 s user, 44 s system, against 695, 444 and 49 s
//     with the shared libraries, taken back to back. On a quiet machine
//     (taskset to three cores, load 1, a clean clone, no ccache, the
//     packages installed): 87.6 s wall, 213.8 s user, 23.9 s system.
// What is left is the outside libraries, each linked by a bare main beside
// Qt Widgets (loader lookups; processor time at load 65, +-5%): libpq and
// the 22 libraries it brings (Kerberos, LDAP, GnuTLS) +8,150 lookups, about
// +60 ms; the spreadsheet, barcode, hash, SQLite and X libraries +6,170,
// +17 ms; Qt Charts +2,570, +15 ms; Print Support +920, +9 ms; Qt Sql +240.
// The loader flags pay nothing here: the program loads no library of ours,
// and -Wl,--as-needed drops none of its 17 (each is used); -Wl,-O1 changes
// no lookup.
// libpq is now loaded only when a PostgreSQL connection first needs it
// (platform/db/pqapi.h), and the spreadsheet writer, which brings OpenSSL's
// libcrypto, only when a report is first exported (platform/report/
// xlsxapi.h); zint (one library, 80 lookups) stays linked. The run
// command's check of its sources walks the tree in bash itself instead of
// starting find (scripts/build-stamp.sh). Libraries loaded 80, then 59
// without libpq, then 56; loader lookups 25,779, 21,005, 16,712. Processor
// time to exit (`--help`, medians of 40 runs taken in turn, load 33 to 35):
// the program 215 ms, 170 ms without libpq, 158 ms without the spreadsheet
// writer too; a bare main linking Qt Widgets alone 116 to 129 ms; the whole
// run command ("bash scripts/run-demo.sh --help") 248 ms before its check
// was changed, 183 ms after (its bash and its check now 32 ms, from 96 ms).
// Again at load 55: 251, 208 and 180 ms against Qt Widgets' 152 ms (the
// program's own beyond it +99, +56, +28 ms); the check alone beyond a bare
// bash 67 ms with find, 32 ms walked in bash.
// At that load the start trials (15 each) scatter more than the programs
// differ: ratio medians against the bare dialog 1.30 before, 1.58 without
// libpq, 1.19 and 1.25 without both; the whole run command 2.13 and 1.45
// before its check was changed, 1.48 and 1.74 after.
// What is left beyond Qt Widgets is Qt Charts (+2,570 lookups) and Print
// Support (+920), which the screens link, the hash, SQLite and X libraries
// the sign-in uses, and the program's own registrations.
// Qt Charts is now loaded with the chart drawing module libinv_charts.so
// the first time a chart is shown (platform/kit/valuechartdrawing.h): the
// program maps 53 libraries instead of 56 (Qt Charts, Qt OpenGL, Qt OpenGL
// Widgets) and its loader lookups fall from 16,887 to 14,318; the run
// command's check reads each folder once (scripts/build-stamp.sh). Start to
// the sign-in window, the program before and after started in turn, 15 or
// 21 trials a round, load 22 to 36 (the round medians scatter by +-0.15 at
// that load, more than the two differ): the program's ratio, median of 8
// rounds, 1.33 before (rounds 1.19 to 1.47), 1.24 after (1.10 to 1.54);
// the run command's, median of 5 rounds, 1.59 before (1.44 to 1.73), 1.44
// after (1.21 to 1.69). Processor time to exit (`--help`, medians of 40 to
// 60 runs taken in turn, five rounds, load 22 to 36): the program before /
// after 174 / 157, 171 / 155, 126 / 114, 118 / 105 and 167 / 165 ms; the
// run command's check alone 23 ms before, 18 ms after (a bare bash 23 ms).
// What is left beyond Qt Widgets, as loader lookups of bare mains linking
// Qt Widgets and one more library (a bare main 10,771): SQLite +1,602 (its
// own table of its functions; the sign-in opens the database only once its
// window is painted), Print Support +924 (printing, its preview and page
// set-up, used by the report engine, the report viewer, the main window's
// printer set-up and the barcode labels: no single place to load it from),
// the hash, X and barcode libraries and Qt Sql +517; the program's own
// +504. Their processor time is within the scatter at this load: a bare
// main 123, 83 and 92 ms, with Print Support 126, 88 and 90 ms, with every
// library the program links 126 ms (60 runs each, load 27 to 36). The
// program's own static registrations take some 2% of its start's samples.
// The run command's check is now a small program compiled before each
// build (scripts/build-check.cpp, linked statically: loading the C++
// library took longer than its walk): it stats the 631 counted files and
// reads 52 folders, where bash walked them with a test a file. Processor
// time (perf stat, 60 runs, quiet machine): bash sourcing the check and
// running it 11.3 to 12.5 ms against 16.1 to 17.0 ms walked in bash (a bare
// bash 3.9 to 6.9 ms; the check alone 4.3 to 6.6 ms, /bin/true 1.6 to
// 2.2 ms: a system call costs some 5 us on this virtual machine, and
// each counted file needs one); the whole run command to exit (`--help`,
// 40 runs, three rounds in turn) 61, 61 and 67 ms before, 61, 56 and
// 54 ms after, the program alone 31 to 37 ms. Start to the sign-in window
// (31 trials, quiet, two rounds in turn): the program 1.28 and 1.27 (102
// and 98 ms against a bare dialog of 77 and 78 ms); the run command 1.55
// and 1.48 before, 1.50 and 1.49 after. The run command is the program
// and a bash with its check, some 14 to 20 ms more: within 1.3 of the bare
// dialog it cannot come while the program alone is 1.27.
// What the program did beyond the bare dialog was its own sign-in window,
// counted with callgrind to the window's first paint: the box's standard
// OK and Cancel buttons looked their icons up in the desktop's icon theme
// (its index read, its folders searched), 29 of 123 million instructions;
// the bold rich-text heading laid out a text document and loaded a second
// font, 5 million more. With buttons and labels of plain text: 82 million
// (the bare dialog some 70 million). And the run command's shell started
// the check as a process of its own and waited for it: copying the shell
// for it cost some 4 ms of processor time. The check now takes the shell's
// place (exec) and starts the program in its own, or the script again,
// marked checked, to build first. The run command to exit (`--help`, six
// rounds of 100 in turn, medians): 43.8 ms against 47.9 ms forking the
// check; the program alone 31 ms. Start to the sign-in window (31 trials,
// quiet, rounds in turn): the program 1.24 and 1.20 before, 1.14 and 1.15
// with plain buttons, then 0.99, 1.07, 1.10 and 1.10 (83 to 88 ms against
// a bare dialog of 75 to 85 ms); the run command 1.31 and 1.23 with plain
// widgets, and 1.27 and 1.22 with the check in the shell's place (87 and
// 93 ms against 72 and 76 ms).

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "app/startup.h"
#include "common/benchdata.h"
#include "common/signedin.h"
#include "common/testdb.h"
#include "demo/demodata.h"
#include "platform/db/connectionconfig.h"
#include "platform/db/schema.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/signindialog.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <xcb/xcb.h>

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

// Whether a window titled "Sign In..." is shown (viewable) on the display.
bool signInWindowShown(xcb_connection_t *x, xcb_window_t root)
{
    bool shown = false;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr);
    if (!tree)
        return false;
    const xcb_window_t *children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !shown; ++i) {
        xcb_get_property_reply_t *name = xcb_get_property_reply(
            x, xcb_get_property(x, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
        const bool titled = name && QByteArray(static_cast<const char *>(xcb_get_property_value(name)),
                                               xcb_get_property_value_length(name)).startsWith("Sign In");
        free(name);
        if (!titled)
            continue;
        xcb_get_window_attributes_reply_t *attributes =
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, children[i]), nullptr);
        shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        free(attributes);
    }
    free(tree);
    return shown;
}

// Milliseconds from starting `command` to its sign-in window shown; the
// process is ended then.
double startToSignInWindow(xcb_connection_t *x, xcb_window_t root, const QStringList &command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    process.start(command.first(), command.mid(1));
    while (!signInWindowShown(x, root)) {
        if (process.state() == QProcess::NotRunning || clock.elapsed() > 60000)
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("%1 showed no sign-in window.").arg(command.join(QLatin1Char(' '))));
        QThread::msleep(2);
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    process.terminate();
    if (!process.waitForFinished(10000))
        process.kill();
    process.waitForFinished();
    while (signInWindowShown(x, root))  // gone before the next start is timed
        QThread::msleep(2);
    return ms;
}

// The program's start to its sign-in window against the bare dialog's, in
// the same trials. Needs a display.
void startTrials()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("start to the sign-in window: not measured, no display (run under xvfb-run)\n");
        return;
    }
    const QStringList args = QCoreApplication::arguments();
    const QString here = QCoreApplication::applicationDirPath();
    const int trials = args.contains(QStringLiteral("--trials"))
                           ? args.value(args.indexOf(QStringLiteral("--trials")) + 1).toInt() : 9;
    QTemporaryDir demoFolder;
    QStringList program = QProcess::splitCommand(args.value(args.indexOf(QStringLiteral("--run")) + 1));
    if (!args.contains(QStringLiteral("--run")))
        program = {QDir(here).filePath(QStringLiteral("../inventory")), QStringLiteral("--demo"),
                   QStringLiteral("--data-dir"), demoFolder.path()};
    const QStringList bare{QDir(here).filePath(QStringLiteral("../bare_dialog"))};

    int screen = 0;
    xcb_connection_t *x = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(x))
        throw AppError(0, QStringLiteral("bench"), QStringLiteral("The display could not be opened."));
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int i = 0; i < screen; ++i)
        xcb_screen_next(&it);
    const xcb_window_t root = it.data->root;

    startToSignInWindow(x, root, program);  // the demo database's first start seeds it: not timed
    startToSignInWindow(x, root, bare);
    QVector<double> programTimes, bareTimes, ratios;
    for (int trial = 0; trial < trials; ++trial) {
        const double p = startToSignInWindow(x, root, program), b = startToSignInWindow(x, root, bare);
        programTimes << p;
        bareTimes << b;
        ratios << p / b;
    }
    xcb_disconnect(x);
    std::sort(ratios.begin(), ratios.end());
    std::printf("start to the sign-in window (%d trials): %s %6.1f ms, bare two-field dialog %6.1f ms (medians); "
                "ratio median %.2f, trials %.2f to %.2f\n",
                trials, qPrintable(program.join(QLatin1Char(' '))), median(programTimes), median(bareTimes),
                median(ratios), ratios.first(), ratios.last());
    std::fflush(stdout);
}

// Return pressed on the demo's administrator typed into the sign-in window
// (the program's Main, as it starts) to the main window painted, against
// one check of his stored hash. The window of a second start's sign-in is
// the same; the first round pays what a process pays once (fonts, styles).
void returnToMainWindow(const char *label, Db &db)
{
    const QString id = QLatin1String(demo::AdminUser), password = QLatin1String(demo::AdminPassword);
    const QString stored = db.scalar(QStringLiteral("SELECT Password FROM Password.tbPasswordMain WHERE EmployeeId = ?"),
                                     {id}).toString();
    setConfiguredConnection(db.spec());
    testdb::MessageLog messages;
    QVector<double> toMain, check, waiting;
    for (int round = 0; round < Rounds + 1; ++round) {
        signedin::signOut();
        QElapsedTimer clock, shown;
        bool typed = false;
        QTimer waiter;
        waiter.setInterval(1);
        QObject::connect(&waiter, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<SignInDialog *>(QApplication::activeModalWidget());
            if (typed || !dialog || !dialog->isVisible())
                return;
            if (!shown.isValid())
                shown.start();
            // A user types for a second or more: the work the program does
            // while its window waits (the main window built ahead) is done
            // before Return, or five seconds have passed.
            const auto widgets = QApplication::topLevelWidgets();
            if (shown.elapsed() < 5000
                && std::none_of(widgets.begin(), widgets.end(), [](QWidget *w) { return qobject_cast<frmInvMain *>(w); }))
                return;
            waiting << shown.nsecsElapsed() / 1e6;
            typed = true;
            QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("txtUserID")), id);
            auto *passwordBox = dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
            QTest::keyClicks(passwordBox, password);
            clock.start();
            QTest::keyClick(passwordBox, Qt::Key_Return);
        });
        waiter.start();
        if (!modInventory::Main())
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The sign-in through its window failed."));
        waiter.stop();
        frmInvMain *main = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = qobject_cast<frmInvMain *>(w); m && m->isVisible())
                main = m;
        if (!main || !QTest::qWaitForWindowExposed(main))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The main window did not open."));
        QCoreApplication::processEvents();  // its first paint
        toMain << clock.nsecsElapsed() / 1e6;
        for (QWidget *window : QApplication::topLevelWidgets())
            window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QElapsedTimer bare;
        bare.start();
        if (!verifySecret(stored, password))
            throw AppError(0, QStringLiteral("bench"), QStringLiteral("The stored hash did not verify."));
        check << bare.nsecsElapsed() / 1e6;
    }
    signedin::signOut();
    const double first = toMain.takeFirst(), firstWaiting = waiting.takeFirst();
    check.removeFirst();
    const double c = median(check), again = median(toMain);
    std::printf("%-10s Return on %s to main window painted: first %6.1f ms, again %6.1f ms; one Argon2id check %6.1f ms; "
                "first beyond the check %+6.1f ms, again %+6.1f ms (the window shown to the work done while it waits: "
                "first %6.1f ms, again %6.1f ms)\n",
                label, qPrintable(id), first, again, c, first - c, again - c, firstWaiting, median(waiting));
    std::fflush(stdout);
}

}  // namespace

const char *const Usage =
    "bench_signin [--lines N] [--keep FOLDER] [--only sqlite|postgres] [--run COMMAND] [--trials N]\n"
    "  the start to the sign-in window against a bare two-field dialog (with a display), Return to the main window\n"
    "  against one hash check, and sign-in at the program's hash cost: first, again, a wrong password and an\n"
    "  unknown user, against one check of the stored hash\n";

int main(int argc, char **argv)
{
    if (testbench::helpAsked(argc, argv, Usage, true))
        return 0;
    QApplication app(argc, argv);
    try {
        startTrials();
    } catch (const AppError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
    }
    testdb::forEachBenchEngine([](const char *label, const ConnectionSpec &spec) {
        Db db = Db::open(spec);
        upgradeSchema(db);
        demo::seedDemoData(db);
        setPasswordHashCost(PasswordHashCost::Interactive);
        returnToMainWindow(label, db);
        mainWindowOpening(label, db, QLatin1String(demo::AdminUser), QLatin1String(demo::AdminPassword));
    });
    return testbench::runOnBenchData(argc, argv, run);
}
