#include "platform/forms/form.h"

#include <QApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <memory>

namespace inv {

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
    loaded = true;
    Load();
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

void Form::unload()
{
    if (!loaded)
        return;
    loaded = false;
    emit unloaded();
}

void setChildWindowHost(QMdiArea *area) { host() = area; }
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
