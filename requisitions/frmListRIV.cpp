/*
 * Lets the user tick lines of a requisition and hands them over through the collection that
 * RIVLinesForPO returns. A date lists requisitions, and choosing one refills both lower grids
 * through chooseRequisition, which can then lay the lines already in the collection over the fresh
 * rows. The details grid is also the working store: hidden columns hold the tick, parent and
 * on-order marks that the figures, the edits and Ok read back. Brand rows stand directly below
 * their generic's head row, and the group figures depend on that order. The flag listing holds
 * back the list handlers while the list is being refilled.
 */
#include "requisitions/frmListRIV.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/numbercells.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/quantity.h"
#include "platform/waitcursor.h"
#include "products/productsave.h"
#include "requisitions/clsForOrderCollection.h"
#include "requisitions/genericbrands.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMultiHash>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>

INV_REGISTER_FORM(frmListRIV);

using inv::twips;
using requisitions::RIVLinesForPO;

namespace {

// Green paints the head of a generic's group and blue a line with a quantity on order. Red marks a
// line that PreCheck found in the collection and has no swatch on the form.
const QColor LightGreen(192, 255, 192);
const QColor LightBlue(192, 192, 255);
const QColor LightRed(255, 192, 192);
const int RowHeight = 315;
const int Width = 13800;

QWidget *swatch(QWidget *parent, const QColor &colour, const QString &caption)
{
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *square = new QLabel(box);
    square->setFixedSize(16, 16);
    square->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(colour.name()));
    row->addWidget(square);
    row->addWidget(new QLabel(caption, box));
    return box;
}

bool noGeneric(const QString &genericID)
{
    // Empty text and a numeric zero such as "0" or "0.00" mean no generic. IsNumeric is asked
    // first, so an id that is not a number counts as a generic whatever Val makes of it.
    const QString id = genericID.trimmed();
    return id.isEmpty() || (inv::IsNumeric(id) && inv::Val(id) == 0);
}

}  // namespace

frmListRIV::frmListRIV(QWidget *parent) : inv::Form(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

    auto *listFrame = new QGroupBox(QStringLiteral("RIV List"), this);
    listFrame->setGeometry(twips(120), twips(60), twips(2400), twips(4000));
    dp = new QDateEdit(listFrame);
    dp->setObjectName(QStringLiteral("dp"));
    dp->setDisplayFormat(QStringLiteral("MM/yyyy"));
    dp->setCalendarPopup(true);
    dp->setGeometry(twips(120), twips(300), twips(2160), twips(330));
    flexMSHRIV = new inv::ListGrid(listFrame);
    flexMSHRIV->setObjectName(QStringLiteral("flexMSHRIV"));
    flexMSHRIV->setGeometry(twips(120), twips(720), twips(2160), twips(3160));
    flexMSHRIV->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *detailsFrame = new QGroupBox(QStringLiteral("RIV Details"), this);
    detailsFrame->setGeometry(twips(2640), twips(60), twips(Width - 2760), twips(4000));
    flexMSHDetails = new inv::GridEntry(detailsFrame);
    flexMSHDetails->setObjectName(QStringLiteral("flexMSHDetails"));
    flexMSHDetails->setGeometry(twips(120), twips(300), twips(Width - 3000), twips(3580));

    cmdView = new QPushButton(QStringLiteral("View Other Items"), this);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    chkAll = new QCheckBox(QStringLiteral("Check/Uncheck All"), this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto *buttonRow = new QWidget(this);
    buttonRow->setGeometry(twips(120), twips(4140), twips(Width - 240), twips(450));
    auto *buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(cmdView);
    buttons->addWidget(chkAll);
    buttons->addSpacing(20);
    buttons->addWidget(swatch(buttonRow, LightBlue, QStringLiteral("Item already have PO")));
    buttons->addWidget(swatch(buttonRow, LightGreen, QStringLiteral("Parent Generic Name")));
    buttons->addStretch(1);
    // Keeps Enter in the grids or the date box from pressing one of these buttons.
    for (QPushButton *b : {cmdView, cmdOK, cmdClose})
        b->setAutoDefault(false);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);

    otherFrame = new QGroupBox(QStringLiteral("RIV Other Details (Click Supplier ID to change Supplier)"), this);
    // Placed below the collapsed height, so the frame is out of view until ToggleOtherItems makes
    // the form taller.
    otherFrame->setGeometry(twips(120), twips(CollapsedHeight + 60), twips(Width - 240), twips(3000));
    geList = new inv::GridEntry(otherFrame);
    geList->setObjectName(QStringLiteral("geList"));
    geList->setGeometry(twips(120), twips(300), twips(Width - 480), twips(2580));

    connect(dp, &QDateEdit::dateChanged, this, [this] {
        // Setting the date while the form loads must not read the list a second time; Load does
        // that itself.
        if (!isLoaded() || listing)
            return;
        showError([this] {
            LoadHeader();
            // A new date shows its first requisition without PreCheck, unlike a requisition picked
            // from the list. The call is needed because the list's own handler is silent during
            // LoadHeader.
            chooseRequisition(false);
        });
    });
    connect(flexMSHRIV->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // Moving between cells of the same row keeps the requisition, so the details and
                // the ticks made in them are not read again.
                if (listing || !isLoaded() || !current.isValid() || current.row() == previous.row())
                    return;
                modInventory::SetGridSelectionColors(flexMSHRIV, true);
                showError([this] { chooseRequisition(true); });
            });
    connect(cmdOK, &QPushButton::clicked, this, &frmListRIV::Ok);
    connect(cmdClose, &QPushButton::clicked, this, &frmListRIV::reject);
    connect(cmdView, &QPushButton::clicked, this, &frmListRIV::ToggleOtherItems);
    connect(chkAll, &QCheckBox::clicked, this, &frmListRIV::checkAll);
    connect(flexMSHDetails, &inv::GridEntry::ValidateEdit, this, &frmListRIV::validateEdit);
    connect(flexMSHDetails, &inv::GridEntry::EnterCell, this, &frmListRIV::enterCell);
    // The group's figure once the edited cell holds its new text.
    connect(flexMSHDetails, &inv::GridEntry::AfterEdit, this, [this] {
        const int c = flexMSHDetails->Col();
        // The other columns do not enter the group's percentage.
        if (c == ColForOrder || c == ColPercent || c == ColPacking)
            DeductTotal(flexMSHDetails->Row());
    });
    connect(flexMSHDetails, &inv::GridEntry::DblClick, this, [this] {
        if (flexMSHDetails->Col() == ColPicture)
            ToggleRow(flexMSHDetails->Row());
    });
    connect(flexMSHDetails, &inv::GridEntry::KeyAction, this, [this](int &keyCode, int) {
        // Space does in the picture column what a double click does, so lines can be ticked from
        // the keyboard.
        if (keyCode == Qt::Key_Space && flexMSHDetails->Col() == ColPicture)
            ToggleRow(flexMSHDetails->Row());
    });
    connect(flexMSHDetails, &inv::GridEntry::StepDown, this, [this] {
        // A figure under 1 becomes a blank rather than a 0.
        if (inv::Val(flexMSHDetails->Text()) < 1)
            flexMSHDetails->setText(QString());
    });
    connect(geList, &inv::GridEntry::LookupRequest, this, &frmListRIV::changeSupplier);
}

