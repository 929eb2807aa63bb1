/*
 * Lets the user pick an issuance, and one of its lines, from two linked grids. The caller sets the
 * location fields, and DocNum to open on one document, before Load() runs. loadSummary() fills the
 * upper grid, and moving through that grid reloads the lower one through loadLines(). select()
 * writes the choice back into the public fields and accepts; closePicker() blanks the main ones
 * and rejects. TargetLocationID is both input and output: when set it makes the lists read by
 * target instead of source, and select() overwrites it.
 */
#include "stock/frmIssuanceList.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "app/pickergrids.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "stock/transferlists.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmIssuanceList);

namespace {

constexpr int IssuanceGridWidth = 9000;  // twips, both grids

// A bar separates the columns, and < or > aligns a column left or right. select() reads the cells
// by position, so this order, the column widths and the query results must agree.
const QString SummaryHeadings = QStringLiteral("<Document # |<Date |>Amount |<Destination |<TargetLocationID |<RecordNumber ");
const QString LineHeadings = QStringLiteral("<Product Name |<Qty. |>Amount |<Code");

// Counts 15 twips to the pixel, as at 96 dpi (1440 / 96): a grid 600 pixels wide gives 9000.
int gridTwips(const inv::ListGrid *grid) { return grid->width() * 15; }

using pickergrids::hasDataRow;
using pickergrids::showCurrentCell;

// Headings and widths, worked out from the grid's width each time.
void summaryLayout(inv::ListGrid *grid)
{
    grid->setFormatString(SummaryHeadings);
    grid->setColumnFormat(1, inv::CellFormat::date());
    grid->setColumnFormat(2, inv::CellFormat::number(2, true));
    // At 9000 twips w is 1500 and the columns take 1500, 1200, 1500 and 4500, which leaves 300
    // free. The last two have no width: they stay hidden and carry the target location and record
    // number for select().
    const int w = int(std::lround(gridTwips(grid) / 6.0));
    const int widths[6] = {w, w - 300, w, 3 * w, 0, 0};
    for (int col = 0; col < 6; ++col)
        grid->setColWidth(col, widths[col]);
}

void linesLayout(inv::ListGrid *grid)
{
    grid->setFormatString(LineHeadings);
    grid->setColumnFormat(2, inv::CellFormat::number(2, true));
    // At 9000 twips v is 1125 and the columns take 5525, 825, 1125 and 1125, 8600 in all.
    const int v = int(std::lround(gridTwips(grid) / 8.0));
    const int widths[4] = {5 * v - 100, v - 300, v, v};
    for (int col = 0; col < 4; ++col)
        grid->setColWidth(col, widths[col]);
}

void issuanceFrameColour(QGroupBox *frame, const QColor &colour)
{
    frame->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }").arg(colour.name()));
}

// The side and location the lists read: by target when one is given.
stock::IssuanceSide sideOf(const QString &target)
{
    return target.isEmpty() ? stock::IssuanceSide::Source : stock::IssuanceSide::Target;
}

}  // namespace

