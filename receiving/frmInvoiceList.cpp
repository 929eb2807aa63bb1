/*
 * Shows a supplier's documents in one grid and the lines of the current document in a second, and
 * hands the choice back through the form's public properties. Load reads what the caller set, so
 * the properties must be filled before opening. An empty InvoiceNum lets the user choose a
 * document, a filled one a line. Moving within the document grid or returning to it runs
 * loadLines, so the lower grid follows the upper. select and closePicker write the results before
 * they end the dialog.
 */
#include "receiving/frmInvoiceList.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "app/pickergrids.h"
#include "app/siteprofile.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "receiving/invoicelists.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmInvoiceList);

namespace {

constexpr int InvoiceGridWidth = 10500;  // twips, both grids
// Column width as an equal share of the grid, rounded to whole twips: part(5) is 2100.
int part(int divisor) { return int(std::lround(double(InvoiceGridWidth) / divisor)); }

using pickergrids::hasDataRow;
using pickergrids::showCurrentCell;

// The document list's headings and formats; RecordNumber is hidden.
const QString DocumentHeadings = QStringLiteral("<Invoice # |<Date |>Amount |<P.O. # |<R.I.V # |<RecordNumber");
// The lines' headings (the statement's columns are Product Name, Quantity,
// Amount, ItemID, LotNumber, ExpirationDate, Packing, NetCost), and widths
// that show each whole within the grid.
const QString InvoiceLineHeadings = QStringLiteral("<Product Name |>Quantity |>Amount |<Item Code |<Lot No. |<Expiry Date |>Packing |>Net Cost");
// The eight widths add up to 10250 twips, which leaves 250 of the grid's 10500 spare.
constexpr int LineWidths[8] = {2800, 850, 1150, 1000, 1250, 1250, 800, 1150};

// Formats stay with the columns when the list is bound.
void documentFormats(inv::ListGrid *grid)
{
    grid->setColumnFormat(1, inv::CellFormat::date());
    grid->setColumnFormat(2, inv::CellFormat::number(2, true));
}

void lineLayout(inv::ListGrid *grid)
{
    grid->setFormatString(InvoiceLineHeadings);
    grid->setColumnFormat(1, inv::CellFormat::number(2));
    grid->setColumnFormat(2, inv::CellFormat::number(2, true));
    grid->setColumnFormat(5, inv::CellFormat::date());
    grid->setColumnFormat(6, inv::CellFormat::number(0));
    grid->setColumnFormat(7, inv::CellFormat::number(4, true));
    for (int col = 0; col < 8; ++col)
        grid->setColWidth(col, LineWidths[col]);
}

// Colours the title only; Load uses it to show red on the frame the user has to choose from.
void frameCaptionColour(QGroupBox *frame, const QColor &colour)
{
    frame->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }").arg(colour.name()));
}

}  // namespace

