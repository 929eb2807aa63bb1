/*
 * Lists the stock card of one item at one location over a period, and from there prints it,
 * updates its balance or opens its summary. The checks of the location and product boxes turn
 * their text into a location tag and the item's details; OK looks the item up again and binds the
 * card's lines to the grid. findItem does each lookup and showItem each display, with a Refresh
 * value that tells which boxes the caller renews. Print and View Summary are enabled by the last
 * listing's having lines, and code that fills the boxes suspends the field checks meanwhile.
 */
#include "stock/frmStockCard.h"

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "stock/stockcard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

using namespace inv;

namespace {

// One column of the card. Its place in CardHeadings is its column number in the grid, so the
// entries must keep the order of the statement's columns.
struct CardHeading {
    const char *text;
    int width;              // twips at least
    const char *sample{};   // a value the column shows whole
    bool number = false;    // right-aligned
};
// The card's headings, all given here: the names of columns 9 to 13 as the
// list's statement writes them, which PostgreSQL hands back in lower case.
// Each column is widened to show its heading (without its trailing blanks)
// and its sample whole; together they fit a window of 1600 pixels' width.
const CardHeading CardHeadings[] = {
    {"Date          ", 0, "00/00/0000 00:00:00 AM"}, {"Account       ", 800}, {"Emp.#         ", 700},
    {"ID #          ", 800}, {"Patient Name   ", 2400}, {"Ref. #        ", 1300},
    {"Transaction Description     ", 2500, "Received from Supplier (ADS)"}, {"Quantity    ", 600, "-00000", true},
    {"Clerk       ", 600, "AAAAAAAAAA"},
    {"In", 0, "-000000", true}, {"Out", 0, "-000000", true}, {"Balance", 0, "-000000", true},
    {"NetCost", 0, "0000.0000", true}, {"Expiry", 0, "00/00/0000"},
    {"User                       ", 1600}};

// The largest of three widths, in twips. If "Account" needs 700, then 700 + 150 = 850 wins over
// its least width of 800; a least width of 0 leaves the choice to heading and sample.
int headingWidth(const QAbstractItemView *grid, const CardHeading &h)
{
    return std::max({h.width, twipsToShow(grid, QString::fromLatin1(h.text).trimmed()) + 150,
                     h.sample ? twipsToShow(grid, QLatin1String(h.sample)) : 0});
}

// Boxes are read-only unless the caller says otherwise; here only the product code is typed into.
QLineEdit *stockCardBox(const char *name, QWidget *parent, bool readOnly = true)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(readOnly);
    return box;
}

QLabel *redCaption(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

}  // namespace

