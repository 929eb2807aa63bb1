/*
 * Shows a supplier's orders on the left and the lines of the current order on the right, and moves
 * the ticked lines into the collection behind purchasing::POLinesForRR(). The caller sets the
 * supplier, location, P.O. number and EP first; Load() then runs LoadPOList(), which fills the
 * orders and goes on to LoadLines() for the current one. Moving to another order loads its lines
 * anew. The ticks live in the lines grid itself, so a reload starts them over, and select() reads
 * them from there before it replaces the collection's contents.
 */
#include "purchasing/frmListMultiPO.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "purchasing/clsForPOCollection.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmListMultiPO);

namespace {

constexpr int ListWidth = 2700;     // twips
constexpr int DetailsWidth = 12600;  // twips
const QString Ticked = QStringLiteral("*");

// Bars separate the columns, "<" aligns left and ">" right. The blank first heading stands over
// the tick boxes, and the run of five bars leaves columns 12 to 15 without a heading, which puts
// "Total NetCost" at 16. The positions must agree with LineColumn in the header.
const QString LinesFormat = QStringLiteral(
    " |<Product Name|>Qty.|>Amount|<Code|<Packing|< SequenceNumber|<Deal1|<Deal2|<Discount|<AddDiscount|< Vat"
    "|||||<Total NetCost");
// RecordNumber is column 5 and the P.O. number column 0; the code below reads both by these
// positions.
const QString OrdersFormat = QStringLiteral("<P.O. #|<P.O. Date|>Total|<R.I.V #|<R.I.V Date|<RecordNumber|<Invoice #|<Remarks");

// The lines procedure's fields in grid order (the tick columns left out).
const QList<std::pair<int, const char *>> LineFields = {
    {frmListMultiPO::ProductName, "Product Name"}, {frmListMultiPO::Qty, "Qty."},
    {frmListMultiPO::Amount, "Amount"},           {frmListMultiPO::Code, "Code"},
    {frmListMultiPO::Packing, "Packing"},         {frmListMultiPO::Sequence, "SequenceNumber"},
    {frmListMultiPO::Deal1, "OrigQty"},           {frmListMultiPO::Deal2, "Free"},
    {frmListMultiPO::Discount, "Discount"},       {frmListMultiPO::AddDiscount, "addDiscount"},
    {frmListMultiPO::Vat, "VAT"},                 {frmListMultiPO::NetCost, "Net Cost"},
};

// A field as the grid shows it: numbers in their shortest form.
QString cellText(const QVariant &value)
{
    // A number may also arrive as text, so texts that read as numbers are shortened too: "12.5000"
    // becomes "12.5". Whole numbers pass through a double, which is exact up to 2^53.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return inv::CStr(value.toDouble());
    default:
        return inv::IsNumeric(value.toString()) ? inv::CStr(inv::Val(value.toString())) : value.toString();
    }
}

}  // namespace

