/*
 * Shows the totals of one item at one location for a period in three columns of read-only boxes
 * and sends them to a printed report. The caller fills the public properties first; Load() then
 * blanks the boxes, and the first Activate() of the showing runs compute(), which fills them from
 * a single database row. Printing takes the texts as they stand in the boxes, so it depends on
 * that computation having run. The box indexes are shared by the layout table, the query mapping
 * and the print order, and have to agree in all three.
 */
#include "stock/frmStockCardSummary.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "stock/stockcard.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace inv;

namespace {

// Four decimals with thousands separators: 1234.5 shows as 1,234.5000.
const QString SummaryMoneyFormat = QStringLiteral("###,###,##0.0000");

// The rows top to bottom: caption, and the index of its box in each array
// (-1: none).
struct SummaryRow {
    const char *caption;
    int quantity, cost, sales;
};
// The order here is that of the screen, not of the indexes: Adjustments stands fifth but uses box
// 7. The last row has a sales box alone, number 3, which holds the sum of sales boxes 0 to 2.
const SummaryRow SummaryRows[] = {
    {"Transfer Out", 0, 0, -1},          {"Transfer In", 1, 1, -1},          {"Received from Supplier", 2, 2, -1},
    {"Returned to Supplier", 3, 3, -1},  {"Adjustments", 7, 7, -1},          {"Inpatient Charge", 4, 4, 0},
    {"Outpatient - Charge", 5, 5, 1},    {"Outpatient - Cash", 6, 6, 2},     {"Total Summary of Sales", -1, -1, 3}};

}  // namespace

