#pragma once
// The return entry and its pickers as the tests reach them: the return list
// opened through the main window's command table, the entry it opens and
// the supplier document picker.

class DocumentList;
class frmInvMain;
class frmInvoiceList;
class frmRRHeader;
class frmReturnToSupplier;
class QString;

namespace returnscreens {

frmReturnToSupplier *entry();
frmInvoiceList *picker();
// "Return to Supplier" chosen from the menu: the return list.
frmRRHeader *openList(frmInvMain &main);
// The list's row whose document number is `number` clicked; 0 when none.
int chooseRow(DocumentList *list, const QString &number);

}  // namespace returnscreens
