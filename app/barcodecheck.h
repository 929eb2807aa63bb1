#pragma once
// The product screen's check of a barcode as its box is left:
//
//   if (modInventory::IsBarcodeTaken(txtBarCode->text().trimmed(), txtCode->text().trimmed()))
//       return false;  // the user was told whose it is

#include <QString>

namespace modInventory {

// True, after telling the user whose it is (BarcodeTakenMessage), when
// another item than `itemId` already has this barcode.
bool IsBarcodeTaken(const QString &barcode, const QString &itemId);

}  // namespace modInventory
