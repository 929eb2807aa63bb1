/*
 * Resolves a typed employee id into the box and label, trying a direct lookup first and the modal
 * picker only when that fails and the mode allows it. Both routes end in a Search on the one
 * shared employee object, whose fields are then copied out.
 */
#include "requisitions/requisitionerpick.h"

#include "app/frmDispenser.h"
#include "app/modInventory.h"
#include "platform/msgbox.h"

#include <QLabel>
#include <QLineEdit>

namespace requisitions {

bool pickRequisitioner(QLineEdit *code, QLabel *name, QWidget *next, PickMode mode)
{
    const QString typed = code->text().trimmed();
    const bool quiet = mode == PickQuietly;
    if (quiet && typed.isEmpty())
        return false;
    clsEmployee &employee = modInventory::SharedEmployee();
    // Reads the shared object by reference, so it belongs only right after a Search that returned
    // true.
    const auto take = [&] {
        code->setText(employee.EmployeeID);
        name->setText(employee.CompleteName);
    };
    if (employee.Search(typed)) {
        take();
        return true;
    }
    if (quiet) {
        code->clear();
        return false;
    }
    auto *picker = static_cast<frmDispenser *>(inv::form(QStringLiteral("frmDispenser")));
    inv::openForm<frmDispenser>(picker, inv::ShowAs::Modal, [&](frmDispenser &p) { p.SearchString = code->text(); });
    if (picker->Code.isEmpty()) {
        code->clear();
        name->clear();
        return false;
    }
    if (!employee.Search(picker->Code)) {
        inv::MsgBox(QStringLiteral("Employee not found!"), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
        return false;
    }
    take();
    if (next)
        next->setFocus();
    return true;
}

}  // namespace requisitions
