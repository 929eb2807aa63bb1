/*
 * Sets flags in the program's shared rights in memory. Rights are only ever added, so those
 * already held stay, and an unknown name given to `hold` ends the program.
 */
#include "common/commandrights.h"

#include "app/modInventory.h"

namespace commandrights {

void hold(std::initializer_list<const char *> rights)
{
    for (const char *name : rights)
        if (bool *right = modInventory::Rights.find(QLatin1String(name)))
            *right = true;
        else
            qFatal("%s is no right", name);
}

void holdEveryRight()
{
    for (const QString &name : inv::UserRights::transactionRightNames() + inv::UserRights::reportRightNames())
        *modInventory::Rights.find(name) = true;
}

}  // namespace commandrights
