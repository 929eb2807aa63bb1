#include "app/frmInvMain.h"

#include "app/fillers.h"
#include "app/frmTemp.h"
#include "app/mainmenu.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "app/toolbaricons.h"
#include "platform/kit/lockkeys.h"
#include "platform/kit/menubarkeys.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/report/printersetup.h"
#include "platform/waitcursor.h"

#include <QApplication>
#include <algorithm>
#include <iterator>
#include <QCloseEvent>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

using namespace modInventory;

// The child-window area: white, with the background picture centred on it.
class MdiClient : public QMdiArea {
public:
    using QMdiArea::QMdiArea;
    void setPicture(const QPixmap &pm)
    {
        picture = pm;
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(viewport());
        p.fillRect(event->rect(), Qt::white);
        if (!picture.isNull()) {
            QRect r(QPoint(), picture.size());
            r.moveCenter(viewport()->rect().center());
            p.drawPixmap(r.topLeft(), picture);
        }
    }

private:
    QPixmap picture;
};

// Num Lock and Insert as far as the keys pressed tell: the window system
// gives no portable way to read them. Caps Lock is read from the window
// system (inv::capsLockOn), never guessed from typed letters: the key rules
// turn typed letters upper case, Caps Lock or not.
class KeyState : public QObject {
public:
    bool num = false, insert = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // A key press travels up to each parent; count it once.
        if (key == last && key->timestamp() == lastTime)
            return false;
        last = key;
        lastTime = key->timestamp();
        if (key->isAutoRepeat())
            return false;
        switch (key->key()) {
        case Qt::Key_NumLock: num = !num; break;
        case Qt::Key_Insert:
            if (!(key->modifiers() & Qt::KeypadModifier) || !num)
                insert = !insert;
            break;
        default:
            if ((key->modifiers() & Qt::KeypadModifier) && key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
                num = true;
        }
        return false;
    }

private:
    const QEvent *last = nullptr;
    quint64 lastTime = 0;
};

// The menus' shortcuts (Ctrl+W "Withdrawal Posting", Ctrl+A "Adjust
// Physical Count", Ctrl+X "Exit", ...) belong to the menus wherever the
// focus is in the main window or one of its child windows: a text box would
// take Ctrl+A and Ctrl+X as its own (select all, cut) and a child window's
// frame Ctrl+W (close), so the keys are caught before either sees them. A
// disabled item's key does nothing. A modal dialog or an open popup keeps
// its keys, as the menus are out of reach then.
class MenuShortcuts : public QObject {
public:
    explicit MenuShortcuts(QMainWindow *main) : QObject(main), main(main) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        QAction *item = menuItemOf(watched, key);
        if (!item)
            return false;
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && item->isEnabled())
            item->trigger();
        key->accept();
        return true;
    }

private:
    QAction *menuItemOf(QObject *watched, const QKeyEvent *key) const
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != main || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return nullptr;
        if (!(key->modifiers() & Qt::ControlModifier))
            return nullptr;
        const QKeySequence typed(key->keyCombination());
        for (QAction *action : main->menuBar()->findChildren<QAction *>())
            if (!action->shortcut().isEmpty() && action->shortcut() == typed && action->isVisible())
                return action;
        return nullptr;
    }

    QMainWindow *main;
};

namespace {
// A failing step of the load is skipped; the load goes on without a message.
template <class Step>
void skipOnFailure(Step &&step)
{
    try {
        step();
    } catch (...) {
    }
}

QString signedInName() { return CurrentUser ? CurrentUser->Employeename : QString(); }

// The signed-in user's own department is the one that keeps the users'
// rights: the application's department code the component was given is the
// same for every user.
bool signedInAdministrator()
{
    return CurrentUser && CurrentUser->DepartmentID == QLatin1String(mainmenu::UserSettingsDepartment);
}

// Whether the signed-in user may run a menu item's command: the item and
// every menu above it need only rights the user holds ("User Settings"
// needs the administrators' department). The greyed item says why, so a
// refusal shows nothing.
bool signedInUserMayRun(const QString &item)
{
    if (item == QLatin1String("mnuUserSettings") && !signedInAdministrator())
        return false;
    const auto items = mainmenu::menuItems();
    auto at = std::find_if(items.begin(), items.end(), [&](const mainmenu::MenuItem &m) { return item == QLatin1String(m.name); });
    if (at == items.end())
        return true;
    int level = at->level + 1;
    for (auto it = std::make_reverse_iterator(at + 1); it != items.rend(); ++it) {
        if (it->level >= level)
            continue;  // a neighbour, not a menu above
        level = it->level;
        if (!Rights.allows(QString::fromLatin1(it->right)))
            return false;
        if (level == 0)
            break;
    }
    return true;
}

// A user-log line; without a signed-in user it fails like a lost connection.
void writeUserLog(const QString &text)
{
    if (!CurrentUser)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("frmInvMain"),
                            QStringLiteral("Operation is not allowed when the object is closed."));
    SaveUserLog(text);
}
}  // namespace

