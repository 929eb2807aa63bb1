/*
 * Runs the entry screen for one purchase order: header boxes, a grid of order lines, a grid of
 * free goods and the buttons that fill them. The constructor builds the widgets, then hands both
 * grids and the total labels to po, which lays out columns, adds up totals and collects the order.
 * startClean resets the state and raises loading; loadDocument empties the screen, fills the code
 * lists, reads a saved order if there is one and lowers loading again. Lines come from a typed
 * item code or from requisition lines exchanged through the shared RIVLinesForPO collection. save
 * depends on collect having run before it, because it writes only what collect left in order, or
 * throws what it left in refused.
 */
#include "purchasing/frmPODetails.h"

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "codetables/codepicks.h"
#include "codetables/records.h"
#include "fororder/frmGraphCons.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/numbercells.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/quantity.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "purchasing/frmCost.h"
#include "purchasing/frmPRSuppliers.h"
#include "purchasing/pocolumns.h"
#include "requisitions/clsForOrderCollection.h"
#include "requisitions/frmChangePacking.h"
#include "requisitions/frmListRIV.h"
#include "requisitions/requisitionerpick.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

using namespace inv;
using namespace purchasing::line;

namespace {

const QString Message = QStringLiteral("MESSAGE");
const QString AmountFormat = QStringLiteral("#########0.0000");
const QString CostFormat = QStringLiteral("#######0.0000");

void info(const QString &text, const QString &title = Message)
{
    MsgBox(text, QMessageBox::Ok, QMessageBox::Information, title);
}

// Only an explicit Yes counts; whatever else the box returns is taken as a refusal.
bool askYes(const QString &text, const QString &title = Message)
{
    return MsgBox(text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, title) == QMessageBox::Yes;
}

// Four decimals, the way the cells hold amounts.
double round4(double v) { return std::round(v * 10000.0) / 10000.0; }

// Hands back the pointer it was given, so a widget can be created, named, stored in its member and
// added to a layout in one expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Shows only the day, and fillHeaderValues later reads these boxes with date(), so a time of day
// set into one is neither seen nor collected.
QDateTimeEdit *dateBox(const char *name)
{
    auto *d = named(new QDateTimeEdit, name);
    d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

QLabel *sunkenLabel(const char *name)
{
    auto *l = named(new QLabel, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    return l;
}

DocumentEntrySpec entrySpec()
{
    DocumentEntrySpec spec;
    spec.size = {15600, 10400};
    spec.rulesOnButtons = true;
    return spec;
}

}  // namespace

// Creates and places widgets but connects and loads nothing. It has to run before the rest of the
// constructor, which uses the members set here as well as grid() and geFree.
void frmPODetails::buildScreen()
{
    auto *head = named(new QWidget, "fraHeader");
    // Columns 0 to 2 hold the numbers, dates, supplier and remarks, 3 and 4 the location,
    // requisitioner and code lists, 5 the Manual/Automatic choice and the check boxes.
    auto *g = new QGridLayout(head);
    g->setContentsMargins(0, 0, 0, 0);
    auto label = [&](const char *text, int row, int col) { g->addWidget(new QLabel(QLatin1String(text)), row, col); };
    txtPONumber = named(new QLineEdit, "txtPONumber");
    // In Qt the limit holds for text set by code as well as for typing, so a number put here by
    // loadHeader or poNumberRules is held to 20 characters too.
    txtPONumber->setMaxLength(20);
    label("P.O. #", 0, 0);
    g->addWidget(txtPONumber, 0, 1);
    g->addWidget(dpPO = dateBox("dpPO"), 0, 2);
    txtRIV = named(new QLineEdit, "txtRIV");
    txtRIV->setMaxLength(20);
    label("R.I.V. #", 1, 0);
    g->addWidget(txtRIV, 1, 1);
    g->addWidget(dpRIV = dateBox("dpRIV"), 1, 2);
    label("Cancellation Date", 2, 0);
    g->addWidget(dpCancel = dateBox("dpCancel"), 2, 1);

    auto *supplier = new QHBoxLayout;
    txtSupplierCode = named(new QLineEdit, "txtSupplierCode");
    txtSupplierCode->setMaximumWidth(90);
    supplier->addWidget(txtSupplierCode);
    cmdSearch = named(new QPushButton(QStringLiteral("...")), "cmdSearch");
    cmdSearch->setMaximumWidth(30);
    supplier->addWidget(cmdSearch);
    supplier->addWidget(lblSupplierName = sunkenLabel("lblSupplierName"), 1);
    label("Supplier", 3, 0);
    g->addLayout(supplier, 3, 1, 1, 2);

    cboLocation = named(new QComboBox, "cboLocation");
    // The user may type a name instead of choosing one. checkLocation turns the typed name into an
    // id, which is kept as the box's tag and not in its text.
    cboLocation->setEditable(true);
    label("Location", 0, 3);
    g->addWidget(cboLocation, 0, 4);
    auto *req = new QHBoxLayout;
    txtReq = named(new QLineEdit, "txtReq");
    txtReq->setMaxLength(10);
    txtReq->setMaximumWidth(90);
    req->addWidget(txtReq);
    cmdReq = named(new QPushButton(QStringLiteral("...")), "cmdReq");
    cmdReq->setMaximumWidth(30);
    req->addWidget(cmdReq);
    req->addWidget(lblReq = sunkenLabel("lblReq"), 1);
    label("Requisitioner", 1, 3);
    g->addLayout(req, 1, 4);
    label("Terms", 2, 3);
    g->addWidget(cboTerms = named(new QComboBox, "cboTerms"), 2, 4);
    label("Currency", 3, 3);
    g->addWidget(cboCurrency = named(new QComboBox, "cboCurrency"), 3, 4);
    label("PO Type", 4, 3);
    g->addWidget(cboPOType = named(new QComboBox, "cboPOType"), 4, 4);
    txtRemarks = named(new QLineEdit, "txtRemarks");
    txtRemarks->setMaxLength(50);
    label("Remarks", 4, 0);
    g->addWidget(txtRemarks, 4, 1, 1, 2);

    fraManual = named(new QGroupBox, "fraManual");
    auto *manualLayout = new QHBoxLayout(fraManual);
    manualLayout->addWidget(optManual = named(new QRadioButton(QStringLiteral("Manual")), "optManualPO_0"));
    manualLayout->addWidget(optAutomatic = named(new QRadioButton(QStringLiteral("Automatic")), "optManualPO_1"));
    g->addWidget(fraManual, 0, 5, 2, 1);
    auto *checks = new QVBoxLayout;
    checks->addWidget(chkDelivered = named(new QCheckBox(QStringLiteral("&Delivered?")), "chkDelivered"));
    // Without its mnemonic: Alt+A is "&Add Item"'s.
    checks->addWidget(chkAccredited = named(new QCheckBox(QStringLiteral("Accredited Supplier?")), "chkAccredited"));
    g->addLayout(checks, 2, 5, 2, 1);

    // Kept for the save, never shown.
    auto *hidden = named(new QWidget, "fraHidden");
    // Hidden widgets still hold values: loadHeader puts the saved invoice number, VAT flag and
    // procurement mode here and fillHeaderValues reads them back, so an edit carries them through.
    // Removing one of them would lose its value at the next save.
    auto *h = new QHBoxLayout(hidden);
    txtInvoice = named(new QLineEdit, "txtInvoice");
    txtInvoice->setMaxLength(20);
    h->addWidget(txtInvoice);
    h->addWidget(chkVAT = named(new QCheckBox(QStringLiteral("&with VAT?")), "chkVAT"));
    h->addWidget(meDiscount = named(new QLineEdit, "meDiscount"));
    auto *procurement = named(new QGroupBox(QStringLiteral("Mode of Procurement")), "fraProcurement");
    (new QHBoxLayout(procurement))->addWidget(cmbProcurement = named(new QComboBox, "cmbProcurement"));
    h->addWidget(procurement);
    h->addWidget(new QLabel(QStringLiteral("TOTAL COST:")));
    h->addWidget(lblTotal = named(new QLabel, "lblTotal"));
    hidden->hide();
    g->addWidget(hidden, 5, 0);
    addField(QString(), head, QStringLiteral("fraHeader"));

    useGrid(purchasing::PurchaseOrderEntry::lineFormatString(false));

    auto *bar = new QWidget;
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *b = new QHBoxLayout(bar);
    b->setContentsMargins(0, 0, 0, 0);
    b->addWidget(cmdAdd = named(new QPushButton(QStringLiteral("&Add Item")), "cmdAdd"));
    b->addWidget(cmdDelete = named(new QPushButton(QStringLiteral("&Delete Item")), "cmdDelete"));
    b->addWidget(cmdChange = named(new QPushButton(QStringLiteral("&Change Supplier")), "cmdChange"));
    b->addStretch();
    b->addWidget(new QLabel(QStringLiteral("Fixed Discount")));
    txtAddDiscount = named(new QLineEdit, "txtAddDiscount");
    txtAddDiscount->setMaximumWidth(90);
    b->addWidget(txtAddDiscount);
    b->addWidget(cmdProrate = named(new QPushButton(QStringLiteral("Prorate")), "cmdProrate"));
    b->addWidget(lblOrderTotal = sunkenLabel("lblOrderTotal"));
    b->addWidget(lblNet = sunkenLabel("lblNet"));
    useLines(bar);
    auto *note = new QLabel(QStringLiteral(
        "NOTE: If the item is VAT Inclusive, enter 'Y' in the rightmost column (VAT) of the grid."));
    note->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    useLines(note);

    auto *foot = new QWidget;
    foot->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *f = new QHBoxLayout(foot);
    f->setContentsMargins(0, 0, 0, 0);
    auto *freeBox = named(new QGroupBox(QStringLiteral("Free Goods")), "fraFree");
    auto *freeLayout = new QVBoxLayout(freeBox);
    geFree = named(new GridEntry, "geFree");
    geFree->setFixedHeight(110);
    freeLayout->addWidget(geFree);
    auto *freeButtons = new QHBoxLayout;
    freeButtons->addWidget(cmdAddFree = named(new QPushButton(QStringLiteral("Add &Item")), "cmdAddFree"));
    freeButtons->addWidget(cmdDeleteFree = named(new QPushButton(QStringLiteral("&Delete Item")), "cmdDeleteFree"));
    freeButtons->addStretch();
    freeButtons->addWidget(lblFreeTotal = sunkenLabel("lblFreeTotal"));
    freeLayout->addLayout(freeButtons);
    f->addWidget(freeBox, 3);
    fraFooter = named(new QGroupBox(QStringLiteral("Footer")), "fraFooter");
    txtFooter = named(new QPlainTextEdit, "txtFooter");
    txtFooter->setFixedHeight(110);
    (new QVBoxLayout(fraFooter))->addWidget(txtFooter);
    f->addWidget(fraFooter, 2);
    useLines(foot);

    auto *actions = new QWidget;
    actions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *a = new QHBoxLayout(actions);
    a->setContentsMargins(0, 0, 0, 0);
    a->addWidget(chkShort = named(new QCheckBox(QStringLiteral("Print Short")), "chkShort"));
    a->addStretch();
    a->addWidget(cmdCancel = named(new QPushButton(QStringLiteral("&Cancel PO")), "cmdCancel"));
    useLines(actions);
}

// po starts with null grids because neither grid exists until buildScreen has run; the real entry
// object is assigned further down.
frmPODetails::frmPODetails() : DocumentEntry(entrySpec()), po(nullptr, nullptr)
{
    buildScreen();
    // This is the base class's own save button under a second name, so enabling, disabling or
    // renaming cmdProcess acts on that button.
    cmdProcess = saveButton();
    cmdProcess->setText(QStringLiteral("&Save Entries"));
    cmdProcess->setObjectName(QStringLiteral("cmdProcess"));
    // Built after the base's buttons: they come last in the tab order, as laid out.
    QWidget::setTabOrder(cmdCancel, cmdProcess);
    QWidget::setTabOrder(cmdProcess, closeButton());
    // Replaces the placeholder from the initializer list. The four labels must be handed over
    // after this line, since the assignment overwrites the whole object.
    po = purchasing::PurchaseOrderEntry(grid(), geFree);
    // In a Qt dialog, Enter in a field presses an auto-default button. Enter starts the supplier,
    // requisitioner and item look-ups here, so no button may answer to it. The loop comes after
    // buildScreen so that it finds the buttons made there.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    po.lblTotal = lblTotal;
    po.lblOrderTotal = lblOrderTotal;
    po.lblNet = lblNet;
    po.lblFreeTotal = lblFreeTotal;

    // The footer keeps lower case and its line breaks; the grids keep their
    // own Enter. The apostrophe stays out of all three.
    keyRules()->exempt(txtFooter);
    keyRules()->exempt(grid());
    keyRules()->exempt(geFree);
    new KeyRules(txtFooter, KeyRules::NoApostrophe);
    for (GridEntry *g : {grid(), geFree})
        new KeyRules(g, KeyRules::Rules(KeyRules::NoApostrophe | KeyRules::UpperCase));
    txtFooter->installEventFilter(this);
    for (QLineEdit *box : {txtReq, txtSupplierCode})
        box->installEventFilter(this);
    // Each call puts its second widget straight after its first, so the four calls form a chain
    // and must stay in this order: order date, R.I.V. number, its date, cancellation date,
    // supplier code.
    QWidget::setTabOrder(dpPO, txtRIV);
    QWidget::setTabOrder(txtRIV, dpRIV);
    QWidget::setTabOrder(dpRIV, dpCancel);
    QWidget::setTabOrder(dpCancel, txtSupplierCode);

    connect(cmdCancel, &QPushButton::clicked, this, &frmPODetails::CancelPO);
    connect(cmdSearch, &QPushButton::clicked, this, &frmPODetails::SearchSupplier);
    inv::onEnter(txtSupplierCode, [this] { SearchSupplier(); });
    inv::onEnter(txtReq, [this] { SearchRequisitioner(); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmPODetails::AddItem);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPODetails::DeleteItem);
    connect(cmdProrate, &QPushButton::clicked, this, &frmPODetails::Prorate);
    connect(cmdChange, &QPushButton::clicked, this, &frmPODetails::ChangeSupplier);
    connect(cmdAddFree, &QPushButton::clicked, this, [this] { po.AddFree(); });
    connect(cmdDeleteFree, &QPushButton::clicked, this, [this] {
        po.DeleteFree();
        po.RefreshFreeTotal();
    });
    // activated comes only from the user's choice, not from setCurrentIndex. That is why
    // loadDocument calls POTypeRule itself and loadHeader sets po.isEP by hand.
    connect(cboPOType, qOverload<int>(&QComboBox::activated), this, [this] { POTypeRule(); });
    // In the same way clicked is not sent by setChecked, so loadDocument has to call ManualRule
    // after the buttons have been set by code.
    for (QRadioButton *o : {optManual, optAutomatic})
        connect(o, &QRadioButton::clicked, this, &frmPODetails::ManualRule);

    GridEntry *g = grid();
    connect(g, &GridEntry::LookupRequest, this, &frmPODetails::LookupRequest);
    connect(g, &GridEntry::AfterEdit, this, &frmPODetails::GridAfterEdit);
    connect(g, &GridEntry::KeyPress, this, &frmPODetails::GridKeyPress);
    connect(g, &GridEntry::KeyAction, this, &frmPODetails::GridKeyAction);
    connect(g, &GridEntry::Click, this, &frmPODetails::GridClick);
    connect(g, &GridEntry::DblClick, this, &frmPODetails::GridDblClick);
    connect(g, &GridEntry::EnterCell, this, &frmPODetails::GridEnterCell);
    connect(g, &GridEntry::StepUp, this, [this] { GridStep(true); });
    connect(g, &GridEntry::StepDown, this, [this] { GridStep(false); });
    // po keeps its own copy of the location in its header, so the copy is renewed before the key
    // or look-up is passed on; the user may have changed the box since the last time.
    connect(geFree, &GridEntry::KeyPress, this, [this](int &key) {
        takeLocation();
        po.FreeKeyPress(key);
    });
    connect(geFree, &GridEntry::LookupRequest, this, [this] {
        takeLocation();
        po.FreeLookup();
    });
    // What no order holds is refused where it is typed.
    inv::checkNumberCells(g, {{Units, 99999}, {Cost, inv::LargestAmount}, {Discount, 100}, {AddDiscount, inv::LargestAmount}});
    inv::checkNumberCells(geFree, {{purchasing::freegoods::Quantity, inv::LargestQuantity},
                                   {purchasing::freegoods::UnitCost, inv::LargestAmount}});
    connect(geFree, &GridEntry::StepDown, this, [this] { po.FreeStepDown(); });
    connect(geFree, &GridEntry::AfterEdit, this, [this] { po.FreeAfterEdit(); });

    fieldChecks()->add(txtPONumber, [this] { return checkPONumber(); });
    fieldChecks()->add(cboLocation, [this] { return checkLocation(); });
}

// Reads the tag that checkLocation and loadHeader set. It matches the name in the box only once a
// typed name has been through checkLocation.
QString frmPODetails::locationId() const { return inv::tag(cboLocation); }

// Copies id and name together, so that po does not hold the id of one location beside the name of
// another.
void frmPODetails::takeLocation()
{
    po.header.locationId = locationId();
    po.header.locationName = cboLocation->currentText();
}

bool frmPODetails::eventFilter(QObject *watched, QEvent *event)
{
    // Only the requisitioner and supplier boxes are treated here; events of the footer, which has
    // this filter too, go straight on to the base class.
    if (event->type() == QEvent::FocusIn && (watched == txtReq || watched == txtSupplierCode)) {
        auto *box = static_cast<QLineEdit *>(watched);
        // Selecting is put off until the event loop runs again, because the mouse press that gave
        // the focus would otherwise place the cursor and drop the selection. Naming box as the
        // context cancels the call if the box is destroyed first.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    // The event is passed on and not swallowed, so the box still gets its focus and the base class
    // can apply its own handling.
    return DocumentEntry::eventFilter(watched, event);
}

// ---- Loading -------------------------------------------------------------

void frmPODetails::clearHeader()
{
    // The form can be opened again after showing a saved order, for which loadDocument disabled
    // several of these boxes, so each one gets back its enabled and writable state along with
    // being emptied.
    for (QLineEdit *box : {txtPONumber, txtRIV, txtSupplierCode, txtReq, txtRemarks, txtInvoice, meDiscount, txtAddDiscount}) {
        box->clear();
        box->setEnabled(true);
        box->setReadOnly(false);
    }
    // Must come after the loop, which makes every box in its list writable, this one included.
    txtReq->setReadOnly(true);
    lblSupplierName->clear();
    lblReq->clear();
    txtFooter->clear();
    for (QCheckBox *c : {chkShort, chkDelivered, chkAccredited, chkVAT})
        c->setChecked(false);
    for (QWidget *w : {static_cast<QWidget *>(cboLocation), static_cast<QWidget *>(fraManual),
                       static_cast<QWidget *>(cboPOType), static_cast<QWidget *>(fraFooter),
                       static_cast<QWidget *>(cmdSearch), static_cast<QWidget *>(dpRIV)})
        w->setEnabled(true);
    cmdReq->setEnabled(false);
    // loadDocument hides the button for a saved order, so it is brought back here for the next
    // opening.
    cmdProrate->show();
    optManual->setChecked(true);
    setWindowTitle(QString());
}

void frmPODetails::startClean()
{
    // While this is set SearchRequisitioner works quietly. loadDocument clears it once the screen
    // is filled.
    loading = true;
    enteredCol = 0;
    holdingTotals = false;
    ManualPO = false;
    order = {};
    // A refusal left by an earlier attempt would make the next save throw, whatever the new order
    // held.
    refused.reset();
    // The record number, order status and re-order flag are copied to po and not reset, as they
    // describe the document now being opened. The rest of po's state set here goes back to empty.
    po.RecordNumber = recordNumber();
    po.OrderStatus = OrderStatus;
    po.RePO = RePO;
    po.isEP = false;
    po.LoadedPONumber.clear();
    po.header = {};
}

// The order of steps matters: the boxes are emptied, then the code lists are filled, then
// loadHeader picks entries from those lists. Choosing the saved terms, currency or procurement
// mode before its list is filled would find nothing.
void frmPODetails::loadDocument(inv::Db &)
{
    clearHeader();
    lblOrderTotal->setText(QStringLiteral("Gross: 0.0000"));
    lblNet->clear();

    modInventory::LoadLocation(cboLocation, false, true, false, true, true);
    cboTerms->clear();
    modInventory::LoadTermsCombo(cboTerms);
    // Leaves the terms box with no entry chosen, so a new order for which the user picks none is
    // collected with terms id 0.
    cboTerms->setCurrentIndex(-1);
    cboCurrency->clear();
    modInventory::LoadCurrencyCombo(cboCurrency);
    cmbProcurement->clear();
    po.LoadProcurement(cmbProcurement);
    // The columns' widths follow the grid's own width: laid out first, not
    // at the size a widget has before its window is shown.
    if (layout())
        layout()->activate();
    InitializeGrid();
    po.InitializeFreeGrid();
    cboPOType->clear();
    cboPOType->addItems({QStringLiteral("Regular Stock"), QStringLiteral("Emergency Purchase")});
    cboPOType->setCurrentIndex(0);
    POTypeRule();
    for (QDateTimeEdit *d : {dpRIV, dpPO}) {
        // The limit is raised before the date is set, because a QDateTimeEdit holds its value
        // within its range: on a later opening, the old maximum would pull the new date back. The
        // cancellation date gets no maximum, as it may lie in the future.
        d->setMaximumDateTime(modInventory::ServerDate);
        d->setDateTime(modInventory::ServerDate);
    }
    dpCancel->setDateTime(modInventory::ServerDate);
    // The grid and the save button stay disabled while the screen is being filled, and are set to
    // their final state after the free goods have been loaded.
    grid()->setEnabled(false);
    cmdProcess->setEnabled(false);

    if (recordNumber() <= 0) {
        poNumberRules();
        dpPO->setDateTime(modInventory::ServerDate);
    } else {
        // What identifies a saved order is locked: location, requisition, requisitioner and
        // number. A re-order takes this branch too, since it is opened with the record number of
        // the order it copies.
        for (QWidget *w : {static_cast<QWidget *>(cboLocation), static_cast<QWidget *>(txtRIV),
                           static_cast<QWidget *>(txtReq), static_cast<QWidget *>(cmdReq),
                           static_cast<QWidget *>(txtPONumber)})
            w->setEnabled(false);
        fraFooter->setEnabled(editable());
        loadHeader();
        if (po.ListForOrders() && unserved())
            cmdProcess->setEnabled(true);
    }
    po.LoadFreeGoods();

    loading = false;
    grid()->setEnabled(true);
    cmdAdd->setEnabled(editable());
    cmdProcess->setEnabled(editable());
    cmdAddFree->setEnabled(unserved());
    cmdDeleteFree->setEnabled(unserved());
    po.RefreshFreeTotal();
    cmdChange->setVisible(modInventory::Rights.isMaster);
    cmdChange->setEnabled(modInventory::Rights.isMaster);
    // Comes after loadHeader, so that ManualPO is taken from the button the saved order has
    // chosen. For a new order it also sets the locks that go with the choice.
    ManualRule();
    cmdCancel->setVisible(site().cancelsOrders);
    if (recordNumber() > 0) {
        // What the order list does for an edit or a re-order.
        cmdCancel->show();
        cmdProrate->hide();
        txtAddDiscount->setEnabled(false);
        setWindowTitle(QStringLiteral(" (EDITING)"));
    }
}

void frmPODetails::loadHeader()
{
    // Looks the order up by record number. If no row comes back the header stays as clearHeader
    // and loadDocument left it.
    const Rows rows = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_SearchPOHeader"), {recordNumber(), QString()});
    if (rows.isEmpty())
        return;
    const Row &h = rows.first();
    fraManual->setEnabled(false);
    cboPOType->setEnabled(false);
    const bool ep = h.flag(QStringLiteral("EP"));
    cboPOType->setCurrentIndex(ep ? 1 : 0);
    po.isEP = ep;
    cboLocation->setEditText(h.text(QStringLiteral("Location")));
    inv::setTag(cboLocation, h.text(QStringLiteral("LocationID")));
    // A re-order will be a new order, so it shows "New" and not the number of the order it was
    // copied from; checkPONumber lets that word pass.
    txtPONumber->setText(RePO ? QStringLiteral("New") : h.text(QStringLiteral("PO #")));
    txtRIV->setText(h.text(QStringLiteral("RIV #")));
    // The mode is derived from the requisition number and not read from a column: an order saved
    // with an empty "RIV #" is manual, one with a number there is automatic.
    const bool manual = h.text(QStringLiteral("RIV #")).isEmpty();
    (manual ? optManual : optAutomatic)->setChecked(true);
    ManualPO = manual;
    txtSupplierCode->setText(h.text(QStringLiteral("SupplierID")));
    lblSupplierName->setText(h.text(QStringLiteral("SupplierName")));
    txtAddDiscount->setText(inv::CStr(h.number(QStringLiteral("FixedDiscount"))));
    txtReq->setText(h.text(QStringLiteral("Requisitioner")));
    SearchRequisitioner();
    // Set after the requisitioner look-up, which is handed txtRemarks as well, so that the saved
    // remarks are what remains in the box.
    txtRemarks->setText(h.text(QStringLiteral("Remarks")));
    // The terms box is brought to the entry of the saved terms id, so the
    // save reads the same id back.
    HiddenKey(cboTerms).select(QString::number(h.integer(QStringLiteral("TermsID"))));
    dpCancel->setDate(h.date(QStringLiteral("CancelDate")));
    dpRIV->setDateTime(h.dateTime(QStringLiteral("RIV Date")));
    dpPO->setDateTime(h.dateTime(QStringLiteral("PO Date")));
    txtFooter->setPlainText(h.text(QStringLiteral("Footer")));
    txtInvoice->setText(h.text(QStringLiteral("InvoiceNumber")));
    chkVAT->setChecked(h.flag(QStringLiteral("isVAT")));
    // Shown as saved, so that an edit keeps them rather than clearing them.
    chkAccredited->setChecked(h.flag(QStringLiteral("isAccredited")));
    chkDelivered->setChecked(h.flag(QStringLiteral("isDelivered")));
    // The entry kept with the saved id (the id the save reads back); an id
    // in no entry leaves the last entry chosen.
    auto choose = [](QComboBox *box, qint64 id) {
        // An id of zero or less means that none was saved, and the box keeps the entry it already
        // shows.
        if (id <= 0 || box->count() == 0)
            return;
        int found = 0;
        // Stops one short of the end, so found is a valid index even without a match. With ids 3,
        // 5 and 9, a saved 5 stops at index 1, while a saved 7 runs on to index 2.
        while (found < box->count() - 1 && box->itemData(found).toLongLong() != id)
            ++found;
        box->setCurrentIndex(found);
    };
    choose(cmbProcurement, h.integer(QStringLiteral("ProcurementID")));
    choose(cboCurrency, h.integer(QStringLiteral("CurrencyID")));
}

// Where numbers are entered by hand the box is empty and writable; otherwise it is read-only and
// shows "New", or the expected number at a site that numbers orders by year. loadDocument calls it
// for new orders only.
void frmPODetails::poNumberRules()
{
    if (modInventory::isPOEntered) {
        txtPONumber->clear();
        txtPONumber->setReadOnly(false);
        return;
    }
    txtPONumber->setText(QStringLiteral("New"));
    txtPONumber->setReadOnly(true);
    if (!site().numbersOrdersByYear)
        return;
    // Only a preview: the save takes the number in its own transaction.
    const Rows next = modInventory::Conn().query(QStringLiteral("SELECT POYear, PONumber FROM ponumnew"));
    if (next.isEmpty())
        return;
    const QString year = QString::number(next.first().integer(QStringLiteral("POYear"))).right(4);
    // With POYear 2024 and PONumber 41 this shows 2024-00042: the stored number plus one, filled
    // with zeros to five digits. Five is a minimum width, so a longer number is shown whole.
    txtPONumber->setText(year + QLatin1Char('-') +
                         QStringLiteral("%1").arg(next.first().integer(QStringLiteral("PONumber")) + 1, 5, 10, QLatin1Char('0')));
}

// Refuses a number that an order already has. An empty box and the word "New" are not numbers yet
// and pass without a query.
bool frmPODetails::checkPONumber()
{
    const QString number = txtPONumber->text().trimmed();
    if (number.isEmpty() || number == QLatin1String("New"))
        return true;
    const Rows used = modInventory::Conn().query(QStringLiteral("SELECT RecordNumber FROM tbInvPOHeader WHERE PONumber = ?"), {number});
    if (used.isEmpty())
        return true;
    info(QStringLiteral("P.O. # is already used."));
    return false;
}

bool frmPODetails::checkLocation()
{
    QString id;
    bool stock = false;
    // id starts empty and the tag is written whether or not the check succeeds, so the id of the
    // location chosen before does not stay behind a name that was refused. stock is needed for the
    // call but not used afterwards.
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true);
    inv::setTag(cboLocation, id);
    return ok;
}

void frmPODetails::ManualRule()
{
    // ManualPO follows the buttons for every order, but a saved one returns straight after this:
    // its requisition boxes were locked on loading and must not be opened again here.
    ManualPO = optManual->isChecked();
    if (recordNumber() > 0)
        return;
    txtRIV->setEnabled(!ManualPO);
    dpRIV->setEnabled(!ManualPO);
    // In an automatic order the lines come from requisitions, so the code column is locked; in a
    // manual one the user types codes into it. DeleteItem calls this method again after rebuilding
    // the grid, which would otherwise lose this setting.
    grid()->ColLocked(Code, !ManualPO);
    grid()->ColButtonStyle(Code, GridEntry::LookupButton);
}

void frmPODetails::POTypeRule()
{
    // Depends on the order of the two entries added in loadDocument: index 0 is regular stock,
    // index 1 emergency purchase. loadHeader uses the same positions when it shows a saved order.
    po.isEP = cboPOType->currentIndex() == 1;
    if (po.isEP) {
        cmdChange->setEnabled(false);
        return;
    }
    cmdChange->setVisible(modInventory::Rights.isMaster);
    cmdChange->setEnabled(modInventory::Rights.isMaster);
}

// ---- Header searches -----------------------------------------------------

void frmPODetails::SearchSupplier()
{
    // A program-wide flag that stays raised for the length of the search. An AppError is caught
    // and shown below, so that path also reaches the line that lowers it; a return added inside
    // the try block would skip it.
    modInventory::SearchClicked = true;
    try {
        if (!ManualPO && site().picksOrderSupplierFromRequisitions) {
            const Rows found = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_SearchSupplierWithRequisition"),
                                             {QDate::currentDate(), locationId(), txtSupplierCode->text().trimmed()});
            // Exactly one match is taken without asking. No match, or several, opens the list of
            // suppliers that have requisitions.
            if (found.size() == 1) {
                txtSupplierCode->setText(found.first().text(QStringLiteral("Code")));
                lblSupplierName->setText(found.first().text(QStringLiteral("Supplier")));
            } else {
                auto *pick = static_cast<frmPRSuppliers *>(inv::form(QStringLiteral("frmPRSuppliers")));
                inv::openForm<frmPRSuppliers>(pick, ShowAs::Modal, [&](frmPRSuppliers &p) {
                    p.LocationID = locationId();
                    p.EP = po.isEP;
                });
                // Closing the list without a choice empties both code and name, so a typed code
                // that was not found does not stay as if it had been chosen.
                txtSupplierCode->setText(pick->TheresEntry ? pick->SupplierID : QString());
                lblSupplierName->setText(pick->TheresEntry ? pick->SupplierName : QString());
            }
        } else if (!grid()->TextMatrix(1, RIV).isEmpty()) {
            // A requisition number on the first line means that the order was started from a
            // requisition, so the supplier is not looked up freely; the user is sent to "&Add
            // Item".
            info(QStringLiteral("Please select requested items for emergency purchase."), QString());
            txtSupplierCode->clear();
            cmdAdd->setFocus();
        } else {
            clsSupplier supplier;
            supplier.ActiveConnection = &modInventory::Conn();
            if (picks::supplier(supplier, txtSupplierCode->text())) {
                txtSupplierCode->setText(supplier.SupplierID);
                lblSupplierName->setText(supplier.SupplierName);
                cmdAdd->setFocus();
            }
        }
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
    modInventory::SearchClicked = false;
}

// loadHeader also calls this to show the name that goes with the saved requisitioner. It runs
// quietly then, so that opening an order does not bring up a question.
bool frmPODetails::SearchRequisitioner()
{
    return requisitions::pickRequisitioner(txtReq, lblReq, txtRemarks,
                                           loading ? requisitions::PickQuietly : requisitions::PickAsked);
}

// ---- Save and cancel -----------------------------------------------------

namespace {

// The id kept with the chosen entry of a code list (0: none chosen).
int keptId(const QComboBox *box) { return box->currentData().toInt(); }

}  // namespace

// Copies the whole header from the screen into po.header, which po.collectOrder then works from. A
// header box added to the screen has to be added here too, or its value will not reach the save.
void frmPODetails::fillHeaderValues()
{
    purchasing::POHeaderValues &h = po.header;
    h.poNumber = txtPONumber->text();
    h.supplierCode = txtSupplierCode->text();
    h.orderDate = dpPO->date();
    takeLocation();
    h.requisitioner = txtReq->text();
    h.rivNumber = txtRIV->text();
    h.rivDate = dpRIV->date();
    h.remarks = txtRemarks->text();
    h.termsId = keptId(cboTerms);
    h.cancelDate = dpCancel->date();
    h.footer = txtFooter->toPlainText();
    h.vat = chkVAT->isChecked() ? 1 : 0;
    h.accredited = chkAccredited->isChecked() ? 1 : 0;
    h.delivered = chkDelivered->isChecked() ? 1 : 0;
    h.procurementId = keptId(cmbProcurement);
    h.currencyId = keptId(cboCurrency);
    // This discount and the fixed one below are handed over as the text in their boxes, not as
    // numbers.
    h.discountText = meDiscount->text();
    h.invoiceNumber = txtInvoice->text();
    h.fixedDiscountText = txtAddDiscount->text();
    h.printShort = chkShort->isChecked();
    // Copied again, although startClean did it on opening, so that the order is collected with the
    // values that hold at this moment.
    po.RecordNumber = recordNumber();
    po.OrderStatus = OrderStatus;
    po.RePO = RePO;
}

void frmPODetails::collect()
{
    refreshTotals();
    fillHeaderValues();
    // A figure the order cannot hold is told as the save's failure.
    try {
        // If this throws, order keeps what it held before, which may belong to an earlier attempt.
        // That does no harm only because save looks at refused first. A successful collection
        // clears any older refusal.
        order = po.collectOrder();
        refused.reset();
    } catch (const AppError &e) {
        refused = e;
    }
}

bool frmPODetails::check()
{
    // The order number and supplier are demanded only where the user enters order numbers by hand;
    // the checks after this block hold in both cases.
    if (modInventory::isPOEntered) {
        if (txtPONumber->text().isEmpty()) {
            info(QStringLiteral("Please enter P.O. #"));
            txtPONumber->setFocus();
            return false;
        }
        // The name is tested as well as the code: a code typed without a look-up leaves the label
        // empty and so does not count as a supplier.
        if (txtSupplierCode->text().trimmed().isEmpty() || lblSupplierName->text().isEmpty()) {
            info(QStringLiteral("Please enter Supplier."));
            if (txtSupplierCode->isEnabled())
                txtSupplierCode->setFocus();
            return false;
        }
    }
    if (!askYes(QStringLiteral("Are you sure the entries are correct?")))
        return false;
    // A code left without its look-up is told before "nothing added": the
    // line it stands on would otherwise be dropped without a word.
    if (!itemsLookedUp())
        return false;
    if (!po.CanSave()) {
        info(QStringLiteral("No item was selected or added."));
        return false;
    }
    return true;
}

void frmPODetails::save(inv::Db &db)
{
    // Has to come before order is used, because after a refusal order does not hold what is on the
    // screen. Throwing here reports the bad figure the way a failed write is reported.
    if (refused)
        throw *refused;
    purchasing::savePurchaseOrder(db, order);
}

bool frmPODetails::saved()
{
    // The number is read from order, which the save was given to fill, and not from
    // recordNumber(), which belongs to the document as it was opened.
    purchasing::PurchaseOrderEntry::offerPrint(order.saved.recordNumber, chkShort->isChecked());
    return true;
}

void frmPODetails::saveFailed()
{
    // Nothing was kept: the screen stays as typed for another try.
    modInventory::SaveUserLog(QStringLiteral("Save Edited PO# = ") + txtPONumber->text());
    info(QStringLiteral("Data not saved. Please contact EDP Personell."));
}

void frmPODetails::CancelPO()
{
    if (!askYes(QStringLiteral("Are you sure you want to cancel PO?"), QString())) {
        reject();
        return;
    }
    // A re-order is a new order not yet saved: there is nothing to cancel.
    if (recordNumber() > 0 && !RePO) {
        try {
            Db &db = modInventory::Conn();
            // A failed cancellation is shown and the form stays open, so the user still has the
            // order on the screen.
            runInTransaction(db, [&] { purchasing::cancelPurchaseOrder(db, recordNumber()); });
        } catch (const AppError &e) {
            info(e.description());
            return;
        }
        // Reached only when the transaction has gone through, so a failed cancellation leaves no
        // log entry and asks for no reload of the list.
        modInventory::SaveUserLog(QStringLiteral("Save Cancelled PO# = ") + txtPONumber->text());
        modInventory::ReloadHeaderList = true;
    }
    reject();
}

// ---- The line grid -------------------------------------------------------

void frmPODetails::InitializeGrid()
{
    GridEntry *g = grid();
    g->Clear();
    g->SetEditing(false);
    g->setFixedCols(0);
    // Row 0 is the heading and row 1 an empty line. Loops over the lines therefore start at 1, and
    // DeleteItem takes a count of 2 to mean that a single line is left.
    g->setRows(2);
    // Open columns and their buttons go together: an order that may be
    // edited is unserved (the list opens a re-order unserved).
    po.applyLineColumns(RePO, editable());
    g->setRow(1);
    g->setCol(0);
}

// A line whose item was never looked up (its code typed without Enter, or
// none) would be saved without its name, packing and unit, or dropped when
// nothing marked it; a free good would be dropped: the save waits for the
// look-up or the deletion.
bool frmPODetails::itemsLookedUp()
{
    namespace free = purchasing::freegoods;
    // Tells the user which line is at fault and puts the cursor on its code cell. It returns false
    // in every case, so the checks below can report and refuse in one statement.
    auto refuse = [](GridEntry *g, int r, int codeCol, const char *what) {
        info(QStringLiteral("Line %1 of %2 has no item looked up: type its code and press Enter, or delete the line.")
                 .arg(r)
                 .arg(QLatin1String(what)));
        g->setRow(r);
        g->setCol(codeCol);
        g->setFocus();
        return false;
    };
    // A row that is marked or has a code needs a name, which the look-up fills in. An untouched
    // blank row has none of these and passes; a row started by "&Add Item" carries "+" and is
    // refused until an item is looked up or the line is deleted.
    for (int r = 1; r < grid()->Rows(); ++r)
        if ((isOrderLine(r) || !grid()->TextMatrix(r, Code).trimmed().isEmpty()) && grid()->TextMatrix(r, Name).isEmpty())
            return refuse(grid(), r, Code, "the order");
    for (int r = 1; r < geFree->Rows(); ++r)
        if (!geFree->TextMatrix(r, free::Code).trimmed().isEmpty() && geFree->TextMatrix(r, free::Description).isEmpty())
            return refuse(geFree, r, free::Code, "the free goods");
    return true;
}

// A line belongs to the order when it was added on this screen ("+" in Marker) or ticked by
// GridClick ("*" in Mark). The other lines are only on offer, and Prorate passes them over.
bool frmPODetails::isOrderLine(int r) const
{
    return grid()->TextMatrix(r, Marker) == QLatin1String("+") || grid()->TextMatrix(r, Mark) == QLatin1String("*");
}

// Works out the derived cells of one row from its units, packing, cost and two discounts, then
// renews the totals. The grid does not do this by itself, so code that changes one of those cells
// has to call this afterwards.
void frmPODetails::lineAmounts(int r)
{
    GridEntry *g = grid();
    const double units = Val(g->TextMatrix(r, Units));
    const purchasing::LineAmounts a =
        purchasing::lineAmounts(units, Val(g->TextMatrix(r, Cost)), Val(g->TextMatrix(r, Discount)), Val(g->TextMatrix(r, AddDiscount)));
    g->setTextMatrix(r, ForOrder, CStr(inv::pieces(units, Val(g->TextMatrix(r, Packing)))));
    g->setTextMatrix(r, Total, Format(a.total, AmountFormat));
    g->setTextMatrix(r, NetTotal, Format(a.net, AmountFormat));
    refreshTotals();
}

// Does nothing while takeLines is adding lines; takeLines calls it once when it has finished.
void frmPODetails::refreshTotals()
{
    if (!holdingTotals)
        po.RefreshLineTotals(QStringLiteral("Total: "));
}

// Runs take with redrawing and totals held back. Each added line ends in lineAmounts, so without
// this a requisition of 50 lines would add up the whole grid 50 times; now it is done once, at the
// end.
void frmPODetails::takeLines(const std::function<void()> &take)
{
    GridEntry *g = grid();
    // The earlier state is remembered instead of assuming that redrawing was on, so a caller that
    // had turned it off gets it back that way.
    const bool redraw = g->Redraw();
    const auto restore = [&] {
        holdingTotals = false;
        g->setRedraw(redraw);
    };
    g->setRedraw(false);
    holdingTotals = true;
    try {
        take();
    } catch (...) {
        // Without this an exception from a look-up would leave the grid frozen and its totals held
        // for as long as the form is open.
        restore();
        throw;
    }
    // Must come before refreshTotals, which does nothing while holdingTotals is set.
    restore();
    refreshTotals();
}

void frmPODetails::LookupRequest()
{
    switch (grid()->Col()) {
    case RIV: requisitionColumn(); break;
    case Code: itemSearch(); break;
    case Name: forOrderDialog(); break;
    case UOM: pickUnit(); break;
    case Cost: pickCost(); break;
    default: break;
    }
}

void frmPODetails::itemSearch()
{
    GridEntry *g = grid();
    const int r = g->Row();
    clsItem item;
    item.ActiveConnection = &modInventory::Conn();
    // The cell may hold a scanned barcode instead of an item code, so it is converted before the
    // look-up.
    const QString code = modInventory::BarcodeToItemID(g->Text());
    if (!picks::item(item, code, cboLocation->currentText(), locationId()))
        return;
    // A site that marks lines by requisition sequence may have the same item on several lines, so
    // the duplicate test applies only at the others.
    if (!site().marksOrderLinesBySequence && po.IsInOtherRow(item.ItemID, Code)) {
        g->setCol(Code);
        info(QStringLiteral("Item is already in the list."));
        g->SetEditing(false);  // the typed code goes with the line
        purchasing::PurchaseOrderEntry::ClearGridRow(r, g);
        g->setText(QString());
        return;
    }
    g->setText(item.ItemID);
    // A row filled here by its code is a line added on this screen, as one
    // started by "&Add Item" is: it counts in the totals and is saved.
    if (!isOrderLine(r))
        g->setTextMatrix(r, Marker, QStringLiteral("+"));
    // Called last because it ends by renewing the totals, and by then the row must already carry
    // the marker that makes it count.
    FillLineFromItem(item);
}

// Fills the row under the cursor, so callers must have set the grid's row first. With
// withPackingAndCost false the packing and cost already in the row stay: AddItem uses this to keep
// the requisition's figures.
void frmPODetails::FillLineFromItem(clsItem &item, bool withPackingAndCost)
{
    GridEntry *g = grid();
    const int r = g->Row();
    auto put = [&](int col, const QString &text) { g->setTextMatrix(r, col, text); };
    put(Code, item.ItemID);
    put(Name, item.ItemMaster().ItemName.trimmed() + QLatin1Char(' ') + item.ItemMaster().ItemDesc);
    if (withPackingAndCost)
        put(Packing, QString::number(item.ItemMaster().Packing));
    put(OnHand, CStr(item.OnHand));
    put(UOM, item.UOMDescription);
    put(UOMID, QString::number(item.UOM));
    // The item's own delivery time is used if it has one; 0 means none and gives the program-wide
    // value. An item with 2 shows 2.0000 whatever that value is.
    put(DeliveryTime, Format(item.POMonthsToDeliver != 0 ? item.POMonthsToDeliver : modInventory::POMonthsToDeliver, AmountFormat));
    // An item without a minimum stock leaves none of the previous item's.
    put(MinStock, item.MinimumStockLevel > 0 ? CStr(item.MinimumStockLevel) : QString());
    // The star is written only if the item has a minimum stock and its flag is set; otherwise the
    // cell is emptied, which clears the star of an item that stood here before. forOrderDialog
    // reads it back as a yes or no.
    put(MinOrAvg, item.MinimumStockLevel > 0 && item.MinimumOrAverageConsumption ? QStringLiteral("*") : QString());
    // Reads the item from the row's Code cell, so that cell has to be filled before this point.
    put(AvgCons, Format(po.LineAverageConsumption(g->TextMatrix(r, Code), locationId(), item.StartDate, item.EndDate,
                                                  QStringLiteral("WD")),
                        AmountFormat));
    if (withPackingAndCost)
        put(Cost, Format(item.ListCost, CostFormat));
    put(StartDate, item.StartDate);
    put(EndDate, item.EndDate);
    lineAmounts(r);
}

void frmPODetails::forOrderDialog()
{
    GridEntry *g = grid();
    const int r = g->Row();
    if (g->TextMatrix(r, Code).isEmpty()) {
        info(QStringLiteral("Please select a item first."));
        g->setCol(Code);
        return;
    }
    // Both hold true if the button was enabled before the dialog opened. Only then is it enabled
    // again at the end, so a button that was already off stays off.
    const bool processOff = cmdProcess->isEnabled(), closeOff = closeButton()->isEnabled();
    cmdProcess->setEnabled(false);
    closeButton()->setEnabled(false);
    auto *dialog = static_cast<frmGraphCons *>(inv::form(QStringLiteral("frmGraphCons")));
    // The dialog works on a copy of the free goods, taken row by row from columns 0 to 4 under
    // named keys. Rows without a description are left out, so a blank entry line is not sent.
    QVariantList free;
    for (int row = 1; row < geFree->Rows(); ++row) {
        if (geFree->TextMatrix(row, purchasing::freegoods::Description).isEmpty())
            continue;
        free.append(QVariantMap{{QStringLiteral("Code"), geFree->TextMatrix(row, 0)},
                                {QStringLiteral("Description"), geFree->TextMatrix(row, 1)},
                                {QStringLiteral("Quantity"), geFree->TextMatrix(row, 2)},
                                {QStringLiteral("UnitCost"), geFree->TextMatrix(row, 3)},
                                {QStringLiteral("TotalCost"), geFree->TextMatrix(row, 4)}});
    }
    const int answer = inv::openForm<frmGraphCons>(dialog, ShowAs::Modal, [&](frmGraphCons &d) {
        d.PORecordNumber = recordNumber();
        d.PONumber = txtPONumber->text();
        d.NoUpdate = !unserved();
        d.ItemCode = g->TextMatrix(r, Code);
        d.MinStock = Val(g->TextMatrix(r, MinStock));
        d.LocationID = locationId();
        d.Location = cboLocation->currentText();
        d.StartDate = g->TextMatrix(r, StartDate);
        d.EndDate = g->TextMatrix(r, EndDate);
        d.Free = CInt(Val(g->TextMatrix(r, Free)));
        d.MinStockOrAvg = g->TextMatrix(r, MinOrAvg) == QLatin1String("*");
        d.FreeGoods = free;
        // The answer is read from the dialog after it has closed, so a value left from an earlier
        // opening must be cleared, or it would be taken as an entry made this time.
        d.HaveEntry = false;
    });
    g->setTextMatrix(r, Free, Format(double(dialog->Free), QStringLiteral("#########")));
    if (dialog->HaveEntry) {
        g->SetEditing(false);
        g->setTextMatrix(r, Units, Format(dialog->ForOrder, QStringLiteral("############")));
        g->setTextMatrix(r, MinStock, Format(dialog->MinStock, QStringLiteral("############")));
        g->setTextMatrix(r, AvgCons, Format(dialog->AvgCons, QStringLiteral("############")));
        g->setTextMatrix(r, DeliveryTime, Format(dialog->DownTime, AmountFormat));
        g->setTextMatrix(r, StartDate, dialog->StartDate);
        g->setTextMatrix(r, EndDate, dialog->EndDate);
        g->setTextMatrix(r, MinOrAvg, dialog->MinStockOrAvg ? QStringLiteral("*") : QString());
    }
    // The free goods come back edited on Apply, whatever the line's figures;
    // only the save writes them.
    if (answer == QDialog::Accepted) {
        const QVariantList back = dialog->FreeGoods;
        // One heading row plus one per item, but at least two, because the grid keeps a line to
        // type in: no items give 2 rows, three items give 4.
        geFree->setRows(std::max<int>(2, 1 + int(back.size())));
        // Needed when the dialog returns no free goods: the loop below then writes nothing, and
        // row 1 would go on showing the item that was deleted.
        for (int col = 0; col < geFree->Cols(); ++col)
            geFree->setTextMatrix(1, col, QString());
        for (int i = 0; i < back.size(); ++i) {
            const QVariantMap m = back.at(i).toMap();
            geFree->setTextMatrix(i + 1, 0, m.value(QStringLiteral("Code")).toString());
            geFree->setTextMatrix(i + 1, 1, m.value(QStringLiteral("Description")).toString());
            geFree->setTextMatrix(i + 1, 2, CStr(Val(m.value(QStringLiteral("Quantity")))));
            geFree->setTextMatrix(i + 1, 3, Format(Val(m.value(QStringLiteral("UnitCost"))), AmountFormat));
            geFree->setTextMatrix(i + 1, 4, Format(Val(m.value(QStringLiteral("TotalCost"))), AmountFormat));
        }
        po.RefreshFreeTotal();
    }
    if (processOff)
        cmdProcess->setEnabled(unserved());
    if (closeOff)
        closeButton()->setEnabled(true);
    // The units may have changed in the dialog, so the pieces, total and net of the line are
    // worked out again.
    lineAmounts(r);
}

void frmPODetails::pickUnit()
{
    GridEntry *g = grid();
    clsUnitOfMeasure unit;
    unit.ActiveConnection = &modInventory::Conn();
    if (!picks::unit(unit, QString()))
        return;
    g->setText(unit.Description);
    // The unit's id and its description are written together, so that the line does not show one
    // unit while holding the id of another.
    g->setTextMatrix(g->Row(), UOMID, QString::number(unit.Code));
    g->setTextMatrix(g->Row(), UOM, unit.Description);
    g->setCol(UOM);
}

void frmPODetails::pickCost()
{
    GridEntry *g = grid();
    const int r = g->Row();
    if (g->TextMatrix(r, Code).isEmpty()) {
        info(QStringLiteral("You have not entered the item code."), QString());
        g->setCol(Cost);
        return;
    }
    auto *costs = static_cast<frmCost *>(inv::form(QStringLiteral("frmCost")));
    inv::openForm<frmCost>(costs, ShowAs::Modal, [&](frmCost &c) {
        c.Description = g->TextMatrix(r, Name);
        c.ItemID = g->TextMatrix(r, Code);
    });
    // A cost of zero or less means that none was picked, and the line keeps the cost it had.
    if (costs->ListCost <= 0)
        return;
    g->setTextMatrix(r, Cost, Format(costs->ListCost, AmountFormat));
    // The current cell's text is set as well as the stored value, so that both hold the cost in
    // the same format.
    g->setText(g->TextMatrix(r, Cost));
    lineAmounts(r);
}

// ---- Requisition lines ---------------------------------------------------

void frmPODetails::handLinesToPicker(bool fromAddItem)
{
    GridEntry *g = grid();
    // One shared collection serves both directions: the order's present lines go in before the
    // list opens, and the lines to take are read from it afterwards. It is emptied first so that
    // nothing from an earlier use is mixed in.
    requisitions::clsForOrderCollection &lines = requisitions::RIVLinesForPO();
    lines.RemoveAll();
    const QDateTime now = QDateTime::currentDateTime();
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, Code).isEmpty())
            continue;
        // Each line passes its item, units and requisition links. The ledger code and packing are
        // given only when coming from AddItem; the requisition column sends an empty code and 0.
        lines.Add(QString(), QString(), fromAddItem ? g->TextMatrix(r, GLCode) : QString(), g->TextMatrix(r, Code), now, now,
                  fromAddItem ? Val(g->TextMatrix(r, Packing)) : 0, 0, 0, 0, 0, 0, Val(g->TextMatrix(r, Units)), 0, 0,
                  QString(), CLng(Val(g->TextMatrix(r, RIVRecord))), g->TextMatrix(r, OrigItemID), QString(), 0, 0);
    }
}