bool frmListRIV::showError(const std::function<void()> &work)
{
    // Event handlers pass their work through here so that a database error ends in a message.
    // Other exception types are not caught, and Load does not use this wrapper, so its errors go
    // on to whoever opened the form.
    try {
        work();
        return true;
    } catch (const inv::AppError &e) {
        // LoadDetails and PreCheck switch drawing off while they fill; an error halfway would
        // otherwise leave the grid frozen.
        flexMSHDetails->setRedraw(true);
        flexMSHDetails->show();
        inv::MsgBox(e.description());
        return false;
    }
}

void frmListRIV::Load()
{
    // Stays set until the window is first activated, so that enterCell leaves the OK button alone
    // while the rows are still being filled.
    loading = true;
    setWindowTitle(Title);
    setFixedSize(twips(Width), twips(CollapsedHeight));
    cmdView->setText(QStringLiteral("View Other Items"));
    chkAll->setChecked(true);
    {
        const QSignalBlocker quiet(dp);
        dp->setDate(QDate::currentDate());
    }
    // The grids get their columns before LoadHeader and chooseRequisition put rows in them.
    InitializeHeader();
    InitializeDetails();
    InitializeOtherDetails();
    LoadHeader();
    // The first requisition opens pre-checked, like one chosen later.
    chooseRequisition(true);
    // The results of an earlier Ok are cleared, so a caller that finds TheresEntry true knows that
    // Ok has run since this load. The shared collection is left as it is, since PreCheck has just
    // read it.
    RIVNumber.clear();
    PONumber.clear();
    ItemID.clear();
    QtyRequested = 0;
    POQty = 0;
    RecordNumber = 0;
    SequenceNumber = 0;
    TheresEntry = false;
}

bool frmListRIV::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        loading = false;
    return inv::Form::event(e);
}

// ------------------------------------------------------------ set-up

void frmListRIV::InitializeHeader()
{
    // Leaves one blank row under the heading. With no requisition to show, currentRecord then
    // reads an empty text from that row.
    flexMSHRIV->bind({});
    flexMSHRIV->setFixedRows(1);
    flexMSHRIV->setShape(2, 2);
    flexMSHRIV->setFormatString(QStringLiteral("<RIV #|<RecordNumber"));
    flexMSHRIV->setColWidth(0, twips(2160) * 15 - 300);
    // Width 0 hides the record number, which currentRecord and Ok still read from column 1.
    flexMSHRIV->setColWidth(1, 0);
}

