#include "purchasing/purchaseorderentry.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/db/transaction.h"
#include "platform/forms/form.h"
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
#include "purchasing/frmCost.h"
#include "purchasing/pocolumns.h"
#include "purchasing/poprint.h"

#include <QComboBox>
#include <QLabel>
#include <functional>

namespace purchasing {

using inv::Format;
using inv::Val;

namespace {

const QString Message = QStringLiteral("MESSAGE");
const QString CostFormat = QStringLiteral("#########0.0000");
const QString TotalFormat = QStringLiteral("#,###,###,##0.0000");

// The leading number of the last `n` characters of a hidden-key entry.
int keyOf(const QString &entry, int n) { return static_cast<int>(Val(entry.right(n))); }

QString withoutCommas(QString text) { return text.remove(QLatin1Char(',')); }

}  // namespace

POHeaderForms headerForms(const POHeaderValues &h)
{
    POHeaderForms f{};
    f.totalCost = Val(withoutCommas(h.totalCaption));
    f.remarks = QString(h.remarks).replace(QLatin1Char('\''), QLatin1Char('`')).trimmed();
    f.termsId = keyOf(h.termsText, 5);
    f.termsIdAfterSave = keyOf(h.termsText, 15);
    f.procurementId = keyOf(h.procurementText, 10);
    f.currencyId = keyOf(h.currencyText, 10);
    f.discount = Val(QString(h.discountText).remove(QLatin1Char('_')));
    f.wholeDiscount = inv::CLng(f.discount);
    f.fixedDiscount = Val(h.fixedDiscountText);
    return f;
}

PurchaseOrderEntry::PurchaseOrderEntry(inv::GridEntry *lines, inv::GridEntry *freeGoods)
    : geList(lines), geFree(freeGoods)
{
}

inv::Db &PurchaseOrderEntry::db() const { return modInventory::Conn(); }

// ---- totals and the row rule ----

bool PurchaseOrderEntry::belongs(int row, bool trimmed) const
{
    QString marker = geList->TextMatrix(row, line::Marker);
    QString mark = geList->TextMatrix(row, line::Mark);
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
    for (int row = 1; row < grid->Rows(); ++row) {
        const QString text = grid->TextMatrix(row, col);
        if (!counts(row) || !inv::IsNumeric(text))
            continue;
        sum = inv::roundToScale(sum + Val(text), 4);
    }
    return sum;
}

}  // namespace

double PurchaseOrderEntry::TotalForColumn(inv::GridEntry *grid) const
{
    return columnTotal(grid, line::Total, [this](int row) { return belongs(row, false); });
}

double PurchaseOrderEntry::TotalForColumnNet(inv::GridEntry *grid) const
{
    return columnTotal(grid, line::NetTotal, [this](int row) { return belongs(row, false); });
}

double PurchaseOrderEntry::TotalFree() const
{
    double sum = 0;
    for (int row = 1; row < geFree->Rows(); ++row)
        if (!geFree->TextMatrix(row, freegoods::Code).isEmpty())
            sum += Val(geFree->TextMatrix(row, freegoods::TotalCost));
    return sum;
}

bool PurchaseOrderEntry::CanSave() const
{
    for (int row = 1; row < geList->Rows(); ++row)
        if (belongs(row, true))
            return true;
    return false;
}

bool PurchaseOrderEntry::TheresAdditional() const
{
    for (int row = 1; row < geList->Rows(); ++row)
        if (geList->TextMatrix(row, line::Marker) == QLatin1String("+"))
            return true;
    return false;
}

void PurchaseOrderEntry::RefreshLineTotals(const QString &orderTotalPrefix)
{
    header.totalCaption = Format(TotalForColumn(geList), TotalFormat);
    if (lblTotal)
        lblTotal->setText(header.totalCaption);
    if (lblOrderTotal)
        lblOrderTotal->setText(orderTotalPrefix + header.totalCaption);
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
    if (rows.isEmpty())
        return;
    cmbProcurement->clear();
    for (const inv::Row &r : rows)
        cmbProcurement->addItem(inv::HiddenKey::entry(r.text(QStringLiteral("Procurement")),
                                                      Format(r.value(QStringLiteral("ProcurementID")), QStringLiteral("############")),
                                                      200));
    cmbProcurement->setCurrentIndex(-1);
}