frmIssuanceList::frmIssuanceList(QWidget *parent)
    : inv::Form(parent), fraInvoice(new QGroupBox(QStringLiteral("Issuance Summary"))),
      fraInvoiceDetails(new QGroupBox(QStringLiteral("Issuance Details"))), txtSearch(new QLineEdit),
      flexMSHInvoice(new inv::ListGrid), flexInvDetails(new inv::ListGrid),
      cmdSelect(new QPushButton(QStringLiteral("&Select Invoice #"))), cmdCancel(new QPushButton(QStringLiteral("&Close")))
{
    setWindowTitle(QStringLiteral("Invoice Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    inv::nameControls({{fraInvoice, "fraInvoice"}, {fraInvoiceDetails, "fraInvoiceDetails"}, {txtSearch, "txtSearch"},
                       {flexMSHInvoice, "flexMSHInvoice"}, {flexInvDetails, "flexInvDetails"}, {cmdSelect, "cmdSelect"},
                       {cmdCancel, "cmdCancel"}});

    auto *label = new QLabel(QStringLiteral("Search By Document #:"));
    label->setObjectName(QStringLiteral("Label1"));
    label->setBuddy(txtSearch);
    auto *search = new QHBoxLayout;
    search->addWidget(label);
    search->addWidget(txtSearch, 1);
    auto *summaryBox = new QVBoxLayout(fraInvoice);
    summaryBox->addLayout(search);
    summaryBox->addWidget(flexMSHInvoice);
    auto *linesBox = new QVBoxLayout(fraInvoiceDetails);
    linesBox->addWidget(flexInvDetails);
    // The grids are watched for focus changes and the search box, below, for Enter; eventFilter()
    // handles both.
    for (inv::ListGrid *grid : {flexMSHInvoice, flexInvDetails}) {
        grid->setFixedSize(inv::twips(IssuanceGridWidth), inv::twips(2400));
        grid->setSortingEnabled(false);
        grid->installEventFilter(this);
    }
    txtSearch->installEventFilter(this);

    pickergrids::layOut(this, {fraInvoice, fraInvoiceDetails}, cmdSelect, cmdCancel);

    connect(cmdSelect, &QPushButton::clicked, this, &frmIssuanceList::select);
    connect(cmdCancel, &QPushButton::clicked, this, &frmIssuanceList::closePicker);
    // Moving to another issuance shows its lines. While loadSummary() places the first cell,
    // opening mutes this, as that method loads the lines itself and they would be queried twice.
    pickergrids::followCurrentCell(this, {flexMSHInvoice, flexInvDetails}, [this](inv::ListGrid *grid) {
        if (grid == flexMSHInvoice && !opening)
            linesOfCurrentIssuance();
    });
    // Also on an empty list: Select then gives empty outputs.
    connect(flexMSHInvoice, &QAbstractItemView::doubleClicked, this, &frmIssuanceList::select);
    connect(this, &inv::Form::unloaded, this, [this] { flexMSHInvoice->bind({}); });
}

// Leaves the heading row and one blank row, so row 1 can still be read and gives empty texts. The
// layout is set again after the reshaping, and painting is held back until all is done.
void frmIssuanceList::emptySummary()
{
    flexMSHInvoice->setUpdatesEnabled(false);
    flexMSHInvoice->bind({});
    flexMSHInvoice->setShape(2, 6);
    summaryLayout(flexMSHInvoice);
    flexMSHInvoice->setUpdatesEnabled(true);
}

void frmIssuanceList::emptyLines()
{
    flexInvDetails->setUpdatesEnabled(false);
    flexInvDetails->bind({});
    flexInvDetails->setShape(2, 4);
    linesLayout(flexInvDetails);
    flexInvDetails->setUpdatesEnabled(true);
}

// Both grids are emptied and Select disabled before the query, since loadSummary() enables Select
// only when it finds rows. With a document given, the user is to choose an item: the lower title
// turns red, and the upper frame is disabled together with the search box inside it.
void frmIssuanceList::Load()
{
    txtSearch->clear();
    emptySummary();
    emptyLines();
    cmdSelect->setEnabled(false);
    loadSummary(DocNum);
    ItemID.clear();
    NetCost = 0;

    const bool byDocument = !DocNum.isEmpty();
    const QColor highlight = palette().color(QPalette::Highlight);
    issuanceFrameColour(fraInvoice, byDocument ? highlight : QColor(Qt::red));
    issuanceFrameColour(fraInvoiceDetails, byDocument ? QColor(Qt::red) : highlight);
    cmdSelect->setText(byDocument ? QStringLiteral("&Select Item") : QStringLiteral("&Select Invoice #"));
    fraInvoice->setEnabled(!byDocument);
}

