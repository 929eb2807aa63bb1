/*
 * Converts stock of one item into its paired receiving item at a single location, such as a box
 * into pieces. Checking the source code fills the source boxes and takes the receiving item from
 * that record's TransCode, then runs the target check, which fills the second group. Both checks
 * also leave an average cost in a member, which no box shows. The quantity, the two packings and
 * the chosen direction give the received amount, kept as text in its box. Saving reads that text
 * back, insists on whole numbers and hands everything to stock::convertItem.
 */
#include "stock/frmTransferItem.h"

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "platform/forms/designstate.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/namedcontrols.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "stock/adjustment.h"
#include "stock/frmAdjustCount.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

using namespace inv;

namespace {

void message(const QString &text)
{
    MsgBox(text, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
}

// A box's number read strictly: "1,234" or "1e400" counts as no number
// (0), never as the 1 before the comma nor as an overflow raised while the
// user types.
double boxNumber(const QLineEdit *box) { return StrictNumber(box->text()).value_or(0); }

}  // namespace

frmTransferItem::frmTransferItem() : built(new DesignState)
{
    setObjectName(QStringLiteral("frmTransferItem"));
    setWindowTitle(QStringLiteral("Item to Item Withdrawal"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setEscapeCloses(false);

    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    txtTransDate = stockentry::transactionDateBox(this);
    txtDocNum = namedBox("txtDocNum", false, 10);
    txtProdCode = namedBox("txtProdCode", false, 20);
    txtProdName = namedBox("txtProdName", true);
    txtProdDesc = namedBox("txtProdDesc", true);
    txtOnHand = namedBox("txtOnHand", true);
    txtPacking = namedBox("txtPacking", true);
    txtQuantity = namedBox("txtQuantity");
    txtItemID = namedBox("txtItemID", true);
    txtItemName = namedBox("txtItemName", true);
    txtOnhand2 = namedBox("txtOnhand2", true);
    txtPacking2 = namedBox("txtPacking2");
    txtReceive = namedBox("txtReceive", true);

    auto *main = new QVBoxLayout(this);
    auto *source = new QGridLayout;
    int row = 0;
    // Captures row by reference and advances it after placing the field, so consecutive calls
    // stack downwards and caption and field share a row.
    auto add = [&](QGridLayout *grid, const QString &label, bool red, QWidget *field) {
        grid->addWidget(stockentry::caption(label, red, this), row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(source, QStringLiteral("Location"), true, cboLocation);
    add(source, QStringLiteral("Transaction Date"), true, txtTransDate);
    add(source, QStringLiteral("Document No."), true, txtDocNum);
    add(source, QStringLiteral("Product Code"), true, txtProdCode);
    add(source, QStringLiteral("Product Name"), false, txtProdName);
    add(source, QStringLiteral("Description"), false, txtProdDesc);
    add(source, QStringLiteral("On Hand"), false, txtOnHand);
    add(source, QStringLiteral("Packing"), false, txtPacking);
    add(source, QStringLiteral("Qty to Transfer"), true, txtQuantity);
    main->addLayout(source);

    auto *target = new QGroupBox(QStringLiteral("Transfered to"), this);
    target->setObjectName(QStringLiteral("fraTarget"));
    auto *targetGrid = new QGridLayout(target);
    // The lambda's counter is shared by both grids. Without this reset the target group would
    // start at row 9, after the nine source rows.
    row = 0;
    add(targetGrid, QStringLiteral("Product Code"), true, txtItemID);
    add(targetGrid, QStringLiteral("Product Name"), false, txtItemName);
    add(targetGrid, QStringLiteral("On Hand"), false, txtOnhand2);
    add(targetGrid, QStringLiteral("Packing"), true, txtPacking2);
    add(targetGrid, QStringLiteral("Receive"), false, txtReceive);

    auto *direction = new QGroupBox(QStringLiteral("Conversion Type"), this);
    direction->setObjectName(QStringLiteral("fraConversion"));
    auto *directionRows = new QVBoxLayout(direction);
    optPcs2Bulk = new QRadioButton(QStringLiteral("Individual -> Bulk"), direction);
    optPcs2Bulk->setObjectName(QStringLiteral("optPcs2Bulk"));
    optBulk2Pcs = new QRadioButton(QStringLiteral("Bulk -> Individual"), direction);
    optBulk2Pcs->setObjectName(QStringLiteral("optBulk2Pcs"));
    // Set before the toggled signals are connected further down, so choosing the default does not
    // run directionChosen while the form is still being built.
    optPcs2Bulk->setChecked(true);
    directionRows->addWidget(optPcs2Bulk);
    directionRows->addWidget(optBulk2Pcs);
    directionRows->addStretch();

    static const char *const captions[] = {"&Save", "E&xit", "&Ignore"};
    auto *buttons = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        cmdOption[i] = namedButton(qPrintable(QStringLiteral("cmdOption_%1").arg(i)), QString::fromLatin1(captions[i]));
        buttons->addWidget(cmdOption[i]);
        // The index is captured by value because i changes with the loop; option() relies on the
        // order of captions: 0 saves, 1 closes, 2 clears.
        connect(cmdOption[i], &QPushButton::clicked, this, [this, i] { option(i); });
    }
    buttons->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addWidget(target, 1);
    middle->addWidget(direction);
    middle->addLayout(buttons);
    main->addLayout(middle);
    auto *help = new QLabel(QStringLiteral("Example:\nINDIVIDUAL -> BULK = 1 VIAL of Ampicin to be converted into per CC or 1 "
                                           "ROLL of cotton to be converted into BALLS."),
                            this);
    help->setWordWrap(true);
    main->addWidget(help);
    main->addWidget(new QLabel(QStringLiteral("BULK -> INDIVIDUAL = 1 BOX (100 Tablets) of Biogesic to be converted into per PIECE"), this));
    setFixedSize(twips(7185) + 200, twips(6255) + 40);  // room for the target's name and description

    new KeyRules(this);
    checks = new FieldChecks(this);
    checks->add(cboLocation, [this] { return stockentry::checkLocation(cboLocation); });
    checks->add(txtProdCode, [this] { return checkSource(); });
    checks->add(txtItemID, [this] { return checkTarget(); });
    // Exit and Ignore are exempted so that a half-typed code does not stand in the way of leaving
    // or clearing. Save is not, since it depends on the checked values.
    checks->exempt(cmdOption[1]);
    checks->exempt(cmdOption[2]);
    // textChanged also fires when code sets a different text, so a new receiving packing filled in
    // by checkTarget recomputes the received amount just as typing does.
    for (QLineEdit *box : {txtQuantity, txtPacking2})
        connect(box, &QLineEdit::textChanged, this, &frmTransferItem::quantityChanged);
    for (QRadioButton *o : {optPcs2Bulk, optBulk2Pcs})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // Switching direction toggles both buttons, one off and one on; reacting to the one
            // going on computes once per switch.
            if (on)
                directionChosen();
        });
    // Must stay last, when the controls exist and have their starting values, because Load returns
    // to this state on opening.
    built->take(this);
}

frmTransferItem::~frmTransferItem() { delete built; }

void frmTransferItem::Load()
{
    // Restoring comes first; done later, it could undo the date, locations and zeros set below.
    built->restore();
    FieldChecks::Suspend filling(*checks);
    stockentry::startTransactionDate(txtTransDate);
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    // The costs live in members rather than boxes, so emptying the boxes would leave the previous
    // item's costs behind.
    sourceCost = targetCost = 0;
    for (QLineEdit *box : {txtProdCode, txtProdName, txtProdDesc})
        box->clear();
    txtOnHand->setText(QStringLiteral("0"));
    txtProdCode->setFocus();
}

// Bulk to individual multiplies by the source packing: 2 boxes of 100 give 200. Individual to bulk
// divides by the source packing and multiplies by the target's: 50 pieces with packings 100 and 2
// give 50 / 100 * 2 = 1. A source packing of zero or an unreadable one returns 0, which also
// avoids the division by zero.
double frmTransferItem::received() const
{
    const double q = boxNumber(txtQuantity), p1 = boxNumber(txtPacking), p2 = boxNumber(txtPacking2);
    if (p1 == 0)
        return 0;
    return optBulk2Pcs->isChecked() ? p1 * q : q / p1 * p2;
}

void frmTransferItem::quantityChanged()
{
    // A blank, zero or negative quantity or source packing shows 0, which save() then declines to
    // store.
    const bool computes = boxNumber(txtQuantity) > 0 && boxNumber(txtPacking) > 0;
    txtReceive->setText(CStr(computes ? received() : 0));
}

void frmTransferItem::directionChosen()
{
    // Q rounded half to even: 0.4 and 0.5 leave R as it was.
    if (!txtProdCode->text().isEmpty() && std::nearbyint(boxNumber(txtQuantity)) != 0)
        txtReceive->setText(CStr(received()));
}

// Returning true lets the focus leave the box. An empty code passes and drops the receiving item
// with both costs; a code that is not found, or a lookup that throws AppError, returns false.
bool frmTransferItem::checkSource()
{
    const QString typed = txtProdCode->text().trimmed();
    if (typed.isEmpty() && !modInventory::SearchClicked) {
        for (QLineEdit *box : {txtProdName, txtItemID, txtItemName, txtOnhand2})
            box->clear();
        sourceCost = targetCost = 0;
        return true;
    }
    bool found = false;
    try {
        // After a search click the typed text is ignored and an empty search goes to picks::item;
        // otherwise the text may be a barcode and is translated first. This sits inside the try so
        // a failure there counts as not found.
        const QString search = modInventory::SearchClicked ? QString() : modInventory::BarcodeToItemID(typed);
        clsItem item;
        item.ActiveConnection = &modInventory::Conn();
        found = picks::item(item, search, cboLocation->currentText(), tag(cboLocation));
        if (found) {
            // The suspension ends with this block, before checkTarget is called below.
            FieldChecks::Suspend filling(*checks);
            clsItemMaster &master = item.ItemMaster();
            txtProdCode->setText(item.ItemID);
            txtProdName->setText(master.ItemName);
            txtProdDesc->setText(master.ItemDesc);
            txtOnHand->setText(CStr(item.OnHand));
            txtPacking->setText(CStr(master.Packing));
            sourceCost = item.AverageCost;
            txtItemID->setText(item.TransCode);
        }
    } catch (const AppError &) {
        found = false;  // the focus stays, without a message
    }
    // Reset whether or not an item was found, and before checkTarget runs, so one search click
    // serves a single lookup.
    modInventory::SearchClicked = false;
    if (!found)
        return false;
    // A source without a receiving item still passes, after a message; save() stops later because
    // the receiving code is empty.
    if (txtItemID->text().isEmpty())
        message(stock::NoReceivingItem);
    else
        checkTarget();
    return true;
}

// Runs from checkSource and also when the focus leaves the receiving code. An empty code passes
// here, since save() refuses it.
bool frmTransferItem::checkTarget()
{
    if (txtItemID->text().trimmed().isEmpty() && !modInventory::SearchClicked) {
        txtItemName->clear();
        return true;
    }
    bool found = false;
    try {
        clsItem item;
        item.ActiveConnection = &modInventory::Conn();
        found = picks::item(item, txtItemID->text(), cboLocation->currentText(), tag(cboLocation));
        if (found) {
            FieldChecks::Suspend filling(*checks);
            clsItemMaster &master = item.ItemMaster();
            txtItemID->setText(item.ItemID);
            txtItemName->setText(master.ItemName + QLatin1Char('(') + master.ItemDesc + QLatin1Char(')'));
            txtItemName->setCursorPosition(0);  // a name longer than the box shows its start
            txtOnhand2->setText(CStr(item.OnHand));
            txtPacking2->setText(CStr(master.Packing));
            targetCost = item.AverageCost;
        }
    } catch (const AppError &) {
        found = false;
    }
    modInventory::SearchClicked = false;
    return found;
}

// Location, date and direction are left alone, so a run of conversions at one place need not
// choose them again.
void frmTransferItem::clearEntry()
{
    FieldChecks::Suspend clearing(*checks);
    for (QLineEdit *box : {txtDocNum, txtItemID, txtItemName, txtProdCode, txtProdDesc, txtProdName, txtOnHand, txtOnhand2,
                           txtPacking, txtPacking2, txtQuantity, txtReceive})
        box->clear();
    sourceCost = targetCost = 0;
}

void frmTransferItem::option(int index)
{
    switch (index) {
    case 0:
        save();
        break;
    case 1:
        close();
        break;
    case 2:
        clearEntry();
        break;
    }
}

void frmTransferItem::save()
{
    // Settles the field still being edited before any box is read, because its check can replace
    // the codes, packings and costs used below.
    if (!FieldChecks::settleFocusedField())
        return;
    const double r = boxNumber(txtReceive), q = boxNumber(txtQuantity);
    // Nothing to receive or no receiving item ends the save without a message.
    if (r <= 0 || txtItemID->text().isEmpty())
        return;
    // 5 pieces with packings 10 and 1 would give 0.5 of a bulk unit, which is refused.
    if (r != std::round(r))
        return message(stock::ReceivedNotWhole);
    // Needed besides the check above: half a box of 100 receives a whole 50 yet would withdraw
    // 0.5.
    if (q != std::round(q))
        return message(stock::QuantityNotWhole);
    try {
        stock::convertItem(modInventory::Conn(),
                           {txtProdCode->text(), txtItemID->text(), tag(cboLocation), txtDocNum->text(),
                            modInventory::CurrentUser->EmployeeCode, txtTransDate->dateTime(), q, r, sourceCost, targetCost});
    } catch (const AppError &e) {
        // The boxes keep their contents after a failure, so the user can correct the entry and
        // save again.
        MsgBox(QStringLiteral("Data Not Saved... ; ") + e.description());
        return;
    }
    message(QStringLiteral("Data was saved...  "));
    // Reached only when convertItem did not throw; emptying the boxes also keeps a second click on
    // Save from storing the same conversion twice.
    clearEntry();
    txtProdCode->setFocus();
}

INV_REGISTER_FORM(frmTransferItem);
