#include "platform/kit/keyrules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace inv {

namespace {
const char *WatchedMark = "invKeyRulesWatched";
const char *EnterHookName = "invEnterHook";

bool isMultiLine(QObject *o) { return qobject_cast<QPlainTextEdit *>(o) || qobject_cast<QTextEdit *>(o); }

bool isCommandButton(QObject *o) { return qobject_cast<QPushButton *>(o) || qobject_cast<QToolButton *>(o); }

// The "..." beside a box opens the box's pick list: Tab stops there, but it
// is no field for Enter to stop on.
bool isLookupButton(QWidget *w)
{
    return isCommandButton(w) && static_cast<QAbstractButton *>(w)->text() == QLatin1String("...");
}

// Enter's move: Tab from the control to the next field. A date box takes
// Tab section by section, so it is sent from its last section, which leaves
// the box. The window's "..." buttons take no focus meanwhile, so the field
// is left straight for the next one and its check runs against that one.
void moveToNextField(QWidget *w)
{
    QList<QPair<QPointer<QAbstractButton>, Qt::FocusPolicy>> passed;
    for (QAbstractButton *b : w->window()->findChildren<QAbstractButton *>())
        if (b != w && isLookupButton(b) && b->focusPolicy() != Qt::NoFocus) {
            passed.append({b, b->focusPolicy()});
            b->setFocusPolicy(Qt::NoFocus);
        }
    if (auto *date = qobject_cast<QDateTimeEdit *>(w))
        date->setCurrentSectionIndex(date->sectionCount() - 1);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(w, &tab);
    for (const auto &[button, policy] : passed)
        if (button)
            button->setFocusPolicy(policy);
}

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// A control's own Enter handler (onEnter). The rules, which see the key
// first, run it before moving on; without them it runs as the key arrives.
class EnterHook : public QObject {
public:
    EnterHook(QWidget *control, std::function<void()> handler) : QObject(control), handler(std::move(handler))
    {
        setObjectName(QLatin1String(EnterHookName));
        control->installEventFilter(this);
    }
    void run() { handler(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event)))
            run();
        return false;
    }

private:
    std::function<void()> handler;
};

void runEnterHook(QWidget *control)
{
    if (auto *hook = control->findChild<QObject *>(QLatin1String(EnterHookName), Qt::FindDirectChildrenOnly))
        static_cast<EnterHook *>(hook)->run();
}
}  // namespace

KeyRules::KeyRules(QWidget *scope, Rules rules) : QObject(scope), scope(scope), rules(rules)
{
    // Key events go to the focused widget, not to its screen: the rules see
    // them on their way through the application.
    qApp->installEventFilter(this);
}

QString KeyRules::applied(const QString &text, Rules rules)
{
    QString t = text;
    if (rules & NoApostrophe)
        t.remove(QLatin1Char('\''));
    return rules & UpperCase ? t.toUpper() : t;
}

bool KeyRules::inScope(QObject *watched) const
{
    auto *w = qobject_cast<QWidget *>(watched);
    return enabled && scope && w && (w == scope || scope->isAncestorOf(w)) && !isExempt(w);
}

void KeyRules::pressOnEnter(QWidget *control, QAbstractButton *button) { enterButtons.append({control, button}); }

QAbstractButton *KeyRules::enterButton(QWidget *w) const
{
    if (!enabled || !scope || !scope->isAncestorOf(w))
        return nullptr;
    for (const auto &[control, button] : enterButtons)
        if (control && button && (control == w || control->isAncestorOf(w)))
            return button;
    return nullptr;
}

bool KeyRules::isExempt(QObject *watched) const
{
    auto *w = static_cast<QWidget *>(watched);
    for (const QPointer<QWidget> &e : exempts)
        if (e && (e == w || e->isAncestorOf(w)))
            return true;
    return false;
}

