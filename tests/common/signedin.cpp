#include "common/signedin.h"

#include "app/modInventory.h"
#include "common/testdb.h"
#include "platform/db/connectionconfig.h"
#include "platform/forms/form.h"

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
