/*
 * Enters goods sent back to a supplier against a received invoice, or the correction of an earlier
 * return. Supplier, location and invoice come first, because the lookups of a line read them from
 * the boxes. A line arrives through the picker or a typed code, both ending in takeInvoiceLine,
 * and the line area writes it into the grid. mode_ goes from New to Invoice when an invoice is
 * taken, or to Correction, and decides how Returned is counted. On Save, collect reads the grid
 * into `record`, check refuses what is wrong and save passes the record on. Code that fills boxes
 * itself holds a Suspend or Filling guard, so its changes are not handled as the user's typing.
 */
#include "receiving/frmReturnToSupplier.h"

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "products/productpicks.h"
#include "suppliers_locations/suppliercheck.h"
#include "platform/apperror.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/columntable.h"
#include "platform/kit/linecells.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/forms/picker.h"
#include "platform/kit/namedcontrols.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/quantity.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "app/formulas.h"
#include "receiving/frmInvoiceList.h"
#include "receiving/invoicelists.h"
#include "receiving/returnlimit.h"
#include "receiving/returnsave.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The list of returns opens this screen by the name registered here.
INV_REGISTER_FORM(frmReturnToSupplier);

namespace {

using receiving::ReturnLine;
using ReturnCol = frmReturnToSupplier::Column;

// The line grid: headings, widths (twips; the hidden figures 0) and formats.
const inv::ColumnTable<ReturnLine> Columns{
    {QStringLiteral("Code"), 800, inv::CellFormat::text(), inv::field(&ReturnLine::itemId)},
    {QStringLiteral("Product Name & Description"), 3900, inv::CellFormat::text(), inv::field(&ReturnLine::name)},
    {QStringLiteral("Unit Cost"), 1000, inv::CellFormat::number(4), inv::field(&ReturnLine::unitCost)},
    {QStringLiteral("Quantity"), 1200, inv::CellFormat::number(0), inv::field(&ReturnLine::quantity)},
    {QStringLiteral("Total Cost"), 1000, inv::CellFormat::number(4), inv::field(&ReturnLine::totalCost)},
    {QStringLiteral("Expiry Date"), 1100, inv::CellFormat::date(), inv::field(&ReturnLine::expiry)},
    {QStringLiteral("Lot Number"), 1500, inv::CellFormat::text(), inv::field(&ReturnLine::lot)},
    {QStringLiteral("Received"), 0, inv::CellFormat::number(4), inv::field(&ReturnLine::received)},
    {QStringLiteral("Returned"), 0, inv::CellFormat::number(4), inv::field(&ReturnLine::returned)},
};

const QString ReturnCaption = QStringLiteral("Return To Supplier");
const QString ReturnCorrectionMark = QStringLiteral(" ( CORRECTION ENTRY )");
const QString ReturnMessage = QStringLiteral("MESSAGE");
const QString ReturnHey = QStringLiteral("HEY!");

void returnInfo(const QString &text, const QString &title = ReturnMessage)
{
    inv::MsgBox(text, QMessageBox::Ok, QMessageBox::Information, title);
}

// The program keeps one picker, so its fields still hold what an earlier pick left until a caller
// sets them. The cast relies on the name being registered for this class.
frmInvoiceList *picker() { return static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList"))); }

QLabel *redLabel(const QString &text)
{
    auto *l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

}  // namespace

// The controls are made once; startClean, not the constructor, brings the state of an opening.
frmReturnToSupplier::frmReturnToSupplier() : DocumentEntry(ownLinesEntrySpec(ReturnCaption, {11000, 9000})) { build(); }

// Order matters here: the line area and the field checks take pointers to the boxes, so the boxes
// must exist before either is set up.
void frmReturnToSupplier::build()
{

    cboLocation = new QComboBox;
    txtSupplierCode = inv::namedBox("txtSupplierCode");
    txtSupplierName = inv::namedBox("txtSupplierName", true);
    txtDocNum = inv::namedBox("txtDocNum", false, 20);
    txtInvNum = inv::namedBox("txtInvNum", false, 15);
    cmdSearch = inv::namedButton("cmdSearch", QStringLiteral("..."));
    cmdCM = inv::namedButton("cmdCM", QStringLiteral("..."));
    cmdInvoice = inv::namedButton("cmdInvoice", QStringLiteral("..."));
    for (QPushButton *b : {cmdSearch, cmdCM, cmdInvoice})
        b->setFixedWidth(28);
    txtTransDate = new QDateTimeEdit;
    txtTransDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    txtRemarks = new QPlainTextEdit;
    txtRemarks->setFixedHeight(48);
    addField(QStringLiteral("Location"), cboLocation, QStringLiteral("cboLocation"));
    // The row's name does work: the loop below turns captions red for names beginning with "row".
    // An optional field built as a control row would need another name to stay plain, as Remarks
    // has.
    addField(QStringLiteral("Supplier"), inv::controlRow({txtSupplierCode, cmdSearch, txtSupplierName}), QStringLiteral("rowSupplier"));
    addField(QStringLiteral("CM No."), inv::controlRow({txtDocNum, cmdCM}), QStringLiteral("rowCM"));
    addField(QStringLiteral("Inv.No."), inv::controlRow({txtInvNum, cmdInvoice}), QStringLiteral("rowInvoice"));
    addField(QStringLiteral("Trans.Date"), txtTransDate, QStringLiteral("txtTransDate"));
    addField(QStringLiteral("&Remarks"), txtRemarks, QStringLiteral("txtRemarks"));
    txtSupplierName->setMinimumWidth(300);
    // The captions of what a return must name are red.
    for (QLabel *caption : findChildren<QLabel *>())
        if (const QWidget *buddy = caption->buddy();
            buddy && (buddy == cboLocation || buddy->objectName().startsWith(QLatin1String("row")) || buddy == txtTransDate))
            caption->setStyleSheet(QStringLiteral("color: red;"));

    // The line entry, the item information, the grid and its foot.
    txtProdCode = inv::namedBox("txtProdCode");
    cmdItem = inv::namedButton("cmdItem", QStringLiteral("..."));
    cmdItem->setFixedWidth(28);
    txtProdName = inv::namedBox("txtProdName", true);
    txtUnitCost = inv::namedBox("txtUnitCost", true);
    txtWithdraw = inv::namedBox("txtWithdraw");
    txtExpiration = new QDateTimeEdit;
    txtExpiration->setObjectName(QStringLiteral("txtExpiration"));
    txtExpiration->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    txtTotalCost = inv::namedBox("txtTotalCost", true);
    txtLotNumber = inv::namedBox("txtLotNumber", true, 15);
    lblStockQty = new QLabel;
    lblStockQty->setObjectName(QStringLiteral("lblStockQty"));
    lblReceived = new QLabel;
    lblReceived->setObjectName(QStringLiteral("lblReceived"));
    for (QLabel *l : {lblStockQty, lblReceived}) {
        l->setToolTip(QStringLiteral("Quantity in Stock Card"));
        l->setStyleSheet(QStringLiteral("background: #c0ffc0; padding: 2px;"));
        l->setMinimumWidth(60);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblExpiry = new QLabel(QStringLiteral("Expiry Date"));
    lblExpiry->setObjectName(QStringLiteral("lblExpiry"));
    cmdOK = inv::namedButton("cmdOK", QStringLiteral("&Ok"));
    auto *entry = new QGroupBox;
    entry->setObjectName(QStringLiteral("fraEntry"));
    auto *eg = new QGridLayout(entry);
    eg->addWidget(redLabel(QStringLiteral("Code")), 0, 0);
    eg->addWidget(inv::controlRow({txtProdCode, cmdItem}), 1, 0);
    eg->addWidget(new QLabel(QStringLiteral("Product Name")), 0, 1, 1, 3);
    eg->addWidget(txtProdName, 1, 1, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Unit Cost")), 2, 0);
    eg->addWidget(txtUnitCost, 3, 0);
    eg->addWidget(redLabel(QStringLiteral("Quantity")), 2, 1);
    eg->addWidget(txtWithdraw, 3, 1);
    eg->addWidget(lblExpiry, 2, 2);
    eg->addWidget(txtExpiration, 3, 2);
    eg->addWidget(new QLabel(QStringLiteral("Total Cost")), 2, 3);
    eg->addWidget(txtTotalCost, 3, 3);
    eg->addWidget(new QLabel(QStringLiteral("LOT No.")), 0, 4);
    eg->addWidget(txtLotNumber, 1, 4);
    eg->addWidget(new QLabel(QStringLiteral("Returned")), 0, 5);
    eg->addWidget(lblStockQty, 1, 5);
    eg->addWidget(new QLabel(QStringLiteral("Received")), 2, 5);
    eg->addWidget(lblReceived, 3, 5);
    eg->addWidget(cmdOK, 3, 4);

    // Fills in the five member pointers passed to it; clearEntry and the item lookups use those
    // boxes later.
    QGroupBox *figures = inv::LineArea::makeItemFigures(txtOnhand, Text2, txtListCost, txtPacking, txtAverageCost);

    grdDetails = new inv::ListGrid;
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->setMinimumHeight(inv::twips(2800));
    // The visible widths of the column table add up to this: 800 + 3900 + 1000 + 1200 + 1000 +
    // 1100 + 1500 = 10500 twips. Change it together with a width there.
    grdDetails->setMinimumWidth(inv::twips(10500) + 24);  // the seven columns without a scroll bar
    Columns.applyTo(*grdDetails);
    // The hooks below carry what the bound boxes cannot. Received and Returned stand in labels, so
    // `written` copies them into the two hidden columns and `shown` brings them back when a row is
    // chosen.
    lines = new inv::LineArea(
        {.grid = grdDetails,
         .code = txtProdCode,
         .codeColumn = ReturnCol::Code,
         .lotColumn = ReturnCol::Lot,
         .ok = cmdOK,
         .okEnablers = {txtProdCode, txtUnitCost, txtWithdraw, txtExpiration},
         .checks = fieldChecks(),
         .keys = keyRules(),
         .totalColumn = ReturnCol::TotalCost,
         .check = [this] { return checkLine(); },
         .written =
             [this](int r) {
                 // Stored as numbers, so that showLineFigures and the save read figures and not
                 // label text.
                 grdDetails->setValue(r, ReturnCol::Received, inv::Val(lblReceived->text()));
                 grdDetails->setValue(r, ReturnCol::Returned, inv::Val(lblStockQty->text()));
             },
         .shown = [this](int r) { showLineFigures(r); },
         .itemShown = [this] { RefreshItemInfo(); },
         .mayAdd = {}},
        this);
    // Seven boxes for the seven visible columns. A new visible column needs its box here, or its
    // cell has to be filled in the `written` hook.
    lines->bind({{txtProdCode, ReturnCol::Code}, {txtProdName, ReturnCol::Name}, {txtUnitCost, ReturnCol::UnitCost},
                 {txtWithdraw, ReturnCol::Quantity}, {txtTotalCost, ReturnCol::TotalCost},
                 {txtExpiration, ReturnCol::Expiry}, {txtLotNumber, ReturnCol::Lot}});
    lines->layOut(linesArea(), entry, figures, QStringLiteral("Total Cost:"));
    // The line area made these four controls; the members merely point at them.
    txtLineCounter = lines->counterBox();
    txtTotalCounter = lines->totalBox();
    cmdAdd = lines->addButton();
    cmdDelete = lines->deleteButton();

    // The window follows the size its layout asks for and cannot be resized by the user.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    closeButton()->setText(QStringLiteral("E&xit"));
    // Remarks is a multi-line text, so its keys keep their own meaning instead of following the
    // form's key rules.
    keyRules()->exempt(txtRemarks);

    // A check that returns false refuses its box. The CM No. has none here: whether it is filled
    // in and still free is tested by checkHeader at Save.
    inv::FieldChecks *checks = fieldChecks();
    checks->add(txtSupplierCode, [this] { return modInventory::CheckSupplierCode(txtSupplierCode, txtSupplierName); });
    checks->add(cboLocation, [this] { return checkLocation(); });
    checks->add(txtInvNum, [this] { return checkInvoice(); });
    checks->add(txtProdCode, [this] { return checkCode(); });
    checks->add(txtWithdraw, [this] { return checkQuantity(); });
    checks->add(txtUnitCost, [this] { return checkUnitCost(); });

    connect(cmdSearch, &QPushButton::clicked, this, [this] { modInventory::SearchSupplierClicked(txtSupplierCode, true); });
    connect(cmdInvoice, &QPushButton::clicked, this, &frmReturnToSupplier::pickInvoice);
    connect(cmdCM, &QPushButton::clicked, this, &frmReturnToSupplier::pickCorrection);
    connect(cmdItem, &QPushButton::clicked, this, &frmReturnToSupplier::pickLine);
}

// The id travels in the combo's tag, written by checkLocation or showLoaded. Setting the combo's
// text alone would leave the lookups with the former location.
QString frmReturnToSupplier::locationId() const { return inv::tag(cboLocation); }

// The picker's kind: none before an invoice is named.
QString frmReturnToSupplier::summaryCode() const { return mode_ == Mode::New ? QString() : QStringLiteral("RS"); }

void frmReturnToSupplier::startClean()
{
    // Held until the end of the method, so that emptying the boxes does not count as an entry.
    const inv::LineArea::Filling quiet(*lines);
    mode_ = Mode::New;
    record = {};
    lineRefusal.clear();
    // These three remember the last line and invoice taken. Left over from another document, they
    // would make checkCode or checkInvoice skip a lookup that is needed.
    pickedItem.clear();
    takenInvoice.clear();
    pickerNetCost = 0;
    setWindowTitle(ReturnCaption);
    txtInvNum->setReadOnly(false);
    txtRemarks->clear();
    clearEntry();
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    modInventory::RefreshServerDate();
    // The limit is lifted before the date is set, because the box holds a date back to its
    // maximum. With 10:00 left from an earlier opening, 11:00 would be shown as 10:00. The new
    // limit then keeps the user from dating a return ahead of the server.
    txtTransDate->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    txtTransDate->setDateTime(modInventory::ServerDate);
    txtTransDate->setMaximumDateTime(modInventory::ServerDate);
}

void frmReturnToSupplier::loadDocument(inv::Db &db)
{
    showReturn(db);
    // Showing the first line fills the boxes that enable OK, though nothing has been entered yet;
    // hence after showReturn and not before it.
    cmdOK->setEnabled(false);
}

void frmReturnToSupplier::clearEntry()
{
    for (QLineEdit *e : {txtProdCode, txtProdName, txtUnitCost, txtWithdraw, txtTotalCost, txtLotNumber, txtOnhand, Text2,
                         txtListCost, txtPacking, txtAverageCost})
        e->clear();
    lblStockQty->clear();
    lblReceived->clear();
    // A date box cannot be empty, so the current date stands in for no expiry.
    txtExpiration->setDateTime(QDateTime::currentDateTime());
}

void frmReturnToSupplier::showReturn(inv::Db &db)
{
    {
        // The guard lives in this inner block alone. startAt has to run after it has ended, as it
        // shows row 1 through the line area in the normal way.
        const inv::LineArea::Filling quiet(*lines);
        grdDetails->bind({});
        Columns.applyTo(*grdDetails);
        try {
            // When no return comes back for the record number, the grid is left with just the
            // entry row.
            if (const std::optional<receiving::Return> r = receiving::loadReturn(db, recordNumber()))
                showLoaded(*r);
        } catch (const inv::AppError &e) {
            // Shown and not passed on, so the screen still opens, with an entry row and no lines.
            inv::MsgBox(e.description());
        }
        grdDetails->addRow();  // the entry row, after a failed read too
    }
    lines->startAt(1);
}

void frmReturnToSupplier::showLoaded(const receiving::Return &r)
{
    // A saved return keeps its invoice and its kind.
    mode_ = r.correction ? Mode::Correction : Mode::Invoice;
    // The lines of a saved return belong to its invoice, so neither the code nor the invoice may
    // be typed over.
    txtProdCode->setReadOnly(true);
    txtInvNum->setReadOnly(true);
    cmdInvoice->setEnabled(false);
    cmdCM->setEnabled(false);
    cboLocation->setCurrentText(r.locationName);
    // The id comes straight from the saved return; the location is not validated again.
    inv::setTag(cboLocation, r.locationId);
    txtSupplierCode->setText(r.supplierCode);
    txtSupplierName->setText(r.supplierName);
    txtDocNum->setText(r.cmNo);
    txtTransDate->setDateTime(r.transDate);
    txtInvNum->setText(r.invoiceNo);
    txtRemarks->setPlainText(r.remarks);
    if (r.correction)
        setWindowTitle(ReturnCaption + ReturnCorrectionMark);
    // Works on a copy, since Received and Returned are counted anew for each line. Both counts
    // read the supplier, location, invoice, CM No. and mode_ set above, so this loop must stay
    // last.
    for (ReturnLine line : r.lines) {
        line.received = receivedPieces(line.itemId, line.lot);
        line.returned = returnedPieces(line.itemId, line.lot);
        Columns.append(*grdDetails, line);
    }
}

// Pieces the invoice's line of the item and lot delivered: the one figure
// of Received, whichever road (the line picker, a typed code, a saved
// return) brought the line.
double frmReturnToSupplier::receivedPieces(const QString &item, const QString &lot)
{
    // returnableQuantity answers with both figures of the item and lot; this method takes
    // `delivered`, and returnedPieces takes `returned`.
    return receiving::returnableQuantity(modInventory::Conn(), {txtSupplierCode->text(), locationId(), txtInvNum->text()},
                                         item.trimmed(), lot, recordNumber())
        .delivered;
}

// The first line of the invoice that delivered the item; none when the
// invoice did not deliver it.
std::optional<inv::Row> frmReturnToSupplier::invoiceLineOf(const QString &item)
{
    inv::Db &db = modInventory::Conn();
    const receiving::InvoiceStatement s =
        receiving::invoiceLines(db, txtSupplierCode->text(), locationId(), txtInvNum->text(), QStringLiteral("RS"));
    // The first match wins. If the invoice delivered an item in lots A and B, a typed code gets
    // whichever the statement lists first, and the other lot has to be chosen with the line
    // picker. Both codes are trimmed, so padding does not hide a match. A database error goes up
    // to checkCode.
    for (const inv::Row &r : db.query(s.sql, s.args))
        if (r.text(QStringLiteral("ItemID")).trimmed() == item.trimmed())
            return r;
    return std::nullopt;
}

// Pieces already gone back: for a correction, what the corrected return
// (its CM No.) gave back; for a return, what went back against the invoice
// line of the item and lot, posted or pending, as the save counts it.
double frmReturnToSupplier::returnedPieces(const QString &item, const QString &lot)
{
    // Here the figure is a ceiling for the correction, tested in checkLine, and it depends on the
    // CM No. in the box, not on the invoice.
    if (isCorrection())
        return modInventory::GetPostedQuantity(item.trimmed(), txtDocNum->text().trimmed(), locationId(), QStringLiteral("RS"), 1, 0);
    return receiving::returnableQuantity(modInventory::Conn(), {txtSupplierCode->text(), locationId(), txtInvNum->text()}, item,
                                         lot, recordNumber())
        .returned;
}

bool frmReturnToSupplier::checkLocation()
{
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true);
    // Written whether the check passed or not, so a refused name does not keep the id of the
    // location before it.
    inv::setTag(cboLocation, id);
    return ok;
}

bool frmReturnToSupplier::checkCode()
{
    const QString code = txtProdCode->text().trimmed();
    // The flag serves one call. It is cleared before the first return, so that the next time the
    // focus leaves the box it counts as an ordinary check.
    const bool searching = modInventory::SearchClicked;
    modInventory::SearchClicked = false;
    // An empty box is accepted so the user can move on; checkLine refuses the missing code when
    // the line is written.
    if (code.isEmpty() && !searching) {
        txtProdName->clear();
        return true;
    }
    try {
        // The code is rewritten below, from barcode to item and then to the code as the item has
        // it, and neither change may start this check again.
        const inv::FieldChecks::Suspend quiet(*fieldChecks());
        txtProdCode->setText(modInventory::BarcodeToItemID(code));
        clsItem item;
        item.ActiveConnection = &modInventory::Conn();
        // During a search the typed text is not passed on. False means no item came of it, and the
        // code is refused.
        if (!picks::item(item, searching ? QString() : txtProdCode->text(), cboLocation->currentText(), locationId()))
            return false;
        clsItemMaster &master = item.ItemMaster();
        txtProdCode->setText(item.ItemID);
        txtProdName->setText(master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc);
        txtPacking->setText(inv::CStr(master.Packing));
        txtOnhand->setText(inv::CStr(item.OnHand));
        txtAverageCost->setText(inv::Format(master.AverageCost, QStringLiteral("########0.0000")));
        // pickedItem names the item whose line is already in the boxes, from the picker or a
        // chosen row. Without this test, picking lot B would be undone at once, because the lookup
        // below takes the first lot the invoice lists.
        if (item.ItemID != pickedItem) {
            // A typed code takes the invoice's line of the item as the
            // picker gives it; an item the invoice did not deliver has
            // nothing to return.
            const std::optional<inv::Row> line = mode_ == Mode::New ? std::nullopt : invoiceLineOf(item.ItemID);
            // Without a line Received becomes 0, and checkQuantity then refuses even one piece: 0
            // - 0 is less than 1. The same happens while no invoice has been named, as no lookup
            // is made then.
            if (line)
                takeInvoiceLine(item.ItemID, line->text(QStringLiteral("LotNumber")), line->number(QStringLiteral("NetCost")),
                                line->text(QStringLiteral("ExpirationDate")));
            else
                lblReceived->setText(QStringLiteral("0"));
        }
        txtListCost->setText(inv::CStr(pickerNetCost));
        // Comes after the invoice line has been taken, because the count needs the lot that
        // takeInvoiceLine put into the box.
        lblStockQty->setText(inv::CStr(returnedPieces(item.ItemID, txtLotNumber->text())));
        return true;
    } catch (const inv::AppError &) {
        return false;
    }
}

bool frmReturnToSupplier::checkQuantity()
{
    const QString text = txtWithdraw->text().trimmed();
    // Nothing typed is no error while moving between boxes; checkLine asks for the quantity when
    // the line is written.
    if (text.isEmpty())
        return true;
    if (!inv::IsNumeric(text)) {
        inv::MsgBox(QStringLiteral("Invalid entry..."));
        return false;
    }
    // The whole number the line keeps is the one tested.
    const QString whole = inv::Format(inv::Val(text), QStringLiteral("#########0"));
    // With 10 received and 4 returned, 6 passes and 7 is refused. An entry of 6.4 is tested and
    // kept as 6, while 6.6 becomes 7 and is refused.
    if (inv::Val(lblReceived->text()) - inv::Val(lblStockQty->text()) < inv::Val(whole)) {
        returnInfo(QStringLiteral("Quantity returned should not be greater than the quantity purchased."));
        return false;
    }
    txtWithdraw->setText(whole);
    // The total follows the rounded quantity just put into the box, so it has to be computed after
    // that.
    ComputeLineTotal();
    return true;
}

bool frmReturnToSupplier::checkUnitCost()
{
    const QString text = txtUnitCost->text().trimmed();
    if (text.isEmpty())
        return true;
    if (!inv::IsNumeric(text)) {
        inv::MsgBox(QStringLiteral("Invalid entry..."));
        return false;
    }
    const double cost = inv::Val(text);
    // The floor at 0 applies to this figure alone: a unit cost of -5 stays in its own box and is
    // refused by checkLine.
    txtAverageCost->setText(inv::Format(cost <= 0 ? 0.0 : cost, QStringLiteral("#########0.0000")));
    ComputeLineTotal();
    return true;
}

void frmReturnToSupplier::ComputeLineTotal()
{
    // The cost is rounded before it is multiplied: 12.34567 counts as 12.3457, and three pieces
    // make 37.0371, which then goes through Round2. A box without a number counts as 0, so an old
    // total does not remain.
    const double cost = inv::IsNumeric(txtUnitCost->text()) ? inv::roundToScale(inv::Val(txtUnitCost->text()), 4) : 0;
    const double qty = inv::IsNumeric(txtWithdraw->text()) ? inv::Val(txtWithdraw->text()) : 0;
    txtTotalCost->setText(inv::Format(modInventory::Round2(cost * qty), QStringLiteral("##########0.0000")));
}

void frmReturnToSupplier::pickInvoice()
{
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        returnInfo(QStringLiteral("Please select for a supplier."));
        txtSupplierCode->setFocus();
        return;
    }
    frmInvoiceList *pick = picker();
    pick->SupplierID = txtSupplierCode->text();
    pick->LocationID = locationId();
    // Cleared because the same field brings back the answer: if it is still empty after the picker
    // closes, nothing was chosen.
    pick->InvoiceNum.clear();
    pick->SummaryCode = QStringLiteral("RS");
    if (!inv::openPicker(pick) || pick->InvoiceNum.isEmpty())
        return;
    takeInvoice(pick->InvoiceNum);
    txtProdCode->setFocus();
}

// A typed invoice number is taken as the picker takes it; one the supplier
// did not deliver at the location is refused and stays for correction.
bool frmReturnToSupplier::checkInvoice()
{
    const QString typed = txtInvNum->text().trimmed();
    // A number already taken passes without another lookup. Taking it again each time the focus
    // leaves the box would empty the line being entered. A read-only number comes from a saved
    // return or a correction and was not typed.
    if (typed.isEmpty() || txtInvNum->isReadOnly() || (typed == takenInvoice && mode_ != Mode::New))
        return true;
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        returnInfo(QStringLiteral("Please select for a supplier."));
        return false;
    }
    bool found = false;
    try {
        inv::Db &db = modInventory::Conn();
        // Asks for the receipts ("PU") of the supplier at the location. Whether there is a row at
        // all is what counts; its contents are not used.
        const receiving::InvoiceStatement s =
            receiving::invoiceList(db, {txtSupplierCode->text(), locationId(), typed, QStringLiteral("PU"), {}, {}, {}});
        found = !db.query(s.sql, s.args).isEmpty();
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        // After a failed read the number is refused and nothing of it is taken, so leaving the box
        // again repeats the lookup.
        return false;
    }
    if (!found) {
        returnInfo(QStringLiteral("Invoice # %1 of this supplier was not received at this location.").arg(typed));
        txtInvNum->selectAll();
        return false;
    }
    takeInvoice(typed);
    return true;
}

void frmReturnToSupplier::takeInvoice(const QString &number)
{
    const inv::FieldChecks::Suspend quiet(*fieldChecks());
    txtInvNum->setText(number);
    takenInvoice = number;
    // A correction stays one; just the move away from New happens here.
    if (mode_ == Mode::New)
        mode_ = Mode::Invoice;
    // The line being entered belonged to the former invoice, so its cost, lot and expiry may not
    // be carried over to this one.
    txtProdCode->clear();
    txtUnitCost->clear();
    txtLotNumber->clear();
    txtExpiration->setDateTime(QDateTime::currentDateTime());
    lblStockQty->clear();
}

void frmReturnToSupplier::pickCorrection()
{
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        returnInfo(QStringLiteral("Please select for a supplier."));
        txtSupplierCode->setFocus();
        return;
    }
    frmInvoiceList *pick = picker();
    pick->SupplierID = txtSupplierCode->text();
    pick->LocationID = locationId();
    pick->SummaryCode = QStringLiteral("RS");
    // A return is chosen from the whole list: an invoice number left by an
    // earlier pick would open the picker on that invoice's lines.
    pick->InvoiceNum.clear();
    pick->DocNum.clear();
    if (!inv::openPicker(pick) || pick->InvoiceNum.isEmpty() || pick->DocNum.isEmpty())
        return;  // nothing chosen, or an invoice rather than a return
    txtDocNum->setText(pick->DocNum);
    // Set directly and not through takeInvoice, so the mode becomes Correction below. checkInvoice
    // lets the number pass because the box is made read-only.
    txtInvNum->setText(pick->InvoiceNum);
    // Asked before mode_ changes, so that picking a second return does not add the mark to the
    // title twice.
    if (!isCorrection())
        setWindowTitle(windowTitle() + ReturnCorrectionMark);
    cmdInvoice->setEnabled(false);
    txtInvNum->setReadOnly(true);
    txtProdCode->setReadOnly(true);
    mode_ = Mode::Correction;
    txtProdCode->setFocus();
}