void frmPODetails::AddItem()
{
    GridEntry *g = grid();
    // The list is opened with the server's date further down, so it is read afresh in case the
    // form has stayed open past midnight.
    modInventory::RefreshServerDate();
    if (ManualPO) {
        // A new row is added only if the last one has a code, so pressing the button twice does
        // not pile up blank lines.
        if (!g->TextMatrix(g->Rows() - 1, Code).isEmpty())
            g->setRows(g->Rows() + 1);
        g->setTextMatrix(g->Rows() - 1, Marker, QStringLiteral("+"));
        g->setCol(Code);
        g->setRow(g->Rows() - 1);
        g->setFocus();
        return;
    }
    // A regular order lists the requisitions of one supplier and so needs it first; an emergency
    // purchase may open the list without one.
    if (!po.isEP && (txtSupplierCode->text().isEmpty() || lblSupplierName->text().isEmpty())) {
        info(QStringLiteral("You need to select a supplier first."));
        txtSupplierCode->setFocus();
        return;
    }
    handLinesToPicker(true);
    auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
    inv::openForm<frmListRIV>(picker, ShowAs::Modal, [&](frmListRIV &p) {
        p.EP = po.isEP;
        p.Title = lblSupplierName->text();
        p.PRDate = modInventory::ServerDate.date();
        p.LocationID = locationId();
        p.SupplierID = txtSupplierCode->text();
    });
    if (!picker->TheresEntry) {
        if (unserved())
            cmdProcess->setEnabled(po.TheresAdditional());
        return;
    }
    // Once requisition lines are on the order its supplier search is closed, because they were
    // listed for that supplier. An emergency purchase may still search.
    cmdSearch->setEnabled(po.isEP);
    const bool bySequence = site().marksOrderLinesBySequence;
    takeLines([&] {
        for (const auto &entry : requisitions::RIVLinesForPO()) {
            const requisitions::ForOrder &l = *entry.line;
            // 0 means that no row matches, which works because lines start at row 1; the loop ends
            // at the first match.
            int same = 0;
            for (int r = 1; r < g->Rows() && !same; ++r)
                if (g->TextMatrix(r, Code) == l.ItemID && (!bySequence || Val(g->TextMatrix(r, RIVSequence)) == l.SequenceNumber))
                    same = r;
            if (same) {
                // A line already on the order is updated and not added a second time: it takes the
                // new packing and units and keeps the cost it had. At a site that marks lines by
                // sequence, the same item under another sequence number is a different line.
                g->setTextMatrix(same, Packing, CStr(l.Packing));
                g->setTextMatrix(same, Units, Format(l.ForOrderQuantity, QStringLiteral("#####.00")));
                lineAmounts(same);
                continue;
            }
            // The last row is reused as long as it has no name, so the blank line of a fresh grid
            // takes the first requisition line.
            if (!g->TextMatrix(g->Rows() - 1, Name).isEmpty())
                g->setRows(g->Rows() + 1);
            const int r = g->Rows() - 1;
            g->setRow(r);
            auto put = [&](int col, const QString &text) { g->setTextMatrix(r, col, text); };
            put(Marker, QStringLiteral("+"));
            put(RIV, picker->RIVNumber);
            put(RIVRecord, QString::number(picker->RecordNumber));
            put(OrigItemID, l.OrigItemID);
            put(Code, l.ItemID);
            put(Units, CStr(l.ForOrderQuantity));
            put(Packing, CStr(l.Packing));
            // In the cost cells' one format, as a typed line's.
            put(Cost, Format(Val(l.UnitCost), CostFormat));
            put(RIVSequence, CStr(l.SequenceNumber));
            clsItem item;
            item.ActiveConnection = &modInventory::Conn();
            // If the item cannot be looked up the row keeps the requisition's figures but gets no
            // name, and itemsLookedUp holds back the save until the code is looked up or the line
            // deleted.
            if (!picks::item(item, l.ItemID, cboLocation->currentText(), locationId()))
                continue;
            if (po.IsInOtherRow(item.ItemID, Code) && po.IsInOtherRow(CStr(l.SequenceNumber), RIVSequence)) {
                g->setCol(Code);
                info(QStringLiteral("Item is already in the list."));
                purchasing::PurchaseOrderEntry::ClearGridRow(r, g);
                g->setText(QString());
                continue;
            }
            // A line the requisition gives no cost (a brand it did not
            // price) is ordered at the item's own, as a typed line is.
            if (Val(l.UnitCost) <= 0)
                put(Cost, Format(item.ListCost, CostFormat));
            // Passing false keeps the packing and cost just written from the requisition from
            // being replaced by the item's own.
            FillLineFromItem(item, false);
            g->setCol(Units);
        }
    });
    // Drops a blank row left at the end, for instance by a refused duplicate, but keeps at least
    // the heading and one line.
    if (g->Rows() > 2 && g->TextMatrix(g->Rows() - 1, Code).isEmpty())
        g->setRows(g->Rows() - 1);
    // An order made from a requisition carries its number on its header.
    showRequisition(picker->RIVNumber);
    cmdProcess->setEnabled(true);
    // The lines were listed for the chosen type of order, so the type can no longer be changed.
    cboPOType->setEnabled(false);
}

