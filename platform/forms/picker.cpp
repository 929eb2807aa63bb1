/*
 * Opens a form modally and turns an AppError raised by the opening into a message box and false.
 */
#include "platform/forms/picker.h"

#include "platform/apperror.h"
#include "platform/forms/form.h"
#include "platform/msgbox.h"

namespace inv {

bool openPicker(Form *form)
{
    try {
        openForm<Form>(form, ShowAs::Modal);
        return true;
    } catch (const AppError &e) {
        MsgBox(e.description());
        return false;
    }
}

}  // namespace inv