frmInvMain::frmInvMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmInvMain"));
    setWindowTitle(QStringLiteral("Inventory System"));
    setWindowState(Qt::WindowMaximized);
    ProgramFolder = QCoreApplication::applicationDirPath();

    mdi = new MdiClient(this);
    mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdi);
    inv::setChildWindowHost(mdi);

    buildMenus();
    buildToolBar();
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(PollInterval);
    connect(Timer1, &QTimer::timeout, this, &frmInvMain::Timer1_Timer);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(AlertInterval);
    connect(Timer2, &QTimer::timeout, this, &frmInvMain::Timer2_Timer);
}

frmInvMain::~frmInvMain() = default;

void frmInvMain::buildMenus()
{
    QList<QMenu *> parents;  // the open menu of each level
    const auto items = mainmenu::menuItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const mainmenu::MenuItem &item = items[i];
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromLatin1(item.caption);
        const bool hasItems = i + 1 < items.size() && items[i + 1].level > item.level;
        parents.resize(item.level);

        QAction *action = nullptr;
        if (item.level == 0 || hasItems) {
            QMenu *menu = item.level == 0 ? menuBar()->addMenu(caption) : parents.last()->addMenu(caption);
            menu->setObjectName(name);
            action = menu->menuAction();
            parents.append(menu);
        } else if (caption == QLatin1String("-")) {
            action = parents.last()->addSeparator();
        } else {
            action = parents.last()->addAction(caption);
            if (*item.shortcut)
                action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
            connect(action, &QAction::triggered, this, [this, name] { RunCommand(name); });
        }
        action->setObjectName(name);
        action->setVisible(item.shown);
        action->setEnabled(item.enabled);
    }

    new MenuShortcuts(this);
    inv::giveMenuBarItsKeys(menuBar());

    mnuWindow = findChild<QMenu *>(QStringLiteral("mnuWindow"));
    connect(mnuWindow, &QMenu::aboutToShow, this, &frmInvMain::fillWindowMenu);
}

// The child windows the user works in: shown, and not the background window
// (which takes no input).
QList<QMdiSubWindow *> frmInvMain::openChildren(QMdiArea::WindowOrder order) const
{
    QList<QMdiSubWindow *> open;
    for (QMdiSubWindow *sub : mdi->subWindowList(order))
        if (sub->isVisible() && sub->isEnabled())
            open.append(sub);
    return open;
}

void frmInvMain::fillWindowMenu()
{
    qDeleteAll(windowListActions);
    windowListActions.clear();
    const QList<QMdiSubWindow *> open = openChildren();
    if (open.isEmpty())
        return;
    windowListActions.append(mnuWindow->addSeparator());
    int number = 0;
    for (QMdiSubWindow *sub : open) {
        QAction *a = mnuWindow->addAction(QStringLiteral("&%1 %2").arg(++number).arg(sub->windowTitle()));
        a->setCheckable(true);
        a->setChecked(sub == mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub = QPointer<QMdiSubWindow>(sub)] {
            if (sub)
                mdi->setActiveSubWindow(sub);
        });
        windowListActions.append(a);
    }
}