void frmPODetails::requisitionColumn()
{
    GridEntry *g = grid();
    // The present lines go along so that the list can take them into account. It is opened with
    // only the location set here, neither supplier nor type.
    handLinesToPicker(false);
    auto *picker = static_cast<frmListRIV *>(inv::form(QStringLiteral("frmListRIV")));
    inv::openForm<frmListRIV>(picker, ShowAs::Modal, [&](frmListRIV &p) { p.LocationID = locationId(); });
    if (!picker->TheresEntry)
        return;
    takeLines([&] {
        for (const auto &entry : requisitions::RIVLinesForPO()) {
            const requisitions::ForOrder &l = *entry.line;
            if (!g->TextMatrix(g->Rows() - 1, Code).isEmpty())
                g->setRows(g->Rows() + 1);
            const int r = g->Rows() - 1;
            g->setRow(r);
            auto put = [&](int col, const QString &text) { g->setTextMatrix(r, col, text); };
            put(Marker, QStringLiteral("+"));
            put(RIV, picker->RIVNumber);
            g->setText(picker->RIVNumber);
            // Code and Units have to be written after setText, which acts on the cell under the
            // cursor: from the second line on, the cursor may still stand in one of these columns,
            // and the requisition number would overwrite its value.
            put(Code, l.ItemID);
            put(Units, CStr(l.ForOrderQuantity));
            // The requisition links, so the ordered line is no longer offered.
            put(RIVRecord, QString::number(picker->RecordNumber));
            put(OrigItemID, l.OrigItemID);
            put(RIVSequence, CStr(l.SequenceNumber));
            clsItem item;
            item.ActiveConnection = &modInventory::Conn();
            if (picks::item(item, l.ItemID, cboLocation->currentText(), locationId())) {
                if (po.IsInOtherRow(item.ItemID, Code) && po.IsInOtherRow(CStr(l.SequenceNumber), RIVSequence)) {
                    g->setCol(Code);
                    info(QStringLiteral("Item is already in the list."));
                    purchasing::PurchaseOrderEntry::ClearGridRow(r, g);
                    g->setText(QString());
                } else {
                    FillLineFromItem(item);
                    g->setCol(Units);
                }
            }
            g->setRows(g->Rows() + 1);
            g->setRow(g->Rows() - 1);
        }
    });
    // Each pass leaves a blank row after its line for the next one to use; the row left by the
    // last pass is removed here.
    g->setRows(g->Rows() - 1);
    g->setRow(1);
    showRequisition(picker->RIVNumber);
}

