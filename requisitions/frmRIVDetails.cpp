#include "requisitions/frmRIVDetails.h"

#include "app/combos.h"
#include "app/documentlist.h"
#include "app/frmDeletePassword.h"
#include "app/frmDispenser.h"
#include "app/frmLookup.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "codetables/records.h"
#include "fororder/colGeneric.h"
#include "fororder/frmGLCode.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/linecells.h"
#include "platform/kit/numbercells.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

using namespace inv;
using namespace rivcol;

namespace {

const QString GridFormat = QStringLiteral(
    "<Item Code |<Item Description |>Packing|>Qty. |<U.O.M. |>Price 1|>Price 2|>Price 3|>Price 4|>Total |<B.O.H "
    "|<Date/Qty LD |<UOMID |A.M.C. |DDATE |DQTY |DT   |SSL ");
constexpr int JustificationLength = 255;

bool atSite(const char *site) { return modInventory::ClientName == QLatin1String(site); }

// The last delivery as the grid shows it: the date (none for 1 January
// 1900), "/", the quantity.
QString lastDeliveryText(const QDate &date, double quantity)
{
    const QString day = !date.isValid() || date == QDate(1900, 1, 1) ? QString() : date.toString(QStringLiteral("MM-dd-yyyy"));
    return day + QLatin1Char('/') + Format(quantity, QStringLiteral("########"));
}

template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

void messageBox(const QString &text) { MsgBox(text, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE")); }

// The controls of the dialog, by name; the screen finds them after the build.
void buildScreen(DocumentEntry &e)
{
    auto *location = named(new QComboBox, "cboLocation");
    location->setEditable(true);
    e.addField(QStringLiteral("Location"), location, QStringLiteral("cboLocation"));
    auto *riv = named(new QLineEdit, "txtRIV");
    riv->setMaxLength(20);
    riv->setReadOnly(true);
    riv->setEnabled(false);
    e.addField(QStringLiteral("R.I.V. #"), riv, QStringLiteral("txtRIV"));
    auto *date = named(new QDateTimeEdit, "dpRIV");
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    date->setCalendarPopup(true);
    e.addField(QString(), date, QStringLiteral("dpRIV"));
    auto *sub = named(new QGroupBox, "fraSub");
    auto *subLayout = new QHBoxLayout(sub);
    subLayout->addWidget(named(new QCheckBox(QStringLiteral("Emergency Purchase")), "chkEP"));
    e.addField(QString(), sub, QStringLiteral("fraSub"));

    auto *reqRow = new QWidget;
    auto *reqLayout = new QHBoxLayout(reqRow);
    reqLayout->setContentsMargins(0, 0, 0, 0);
    auto *req = named(new QLineEdit, "txtReq");
    req->setMaxLength(10);
    reqLayout->addWidget(req);
    reqLayout->addWidget(named(new QPushButton(QStringLiteral("...")), "cmdReq"));
    reqLayout->addWidget(named(new QLabel, "lblReq"), 1);
    e.addField(QStringLiteral("Requisitioner"), reqRow, QStringLiteral("fraReq"));

    auto *reasonRow = new QWidget;
    auto *reasonLayout = new QHBoxLayout(reasonRow);
    reasonLayout->setContentsMargins(0, 0, 0, 0);
    auto *remarks = named(new QPlainTextEdit, "txtRemarks");
    remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarks->setFixedHeight(48);
    reasonLayout->addWidget(remarks, 1);
    reasonLayout->addWidget(named(new QPushButton(QStringLiteral("...")), "cmdReason"), 0, Qt::AlignTop);
    e.addField(QStringLiteral("Justification\n/Reason"), reasonRow, QStringLiteral("fraReason"));

    // Site WUNE: the approval options and the current line's consumption figures.
    // The figures two by two beside the options, so the dialog keeps its
    // width at this site too.
    auto *wune = named(new QWidget, "fraWune");
    auto *wuneLayout = new QGridLayout(wune);
    wuneLayout->setContentsMargins(0, 0, 0, 0);
    auto *approve = named(new QGroupBox(QStringLiteral("Approve RIV")), "frmApprove");
    auto *approveLayout = new QHBoxLayout(approve);
    approveLayout->addWidget(named(new QRadioButton(QStringLiteral("YES")), "optApprove_0"));
    approveLayout->addWidget(named(new QRadioButton(QStringLiteral("NO")), "optApprove_1"));
    wuneLayout->addWidget(approve, 0, 0, 2, 1);
    const char *boxNames[] = {"txtStocksUsed", "txtInterval", "txtConsumption", "txtReOrder"};
    const char *boxLabels[] = {"Stock/s Used", "Interval Week/s", "Rate of Consumption (per week) ", "ReOrder Level"};
    for (int i = 0; i < 4; ++i) {
        const int row = i % 2, column = 1 + i / 2 * 2;
        wuneLayout->addWidget(new QLabel(QLatin1String(boxLabels[i])), row, column);
        auto *box = named(new QLineEdit, boxNames[i]);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(56);
        box->setMaximumWidth(90);
        wuneLayout->addWidget(box, row, column + 1);
    }
    wuneLayout->setColumnStretch(5, 1);
    e.addField(QString(), wune, QStringLiteral("fraWune"));

    e.useGrid(GridFormat);

    auto *bar = new QWidget;
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(named(new QPushButton(QStringLiteral("&Delete")), "cmdDelete"));
    barLayout->addWidget(named(new QPushButton(QStringLiteral("&Add from For Order Computation")), "cmdAddGeneric"));
    barLayout->addWidget(named(new QLabel, "lblMessage"), 1);
    barLayout->addWidget(new QLabel(QStringLiteral("Total Cost:")));
    auto *total = named(new QLabel(QStringLiteral("0.00")), "lblTotal");
    total->setMinimumWidth(110);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setFrameShape(QFrame::Panel);
    total->setFrameShadow(QFrame::Sunken);
    barLayout->addWidget(total);
    barLayout->addSpacing(8);
    barLayout->addWidget(named(new QCheckBox(QStringLiteral("Print Short")), "chkShort"));
    barLayout->addWidget(named(new QPushButton(QStringLiteral("&Verify / Save")), "cmdVerify"));
    barLayout->addWidget(named(new QPushButton(QStringLiteral("&Print / Save")), "cmdPrint"));
    e.useLines(bar);
}

frmRIVDetails &screen(DocumentEntry &e) { return static_cast<frmRIVDetails &>(e); }

DocumentEntrySpec entrySpec()
{
    return DocumentEntrySpec{
        .caption = QStringLiteral("R.I.V. Details"),
        .size = {12000, 8200},
        .rulesOnButtons = true,
        .build = buildScreen,
        .load = {},
        .check = [](DocumentEntry &e) { return screen(e).checkJustification(); },
        .save = [](Db &db, DocumentEntry &e) { screen(e).saveRequisition(db); },
        .saveLog = [](const DocumentEntry &e) { return screen(const_cast<DocumentEntry &>(e)).saveLogLine(); },
    };
}

}  // namespace

frmRIVDetails::frmRIVDetails() : DocumentEntry(entrySpec())
{
    cboLocation = findChild<QComboBox *>(QStringLiteral("cboLocation"));
    txtRIV = findChild<QLineEdit *>(QStringLiteral("txtRIV"));
    txtReq = findChild<QLineEdit *>(QStringLiteral("txtReq"));
    dpRIV = findChild<QDateTimeEdit *>(QStringLiteral("dpRIV"));
    fraSub = findChild<QGroupBox *>(QStringLiteral("fraSub"));
    frmApprove = findChild<QGroupBox *>(QStringLiteral("frmApprove"));
    chkEP = findChild<QCheckBox *>(QStringLiteral("chkEP"));
    chkShort = findChild<QCheckBox *>(QStringLiteral("chkShort"));
    lblReq = findChild<QLabel *>(QStringLiteral("lblReq"));
    lblTotal = findChild<QLabel *>(QStringLiteral("lblTotal"));
    lblMessage = findChild<QLabel *>(QStringLiteral("lblMessage"));
    txtRemarks = findChild<QPlainTextEdit *>(QStringLiteral("txtRemarks"));
    cmdReq = findChild<QPushButton *>(QStringLiteral("cmdReq"));
    cmdReason = findChild<QPushButton *>(QStringLiteral("cmdReason"));
    cmdVerify = findChild<QPushButton *>(QStringLiteral("cmdVerify"));
    cmdPrint = findChild<QPushButton *>(QStringLiteral("cmdPrint"));
    cmdDelete = findChild<QPushButton *>(QStringLiteral("cmdDelete"));
    cmdAddGeneric = findChild<QPushButton *>(QStringLiteral("cmdAddGeneric"));
    optApprove = {findChild<QRadioButton *>(QStringLiteral("optApprove_0")),
                  findChild<QRadioButton *>(QStringLiteral("optApprove_1"))};
    consumptionBoxes = {findChild<QLineEdit *>(QStringLiteral("txtStocksUsed")),
                        findChild<QLineEdit *>(QStringLiteral("txtInterval")),
                        findChild<QLineEdit *>(QStringLiteral("txtConsumption")),
                        findChild<QLineEdit *>(QStringLiteral("txtReOrder"))};
    for (QPushButton *b : {cmdReq, cmdReason, cmdVerify, cmdPrint, cmdDelete, cmdAddGeneric})
        b->setAutoDefault(false);

    GridEntry *g = grid();
    connect(g, &GridEntry::AfterEdit, this, &frmRIVDetails::AfterEdit);
    connect(g, &GridEntry::LookupRequest, this, &frmRIVDetails::LookupRequest);
    connect(g, &GridEntry::EnterCell, this, &frmRIVDetails::EnterCell);
    connect(g, &GridEntry::Click, this, &frmRIVDetails::GridClick);
    // What no requisition holds is refused where it is typed.
    inv::checkNumberCells(g, {{Qty, inv::LargestQuantity}, {Price1, inv::LargestAmount}, {Price2, inv::LargestAmount},
                              {Price3, inv::LargestAmount}, {Price4, inv::LargestAmount}});
    // The key rules turn Enter into Tab; the grid's own Enter runs first.
    inv::onEnter(g, [this] { gridEnter(); });
    inv::onEnter(g->editor(), [this] { gridEnter(); });

    connect(cmdDelete, &QPushButton::clicked, this, &frmRIVDetails::DeleteLine);
    connect(cmdAddGeneric, &QPushButton::clicked, this, &frmRIVDetails::AddFromForOrder);
    connect(cmdPrint, &QPushButton::clicked, this, &frmRIVDetails::PrintSave);
    connect(cmdVerify, &QPushButton::clicked, this, &frmRIVDetails::VerifySave);
    connect(cmdReq, &QPushButton::clicked, this, &frmRIVDetails::LookUpRequisitioner);
    inv::onEnter(txtReq, [this] { LookUpRequisitioner(); });
    connect(cmdReason, &QPushButton::clicked, this, &frmRIVDetails::PickJustification);
    for (QRadioButton *o : optApprove)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                cmdVerify->setEnabled(true);
        });
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtRemarks->toPlainText();
        if (text.size() > JustificationLength)
            txtRemarks->setPlainText(text.left(JustificationLength));
    });
    fieldChecks()->add(cboLocation, [this] { return checkLocation(); });
}

