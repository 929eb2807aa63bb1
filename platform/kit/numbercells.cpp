/*
 * Checks the text being committed in a grid's current cell against its column's limit, either when
 * a screen asks directly or from a ValidateEdit handler that turns a refusal into a cancelled
 * edit.
 */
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
    // The number a save will read: "1E309", "1,234.5" and "12abc" are none.
    const std::optional<double> number = StrictNumber(typed);
    // Both ends are taken: with a largest of 100, "0" and "100" pass, "-5" and "100.5" do not.
    if (number && *number >= 0 && *number <= largest.value(col))
        return true;
    MsgBox(QStringLiteral("%1: \"%2\" is not taken. Type a number from 0 to %3.")
               .arg(grid->TextMatrix(0, col).trimmed(), typed, Format(largest.value(col), QStringLiteral("#,##0"))),
           QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
    return false;
}

void checkNumberCells(GridEntry *grid, const NumberCells &largest)
{
    // The handler holds its own copy of the limits, so the caller's may be a temporary.
    QObject::connect(grid, &GridEntry::ValidateEdit, grid, [grid, largest](bool &cancel) {
        if (!cancel && !numberCellTaken(grid, largest))
            cancel = true;
    });
}

}  // namespace inv
