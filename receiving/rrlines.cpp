/*
 * Turns the rows of the receiving grid into receipt lines and back, and works out the costs, order
 * quantities and checks that the entry shows beside them. One column table ties each grid column
 * to a field of the line; reading a row and appending a saved one both go through it, so the two
 * directions cannot drift apart. Bad figures are not refused while reading: they travel as NaN
 * until the save rejects them. Row 0 of the grid holds the headings, so line numbers equal row
 * numbers and the loops start at 1.
 */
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

using inv::CellFormat;
using inv::LineField;

// A box's number when its whole text reads as one, else `fallback`.
double boxValue(const QString &text, double fallback) { return inv::IsNumeric(text) ? inv::Val(text) : fallback; }

const QString NetCostFormat = QStringLiteral("##########0.00##############");

// Pieces in a pack (platform/quantity.h: a packing of 0 or less counts as 1).
double piecesPerPack(double packing) { return inv::pieces(1, packing); }

// A cell holding the number 0 is not blank; only a null or a text of nothing but spaces is. The
// difference matters for required columns, where 0 is a figure and blank is not.
bool isBlank(const QVariant &v) { return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()); }

// A number cell: a blank one is `blank`; a text that is not a number is
// NaN, which the save refuses naming the line and column.
double cellNumber(const QVariant &v, double blank)
{
    if (isBlank(v))
        return blank;
    if (v.typeId() == QMetaType::QString)
        return inv::StrictNumber(v.toString()).value_or(std::numeric_limits<double>::quiet_NaN());
    // Cells that hold no text come here; a type that has no number, such as a date, ends as NaN
    // like an unreadable text.
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? n : std::numeric_limits<double>::quiet_NaN();
}

// Only a boolean or a number can tick a mark. Texts are turned away because QVariant would read
// nearly any non-empty text as true, so stray text in a mark column leaves the line unmarked.
bool cellMark(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toBool();
    default:
        return false;
    }
}

bool dropped(const inv::ListGrid &grid, int row) { return cellMark(grid.value(row, col::Dropped)); }

// Passed as the blank value of a column that must be filled: an empty cell then reads as NaN, just
// as an unreadable one does, and is refused by the same check. NaN equals nothing, itself
// included, so test for it with isnan and not with ==.
const double Required = std::numeric_limits<double>::quiet_NaN();

// Binds a number column to a member of the line. The blank value is captured when the table is
// built, so each column decides for itself whether an empty cell means 0 or is an error.
LineField<ReceiptLine> figure(double ReceiptLine::*member, double blank = 0)
{
    return {[member](const ReceiptLine &l) { return QVariant(l.*member); },
            [member, blank](ReceiptLine &l, const QVariant &v) { l.*member = cellNumber(v, blank); }};
}

LineField<ReceiptLine> mark(bool ReceiptLine::*member)
{
    return {[member](const ReceiptLine &l) { return QVariant(l.*member); },
            [member](ReceiptLine &l, const QVariant &v) { l.*member = cellMark(v); }};
}

// One of the three kind marks; the first one ticked (free, donation,
// regular) gives the line its kind.
LineField<ReceiptLine> kindMark(inv::LineKind kind)
{
    return {[kind](const ReceiptLine &l) { return QVariant(l.is(kind)); },
            [kind](ReceiptLine &l, const QVariant &v) {
                // A kind already set is never overwritten, so the table's column order decides:
                // with both Free and Regular ticked the line is Free. With none ticked the kind
                // stays unset.
                if (!l.kind && cellMark(v))
                    l.kind = kind;
            }};
}

// The expiry: a date, none when blank; a text is left to receiptLineAt.
LineField<ReceiptLine> expiry()
{
    return {[](const ReceiptLine &l) { return l.expiry.isValid() ? QVariant(l.expiry) : QVariant(); },
            [](ReceiptLine &l, const QVariant &v) { l.expiry = v.typeId() == QMetaType::QDate ? v.toDate() : QDate(); }};
}

// A column the record has no field for: shown only, set by the entry.
LineField<ReceiptLine> none()
{
    return {[](const ReceiptLine &) { return QVariant(); }, {}};
}

template <class T>
LineField<ReceiptLine> whole(T ReceiptLine::*member)
{
    // These hold record and sequence numbers, so the cell goes through Val and not cellNumber,
    // whose NaN has no meaning in an integer field.
    return {[member](const ReceiptLine &l) { return QVariant::fromValue(l.*member); },
            [member](ReceiptLine &l, const QVariant &v) { l.*member = T(inv::Val(v)); }};
}

}  // namespace

