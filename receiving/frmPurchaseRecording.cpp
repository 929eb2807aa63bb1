/*
 * Lets a clerk enter stock received from a supplier, reopen a saved receiving report, or enter a
 * correction of one. startClean and loadDocument prepare the screen, and for a new report Confirm
 * then opens the entry area. The member source says where item codes come from (typed, one order,
 * several orders, manual), and orderTaken and nextLineFromOrder refine it for PickCode and
 * CheckItemCode. LineArea moves a line between the boxes and grdDetails and calls back into
 * checkLine, writeLineFigures and showLineFigures. Saving needs collect first: check and save work
 * on the receipt it reads.
 */
#include "receiving/frmPurchaseRecording.h"
#include "products/productpicks.h"
#include "receiving/frmInvoiceList.h"
#include "purchasing/clsForPOCollection.h"
#include "purchasing/clsPurchaseOrder.h"
#include "purchasing/frmListMultiPO.h"
#include "purchasing/frmListPO.h"

#include "app/clsEmployee.h"
#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/formulas.h"
#include "app/frmDeletePassword.h"
#include "app/frmDispenser.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/apperror.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/linearea.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "receiving/rrlines.h"
#include "receiving/rrposting.h"
#include "platform/vocabulary.h"
#include "receiving/rrsave.h"
#include "requisitions/requisitionerpick.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <tuple>

using namespace inv;
namespace col = receiving::col;

