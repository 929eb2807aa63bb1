/*
 * Lets the user pick an open purchase order or, when the caller has set PONumber, one item of that
 * order. Both grids are bound to statements from purchasing/orderlists.h: fillList() shows the
 * orders, then loadCurrentLines() passes the current record number to LoadPODetails() for the
 * lines. That last step settles whether the choice button is enabled, so it has to follow every
 * refill of the list. takeChoice() copies the current rows of both grids into the form's result
 * fields and accepts.
 */
#include "purchasing/frmListPO.h"

#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "app/pickergrids.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "purchasing/orderlists.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmListPO);

namespace {

constexpr int ListGridWidth = 8745;  // twips
// 8745 / 7 rounds to 1249, the unit for the column widths of both grids.
const int W = int(std::lround(ListGridWidth / 7.0));
const QString ListFormat = QStringLiteral("<P.O. # |<P.O. Date |>Total |<R.I.V # |<R.I.V Date |<RecordNumber |<Invoice #|<Remarks");
const QString OrderLinesFormat = QStringLiteral("<Product Name |>Qty. |>Amount |<Code |<Packing |< SequenceNumber");
// Positions in ListFormat and OrderLinesFormat, counted from 0. A column moved in the statements
// or the headings has to be moved here too.
enum ListColumn { ListNumber = 0, ListOrderDate = 1, ListTotal = 2, ListRIVDate = 4, ListRecord = 5 };
enum LineColumn { LineCode = 3, LinePacking = 4, LineSequence = 5 };

// Lays out a grid before a fill: the headings over one empty row.
void layOut(inv::ListGrid *grid, const QString &format, const QList<int> &widths, int columns)
{
    // Columns beyond the end of the widths get width 0 and so stay hidden.
    grid->bind({});
    grid->setFixedRows(1);
    grid->setShape(2, columns);
    grid->setFormatString(format);
    for (int col = 0; col < grid->cols(); ++col)
        grid->setColWidth(col, col < widths.size() ? widths[col] : 0);
}

// A frame's caption in the colour that marks it.
void markFrame(QGroupBox *frame, const QColor &colour)
{
    // The rule names the title alone, so the frame's contents keep their colours. Red gives
    // "color: #ff0000".
    frame->setStyleSheet(QStringLiteral("QGroupBox::title { color: %1; }").arg(colour.name()));
}

}  // namespace