void frmReturnToSupplier::pickLine()
{
    frmInvoiceList *pick = picker();
    // Before an invoice is taken, the CM No. is what the picker gets as its document, together
    // with the empty kind from summaryCode.
    pick->InvoiceNum = mode_ == Mode::New ? txtDocNum->text() : txtInvNum->text();
    pick->SupplierID = txtSupplierCode->text();
    pick->LocationID = locationId();
    pick->SummaryCode = summaryCode();
    if (!inv::openPicker(pick) || pick->ItemID.isEmpty())
        return;
    // Must come before checkCode: it sets pickedItem, and so checkCode keeps the lot and cost
    // picked here.
    takeInvoiceLine(pick->ItemID, pick->LotNumber, pick->NetCost, pick->ExpirationDate);
    {
        const inv::FieldChecks::Suspend quiet(*fieldChecks());
        txtProdCode->setText(pick->ItemID);
    }
    // Called by hand, as the code was filled in with the checks suspended. It adds what the picker
    // does not give: the name, packing, stock and average cost.
    checkCode();
    txtWithdraw->setFocus();
}

// The invoice line of the item and lot into the boxes, whichever road
// named it: its unit cost, lot, expiry and its Received and Returned.
void frmReturnToSupplier::takeInvoiceLine(const QString &item, const QString &lot, double netCost, const QString &expiry)
{
    // These two outlast the call: checkCode compares the first with the item and shows the second
    // as the list cost.
    pickedItem = item;
    pickerNetCost = netCost;
    const inv::FieldChecks::Suspend quiet(*fieldChecks());
    txtUnitCost->setText(inv::CStr(netCost));
    txtLotNumber->setText(lot);
    // A recorded expiry is fixed, so the box is locked. Without one the box opens at the current
    // date with a red caption, for the user to put in the right date.
    if (!expiry.isEmpty()) {
        lblExpiry->setStyleSheet(QString());
        txtExpiration->setDate(inv::ParseDate(expiry));
        txtExpiration->setEnabled(false);
    } else {
        returnInfo(QStringLiteral("No expiration date was recorded.  Please supply the correct expiration date."));
        lblExpiry->setStyleSheet(QStringLiteral("color: red;"));
        txtExpiration->setEnabled(true);
        txtExpiration->setDateTime(QDateTime::currentDateTime());
    }
    lblStockQty->setText(inv::CStr(returnedPieces(item, lot)));
    lblReceived->setText(inv::CStr(receivedPieces(item, lot)));
}

