/*
 * Lists a location's items with their packs to order, grouped under folder rows, and turns the
 * ticked rows into entries of the shared ForOrderItems list. The first activation, the refresh
 * button, a recompute and an accepted change of location or supplier all go through listAgain,
 * which writes the rows and then fills the folder figures. From then on the grid's cells are the
 * working data: ticking, searching, the item profile and ordering read and write them by row
 * number. The location's id travels as the tag of cboLocation, and the queries use that tag, not
 * the text shown.
 */
#include "fororder/frmGLCode.h"

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "fororder/chartrows.h"
#include "fororder/colGeneric.h"
#include "fororder/forordercore.h"
#include "platform/apperror.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <utility>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace inv;
using namespace fororder;

namespace {

// Used both for the floating profile button and for laying out the chart, so the button fits the
// column it is placed over.
constexpr int ButtonWidthTwips = 315;

// True for plain digits only: "0012" passes, while "A12", "1.5", text with a space in it and an
// empty text don't. Callers trim first.
bool isDigits(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

QLabel *swatch(const QColor &color, const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setAutoFillBackground(true);
    label->setStyleSheet(QStringLiteral("background:%1; border:1px solid gray; padding:2px 6px;").arg(color.name()));
    return label;
}

}  // namespace

// Builds the controls and connects them, and reads no data. The result list and the progress panel
// belong to no layout: they float over the chart and are positioned when they are shown.
frmGLCode::frmGLCode()
{
    setWindowTitle(QStringLiteral("For Order Chart"));
    // A fixed-size window with only a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *top = new QVBoxLayout(this);

    auto *head = new QHBoxLayout;
    auto *locationFrame = new QGroupBox(QStringLiteral("&Location"), this);
    cboLocation = new QComboBox(locationFrame);
    cboLocation->setEditable(true);
    cboLocation->setMinimumWidth(260);
    (new QHBoxLayout(locationFrame))->addWidget(cboLocation);
    head->addWidget(locationFrame);

    auto *searchFrame = new QGroupBox(QStringLiteral("&Search"), this);
    auto *sf = new QGridLayout(searchFrame);
    optAllItems = new QPushButton(QStringLiteral("All Items"), searchFrame);
    optBySupplier = new QPushButton(QStringLiteral("By Supplier"), searchFrame);
    for (QPushButton *b : {optAllItems, optBySupplier})
        b->setCheckable(true);
    // A button group is exclusive by default, which makes the two checkable buttons behave as one
    // choice.
    auto *group = new QButtonGroup(this);
    group->addButton(optAllItems);
    group->addButton(optBySupplier);
    txtSupplierCode = new QLineEdit(searchFrame);
    txtSupplierCode->setMaximumWidth(80);
    cmdSearch2 = new QPushButton(QStringLiteral("..."), searchFrame);
    cmdSearch2->setMaximumWidth(30);
    lblSupplierName = new QLabel(searchFrame);
    lblSupplierName->setFrameShape(QFrame::Panel);
    lblSupplierName->setFrameShadow(QFrame::Sunken);
    lblSupplierName->setMinimumWidth(240);
    txtSearch = new QLineEdit(searchFrame);
    cmdSearch = new QPushButton(QStringLiteral("&Search"), searchFrame);
    sf->addWidget(optAllItems, 0, 0);
    sf->addWidget(optBySupplier, 0, 1);
    sf->addWidget(new QLabel(QStringLiteral("Supplier"), searchFrame), 0, 2);
    sf->addWidget(txtSupplierCode, 0, 3);
    sf->addWidget(cmdSearch2, 0, 4);
    sf->addWidget(lblSupplierName, 0, 5);
    sf->addWidget(new QLabel(QStringLiteral("Product"), searchFrame), 1, 0);
    sf->addWidget(txtSearch, 1, 1, 1, 4);
    sf->addWidget(cmdSearch, 1, 5);
    head->addWidget(searchFrame, 1);
    top->addLayout(head);

    flexMSH = new ListGrid(this);
    // The rows have to stay in the order they were written: search results refer to them by row
    // number, and item rows are tied to their folder's row.
    flexMSH->setSortingEnabled(false);
    flexMSH->setMinimumSize(1180, 480);
    flexMSH->setIconSize(QSize(16, 16));
    top->addWidget(flexMSH, 1);
    // A child of the viewport, so the rectangle visualRect returns for a cell can be used as the
    // button's geometry without mapping.
    cmdCom = new QPushButton(QStringLiteral("..."), flexMSH->viewport());
    cmdCom->setFixedWidth(twips(ButtonWidthTwips));
    cmdCom->hide();

    flexSubList = new ListGrid(this);
    flexSubList->setSortingEnabled(false);
    // The last column holds the chart's row number and is given width 0 by Search; stretching
    // would make it visible.
    flexSubList->horizontalHeader()->setStretchLastSection(false);
    flexSubList->hide();

    frmLabel = new QFrame(this);
    frmLabel->setFrameShape(QFrame::Box);
    frmLabel->setAutoFillBackground(true);
    auto *panel = new QVBoxLayout(frmLabel);
    lblLabel = new QLabel(QStringLiteral("Initializing List..."), frmLabel);
    pb = new QProgressBar(frmLabel);
    panel->addWidget(lblLabel);
    panel->addWidget(pb);
    frmLabel->resize(360, 70);
    frmLabel->hide();

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Item for Order"), this));
    bottom->addWidget(swatch(ItemWithGenericColor, QStringLiteral("Item with Generic"), this));
    bottom->addWidget(swatch(ItemByBrandColor, QStringLiteral("Item By Brand"), this));
    bottom->addWidget(swatch(GenericColor, QStringLiteral("Generic"), this));
    bottom->addStretch(1);
    cmdGenerate = new QPushButton(QStringLiteral("&Refresh List"), this);
    cmdFolder = new QPushButton(QStringLiteral("Open All Folders"), this);
    cmdRecompute = new QPushButton(QStringLiteral("Recompute AMC"), this);
    cmdOrder = new QPushButton(QStringLiteral("&Order Items"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    for (QPushButton *b : {cmdGenerate, cmdFolder, cmdRecompute, cmdOrder, cmdClose}) {
        // In a dialog, Enter could otherwise press one of these while the user is typing in a
        // field, and start a recompute or an order.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    top->addLayout(bottom);
    setFixedSize(sizeHint());

    nameControls({{flexMSH, "flexMSH"}, {flexSubList, "flexSubList"}, {cboLocation, "cboLocation"}, {cmdCom, "cmdCom"},
                  {optAllItems, "optAllSupplier_1"}, {optBySupplier, "optAllSupplier_0"},
                  {txtSupplierCode, "txtSupplierCode"}, {cmdSearch2, "cmdSearch2"}, {lblSupplierName, "lblSupplierName"},
                  {txtSearch, "txtSearch"}, {cmdSearch, "cmdSearch"}, {cmdGenerate, "cmdGenerate"}, {cmdFolder, "cmdFolder"},
                  {cmdRecompute, "cmdRecompute"}, {cmdOrder, "cmdOrder"}, {cmdClose, "cmdClose"}});

    // Search compares with startsWith, which is case-sensitive, so typed letters are put in one
    // case.
    new KeyRules(txtSearch, KeyRules::UpperCase);
    checks = new FieldChecks(this);
    checks->add(cboLocation, [this] { return CheckLocation(); });
    checks->add(txtSupplierCode, [this] { return CheckSupplier(); });
    // The window must be closable even while the location or the supplier code doesn't pass its
    // check.
    checks->exempt(cmdClose);
    onEnter(txtSupplierCode, [this] { CheckSupplier(); });

    connect(cmdGenerate, &QPushButton::clicked, this, &frmGLCode::Refresh);
    connect(cmdRecompute, &QPushButton::clicked, this, &frmGLCode::Recompute);
    connect(cmdOrder, &QPushButton::clicked, this, &frmGLCode::OrderItems);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCom, &QPushButton::clicked, this, &frmGLCode::ShowProfile);
    connect(cmdSearch, &QPushButton::clicked, this, &frmGLCode::Search);
    connect(cmdFolder, &QPushButton::clicked, this, [this] {
        // The caption is the button's only state: the text compared here must be the same as the
        // one written below and in Load.
        const bool open = cmdFolder->text() == QLatin1String("Open All Folders");
        OpenAllFolders(*flexMSH, open);
        cmdFolder->setText(open ? QStringLiteral("Close All Folders") : QStringLiteral("Open All Folders"));
    });
    connect(optAllItems, &QPushButton::clicked, this, [this] { ChooseAllItems(true); });
    connect(optBySupplier, &QPushButton::clicked, this, [this] { ChooseAllItems(false); });
    connect(cmdSearch2, &QPushButton::clicked, this, [this] {
        // Makes CheckSupplier go on to the supplier pick even when the code is empty; without it
        // an empty code is simply accepted.
        SupplierLookupPending = true;
        txtSupplierCode->setFocus();
        if (!CheckSupplier())
            txtSupplierCode->setFocus();
    });
    connect(txtSearch, &QLineEdit::textChanged, this, &frmGLCode::searchTextChanged);
    // The view's index counts from the first row below the heading, while the grid's own row
    // numbers count the heading as row 0, hence the + 1 here and the - 1 wherever an index is
    // made.
    connect(flexMSH, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { ClickCell(index.row() + 1, index.column()); });
    // The button is placed over a cell once and doesn't move with it, so scrolling would leave it
    // on another row.
    connect(flexMSH->verticalScrollBar(), &QScrollBar::valueChanged, cmdCom, &QWidget::hide);
    connect(flexMSH->horizontalScrollBar(), &QScrollBar::valueChanged, cmdCom, &QWidget::hide);
    connect(flexSubList, &QAbstractItemView::clicked, this, &frmGLCode::PickResult);
    connect(flexMSH->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &cell) {
        // Hidden first because PlaceProfileButton returns early, leaving the button as it is, for
        // rows that don't get one.
        cmdCom->hide();
        if (cell.isValid())
            PlaceProfileButton(cell.row() + 1);
    });
    flexMSH->installEventFilter(this);
    flexSubList->installEventFilter(this);
    txtSearch->installEventFilter(this);
}

// Puts the controls back to their starting state and asks for no chart rows yet; these are read at
// the first activation, once the window is up.
void frmGLCode::Load()
{
    RecomputePending = false;
    SupplierLookupPending = false;
    layOutChart(*flexMSH, ButtonWidthTwips);
    flexSubList->setFixedRows(0);
    flexSubList->setShape(1, 2);
    flexSubList->hide();
    {
        // Filling the fields from code must not set off their checks, which can refresh the chart
        // or ask for a supplier.
        FieldChecks::Suspend filling(*checks);
        modInventory::LoadLocation(cboLocation, false, true, true, false, true);
        cboLocation->setCurrentText(Location);
        setTag(cboLocation, LocationID);
        optAllItems->setChecked(true);
        txtSupplierCode->clear();
        txtSearch->clear();
    }
    txtSupplierCode->setEnabled(false);
    cmdSearch2->setEnabled(false);
    lblSupplierName->clear();
    lblSupplierName->setEnabled(false);
    // Usable at once: an empty search lists every row (at YEP it is never disabled).
    cmdSearch->setEnabled(true);
    cmdFolder->setText(QStringLiteral("Open All Folders"));
    // Armed last among the list settings: the next activation clears it and loads the chart once.
    FirstActivation = true;
    cmdOrder->setEnabled(false);
    // The list is shared and may hold an earlier order, so it is emptied before the user can
    // choose. Entries count from 1 and are removed from the end, as 3, 2, 1, so no remaining entry
    // changes its number. Closing without ordering therefore leaves it empty.
    colGeneric &items = ForOrderItems();
    while (items.Count() > 0)
        items.Remove(items.Count());
}

bool frmGLCode::event(QEvent *e)
{
    // Queued, so the activation itself is finished before the long listing starts. More than one
    // call can be queued before the first runs; Form_Activate tests the flag again for that
    // reason.
    if (e->type() == QEvent::WindowActivate && FirstActivation)
        QMetaObject::invokeMethod(this, &frmGLCode::Form_Activate, Qt::QueuedConnection);
    return Form::event(e);
}

void frmGLCode::Form_Activate()
{
    if (!FirstActivation)
        return;
    // Cleared before the work, because a message box closed during the listing activates the
    // window again and would start a second listing.
    FirstActivation = false;
    repaint();
    listAgain();
}

void frmGLCode::listAgain()
{
    // The order matters: the button's row is about to be replaced, so it goes first, and the
    // folder figures can only be filled once the item rows are written.
    cmdCom->hide();
    LoadForOrderChart();
    FillFolderForOrder(*flexMSH);
}

void frmGLCode::Refresh()
{
    repaint();
    listAgain();
}

void frmGLCode::Recompute()
{
    if (MsgBox(QStringLiteral("This procedure may take some time.  Do you still wish to continue?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    // Only records the wish. LoadForOrderChart carries it out, so the recompute runs under the
    // same wait pointer and error handling as the listing that shows its result.
    RecomputePending = true;
    Refresh();
}

void frmGLCode::LoadForOrderChart()
{
    // Whatever happens, drawing, the panel and the pointer come back.
    struct Restore {
        frmGLCode *f;
        ~Restore()
        {
            f->flexMSH->setUpdatesEnabled(true);
            f->pb->hide();
            f->frmLabel->hide();
            f->update();
        }
    } restore{this};
    WaitCursor wait;
    pb->setValue(0);
    const QString locationId = tag(cboLocation);
    const Site site = currentSite();
    try {
        Db &db = modInventory::Conn();
        // Asked for once: a recompute that fails is not run again unasked.
        if (std::exchange(RecomputePending, false)) {
            // The recompute is complete and committed, or rolled back, before the listing begins.
            // A listing that fails afterwards doesn't undo it, and a recompute that fails skips
            // the listing.
            runInTransaction(db, [&] {
                callProcedure(db,
                              site == Site::KRTA ? QStringLiteral("sp_InvRecomputeGLCode_KRTA")
                                                 : QStringLiteral("sp_InvRecomputeGLCode"),
                              {locationId});
            });
        }
        frmLabel->move((width() - frmLabel->width()) / 2, (height() - frmLabel->height()) / 2);
        frmLabel->raise();
        frmLabel->show();
        // Painted at once, as the queries below hold up the event loop and the panel would
        // otherwise not appear until they are done.
        repaint();
        // A supplier code still in the field keeps the listing to that supplier, which is why
        // ChooseAllItems clears the code before it refreshes.
        const bool all = optAllItems->isChecked() && txtSupplierCode->text().isEmpty();
        const Rows rows = all ? callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCode"), {locationId})
                              : callProcedure(db, QStringLiteral("sp_Inv_ListForOrder_By_GLCodePerSupplier"),
                                              {locationId, txtSupplierCode->text()});
        // Switched off only after the query, so the old rows stay painted while it runs; Restore
        // switches it on again on every way out.
        flexMSH->setUpdatesEnabled(false);
        layOutChart(*flexMSH, ButtonWidthTwips);
        if (rows.isEmpty()) {
            // Nothing of another location or supplier may stay orderable.
            cmdOrder->setEnabled(false);
        }
        else {
            pb->setMaximum(int(rows.size()));
            pb->show();
            lblLabel->setText(QStringLiteral("Populating List..."));
            repaint();
            writeForOrderRows(*flexMSH, rows, [this](int done) {
                // Painting the bar for each row would slow the fill, so it moves every 250 rows
                // and at the last one: 1100 rows give 250, 500, 750, 1000 and 1100.
                if (done % 250 == 0 || done == pb->maximum()) {
                    pb->setValue(done);
                    pb->repaint();
                }
            });
            flexMSH->setCurrentCell(1, ColTick);
        }
        OpenAllFolders(*flexMSH, false);
    }
    catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
    }
}

// Takes a grid row number, with row 0 the heading, and ignores anything outside the data rows.
// PickResult calls it too, so the cell is made current here instead of relying on a real click.
void frmGLCode::ClickCell(int row, int col)
{
    if (row < 1 || row >= flexMSH->rows())
        return;
    flexMSH->setCurrentCell(row, col);
    if (col == ColFolder)
        FolderCloseOpen(*flexMSH, row, false);
    else if (col == ColTick)
        TickRow(row);
    PlaceProfileButton(row);
}

void frmGLCode::TickRow(int row)
{
    // Locked rows and rows of another kind keep their tick as it is. The order button is worked
    // out again in either case, from the ticks of the whole chart.
    if (flexMSH->text(row, ColLocked).isEmpty() && flexMSH->text(row, ColKind) == QLatin1String("F"))
        ItemCheck(*flexMSH, row, tickKind(*flexMSH, row));
    cmdOrder->setEnabled(TheresChecked(*flexMSH));
}

void frmGLCode::PlaceProfileButton(int row)
{
    // The AMC is rounded first, so one of 0.4 counts as 0 and gets no button.
    if (flexMSH->text(row, ColKind) != QLatin1String("F") || CLng(Val(flexMSH->text(row, ColAMC))) == 0)
        return;
    const int col = flexMSH->col();
    if (col != ColForOrder && col != ColButton) {
        cmdCom->hide();
        return;
    }
    // The button sits in its own column even when the current cell is the for-order figure beside
    // which it is offered.
    const QRect cellRect = flexMSH->visualRect(flexMSH->model()->index(row - 1, ColButton));
    cmdCom->setGeometry(cellRect);
    cmdCom->show();
    cmdCom->raise();
}

void frmGLCode::ShowProfile()
{
    const int row = flexMSH->row();
    if (row < 1)
        return;
    // Keeps a second click from opening the profile again while it is up; Enable turns the button
    // on again at every return.
    cmdCom->setEnabled(false);
    struct Enable {
        QPushButton *b;
        ~Enable() { b->setEnabled(true); }
    } enable{cmdCom};
    Form *profile = inv::form(QStringLiteral("frmForOrderInfo"));
    if (!profile) {
        MsgBox(QStringLiteral("The item profile is not available."), QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    try {
        // Only the base type is known here, so the values go over by property name. The names must
        // match the properties frmForOrderInfo declares: Qt takes a misspelt one as a new dynamic
        // property and the profile would never see it. Dates that don't parse make the profile use
        // the item's own period.
        openForm<Form>(profile, ShowAs::Modal, [&](Form &f) {
            f.setProperty("StartDate", ParseDate(flexMSH->text(row, ColStart)));
            f.setProperty("EndDate", ParseDate(flexMSH->text(row, ColEnd)));
            f.setProperty("ItemID", flexMSH->text(row, ColItemID));
            f.setProperty("LocationID", tag(cboLocation));
            f.setProperty("Location", cboLocation->currentText());
        });
    }
    catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    const double packs = profile->property("QuantityForOrder").toDouble();
    // 0 is what the profile leaves when it is closed without a choice. The same number of packs as
    // the row already shows changes nothing in the row either.
    if (packs <= 0 || packs == Val(flexMSH->text(row, ColForOrder)))
        return;
    const QString shown = Format(packs, QStringLiteral("############"));
    flexMSH->setText(row, ColForOrder, shown);
    flexMSH->setText(row, ColStart, FormatDate(profile->property("StartDate").toDate()));
    flexMSH->setText(row, ColEnd, FormatDate(profile->property("EndDate").toDate()));
    flexMSH->setText(row, ColAMC, Format(profile->property("AMC").toDouble(), QStringLiteral("############")));
    // ColListed is compared with the new packs and isn't changed here. A row listed at 5 and set
    // to 8 takes the changed colour, and gets its listed colour back when a later profile returns
    // 5.
    const bool asListed = packs == Val(flexMSH->text(row, ColListed));
    const int folder = ParentFolderRow(*flexMSH, row);
    flexMSH->setCellColors(row, ColForOrder, asListed ? ItemWithGenericColor : ItemByBrandColor);
    // The row's new packs are already in the grid, so the folder's figure can be worked out again
    // from its rows. A row without a folder gives no positive row number and is skipped.
    if (folder > 0) {
        flexMSH->setText(folder, ColForOrder, Format(FolderForOrder(*flexMSH, folder), QStringLiteral("############")));
        flexMSH->setCellColors(folder, ColForOrder, asListed ? GenericColor : ItemByBrandColor);
    }
}

void frmGLCode::OrderItems()
{
    // Every ticked row's info is read before any line is handed over, so a
    // failure leaves ForOrderItems empty and the chart open.
    struct Pending {
        // Keeps the grid row number beside its info, since the entries are built in a second pass
        // from both.
        int row;
        Row info;
    };
    QVector<Pending> ticked;
    try {
        WaitCursor wait;
        Db &db = modInventory::Conn();
        for (int r = 1; r < flexMSH->rows(); ++r)
            if (flexMSH->text(r, ColTicked) == QLatin1String("*")) {
                const Rows info = callProcedure(db, QStringLiteral("sp_Inv_GLCode_Info"),
                                                {flexMSH->text(r, ColItemID), 2, tag(cboLocation)});
                // An item without info still becomes an entry: the empty row makes the helpers
                // below return an empty text or 0 instead of reading a column that isn't there.
                ticked.append({r, info.isEmpty() ? Row() : info.first()});
            }
    }
    catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    const auto num = [this](int row, int col) { return Val(flexMSH->text(row, col)); };
    const auto infoText = [](const Row &info, const char *column) {
        return info.has(QLatin1String(column)) ? info.text(QLatin1String(column)) : QString();
    };
    const auto infoNumber = [](const Row &info, const char *column) {
        return info.has(QLatin1String(column)) ? info.number(QLatin1String(column)) : 0.0;
    };
    // Stands in for the delivery date when the column is absent or holds no valid date.
    const QDateTime noDelivery(QDate(1900, 1, 1), QTime(0, 0));
    for (const Pending &p : ticked) {
        const int r = p.row;
        const QDateTime delivered = p.info.has(QStringLiteral("DDate")) ? p.info.dateTime(QStringLiteral("DDate"))
                                                                         : QDateTime();
        // The arguments are matched by position and many neighbours are plain numbers, so two
        // swapped ones would still compile. The packs, AMC and stock come from the grid, so a
        // quantity taken from the profile is the one ordered.
        ForOrderItems().Add(flexMSH->text(r, ColDescription).trimmed(), flexMSH->text(r, ColItemID).trimmed(),
                            delivered.isValid() ? delivered : noDelivery, infoNumber(p.info, "DQty"),
                            num(r, ColBOH), num(r, ColAMC), num(r, ColIT), num(r, ColForOrder),
                            infoText(p.info, "UOM"), infoText(p.info, "UOM_ID"), infoNumber(p.info, "ListCost"), false,
                            num(r, ColLT), num(r, ColSSL), CLng(num(r, ColPacking)), num(r, ColStockUsed),
                            num(r, ColInterval), num(r, ColConsumption), num(r, ColReOrder), {});
    }
    accept();
}

void frmGLCode::searchTextChanged(const QString &text)
{
    // The site's setting picks one of two behaviours: move the chart's cursor to the matching row
    // while typing, or offer matches in the list below the field.
    if (site().glCodeSearchJumpsToRow) {
        const int row = GetRow(*flexMSH, text);
        if (row > 0) {
            flexMSH->scrollTo(flexMSH->model()->index(row - 1, ColTick));
            flexMSH->setCurrentCell(row, ColTick);
        }
        return;
    }
    cmdSearch->setEnabled(!text.isEmpty());
    // A number (an item id or a barcode) is searched only when asked: each
    // digit would otherwise pick and tick a row.
    if (!text.isEmpty() && !isDigits(text.trimmed()))
        Search();
}

void frmGLCode::Search()
{
    // Digits typed are a code or a barcode: either way the codes are searched,
    // with the barcode's item code, which may hold letters.
    const bool byCode = isDigits(txtSearch->text().trimmed());
    if (byCode) {
        // The item code put in the field may hold letters. Without the blocker its textChanged
        // would reach searchTextChanged, which would start a search by description in the middle
        // of this one.
        const QSignalBlocker quiet(txtSearch);
        txtSearch->setText(modInventory::BarcodeToItemID(txtSearch->text().trimmed()));
    }
    const QString s = txtSearch->text().trimmed();
    flexSubList->setShape(0, 2);
    for (int r = 1; r < flexMSH->rows(); ++r) {
        if (byCode) {
            if (flexMSH->text(r, ColItemID).trimmed().startsWith(s)) {
                flexSubList->addRow({flexMSH->text(r, ColDescription).trimmed(), QString::number(r)});
                // PickResult works on the list's current row, so the single hit is made current
                // first. A search by number takes the first code that starts with it and ends
                // there, without showing the list.
                flexSubList->setCurrentCell(0, 0);
                PickResult();
                return;
            }
        }
        else if (flexMSH->text(r, ColDescription).trimmed().startsWith(s))
            flexSubList->addRow({flexMSH->text(r, ColDescription).trimmed(), QString::number(r)});
    }
    const QRect below = txtSearch->geometry();
    // The field's geometry is relative to its group box, while the list is a child of the window,
    // so the corner is mapped before use.
    const QPoint at = txtSearch->parentWidget()->mapTo(this, below.bottomLeft());
    // No match still shows a list one row high, and 37 matches show 10 rows with the rest reached
    // by scrolling.
    const int shownRows = std::clamp(flexSubList->rows(), 1, 10);
    flexSubList->setGeometry(at.x(), at.y() + 2, std::max(below.width(), 420),
                             shownRows * flexSubList->verticalHeader()->defaultSectionSize() + 4);
    flexSubList->setColWidth(0, (std::max(below.width(), 420) - 24) * 15);
    // Hides the chart's row number from the user, while PickResult can still read it.
    flexSubList->setColWidth(1, 0);
    flexSubList->show();
    flexSubList->raise();
    // The focus stays in the field so that typing can go on narrowing the list; Down moves into
    // it.
    txtSearch->setFocus();
}

void frmGLCode::PickResult()
{
    const int current = flexSubList->row();
    if (flexSubList->rows() < 1 || current < 0 || current >= flexSubList->rows()) {
        MsgBox(QStringLiteral("Item not found."), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
        return;
    }
    const int row = qRound(Val(flexSubList->text(current, 1)));
    if (row < 1 || row >= flexMSH->rows()) {
        MsgBox(QStringLiteral("Item not found."), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
        return;
    }
    // The folder is opened first, as the chart can't scroll to a row that is hidden in a closed
    // one.
    if (const int folder = ParentFolderRow(*flexMSH, row); folder > 0)
        FolderCloseOpen(*flexMSH, folder, true);
    flexMSH->scrollTo(flexMSH->model()->index(row - 1, ColTick), QAbstractItemView::PositionAtTop);
    flexMSH->setCurrentCell(row, ColTick);
    flexSubList->hide();
    txtSearch->clear();
    txtSearch->setFocus();
    // Ends like a click on the tick cell, so a found item is also ticked if its row allows it, and
    // the order button follows.
    ClickCell(row, ColTick);
}

void frmGLCode::ChooseAllItems(bool all)
{
    optAllItems->setChecked(all);
    optBySupplier->setChecked(!all);
    cmdSearch2->setEnabled(!all);
    txtSupplierCode->setEnabled(!all);
    lblSupplierName->setEnabled(!all);
    {
        // The code is cleared before Refresh reads it, and with the checks held back so that an
        // empty field doesn't start one of its own.
        FieldChecks::Suspend quiet(*checks);
        txtSupplierCode->clear();
    }
    lblSupplierName->setText(all ? QStringLiteral("ALL SUPPLIER") : QString());
    // All items can be listed at once. By supplier there is nothing to list until a code is
    // entered, so the chart stays as it is until CheckSupplier accepts one.
    if (all)
        Refresh();
    else
        txtSupplierCode->setFocus();
}

bool frmGLCode::CheckSupplier()
{
    // The request is used up before anything can return, so a pick that is cancelled doesn't make
    // the next empty code open it again.
    const bool pending = SupplierLookupPending;
    SupplierLookupPending = false;
    if (txtSupplierCode->text().trimmed().isEmpty() && !pending) {
        lblSupplierName->clear();
        return true;
    }
    clsSupplier supplier;
    supplier.ActiveConnection = &modInventory::Conn();
    if (!picks::supplier(supplier, txtSupplierCode->text()))
        return false;
    {
        FieldChecks::Suspend quiet(*checks);
        // The code of the supplier picked replaces what was typed. It must be in the field before
        // Refresh, whose query takes the supplier from there.
        txtSupplierCode->setText(supplier.SupplierID);
    }
    lblSupplierName->setText(supplier.SupplierName);
    Refresh();
    txtSearch->setFocus();
    return true;
}

bool frmGLCode::CheckLocation()
{
    QString id;
    bool stock = false;
    const bool accepted = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true,
                                                         modInventory::LocationScope::AnyLocation);
    // Compared before the tag is overwritten on the next line. Leaving the field with the same
    // location gives no change and so costs no new listing.
    const bool changed = id != tag(cboLocation);
    setTag(cboLocation, id);
    // A location accepted is listed at once, so no row of another stays.
    if (accepted && changed)
        Refresh();
    return accepted;
}

// Handles the keys that move between the search field, its list and the chart. Returning true
// stops a key there, so Enter doesn't go on to the dialog and press a button. Selecting the
// field's text on focus is queued, as the mouse click that gave the focus would otherwise undo the
// selection.
bool frmGLCode::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (watched == txtSearch) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Search();
                return true;
            }
            if (key == Qt::Key_Down) {
                // Down enters the list when it is showing, and otherwise runs the search that
                // shows it.
                if (flexSubList->isVisible())
                    flexSubList->setFocus();
                else
                    Search();
                return true;
            }
        }
        else if (watched == flexSubList && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            PickResult();
            return true;
        }
        else if (watched == flexMSH) {
            // Row 0 is the heading, so Space ticks only when a data row is current.
            if (key == Qt::Key_Space && flexMSH->row() > 0) {
                TickRow(flexMSH->row());
                return true;
            }
            // Up on the first data row has no row to go to and returns to the search field, the
            // reverse of Down there.
            if (key == Qt::Key_Up && flexMSH->row() == 1) {
                txtSearch->setFocus();
                return true;
            }
        }
    }
    else if (e->type() == QEvent::FocusIn && watched == txtSearch)
        QMetaObject::invokeMethod(txtSearch, &QLineEdit::selectAll, Qt::QueuedConnection);
    return Form::eventFilter(watched, e);
}

INV_REGISTER_FORM(frmGLCode);