// A line edit's every change by the user (typing, paste, drop, the context
// menu) arrives as textEdited; changes made by code do not.
void KeyRules::watchLineEdit(QWidget *w)
{
    auto *combo = qobject_cast<QComboBox *>(w);
    auto *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(w);
    if (!edit || edit->property(WatchedMark).toBool())
        return;
    edit->setProperty(WatchedMark, true);
    QPointer<KeyRules> self(this);
    connect(edit, &QLineEdit::textEdited, this, [self, edit](const QString &text) {
        if (!self || !self->inScope(edit))
            return;
        const QString fixed = applied(text, self->rules);
        if (fixed == text)
            return;
        const int dropped = self->rules & NoApostrophe ? text.left(edit->cursorPosition()).count(QLatin1Char('\'')) : 0;
        const int cursor = edit->cursorPosition() - dropped;
        edit->setText(fixed);
        edit->setCursorPosition(cursor);
    });
}

bool KeyRules::pasteInto(QWidget *w)
{
    const QString text = applied(QApplication::clipboard()->text(), rules);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->insertPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        rich->insertPlainText(text);
    else
        return false;  // line edits are put right through textEdited
    return true;
}

bool KeyRules::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && inScope(watched)) {
        watchLineEdit(static_cast<QWidget *>(watched));
        // Tab leaves a multi-line box as it leaves any field: typed into
        // one, it would hold the focus there for good.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
            plain->setTabChangesFocus(true);
        else if (auto *rich = qobject_cast<QTextEdit *>(watched))
            rich->setTabChangesFocus(true);
    }
    // A key the focus widget ignores travels on to its parents: only its
    // first delivery counts.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *w = static_cast<QWidget *>(watched);
    if (QAbstractButton *button = enterButton(w); button && isEnter(key)) {
        if (button->isEnabled())
            button->click();
        return true;
    }
    if (!inScope(watched))
        return false;
    // Command buttons take their keys as typed, but Enter presses the one
    // that has the focus (a button that is not the window's default would
    // let it pass); check boxes and option buttons follow the rules like
    // any field.
    if (!onButtons && isCommandButton(watched)) {
        if (!(rules & EnterMovesOn) || !isEnter(key))
            return false;
        static_cast<QAbstractButton *>(watched)->click();
        return true;
    }
    if (key->matches(QKeySequence::Paste))
        return pasteInto(w);
    if ((rules & EnterMovesOn) && isEnter(key) && !isMultiLine(watched)) {
        runEnterHook(w);
        // A handler that chose where the focus goes (a pick list that puts
        // it in the next box) has already moved on. The window's own focus
        // child is asked: after a modal list the window may not be active yet.
        if (w->window()->focusWidget() != w)
            return true;
        moveToNextField(w);
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QString fixed = applied(text, rules);
    if (fixed == text)
        return false;
    if (!fixed.isEmpty()) {
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), fixed, key->isAutoRepeat(), key->count());
        QApplication::sendEvent(w, &upper);
    }
    return true;
}

namespace {
class KeyPressHook : public QObject {
public:
    KeyPressHook(QWidget *control, std::function<int(int)> handler) : QObject(control), handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().size() != 1 || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const int code = key->text().at(0).unicode();
        const int kept = handler(code);
        if (kept == code)
            return false;
        if (kept != 0) {
            const QString typed{QChar(char16_t(kept))};
            QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), typed, key->isAutoRepeat());
            watched->removeEventFilter(this);  // the replacement is not handled again
            QApplication::sendEvent(watched, &replaced);
            watched->installEventFilter(this);
        }
        return true;
    }

private:
    std::function<int(int)> handler;
};
}  // namespace

void onKeyPress(QWidget *control, std::function<int(int keyAscii)> handler)
{
    new KeyPressHook(control, std::move(handler));
}

void onEnter(QWidget *control, std::function<void()> handler) { new EnterHook(control, std::move(handler)); }

}  // namespace inv