// The return's own checks of the line in the boxes, after the duplicate check.
bool frmReturnToSupplier::checkLine()
{
    const QString qtyText = txtWithdraw->text();
    // Shows the reason, puts the focus on the box at fault and returns false, so a failed test is
    // a single return.
    const auto refuse = [](const QString &text, QWidget *focus, const QString &title = ReturnMessage) {
        returnInfo(text, title);
        focus->setFocus();
        return false;
    };
    // Stands before the conversion, so that text which is no number gets its own message and is
    // not read as a quantity.
    if (!inv::IsNumeric(qtyText))
        return refuse(QStringLiteral("Invalid quantity received..."), txtWithdraw);
    const double qty = inv::Val(qtyText);
    if (qty == 0)
        return refuse(QStringLiteral("Please enter a value for Quantity."), txtWithdraw);
    if (txtProdCode->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Invalid product code..."), txtProdCode);
    if (!inv::IsNumeric(txtUnitCost->text()))
        return refuse(QStringLiteral("Invalid unit cost..."), txtUnitCost);
    if (inv::Val(txtUnitCost->text()) < 0)
        return refuse(receiving::InvalidListCost, txtUnitCost);
    if (qty < 0)
        return refuse(QStringLiteral("Quantity must not be lesser than zero."), txtWithdraw, ReturnHey);
    // In a correction this label holds what the corrected return gave back: after a return of 4
    // pieces, a correction of 5 is refused.
    if (isCorrection() && qAbs(qty) > inv::Val(lblStockQty->text()))
        return refuse(QStringLiteral("Correction exceeds actual returned quantity!"), txtWithdraw, ReturnHey);
    return true;
}

// Each line is shown and tested with its own figures.
void frmReturnToSupplier::showLineFigures(int row)
{
    // An empty cell gives an empty label, so the entry row does not show a 0 that was never
    // counted.
    const auto pieces = [&](int col) {
        const QVariant v = grdDetails->value(row, col);
        return v.isNull() || v.toString().isEmpty() ? QString() : inv::CStr(inv::Val(v));
    };
    lblReceived->setText(pieces(ReturnCol::Received));
    lblStockQty->setText(pieces(ReturnCol::Returned));
    // Marks the row's item as already taken. Otherwise leaving the code box would replace the
    // row's lot and cost with the first invoice line of the item.
    pickedItem = grdDetails->text(row, ReturnCol::Code);
}

void frmReturnToSupplier::RefreshItemInfo()
{
    // Paired with the restore at the end. A return added between the two has to restore the cursor
    // as well, since Qt stacks these overrides.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    clsItem item;
    item.ActiveConnection = &modInventory::Conn();
    bool loaded = false;
    try {
        loaded = item.LoadItem(txtProdCode->text(), locationId());
    } catch (const inv::AppError &) {
        loaded = false;
    }
    const inv::FieldChecks::Suspend quiet(*fieldChecks());
    const inv::LineArea::Filling filled(*lines);
    if (loaded) {
        clsItemMaster &master = item.ItemMaster();
        txtProdCode->setText(item.ItemID);
        // Without the test an item with no code would show a single blank as its name.
        txtProdName->setText(item.ItemID.isEmpty() ? QString() : master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc);
        txtListCost->setText(inv::CStr(master.ListCost));
        txtPacking->setText(inv::CStr(master.Packing));
        txtOnhand->setText(inv::CStr(item.OnHand));
        txtAverageCost->setText(inv::Format(master.AverageCost, QStringLiteral("########0.0000")));
    } else {
        // An item that cannot be loaded leaves no code, so the line cannot be written: checkLine
        // refuses an empty one. The quantity and expiry boxes are not touched.
        for (QLineEdit *e : {txtProdCode, txtProdName, txtListCost, txtPacking, txtOnhand, txtAverageCost, txtUnitCost, txtLotNumber})
            e->clear();
    }
    QApplication::restoreOverrideCursor();
}

bool frmReturnToSupplier::checkHeader()
{
    if (txtDocNum->text().trimmed().isEmpty()) {
        inv::MsgBox(QStringLiteral("Invalid document number..."));
        txtDocNum->setFocus();
        return false;
    }
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        inv::MsgBox(QStringLiteral("Invalid supplier..."));
        txtSupplierCode->setFocus();
        return false;
    }
    // The database is asked last, once both boxes are known to be filled in.
    if (receiving::isCMNumberTaken(modInventory::Conn(), txtDocNum->text(), recordNumber())) {
        inv::MsgBox(QStringLiteral("Reference # is already selected. Please choose another #"), QMessageBox::Ok,
                    QMessageBox::Information);
        txtDocNum->setFocus();
        return false;
    }
    return true;
}