// The header names the requisition a line came from, and its requisitioner.
void frmPODetails::showRequisition(const QString &rivNumber)
{
    txtRIV->setText(rivNumber);
    const Rows user = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_GetRIVUser"), {rivNumber});
    // If the requisition has no user on record, its number is still shown and the requisitioner
    // stays as it was.
    if (!user.isEmpty()) {
        txtReq->setText(user.first().text(QStringLiteral("UserID")));
        lblReq->setText(user.first().text(QStringLiteral("RIv User")));
    }
}

// ---- Grid events ---------------------------------------------------------

void frmPODetails::GridAfterEdit()
{
    GridEntry *g = grid();
    const int col = g->Col();
    // These are the cells lineAmounts calculates from; an edit in another column only needs the
    // totals renewed.
    if (col == Units || col == Cost || col == Discount || col == AddDiscount || col == Packing) {
        lineAmounts(g->Row());
        if (col != Units)
            cmdProcess->setEnabled(true);
    }
    refreshTotals();
}

void frmPODetails::GridKeyPress(int &keyAscii)
{
    // Only Enter in the code column acts; typing writes no amount.
    if (keyAscii == 13 && grid()->Col() == Code)
        itemSearch();
}

void frmPODetails::GridKeyAction(int &keyCode, int)
{
    if (keyCode == 32)
        GridClick();
    else if (grid()->Col() == Discount || grid()->Col() == AddDiscount)
        lineAmounts(grid()->Row());
    AddItem();
}

