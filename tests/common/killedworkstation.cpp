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

const char *const SpecVariable = "INVTEST_KILLED_SPEC";
const char *const ArgumentsVariable = "INVTEST_KILLED_ARGUMENTS";
const QChar Separator(0x1f);
// Printed by the child once its work has run, just before the kill.
const QByteArray WorkDone = QByteArrayLiteral("killedworkstation: work done, killing");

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
            std::fflush(stdout);
            std::raise(SIGKILL);
        });
    } catch (const inv::AppError &e) {
        std::fprintf(stdout, "killedworkstation: the work failed: %s\n", qPrintable(e.description()));
    }
    std::fflush(stdout);
    std::_Exit(3);
}

bool run(const inv::ConnectionSpec &spec, const QStringList &arguments)
{
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *tag = QTest::currentDataTag())
        test += QLatin1Char(':') + QString::fromLatin1(tag);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(SpecVariable), spec.toString());
    env.insert(QString::fromLatin1(ArgumentsVariable), arguments.join(Separator));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {test});
    const bool ended = child.waitForFinished(120000);
    const QByteArray out = child.readAll();
    const bool killed = ended && child.exitStatus() == QProcess::CrashExit && out.contains(WorkDone);
    if (!killed)
        qWarning().noquote() << "the child was not killed after its work:\n" + QString::fromLocal8Bit(out);
    if (!ended)
        child.kill();
    return killed;
}

}  // namespace killedworkstation