frmStockCardSummary::frmStockCardSummary()
{
    setObjectName(QStringLiteral("frmStockCardSummary"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Leaves Escape to keyPressEvent(), which gives it another meaning.
    setEscapeCloses(false);
    auto *main = new QVBoxLayout(this);
    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title(QStringLiteral("Courier New"), 14, QFont::Bold);
    title.setStyleHint(QFont::TypeWriter);
    lblTitle->setFont(title);
    lblTitle->setAlignment(Qt::AlignCenter);
    main->addWidget(lblTitle);

    // Names a box after its array and index, such as txtQuantity_3, and makes it read-only, since
    // the figures come from the query.
    auto box = [this](const QString &array, int index) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QStringLiteral("%1_%2").arg(array).arg(index));
        b->setReadOnly(true);
        b->setAlignment(Qt::AlignRight);
        return b;
    };
    // Boxes are appended in index order, so a box's position in its list is the index used by
    // SummaryRows, compute() and printValues().
    for (int i = 0; i < 8; ++i) {
        txtQuantity << box(QStringLiteral("txtQuantity"), i);
        txtCost << box(QStringLiteral("txtCost"), i);
    }
    for (int i = 0; i < 4; ++i)
        txtSales << box(QStringLiteral("txtSales"), i);

    auto *grid = new QGridLayout;
    const char *headings[] = {"S U M M A R Y", "QUANTITY", "TOTAL COST", "TOTAL SALES"};
    QGroupBox *frames[4];
    QVBoxLayout *columns[4];
    for (int c = 0; c < 4; ++c) {
        frames[c] = new QGroupBox(QLatin1String(headings[c]), this);
        frames[c]->setObjectName(QStringLiteral("fraSummary_%1").arg(c));
        columns[c] = new QVBoxLayout(frames[c]);
        grid->addWidget(frames[c], 0, c);
    }
    // Every cell of every column one box high, a blank cell too, so that
    // each caption stays level with its boxes down the columns.
    const int rowHeight = txtQuantity[0]->sizeHint().height();
    for (const SummaryRow &r : SummaryRows) {
        auto *caption = new QLabel(QLatin1String(r.caption), frames[0]);
        caption->setFixedHeight(rowHeight);
        columns[0]->addWidget(caption);
        const int indexes[] = {r.quantity, r.cost, r.sales};
        const QList<QLineEdit *> *arrays[] = {&txtQuantity, &txtCost, &txtSales};
        // Column 0 holds the captions, hence c + 1. Inpatient Charge {4, 4, 0} places
        // txtQuantity[4], txtCost[4] and txtSales[0] side by side; an index of -1 gets an empty
        // widget that keeps the row's height.
        for (int c = 0; c < 3; ++c) {
            QWidget *cell = indexes[c] < 0 ? new QWidget(frames[c + 1]) : arrays[c]->at(indexes[c]);
            cell->setFixedHeight(rowHeight);
            columns[c + 1]->addWidget(cell);
        }
    }
    // The stretch takes up spare height at the bottom, so the rows stay packed at the top and
    // level across the frames.
    for (QVBoxLayout *column : columns)
        column->addStretch();
    main->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton *b : {cmdPrint, cmdClose}) {
        // In a dialog an auto-default button can be pressed by Enter from another control; this
        // turns that off.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    connect(cmdPrint, &QPushButton::clicked, this, &frmStockCardSummary::print);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmStockCardSummary::Load()
{
    setWindowTitle(QStringLiteral("Stock Card Summary"));
    for (const QList<QLineEdit *> *array : {&txtQuantity, &txtCost, &txtSales})
        for (QLineEdit *b : *array)
            b->clear();
    computed = false;
}

void frmStockCardSummary::Activate()
{
    // Once a showing: a message of a failed computation would activate the
    // dialog again when it closes.
    if (computed)
        return;
    // Set before compute() runs, because the message box would open inside that call.
    computed = true;
    compute();
}

void frmStockCardSummary::compute()
{
    lblTitle->setText(DateRange);
    WaitCursor wait;
    try {
        const stock::Statement s = stock::stockCardSummaryStatement(
            {LocationID.trimmed(), ItemID, ParseDate(StartDate), ParseDate(EndDate)});
        const Row r = modInventory::Conn().queryRow(s.sql, s.args);
        // Without a row the boxes keep the blanks that Load() gave them; no zeros are shown.
        if (!r.columnCount())
            return;
        auto value = [&](const char *column) { return r.number(QLatin1String(column)); };
        // Pairs the boxes with the query's columns by name, so the order of the columns in the
        // statement doesn't matter. The flag picks the money format; quantities go through CStr.
        const struct {
            QLineEdit *box;
            const char *column;
            bool money;
        } boxes[] = {{txtQuantity[0], "QtyWithdrawn", false},   {txtCost[0], "CostWithdrawn", true},
                     {txtQuantity[1], "QtyInDept", false},      {txtCost[1], "CostInDept", true},
                     {txtQuantity[2], "QtyInSupplier", false},  {txtCost[2], "CostInSupplier", true},
                     {txtQuantity[3], "QtyReturned", false},    {txtCost[3], "costreturned", true},
                     {txtQuantity[7], "QtyAdjust1", false},     {txtCost[7], "CostAdjust1", true},
                     {txtQuantity[4], "QtySoldIn", false},      {txtCost[4], "CostSoldIn", true},
                     {txtSales[0], "SalesSoldIn", true},        {txtQuantity[5], "QtySoldOut", false},
                     {txtCost[5], "CostSoldOut", true},         {txtSales[1], "SalesSoldOut", true},
                     {txtQuantity[6], "QtySoldCash", false},    {txtCost[6], "CostSoldCash", true},
                     {txtSales[2], "SalesSoldCash", true}};
        for (const auto &b : boxes)
            b.box->setText(b.money ? Format(value(b.column), SummaryMoneyFormat) : CStr(value(b.column)));
        // Added from the row's numbers rather than from the formatted texts, whose separators
        // would have to be parsed: 100, 50 and 25.5 give 175.5.
        txtSales[3]->setText(CStr(value("SalesSoldIn") + value("SalesSoldOut") + value("SalesSoldCash")));
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

// The values are matched by position: 8 properties, 6 quantities, 6 costs, 3 sales and 5 closing
// figures. Boxes 7 and 3 are left out of the loops and follow near the end, so the loops can't
// simply run from 0 to 7.
QVariantList frmStockCardSummary::printValues() const
{
    QVariantList v{Location, ProductCode, ProductName, ReportPeriod, StockOnHand, Packing, AverageCost, ListCost};
    for (int i : {0, 1, 2, 4, 5, 6})
        v << txtQuantity[i]->text();
    for (int i : {0, 1, 2, 4, 5, 6})
        v << txtCost[i]->text();
    for (int i : {0, 1, 2})
        v << txtSales[i]->text();
    v << txtQuantity[7]->text() << txtCost[7]->text() << txtQuantity[3]->text() << txtCost[3]->text()
      << txtSales[3]->text();
    return v;
}

void frmStockCardSummary::print()
{
    // The dialog closes once the report has been opened; if that throws, the message appears and
    // the dialog stays with its figures. The viewer is shown after the close.
    try {
        modInventory::OpenReportAndPrint(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/StockCardSummary.rpt"),
                                         false, printValues());
        close();
        modInventory::ShowReportViewer(true, QStringLiteral("Stockcard Summary"));
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

void frmStockCardSummary::keyPressEvent(QKeyEvent *event)
{
    // Escape presses "&Print", not "&Close".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Goes through the button's own click, so the key and the mouse take the same path to
        // print().
        cmdPrint->click();
        return;
    }
    Form::keyPressEvent(event);
}

INV_REGISTER_FORM(frmStockCardSummary);
