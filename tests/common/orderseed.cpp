/*
 * Saves one order with fixed dates and references through OrderEntry, the same path the save's
 * tests use. Header values and grid rows are set first, since save() collects both at once, and
 * the record number comes back to the caller.
 */
#include "common/orderseed.h"

#include "common/orderentry.h"
#include "common/testdb.h"
#include "platform/kit/values.h"
#include "purchasing/pocolumns.h"

#include <QDebug>

namespace orderseed {

qint32 saveOrder(const QString &number, const QString &supplier, const QString &location, const QString &requisitioner,
                 const QList<Line> &lines, bool emergency)
{
    namespace line = purchasing::line;
    testorder::OrderEntry entry;
    inv::GridEntry &grid = entry.lines;
    purchasing::PurchaseOrderEntry &po = entry.po;
    po.isEP = emergency;
    po.header.poNumber = number;
    po.header.supplierCode = supplier;
    po.header.orderDate = QDate(2026, 3, 2);
    po.header.locationId = location;
    po.header.requisitioner = requisitioner;
    po.header.rivNumber = QStringLiteral("RIV-5");
    po.header.rivDate = QDate(2026, 3, 1);
    po.header.cancelDate = QDate(2026, 4, 30);
    po.header.invoiceNumber = QStringLiteral("SI-9");
    for (const Line &l : lines) {
        int row = grid.Rows() - 1;
        // The grid starts with one empty line, so only the second and later lines add a row. An
        // empty line left in between would otherwise be collected with the order.
        if (!grid.TextMatrix(row, line::Code).isEmpty()) {
            grid.setRows(grid.Rows() + 1);
            ++row;
        }
        grid.setTextMatrix(row, line::Marker, QStringLiteral("+"));
        grid.setTextMatrix(row, line::Code, l.item);
        grid.setTextMatrix(row, line::Units, l.units);
        grid.setTextMatrix(row, line::Cost, l.cost);
        grid.setTextMatrix(row, line::Packing, QStringLiteral("10"));
        // Units "10" at cost "50" give "500.0000", used for both the total and the net total.
        const QString total = inv::Format(inv::Val(l.units) * inv::Val(l.cost), QStringLiteral("#########0.0000"));
        grid.setTextMatrix(row, line::Total, total);
        grid.setTextMatrix(row, line::NetTotal, total);
    }
    // Answers the print question No, so seeding never waits for a user.
    testdb::MessageLog log(QMessageBox::No);
    QString refusal;
    const purchasing::SavedOrder saved = entry.save(&refusal);
    // Record 0 means refused. The reason is printed here because the caller only gets the number.
    if (!saved.recordNumber)
        qWarning() << refusal << log.texts();
    return saved.recordNumber;
}

}  // namespace orderseed