QString frmRIVDetails::locationId() const { return inv::tag(cboLocation); }

// ---- Loading -------------------------------------------------------------

void frmRIVDetails::Load()
{
    const FieldChecks::Suspend filling(*fieldChecks());
    dpRIV->setMaximumDateTime(modInventory::ServerDate);
    dpRIV->setDateTime(modInventory::ServerDate);
    loading = true;
    printFlag = verifying = false;
    approvalMark.clear();
    savedRecord = 0;
    NextColumn = 0;
    MovePending = false;
    txtRIV->clear();
    txtReq->clear();
    lblReq->clear();
    txtRemarks->clear();
    chkEP->setChecked(false);
    chkEP->setEnabled(true);
    fraSub->setEnabled(true);
    chkShort->setChecked(false);
    lblTotal->setText(QStringLiteral("0.00"));
    lblMessage->clear();
    for (QLineEdit *box : consumptionBoxes)
        box->clear();
    for (QRadioButton *o : optApprove) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    cmdVerify->setEnabled(false);
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    InitializeGrid();
    if (Form *list = inv::form(QStringLiteral("frmRIVHeader")); list && list->isLoaded())
        if (auto *documents = qobject_cast<DocumentList *>(list); documents && documents->searchBox())
            documents->searchBox()->clear();
    const bool wune = atSite("WUNE");
    cmdVerify->setVisible(wune);
    findChild<QWidget *>(QStringLiteral("fraWune"))->setVisible(wune);
    if (Options == 1) {
        txtRIV->setText(QStringLiteral("NEW"));
        txtReq->setText(modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString());
        lblReq->setText(modInventory::CurrentUser ? modInventory::CurrentUser->Employeename.toUpper() : QString());
    }
    if (Options == 2)
        loadRequisition(modInventory::Conn());
    loading = false;
    printFlag = false;
}

