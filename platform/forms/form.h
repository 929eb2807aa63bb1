#pragma once
// The screen base. Every screen is one instance for the whole run, made on its
// first use by name. Opening it follows one protocol: the caller sets its
// public properties, the screen runs its opening steps (Load) when it is not
// open yet, the caller's caption and control settings are applied after them,
// and the screen is shown as a child window of the main window, a separate
// window or a modal dialog. Closing a screen unloads it but keeps the
// instance, so its public properties keep their values for the next opening;
// the control the keys were left in is forgotten, so each opening puts them
// where the first did.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>

class QAbstractItemView;
class QMdiArea;
class QMdiSubWindow;

namespace inv {

enum class ShowAs { Child, Separate, Modal };

// Window sizes and places are given in twips: 15 twips to the pixel at 96 dpi.
constexpr int twips(int value) { return value / 15; }
// The column width in twips that shows `sample` whole in a cell of `view`
// (its font, cell margins and grid line), for a column whose given width
// would cut its values short in this font:
//   grid->setColWidth(5, std::max(1000, twipsToShow(grid, "00/00/0000")));
int twipsToShow(const QAbstractItemView *view, const QString &sample);

class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);

    bool isLoaded() const { return loaded; }
    // Runs the opening steps unless the screen is open already.
    void ensureLoaded();
    // The child window that holds the screen, when it is shown as one.
    QMdiSubWindow *subWindow() const;
    // The control that takes the keys when the window opens: the first one
    // Tab reaches, unless the screen names another (a list's rows).
    virtual QWidget *firstFocus();

signals:
    void unloaded();

protected:
    // The opening steps; they see the public properties the caller set. A
    // load that throws leaves the screen unloaded.
    virtual void Load() {}
    // The screen's window became the active one: each showing as a child
    // window (once, after the showing and the activation it brings), each
    // later activation of its child window among the others, and each
    // activation of its own window when it is one. A child window does not
    // count the main window's own activation: the active child window
    // stays the same.
    virtual void Activate() {}
    bool event(QEvent *event) override;
    void done(int result) override;
    // Escape closes a screen as it closes any dialog; a screen whose Escape
    // does nothing switches that off.
    void setEscapeCloses(bool on) { escapeCloses = on; }
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend int showForm(Form *form, ShowAs how, bool focus);
    void unload();
    void watchChildWindow(QMdiSubWindow *sub);
    bool loaded = false;
    bool escapeCloses = true;
    bool showingAsChild = false;
};

// The main window's area for child windows; set by the main window. Its
// child windows behave as in any multi-document program: Ctrl+F4 closes the
// active one, and when one closes the one used before it becomes active; the
// access keys of the focused child window's controls (a button's
// "&Refresh", a frame's "&Report", Alt+R) come before the menu bar's
// ("&Reports"); a letter two of its controls share (a "&Cancel" beside a
// "&Close") moves the focus between them and presses neither. A child
// window given the focus when shown has it in its `firstFocus()` (or the
// control it had when last used), not in the window itself. A child window
// opens in its own state (a maximised one does not maximise the next), whole
// inside the area (a fixed one wider than the area narrowed to it as far as
// its layout allows).
void setChildWindowHost(QMdiArea *area);
QMdiArea *childWindowHost();

using FormFactory = std::function<Form *()>;
// Makes a screen known by its name; a later registration of the same name
// replaces the earlier one and ends its instance; an empty factory removes it.
void registerForm(const QString &name, FormFactory factory);
bool formExists(const QString &name);
// The one instance of the screen, made on first use; nullptr for a screen
// that is not part of the program. A screen opened in several roles at once
// (the receiving list and the return list) names each role's instance; each
// instance lives for the whole run like the screen's only one.
Form *form(const QString &name, const QString &role = {});
// Ends every instance (the program's end, and between tests).
void releaseForms();

// Shows a screen whose opening steps have run; a child or separate window
// already shown is brought forward with its current caption and icon. A
// screen of fixed size (setFixedSize) gets a child window of fixed size
// without minimise and maximise buttons.
// Returns the dialog's result for a modal showing, else 0.
int showForm(Form *form, ShowAs how, bool focus = false);

// Puts a shown child window's corner at `place` in its area, whole inside
// the area: a fixed window wider than the room left is narrowed to it as far
// as its layout allows (its lists scroll instead) and gets its own width
// back when it is placed again with room for it.
void placeChildWindow(QMdiSubWindow *sub, const QPoint &place);

// Puts a shown top-level window's frame corner at `place` (pixels on the
// screen). The window manager adds the frame after the window is shown, so
// the move waits for it (a short while at most; without a frame the window
// itself goes there).
void placeWindow(QWidget *window, const QPoint &place);

// Centres a window on its screen (from its showEvent, once it has its size).
void centreOnScreen(QWidget *window);

// Gives a screen's controls their names, by which tools and tests find them:
//   inv::nameControls({{txtSearch, "txtSearch"}, {cmdOK, "cmdOK"}});
void nameControls(std::initializer_list<std::pair<QObject *, const char *>> controls);

// The whole opening protocol. `setProperties` runs before the opening steps,
// `applySettings` after them.
template <class T = Form>
int openForm(T *form, ShowAs how, const std::function<void(T &)> &setProperties = {},
             const std::function<void(T &)> &applySettings = {}, bool focus = false)
{
    if (!form)
        return 0;
    if (setProperties)
        setProperties(*form);
    form->ensureLoaded();
    if (applySettings)
        applySettings(*form);
    return showForm(form, how, focus);
}

struct FormRegistrar {
    FormRegistrar(const char *name, FormFactory factory) { registerForm(QString::fromLatin1(name), std::move(factory)); }
};

}  // namespace inv

// Registers a screen class under its own name, e.g. INV_REGISTER_FORM(frmStockCard).
#define INV_REGISTER_FORM(CLASS) \
    static const ::inv::FormRegistrar CLASS##_formRegistrar(#CLASS, []() -> ::inv::Form * { return new CLASS; })
