/*
 * Edits what one user may do, with a user grid above three tabs for locations, restrictions and
 * report rights. Choosing a user runs loadCurrentUser, which reads everything for that user and
 * refills the tabs. The tabs save differently: restriction boxes and the suffix pass each change
 * to the RightsTab object at once, locations are written by Add and Remove, and report rights wait
 * for their Save button. Every write asks currentUser() for the user at that moment, so the grid's
 * current row decides whose rights change. Load must create the RightsTab object before it shows
 * the users.
 */
#include "settings/frmUserSettings.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/listgrid.h"
#include "platform/msgbox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

INV_REGISTER_FORM(frmUserSettings);

namespace {

// The report-right boxes, in the order of their columns.
const char *const ReportCaptions[settings::ReportRightCount] = {
    "Stock Card", "Master Inventory List (by Location)", "Master Inventory List (Consolidated)",
    "Master Inventory List (BIR)", "Purchase Subsidiary Ledger", "For Order", "Summary of Issuances", "Price List",
    "Formulary Report", "Expiring Drugs", "Inventory Monitoring", "Summary of Sales", "Print Invoice",
    "Print Receiving Report", "Print  MRIS", "Print Return to Supplier (by Document #)", "Report on Corrections",
    "Print Price Increase Proof List", "Print Physical Count", "Unprocessed PR Report", "Undelivered PO Report",
    "PR Query", "Report Discount from Supplier", "List of Receiving Report", "DOH Report"};

// Makes a flat one-column list with no expand arrows. The location tab uses it for both sides, so
// the helpers below can treat the two lists alike.
QTreeWidget *userSettingsLocationList(const QString &heading, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setColumnCount(1);
    list->setHeaderLabels({heading});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setMinimumSize(inv::twips(3800), inv::twips(3000));
    return list;
}

// Returns the ids of the ticked rows from top to bottom, or an empty list when none is ticked. The
// id is the one userSettingsFillList put in the row's user data; the visible text is only the
// name.
QStringList userSettingsTickedIds(QTreeWidget *list)
{
    QStringList ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ids << list->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return ids;
}

// Rebuilds the list from nothing, so ticks made before are lost.
void userSettingsFillList(QTreeWidget *list, const QList<settings::UserLocation> &locations)
{
    list->clear();
    for (const settings::UserLocation &l : locations) {
        // Constructing the item with the list as its parent appends it and hands over ownership;
        // the clear() above deletes such items.
        auto *item = new QTreeWidgetItem(list, {l.name});
        item->setData(0, Qt::UserRole, l.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // More than a starting value: Qt draws a check box on an item only once a check state has
        // been set.
        item->setCheckState(0, Qt::Unchecked);
    }
}

}  // namespace

// Builds the controls and connects them but reads no data; that is left to Load.
frmUserSettings::frmUserSettings(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("User Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);

    auto *frame = new QGroupBox(QStringLiteral("&User List"), this);
    auto *searchLabel = new QLabel(QStringLiteral("Type Lastname to Search"), frame);
    txtSearch = new QLineEdit(frame);
    flexMSH = new inv::ListGrid(frame);
    flexMSH->setMinimumHeight(inv::twips(2400));
    flexMSH->setSelectionMode(QAbstractItemView::SingleSelection);
    flexMSH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sstab = new QTabWidget(frame);
    // The tab builders also create the member controls that later methods use, and make their own
    // connections.
    sstab->addTab(buildLocationTab(), QStringLiteral("&Location"));
    sstab->addTab(buildRestrictionsTab(), QStringLiteral("Restrictions"));
    sstab->addTab(buildReportsTab(), QStringLiteral("Reports"));
    inv::nameControls({{txtSearch, "txtSearch"}, {flexMSH, "flexMSH"}, {sstab, "sstab"}});

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(txtSearch, 1);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(searchRow);
    frameLayout->addWidget(flexMSH);
    frameLayout->addWidget(sstab);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Escape closes the editor whichever control holds the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Window context makes the key work from any control in this window, not just from the one
    // that owns the shortcut.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &frmUserSettings::reject);

    connect(txtSearch, &QLineEdit::returnPressed, this, &frmUserSettings::search);
    // Needed beside the currentChanged handler below: clicking the row that is already current
    // does not change the row, yet it should load that user again.
    connect(flexMSH, &QAbstractItemView::clicked, this, [this] {
        modInventory::SetGridSelectionColors(flexMSH, true);
        loadCurrentUser();
    });
    connect(flexMSH->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // showUsers raises this flag while it rebuilds the grid. Without the check, each
                // passing change of the current cell would load a user from a half-built list.
                if (filling)
                    return;
                // Model rows do not count the heading, but grid rows do. With one heading row,
                // model row 0 is grid row 1, hence the addition when the previous cell is
                // addressed.
                const int heading = flexMSH->fixedRows();
                // The previous cell may lie outside the grid if the list has become shorter, so
                // its position is tested before its colours are reset.
                if (previous.isValid() && previous.row() + heading < flexMSH->rows()
                    && previous.column() < flexMSH->cols())
                    modInventory::SetGridSelectionColors(flexMSH, previous.row() + heading, previous.column(), false);
                // Moving sideways within a row keeps the same user, so nothing is read again. An
                // invalid previous index has row -1, so the first real selection counts as a
                // change.
                if (current.isValid() && current.row() != previous.row()) {
                    modInventory::SetGridSelectionColors(flexMSH, true);
                    loadCurrentUser();
                }
            });
}

frmUserSettings::~frmUserSettings() = default;

// Sets the available locations on the left against the assigned ones on the right, with the two
// buttons that move ticked rows between them.
QWidget *frmUserSettings::buildLocationTab()
{
    auto *tab = new QWidget;
    lvLocations = userSettingsLocationList(QStringLiteral("Available Locations"), tab);
    lvAdded = userSettingsLocationList(QStringLiteral("Assigned Location"), tab);
    cmdAdd = new QPushButton(QStringLiteral("&Add >>"), tab);
    cmdRemove = new QPushButton(QStringLiteral("<< &Remove"), tab);
    chkAll = new QCheckBox(QStringLiteral("Check/Unchecked All"), tab);
    inv::nameControls({{lvLocations, "lvLocations"}, {lvAdded, "lvAdded"}, {cmdAdd, "cmdAdd"},
                       {cmdRemove, "cmdRemove"}, {chkAll, "chkAll"}});

    // Enter in the search box searches; it presses no button.
    cmdAdd->setAutoDefault(false);
    cmdRemove->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch();
    auto *grid = new QGridLayout(tab);
    grid->addWidget(lvLocations, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(lvAdded, 0, 2);
    grid->addWidget(chkAll, 1, 0);

    // Each button reads the ticks of the list it takes from: Add looks at the available locations
    // and gives them, Remove looks at the assigned ones and takes them away.
    connect(cmdAdd, &QPushButton::clicked, this, [this] { changeLocations(lvLocations, true); });
    connect(cmdRemove, &QPushButton::clicked, this, [this] { changeLocations(lvAdded, false); });
    // Ticks or unticks the available locations only; the assigned list is left alone. Nothing is
    // written until Add is pressed.
    connect(chkAll, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < lvLocations->topLevelItemCount(); ++i)
            lvLocations->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    return tab;
}

// Makes the box for one right and files it in rightBoxes under its option number, the key by which
// RightsTab is asked about it. The number must be unique: inserting a second box under the same
// key would replace the first, which showRestrictions would then no longer update.
QCheckBox *frmUserSettings::rightBox(int option, const char *name, const QString &caption)
{
    // Has no parent yet. It gets one when the frame helper in buildRestrictionsTab adds its row to
    // the layout of a group box.
    auto *box = new QCheckBox(caption);
    box->setObjectName(QLatin1String(name));
    rightBoxes.insert(option, box);
    // Uses clicked, not toggled, because only a user's click should save a right. The setChecked
    // calls in showRestrictions emit no clicked signal.
    connect(box, &QCheckBox::clicked, this, [this, option](bool ticked) {
        runRightsChange([&] { rights->setBox(option, ticked); });
    });
    return box;
}

// Lays out the boxes for single rights in titled frames. The indentation is for the eye only;
// which boxes are ticked, enabled or shown is decided by RightsTab and applied in
// showRestrictions.
QWidget *frmUserSettings::buildRestrictionsTab()
{
    auto *tab = new QWidget;
    // A frame of boxes, top to bottom; an indented box stands under its parent.
    auto frame = [tab](const char *name, const QString &caption,
                       std::initializer_list<std::pair<QCheckBox *, bool>> boxes) {
        auto *group = new QGroupBox(caption, tab);
        group->setObjectName(QLatin1String(name));
        auto *column = new QVBoxLayout(group);
        column->setSpacing(2);
        for (const auto &[box, indented] : boxes) {
            auto *row = new QHBoxLayout;
            row->addSpacing(indented ? 20 : 0);
            row->addWidget(box);
            column->addLayout(row);
        }
        column->addStretch();
        return group;
    };
    const QString allowDelete = QStringLiteral("Allow Delete"), allowCreate = QStringLiteral("Allow Create"),
                  allowEdit = QStringLiteral("Allow Edit");
    // The option numbers identify the rights and do not follow the order on screen: the four
    // purchase requisition boxes are 28, 29, 37 and 38. Across all frames the numbers 1 to 43 each
    // occur once. Move a box freely, but keep its number, or it will switch a different right.
    QGroupBox *fraMain = frame("fraMain", QStringLiteral("Main Transactions"),
        {{rightBox(28, "chkRIV", QStringLiteral("Purchase Requisition")), false},
         {rightBox(29, "chkRIVDelete", allowDelete), true},
         {rightBox(37, "chkRIVCreate", allowCreate), true},
         {rightBox(38, "chkRIVEdit", allowEdit), true},
         {rightBox(1, "chkPOTransaction", QStringLiteral("Purchase Order")), false},
         {rightBox(2, "chkPODelete", allowDelete), true},
         {rightBox(35, "chkPOCreate", allowCreate), true},
         {rightBox(36, "chkPOEdit", allowEdit), true},
         {rightBox(3, "chkPU", QStringLiteral("Purchase Recording")), false},
         {rightBox(41, "chkRRDelete", allowDelete), true},
         {rightBox(39, "chkRRCreate", allowCreate), true},
         {rightBox(40, "chkRREdit", allowEdit), true},
         {rightBox(4, "chkWD", QStringLiteral("Stock Transfer")), false},
         {rightBox(5, "chkRT", QStringLiteral("Return to Supplier")), false},
         {rightBox(6, "chkAD", QStringLiteral("Adjust Physical Count")), false}});
    const QString markupIn = QStringLiteral("Mark-up In-Patient"), markupOut = QStringLiteral("Mark-up Out-Patient");
    QGroupBox *fraMaster = frame("fraMaster", QString(),
        {{rightBox(7, "chkMaster", QStringLiteral("Master File")), false},
         {rightBox(8, "chkMasterIPM", markupIn), true},
         {rightBox(9, "chkMasterOPM", markupOut), true},
         {rightBox(10, "chkMasterLC", QStringLiteral("ListCost")), true},
         {rightBox(12, "chkMasterPacking", QStringLiteral("Packing")), true},
         {rightBox(11, "chkAC", QStringLiteral("Average Cost")), true}});
    QGroupBox *fraLocation = frame("fraLocation", QString(),
        {{rightBox(13, "chkLocation", QStringLiteral("Location Build File")), false},
         {rightBox(14, "chkLocationIPM", markupIn), true},
         {rightBox(15, "chkLocationOPM", markupOut), true},
         {rightBox(16, "chkLocationIPP", QStringLiteral("In-Patient Price")), true},
         {rightBox(17, "chkLocationOPP", QStringLiteral("Out-Patient Price")), true}});
    QGroupBox *fraBuildFiles = frame("fraBuildFiles", QStringLiteral("Build Files"),
        {{rightBox(18, "chkLocationTable", QStringLiteral("Location Table")), false},
         {rightBox(19, "chkSupplierTable", QStringLiteral("Supplier Table")), false},
         {rightBox(20, "chkProdClassTable", QStringLiteral("Product Class Table")), false},
         {rightBox(21, "chkTermsTable", QStringLiteral("Terms of Payment ")), false},
         {rightBox(22, "chkUOMTable", QStringLiteral("Unit of Measure")), false}});
    QGroupBox *fraOthers = frame("fraOthers", QStringLiteral("Others"),
        {{rightBox(23, "chkUpdateIPP", QStringLiteral("Update In-Patient Price")), false},
         {rightBox(24, "chkUpdateOPP", QStringLiteral("Update Out-Patient Price")), false},
         {rightBox(25, "chkRecomputeInvBalance", QStringLiteral("Recompute Inventory Balance")), false},
         {rightBox(26, "chkUpdateStockCardBalance", QStringLiteral("Update StockCard Balance")), false},
         {rightBox(27, "chkSystemSettings", QStringLiteral("System Settings")), false},
         {rightBox(30, "chkUpdateProductTable", QStringLiteral("Update Product Table")), false},
         {rightBox(31, "chkCompanyPrice", QStringLiteral("Company Price")), true},
         {rightBox(33, "chkViewMarkup", QStringLiteral("View Markup")), false}});
    QGroupBox *frmRequest = frame("frmRequest", QStringLiteral("Approve Request"),
        {{rightBox(32, "chkVerifyRequest", QStringLiteral("Verify Inventory Request")), false},
         {rightBox(34, "chkApproveRIV", QStringLiteral("Approve RIV")), false},
         {rightBox(42, "chkApproveRRCorrection", QStringLiteral("Approve RR Correction")), false},
         {rightBox(43, "chkApproveWDCorrection", QStringLiteral("Approve WD Correction")), false}});

    auto *lblPrefix = new QLabel(QStringLiteral("PO Suffix"), tab);
    txtPrefixPO = new QLineEdit(tab);
    // The suffix is a single character, so the box takes no more than one.
    txtPrefixPO->setMaxLength(1);
    txtPrefixPO->setFixedWidth(inv::twips(500));
    chkCheckAll = new QCheckBox(QStringLiteral("Check All"), tab);
    inv::nameControls({{lblPrefix, "lblPrefix"}, {txtPrefixPO, "txtPrefixPO"}, {chkCheckAll, "chkCheckAll"}});

    auto *grid = new QGridLayout(tab);
    grid->addWidget(fraMain, 0, 0, 2, 1);
    grid->addWidget(fraMaster, 0, 1);
    grid->addWidget(fraLocation, 1, 1);
    grid->addWidget(fraBuildFiles, 0, 2);
    grid->addWidget(frmRequest, 1, 2);
    grid->addWidget(fraOthers, 0, 3, 2, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblPrefix);
    bottom->addWidget(txtPrefixPO);
    bottom->addSpacing(24);
    bottom->addWidget(chkCheckAll);
    bottom->addStretch();
    grid->addLayout(bottom, 2, 0, 1, 4);

    connect(chkCheckAll, &QCheckBox::clicked, this, [this](bool ticked) {
        // This one click can change many rights, so the stored profile is read back afterwards
        // instead of relying on what RightsTab holds.
        runRightsChange([&] { rights->setCheckAll(ticked); });
        reloadRestrictions();  // what the one transaction left stored
    });
    // The textEdited signal comes only from the user's editing. When showRestrictions sets the
    // text for another user, it does not start a save.
    connect(txtPrefixPO, &QLineEdit::textEdited, this, [this](const QString &text) {
        runRightsChange([&] { rights->suffixEdited(text); });
    });
    return tab;
}

// Creates one box per report right, with the index i linking caption, box and stored right. The
// index must mean the same here, in loadCurrentUser and in saveReports.
QWidget *frmUserSettings::buildReportsTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    for (int i = 0; i < settings::ReportRightCount; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(ReportCaptions[i]), tab);
        box->setObjectName(QStringLiteral("chkReports_%1").arg(i));
        chkReports.append(box);
        // Fills columns of ten from top to bottom: box 9 is at row 9 of column 0, box 10 at row 0
        // of column 1, and box 24 at row 4 of column 2.
        grid->addWidget(box, i % 10, i / 10);
    }
    cmdSaveRepSet = new QPushButton(QStringLiteral("Save"), tab);
    cmdSelectAll = new QPushButton(QStringLiteral("Select All"), tab);
    cmdClearAll = new QPushButton(QStringLiteral("Clear All"), tab);
    inv::nameControls({{cmdSaveRepSet, "cmdSaveRepSet"}, {cmdSelectAll, "cmdSelectAll"}, {cmdClearAll, "cmdClearAll"}});
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {cmdSaveRepSet, cmdSelectAll, cmdClearAll}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(inv::twips(1400));
        buttons->addWidget(b);
    }
    buttons->addStretch();
    // Row 10 lies between the last possible box row, 9, and the buttons in row 11. It takes up the
    // spare height, so the boxes stay together at the top.
    grid->setRowStretch(10, 1);
    grid->addLayout(buttons, 11, 0, 1, 3);

    connect(cmdSaveRepSet, &QPushButton::clicked, this, &frmUserSettings::saveReports);
    // Select All and Clear All only change the boxes. Nothing is stored until Save is pressed, and
    // choosing another user before that drops the changes.
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : chkReports)
            box->setChecked(true);
    });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : chkReports)
            box->setChecked(false);
    });
    return tab;
}