// Headings as the screen has always shown them (the last three headings
// fall on hidden columns; the columns after 22 have none). Width -1: as
// wide as the heading; -2: the grid's own width.
const inv::ColumnTable<ReceiptLine> &receiptColumns()
{
    // The table is built once and shared by every grid, which works because it holds member
    // pointers and no line data. An entry's position is its grid column, and the rest of the code
    // reaches the same columns through the col constants, so inserting or moving an entry means
    // changing those too. Go by the field and not the heading: the one reading "Additional
    // Discount" carries the dropped mark, while the additional discount itself is a later column
    // without a heading.
    static const inv::ColumnTable<ReceiptLine> columns{
        {QStringLiteral("Code"), 800, CellFormat::text(), inv::field(&ReceiptLine::itemId)},
        {QStringLiteral("Product Name & Description"), 4000, CellFormat::text(), inv::field(&ReceiptLine::itemName)},
        // Figures right-aligned, each column to fixed places: the costs to
        // four, as the receiving report prints them (the list cost wide
        // enough for thousands), the quantities as the quantity received.
        // The cells hold the numbers whole; the entry shows a row's list
        // cost back with all its places.
        {QStringLiteral("Listcost"), 1200, CellFormat::number(4), figure(&ReceiptLine::listCost, Required)},
        {QStringLiteral("Packing"), 1000, CellFormat::number(0), figure(&ReceiptLine::packing, Required)},
        {QStringLiteral("Qty.Received"), 1200, CellFormat::number(2), figure(&ReceiptLine::quantity, Required)},
        {QStringLiteral("Total Cost"), 1400, CellFormat::number(5), figure(&ReceiptLine::totalCost, Required)},
        {QStringLiteral("NetCost"), 1200, CellFormat::number(4), figure(&ReceiptLine::netCost, Required)},
        {QStringLiteral("Qty.Ordered"), -1, CellFormat::number(2), figure(&ReceiptLine::qtyOrdered)},
        {QStringLiteral("Back Order"), -1, CellFormat::number(2), figure(&ReceiptLine::backOrder)},
        {QStringLiteral("Expiry"), 1300, CellFormat::date(), expiry()},
        {QStringLiteral("Lot No."), 1300, CellFormat::text(), inv::field(&ReceiptLine::lotNumber)},
        {QStringLiteral("Discount"), -1, CellFormat::number(2), figure(&ReceiptLine::discount)},
        {QStringLiteral("Deal 1"), -1, CellFormat::number(0), figure(&ReceiptLine::deal1)},
        {QStringLiteral("Deal2"), -1, CellFormat::number(0), figure(&ReceiptLine::deal2)},
        {QStringLiteral("VAT"), -1, CellFormat::number(2), figure(&ReceiptLine::vat)},
        {QStringLiteral("Markup In"), 0, CellFormat::text(), none()},
        {QStringLiteral("Markup Out"), 0, CellFormat::text(), none()},
        {QStringLiteral("Sell Price In"), 0, CellFormat::text(), none()},
        {QStringLiteral("Sell Price Out"), 0, CellFormat::text(), none()},
        {QStringLiteral("OldListCost"), 0, CellFormat::text(), none()},
        {QStringLiteral("Additional Discount"), 0, CellFormat::mark(), mark(&ReceiptLine::dropped)},
        {QStringLiteral("PO #"), 0, CellFormat::mark(), kindMark(inv::LineKind::Free)},
        {QStringLiteral("Convert Kit"), 0, CellFormat::mark(), kindMark(inv::LineKind::Donation)},
        {QString(), 0, CellFormat::mark(), kindMark(inv::LineKind::Regular)},
        {QString(), 0, CellFormat::text(), none()},
        {QString(), 0, CellFormat::text(), whole(&ReceiptLine::poRecordNumber)},
        {QString(), 0, CellFormat::mark(), mark(&ReceiptLine::ads)},
        {QString(), 1000, CellFormat::mark(), mark(&ReceiptLine::transfer)},
        {QString(), 1000, CellFormat::number(5), figure(&ReceiptLine::averageCost)},
        {QString(), -2, CellFormat::text(), none()},
        {QString(), 500, CellFormat::mark(), mark(&ReceiptLine::vatInclusive)},
        {QString(), 1000, CellFormat::text(), whole(&ReceiptLine::poSequence)},
        {QString(), -2, CellFormat::number(2), figure(&ReceiptLine::addDiscount)},
        {QString(), 1000, CellFormat::text(), inv::field(&ReceiptLine::poNumber)},
        {QString(), 1000, CellFormat::mark(), mark(&ReceiptLine::kit)},
    };
    return columns;
}

