#include "receiving/rrlines.h"

#include "platform/kit/linecells.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/quantity.h"
#include "receiving/linecost.h"
#include "receiving/rrsave.h"

#include <cmath>
#include <limits>

namespace receiving {

namespace {

// A box's number when its whole text reads as one, else `fallback`.
double boxValue(const QString &text, double fallback) { return inv::IsNumeric(text) ? inv::Val(text) : fallback; }

bool dropped(const inv::ListGrid &grid, int row) { return grid.text(row, col::Dropped) == QLatin1String("X"); }

const QString NetCostFormat = QStringLiteral("##########0.00##############");

// Pieces in a pack (platform/quantity.h: a packing of 0 or less counts as 1).
double piecesPerPack(double packing) { return inv::pieces(1, packing); }

// A number cell as a line's value: a blank cell is `blank`; one that is
// not a number is NaN, which the save refuses naming the line and column.
double cellNumber(const QString &text, double blank = 0)
{
    if (text.trimmed().isEmpty())
        return blank;
    return inv::StrictNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace

ReceiptLine lineOfGridRow(const inv::ListGrid &grid, int row, bool correction)
{
    const auto cell = [&](int column) { return grid.text(row, column); };
    const double none = std::numeric_limits<double>::quiet_NaN();
    const double blankInCorrection = correction ? 0 : none;
    ReceiptLine l;
    l.itemId = cell(col::Item).trimmed();
    l.itemName = cell(col::Name);
    l.dropped = cell(col::Dropped) == QLatin1String("X");
    l.listCost = cellNumber(cell(col::ListCost), none);
    l.packing = cellNumber(cell(col::Packing), none);
    l.quantity = cellNumber(cell(col::Quantity), blankInCorrection);
    l.totalCost = cellNumber(cell(col::TotalCost), blankInCorrection);
    l.netCost = cellNumber(cell(col::NetCost), blankInCorrection);
    l.qtyOrdered = cellNumber(cell(col::QtyOrdered));
    l.backOrder = cellNumber(cell(col::BackOrder));
    if (!l.dropped && !l.itemId.isEmpty())
        l.expiry = inv::LineCells(QStringLiteral("SaveReceivingReport"), row).expiry(cell(col::Expiry)).toDate();
    l.lotNumber = cell(col::Lot);
    l.discount = cellNumber(cell(col::Discount));
    l.deal1 = cellNumber(cell(col::Deal1));
    l.deal2 = cellNumber(cell(col::Deal2));
    l.vat = cellNumber(cell(col::VAT));
    l.averageCost = cellNumber(cell(col::AverageCost));
    l.addDiscount = cellNumber(cell(col::AddDiscount));
    const auto marked = [&](int column, const char *mark) { return cell(column) == QLatin1String(mark); };
    if (marked(col::Free, "*"))
        l.kind = inv::LineKind::Free;
    else if (marked(col::Donation, "*"))
        l.kind = inv::LineKind::Donation;
    else if (marked(col::Regular, "*"))
        l.kind = inv::LineKind::Regular;
    l.ads = marked(col::ADS, "Y");
    l.transfer = marked(col::Transfer, "Y");
    l.vatInclusive = marked(col::VatInclusive, "Y");
    l.kit = marked(col::Kit, "Y");
    l.poRecordNumber = qint32(inv::Val(cell(col::PORecordNumber)));
    l.poSequence = qint64(inv::Val(cell(col::POSequence)));
    l.poNumber = cell(col::PONumber);
    return l;
}

LineCost ComputeLineCost(const LineCostTexts &in)
{
    const LineFigures f = lineCost({.listCost = boxValue(in.listCost, 0),
                                    .quantity = boxValue(in.quantity, 0),
                                    .packing = boxValue(in.packing, 1),
                                    .discount = boxValue(in.discount, 0),
                                    .addDiscount = boxValue(in.addDiscount, 0),
                                    .vat = boxValue(in.vat, 0),
                                    .deal1 = boxValue(in.deal1, 0),
                                    .deal2 = boxValue(in.deal2, 0),
                                    .vatInclusive = in.vatInclusive});
    return {inv::Format(f.total, in.tenDecimals ? QStringLiteral("##########0.0000000000") : QStringLiteral("##########0.00000")),
            inv::Format(f.net, NetCostFormat)};
}

double ComputeNetCostPerPiece(double unitCost, double quantity, double packing, double discount, double addDiscount,
                              double deal1, double deal2, double vat, bool tenDecimals)
{
    double price = (1 - discount / 100) * unitCost;
    price += price * vat / 100;
    price -= addDiscount;
    double paid = quantity;
    if (deal2 != 0)
        paid = deal1 + deal2 > 0 ? quantity - std::floor(quantity / (deal1 + deal2)) * deal2 : 0;
    const double total = price * paid;
    const double net = paid != 0 ? total / paid / piecesPerPack(packing) : total;
    return inv::Val(inv::Format(net, tenDecimals ? QStringLiteral("##########0.00########") : QStringLiteral("##########0.00###")));
}

QString NetCostOfTotal(double total, double quantity, double packing)
{
    return inv::Format(quantity != 0 ? total / quantity / piecesPerPack(packing) : 0.0, NetCostFormat);
}

QString ShowGrandTotal(const inv::ListGrid &grid)
{
    double sum = 0;
    for (int row = 1; row < grid.rows(); ++row) {
        const QString cell = grid.text(row, col::TotalCost);
        if (!dropped(grid, row) && inv::IsNumeric(cell))
            sum += inv::Val(inv::Format(inv::Val(cell), QStringLiteral("########0.00000")));
    }
    return inv::Format(inv::roundToScale(sum, 5), QStringLiteral("###,###,##0.00000"));
}

QString ShowLineCounter(const inv::ListGrid &grid)
{
    return QStringLiteral("%1/%2").arg(grid.row()).arg(grid.rows() - 1);
}

POQuantities GetPOQuantities(inv::Db &db, qint32 recordNumber, const QString &poNumber, const QString &item,
                             const QString &locationId, qint64 sequence, const QString &ordered, bool bySequence)
{
    POQuantities q;
    q.ordered = ordered;
    const inv::Rows rows = inv::callProcedure(db, QStringLiteral("sp_Inv_GetPOItem"),
                                              {QString::number(recordNumber), poNumber.trimmed(), item.trimmed()});
    if (!rows.isEmpty())
        q.ordered = rows.first().text(QStringLiteral("Quantity")).trimmed() + QLatin1Char(' ');
    inv::Args postedArgs{item.trimmed(), poNumber.trimmed(), locationId, QStringLiteral("PU")};
    if (bySequence)
        postedArgs << sequence;
    const inv::Rows posted = inv::callProcedure(
        db, bySequence ? QStringLiteral("sp_Inv_GetFromStockItemPOed_Multiple") : QStringLiteral("sp_Inv_GetFromStockItemPOed"), postedArgs);
    const double stock = posted.isEmpty() ? 0 : posted.first().number(QStringLiteral("Quantity"));
    q.posted = inv::Format(stock, QStringLiteral("####0"));
    q.pending = inv::Format(inv::Val(q.ordered) - inv::Val(q.posted), QStringLiteral("#####0"));
    return q;
}

bool TheresEntry(const inv::ListGrid &grid)
{
    for (int row = 1; row < grid.rows(); ++row)
        if (!grid.text(row, col::Item).isEmpty())
            return true;
    return false;
}

int CheckLotAndExpiry(inv::Db &db, const inv::ListGrid &grid)
{
    for (int row = 1; row < grid.rows(); ++row) {
        const QString item = grid.text(row, col::Item).trimmed();
        if (item.isEmpty() || dropped(grid, row))
            continue;
        const QVariant withLot = db.scalar(QStringLiteral("SELECT WithLotNumber FROM tbInvMaster WHERE ItemID = ?"), {item});
        if (withLot.isNull() || withLot.toInt() != 1)
            continue;
        QString text;
        const QString expiry = grid.text(row, col::Expiry).trimmed();
        if (expiry.isEmpty() || expiry == QLatin1String("/  /"))
            text = QStringLiteral("No expiration date for item # %1.").arg(row);
        else if (grid.text(row, col::Lot).trimmed().isEmpty())
            text = QStringLiteral("No LOT # for item # %1.").arg(row);
        if (!text.isEmpty()) {
            inv::MsgBox(text, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
            return row;
        }
    }
    return 0;
}

bool IsDuplicateLine(const inv::ListGrid &grid, const QString &text, int column)
{
    for (int row = 1; row < grid.rows(); ++row)
        if (row != grid.row() && !dropped(grid, row) && grid.text(row, column).trimmed() == text.trimmed())
            return true;
    return false;
}

bool IsDuplicateItem(const inv::ListGrid &grid, const QString &item, const QString &lot)
{
    for (int row = 1; row < grid.rows(); ++row)
        if (row != grid.row() && !dropped(grid, row) && grid.text(row, col::Item).trimmed() == item.trimmed() &&
            (lot.trimmed().isEmpty() || grid.text(row, col::Lot).trimmed() == lot.trimmed()))
            return true;
    return false;
}

}  // namespace receiving

// (rr, PO number, item): the quantity of the item ordered on that order.
INV_READ_PROCEDURE(sp_Inv_GetPOItem)
{
    return db.query(QStringLiteral("SELECT Quantity FROM tbInvPODetails WHERE PONumber = ? AND ItemID = ? ORDER BY SequenceNumber LIMIT 1"),
                    {args.text(1).trimmed(), args.text(2).trimmed()});
}
