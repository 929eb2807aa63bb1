/*
 * Asks BarcodeTakenMessage who else holds the barcode; any text it returns is shown and means
 * taken, while an empty barcode counts as free.
 */
#include "app/barcodecheck.h"

#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "platform/msgbox.h"

namespace modInventory {

bool IsBarcodeTaken(const QString &barcode, const QString &itemId)
{
    if (barcode.isEmpty())
        return false;  // asks nothing of the database
    const QString taken = BarcodeTakenMessage(Conn(), barcode, itemId);
    if (taken.isEmpty())
        return false;
    inv::MsgBox(taken, QMessageBox::Ok, QMessageBox::Information);
    return true;
}

}  // namespace modInventory
