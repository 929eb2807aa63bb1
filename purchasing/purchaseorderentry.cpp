#include "purchasing/purchaseorderentry.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "platform/db/transaction.h"
#include "platform/forms/form.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "purchasing/frmCost.h"
#include "purchasing/orderlinechecks.h"
#include "purchasing/pocolumns.h"
#include "purchasing/poprint.h"

#include <QComboBox>
#include <QLabel>
#include <functional>
#include <map>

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

void PurchaseOrderEntry::InitializeFreeGrid(const QString &clientName)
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
    const bool decimals = clientName == QLatin1String("XANTEB") || clientName == QLatin1String("TOLVA");
    geFree->setColValueKind(Quantity, decimals ? inv::GridEntry::DecimalNumber : inv::GridEntry::WholeNumber);
    geFree->setColValueKind(UnitCost, inv::GridEntry::DecimalNumber);
    geFree->setColMaxLength(UnitCost, 12);
    const bool editable = OrderStatus == QLatin1String("U");
    if (editable) {
        geFree->setColButtonStyle(Quantity, inv::GridEntry::TypedEntry);
        geFree->setColButtonStyle(UnitCost, inv::GridEntry::LookupButton);
    }
    for (int col = 0; col < Count; ++col)
        geFree->setColLocked(col, col == Description || col == TotalCost || !editable);
}

