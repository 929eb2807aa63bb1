/*
 * Lets the user pick one withdrawal request from an upper grid, with the lines of the clicked one
 * in a lower grid. Load empties the former choice and the former lines before it reads the list; a
 * click then reads the lines of that request, and Process copies its number to DocumentNumber and
 * closes the dialog. Click and Process both take the number from column 0 of the list's current
 * row, so they agree on the request. A read that fails shows its text and leaves the grid
 * concerned empty.
 */
#include "stock/frmProcessRequest.h"

#include "app/modInventory.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

INV_REGISTER_FORM(frmProcessRequest);

namespace {

// Least widths of the list's columns, in twips; loadRequestList widens a column whose heading
// needs more.
constexpr int RequestWidths[6] = {1200, 2000, 2000, 1200, 1200, 2500};
// Each line column as wide as its heading with the blanks after it.
const QStringList RequestLineHeadings{
    QStringLiteral("Product Code  "), QStringLiteral("Product Name                                                "),
    QStringLiteral("Quantity          "), QStringLiteral("Unit Cost           "),
    QStringLiteral("Total                     "), QStringLiteral("For Retail")};

// Runs after each bind of the lines, filled or empty, so both states carry the same headings and
// widths.
void requestLineHeadings(inv::ListGrid *grid)
{
    QStringList format;
    for (const QString &h : RequestLineHeadings)
        format << h;
    grid->setFormatString(format.join(QLatin1Char('|')));
    for (int col = 0; col < RequestLineHeadings.size(); ++col)
        grid->setColWidth(col, inv::twipsToShow(grid, RequestLineHeadings[col]));
}

// Empty while CurrentUser is null, so the list can be asked for without a signed-in user.
QString requestUserId() { return modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(); }

}  // namespace

frmProcessRequest::frmProcessRequest(QWidget *parent)
    : inv::Form(parent), grdListing(new inv::ListGrid), grdDetails(new inv::ListGrid),
      cmdProcess(new QPushButton(QStringLiteral("&Process"))), cmdCancel(new QPushButton(QStringLiteral("&Cancel")))
{
    setWindowTitle(QStringLiteral("Inventory Request"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    inv::nameControls({{grdListing, "grdListing"}, {grdDetails, "grdDetails"}, {cmdProcess, "cmdProcess"}, {cmdCancel, "cmdCancel"}});
    auto *layout = new QVBoxLayout(this);
    for (inv::ListGrid *grid : {grdListing, grdDetails}) {
        auto *frame = new QFrame;
        frame->setFrameShape(QFrame::StyledPanel);
        auto *box = new QVBoxLayout(frame);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Keeps the rows in the order the procedure returned them.
        grid->setSortingEnabled(false);
        grid->setFixedSize(inv::twips(12900), inv::twips(2700));
        box->addWidget(grid);
        layout->addWidget(frame);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {cmdProcess, cmdCancel}) {
        // Otherwise Enter in a grid could press one of the buttons, as a QDialog does with
        // auto-default ones.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(grdListing, &QAbstractItemView::clicked, this, [this] { LoadDetails(); });
    connect(cmdProcess, &QPushButton::clicked, this, &frmProcessRequest::process);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmProcessRequest::Load()
{
    // The caller reads this after the dialog closes, so a number from an earlier opening must not
    // survive a Cancel.
    DocumentNumber.clear();
    emptyDetails();
    loadRequestList();
}

bool frmProcessRequest::hasRequests() const { return grdListing->gridModel()->hasLine(0); }

void frmProcessRequest::loadRequestList()
{
    const inv::WaitCursor hourglass;
    inv::Rows rows;
    try {
        rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_ListofWithdrawalRequest"),
                                  {QStringLiteral(""), requestUserId()});
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        rows.clear();
    }
    // An empty result and a failed read end alike: the list is disabled and has no rows.
    grdListing->setEnabled(!rows.isEmpty());
    if (rows.isEmpty()) {
        grdListing->bind({});
        return;
    }
    grdListing->bind(rows);
    grdListing->setColumnFormat(1, inv::CellFormat::date());
    // At least as wide as each heading, so every column says what it holds.
    for (int col = 0; col < 6 && col < grdListing->cols(); ++col)
        grdListing->setColWidth(col, std::max(RequestWidths[col], inv::twipsToShow(grdListing, grdListing->text(0, col))));
    // Makes the first request current, so Process works without a click. This is no click, so the
    // lower grid stays empty until the user makes one.
    grdListing->setCurrentCell(1, 0);
}

void frmProcessRequest::emptyDetails()
{
    grdDetails->bind({});
    // Two rows: the heading and one blank line.
    grdDetails->setShape(2, int(RequestLineHeadings.size()));
    requestLineHeadings(grdDetails);
}

void frmProcessRequest::LoadDetails()
{
    if (!hasRequests())
        return;
    // A current row below 1 counts as 1, the first request, so the heading is not taken for a
    // number.
    const QString request = grdListing->text(std::max(grdListing->row(), 1), 0).trimmed();
    inv::Rows rows;
    try {
        rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_GetInventoryRequestDetails"), {request});
    } catch (const inv::AppError &e) {
        emptyDetails();
        inv::MsgBox(e.description());
        return;
    }
    if (rows.isEmpty()) {
        emptyDetails();
        return;
    }
    grdDetails->bind(rows);
    requestLineHeadings(grdDetails);
    grdDetails->setColumnFormat(2, inv::CellFormat::number(2));
    grdDetails->setColumnFormat(3, inv::CellFormat::number(4, true));
    grdDetails->setColumnFormat(4, inv::CellFormat::number(2, true));
}

void frmProcessRequest::process()
{
    // Without requests the number stays empty, yet the dialog is still accepted: callers must test
    // DocumentNumber, not the dialog's result.
    if (hasRequests())
        DocumentNumber = grdListing->text(std::max(grdListing->row(), 1), 0).trimmed();
    accept();
}