void frmRIVDetails::loadRequisition(Db &db)
{
    const Rows header = callProcedure(db, QStringLiteral("sp_Inv_SearchRIVHeader"), {recordNumber()});
    if (!header.isEmpty()) {
        const Row &h = header.first();
        cboLocation->setEditText(h.text(QStringLiteral("Location")));
        inv::setTag(cboLocation, h.text(QStringLiteral("LocationID")));
        txtRIV->setText(h.text(QStringLiteral("RIV #")));
        dpRIV->setDateTime(h.dateTime(QStringLiteral("RIV Date")));
        txtRemarks->setPlainText(h.text(QStringLiteral("Purpose")));
        txtReq->setText(h.text(QStringLiteral("RequisitionerID")));
        // The flag of a saved requisition cannot be changed either way.
        if (h.flag(QStringLiteral("EP"))) {
            chkEP->setChecked(true);
            fraSub->setEnabled(false);
        } else {
            chkEP->setEnabled(false);
        }
        LookUpRequisitioner();
        if (atSite("WUNE") && !h.isNull(QStringLiteral("Approved")))
            optApprove[h.integer(QStringLiteral("Approved")) == 1 ? 0 : 1]->setChecked(true);
    }
    const Rows lines = callProcedure(db, QStringLiteral("sp_Inv_SearchRIVDetails"), {recordNumber()});
    GridEntry *g = grid();
    const bool krta = atSite("KRTA"), wune = atSite("WUNE");
    const QString cost = wune ? QStringLiteral("########0.00") : QStringLiteral("########0.0000");
    const QString total = wune ? QStringLiteral("#########0.00") : QStringLiteral("#########0.0000");
    g->setRedraw(false);
    int r = 1;
    for (const Row &line : lines) {
        g->setRows(r + 1);
        const QDate delivered = line.date(QStringLiteral("DDate"));
        const double qty = line.number(QStringLiteral("Qty"));
        auto put = [&](int col, const QString &text) { g->setTextMatrix(r, col, text); };
        put(ItemCode, line.text(QStringLiteral("ItemID")));
        put(Description, line.text(QStringLiteral("Description")));
        put(BOH, CStr(line.number(QStringLiteral("BOH"))));
        put(Qty, Format(qty, krta ? QStringLiteral("#########0.00") : QStringLiteral("#########")));
        put(UOM, line.text(QStringLiteral("UOMName")));
        put(UOMID, CStr(line.number(QStringLiteral("UOM"))));
        put(AMC, CStr(line.number(QStringLiteral("AMC"))));
        put(LastDelivery, lastDeliveryText(delivered, line.number(QStringLiteral("DQty"))));
        put(DDate, delivered.toString(QStringLiteral("MM/dd/yyyy")));
        put(DQty, CStr(line.number(QStringLiteral("DQty"))));
        put(Price1, Format(line.number(QStringLiteral("UnitCost")), cost));
        put(Price2, Format(line.number(QStringLiteral("UnitCost1")), cost));
        put(Price3, Format(line.number(QStringLiteral("UnitCost2")), cost));
        put(Price4, Format(line.number(QStringLiteral("UnitCost3")), cost));
        put(Total, Format(qty * line.number(QStringLiteral("UnitCost")), total));
        if (wune) {
            const char *figures[] = {"StockUsed", "Interval", "Consumption", "ReOrder"};
            for (int i = 0; i < 4; ++i)
                put(StockUsed + i, Format(line.number(QLatin1String(figures[i])), QStringLiteral("########0.00")));
        }
        put(Generic, line.flag(QStringLiteral("Generic")) ? QStringLiteral("*") : QString());
        put(DT, CStr(line.number(QStringLiteral("DT"))));
        put(SSL, CStr(line.number(QStringLiteral("SSL"))));
        put(Packing, CStr(line.number(QStringLiteral("Packing"))));
        put(Remarks, line.text(QStringLiteral("Remarks")));
        ++r;
    }
    g->setRedraw(true);
    GridClick();
}