void PurchaseOrderEntry::LoadFreeGoods()
{
    using namespace freegoods;
    const inv::Rows rows = inv::callProcedure(db(), QStringLiteral("sp_Inv_ListFree"), {RecordNumber});
    if (!rows.isEmpty()) {
        geFree->setRows(1 + int(rows.size()));
        int row = 1;
        for (const inv::Row &r : rows) {
            geFree->setTextMatrix(row, Code, r.text(QStringLiteral("Code")));
            geFree->setTextMatrix(row, Description, r.text(QStringLiteral("Description")));
            geFree->setTextMatrix(row, Quantity, inv::CStr(r.number(QStringLiteral("Qty"))));
            geFree->setTextMatrix(row, UnitCost, Format(r.number(QStringLiteral("Unit Cost")), CostFormat));
            geFree->setTextMatrix(row, TotalCost, Format(r.number(QStringLiteral("Total Cost")), CostFormat));
            ++row;
        }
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

bool PurchaseOrderEntry::ListForOrders()
{
    using namespace line;
    inv::WaitCursor wait;
    const inv::Rows rows = inv::callProcedure(
        db(), RePO ? QStringLiteral("sp_Inv_SearchREPODetails") : QStringLiteral("sp_Inv_SearchPODetails"), {RecordNumber});
    if (rows.isEmpty())
        return false;
    LoadedPONumber = rows.first().text(QStringLiteral("PO #"));
    const bool redraw = geList->Redraw();
    geList->setRedraw(false);
    geList->setRows(1 + int(rows.size()));
    // Each field is found by name once, then read by position on every line.
    const inv::Row &first = rows.first();
    const auto field = [&first](const char *name) {
        const QString column = QLatin1String(name);
        first.value(column);  // a missing field fails here, named
        return first.columnIndex(column);
    };
    const int fItemID = field("ItemID"), fDescription = field("Description"), fAvgCons = field("AvgCons"),
              fMinStock = field("MinStock"), fOnHand = field("OnHand"), fQuantity = field("Quantity"),
              fPacking = field("Packing"), fListCost = field("ListCost"), fDiscount = field("Discount"),
              fAddDiscount = field("Add Discount"), fNetAmount = field("NetAmount"), fDownTime = field("DownTime"),
              fStartDate = field("StartDate"), fEndDate = field("EndDate"), fUnitOfMeasure = field("UnitOfMeasure"),
              fUnitOfMeasureID = field("UnitOfMeasureID"), fBackOrder = field("BackOrder"),
              fMinimumOrAverage = field("MinimumOrAverage"), fFree = field("Free"), fRIVNumber = field("RIVNumber"),
              fGLCode = field("GLCode"), fWithVAT = field("WithVAT"), fRIVRecordNumber = field("RIVRecordNumber"),
              fOrigItemID = field("OrigItemID"), fRIVSequenceNumber = field("RIVSequenceNumber"),
              fSequenceNumber = field("SequenceNumber");
    // Units "####0.00", costs "#########0.0000", percents "#####0.0000":
    // fixed decimals, written by FormatFixed. The total column is summed as
    // TotalForColumn sums it (the cells' values, four decimals each step),
    // from the values rather than read back from their text.
    double total = 0;
    int n = 1;
    for (const inv::Row &r : rows) {
        auto put = [&](int col, const QString &text) { geList->setTextMatrix(n, col, text); };
        auto number = [&](int f) { return inv::CStr(r.number(f)); };
        const double quantity = r.number(fQuantity), cost = r.number(fListCost);
        put(Code, r.text(fItemID));
        put(Name, r.text(fDescription));
        put(AvgCons, number(fAvgCons));
        put(MinStock, number(fMinStock));
        put(OnHand, number(fOnHand));
        put(ForOrder, inv::CStr(r.number(fPacking) * quantity));
        put(Units, inv::FormatFixed(quantity, 2));
        put(Cost, inv::FormatFixed(cost, 4));
        // The units and cost as shown, multiplied; the cell's value is that
        // product to four decimals, as FormatFixed rounds it.
        const double lineTotal = inv::roundToScale(inv::roundToScale(quantity, 2) * inv::roundToScale(cost, 4), 4);
        put(Total, inv::FormatFixed(lineTotal, 4));
        total = inv::roundToScale(total + lineTotal, 4);
        put(Discount, inv::FormatFixed(r.number(fDiscount), 4));
        put(AddDiscount, inv::FormatFixed(r.number(fAddDiscount), 4));
        put(NetTotal, inv::FormatFixed(r.number(fNetAmount), 4));
        put(Packing, number(fPacking));
        put(DeliveryTime, number(fDownTime));
        put(StartDate, r.text(fStartDate));
        put(EndDate, r.text(fEndDate));
        put(UOM, r.text(fUnitOfMeasure));
        put(UOMID, number(fUnitOfMeasureID));
        put(BackOrder, number(fBackOrder));
        put(MinOrAvg, r.flag(fMinimumOrAverage) ? QStringLiteral("*") : QString());
        put(New, QStringLiteral("N"));
        put(Mark, QStringLiteral("*"));
        put(Free, number(fFree));
        put(RIV, r.text(fRIVNumber));
        put(GLCode, r.text(fGLCode));
        put(VAT, r.text(fWithVAT));
        // The requisition link and the line's own number go back with the save.
        put(RIVRecord, number(fRIVRecordNumber));
        put(OrigItemID, r.text(fOrigItemID));
        put(RIVSequence, number(fRIVSequenceNumber));
        put(Sequence, number(fSequenceNumber));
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
        checkOrderLines(geList, geFree, [this](int row) { return belongs(row, true); });
        inv::runInTransaction(db(), [&] {
            int record = 0;
            QString number;
            writeHeader(record, number);
            writeLines(record, number);
            writeFreeGoods(record, number);
            savedRecord = record;
            savedNumber = number;
        });
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
        return false;
    }
    if (inv::MsgBox(QStringLiteral("Do you want to print Purchase Order?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question, Message) == QMessageBox::Yes) {
        try {
            PrintPurchaseOrder(savedRecord, header.printShort, true);
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
        }
    }
    return true;
}

void PurchaseOrderEntry::writeHeader(int &record, QString &number)
{
    const POHeaderForms f = headerForms(header);
    if (RePO || RecordNumber == 0) {
        const bool numbered = header.poNumber == QLatin1String("New");
        inv::Args a{QVariant(), header.poNumber, header.supplierCode.trimmed(), header.orderDate, header.locationId,
                    header.requisitioner.trimmed(), header.rivNumber.trimmed(), header.rivDate, f.totalCost, f.remarks,
                    f.termsId, header.cancelDate, header.footer, header.vat, header.accredited, header.delivered,
                    f.procurementId, f.currencyId, f.wholeDiscount, isEP ? 1 : 0, header.invoiceNumber.trimmed()};
        if (numbered)
            a << (modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode.trimmed() : QString());
        a << f.fixedDiscount;
        const inv::Rows out = inv::callProcedure(
            db(), numbered ? QStringLiteral("sp_Inv_SavePOHeader") : QStringLiteral("sp_Inv_SavePOHeader_POEntered"), a);
        if (out.isEmpty())
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("SavePurchaseOrder"),
                                QStringLiteral("The order's header was not saved."));
        record = static_cast<int>(out.first().integer(QStringLiteral("@intRecordNumber")));
        number = numbered ? out.first().text(QStringLiteral("@tempPONumber")) : header.poNumber.trimmed();
        if (!RePO)
            db().exec(QStringLiteral("UPDATE tbInvPOHeader SET TermsID = ? WHERE RecordNumber = ?"), {f.termsIdAfterSave, record});
        return;
    }
    record = RecordNumber;
    number = header.poNumber;
    inv::callProcedure(db(), QStringLiteral("sp_Inv_SaveEditedPOHeader"),
                       {RecordNumber, header.poNumber, header.supplierCode, header.orderDate, header.locationId,
                        header.requisitioner.trimmed(), header.rivNumber.trimmed(), header.rivDate, f.totalCost, f.remarks,
                        f.termsId, header.cancelDate, header.footer, header.vat == 1 ? 1 : 0, header.accredited == 1 ? 1 : 0,
                        header.delivered == 1 ? 1 : 0, f.procurementId, f.currencyId, f.discount, isEP ? 1 : 0,
                        header.invoiceNumber.trimmed(), header.fixedDiscountText});
}

namespace {

// An order line as stored, with the figures an edit save may not change
// once receiving holds or has received it.
struct StoredLine {
    QString item, status;
    double units, packing, cost, discount, addDiscount, net, free;
    QString vat;
};

// The stored lines of an edited order by sequence, locked to the commit
// (PostgreSQL; SQLite's writer holds the whole database), so that no
// receiving save holds one of them between this read and the writes.
std::map<int, StoredLine> storedLines(inv::Db &db, int record)
{
    std::map<int, StoredLine> lines;
    const QString lock = db.engine() == inv::Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
    for (const inv::Row &r : db.query(QStringLiteral("SELECT SequenceNumber, ItemID, COALESCE(OrderStatus, 'U') AS OrderStatus, "
                                                     "Quantity, Packing, ListCost, Discount, AddDiscount, NetAmount, Free, WithVAT "
                                                     "FROM tbInvPODetails WHERE RecordNumber = ?") + lock,
                                      {record}))
        lines[int(r.integer(QStringLiteral("SequenceNumber")))] = {
            r.text(QStringLiteral("ItemID")).trimmed(), r.text(QStringLiteral("OrderStatus")), r.number(QStringLiteral("Quantity")),
            r.number(QStringLiteral("Packing")), r.number(QStringLiteral("ListCost")), r.number(QStringLiteral("Discount")),
            r.number(QStringLiteral("AddDiscount")), r.number(QStringLiteral("NetAmount")), r.number(QStringLiteral("Free")),
            r.text(QStringLiteral("WithVAT")).trimmed()};
    return lines;
}

[[noreturn]] void refuseProcessedLine()
{
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("SavePurchaseOrder"), OrderProcessedText);
}

}  // namespace

void PurchaseOrderEntry::writeLines(int record, const QString &number)
{
    using namespace line;
    // An edit save writes each kept line again in place under its own
    // number, a line receiving holds or has received only as it is (its
    // status is receiving's); a dropped line goes while unprocessed; new
    // lines take the numbers after the highest the order had.
    const bool edited = !RePO && RecordNumber != 0;
    std::map<int, StoredLine> stored;
    if (edited)
        stored = storedLines(db(), record);
    int nextSequence = stored.empty() ? 1 : stored.rbegin()->first + 1;
    const auto cell = [this](int row, int col) { return geList->TextMatrix(row, col); };
    const auto num = [&](int row, int col) { return Val(cell(row, col)); };
    // The figures of a row as the list showed them: units to 2 decimals, the
    // rest to 4.
    const auto unchanged = [&](int row, const StoredLine &l) {
        const auto same = [](double a, double b, int scale) { return inv::roundToScale(a, scale) == inv::roundToScale(b, scale); };
        return same(num(row, Units), l.units, 2) && same(num(row, Packing), l.packing, 4) && same(num(row, Cost), l.cost, 4) &&
               same(num(row, Discount), l.discount, 4) && same(num(row, AddDiscount), l.addDiscount, 4) &&
               same(num(row, NetTotal), l.net, 4) && same(num(row, Free), l.free, 4) && cell(row, VAT).trimmed() == l.vat;
    };
    for (int row = 1; row < geList->Rows(); ++row) {
        if (!belongs(row, true))
            continue;
        const QString item = cell(row, Code).trimmed();
        const auto own = stored.find(static_cast<int>(num(row, Sequence)));
        const bool kept = own != stored.end() && own->second.item == item;
        if (kept && own->second.status != QLatin1String("U")) {
            if (!unchanged(row, own->second))
                refuseProcessedLine();
            stored.erase(own);
            continue;
        }
        const int sequence = kept ? own->first : nextSequence++;
        if (kept)
            stored.erase(own);
        inv::callProcedure(
            db(), kept ? QStringLiteral("sp_Inv_SaveEditedPODetails") : QStringLiteral("sp_Inv_SavePODetails"),
            {record, number, cell(row, Code), num(row, Units), num(row, Packing), num(row, DeliveryTime),
             num(row, MinStock), num(row, AvgCons), num(row, OnHand), cell(row, StartDate), cell(row, EndDate),
             num(row, Cost), Val(withoutCommas(cell(row, Total))), cell(row, MinOrAvg) == QLatin1String("*") ? 1 : 0,
             header.locationId, num(row, Free), cell(row, RIV), cell(row, UOMID), num(row, RIVRecord),
             cell(row, OrigItemID), num(row, Discount), num(row, NetTotal), cell(row, VAT).trimmed(),
             num(row, AddDiscount), num(row, RIVSequence), sequence});
        if (RePO)
            db().exec(QStringLiteral("UPDATE tbInvPODetails SET RePONumber = ? WHERE PONumber = ? AND ItemID = ? AND OrderStatus = 'B'"),
                      {record, LoadedPONumber, item});
    }
    // The lines no longer on the order.
    for (const auto &[sequence, l] : stored) {
        if (l.status != QLatin1String("U"))
            refuseProcessedLine();
        db().exec(QStringLiteral("DELETE FROM tbInvPODetails WHERE RecordNumber = ? AND SequenceNumber = ?"), {record, sequence});
    }
}

void PurchaseOrderEntry::writeFreeGoods(int record, const QString &number)
{
    using namespace freegoods;
    if (!RePO && RecordNumber != 0)  // a new order has none yet
        db().exec(QStringLiteral("DELETE FROM tbInvPOFree WHERE PORecordNumber = ?"), {record});
    for (int row = 1; row < geFree->Rows(); ++row) {
        if (geFree->TextMatrix(row, Description).isEmpty())
            continue;
        const QString quantity = geFree->TextMatrix(row, Quantity).trimmed();
        const QString total = geFree->TextMatrix(row, TotalCost).trimmed();
        inv::callProcedure(db(), QStringLiteral("sp_Inv_SaveFreeGoods"),
                           {geFree->TextMatrix(row, Code), record, Val(quantity), number, Val(withoutCommas(total))});
    }
}

}  // namespace purchasing
