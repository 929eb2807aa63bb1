#include "platform/kit/numbercells.h"

#include "platform/kit/gridentry.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"

namespace inv {

bool numberCellTaken(const GridEntry *grid, const NumberCells &largest)
{
    const int col = grid->Col();
    const QString typed = grid->Text().trimmed();
    if (!largest.contains(col) || typed.isEmpty())
        return true;
    // IsNumeric also bounds the text to a double: "1E309" is no number.
    if (IsNumeric(typed) && Val(typed) >= 0 && Val(typed) <= largest.value(col))
        return true;
    MsgBox(QStringLiteral("%1: \"%2\" is not taken. Type a number from 0 to %3.")
               .arg(grid->TextMatrix(0, col).trimmed(), typed, Format(largest.value(col), QStringLiteral("#,##0"))),
           QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
    return false;
}

void checkNumberCells(GridEntry *grid, const NumberCells &largest)
{
    QObject::connect(grid, &GridEntry::ValidateEdit, grid, [grid, largest](bool &cancel) {
        if (!cancel && !numberCellTaken(grid, largest))
            cancel = true;
    });
}

}  // namespace inv