// ---- Header checks and look-ups -----------------------------------------

bool frmRIVDetails::checkLocation()
{
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true);
    inv::setTag(cboLocation, id);
    return ok;
}

bool frmRIVDetails::LookUpRequisitioner()
{
    const QString typed = txtReq->text().trimmed();
    if (loading && typed.isEmpty())
        return false;
    clsEmployee &employee = modInventory::SharedEmployee();
    if (employee.Search(typed)) {
        txtReq->setText(employee.EmployeeID);
        lblReq->setText(employee.CompleteName);
        return true;
    }
    if (loading) {
        txtReq->clear();
        return false;
    }
    auto *picker = static_cast<frmDispenser *>(inv::form(QStringLiteral("frmDispenser")));
    inv::openForm<frmDispenser>(picker, ShowAs::Modal, [&](frmDispenser &p) { p.SearchString = txtReq->text(); });
    if (picker->Code.isEmpty()) {
        txtReq->clear();
        lblReq->clear();
        return false;
    }
    if (!employee.Search(picker->Code)) {
        messageBox(QStringLiteral("Employee not found!"));
        return false;
    }
    txtReq->setText(employee.EmployeeID);
    lblReq->setText(employee.CompleteName);
    txtRemarks->setFocus();
    return true;
}

void frmRIVDetails::PickJustification()
{
    QString text = txtRemarks->toPlainText();
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text.remove(0, 1);
    txtRemarks->setPlainText(frmLookup::Pick(6, text));
}

bool frmRIVDetails::checkJustification()
{
    if (verifying || !atSite("HOB") || !txtRemarks->toPlainText().isEmpty())
        return true;
    messageBox(QStringLiteral("Please indicate the reason/justification of your request(s)."));
    return false;
}

// ---- Saving ------------------------------------------------------------