void frmPODetails::GridClick()
{
    // Ticking lines is for new orders only; on a saved order a click does nothing here.
    if (recordNumber() != 0)
        return;
    GridEntry *g = grid();
    const int r = g->Row();
    if (g->Col() != Marker || r < 1 || g->TextMatrix(r, Marker) == QLatin1String("+") || g->TextMatrix(r, Code).isEmpty())
        return;
    // Each click turns the mark over. The star in Mark is what isOrderLine reads; the picture in
    // Marker only shows it, so the two have to change together. Lines with "+" belong to the order
    // already and cannot be ticked off.
    const bool mark = g->TextMatrix(r, Mark).isEmpty();
    g->setTextMatrix(r, Mark, mark ? QStringLiteral("*") : QString());
    g->setCellPicture(r, Marker, mark ? GridEntry::tickedBoxPicture() : GridEntry::boxPicture());
    refreshTotals();
}

void frmPODetails::GridDblClick()
{
    GridEntry *g = grid();
    const int r = g->Row();
    if (g->Col() != Packing || r < 1)
        return;
    auto *dialog = static_cast<frmChangePacking *>(inv::form(QStringLiteral("frmChangePacking")));
    inv::openForm<frmChangePacking>(dialog, ShowAs::Modal, [&](frmChangePacking &d) {
        d.Packing = g->TextMatrix(r, Packing);
        d.Quantity = g->TextMatrix(r, Units);
        d.UnitCost = g->TextMatrix(r, Cost);
    });
    if (dialog->isCanceled)
        return;
    // Packing, units and cost come back as a set worked out together, so they are written together
    // before the amounts are calculated; a cancelled dialog leaves all three alone.
    g->setTextMatrix(r, Packing, dialog->Packing);
    g->setTextMatrix(r, Units, dialog->Quantity);
    g->setTextMatrix(r, Cost, Format(Val(dialog->UnitCost), CostFormat));
    lineAmounts(r);
}

