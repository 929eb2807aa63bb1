#include "platform/kit/menubarkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>

namespace inv {

namespace {

// The menu bar's own keyboard mode (Alt alone opens it, Enter opens the
// highlighted menu) follows its style's hint, which only some platforms'
// styles give: the bar asks this one, the application's style otherwise.
class MenuBarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returned) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// F10 does what an Alt pressed and released alone does: the bar watches its
// window for that, so F10 is handed to it as such.
class F10Key : public QObject {
public:
    explicit F10Key(QMenuBar *bar) : QObject(bar), bar(bar) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::NoModifier || !w || !bar || !bar->isVisible()
            || w->window() != bar->window() || w == bar || QApplication::activeModalWidget()
            || QApplication::activePopupWidget())
            return false;
        key->accept();
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            tapAlt();
        return true;
    }

private:
    void tapAlt()
    {
        QWidget *window = bar->window();
        // A modifier key's event tells its own modifier turned over (held
        // once it is down): made with none, Alt going down reads as held.
        QKeyEvent down(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(window, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(window, &up);
    }

    QPointer<QMenuBar> bar;
};

}  // namespace

void giveMenuBarItsKeys(QMenuBar *bar)
{
    auto *style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    new F10Key(bar);
}

}  // namespace inv