// Returns the employee number of the current grid row, or an empty string when there is none. Row
// 0 is the heading, so users start at row 1. The blank row of an empty grid also gives an empty
// string, which loadCurrentUser takes as no user.
QString frmUserSettings::currentUser() const
{
    const int row = flexMSH->row();
    return row >= 1 && row < flexMSH->rows() ? flexMSH->text(row, 0) : QString();
}

// Reads the users before anything on the form is touched, so an error there leaves the form as it
// was. The RightsTab object is renewed before showUsers, which ends by loading the first user into
// it.
void frmUserSettings::Load()
{
    const inv::Rows users = settings::listUsers(modInventory::Conn());
    // RightsTab gets its two ways of saving as functions. They look up the user when called, not
    // when created, so one object serves each user chosen until the next Load.
    rights = std::make_unique<settings::RightsTab>(
        [this](const QList<settings::RightChange> &changes) {
            settings::saveRights(modInventory::Conn(), currentUser(), changes);
        },
        [this](const QString &suffix) { settings::saveSuffix(modInventory::Conn(), currentUser(), suffix); }, site());
    {
        const QSignalBlocker quiet(chkCheckAll);
        chkCheckAll->setChecked(false);
    }
    txtSearch->clear();
    showUsers(users);
    sstab->setCurrentIndex(0);
}

