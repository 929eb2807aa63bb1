#include "app/startup.h"

#include "app/frmInvMain.h"
#include "app/frmWelcom.h"
#include "app/modInventory.h"
#include "platform/msgbox.h"
#include "platform/signin/useraccounts.h"

#include <QApplication>
#include <QPointer>

namespace modInventory {

namespace {
QString startupErrorText(const inv::AppError &e)
{
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(e.number()).arg(e.description());
}

// The main window built while the sign-in window waits for the user: its
// menus, tool bar and status bar need no user, and building them (with the
// first use of their fonts, icons and styles) is most of what Return would
// wait for after the password check. Loaded and shown once the sign-in is
// accepted.
QPointer<frmInvMain> &builtAhead()
{
    static QPointer<frmInvMain> window;
    return window;
}
}  // namespace

bool Main(const std::function<void()> &whileWaiting)
{
    // 1-2. The sign-in component, for this application's department.
    if (!CurrentUser)
        CurrentUser = new inv::clsCurrentUser(qApp);
    CurrentUser->PasswordDeptCode = inv::InventoryDepartment;
    CurrentUser->ShowMain([&whileWaiting] {
        if (whileWaiting)
            whileWaiting();
        if (!builtAhead())
            builtAhead() = new frmInvMain;
    });

    // 3. Without a connection the program ends; nothing else runs. A
    // sign-in given up before any attempt has nothing to tell and ends quietly.
    if (!CurrentUser->Connected()) {
        delete builtAhead();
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
        frmInvMain *main = builtAhead() ? builtAhead().data() : new frmInvMain;
        builtAhead() = nullptr;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->Load();
        main->showMaximized();

        // 10. The splash closes itself; start-up does not wait for it.
        auto *splash = new frmWelcom;
        splash->setAttribute(Qt::WA_DeleteOnClose);
        inv::openForm(static_cast<inv::Form *>(splash), inv::ShowAs::Separate);
        return main;
    } catch (const inv::AppError &e) {
        delete builtAhead();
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