frmStockCard::frmStockCard()
{
    setObjectName(QStringLiteral("frmStockCard"));
    setWindowTitle(QStringLiteral("Stock Card"));
    setEscapeCloses(false);
    auto *main = new QVBoxLayout(this);

    auto *fields = new QGridLayout;
    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    txtProdCode = stockCardBox("txtProdCode", this, false);
    // The limit holds for setText as well as for typing, so it also covers the IDs that
    // checkProduct and showItem write back.
    txtProdCode->setMaxLength(20);
    txtProdName = stockCardBox("txtProdName", this);
    txtLastInvCount = stockCardBox("txtLastInvCount", this);
    txtOnHand = stockCardBox("txtOnHand", this);
    txtAveCons = stockCardBox("txtAveCons", this);
    txtAveCost = stockCardBox("txtAveCost", this);
    txtListCost = stockCardBox("txtListCost", this);
    txtSapWarehouse = stockCardBox("txtSapWarehouse", this);
    txtMinStockLevel = stockCardBox("txtMinStockLevel", this);
    txtADS = stockCardBox("txtADS", this);
    txtStartDate = new QDateEdit(this);
    txtStartDate->setObjectName(QStringLiteral("txtStartDate"));
    txtEndDate = new QDateEdit(this);
    txtEndDate->setObjectName(QStringLiteral("txtEndDate"));
    for (QDateEdit *d : {txtStartDate, txtEndDate}) {
        d->setDisplayFormat(DateFormat);
        d->setCalendarPopup(true);
    }
    lblListCost = new QLabel(QStringLiteral("List Cost"), this);
    lblListCost->setObjectName(QStringLiteral("lblListCost"));
    lblSap = redCaption(QStringLiteral("SAP Warehouse"), "lblSap", this);
    lblMinStockLevel = redCaption(QStringLiteral("Reordering Point"), "lblMinStockLevel", this);
    lblADS = redCaption(QStringLiteral("ADS"), "lblADS", this);

    fields->addWidget(new QLabel(QStringLiteral("Location"), this), 0, 0);
    fields->addWidget(cboLocation, 0, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Product Code"), this), 1, 0);
    fields->addWidget(txtProdCode, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Name & Desc."), this), 2, 0);
    fields->addWidget(txtProdName, 2, 1, 1, 3);
    fields->addWidget(new QLabel(QStringLiteral("Last  Inventory Count"), this), 3, 0);
    fields->addWidget(txtLastInvCount, 3, 1);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("Report Period:   From"), this));
    period->addWidget(txtStartDate);
    period->addWidget(new QLabel(QStringLiteral("To"), this));
    period->addWidget(txtEndDate);
    period->addStretch();
    fields->addLayout(period, 4, 0, 1, 4);

    fields->addWidget(new QLabel(QStringLiteral("On Hand"), this), 0, 4);
    fields->addWidget(txtOnHand, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("Packing"), this), 1, 4);
    fields->addWidget(txtAveCons, 1, 5);
    fields->addWidget(new QLabel(QStringLiteral("Average Cost"), this), 2, 4);
    fields->addWidget(txtAveCost, 2, 5);
    fields->addWidget(lblListCost, 3, 4);
    fields->addWidget(txtListCost, 3, 5);
    fields->addWidget(lblSap, 0, 6);
    fields->addWidget(txtSapWarehouse, 0, 7);
    fields->addWidget(lblMinStockLevel, 1, 6);
    fields->addWidget(txtMinStockLevel, 1, 7);
    fields->addWidget(lblADS, 2, 6);
    fields->addWidget(txtADS, 2, 7);

    auto *order = new QGroupBox(QStringLiteral("Order by Transaction Date"), this);
    order->setObjectName(QStringLiteral("fraOrder"));
    auto *orderRow = new QHBoxLayout(order);
    optASC = new QRadioButton(QStringLiteral("Ascending"), order);
    optASC->setObjectName(QStringLiteral("optASC"));
    optDESC = new QRadioButton(QStringLiteral("Descending"), order);
    optDESC->setObjectName(QStringLiteral("optDESC"));
    orderRow->addWidget(optASC);
    orderRow->addWidget(optDESC);
    fields->addWidget(order, 3, 6, 2, 2);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *topButtons = new QVBoxLayout;
    topButtons->addWidget(cmdOK);
    topButtons->addWidget(cmdClose);
    topButtons->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(topButtons);
    main->addLayout(top);

    grdStock = new ListGrid(this);
    grdStock->setObjectName(QStringLiteral("grdStock"));
    // Tool tip events of an item view reach its viewport, not the view itself, so the filter has
    // to sit there.
    grdStock->viewport()->installEventFilter(this);
    main->addWidget(grdStock, 1);

    auto *bottom = new QHBoxLayout;
    chkTabular = new QCheckBox(QStringLiteral("&Tabular Form"), this);
    chkTabular->setObjectName(QStringLiteral("chkTabular"));
    cmdPrint = new QPushButton(QStringLiteral("&Print Stock Card"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdRecompute = new QPushButton(QStringLiteral("&Recompute Balance"), this);
    cmdRecompute->setObjectName(QStringLiteral("cmdRecompute"));
    cmdSummary = new QPushButton(QStringLiteral("&View Summary"), this);
    cmdSummary->setObjectName(QStringLiteral("cmdSummary"));
    bottom->addWidget(chkTabular);
    bottom->addStretch();
    for (QPushButton *b : {cmdPrint, cmdRecompute, cmdSummary})
        bottom->addWidget(b);
    main->addLayout(bottom);
    for (QPushButton *b : {cmdOK, cmdClose, cmdPrint, cmdRecompute, cmdSummary})
        b->setAutoDefault(false);
    // A fixed window wide enough for every column of the card where the
    // main window has room for it; narrowed to a smaller main window, the
    // card scrolls across.
    int cardWidth = 0;
    // Turns twips into whole pixels at 15 twips each, rounding up: 800 twips give (800 + 14) / 15
    // = 54, and the grid line makes 55.
    for (const CardHeading &h : CardHeadings)
        cardWidth += (headingWidth(grdStock, h) + 14) / 15 + 1;  // each rounded up, and its grid line
    const int rowHeadings = grdStock->verticalHeader()->isVisible() ? grdStock->verticalHeader()->sizeHint().width() : 0;
    // A temporary minimum: it makes the size hint taken next include every column, the row
    // headings, the scroll bar and the frame.
    grdStock->setMinimumWidth(cardWidth + rowHeadings + grdStock->verticalScrollBar()->sizeHint().width()
                              + 2 * grdStock->frameWidth() + 4);
    setFixedSize(std::max(sizeHint().width(), twips(14000)), twips(8500));
    // Lifted once the size is taken; left in place it would stop the grid from narrowing, and
    // scrolling across, in a smaller window.
    grdStock->setMinimumWidth(0);

    new KeyRules(this);
    checks = new FieldChecks(this);
    checks->add(cboLocation, [this] { return checkLocation(); });
    checks->add(txtProdCode, [this] { return checkProduct(); });
    // These buttons can be reached without passing the check of the field being left. OK is not
    // among them, and it also settles the focused field before it lists.
    for (QWidget *w : {static_cast<QWidget *>(cmdPrint), static_cast<QWidget *>(cmdRecompute),
                       static_cast<QWidget *>(cmdSummary), static_cast<QWidget *>(cmdClose)})
        checks->exempt(w);
    // A new period makes another listing worthwhile, so OK comes back. This fires for setDate in
    // code too, which Load has to allow for.
    for (QDateEdit *d : {txtStartDate, txtEndDate})
        connect(d, &QDateEdit::dateChanged, this, [this] { cmdOK->setEnabled(true); });
    // textEdited reports the user's typing only, so the setText calls of checkProduct and showItem
    // do not pass through here.
    connect(txtProdCode, &QLineEdit::textEdited, this, [this] { productEdited(); });
    txtProdCode->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (FieldChecks::settleFocusedField())
            listLines();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(cmdPrint, &QPushButton::clicked, this, &frmStockCard::printCard);
    connect(cmdRecompute, &QPushButton::clicked, this, &frmStockCard::recompute);
    connect(cmdSummary, &QPushButton::clicked, this, &frmStockCard::viewSummary);
}

// Puts every box, option and button back to its starting state, so an opening shows nothing of the
// item viewed before.
void frmStockCard::Load()
{
    FieldChecks::Suspend filling(*checks);
    modInventory::LoadLocation(cboLocation, true, true, true);
    const QDate today = modInventory::ServerDate.date();
    txtStartDate->setMaximumDate(QDate(9999, 12, 31));
    // The maximum is set before the date because a date edit holds its value within its range:
    // with an older maximum still in place, today's date would be cut back to it. The start date
    // may lie after today; listLines refuses such a period.
    txtEndDate->setMaximumDate(today);
    txtStartDate->setDate(today);
    txtEndDate->setDate(today);
    for (QLineEdit *box : {txtProdCode, txtProdName, txtLastInvCount, txtOnHand, txtAveCons, txtAveCost, txtListCost,
                           txtSapWarehouse, txtMinStockLevel, txtADS})
        box->clear();
    grdStock->bind({});
    chkTabular->setChecked(true);
    optDESC->setChecked(true);
    // Has to follow the setDate calls above, since a changed date enables OK.
    cmdOK->setEnabled(false);
    cmdPrint->setEnabled(false);
    cmdSummary->setEnabled(false);
    // Hidden until a product check finds an item whose IsADSStock is set.
    lblADS->hide();
    txtADS->hide();
    // Each caption is shown or hidden together with its box. Two of the settings say what to show,
    // the one for the list cost says what to hide.
    const SiteProfile &s = site();
    lblSap->setVisible(s.stockCardShowsSapWarehouse);
    txtSapWarehouse->setVisible(s.stockCardShowsSapWarehouse);
    lblListCost->setVisible(!s.stockCardHidesListCost);
    txtListCost->setVisible(!s.stockCardHidesListCost);
    lblMinStockLevel->setVisible(s.stockCardShowsReorderingPoint);
    txtMinStockLevel->setVisible(s.stockCardShowsReorderingPoint);
}

// The ID stored by the last check, not one worked out from the text now in the box; the two can
// differ until a check runs again.
QString frmStockCard::locationId() const { return tag(cboLocation).trimmed(); }

// Accepts any location, as the card may be read anywhere; recompute calls the same validation
// without this scope. The tag is replaced even on failure, so a refused text does not keep the
// former ID. OK follows the result without regard to the product, and listLines returns quietly
// when there is none.
bool frmStockCard::checkLocation()
{
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true,
                                                   modInventory::LocationScope::AnyLocation);
    setTag(cboLocation, id);
    cmdOK->setEnabled(ok);
    return ok;
}

