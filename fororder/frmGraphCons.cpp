/*
 * Shows one item's consumption by month, works out from it how much to order, and lets the user
 * edit the free goods that come with the order. Load fills the controls from members such as
 * ItemCode, Location and FreeGoods, then draws the chart. RefreshConsumptionChart sets the average
 * consumption and ends in RecomputeOrderFigures, which reads its inputs back from the labels and
 * boxes, so those texts are the working state of the calculation. The free goods sit in a grid
 * with their unit costs in a parallel list that must change with it. Apply copies the results into
 * the members and accepts the dialog; Close leaves them unwritten.
 */
#include "fororder/frmGraphCons.h"

#include "app/combos.h"
#include "app/formulas.h"
#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/valuechart.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace inv;

namespace {

// Grid columns of the free goods, in the order of the headings that fillFreeGoods passes to
// setFormatString; a change in one needs the same change in the other.
constexpr int CodeCol = 0, DescriptionCol = 1, QuantityCol = 2;

// Builds a sunken, right-aligned label for a computed or stored value. Several of these labels are
// also read back with Val, so the text put into them must stay readable as a number.
QLabel *figure(QWidget *parent, int width = 110)
{
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(width);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void showGraphFailure(const AppError &e) { MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical); }

}  // namespace

frmGraphCons::frmGraphCons()
{
    setWindowTitle(QStringLiteral("Consumption Graph and For Order Computation"));
    // A fixed border without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(this);

    fraItem = new QGroupBox(QStringLiteral("For Order Item Entry"), this);
    auto *item = new QGridLayout(fraItem);
    lblProdCode = figure(fraItem, 90);
    lblProdCode->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblProdName = figure(fraItem, 420);
    lblProdName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    item->addWidget(new QLabel(QStringLiteral("Code"), fraItem), 0, 0);
    item->addWidget(lblProdCode, 0, 1);
    item->addWidget(lblProdName, 0, 2, 1, 4);

    lblQuantity = figure(fraItem);
    lblForOrder = figure(fraItem);
    lblWithdraw = figure(fraItem);
    lblPacking = figure(fraItem);
    lblAveCons = figure(fraItem);
    lblOnHand = figure(fraItem);
    lblAveCost = figure(fraItem);
    lblTotalCost = figure(fraItem, 150);
    txtMonths = new QLineEdit(fraItem);
    txtMinStock = new QLineEdit(fraItem);
    txtFree = new QLineEdit(fraItem);
    // The three boxes share one key filter, but it acts on key presses only: text set from code
    // does not pass through it, and the readers still go through Val.
    for (QLineEdit *box : {txtMonths, txtMinStock, txtFree}) {
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(110);
        onKeyPress(box, modInventory::NumericKeyFilter);
    }
    // Both option buttons have fraItem as parent, so Qt makes them exclusive: checking one
    // unchecks the other without further code.
    optMinStock = new QRadioButton(fraItem);
    optAveCons = new QRadioButton(fraItem);
    udFreeUp = new QToolButton(fraItem);
    udFreeUp->setArrowType(Qt::UpArrow);
    udFreeDown = new QToolButton(fraItem);
    udFreeDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {udFreeUp, udFreeDown}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 12);
    }
    auto *udFree = new QVBoxLayout;
    udFree->setSpacing(0);
    udFree->addWidget(udFreeUp);
    udFree->addWidget(udFreeDown);
    auto *free = new QHBoxLayout;
    free->setSpacing(1);
    free->addWidget(txtFree);
    free->addLayout(udFree);
    free->addStretch();
    auto *months = new QHBoxLayout;
    months->addWidget(txtMonths);
    months->addWidget(new QLabel(QStringLiteral("months"), fraItem));
    const auto caption = [this](const char *text) { return new QLabel(QString::fromLatin1(text), fraItem); };
    item->addWidget(caption("Actual Order"), 1, 0);
    item->addWidget(lblQuantity, 1, 1);
    item->addWidget(caption("Delivery Time"), 1, 2);
    item->addLayout(months, 1, 3);
    item->addWidget(caption("Stock"), 1, 4);
    item->addWidget(lblOnHand, 1, 5);
    item->addWidget(caption("For Order"), 2, 0);
    item->addWidget(lblForOrder, 2, 1);
    item->addWidget(caption("Min. Stock"), 2, 2);
    auto *minimum = new QHBoxLayout;
    minimum->addWidget(txtMinStock);
    minimum->addWidget(optMinStock);
    item->addLayout(minimum, 2, 3);
    item->addWidget(caption("List Cost"), 2, 4);
    item->addWidget(lblAveCost, 2, 5);
    item->addWidget(caption("Order/Pack"), 3, 0);
    item->addWidget(lblWithdraw, 3, 1);
    item->addWidget(caption("Aver. Cons."), 3, 2);
    auto *average = new QHBoxLayout;
    average->addWidget(lblAveCons);
    average->addWidget(optAveCons);
    item->addLayout(average, 3, 3);
    item->addWidget(caption("Total Cost"), 3, 4);
    item->addWidget(lblTotalCost, 3, 5);
    item->addWidget(caption("Packing"), 4, 0);
    item->addWidget(lblPacking, 4, 1);
    item->addWidget(caption("Free"), 4, 2);
    item->addLayout(free, 4, 3);

    auto *graph = new QGroupBox(QStringLiteral("Item Consumption Graph"), fraItem);
    auto *gl = new QGridLayout(graph);
    MSChart1 = new ValueChart(graph);
    MSChart1->setAxisTitles(QStringLiteral("Month"), QStringLiteral("Consumption"));
    MSChart1->setMinimumSize(600, 260);
    cboGraph = new QComboBox(graph);
    cboGraph->addItems({QStringLiteral("Bar"), QStringLiteral("Line")});
    dpStart = new QDateEdit(graph);
    dpEnd = new QDateEdit(graph);
    for (QDateEdit *d : {dpStart, dpEnd}) {
        // Only month and year are displayed, but the date keeps its day, and that full date goes
        // to the consumption query and back to the caller.
        d->setDisplayFormat(QStringLiteral("MM/yyyy"));
        d->setCalendarPopup(true);
    }
    lblMonths = figure(graph, 50);
    lblTotalCons = figure(graph, 90);
    auto *graphBar = new QHBoxLayout;
    graphBar->addWidget(cboGraph);
    graphBar->addWidget(new QLabel(QStringLiteral("from"), graph));
    graphBar->addWidget(dpStart);
    graphBar->addWidget(new QLabel(QStringLiteral("to"), graph));
    graphBar->addWidget(dpEnd);
    graphBar->addStretch();
    graphBar->addWidget(new QLabel(QStringLiteral("# of months:"), graph));
    graphBar->addWidget(lblMonths);
    graphBar->addWidget(new QLabel(QStringLiteral("Total Consumption:"), graph));
    graphBar->addWidget(lblTotalCons);
    gl->addLayout(graphBar, 0, 0);
    gl->addWidget(MSChart1, 1, 0);
    item->addWidget(graph, 5, 0, 1, 6);
    top->addWidget(fraItem);

    auto *freeFrame = new QGroupBox(QStringLiteral("Free Goods ( Other Items )"), this);
    auto *fl = new QHBoxLayout(freeFrame);
    geFree = new GridEntry(freeFrame);
    geFree->setMinimumSize(600, 120);
    fl->addWidget(geFree, 1);
    auto *freeButtons = new QVBoxLayout;
    cmdAdd = new QPushButton(QStringLiteral("&Add Item"), freeFrame);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), freeFrame);
    freeButtons->addWidget(cmdAdd);
    freeButtons->addWidget(cmdDelete);
    freeButtons->addStretch();
    fl->addLayout(freeButtons);
    top->addWidget(freeFrame);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("&Apply for ORDER / Save Free Goods"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    top->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so the user can't resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
    nameControls({{fraItem, "fraItem"}, {lblProdCode, "lblProdCode"}, {lblProdName, "lblProdName"},
                  {lblQuantity, "lblQuantity"}, {lblForOrder, "lblForOrder"}, {lblWithdraw, "lblWithdraw"},
                  {lblPacking, "lblPacking"}, {lblAveCons, "lblAveCons"}, {lblOnHand, "lblOnHand"}, {lblAveCost, "lblAveCost"},
                  {lblTotalCost, "lblTotalCost"}, {lblMonths, "lblMonths"}, {lblTotalCons, "lblTotalCons"},
                  {txtMonths, "txtMonths"}, {txtMinStock, "txtMinStock"}, {txtFree, "txtFree"}, {optMinStock, "optMinStock"},
                  {optAveCons, "optAveCons"}, {udFreeUp, "udFreeUp"}, {udFreeDown, "udFreeDown"}, {MSChart1, "MSChart1"},
                  {cboGraph, "cboGraph"}, {dpStart, "dpStart"}, {dpEnd, "dpEnd"}, {freeFrame, "fraFree"}, {geFree, "geFree"},
                  {cmdAdd, "cmdAdd"}, {cmdDelete, "cmdDelete"}, {cmdOK, "cmdOK"}, {cmdClose, "cmdClose"}});
    // The free-goods grid takes Enter itself (a look-up in the code, Tab
    // elsewhere); its typing follows the other rules.
    (new KeyRules(this))->exempt(geFree);
    new KeyRules(geFree, KeyRules::Rules(KeyRules::NoApostrophe | KeyRules::UpperCase));
    // "&Add Item" and "&Apply for ORDER ..." share Alt+A: the key presses the
    // button of the part that holds the focus, Add Item in the free goods.
    for (QPushButton *b : {cmdAdd, cmdOK})
        b->setShortcut({});
    // With the focus outside the free goods, or with no focus widget at all, isAncestorOf gives
    // false and the key goes to cmdOK. The isEnabled test matters for cmdAdd, which fillFreeGoods
    // disables under NoUpdate.
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_A), this), &QShortcut::activated, this, [this, freeFrame] {
        QPushButton *b = freeFrame->isAncestorOf(focusWidget()) ? cmdAdd : cmdOK;
        if (b->isEnabled())
            b->click();
    });

    // The signal is clicked, not toggled, so setChecked in Load and LoadLineItem does not
    // recompute; only a press by the user does.
    connect(optMinStock, &QRadioButton::clicked, this, &frmGraphCons::RecomputeOrderFigures);
    connect(optAveCons, &QRadioButton::clicked, this, &frmGraphCons::RecomputeOrderFigures);
    // textChanged also fires for text set from code, so filling these two boxes during loading
    // already runs their handlers, with labels that may still be empty. The refresh at the end of
    // Load gives the final figures.
    connect(txtMonths, &QLineEdit::textChanged, this, &frmGraphCons::RecomputeOrderFigures);
    connect(txtMinStock, &QLineEdit::textChanged, this, &frmGraphCons::minimumStockChanged);
    for (QDateEdit *d : {dpStart, dpEnd})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // Load sets both dates one after the other; without this test the procedure would be
            // queried for half-set ranges before the one refresh Load makes itself.
            if (!loading)
                RefreshConsumptionChart();
        });
    connect(cboGraph, &QComboBox::currentTextChanged, this, [this](const QString &type) {
        MSChart1->setType(type == QLatin1String("Line") ? ValueChart::Line : ValueChart::Bar);
    });
    connect(udFreeUp, &QToolButton::clicked, this, &frmGraphCons::FreeUp);
    connect(udFreeDown, &QToolButton::clicked, this, &frmGraphCons::FreeDown);
    connect(cmdAdd, &QPushButton::clicked, this, &frmGraphCons::AddFreeItem);
    connect(cmdDelete, &QPushButton::clicked, this, &frmGraphCons::DeleteFreeItem);
    connect(cmdOK, &QPushButton::clicked, this, &frmGraphCons::Apply);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(geFree, &GridEntry::LookupRequest, this, &frmGraphCons::LookUpFreeItem);
    connect(geFree, &GridEntry::StepDown, this, &frmGraphCons::StepDownQuantity);
    // The key code comes by reference, so this handler can replace it. In the code column Enter
    // becomes 0 and starts the look-up here; in the other columns it is turned into Tab.
    connect(geFree, &GridEntry::KeyDown, this, [this](int &keyCode, int) {
        if (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter)
            return;
        if (geFree->Col() == CodeCol) {
            keyCode = 0;
            LookUpFreeItem();
        } else {
            keyCode = Qt::Key_Tab;  // moves on as Tab does
        }
    });
}