namespace {

const QString Message = QStringLiteral("MESSAGE");
const QString Hey = QStringLiteral("HEY!");
const QString RrCaption = QStringLiteral("Receiving Stock Entry");
const QString ManualMark = QStringLiteral(" (Manual Entry)");
const QString CorrectionMark = QStringLiteral(" ( CORRECTION ENTRY )");
const QString EmptyExpiry = QStringLiteral("  /  /    ");
const QString InvalidEntry = QStringLiteral("Invalid entry...");

// The order of the five columns matters to other code: orderRow builds its texts in it, column 0
// is read back as the order number, and the order grid's Enter key tests column 2, the total.
const QString POGridFormat = QStringLiteral("<P.O. #       |<P.O. Date     |>Total     |<R.I.V #      |<R.I.V Date   ");
// Widths of the column table (receiptcolumns.h) measured here: as wide as
// the heading, or the grid's own width.
constexpr int HeadingWidth = -1, RrGridWidth = -2;

void info(const QString &text, const QString &title = Message)
{
    MsgBox(text, QMessageBox::Ok, QMessageBox::Information, title);
}

bool askYes(const QString &text, QMessageBox::Icon icon, const QString &title = {})
{
    return MsgBox(text, QMessageBox::Yes | QMessageBox::No, icon, title) == QMessageBox::Yes;
}

void invalidEntry() { MsgBox(InvalidEntry); }


template <class W>
W *rrNamed(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLineEdit *box(const char *name, int width = 0)
{
    auto *b = rrNamed(new QLineEdit, name);
    if (width)
        b->setFixedWidth(width);
    return b;
}

QDateTimeEdit *dateBox(const char *name, bool withTime)
{
    auto *d = rrNamed(new QDateTimeEdit, name);
    d->setDisplayFormat(withTime ? QStringLiteral("MM/dd/yyyy hh:mm:ss AP") : QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QPushButton *dots(const char *name)
{
    auto *b = rrNamed(new QPushButton(QStringLiteral("...")), name);
    b->setFixedWidth(28);
    return b;
}

QLabel *sunken(const char *name)
{
    auto *l = rrNamed(new QLabel, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    return l;
}

// An order's row of the order grid: number, order date, total, R.I.V. number and date.
QStringList orderRow(const QString &number, const QDate &orderDate, double total, const QString &riv, const QDate &rivDate)
{
    return {number, FormatDate(orderDate), Format(total, QStringLiteral("#########0.00")), riv, FormatDate(rivDate)};
}

// A date of a header row, or `fallback` when it is Null.
QDateTime dateOr(const Row &r, const char *column, const QDateTime &fallback)
{
    return r.isNull(QLatin1String(column)) ? fallback : r.dateTime(QLatin1String(column));
}

DocumentEntrySpec rrEntrySpec()
{
    DocumentEntrySpec spec;
    spec.caption = RrCaption;
    spec.size = {15800, 11200};
    return spec;
}

}  // namespace

// Both colours are used by colourRow for a line just written and by colourLoadedRows for a saved
// report, so a line looks the same before and after it is saved.
const QColor frmPurchaseRecording::FreeGoodsColour = QColor(0xC0, 0xC0, 0xFF);
const QColor frmPurchaseRecording::DonationColour = QColor(0xFF, 0xE0, 0xC0);

QColor frmPurchaseRecording::plainRowColour() const { return palette().color(QPalette::HighlightedText); }

// Builds the screen into its members, in the order it shows them.
void frmPurchaseRecording::buildScreen()
{
    DocumentEntry &e = *this;
    // Purchase type, manual receiving and the prompt to confirm them.
    auto *top = new QWidget;
    auto *t = new QHBoxLayout(top);
    t->setContentsMargins(0, 0, 0, 0);
    auto *type = cboTransType = rrNamed(new QComboBox, "cboTransType");
    type->setFixedWidth(300);
    t->addWidget(type);
    t->addWidget(chkManual = rrNamed(new QCheckBox(QStringLiteral("<&Manual Receiving>")), "chkManual"));
    auto *prompt = fraCaption = rrNamed(new QGroupBox, "fraCaption");
    auto *p = new QHBoxLayout(prompt);
    p->setContentsMargins(6, 2, 6, 2);
    auto *confirm = cmdConfirm = rrNamed(new QPushButton(QStringLiteral("\u2714")), "cmdConfirm");
    confirm->setFlat(true);
    confirm->setFixedWidth(36);
    confirm->setToolTip(QStringLiteral("Confirm"));
    p->addWidget(confirm);
    p->addWidget(new QLabel(QStringLiteral("Please click the button to confirm the type of transaction you want to make.")));
    t->addWidget(prompt, 1);
    t->addStretch();
    e.addField(QString(), top, QStringLiteral("fraTop"));

    // "Transaction Information".
    auto *trans = fraTrans = rrNamed(new QGroupBox(QStringLiteral("Transaction Information")), "fraTrans");
    auto *g = new QGridLayout(trans);
    g->setVerticalSpacing(3);
    auto label = [&](const QString &text, int row, int column) { g->addWidget(new QLabel(text), row, column); };
    // Puts the widgets in one row without margins. stretchAt is the index of the widget that takes
    // the spare width: in {code, button, name} with 2 it is the name. Without an index the spare
    // width goes to a stretch at the end and the widgets stay at the left.
    auto line = [](std::initializer_list<QWidget *> widgets, int stretchAt = -1) {
        auto *w = new QWidget;
        auto *l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        int i = 0;
        for (QWidget *x : widgets)
            l->addWidget(x, i++ == stretchAt ? 1 : 0);
        if (stretchAt < 0)
            l->addStretch();
        return w;
    };
    label(QStringLiteral("Date Received"), 0, 0);
    g->addWidget(line({txtTransDate = dateBox("txtTransDate", true)}), 0, 1);
    label(QStringLiteral("Location"), 1, 0);
    auto *location = cboLocation = rrNamed(new QComboBox, "cboLocation");
    location->setEditable(true);
    g->addWidget(location, 1, 1);
    label(QStringLiteral("Supplier"), 2, 0);
    auto *supplierName = txtSupplierName = box("txtSupplierName");
    supplierName->setReadOnly(true);
    supplierName->setFocusPolicy(Qt::NoFocus);
    g->addWidget(line({txtSupplierCode = box("txtSupplierCode", 80), cmdSearch = dots("cmdSearch"), supplierName}, 2), 2, 1);
    label(QStringLiteral("Terms"), 3, 0);
    g->addWidget(cboTerms = rrNamed(new QComboBox, "cboTerms"), 3, 1);
    label(QStringLiteral("Remarks"), 4, 0);
    auto *remarks = txtRemarks = box("txtRemarks");
    remarks->setMaxLength(255);
    g->addWidget(remarks, 4, 1);
    label(QStringLiteral("Delivery # (if any)"), 5, 0);
    auto *delivery = txtDeliveryNum = box("txtDeliveryNum", 140);
    delivery->setMaxLength(20);
    g->addWidget(line({delivery, new QLabel(QStringLiteral("Delivery Date")), dtpDeliveryDate = dateBox("dtpDeliveryDate", false)}), 5, 1);

    label(QStringLiteral("Invoice #"), 0, 2);
    auto *doc = txtDocNum = box("txtDocNum", 130);
    doc->setMaxLength(20);
    g->addWidget(line({doc, dpInvoice = dateBox("dpInvoice", true), cmdInvoice = dots("cmdInvoice")}), 0, 3);
    label(QStringLiteral("P.O. # (F3)"), 1, 2);
    auto *po = txtPONumber = box("txtPONumber", 130);
    po->setMaxLength(20);
    g->addWidget(line({po, dpPO = dateBox("dpPO", true), cmdPO = dots("cmdPO")}), 1, 3);
    label(QStringLiteral("R.I.V. #"), 2, 2);
    auto *riv = txtRIV = box("txtRIV", 130);
    riv->setMaxLength(20);
    g->addWidget(line({riv, dpRIV = dateBox("dpRIV", true)}), 2, 3);
    label(QStringLiteral("Requisitioner"), 3, 2);
    auto *req = txtReq = box("txtReq", 90);
    req->setMaxLength(15);
    g->addWidget(line({req, cmdReq = dots("cmdReq"), lblReq = sunken("lblReq")}, 2), 3, 3);
    auto *purchaserLabel = lblPurchaser = rrNamed(new QLabel(QStringLiteral("Purchaser")), "lblPurchaser");
    g->addWidget(purchaserLabel, 4, 2);
    auto *purchaserName = txtPurchaserName = box("txtPurchaserName");
    purchaserName->setReadOnly(true);
    purchaserName->setFocusPolicy(Qt::NoFocus);
    g->addWidget(line({txtPurchaserCode = box("txtPurchaserCode", 90), cmdPur = dots("cmdPur"), purchaserName, chkAll = rrNamed(new QCheckBox(QStringLiteral("All")), "chkAll")}, 2),
                 4, 3);
    auto *rrLabel = lblRRNumber = rrNamed(new QLabel(QStringLiteral("RR #")), "lblRRNumber");
    g->addWidget(rrLabel, 5, 2);
    auto *rr = txtRRNumber = box("txtRRNumber", 130);
    rr->setReadOnly(true);
    g->addWidget(rr, 5, 3);

    // The report's purchase orders.
    auto *orders = new QVBoxLayout;
    auto *multi = new QHBoxLayout;
    multi->addWidget(chkMultiple = rrNamed(new QCheckBox(QStringLiteral("Multiple PO")), "chkMultiple"));
    multi->addWidget(cmdAddPO = rrNamed(new QPushButton(QStringLiteral("Add PO ")), "cmdAddPO"));
    multi->addWidget(cmdRemovePO = rrNamed(new QPushButton(QStringLiteral("Remove PO")), "cmdRemovePO"));
    multi->addStretch();
    orders->addLayout(multi);
    auto *poGrid = grdPO = rrNamed(new ListGrid, "grdPO");
    poGrid->setFixedHeight(110);
    orders->addWidget(poGrid);
    g->addLayout(orders, 0, 4, 6, 1);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(4, 3);
    e.addField(QString(), trans, QStringLiteral("fraTrans"));

    // "Purchased Item Entry".
    auto *item = fraItem = rrNamed(new QGroupBox(QStringLiteral("Purchased Item Entry")), "fraItem");
    auto *ig = new QGridLayout(item);
    ig->setVerticalSpacing(3);
    // The label goes into the given column and the widget into the next, over span columns. The
    // Code row starts at column 0 with span 5, so its widget covers columns 1 to 5.
    auto cell = [&](const QString &text, QWidget *w, int row, int column, int span = 1) {
        ig->addWidget(new QLabel(text), row, column);
        ig->addWidget(w, row, column + 1, 1, span);
    };
    auto *name = txtProdName = box("txtProdName");
    name->setReadOnly(true);
    name->setFocusPolicy(Qt::NoFocus);
    cell(QStringLiteral("Code"), line({txtProdCode = box("txtProdCode", 90), cmdCode = dots("cmdCode"), name}, 2), 0, 0, 5);
    cell(QStringLiteral("List Cost"), txtUnitCost = box("txtUnitCost"), 1, 0);
    cell(QStringLiteral("Quantity"), txtWithdraw = box("txtWithdraw"), 1, 2);
    cell(QStringLiteral("Packing"), txtNewPacking = box("txtNewPacking"), 1, 4);
    auto *expiry = txtExpiration = box("txtExpiration");
    // The blank after the semicolon is what the mask shows for a place not yet typed, so an
    // untouched box displays two slashes between blanks. CheckExpiry reads that displayed text,
    // and an unfinished date is no valid date there.
    expiry->setInputMask(QStringLiteral("99/99/9999; "));
    ig->addWidget(lblExpiry = rrNamed(new QLabel(QStringLiteral("Expiry Date")), "lblExpiry"), 2, 0);
    ig->addWidget(expiry, 2, 1);
    auto *lot = txtLotNumber = box("txtLotNumber");
    lot->setMaxLength(30);
    cell(QStringLiteral("LOT No."), lot, 2, 2);
    cell(QStringLiteral("Back Order"), txtBackOrder = box("txtBackOrder"), 2, 4);
    cell(QStringLiteral("Discount"), line({txtDiscount = box("txtDiscount", 70), new QLabel(QStringLiteral("%"))}), 3, 0);
    cell(QStringLiteral("VAT"), line({txtVAT = box("txtVAT", 70), new QLabel(QStringLiteral("%"))}), 3, 2);
    ig->addWidget(lblAddDiscount = rrNamed(new QLabel(QStringLiteral("Fixed Discount")), "lblAddDiscount"), 3, 4);
    ig->addWidget(txtAddDiscount = box("txtAddDiscount"), 3, 5);
    cell(QStringLiteral("Deal"), line({txtDeal1 = box("txtDeal1", 60), new QLabel(QStringLiteral("/")), txtDeal2 = box("txtDeal2", 60)}), 4, 0);
    cell(QStringLiteral("Total Cost"), txtTotalCost = box("txtTotalCost"), 4, 2);
    cell(QStringLiteral("Net Cost"), txtNetCost = box("txtNetCost"), 4, 4);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(chkVatInclusive = rrNamed(new QCheckBox(QStringLiteral("Vat Inclusive")), "chkVatInclusive"));
    auto *donation = chkDonation = rrNamed(new QCheckBox(QStringLiteral("Donation")), "chkDonation");
    auto *free = chkFree = rrNamed(new QCheckBox(QStringLiteral("Free Goods")), "chkFree");
    auto *regularFrame = fraRegular = rrNamed(new QGroupBox, "fraRegular");
    (new QHBoxLayout(regularFrame))->addWidget(chkRegular = rrNamed(new QCheckBox(QStringLiteral("Regular")), "chkRegular"));
    // These kinds are hidden here but still bound to grid columns, so they carry a line's kind
    // between the boxes and the grid. An order line ticks chkRegular from code.
    for (QWidget *w : {static_cast<QWidget *>(donation), static_cast<QWidget *>(free), static_cast<QWidget *>(regularFrame)}) {
        kinds->addWidget(w);
        w->hide();
    }
    // Each box is stored through the member pointer of its tuple. They begin hidden; showADS,
    // CheckTranscode and CheckKitConvert show them when the item calls for it.
    for (auto [text, object, member] : {std::tuple{"ADS Stock", "chkAdS", &frmPurchaseRecording::chkAdS},
                                        std::tuple{"Transfer into Code", "chkTransfer", &frmPurchaseRecording::chkTransfer},
                                        std::tuple{"Breakdown Package into Items", "chkKit", &frmPurchaseRecording::chkKit}}) {
        auto *c = this->*member = rrNamed(new QCheckBox(QLatin1String(text)), object);
        c->hide();
        kinds->addWidget(c);
    }
    auto *ads = lblADSStock = rrNamed(new QLabel, "lblADSStock");
    ads->hide();
    kinds->addWidget(ads);
    kinds->addStretch();
    ig->addLayout(kinds, 5, 0, 1, 6);
    auto *okRow = new QHBoxLayout;
    // Two hidden carriers: txtPO holds the record number of the order a line comes from, and
    // lblSequenceNumber the line's sequence within it. pickOrderLine fills both, and each row of
    // the grid keeps its own values.
    auto *hiddenPO = txtPO = box("txtPO");
    hiddenPO->hide();
    auto *sequence = lblSequenceNumber = rrNamed(new QLabel(QStringLiteral("0")), "lblSequenceNumber");
    sequence->hide();
    okRow->addWidget(hiddenPO);
    okRow->addWidget(sequence);
    okRow->addWidget(new QLabel(QStringLiteral("P.O. #")));
    auto *lineOrder = txtPONumberMulti = box("txtPONumberMulti", 110);
    lineOrder->setReadOnly(true);
    lineOrder->setFocusPolicy(Qt::NoFocus);
    okRow->addWidget(lineOrder);
    okRow->addStretch();
    okRow->addWidget(cmdOK = rrNamed(new QPushButton(QStringLiteral("&Update List")), "cmdOK"));
    ig->addLayout(okRow, 6, 0, 1, 6);

    // Item information and the order quantities.
    auto *infoBox = new QGroupBox(QStringLiteral("Item Information"));
    auto *ii = new QGridLayout(infoBox);
    ii->setVerticalSpacing(3);
    int r = 0;
    for (auto [text, object, member] : {std::tuple{"List Cost", "txtListCost", &frmPurchaseRecording::txtListCost},
                                        std::tuple{"Packing", "txtPacking", &frmPurchaseRecording::txtPacking},
                                        std::tuple{"Current Stock", "txtOnhand", &frmPurchaseRecording::txtOnhand},
                                        std::tuple{"Average Cost", "txtAverageCost", &frmPurchaseRecording::txtAverageCost}}) {
        ii->addWidget(new QLabel(QLatin1String(text)), r, 0);
        auto *b = this->*member = box(object);
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
        ii->addWidget(b, r++, 1);
    }
    // The row number runs on from the loop above. lblQtyOrdered and lblStockQty are more than
    // display: the first is the limit beyond which checkLine asks, the second the limit of a
    // correction.
    for (auto [text, object, member] : {std::tuple{"Qty. Ordered", "lblQtyOrdered", &frmPurchaseRecording::lblQtyOrdered},
                                        std::tuple{"Posted", "lblStockQty", &frmPurchaseRecording::lblStockQty},
                                        std::tuple{"Pending", "lblQtyPending", &frmPurchaseRecording::lblQtyPending}}) {
        ii->addWidget(new QLabel(QLatin1String(text)), r, 0);
        ii->addWidget(this->*member = sunken(object), r++, 1);
    }
    ig->addWidget(infoBox, 0, 6, 7, 1);
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    ig->setColumnStretch(5, 1);
    e.useLines(item);

    auto *lines = grdDetails = rrNamed(new ListGrid, "grdDetails");
    e.useLines(lines);

    auto *foot = new QWidget;
    foot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *f = new QHBoxLayout(foot);
    f->setContentsMargins(0, 0, 0, 0);
    auto *buttons1 = fraButton1 = rrNamed(new QWidget, "fraButton1");
    auto *b1 = new QHBoxLayout(buttons1);
    b1->setContentsMargins(0, 0, 0, 0);
    b1->addWidget(cmdAdd = rrNamed(new QPushButton(QStringLiteral("&Add")), "cmdAdd"));
    b1->addWidget(cmdDelete = rrNamed(new QPushButton(QStringLiteral("&Delete")), "cmdDelete"));
    f->addWidget(buttons1);
    f->addStretch();
    f->addWidget(new QLabel(QStringLiteral("Line")));
    auto *counter = txtLineCounter = box("txtLineCounter", 80);
    counter->setReadOnly(true);
    counter->setFocusPolicy(Qt::NoFocus);
    f->addWidget(counter);
    f->addWidget(new QLabel(QStringLiteral("Grand Total")));
    auto *total = txtTotalCounter = box("txtTotalCounter", 150);
    total->setReadOnly(true);
    total->setFocusPolicy(Qt::NoFocus);
    total->setAlignment(Qt::AlignRight);
    f->addWidget(total);
    f->addStretch();
    auto *buttons2 = fraButton2 = rrNamed(new QWidget, "fraButton2");
    (new QHBoxLayout(buttons2))->setContentsMargins(0, 0, 0, 0);
    f->addWidget(buttons2);
    e.useLines(foot);
}

frmPurchaseRecording::frmPurchaseRecording() : DocumentEntry(rrEntrySpec())
{
    buildScreen();
    txtBackOrder->setReadOnly(true);

    // "&Save" in its frame, "E&xit" beside it.
    cmdSave = saveButton();
    cmdExit = closeButton();
    cmdExit->setText(QStringLiteral("E&xit"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    // Save sits in fraButton2 and Exit beside it, so when loadDocument disables fraButton2 for a
    // new report the clerk can still leave.
    fraButton2->layout()->addWidget(cmdSave);
    fraButton2->parentWidget()->layout()->addWidget(cmdExit);
    // In a dialog an auto-default button is pressed by Enter in a box. The loop has to come after
    // Save and Exit are placed, because findChildren finds just the buttons that already belong to
    // the screen.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // The deal boxes come after "&Save" and "E&xit".
    const QList<QWidget *> tabs{txtProdCode, cmdCode, txtUnitCost, txtWithdraw, txtNewPacking, txtExpiration, txtLotNumber,
                                txtDiscount, txtVAT, txtAddDiscount, cmdOK, cmdSave, cmdExit, txtDeal1, txtDeal2};
    for (int i = 1; i < tabs.size(); ++i)
        QWidget::setTabOrder(tabs.at(i - 1), tabs.at(i));

    // A change of the list's text made by code runs this too, which is why loadDocument blocks the
    // signal while it fills the list and showSavedHeader need not call it after a successful
    // selection.
    connect(cboTransType, &QComboBox::currentTextChanged, this, [this] { PurchaseTypeChange(); });
    // toggled also fires when code sets the tick, as fillFromOrderLine does with chkRegular, so
    // the other two kinds follow. The clicked connections below answer the user alone.
    for (QCheckBox *kind : {chkDonation, chkFree, chkRegular})
        connect(kind, &QCheckBox::toggled, this, [this, kind] { LineKindClicked(kind); });
    connect(chkVatInclusive, &QCheckBox::clicked, this, &frmPurchaseRecording::ComputeLineCost);
    connect(chkManual, &QCheckBox::clicked, this, &frmPurchaseRecording::ManualReceivingClicked);
    connect(cmdSearch, &QPushButton::clicked, this, &frmPurchaseRecording::SearchSupplierClicked);
    connect(cmdInvoice, &QPushButton::clicked, this, &frmPurchaseRecording::CorrectionEntry);
    connect(cmdPO, &QPushButton::clicked, this, &frmPurchaseRecording::ChoosePurchaseOrder);
    connect(cmdCode, &QPushButton::clicked, this, &frmPurchaseRecording::PickCode);
    connect(chkMultiple, &QCheckBox::clicked, this, &frmPurchaseRecording::MultiplePOClicked);
    connect(cmdAddPO, &QPushButton::clicked, this, &frmPurchaseRecording::AddPO);
    connect(cmdRemovePO, &QPushButton::clicked, this, &frmPurchaseRecording::RemovePO);
    connect(cmdReq, &QPushButton::clicked, this, &frmPurchaseRecording::PickRequisitioner);
    connect(cmdPur, &QPushButton::clicked, this, &frmPurchaseRecording::PickPurchaser);
    onEnter(txtReq, [this] {
        if (!txtReq->text().isEmpty())
            PickRequisitioner();
    });
    onEnter(txtPurchaserCode, [this] {
        if (!txtPurchaserCode->text().isEmpty())
            PickPurchaser();
    });
    onEnter(txtExpiration, [this] { CheckExpiry(); });
    connect(cmdConfirm, &QPushButton::clicked, this, &frmPurchaseRecording::Confirm);

    // A check that returns false keeps the clerk at its box; one that returns true lets the focus
    // go on.
    fieldChecks()->add(cboLocation, [this] { return CheckLocation(); });
    fieldChecks()->add(txtSupplierCode, [this] { return CheckSupplier(); });
    fieldChecks()->add(txtDocNum, [this] { return CheckDocumentNumber(); });
    // The number is looked up for a new report of a type that needs an order. The result of the
    // choice is not passed on: closing the picker without an order does not hold the focus here.
    fieldChecks()->add(txtPONumber, [this] {
        if (recordNumber() == 0 && purchaseType.needsOrder)
            ChoosePurchaseOrder();
        return true;
    });
    fieldChecks()->add(txtProdCode, [this] { return CheckItemCode(); });
    fieldChecks()->add(txtUnitCost, [this] { return CheckListCost(); });
    fieldChecks()->add(txtWithdraw, [this] { return CheckQuantity(); });
    fieldChecks()->add(txtNewPacking, [this] { return CheckPacking(); });
    for (QLineEdit *b : {txtDiscount, txtAddDiscount, txtVAT, txtDeal1, txtDeal2})
        fieldChecks()->add(b, [this, b] { return CheckPercentOrDeal(b); });
    // The supplier's "..." is no exemption: Enter or Tab from a typed code
    // reaches it, and the code is looked up on the way.
    for (QWidget *w : {static_cast<QWidget *>(cmdExit), static_cast<QWidget *>(cmdInvoice), static_cast<QWidget *>(cmdPO)})
        fieldChecks()->exempt(w);
    // F3, as the caption "P.O. # (F3)" says: the order's "...".
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 works from any control inside the screen. The enabled test matters for a purchase type
    // without an order, where PurchaseTypeChange has turned the button off.
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] {
        if (cmdPO->isEnabled() && cmdPO->isVisibleTo(this))
            cmdPO->click();
    });

    for (QWidget *w : {static_cast<QWidget *>(txtSupplierCode), static_cast<QWidget *>(txtDocNum),
                       static_cast<QWidget *>(txtPONumber), static_cast<QWidget *>(txtRIV), static_cast<QWidget *>(txtReq),
                       static_cast<QWidget *>(txtPurchaserCode), static_cast<QWidget *>(txtRemarks),
                       static_cast<QWidget *>(txtProdCode), static_cast<QWidget *>(txtUnitCost),
                       static_cast<QWidget *>(txtWithdraw), static_cast<QWidget *>(txtNewPacking),
                       static_cast<QWidget *>(txtDiscount), static_cast<QWidget *>(txtAddDiscount),
                       static_cast<QWidget *>(txtVAT), static_cast<QWidget *>(txtDeal1), static_cast<QWidget *>(txtDeal2),
                       static_cast<QWidget *>(txtBackOrder), static_cast<QWidget *>(grdPO)})
        w->installEventFilter(this);

    // The line area: the boxes bound to the grid's columns, "&Update List",
    // "&Add", "&Delete", the grid's keys, the counter and the grand total.
    // A change of a line's entry box enables "&Update List".
    lines = new LineArea({.grid = grdDetails,
                          .code = txtProdCode,
                          .codeColumn = col::Item,
                          .lotColumn = col::Lot,
                          .ok = cmdOK,
                          .okEnablers = {txtProdCode, txtUnitCost, txtWithdraw, txtNewPacking, txtLotNumber, txtDiscount,
                                         txtAddDiscount, txtVAT, txtDeal1, txtDeal2, txtExpiration},
                          .checks = fieldChecks(),
                          .keys = keyRules(),
                          .totalColumn = col::TotalCost,
                          .check = [this] { return checkLine(); },
                          .written = [this](int r) { writeLineFigures(r); },
                          .shown = [this](int r) { showLineFigures(r); },
                          .itemShown = {},
                          .mayAdd = {},
                          .added = [this] { lineAdded(); },
                          .mayDelete = [] { return askYes(QStringLiteral("Are you sure to delete this item?"), QMessageBox::Question); },
                          // The same item and lot again is a repeat only for an order line already listed.
                          .repeatAlso = [this] { return receiving::IsDuplicateLine(*grdDetails, sequenceText(), col::POSequence); },
                          .repeatMessage = QStringLiteral("Item is already entered. "),
                          .counterText = [this] { return receiving::ShowLineCounter(*grdDetails); },
                          .totalFormat = receiving::GrandTotalFormat,
                          .okStartsNewLine = true},
                         this);
    lines->attach(txtLineCounter, txtTotalCounter, cmdAdd, cmdDelete);
    // While a line is being shown the boxes are filled from the grid, and recomputing would
    // replace the stored back order with one made from half-filled boxes.
    connect(txtWithdraw, &QLineEdit::textChanged, this, [this] {
        if (!lines->isFilling())
            RefreshBackOrder();
    });
    // Each pair ties a box to the column it is shown from and written to. Columns without a box,
    // such as markups, prices and the order sequence, are written by writeLineFigures instead, so
    // a new column needs one place or the other.
    for (const auto &[box, column] :
         {std::pair<QWidget *, int>{txtProdCode, col::Item}, {txtProdName, col::Name}, {txtUnitCost, col::ListCost},
          {txtNewPacking, col::Packing}, {txtWithdraw, col::Quantity}, {txtTotalCost, col::TotalCost}, {txtNetCost, col::NetCost},
          {txtBackOrder, col::BackOrder}, {txtExpiration, col::Expiry}, {txtLotNumber, col::Lot}, {txtDiscount, col::Discount},
          {txtDeal1, col::Deal1}, {txtDeal2, col::Deal2}, {txtVAT, col::VAT}, {chkFree, col::Free}, {chkDonation, col::Donation},
          {chkRegular, col::Regular}, {txtPO, col::PORecordNumber}, {chkAdS, col::ADS}, {chkTransfer, col::Transfer},
          {txtAverageCost, col::AverageCost}, {chkVatInclusive, col::VatInclusive}, {txtAddDiscount, col::AddDiscount},
          {txtPONumberMulti, col::PONumber}, {chkKit, col::Kit}})
        lines->bind(box, column);
    // Deleting a line sets a mark in this column, which reaches the receipt as the line's dropped
    // flag.
    lines->setDeletedMark(col::Dropped);

    // The supplier document picker, one for the run: its choice is read back after it closes.
    pickCorrectionDocument = [](frmPurchaseRecording &screen) {
        auto *picker = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
        // InvoiceNum is emptied before the picker opens, because TakeCorrectionDocument reads an
        // empty number as closed without a choice. The other fields narrow the list to this
        // supplier, location and purchase type.
        inv::openForm<frmInvoiceList>(picker, ShowAs::Modal, [&](frmInvoiceList &f) {
            f.InvoiceNum.clear();
            f.SupplierID = screen.txtSupplierCode->text();
            f.LocationID = screen.locationId();
            f.SummaryCode = QStringLiteral("PU");
            f.PU_Type = tag(screen.cboTransType);
        });
        screen.TakeCorrectionDocument(picker->RecordNumber, picker->InvoiceNum);
    };
}

// The id of the location last checked or loaded, not of whatever text is in the box at the moment.
// CheckLocation and showSavedHeader set it.
QString frmPurchaseRecording::locationId() const { return inv::tag(cboLocation); }

// The source that follows from the purchase type alone. Manual receiving and several orders
// override it, and both handlers come back here when their box is not ticked.
frmPurchaseRecording::LineSource frmPurchaseRecording::typeSource() const
{
    return purchaseType.needsOrder ? LineSource::Order : LineSource::Typed;
}

// Going through a number gives one spelling: a blank becomes 0 and 007 becomes 7. The repeat check
// compares this text with the sequence kept in the grid.
QString frmPurchaseRecording::sequenceText() const { return CStr(Val(lblSequenceNumber->text())); }

// Runs `work`; a database failure shows its text. False when it failed.
bool frmPurchaseRecording::caught(const std::function<void()> &work)
{
    // Other exceptions than AppError pass through. Work done before the failure is not undone, so
    // a caller that must stay unchanged on failure does its reading inside and its changes
    // afterwards.
    try {
        work();
        return true;
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
        return false;
    }
}

bool frmPurchaseRecording::eventFilter(QObject *watched, QEvent *event)
{
    // The selection is left to a zero timer, which runs after the current event is done. Made at
    // once, it would be lost when a mouse click goes on to place the cursor.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtRemarks)
            QTimer::singleShot(0, txtRemarks, [this] { txtRemarks->end(false); });
        else if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
    } else if (event->type() == QEvent::KeyPress && watched == grdPO) {
        // The order grid's keys act on the line grid: Enter on an order
        // without a total starts a new line, else shows the current line;
        // "." deletes the current line.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (grdPO->row() < 1 || grdPO->text(grdPO->row(), 2).isEmpty())
                lines->addClicked();
            else
                lines->editLine();
            return true;
        }
        if (key->text() == QLatin1String(".")) {
            lines->deleteClicked();
            return true;
        }
    }
    return DocumentEntry::eventFilter(watched, event);
}

// ---- The screen and its header ------------------------------------------

void frmPurchaseRecording::setCaption(bool manualMark)
{
    // The title is rebuilt whole, so marks do not pile up. A manual correction reads Receiving
    // Stock Entry (Manual Entry) ( CORRECTION ENTRY ).
    setWindowTitle(RrCaption + (manualMark ? ManualMark : QString()) + (isCorrection() ? CorrectionMark : QString()));
}

void frmPurchaseRecording::startClean()
{
    // Nothing of the last opening is left: not its lines, orders or modes
    // (the base has restored the controls as built).
    grdDetails->bind({});
    grdPO->bind({});
    // A report that has a record number starts as saved; showSavedHeader turns it into a
    // correction if the stored report is one.
    document = recordNumber() != 0 ? Document::Saved : Document::New;
    // Cleared before the first type applies, so that a first type without
    // order takes typed codes.
    purchaseType = {};
    source = LineSource::Typed;
    orderTaken = nextLineFromOrder = false;
    correctedRecord = 0;
    intPORecordNumber = 0;
}

// The order counts: the lists of terms, locations and types are filled first, because
// LoadSavedReport selects entries in them, and the grids are laid out after the rows are known. A
// saved report is shown ready for editing, while a new one stays locked until Confirm.
void frmPurchaseRecording::loadDocument(Db &)
{
    setCaption(false);
    cboTerms->clear();
    modInventory::LoadTermsCombo(cboTerms);
    cboTerms->setCurrentIndex(-1);
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    {
        // Filling the list changes its text, and each change would run PurchaseTypeChange with a
        // database call. It is blocked here and run once below for the entry that ends up
        // selected.
        const QSignalBlocker quiet(cboTransType);
        cboTransType->clear();
        modInventory::LoadPurchaseTypeCombo(cboTransType);
    }
    PurchaseTypeChange();

    const QDateTime server = modInventory::ServerDate;
    // The server's time is the latest these four accept. The delivery date is not in the list and
    // may lie later.
    for (QDateTimeEdit *d : {txtTransDate, dpInvoice, dpPO, dpRIV}) {
        d->setMaximumDateTime(server);
        d->setDateTime(server);
    }
    dtpDeliveryDate->setDate(server.date());
    txtDeliveryNum->clear();
    if (recordNumber() != 0) {
        // A saved report keeps its location; order lines, posted quantities and the check of kept
        // items all look things up by it.
        cboLocation->setEnabled(false);
        if (!site().receivingSupplierStaysEditable)
            cmdSearch->setEnabled(false);
    }
    showPurchaser(false);
    lblRRNumber->hide();
    txtRRNumber->hide();
    if (recordNumber() > 0) {
        // LoadSavedReport goes first: LoadSavedReportPOs needs the location id that it puts in the
        // tag.
        LoadSavedReport();
        LoadSavedReportPOs();
        for (QWidget *w : {static_cast<QWidget *>(chkMultiple), static_cast<QWidget *>(grdPO),
                           static_cast<QWidget *>(cboTransType), static_cast<QWidget *>(cmdConfirm)})
            w->setEnabled(false);
        fraCaption->hide();
    } else {
        // Locked until Confirm, because what may be entered depends on the purchase type chosen in
        // the top row, which stays open.
        for (QWidget *w : {static_cast<QWidget *>(fraTrans), static_cast<QWidget *>(fraItem), fraButton1, fraButton2,
                           static_cast<QWidget *>(grdDetails)})
            w->setEnabled(false);
        grdPO->setShape(2, 5);
    }
    orderTaken = false;
    {
        // The guard marks the grid as being filled while rows and cells change, and ends with this
        // block.
        const LineArea::Filling quiet(*lines);
        layOutGrids();
        if (grdDetails->row() < 1)
            grdDetails->setCurrentCell(1, 0);
    }
    txtTotalCost->setEnabled(false);
    txtSupplierCode->setEnabled(true);
    lblAddDiscount->setVisible(!site().receivingHidesAdditionalDiscount);
    txtAddDiscount->setVisible(!site().receivingHidesAdditionalDiscount);
    if (!modInventory::UseMultiplePO)
        chkMultiple->setEnabled(false);
    // Only ticking "Multiple PO" opens them.
    cmdAddPO->setEnabled(false);
    cmdRemovePO->setEnabled(false);
    // For a saved report LoadSavedReport has already set the net cost box and the counters, so
    // this must not undo it. For a new one Confirm opens the box where the site types costs.
    if (recordNumber() <= 0) {
        txtNetCost->setEnabled(false);
        refreshCounters();
    }
}

void frmPurchaseRecording::layOutGrids()
{
    const auto &columns = receiving::receiptColumns();
    columns.applyTo(*grdDetails);
    // Row 0 is the heading. With at least one row below it there is a place for the first line,
    // and setting the current cell to row 1 stays in range.
    if (grdDetails->rows() < 2)
        grdDetails->addRow();
    if (site().receivingCostsInTenDecimals)
        grdDetails->setColumnFormat(col::TotalCost, CellFormat::number(10));
    const QFontMetrics metrics(grdDetails->horizontalHeader()->font());
    // Two marker values in the column table are resolved here in pixels and passed on times 15. A
    // heading 84 pixels wide gives (84 + 16) * 15 = 1500; a default section of 100 pixels also
    // gives 1500. Columns with a plain width are left as applyTo set them.
    for (int c = 0; c < col::Count; ++c) {
        if (columns[c].width == HeadingWidth)
            grdDetails->setColWidth(c, (metrics.horizontalAdvance(columns[c].heading) + 16) * 15);
        else if (columns[c].width == RrGridWidth)
            grdDetails->setColWidth(c, grdDetails->horizontalHeader()->defaultSectionSize() * 15);
    }
    if (recordNumber() > 0)
        grdDetails->setColWidth(col::AddDiscount, 500);
    // Loaded orders keep their rows; an empty grid gets the heading and one blank row, which AddPO
    // fills first.
    grdPO->setShape(std::max(grdPO->rows(), 2), 5);
    grdPO->setFormatString(POGridFormat);
    for (int c = 0; c < 5; ++c)
        grdPO->setColWidth(c, 2000);
}

void frmPurchaseRecording::PurchaseTypeChange()
{
    // The list shows text only; the id is hidden with the entry and copied into the tag, where the
    // document check, the correction picker and receiptOnScreen read it.
    const QString id = HiddenKey::keyOf(cboTransType->currentText());
    setTag(cboTransType, id);
    // Set before the lookup, so that a type the database does not answer for counts as one without
    // an order.
    purchaseType.needsOrder = false;
    caught([&] {
        const Rows rows = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_Get_PUType"), {Val(id)});
        if (!rows.isEmpty()) {
            purchaseType.needsOrder = rows.first().integer(QStringLiteral("NeedsPO")) != 0;
            purchaseType.emergency = rows.first().integer(QStringLiteral("isEP")) != 0;
        }
    });
    // A type chosen again before Confirm sets the source back: typed codes
    // exactly for a type without order.
    source = typeSource();
    // One flag drives the three controls. With an order, codes come from its lines, so the code
    // box is read-only and the order is chosen by its button; without one, codes and the order
    // number are typed and the button is off.
    txtProdCode->setReadOnly(purchaseType.needsOrder);
    cmdPO->setEnabled(purchaseType.needsOrder);
    txtPONumber->setEnabled(!purchaseType.needsOrder);
}

// Keeps the three kinds exclusive. Ticking Free while Donation is ticked unticks Donation, whose
// own signal comes straight back here and is stopped by lineKindRunning. Regular goes further and
// disables the other two for as long as it is ticked.
void frmPurchaseRecording::LineKindClicked(QCheckBox *box)
{
    if (lineKindRunning)
        return;
    lineKindRunning = true;
    if (box == chkDonation && chkDonation->isChecked())
        chkFree->setChecked(false);
    if (box == chkFree && chkFree->isChecked())
        chkDonation->setChecked(false);
    if (box == chkRegular) {
        if (chkRegular->isChecked()) {
            chkFree->setChecked(false);
            chkDonation->setChecked(false);
        }
        chkFree->setEnabled(!chkRegular->isChecked());
        chkDonation->setEnabled(!chkRegular->isChecked());
    } else if (!lines->isFilling()) {
        // A change of Donation or Free is a change of the line, so Update List becomes available,
        // except while the boxes are being filled from the grid.
        cmdOK->setEnabled(true);
    }
    lineKindRunning = false;
}

// Used before Confirm. Ticked, the order number may be typed whatever the purchase type and
// several orders are ruled out; unticked, the source goes back to the type's own. Confirm reads
// the box again, so a type chosen afterwards does not undo it.
void frmPurchaseRecording::ManualReceivingClicked()
{
    source = chkManual->isChecked() ? LineSource::Manual : typeSource();
    if (source == LineSource::Manual) {
        txtPONumber->setEnabled(true);
        chkMultiple->setEnabled(false);
    }
    setCaption(source == LineSource::Manual);
}

// id starts empty and goes into the tag even when the text is refused, so the earlier location's
// id does not stay behind a new text.
bool frmPurchaseRecording::CheckLocation()
{
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true);
    setTag(cboLocation, id);
    return ok;
}

// Runs both when the clerk leaves the code box and when the search button is pressed. The shared
// flag SearchClicked tells them apart: with it the lookup gets an empty code instead of the typed
// one, without it a blank code is accepted and just clears the name.
bool frmPurchaseRecording::CheckSupplier()
{
    bool ok = true;
    try {
        if (txtSupplierCode->text().trimmed().isEmpty() && !modInventory::SearchClicked) {
            txtSupplierName->clear();
        } else {
            clsSupplier supplier;
            supplier.ActiveConnection = &modInventory::Conn();
            if (picks::supplier(supplier, modInventory::SearchClicked ? QString() : txtSupplierCode->text().trimmed())) {
                txtSupplierCode->setText(supplier.SupplierID);
                txtSupplierName->setText(supplier.SupplierName);
                txtSupplierName->setCursorPosition(0);  // the name shown from its start
                // An order number entered under another supplier must not stay with this one.
                txtPONumber->clear();
                // Where the site does not allow a later change, the first accepted supplier is
                // final for this opening, as orders and lines are chosen under it.
                if (!site().receivingSupplierStaysEditable) {
                    txtSupplierCode->setEnabled(false);
                    cmdSearch->setEnabled(false);
                }
            } else {
                ok = false;
            }
        }
    } catch (const AppError &e) {
        MsgBox(e.description());
        ok = false;
    }
    // Reset on failure as well: left set, it would turn the next lookup into a search.
    modInventory::SearchClicked = false;
    return ok;
}

void frmPurchaseRecording::SearchSupplierClicked()
{
    modInventory::SearchClicked = true;
    if (!CheckSupplier() && txtSupplierCode->isEnabled())
        txtSupplierCode->setFocus();
}

// Refuses a number that already belongs to a pending report of this supplier and purchase type,
// and locks the item area and the line and save buttons. A failed lookup also holds the clerk
// here, with the controls left as they were.
bool frmPurchaseRecording::CheckDocumentNumber()
{
    if (recordNumber() != 0)
        return true;
    bool notPending = true;
    if (!caught([&] {
            notPending = modInventory::IsRRDocumentNotPending(txtDocNum->text().trimmed(), txtSupplierCode->text().trimmed(),
                                                              qint16(Val(tag(cboTransType))));
        }))
        return false;
    if (notPending) {
        if (source != LineSource::Manual) {
            fraItem->setEnabled(true);
            cmdSave->setEnabled(true);
            cmdAdd->setEnabled(false);
            cmdDelete->setEnabled(false);
        }
        return true;
    }
    info(QStringLiteral("Document number is still a pending record.  Please use the Edit button in Purchase Recording Area."),
         QStringLiteral("MESSAGE'"));
    for (QWidget *w : {static_cast<QWidget *>(fraItem), static_cast<QWidget *>(cmdAdd), static_cast<QWidget *>(cmdDelete),
                       static_cast<QWidget *>(cmdSave)})
        w->setEnabled(false);
    return false;
}

void frmPurchaseRecording::PickRequisitioner()
{
    caught([&] { requisitions::pickRequisitioner(txtReq, lblReq, txtRemarks); });
}

void frmPurchaseRecording::PickPurchaser()
{
    caught([&] {
        auto *picker = static_cast<frmDispenser *>(inv::form(QStringLiteral("frmDispenser")));
        inv::openForm<frmDispenser>(picker, ShowAs::Modal, [&](frmDispenser &d) {
            d.SearchString = txtPurchaserCode->text();
            d.ListAll = chkAll->isChecked();
        });
        // An empty code means the picker was closed without a choice, and that clears the
        // purchaser instead of keeping the old one.
        if (picker->Code.isEmpty()) {
            txtPurchaserCode->clear();
            txtPurchaserName->clear();
            return;
        }
        clsEmployee &employee = modInventory::SharedEmployee();
        if (chkAll->isChecked())
            employee.Search2(picker->Code);
        else
            employee.Search(picker->Code);
        txtPurchaserCode->setText(employee.EmployeeID);
        txtPurchaserName->setText(employee.CompleteName);
    });
}

// Hidden by loadDocument and shown again for an emergency type, by Confirm for a new report and by
// showSavedHeader for a saved one.
void frmPurchaseRecording::showPurchaser(bool shown)
{
    for (QWidget *w : {static_cast<QWidget *>(lblPurchaser), static_cast<QWidget *>(txtPurchaserCode),
                       static_cast<QWidget *>(cmdPur), static_cast<QWidget *>(txtPurchaserName), static_cast<QWidget *>(chkAll)})
        w->setVisible(shown);
}

bool frmPurchaseRecording::TheresEntry() const { return receiving::TheresEntry(*grdDetails); }

bool frmPurchaseRecording::SaveReport() { return Save(); }

// A screen that cannot be read is not reported here. The text is kept and check shows it after its
// own tests, and receipt is emptied so that nothing collected earlier can be saved in its place.
void frmPurchaseRecording::collect()
{
    collectRefusal.clear();
    try {
        receipt = receiptOnScreen();
    } catch (const AppError &e) {
        receipt = {};
        collectRefusal = e.description();
    }
}

// Shows one refusal at a time and returns at the first. The approval prompt comes after the tests
// of the lines, number, supplier and lots, so no one is asked to approve a report that fails
// those.
bool frmPurchaseRecording::check()
{
    if (!TheresEntry()) {
        info(QStringLiteral("You have not entered any items yet."));
        grdDetails->setFocus();
        return false;
    }
    // A listed line shown in the boxes as listed is no pending entry.
    const int r = lines->currentRow();
    // A row holding 10 of an item and boxes showing the same code with 10.00 count as the same
    // line, since Val compares numbers and not texts. With 12 in the box, or on a new line, the
    // boxes hold an entry that is not in the list yet.
    const bool shownLine = !lines->isNewLine() && grdDetails->text(r, col::Item) == txtProdCode->text() &&
                           Val(grdDetails->value(r, col::Quantity)) == Val(txtWithdraw->text());
    if (!txtProdCode->text().isEmpty() && Val(txtWithdraw->text()) != 0 && !shownLine) {
        info(QStringLiteral("You have a pending entry. Please click UPDATE LIST button first to add the item in the list."));
        return false;
    }
    if (txtDocNum->text().trimmed().isEmpty()) {
        info(QStringLiteral("Invalid document number..."));
        txtDocNum->setFocus();
        return false;
    }
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        info(QStringLiteral("Invalid supplier..."));
        txtSupplierCode->setFocus();
        return false;
    }
    Db &db = modInventory::Conn();
    int lotRow = 0;
    if (!caught([&] { lotRow = receiving::CheckLotAndExpiry(db, *grdDetails); }))
        return false;
    // 0 means that no row was refused, which works because row 0 is the heading. Any other value
    // is the row to be put right.
    if (lotRow) {
        grdDetails->setCurrentCell(lotRow, 1);
        grdDetails->setFocus();
        return false;
    }
    if (isCorrection() && txtRRNumber->text().isEmpty()) {
        info(QStringLiteral("Please enter value for the RRNumber."));
        return false;
    }
    // Emptied on each attempt, so an approval given for a save that was then refused is asked for
    // again.
    approver.clear();
    if (isCorrection() && modInventory::UseCorrectionApproval) {
        auto *prompt = static_cast<frmDeletePassword *>(inv::form(QStringLiteral("frmDeletePassword")));
        inv::openForm<frmDeletePassword>(prompt, ShowAs::Modal);
        if (!prompt->OKCharge)
            return false;
        approver = prompt->VerifyID;
    }
    if (!collectRefusal.isEmpty()) {
        info(collectRefusal, QStringLiteral("Message"));  // as the save shows its refusals
        return false;
    }
    return checkItemsKept(db);
}