frmListPO::frmListPO(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("Purchase Order List"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(inv::twips(9030), inv::twips(6045));

    auto *label = new QLabel(QStringLiteral("Search"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setStyleSheet(QStringLiteral("color: blue; font-style: italic"));
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    label->setBuddy(txtSearch);

    fraPO = new QGroupBox(QStringLiteral("&List of P.O.'s"), this);
    fraPO->setObjectName(QStringLiteral("fraPO"));
    flexMSHList = new inv::ListGrid(fraPO);
    flexMSHList->setObjectName(QStringLiteral("flexMSHList"));
    (new QVBoxLayout(fraPO))->addWidget(flexMSHList);

    fraDetails = new QGroupBox(QStringLiteral("&P.O. Details"), this);
    fraDetails->setObjectName(QStringLiteral("fraDetails"));
    flexMSHDetails = new inv::ListGrid(fraDetails);
    flexMSHDetails->setObjectName(QStringLiteral("flexMSHDetails"));
    (new QVBoxLayout(fraDetails))->addWidget(flexMSHDetails);
    // Bold captions over grids in the dialog's own font.
    for (QGroupBox *frame : {fraPO, fraDetails}) {
        QFont bold = font();
        bold.setBold(true);
        frame->setFont(bold);
    }
    QFont plain = font();
    plain.setBold(false);  // said outright, or the frame's bold is inherited
    for (inv::ListGrid *grid : {flexMSHList, flexMSHDetails}) {
        grid->setFont(plain);
        grid->horizontalHeader()->setHighlightSections(false);
        grid->setSortingEnabled(false);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->installEventFilter(this);
    }

    cmdRefresh = new QPushButton(QStringLiteral("&Refresh List"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    chkAll = new QCheckBox(QStringLiteral("Include all items?"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    cmdOK = new QPushButton(QStringLiteral("&Select Invoice #"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *search = new QHBoxLayout;
    search->addWidget(label);
    search->addWidget(txtSearch, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addStretch(1);
    buttons->addWidget(chkAll);
    buttons->addStretch(1);
    for (QPushButton *b : {cmdOK, cmdCancel}) {
        // In a dialog, Enter can press an auto-default button. Here Enter belongs to the search
        // box and the grids, so the buttons give it up.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        buttons->addWidget(b);
    }
    cmdRefresh->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(fraPO, 1);
    layout->addWidget(fraDetails, 1);
    layout->addLayout(buttons);

    txtSearch->installEventFilter(this);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmListPO::LoadPOList);
    connect(cmdOK, &QPushButton::clicked, this, &frmListPO::takeChoice);
    connect(cmdCancel, &QPushButton::clicked, this, &frmListPO::reject);
    // clicked comes from the user alone; the setChecked() in Load() does not emit it and so cannot
    // change AllItems.
    connect(chkAll, &QCheckBox::clicked, this, [this](bool ticked) { AllItems = ticked; });
    // A double click counts in the grid the mode chooses from: the orders while PONumber is empty,
    // the lines once it is set.
    connect(flexMSHList, &QAbstractItemView::doubleClicked, this, [this] {
        if (PONumber.isEmpty() && cmdOK->isEnabled())
            takeChoice();
    });
    connect(flexMSHDetails, &QAbstractItemView::doubleClicked, this, [this] {
        if (!PONumber.isEmpty() && cmdOK->isEnabled())
            takeChoice();
    });
    connect(flexMSHList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Emptying the list leaves no current cell, and there is nothing to load for it.
                // Below, a move within the same row does not query the lines again.
                if (!current.isValid())
                    return;
                pickergrids::showCurrentCell(flexMSHList, true);
                if (!previous.isValid() || previous.row() != current.row())
                    loadCurrentLines();
            });
    // Both grids are bound to queries; binding them to nothing lets go of these when the form
    // closes.
    connect(this, &inv::Form::unloaded, this, [this] {
        flexMSHList->bind({});
        flexMSHDetails->bind({});
    });
}

void frmListPO::Load()
{
    // Each opening starts without the last one's search.
    txtSearch->clear();
    // Has to come before the mode is applied below, because fillList() decides whether the list
    // has anything to enable.
    LoadPOList();
    // Closing without a choice leaves these three at zero and empty.
    RecordNumber = 0;
    InvoiceNumber.clear();
    ItemID.clear();
    chkAll->setChecked(false);  // AllItems keeps the caller's value
    // An empty PONumber means that an order is chosen, otherwise an item. The frame to choose from
    // is captioned in red, the other in the highlight colour.
    const bool poMode = PONumber.isEmpty();
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    markFrame(fraPO, poMode ? QColor(Qt::red) : highlight);
    markFrame(fraDetails, poMode ? highlight : QColor(Qt::red));
    fraPO->setEnabled(poMode);
    // isEnabled() is false while the surrounding frame is disabled, so the frame is set first. The
    // list then stays disabled if no order was found, or if an item is to be chosen.
    flexMSHList->setEnabled(poMode && flexMSHList->isEnabled());
    cmdOK->setText(poMode ? QStringLiteral("&Select Invoice #") : QStringLiteral("&Select Item"));
}

void frmListPO::LoadPOList()
{
    fillList(purchasing::openOrdersList(modInventory::Conn(), SupplierID, LocationID, PONumber, EP));
}

void frmListPO::SearchPOList()
{
    try {
        // The box shows the number in its normalized form, which is also what is searched for. If
        // the text is refused, the message appears and the grids stay as they were.
        txtSearch->setText(modInventory::NormalizePONumber(txtSearch->text()));
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    // An empty box brings back the caller's own list. A number is searched for by itself:
    // supplier, location and EP are not passed.
    if (txtSearch->text().isEmpty())
        LoadPOList();
    else
        fillList(purchasing::openOrdersNumbered(modInventory::Conn(), txtSearch->text()));
    // After a search without a result the list is disabled and the focus stays in the box, ready
    // for another number.
    if (flexMSHList->isEnabled() && flexMSHList->isVisible())
        flexMSHList->setFocus();
}

void frmListPO::fillList(const purchasing::OrderListStatement &orders)
{
    flexMSHList->setUpdatesEnabled(false);
    QString failure;
    {
        const QSignalBlocker quiet(flexMSHList->selectionModel());  // the lines load once, below
        // Read as the user scrolls: a supplier with years of open orders
        // shows the first of them at once.
        try {
            flexMSHList->bindQuery(modInventory::Conn(), orders.sql, orders.args, inv::StatementPlan::ForEachRun, {},
                                   inv::RowOrder::Unique);
        } catch (const inv::AppError &e) {
            failure = e.description();
            // The failed query is replaced by nothing, so the test below finds no data row and the
            // blank layout is used.
            flexMSHList->bind({});
        }
        const bool any = pickergrids::hasDataRow(flexMSHList);
        if (any) {
            flexMSHList->setFormatString(ListFormat);
            // The record number is hidden but still read by loadCurrentLines() and takeChoice().
            // Remarks get 2 * 1249 = 2498, and columns from 8 on are hidden.
            for (int col = 0; col < flexMSHList->cols(); ++col)
                flexMSHList->setColWidth(col, col == ListRecord ? 0 : col == 7 ? 2 * W : col < 8 ? W : 0);
            flexMSHList->setColumnFormat(ListOrderDate, inv::CellFormat::date());
            flexMSHList->setColumnFormat(ListTotal, inv::CellFormat::number(2));
            flexMSHList->setColumnFormat(ListRIVDate, inv::CellFormat::date());
        } else {
            layOut(flexMSHList, ListFormat, {W, W, W, W, W, 0, W, 2 * W}, 8);
        }
        flexMSHList->setEnabled(any);
        // Provisional: loadCurrentLines() below sets the button again by whether the order has
        // lines.
        cmdOK->setEnabled(any);
    }
    // Needed even when the list is empty, so that the lines of an earlier order do not remain.
    loadCurrentLines();
    pickergrids::showCurrentCell(flexMSHList, true);
    flexMSHList->setUpdatesEnabled(true);
    if (!failure.isEmpty())
        inv::MsgBox(failure, QMessageBox::Ok, QMessageBox::Critical);
}

void frmListPO::loadCurrentLines()
{
    const int row = flexMSHList->row();
    LoadPODetails(row >= 1 ? flexMSHList->text(row, ListRecord) : QString());
}

void frmListPO::LoadPODetails(const QString &recordNumber)
{
    flexMSHDetails->setUpdatesEnabled(false);
    QString failure;
    // The number comes as grid text and passes through a double, exact for whole numbers up to
    // 2^53.
    const purchasing::OrderListStatement lines =
        purchasing::openOrderLines(qint64(inv::Val(recordNumber.trimmed())), EP);
    try {
        flexMSHDetails->bindQuery(modInventory::Conn(), lines.sql, lines.args, inv::StatementPlan::Once);
    } catch (const inv::AppError &e) {
        failure = e.description();
        flexMSHDetails->bind({});
    }
    // The name gets 4 * 1249 = 4996, the next four columns 1249 each and the last two 1000.
    // value(col, 0) below hides a column beyond these seven.
    const QList<int> widths{4 * W, W, W, W, W, 1000, 1000};
    const bool any = pickergrids::hasDataRow(flexMSHDetails);
    if (any) {
        flexMSHDetails->setFormatString(OrderLinesFormat);
        // The format names six headings, columns 0 to 5, so a seventh column is given an empty
        // one.
        if (flexMSHDetails->cols() > 6)
            flexMSHDetails->setText(0, 6, QString());
        for (int col = 0; col < flexMSHDetails->cols(); ++col)
            flexMSHDetails->setColWidth(col, widths.value(col, 0));
    } else {
        layOut(flexMSHDetails, OrderLinesFormat, widths, 7);
    }
    flexMSHDetails->setEnabled(any);
    // Decided last: the choice needs a line, in both modes.
    cmdOK->setEnabled(any);
    pickergrids::showCurrentCell(flexMSHDetails, true);
    flexMSHDetails->setUpdatesEnabled(true);
    if (!failure.isEmpty())
        inv::MsgBox(failure, QMessageBox::Ok, QMessageBox::Critical);
}

void frmListPO::takeChoice()
{
    // Both grids are read in both modes, so choosing an order also hands back the item, packing
    // and sequence number of its current line. A row of 0 is the heading and counts as no row,
    // which gives empty texts.
    const int order = flexMSHList->row();
    const int line = flexMSHDetails->row();
    const auto listText = [&](int col) { return order >= 1 ? flexMSHList->text(order, col) : QString(); };
    const auto lineText = [&](int col) { return line >= 1 ? flexMSHDetails->text(line, col) : QString(); };
    // Every value converts before any is kept.
    const qint32 record = inv::CLng(inv::Val(listText(ListRecord)));
    const double packing = inv::Val(lineText(LinePacking));
    const double sequence = inv::Val(lineText(LineSequence));
    // The P.O. number from column 0, although the list also has an "Invoice #" column.
    InvoiceNumber = listText(ListNumber);
    RecordNumber = record;
    ItemID = lineText(LineCode);
    Packing = packing;
    SequenceNumber = sequence;
    accept();
}

void frmListPO::mouseDoubleClickEvent(QMouseEvent *event)
{
    // For double clicks that no child widget has taken. They count in both modes, unlike those in
    // the grids.
    if (cmdOK->isEnabled())
        takeChoice();
    inv::Form::mouseDoubleClickEvent(event);
}

bool frmListPO::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    // The key is used up here, so Enter in the box searches and does not go on to the dialog.
    if (watched == txtSearch && enter) {
        SearchPOList();
        return true;
    }
    if (watched == flexMSHList) {
        // Returning to the list loads the current order's lines again; the cell's highlight goes
        // when the focus does.
        if (event->type() == QEvent::FocusIn)
            loadCurrentLines();
        else if (event->type() == QEvent::FocusOut)
            pickergrids::showCurrentCell(flexMSHList, false);
        else if (enter) {
            // Enter is swallowed even while the button is disabled, so it does nothing then.
            if (cmdOK->isEnabled())
                takeChoice();
            return true;
        }
    }
    if (watched == flexMSHDetails) {
        // The lines need no reload on focus, just the highlight.
        if (event->type() == QEvent::FocusIn)
            pickergrids::showCurrentCell(flexMSHDetails, true);
        else if (event->type() == QEvent::FocusOut)
            pickergrids::showCurrentCell(flexMSHDetails, false);
        else if (enter)
            return true;  // does nothing
    }
    return inv::Form::eventFilter(watched, event);
}