void frmPODetails::GridEnterCell()
{
    GridEntry *g = grid();
    const int r = g->Row();
    // Remembers the column the user entered, because the code below may move the cursor to another
    // one.
    enteredCol = g->Col();
    if (isOrderLine(r) && editable()) {
        g->ColButtonStyle(Units, GridEntry::TypedEntry);
        g->ColLocked(Units, false);
    }
    cmdDelete->setEnabled(unserved());
    // A line without units has nothing to price or to give free goods on yet, so the cursor is
    // sent to the ForOrder column instead.
    if ((g->Col() == Free || g->Col() == Cost) && Val(g->TextMatrix(r, Units)) == 0)
        g->setCol(ForOrder);
    if (!g->TextMatrix(r, RIV).isEmpty())
        showRequisition(g->TextMatrix(r, RIV));
    refreshTotals();
    if (ManualPO && enteredCol == Units)
        g->setCol(Units);
}

void frmPODetails::GridStep(bool up)
{
    // Stepping a quantity needs an item on the line. Without one the user is told, and the cursor
    // goes to the requisition column on a step up or the code column on a step down.
    GridEntry *g = grid();
    if (g->Col() != Units || !g->TextMatrix(g->Row(), Code).isEmpty())
        return;
    info(QStringLiteral("Please select an item first."));
    g->setText(QString());
    g->setCol(up ? RIV : Code);
}