void frmGraphCons::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    centreOnScreen(this);
}

// Fills the dialog from the caller's members. The order counts: the item's record comes first,
// then the caller's own choices replace its defaults, and the chart comes last because its average
// and the order figures depend on the dates, the packing and the stock set before.
void frmGraphCons::Load()
{
    loading = true;
    for (QLabel *l : {lblProdCode, lblProdName, lblQuantity, lblForOrder, lblWithdraw, lblPacking, lblAveCons, lblOnHand,
                      lblAveCost, lblTotalCost, lblMonths, lblTotalCons})
        l->clear();
    for (QLineEdit *box : {txtMonths, txtMinStock, txtFree})
        box->clear();
    // Must follow the clearing above: emptying a filled txtMinStock runs minimumStockChanged,
    // which disables this option.
    optMinStock->setEnabled(true);
    LoadLineItem();

    const QDate today = Today.isValid() ? Today : QDate::currentDate();
    // The day before the first of this month, so the running month stays out of the average. For a
    // today of 15 March 2024 it is 1 March less one day, 29 February 2024.
    const QDate lastOfPreviousMonth = QDate(today.year(), today.month(), 1).addDays(-1);
    // The range first, so a caller's other end date is brought onto that day.
    dpEnd->setDateRange(lastOfPreviousMonth, lastOfPreviousMonth);
    dpEnd->setDate(EndDate.trimmed().isEmpty() ? lastOfPreviousMonth : ParseDate(EndDate));
    // The limit is set before the date, so a caller's start that lies later is pulled back to the
    // last day of the previous month.
    dpStart->setMaximumDate(lastOfPreviousMonth);
    const QDate start = StartDate.trimmed().isEmpty() ? modInventory::SubtractMonths(QStringLiteral("m"), 6, dpEnd->date())
                                                      : ParseDate(StartDate);
    // A start text that can't be parsed gives an invalid date, which falls back to the same
    // default as an empty one.
    dpStart->setDate(start.isValid() ? start : modInventory::SubtractMonths(QStringLiteral("m"), 6, dpEnd->date()));

    (MinStockOrAvg ? optMinStock : optAveCons)->setChecked(true);
    // A minimum stock from the caller replaces the one LoadLineItem took from the item's record;
    // zero or less leaves the record's value in the box.
    if (MinStock > 0)
        txtMinStock->setText(Format(MinStock, QStringLiteral("##########")));
    HaveEntry = false;
    cboGraph->setCurrentIndex(0);
    // Cleared before the refresh, so that later date changes by the user redraw the chart.
    loading = false;
    RefreshConsumptionChart();
    fillFreeGoods();
    txtFree->setText(QString::number(Free));
}

