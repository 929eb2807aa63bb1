#include "platform/kit/keyrules.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <utility>

namespace inv {

namespace {
const char *WatchedMark = "invKeyRulesWatched";
const char *EnterHookName = "invEnterHook";

bool isMultiLine(QObject *o) { return qobject_cast<QPlainTextEdit *>(o) || qobject_cast<QTextEdit *>(o); }

// The multi-line box `o` is, or whose viewport it is.
QWidget *multiLineBox(QObject *o)
{
    if (isMultiLine(o))
        return static_cast<QWidget *>(o);
    auto *parent = o ? o->parent() : nullptr;
    if (isMultiLine(parent) && static_cast<QAbstractScrollArea *>(parent)->viewport() == o)
        return static_cast<QWidget *>(parent);
    return nullptr;
}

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

KeyRules::Insertion KeyRules::insertion(const QString &before, const QString &after, int cursor)
{
    const qsizetype shorter = std::min(before.size(), after.size());
    // An insertion ends at the cursor: the text after it is the unchanged
    // tail, so that "a" typed before "ab" is the first "a", not the second.
    const qsizetype tailRoom = std::min(shorter, after.size() - std::clamp<qsizetype>(cursor, 0, after.size()));
    qsizetype tail = 0;
    while (tail < tailRoom && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    qsizetype head = 0;
    while (head < shorter - tail && before.at(head) == after.at(head))
        ++head;
    return {int(head), int(after.size() - tail - head)};
}

// A line edit's every change by the user (typing, paste, drop, the context
// menu) arrives as textEdited; changes made by code do not. The rules apply
// to the part the user put in, found against the text the box held before:
// what was there (loaded with its apostrophes and lower case) stays.
void KeyRules::watchLineEdit(QWidget *w)
{
    auto *combo = qobject_cast<QComboBox *>(w);
    auto *edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(w);
    if (!edit || edit->property(WatchedMark).toBool())
        return;
    edit->setProperty(WatchedMark, true);
    auto before = std::make_shared<QString>(edit->text());
    // Read from the box: a fix made inside textEdited is followed by the
    // edit's own textChanged, which still carries the text as the user left it.
    connect(edit, &QLineEdit::textChanged, this, [before, edit] { *before = edit->text(); });
    QPointer<KeyRules> self(this);
    connect(edit, &QLineEdit::textEdited, this, [self, edit, before](const QString &text) {
        const QString was = std::exchange(*before, text);
        // An undo (which leaves a redo) brings back text that was there.
        if (!self || !self->inScope(edit) || edit->isRedoAvailable())
            return;
        const int cursor = edit->cursorPosition();
        const auto [at, length] = insertion(was, text, cursor);
        const QString put = text.mid(at, length);
        const QString fixed = applied(put, self->rules);
        if (fixed == put)
            return;
        const int end = at + length;
        const int moved = cursor <= at    ? cursor
                          : cursor >= end ? cursor - length + int(fixed.size())
                                          : at + int(applied(put.left(cursor - at), self->rules).size());
        edit->setText(text.left(at) + fixed + text.mid(end));
        edit->setCursorPosition(moved);
    });
}

bool KeyRules::insertInto(QWidget *w, const QString &text)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        plain->insertPlainText(applied(text, rules));
    else if (auto *rich = qobject_cast<QTextEdit *>(w))
        rich->insertPlainText(applied(text, rules));
    else
        return false;  // line edits are put right through textEdited
    return true;
}

// A multi-line box tells nothing of what the user put in: its ways in other
// than keys are taken here and given what the rules let in, at the place the
// box itself would put it. A drag inside the box moves the box's own text.
bool KeyRules::multiLineInput(QWidget *box, QObject *watched, QEvent *event)
{
    if (box->property("readOnly").toBool())
        return false;
    auto *plain = qobject_cast<QPlainTextEdit *>(box);
    auto *rich = qobject_cast<QTextEdit *>(box);
    QWidget *viewport = static_cast<QAbstractScrollArea *>(box)->viewport();
    switch (event->type()) {
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QMimeData *data = drop->mimeData();
        if (!data->hasText() || drop->source() == box || drop->source() == viewport)
            return false;
        QMimeData fixed;
        fixed.setText(applied(data->text(), rules));
        if (fixed.text() == data->text())
            return false;
        QDropEvent put(drop->position(), drop->possibleActions(), &fixed, drop->buttons(), drop->modifiers());
        QApplication::sendEvent(watched, &put);
        drop->setDropAction(put.dropAction());
        drop->setAccepted(put.isAccepted());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The X11 selection's paste by the middle button.
        auto *click = static_cast<QMouseEvent *>(event);
        if (click->button() != Qt::MiddleButton || watched != viewport
            || !QApplication::clipboard()->supportsSelection())
            return false;
        const QPoint at = click->position().toPoint();
        if (plain)
            plain->setTextCursor(plain->cursorForPosition(at));
        else
            rich->setTextCursor(rich->cursorForPosition(at));
        insertInto(box, QApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    case QEvent::ContextMenu: {
        auto *request = static_cast<QContextMenuEvent *>(event);
        const QPoint at = watched == viewport ? request->pos() : viewport->mapFrom(box, request->pos());
        QMenu *menu = plain ? plain->createStandardContextMenu(at) : rich->createStandardContextMenu(at);
        if (QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
            disconnect(paste, &QAction::triggered, nullptr, nullptr);
            connect(paste, &QAction::triggered, box, [this, box] {
                insertInto(box, QApplication::clipboard()->text());
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(request->globalPos());
        return true;
    }
    default: return false;
    }
}

bool KeyRules::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Drop || type == QEvent::MouseButtonRelease || type == QEvent::ContextMenu)
        if (QWidget *box = multiLineBox(watched); box && inScope(box) && multiLineInput(box, watched, event))
            return true;
    // A box can take a drop before it ever had the focus.
    if ((type == QEvent::FocusIn || type == QEvent::DragEnter) && inScope(watched))
        watchLineEdit(static_cast<QWidget *>(watched));
    if (type == QEvent::FocusIn && inScope(watched)) {
        // Tab leaves a multi-line box as it leaves any field: typed into
        // one, it would hold the focus there for good.
        if (auto *plain = qobject_cast<QPlainTextEdit *>(watched))
            plain->setTabChangesFocus(true);
        else if (auto *rich = qobject_cast<QTextEdit *>(watched))
            rich->setTabChangesFocus(true);
    }
    // A key the focus widget ignores travels on to its parents: only its
    // first delivery counts.
    if (type != QEvent::KeyPress || watched != QApplication::focusWidget())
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
        return insertInto(w, QApplication::clipboard()->text());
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