// The Window menu's arrangements of the open child windows over the whole
// child-window area (the background window stays where it is; minimised
// windows stay minimised): overlapping, each one a title bar further down
// and right, the active one in front; or in strips one above the other
// (horizontal) or side by side (vertical), in the order the menu lists them.
// A window of fixed size keeps its size in its place.
void frmInvMain::arrangeChildren(Arrangement how)
{
    QList<QMdiSubWindow *> windows;
    for (QMdiSubWindow *sub : openChildren(how == Arrangement::Cascade ? QMdiArea::StackingOrder : QMdiArea::CreationOrder))
        if (!sub->isMinimized())
            windows.append(sub);
    if (windows.isEmpty())
        return;
    QMdiSubWindow *active = mdi->activeSubWindow();
    const QRect area = mdi->viewport()->rect();
    const int n = int(windows.size());
    const auto place = [](QMdiSubWindow *sub, const QRect &r) {
        if (sub->isMaximized())
            sub->showNormal();
        sub->setGeometry(QRect(r.topLeft(), r.size().expandedTo(sub->minimumSize()).boundedTo(sub->maximumSize())));
    };
    switch (how) {
    case Arrangement::Cascade: {
        const int step = windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) + 4;
        const QSize size(area.width() * 2 / 3, area.height() * 2 / 3);
        const int fits = std::max(1, std::min((area.width() - size.width()) / step, (area.height() - size.height()) / step) + 1);
        for (int i = 0; i < n; ++i) {
            const int offset = (i % fits) * step;
            place(windows[i], QRect(QPoint(offset, offset), size));
            windows[i]->raise();
        }
        break;
    }
    case Arrangement::TileHorizontal:
        for (int i = 0; i < n; ++i) {
            const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
            place(windows[i], QRect(0, top, area.width(), bottom - top));
        }
        break;
    case Arrangement::TileVertical:
        for (int i = 0; i < n; ++i) {
            const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
            place(windows[i], QRect(left, 0, right - left, area.height()));
        }
        break;
    }
    if (active)
        mdi->setActiveSubWindow(active);
}

void frmInvMain::buildToolBar()
{
    Toolbar1 = addToolBar(QString());
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(32, 32));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar1->toggleViewAction()->setVisible(false);
    setContextMenuPolicy(Qt::NoContextMenu);

    for (const mainmenu::ToolButton &button : mainmenu::toolButtons()) {
        const QString key = QString::fromLatin1(button.key);
        if (key.isEmpty()) {
            Toolbar1->addSeparator();
            continue;
        }
        QAction *a = Toolbar1->addAction(toolbarIcon(key), QString::fromLatin1(button.toolTip));
        a->setToolTip(QString::fromLatin1(button.toolTip));
        connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
        toolActions.insert(key, a);
    }
    Toolbar1->addSeparator();

    auto siteButton = [this](const char *name, const QString &caption, const QColor &colour) {
        auto *b = new QPushButton(caption);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        b->setStyleSheet(QStringLiteral("QPushButton { font-weight: bold; background-color: %1;"
                                        " border: 1px solid %2; border-radius: 3px; padding: 6px 12px; }")
                             .arg(colour.name(), colour.darker(140).name()));
        QAction *a = Toolbar1->addWidget(b);
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(false);
        return b;
    };
    // Light red and light orange.
    cmdForOrder = siteButton("cmdForOrder", QStringLiteral("For Order"), QColor(255, 192, 192));
    cmdExpiring = siteButton("cmdExpiring", QStringLiteral("Expiring Drugs"), QColor(255, 224, 192));
    connect(cmdForOrder, &QPushButton::clicked, this, &frmInvMain::cmdForOrder_Click);
    connect(cmdExpiring, &QPushButton::clicked, this, &frmInvMain::cmdExpiring_Click);

    fraPR = new QFrame;
    fraPR->setObjectName(QStringLiteral("fraPR"));
    fraPR->setFrameShape(QFrame::NoFrame);
    auto *layout = new QHBoxLayout(fraPR);
    layout->setContentsMargins(12, 0, 0, 0);
    lblMsg = new QLabel(QStringLiteral("Purchase Request detected..."));
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    QFont alertFont(QStringLiteral("Arial"));
    alertFont.setPointSizeF(15.75);
    lblMsg->setFont(alertFont);
    lblMsg->setStyleSheet(QStringLiteral("color: #ff0000;"));
    lblMsg->setVisible(false);
    layout->addWidget(lblMsg);
    Toolbar1->addWidget(fraPR);
}

void frmInvMain::buildStatusBar()
{
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 1; i <= 7; ++i) {
        auto *panel = new QLabel;
        panel->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        panel->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #c4c8cc; border-radius: 2px;"
                                            " padding: 1px 8px; margin: 1px 0; }"
                                            " QLabel:disabled { color: #a8adb2; }"));
        panels.append(panel);
        if (i <= 2)
            StatusBar1->addWidget(panel, i == 1 ? 3 : 1);  // the user's panel is the widest
        else
            StatusBar1->addPermanentWidget(panel);
    }
    panels[4]->setText(QStringLiteral("CAPS"));
    panels[5]->setText(QStringLiteral("NUM"));
    panels[6]->setText(QStringLiteral("INS"));
    for (int i = 4; i < 7; ++i)
        panels[i]->setAlignment(Qt::AlignCenter);

    keys = new KeyState;
    keys->setParent(this);
    qApp->installEventFilter(keys);

    statusTimer = new QTimer(this);
    statusTimer->setInterval(StatusInterval);
    connect(statusTimer, &QTimer::timeout, this, &frmInvMain::StatusBar1_Timer);
    statusTimer->start();
    StatusBar1_Timer();
}

