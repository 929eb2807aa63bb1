/*
 * Checks a supplier code box through the look-up and lets a button start that same check. The two
 * functions meet only in SearchClicked: the button sets it and sends a Tab, and the check reads
 * and clears it.
 */
#include "suppliers_locations/suppliercheck.h"

#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace modInventory {

bool CheckSupplierCode(QLineEdit *code, QLineEdit *name)
{
    const QString typed = code->text().trimmed();
    const bool searching = SearchClicked;
    // Cleared before any return or throw, so a cancelled search cannot turn the next blank code
    // into another search.
    SearchClicked = false;
    if (typed.isEmpty() && !searching) {
        name->clear();
        return true;
    }
    try {
        clsSupplier supplier;
        supplier.ActiveConnection = &Conn();
        if (!picks::supplier(supplier, searching ? QString() : typed))
            return false;
        code->setText(supplier.SupplierID);
        name->setText(supplier.SupplierName);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    return true;
}

void SearchSupplierClicked(QLineEdit *code, bool focusFirst)
{
    SearchClicked = true;
    if (focusFirst && code->isVisible() && code->isEnabled())
        code->setFocus();
    if (QWidget *focused = QApplication::focusWidget()) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused, &tab);
    }
}

}  // namespace modInventory