void frmListRIV::InitializeDetails()
{
    auto *g = flexMSHDetails;
    g->Clear();
    g->setCols(ColumnCount);
    g->setRows(2);
    g->setFormatString(QStringLiteral(
        "  |<Description |<Code |>For Order |>Requested |>%  |>Packing |>PO Qty |<PO # |<Generic |<GenericID "
        "|Check Mark |Qty Total |Parent |UnitCost | Sequence #"));
    g->setTextMatrix(0, ColUnitCost, QStringLiteral("Unit Cost"));
    // A ninth of the grid's width. Description takes about four of these and five more columns one
    // each, which makes nine; Requested and Sequence come on top, so the columns together are
    // wider than the grid.
    const int w = g->width() * 15 / 9;
    // Starting from 0 hides the columns that get no width below, among them the percentage, the
    // order number and the tick and parent marks, though their texts stay readable by code.
    for (int c = 0; c < ColumnCount; ++c)
        g->setColWidth(c, 0);
    g->setColWidth(ColPicture, 300);
    g->setColWidth(ColDescription, 4 * w - 400);
    for (int c : {int(ColCode), int(ColForOrder), int(ColPacking), int(ColPOQty), int(ColUnitCost)})
        g->setColWidth(c, w);
    g->setColWidth(ColRequested, w);
    g->setColWidth(ColSequence, 1000);
    // For order, packing and unit cost are open to typing. The row locks set while loading and
    // ticking apply on top of this.
    for (int c = 0; c < ColumnCount; ++c)
        g->ColLocked(c, !(c == ColForOrder || c == ColPacking || c == ColUnitCost));
    g->ColValueKind(ColForOrder, inv::GridEntry::WholeNumber);
    g->ColMaxLength(ColForOrder, 12);
    g->ColValueKind(ColPercent, inv::GridEntry::DecimalNumber);
    g->ColMaxLength(ColPercent, 6);
    g->ColValueKind(ColPacking, inv::GridEntry::WholeNumber);
    g->ColValueKind(ColUnitCost, inv::GridEntry::DecimalNumber);
}

void frmListRIV::InitializeOtherDetails()
{
    geList->Clear();
    geList->setCols(8);
    geList->setRows(2);
    geList->setFixedCols(1);
    geList->setFormatString(QStringLiteral(
        "  |<Code  |<GL Code  |<Description |<SupplierID|<Supplier Name               |<For Order|<Packing "));
    const int widths[] = {1000, 1200, 3000, 1000, 3000, 1000, 1000};
    // Column 0 is the fixed one, so the widths start at column 1 and the index is one lower.
    for (int c = 1; c <= 7; ++c) {
        geList->setColWidth(c, widths[c - 1]);
        geList->ColLocked(c, true);
    }
    // The supplier column is locked against typing but offers the button that leads to
    // changeSupplier, which checks for this column number.
    geList->ColButtonStyle(4, inv::GridEntry::LookupButton);
}

// ------------------------------------------------------------ loading

void frmListRIV::LoadHeader()
{
    listing = true;
    // The guard clears the flag on an error too; left set, it would keep the date box and the list
    // from responding.
    const auto done = qScopeGuard([this] { listing = false; });
    const QString procedure = EP ? QStringLiteral("sp_Inv_List_RIV_EP") : QStringLiteral("sp_Inv_List_RIV");
    const inv::Rows rows = inv::callProcedure(modInventory::Conn(), procedure, {dp->date(), LocationID, SupplierID});
    if (rows.isEmpty()) {
        // An empty result replaces the previous list, so no record number of another date stays
        // behind.
        InitializeHeader();
        return;
    }
    flexMSHRIV->bind(rows);
    flexMSHRIV->setColWidth(0, twips(2160) * 15 - 300);
    // The record number is hidden again after the new rows are bound.
    flexMSHRIV->setColWidth(1, 0);
    // The handler ignores this move because listing is still set, so the caller must load the
    // details itself.
    flexMSHRIV->setCurrentCell(1, 0);
    modInventory::SetGridSelectionColors(flexMSHRIV, true);
}

QString frmListRIV::currentRecord() const
{
    const int r = flexMSHRIV->row();
    // Row 0 is the heading. A row outside the list gives an empty text, which LoadDetails turns
    // into record "0".
    return r >= 1 && r < flexMSHRIV->rows() ? flexMSHRIV->text(r, 1) : QString();
}

void frmListRIV::chooseRequisition(bool preCheck)
{
    const QString rec = currentRecord();
    LoadDetails(rec);
    LoadOtherDetails(rec);
    // PreCheck writes into the rows that LoadDetails filled, so it has to come last.
    if (preCheck)
        PreCheck();
}