void frmStockCard::productEdited() { cmdOK->setEnabled(!txtProdCode->text().isEmpty()); }

// Handles two events. Focus coming to the product code sets OK by whether the box has text, and
// the event then goes on as usual. A tool tip over the grid is answered here and consumed.
bool frmStockCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtProdCode && event->type() == QEvent::FocusIn)
        productEdited();
    if (watched == grdStock->viewport() && event->type() == QEvent::ToolTip) {
        // The date of the line under the pointer.
        const QModelIndex at = grdStock->indexAt(static_cast<QHelpEvent *>(event)->pos());
        // Between or below the lines nothing is shown, but the event still counts as handled.
        // Column 0 is read whichever column the pointer is on.
        if (at.isValid())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), grdStock->model()->index(at.row(), 0).data().toString(),
                               grdStock);
        return true;
    }
    return Form::eventFilter(watched, event);
}

// Looks up the item for the code in the box, or with an empty search text while SearchClicked is
// set. It does not clear that flag; checkProduct does so after its lookup. Database errors pass
// through to the caller, so each call stands in a try block.
bool frmStockCard::findItem(clsItem &item)
{
    // The item needs its connection before the lookup below.
    item.ActiveConnection = &modInventory::Conn();
    const QString search = modInventory::SearchClicked ? QString() : txtProdCode->text().trimmed();
    return picks::item(item, search, cboLocation->currentText(), locationId());
}

