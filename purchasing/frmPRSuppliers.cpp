/*
 * Lets the user pick a supplier with requisition lines to order and returns the choice through
 * public fields. The caller sets LocationID and EP before opening; Load then puts the month picker
 * at the current time and calls LoadList, which runs again when the picker changes. LoadList keeps
 * in `listed` whether rows came, and choose relies on it before reading the grid. After closing,
 * TheresEntry tells the caller whether the supplier fields belong to this opening.
 */
#include "purchasing/frmPRSuppliers.h"

#include "app/modInventory.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "purchasing/orderlists.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmPRSuppliers);

namespace {
constexpr int SuppliersGridWidth = 8400;  // twips: the count column holds its heading
}  // namespace

frmPRSuppliers::frmPRSuppliers(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("PR Suppliers"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setEscapeCloses(false);

    auto *listFrame = new QGroupBox(QStringLiteral("Supplier List"), this);
    flexMSHRIV = new inv::ListGrid(listFrame);
    flexMSHRIV->setObjectName(QStringLiteral("flexMSHRIV"));
    flexMSHRIV->setFixedSize(inv::twips(SuppliersGridWidth), inv::twips(3600));
    flexMSHRIV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An empty list says why, so a new site knows what to do first.
    lblEmpty = new QLabel(listFrame);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setWordWrap(true);
    lblEmpty->hide();
    auto *listLayout = new QVBoxLayout(listFrame);
    listLayout->addWidget(flexMSHRIV);
    listLayout->addWidget(lblEmpty);

    auto *monthFrame = new QGroupBox(QStringLiteral("RIV Month"), this);
    dp = new QDateTimeEdit(monthFrame);
    dp->setObjectName(QStringLiteral("dp"));
    dp->setDisplayFormat(QStringLiteral("MM/yyyy"));
    dp->setCalendarPopup(true);
    (new QVBoxLayout(monthFrame))->addWidget(dp);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *side = new QVBoxLayout;
    side->addWidget(monthFrame);
    side->addStretch(1);
    for (QPushButton *b : {cmdOK, cmdClose}) {
        b->setAutoDefault(false);  // Enter is taken by the key rules below
        b->setMinimumWidth(90);
        side->addWidget(b);
    }
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(listFrame);
    layout->addLayout(side);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Changes before the form has loaded are ignored, since Load draws the first list itself.
    connect(dp, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (isLoaded())
            LoadList();
    });
    connect(cmdOK, &QPushButton::clicked, this, &frmPRSuppliers::choose);
    connect(flexMSHRIV, &QAbstractItemView::doubleClicked, this, &frmPRSuppliers::choose);
    connect(cmdClose, &QPushButton::clicked, this, &frmPRSuppliers::reject);
    // The grid lets go of its rows when the form unloads. The result does not depend on them, as
    // choose has copied the texts into the fields before it accepts.
    connect(this, &inv::Form::unloaded, this, [this] { flexMSHRIV->bind({}); });

    // Enter in the list chooses its row, as "&OK" does; from the month it
    // moves on, and on a button it presses it.
    auto *rules = new inv::KeyRules(this, inv::KeyRules::EnterMovesOn);
    rules->exempt(flexMSHRIV);
    rules->pressOnEnter(flexMSHRIV, cmdOK);
}

void frmPRSuppliers::Load()
{
    const QDateTime now = QDateTime::currentDateTime();
    {
        const QSignalBlocker quiet(dp);  // one list below, not two
        // The maximum goes first because a date edit clamps its value to its range: on a later
        // load, the new time would otherwise be cut back to the earlier maximum.
        dp->setMaximumDateTime(now);
        dp->setDateTime(now);
    }
    LoadList();
    // The supplier fields are not cleared here and may still hold an earlier choice, so this flag
    // decides whether they count.
    TheresEntry = false;
}

void frmPRSuppliers::showEvent(QShowEvent *event)
{
    inv::Form::showEvent(event);
    // Half the form's size is taken off the screen's centre. On a 1920 by 1040 area at the origin,
    // a form of 600 by 400 goes to (959 - 299, 519 - 199), which is (660, 320).
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

// Errors are kept in `failure` rather than shown at once, so the grid is rebuilt in full whether
// the query worked, failed or found nothing.
void frmPRSuppliers::LoadList()
{
    inv::Rows rows;
    QString failure;
    try {
        const QString procedure = EP ? QStringLiteral("sp_Inv_List_RIV_Suppliers_EP") : QStringLiteral("sp_Inv_List_RIV_Suppliers");
        // The day in the picker does not matter: the procedure widens the date to its whole month.
        rows = inv::callProcedure(modInventory::Conn(), procedure, {dp->date(), LocationID});
    } catch (const inv::AppError &e) {
        failure = e.description();
    }
    flexMSHRIV->setUpdatesEnabled(false);
    flexMSHRIV->bind({});
    flexMSHRIV->setFixedRows(1);
    // Two rows and three columns: the heading and one empty row, which is what remains when
    // nothing is bound below.
    flexMSHRIV->setShape(2, 3);
    flexMSHRIV->setFormatString(QStringLiteral("<Code|<Supplier|<# of Items"));
    listed = !rows.isEmpty();
    if (listed)
        flexMSHRIV->bind(rows);
    QString why;
    // The reason is looked up only after a query that worked and found nothing. After a failed
    // one, an explanation of an empty list would mislead.
    if (!listed && failure.isEmpty()) {
        try {
            why = purchasing::whyNoRequisitionSuppliers(modInventory::Conn(), dp->date(), LocationID, EP);
        } catch (const inv::AppError &e) {
            failure = e.description();
        }
    }
    lblEmpty->setText(why);
    lblEmpty->setVisible(!why.isEmpty());
    // 8400 / 7 gives 1200 twips. The columns become 1200, 5 * 1200 - 500 = 5500 and 1200, together
    // 7900 of the grid's 8400.
    const int code = int(std::lround(SuppliersGridWidth / 7.0));
    flexMSHRIV->setColWidth(0, code);
    flexMSHRIV->setColWidth(1, 5 * code - 500);
    flexMSHRIV->setColWidth(2, code);
    flexMSHRIV->setUpdatesEnabled(true);
    // Shown last, when the grid paints again, so the message does not stand over a half-built
    // list.
    if (!failure.isEmpty())
        inv::MsgBox(failure, QMessageBox::Ok, QMessageBox::Critical);
}

void frmPRSuppliers::choose()
{
    // An empty list gives no supplier: the caller keeps its own.
    if (!listed || flexMSHRIV->row() < 1) {
        // TheresEntry is still false from Load, which is how the caller learns that nothing was
        // taken. Row 0 is the heading and never counts as a choice.
        reject();
        return;
    }
    TheresEntry = true;
    // Columns 0 and 1 are the code and the name, in the order the procedure selects them.
    SupplierID = flexMSHRIV->text(flexMSHRIV->row(), 0);
    SupplierName = flexMSHRIV->text(flexMSHRIV->row(), 1);
    PRDate = dp->dateTime();
    accept();
}