void frmListRIV::LoadDetails(const QString &rec)
{
    // Clearing first means that a failed call or an empty result leaves a blank grid, not the
    // lines of the requisition shown before.
    InitializeDetails();
    inv::WaitCursor wait;
    const QString number = rec.trimmed().isEmpty() ? QStringLiteral("0") : rec;
    const inv::Rows rows =
        EP ? inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_List_RIV_Details_EP"), {number, SupplierID})
           : inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_List_RIV_Details"),
                                {number, SupplierID, LocationID});
    if (rows.isEmpty())
        return;
    // The columns found once by name, each line's generic once.
    const inv::Row &first = rows.first();
    // A missing column is reported here, before drawing is switched off and before a row is
    // filled.
    const auto column = [&first](const char *name) {
        const int at = first.columnIndex(QLatin1String(name));
        if (at < 0)
            throw inv::AppError(0, QStringLiteral("LoadDetails"), QStringLiteral("The lines lack the column %1.").arg(QLatin1String(name)));
        return at;
    };
    const int cGeneric = column("GenericID"), cCode = column("Code"), cForOrder = column("For Order"),
              cOrdered = column("PO Qty."), cPONumber = column("PO #"), cDescription = column("Description"),
              cPacking = column("Packing"), cUnitCost = column("UnitCost"), cSequence = column("SequenceNumber");
    QStringList genericOf;  // empty for a line under no generic
    genericOf.reserve(rows.size());
    // The brands of every generic the lines show, in one statement, so the
    // grid gets its rows at once and not one by one. The lines are one
    // requisition's: their location is its location.
    QStringList generics;
    QSet<QString> listed;
    for (const inv::Row &line : rows) {
        const QString generic = line.text(cGeneric);
        // This list runs parallel to rows, and both passes below use its index. Ids that noGeneric
        // rejects become empty, so the passes need one test.
        genericOf << (noGeneric(generic) ? QString() : generic);
        if (!genericOf.last().isEmpty() && !listed.contains(generic)) {
            listed.insert(generic);
            generics << generic;
        }
    }
    const requisitions::GenericBrands brandsOf = requisitions::brandsOfGenerics(
            modInventory::Conn(), generics, first.text(QStringLiteral("LocationID")), SupplierID, EP);
    // Counts the rows ahead with the same tests the filling loop uses; the two must change
    // together, or rows are missing or left blank. Two lines of one generic with 3 brands and one
    // line without a generic need 1 + 3 + 1 = 5 rows, plus the heading. A generic without brands
    // adds no row.
    int total = 0;
    QString currentGeneric;
    for (const QString &generic : std::as_const(genericOf)) {
        if (generic.isEmpty()) {
            ++total;
        } else if (generic != currentGeneric) {
            currentGeneric = generic;
            if (const auto brands = brandsOf.constFind(generic); brands != brandsOf.constEnd())
                total += 1 + int(brands->size());
        }
    }
    // Filled with Redraw off and shown: hiding the grid meanwhile would
    // only have every part of it (headings, scroll bars) drawn again.
    auto *g = flexMSHDetails;
    g->setRedraw(false);
    g->setRows(total + 1);
    // With this site option a line shows what is still to be ordered: 10 requested and 4 on order
    // show 6. Qty Total and Requested keep the 10 either way.
    const bool remainder = site().requisitionPickerOffersRemainder;
    int next = 1;  // the next row to fill
    // The item rows filled so far by code, so a later line of a group finds
    // its brand row without reading the grid again.
    QMultiHash<QString, int> itemRows;
    // The second pass must start like the first, or the opening group could be taken for one
    // already shown.
    currentGeneric.clear();
    for (int i = 0; i < rows.size(); ++i) {
        const inv::Row &line = rows[i];
        const QString &generic = genericOf[i];
        const QString code = line.text(cCode);
        const double forOrder = line.number(cForOrder);
        const double ordered = line.number(cOrdered);
        const QString poNumber = line.text(cPONumber);
        if (generic.isEmpty()) {
            const int r = next++;
            g->setTextMatrix(r, ColCode, code);
            g->setTextMatrix(r, ColDescription, line.text(cDescription));
            g->setTextMatrix(r, ColPacking, line.text(cPacking));
            g->setTextMatrix(r, ColGenericID, line.text(cGeneric));
            g->setTextMatrix(r, ColCheck, QStringLiteral("*"));
            g->setTextMatrix(r, ColCheckCopy, QStringLiteral("*"));
            g->setTextMatrix(r, ColForOrder, inv::CStr(remainder ? forOrder - ordered : forOrder));
            g->setTextMatrix(r, ColQtyTotal, inv::CStr(forOrder));
            g->setTextMatrix(r, ColRequested, inv::CStr(forOrder));
            g->setTextMatrix(r, ColUnitCost, inv::CStr(line.number(cUnitCost)));
            g->setTextMatrix(r, ColSequence, line.text(cSequence));
            itemRows.insert(code, r);
            // Runs after the tick is set, because a wholly ordered line has its tick taken away
            // again.
            markOrdered(r, forOrder, ordered, poNumber, false);
        } else if (generic != currentGeneric) {
            currentGeneric = generic;
            const auto found = brandsOf.constFind(generic);
            // Skips the same generics that the count left out.
            if (found == brandsOf.constEnd())
                continue;
            const inv::Rows &brands = *found;
            const int head = next++;
            const QString genericName = brands.first().text(QStringLiteral("GenericName"));
            g->setTextMatrix(head, ColCode, generic);
            g->setTextMatrix(head, ColDescription, genericName);
            g->setTextMatrix(head, ColGenericID, generic);
            g->setTextMatrix(head, ColGenericName, genericName);
            // The head takes the quantity of the line that opens the group; later lines of the
            // group do not add to it. GetTotal reads it back as the base of the group's
            // percentage.
            for (int c : {int(ColForOrder), int(ColQtyTotal), int(ColRequested)})
                g->setTextMatrix(head, c, inv::CStr(forOrder));
            // This mark keeps the head out of ticking and editing, and GetGenericRow finds the
            // head by it.
            g->setTextMatrix(head, ColParent, QStringLiteral("T"));
            g->setRowHeight(head, RowHeight);
            g->RowLocked(head, true);
            paintRow(head, LightGreen, 0);
            for (const inv::Row &brand : brands) {
                const int r = next++;
                itemRows.insert(brand.text(QStringLiteral("Code")), r);
                g->setTextMatrix(r, ColCode, brand.text(QStringLiteral("Code")));
                // The indent is part of the cell's text, so Ok passes it on with the description
                // and trims it just for its message.
                g->setTextMatrix(r, ColDescription, QStringLiteral("    ") + brand.text(QStringLiteral("Description")));
                g->setTextMatrix(r, ColPacking, brand.text(QStringLiteral("Packing")));
                g->setTextMatrix(r, ColGenericID, generic);
                g->setTextMatrix(r, ColGenericName, brand.text(QStringLiteral("GenericName")));
                // The brand the line names is ticked and gets the quantity. The others are listed
                // as alternatives, locked and without a quantity until the user ticks them.
                if (brand.text(QStringLiteral("Code")) == code)
                    markRequested(r, forOrder, ordered, poNumber);
                else
                    g->RowLocked(r, true);
                g->setRowHeight(r, RowHeight);
            }
        } else {
            // A further line of a group already shown adds no row; it marks the brand with its
            // code. The hash can hold several rows for one code, and all of them are marked.
            const QList<int> rowsOfCode = itemRows.values(code);
            for (int r : rowsOfCode)
                markRequested(r, forOrder, ordered, poNumber);
        }
    }
    // Heads and wholly ordered rows get no box, which shows that they cannot be toggled.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, ColParent).isEmpty() && g->TextMatrix(r, ColOnOrder).isEmpty())
            setPicture(r, !g->TextMatrix(r, ColCheck).isEmpty());
    if (g->Rows() > 1)
        g->setRow(1);
    g->setCol(ColDescription);
    g->setRedraw(true);
}