// Looks up the item and shows its master data, stock and ordering defaults. With no item code it
// does nothing more than clear the name, unless SearchClicked is set, in which case the look-up
// runs with the empty code. A look-up that returns false leaves the labels as Load cleared them.
void frmGraphCons::LoadLineItem()
{
    if (ItemCode.trimmed().isEmpty() && !modInventory::SearchClicked) {
        lblProdName->clear();
        return;
    }
    try {
        clsItem found;
        found.ActiveConnection = &modInventory::Conn();
        if (picks::item(found, ItemCode, Location, LocationID)) {
            clsItemMaster &master = found.ItemMaster();
            lblProdCode->setText(found.ItemID);
            lblProdName->setText(master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc);
            lblPacking->setText(QString::number(master.Packing));
            lblOnHand->setText(CStr(found.OnHand));
            lblAveCost->setText(Format(master.ListCost, QStringLiteral("########0.0000")));
            // An item without its own delivery time, stored as 0, takes the general one from
            // modInventory.
            const double months = found.POMonthsToDeliver != 0 ? found.POMonthsToDeliver : modInventory::POMonthsToDeliver;
            txtMonths->setText(Format(months, QStringLiteral("#########0.00")));
            if (found.MinimumStockLevel > 0) {
                txtMinStock->setText(CStr(found.MinimumStockLevel));
                (found.MinimumOrAverageConsumption ? optMinStock : optAveCons)->setChecked(true);
            } else {
                // Without a minimum stock level there is nothing for that option to work from, so
                // the average is chosen and the other option closed. Load may still check another
                // option afterwards from MinStockOrAvg.
                optAveCons->setChecked(true);
                optMinStock->setEnabled(false);
            }
        }
    }
    catch (const AppError &e) {
        showGraphFailure(e);
    }
    // Reached after success and after a caught failure alike, so a pending search flag is used up
    // by one load and can't let a later load with an empty code through.
    modInventory::SearchClicked = false;
}

