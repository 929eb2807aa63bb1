#include "platform/forms/form.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace inv {

int twipsToShow(const QAbstractItemView *view, const QString &sample)
{
    // As the views measure an item: the text between two margins, and a
    // pixel each for the grid line and the text's rounding.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return (view->fontMetrics().horizontalAdvance(sample) + 2 * margin + 2) * 15;
}

namespace {
using InstanceKey = std::pair<QString, QString>;  // screen name, role
struct Registry {
    QHash<QString, FormFactory> factories;
    QHash<InstanceKey, QPointer<Form>> instances;
};
Registry &registry()
{
    static Registry r;
    return r;
}
QPointer<QMdiArea> &host()
{
    static QPointer<QMdiArea> area;
    return area;
}

bool fixedSize(const QWidget *form) { return form->minimumSize() == form->maximumSize(); }

// The first control inside `area` (a screen, a frame) that Tab would reach.
// Shown is judged within the area: the window around it may still be on its
// way to the screen.
QWidget *firstControlIn(QWidget *area)
{
    for (QWidget *w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain())
        if (area->isAncestorOf(w) && w->isVisibleTo(area) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

// The child windows' keyboard and activation habits of a multi-document
// program. A disabled child window (the background) is never made active
// and never closed by the key.
class ChildWindowHabits : public QObject {
public:
    explicit ChildWindowHabits(QMdiArea *area) : QObject(area), area(area)
    {
        // A maximised window (a report viewer) that closes or loses the
        // activation does not pass its state on to the next one.
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
        // The keys where they are typed, before the focused field and the
        // main window's shortcuts see them; the child windows closing.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
            return childWindowKey(watched, static_cast<QKeyEvent *>(event));
        case QEvent::Close:
        case QEvent::Hide:
            if (auto *sub = qobject_cast<QMdiSubWindow *>(watched); sub && sub->mdiArea() == area && !event->spontaneous())
                closing(sub);
            return false;
        default:
            return false;
        }
    }

private:
    // The keys a child window takes before the main window's menus, which
    // name them as well and would make them ambiguous.
    bool childWindowKey(QObject *receiver, QKeyEvent *key)
    {
        QMdiSubWindow *sub = childWindowOf(receiver);
        if (!sub)
            return false;
        if (key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_F4)) {
            // Ctrl+F4 from anywhere inside a child window closes it.
            if (key->type() == QEvent::KeyPress && sub->isEnabled())
                sub->close();
        } else if (const std::function<void()> press = accessKeyOf(sub, key)) {
            // The window's own access key (Alt+R for "&Refresh", a frame's
            // "&Report") comes before the menu bar's ("&Reports"), and a text
            // box does not type the letter. Alt alone still opens the menu bar.
            if (key->type() == QEvent::KeyPress)
                press();
        } else {
            return false;
        }
        key->accept();
        return true;
    }
    QMdiSubWindow *childWindowOf(QObject *receiver) const
    {
        for (auto *w = qobject_cast<QWidget *>(receiver); w; w = w->parentWidget()) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
                return sub->mdiArea() == area ? sub : nullptr;
            if (w->isWindow())
                break;
        }
        return nullptr;
    }
    // What the key typed with Alt does in the child window. The shown,
    // enabled controls whose captions mark it as their access key: a
    // button (pressed), a label's box, a frame's first control (they take
    // the focus) and a tab (chosen). Where one control has the key it acts;
    // where several share it (a design's "&Cancel" beside its frame's
    // "&Close") the key only moves the focus from one to the next, as Qt
    // does with an ambiguous shortcut, so that a letter typed by habit
    // closes nothing and drops no typing. Empty when no control has it.
    static std::function<void()> accessKeyOf(QMdiSubWindow *sub, const QKeyEvent *key)
    {
        if (key->modifiers() != Qt::AltModifier)
            return {};
        const QKeySequence typed(key->keyCombination());
        const auto marks = [&typed](const QString &caption) { return QKeySequence::mnemonic(caption) == typed; };
        const auto usable = [](const QWidget *w) { return w->isVisible() && w->isEnabled(); };
        struct Owner {
            QWidget *focus;               // where the focus goes
            std::function<void()> act;    // what the key does when the control is its only owner
        };
        QList<Owner> owners;
        for (QAbstractButton *button : sub->findChildren<QAbstractButton *>())
            if (usable(button) && marks(button->text()))
                owners.append({button, [button] { button->animateClick(); }});
        for (QLabel *label : sub->findChildren<QLabel *>())
            if (usable(label) && label->buddy() && usable(label->buddy()) && marks(label->text()))
                owners.append({label->buddy(), [box = label->buddy()] { box->setFocus(Qt::ShortcutFocusReason); }});
        for (QGroupBox *frame : sub->findChildren<QGroupBox *>())
            if (usable(frame) && marks(frame->title()))
                if (QWidget *first = firstControlIn(frame))
                    owners.append({first, [first] { first->setFocus(Qt::ShortcutFocusReason); }});
        for (QTabBar *tabs : sub->findChildren<QTabBar *>())
            if (usable(tabs))
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabEnabled(i) && marks(tabs->tabText(i)))
                        owners.append({tabs, [tabs, i] { tabs->setCurrentIndex(i); }});
        if (owners.size() == 1)
            return owners.first().act;
        if (owners.isEmpty())
            return {};
        QList<QWidget *> stops;
        for (const Owner &o : owners)
            stops.append(o.focus);
        return [stops] {
            const qsizetype at = stops.indexOf(QApplication::focusWidget());
            stops.at((at + 1) % stops.size())->setFocus(Qt::ShortcutFocusReason);
        };
    }

    // A child window closing (closed, or hidden with its screen): the one
    // used before it becomes active, once the area has done its own
    // handling, which takes another one when the closing window is deleted.
    // Taken when the closing starts, before the area changes the order.
    void closing(QMdiSubWindow *sub)
    {
        if (sub == closingNow)
            return;  // closed, and now hidden
        closingNow = sub;
        const bool wasActive = area->activeSubWindow() == sub;
        QTimer::singleShot(0, this, [this, sub = QPointer<QMdiSubWindow>(sub), wasActive,
                                     before = QPointer<QMdiSubWindow>(usedBefore(sub)), open = openWindows()] {
            closingNow = nullptr;
            if (sub && sub->isVisible())
                return;  // it refused to close
            // A window opened meanwhile keeps the activation.
            const QMdiSubWindow *active = area->activeSubWindow();
            const bool activeUsable = active && active->isVisible() && active->isEnabled();
            if (activeUsable && !open.contains(active))
                return;
            QMdiSubWindow *next = wasActive && before && before->isVisible() && before->isEnabled() ? before.data() : nullptr;
            if (!next && !activeUsable)
                next = usedBefore(nullptr);
            if (next && next != active)
                area->setActiveSubWindow(next);
        });
    }
    // The last window used, other than `other`, that can be active.
    QMdiSubWindow *usedBefore(const QMdiSubWindow *other) const
    {
        const QList<QMdiSubWindow *> used = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = used.crbegin(); it != used.crend(); ++it)
            if (*it != other && (*it)->isVisible() && (*it)->isEnabled())
                return *it;
        return nullptr;
    }
    QList<const QMdiSubWindow *> openWindows() const
    {
        QList<const QMdiSubWindow *> open;
        for (const QMdiSubWindow *sub : area->subWindowList())
            if (sub->isVisible())
                open << sub;
        return open;
    }

    QMdiArea *area;
    QPointer<QMdiSubWindow> closingNow;
};