// A line already on orders shows its quantity and order number in light
// blue; one wholly ordered is unchecked and locked, so it is not bought
// twice. A brand of a generic is locked once any of it is ordered: its row
// shows the line's whole quantity, not what remains.
void frmListRIV::markOrdered(int row, double forOrder, double ordered, const QString &poNumber, bool brand)
{
    auto *g = flexMSHDetails;
    // Nothing on order: the row is opened for typing and keeps its tick.
    if (ordered <= 0) {
        g->RowLocked(row, false);
        return;
    }
    g->setTextMatrix(row, ColPOQty, inv::CStr(ordered));
    g->setTextMatrix(row, ColPONumber, poNumber);
    // Painting from column 1 leaves the picture column in its own colour.
    paintRow(row, LightBlue, 1);
    // With 10 requested and 4 on order, a plain line stays ticked and open while a brand is
    // closed; with 10 on order both are closed.
    const bool whollyOrdered = brand || ordered >= forOrder;
    if (whollyOrdered) {
        // The on-order mark outlives this call: ToggleRow and checkAll pass the row over because
        // of it, and enterCell locks the row again.
        g->setTextMatrix(row, ColOnOrder, QStringLiteral("*"));
        g->setTextMatrix(row, ColCheck, QString());
        g->setTextMatrix(row, ColCheckCopy, QString());
    }
    g->RowLocked(row, whollyOrdered);
}

void frmListRIV::markRequested(int row, double forOrder, double ordered, const QString &poNumber)
{
    auto *g = flexMSHDetails;
    // The tick comes first, since markOrdered below may remove it.
    g->setTextMatrix(row, ColCheck, QStringLiteral("*"));
    g->setTextMatrix(row, ColCheckCopy, QStringLiteral("*"));
    for (int c : {int(ColForOrder), int(ColQtyTotal), int(ColRequested)})
        g->setTextMatrix(row, c, inv::CStr(forOrder));
    markOrdered(row, forOrder, ordered, poNumber, true);
}

void frmListRIV::paintRow(int row, const QColor &colour, int fromCol)
{
    for (int c = fromCol; c < flexMSHDetails->Cols(); ++c)
        flexMSHDetails->setCellBackColor(row, c, colour);
}

void frmListRIV::setPicture(int row, bool ticked)
{
    flexMSHDetails->setCellPicture(row, ColPicture,
                                   ticked ? inv::GridEntry::tickedBoxPicture() : inv::GridEntry::boxPicture());
}

int frmListRIV::PictureOf(int row) const
{
    // Copies of a pixmap share its cache key, so the two shared pictures are recognised without
    // comparing pixels. The result is 2 for a ticked box, 1 for an empty box and 0 for neither, as
    // on a head row.
    const qint64 key = flexMSHDetails->cellPicture(row, ColPicture).cacheKey();
    if (key == inv::GridEntry::tickedBoxPicture().cacheKey())
        return 2;
    return key == inv::GridEntry::boxPicture().cacheKey() ? 1 : 0;
}

QColor frmListRIV::BackColorOf(int row, int col) const
{
    return flexMSHDetails->cellBackColor(row, col);
}