// Every kept line's item is kept at the location, as the posting requires:
// the first that is not is shown with the refusal.
bool frmPurchaseRecording::checkItemsKept(Db &db)
{
    QStringList items;
    QList<int> rows;
    for (int i = 0; i < receipt.lines.size(); ++i)
        if (const receiving::ReceiptLine &l = receipt.lines.at(i); !l.dropped && !l.itemId.isEmpty()) {
            items << l.itemId;
            // Receipt line i comes from grid row i + 1, below the heading. With the second of
            // three lines dropped, items holds two ids and rows holds 1 and 3, so the position of
            // an item in one list gives its row in the other.
            rows << i + 1;
        }
    QString refusal;
    if (!caught([&] {
            if (const QStringList notKept = inv::itemsNotKeptAt(db, receipt.locationId, items); !notKept.isEmpty()) {
                refusal = inv::notKeptMessage(db, receipt.locationId, notKept);
                grdDetails->setCurrentCell(rows.at(items.indexOf(notKept.first())), 1);
            }
        }))
        return false;
    if (refusal.isEmpty())
        return true;
    info(refusal);
    grdDetails->setFocus();
    return false;
}

void frmPurchaseRecording::save(Db &db)
{
    const receiving::PostingContext context{modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(),
                                            site().marksOrderLinesBySequence};
    receiving::Receipt saving = receipt;  // a retry starts again from the collected report
    // saveReceipt gives the copy its record number, which the approval below and savedRecord need.
    receiving::saveReceipt(db, saving, context);
    // The approval is stamped in the saving transaction: both or neither.
    if (!approver.isEmpty())
        db.exec(QStringLiteral("UPDATE tbInvRRHeader SET Approvedby = ?, ApprovedDate = {now} WHERE RecordNumber = ?"),
                {approver, saving.recordNumber});
    // Kept apart from strRecordNumber, which changes in saved, so a save that fails after this
    // point leaves the screen's own number as it was.
    savedRecord = saving.recordNumber;
}