// The keys go to the first control Tab reaches, or, in a window that was
// open already, to the one the user left: the screen itself takes no typing.
void focusFirstControl(Form *form, bool alreadyOpen)
{
    QWidget *last = form->focusWidget();
    if (alreadyOpen && last && last != form && last->isVisibleTo(form) && last->isEnabled()) {
        last->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    if (QWidget *first = form->firstFocus())
        first->setFocus(Qt::TabFocusReason);
    else
        form->setFocus();
}

void endInstance(Form *form)
{
    if (!form)
        return;
    if (QMdiSubWindow *sub = form->subWindow())
        delete sub;  // takes the screen with it
    else
        delete form;
}
}  // namespace

Form::Form(QWidget *parent) : QDialog(parent) {}

QWidget *Form::firstFocus() { return firstControlIn(this); }

void Form::ensureLoaded()
{
    if (loaded)
        return;
    // Each opening puts the keys where the first did (or where its Load
    // puts them), not in the control they were left in last time (the last
    // cell of a grid emptied since).
    if (QWidget *last = focusWidget())
        last->clearFocus();
    // A load that fails (throws) leaves the screen unloaded: the next
    // opening runs it again instead of showing an unfilled screen.
    Load();
    loaded = true;
}

QMdiSubWindow *Form::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