void frmListRIV::LoadOtherDetails(const QString &rec)
{
    const inv::Rows rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_List_RIV_OtherSupplier"),
                                              {rec, SupplierID.trimmed()});
    // Cleared after the call, so an error in the procedure leaves the previous rows standing.
    InitializeOtherDetails();
    if (rows.isEmpty())
        return;
    geList->setRows(int(rows.size()) + 1);
    // In the order of grid columns 1 to 7; a column moved in InitializeOtherDetails must move here
    // too.
    const char *fields[] = {"Code", "GLCode", "Description", "SupplierID", "SupplierName", "ForOrder", "Packing"};
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 1; c <= 7; ++c) {
            const QVariant v = rows[i].value(QLatin1String(fields[c - 1]));
            // Numbers of type double go through CStr, like the figures of the details grid; other
            // values use the row's own text.
            geList->setTextMatrix(i + 1, c,
                                  v.typeId() == QMetaType::Double ? inv::CStr(v.toDouble()) : rows[i].text(QLatin1String(fields[c - 1])));
        }
}

void frmListRIV::PreCheck()
{
    auto *g = flexMSHDetails;
    g->setRedraw(false);
    const auto &order = RIVLinesForPO();
    if (order.Count() > 0) {
        for (const auto &entry : order) {
            const auto &line = *entry.line;
            for (int r = 1; r < g->Rows(); ++r) {
                // The match is by item code, with heads passed over, so each row that shows the
                // code takes the line's figures. Where two lines of the collection have the same
                // code, the later one stands.
                if (g->TextMatrix(r, ColCode) != line.ItemID || !g->TextMatrix(r, ColParent).isEmpty())
                    continue;
                g->setTextMatrix(r, ColCheck, QStringLiteral("*"));
                g->setTextMatrix(r, ColForOrder, inv::CStr(line.ForOrderQuantity));
                g->setTextMatrix(r, ColPacking, inv::CStr(line.Packing));
                g->setTextMatrix(r, ColPercent,
                                 inv::Format(GetPercent(line.ForOrderQuantity, GetTotal(r), line.Packing, r), "###"));
                g->setTextMatrix(r, ColCheckCopy, QStringLiteral("*"));
                g->RowLocked(r, false);
                setPicture(r, true);
                paintRow(r, LightRed, 1);
                // Sums the group's cells, so it must follow the new quantity and packing.
                DeductTotal(r);
            }
        }
    }
    if (g->Rows() > 1)
        g->setRow(1);
    g->setCol(ColDescription);
    g->setRedraw(true);
}

// ------------------------------------------------------------ figures

double frmListRIV::GetPackingQty(double packing, double pieces)
{
    // Rounded up so that the packs cover the pieces: 30 pieces in packs of 4 are 7.5 and so 8. A
    // packing of 0 or below counts as 1, which avoids a division by zero.
    return std::ceil(pieces / (packing > 0 ? packing : 1));
}

double frmListRIV::GetQuantity(double percent, double total, double packing) const
{
    // 25 percent of 200 is 50 pieces; in packs of 12 that is 4.17 and so 5 packs.
    return GetPackingQty(packing, percent / 100 * total);
}

double frmListRIV::GetPercent(double qty, double, double packing, int row) const
{
    if (qty <= 0)
        return 0;
    // The base is the row's own requested figure; the total the callers pass is not used. Packs
    // worth 50 pieces against 200 requested give 25. A brand the requisition did not name has no
    // requested figure and gives 0.
    const double requested = inv::Val(flexMSHDetails->TextMatrix(row, ColRequested));
    return requested > 0 ? inv::pieces(qty, packing) / requested * 100 : 0;
}

int frmListRIV::GetGenericRow(int row) const
{
    const QString id = flexMSHDetails->TextMatrix(row, ColGenericID).trimmed();
    if (noGeneric(id))
        return 0;
    // Walks up to the nearest head and accepts it if its generic is the row's own; a head finds
    // itself. The heading is row 0, so 0 can stand for "no group".
    for (int r = row; r >= 1; --r)
        if (flexMSHDetails->TextMatrix(r, ColParent) == QLatin1String("T"))
            return flexMSHDetails->TextMatrix(r, ColGenericID).trimmed() == id ? r : 0;
    return 0;
}

QString frmListRIV::GetGenericID(int row) const
{
    const int g = GetGenericRow(row);
    return g > 0 ? flexMSHDetails->TextMatrix(g, ColGenericID) : QString();
}

double frmListRIV::GetTotal(int row) const
{
    const int g = GetGenericRow(row);
    // A row outside a group has no head to read and counts as a total of 1.
    return g > 0 ? inv::Val(flexMSHDetails->TextMatrix(g, ColQtyTotal)) : 1;
}

double frmListRIV::GetTotalQty(int row) const
{
    const int g = GetGenericRow(row);
    if (g == 0)
        return 0;
    const QString id = flexMSHDetails->TextMatrix(g, ColGenericID).trimmed();
    double total = 0;
    // Adds packs times packing for the rows below the head, up to the first row of another
    // generic: 2 packs of 10 and 1 of 25 make 45. Unticked brands have a blank quantity and add
    // nothing.
    for (int r = g + 1; r < flexMSHDetails->Rows() && flexMSHDetails->TextMatrix(r, ColGenericID).trimmed() == id; ++r)
        total += inv::Val(flexMSHDetails->TextMatrix(r, ColForOrder)) * inv::Val(flexMSHDetails->TextMatrix(r, ColPacking));
    return total;
}