// ---- Buttons under the grid ----------------------------------------------

void frmPODetails::Prorate()
{
    GridEntry *g = grid();
    if (!askYes(QStringLiteral("Are you sure you want to continue?"), QString()))
        return;
    const QString typed = txtAddDiscount->text().trimmed();
    const double discount = Val(typed);
    // The order lines are gathered first, because each share depends on the units of all of them
    // together.
    QList<int> lines;
    double units = 0;
    for (int r = 1; r < g->Rows(); ++r)
        if (isOrderLine(r)) {
            lines << r;
            units += Val(g->TextMatrix(r, Units));
        }
    // Also guards the division below: with no order lines, or lines without units, the sum is 0.
    if (typed.isEmpty() || discount == 0 || units <= 0) {
        MsgBox(QStringLiteral("Invalid Entry.."));
        return;
    }
    // Each line's share is set, not subtracted again; the last line takes
    // what rounding left, so the shares add up to the discount.
    double given = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int r = lines[i];
        // Shares follow the units, rounded to four decimals. A discount of 10 over three lines of
        // 1 unit gives 3.3333, 3.3333 and, as the rest, 3.3334, which adds up to exactly 10.
        const double share = i + 1 < lines.size() ? round4(Val(g->TextMatrix(r, Units)) * discount / units) : round4(discount - given);
        given += share;
        g->setTextMatrix(r, AddDiscount, Format(share, QStringLiteral("######.####")));
        lineAmounts(r);
    }
}

