/*
 * Enters a stock transfer from a source to a target location, whether new, stored, brought by a
 * request or a correction. The item boxes hold one line at a time; LineArea moves it between boxes
 * and grid through column bindings, with checkLine() as its test. Location ids travel as tags on
 * the two combo boxes, beside the names shown. For saving, collect() copies the boxes and kept
 * rows into record, from which check() takes the lines and save() the whole document. Code that
 * fills boxes itself often holds a Filling or Suspend guard, so that its changes aren't handled
 * like typing.
 */
#include "stock/frmTransferInOut.h"

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "app/userlocations.h"
#include "platform/apperror.h"
#include "platform/db/stockmovement.h"
#include "platform/kit/columntable.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/forms/picker.h"
#include "platform/kit/namedcontrols.h"
#include "platform/kit/readonlyboxes.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "stock/frmIssuanceList.h"
#include "stock/transferentry.h"
#include "stock/transferlists.h"
#include "stock/transfersave.h"
#include "suppliers_locations/clsLocation.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

INV_REGISTER_FORM(frmTransferInOut);

namespace transferinout {

using stock::TransferLine;

// A Y/N cell of the grid, read back as a mark.
inv::LineField<TransferLine> yesNo(bool TransferLine::*member)
{
    // The pair writes a bool member as Y or N and reads it back. Reading trims and then accepts an
    // exact Y alone: "Y " gives true, while "y", "N" and a blank cell give false.
    return {[member](const TransferLine &l) { return QVariant(l.*member ? QStringLiteral("Y") : QStringLiteral("N")); },
            [member](TransferLine &l, const QVariant &v) { l.*member = v.toString().trimmed() == QLatin1String("Y"); },
            QMetaType::fromType<QString>()};
}

// The line grid: headings, widths (twips; the hidden columns 0) and formats.
const inv::ColumnTable<TransferLine> Columns{
    {QStringLiteral("Code"), 800, inv::CellFormat::text(), inv::field(&TransferLine::itemId)},
    {QStringLiteral("Product Name & Description"), 5000, inv::CellFormat::text(), inv::field(&TransferLine::name)},
    {QStringLiteral("Quantity"), 1000, inv::CellFormat::number(0), inv::field(&TransferLine::quantity)},
    {QStringLiteral("Unit Cost"), 1000, inv::CellFormat::number(4), inv::field(&TransferLine::unitCost)},
    {QStringLiteral("Total Cost"), 1300, inv::CellFormat::number(4, true),
     inv::shown<TransferLine>([](const TransferLine &l) { return l.total(); })},
    {QStringLiteral("Retail?"), 700, inv::CellFormat::text(), yesNo(&TransferLine::forRetail)},
    {QStringLiteral("ADS?"), 0, inv::CellFormat::text(), yesNo(&TransferLine::ads)},
    {QStringLiteral("Exp. Date"), 0, inv::CellFormat::date(), inv::field(&TransferLine::expiry)},
    {QStringLiteral("Transfer?"), 900, inv::CellFormat::text(), yesNo(&TransferLine::convert)},
};

// The shown columns side by side, in twips.
int columnsWidth()
{
    // The sum is 800 + 5000 + 1000 + 1000 + 1300 + 700 + 900 = 10700; the hidden columns add 0, so
    // they need no test.
    int twips = 0;
    for (int c = 0; c < Columns.count(); ++c)
        twips += Columns[c].width;
    return twips;
}

// Names the same nine columns in the same order as Columns. A column added or moved there has to
// change here too, or headings and data part.
const QString FormatString = QStringLiteral(
    "Code |< Product Name & Description | Quantity | Unit Cost| Total Cost| Retail?| ADS?|Exp. Date| Transfer?");
const QString Caption = QStringLiteral("Stock Transfer In/Out");
const QString Message = QStringLiteral("MESSAGE");
// No thousands separators, because the unit cost is read back from its box with Val, which would
// stop at a comma: 1234.5 becomes 1234.5000.
const QString CostFormat = QStringLiteral("########0.0000");

void info(const QString &text, const QString &title = Message)
{
    inv::MsgBox(text, QMessageBox::Ok, QMessageBox::Information, title);
}

// The cast is unchecked, so the name passed here must be the one under which frmIssuanceList is
// registered.
frmIssuanceList *picker() { return static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList"))); }

}  // namespace transferinout


frmTransferInOut::frmTransferInOut() : DocumentEntry(ownLinesEntrySpec(transferinout::Caption, {11000, 9000})) { build(); }

// The order matters: LineArea receives pointers to the item boxes, so they are created before it,
// while its counter, total and buttons can be fetched only afterwards.
void frmTransferInOut::build()
{

    txtDocNum = inv::namedBox("txtDocNum", false, 10);
    cmdDoc = inv::namedButton("cmdDoc", QStringLiteral("..."));
    cmdDoc->setFixedWidth(28);
    txtTransDate = new QDateTimeEdit;
    txtTransDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy HH:mm:ss AP"));
    cboLocation = new QComboBox;
    cboLocation->setEditable(true);
    cboTargetLocation = new QComboBox;
    cboTargetLocation->setEditable(true);
    for (QComboBox *c : {cboLocation, cboTargetLocation})
        c->setMinimumWidth(inv::twips(3500));
    txtDocNum->setFixedWidth(inv::twips(1800));
    txtTransDate->setFixedWidth(inv::twips(3000));
    QWidget *docRow = inv::controlRow({txtDocNum, cmdDoc});
    // Relies on controlRow() laying its widgets out in a QHBoxLayout. The stretch keeps the number
    // box and its button together at the left.
    static_cast<QHBoxLayout *>(docRow->layout())->addStretch();
    addField(QStringLiteral("Document No."), docRow, QStringLiteral("rowDocNum"));
    addField(QStringLiteral("Transaction Date"), txtTransDate, QStringLiteral("txtTransDate"));
    addField(QStringLiteral("Source Location"), cboLocation, QStringLiteral("cboLocation"));
    addField(QStringLiteral("Target Location"), cboTargetLocation, QStringLiteral("cboTargetLocation"));

    // The item entry.
    txtProdCode = inv::namedBox("txtProdCode");
    cmdCode = inv::namedButton("cmdCode", QStringLiteral("..."));
    cmdCode->setFixedWidth(28);
    txtProdName = inv::namedBox("txtProdName", true);
    txtWithdraw = inv::namedBox("txtWithdraw");
    txtUnitCost = inv::namedBox("txtUnitCost", true);
    txtTotalCost = inv::namedBox("txtTotalCost", true);
    for (QLineEdit *e : {txtWithdraw, txtUnitCost, txtTotalCost})
        e->setAlignment(Qt::AlignRight);
    optYes = new QRadioButton(QStringLiteral("Yes"));
    optYes->setObjectName(QStringLiteral("optConsumed_0"));
    optNo = new QRadioButton(QStringLiteral("No"));
    optNo->setObjectName(QStringLiteral("optConsumed_1"));
    optYes->setChecked(true);
    chkAdS = new QCheckBox(QStringLiteral("ADS Stock"));
    chkAdS->setObjectName(QStringLiteral("chkAdS"));
    lblADSStock = inv::namedLabel("lblADSStock");
    // Shown again by checkCode() and LoadLineItem() when the item has IsADSStock set.
    chkAdS->hide();
    lblADSStock->hide();
    chkTransfer = new QCheckBox(QStringLiteral("Transfer into Code"));
    chkTransfer->setObjectName(QStringLiteral("chkTransfer"));
    chkTransfer->hide();  // carried, never offered
    lblStockQty = inv::namedLabel("lblStockQty");
    lblStockQty->setToolTip(QStringLiteral("Stock Card"));
    lblStockQty->setStyleSheet(QStringLiteral("background: #c0ffc0; padding: 2px;"));
    lblStockQty->setMinimumWidth(60);
    lblStockQty->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dtExpDate = new QDateTimeEdit;
    dtExpDate->setObjectName(QStringLiteral("dtExpDate"));
    dtExpDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    lblMarkupCaption = inv::namedLabel("lblMarkupCaption", QStringLiteral("Mark-Up Rate:"));
    // Stays hidden until takeTarget() has found a target whose mark-up can be shown.
    lblMarkupCaption->hide();
    lblMarkup = inv::namedLabel("lblMarkup");
    cmdOK = inv::namedButton("cmdOK", QStringLiteral("&Ok"));

    fraItem = new QGroupBox(QStringLiteral("Item Entry"));
    fraItem->setObjectName(QStringLiteral("fraItem"));
    auto *eg = new QGridLayout(fraItem);
    eg->addWidget(new QLabel(QStringLiteral("Code")), 0, 0);
    eg->addWidget(inv::controlRow({txtProdCode, cmdCode}), 1, 0);
    eg->addWidget(new QLabel(QStringLiteral("Name/Desc")), 0, 1, 1, 3);
    eg->addWidget(txtProdName, 1, 1, 1, 3);
    eg->addWidget(new QLabel(QStringLiteral("Stock Card")), 0, 4);
    eg->addWidget(lblStockQty, 1, 4);
    eg->addWidget(new QLabel(QStringLiteral("Quantity")), 2, 0);
    eg->addWidget(txtWithdraw, 3, 0);
    eg->addWidget(new QLabel(QStringLiteral("Unit Cost")), 2, 1);
    eg->addWidget(txtUnitCost, 3, 1);
    eg->addWidget(new QLabel(QStringLiteral("Total Cost")), 2, 2);
    eg->addWidget(txtTotalCost, 3, 2);
    eg->addWidget(new QLabel(QStringLiteral("Exp. Date")), 2, 3);
    eg->addWidget(dtExpDate, 3, 3);
    // Sharing this group box as parent makes the two radio buttons exclusive: checking one
    // unchecks the other, so the state of optYes alone carries the answer.
    auto *retail = new QGroupBox(QStringLiteral("For Retail?"));
    auto *rl = new QHBoxLayout(retail);
    rl->addWidget(optYes);
    rl->addWidget(optNo);
    eg->addWidget(retail, 0, 5, 2, 1);
    eg->addWidget(inv::controlRow({chkAdS, lblADSStock, chkTransfer}), 2, 5);
    eg->addWidget(inv::controlRow({lblMarkupCaption, lblMarkup}), 2, 4);
    eg->addWidget(cmdOK, 3, 5);

    QGroupBox *figures = inv::LineArea::makeItemFigures(txtOnhand, Text2, txtListCost, txtPacking, txtAverageCost);

    grdDetails = new inv::ListGrid;
    grdDetails->setObjectName(QStringLiteral("grdDetails"));
    grdDetails->setMinimumHeight(inv::twips(2800));
    grdDetails->setMinimumWidth(inv::twips(transferinout::columnsWidth()) + 24);  // the shown columns without a scroll bar
    transferinout::Columns.applyTo(*grdDetails);
    grdDetails->setFormatString(transferinout::FormatString);
    // LineArea calls back into the form through these functions: checkLine() judges the boxes, the
    // two row handlers deal with values that no binding carries, LoadLineItem() refreshes the
    // item's figures, and mayAddLine() can refuse a new line.
    lines = new inv::LineArea(
        {.grid = grdDetails,
         .code = txtProdCode,
         .codeColumn = Column::Code,
         .lotColumn = -1,
         .ok = cmdOK,
         .okEnablers = {txtProdCode, txtWithdraw, txtUnitCost},
         .checks = fieldChecks(),
         .keys = keyRules(),
         .totalColumn = Column::TotalCost,
         .check = [this] { return checkLine(); },
         .written =
             [this](int r) {
                 // Total Cost has no bound box, so the cell is computed from quantity and unit
                 // cost: 12 at 3.5000 gives 42. A quantity that can't be read counts as 0.
                 grdDetails->setValue(r, Column::TotalCost,
                                      inv::StrictNumber(txtWithdraw->text()).value_or(0) * inv::Val(txtUnitCost->text()));
             },
         .shown =
             [this](int r) {
                 // The total box is not bound to the grid either and would otherwise still show
                 // the previous line's product.
                 ComputeLineTotal();
                 // A stock-keeping target's line is for retail unless marked "N".
                 if (grdDetails->text(r, Column::Retail) != QLatin1String("N") && optYes->isEnabled())
                     optYes->setChecked(true);
                 else
                     optNo->setChecked(true);
             },
         .itemShown = [this] { LoadLineItem(); },
         .mayAdd = [this] { return mayAddLine(); }},
        this);
    // Two controls are left out: optNo follows from optYes, and txtTotalCost is recomputed. An
    // input whose value must be kept with the line needs an entry here.
    lines->bind({{txtProdCode, Column::Code}, {txtProdName, Column::Name}, {txtWithdraw, Column::Quantity},
                 {txtUnitCost, Column::UnitCost}, {dtExpDate, Column::ExpDate}, {optYes, Column::Retail},
                 {chkAdS, Column::ADS}, {chkTransfer, Column::Transfer}});
    lines->layOut(linesArea(), fraItem, figures, QStringLiteral("Grand Total:"));
    // These controls are made by LineArea; the form keeps pointers to them for the tab order and
    // for setEntryEnabled().
    txtLineCounter = lines->counterBox();
    txtTotalCounter = lines->totalBox();
    cmdAdd = lines->addButton();
    cmdDelete = lines->deleteButton();
    fraButton1 = lines->buttonFrame();

    // Holds the dialog at the size its layout asks for, so the user can't resize it, and it adapts
    // when controls are shown or hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    cmdSave = saveButton();
    cmdExit = closeButton();
    cmdExit->setText(QStringLiteral("E&xit"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));

    // A check returns true to accept its box and false to refuse it. These are not pure tests:
    // they also set location tags, load item figures or rewrite the number in a uniform format.
    inv::FieldChecks *checks = fieldChecks();
    checks->add(cboLocation, [this] { return checkSource(); });
    checks->add(cboTargetLocation, [this] { return checkTarget(); });
    checks->add(txtDocNum, [this] { return checkDocNum(); });
    checks->add(txtProdCode, [this] { return checkCode(); });
    checks->add(txtWithdraw, [this] { return checkQuantity(); });
    checks->add(txtUnitCost, [this] { return checkUnitCost(); });

    QWidget *chain[] = {txtDocNum, cmdDoc,    txtTransDate, cboLocation, cboTargetLocation, txtProdCode, cmdCode,
                        txtWithdraw, dtExpDate, optYes, optNo, cmdOK, grdDetails, cmdAdd, cmdDelete, cmdSave, cmdExit};
    // Links neighbours pairwise, 16 links for 17 controls. Qt needs both widgets of a pair in the
    // same window, so this has to follow the placing of the controls.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    inv::skipReadOnlyBoxes(this);

    // Enter in the expiry goes to Ok (staying put while Ok is disabled).
    keyRules()->exempt(dtExpDate);
    dtExpDate->installEventFilter(this);
    connect(cmdDoc, &QPushButton::clicked, this, &frmTransferInOut::pickCorrection);
    connect(cmdCode, &QPushButton::clicked, this, &frmTransferInOut::pickLine);
}

// The id is the tag from the last validation or fill, not a look-up of the text, so a name just
// typed doesn't count until its check has run.
QString frmTransferInOut::sourceId() const { return inv::tag(cboLocation); }
QString frmTransferInOut::targetId() const { return inv::tag(cboTargetLocation); }

// Sets name and id together without validating them; the caller must pass a pair that belongs
// together, since later queries use the id and not the name.
void frmTransferInOut::setSourceBox(const QString &name, const QString &id)
{
    cboLocation->setCurrentText(name);
    inv::setTag(cboLocation, id);
}

void frmTransferInOut::setTargetBox(const QString &name, const QString &id)
{
    cboTargetLocation->setCurrentText(name);
    inv::setTag(cboTargetLocation, id);
    // A new target id without this call would leave the previous target's mark-up, price formula
    // and retail choice in force.
    takeTarget(id);
}

// The target's mark-up, price formula and retail choice, read from its row.
void frmTransferInOut::takeTarget(const QString &id)
{
    // Resets first, so that an empty id, a location not found or a database error ends with no
    // mark-up, no fixed price and retail set to No.
    lblMarkupCaption->hide();
    lblMarkup->clear();
    fixedPriceTarget = false;
    clsLocation target;
    target.ActiveConnection = &modInventory::Conn();
    bool found = false;
    try {
        found = !id.isEmpty() && target.LoadLocation(id);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    if (found) {
        lblMarkupCaption->show();
        lblMarkup->setText(inv::CStr(target.MarkUp));
        fixedPriceTarget = target.IsXantebPrice;
    }
    // Only a stock-keeping target takes retail lines.
    const bool stockKeeping = found && (target.IsWareHouse == 0 || target.isDispensingArea == 0);
    // The enabled state of optYes doubles as a flag: the shown handler in build() reads it to
    // decide whether a line may come up as retail.
    optYes->setEnabled(stockKeeping);
    (stockKeeping ? optYes : optNo)->setChecked(true);
}

// Used by checkDocNum() to block line entry and saving together. The document fields are left
// alone, so another number can still be typed.
void frmTransferInOut::setEntryEnabled(bool on)
{
    fraItem->setEnabled(on);
    fraButton1->setEnabled(on);
    cmdSave->setEnabled(on);
}

// Puts the form back to an empty new document, including the state that is not visible: mode,
// price flag, closing flag and the collected record. A value left out here would carry over from
// the previous showing.
void frmTransferInOut::startClean()
{
    const inv::LineArea::Filling quiet(*lines);
    mode_ = Mode::New;
    fixedPriceTarget = false;
    closingByBox = false;
    record = {};
    setWindowTitle(transferinout::Caption);
    cmdCode->setEnabled(false);
    // Must come before the date limit is built below, which reads ServerDate.
    modInventory::RefreshServerDate();
    dtExpDate->setDateTime(QDateTime::currentDateTime());
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    modInventory::LoadLocation(cboTargetLocation, false, false);
    // Selection, edit text and id are three separate things in an editable combo box. If the tag
    // were left, targetId() would still name the old target behind an empty box.
    cboTargetLocation->setCurrentIndex(-1);
    cboTargetLocation->setEditText({});
    inv::setTag(cboTargetLocation, {});
    // The latest date allowed is the server's time at opening, to the second.
    const QDateTime now = QDateTime(modInventory::ServerDate.date(),
                                    QTime(modInventory::ServerDate.time().hour(), modInventory::ServerDate.time().minute(),
                                          modInventory::ServerDate.time().second()));
    // The old limit is lifted first, because the date box clamps its value to the maximum. Opened
    // at 10:15 and again at 14:30, it would otherwise stay at 10:15.
    txtTransDate->setMaximumDateTime(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    txtTransDate->setDateTime(now);
    txtTransDate->setMaximumDateTime(now);
    lblMarkup->clear();
    lblMarkupCaption->hide();
    optYes->setEnabled(true);
    optYes->setChecked(true);
    // When isWDNumberEntered is on, the number can't be typed, and a document without a record
    // number shows New in its place.
    txtDocNum->setEnabled(!modInventory::isWDNumberEntered);
    if (modInventory::isWDNumberEntered && recordNumber() == 0)
        txtDocNum->setText(QStringLiteral("New"));
}

// Loads from the request when RequestNumber is filled and by record number otherwise. If nothing
// is found or the read fails, the mode stays unchanged and the form still gets its entry row.
void frmTransferInOut::loadDocument(inv::Db &db)
{
    {
        const inv::LineArea::Filling quiet(*lines);
        transferinout::Columns.applyTo(*grdDetails);
        grdDetails->setFormatString(transferinout::FormatString);
        const bool fromRequest = !RequestNumber.trimmed().isEmpty();
        try {
            const std::optional<stock::Transfer> t =
                fromRequest ? stock::loadRequestTransfer(db, RequestNumber) : stock::loadTransfer(db, recordNumber());
            if (t) {
                // Set before showDocument(), which may replace it with Mode::Correction; the other
                // way round that mode would be lost.
                mode_ = fromRequest ? Mode::FromRequest : Mode::Saved;
                showDocument(*t);
            }
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());
        }
        grdDetails->addRow();  // the entry row
    }
    // The block above has ended the Filling guard, so the first line is shown with the line area
    // working normally.
    lines->startAt(1);
    cmdOK->setEnabled(false);
}

void frmTransferInOut::showDocument(const stock::Transfer &t)
{
    // The setters fill text and tag at once, and the target's also loads its price data, so no
    // field check has to run for a stored document.
    setSourceBox(t.sourceName, t.sourceId);
    setTargetBox(t.targetName, t.targetId);
    txtDocNum->setText(t.documentNumber);
    txtTransDate->setDateTime(t.transDate);
    // A correction is tied to the locations and number it was made for, so these are locked along
    // with the product code. The quantity box is not locked here.
    if (t.correction) {
        txtProdCode->setReadOnly(true);
        cmdCode->setEnabled(false);
        cboLocation->setEnabled(false);
        cboTargetLocation->setEnabled(false);
        txtDocNum->setReadOnly(true);
        setWindowTitle(windowTitle() + QStringLiteral(" ( CORRECTION ENTRY )"));
        mode_ = Mode::Correction;
    }
    for (const stock::TransferLine &l : t.lines)
        transferinout::Columns.append(*grdDetails, l);
}

// Turns the typed name into an id. The lines are consulted only if the name is valid and its id is
// neither empty nor the present one, so confirming the same source again asks nothing.
bool frmTransferInOut::checkSource()
{
    const QString before = sourceId();
    QString id;
    bool stockKeeping = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stockKeeping, true);
    if (ok && !id.isEmpty() && id != before && !linesFollowSource(id, cboLocation->currentText().trimmed())) {
        // Declined: the lines keep the source they were typed at.
        const inv::FieldChecks::Suspend quiet(*fieldChecks());
        // The combo box already shows the refused name, so the old one is fetched by its id. The
        // checks are suspended, since this would otherwise count as another change of source.
        setSourceBox(locationName(before), before);
        return false;
    }
    inv::setTag(cboLocation, id);
    return ok;
}

// Every line is an item of the source: a new source keeps the lines of the
// items it keeps, and the others go once the user agrees (false when not).
// The entry then shows the item's figures at the new source.
bool frmTransferInOut::linesFollowSource(const QString &id, const QString &name)
{
    QStringList items;
    for (int r : lines->keptRows())
        items << grdDetails->text(r, Column::Code).trimmed();
    QStringList missing;
    try {
        missing = inv::itemsNotKeptAt(modInventory::Conn(), id, items);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        // A failed look-up counts as a refusal, so checkSource() puts the old source back and the
        // lines stay as they were.
        return false;
    }
    if (!missing.isEmpty()) {
        QStringList shown;
        for (int r : lines->keptRows())
            if (missing.contains(grdDetails->text(r, Column::Code).trimmed()))
                shown << grdDetails->text(r, Column::Code).trimmed() + QLatin1Char(' ') + grdDetails->text(r, Column::Name).trimmed();
        if (inv::MsgBox(name + QStringLiteral(" does not keep ") + shown.join(QStringLiteral(", ")) +
                            QStringLiteral(". Their lines will be removed.\r\nChange the source location to ") + name +
                            QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
            return false;
        // Reached only after a Yes, so declining leaves the grid untouched. Of lines A, B and C
        // with B not kept at the new source, A and C remain.
        const inv::LineArea::Filling quiet(*lines);
        for (int r : lines->keptRows())
            if (missing.contains(grdDetails->text(r, Column::Code).trimmed()))
                lines->remove(r);
        // If the current line was among those removed, the last row becomes current, so the boxes
        // don't go on showing a line that is gone.
        if (lines->isDeleted(grdDetails->row()))
            grdDetails->setCurrentCell(grdDetails->rows() - 1, 0);
    }
    // The tag comes before showLine(), because LoadLineItem() reads the item at sourceId(); in the
    // reverse order the figures would be those of the old source.
    inv::setTag(cboLocation, id);
    lines->showLine();
    lines->refresh();
    lines->showCounter();
    return true;
}

// Returns an empty name when the query fails, without a message.
QString frmTransferInOut::locationName(const QString &id) const
{
    try {
        return modInventory::Conn()
            .scalar(QStringLiteral("SELECT Location FROM tbInvLocation WHERE LocationID = ?"), {id})
            .toString()
            .trimmed();
    } catch (const inv::AppError &) {
        return {};
    }
}

// An empty result means that the target takes the lines; otherwise it is the text to show the
// user. Database errors pass through, and both callers, checkLine() and check(), catch them.
QString frmTransferInOut::refusedAtTarget(const QVector<stock::TransferLine> &lines) const
{
    return stock::refusedAtTarget(modInventory::Conn(), sourceId(), targetId(), lines, isCorrection());
}

bool frmTransferInOut::checkTarget()
{
    // Drops the previous target's mark-up and price flag before validating, so a refused name
    // can't leave them on show.
    lblMarkupCaption->hide();
    lblMarkup->clear();
    fixedPriceTarget = false;
    QString id;
    bool stockKeeping = false;
    if (!modInventory::ValidateLocation(cboTargetLocation->currentText(), id, stockKeeping, false))
        return false;  // an unknown name keeps the focus without a word
    inv::setTag(cboTargetLocation, id);
    if (!stock::isValidTarget(sourceId(), id)) {
        inv::MsgBox(stock::InvalidTargetLocation, QMessageBox::Ok, QMessageBox::Critical);
        return false;
    }
    takeTarget(id);
    return true;
}

// Checks a typed number on documents without a record number. A pending number blocks the entry,
// an unused one passes, and a used one passes only if the user agrees, in which case the date and
// both locations of the earlier document are taken over.
bool frmTransferInOut::checkDocNum()
{
    if (recordNumber() != 0)
        return true;
    const QString number = txtDocNum->text().trimmed();
    try {
        if (!modInventory::IsWithdrawalDocumentNotPending(number)) {
            transferinout::info(QStringLiteral("Document number is still a pending record.  Please use the Edit button in Stock "
                                "Transfer Entry."),
                 QStringLiteral("MESSAGE'"));
            // The number is accepted but the entry is blocked; typing a number that is not pending
            // unblocks it through the opposite call below.
            setEntryEnabled(false);
            return true;
        }
        setEntryEnabled(true);
        const std::optional<stock::UsedDocument> used = stock::newestDocumentBearing(modInventory::Conn(), number);
        if (!used)
            return true;
        if (inv::MsgBox(QStringLiteral("Document # ") + number + QStringLiteral(" is already been used, dated ") +
                            used->transDate.toString(QStringLiteral("MM/dd/yyyy")) +
                            QStringLiteral(".\r\nDo you wish to continue?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                        QStringLiteral("Message")) != QMessageBox::Yes)
            return false;
        const QString usedSource = used->sourceId.trimmed();
        // Permission and lines are settled before any box is filled, so a refusal at either point
        // leaves the date and both locations as they were.
        if (usedSource != sourceId()) {
            // The number's source is taken only where the user works.
            if (!modInventory::MayUseLocation(usedSource)) {
                inv::MsgBox(inv::unauthorizedAccessTo(used->sourceName));
                return false;
            }
            if (!linesFollowSource(usedSource, used->sourceName.trimmed()))
                return false;
        }
        // Keeps checkSource() and checkTarget() from running on the values being copied in; the
        // source has already been settled above.
        const inv::FieldChecks::Suspend quiet(*fieldChecks());
        txtTransDate->setDateTime(used->transDate);
        setSourceBox(used->sourceName, used->sourceId);
        setTargetBox(used->targetName, used->targetId);
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

void frmTransferInOut::pickCorrection()
{
    frmIssuanceList *pick = transferinout::picker();
    pick->LocationID = sourceId();
    // The picker's fields carry the search in and the choice out. Number and target are cleared so
    // that an earlier pick can't limit this one or be mistaken for its result.
    pick->DocNum.clear();
    pick->TargetLocationID.clear();
    if (!inv::openPicker(pick))
        return;
    const inv::FieldChecks::Suspend quiet(*fieldChecks());
    txtDocNum->setText(pick->DocNum);
    clsLocation target;
    target.ActiveConnection = &modInventory::Conn();
    try {
        // The form becomes a correction only if the picked issuance names a target that can be
        // loaded. Otherwise the number is taken over but mode and target stay.
        if (!pick->TargetLocationID.isEmpty() && target.LoadLocation(pick->TargetLocationID)) {
            setTargetBox(target.Description, target.Code);
            mode_ = Mode::Correction;
            setWindowTitle(windowTitle() + QStringLiteral(" ( Correction Entry )"));
            // startClean() disabled this button. With the code box read-only, it is the way to
            // choose a line, through pickLine().
            cmdCode->setEnabled(true);
            txtProdCode->setReadOnly(true);  // the lines come from the picked issuance only
        }
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    if (txtProdCode->isEnabled() && txtProdCode->isVisible())
        txtProdCode->setFocus();
}

// Shared by pickLine(), checkCode() and LoadLineItem(). List cost and unit cost are left to the
// callers, because each treats them differently: picked net cost, computed cost, or the cost
// already on the line.
void frmTransferInOut::fillItemInfo(const QString &itemId, const QString &name, double packing, double onHand,
                                    double averageCost)
{
    txtProdCode->setText(itemId);
    txtProdName->setText(name);
    txtPacking->setText(inv::CStr(packing));
    txtOnhand->setText(inv::CStr(onHand));
    txtAverageCost->setText(inv::Format(averageCost, transferinout::CostFormat));
}

void frmTransferInOut::pickLine()
{
    if (txtDocNum->text().isEmpty())
        transferinout::info(QStringLiteral("No document #."));
    frmIssuanceList *pick = transferinout::picker();
    // Limits the picker to the present source and document number, so the line offered comes from
    // the document being corrected.
    pick->LocationID = sourceId();
    pick->DocNum = txtDocNum->text();
    pick->TargetLocationID.clear();
    if (!inv::openPicker(pick) || pick->ItemID.isEmpty())
        return;
    const inv::FieldChecks::Suspend quiet(*fieldChecks());
    {
        const inv::LineArea::Filling filled(*lines);
        txtProdCode->setText(pick->ItemID);
    }
    try {
        clsItem item;
        item.ActiveConnection = &modInventory::Conn();
        const bool searching = modInventory::SearchClicked;
        // While a search is requested the code is passed empty, so the lookup is not tied to what
        // stands in the box.
        if (!picks::item(item, searching ? QString() : txtProdCode->text(), cboLocation->currentText(), sourceId()))
            return;
        clsItemMaster &master = item.ItemMaster();
        fillItemInfo(item.ItemID, master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc, master.Packing,
                     item.OnHand, master.AverageCost);
        txtListCost->setText(inv::CStr(pick->NetCost));
        // A correction takes back stock at the cost it left at.
        txtUnitCost->setText(inv::Format(pick->NetCost, transferinout::CostFormat));
        // checkLine() uses this figure as the ceiling of a correction: with 10 issued, 10 passes
        // and 11 is refused.
        lblStockQty->setText(inv::CStr(pick->Quantity));
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    txtWithdraw->setFocus();
}

bool frmTransferInOut::checkCode()
{
    const QString code = txtProdCode->text().trimmed();
    const bool searching = modInventory::SearchClicked;
    // An empty code is accepted as no item yet, so the user can leave the box; checkLine() refuses
    // it when the line is to be written. A requested search goes on with an empty box.
    if (code.isEmpty() && !searching) {
        txtProdName->clear();
        return true;
    }
    try {
        const inv::FieldChecks::Suspend quiet(*fieldChecks());
        // What was typed may be a barcode, so it is converted first; fillItemInfo() then replaces
        // it in the box with the item's own id.
        const QString itemId = modInventory::BarcodeToItemID(code);
        clsItem item;
        item.ActiveConnection = &modInventory::Conn();
        if (!picks::item(item, searching ? QString() : itemId, cboLocation->currentText(), sourceId()))
            return false;
        modInventory::SearchClicked = false;
        clsItemMaster &master = item.ItemMaster();
        fillItemInfo(item.ItemID, master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc, master.Packing,
                     item.OnHand, master.AverageCost);
        // On a correction this box holds the net cost that pickLine() put there, which the item's
        // present list cost must not replace.
        if (!isCorrection())
            txtListCost->setText(inv::CStr(master.ListCost));
        // The result depends on the target as well as the item: fixedPriceTarget was set when
        // takeTarget() last read the target's row.
        txtUnitCost->setText(inv::Format(stock::typedItemUnitCost(master.ListCost, master.Packing, master.AverageCost,
                                                                  fixedPriceTarget, site().fixedPricePerPiece),
                                         transferinout::CostFormat));
        chkAdS->setVisible(item.IsADSStock);
        chkAdS->setChecked(item.IsADSStock);
        lblADSStock->setVisible(item.IsADSStock);
        lblADSStock->setText(item.IsADSStock ? inv::CStr(item.ADSStock) : QString());
        ComputeLineTotal();
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

bool frmTransferInOut::checkQuantity()
{
    // A blank becomes 0, which lets the user leave the box, but checkLine() still refuses a line
    // with quantity 0. Other numbers are shown without decimals, so 12.4 becomes 12.
    const QString text = txtWithdraw->text().trimmed();
    if (text.isEmpty()) {
        txtWithdraw->setText(QStringLiteral("0"));
    } else if (const std::optional<double> qty = inv::StrictNumber(text)) {
        // Read whole: "1,234" is no quantity, never the 1 before its comma.
        txtWithdraw->setText(inv::Format(*qty, QStringLiteral("#########0")));
    } else {
        inv::MsgBox(QStringLiteral("Invalid entry..."));
        return false;
    }
    ComputeLineTotal();
    return true;
}

bool frmTransferInOut::checkUnitCost()
{
    const QString text = txtUnitCost->text().trimmed();
    if (text.isEmpty()) {
        txtUnitCost->setText(QStringLiteral("0.0000"));
        return true;
    }
    if (!inv::IsNumeric(text)) {
        inv::MsgBox(QStringLiteral("Invalid entry..."));
        return false;
    }
    // A cost below zero is raised to 0: -5 becomes 0.0000, while 2.5 becomes 2.5000.
    const double cost = inv::Val(text);
    txtUnitCost->setText(inv::Format(cost <= 0 ? 0.0 : cost, QStringLiteral("#########0.0000")));
    ComputeLineTotal();
    return true;
}

// Updates the total box alone; the grid's cell is filled by the written handler in build(). Text
// that is not a number counts as 0, so 12 at 2.5 shows 30.0000 and 12 at a blank cost shows
// 0.0000.
void frmTransferInOut::ComputeLineTotal()
{
    const double qty = inv::IsNumeric(txtWithdraw->text()) ? inv::Val(txtWithdraw->text()) : 0;
    const double cost = inv::IsNumeric(txtUnitCost->text()) ? inv::Val(txtUnitCost->text()) : 0;
    txtTotalCost->setText(inv::Format(qty * cost, QStringLiteral("###,###,##0.0000")));
}

// The transfer's own checks of the line in the boxes, after the duplicate check.
bool frmTransferInOut::checkLine()
{
    const QString code = txtProdCode->text().trimmed();
    // Shows the reason, moves the focus to the box at fault and returns false, so that a refusal
    // below is a single return.
    const auto refuse = [](const QString &text, QWidget *focus, const QString &title = transferinout::Message) {
        transferinout::info(text, title);
        focus->setFocus();
        return false;
    };
    const std::optional<double> typed = inv::StrictNumber(txtWithdraw->text());
    if (!typed)
        return refuse(QStringLiteral("Invalid quantity..."), txtWithdraw);
    const double qty = *typed;
    if (qty == 0)
        return refuse(stock::QuantityMissing, txtWithdraw);
    if (code.isEmpty())
        return refuse(QStringLiteral("Invalid product code..."), txtProdCode);
    if (!inv::IsNumeric(txtUnitCost->text()) || !stock::isValidUnitCost(inv::Val(txtUnitCost->text())))
        return refuse(stock::InvalidUnitCost, txtUnitCost);
    try {
        // The target's rule works on document lines, so a line is made up with just the item and
        // the transfer mark. check() applies the same rule to the whole document before saving.
        stock::TransferLine line;
        line.itemId = code;
        line.convert = chkTransfer->isChecked();
        if (const QString refused = refusedAtTarget({line}); !refused.isEmpty())
            return refuse(refused, txtProdCode);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
    if (isCorrection() && qAbs(qty) > inv::Val(lblStockQty->text()))
        return refuse(QStringLiteral("Correction exceeds actual issued quantity!"), txtWithdraw, QStringLiteral("HEY!"));
    // Exceeding the stock raises a question rather than a refusal: with 5 on hand, 5 passes
    // silently and 6 asks. Answering No returns to the quantity box.
    const double stock = inv::Val(txtOnhand->text());
    if (qty > 0 && qty > stock &&
        inv::MsgBox(QStringLiteral("Quantity is greater than current stock.  Do you want to continue?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::No) {
        txtWithdraw->setFocus();
        return false;
    }
    if (qty < 0)
        return refuse(stock::QuantityBelowZero, txtWithdraw, QStringLiteral("MESSAGE!"));
    // Comes after the question above, so at a site with this setting a Yes there does not let the
    // line through.
    if (site().refusesIssueAboveStock && stock < qty) {
        inv::MsgBox(QStringLiteral("Quantity must be lesser than or equal to the current stock. Please check the quantity."));
        txtWithdraw->setFocus();
        return false;
    }
    return true;
}

// Refreshes the boxes with the item's present figures at the source. When the item is found, the
// unit cost is left alone, because it belongs to the line and may differ from what the item would
// give today.
void frmTransferInOut::LoadLineItem()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const inv::FieldChecks::Suspend quiet(*fieldChecks());
    const inv::LineArea::Filling filled(*lines);
    clsItem item;
    item.ActiveConnection = &modInventory::Conn();
    bool loaded = false;
    try {
        loaded = item.LoadItem(txtProdCode->text(), sourceId());
    } catch (const inv::AppError &e) {
        // Override cursors stack. The wait cursor is taken off for the message and put back after
        // it, so that the restore at the end still has one to remove.
        QApplication::restoreOverrideCursor();
        inv::MsgBox(e.description());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    if (loaded) {
        clsItemMaster &master = item.ItemMaster();
        fillItemInfo(item.ItemID,
                     item.ItemID.isEmpty() ? QString() : master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc,
                     master.Packing, item.OnHand, master.AverageCost);
        txtListCost->setText(inv::CStr(master.ListCost));
        chkAdS->setVisible(item.IsADSStock);
        lblADSStock->setVisible(item.IsADSStock);
        lblADSStock->setText(item.IsADSStock ? inv::CStr(item.ADSStock) : QString());
    } else {
        // Without an item, its figures and the unit cost are cleared, so nothing of the previous
        // line remains beside an empty code. The quantity is not touched.
        for (QLineEdit *e : {txtProdCode, txtProdName, txtListCost, txtPacking, txtOnhand, txtAverageCost, txtUnitCost})
            e->clear();
    }
    QApplication::restoreOverrideCursor();
}

bool frmTransferInOut::newLineMode() const { return lines->isNewLine(); }

// Returning false keeps the line from being added. The target is demanded at this point only where
// the site asks for it; check() demands it in any case before saving.
bool frmTransferInOut::mayAddLine()
{
    if (site().addNeedsTarget && cboTargetLocation->currentText().isEmpty()) {
        inv::MsgBox(QStringLiteral("Please Enter Value for Target Location"), QMessageBox::Ok, QMessageBox::NoIcon);
        cboTargetLocation->setFocus();
        return false;
    }
    return true;
}

bool frmTransferInOut::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == dtExpDate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (cmdOK->isEnabled())
                cmdOK->setFocus();
            // Consumes Enter even while Ok is disabled, so the key reaches neither the date editor
            // nor a default button of the dialog.
            return true;
        }
    }
    return DocumentEntry::eventFilter(watched, event);
}

// The reverse of the append in showDocument(): both go through Columns, so a line keeps the same
// layout in both directions.
stock::TransferLine frmTransferInOut::lineAt(int row) const { return transferinout::Columns.read(*grdDetails, row); }

void frmTransferInOut::collect()
{
    // Starts from an empty record, so a second attempt to save doesn't add the lines to those of
    // the first.
    record = {};
    record.recordNumber = recordNumber();
    record.requestNumber = RequestNumber.trimmed();
    record.sourceId = sourceId();
    record.sourceName = cboLocation->currentText();
    record.targetId = targetId();
    record.targetName = cboTargetLocation->currentText();
    record.documentNumber = txtDocNum->text().trimmed();
    record.transDate = txtTransDate->dateTime();
    record.correction = isCorrection();
    // Removed rows are not among the kept ones, and the blank code test drops an unused entry row:
    // three lines and an empty entry row give three record lines.
    for (int row : lines->keptRows())
        if (!grdDetails->text(row, Column::Code).trimmed().isEmpty())
            record.lines << lineAt(row);
}

// Needs collect() to have run, because the lines are judged from record while target and number
// are read from the boxes.
bool frmTransferInOut::check()
{
    if (cboTargetLocation->currentText().trimmed().isEmpty()) {
        inv::MsgBox(QStringLiteral("Invalid target location..."));
        cboTargetLocation->setFocus();
        return false;
    }
    if (txtDocNum->text().trimmed().isEmpty()) {
        inv::MsgBox(QStringLiteral("Invalid document number..."));
        txtDocNum->setFocus();
        return false;
    }
    // Lines entered before the target was chosen, or brought by a request.
    try {
        if (const QString refused = refusedAtTarget(record.lines); !refused.isEmpty()) {
            transferinout::info(refused);
            cboTargetLocation->setFocus();
            return false;
        }
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
    return true;
}

void frmTransferInOut::save(inv::Db &db)
{
    stock::Transfer document = record;  // a retried save starts from the collected document
    // The employee code is empty when there is no current user, which avoids following a null
    // pointer.
    stock::saveTransfer(db, document,
                        {modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(),
                         modInventory::isWDPerLocation, QDate::currentDate()});
    // Reached only when saveTransfer() has returned without throwing, so a failed attempt leaves
    // the collected numbers unchanged. The numbers it set in the copy are taken over here.
    record.recordNumber = document.recordNumber;
    record.documentNumber = document.documentNumber;
}

void frmTransferInOut::saveFailed()
{
    // A document posted or deleted at another workstation meanwhile is no
    // longer the list's to show: the list relists once the entry closes.
    try {
        // A record number of 0 means a document that was not stored before, so there is nothing to
        // look up and no reason to relist.
        if (record.recordNumber != 0 && !stock::transferPending(modInventory::Conn(), record.recordNumber))
            modInventory::ReloadHeaderList = true;
    } catch (const inv::AppError &) {
        modInventory::ReloadHeaderList = true;  // unknown: relisting shows what is stored
    }
}

void frmTransferInOut::closeEvent(QCloseEvent *event)
{
    // While the flag is set, a reject() reached from the base class's handler goes through without
    // its question.
    closingByBox = true;
    DocumentEntry::closeEvent(event);
    // The form may still be open if the close was refused, and a later reject() has to ask again.
    closingByBox = false;
}

// Asks before giving up the entry unless closeEvent() is in progress. On No it does nothing, so
// the form stays open with its contents.
void frmTransferInOut::reject()
{
    if (closingByBox || inv::MsgBox(QStringLiteral("Are you sure you want to exit without saving?"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) == QMessageBox::Yes)
        DocumentEntry::reject();
}