// Fills the boxes from an item already found. The name, on hand, packing, average cost and last
// count are renewed for each caller; the other boxes depend on refresh. Callers suspend the field
// checks first, because the product code is itself a checked field and is rewritten here.
void frmStockCard::showItem(clsItem &item, Refresh refresh)
{
    clsItemMaster &master = item.ItemMaster();
    txtProdCode->setText(item.ItemID);
    txtProdName->setText(master.ItemName.trimmed() + QLatin1Char(' ') + master.ItemDesc.trimmed());
    // Setting the text leaves the cursor at its end; moving it to the start shows the beginning of
    // a long name.
    txtProdName->setCursorPosition(0);
    txtOnHand->setText(CStr(item.OnHand));
    txtAveCons->setText(CStr(master.Packing));
    txtAveCost->setText(CStr(master.AverageCost));
    txtLastInvCount->setText(FormatDate(item.LastInventoryCount.date()));
    // Skipped only for a product check at a site that hides the list cost. A listing or
    // reactivation fills the box even while it is hidden, and viewSummary passes on whatever it
    // holds.
    if (refresh != Refresh::ProductCheck || !site().stockCardHidesListCost)
        txtListCost->setText(CStr(master.ListCost));
    if (refresh != Refresh::Reactivation)
        txtSapWarehouse->setText(QStringLiteral("0"));
    // Only a product check decides whether the ADS boxes show, so a listing or reactivation leaves
    // them as that check set them.
    if (refresh == Refresh::ProductCheck) {
        lblADS->setVisible(item.IsADSStock);
        txtADS->setVisible(item.IsADSStock);
        txtADS->setText(item.IsADSStock ? CStr(item.ADSStock) : QString());
        if (site().stockCardShowsReorderingPoint)
            txtMinStockLevel->setText(CStr(item.MinimumStockLevel));
    }
    cmdOK->setEnabled(true);
}