void frmUserSettings::showEvent(QShowEvent *event)
{
    inv::Form::showEvent(event);
    setUserColumnWidths();  // the grid has its width once laid out
    inv::centreOnScreen(this);
}

// The employee number a fifth of the grid's width, the name four fifths.
void frmUserSettings::setUserColumnWidths()
{
    const int first = flexMSH->viewport()->width() * 15 / 5;
    flexMSH->setColWidth(0, first);
    flexMSH->setColWidth(1, first * 4);
}

// Gives the grid its empty form: a heading row and one blank row. showUsers leaves it like this
// when there are no users to list.
void frmUserSettings::InitializeGrid()
{
    flexMSH->bind({});
    flexMSH->setFixedRows(1);
    flexMSH->setShape(2, 2);
    flexMSH->setFormatString(QStringLiteral("<Employee # |<Name"));
    setUserColumnWidths();
}

// Replaces the user list and loads its first user. Load and search both end here.
void frmUserSettings::showUsers(const inv::Rows &users)
{
    // Silences the currentChanged handler until the grid is complete. The colouring and loading it
    // would have done are then done once, at the end of this method.
    filling = true;
    InitializeGrid();
    if (!users.isEmpty()) {
        flexMSH->bind(users);
        flexMSH->setFormatString(QStringLiteral("<Employee # |<Name"));
        setUserColumnWidths();
    }
    // Row 1 is the first user under the heading, or the blank row when the list is empty.
    flexMSH->setCurrentCell(1, 0);
    filling = false;
    modInventory::SetGridSelectionColors(flexMSH, true);
    loadCurrentUser();
}