bool PurchaseOrderEntry::IsInOtherRow(const QString &text, int col) const
{
    // Compared trimmed without copies: lines taken in a batch ask for every row.
    const QStringView wanted = QStringView(text).trimmed();
    for (int row = 1; row < geList->Rows(); ++row)
        if (row != geList->Row() && QStringView(geList->TextMatrix(row, col)).trimmed() == wanted)
            return true;
    return false;
}

void PurchaseOrderEntry::ClearGridRow(int row, inv::GridEntry *grid)
{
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
    using namespace freegoods;
    geFree->Clear();
    geFree->SetEditing(false);
    geFree->setCols(Count);
    geFree->setRows(2);
    geFree->setFormatString(QStringLiteral("<Code |<Description |>Quantity |>Unit Cost |>Total Cost"));
    geFree->setOption(QStringLiteral("free goods"), true);
    geFree->setOption(QStringLiteral("free goods mode"), 2);
    const int eighth = geFree->width() * 15 / 8;
    for (int col : {Code, Quantity, UnitCost, TotalCost})
        geFree->setColWidth(col, eighth);
    geFree->setColWidth(Description, 4 * eighth - 250);
    geFree->setColValueKind(Code, inv::GridEntry::TextValue);
    geFree->setColMaxLength(Code, 20);
    geFree->setColValueKind(Quantity, site().freeGoodsHaveDecimals ? inv::GridEntry::DecimalNumber : inv::GridEntry::WholeNumber);
    geFree->setColValueKind(UnitCost, inv::GridEntry::DecimalNumber);
    geFree->setColMaxLength(UnitCost, 12);
    const bool editable = unserved();
    if (editable) {
        geFree->setColButtonStyle(Quantity, inv::GridEntry::TypedEntry);
        geFree->setColButtonStyle(UnitCost, inv::GridEntry::LookupButton);
    }
    for (int col = 0; col < Count; ++col)
        geFree->setColLocked(col, col == Description || col == TotalCost || !editable);
}

void PurchaseOrderEntry::LoadFreeGoods()
{
    const QVector<FreeGood> goods = loadFreeGoods(db(), RecordNumber);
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
    if (geFree->TextMatrix(last, Description).isEmpty())
        return;
    if (geFree->TextMatrix(last, UnitCost).isEmpty())
        geFree->setTextMatrix(last, UnitCost, QStringLiteral("0"));
    geFree->setRows(last + 2);
    geFree->setRow(last + 1);
    geFree->setCol(Code);
    geFree->setFocus();
}

void PurchaseOrderEntry::DeleteFree()
{
    if (geFree->Rows() == 2)
        ClearGridRow(1, geFree);
    else
        geFree->RemoveRow(geFree->Row());
    geFree->SetEditing(false);
}

void PurchaseOrderEntry::FreeKeyPress(int &keyAscii)
{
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
        if (!item.SearchItem(geFree->Text(), header.locationName, header.locationId))
            return;
        const QString id = item.ItemID.trimmed();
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
        inv::openForm<frmCost>(costs, inv::ShowAs::Modal);
        if (costs->ListCost > 0) {
            const QString cost = Format(costs->ListCost, CostFormat);
            geFree->setTextMatrix(row, UnitCost, cost);
            geFree->setText(cost);
            geFree->setTextMatrix(row, TotalCost,
                                  Format(Val(geFree->TextMatrix(row, UnitCost)) * Val(geFree->TextMatrix(row, Quantity)), CostFormat));
        }
    }
}

void PurchaseOrderEntry::FreeStepDown()
{
    const double value = Val(geFree->Text());
    const QString text = value > 1 ? inv::CStr(value - 1).trimmed() : QString();
    geFree->setText(text);
    geFree->setTextMatrix(geFree->Row(), geFree->Col(), text);
}

void PurchaseOrderEntry::FreeAfterEdit()
{
    using namespace freegoods;
    const int row = geFree->Row();
    if (geFree->Col() == UnitCost)
        geFree->setTextMatrix(row, TotalCost, Format(Val(geFree->TextMatrix(row, Quantity)) * Val(geFree->Text()), CostFormat));
    else if (geFree->Col() == Quantity)
        geFree->setTextMatrix(row, TotalCost, Format(Val(geFree->Text()) * Val(geFree->TextMatrix(row, UnitCost)), CostFormat));
    RefreshFreeTotal();
}