void frmListRIV::DeductTotal(int row)
{
    const int g = GetGenericRow(row);
    if (g == 0)
        return;
    // Rewrites the head's percentage from the cells as they stand: 45 pieces against a total of 90
    // give "50.00". A total of 0 gives 0 instead of a division.
    const double total = GetTotal(row);
    flexMSHDetails->setTextMatrix(g, ColPercent,
                                  inv::Format(total != 0 ? GetTotalQty(row) / total * 100 : 0, "########0.00"));
}

bool frmListRIV::EntryOK() const
{
    // A blank quantity reads as 0 and fails a ticked row. With nothing ticked the answer is true.
    for (int r = 1; r < flexMSHDetails->Rows(); ++r)
        if (flexMSHDetails->TextMatrix(r, ColCheck) == QLatin1String("*")
            && inv::Val(flexMSHDetails->TextMatrix(r, ColForOrder)) == 0)
            return false;
    return true;
}

// ------------------------------------------------------------ editing

void frmListRIV::validateEdit(bool &cancel)
{
    auto *g = flexMSHDetails;
    // What no order takes is refused before any figure follows it.
    if (!inv::numberCellTaken(g, {{ColForOrder, inv::LargestQuantity}, {ColPacking, 32767}, {ColUnitCost, inv::LargestAmount}})) {
        cancel = true;
        return;
    }
    const int row = g->Row();
    if (!g->TextMatrix(row, ColParent).isEmpty())
        return;
    // The editor holds the new text while the cell still holds the old one. In the packing column
    // this means that typed is the new packing and packing the previous one.
    double typed = inv::Val(g->Text());
    const double packing = inv::Val(g->TextMatrix(row, ColPacking));
    switch (g->Col()) {
    case ColForOrder:
        g->setTextMatrix(row, ColPercent, inv::Format(GetPercent(typed, GetTotal(row), packing, row), "##0.00"));
        break;
    case ColPercent:
        if (typed > 100) {
            typed = 100;
            // The editor's text is corrected along with the number, so the cell ends up with the
            // value the quantity was worked out from.
            g->setText(QStringLiteral("100"));
        }
        g->setTextMatrix(row, ColForOrder, inv::Format(GetQuantity(typed, GetTotal(row), packing), "############"));
        break;
    case ColPacking: {
        // A packing of 0 or below becomes 1, and the conversion below uses that 1.
        if (typed <= 0) {
            typed = 1;
            g->setText(QStringLiteral("1"));
        }
        if (rememberedRow != row) {  // moved there by code: the row's own figures
            rememberedPacking = packing;
            rememberedForOrder = inv::Val(g->TextMatrix(row, ColForOrder));
            rememberedRow = row;
        }
        // Converts by pieces from the remembered figures: 3 packs of 10 are 30 pieces, which at a
        // packing of 4 become 8 packs.
        const double packs = GetPackingQty(typed, inv::pieces(rememberedForOrder, rememberedPacking));
        g->setTextMatrix(row, ColForOrder, inv::Format(packs, "############"));
        g->setTextMatrix(row, ColPercent, inv::Format(GetPercent(packs, GetTotal(row), typed, row), "##0.00"));
        // The next change of packing converts from this one.
        rememberedPacking = typed;
        rememberedForOrder = packs;
        break;
    }
    // A unit cost has passed the limit check above and changes no other cell.
    default:
        return;
    }
}

void frmListRIV::enterCell()
{
    auto *g = flexMSHDetails;
    const int row = g->Row();
    // The button follows the quantities as the user moves from cell to cell; Ok checks them again,
    // since a figure may have changed since the last move.
    if (!loading)
        cmdOK->setEnabled(EntryOK());
    // The starting point for a change of packing in this row, taken before the user types.
    rememberedPacking = inv::Val(g->TextMatrix(row, ColPacking));
    rememberedForOrder = inv::Val(g->TextMatrix(row, ColForOrder));
    rememberedRow = row;
    // Locks heads and wholly ordered rows at the moment they are entered, whatever unlocked them
    // before.
    if (!g->TextMatrix(row, ColOnOrder).isEmpty() || !g->TextMatrix(row, ColParent).isEmpty())
        g->RowLocked(row, true);
}

void frmListRIV::setChecked(int row, bool on)
{
    auto *g = flexMSHDetails;
    g->setTextMatrix(row, ColCheck, on ? QStringLiteral("*") : QString());
    g->setTextMatrix(row, ColCheckCopy, on ? QStringLiteral("*") : QString());
    setPicture(row, on);
    // An unticked row cannot be typed in; ticking it opens it.
    g->RowLocked(row, !on);
    // Blank figures drop the row from the group's sum. Ticking it again does not bring them back,
    // so the user must type a quantity before EntryOK accepts the row.
    if (!on) {
        g->setTextMatrix(row, ColForOrder, QString());
        g->setTextMatrix(row, ColPercent, QString());
    }
}

