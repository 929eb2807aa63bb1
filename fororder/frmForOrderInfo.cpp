/*
 * Shows one item's consumption chart and for-order figures for a period the user can change, and
 * hands the outcome back through public members. Load copies what the caller set into the
 * controls, falls back to the item's own period when a date is missing, and runs LoadGraph and
 * LoadGrid once. After that a change of either month runs the same two again through reloadPeriod.
 * The figures live only as text in flexMSH: LoadGrid works out the packs from cells it has just
 * written, and useForOrder reads the packs and the AMC back from there.
 */
#include "fororder/frmForOrderInfo.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/valuechart.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"
#include "products/searchitem.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace inv;

namespace {

// Cells in this format are parsed again with Val, so the pattern holds no thousands separator or
// unit; with one, the packs and the AMC handed back could be cut short.
const QString FigureFormat = QStringLiteral("#########0.00");
// In the order of FigureRow, whose values index this list as well as the grid's rows. A caption
// added, moved or removed here needs the same change in the enum.
const QStringList RowCaptions{"Packing", "Stock On Hand", "Average Monthly Consumption", "Ceiling", "Floor",
                           "Intransit", "Actual Order by piece", "For Order"};

QLabel *valueLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(260);
    return label;
}

void showFailure(const AppError &e) { MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical); }

}  // namespace