namespace {

// One requisition line's values, read and checked before anything is
// written: its quantity above 0, its packing a whole number of pieces from
// 1 up to 32767 (the argument is 16-bit), every number a number.
Args requisitionLine(const GridEntry *g, int r, bool wune)
{
    const LineCells cells(QStringLiteral("SaveRequisition"), r);
    const auto cell = [&](int col) { return g->TextMatrix(r, col); };
    const auto num = [&](int col, const char *name) { return cells.number(cell(col), name, Least::Any, 0.0); };
    const double packing = cells.whole(cell(Packing), "packing", Least::AtLeastOne);
    if (packing > std::numeric_limits<qint16>::max())
        cells.refuse(QStringLiteral("The packing \"%1\" of line %2 (%3) does not fit: give a whole number of pieces up to 32767.")
                         .arg(cell(Packing).trimmed())
                         .arg(r)
                         .arg(cell(ItemCode).trimmed()));
    const QString delivered = cell(DDate) == QLatin1String("12/30/1899") ? QStringLiteral("01/01/1900") : cell(DDate);
    Args values{0, cell(ItemCode), num(BOH, "B.O.H."), cells.number(cell(Qty), "quantity", Least::AboveZero),
                cells.whole(cell(UOMID), "unit of measure", Least::Any, 0.0), num(AMC, "A.M.C."), delivered,
                num(DQty, "last delivery quantity"), num(Price1, "price 1"), cell(Generic) == QLatin1String("*") ? 1 : 0,
                cell(Description), num(DT, "DT"), num(SSL, "SSL"), qint16(packing), num(Price2, "price 2"),
                num(Price3, "price 3"), num(Price4, "price 4"), cell(Remarks).trimmed()};
    if (wune)
        values << num(StockUsed, "stock used") << num(Interval, "interval") << num(Consumption, "consumption")
               << num(ReOrder, "reorder level");
    return values;
}

}  // namespace

void frmRIVDetails::saveRequisition(Db &db)
{
    const GridEntry *g = grid();
    const bool wune = atSite("WUNE");
    // Lines without an item code are not saved; a line that does not check
    // refuses the whole save before anything is written.
    QList<Args> lines;
    for (int r = 1; r < g->Rows(); ++r)
        if (!g->TextMatrix(r, ItemCode).trimmed().isEmpty())
            lines << requisitionLine(g, r, wune);

    const QString user = modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString();
    const QString purpose = txtRemarks->toPlainText();
    qint32 record = recordNumber();
    if (record == 0) {
        Args header{0, txtRIV->text().trimmed(), dpRIV->dateTime(), locationId(), purpose, txtReq->text().trimmed(),
                    user, chkEP->isChecked()};
        if (wune)
            header << approvalMark.trimmed();
        const Rows made = callProcedure(db, QStringLiteral("sp_Inv_SaveRIVHeader_New"), header);
        record = qint32(made.first().integer(QStringLiteral("intRecordNumber")));
    } else {
        // The claim: an edited justification keeps its apostrophes as
        // backticks; the time is dropped.
        const Rows claimed = callProcedure(db, QStringLiteral("sp_Inv_SaveEditRIVHeader_New"),
                                           {record, txtRIV->text().trimmed(), dpRIV->date(), locationId(),
                                            QString(purpose).replace(QLatin1Char('\''), QLatin1Char('`')).trimmed(),
                                            txtReq->text().trimmed(), user, chkEP->isChecked() ? 1 : 0});
        if (claimed.first().integer(QStringLiteral("RowsChanged")) == 0)
            refuseUnclaimed(db, QStringLiteral("tbInvRIVHeader"), record, {});
    }
    db.exec(QStringLiteral("DELETE FROM tbInvRIVDetails WHERE RecordNumber = ?"), {record});
    for (Args &values : lines) {
        values[0] = record;
        callProcedure(db, QStringLiteral("sp_Inv_SaveRIVDetails"), values);
    }
    if (verifying)
        // Stamped on the requisition just saved, new or not, in the same transaction.
        db.exec(QStringLiteral("UPDATE tbInvRIVHeader SET Approvedby = ?, ApprovedDate = {now} WHERE RecordNumber = ?"),
                {approvalMark, record});
    savedRecord = record;
}

QString frmRIVDetails::saveLogLine()
{
    if (verifying)
        return {};
    if (!printFlag)
        return QStringLiteral("Save Edited Requisition. RIV# ") + txtRIV->text();
    try {
        modInventory::OpenReport(QCoreApplication::applicationDirPath() +
                                     (chkShort->isChecked() ? QStringLiteral("/Reports/RIV_Short.rpt")
                                                            : QStringLiteral("/Reports/RIV.rpt")),
                                 {modInventory::HospitalName, modInventory::HospitalAddress, savedRecord,
                                  modInventory::SharedEmployee().ValidatingOfficer});
        modInventory::ShowReportViewerModal(false, QStringLiteral("Request Invoice Voucher"));
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
    }
    return QStringLiteral("Save and Print Edited Requisition. RIV# ") + txtRIV->text();
}

bool frmRIVDetails::SaveOnly()
{
    printFlag = false;
    return Save();
}

bool frmRIVDetails::PrintSave()
{
    printFlag = true;
    const bool saved = Save();
    printFlag = false;
    return saved;
}

bool frmRIVDetails::VerifySave()
{
    auto *prompt = static_cast<frmDeletePassword *>(inv::form(QStringLiteral("frmDeletePassword")));
    inv::openForm<frmDeletePassword>(prompt, ShowAs::Modal);
    if (!prompt->OKCharge)
        return false;
    approvalMark = optApprove[0]->isChecked() ? prompt->VerifyID : QStringLiteral("D");
    verifying = true;
    const bool saved = Save();
    verifying = false;
    if (saved)
        MsgBox(QStringLiteral("Purchase Request successfully Verified!"));
    return saved;
}

