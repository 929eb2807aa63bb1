#include "app/siteprofile.h"

#include "app/modInventory.h"

SiteProfile SiteProfile::of(const QString &code)
{
    SiteProfile p;
    p.code = code;
    // --- program-wide ---

    // --- products and code tables ---

    // --- requisitions ---

    // --- purchasing ---

    // --- receiving and returns ---

    // --- reports ---

    return p;
}

const SiteProfile &site()
{
    static SiteProfile current = SiteProfile::of({});
    if (current.code != modInventory::ClientName)
        current = SiteProfile::of(modInventory::ClientName);
    return current;
}