bool frmPurchaseRecording::saved()
{
    strRecordNumber = QString::number(savedRecord);
    if (!approver.isEmpty())
        MsgBox(QStringLiteral("Request successfully Verified!"));
    return true;
}

// Reads the screen without changing it. Ids come from tags and from the data kept with the list
// entries, not from the texts shown, so the checks that set the tags must have run.
receiving::Receipt frmPurchaseRecording::receiptOnScreen() const
{
    receiving::Receipt r;
    r.recordNumber = recordNumber();
    r.correction = isCorrection();
    r.correctedRecordNumber = correctedRecord;
    r.poRecordNumber = intPORecordNumber;
    r.locationId = locationId();
    r.supplierCode = txtSupplierCode->text().trimmed();
    r.docNum = txtDocNum->text();
    r.poNumber = txtPONumber->text();
    r.rivNumber = txtRIV->text().trimmed();
    r.requisitioner = txtReq->text().trimmed();
    r.remarks = txtRemarks->text().trimmed();
    r.deliveryNum = txtDeliveryNum->text().trimmed();
    r.purchaserCode = txtPurchaserCode->text();
    r.puId = int(Val(tag(cboTransType)));
    r.termsId = cboTerms->currentData().toLongLong();  // the id kept with the chosen entry; none: 0
    r.transDate = txtTransDate->dateTime();
    r.invoiceDate = dpInvoice->date();
    r.poDate = dpPO->date();
    r.rivDate = dpRIV->date();
    r.deliveryDate = dtpDeliveryDate->date();
    r.multiplePO = source == LineSource::SeveralOrders && recordNumber() == 0;
    // Row 0 is the heading. Deleted rows are read as well, with their mark, so that line and row
    // numbers keep matching for checkItemsKept.
    for (int row = 1; row < grdDetails->rows(); ++row)
        r.lines << receiving::receiptLineAt(*grdDetails, row, isCorrection());
    return r;
}

bool frmPurchaseRecording::mayClose()
{
    return askYes(QStringLiteral("Are you sure you want to exit without saving?"), QMessageBox::Question);
}

// ---- A saved report and the correction entry ----------------------------