// ---- The line grid -----------------------------------------------------

void frmRIVDetails::InitializeGrid()
{
    GridEntry *g = grid();
    g->Clear();
    g->setCols(Count);
    g->setRows(2);
    g->setFixedCols(0);
    g->setFormatString(GridFormat);
    // Widths follow the grid's own width: B a twentieth of it, A 1.75 B.
    // Before the screen first shows the grid has no width of its own yet: it
    // will span the screen inside the margins.
    const QMargins margins = layout()->contentsMargins();
    const int width = (g->isVisible() ? g->width() : this->width() - margins.left() - margins.right()) * 15;
    const int b = qRound(double(width) / 20.0);
    const int a = int(std::nearbyint(b * 1.75));
    // A price column shows a five-digit price whole in its format, however
    // narrow its share of the grid.
    const int price = twipsToShow(g, atSite("WUNE") ? QStringLiteral("00000.00") : QStringLiteral("00000.0000"));
    const QList<QPair<int, int>> widths{{Qty, b},           {ItemCode, a},        {Description, 6 * b - 900},
                                        {Packing, 800},     {UOM, b + 600},       {Price1, std::max(a - 50, price)},
                                        {Price2, std::max(a - 300, price)},  {Price3, std::max(a - 300, price)},
                                        {Price4, std::max(a - 300, price)},
                                        {Total, 3 * a - 1500}, {BOH, 600},        {LastDelivery, a},
                                        {UOMID, 0},         {AMC, 900},           {Remarks, 2500},
                                        {StockUsed, 800}};
    for (const auto &[col, w] : widths)
        g->setColWidth(col, w);
    for (int col = DDate; col <= SSL; ++col)
        g->setColWidth(col, 0);
    if (atSite("WUNE"))
        for (int col = Interval; col <= ReOrder; ++col)
            g->setColWidth(col, 800);
    g->ColMaxLength(ItemCode, 20);
    g->ColMaxLength(Qty, 10);
    g->ColMaxLength(Price1, 12);
    g->ColValueKind(ItemCode, GridEntry::TextValue);
    const int whole = atSite("TOLVA") ? GridEntry::DecimalNumber : GridEntry::WholeNumber;
    g->ColValueKind(Qty, whole);
    g->ColValueKind(Packing, whole);
    for (int col : {Price1, Price2, Price3, Price4})
        g->ColValueKind(col, GridEntry::DecimalNumber);
    g->ColButtonStyle(UOM, GridEntry::LookupButton);
    g->ColButtonStyle(Packing, GridEntry::LookupButton);
    for (int col : {ItemCode, Description, UOM, Total, BOH, LastDelivery, UOMID, AMC, DDate, DQty, DT, SSL, Packing})
        g->ColLocked(col, true);
    g->setTextMatrix(0, DT, QStringLiteral("DT"));
    g->setTextMatrix(0, SSL, QStringLiteral("SSL"));
    g->setTextMatrix(0, Remarks, QStringLiteral("REMARKS"));
    if (atSite("WUNE")) {
        const char *headings[] = {" StockUsed", " Interval", " Consumption", " Reorder  "};
        for (int i = 0; i < 4; ++i)
            g->setTextMatrix(0, StockUsed + i, QLatin1String(headings[i]));
    }
    g->setRow(1);
    g->setCol(0);
}

int frmRIVDetails::OKRow(int row) const
{
    for (int col = 0; col <= grid()->Cols() - 4; ++col)
        if (col != UOM && grid()->TextMatrix(row, col).isEmpty())
            return col + 1;
    return 0;
}

void frmRIVDetails::ClearRow(int row)
{
    for (int col = 0; col < grid()->Cols(); ++col)
        grid()->setTextMatrix(row, col, QString());
}

double frmRIVDetails::TotalForColumn() const
{
    double sum = 0;
    for (int r = 1; r < grid()->Rows(); ++r)
        if (IsNumeric(grid()->TextMatrix(r, Total)))
            sum += Val(grid()->TextMatrix(r, Total));
    return sum;
}

void frmRIVDetails::gridEnter()
{
    const int col = grid()->Col();
    if (col == ItemCode) {
        NextColumn = Qty;
        MovePending = true;
        lookUpItem();
        return;
    }
    if (col == Qty)
        NextColumn = Price1;
    MovePending = true;
}

void frmRIVDetails::EnterCell()
{
    if (!MovePending)
        return;
    MovePending = false;
    grid()->setCol(NextColumn);
}

void frmRIVDetails::AfterEdit()
{
    GridEntry *g = grid();
    const int col = g->Col();
    if (col != Qty && col != Price1)
        return;
    const int r = g->Row();
    const double q = col == Qty ? Val(g->Text()) : Val(g->TextMatrix(r, Qty));
    const double p = col == Price1 ? Val(g->Text()) : Val(g->TextMatrix(r, Price1));
    g->setTextMatrix(r, Total, q * p == 0 ? QString() : Format(q * p, QStringLiteral("#########0.00")));
    g->setCol(col);
    ShowTotal();
}