frmListMultiPO::frmListMultiPO(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("List of PO"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setEscapeCloses(false);

    auto *listFrame = new QGroupBox(QStringLiteral("&List of P.O.'s"), this);
    flexMSHList = new inv::ListGrid(listFrame);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    flexMSHList->setFixedSize(inv::twips(ListWidth), inv::twips(5400));
    (new QVBoxLayout(listFrame))->addWidget(flexMSHList);

    auto *detailsFrame = new QGroupBox(QStringLiteral("&P.O. Details"), this);
    flexMSHDetails = new inv::GridEntry(detailsFrame);
    flexMSHDetails->setObjectName(QStringLiteral("flexMSHDetails"));
    flexMSHDetails->setFixedSize(inv::twips(DetailsWidth), inv::twips(5400));
    (new QVBoxLayout(detailsFrame))->addWidget(flexMSHDetails);

    chkCheckAll = new QCheckBox(QStringLiteral("Check/Uncheck All"), this);
    chkCheckAll->setObjectName(QStringLiteral("chkCheckAll"));
    chkCheckAll->setChecked(true);
    lblSearch = new QLabel(QStringLiteral("Search"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    lblSearch->hide();  // nothing shows them: the dialog offers no search
    txtSearch->hide();

    cmdRefresh = new QPushButton(QStringLiteral("&Refresh List"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdOK = new QPushButton(QStringLiteral("&Select P.O."), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *grids = new QHBoxLayout;
    grids->addWidget(listFrame);
    grids->addWidget(detailsFrame);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkCheckAll);
    buttons->addStretch(1);
    for (QPushButton *b : {cmdRefresh, cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        buttons->addWidget(b);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grids);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    flexMSHList->installEventFilter(this);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmListMultiPO::LoadPOList);
    connect(cmdOK, &QPushButton::clicked, this, &frmListMultiPO::select);
    connect(cmdCancel, &QPushButton::clicked, this, &frmListMultiPO::reject);
    // Connected to clicked, which setChecked() does not emit, so resetting the box in Load() does
    // not run checkAll().
    connect(chkCheckAll, &QCheckBox::clicked, this, &frmListMultiPO::checkAll);
    // When the caller has fixed the order by PONumber, a double click in the list takes nothing;
    // the button and Enter still do.
    connect(flexMSHList, &QAbstractItemView::doubleClicked, this, [this] {
        if (PONumber.isEmpty() && cmdOK->isEnabled())
            select();
    });
    connect(flexMSHList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                if (previous.isValid() && previous.row() + 1 < flexMSHList->rows()
                    && previous.column() < flexMSHList->cols())
                    modInventory::SetGridSelectionColors(flexMSHList, previous.row() + 1, previous.column(), false);
                if (current.isValid()) {
                    modInventory::SetGridSelectionColors(flexMSHList, true);
                    // Moving sideways within a row keeps the same order, so its lines and the
                    // user's ticks are left alone.
                    if (!previous.isValid() || previous.row() != current.row())
                        loadCurrentOrderLines();
                }
            });
    // The blank row shown when an order has no lines has no code, so it cannot be ticked. The new
    // state is the opposite of the mark in the TickMark column.
    connect(flexMSHDetails, &inv::GridEntry::Click, this, [this] {
        const int row = flexMSHDetails->Row();
        if (flexMSHDetails->Col() == TickPicture && row >= 1 && !flexMSHDetails->TextMatrix(row, Code).isEmpty())
            setTick(row, flexMSHDetails->TextMatrix(row, TickMark) != Ticked);
    });
    // The lines are never edited here: only their ticks change.
    connect(flexMSHDetails, &inv::GridEntry::EnterCell, this,
            [this] { flexMSHDetails->RowLocked(flexMSHDetails->Row(), true); });
    connect(this, &inv::Form::unloaded, this, [this] { flexMSHList->bind({}); });
}

void frmListMultiPO::Load()
{
    // Thrown before anything is loaded or reset, so the results of the last opening still stand.
    if (!modInventory::UseMultiplePO)
        throw inv::AppError(5, QStringLiteral("frmListMultiPO"), QStringLiteral("Multiple PO receiving is not in use."));
    LoadPOList();
    // The results are cleared, and the box and AllItems are set to match the lines, which
    // LoadLines() has just ticked; a value the caller gave AllItems is replaced. TheresEntry is
    // not reset, so an empty InvoiceNumber is what tells a closed dialog from a selection.
    RecordNumber = 0;
    InvoiceNumber.clear();
    chkCheckAll->setChecked(true);
    AllItems = true;
}

void frmListMultiPO::LoadPOList()
{
    flexMSHList->setUpdatesEnabled(false);
    inv::Rows rows;
    QString failure;
    try {
        const QString procedure = EP ? QStringLiteral("sp_Inv_ListPO_EP") : QStringLiteral("sp_Inv_ListPO");
        rows = inv::callProcedure(modInventory::Conn(), procedure, {SupplierID, LocationID, PONumber});
    } catch (const inv::AppError &e) {
        // Kept until the end: the message waits for the user, and the list should be laid out and
        // repainting again by then.
        failure = e.description();
    }
    {
        const QSignalBlocker quiet(flexMSHList->selectionModel());  // the lines load once, below
        flexMSHList->bind({});
        flexMSHList->setFixedRows(1);
        // A heading and one blank row, so the layout also holds when no order is found.
        flexMSHList->setShape(2, 9);
        flexMSHList->setFormatString(OrdersFormat);
        if (rows.isEmpty()) {
            flexMSHList->setEnabled(false);
        } else {
            flexMSHList->setEnabled(true);
            flexMSHList->bind(rows);
            cmdOK->setEnabled(true);
        }
        // As the list always had them: the number column wider than the
        // list, the others four times that, so the list scrolls sideways.
        const int number = int(std::lround(ListWidth * 8 / 7.0));
        // 2700 * 8 / 7 rounds to 3086, so column 0 is 3086 wide and the six columns after it 12344
        // each. Column 6 is then hidden with width 0.
        flexMSHList->setColWidth(0, number);
        for (int col : {1, 2, 3, 4, 5, 7})
            if (col < flexMSHList->cols())
                flexMSHList->setColWidth(col, 4 * number);
        if (flexMSHList->cols() > 6)
            flexMSHList->setColWidth(6, 0);
        if (flexMSHList->cols() > 8)
            flexMSHList->setColWidth(8, 2 * flexMSHList->colWidth(1));
    }
    loadCurrentOrderLines();
    // The blocked signals would have coloured the current cell, so it is done by hand.
    modInventory::SetGridSelectionColors(flexMSHList, true);
    flexMSHList->setUpdatesEnabled(true);
    if (!failure.isEmpty())
        inv::MsgBox(failure, QMessageBox::Ok, QMessageBox::Critical);
}

void frmListMultiPO::loadCurrentOrderLines()
{
    // The heading row, or a list too narrow to hold a record number, gives an empty text, which
    // LoadLines() turns into "0".
    const int row = flexMSHList->row();
    LoadLines(row >= 1 && flexMSHList->cols() > 5 ? flexMSHList->text(row, 5) : QString());
}

void frmListMultiPO::layOutLines()
{
    // Leaves the headings over one blank row. LoadLines() runs this before its query, so an order
    // without lines, or a failed call, does not leave the previous order's lines on show.
    flexMSHDetails->Clear();
    flexMSHDetails->setCols(LineColumns);
    flexMSHDetails->setRows(2);
    flexMSHDetails->setFormatString(LinesFormat);
    // 12600 / 7 is 1800 for a column, with 1000 for the packing and the sequence number. All 17
    // columns are locked against typing.
    const int width = int(std::lround(DetailsWidth / 7.0));
    for (int col = 0; col < LineColumns; ++col) {
        flexMSHDetails->setColWidth(col, col == Packing || col == Sequence ? 1000 : width);
        flexMSHDetails->setColLocked(col, true);
    }
}

void frmListMultiPO::LoadLines(const QString &recordNumber)
{
    layOutLines();
    inv::Rows rows;
    try {
        const QString procedure = EP ? QStringLiteral("sp_Inv_ListPODetails_EP") : QStringLiteral("sp_Inv_ListPODetails");
        rows = inv::callProcedure(modInventory::Conn(), procedure,
                                  {recordNumber.trimmed().isEmpty() ? QStringLiteral("0") : recordNumber.trimmed()});
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    if (rows.isEmpty())
        return;
    flexMSHDetails->setRedraw(false);
    flexMSHDetails->setRows(int(rows.size()) + 1);
    for (int i = 0; i < rows.size(); ++i) {
        const int row = i + 1;
        for (const auto &[col, field] : LineFields) {
            const QVariant value = rows[i].value(QString::fromLatin1(field));
            // Names and item codes are texts: "00042" stays as it is.
            flexMSHDetails->setTextMatrix(row, col, col == Code || col == ProductName ? value.toString() : cellText(value));
        }
        // Set once for a loaded line; unticking clears TickMark and leaves this mark.
        flexMSHDetails->setTextMatrix(row, LoadedMark, Ticked);
        // setTick() unlocks a row that it ticks, so the lock has to follow it.
        setTick(row, true);
        flexMSHDetails->RowLocked(row, true);
    }
    // setTick() has left the current cell on the last line; this brings it back to the first.
    flexMSHDetails->setRow(1);
    flexMSHDetails->setCol(ProductName);
    flexMSHDetails->setRedraw(true);
    cmdOK->setEnabled(true);
}

// The mark in the TickMark column is the state that select() and the click handler read; the
// picture only shows it. setCellPicture() names no cell and works on the current one, so the row
// and column must be set first. The caller finds the current cell moved to this row's tick box.
void frmListMultiPO::setTick(int row, bool ticked)
{
    flexMSHDetails->setRow(row);
    flexMSHDetails->setCol(TickPicture);
    flexMSHDetails->setTextMatrix(row, TickMark, ticked ? Ticked : QString());
    flexMSHDetails->setCellPicture(ticked ? inv::GridEntry::tickedBoxPicture() : inv::GridEntry::boxPicture());
    flexMSHDetails->RowLocked(row, !ticked);
}

void frmListMultiPO::checkAll()
{
    // AllItems follows the box alone: ticking or unticking single lines changes neither. Rows
    // without a code are passed over.
    AllItems = chkCheckAll->isChecked();
    for (int row = 1; row < flexMSHDetails->Rows(); ++row)
        if (!flexMSHDetails->TextMatrix(row, Code).isEmpty())
            setTick(row, AllItems);
}

void frmListMultiPO::select()
{
    // Every ticked line must convert before the earlier lines are given up.
    QList<int> ticked;
    for (int row = 1; row < flexMSHDetails->Rows(); ++row) {
        if (flexMSHDetails->TextMatrix(row, TickMark) != Ticked)
            continue;
        // Packing is the one column tested here. A bad one stops the selection with the dialog
        // open and the collection untouched.
        if (!inv::IsNumeric(flexMSHDetails->TextMatrix(row, Packing))) {
            inv::MsgBox(QStringLiteral("The packing of %1 is not a number.").arg(flexMSHDetails->TextMatrix(row, ProductName)),
                        QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
            return;
        }
        ticked << row;
    }

    clsForPOCollection &lines = purchasing::POLinesForRR();
    for (int i = lines.Count(); i >= 1; --i)
        lines.Remove(i);
    const int order = flexMSHList->row();
    const QString orderNumber = order >= 1 ? flexMSHList->text(order, 0) : QString();
    const auto number = [this](int row, int col) { return inv::Val(flexMSHDetails->TextMatrix(row, col)); };
    for (int row : ticked) {
        // The unit cost is worked out from the line: an amount of 250 for a quantity of 10 gives
        // 25.
        const double qty = number(row, Qty);
        // A line of no quantity has no unit cost.
        const double unitCost = qty != 0 ? number(row, Amount) / qty : 0;
        // Commas are taken out of the packing first, so "1,000" is passed on as 1000. The argument
        // order is that of clsForPOCollection::Add, with the P.O. number repeated for each line.
        lines.Add(flexMSHDetails->TextMatrix(row, ProductName), flexMSHDetails->TextMatrix(row, Code),
                  inv::Val(flexMSHDetails->TextMatrix(row, Packing).remove(QLatin1Char(','))), qty, orderNumber,
                  unitCost, number(row, Deal1), number(row, Deal2), number(row, Discount), number(row, AddDiscount),
                  number(row, Vat), number(row, Sequence), QString(), number(row, NetCost), number(row, Amount));
    }
    // InvoiceNumber receives the P.O. number from column 0, not the "Invoice #" column. With no
    // line ticked the order is still handed back, and the collection is empty.
    InvoiceNumber = orderNumber;
    RecordNumber = order >= 1 && flexMSHList->cols() > 5 ? inv::CLng(inv::Val(flexMSHList->text(order, 5))) : 0;
    TheresEntry = true;
    accept();
}

void frmListMultiPO::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Reached by double clicks that no child widget has taken, such as those on the dialog's
    // background. PONumber is not looked at here.
    if (cmdOK->isEnabled())
        select();
    inv::Form::mouseDoubleClickEvent(event);
}

bool frmListMultiPO::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == flexMSHList) {
        // Coming back to the list loads the current order's lines again, which ticks them all
        // anew.
        if (event->type() == QEvent::FocusIn)
            loadCurrentOrderLines();
        else if (event->type() == QEvent::FocusOut)
            modInventory::SetGridSelectionColors(flexMSHList, false);
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Returning true keeps the key from the grid and the dialog once the choice is made.
            // While the button is disabled, Enter takes its normal way.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdOK->isEnabled()) {
                select();
                return true;
            }
        }
    }
    return inv::Form::eventFilter(watched, event);
}