void frmInvMain::StatusBar1_Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    panels[2]->setText(QLocale().toString(now.date(), QLocale::ShortFormat));
    panels[3]->setText(QLocale().toString(now.time(), QLocale::ShortFormat));
    // Without an answer from the window system (no X server) the key shows off.
    panels[4]->setEnabled(inv::capsLockOn().value_or(false));
    panels[5]->setEnabled(keys->num);
    panels[6]->setEnabled(keys->insert);
}

void frmInvMain::Load()
{
    AlertPosition = 1;
    AlertText = QStringLiteral("Purchase Request detected...");

    skipOnFailure([&] { writeUserLog(QStringLiteral("Login User : ") + signedInName()); });
    skipOnFailure([&] { LoadWorkstationSettings(); });
    skipOnFailure([&] { loadBackgroundPicture(); });
    skipOnFailure([&] {
        GetMenuRights();
        GetReportRights();
        // Started here only: a later change of the right neither starts nor stops it.
        if (Rights.isPOTransaction)
            Timer1->start();
    });
    skipOnFailure([&] { applyUserSettingsVisibility(); });
    skipOnFailure([&] { ApplySiteVariants(); });
    skipOnFailure([&] {
        panels[0]->setText(QStringLiteral("     ") + signedInName());
        panels[1]->setText(CurrentUser ? CurrentUser->ServerName() : QString());
    });
    skipOnFailure([&] {
        background_window = qobject_cast<frmTemp *>(inv::form(QStringLiteral("frmTemp")));
        inv::openForm<frmTemp>(background_window, inv::ShowAs::Child,
                               [this](frmTemp &f) { f.ProgramFolder = ProgramFolder; });
    });
}

void frmInvMain::loadBackgroundPicture()
{
    QPixmap picture;
    if (picture.load(QDir(ProgramFolder).filePath(QStringLiteral("Inventory.jpg"))))
        background = picture;
    mdi->setPicture(background);
}

void frmInvMain::applyRights(bool reportRights)
{
    const QStringList group = reportRights ? inv::UserRights::reportRightNames()
                                           : inv::UserRights::transactionRightNames();
    auto governed = [&](const char *right) { return *right && group.contains(QLatin1String(right)); };
    for (const mainmenu::MenuItem &item : mainmenu::menuItems())
        if (governed(item.right))
            menuAction(QString::fromLatin1(item.name))->setEnabled(Rights.allows(QString::fromLatin1(item.right)));
    for (const mainmenu::ToolButton &button : mainmenu::toolButtons()) {
        const mainmenu::MenuItem *item = mainmenu::findItem(QString::fromLatin1(button.item));
        if (item && governed(item->right))
            toolbarButton(QString::fromLatin1(button.key))->setEnabled(Rights.allows(QString::fromLatin1(item->right)));
    }
}

void frmInvMain::GetMenuRights() { applyRights(false); }
void frmInvMain::GetReportRights() { applyRights(true); }

void frmInvMain::applyUserSettingsVisibility()
{
    const bool administrator = signedInAdministrator();
    menuAction(QStringLiteral("mnuSep1001"))->setVisible(administrator);
    menuAction(QStringLiteral("mnuUserSettings"))->setVisible(administrator);
}

void frmInvMain::ApplySiteVariants()
{
    using mainmenu::SiteEffect;
    const SiteProfile &profile = site();
    auto apply = [&profile](QAction *action, const mainmenu::SiteRule &rule) {
        if (!rule.behaviour || !action)
            return;
        switch (profile.*rule.behaviour ? rule.withIt : rule.without) {
        case SiteEffect::Keep: break;
        case SiteEffect::Show: action->setVisible(true); break;
        case SiteEffect::Hide: action->setVisible(false); break;
        case SiteEffect::ShowAndEnable:
            action->setVisible(true);
            action->setEnabled(true);
            break;
        }
    };
    for (const mainmenu::MenuItem &item : mainmenu::menuItems())
        apply(menuAction(QString::fromLatin1(item.name)), item.site);
    for (const mainmenu::SiteWidget &widget : mainmenu::siteWidgets())
        apply(Toolbar1->findChild<QAction *>(QString::fromLatin1(widget.name)), widget.site);
}

