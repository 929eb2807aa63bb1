#pragma once
// The main window: the child-window area, the menus and tool bar built from
// the menu tables and run through the command table, the status bar, the
// pending-requisition alert, and the load that applies the signed-in user's
// log-in line, workstation settings, rights and site.

#include "app/maincommands.h"
#include "platform/forms/form.h"

#include <QHash>
#include <QMainWindow>
#include <QMdiArea>
#include <QPixmap>
#include <QPointer>

class QLabel;
class QMdiSubWindow;
class QPrinter;
class QPushButton;
class QFrame;
class QTimer;
class QToolBar;
class QStatusBar;
class QAction;
class QMenu;
class MdiClient;

class frmInvMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int PollInterval = 20000;       // requisition poll, ms
    static constexpr int AlertInterval = 100;        // alert animation step, ms
    static constexpr int StatusInterval = 1000;      // date, time and key panels, ms

    explicit frmInvMain(QWidget *parent = nullptr);
    ~frmInvMain() override;

    // The folder of Inventory.jpg; the program's folder unless set before Load.
    QString ProgramFolder;
    QString AlertText;
    short AlertPosition = 0;

    // The work done when the window loads.
    void Load();
    // Enabled states of the transaction and master-file items and buttons.
    void GetMenuRights();
    // Enabled states of the report items and buttons.
    void GetReportRights();
    // The site variants of ClientName.
    void ApplySiteVariants();

    // Runs the command of a menu item (by object name), or the Window menu's
    // arrangement of the child windows; an item without a command does
    // nothing.
    void RunCommand(const QString &item);
    // Opens the screen of a command. A screen that is not part of the program
    // yet gets one message saying so, and nullptr is returned.
    inv::Form *OpenScreen(const maincommands::Command &command);
    // A tool-bar button click, dispatched by the button's key.
    void Toolbar1_ButtonClick(const QString &key);
    void mnuUserSettings_Click();
    void mnuPageSetup_Click();

    // The site alert buttons.
    void cmdForOrder_Click();
    void cmdExpiring_Click();

    // Timer ticks: the requisition poll, one alert animation step.
    void Timer1_Timer();
    void Timer2_Timer();
    void StatusBar1_Timer();

    QAction *menuAction(const QString &name) const;
    QAction *toolbarButton(const QString &key) const;
    // Status-bar panel 1 to 7.
    QLabel *Panel(int index) const;
    QMdiArea *mdiArea() const;
    const QPixmap &BackgroundPicture() const { return background; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void applyRights(bool reportRights);
    void applyUserSettingsVisibility();
    void loadBackgroundPicture();
    void fillWindowMenu();
    QList<QMdiSubWindow *> openChildren(QMdiArea::WindowOrder order = QMdiArea::CreationOrder) const;
    enum class Arrangement { Cascade, TileHorizontal, TileVertical };
    void arrangeChildren(Arrangement how);
    void setAlert(bool on);
    void runReport(const QString &path, const QVariantList &values, bool groupTree, const QString &title);
    void updateStockCardBalance(const maincommands::Command &command);
    void showAlertReport(const QString &path);

    MdiClient *mdi = nullptr;
    QToolBar *Toolbar1 = nullptr;
    QPushButton *cmdForOrder = nullptr;
    QPushButton *cmdExpiring = nullptr;
    QFrame *fraPR = nullptr;
    QLabel *lblMsg = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *statusTimer = nullptr;
    QMenu *mnuWindow = nullptr;
    QList<QAction *> windowListActions;
    QList<QLabel *> panels;
    QHash<QString, QAction *> toolActions;
    QPointer<class frmTemp> background_window;
    QPixmap background;
    class KeyState *keys = nullptr;
};
