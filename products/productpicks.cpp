/*
 * Connects the lookup window with the product records by handing the picked code to the record's
 * own LoadItem.
 */
#include "products/productpicks.h"

#include "app/frmItemLookup.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"

namespace picks {

bool item(clsItem &record, const QString &itemCode, const QString &locationName, const QString &locationId)
{
    const QString chosen = frmItemLookup::Pick(itemCode, locationName, locationId);
    // The && skips the load when nothing was picked.
    return !chosen.isEmpty() && record.LoadItem(chosen, locationId);
}

bool product(clsItemMaster &record, const QString &text)
{
    const QString chosen = frmItemLookup::Pick(text);
    return !chosen.isEmpty() && record.LoadItem(chosen);
}

}  // namespace picks
