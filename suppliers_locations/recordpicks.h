#pragma once
// The pick lists of the supplier and terms records. They open a window, so
// they live with the screens; the records stay plain records:
//
//   clsSupplier supplier;
//   supplier.ActiveConnection = &db;
//   if (picks::supplier(supplier, txtSupplier->text()))   // a single match is taken unseen
//       txtSupplier->setText(supplier.SupplierName);

#include <QString>

class clsSupplier;
class clsTerms;

namespace picks {

// The supplier pick list with `text` (a number is a code, other text the
// start of a name; only active suppliers). True when one was chosen and
// loaded; false, the record unchanged, when nothing was chosen.
bool supplier(clsSupplier &record, const QString &text);
// The terms pick list with `text` (a number is a code, other text the start
// of a description; inactive terms are not offered). True when a term was
// chosen and loaded; false, the record unchanged, when nothing was chosen.
bool terms(clsTerms &record, const QString &text);

}  // namespace picks