frmInvoiceList::frmInvoiceList(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("Invoice Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // grid is a reference to the member pointer, so the member is set while the frame is built.
    // The event filter sends the grid's focus changes to eventFilter.
    const auto makeFrame = [this](const char *name, const QString &caption, inv::ListGrid *&grid, const char *gridName) {
        auto *frame = new QGroupBox(caption, this);
        frame->setObjectName(QString::fromLatin1(name));
        grid = new inv::ListGrid(frame);
        grid->setObjectName(QString::fromLatin1(gridName));
        grid->setFixedSize(inv::twips(InvoiceGridWidth), inv::twips(2600));
        grid->installEventFilter(this);
        auto *box = new QVBoxLayout(frame);
        box->addWidget(grid);
        return frame;
    };
    fraInvoice = makeFrame("fraInvoice", QStringLiteral("Invoice List"), flexMSHInvoice, "flexMSHInvoice");
    fraInvoiceDetails = makeFrame("fraInvoiceDetails", QStringLiteral("Invoice Details"), flexInvDetails, "flexInvDetails");

    cmdSelect = new QPushButton(QStringLiteral("&Select Invoice #"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    pickergrids::layOut(this, {fraInvoice, fraInvoiceDetails}, cmdSelect, cmdCancel);

    connect(cmdSelect, &QPushButton::clicked, this, &frmInvoiceList::select);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInvoiceList::closePicker);
    // The opening test keeps Load's own setCurrentCell from reading the lines, as Load calls
    // loadLines itself right after.
    pickergrids::followCurrentCell(this, {flexMSHInvoice, flexInvDetails}, [this](inv::ListGrid *grid) {
        if (grid == flexMSHInvoice && !opening)
            loadLines();
    });
    // A double click does not go through the button, so it has to test the mode and the button's
    // enabled state itself.
    connect(flexMSHInvoice, &QAbstractItemView::doubleClicked, this, [this] {
        if (!lineMode && cmdSelect->isEnabled())
            select();
    });
    connect(flexInvDetails, &QAbstractItemView::doubleClicked, this, [this] {
        if (lineMode && cmdSelect->isEnabled())
            select();
    });
    // The list's read connection stays for the next opening.
    connect(this, &inv::Form::unloaded, this, [this] { flexMSHInvoice->bind({}); });
}

void frmInvoiceList::setPrintWithTransDate(const QString &v)
{
    printWithTransDate_ = v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || inv::Val(v) != 0;
}

void frmInvoiceList::emptyDocuments()
{
    flexMSHInvoice->setUpdatesEnabled(false);
    flexMSHInvoice->bind({});
    // One heading row and one blank row of four columns. The hidden record column is absent here,
    // so select must not run on this shape; Load leaves cmdSelect disabled.
    flexMSHInvoice->setShape(2, 4);
    flexMSHInvoice->setFormatString(DocumentHeadings.section(QLatin1Char('|'), 0, 3));
    documentFormats(flexMSHInvoice);  // kept for the bound list
    const int c = part(5);
    for (int col = 0; col < 4; ++col)
        flexMSHInvoice->setColWidth(col, col == 1 ? c - 300 : c);
    flexMSHInvoice->setUpdatesEnabled(true);
}

void frmInvoiceList::emptyLines()
{
    flexInvDetails->setUpdatesEnabled(false);
    flexInvDetails->bind({});
    flexInvDetails->setShape(2, 8);
    lineLayout(flexInvDetails);
    flexInvDetails->setUpdatesEnabled(true);
}

bool frmInvoiceList::hasDocuments() const { return hasDataRow(flexMSHInvoice); }

// The lines of the current document, read again each time.
void frmInvoiceList::loadLines()
{
    const QString document = flexMSHInvoice->text(flexMSHInvoice->row(), 0);
    inv::Db &db = modInventory::Conn();
    const receiving::InvoiceStatement s = receiving::invoiceLines(db, SupplierID, LocationID, document, SummaryCode);
    const inv::Rows rows = db.query(s.sql, s.args);
    // A document without lines gets the blank layout, so the lines of the document shown before do
    // not stay in the grid.
    if (rows.isEmpty()) {
        emptyLines();
        return;
    }
    flexInvDetails->bind(rows);
    lineLayout(flexInvDetails);
    flexInvDetails->setCurrentCell(1, 0);
    showCurrentCell(flexInvDetails, true);
}

void frmInvoiceList::Load()
{
    emptyDocuments();
    emptyLines();
    cmdSelect->setEnabled(false);

    receiving::InvoiceListQuery q{SupplierID, LocationID, InvoiceNum, SummaryCode, {}, {}, {}};
    // A date range takes precedence over PU_Type, which then stays out of the query. The texts
    // must match the pattern, as 2024/03/05 does; otherwise fromString gives an invalid date.
    if (InvoiceDateRange) {
        q.startDate = QDate::fromString(StartDate, QStringLiteral("yyyy/MM/dd"));
        q.endDate = QDate::fromString(EndDate, QStringLiteral("yyyy/MM/dd"));
    } else if (site().printsReceivingReportsByType) {
        q.puType = PU_Type;
    }
    inv::Db &db = modInventory::Conn();
    const receiving::InvoiceStatement s = receiving::invoiceList(db, q);
    flexMSHInvoice->bindQuery(db, s.sql, s.args);
    if (hasDocuments()) {
        flexMSHInvoice->setFormatString(DocumentHeadings);
        // Four columns of 2100 and a date of 1800 make 10200 twips. Column 5 gets no width, but
        // its text is still there for select to read.
        const int c = part(5);
        for (int col = 0; col < 6; ++col)
            flexMSHInvoice->setColWidth(col, col == 5 ? 0 : col == 1 ? c - 300 : c);
        opening = true;
        flexMSHInvoice->setCurrentCell(1, 0);
        opening = false;
        showCurrentCell(flexMSHInvoice, true);
        cmdSelect->setEnabled(true);
        loadLines();
    } else {
        emptyDocuments();
    }

    // Quantity, Packing, RecordNumber and DocNum are not reset here and keep their earlier values.
    ItemID.clear();
    ExpirationDate.clear();
    LotNumber.clear();
    NetCost = 0;

    // InvoiceNum still holds the caller's value here, as nothing in Load assigns it. When filled,
    // it locks the document frame and moves the choice to the lines.
    lineMode = !InvoiceNum.isEmpty();
    const QColor highlight = palette().color(QPalette::Highlight);
    frameCaptionColour(fraInvoice, lineMode ? highlight : QColor(Qt::red));
    frameCaptionColour(fraInvoiceDetails, lineMode ? QColor(Qt::red) : highlight);
    cmdSelect->setText(lineMode ? QStringLiteral("&Select Item") : QStringLiteral("&Select Invoice #"));
    fraInvoice->setEnabled(!lineMode);
}

bool frmInvoiceList::eventFilter(QObject *watched, QEvent *event)
{
    // Returning to the document grid reads the lines again, which puts the line selection back on
    // the first row. The event is passed on, so the grid still handles its focus.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        if (watched == flexInvDetails)
            showCurrentCell(flexInvDetails, in);
        else if (watched == flexMSHInvoice && in && hasDocuments())
            loadLines();
    }
    return inv::Form::eventFilter(watched, event);
}

void frmInvoiceList::select()
{
    // qMax keeps row 0, the headings, from being taken as data when no row is current.
    const int doc = qMax(flexMSHInvoice->row(), 1);
    const QString number = flexMSHInvoice->text(doc, 0).trimmed();
    if (SummaryCode == QLatin1String("PU")) {
        InvoiceNum = number;
    } else if (SummaryCode == QLatin1String("RS")) {
        InvoiceNum = number;
        // An invoice's column 3 is its order; a return's, its own CM No.
        const bool returned = receiving::isReturn(modInventory::Conn(), inv::Val(flexMSHInvoice->text(doc, 5)));
        DocNum = returned ? flexMSHInvoice->text(doc, 3).trimmed() : QString();
    } else {
        DocNum = number;
        InvoiceNum = flexMSHInvoice->text(doc, 3).trimmed();
    }
    const int line = qMax(flexInvDetails->row(), 1);
    ItemID = flexInvDetails->text(line, 3).trimmed();
    ExpirationDate = flexInvDetails->text(line, 5);
    LotNumber = flexInvDetails->text(line, 4);
    Quantity = inv::Val(flexInvDetails->text(line, 1));
    // Unit cost is the line's amount over its quantity, not the Net Cost column: 250 for 10 gives
    // 25. A zero quantity divides by 1, so the whole amount is returned.
    NetCost = inv::Val(flexInvDetails->text(line, 2)) / (Quantity == 0 ? 1 : Quantity);
    Packing = short(std::lround(inv::Val(flexInvDetails->text(line, 6))));
    RecordNumber = inv::Val(flexMSHInvoice->text(doc, 5));
    accept();
}

void frmInvoiceList::closePicker()
{
    // Cleared before reject, so a caller that tests InvoiceNum after the dialog sees that nothing
    // was chosen.
    InvoiceNum.clear();
    ItemID.clear();
    ExpirationDate.clear();
    LotNumber.clear();
    NetCost = 0;
    reject();
}

void frmInvoiceList::done(int result)
{
    // accept and reject both end in done, so the range is dropped whether the user selects or
    // closes.
    InvoiceDateRange = false;
    inv::Form::done(result);
}