void frmListRIV::ToggleRow(int row)
{
    auto *g = flexMSHDetails;
    // Row 0 is the heading; heads and wholly ordered rows have no box to toggle.
    if (row < 1 || row >= g->Rows() || !g->TextMatrix(row, ColParent).isEmpty()
        || !g->TextMatrix(row, ColOnOrder).isEmpty())
        return;
    setChecked(row, g->TextMatrix(row, ColCheck).isEmpty());
}

void frmListRIV::checkAll()
{
    auto *g = flexMSHDetails;
    g->setCol(ColPicture);
    // Ticking everything includes brands the requisition did not name. Those have no quantity, so
    // Ok refuses until they are filled in or unticked.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, ColParent).isEmpty() && g->TextMatrix(r, ColOnOrder).isEmpty())
            setChecked(r, chkAll->isChecked());
}

// ------------------------------------------------------------ buttons

void frmListRIV::Ok()
{
    auto *g = flexMSHDetails;
    // An open edit is finished first, so that validateEdit has seen it and the checks below read
    // the new figure. A refused edit keeps the form open.
    if (g->isEditing() && !g->commitEdit())
        return;
    if (!EntryOK()) {
        inv::MsgBox(QStringLiteral("Transaction cannot continue because a selected item has no quantity.  "
                                   "Please check the FOR ORDER column."),
                    QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
        return;
    }
    // Val below would turn such a text into a number without a word, so the packing is checked
    // here, before the collection is touched.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, ColCheck) == QLatin1String("*") && !inv::IsNumeric(g->TextMatrix(r, ColPacking))) {
            inv::MsgBox(QStringLiteral("Transaction cannot continue because the packing of %1 is not a number.  "
                                       "Please check the PACKING column.")
                            .arg(g->TextMatrix(r, ColDescription).trimmed()),
                        QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE"));
            return;
        }
    const int listRow = flexMSHRIV->row();
    const bool chosen = listRow >= 1 && listRow < flexMSHRIV->rows();
    RecordNumber = chosen ? inv::CLng(inv::Val(flexMSHRIV->text(listRow, 1))) : 0;
    RIVNumber = chosen ? flexMSHRIV->text(listRow, 0) : QString();
    auto &lines = RIVLinesForPO();
    // Emptied after the checks, so a refused Ok leaves the earlier lines in place. The ticked rows
    // replace the collection's content and are not added to it.
    lines.RemoveAll();
    // Taken once, so the lines of one Ok share the same start and end time.
    const QDateTime now = QDateTime::currentDateTime();
    for (int r = 1; r < g->Rows(); ++r) {
        if (g->TextMatrix(r, ColCheck) != QLatin1String("*"))
            continue;
        auto val = [&](int c) { return inv::Val(g->TextMatrix(r, c)); };
        // The row's generic id goes in as the account code, and its code as both the item and the
        // original item. The empty text before the cost is the key: lines without a key cannot
        // clash, so one code may appear on several rows. Blank cells become 0, as for the sequence
        // number of a brand row.
        lines.Add(g->TextMatrix(r, ColDescription), {}, g->TextMatrix(r, ColGenericID), g->TextMatrix(r, ColCode), now,
                  now, val(ColPacking), 0, 0, 0, 0, 0, val(ColForOrder), val(ColPercent), val(ColPOQty),
                  g->TextMatrix(r, ColPONumber), RecordNumber, g->TextMatrix(r, ColCode), {}, val(ColUnitCost),
                  val(ColSequence));
    }
    // Set before the dialog closes, so the caller can tell this end from Close.
    TheresEntry = true;
    accept();
}

void frmListRIV::ToggleOtherItems()
{
    // The form's height itself tells which state it is in, so Load, which sets the collapsed
    // height, needs no flag to reset.
    const bool expand = height() == twips(CollapsedHeight);
    setFixedSize(twips(Width), twips(expand ? ExpandedHeight : CollapsedHeight));
    cmdView->setText(expand ? QStringLiteral("Hide Other Items") : QStringLiteral("View Other Items"));
    // The horizontal position stays; the new height is centred on the screen.
    if (QScreen *s = screen())
        move(x(), (s->geometry().height() - height()) / 2);
}

void frmListRIV::changeSupplier()
{
    const int r = geList->Row();
    // The request counts for the supplier column of a filled row and is otherwise ignored.
    if (geList->Col() != 4 || r < 1 || r >= geList->Rows())
        return;
    // Column 5 names the present supplier. The form's Title stands for the new one, so the caller
    // must set it to the name that belongs to SupplierID.
    if (inv::MsgBox(QStringLiteral("Do you want to change supplier from ") + geList->TextMatrix(r, 5)
                        + QStringLiteral(" to ") + Title + QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
        != QMessageBox::Yes)
        return;
    const QString item = geList->TextMatrix(r, 1).trimmed();
    showError([&] {
        products::changeItemSupplier(modInventory::Conn(), item, SupplierID);
        // Both grids are read again so that they follow the change. This drops ticks and figures
        // typed since the last load, and PreCheck then lays the collection's lines over the rows.
        // If the change itself fails, showError reports it and the grids stay as they are.
        chooseRequisition(true);
    });
}