// ---- saved lines ----

QString PurchaseOrderEntry::lineFormatString(bool rePO)
{
    return QStringLiteral("<  |<RIV |<Code |<Name of Item & Description |>Avg. Cons. |>Min. Stock |>On Hand |>UOM |"
                          ">For Order |>Packing |>%1 |>Cost |>Total|>Disc(%)|>Net Total |<Free |<Mark |<Delivery Time |"
                          "<StartDate |<EndDate |<MinOrAvg |<New |<%2 |<Percent |< POQty |< PO # |< GLCODE |< UOM ID |"
                          "< RIV # |< ORIGItemID |<VAT |<|<Add Discount")
        .arg(rePO ? QStringLiteral("B.O.") : QStringLiteral("Units"), rePO ? QStringLiteral("Qty") : QStringLiteral("B.O."));
}

// ---- the grids and the record ----

OrderLine PurchaseOrderEntry::readLine(int row) const
{
    using namespace line;
    // The cells as the save reads them: one number each, as typed or
    // written (an empty cell is 0), whole where the column is.
    const inv::LineCells cells(QStringLiteral("SavePurchaseOrder"), row);
    const auto cell = [&](int col) { return geList->TextMatrix(row, col); };
    const auto number = [&](int col, const char *name) { return cells.number(cell(col), name, inv::Least::Any, 0.0); };
    const auto whole = [&](int col, const char *name) { return int(cells.whole(cell(col), name, inv::Least::Any, 0.0)); };
    OrderLine l;
    l.itemId = cell(Code);
    l.name = cell(Name);
    l.uom = cell(UOM);
    l.glCode = cell(GLCode);
    l.units = cells.number(cell(Units), "number of units");
    l.packing = cells.whole(cell(Packing), "packing");
    l.cost = number(Cost, "cost");
    l.total = number(Total, "total");
    l.discount = number(Discount, "discount");
    l.net = number(NetTotal, "net total");
    l.free = number(Free, "free quantity");
    l.addDiscount = number(AddDiscount, "additional discount");
    l.avgCons = number(AvgCons, "average consumption");
    l.minStock = number(MinStock, "minimum stock");
    l.onHand = number(OnHand, "on hand");
    l.deliveryTime = number(DeliveryTime, "delivery time");
    l.backOrder = Val(cell(BackOrder));
    l.startDate = inv::ParseDate(cell(StartDate));
    l.endDate = inv::ParseDate(cell(EndDate));
    l.fromMinimum = cell(MinOrAvg) == QLatin1String("*");
    l.withVat = cell(VAT).trimmed() == QLatin1String("Y");
    l.uomId = whole(UOMID, "unit of measure");
    l.rivNumber = cell(RIV);
    l.rivRecord = whole(RIVRecord, "requisition");
    l.rivSequence = whole(RIVSequence, "requisition line");
    l.origItemId = cell(OrigItemID);
    l.sequence = whole(Sequence, "line number");
    return l;
}

void PurchaseOrderEntry::writeLine(int row, const OrderLine &l) const
{
    using namespace line;
    auto put = [&](int col, const QString &text) { geList->setTextMatrix(row, col, text); };
    auto date = [](const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString(); };
    put(Code, l.itemId);
    put(Name, l.name);
    put(AvgCons, inv::CStr(l.avgCons));
    put(MinStock, inv::CStr(l.minStock));
    put(OnHand, inv::CStr(l.onHand));
    put(ForOrder, inv::CStr(inv::pieces(l.units, l.packing)));
    put(Units, inv::FormatFixed(l.units, 2));
    put(Cost, inv::FormatFixed(l.cost, 4));
    put(Total, inv::FormatFixed(l.total, 4));
    put(Discount, inv::FormatFixed(l.discount, 4));
    put(AddDiscount, inv::FormatFixed(l.addDiscount, 4));
    put(NetTotal, inv::FormatFixed(l.net, 4));
    put(Packing, inv::CStr(l.packing));
    put(DeliveryTime, inv::CStr(l.deliveryTime));
    put(StartDate, date(l.startDate));
    put(EndDate, date(l.endDate));
    put(UOM, l.uom);
    put(UOMID, QString::number(l.uomId));
    put(BackOrder, inv::CStr(l.backOrder));
    put(MinOrAvg, l.fromMinimum ? QStringLiteral("*") : QString());
    put(Free, inv::CStr(l.free));
    put(RIV, l.rivNumber);
    put(GLCode, l.glCode);
    put(VAT, l.withVat ? QStringLiteral("Y") : QString());
    // The requisition link and the line's own number go back with the save.
    put(RIVRecord, QString::number(l.rivRecord));
    put(OrigItemID, l.origItemId);
    put(RIVSequence, QString::number(l.rivSequence));
    put(Sequence, QString::number(l.sequence));
}

