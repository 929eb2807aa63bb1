/*
 * Fills an OrderEntry as if an order had been typed in, and saves it without printing. The
 * constructor sets the header values, addLine and addFree append rows to the two grids, and
 * saveWithoutPrint reads all of it through save(). Header values can still be changed up to that
 * call.
 */
#include "common/ordersave.h"

#include "common/testdb.h"
#include "platform/kit/values.h"
#include "purchasing/pocolumns.h"

#include <functional>

namespace ordersave {

namespace line = purchasing::line;
namespace freegoods = purchasing::freegoods;
using inv::Format;
using inv::Val;

namespace {
// The grid's last row while it is empty, else a new row below it.
int rowAtEnd(inv::GridEntry &grid, const std::function<bool(int row)> &filled)
{
    // A new line grid has two rows, so the first line goes to row 1; the second finds row 1
    // filled, grows the grid to three rows and goes to row 2.
    const int last = grid.Rows() - 1;
    if (!filled(last))
        return last;
    grid.setRows(grid.Rows() + 1);
    return last + 1;
}
}  // namespace

Entry::Entry(int record, bool rePO) : OrderEntry(record, rePO)
{
    po.header.supplierCode = "S1";
    po.header.orderDate = QDate(2026, 3, 2);
    po.header.locationId = "101";
    po.header.rivDate = QDate(2026, 3, 1);
    po.header.cancelDate = QDate(2026, 4, 30);
}

int Entry::addLine(const QString &item, const QString &units, const QString &cost, const QString &marker,
                   const QString &mark)
{
    const int row = rowAtEnd(lines, [&](int r) { return !lines.TextMatrix(r, line::Code).isEmpty(); });
    lines.setTextMatrix(row, line::Marker, marker);
    lines.setTextMatrix(row, line::Mark, mark);
    lines.setTextMatrix(row, line::Code, item);
    lines.setTextMatrix(row, line::Units, units);
    lines.setTextMatrix(row, line::Cost, cost);
    lines.setTextMatrix(row, line::Packing, "10");
    // Units "2" at cost "3" give "6.0000". The net total is the same figure, as no discount is
    // entered.
    lines.setTextMatrix(row, line::Total, Format(Val(units) * Val(cost), "#########0.0000"));
    lines.setTextMatrix(row, line::NetTotal, Format(Val(units) * Val(cost), "#########0.0000"));
    return row;
}

void Entry::addFree(const QString &code, const QString &description, const QString &qty, const QString &total)
{
    const int row = rowAtEnd(free, [&](int r) {
        // Either cell marks the row as taken, so a free good with a description but no code is not
        // overwritten.
        return !free.TextMatrix(r, freegoods::Code).isEmpty() || !free.TextMatrix(r, freegoods::Description).isEmpty();
    });
    free.setTextMatrix(row, freegoods::Code, code);
    free.setTextMatrix(row, freegoods::Description, description);
    free.setTextMatrix(row, freegoods::Quantity, qty);
    free.setTextMatrix(row, freegoods::TotalCost, total);
}

bool saveWithoutPrint(Entry &e, QStringList *messages)
{
    // Has to exist before save(), which asks the print question itself.
    testdb::MessageLog log(QMessageBox::No);
    QString refusal;
    e.saved = e.save(&refusal);
    // The refusal comes first, ahead of the texts of boxes shown.
    if (messages)
        *messages = (refusal.isEmpty() ? QStringList{} : QStringList{refusal}) + log.texts();
    return e.saved.recordNumber != 0;
}

}  // namespace ordersave