qint32 frmPurchaseRecording::purchaseOrderRecord(const QString &number, const QString &location) const
{
    // 0 stands for no order, as for a report whose number names none at this location.
    clsPurchaseOrder order;
    return order.LoadPurchaseOrder(number, location) ? order.RecordNumber : 0;
}

void frmPurchaseRecording::markCorrection()
{
    // The state changes first, because setCaption asks isCorrection for the second mark. Whether
    // the report is a manual one is read back from the title already shown.
    document = Document::Correction;
    setCaption(windowTitle().contains(ManualMark));
    lblRRNumber->show();
    txtRRNumber->show();
}

// Fills the header in an order that later lines depend on: the location tag before the order is
// looked up by it, and the purchase type before its flags decide on the order button and the
// purchaser. Putting a text in a box does not run its check, so the location tag is set by hand.
void frmPurchaseRecording::showSavedHeader(const receiving::SavedReceipt &saved)
{
    const receiving::Receipt &r = saved.receipt;
    cboLocation->setCurrentText(saved.locationName);
    setTag(cboLocation, r.locationId);
    setTag(cboTransType, QString::number(r.puId));
    if (r.termsId == 0 || !HiddenKey(cboTerms).select(QString::number(r.termsId)))
        cboTerms->setCurrentIndex(-1);
    // Selecting the entry changes the text and so applies the type by itself. The direct call is
    // for an id that the list does not hold.
    if (!HiddenKey(cboTransType).select(QString::number(r.puId)))
        PurchaseTypeChange();
    txtSupplierCode->setText(r.supplierCode);
    txtSupplierName->setText(saved.supplierName);
    txtSupplierName->setCursorPosition(0);
    txtDocNum->setText(r.docNum);
    txtTransDate->setDateTime(r.transDate);
    dtpDeliveryDate->setDate(r.deliveryDate);
    txtDeliveryNum->setText(r.deliveryNum);
    txtPONumber->setText(r.poNumber);
    intPORecordNumber = purchaseOrderRecord(txtPONumber->text(), locationId());
    // A date the report has none of shows today.
    const QDateTime now = QDateTime::currentDateTime();
    // The boxes hold a time but the report keeps plain days: a valid day shows as its first
    // moment, an invalid one as the present.
    const auto dayOr = [&](const QDate &d) { return d.isValid() ? d.startOfDay() : now; };
    dpInvoice->setDateTime(dayOr(r.invoiceDate));
    dpPO->setDateTime(dayOr(r.poDate));
    dpRIV->setDateTime(dayOr(r.rivDate));
    txtRIV->setText(r.rivNumber);
    txtReq->setText(r.requisitioner);
    if (modInventory::SharedEmployee().Search(txtReq->text().trimmed()))
        lblReq->setText(modInventory::SharedEmployee().CompleteName);
    txtRemarks->setText(r.remarks);
    cmdInvoice->setEnabled(false);
    cmdPO->setEnabled(purchaseType.needsOrder);
    txtRRNumber->setText(saved.rrNumber);
    if (purchaseType.emergency) {
        showPurchaser(true);
        txtPurchaserCode->setText(r.purchaserCode);
        txtPurchaserName->setText(saved.purchaserName);
    }
    // A report without an order takes typed codes: the code box opens and the pick button closes.
    // The correction branch below opens the button again, so it has to come second.
    if (saved.needsOrder == false) {
        purchaseType.needsOrder = false;
        source = LineSource::Typed;
        txtProdCode->setReadOnly(false);
        cmdCode->setEnabled(false);
        nextLineFromOrder = false;
    }
    // A correction keeps the header of the report it corrects, so the invoice date, the receiving
    // date and the reference texts are locked. Lines are picked from the corrected document
    // through cmdCode.
    if (r.correction) {
        if (!purchaseType.needsOrder)
            txtPONumber->setReadOnly(true);
        dpInvoice->setEnabled(false);
        txtTransDate->setEnabled(false);
        for (QLineEdit *b : {txtRIV, txtReq, txtRemarks})
            b->setReadOnly(true);
        cmdReq->setEnabled(false);
        cmdCode->setEnabled(true);
        markCorrection();
    }
}

// The header comes before the lines, and a report that cannot be read still leaves a usable grid:
// layOutGrids adds a blank row when none was appended.
void frmPurchaseRecording::LoadSavedReport()
{
    Db &db = modInventory::Conn();
    std::optional<receiving::SavedReceipt> saved;
    if (caught([&] { saved = receiving::loadReceipt(db, recordNumber()); }) && saved)
        showSavedHeader(*saved);
    {
        const LineArea::Filling quiet(*lines);
        // Just the heading: appendSavedLine adds one row for each line. lines and prices run in
        // parallel, price i belonging to line i.
        grdDetails->setShape(1, col::Count);
        if (saved)
            for (int i = 0; i < saved->receipt.lines.size(); ++i)
                receiving::appendSavedLine(*grdDetails, saved->receipt.lines.at(i), saved->prices.at(i));
        layOutGrids();
        grdDetails->setCurrentCell(1, 0);
    }
    if (!grdDetails->text(1, col::Item).isEmpty())
        lines->showLine();
    colourLoadedRows();
    refreshCounters();
    txtNetCost->setEnabled(site().receivingCostsTyped);
}

void frmPurchaseRecording::colourLoadedRows()
{
    // The current cell is noted and put back at the end, so the colouring does not leave the clerk
    // on another row.
    const int row = grdDetails->row(), column = grdDetails->col();
    for (int r = 1; r < grdDetails->rows(); ++r) {
        const receiving::ReceiptLine line = receiving::receiptColumns().read(*grdDetails, r);
        if (line.is(LineKind::Free))
            grdDetails->setRowColors(r, FreeGoodsColour);
        if (line.is(LineKind::Donation))
            grdDetails->setRowColors(r, DonationColour);
    }
    if (row > 0)
        grdDetails->setCurrentCell(row, column);
}

void frmPurchaseRecording::LoadSavedReportPOs()
{
    caught([&] {
        const QVector<receiving::ReceiptOrder> orders = receiving::loadReceiptOrders(modInventory::Conn(), recordNumber(), locationId());
        grdPO->bind({});
        // One row when there are orders, because addRow appends below the heading; two when there
        // are none, so a blank row remains to stand on.
        grdPO->setShape(orders.isEmpty() ? 2 : 1, 5);
        for (const receiving::ReceiptOrder &o : orders)
            grdPO->addRow(orderRow(o.poNumber, o.poDate, o.total, o.rivNumber, o.rivDate));
        if (orders.isEmpty())
            grdPO->setCurrentCell(1, 0);
    });
}

void frmPurchaseRecording::CorrectionEntry()
{
    if (txtSupplierCode->text().isEmpty()) {
        info(QStringLiteral("Please enter the suppliercode."));
        txtSupplierCode->setFocus();
        return;
    }
    if (pickCorrectionDocument)
        pickCorrectionDocument(*this);
}

// Turns the new report into a correction of the picked one. Its header is copied and partly
// locked, correctedRecord keeps which report is corrected, and markCorrection comes after the
// header was found, so a record that is not found leaves the report an ordinary one.
void frmPurchaseRecording::TakeCorrectionDocument(double recordNumber, const QString &invoiceNum)
{
    if (invoiceNum.isEmpty())
        return;
    // Held until the method ends, because moving the focus to the code box would otherwise run the
    // checks of the box being left on half-filled data.
    const FieldChecks::Suspend filling(*fieldChecks());
    txtDocNum->setText(invoiceNum);
    correctedRecord = qint32(recordNumber);
    caught([&] {
        Db &db = modInventory::Conn();
        // The two joins give nothing when the location or the supplier of the report is not on
        // file, and then no column comes back.
        const Row h = db.queryRow(
            QStringLiteral("SELECT h.TransDate AS \"TransDate\", COALESCE(h.PONumber, '') AS \"POHeader\", "
                           "h.InvoiceDate AS \"InvoiceDate\", h.PODate AS \"PODate\", COALESCE(h.RIVNumber, '') AS \"RIVNumber\", "
                           "h.RIVDate AS \"RIVDate\", COALESCE(h.RequisitionerUserID, '') AS \"Requisitioner\", "
                           "COALESCE(h.Remarks, '') AS \"Remarks\", COALESCE(h.RRNumber, '') AS \"RRNumber\" "
                           "FROM tbInvRRHeader h JOIN tbInvLocation l ON h.LocationID = l.LocationID "
                           "JOIN tbInvSupplier s ON h.SupplierID = s.SupplierID WHERE h.RecordNumber = ?"),
            {correctedRecord});
        if (h.columnCount() == 0)
            return;
        txtTransDate->setDateTime(h.dateTime(QStringLiteral("TransDate")));
        txtTransDate->setEnabled(false);
        txtPONumber->setText(h.text(QStringLiteral("POHeader")));
        txtPONumber->setReadOnly(!purchaseType.needsOrder);
        intPORecordNumber = purchaseOrderRecord(txtPONumber->text(), locationId());
        // A missing date shows today, as the load of a saved report does.
        const QDateTime now = QDateTime::currentDateTime();
        dpInvoice->setDateTime(dateOr(h, "InvoiceDate", now));
        dpInvoice->setEnabled(false);
        dpPO->setDateTime(dateOr(h, "PODate", now));
        dpRIV->setDateTime(dateOr(h, "RIVDate", now));
        txtRIV->setText(h.text(QStringLiteral("RIVNumber")));
        txtReq->setText(h.text(QStringLiteral("Requisitioner")));
        if (modInventory::SharedEmployee().Search(txtReq->text().trimmed()))
            lblReq->setText(modInventory::SharedEmployee().CompleteName);
        txtRemarks->setText(h.text(QStringLiteral("Remarks")));
        for (QLineEdit *b : {txtRIV, txtReq, txtRemarks})
            b->setReadOnly(true);
        cmdReq->setEnabled(false);
        cmdPO->setEnabled(purchaseType.needsOrder);
        cmdCode->setEnabled(true);
        txtProdCode->clear();
        txtProdCode->setFocus();
        markCorrection();
        // The RR number of the report picked, not of another report sharing its document number.
        const QString rr = h.text(QStringLiteral("RRNumber")).trimmed();
        // check refuses a correction whose RR box is empty, so a report without a number is given
        // 0.
        txtRRNumber->setText(rr.isEmpty() ? QStringLiteral("0") : rr);
        txtRRNumber->setReadOnly(true);
    });
}

// ---- Receiving from orders ------------------------------------------------

namespace {

const QString SupplierFirst = QStringLiteral("Please enter the suppliercode.");
// The number that follows is the next one at the time: with 12 the box reads MULTIPLE12.
const QString MultipleMark = QStringLiteral("MULTIPLE");

frmListPO *orderPicker() { return static_cast<frmListPO *>(inv::form(QStringLiteral("frmListPO"))); }

// Loads the order into `order`; a database failure shows its text and gives false.
bool loadOrder(clsPurchaseOrder &order, const QString &number, const QString &location, bool &found)
{
    // A failure and an unknown order are different answers. On a failure the result is false and
    // the caller stops; for an order that is not there the result is true with found false, and
    // the caller offers the picker.
    try {
        order.ActiveConnection = &modInventory::Conn();
        found = order.LoadPurchaseOrder(number, location);
        return true;
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
        return false;
    }
}

// Shows an order picker for the supplier at the location; its record number
// goes to `txtPO`, and the number chosen (empty for none) is returned.
template <class Picker>
QString pickOrder(Picker *picker, bool emergency, const QString &location, const QString &supplier, QLineEdit *txtPO)
{
    // The picker keeps its fields from the last opening, so AllItems and PONumber are reset before
    // it shows. Both order pickers have the same field names, which lets one template serve them;
    // the chosen order's number comes back in InvoiceNumber.
    inv::openForm<Picker>(picker, ShowAs::Modal, [&](Picker &p) {
        p.EP = emergency;
        p.AllItems = false;
        p.PONumber.clear();
        p.LocationID = location;
        p.SupplierID = supplier;
    });
    txtPO->setText(QString::number(picker->RecordNumber));
    return picker->InvoiceNumber.trimmed();
}

}  // namespace