// Queries the item's monthly consumption for the chosen dates and shows chart, totals and average.
// It runs at the end of Load and on each later date change. A failure is shown and the order
// figures are still recomputed, from whatever the labels hold by then.
void frmGraphCons::RefreshConsumptionChart()
{
    WaitCursor wait;
    try {
        const QString item = ItemCode.trimmed();
        const Rows months = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_ConsumptionPerMonth"),
                                          {item, LocationID, QStringLiteral("WD"), dpStart->date(), dpEnd->date()});
        // Counts the rows returned, not the calendar months between the two dates; a month for
        // which the procedure returns no row is not in the number shown.
        intMonthsConsumption = int(months.size());
        if (months.isEmpty()) {
            MSChart1->clearSeries();
            MSChart1->setTitle(QStringLiteral("No data."));
            MSChart1->setFootnote(QString());
            lblMonths->clear();
            lblTotalCons->clear();
        } else {
            // Each row: its first column the month's consumption, its second the month's label.
            QList<ValueChart::Point> points;
            double total = 0;
            for (const Row &r : months) {
                const double used = Val(r.value(0));
                points.append({r.value(1).toString(), used});
                total += used;
            }
            // Summing doubles can leave stray binary digits, such as 0.30000000000000004 for 0.1 +
            // 0.2; rounding to the quantity scale keeps them out of the footnote, which prints the
            // total with CStr.
            total = roundToScale(total, QtyScale);
            lblMonths->setText(Format(intMonthsConsumption, QStringLiteral("####")));
            lblTotalCons->setText(Format(total, QStringLiteral("############")));
            MSChart1->setType(cboGraph->currentText() == QLatin1String("Line") ? ValueChart::Line : ValueChart::Bar);
            MSChart1->setSeries(QStringLiteral("Months"), points);
            MSChart1->setTitle(QString());
            MSChart1->setFootnote(QStringLiteral("A total of %1 for %2 %3.")
                                          .arg(CStr(total))
                                          .arg(intMonthsConsumption)
                                          .arg(intMonthsConsumption > 1 ? QStringLiteral("months") : QStringLiteral("month")));
        }
        // With no consumption rows the minimum stock and the delivery time can't be edited. Their
        // texts stay and still enter the calculation.
        txtMinStock->setEnabled(!months.isEmpty());
        txtMonths->setEnabled(!months.isEmpty());
        // The average comes from its own call for the same item, location and dates, not from the
        // total above divided by the months. It is kept as text with four decimals, and that
        // rounded text is what the order calculation and Apply read.
        lblAveCons->setText(Format(modInventory::GetAverageConsumption(item, LocationID, dpStart->date(), dpEnd->date(),
                                                                       QStringLiteral("WD")),
                                   QStringLiteral("#########0.0000")));
    }
    catch (const AppError &e) {
        showGraphFailure(e);
    }
    RecomputeOrderFigures();
}