bool Form::event(QEvent *event)
{
    // A child window hears its main window's activation too; its own is
    // the child window's (watchChildWindow).
    if (event->type() == QEvent::WindowActivate && isWindow())
        Activate();
    return QDialog::event(event);
}

void Form::watchChildWindow(QMdiSubWindow *sub)
{
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this, sub](Qt::WindowStates was, Qt::WindowStates now) {
        // The activation a showing brings counts with the showing.
        if (!was.testFlag(Qt::WindowActive) && now.testFlag(Qt::WindowActive) && !showingAsChild) {
            // The child window gives the keys back to the control they left;
            // one disabled meanwhile (Post, its document posted) takes none.
            if (!sub->isAncestorOf(QApplication::focusWidget()))
                focusFirstControl(this, true);
            Activate();
        }
    });
}

void Form::done(int result)
{
    QDialog::done(result);
    // Escape or a screen's own close hides the screen; its child window goes with it.
    if (QMdiSubWindow *sub = subWindow())
        sub->hide();
    unload();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    if (!escapeCloses && event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::unload()
{
    if (!loaded)
        return;
    loaded = false;
    emit unloaded();
}

void setChildWindowHost(QMdiArea *area)
{
    host() = area;
    if (area && !area->property("invChildWindowHabits").toBool()) {
        area->setProperty("invChildWindowHabits", true);
        new ChildWindowHabits(area);
    }
}
QMdiArea *childWindowHost() { return host(); }

void registerForm(const QString &name, FormFactory factory)
{
    Registry &r = registry();
    for (auto it = r.instances.begin(); it != r.instances.end();) {
        if (it.key().first == name) {
            endInstance(it.value());
            it = r.instances.erase(it);
        } else {
            ++it;
        }
    }
    r.factories.insert(name, std::move(factory));
}

bool formExists(const QString &name) { return bool(registry().factories.value(name)); }

Form *form(const QString &name, const QString &role)
{
    Registry &r = registry();
    const InstanceKey key{name, role};
    QPointer<Form> &instance = r.instances[key];
    if (!instance) {
        const auto factory = r.factories.constFind(name);
        if (factory == r.factories.constEnd() || !*factory) {
            r.instances.remove(key);
            return nullptr;
        }
        instance = (*factory)();
        instance->setObjectName(name);
    }
    return instance;
}

void releaseForms()
{
    Registry &r = registry();
    const auto instances = r.instances;
    r.instances.clear();
    for (const QPointer<Form> &f : instances)
        endInstance(f);
}

namespace {

// A child window opens whole inside the area: one the area's cascade put
// past its right or bottom edge (opened over another) moves back in, along
// each side it fits in; one larger than the area keeps its own place.
// A fixed window wider than the room from its left edge to the area's right
// one is narrowed to it, as far as its layout allows (its lists scroll
// instead), and given its own width back where the room allows again.
void fitWidth(QMdiSubWindow *sub, const QRect &room)
{
    QWidget *form = sub->widget();
    if (!form || !fixedSize(form))
        return;
    const char *const fullWidth = "invFullWidth";
    if (!sub->property(fullWidth).isValid())
        sub->setProperty(fullWidth, form->width());
    const int frame = sub->width() - form->width();
    const int fits = std::min(sub->property(fullWidth).toInt(), room.right() + 1 - std::max(sub->x(), room.left()) - frame);
    const int width = std::max(fits, form->minimumSizeHint().width());
    if (width == form->width())
        return;
    form->setFixedWidth(width);
    sub->setFixedSize(width + frame, sub->height());
}

void keepInside(QMdiSubWindow *sub, const QRect &room)
{
    fitWidth(sub, room);
    QRect g = sub->geometry();
    if (room.contains(g))
        return;
    if (g.width() <= room.width()) {
        g.moveRight(std::min(g.right(), room.right()));
        g.moveLeft(std::max(g.left(), room.left()));
    }
    if (g.height() <= room.height()) {
        g.moveBottom(std::min(g.bottom(), room.bottom()));
        g.moveTop(std::max(g.top(), room.top()));
    }
    sub->move(g.topLeft());
}

}  // namespace

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = window->screen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void nameControls(std::initializer_list<std::pair<QObject *, const char *>> controls)
{
    for (const auto &[control, name] : controls)
        control->setObjectName(QLatin1String(name));
}

void placeChildWindow(QMdiSubWindow *sub, const QPoint &place)
{
    sub->move(place);
    if (QMdiArea *area = sub->mdiArea())
        keepInside(sub, area->viewport()->rect());
}

void placeWindow(QWidget *window, const QPoint &place)
{
    auto *wait = new QTimer(window);
    wait->setInterval(20);
    auto triesLeft = std::make_shared<int>(10);
    QObject::connect(wait, &QTimer::timeout, window, [window, wait, place, triesLeft] {
        if (window->frameGeometry() == window->geometry() && --*triesLeft > 0)
            return;  // not framed yet
        window->move(place);
        wait->deleteLater();
    });
    wait->start();
}

// A dialog that closes together with a message over it (Escape, then "Yes")
// can leave the keys nowhere: the window manager is asked to hand them to the
// dialog just as the dialog goes. When the window that had them is gone, the
// window underneath takes them; while a shown window or a new dialog has
// them, nothing changes.
static void giveKeysBackAfter(QWidget *closed)
{
    QWidget *under = closed->parentWidget() ? closed->parentWidget()->window() : nullptr;
    if (!under || !under->isVisible() || QApplication::activeModalWidget())
        return;
    const QWidget *active = QApplication::activeWindow();
    if (!active || !active->isVisible())
        under->activateWindow();
}

int showForm(Form *form, ShowAs how, bool focus)
{
    switch (how) {
    case ShowAs::Child: {
        QMdiArea *area = childWindowHost();
        QMdiSubWindow *sub = form->subWindow();
        const bool firstShow = !sub && area;
        const bool alreadyOpen = sub && sub->isVisible();
        // A screen laid out by hand gives its size with resize(); one with a
        // layout gives its size hint.
        const QSize wanted = form->testAttribute(Qt::WA_Resized) ? form->size() : QSize();
        if (firstShow) {
            sub = new QMdiSubWindow;
            // Kept when closed, so the instance and its properties live on.
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            sub->setWindowFlags(Qt::SubWindow | (form->windowFlags() & Qt::FramelessWindowHint));
            // A fixed-size screen has a fixed border and no minimise or maximise button.
            if (fixedSize(form))
                sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
            sub->setWidget(form);
            sub->setWindowTitle(form->windowTitle());
            sub->setWindowIcon(form->windowIcon());
            sub->setEnabled(form->isEnabled());
            form->watchChildWindow(sub);
            area->addSubWindow(sub);
        }
        if (!sub) {  // no main window: a separate window instead
            form->show();
            return 0;
        }
        {
            // The showing counts as one activation, told once it is done.
            form->showingAsChild = true;
            const auto shown = qScopeGuard([form] { form->showingAsChild = false; });
            // A caller may have changed the caption or icon of an open window.
            sub->setWindowTitle(form->windowTitle());
            sub->setWindowIcon(form->windowIcon());
            form->show();
            sub->show();
            if (firstShow && wanted.isValid())  // the frame around the screen, added once shown
                sub->resize(wanted + (sub->size() - form->size()));
            if (firstShow && fixedSize(form))
                sub->setFixedSize(sub->size());
            if (!alreadyOpen)
                keepInside(sub, area->viewport()->rect());
            sub->raise();
            if (focus && sub->isEnabled()) {
                area->setActiveSubWindow(sub);
                focusFirstControl(form, alreadyOpen);
            }
        }
        form->Activate();
        return 0;
    }
    case ShowAs::Separate:
        form->show();
        form->raise();
        if (focus)
            form->activateWindow();
        return 0;
    case ShowAs::Modal: {
        if (!form->parentWidget() && childWindowHost())
            form->setParent(childWindowHost()->window(), form->windowFlags() | Qt::Dialog);
        // The keys start in the first control, unless the opening put them
        // elsewhere: not on the default button, which a dialog would choose.
        if (!form->focusWidget())
            if (QWidget *first = form->firstFocus())
                first->setFocus(Qt::TabFocusReason);
        const int result = form->exec();
        giveKeysBackAfter(form);
        return result;
    }
    }
    return 0;
}

}  // namespace inv