// Returns whether the focus may leave the product code. An empty code passes, so the user can move
// on without a product, but it turns OK off. A code not found or a database error returns false.
bool frmStockCard::checkProduct()
{
    if (txtProdCode->text().trimmed().isEmpty() && !modInventory::SearchClicked) {
        txtProdName->clear();
        cmdOK->setEnabled(false);
        return true;
    }
    try {
        // Converted before the lookup because findItem reads the code from the box, not from an
        // argument.
        txtProdCode->setText(modInventory::BarcodeToItemID(txtProdCode->text().trimmed()));
        clsItem item;
        const bool found = findItem(item);
        // Cleared only after findItem, which reads it to choose the search text; the next lookup
        // then goes by the typed code again.
        modInventory::SearchClicked = false;
        if (!found) {
            cmdOK->setEnabled(false);
            return false;
        }
        FieldChecks::Suspend filling(*checks);
        showItem(item, Refresh::ProductCheck);
        return true;
    } catch (const AppError &e) {
        MsgBox(e.description());
        return false;
    }
}

// Checks the product and the period, refreshes the item's boxes, then binds the card's lines in
// the chosen order. Also called by recompute, to show the card after its update.
void frmStockCard::listLines()
{
    if (txtProdCode->text().trimmed().isEmpty())
        return;
    // Equal dates pass and give a period of one day.
    if (txtEndDate->date() < txtStartDate->date()) {
        MsgBox(QStringLiteral("Invalid report period..."));
        return;
    }
    WaitCursor wait;
    try {
        {
            clsItem item;
            // An item not found does not stop the listing: the boxes keep their values and the
            // lines are asked for by the code in the box.
            if (findItem(item)) {
                FieldChecks::Suspend filling(*checks);
                showItem(item, Refresh::Listing);
            }
        }
        // Built after showItem, which may have rewritten the product code, so that the lines
        // belong to the item now shown.
        const stock::Statement lines = stock::stockCardLines(
            {locationId(), txtProdCode->text(), txtStartDate->date(), txtEndDate->date()},
            optASC->isChecked() ? stock::CardOrder::EarliestFirst : stock::CardOrder::LatestFirst);
        grdStock->bindQuery(modInventory::Conn(), lines.sql, lines.args, StatementPlan::ForEachRun, lines.shape);
        // The first row tells; the rest is read as the grid scrolls, so a
        // busy item's year shows its first rows at once.
        const bool any = grdStock->gridModel()->hasLine(0);
        cmdSummary->setEnabled(any);
        cmdPrint->setEnabled(any);
        // Binding nothing clears the grid; the headings and formats below are set only when there
        // are lines.
        if (!any) {
            grdStock->bind({});
            return;
        }
        // Columns 0 and 13 are Date and Expiry in CardHeadings; a change of the column order there
        // has to be followed here.
        grdStock->setColumnFormat(0, CellFormat::dateTime());
        grdStock->setColumnFormat(13, CellFormat::date());
        // Has to come after the bind, so that these headings stand over the column names the query
        // brings.
        for (int c = 0; c < int(std::size(CardHeadings)); ++c) {
            const CardHeading &h = CardHeadings[c];
            grdStock->setText(0, c, QLatin1String(h.text));
            grdStock->setColWidth(c, headingWidth(grdStock, h));
            if (h.number)
                grdStock->gridModel()->setAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

// Prints for the location tag, product and dates as they stand at the click, which need not be
// those of the lines in the grid.
void frmStockCard::printCard()
{
    WaitCursor wait;
    try {
        const QString item = txtProdCode->text().trimmed();
        const QString folder = QCoreApplication::applicationDirPath();
        // The two reports take the same four values differently: the tabular one wants the item
        // second and the dates as text, the other wants the dates as dates and the item last. The
        // lists cannot be swapped or merged.
        if (chkTabular->isChecked())
            modInventory::OpenReport(folder + QStringLiteral("/Reports/StockCardReport.rpt"),
                                     {locationId(), item, FormatDate(txtStartDate->date()), FormatDate(txtEndDate->date())});
        else
            modInventory::OpenReport(folder + QStringLiteral("/Reports/rptStockCard.rpt"),
                                     {locationId(), txtStartDate->date(), txtEndDate->date(), item});
        modInventory::ShowReportViewer(false, QStringLiteral("Stock Card"));
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

// Updates the balance of the one item at the one location, then lists the card again. Nothing is
// written before the location has passed and the user has answered Yes.
void frmStockCard::recompute()
{
    const QString item = txtProdCode->text().trimmed();
    if (item.isEmpty())
        return;
    // The card is rewritten at the location the box shows, and only at one
    // of the user's own: the box may show any location to read, and
    // "&Recompute Balance" runs no check as the focus comes to it.
    QString id;
    bool stockKeeping = false;
    if (!modInventory::ValidateLocation(cboLocation->currentText(), id, stockKeeping, true))
        return;
    // listLines takes the location from the tag, so storing the ID here makes the new listing show
    // the location that was updated.
    setTag(cboLocation, id);
    cmdOK->setEnabled(true);
    if (MsgBox(QStringLiteral("This procedure may take some time. Do you still wish to continue?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Question) != QMessageBox::Yes)
        return;
    try {
        WaitCursor wait;
        // Takes the ID validated just above rather than the tag, and the item as read before the
        // question was asked.
        stock::updateBalance(modInventory::Conn(), item, id);
    } catch (const AppError &e) {
        MsgBox(e.description());
        return;
    }
    MsgBox(QStringLiteral("Stock card balance update has been completed."), QMessageBox::Ok, QMessageBox::Information,
           QStringLiteral("MESSAGE"));
    // Reads the lines again, as those in the grid were read before the update.
    listLines();
}

// Hands the boxes' present contents to the summary form as properties and opens it modally.
// Nothing is read from the database here; the figures are the texts on show.
void frmStockCard::viewSummary()
{
    try {
        Form *summary = form(QStringLiteral("frmStockCardSummary"));
        if (!summary)
            return;
        const QString start = FormatDate(txtStartDate->date()), end = FormatDate(txtEndDate->date());
        // The names must match the summary form's properties exactly: setProperty does not stop at
        // an unknown name but adds a dynamic property the form would not look at. DateRange and
        // EndDate carry the end date itself, while ReportPeriod runs to the day after: for 1 to 31
        // May it ends on 1 June.
        const std::pair<const char *, QString> values[] = {
            {"DateRange", start + QStringLiteral(" to ") + end},
            {"LocationID", locationId()},
            {"ItemID", txtProdCode->text().trimmed()},
            {"StartDate", start},
            {"EndDate", end},
            {"Location", cboLocation->currentText()},
            {"ProductCode", txtProdCode->text()},
            {"ProductName", txtProdName->text()},
            {"ReportPeriod", start + QLatin1Char('-') + FormatDate(txtEndDate->date().addDays(1))},
            {"StockOnHand", txtOnHand->text()},
            {"Packing", txtAveCons->text()},
            {"AverageCost", txtAveCost->text()},
            {"ListCost", txtListCost->text()}};
        const QString title = txtProdName->text();
        // Both callbacks capture the locals by reference, so they must run before this method
        // returns.
        openForm<Form>(
            summary, ShowAs::Modal,
            [&](Form &f) {
                for (const auto &[name, value] : values)
                    f.setProperty(name, value);
            },
            [&](Form &f) { f.setWindowTitle(title); });
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

// Refreshes the item's figures when the form becomes active again, since they may have changed
// meanwhile. The lines in the grid are not read again, and an item no longer found leaves the
// boxes as they are.
void frmStockCard::Activate()
{
    // With no code and no search pending there is nothing to look up.
    if (txtProdCode->text().trimmed().isEmpty() && !modInventory::SearchClicked)
        return;
    try {
        clsItem item;
        if (findItem(item)) {
            FieldChecks::Suspend filling(*checks);
            showItem(item, Refresh::Reactivation);
        }
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

INV_REGISTER_FORM(frmStockCard);