// Derives the order figures from the texts on screen and writes them back as texts. The steps
// depend on each other: lblWithdraw is set first because the units and the total cost are computed
// from it.
void frmGraphCons::RecomputeOrderFigures()
{
    try {
        const double A = Val(lblAveCons->text()), M = Val(txtMinStock->text()), T = Val(txtMonths->text()),
                     H = Val(lblOnHand->text());
        const qint16 P = CInt(Val(lblPacking->text()));
        const bool S = optMinStock->isChecked();
        // The sixth argument chooses the form of the result: true here for the packs to order,
        // false further down for the actual order quantity.
        lblWithdraw->setText(CStr(modInventory::ComputeReorderQuantity(A, M, T, H, P, true, S).toDouble()));
        // Packs turned back into units: with a packing of 12 and 5 packs, For Order shows 60.
        lblForOrder->setText(Format(Val(lblPacking->text()) * Val(lblWithdraw->text()), QStringLiteral("##########")));
        lblQuantity->setText(CStr(modInventory::ComputeReorderQuantity(A, M, T, H, P, false, S).toDouble()));
        // The list cost is multiplied by the packs, not by the units: a cost of 20.50 and 5 packs
        // give 102.5000.
        lblTotalCost->setText(Format(Val(lblAveCost->text()) * Val(lblWithdraw->text()), QStringLiteral("#,###,###,##0.0000")));
    }
    catch (const AppError &e) {
        showGraphFailure(e);
    }
}