// Looks up the number in the box first and opens the picker when there is no such order. The
// picked number is then loaded in the same way, so one path fills the header for both. Manual
// receiving stops early and keeps the typed number without a lookup.
void frmPurchaseRecording::ChoosePurchaseOrder()
{
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        info(SupplierFirst);
        txtSupplierCode->setFocus();
        return;
    }
    chkMultiple->setEnabled(false);
    QString number = txtPONumber->text().trimmed();
    if (source == LineSource::Manual) {
        txtPONumber->setEnabled(true);
        return;
    }
    const QString location = locationId().trimmed();
    frmListPO *picker = orderPicker();
    clsPurchaseOrder order;
    bool found = false;
    if (!loadOrder(order, number, location, found))
        return;
    if (!found) {
        number = pickOrder(picker, purchaseType.emergency, location, txtSupplierCode->text(), txtPO);
        if (number.isEmpty())
            return;
        if (!loadOrder(order, number, location, found))
            return;
    }
    if (!found) {
        info(QStringLiteral("P.O. # is not in record."));
        txtPONumber->clear();
        orderTaken = false;
        return;
    }
    // The lines are read before anything is shown: a failure keeps the header and the grid.
    Rows lines;
    // AllItems asks for the whole order at once; otherwise lines are picked one by one with
    // cmdCode.
    if (picker->AllItems &&
        !caught([&] { lines = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_ListPOItems"), {order.RecordNumber, location}); }))
        return;
    txtReq->setEnabled(false);
    cmdReq->setEnabled(false);
    txtRIV->setText(order.RIVNumber);
    dpRIV->setDateTime(order.RIVDate);
    txtPONumber->setText(order.PONumber);
    dpPO->setDateTime(order.PODate);
    intPORecordNumber = order.RecordNumber;
    txtReq->setText(order.Requisitioner);
    caught([&] {
        if (modInventory::SharedEmployee().Search(order.Requisitioner))
            lblReq->setText(modInventory::SharedEmployee().CompleteName);
    });
    takeOrderInvoice(order.Invoice);
    if (!lines.isEmpty())
        showAllOrderLines(lines);
    cmdInvoice->setEnabled(false);
    cmdCode->setEnabled(true);
    // With this set, cmdCode picks lines of this order and CheckItemCode looks a code up on it
    // instead of among all items.
    orderTaken = true;
}

// The invoice number recorded on the order, unless the clerk has typed the
// delivery's own already.
void frmPurchaseRecording::takeOrderInvoice(const QString &invoice)
{
    if (txtDocNum->text().trimmed().isEmpty())
        txtDocNum->setText(invoice);
}

// The order's open lines replace every row of the grid.
void frmPurchaseRecording::showAllOrderLines(const Rows &orderLines)
{
    {
        const LineArea::Filling quiet(*lines);
        // Cut down to the heading, so lines entered before are gone and the order's first line
        // becomes row 1.
        grdDetails->setShape(1, col::Count);
        for (const Row &l : orderLines) {
            receiving::ReceiptLine line;
            line.itemId = l.text(QStringLiteral("ItemID"));
            line.itemName = l.text(QStringLiteral("Description"));
            line.listCost = l.number(QStringLiteral("ListCost"));
            line.packing = l.number(QStringLiteral("Packing"));
            // Both start equal, so a line left unchanged is received in full. The clerk may lower
            // quantity, while qtyOrdered stays as the limit for the question in checkLine.
            line.quantity = line.qtyOrdered = l.number(QStringLiteral("Quantity"));
            line.totalCost = l.number(QStringLiteral("Total"));
            // The cost of one piece, as "&Update List" would store it.
            line.netCost = receiving::NetCostOfTotal(line.totalCost, line.quantity, line.packing);
            line.deal1 = l.number(QStringLiteral("OrigQty"));
            line.deal2 = l.number(QStringLiteral("Free"));
            line.poSequence = qint64(l.number(QStringLiteral("SequenceNumber")));
            line.kind = LineKind::Regular;
            receiving::receiptColumns().append(*grdDetails, line);
        }
        grdDetails->setCurrentCell(1, 1);
    }
    lines->showLine();
    refreshCounters();
}

// Decides where the button looks for a line. With an order taken it is that order, or with several
// orders the one selected in the order grid. A line added before any order was taken goes by the
// number in the box. What is left is a correction, which picks from the corrected document. Manual
// entry types its codes.
void frmPurchaseRecording::PickCode()
{
    if (source == LineSource::Manual)
        return;
    if (orderTaken) {
        pickOrderLine(source == LineSource::SeveralOrders ? grdPO->text(grdPO->row(), 0).trimmed() : txtPONumber->text().trimmed(),
                      false);
    } else if (nextLineFromOrder) {
        pickOrderLine(txtPONumber->text().trimmed(), true);
        // Cleared after the pick, not before, because the code check run by pickOrderLine still
        // needs it to look on the order. lineAdded sets it for the next line.
        nextLineFromOrder = false;
    } else {
        pickCorrectionLine();
    }
}

// A line of the order through the picker in line mode; the emergency mode
// is set only when asked, else it stays as the picker was last shown.
void frmPurchaseRecording::pickOrderLine(const QString &orderNumber, bool setEmergency)
{
    frmListPO *picker = orderPicker();
    inv::openForm<frmListPO>(picker, ShowAs::Modal, [&](frmListPO &p) {
        p.PONumber = orderNumber;
        p.LocationID = locationId();
        p.SupplierID = txtSupplierCode->text();
        if (setEmergency)
            p.EP = purchaseType.emergency;
    });
    // Code, order record and sequence are all in place before CheckItemCode runs, since a site
    // that marks order lines by sequence looks the line up by it.
    txtProdCode->setText(picker->ItemID);
    txtPO->setText(QString::number(picker->RecordNumber));
    lblSequenceNumber->setText(CStr(picker->SequenceNumber));
    CheckItemCode();
    txtWithdraw->setFocus();
}

// A line of the corrected receiving document, with its cost, lot and expiry.
void frmPurchaseRecording::pickCorrectionLine()
{
    auto *picker = static_cast<frmInvoiceList *>(inv::form(QStringLiteral("frmInvoiceList")));
    // The number of the corrected document is handed over filled, unlike when the document itself
    // is chosen, so the picker offers its lines.
    inv::openForm<frmInvoiceList>(picker, ShowAs::Modal, [&](frmInvoiceList &f) {
        f.SupplierID = txtSupplierCode->text();
        f.LocationID = locationId();
        f.InvoiceNum = txtDocNum->text();
        f.SummaryCode = QStringLiteral("PU");
    });
    if (picker->ItemID.isEmpty())
        return;
    // The check fills the boxes from the order line first. Cost, lot and expiry of the line as
    // received are then written over them; the other way round the order's cost would win.
    txtProdCode->setText(picker->ItemID);
    CheckItemCode();
    const FieldChecks::Suspend filling(*fieldChecks());
    txtUnitCost->setText(CStr(picker->NetCost));
    txtLotNumber->setText(picker->LotNumber);
    // A recorded date belongs to the stock being corrected and is locked. Without one the label
    // turns red and the box opens, and the clerk is asked to supply it.
    if (!picker->ExpirationDate.isEmpty()) {
        lblExpiry->setStyleSheet(QString());
        txtExpiration->setText(FormatDate(ParseDate(picker->ExpirationDate)));
        txtExpiration->setEnabled(false);
    } else {
        info(QStringLiteral("No expiration date was recorded.  Please supply the correct expiration date."));
        lblExpiry->setStyleSheet(QStringLiteral("color: #ff0000;"));
        txtExpiration->setEnabled(true);
    }
    caught([&] {
        // The quantity already posted for this item and document is what CheckQuantity compares
        // the correction with.
        lblStockQty->setText(CStr(modInventory::GetPostedQuantity(txtProdCode->text(), txtDocNum->text(), locationId(),
                                                                  QStringLiteral("PU"), 1, 1)));
    });
    txtPacking->setText(Format(picker->Packing, QStringLiteral("#######")));
    txtWithdraw->setFocus();
}

// Switches the report to several orders. The number is read before anything else changes, so a
// failure leaves the source and the buttons as they were. Once it is on, the box is locked and
// orders are handled with Add PO and Remove PO.
void frmPurchaseRecording::MultiplePOClicked()
{
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        info(SupplierFirst);
        txtSupplierCode->setFocus();
        return;
    }
    int next = 0;
    if (!caught([&] { next = receiving::upcomingMultipleOrderNumber(modInventory::Conn()); }))
        return;
    source = chkMultiple->isChecked() ? LineSource::SeveralOrders : typeSource();
    if (source == LineSource::SeveralOrders) {
        cmdPO->setEnabled(false);
        cmdAddPO->setEnabled(true);
        cmdRemovePO->setEnabled(true);
        chkMultiple->setEnabled(false);
        // Shown for the clerk; the save takes the number again.
        txtPONumber->setText(MultipleMark + QString::number(next));
        // Each order brings its own R.I.V. number and date, which the order grid shows in columns
        // 3 and 4.
        txtRIV->hide();
        dpRIV->hide();
    } else {
        cmdRemovePO->setEnabled(false);
        cmdPO->setEnabled(true);
        cmdAddPO->setEnabled(false);
        txtPONumber->clear();
    }
}

// Whether a row of the order grid that was not removed holds the order.
bool frmPurchaseRecording::orderListed(const QString &orderNumber) const
{
    // A removed order stays as a hidden row and does not count, so it can be added again.
    for (int r = 1; r < grdPO->rows(); ++r)
        if (!grdPO->isRowHidden(r) && grdPO->text(r, 0).trimmed() == orderNumber)
            return true;
    return false;
}

// Takes one more order into the report. Nothing is changed in the header texts or the order grid
// until the order is loaded and known not to be listed already; its lines are added last.
void frmPurchaseRecording::AddPO()
{
    if (txtSupplierCode->text().trimmed().isEmpty()) {
        info(SupplierFirst);
        txtSupplierCode->setFocus();
        return;
    }
    if (!txtProdCode->text().isEmpty()) {
        info(QStringLiteral("You have a pending entry. Please click UPDATE LIST button first to add the item in the list."));
        cmdOK->setFocus();
        return;
    }
    // With several orders the box normally holds the MULTIPLE text, which matches no order, so the
    // lookup below does not find one and the picker opens.
    QString number = txtPONumber->text().trimmed();
    if (source == LineSource::Manual)
        return;
    const QString location = locationId().trimmed();
    auto *picker = static_cast<frmListMultiPO *>(inv::form(QStringLiteral("frmListMultiPO")));
    clsPurchaseOrder order;
    bool found = false;
    if (!loadOrder(order, number, location, found))
        return;
    if (!found) {
        number = pickOrder(picker, purchaseType.emergency, location, txtSupplierCode->text(), txtPO);
        cmdCode->setEnabled(true);
        orderTaken = true;
    }
    if (number.isEmpty()) {
        txtPONumber->setEnabled(true);
        return;
    }
    if (!loadOrder(order, number, location, found))
        return;
    if (!found) {
        lines->showLine();
        return;
    }
    // Refused before anything changes: the same order twice would hold and post its lines twice.
    if (orderListed(number)) {
        info(QStringLiteral("Item is already entered. "));
        return;
    }
    txtReq->setEnabled(false);
    cmdReq->setEnabled(false);
    txtRIV->setText(order.RIVNumber);
    dpRIV->setDateTime(order.RIVDate);
    intPORecordNumber = order.RecordNumber;
    txtReq->setText(order.Requisitioner);
    takeOrderInvoice(order.Invoice);

    // The last row is used when it is blank and visible. In a new grid that is row 1; after the
    // first order a second finds row 1 taken, adds a row and gets row 2. A hidden row belongs to a
    // removed order and is not reused.
    int row = grdPO->rows() - 1;
    if (row < 1 || !grdPO->text(row, 0).trimmed().isEmpty() || grdPO->isRowHidden(row)) {
        grdPO->addRow(QStringList(grdPO->cols()));
        row = grdPO->rows() - 1;
    }
    grdPO->setCurrentCell(row, 0);
    const QStringList texts = orderRow(number, order.PODate.date(), order.TotalAmount, order.RIVNumber, order.RIVDate.date());
    for (int c = 0; c < texts.size(); ++c)
        grdPO->setText(row, c, texts.at(c));
    // Set by the picker when it has lines to hand over. Without any, the order is listed and its
    // lines are picked with cmdCode.
    if (picker->TheresEntry) {
        appendOrderLines(order.RecordNumber);
        cmdInvoice->setEnabled(false);
        cmdCode->setEnabled(true);
        orderTaken = true;
    }
    lines->showLine();
    refreshCounters();
}

// The lines the multiple-order picker handed over, after the grid's lines;
// an empty last row takes the first. Each carries its order's record
// number, which the save's holds and the posting find the order line by.
void frmPurchaseRecording::appendOrderLines(qint32 orderRecord)
{
    const bool gexo = site().receivingCostsInTenDecimals;
    const LineArea::Filling quiet(*lines);
    for (const auto &entry : purchasing::POLinesForRR()) {
        const ForPO &l = *entry.line;
        // The name decides whether the last row is free. In a new grid row 1 is blank and takes
        // the first line; for the next line it is filled, and a row is added.
        if (!grdDetails->text(grdDetails->rows() - 1, col::Name).isEmpty()) {
            grdDetails->addRow();
            grdDetails->setCurrentCell(grdDetails->rows() - 1, grdDetails->col());
        }
        receiving::ReceiptLine line;
        line.itemId = l.ItemID;
        line.itemName = l.ItemName;
        line.quantity = line.qtyOrdered = l.POQty;
        line.packing = l.Packing;
        // Cost and total are rounded separately, both from the exact cost. For 12 at 1.3333 the
        // list cost becomes 1.333 and the total 15.9996 becomes 16.000, where 12 times the rounded
        // cost would give 15.996.
        line.listCost = roundToScale(l.UnitCost, 3);
        line.totalCost = roundToScale(l.POQty * l.UnitCost, 3);
        line.netCost = receiving::ComputeNetCostPerPiece(l.UnitCost, l.POQty, l.Packing, l.Discount, l.addDiscount, l.Deal1,
                                                         l.Deal2, l.VatInclusive, gexo);
        line.deal1 = l.Deal1;
        line.deal2 = l.Deal2;
        line.kind = LineKind::Regular;
        line.poSequence = l.SequenceNumber;
        line.poNumber = l.PONumber;
        line.discount = l.Discount;
        line.addDiscount = l.addDiscount;
        line.vat = l.VatInclusive;
        line.poRecordNumber = orderRecord;
        receiving::receiptColumns().write(*grdDetails, grdDetails->rows() - 1, line);
    }
}

void frmPurchaseRecording::RemovePO()
{
    const int r = grdPO->row();
    const QString number = r >= 1 ? grdPO->text(r, 0).trimmed() : QString();
    if (number.isEmpty() || grdPO->isRowHidden(r))
        return;
    if (!askYes(QStringLiteral("Are you sure to delete this item?"), QMessageBox::Question))
        return;
    // Hidden instead of taken out, so the rows of the other orders keep their numbers and
    // orderListed can skip it.
    grdPO->setRowHidden(r, true);
    grdPO->setFocus();
    // Every line of the order goes with it.
    for (int row = 1; row < grdDetails->rows(); ++row)
        if (grdDetails->text(row, col::PONumber).trimmed() == number)
            lines->remove(row);
    grdDetails->setFocus();
    // The line in the boxes may just have been removed, so they are filled again.
    lines->showLine();
    refreshCounters();
}

// ---- Line entry -----------------------------------------------------------

void frmPurchaseRecording::showADS(clsItem &item)
{
    chkAdS->setVisible(item.IsADSStock);
    lblADSStock->setVisible(item.IsADSStock);
    if (item.IsADSStock) {
        chkAdS->setChecked(true);
        lblADSStock->setText(CStr(item.ADSStock));
    }
}

// Besides filling boxes, this keeps the item's markups and present selling prices. sellingPrices
// works with the markups, checkLine compares against the prices, and writeLineFigures stores the
// markups with the line, so the item must be loaded before its line is written.
void frmPurchaseRecording::showItemFigures(clsItem &item)
{
    clsItemMaster &master = item.ItemMaster();
    txtProdName->setText(master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc);
    txtOnhand->setText(CStr(item.OnHand));
    txtAverageCost->setText(Format(master.AverageCost, QStringLiteral("########0.00000")));
    intMarkupIn = CInt(item.MarkupIn);
    intMarkupOut = CInt(item.MarkupOut);
    dblOldPriceIn = item.SellingPriceIn;
    dblOldPriceOut = item.SellingPriceOut;
}

void frmPurchaseRecording::fillFromOrderLine(const Row &row, clsItem &item)
{
    txtProdCode->setText(row.text(QStringLiteral("ItemID")));
    showItemFigures(item);
    txtPacking->setText(row.text(QStringLiteral("Packing")));
    dblOldListCost = row.number(QStringLiteral("ListCost"));
    txtListCost->setText(CStr(dblOldListCost));
    const double quantity = row.number(QStringLiteral("Quantity")), free = row.number(QStringLiteral("Free"));
    // The free pieces are received too: 10 ordered with 2 free show Quantity 12, while the deal
    // boxes keep 10 and 2 apart.
    txtWithdraw->setText(CStr(quantity + free));
    lblQtyOrdered->setText(CStr(row.number(QStringLiteral("QuantityOrdered"))));
    txtDiscount->setText(CStr(row.number(QStringLiteral("Discount"))));
    txtVAT->setText(CStr(row.number(QStringLiteral("VAT"))));
    txtAddDiscount->setText(CStr(row.number(QStringLiteral("addDiscount"))));
    txtPONumberMulti->setText(row.text(QStringLiteral("PONumber")));
    chkVatInclusive->setChecked(row.number(QStringLiteral("VAT")) != 0);
    txtDeal1->setText(CStr(quantity));
    txtDeal2->setText(CStr(free));
    txtTotalCost->setText(CStr(row.number(QStringLiteral("Total"))));
    if (site().receivingCostsTyped)
        txtTotalCost->setEnabled(true);
    txtUnitCost->setText(CStr(dblOldListCost));
    if (txtNewPacking->text().trimmed().isEmpty())
        txtNewPacking->setText(row.text(QStringLiteral("Packing")));
    // Ticking it from code runs LineKindClicked, which clears and disables Free and Donation.
    chkRegular->setChecked(true);
    showADS(item);
}

void frmPurchaseRecording::fillFromItem(clsItem &item)
{
    txtProdCode->setText(item.ItemID);
    showItemFigures(item);
    clsItemMaster &master = item.ItemMaster();
    txtPacking->setText(QString::number(master.Packing));
    // Both packing boxes and both cost boxes start equal, so CheckPacking and CheckListCost have
    // nothing to ask until the clerk changes a value.
    txtNewPacking->setText(QString::number(master.Packing));
    dblOldListCost = master.ListCost;
    txtListCost->setText(CStr(master.ListCost));
    txtUnitCost->setText(CStr(master.ListCost));
    showADS(item);
}

// Step 3 of the item code check: the item on the order (or on the corrected
// report). False when the check ends at once (an order already corrected).
bool frmPurchaseRecording::lookUpOrderLine(bool &cancel)
{
    // Two results: the return value says whether CheckItemCode goes on, and cancel whether the
    // code is refused in the end. A code refused through cancel therefore still has the quantities
    // and conversion offers brought up to date.
    Db &db = modInventory::Conn();
    const QString po = txtPONumber->text(), location = locationId(), code = txtProdCode->text().trimmed();
    Rows rows;
    // The sequence goes along here, so one item on two lines of an order can be told apart.
    if (site().marksOrderLinesBySequence) {
        rows = callProcedure(db, QStringLiteral("sp_Inv_ListPOItemOnly_MultipleEntry"),
                             {po, location, code, qint64(Val(lblSequenceNumber->text()))});
    } else if (source == LineSource::SeveralOrders) {
        rows = callProcedure(db, QStringLiteral("sp_Inv_ListPOItemOnly"), {grdPO->text(grdPO->row(), 0), location, code});
    } else if (orderTaken || nextLineFromOrder) {
        rows = callProcedure(db, QStringLiteral("sp_Inv_ListPOItemOnly"), {po, location, code});
    } else {
        // For a correction without an order taken, the newest report of the order number decides;
        // equal dates are settled by the higher record number. If that report is itself a
        // correction, the order was corrected already and the check stops.
        const Row latest = db.queryRow(QStringLiteral("SELECT RecordNumber, CorrectionEntry FROM tbInvRRHeader WHERE PONumber = ? "
                                                      "ORDER BY TransDate DESC, RecordNumber DESC LIMIT 1"),
                                       {po});
        if (latest.columnCount() == 0) {
            cancel = true;
            return true;
        }
        if (latest.integer(QStringLiteral("CorrectionEntry")) != 0) {
            MsgBox(QStringLiteral("Item was already corrected."));
            txtProdCode->setFocus();
            return false;
        }
        rows = callProcedure(db, QStringLiteral("sp_Inv_ListPOItemOnlyCorrection"), {po, location, code});
    }
    if (rows.isEmpty())
        return true;
    const QString orderedItem = rows.first().text(QStringLiteral("ItemID"));
    if (!inv::itemsNotKeptAt(db, location, {orderedItem}).isEmpty()) {
        info(inv::notKeptMessage(db, location, {orderedItem}));
        txtProdCode->clear();  // not taken: "&Update List" has no line to write
        cancel = true;
        return true;
    }
    clsItem item;
    item.ActiveConnection = &db;
    // The item must also be found at the location; the boxes are filled from the order line and
    // the item together, or not at all.
    if (!picks::item(item, orderedItem, cboLocation->currentText(), location))
        cancel = true;
    else
        fillFromOrderLine(rows.first(), item);
    return true;
}

// Looks a code up where the report takes its lines from: on the order or corrected report, or else
// among the items. Quantities and conversion offers are then refreshed for whatever the box holds,
// also when cancel is set. A database failure refuses the code.
bool frmPurchaseRecording::CheckItemCode()
{
    bool cancel = false;
    try {
        const QString code = txtProdCode->text().trimmed();
        if (code.isEmpty() && !modInventory::SearchClicked) {
            txtProdName->clear();
        } else {
            // Manual entry types its codes, so an order chosen earlier must not steer the lookup.
            if (source == LineSource::Manual)
                orderTaken = nextLineFromOrder = false;
            if (orderTaken || nextLineFromOrder || isCorrection()) {
                if (!lookUpOrderLine(cancel))
                    return false;
            } else {
                clsItem item;
                item.ActiveConnection = &modInventory::Conn();
                // A scanned barcode is turned into the item id first. A search passes an empty
                // text instead, as in CheckSupplier.
                const QString wanted = modInventory::SearchClicked ? QString() : modInventory::BarcodeToItemID(code);
                if (!picks::item(item, wanted, cboLocation->currentText(), locationId()))
                    cancel = true;
                else
                    fillFromItem(item);
            }
        }
        GetPOQuantities();
        CheckTranscode(txtProdCode->text(), locationId());
        CheckKitConvert(txtProdCode->text());
    } catch (const AppError &e) {
        // Shown, not swallowed: the clerk must know the line was not looked up.
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, Message);
        cancel = true;
    }
    // Reset after GetPOQuantities, which still reads it.
    modInventory::SearchClicked = false;
    return !cancel;
}

