#include "app/startup.h"

#include "app/frmInvMain.h"
#include "app/frmWelcom.h"
#include "app/modInventory.h"
#include "platform/msgbox.h"
#include "platform/signin/useraccounts.h"

#include <QApplication>

namespace modInventory {

namespace {
QString startupErrorText(const inv::AppError &e)
{
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(e.number()).arg(e.description());
}
}  // namespace

bool Main()
{
    // 1-2. The sign-in component, for this application's department.
    if (!CurrentUser)
        CurrentUser = new inv::clsCurrentUser(qApp);
    CurrentUser->PasswordDeptCode = inv::InventoryDepartment;
    CurrentUser->ShowMain();

    // 3. Without a connection the program ends; nothing else runs. A
    // sign-in given up before any attempt has nothing to tell and ends quietly.
    if (!CurrentUser->Connected()) {
        if (!CurrentUser->LastError().isEmpty())
            inv::MsgBox(CurrentUser->LastError());
        return false;
    }

    return openMainWindow() != nullptr;
}

QWidget *openMainWindow()
{
    try {
        // 4. Long reports and postings may run for a while.
        Conn().setCommandTimeout(120);

        LoadInventoryTypeAccess();      // 5
        LoadHospitalInfo();             // 6
        LoadUserRights();               // 7
        LoadReportRights();
        SharedEmployee().GetDefaultEmployee();  // 8

        // 9. The main window; its load does the rest of the start-up work.
        auto *main = new frmInvMain;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->Load();
        main->showMaximized();

        // 10. The splash closes itself; start-up does not wait for it.
        auto *splash = new frmWelcom;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        inv::openForm(static_cast<inv::Form *>(splash), inv::ShowAs::Separate);
        return main;
    } catch (const inv::AppError &e) {
        inv::MsgBox(startupErrorText(e));
        return nullptr;
    }
}

void LoadHospitalInfo()
{
    if (!ReadHospitalInfo())
        inv::MsgBox(QStringLiteral("No Hospital information was found"), QMessageBox::Ok, QMessageBox::Information,
                    QStringLiteral("MESSAGE"));
}

}  // namespace modInventory