void frmGraphCons::minimumStockChanged()
{
    // An emptied minimum stock only disables its option; the figures stay.
    const bool given = Val(txtMinStock->text()) != 0;
    // Follows the box while the user types: a zero counts as emptied and closes the option, and
    // the next non-zero value opens it again.
    optMinStock->setEnabled(given);
    if (given)
        RecomputeOrderFigures();
}

// An empty box counts as 0, so the first press gives 1.
void frmGraphCons::FreeUp() { txtFree->setText(CStr(Val(txtFree->text()) + 1)); }

void frmGraphCons::FreeDown()
{
    const double value = Val(txtFree->text());
    // From 1 the box goes to 0, and a further press at 0 empties it. Apply reads both as no free
    // quantity.
    txtFree->setText(value != 0 ? CStr(value - 1) : QString());
}

// Takes the results over into the members the caller reads and closes the dialog as accepted. The
// free quantity is converted first, into a local: if that fails, the dialog stays open with the
// focus on the box and no member has been changed.
void frmGraphCons::Apply()
{
    qint16 free = 0;
    try {
        // An empty box, or one that holds no number, is no free quantity.
        const QString typed = txtFree->text().trimmed();
        free = IsNumeric(typed) ? CInt(Val(typed)) : 0;
    }
    catch (const AppError &e) {
        showGraphFailure(e);
        txtFree->setFocus();
        return;
    }
    // ForOrder receives the packs from lblWithdraw, not the units shown in lblForOrder.
    ForOrder = Val(lblWithdraw->text());
    MinStock = Val(txtMinStock->text());
    AvgCons = Val(lblAveCons->text());
    DownTime = Val(txtMonths->text());
    StartDate = FormatDate(dpStart->date());
    EndDate = FormatDate(dpEnd->date());
    Free = free;
    // With neither option checked, MinStockOrAvg keeps the value it came in with.
    if (optMinStock->isChecked())
        MinStockOrAvg = true;
    else if (optAveCons->isChecked())
        MinStockOrAvg = false;
    // True only for an order above zero units. The free goods are handed back either way, so a
    // caller can receive them with HaveEntry false.
    HaveEntry = Val(lblForOrder->text()) > 0;
    FreeGoods = editedFreeGoods();
    accept();
}

