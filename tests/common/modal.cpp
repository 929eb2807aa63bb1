#include "common/modal.h"

#include "common/waits.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace testmodal {

// Waits for the dialog's Show and runs the steps once; disarmed when the
// guard ends, so steps never run in a later test.
struct Steps::State : QObject {
    QPointer<QWidget> dialog;
    std::function<void()> steps;
    bool ran = false;
    bool armed = true;

    void run()
    {
        if (!armed || ran || !dialog)
            return;
        ran = true;
        dialog->removeEventFilter(this);
        if (testwait::active(dialog))
            steps();
        // A failed step leaves the dialog open: close it so the test goes on.
        if (QTest::currentTestFailed() && dialog && dialog->isVisible()) {
            if (auto *d = qobject_cast<QDialog *>(dialog.data()))
                d->reject();
            else
                dialog->close();
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == dialog && event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }
};

Steps::Steps(std::shared_ptr<State> state, std::source_location where) : state(std::move(state)), where(where) {}

Steps::~Steps()
{
    if (!state)
        return;  // moved from
    state->armed = false;
    if (state->dialog)
        state->dialog->removeEventFilter(state.get());
    if (!state->ran && !QTest::currentTestFailed())
        QTest::qFail("The dialog's steps did not run: the dialog was never shown", where.file_name(),
                     int(where.line()));
}

bool Steps::ran() const { return state && state->ran; }

Steps whenShown(QWidget *dialog, std::function<void()> steps, std::source_location where)
{
    auto state = std::make_shared<Steps::State>();
    state->dialog = dialog;
    state->steps = std::move(steps);
    if (dialog) {
        dialog->installEventFilter(state.get());
        if (dialog->isVisible())
            QTimer::singleShot(0, state.get(), [s = state.get()] { s->run(); });
    }
    return Steps(std::move(state), where);
}

}  // namespace testmodal