void frmPurchaseRecording::CheckTranscode(const QString &itemId, const QString &location)
{
    const Rows rows = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_GetTransCode"), {itemId, location});
    const QString code = rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("TransCode"));
    // A correction converts nothing: it offers neither conversion.
    if (code.isEmpty() || isCorrection()) {
        chkTransfer->hide();
    } else if (modInventory::UseItemTransfer) {
        chkTransfer->setText(QStringLiteral("Transfer into Code: (") + code + QStringLiteral(") ") +
                             rows.first().text(QStringLiteral("Item")));
        chkTransfer->show();
    }
}

void frmPurchaseRecording::CheckKitConvert(const QString &itemId)
{
    const Rows rows = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_KitCode"), {itemId});
    const QString kit = rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("Kit"));
    chkKit->setVisible(!kit.isEmpty() && !isCorrection());
    if (!kit.isEmpty())
        chkKit->setText(QStringLiteral("Convert Kit: ") + kit);
}

void frmPurchaseRecording::GetPOQuantities()
{
    // The ordered quantity goes in as well as out: the text now shown is handed over and replaced
    // by the result. During a search the item is left empty, since the box may still hold the
    // previous code.
    const receiving::POQuantities q = receiving::GetPOQuantities(
        modInventory::Conn(), recordNumber(), txtPONumber->text(), modInventory::SearchClicked ? QString() : txtProdCode->text(),
        locationId(), qint64(Val(lblSequenceNumber->text())), lblQtyOrdered->text(), site().marksOrderLinesBySequence);
    lblQtyOrdered->setText(q.ordered);
    lblStockQty->setText(q.posted);
    lblQtyPending->setText(q.pending);
}

// Works from the texts in the boxes, so a check first writes its tidied value back and then calls
// this. Called earlier, it would compute from the raw entry.
void frmPurchaseRecording::ComputeLineCost()
{
    const receiving::LineCost cost = receiving::ComputeLineCost(
        {txtUnitCost->text(), txtWithdraw->text(), txtNewPacking->text(), txtDiscount->text(), txtAddDiscount->text(),
         txtVAT->text(), txtDeal1->text(), txtDeal2->text(), chkVatInclusive->isChecked(), site().receivingCostsInTenDecimals});
    txtTotalCost->setText(cost.totalCost);
    txtNetCost->setText(cost.netCost);
}

bool frmPurchaseRecording::CheckPercentOrDeal(QLineEdit *field)
{
    const QString text = field->text();
    if (!IsNumeric(text)) {
        if (text.trimmed().isEmpty())
            return true;
        invalidEntry();
        return false;
    }
    const double value = Val(text);
    // The sign test takes a 16-bit whole number; beyond it the entry is refused.
    if (value < -32768.5 || value >= 32767.5) {
        invalidEntry();
        return false;
    }
    // Deals are whole and percentages have two places: 12 stays 12 in a deal box and becomes 12.00
    // as a discount, while -3 becomes 0 in either.
    const bool whole = field == txtDeal1 || field == txtDeal2;
    field->setText(CInt(value) < 0 ? QStringLiteral("0") : Format(value, whole ? QStringLiteral("#####0") : QStringLiteral("##0.00")));
    ComputeLineCost();
    return true;
}

bool frmPurchaseRecording::CheckPacking()
{
    if (!IsNumeric(txtPacking->text())) {
        invalidEntry();
        return false;
    }
    const double value = Val(txtNewPacking->text());
    // These are the limits within which CInt, which rounds a half to the even number, fits 16
    // bits: -32768.5 still rounds to -32768, but 32767.5 would round to 32768.
    if (value < -32768.5 || value >= 32767.5) {
        invalidEntry();
        return false;
    }
    // A packing is at least 1. A blank, 0 or a negative entry becomes 1, and so does 0.5, which
    // CInt rounds to 0.
    txtNewPacking->setText(CInt(value) > 0 ? Format(value, QStringLiteral("######0")) : QStringLiteral("1"));
    // Asked once for each new packing: a leave without a change, or with a
    // packing already answered, goes on; No keeps the focus once.
    bool accepted = true;
    if (Val(txtPacking->text()) != Val(txtNewPacking->text()) && txtNewPacking->text() != packingSettled) {
        // Noted before the question, so the same packing is not asked about twice. With an item
        // packed by 100 and 50 typed, No keeps the clerk in the box; leaving it again with 50
        // passes, while 25 would be asked anew.
        packingSettled = txtNewPacking->text();
        accepted = askYes(QStringLiteral("Warning! The packing has been changed from the previous delivery. Are you certain that it "
                                         "is correct?"),
                          QMessageBox::Question);
    }
    ComputeLineCost();
    return accepted;
}