// Reads one row through the column table and then settles what a single column cannot decide
// alone: whether blanks are allowed, which depends on the correction flag, and a typed expiry,
// which depends on the line being in use.
ReceiptLine receiptLineAt(const inv::ListGrid &grid, int row, bool correction)
{
    ReceiptLine l = receiptColumns().read(grid, row);
    // Only cells that are truly blank are reset to 0, so a mistyped figure on a correction stays
    // NaN and is still refused. List cost and packing stay required on a correction as well.
    l.itemId = l.itemId.trimmed();
    // A correction may leave its quantity and costs blank.
    if (correction)
        for (auto [column, member] : {std::pair{int(col::Quantity), &ReceiptLine::quantity},
                                      std::pair{int(col::TotalCost), &ReceiptLine::totalCost},
                                      std::pair{int(col::NetCost), &ReceiptLine::netCost}})
            if (isBlank(grid.value(row, column)))
                l.*member = 0;
    // The column table has already taken a real date; only text is parsed here, with the row
    // passed on as the line number. Dropped rows and rows without an item are passed over, so
    // leftover text in them cannot hold up the save.
    const QVariant expiry = grid.value(row, col::Expiry);
    if (!l.dropped && !l.itemId.isEmpty() && expiry.typeId() == QMetaType::QString)
        l.expiry = inv::LineCells(QStringLiteral("SaveReceivingReport"), row).expiry(expiry.toString()).toDate();
    return l;
}

int appendSavedLine(inv::ListGrid &grid, const ReceiptLine &line, const ItemPrices &prices)
{
    // The row must exist before the prices can be set. They are written separately because their
    // columns have no field in the line, so the table leaves them empty.
    const int row = receiptColumns().append(grid, line);
    for (auto [column, value] : {std::pair{int(col::MarkupIn), prices.markupIn}, std::pair{int(col::MarkupOut), prices.markupOut},
                                 std::pair{int(col::PriceIn), prices.priceIn}, std::pair{int(col::PriceOut), prices.priceOut},
                                 std::pair{int(col::OldListCost), prices.masterListCost}})
        grid.setValue(row, column, value);
    return row;
}

// Works from the texts of the entry's boxes, so it can run while they are half filled: a box that
// does not read as a number counts as 0, except packing, which counts as 1. A total of 25 comes
// back as 25.00000, or with ten decimals when those are asked for; the net cost uses the variable
// places of NetCostFormat.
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
    // The order of these steps matters: VAT is charged on the discounted price, and the additional
    // discount is an amount taken off after VAT. With a unit cost of 100, 10 percent discount, 12
    // percent VAT and 0.80 additional discount, the price goes 90, 100.80, 100.
    double price = (1 - discount / 100) * unitCost;
    price += price * vat / 100;
    price -= addDiscount;
    double paid = quantity;
    // Each full set of deal1 + deal2 packs holds deal2 free ones. For 25 packs on a 10 + 2 deal
    // there are two full sets, so 4 are free and 21 are paid. A sum of 0 or less would make the
    // division meaningless, so nothing counts as paid.
    if (deal2 != 0)
        paid = deal1 + deal2 > 0 ? quantity - std::floor(quantity / (deal1 + deal2)) * deal2 : 0;
    const double total = price * paid;
    // With nothing paid the total is 0 too, and it is returned as it stands to avoid dividing by
    // 0.
    const double net = paid != 0 ? total / paid / piecesPerPack(packing) : total;
    // Formatting and reading back is how the result is rounded, to five places or to ten: a third
    // becomes 0.33333 in the shorter form.
    return inv::Val(inv::Format(net, tenDecimals ? QStringLiteral("##########0.00########") : QStringLiteral("##########0.00###")));
}

// Goes back from a line's total to the cost of one piece: 250 for 5 packs of 10 gives 5. A
// quantity of 0 gives 0 and not a division by zero, and a packing of 0 or less counts as one
// piece.
double NetCostOfTotal(double total, double quantity, double packing)
{
    return inv::Val(inv::Format(quantity != 0 ? total / quantity / piecesPerPack(packing) : 0.0, NetCostFormat));
}