ReturnLine frmReturnToSupplier::lineAt(int row) const
{
    ReturnLine line = Columns.read(*grdDetails, row);
    // The entry writes numbers and dates; a cell holding text is read as
    // typed, and refused as the save refuses it.
    const inv::LineCells cells(QStringLiteral("SaveReturn"), row);
    // A cell already holding a number is taken as it is. Text goes through LineCells, which knows
    // the row and the figure's name; an AppError from there ends in collect.
    const auto number = [&](int col, const char *name) {
        const QVariant v = grdDetails->value(row, col);
        return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
                   ? v.toDouble()
                   : cells.number(v.toString(), name);
    };
    line.unitCost = number(ReturnCol::UnitCost, "unit cost");
    line.quantity = number(ReturnCol::Quantity, "quantity");
    line.totalCost = number(ReturnCol::TotalCost, "total cost");
    const QVariant expiry = grdDetails->value(row, ReturnCol::Expiry);
    // The same for the date: a QDate is used directly, and anything else is read from its text.
    line.expiry = expiry.typeId() == QMetaType::QDate ? expiry.toDate() : cells.expiry(expiry.toString()).toDate();
    return line;
}

void frmReturnToSupplier::collect()
{
    // Starts empty at each attempt, so a save tried again after a refusal does not list its lines
    // twice.
    record = {};
    record.recordNumber = recordNumber();
    record.correction = isCorrection();
    record.locationId = locationId();
    record.supplierCode = txtSupplierCode->text();
    record.cmNo = txtDocNum->text();
    record.invoiceNo = txtInvNum->text();
    record.remarks = txtRemarks->toPlainText();
    record.transDate = txtTransDate->dateTime();
    record.userId = modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString();
    lineRefusal.clear();
    try {
        // A row without a code goes in as a blank line and its other cells are not read, so they
        // cannot cause a refusal. The row still keeps its place among the lines.
        for (int row : lines->keptRows())
            record.lines << (grdDetails->text(row, ReturnCol::Code).trimmed().isEmpty() ? ReturnLine{} : lineAt(row));
    } catch (const inv::AppError &e) {
        // collect has no way to refuse, so the text waits here for check. The lines read before
        // the failure stay in the record, but check stops the save.
        lineRefusal = e.description();
    }
}

bool frmReturnToSupplier::check()
{
    if (!checkHeader())
        return false;
    // Comes after the header's checks, so a missing CM No. or supplier is reported before a faulty
    // line.
    if (!lineRefusal.isEmpty()) {
        inv::MsgBox(lineRefusal, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
        return false;
    }
    return true;
}

// Saves what collect gathered and does not look at the screen again. An error is left to the
// caller.
void frmReturnToSupplier::save(inv::Db &db) { receiving::saveReturn(db, record); }

void frmReturnToSupplier::reject()
{
    // Asked on every exit that comes through here, whether or not anything was entered. Any answer
    // but Yes leaves the screen and its lines as they are.
    if (inv::MsgBox(QStringLiteral("Are you sure you want to exit without saving?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question) == QMessageBox::Yes)
        DocumentEntry::reject();
}