// Builds and wires the controls without reading any item data: ItemID, the location and the period
// are set by the caller after construction, and Load uses them.
frmForOrderInfo::frmForOrderInfo()
{
    setWindowTitle(QStringLiteral("Item Profile"));
    // A fixed border and no title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The style sheet on the next line selects by this object name, which keeps the border on the
    // dialog itself; a rule without the name would also draw it around child widgets.
    setObjectName(QStringLiteral("frmForOrderInfo"));
    setStyleSheet(QStringLiteral("#frmForOrderInfo { border: 2px solid palette(dark); }"));
    auto *top = new QVBoxLayout(this);

    auto *head = new QHBoxLayout;
    auto *heading = new QLabel(QStringLiteral("Item Profile"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    heading->setFont(big);
    lblLocation = new QLabel(this);
    head->addWidget(heading);
    head->addWidget(lblLocation);
    head->addStretch();
    top->addLayout(head);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    top->addWidget(rule);

    auto *labels = new QGridLayout;
    lblCode = valueLabel(this);
    lblItemName = valueLabel(this);
    lblGeneric = valueLabel(this);
    lblAcctCode = valueLabel(this);
    lblScheme = valueLabel(this);
    const QList<std::pair<const char *, QLabel *>> rows{{"Item Code:", lblCode}, {"Item Name:", lblItemName},
                                                         {"Generic :", lblGeneric}, {"Account Code :", lblAcctCode},
                                                         {"ROP Scheme:", lblScheme}};
    for (int i = 0; i < rows.size(); ++i) {
        labels->addWidget(new QLabel(QString::fromLatin1(rows[i].first), this), i, 0);
        labels->addWidget(rows[i].second, i, 1);
    }
    auto *left = new QVBoxLayout;
    left->addLayout(labels);
    flexMSH = new ListGrid(this);
    // With no fixed row, grid row 0 is the first figure, as FigureRow counts them.
    flexMSH->setFixedRows(0);
    flexMSH->setShape(RowCaptions.size(), 2);
    flexMSH->horizontalHeader()->hide();
    flexMSH->setFixedWidth(360);
    flexMSH->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll bar is off, so the height is taken from the rows themselves. This has to come
    // after setShape, which creates them.
    flexMSH->setFixedHeight(flexMSH->verticalHeader()->length() + 2 * flexMSH->frameWidth());
    flexMSH->gridModel()->setAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    left->addWidget(flexMSH);
    left->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    MSChart = new ValueChart(this);
    MSChart->setTitle(QStringLiteral("CONSUMPTION GRAPH"));
    MSChart->setAxisTitles(QStringLiteral("Month"), QStringLiteral("Consumption"));
    MSChart->setMinimumSize(640, 360);
    body->addWidget(MSChart, 1);
    top->addLayout(body, 1);

    auto *foot = new QHBoxLayout;
    auto *period = new QGroupBox(QStringLiteral("Consumption Period"), this);
    auto *pl = new QHBoxLayout(period);
    dpStart = new QDateEdit(period);
    dpEnd = new QDateEdit(period);
    for (QDateEdit *d : {dpStart, dpEnd}) {
        d->setDisplayFormat(QStringLiteral("MM/yyyy"));
        d->setCalendarPopup(true);
    }
    auto *from = new QLabel(QStringLiteral("&From"), period);
    from->setBuddy(dpStart);
    auto *to = new QLabel(QStringLiteral("&to"), period);
    to->setBuddy(dpEnd);
    pl->addWidget(from);
    pl->addWidget(dpStart);
    pl->addWidget(to);
    pl->addWidget(dpEnd);
    foot->addWidget(period);
    foot->addStretch();
    cmdUse = new QPushButton(QStringLiteral("&Use For Order"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    foot->addWidget(cmdUse, 0, Qt::AlignBottom);
    foot->addWidget(cmdClose, 0, Qt::AlignBottom);
    top->addLayout(foot);
    // The dialog keeps to its layout's size hint, so it can't be resized by hand and follows the
    // layout when the chart is hidden or shown.
    top->setSizeConstraint(QLayout::SetFixedSize);
    nameControls({{lblLocation, "lblLocation"}, {lblCode, "lblCode"}, {lblItemName, "lblItemName"}, {lblGeneric, "lblGeneric"},
                  {lblAcctCode, "lblAcctCode"}, {lblScheme, "lblScheme"}, {flexMSH, "flexMSH"}, {MSChart, "MSChart"},
                  {dpStart, "dpStart"}, {dpEnd, "dpEnd"}, {cmdUse, "cmdUse"}, {cmdClose, "cmdClose"}});

    // Either month reloads the chart and the figures of the period.
    for (QDateEdit *d : {dpStart, dpEnd})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // Load sets the two dates one after the other and each may emit dateChanged. Without
            // this test the period would be queried half set, with a new start and an old end.
            if (!loading)
                reloadPeriod();
        });
    connect(cmdUse, &QPushButton::clicked, this, &frmForOrderInfo::useForOrder);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

void frmForOrderInfo::Load()
{
    loading = true;
    // The caption column three times the figure column.
    const int quarter = flexMSH->width() / 4;
    // Column widths are given as pixels times 15. At the grid's fixed width of 360 a quarter is
    // 90, so the captions get 3 x 90 x 15 - 60 = 3990 and the figures 1350, together 4 pixels less
    // than the grid.
    flexMSH->setColWidth(0, 3 * quarter * 15 - 60);
    flexMSH->setColWidth(1, quarter * 15);
    for (int r = 0; r < RowCaptions.size(); ++r) {
        flexMSH->setText(r, 0, RowCaptions.at(r));
        flexMSH->setText(r, 1, QString());
    }
    // Emptied before the query, so an item without an info row, or a failed query, doesn't show
    // the texts of an item opened earlier.
    for (QLabel *l : {lblCode, lblItemName, lblGeneric, lblAcctCode})
        l->clear();
    try {
        const Rows info = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_ForOrder_Item_Info"), {ItemID});
        if (!info.isEmpty()) {
            lblCode->setText(info.first().text(QStringLiteral("ItemID")));
            lblItemName->setText(info.first().text(QStringLiteral("Item Name")));
            lblGeneric->setText(info.first().text(QStringLiteral("Generic")));
            lblAcctCode->setText(info.first().text(QStringLiteral("GLCode")));
        }
    }
    catch (const AppError &e) {
        showFailure(e);
    }
    lblLocation->setText(QStringLiteral("( ") + Location + QStringLiteral(" )"));
    // A caller without a period (a requisition line never profiled) gets the
    // item's own consumption period, the one its A.M.C. was taken over.
    if (!StartDate.isValid() || !EndDate.isValid()) {
        try {
            // One missing date is enough to replace both, so start and end belong to the same
            // period.
            const products::ConsumptionPeriod own = products::consumptionPeriod(modInventory::Conn(), ItemID, LocationID);
            StartDate = own.start;
            EndDate = own.end;
        }
        catch (const AppError &e) {
            showFailure(e);
        }
    }
    // The maximum left by an earlier opening is lifted first, because a date edit holds a date to
    // its range. With a maximum of 30 June still set, a start of 1 August would be shown as 30
    // June.
    dpStart->setMaximumDate(QDate(9999, 12, 31));
    dpStart->setDate(StartDate);
    dpEnd->setDate(EndDate);
    // Set only after the start date is in, so that the start can't be picked later than the loaded
    // period's end.
    dpStart->setMaximumDate(EndDate);
    MSChart->setFootnote(QString());
    loading = false;
    // Called directly instead of relying on dateChanged, which isn't emitted when the new dates
    // equal those already in the edits.
    LoadGraph(LocationID, ItemID, dpStart->date(), dpEnd->date());
    LoadGrid(ItemID, LocationID, dpStart->date(), dpEnd->date());
    // Cleared on every load, so a dialog that is closed without a choice doesn't return the
    // quantity of an earlier one.
    QuantityForOrder = 0;
    lblScheme->setText(modInventory::MinimumOrAverage ? QStringLiteral("Floor-Ceiling Computation")
                                                      : QStringLiteral("Min-Stock Computation"));
    TheresEntry = false;
}

void frmForOrderInfo::showEvent(QShowEvent *event)
{
    // The window has no title bar to drag it by, so it is centred whenever it is shown.
    Form::showEvent(event);
    centreOnScreen(this);
}

// Runs two queries over the same item, location and period: the months give the points of the
// series, and the total gives the footnote. An error in either is shown and ends the method, and
// LoadGrid still runs after it.
void frmForOrderInfo::LoadGraph(const QString &locationId, const QString &itemId, const QDate &start, const QDate &end)
{
    try {
        Db &db = modInventory::Conn();
        const Rows months = callProcedure(db, QStringLiteral("sp_Inv_ConsumptionPerMonth_Two"),
                                          {itemId, locationId, QStringLiteral("WD"), start, end});
        QList<ValueChart::Point> points;
        for (const Row &r : months)
            points.append({r.text(QStringLiteral("MonthLabel")), r.number(QStringLiteral("Qty"))});
        MSChart->setSeries(QStringLiteral("Consumption"), points);
        // A period without months hides the chart; a later one with months shows it again.
        MSChart->setVisible(!months.isEmpty());
        const Rows total = callProcedure(db, QStringLiteral("Fn_Inventory_Item_Consumption"), {itemId, locationId, start, end});
        if (!total.isEmpty())
            MSChart->setFootnote(QStringLiteral("Total Consumption: ") + CStr(total.first().number(QStringLiteral("Qty"))));
    }
    catch (const AppError &e) {
        showFailure(e);
    }
}

void frmForOrderInfo::LoadGrid(const QString &itemId, const QString &locationId, const QDate &start, const QDate &end)
{
    try {
        const Rows figures = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_Item_ForOrder"),
                                           {itemId, locationId, start, end});
        // The manual captions are only ever written over these, so the plain ones come back first;
        // otherwise "(Manual)" would stay after a reload whose figures aren't manual.
        flexMSH->setText(RowCeiling, 0, RowCaptions.at(RowCeiling));
        flexMSH->setText(RowFloor, 0, RowCaptions.at(RowFloor));
        // A period without figures shows none, so no earlier period's can be handed back.
        for (int r = 0; r < RowCaptions.size(); ++r)
            flexMSH->setText(r, 1, QString());
        if (figures.isEmpty())
            return;
        const Row &f = figures.first();
        const auto put = [this](int row, double value) { flexMSH->setText(row, 1, Format(value, FigureFormat)); };
        // Each flag decides the caption, the column shown and, passed on below, how
        // ComputeForOrder treats the manual value. The three have to use the same flags for the
        // grid to explain its own result.
        const bool isCeiling = f.flag(QStringLiteral("IsCeiling")), isFloor = f.flag(QStringLiteral("IsFloor"));
        put(RowAMC, f.number(QStringLiteral("AMC")));
        put(RowBOH, f.number(QStringLiteral("BOH")));
        if (isCeiling)
            flexMSH->setText(RowCeiling, 0, QStringLiteral("Ceiling (Manual)"));
        put(RowCeiling, f.number(isCeiling ? QStringLiteral("ManualCeiling") : QStringLiteral("Ceiling")));
        if (isFloor)
            flexMSH->setText(RowFloor, 0, QStringLiteral("Floor (Manual)"));
        put(RowFloor, f.number(isFloor ? QStringLiteral("ManualFloor") : QStringLiteral("Floor")));
        put(RowIT, f.number(QStringLiteral("IT")));
        put(RowPacking, f.number(QStringLiteral("Packing")));
        // Packing and pieces must be in the grid before the packs, which are computed from those
        // two cells. Pieces shown as 120.50 with a packing of 100 give 2 packs.
        put(RowPieces, modInventory::ComputeForOrder(f.number(QStringLiteral("AMC")), f.number(QStringLiteral("BOH")),
                                                     f.number(QStringLiteral("IT")), f.number(QStringLiteral("SSL")),
                                                     f.number(QStringLiteral("LT")), f.number(QStringLiteral("SSLMonths")),
                                                     modInventory::ROPScheme, isFloor, isCeiling,
                                                     f.number(QStringLiteral("ManualFloor")),
                                                     f.number(QStringLiteral("ManualCeiling"))));
        // The packs come from the pieces as shown (two decimals).
        put(RowPacks, modInventory::RoundUpToPacks(Val(flexMSH->text(RowPieces, 1)), CLng(Val(flexMSH->text(RowPacking, 1)))));
    }
    catch (const AppError &e) {
        showFailure(e);
    }
}

// Works from the date edits and leaves StartDate and EndDate alone. Only useForOrder copies the
// edits into them, so closing the dialog doesn't hand back a period that was merely looked at.
void frmForOrderInfo::reloadPeriod()
{
    WaitCursor wait;
    LoadGraph(LocationID, ItemID, dpStart->date(), dpEnd->date());
    LoadGrid(ItemID, LocationID, dpStart->date(), dpEnd->date());
}

void frmForOrderInfo::useForOrder()
{
    // Takes the numbers as shown, at two decimals: an AMC of 33.3333 is handed back as 33.33.
    QuantityForOrder = Val(flexMSH->text(RowPacks, 1));
    StartDate = dpStart->date();
    EndDate = dpEnd->date();
    AMC = Val(flexMSH->text(RowAMC, 1));
    // The results are all in place before accept, which ends the modal dialog and lets the caller
    // read them.
    TheresEntry = true;
    accept();
}

INV_REGISTER_FORM(frmForOrderInfo);