// Serves both the opening and the search box. When rows are found, the first issuance becomes
// current and its lines follow; a failed query empties the summary and shows the error.
void frmIssuanceList::loadSummary(const QString &documentText)
{
    const QString key = TargetLocationID.isEmpty() ? LocationID : TargetLocationID;
    const stock::TransferStatement s = stock::issuances(sideOf(TargetLocationID), key, documentText);
    try {
        flexMSHInvoice->bindQuery(modInventory::Conn(), s.sql, s.args);
    } catch (const inv::AppError &e) {
        emptySummary();
        inv::MsgBox(e.description());
        return;
    }
    if (!hasDataRow(flexMSHInvoice)) {
        emptySummary();  // the lines and Select keep their state
        return;
    }
    summaryLayout(flexMSHInvoice);
    opening = true;
    flexMSHInvoice->setCurrentCell(1, 0);
    opening = false;
    showCurrentCell(flexMSHInvoice, true);
    cmdSelect->setEnabled(true);
    loadLines(flexMSHInvoice->text(1, 0));
}

void frmIssuanceList::linesOfCurrentIssuance() { loadLines(flexMSHInvoice->text(flexMSHInvoice->row(), 0).trimmed()); }

// The rows are fetched before the grid is touched. An error or an empty result clears the grid, so
// the lines of the previous issuance never stay beside another one.
void frmIssuanceList::loadLines(const QString &documentNumber)
{
    const QString key = TargetLocationID.isEmpty() ? LocationID : TargetLocationID;
    const stock::TransferStatement s = stock::issuanceLines(sideOf(TargetLocationID), key, documentNumber);
    inv::Rows rows;
    try {
        rows = modInventory::Conn().query(s.sql, s.args);
    } catch (const inv::AppError &e) {
        emptyLines();
        inv::MsgBox(e.description());
        return;
    }
    if (rows.isEmpty()) {
        emptyLines();
        return;
    }
    flexInvDetails->bind(rows);
    linesLayout(flexInvDetails);
    flexInvDetails->setCurrentCell(1, 0);
    showCurrentCell(flexInvDetails, true);
}

bool frmIssuanceList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter starts the search and is consumed here, so it goes no further to act on the window
        // as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            loadSummary(txtSearch->text().trimmed());
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        // The highlight of the lines follows the focus. On entering a filled summary the lines of
        // its current issuance are loaded again; on leaving it, or entering it empty, its
        // highlight is switched off.
        if (watched == flexInvDetails)
            showCurrentCell(flexInvDetails, in);
        else if (watched == flexMSHInvoice && in && hasDataRow(flexMSHInvoice))
            linesOfCurrentIssuance();
        else if (watched == flexMSHInvoice)
            showCurrentCell(flexMSHInvoice, false);
    }
    return inv::Form::eventFilter(watched, event);
}

void frmIssuanceList::select()
{
    // Without a current row the first one below the headings is taken; on an empty grid that is
    // the blank row.
    const int issuance = std::max(flexMSHInvoice->row(), 1);
    DocNum = flexMSHInvoice->text(issuance, 0).trimmed();
    const int line = std::max(flexInvDetails->row(), 1);
    ItemID = flexInvDetails->text(line, 3).trimmed();
    // The unit cost below divides by the quantity before it is rounded to a whole number, and
    // keeps four decimals: an amount of 100 for 3 pieces gives 33.3333.
    const QString quantityText = flexInvDetails->text(line, 1).trimmed();
    const double quantity = inv::Val(quantityText);
    const double amount = inv::Val(flexInvDetails->text(line, 2));
    // A line of no quantity gives its amount, never a division by zero.
    NetCost = std::round(amount / (quantity == 0 ? 1 : quantity) * 10000) / 10000;
    Quantity = qint32(std::nearbyint(quantity));  // halves to the even number
    RecordNumber = inv::Val(flexMSHInvoice->text(issuance, 5));
    TargetLocationID = flexMSHInvoice->text(issuance, 4).trimmed();
    accept();
}

// Blanks the document, item and cost, so a caller finds no choice in them. Quantity, RecordNumber
// and TargetLocationID keep their earlier values and say nothing about a closed window.
void frmIssuanceList::closePicker()
{
    DocNum.clear();
    ItemID.clear();
    NetCost = 0;
    reject();
}