void frmInvMain::RunCommand(const QString &item)
{
    using maincommands::Kind;
    static const QHash<QString, Arrangement> arrangements{
        {QStringLiteral("mnuWindowCascade"), Arrangement::Cascade},
        {QStringLiteral("mnuWindowTileHorizontal"), Arrangement::TileHorizontal},
        {QStringLiteral("mnuWindowTileVertical"), Arrangement::TileVertical}};
    if (const auto arrangement = arrangements.constFind(item); arrangement != arrangements.constEnd()) {
        arrangeChildren(*arrangement);
        return;
    }
    const maincommands::Command *command = maincommands::find(item, site());
    if (!command || !signedInUserMayRun(item))
        return;
    // A screen reports the failures of its own work; what reaches here (a
    // screen whose opening fails, a template that cannot be opened) is shown
    // once, with the pointer back to normal.
    try {
        switch (command->kind) {
        case Kind::Exit: close(); break;
        case Kind::PrinterSetup: mnuPageSetup_Click(); break;
        case Kind::UserSettings: mnuUserSettings_Click(); break;
        case Kind::Screen: OpenScreen(*command); break;
        case Kind::StockCardBalance: updateStockCardBalance(*command); break;
        case Kind::Report:
            runReport(command->report, {HospitalName, HospitalAddress}, true, command->caption);
            break;
        }
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

inv::Form *frmInvMain::OpenScreen(const maincommands::Command &command)
{
    inv::Form *screen = inv::form(command.screen, command.role);
    if (!screen) {
        const mainmenu::MenuItem *item = mainmenu::findItem(command.item);
        QString caption = item ? QString::fromLatin1(item->caption) : command.item;
        inv::MsgBox(maincommands::notAvailableText(caption.remove(QLatin1Char('&')).trimmed()), QMessageBox::Ok,
                    QMessageBox::Information);
        return nullptr;
    }
    auto setProperties = [&](inv::Form &f) {
        for (const maincommands::Property &p : command.properties)
            f.setProperty(p.name.toLatin1().constData(), maincommands::propertyValue(p.value));
        if (command.icon)
            f.setWindowIcon(imageListIcon(command.icon));
    };
    auto applySettings = [&](inv::Form &f) {
        if (!command.caption.isEmpty())
            f.setWindowTitle(command.caption);
        for (const maincommands::ControlSetting &setting : command.controls) {
            QWidget *control = f.findChild<QWidget *>(setting.control);
            if (!control) {
                qWarning("%s has no control %s", qPrintable(command.screen), qPrintable(setting.control));
                continue;
            }
            switch (setting.state) {
            case maincommands::ControlState::Shown: control->setVisible(true); break;
            case maincommands::ControlState::Hidden: control->setVisible(false); break;
            case maincommands::ControlState::Disabled: control->setEnabled(false); break;
            }
        }
    };
    inv::openForm<inv::Form>(screen, command.how, setProperties, applySettings, command.focus);
    // The place is given to the child window, which the first showing makes.
    if (command.position != QPoint(-1, -1) && screen->subWindow())
        inv::placeChildWindow(screen->subWindow(), {inv::twips(command.position.x()), inv::twips(command.position.y())});
    return screen;
}

void frmInvMain::runReport(const QString &path, const QVariantList &values, bool groupTree, const QString &title)
{
    inv::WaitCursor wait;
    OpenReport(QCoreApplication::applicationDirPath() + path, values);
    ShowReportViewer(groupTree, title);
}

void frmInvMain::updateStockCardBalance(const maincommands::Command &command)
{
    if (inv::MsgBox(QStringLiteral("This procedure may take some time.  Do you still wish to continue?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return;
    // The dialog keeps the times of its last update between openings: only
    // times this opening set tell that an update ran.
    inv::Form *known = inv::form(command.screen, command.role);
    const QVariant startBefore = known ? known->property("StartTime") : QVariant();
    inv::Form *dialog = OpenScreen(command);
    if (!dialog)
        return;
    const QDateTime start = dialog->property("StartTime").toDateTime();
    const QDateTime end = dialog->property("EndTime").toDateTime();
    // Left without an update, or stopped before its last item (the end of
    // an earlier run is older than this start).
    if (!start.isValid() || !end.isValid() || start == startBefore.toDateTime() || end < start)
        return;
    const QString elapsed = maincommands::elapsedText(start, end);
    inv::MsgBox(QStringLiteral("Stock card balance update has been completed (") + elapsed + QStringLiteral(")."),
                QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
}

void frmInvMain::Toolbar1_ButtonClick(const QString &key)
{
    for (const mainmenu::ToolButton &button : mainmenu::toolButtons())
        if (*button.key && key == QLatin1String(button.key)) {
            RunCommand(QString::fromLatin1(button.item));
            return;
        }
}

void frmInvMain::mnuUserSettings_Click()
{
    try {
        inv::Form *prompt = inv::form(QStringLiteral("frmPassword"));
        inv::openForm(prompt, inv::ShowAs::Modal);
        if (prompt && prompt->property("PasswordOK").toBool())
            inv::openForm(inv::form(QStringLiteral("frmUserSettings")), inv::ShowAs::Modal);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    // Whatever the prompt and the editor did, the menus show the rights the
    // database now holds.
    try {
        LoadUserRights();
        LoadReportRights();
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    GetMenuRights();
    GetReportRights();
}

void frmInvMain::mnuPageSetup_Click()
{
    // The printer and its paper; every report printed later in this run goes
    // there. Cancelling changes nothing.
    QPrinter &chosen = inv::report::chosenPrinter();
    QPrintDialog dialog(&chosen, this);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    if (auto *buttons = dialog.findChild<QDialogButtonBox *>())
        if (QPushButton *ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    dialog.exec();
}

void frmInvMain::Timer1_Timer()
{
    // A poll that fails (the connection lost, the procedure missing) counts
    // as nothing waiting: the alert goes away and no message interrupts the
    // user every 20 seconds.
    bool waiting = false;
    try {
        waiting = !inv::callProcedure(Conn(), QStringLiteral("sp_Inv_CheckRIVRequests")).isEmpty();
    } catch (...) {
    }
    setAlert(waiting);
}

void frmInvMain::setAlert(bool on)
{
    if (!on)
        Timer2->stop();
    else if (!Timer2->isActive())  // a running animation goes on undisturbed
        Timer2->start();
    lblMsg->setVisible(on);
}

void frmInvMain::Timer2_Timer()
{
    // One character in the other case runs along the text: a capital shows in
    // lower case, anything above 'Z' in upper case; a space or a full stop
    // shows unchanged.
    const qsizetype length = AlertText.size();
    if (length == 0)
        return;
    if (AlertPosition < 1 || AlertPosition > length)
        AlertPosition = 1;
    const qsizetype p = AlertPosition;
    const QChar c = AlertText.at(p - 1);
    const QChar shown = c.unicode() <= 90 ? c.toLower() : c.toUpper();
    lblMsg->setText(AlertText.left(p - 1) + shown + AlertText.mid(p));
    AlertPosition = p == length ? 1 : short(p + 1);
}

void frmInvMain::showAlertReport(const QString &path)
{
    // Both alerts carry the same viewer title.
    try {
        runReport(path, {CurrentUser ? CurrentUser->EmployeeCode : QString()}, false,
                  QStringLiteral("Minimum Stock Level Report"));
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

void frmInvMain::cmdForOrder_Click() { showAlertReport(QStringLiteral("\\Reports\\ForOrderAlert.rpt")); }
void frmInvMain::cmdExpiring_Click() { showAlertReport(QStringLiteral("\\Reports\\ExpiringDrugsAlert.rpt")); }

void frmInvMain::closeEvent(QCloseEvent *event)
{
    // The child windows close first; one that refuses keeps the program open.
    mdi->closeAllSubWindows();
    for (QMdiSubWindow *sub : mdi->subWindowList())
        if (sub->isVisible() && sub->isEnabled()) {
            event->ignore();
            return;
        }

    try {
        writeUserLog(QStringLiteral("Logout User : ") + signedInName());
    } catch (...) {
        // a lost connection must not keep the program from closing
    }
    try {
        ClearWorkTables();  // no report reads this workstation's rows any more
    } catch (...) {
    }
    ReleaseCurrentReport();
    ReleaseSharedEmployee();
    Timer1->stop();
    Timer2->stop();
    event->accept();
}

void frmInvMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (background_window && background_window->isLoaded())
        background_window->Arrange();
}

QAction *frmInvMain::menuAction(const QString &name) const
{
    return menuBar()->findChild<QAction *>(name);
}

QAction *frmInvMain::toolbarButton(const QString &key) const { return toolActions.value(key); }

QLabel *frmInvMain::Panel(int index) const { return panels.value(index - 1); }

QMdiArea *frmInvMain::mdiArea() const { return mdi; }