// ---------------------------------------------------------------- free goods

void frmGraphCons::fillFreeGoods()
{
    geFree->Clear();
    geFree->setFormatString(QStringLiteral("<Code |<Description |<Quantity"));
    // Row 0 holds the headings, so two rows mean one empty line ready for entry; the grid is never
    // set to fewer here.
    geFree->setRows(2);
    // An eighth of the room inside the grid's frame and scroll bar.
    const int eighth = (std::max(geFree->width(), geFree->minimumWidth()) - 24) * 15 / 8;
    // The widths share the room as 1, 6 and 1 eighths. For a grid 600 wide, 600 - 24 is 576, times
    // 15 is 8640, and an eighth is 1080, so the description gets 6480.
    geFree->setColWidth(CodeCol, eighth);
    geFree->setColWidth(DescriptionCol, 6 * eighth);
    geFree->setColWidth(QuantityCol, eighth);
    geFree->setColButtonStyle(CodeCol, NoUpdate ? GridEntry::NoButton : GridEntry::LookupButton);
    geFree->setColMaxLength(CodeCol, 10);
    geFree->setColLocked(DescriptionCol, true);
    geFree->setColValueKind(QuantityCol, GridEntry::DecimalNumber);
    geFree->setColLocked(CodeCol, NoUpdate);
    geFree->setColLocked(QuantityCol, NoUpdate);
    cmdAdd->setEnabled(!NoUpdate);
    cmdDelete->setEnabled(!NoUpdate);
    // One entry for each line of the grid: unitCosts at index i belongs to grid row i + 1, as row
    // 0 is the heading. Adding or removing a row must do the same here, or costs move to other
    // items. A null entry means the cost is not known.
    unitCosts = {QVariant()};
    if (!FreeGoods.isEmpty()) {
        geFree->setRows(1 + int(FreeGoods.size()));
        unitCosts.clear();
        for (int i = 0; i < FreeGoods.size(); ++i) {
            const QVariantMap line = FreeGoods.at(i).toMap();
            geFree->setTextMatrix(i + 1, CodeCol, line.value(QStringLiteral("Code")).toString());
            geFree->setTextMatrix(i + 1, DescriptionCol, line.value(QStringLiteral("Description")).toString());
            geFree->setTextMatrix(i + 1, QuantityCol, CStr(Val(line.value(QStringLiteral("Quantity")))));
            unitCosts.append(line.value(QStringLiteral("UnitCost")));
        }
    }
    geFree->setRow(1);
    geFree->setCol(CodeCol);
}

// Rebuilds the list for the caller from the grid and unitCosts, under the same keys fillFreeGoods
// reads, plus TotalCost.
QVariantList frmGraphCons::editedFreeGoods() const
{
    QVariantList lines;
    for (int r = 1; r < geFree->Rows(); ++r) {
        // The description column is locked and filled by a look-up, so an empty one marks a line
        // with no item found, whatever its code cell holds.
        if (geFree->TextMatrix(r, DescriptionCol).isEmpty())
            continue;
        const double quantity = Val(geFree->TextMatrix(r, QuantityCol).trimmed());
        const QVariant unitCost = unitCosts.value(r - 1);
        // A line without a unit cost gets a null TotalCost rather than 0, which keeps an unknown
        // cost apart from a free one. With a unit cost of 2.50 and a quantity of 4 the total is
        // 10.
        lines.append(QVariantMap{{QStringLiteral("Code"), geFree->TextMatrix(r, CodeCol)},
                                 {QStringLiteral("Description"), geFree->TextMatrix(r, DescriptionCol)},
                                 {QStringLiteral("Quantity"), quantity},
                                 {QStringLiteral("UnitCost"), unitCost},
                                 {QStringLiteral("TotalCost"),
                                  unitCost.isNull() ? QVariant() : QVariant(roundToScale(Val(unitCost) * quantity, MoneyScale))}});
    }
    return lines;
}

