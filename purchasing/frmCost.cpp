/*
 * Fills a grid with the costs sp_Inv_ListCost returns for one item and passes the picked one back
 * through ListCost. ItemID and Description must be set before the form opens, because Load() reads
 * them for the query and the caption. Load() ends by setting ListCost to 0 and select() overwrites
 * it from the current row, so a dialog that is merely closed hands back 0.
 */
#include "purchasing/frmCost.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmCost);

namespace {
const QString Caption = QStringLiteral("List of Previous Costs");
constexpr int GridWidth = 9000;  // twips: the narrow columns hold a receipt number and a cost
}  // namespace

frmCost::frmCost(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    flexMSH = new inv::ListGrid(this);
    flexMSH->setObjectName(QStringLiteral("flexMSH"));
    flexMSH->setFixedSize(inv::twips(GridWidth), inv::twips(3000));
    flexMSH->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdSelect, cmdClose}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(flexMSH);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdSelect, &QPushButton::clicked, this, &frmCost::select);
    connect(cmdClose, &QPushButton::clicked, this, &frmCost::reject);
    // Model rows are counted below the heading and grid rows include it, so model row 2 is grid
    // row 3. After a new bind the previous cell may lie outside the grid, hence the range check.
    connect(flexMSH->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid() && previous.row() + 1 < flexMSH->rows() && previous.column() < flexMSH->cols())
                    modInventory::SetGridSelectionColors(flexMSH, previous.row() + 1, previous.column(), false);
                if (current.isValid())
                    modInventory::SetGridSelectionColors(flexMSH, true);
            });
    connect(this, &inv::Form::unloaded, this, [this] { flexMSH->bind({}); });
}

void frmCost::Load()
{
    setWindowTitle(Description.isEmpty() ? Caption : Caption + QStringLiteral(" ( ") + Description + QStringLiteral(" )"));
    flexMSH->bind({});
    // A heading, one blank row and four columns, so column 3 exists for the format and widths
    // below even when no cost is found or the call fails.
    flexMSH->setShape(2, 4);
    try {
        const inv::Rows rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_ListCost"), {ItemID});
        if (!rows.isEmpty())
            flexMSH->bind(rows);
    } catch (const inv::AppError &e) {
        // Nothing to choose from: the caller gets 0, its "no choice".
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
    }
    // Costs as one column of amounts: right-aligned, four decimals (Select
    // reads the value itself, not what the cell shows).
    flexMSH->setColumnFormat(3, inv::CellFormat::number(4, true));
    // 9000 / 5 is 1800, so the columns get 4300, 1800, 1300 and 1300: 8700 of the grid's 9000.
    const int narrow = int(std::lround(GridWidth / 5.0));
    flexMSH->setColWidth(1, narrow);
    flexMSH->setColWidth(0, 2 * narrow + 700);
    flexMSH->setColWidth(2, narrow - 500);
    flexMSH->setColWidth(3, narrow - 500);
    ListCost = 0;
}

void frmCost::showEvent(QShowEvent *event)
{
    // Centred on the part of the screen free of task bars. With the screen's centre at (959, 519)
    // and a 600 x 300 dialog, whose own centre is (299, 149), the corner goes to (660, 370).
    inv::Form::showEvent(event);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmCost::select()
{
    const int row = flexMSH->row();
    // Row 0 is the heading. Without a data row the dialog is still accepted, with 0 as its answer.
    ListCost = row >= 1 && flexMSH->cols() > 3 ? inv::Val(flexMSH->text(row, 3)) : 0;
    accept();
}