QString ShowLineCounter(const inv::ListGrid &grid)
{
    // The heading row is part of rows(), hence the 1 taken off: the second line of five shows 2/5.
    return QStringLiteral("%1/%2").arg(grid.row()).arg(grid.rows() - 1);
}

// Gives the ordered, posted and pending quantities as display texts. The caller's own ordered text
// stands when the order has no line for the item.
POQuantities GetPOQuantities(inv::Db &db, qint32 recordNumber, const QString &poNumber, const QString &item,
                             const QString &locationId, qint64 sequence, const QString &ordered, bool bySequence)
{
    POQuantities q;
    q.ordered = ordered;
    const inv::Rows rows = inv::callProcedure(db, QStringLiteral("sp_Inv_GetPOItem"),
                                              {QString::number(recordNumber), poNumber.trimmed(), item.trimmed()});
    if (!rows.isEmpty())
        q.ordered = rows.first().text(QStringLiteral("Quantity")).trimmed() + QLatin1Char(' ');
    // The arguments are matched by position, and the sequence must come last because only the
    // _Multiple procedure is given it.
    inv::Args postedArgs{item.trimmed(), poNumber.trimmed(), locationId, QStringLiteral("PU")};
    if (bySequence)
        postedArgs << sequence;
    const inv::Rows posted = inv::callProcedure(
        db, bySequence ? QStringLiteral("sp_Inv_GetFromStockItemPOed_Multiple") : QStringLiteral("sp_Inv_GetFromStockItemPOed"), postedArgs);
    const double stock = posted.isEmpty() ? 0 : posted.first().number(QStringLiteral("Quantity"));
    q.posted = inv::Format(stock, QStringLiteral("####0"));
    // Pending is computed from the two texts just made, so it agrees with what is shown: 100
    // ordered and 40 posted leave 60. It goes negative when more was posted than ordered.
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

// Stops at the first line that lacks its expiry or lot, tells the user itself, and returns that
// row so that the caller can go to it. 0 means no line is lacking, which cannot be mistaken for a
// line because row 0 is the headings.
int CheckLotAndExpiry(inv::Db &db, const inv::ListGrid &grid)
{
    for (int row = 1; row < grid.rows(); ++row) {
        const QString item = grid.text(row, col::Item).trimmed();
        if (item.isEmpty() || dropped(grid, row))
            continue;
        const QVariant withLot = db.scalar(QStringLiteral("SELECT WithLotNumber FROM tbInvMaster WHERE ItemID = ?"), {item});
        // Only items flagged for lot numbers are checked; an item not found in the master, or with
        // no flag set, passes.
        if (withLot.isNull() || withLot.toInt() != 1)
            continue;
        QString text;
        const QVariant expiry = grid.value(row, col::Expiry);
        // An unfilled date mask is text made of slashes and spaces, so the slashes are removed
        // before testing for blank. The expiry is tested first, so a line lacking both reports
        // only the expiry.
        if (isBlank(expiry) || (expiry.typeId() == QMetaType::QString && QString(expiry.toString()).remove(QLatin1Char('/')).trimmed().isEmpty()))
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

// Compares with the other rows, leaving out the grid's current one, since the line being edited
// would otherwise match itself. Dropped rows do not count, so an item can be entered again after
// its line was dropped. Spaces around the value are ignored but case is not.
bool IsDuplicateLine(const inv::ListGrid &grid, const QVariant &value, int column)
{
    for (int row = 1; row < grid.rows(); ++row)
        if (row != grid.row() && !dropped(grid, row) && grid.text(row, column).trimmed() == value.toString().trimmed())
            return true;
    return false;
}

}  // namespace receiving

// (rr, PO number, item): the quantity of the item ordered on that order.
INV_READ_PROCEDURE(sp_Inv_GetPOItem)
{
    // An item may stand on an order more than once; the sort makes the lowest sequence number the
    // one returned, so the answer does not vary between calls.
    return db.query(QStringLiteral("SELECT Quantity FROM tbInvPODetails WHERE PONumber = ? AND ItemID = ? ORDER BY SequenceNumber LIMIT 1"),
                    {args.text(1).trimmed(), args.text(2).trimmed()});
}