void frmPODetails::DeleteItem()
{
    GridEntry *g = grid();
    // The only line is not removed, since the grid must keep one to type in. The grid is set up
    // afresh instead, and ManualRule puts back the lock on the code column.
    if (g->Rows() == 2) {
        InitializeGrid();
        ManualRule();
    } else if (g->TextMatrix(g->Row(), Code).isEmpty()) {
        // A row without a code holds no item, so it goes without a question; a cell still being
        // edited is closed before its row disappears.
        g->SetEditing(false);
        g->RemoveRow(g->Row());
    } else {
        // The position is kept from before the question, so that the right row is removed on Yes
        // and the cursor returns to its cell on No.
        const int row = g->Row(), col = g->Col();
        if (MsgBox(QStringLiteral("Are you sure to remove this row?"), QMessageBox::Yes | QMessageBox::No,
                   QMessageBox::Question) == QMessageBox::Yes) {
            g->SetEditing(false);
            g->RemoveRow(row);
            cmdProcess->setEnabled(unserved());
        } else {
            g->setRow(row);
            g->setCol(col);
        }
    }
    refreshTotals();
    g->setFocus();
}

void frmPODetails::ChangeSupplier()
{
    Form *dialog = inv::form(QStringLiteral("frmBuildProductSupplierOnly"));
    inv::openForm<Form>(dialog, ShowAs::Modal, [](Form &f) {
        // The dialog is known here only as a Form, so its inputs are set as properties by name; a
        // misspelled name would not be caught by the compiler. They are set in the callback, as
        // for the other dialogs opened from this screen.
        f.setProperty("ActiveConnection", QVariant::fromValue(&modInventory::Conn()));
        f.setProperty("SupplierOnly", true);
    });
}

INV_REGISTER_FORM(frmPODetails);
