/*
 * Drives the return-to-supplier screens for tests: openList runs the menu command and fetches the
 * list form, chooseRow clicks a document in such a list, and entry and picker fetch the other two
 * forms by name.
 */
#include "common/returnscreens.h"

#include "app/frmInvMain.h"
#include "common/hospitalday.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/frmRRHeader.h"
#include "receiving/frmReturnToSupplier.h"

namespace returnscreens {

// The cast is unchecked, so the form name must belong to the class it is cast to.
frmReturnToSupplier *entry() { return static_cast<frmReturnToSupplier *>(inv::form(QStringLiteral("frmReturnToSupplier"))); }
frmInvoiceList *picker() { return static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList"))); }

frmRRHeader *openList(frmInvMain &main)
{
    main.RunCommand(QStringLiteral("mnuReturn"));
    return static_cast<frmRRHeader *>(inv::form(QStringLiteral("frmRRHeader"), QStringLiteral("RS")));
}

int chooseRow(DocumentList *list, const QString &number)
{
    // The search starts at row 1, which leaves 0 free to mean that no row matched. The number is
    // compared in column 3, but the click lands in column 1.
    for (int r = 1; r < list->grid()->rows(); ++r)
        if (list->grid()->text(r, 3) == number) {
            hospitalday::clickCell(list->grid(), r, 1);
            return r;
        }
    return 0;
}

}  // namespace returnscreens
