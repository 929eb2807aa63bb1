/*
 * Kills a second copy of the running test program at a chosen point of its database work.
 * startChild runs the same executable for the same test function and data row, with the connection
 * and the arguments in environment variables. The child prints a marker line and raises SIGKILL,
 * in dieInside before the commit, in dieAfterWrite at a counted write. run and runToWrite judge
 * the child by exit status and marker together, since a crash before that point also ends in
 * CrashExit.
 */
#include "common/killedworkstation.h"

#include "platform/apperror.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDebug>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace killedworkstation {

namespace {

// Also marks the child: inChild asks whether this variable is set, not what it holds.
const char *const SpecVariable = "INVTEST_KILLED_SPEC";
const char *const ArgumentsVariable = "INVTEST_KILLED_ARGUMENTS";
// An argument must not hold this character, or argument() would see two.
const QChar Separator(0x1f);
// Printed by the child once its work has run, just before the kill.
const QByteArray WorkDone = QByteArrayLiteral("killedworkstation: work done, killing");
// Printed by the child whose work ended before the write it was to die at.
const QByteArray WorkFinished = QByteArrayLiteral("killedworkstation: work finished");

// Goes by the first word, whatever the letter case or leading blanks: "  update t set x" gives
// UPDATE.
bool writes(const QString &sql)
{
    const QString verb = sql.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    return verb == QLatin1String("INSERT") || verb == QLatin1String("UPDATE") || verb == QLatin1String("DELETE")
           || verb == QLatin1String("COMMIT");
}

void startChild(QProcess &child, const inv::ConnectionSpec &spec, const QStringList &arguments)
{
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    // Qt Test takes function:tag on its command line; without data rows the tag is null and the
    // function's name stands alone.
    if (const char *tag = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromLatin1(tag);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(SpecVariable), spec.toString());
    env.insert(QString::fromLatin1(ArgumentsVariable), arguments.join(Separator));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {test});
}

}  // namespace

bool inChild() { return qEnvironmentVariableIsSet(SpecVariable); }

inv::ConnectionSpec spec() { return inv::ConnectionSpec::parse(qEnvironmentVariable(SpecVariable)); }

QString argument(int i) { return qEnvironmentVariable(ArgumentsVariable).split(Separator).value(i); }

void dieInside(inv::Db &db, const std::function<void()> &work)
{
    try {
        inv::runInTransaction(db, [&] {
            work();
            std::fprintf(stdout, "%s\n", WorkDone.constData());
            // SIGKILL drops whatever is still in the stdout buffer, and without the marker run()
            // would return false.
            std::fflush(stdout);
            std::raise(SIGKILL);
        });
    } catch (const inv::AppError &e) {
        std::fprintf(stdout, "killedworkstation: the work failed: %s\n", qPrintable(e.description()));
    }
    std::fflush(stdout);
    // Ends the process here, so the child does not go on into the first process's part of the
    // test. It counts as a normal exit, which run() turns into false.
    std::_Exit(3);
}

bool run(const inv::ConnectionSpec &spec, const QStringList &arguments)
{
    QProcess child;
    startChild(child, spec, arguments);
    const bool ended = child.waitForFinished(120000);
    const QByteArray out = child.readAll();
    const bool killed = ended && child.exitStatus() == QProcess::CrashExit && out.contains(WorkDone);
    if (!killed)
        qWarning().noquote() << "the child was not killed after its work:\n" + QString::fromLocal8Bit(out);
    if (!ended)
        child.kill();
    return killed;
}

void dieAfterWrite(int write, const std::function<void()> &work)
{
    int written = 0;
    inv::setStatementObserver([&](const QString &sql) {
        // Reads do not count: with `write` 2, a SELECT, an INSERT and an UPDATE lead to the kill
        // at the UPDATE.
        if (writes(sql) && ++written == write) {
            std::fprintf(stdout, "%s\n", WorkDone.constData());
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    });
    try {
        work();
        std::fprintf(stdout, "%s\n", WorkFinished.constData());
    } catch (const inv::AppError &e) {
        std::fprintf(stdout, "killedworkstation: the work failed: %s\n", qPrintable(e.description()));
    }
    std::fflush(stdout);
    std::_Exit(0);
}

End runToWrite(const inv::ConnectionSpec &spec, int write)
{
    QProcess child;
    startChild(child, spec, {QString::number(write)});
    const bool ended = child.waitForFinished(120000);
    const QByteArray out = child.readAll();
    if (!ended)
        child.kill();
    if (ended && child.exitStatus() == QProcess::CrashExit && out.contains(WorkDone))
        return End::Killed;
    // Work that failed also exits with 0; the missing marker is what makes it Failed.
    if (ended && child.exitStatus() == QProcess::NormalExit && out.contains(WorkFinished))
        return End::Finished;
    qWarning().noquote() << "the child was neither killed at its write nor finished:\n" + QString::fromLocal8Bit(out);
    return End::Failed;
}

}  // namespace killedworkstation
