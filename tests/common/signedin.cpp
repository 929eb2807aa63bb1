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

bool signInAt(inv::Db &db, const QStringList &locations)
{
    if (!signInTestUser(db))
        return false;
    for (const QString &location : locations)
        testdb::insertRow(db, QStringLiteral("tbInvUserLocation"), {{"UserID", "U1"}, {"LocationID", location}});
    modInventory::DefaultLocation = locations.value(0);
    modInventory::LoadInventoryTypeAccess();  // "A": U1 is of the inventory department
    return true;
}

void signOut()
{
    inv::releaseForms();
    delete modInventory::CurrentUser;
    modInventory::CurrentUser = nullptr;
    modInventory::ResetProgramState();
}

}  // namespace signedin