void frmGraphCons::AddFreeItem()
{
    const int last = geFree->Rows() - 1;
    // A new line is refused while the last one has no item, so empty lines don't pile up at the
    // end.
    if (NoUpdate || geFree->TextMatrix(last, DescriptionCol).isEmpty())
        return;
    // last is an index, so last + 2 is one row more than now: with rows 0 to 2, last is 2, the
    // count becomes 4 and the new line is row 3. Its null cost is appended in the same step.
    geFree->setRows(last + 2);
    unitCosts.append(QVariant());
    geFree->setRow(last + 1);
    geFree->setCol(CodeCol);
    geFree->setFocus();
}

void frmGraphCons::DeleteFreeItem()
{
    if (NoUpdate)
        return;
    const int row = geFree->Row();
    // The only line is emptied instead of removed, because the grid keeps one line for entry. The
    // empty description makes editedFreeGoods leave it out and AddFreeItem refuse to add after it.
    if (geFree->Rows() == 2) {
        geFree->setTextMatrix(1, DescriptionCol, QString());
        geFree->setTextMatrix(1, QuantityCol, QString());
    } else if (row >= 1) {
        // Grid row and cost go together; the test for row 1 or above protects the heading and
        // keeps row - 1 from becoming a negative index.
        geFree->RemoveRow(row);
        unitCosts.removeAt(row - 1);
    }
    geFree->SetEditing(false);
}

// Finds the item for the current code cell and fills the line, from the cell's button or from
// Enter. If picks::item returns false or fails, the line stays as it is. The quantity is left for
// the user, so the cursor ends in that column.
void frmGraphCons::LookUpFreeItem()
{
    if (NoUpdate || geFree->Col() != CodeCol)
        return;
    const int row = geFree->Row();
    clsItem found;
    try {
        found.ActiveConnection = &modInventory::Conn();
        if (!picks::item(found, geFree->Text(), Location, LocationID))
            return;
    }
    catch (const AppError &e) {
        showGraphFailure(e);
        return;
    }
    // An item may stand in one line only. The current row is skipped, since looking up its own
    // code again is no duplicate; a match in another row empties this line and leaves the other
    // untouched.
    for (int r = 1; r < geFree->Rows(); ++r)
        if (r != row && geFree->TextMatrix(r, CodeCol).trimmed() == found.ItemID) {
            geFree->setCol(CodeCol);
            MsgBox(QStringLiteral("Item is already in the list."), QMessageBox::Ok, QMessageBox::Information,
                   QStringLiteral("MESSAGE"));
            geFree->SetEditing(false);
            geFree->setTextMatrix(row, CodeCol, QString());
            geFree->setTextMatrix(row, DescriptionCol, QString());
            geFree->setTextMatrix(row, QuantityCol, QString());
            return;
        }
    geFree->SetEditing(false);
    // Another item in a kept line is a new line: it has no cost of its own here.
    if (geFree->TextMatrix(row, CodeCol).trimmed() != found.ItemID)
        unitCosts[row - 1] = QVariant();
    // Written only after the comparison above, which needs the line's previous code to tell
    // whether its cost still applies.
    geFree->setTextMatrix(row, CodeCol, found.ItemID);
    const clsItemMaster &master = found.ItemMaster();
    geFree->setTextMatrix(row, DescriptionCol, master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc);
    geFree->setCol(QuantityCol);
}

void frmGraphCons::StepDownQuantity()
{
    if (NoUpdate)
        return;
    const double value = Val(geFree->Text());
    // Steps down by one but does not reach 0 from a whole number: 3 becomes 2, while 1 or less
    // empties the cell. A fraction above 1 keeps its decimals, so 1.5 becomes 0.5.
    geFree->setText(value > 1 ? CStr(value - 1) : QString());
}

INV_REGISTER_FORM(frmGraphCons);
