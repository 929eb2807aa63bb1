// The test main's guards, checked on a probe test program: this program runs
// itself with INVTEST_PROBE set and reads what the probe reported.

#include "common/modal.h"
#include "common/testmain.h"
#include "platform/apperror.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>

// The program runs in two roles. Started plainly, TestTestMain launches the same executable with
// INVTEST_PROBE set, then checks its merged output and exit code; started with the variable, it
// runs Probe instead. Four of Probe's slots are meant to fail, and the passing ones around them
// show by their PASS lines that the run went on after a failure.
class Probe : public QObject {
    Q_OBJECT
private slots:
    void before() {}
    void escapes() { throw inv::AppError(-7, QStringLiteral("Probe"), QStringLiteral("the probe's own description")); }
    void after() {}
    void modalLeftOpen()
    {
        QMessageBox box(QMessageBox::Information, QStringLiteral("Left open"), QStringLiteral("nobody closes me"),
                        QMessageBox::Ok);
        box.exec();
    }
    // Steps for a dialog that is never shown.
    void dialogNeverShown()
    {
        QDialog dialog;
        const auto steps = testmodal::whenShown(&dialog, [] {});
    }
    // Steps that fail: the dialog they leave open is closed.
    void dialogStepsFail()
    {
        QDialog dialog;
        // QFAIL returns from the lambda alone, not from the slot, so exec() below goes on until
        // something closes the dialog.
        const auto steps = testmodal::whenShown(&dialog, [] { QFAIL("the probe's step failed"); });
        dialog.exec();
    }
    void last() {}
};

class TestTestMain : public QObject {
    Q_OBJECT
private slots:
    void probeReportsEveryFunction()
    {
        QProcess probe;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("INVTEST_PROBE"), QStringLiteral("1"));
        env.insert(QStringLiteral("INVTEST_MODAL_LIMIT_MS"), QStringLiteral("1500"));
        probe.setProcessEnvironment(env);
        // The report is searched as one text, so standard error is merged into it.
        probe.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer clock;
        clock.start();
        probe.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(probe.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(probe.readAll());
        // Checked after the output is read, so that a slow run prints what the probe reported; the
        // 60 seconds above merely end a hang.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(out));

        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        // One for each slot meant to fail: escapes, modalLeftOpen, dialogNeverShown and
        // dialogStepsFail.
        QVERIFY2(probe.exitCode() >= 4, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("PASS   : Probe::before()")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("FAIL!  : Probe::escapes() escaped error: the probe's own description")),
                 qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("PASS   : Probe::after()")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("FAIL!  : Probe::modalLeftOpen() The modal window \"Left open\"")),
                 qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("FAIL!  : Probe::dialogNeverShown() The dialog's steps did not run")),
                 qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("FAIL!  : Probe::dialogStepsFail() the probe's step failed")), qPrintable(out));
        // The failed step must be the reported cause, with no complaint about an open window for
        // the same slot.
        QVERIFY2(!out.contains(QLatin1String("Probe::dialogStepsFail() The modal window")), qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("PASS   : Probe::last()")), qPrintable(out));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The child inherits the variable and takes this branch, so it does not start a further child.
    if (qEnvironmentVariableIsSet("INVTEST_PROBE")) {
        Probe probe;
        return invtest::run(&probe, argc, argv);
    }
    TestTestMain tc;
    return invtest::run(&tc, argc, argv);
}

#include "tst_testmain.moc"