void frmRIVDetails::GridClick()
{
    MovePending = false;
    ShowTotal();
    ShowLineConsumption();
}

// After every change of a line's total, not only at the next click.
void frmRIVDetails::ShowTotal() { lblTotal->setText(Format(TotalForColumn(), QStringLiteral("#,###,###,##0.00"))); }

void frmRIVDetails::ShowLineConsumption()
{
    GridEntry *g = grid();
    if (g->Cols() != Count)
        g->setCols(Count);
    for (int i = 0; i < 4; ++i)
        consumptionBoxes[size_t(i)]->setText(g->TextMatrix(g->Row(), StockUsed + i));
}

void frmRIVDetails::LookupRequest()
{
    switch (grid()->Col()) {
    case ItemCode: lookUpItem(); break;
    case Packing: changePacking(); break;
    case UOM: pickUnit(); break;
    case AMC: showProfile(); break;
    default: break;
    }
}

void frmRIVDetails::lookUpItem()
{
    GridEntry *g = grid();
    const int r = g->Row();
    clsItem item;
    item.ActiveConnection = &modInventory::Conn();
    if (!item.SearchItem(g->TextMatrix(r, ItemCode), cboLocation->currentText(), locationId()))
        return;
    for (int other = 1; other < g->Rows(); ++other)
        if (other != r && g->TextMatrix(other, ItemCode).trimmed() == item.ItemID.trimmed()) {
            g->setCol(ItemCode);
            messageBox(QStringLiteral("Item is already in the list."));
            g->setText(QString());
            return;
        }
    const QString figure = QStringLiteral("######0.00");
    g->setTextMatrix(r, ItemCode, item.ItemID);
    g->setTextMatrix(r, Description, item.ItemMaster().ItemName.trimmed() + QLatin1Char(' ') + item.ItemMaster().ItemDesc);
    g->setTextMatrix(r, Packing, QString::number(item.ItemMaster().Packing));
    g->setTextMatrix(r, UOM, item.UOMDescription);
    g->setTextMatrix(r, Price1, CStr(item.ListCost));
    g->setTextMatrix(r, BOH, CStr(item.OnHand));
    g->setTextMatrix(r, LastDelivery, lastDeliveryText(item.LastDeliveryDate.date(), item.LastDeliveryQty));
    g->setTextMatrix(r, UOMID, QString::number(item.UOM));
    g->setTextMatrix(r, DDate, item.LastDeliveryDate.date().toString(QStringLiteral("MM/dd/yyyy")));
    g->setTextMatrix(r, DQty, Format(item.LastDeliveryQty, QStringLiteral("########")));
    const double figures[] = {item.StockUsed, item.Interval, item.Consumption, item.ReOrder};
    for (int i = 0; i < 4; ++i)
        g->setTextMatrix(r, StockUsed + i, Format(figures[i], figure));
    const Rows amc = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_AMC"),
                                   {item.ItemID, locationId(), QStringLiteral("WD")});
    if (!amc.isEmpty()) {
        g->setTextMatrix(r, AMC, Format(amc.first().number(QStringLiteral("AMC")), QStringLiteral("########0.00")));
        g->ColButtonStyle(AMC, GridEntry::LookupButton);
    } else {
        g->ColButtonStyle(AMC, GridEntry::NoButton);
    }
    g->setCol(Qty);
}

