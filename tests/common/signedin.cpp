#include "common/signedin.h"

#include "app/modInventory.h"
#include "common/testdb.h"
#include "platform/db/connectionconfig.h"

// Declared in platform/forms/form.h, which holds widgets, and defined in
// inv_platform, which every test links: a database test has no screen to end.
namespace inv {
void releaseForms();
}

namespace signedin {

bool signIn(inv::Db &db, const QString &id, const QString &password)
{
    signOut();
    inv::setConfiguredConnection(db.spec());
    modInventory::CurrentUser = new inv::clsCurrentUser;
    if (!modInventory::CurrentUser->SignIn(id, password))
        return false;
    modInventory::LoadUserRights();
    modInventory::LoadReportRights();
    return true;
}

bool signInTestUser(inv::Db &db)
{
    testdb::createUser(db, QStringLiteral("U1"), QStringLiteral("pw"), QStringLiteral("4"), QStringLiteral("U"));
    return signIn(db, QStringLiteral("U1"), QStringLiteral("pw"));
}

void signOut()
{
    inv::releaseForms();
    delete modInventory::CurrentUser;
    modInventory::CurrentUser = nullptr;
    modInventory::ResetProgramState();
}

}  // namespace signedin
