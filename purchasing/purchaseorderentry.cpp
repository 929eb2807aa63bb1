/*
 * Carries a purchase order between the entry screen's two grids and the PurchaseOrder record that
 * is loaded and saved. Two column tables bind grid columns to record fields, and loading, reading
 * back and formatting go through them. ListForOrders and LoadFreeGoods fill the grids from the
 * database, and collectOrder turns the header and the rows that count into a record again. Marks
 * in the line grid decide which rows count, for the totals as well as for the save. The order
 * total lives in header.totalCost, so it has to be refreshed after the lines change and before the
 * order is collected.
 */
#include "purchasing/purchaseorderentry.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/forms/form.h"
#include "platform/kit/gridcolumns.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/linecells.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/quantity.h"
#include "platform/waitcursor.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "purchasing/frmCost.h"
#include "purchasing/pocolumns.h"
#include "purchasing/poprint.h"

#include <QComboBox>
#include <QLabel>
#include <cmath>
#include <functional>

namespace purchasing {

using inv::Format;
using inv::Val;

namespace {

const QString Message = QStringLiteral("MESSAGE");
// No thousands separators here: these texts go into cells that Val reads back for further sums.
// TotalFormat has them because it is used for captions alone.
const QString CostFormat = QStringLiteral("#########0.0000");
const QString TotalFormat = QStringLiteral("#,###,###,##0.0000");

using inv::CellEntry;
using inv::CellFormat;
using inv::field;

// The line grid's columns, in the order of purchasing::line. The widths
// follow the grid's width: w a thirteenth of it, less 100 twips.
inv::ColumnTable<OrderLine> orderLineColumns(int gridTwips, bool rePO)
{
    // A grid of 15600 twips gives w = 1200 - 100 = 1100, and the name column 4 x 1100 - 500 =
    // 3900. A width of 0 gives w = -100, so a table built that way serves for its bindings and
    // headings, not its widths.
    const int w = int(std::nearbyint(gridTwips / 13.0 - 100));
    // One site setting governs both packing and units, so the two cells accept decimals together
    // or not at all.
    const int packs = site().packingHasDecimalsOnOrderLines ? CellEntry::DecimalNumber : CellEntry::WholeNumber;
    const CellFormat text = CellFormat::text(), amount = CellFormat::number(4);
    const CellEntry figure{.align = Qt::AlignRight};
    const auto named = [](const char *name) { return CellEntry{.name = name}; };
    const auto shownRight = [](const char *name) { return CellEntry{.align = Qt::AlignRight, .name = name}; };
    // The position of an entry is its column number, and the methods below address cells by the
    // line enumerators, so a column added or moved here must be added or moved there too. Columns
    // of width 0 still bind their field: the dates, the ids and the saved line number travel
    // through these cells from the loaded line back to the saved one. Mark and New have no field
    // and are written cell by cell.
    return {
        {"", 250, text, {}},
        {"RIV", w + 200, text, field(&OrderLine::rivNumber), {.maxLength = 15}},
        {"Code", w, text, field(&OrderLine::itemId), {.maxLength = 20, .button = CellEntry::TypedEntry, .open = true}},
        {"Name of Item & Description", 4 * w - 500, text, field(&OrderLine::name)},
        {"Avg. Cons.", 0, text, field(&OrderLine::avgCons), shownRight("average consumption")},
        {"Min. Stock", 0, text, field(&OrderLine::minStock), shownRight("minimum stock")},
        {"On Hand", 0, text, field(&OrderLine::onHand), shownRight("on hand")},
        {"UOM", 800, text, field(&OrderLine::uom), {.button = CellEntry::LookupButton, .align = Qt::AlignRight}},
        {"For Order", 0, text, inv::shown<OrderLine>([](const OrderLine &l) { return inv::pieces(l.units, l.packing); }),
         figure},
        {"Packing", 1500, text, field(&OrderLine::packing),
         {.typing = packs, .maxLength = 5, .align = Qt::AlignRight, .name = "packing", .required = true, .whole = true}},
        {rePO ? "B.O." : "Units", w, CellFormat::number(2), field(&OrderLine::units),
         {.typing = packs, .maxLength = 5, .button = CellEntry::TypedEntry, .open = true, .name = "number of units",
          .required = true}},
        // One and a half discount columns wide.
        {"Cost", 2250, amount, field(&OrderLine::cost), {.button = CellEntry::LookupButton, .open = true, .name = "cost"}},
        {"Total", 1300, amount, field(&OrderLine::total), named("total")},
        {"Disc(%)", 1500, amount, field(&OrderLine::discount),
         {.typing = CellEntry::WholeNumber, .open = true, .name = "discount"}},
        {"Net Total", 1500, amount, field(&OrderLine::net), {.typing = CellEntry::DecimalNumber, .name = "net total"}},
        {"Free", 0, text, field(&OrderLine::free),
         {.typing = CellEntry::WholeNumber, .maxLength = 5, .button = CellEntry::TypedEntry, .name = "free quantity"}},
        {"Mark", 0, text, {}},
        {"Delivery Time", 0, text, field(&OrderLine::deliveryTime), named("delivery time")},
        {"StartDate", 0, CellFormat::date(), field(&OrderLine::startDate), named("start date")},
        {"EndDate", 0, CellFormat::date(), field(&OrderLine::endDate), named("end date")},
        {"MinOrAvg", 0, CellFormat::mark(), field(&OrderLine::fromMinimum), named("minimum or average mark")},
        {"New", 0, text, {}},
        {rePO ? "Qty" : "B.O.", w - 100, text, field(&OrderLine::backOrder), named("back order")},
        // Holds the saved line's own SequenceNumber.
        {"Percent", 0, text, field(&OrderLine::sequence), named("line number")},
        {"POQty", 0, text, {}},
        {"PO #", 0, text, {}},
        {"GLCODE", 0, text, field(&OrderLine::glCode)},
        {"UOM ID", 0, text, field(&OrderLine::uomId), named("unit of measure")},
        {"RIV #", 0, text, field(&OrderLine::rivRecord), named("requisition")},
        {"ORIGItemID", 0, text, field(&OrderLine::origItemId)},
        {"VAT", 500, CellFormat::mark(), field(&OrderLine::withVat), {.maxLength = 1, .open = true, .mark = 'Y', .name = "VAT"}},
        {"", 500, text, field(&OrderLine::rivSequence), named("requisition line")},
        {"Add Discount", 1500, amount, field(&OrderLine::addDiscount),
         {.typing = CellEntry::WholeNumber, .open = true, .align = Qt::AlignLeft, .name = "additional discount"}},
    };
}

// The free-goods grid's columns, in the order of purchasing::freegoods: an
// eighth of the grid each, the description four less 250 twips. The unit
// cost is typed or picked, and only shown: the total cost is saved.
inv::ColumnTable<FreeGood> freeGoodColumns(int gridTwips)
{
    // Integer division, so up to 7 twips are dropped. At 12000 twips an eighth is 1500 and the
    // description gets 4 x 1500 - 250 = 5750.
    const int eighth = gridTwips / 8;
    const int quantity = site().freeGoodsHaveDecimals ? CellEntry::DecimalNumber : CellEntry::WholeNumber;
    // The unit cost is worked out from the stored total: 3 pieces for 10.00 show 3.3333, and a
    // quantity of 0 shows 0 instead of dividing.
    return {
        {"Code", eighth, CellFormat::text(), field(&FreeGood::itemId), {.maxLength = 20, .open = true}},
        {"Description", 4 * eighth - 250, CellFormat::text(), field(&FreeGood::description)},
        {"Quantity", eighth, CellFormat::text(), field(&FreeGood::quantity),
         {.typing = quantity, .button = CellEntry::TypedEntry, .open = true, .align = Qt::AlignRight,
          .name = "free goods quantity"}},
        {"Unit Cost", eighth, CellFormat::number(4), inv::shown<FreeGood>([](const FreeGood &f) { return f.unitCost(); }),
         {.typing = CellEntry::DecimalNumber, .maxLength = 12, .button = CellEntry::LookupButton, .open = true}},
        {"Total Cost", eighth, CellFormat::number(4), field(&FreeGood::totalCost), {.name = "free goods total cost"}},
    };
}

}  // namespace

POHeaderForms headerForms(const POHeaderValues &h)
{
    POHeaderForms f{};
    f.remarks = QString(h.remarks).replace(QLatin1Char('\''), QLatin1Char('`')).trimmed();
    // Saved figures: read whole or refused, never cut to their leading digits.
    const inv::LineCells header(QStringLiteral("SavePurchaseOrder"), 0);
    // Underscores are taken out before the figure is read, so "12__" reads as 12.
    f.discount = header.number(QString(h.discountText).remove(QLatin1Char('_')), "discount", inv::Least::Any, 0.0);
    // The rounded figure stands beside the exact one: 2.6 gives 3 here, while collectOrder passes
    // on the 2.6.
    f.wholeDiscount = inv::CLng(f.discount);
    f.fixedDiscount = header.number(h.fixedDiscountText, "fixed discount", inv::Least::Any, 0.0);
    return f;
}

PurchaseOrderEntry::PurchaseOrderEntry(inv::GridEntry *lines, inv::GridEntry *freeGoods)
    : geList(lines), geFree(freeGoods), lineColumns(orderLineColumns(0, false)), freeColumns(freeGoodColumns(0))
{
}

// Asked for at each use and not kept, so the entry follows whatever connection modInventory holds
// at that moment.
inv::Db &PurchaseOrderEntry::db() const { return modInventory::Conn(); }

// ---- totals and the row rule ----

bool PurchaseOrderEntry::belongs(int row, bool trimmed) const
{
    // A row counts when either sign is present: "+" in the marker column, or "*" in the mark
    // column, which ListForOrders writes on each saved line. A row with neither stays in the grid
    // but is left out of the totals and the save.
    QString marker = geList->TextMatrix(row, line::Marker);
    QString mark = geList->TextMatrix(row, line::Mark);
    // The save's checks forgive spaces around the signs, the totals do not. Code that sets a sign
    // must write it bare, or the row is saved without being summed.
    if (trimmed) {
        marker = marker.trimmed();
        mark = mark.trimmed();
    }
    return marker == QLatin1String("+") || mark == QLatin1String("*");
}

namespace {

// Rounded to four decimals after every row, so cells of four decimals add
// up exactly.
double columnTotal(const inv::GridEntry *grid, int col, const std::function<bool(int)> &counts)
{
    double sum = 0;
    // Row 0 holds the headings, so here and in the other loops the entries start at 1.
    for (int row = 1; row < grid->Rows(); ++row) {
        const QString text = grid->TextMatrix(row, col);
        // Blank cells and other texts that are not numbers add nothing and do not stop the sum.
        if (!counts(row) || !inv::IsNumeric(text))
            continue;
        // For example 0.1 + 0.2 is a hair above 0.3 in binary; rounding at this step drops the
        // excess before it can build up over many rows.
        sum = inv::roundToScale(sum + Val(text), 4);
    }
    return sum;
}

}  // namespace

double PurchaseOrderEntry::TotalForColumn(inv::GridEntry *grid) const
{
    // The cells come from the grid passed in, but belongs looks at geList for the same row number,
    // so the grid given must be geList or match it row for row.
    return columnTotal(grid, line::Total, [this](int row) { return belongs(row, false); });
}

double PurchaseOrderEntry::TotalForColumnNet(inv::GridEntry *grid) const
{
    return columnTotal(grid, line::NetTotal, [this](int row) { return belongs(row, false); });
}

double PurchaseOrderEntry::TotalFree() const
{
    double sum = 0;
    // A row is summed once its code cell is filled, whereas collectOrder goes by the description.
    // FreeLookup fills both together, which keeps the two in step.
    for (int row = 1; row < geFree->Rows(); ++row)
        if (!geFree->TextMatrix(row, freegoods::Code).isEmpty())
            sum += Val(geFree->TextMatrix(row, freegoods::TotalCost));
    return sum;
}

bool PurchaseOrderEntry::CanSave() const
{
    // The same trimmed test as in collectOrder, so true here means the collected order will have
    // at least one line.
    for (int row = 1; row < geList->Rows(); ++row)
        if (belongs(row, true))
            return true;
    return false;
}

bool PurchaseOrderEntry::TheresAdditional() const
{
    // Looks for "+" alone: lines loaded by ListForOrders carry "*" in the other column and do not
    // count as additional.
    for (int row = 1; row < geList->Rows(); ++row)
        if (geList->TextMatrix(row, line::Marker) == QLatin1String("+"))
            return true;
    return false;
}

void PurchaseOrderEntry::RefreshLineTotals(const QString &orderTotalPrefix)
{
    // Stored as well as shown: collectOrder copies this figure into the order without summing
    // again. Run this after any change to units, costs or marks, or the order is saved with the
    // former total.
    header.totalCost = TotalForColumn(geList);
    const QString total = Format(header.totalCost, TotalFormat);
    // The labels are optional; one that is not set is passed over.
    if (lblTotal)
        lblTotal->setText(total);
    if (lblOrderTotal)
        lblOrderTotal->setText(orderTotalPrefix + total);
    if (lblNet)
        lblNet->setText(QStringLiteral("Net: ") + Format(TotalForColumnNet(geList), TotalFormat));
}

void PurchaseOrderEntry::RefreshFreeTotal()
{
    if (lblFreeTotal)
        lblFreeTotal->setText(QStringLiteral("Total: ") + Format(TotalFree(), TotalFormat));
}

// ---- helpers ----

void PurchaseOrderEntry::LoadProcurement(QComboBox *cmbProcurement)
{
    const inv::Rows rows = db().query(QStringLiteral("SELECT * FROM tbInvProcurement ORDER BY Procurement"));
    // With no procurement rows the method leaves before the clear, so the box keeps the entries
    // and the choice it had.
    if (rows.isEmpty())
        return;
    cmbProcurement->clear();
    // The id goes in twice, formatted into the entry's text through HiddenKey and as a number in
    // the item's data.
    for (const inv::Row &r : rows)
        cmbProcurement->addItem(inv::HiddenKey::entry(r.text(QStringLiteral("Procurement")),
                                                      Format(r.value(QStringLiteral("ProcurementID")), QStringLiteral("############")),
                                                      200),
                                r.integer(QStringLiteral("ProcurementID")));
    // Qt selects the first item added to an empty combo box; -1 undoes that, so nothing counts as
    // chosen until the user picks.
    cmbProcurement->setCurrentIndex(-1);
}

bool PurchaseOrderEntry::IsInOtherRow(const QString &text, int col) const
{
    // Compared trimmed without copies: lines taken in a batch ask for every row.
    const QStringView wanted = QStringView(text).trimmed();
    // The row left out is the grid's current one, so the grid must stand on the row being entered
    // when this is called. A blank text matches any other row whose cell is blank.
    for (int row = 1; row < geList->Rows(); ++row)
        if (row != geList->Row() && QStringView(geList->TextMatrix(row, col)).trimmed() == wanted)
            return true;
    return false;
}

void PurchaseOrderEntry::ClearGridRow(int row, inv::GridEntry *grid)
{
    // Every column is emptied, those of width 0 included. On the line grid that takes in the saved
    // line number, so the row would be saved as a new line.
    for (int col = 0; col < grid->Cols(); ++col)
        grid->setTextMatrix(row, col, QString());
    grid->setRow(row);
    grid->setCol(0);
}

double PurchaseOrderEntry::LineAverageConsumption(const QString &itemId, const QString &locationId, const QString &startDate,
                                                  const QString &endDate, const QString &code) const
{
    return modInventory::GetAverageConsumption(itemId, locationId, inv::ParseDate(startDate), inv::ParseDate(endDate), code);
}

// ---- free goods ----

void PurchaseOrderEntry::InitializeFreeGrid()
{
    geFree->Clear();
    geFree->SetEditing(false);
    // The heading and one blank row to type in. DeleteFree and AddFree count on that one entry row
    // being there.
    geFree->setRows(2);
    geFree->setOption(QStringLiteral("free goods"), true);
    geFree->setOption(QStringLiteral("free goods mode"), 2);
    // The grid's width is in pixels and the table's in twips: 1440 twips an inch at 96 pixels an
    // inch make 15 to a pixel, so 800 pixels become 12000 twips.
    freeColumns = freeGoodColumns(geFree->width() * 15);
    freeColumns.applyTo(*geFree, unserved());
}

void PurchaseOrderEntry::LoadFreeGoods()
{
    const QVector<FreeGood> goods = loadFreeGoods(db(), RecordNumber);
    // With no free goods stored the grid is left as it stands, so InitializeFreeGrid has to come
    // first or rows of an earlier order would remain.
    if (!goods.isEmpty()) {
        geFree->setRows(1 + int(goods.size()));
        for (int i = 0; i < goods.size(); ++i)
            writeFree(i + 1, goods[i]);
    }
    RefreshFreeTotal();
}

void PurchaseOrderEntry::AddFree()
{
    using namespace freegoods;
    const int last = geFree->Rows() - 1;
    // A last line not yet looked up gets no line after it; its code cell is
    // where typing goes on (the only way into an empty grid by the keyboard).
    if (geFree->TextMatrix(last, Description).isEmpty()) {
        geFree->setRow(last);
        geFree->setCol(Code);
        geFree->setFocus();
        return;
    }
    // A line whose cost was left blank is given "0" before the entry moves on.
    if (geFree->TextMatrix(last, UnitCost).isEmpty())
        geFree->setTextMatrix(last, UnitCost, QStringLiteral("0"));
    // Adds exactly one row: with Rows() at 3, last is 2, the count becomes 4 and the new row is 3.
    geFree->setRows(last + 2);
    geFree->setRow(last + 1);
    geFree->setCol(Code);
    geFree->setFocus();
}

void PurchaseOrderEntry::DeleteFree()
{
    // Two rows are the heading and a single entry; that entry is emptied, not removed, so there is
    // still a row to type in.
    if (geFree->Rows() == 2)
        ClearGridRow(1, geFree);
    else
        geFree->RemoveRow(geFree->Row());
    geFree->SetEditing(false);
}

void PurchaseOrderEntry::FreeKeyPress(int &keyAscii)
{
    // 13 is the Enter key. The key is left as it came, and in other columns Enter starts no lookup
    // here.
    if (keyAscii == 13 && geFree->Col() == freegoods::Code)
        FreeLookup();
}

void PurchaseOrderEntry::FreeLookup()
{
    using namespace freegoods;
    const int row = geFree->Row();
    if (geFree->Col() == Code) {
        clsItem item;
        item.ActiveConnection = &db();
        if (!picks::item(item, geFree->Text(), header.locationName, header.locationId))
            return;
        const QString id = item.ItemID.trimmed();
        // The row being entered is skipped, so looking up the same item again on its own row is
        // allowed; the same code on another row clears this one.
        for (int other = 1; other < geFree->Rows(); ++other) {
            if (other != row && geFree->TextMatrix(other, Code).trimmed() == id) {
                geFree->setCol(Code);
                inv::MsgBox(QStringLiteral("Item is already in the list."), QMessageBox::Ok, QMessageBox::Information, Message);
                ClearGridRow(row, geFree);
                geFree->setText(QString());
                return;
            }
        }
        geFree->setText(id);
        geFree->setTextMatrix(row, Code, id);
        clsItemMaster &master = item.ItemMaster();
        // A filled description is what marks the row as looked up: AddFree will not open another
        // row without it, and collectOrder leaves such a row out.
        geFree->setTextMatrix(row, Description, master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc);
        geFree->setCol(Description);
    } else if (geFree->Col() == UnitCost) {
        const QString code = geFree->TextMatrix(row, Code);
        if (code.isEmpty()) {
            inv::MsgBox(QStringLiteral("You have not entered the item code."), QMessageBox::Ok, QMessageBox::Information);
            geFree->setCol(Code);
            return;
        }
        auto *costs = static_cast<frmCost *>(inv::form(QStringLiteral("frmCost")));
        costs->ItemID = code;
        costs->Description = geFree->TextMatrix(row, Description);
        // Shown modally because the lines after it read the cost chosen in the form; the item and
        // description must be set beforehand.
        inv::openForm<frmCost>(costs, inv::ShowAs::Modal);
        // A cost of 0 or less counts as nothing chosen, and the row keeps its figures.
        if (costs->ListCost > 0) {
            const QString cost = Format(costs->ListCost, CostFormat);
            geFree->setTextMatrix(row, UnitCost, cost);
            geFree->setText(cost);
            // Uses the unit cost as formatted in the cell, so the total agrees with what is shown:
            // 12.34567 becomes 12.3457, and 3 of them make 37.0371.
            geFree->setTextMatrix(row, TotalCost,
                                  Format(Val(geFree->TextMatrix(row, UnitCost)) * Val(geFree->TextMatrix(row, Quantity)), CostFormat));
        }
    }
}

void PurchaseOrderEntry::FreeStepDown()
{
    const double value = Val(geFree->Text());
    // Takes one off the current cell and blanks it rather than reaching zero: 3 becomes 2, 1.5
    // becomes 0.5, and 1 or less becomes empty.
    const QString text = value > 1 ? inv::CStr(value - 1).trimmed() : QString();
    geFree->setText(text);
    geFree->setTextMatrix(geFree->Row(), geFree->Col(), text);
}

void PurchaseOrderEntry::FreeAfterEdit()
{
    using namespace freegoods;
    const int row = geFree->Row();
    // The column just edited is read through Text and the other factor from its cell. A quantity
    // changed to 4 at a unit cost of 2.5 gives a total of 10.0000.
    if (geFree->Col() == UnitCost)
        geFree->setTextMatrix(row, TotalCost, Format(Val(geFree->TextMatrix(row, Quantity)) * Val(geFree->Text()), CostFormat));
    else if (geFree->Col() == Quantity)
        geFree->setTextMatrix(row, TotalCost, Format(Val(geFree->Text()) * Val(geFree->TextMatrix(row, UnitCost)), CostFormat));
    RefreshFreeTotal();
}

// ---- saved lines ----

QString PurchaseOrderEntry::lineFormatString(bool rePO) { return orderLineColumns(0, rePO).formatString(); }

void PurchaseOrderEntry::applyLineColumns(bool rePO, bool editable)
{
    // Built again for the grid's present width and the kind of order. A re-order changes two
    // headings, but the columns keep their fields, so rows already in the grid can still be read.
    lineColumns = orderLineColumns(geList->width() * 15, rePO);
    lineColumns.applyTo(*geList, editable);
}

// ---- the grids and the record ----

OrderLine PurchaseOrderEntry::readLine(int row) const
{
    // The cell reader is given this row's number; headerForms gives 0 for the header's own
    // figures.
    return lineColumns.read(*geList, row, inv::LineCells(QStringLiteral("SavePurchaseOrder"), row));
}

void PurchaseOrderEntry::writeLine(int row, const OrderLine &l) const { lineColumns.write(*geList, row, l); }

FreeGood PurchaseOrderEntry::readFree(int row) const
{
    return freeColumns.read(*geFree, row, inv::LineCells(QStringLiteral("SavePurchaseOrder"), row));
}

void PurchaseOrderEntry::writeFree(int row, const FreeGood &f) const { freeColumns.write(*geFree, row, f); }

PurchaseOrder PurchaseOrderEntry::collectOrder() const
{
    // Comes first so that the discount texts are read before anything is gathered. Only the two
    // discounts are taken from the result; the remarks below are passed on as typed.
    const POHeaderForms f = headerForms(header);
    PurchaseOrder o;
    o.recordNumber = RecordNumber;
    o.rePO = RePO;
    // Set by ListForOrders from the loaded lines. On a re-order the save finds the back orders to
    // link by this PO number, so the lines must have been loaded first.
    o.rePOFrom = LoadedPONumber;
    o.poNumber = header.poNumber;
    o.supplierCode = header.supplierCode;
    o.orderDate = header.orderDate;
    o.locationId = header.locationId;
    o.requisitioner = header.requisitioner;
    o.rivNumber = header.rivNumber;
    o.rivDate = header.rivDate;
    o.totalCost = header.totalCost;
    o.remarks = header.remarks;
    o.termsId = header.termsId;
    o.cancelDate = header.cancelDate;
    o.footer = header.footer;
    // These marks count as set at exactly 1; any other value is taken as no.
    o.vat = header.vat == 1;
    o.accredited = header.accredited == 1;
    o.delivered = header.delivered == 1;
    o.procurementId = header.procurementId;
    o.currencyId = header.currencyId;
    o.discount = f.discount;
    o.emergency = isEP;
    o.invoiceNumber = header.invoiceNumber;
    o.fixedDiscount = f.fixedDiscount;
    // Without a current user the code is empty, and it is this code that the save checks against
    // the order's location.
    o.enteredBy = modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString();
    // Lines go in grid order, and new ones are numbered by the save in that order. On an edited
    // order a stored line whose row is unmarked is absent here, which makes the save delete it, or
    // refuse if it is no longer unserved.
    for (int row = 1; row < geList->Rows(); ++row)
        if (belongs(row, true))
            o.lines.push_back(readLine(row));
    for (int row = 1; row < geFree->Rows(); ++row)
        if (!geFree->TextMatrix(row, freegoods::Description).isEmpty())
            o.freeGoods.push_back(readFree(row));
    return o;
}

// ---- saved lines ----

bool PurchaseOrderEntry::ListForOrders()
{
    using namespace line;
    inv::WaitCursor wait;
    const QVector<OrderLine> lines = loadOrderLines(db(), RecordNumber, RePO, &LoadedPONumber);
    // The grid, the totals and LoadedPONumber are all still as they were when no line is found;
    // the caller learns it from false.
    if (lines.isEmpty())
        return false;
    // The earlier state is put back at the end instead of simply switching on, so a caller that
    // had already stopped drawing is not overruled.
    const bool redraw = geList->Redraw();
    geList->setRedraw(false);
    geList->setRows(1 + int(lines.size()));
    // The total column is summed as TotalForColumn sums it (four decimals
    // each step), from the values rather than read back from their text.
    double total = 0;
    int n = 1;
    for (const OrderLine &l : lines) {
        writeLine(n, l);
        total = inv::roundToScale(total + l.total, 4);
        geList->setTextMatrix(n, New, QStringLiteral("N"));
        // This sign makes belongs count the row, so each loaded line is saved again unless it is
        // unmarked.
        geList->setTextMatrix(n, Mark, QStringLiteral("*"));
        geList->setCellPicture(n, Marker, inv::GridEntry::tickedBoxPicture());
        ++n;
    }
    // The current cell ends on the last line's mark, moved once.
    geList->setCol(Marker);
    geList->setRow(n - 1);
    geList->setRedraw(redraw);
    header.totalCost = total;
    const QString caption = Format(total, TotalFormat);
    if (lblOrderTotal)
        lblOrderTotal->setText(QStringLiteral("Gross: ") + caption);
    if (lblTotal)
        lblTotal->setText(caption);
    RefreshFreeTotal();
    return true;
}

// ---- after the save ----

void PurchaseOrderEntry::offerPrint(int record, bool printShort)
{
    if (inv::MsgBox(QStringLiteral("Do you want to print Purchase Order?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question, Message) != QMessageBox::Yes)
        return;
    try {
        PrintPurchaseOrder(record, printShort, true);
    } catch (const inv::AppError &e) {
        // The order has its record number by now, so a failed print is reported here and does not
        // reach the caller as a failed save. Exceptions of other types still pass through.
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
    }
}

}  // namespace purchasing
