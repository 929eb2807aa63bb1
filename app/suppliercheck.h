#pragma once
// The supplier code box is now suppliers_locations/suppliercheck.h. Its two
// functions are declared here again, rather than included, so that the app
// folder does not include suppliers_locations.

class QLineEdit;

namespace modInventory {
bool CheckSupplierCode(QLineEdit *code, QLineEdit *name);
void SearchSupplierClicked(QLineEdit *code, bool focusFirst);
}  // namespace modInventory
