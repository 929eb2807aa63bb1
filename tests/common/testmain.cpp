#include "common/testmain.h"

#include "common/testrun.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

namespace invtest {

namespace {

// Fails the running test when one modal window has been open too long, and
// closes it so the test can go on.
class ModalWatchdog : public QObject {
public:
    ModalWatchdog()
    {
        auto *timer = new QTimer(this);
        timer->setInterval(500);
        connect(timer, &QTimer::timeout, this, [this] { check(); });
        timer->start();
    }

private:
    QPointer<QWidget> modal;
    QElapsedTimer openFor;
    // INVTEST_MODAL_LIMIT_MS shortens the limit for the harness's own test.
    const int limitMs = qEnvironmentVariableIsSet("INVTEST_MODAL_LIMIT_MS")
                            ? qEnvironmentVariableIntValue("INVTEST_MODAL_LIMIT_MS")
                            : ModalLimitMs;

    void check()
    {
        QWidget *current = QApplication::activeModalWidget();
        if (current != modal) {
            modal = current;
            openFor.start();
            return;
        }
        if (!modal || openFor.elapsed() < limitMs)
            return;
        const QString what = QStringLiteral("The modal window \"%1\" (%2) was still open after %3 ms")
                                 .arg(modal->windowTitle(), QString::fromLatin1(modal->metaObject()->className()))
                                 .arg(limitMs);
        QTest::qFail(qPrintable(what), __FILE__, __LINE__);
        if (auto *dialog = qobject_cast<QDialog *>(modal.data()))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
        modal = nullptr;
    }
};

}  // namespace

int run(QObject *testObject, int argc, char **argv)
{
    ModalWatchdog watchdog;
    return runFunctions(testObject, argc, argv);
}

}  // namespace invtest
