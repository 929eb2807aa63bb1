#pragma once
// The product pick lists. They open a window, so they live with the
// screens; the product records stay plain records:
//
//   clsItem item;
//   item.ActiveConnection = &db;
//   if (picks::item(item, txtCode->text(), cboLocation->currentText(), locationId))
//       txtOnHand->setText(inv::CStr(item.OnHand));
//
// An exact code is taken without showing the list. Each answers true when a
// product was chosen and loaded into the record, false with the record
// unchanged when none was chosen.

#include <QString>

class clsItem;
class clsItemMaster;

namespace picks {

// The product pick list of the location (its active items; every active
// product for a blank location id); true when the product chosen is found
// at the location.
bool item(clsItem &record, const QString &itemCode, const QString &locationName, const QString &locationId);
// The product pick list over the whole master (active products).
bool product(clsItemMaster &record, const QString &text);

}  // namespace picks
