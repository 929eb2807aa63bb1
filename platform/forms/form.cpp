#include "platform/forms/form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QTimer>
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
        area->viewport()->installEventFilter(this);
        for (QMdiSubWindow *sub : area->subWindowList())
            sub->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == area->viewport()) {
            // A window made with the area as its parent has its type only
            // once polished.
            if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
                if (auto *sub = qobject_cast<QMdiSubWindow *>(static_cast<QChildEvent *>(event)->child()))
                    sub->installEventFilter(this);
        } else if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            // Ctrl+F4 from anywhere inside a child window closes it. Taken
            // before the shortcuts, where the window's own menu names the key
            // as well and would make it ambiguous.
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->keyCombination() != QKeyCombination(Qt::ControlModifier, Qt::Key_F4))
                return false;
            if (event->type() == QEvent::KeyPress && static_cast<QWidget *>(watched)->isEnabled())
                static_cast<QWidget *>(watched)->close();
            event->accept();
            return true;
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            // After the area's own handling of the closing window.
            QTimer::singleShot(0, this, [this] { activateNext(); });
        }
        return false;
    }

private:
    void activateNext()
    {
        const QMdiSubWindow *active = area->activeSubWindow();
        if (active && active->isVisible() && active->isEnabled())
            return;
        const QList<QMdiSubWindow *> used = area->subWindowList(QMdiArea::ActivationHistoryOrder);
        for (auto it = used.crbegin(); it != used.crend(); ++it)
            if ((*it)->isVisible() && (*it)->isEnabled()) {
                area->setActiveSubWindow(*it);
                return;
            }
    }
    QMdiArea *area;
};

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

void Form::ensureLoaded()
{
    if (loaded)
        return;
    // A load that fails (throws) leaves the screen unloaded: the next
    // opening runs it again instead of showing an unfilled screen.
    Load();
    loaded = true;
}

QMdiSubWindow *Form::subWindow() const { return qobject_cast<QMdiSubWindow *>(parentWidget()); }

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

int showForm(Form *form, ShowAs how, bool focus)
{
    switch (how) {
    case ShowAs::Child: {
        QMdiArea *area = childWindowHost();
        QMdiSubWindow *sub = form->subWindow();
        const bool firstShow = !sub && area;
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
            area->addSubWindow(sub);
        }
        if (!sub) {  // no main window: a separate window instead
            form->show();
            return 0;
        }
        // A caller may have changed the caption or icon of an open window.
        sub->setWindowTitle(form->windowTitle());
        sub->setWindowIcon(form->windowIcon());
        form->show();
        sub->show();
        if (firstShow && wanted.isValid())  // the frame around the screen, added once shown
            sub->resize(wanted + (sub->size() - form->size()));
        if (firstShow && fixedSize(form))
            sub->setFixedSize(sub->size());
        sub->raise();
        if (focus && sub->isEnabled()) {
            area->setActiveSubWindow(sub);
            form->setFocus();
        }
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
        return form->exec();
    }
    }
    return 0;
}

}  // namespace inv
