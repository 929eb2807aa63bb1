#include "app/frmInvMain.h"

#include "app/modInventory.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

frmInvMain::frmInvMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmInvMain"));
    setWindowTitle(QStringLiteral("Inventory System"));
}

void frmInvMain::Load()
{
    modInventory::SaveUserLog(QStringLiteral("Login User : ") + modInventory::CurrentUser->Employeename);
    auto *welcome = new QLabel(QStringLiteral("Signed in as %1").arg(modInventory::CurrentUser->Employeename), this);
    welcome->setAlignment(Qt::AlignCenter);
    setCentralWidget(welcome);
    statusBar()->showMessage(modInventory::CurrentUser->Employeename);
}

void frmInvMain::closeEvent(QCloseEvent *event)
{
    try {
        modInventory::SaveUserLog(QStringLiteral("Logout User : ") + modInventory::CurrentUser->Employeename);
    } catch (const inv::AppError &) {
        // a lost connection must not keep the program from closing
    }
    modInventory::ReleaseSharedEmployee();
    event->accept();
}