FreeGood PurchaseOrderEntry::readFree(int row) const
{
    using namespace freegoods;
    const inv::LineCells cells(QStringLiteral("SavePurchaseOrder"), row);
    // An empty quantity is saved as 0.
    return {geFree->TextMatrix(row, Code), geFree->TextMatrix(row, Description),
            cells.number(geFree->TextMatrix(row, Quantity), "free goods quantity", inv::Least::Any, 0.0),
            cells.number(geFree->TextMatrix(row, TotalCost), "free goods total cost", inv::Least::Any, 0.0)};
}

void PurchaseOrderEntry::writeFree(int row, const FreeGood &f) const
{
    using namespace freegoods;
    geFree->setTextMatrix(row, Code, f.itemId);
    geFree->setTextMatrix(row, Description, f.description);
    geFree->setTextMatrix(row, Quantity, inv::CStr(f.quantity));
    geFree->setTextMatrix(row, UnitCost, Format(f.unitCost(), CostFormat));
    geFree->setTextMatrix(row, TotalCost, Format(f.totalCost, CostFormat));
}

PurchaseOrder PurchaseOrderEntry::collectOrder() const
{
    const POHeaderForms f = headerForms(header);
    PurchaseOrder o;
    o.recordNumber = RecordNumber;
    o.rePO = RePO;
    o.rePOFrom = LoadedPONumber;
    o.poNumber = header.poNumber;
    o.supplierCode = header.supplierCode;
    o.orderDate = header.orderDate;
    o.locationId = header.locationId;
    o.requisitioner = header.requisitioner;
    o.rivNumber = header.rivNumber;
    o.rivDate = header.rivDate;
    o.totalCost = f.totalCost;
    o.remarks = header.remarks;
    o.termsId = f.termsIdAfterSave;
    o.cancelDate = header.cancelDate;
    o.footer = header.footer;
    o.vat = header.vat == 1;
    o.accredited = header.accredited == 1;
    o.delivered = header.delivered == 1;
    o.procurementId = f.procurementId;
    o.currencyId = f.currencyId;
    o.discount = f.discount;
    o.emergency = isEP;
    o.invoiceNumber = header.invoiceNumber;
    o.fixedDiscount = f.fixedDiscount;
    o.enteredBy = modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString();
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
    if (lines.isEmpty())
        return false;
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
        geList->setTextMatrix(n, Mark, QStringLiteral("*"));
        geList->setCellPicture(n, Marker, inv::GridEntry::tickedBoxPicture());
        ++n;
    }
    // The current cell ends on the last line's mark, moved once.
    geList->setCol(Marker);
    geList->setRow(n - 1);
    geList->setRedraw(redraw);
    header.totalCaption = Format(total, TotalFormat);
    if (lblOrderTotal)
        lblOrderTotal->setText(QStringLiteral("Gross: ") + header.totalCaption);
    if (lblTotal)
        lblTotal->setText(header.totalCaption);
    RefreshFreeTotal();
    return true;
}

// ---- the save ----

bool PurchaseOrderEntry::SavePurchaseOrder()
{
    try {
        PurchaseOrder order = collectOrder();
        inv::runInTransaction(db(), [&] { savePurchaseOrder(db(), order); });
        savedRecord = order.saved.recordNumber;
        savedNumber = order.saved.poNumber;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
        return false;
    }
    offerPrint(savedRecord, header.printShort);
    return true;
}

void PurchaseOrderEntry::offerPrint(int record, bool printShort)
{
    if (inv::MsgBox(QStringLiteral("Do you want to print Purchase Order?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question, Message) != QMessageBox::Yes)
        return;
    try {
        PrintPurchaseOrder(record, printShort, true);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
    }
}

}  // namespace purchasing
