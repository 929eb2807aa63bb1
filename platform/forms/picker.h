#pragma once
// Opening a picker from an entry's "...": the picker is the program's one
// instance, shown modally; the entry reads its choice back after it closes.
//
//   frmInvoiceList *pick = ...;  pick->SupplierID = ...;
//   if (!inv::openPicker(pick) || pick->InvoiceNum.isEmpty())
//       return;   // could not open (its text shown), or nothing chosen

namespace inv {

class Form;

// False when the picker could not open, its text shown.
bool openPicker(Form *form);

}  // namespace inv