void frmRIVDetails::changePacking()
{
    GridEntry *g = grid();
    const int r = g->Row();
    Form *dialog = inv::form(QStringLiteral("frmChangePacking"));
    if (!dialog) {
        MsgBox(QStringLiteral("The packing change is not available."), QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    inv::openForm<Form>(dialog, ShowAs::Modal, [&](Form &f) {
        f.setProperty("Packing", g->TextMatrix(r, Packing));
        f.setProperty("Quantity", g->TextMatrix(r, Qty));
        f.setProperty("UnitCost", g->TextMatrix(r, Price1));
    });
    if (dialog->property("isCanceled").toBool())
        return;
    const QString packing = dialog->property("Packing").toString();
    g->setTextMatrix(r, Packing, packing);
    g->setText(packing);
    g->setTextMatrix(r, Qty, dialog->property("Quantity").toString());
    g->setTextMatrix(r, Price1, Format(Val(dialog->property("UnitCost").toString()), QStringLiteral("#######0.00")));
    g->setTextMatrix(r, Total, Format(Val(g->TextMatrix(r, Qty)) * Val(g->TextMatrix(r, Price1)),
                                      QStringLiteral("#########0.00")));
    GridClick();
}

void frmRIVDetails::pickUnit()
{
    GridEntry *g = grid();
    clsUnitOfMeasure unit;
    unit.ActiveConnection = &modInventory::Conn();
    if (!unit.SearchUOM(QString()))
        return;
    g->setText(unit.Description);
    g->setTextMatrix(g->Row(), UOM, unit.Description);
    g->setTextMatrix(g->Row(), UOMID, QString::number(unit.Code));
}

void frmRIVDetails::showProfile()
{
    GridEntry *g = grid();
    const int r = g->Row();
    Form *profile = inv::form(QStringLiteral("frmForOrderInfo"));
    if (!profile) {
        MsgBox(QStringLiteral("The item profile is not available."), QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    // A line without a profile period leaves the profile its own default period.
    auto period = [&](int col) {
        const QDate d = ParseDate(g->TextMatrix(r, col));
        return d.isValid() ? QVariant(d) : QVariant();
    };
    inv::openForm<Form>(profile, ShowAs::Modal, [&](Form &f) {
        f.setProperty("StartDate", period(ProfileStart));
        f.setProperty("EndDate", period(ProfileEnd));
        f.setProperty("ItemID", g->TextMatrix(r, ItemCode));
        f.setProperty("LocationID", locationId());
        f.setProperty("Location", cboLocation->currentText());
    });
    if (!profile->property("TheresEntry").toBool())
        return;
    g->setTextMatrix(r, AMC, Format(profile->property("AMC").toDouble(), QStringLiteral("#########0.00")));
    g->setText(g->TextMatrix(r, AMC));
    g->setTextMatrix(r, Qty, Format(profile->property("QuantityForOrder").toDouble(), QStringLiteral("############")));
    g->setTextMatrix(r, ProfileStart, FormatDate(profile->property("StartDate").toDate()));
    g->setTextMatrix(r, ProfileEnd, FormatDate(profile->property("EndDate").toDate()));
}

void frmRIVDetails::DeleteLine()
{
    GridEntry *g = grid();
    const int r = g->Row();
    if (r < 1)
        return;
    if (OKRow(r) == 0 && MsgBox(QStringLiteral("Are you sure to delete the current row?"), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Question, QStringLiteral("MESSAGE")) == QMessageBox::No)
        return;
    if (g->Rows() == 2)
        ClearRow(r);
    else if (g->Rows() == r + 1)
        g->setRows(g->Rows() - 1);
    else
        g->RemoveRow(r);
    g->setCol(ItemCode);
    g->setFocus();
    ShowTotal();
}

// ---- Lines from the for-order chart -------------------------------------

void frmRIVDetails::AddFromForOrder()
{
    // The schedule of removing unprocessed requests is not settled: nothing is removed.
    lblMessage->setText(QStringLiteral("Deleting unprocess Purchase Requests"));
    repaint();
    lblMessage->clear();
    auto *chart = static_cast<frmGLCode *>(inv::form(QStringLiteral("frmGLCode")));
    inv::openForm<frmGLCode>(chart, ShowAs::Modal, [&](frmGLCode &c) {
        c.Location = cboLocation->currentText();
        c.LocationID = locationId();
    });
    const fororder::colGeneric &items = fororder::ForOrderItems();
    if (items.Count() < 1)
        return;
    for (const auto &entry : items)
        appendForOrderLine(*entry.line);
    ShowTotal();
    grid()->setCol(Qty);
    grid()->setFocus();
}

void frmRIVDetails::appendForOrderLine(const fororder::GenericObject &line)
{
    GridEntry *g = grid();
    if (!(g->Rows() == 2 && g->TextMatrix(1, ItemCode).isEmpty()))
        g->setRows(g->Rows() + 1);
    const int r = g->Rows() - 1;
    auto put = [&](int col, const QString &text) { g->setTextMatrix(r, col, text); };
    const QString two = QStringLiteral("#########0.00");
    put(ItemCode, line.GLCode);
    put(Description, line.GenericName);
    put(Packing, Format(double(line.Packing), QStringLiteral("#######")));
    put(Qty, Format(line.ForOrderQuantity, atSite("KRTA") ? QStringLiteral("##########0.00") : QStringLiteral("##########")));
    put(UOM, line.UOM);
    put(Price1, CStr(line.ListCost));
    put(Total, Format(line.ListCost * line.ForOrderQuantity, two));
    put(BOH, CStr(line.BOH));
    put(LastDelivery, lastDeliveryText(line.LastDeliveryDate.date(), line.LastDeliveryQuantity));
    put(UOMID, line.UOM_ID);
    if (line.AMC > 0)
        put(AMC, Format(line.AMC, QStringLiteral("########0.00")));
    put(DDate, line.LastDeliveryDate.date().toString(QStringLiteral("MM/dd/yyyy")));
    put(DQty, Format(double(line.LastDeliveryQuantity), QStringLiteral("########")));
    put(Generic, line.GenericOrBrand ? QStringLiteral("*") : QString());
    put(DT, Format(line.DT, two));
    put(SSL, Format(line.SSL, two));
    if (atSite("WUNE")) {
        const double figures[] = {line.StockUsed, line.Interval, line.Consumption, line.ReOrder};
        for (int i = 0; i < 4; ++i)
            put(StockUsed + i, Format(figures[i], two));
        ShowLineConsumption();
    }
}

INV_REGISTER_FORM(frmRIVDetails);
