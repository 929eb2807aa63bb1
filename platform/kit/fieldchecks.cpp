#include "platform/kit/fieldchecks.h"

#include "platform/apperror.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace inv {

namespace {
// The property of a checked field that names its FieldChecks.
const char *const OwnerProperty = "invFieldChecks";
}  // namespace

FieldChecks::FieldChecks(QObject *owner) : QObject(owner) {}

FieldChecks::~FieldChecks()
{
    for (QWidget *field : checks.keys())  // fields still alive: destroyed ones left the map
        field->setProperty(OwnerProperty, QVariant());
}

void FieldChecks::add(QWidget *field, Check check)
{
    checks.insert(field, std::move(check));
    field->setProperty(OwnerProperty, QVariant::fromValue<QObject *>(this));
    field->installEventFilter(this);
    connect(field, &QObject::destroyed, this, [this, field] { checks.remove(field); });
}

void FieldChecks::exempt(QWidget *target) { exempts.append(target); }

bool FieldChecks::isExempt(QWidget *target) const
{
    for (const QPointer<QWidget> &e : exempts)
        if (e && (e == target || e->isAncestorOf(target)))
            return true;
    return false;
}

bool FieldChecks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == swallowClickOn) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A second press means the first one's release went elsewhere
            // (to the check's message box): this click is a new one.
            if (!swallowedPress) {
                swallowedPress = true;
                return true;
            }
            stopSwallowing();
            return false;
        case QEvent::MouseButtonRelease:
            stopSwallowing();
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::FocusOut && checks.contains(static_cast<QWidget *>(watched)))
        focusLeaving(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
    return false;
}

void FieldChecks::stopSwallowing()
{
    if (swallowClickOn && !checks.contains(swallowClickOn))
        swallowClickOn->removeEventFilter(this);
    swallowClickOn = nullptr;
    swallowedPress = false;
}

// Runs while the focus is changing: the application already names the new
// focus widget, which has not received its focus yet. Putting the focus back
// here means the other control is never shown focused.
void FieldChecks::focusLeaving(QWidget *field, int reason)
{
    // A field hidden with its tab page (a change of tab, by click, key or
    // program) or its window is not being left for another control.
    if (suspended || running || !field->isVisible())
        return;
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    QWidget *target = QApplication::focusWidget();
    if (!target || target == field || field->isAncestorOf(target) || target->window() != field->window()
        || isExempt(target))
        return;

    if (!runCheck(field) && reason == Qt::MouseFocusReason && target != swallowClickOn) {
        stopSwallowing();
        swallowClickOn = target;
        if (!checks.contains(target))
            target->installEventFilter(this);
    }
}

// The field's check; a refusal puts the focus back in the field.
bool FieldChecks::runCheck(QWidget *field)
{
    running = true;  // the check's own message box and the focus coming back run no checks
    bool accepted = false;
    try {
        accepted = checks.value(field)();
    } catch (const AppError &e) {
        // An error must not cross Qt's event handling: it is shown, and the
        // field keeps the focus as on a refusal.
        MsgBox(e.description());
    }
    if (!accepted)
        field->setFocus(Qt::OtherFocusReason);
    running = false;
    return accepted;
}

bool FieldChecks::settleFocusedField()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *owner = qobject_cast<FieldChecks *>(w->property(OwnerProperty).value<QObject *>()))
            return owner->suspended || owner->running || !owner->checks.contains(w) || owner->runCheck(w);
    return true;
}

}  // namespace inv
