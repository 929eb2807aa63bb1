/*
 * Snapshots the named controls under a screen and later writes the same values back to them.
 * take() fills the list and restore() only reads it, so one snapshot serves repeated openings;
 * before the first take() restoring changes nothing. Controls added or named after the snapshot
 * are left alone.
 */
#include "platform/forms/designstate.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace inv {

namespace {
// Hidden by the program, not merely not shown yet (a child of a window
// never shown is "hidden" until the window shows).
bool hiddenOnPurpose(const QWidget *w)
{
    // show() sets the first flag too, so alone it would also match controls shown explicitly.
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}
}  // namespace

void DesignState::take(QWidget *screen)
{
    controls.clear();
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The control's own disabled flag, not isEnabled(): a button in a disabled frame would
        // otherwise be recorded as disabled itself and stay so after the frame is enabled.
        Control c{w, hiddenOnPurpose(w), w->testAttribute(Qt::WA_ForceDisabled), false, false, {}, w->styleSheet()};
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            c.text = edit->text();
            c.readOnly = edit->isReadOnly();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            c.text = button->text();
            c.checked = button->isChecked();
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            c.text = label->text();
        }
        controls.append(c);
    }
}

void DesignState::restore() const
{
    for (const Control &c : controls) {
        QWidget *w = c.widget;
        // Null once the control has been deleted.
        if (!w)
            continue;
        const QSignalBlocker quiet(w);
        if (c.hidden)
            w->hide();
        else if (hiddenOnPurpose(w))
            w->show();  // shows with its window
        w->setEnabled(!c.disabled);
        // Setting even an equal sheet makes Qt style the control again.
        if (w->styleSheet() != c.styleSheet)
            w->setStyleSheet(c.styleSheet);
        if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            edit->setText(c.text);
            edit->setReadOnly(c.readOnly);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            button->setText(c.text);
            button->setChecked(c.checked);
        } else if (auto *label = qobject_cast<QLabel *>(w)) {
            label->setText(c.text);
        }
    }
}

}  // namespace inv