// A blank cost is let through here; checkLine refuses it when the line is written.
bool frmPurchaseRecording::CheckListCost()
{
    const QString text = txtUnitCost->text();
    if (text.trimmed().isEmpty())
        return true;
    // Val reads the leading number, so this catches 0 and a text such as abc. 12abc reads as 12
    // and is caught by the IsNumeric test that follows.
    if (Val(text) == 0) {
        info(QStringLiteral("Invalid entry for List Cost."));
        return false;
    }
    if (!IsNumeric(text)) {
        invalidEntry();
        return false;
    }
    // With four decimals set for the site the pattern ends in four # signs, which drop trailing
    // zeros: 12.34567 becomes 12.3457 and 12.50 becomes 12.5.
    const QString pattern = QStringLiteral("##########.") + QString(site().receivingListCostDecimals, QLatin1Char('#'));
    txtUnitCost->setText(Format(Val(text), pattern));
    bool accepted = true;
    // Compared after the rounding, so a difference in places the site does not keep raises no
    // question. The question comes at each leave while the costs differ, and No keeps the clerk in
    // the box with the typed value.
    if (Val(txtUnitCost->text()) != Val(txtListCost->text()))
        accepted = askYes(QStringLiteral("Warning! The List Cost has been changed from the previous delivery. Are you certain that "
                                         "it is correct?"),
                          QMessageBox::Question);
    if (Val(txtUnitCost->text()) <= 0)
        txtUnitCost->setText(QStringLiteral("0.00"));
    ComputeLineCost();
    return accepted;
}

bool frmPurchaseRecording::CheckQuantity()
{
    // An emptied box counts as 0; checkLine is the one to refuse a quantity of 0.
    if (txtWithdraw->text().trimmed().isEmpty())
        txtWithdraw->setText(QStringLiteral("0"));
    // Read whole: "1,234" is no quantity, never the 1 before its comma.
    const std::optional<double> quantity = inv::StrictNumber(txtWithdraw->text());
    if (!quantity) {
        invalidEntry();
        return false;
    }
    // A correction cannot take back more than was posted: with 10 posted, 12 is refused.
    if (isCorrection() && Val(lblStockQty->text()) < *quantity) {
        info(QStringLiteral("Correction entry is greater than quantity received."));
        return false;
    }
    txtWithdraw->setText(Format(*quantity, QStringLiteral("#########0.00")));
    ComputeLineCost();
    return true;
}

// The back order is what was ordered less what is received: 10 in the first deal box and 8
// received leave 2. Equal figures leave the box blank, which writeLineFigures stores as 0. Without
// an ordered quantity there is nothing to compare and the box is left alone.
void frmPurchaseRecording::RefreshBackOrder()
{
    if (Val(lblQtyOrdered->text()) <= 0)
        return;
    const double backOrder = Val(txtDeal1->text()) - Val(txtWithdraw->text());
    txtBackOrder->setText(backOrder == 0 ? QString() : CStr(backOrder));
}

// A warning and no refusal: the date stays as typed. Today counts as too early, and an unfinished
// date is passed over.
void frmPurchaseRecording::CheckExpiry()
{
    const QDate expiry = ParseDate(txtExpiration->displayText().trimmed());
    if (expiry.isValid() && expiry <= modInventory::ServerDate.date())
        info(QStringLiteral("Expiration date should be greater than current date."));
}

// The line's own boxes and figures, after the line area showed row `r`.
void frmPurchaseRecording::showLineFigures(int r)
{
    // The packing of a listed line counts as answered, so leaving the box unchanged raises no
    // question.
    packingSettled = txtNewPacking->text();
    // The list cost with every place it was typed with, not the column's four.
    txtUnitCost->setText(grdDetails->text(r, col::ListCost));
    const receiving::ReceiptLine line = receiving::receiptColumns().read(*grdDetails, r);
    lblQtyOrdered->setText(grdDetails->text(r, col::QtyOrdered));
    // Taken from the row, as the cost the line was entered against; LoadItemInfo does not replace
    // it with the item's present one.
    dblOldListCost = Val(grdDetails->value(r, col::OldListCost));
    lblSequenceNumber->setText(CStr(double(line.poSequence)));
    // A regular line is neither free goods nor a donation.
    if (line.is(LineKind::Regular)) {
        chkFree->setEnabled(false);
        chkDonation->setEnabled(false);
    }
    caught([&] { CheckTranscode(line.itemId, locationId()); });
    if (modInventory::UseKitConvert)
        caught([&] { CheckKitConvert(line.itemId); });
    // Puts the item's present figures beside the line's own. The cost is computed after it, since
    // a failed load clears the list cost.
    LoadItemInfo();
    ComputeLineCost();
    caught([&] { GetPOQuantities(); });
}

void frmPurchaseRecording::LoadItemInfo()
{
    const WaitCursor busy;
    clsItem item;
    item.ActiveConnection = &modInventory::Conn();
    bool loaded = false;
    if (!caught([&] {
            loaded = item.LoadItem(txtProdCode->text(), locationId());
            if (loaded) {
                txtProdCode->setText(item.ItemID);
                showItemFigures(item);
                // The item's list cost and packing go into the comparison boxes; txtUnitCost and
                // txtNewPacking keep what the line was entered with.
                txtListCost->setText(CStr(item.ItemMaster().ListCost));
                txtPacking->setText(QString::number(item.ItemMaster().Packing));
                chkAdS->setVisible(item.IsADSStock);
                lblADSStock->setVisible(item.IsADSStock);
                lblADSStock->setText(CStr(item.ADSStock));
            }
        }))
        loaded = false;
    if (loaded)
        return;
    // An item that cannot be loaded leaves nothing of the previous one, neither in these boxes nor
    // in the markups that writeLineFigures would store and the prices checkLine compares with.
    for (QLineEdit *b : {txtProdCode, txtProdName, txtListCost, txtPacking, txtOnhand, txtAverageCost, txtUnitCost})
        b->clear();
    intMarkupIn = intMarkupOut = 0;
    dblOldPriceIn = dblOldPriceOut = 0;
    chkAdS->hide();
    lblADSStock->hide();
}

// ---- The line list ----------------------------------------------------------

void frmPurchaseRecording::refreshCounters()
{
    lines->refresh();
    lines->showCounter();
}

// Fixes the purchase type and opens the entry area. The type list, the manual box and the button
// itself are locked from now on, since the orders and lines entered next depend on the type.
void frmPurchaseRecording::Confirm()
{
    for (QWidget *w : {static_cast<QWidget *>(fraTrans), static_cast<QWidget *>(fraItem), fraButton1, fraButton2,
                       static_cast<QWidget *>(grdDetails)})
        w->setEnabled(true);
    fraCaption->hide();
    chkManual->setEnabled(false);
    chkManual->hide();
    // Worked out again from the tick, because choosing another type after ticking Manual has set
    // the source back. Disabling and hiding the box does not change its tick.
    source = chkManual->isChecked() ? LineSource::Manual : typeSource();
    if (source == LineSource::Manual)
        txtPONumber->setEnabled(true);
    setCaption(source == LineSource::Manual);
    cboTransType->setEnabled(false);
    cmdConfirm->setEnabled(false);
    if (purchaseType.emergency)
        showPurchaser(true);
    if (site().receivingCostsTyped)
        txtNetCost->setEnabled(true);
}

void frmPurchaseRecording::AddLine() { lines->addClicked(); }

bool frmPurchaseRecording::UpdateList() { return lines->okClicked(); }

void frmPurchaseRecording::DeleteLine() { lines->deleteClicked(); }

// What a new line in the boxes takes from where the report's lines come from.
void frmPurchaseRecording::lineAdded()
{
    if (!cmdCode->isEnabled())
        cmdCode->setEnabled(true);
    // Before an order is taken, a type with an order gets its next line through cmdCode from the
    // number in the box. A type without one types its codes, so the button just enabled is turned
    // off again. Corrections and reports with an order keep it on.
    if (!isCorrection() && !orderTaken) {
        nextLineFromOrder = purchaseType.needsOrder;
        if (!purchaseType.needsOrder)
            cmdCode->setEnabled(false);
    }
    // Manual entry types the code even for a type whose code box is otherwise read-only.
    if (source == LineSource::Manual) {
        txtProdCode->setReadOnly(false);
        txtProdCode->setFocus();
    }
}

void frmPurchaseRecording::colourRow(int row)
{
    const int column = grdDetails->col();
    // The ticks give the two special colours. The plain colour goes by the row itself, already
    // written by now, so a line whose kind was taken away loses its old colour.
    if (chkFree->isChecked())
        grdDetails->setRowColors(row, FreeGoodsColour);
    if (chkDonation->isChecked())
        grdDetails->setRowColors(row, DonationColour);
    const receiving::ReceiptLine line = receiving::receiptColumns().read(*grdDetails, row);
    if (!line.is(LineKind::Free) && !line.is(LineKind::Donation))
        grdDetails->setRowColors(row, plainRowColour());
    grdDetails->setCurrentCell(row, column);
}

// The selling prices of the list cost in the box at the item's markups.
std::pair<double, double> frmPurchaseRecording::sellingPrices() const
{
    // The list cost runs through the same formula twice, with the markup and rounding of
    // inpatients and of outpatients. The pair is inpatient first, and both callers unpack it in
    // that order.
    const double cost = Val(txtUnitCost->text());
    return {modInventory::ComputeSellingPrice(cost, 0, intMarkupIn, modInventory::InPatientRounding, false, QString()),
            modInventory::ComputeSellingPrice(cost, 0, intMarkupOut, modInventory::OutPatientRounding, false, QString())};
}

// The receiving entry's checks of the line in the boxes, after the repeat
// check, in their order; the selling-price reminder last.
bool frmPurchaseRecording::checkLine()
{
    // A text that StrictNumber cannot read counts as 0 and falls to the first refusal, so 1,234 is
    // not taken as 1.
    const double quantity = inv::StrictNumber(txtWithdraw->text()).value_or(0);
    auto refuse = [](const QString &text, const QString &title, QLineEdit *to) {
        info(text, title);
        to->setFocus();
        return false;
    };
    if (quantity == 0)
        return refuse(QStringLiteral("Invalid quantity received..."), Message, txtWithdraw);
    if (txtProdCode->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Invalid product code..."), Message, txtProdCode);
    // A blank is not numeric, so the cost that CheckListCost let pass is refused at this point.
    if (!IsNumeric(txtUnitCost->text()) || Val(txtUnitCost->text()) < 0)
        return refuse(QStringLiteral("Invalid list cost..."), Message, txtUnitCost);
    if (!IsNumeric(txtNewPacking->text()))
        return refuse(QStringLiteral("Invalid packing"), Message, txtNewPacking);
    if (Val(txtPacking->text()) <= 0)
        return refuse(QStringLiteral("Invalid packing"), Message, txtNewPacking);
    // A discount beyond the cost, or a net cost typed where the site types it.
    if (!isCorrection() && Val(txtNetCost->text()) < 0)
        return refuse(receiving::InvalidNetCost, Message, txtNetCost->isEnabled() ? txtNetCost : txtUnitCost);
    if (quantity < 0)
        return refuse(QStringLiteral("Quantity must not be lesser than zero."), Hey, txtWithdraw);
    // This doubt and the next are questions, not refusals: Yes goes on, No returns to the quantity
    // with the line unwritten.
    if (isCorrection() && Val(lblStockQty->text()) < quantity &&
        !askYes(QStringLiteral("Correction exceeds actual purchased quantity.  Do you wish to proceed?"), QMessageBox::Information, Hey)) {
        txtWithdraw->setFocus();
        return false;
    }
    // An ordered quantity of 0 means the line has no order to compare with. With 10 ordered, 12
    // raises the question and 10 does not.
    if (Val(lblQtyOrdered->text()) > 0 && quantity > Val(lblQtyOrdered->text()) &&
        !askYes(QStringLiteral("Quantity received is greater than quantity ordered.  Do you wish to proceed?"), QMessageBox::Information,
                Message)) {
        txtWithdraw->setFocus();
        return false;
    }

    const auto [priceIn, priceOut] = sellingPrices();
    // Just tells the clerk; the line is accepted whatever the prices are. The old prices are those
    // kept by showItemFigures when the item was loaded.
    if (modInventory::UseItemTransfer && (priceOut != dblOldPriceOut || priceIn != dblOldPriceIn)) {
        const QString money = QStringLiteral("#,###,##0.00000");
        MsgBox(QStringLiteral("Reminder! Selling Price for this item have increased. OUTPATIENT: from ") +
                   Format(dblOldPriceOut, money) + QStringLiteral(" to ") + Format(priceOut, money) +
                   QStringLiteral(". INPATIENT: from ") + Format(dblOldPriceIn, money) + QStringLiteral(" to ") +
                   Format(priceIn, money) + QStringLiteral("..."),
               QMessageBox::Ok, QMessageBox::Critical);
    }
    return true;
}

// The cells of row `r` no box fills: blanks written as 0, the markups,
// prices and sequence it was taken with; its colour by its kind.
void frmPurchaseRecording::writeLineFigures(int r)
{
    for (int c : {col::BackOrder, col::Discount, col::Deal1, col::Deal2, col::AddDiscount})
        if (grdDetails->text(r, c).trimmed().isEmpty())
            grdDetails->setValue(r, c, 0.0);
    const auto [priceIn, priceOut] = sellingPrices();
    // These values belong to the item last loaded and to lblSequenceNumber, not to a box bound to
    // the grid, so they must be stored while the line's item is still the one on the screen.
    const QList<std::pair<int, QVariant>> shownOnly{
        {col::MarkupIn, intMarkupIn}, {col::MarkupOut, intMarkupOut}, {col::PriceIn, priceIn},
        {col::PriceOut, priceOut},    {col::OldListCost, dblOldListCost}, {col::POSequence, Val(sequenceText())},
    };
    for (const auto &[column, value] : shownOnly)
        grdDetails->setValue(r, column, value);
    // Last, because colourRow reads the row back to find its kind.
    colourRow(r);
}

INV_REGISTER_FORM(frmPurchaseRecording);
