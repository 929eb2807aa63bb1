#include "platform/kit/readonlyboxes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>

namespace inv {

namespace {

const char *SkippedMark = "invReadOnlySkipped";

// Watches the boxes of the scope, also those added later, as they are
// first shown (Polish) and as their read-only state changes.
class ReadOnlyBoxes : public QObject {
public:
    explicit ReadOnlyBoxes(QWidget *scope) : QObject(scope), scope(scope)
    {
        for (QLineEdit *box : scope->findChildren<QLineEdit *>())
            follow(box);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::Polish)
            if (auto *box = qobject_cast<QLineEdit *>(watched); box && scope && scope->isAncestorOf(box))
                follow(box);
        return false;
    }

private:
    static void follow(QLineEdit *box)
    {
        // A combo box's or a spin box's own text box is the control's part.
        if (qobject_cast<QComboBox *>(box->parentWidget()) || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))
            return;
        const bool skipped = box->property(SkippedMark).toBool();
        if (box->isReadOnly() && !skipped && (box->focusPolicy() & Qt::TabFocus)) {
            box->setProperty(SkippedMark, true);
            box->setFocusPolicy(Qt::ClickFocus);
        } else if (!box->isReadOnly() && skipped) {
            box->setProperty(SkippedMark, false);
            box->setFocusPolicy(Qt::StrongFocus);
        }
    }

    QPointer<QWidget> scope;
};

}  // namespace

void skipReadOnlyBoxes(QWidget *scope) { new ReadOnlyBoxes(scope); }

}  // namespace inv