// Lists the users that match the typed text and moves on to the first of them. If the query fails,
// the old list and its current user stay.
void frmUserSettings::search()
{
    inv::Rows users;
    try {
        users = settings::listUsers(modInventory::Conn(), txtSearch->text().trimmed());
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    showUsers(users);
}

// Reads everything about the current user into locals first and touches the lists and boxes only
// when all four reads have succeeded. An error in any of them therefore leaves the contents of all
// three tabs unchanged.
void frmUserSettings::loadCurrentUser()
{
    const QString user = currentUser();
    // With no user the tabs are disabled, so none of their controls can start a save for an empty
    // employee number.
    sstab->setEnabled(!user.isEmpty());
    if (user.isEmpty())
        return;
    QList<settings::UserLocation> available, assigned;
    settings::UserProfile profile;
    settings::ReportRights reports;
    try {
        inv::Db &db = modInventory::Conn();
        available = settings::availableLocations(db, user);
        assigned = settings::assignedLocations(db, user);
        profile = settings::loadUserProfile(db, user);
        reports = settings::loadReportRights(db, user);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    showLocations(available, assigned);
    // The profile has to be loaded before the next call, because showRestrictions takes all it
    // displays from the rights object.
    rights->load(profile);
    showRestrictions();
    // Report boxes changed and not saved are dropped.
    for (int i = 0; i < settings::ReportRightCount; ++i)
        chkReports[i]->setChecked(reports[i]);
}

void frmUserSettings::showLocations(const QList<settings::UserLocation> &available,
                                    const QList<settings::UserLocation> &assigned)
{
    userSettingsFillList(lvLocations, available);
    userSettingsFillList(lvAdded, assigned);
}

// Brings the restriction controls in line with the rights object; it reads no database and saves
// nothing. It runs after every change, since one right may affect whether other boxes are ticked,
// enabled or shown.
void frmUserSettings::showRestrictions()
{
    for (auto it = rightBoxes.cbegin(); it != rightBoxes.cend(); ++it) {
        const QSignalBlocker quiet(*it);
        (*it)->setChecked(rights->isTicked(it.key()));
        (*it)->setEnabled(rights->isEnabled(it.key()));
        (*it)->setVisible(rights->isShown(it.key()));
    }
    const QSignalBlocker quietAll(chkCheckAll);
    chkCheckAll->setChecked(rights->checkAll());
    // The text is set only when it differs, because setText moves the cursor and clears the undo
    // history, which would disturb someone typing in the box.
    if (txtPrefixPO->text() != rights->suffix()) {
        const QSignalBlocker quietSuffix(txtPrefixPO);
        txtPrefixPO->setText(rights->suffix());
    }
}

// Reads the stored profile again and shows it. If the read fails, load is not called, and the
// boxes show what the rights object already held.
void frmUserSettings::reloadRestrictions()
{
    try {
        rights->load(settings::loadUserProfile(modInventory::Conn(), currentUser()));
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    showRestrictions();
}

// Common path for each change to a restriction or the suffix: run it, report an error, then redraw
// in either case. The redraw matters most after a failure, because the clicked box has already
// changed on screen and must show again what the rights object holds.
void frmUserSettings::runRightsChange(const std::function<void()> &change)
{
    try {
        change();
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    showRestrictions();
}

// Both lists are read before either is shown, so after an error the two still match each other.
void frmUserSettings::reloadLocations()
{
    const QString user = currentUser();
    try {
        inv::Db &db = modInventory::Conn();
        const auto available = settings::availableLocations(db, user);
        showLocations(available, settings::assignedLocations(db, user));
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

// Gives or takes the locations ticked in the passed list, then reads both lists again. If the
// write fails, the lists are not refilled, so the ticks remain for another try.
void frmUserSettings::changeLocations(QTreeWidget *list, bool give)
{
    const QStringList ids = userSettingsTickedIds(list);
    if (ids.isEmpty()) {
        inv::MsgBox(give ? QStringLiteral("Please select at least one item to add.")
                         : QStringLiteral("Please select at least one item to remove."),
                    QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
        return;
    }
    try {
        if (give)
            settings::giveLocations(modInventory::Conn(), currentUser(), ids);
        else
            settings::takeLocations(modInventory::Conn(), currentUser(), ids);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    reloadLocations();
}

// Stores all report rights of the current user in one call, the unticked as well as the ticked, so
// a cleared box takes its right away. After an error the boxes stay as they are and can be saved
// again.
void frmUserSettings::saveReports()
{
    settings::ReportRights reports{};
    for (int i = 0; i < settings::ReportRightCount; ++i)
        reports[i] = chkReports[i]->isChecked();
    try {
        settings::saveReportRights(modInventory::Conn(), currentUser(), reports);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
        return;
    }
    inv::MsgBox(QStringLiteral("Rights successfully saved!"), QMessageBox::Ok, QMessageBox::Information,
                QStringLiteral("MESSAGE"));
}
