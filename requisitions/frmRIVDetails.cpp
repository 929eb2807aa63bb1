/*
 * Runs the entry screen of one requisition (R.I.V.): header fields above a grid whose cell texts
 * are the lines while they are being edited. One column table, chosen by the site's profile,
 * writes stored lines into the grid and reads them back, so the grid code addresses cells by the
 * rivcol numbers. On opening, the fields are reset and then filled for a new or a stored
 * requisition. A save needs collect() first, which turns the screen into a Requisition, then
 * check(), which judges it, then save() and saved(), which store it and print it if asked. The
 * shared mode tells these steps whether the screen is loading, saving, printing or verifying, and
 * it has to be back at Entry afterwards.
 */
#include "requisitions/frmRIVDetails.h"

#include "app/combos.h"
#include "app/documentlist.h"
#include "app/frmDeletePassword.h"
#include "app/frmLookup.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "codetables/codepicks.h"
#include "codetables/records.h"
#include "fororder/colGeneric.h"
#include "fororder/frmGLCode.h"
#include "platform/apperror.h"
#include "platform/forms/form.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/gridcolumns.h"
#include "platform/kit/gridentry.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/linecells.h"
#include "platform/kit/numbercells.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "requisitions/requisitionerpick.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

using namespace inv;
using namespace rivcol;
using requisitions::Requisition;
using requisitions::RequisitionLine;

namespace {

// The most characters a justification may have. The text box has no limit of its own, so the
// constructor's textChanged handler cuts longer text to this length.
constexpr int JustificationLength = 255;

// The last delivery as the grid shows it: the date (none for 1 January
// 1900), "/", the quantity.
QString lastDeliveryText(const QDate &date, double quantity)
{
    // An unknown date leaves the slash in place: 5 March 2024 with 12 gives "03-05-2024/12", no
    // date with 12 gives "/12".
    const QString day = !date.isValid() || date == QDate(1900, 1, 1) ? QString() : date.toString(QStringLiteral("MM-dd-yyyy"));
    return day + QLatin1Char('/') + Format(quantity, QStringLiteral("########"));
}

using inv::CellEntry;
using inv::CellFormat;
using inv::field;
using RequisitionColumn = inv::ColumnTable<RequisitionLine>::Column;

// The screens' "no delivery": a line without a last delivery shows 1 January
// 1900 in its delivery date cell, and a date up to it reads back as none.
const QDate NoDelivery(1900, 1, 1);
const inv::LineField<RequisitionLine> LastDeliveryDate{
    [](const RequisitionLine &l) { return QVariant(l.lastDelivery.isValid() ? l.lastDelivery : NoDelivery); },
    [](RequisitionLine &l, const QVariant &v) {
        // A cell that holds no date converts to an invalid QDate and is stored as no delivery, as
        // 1 January 1900 is.
        const QDate d = v.toDate();
        l.lastDelivery = d.isValid() && d > NoDelivery ? d : QDate();
    },
    QMetaType::fromType<QDate>()};

// The grid's columns, in the order of rivcol. Widths follow the grid's
// width (`gridTwips`): B a twentieth of it, A 1.75 B; a column shown is as
// wide as its heading and the text it usually holds (`sample`), a price
// column as a five-digit price in its format. Columns 16 and 17 hold a
// profile's period, the screen's own. The four consumption figures are
// fields, with headings and shown, only at a site that keeps them.
inv::ColumnTable<RequisitionLine> requisitionColumns(const GridEntry &g, int gridTwips, const SiteProfile &here)
{
    // For a grid of 12000 twips b is 600 and a is 1050, which makes the description column 6 * 600
    // - 900 = 2700 wide before its heading is considered.
    const int b = qRound(double(gridTwips) / 20.0);
    const int a = int(std::nearbyint(b * 1.75));
    const bool twoDecimals = here.requisitionPricesInTwoDecimals;
    // The least width of a price column. It follows the number of decimals the site shows, since
    // four decimals need more room than two.
    const int price = twipsToShow(&g, twoDecimals ? QStringLiteral("00000.00") : QStringLiteral("00000.0000"));
    // One site setting decides for both packing and quantity whether decimals may be typed.
    // Whether the quantity is shown with decimals is a separate setting, used in the "Qty."
    // column.
    const int packs = here.requisitionQuantitiesTakeDecimals ? CellEntry::DecimalNumber : CellEntry::WholeNumber;
    const CellFormat text = CellFormat::text(), money = CellFormat::number(twoDecimals ? 2 : 4);
    // A width of exactly 0 is kept, which hides the column. Any other is raised to what the
    // heading (plus 150 twips) and the sample text need, so a small or even negative share of a
    // narrow grid still gives a readable column.
    const auto column = [&](const char *heading, int twips, const char *sample, CellFormat format,
                            inv::LineField<RequisitionLine> f, CellEntry entry = {}) {
        const int width = twips == 0 ? 0 : std::max({twips, twipsToShow(&g, QLatin1String(heading)) + 150,
                                                     twipsToShow(&g, QLatin1String(sample))});
        return RequisitionColumn{QLatin1String(heading), width, format, std::move(f), entry};
    };
    // The price columns share format and typing rules and differ in heading, width, member and
    // length limit. Passing a member pointer lets one helper serve all four.
    const auto priceColumn = [&](const char *heading, int twips, double RequisitionLine::*member, const char *name,
                                 int maxLength = 0) {
        return column(heading, std::max(twips, price), "", money, field(member),
                      {.typing = CellEntry::DecimalNumber, .maxLength = maxLength, .open = true, .name = name});
    };
    // At a site without consumption figures the columns stay in the table with no heading, no
    // width and no field. Leaving them out would change the column count that StockUsed + i and
    // Count rely on.
    const bool figures = here.requisitionLinesKeepConsumption;
    const auto figure = [&](const char *heading, double RequisitionLine::*member, const char *name) {
        return column(figures ? heading : "", figures ? 800 : 0, "00000.00", CellFormat::number(2),
                      figures ? field(member) : inv::LineField<RequisitionLine>{}, {.open = true, .name = name});
    };
    const auto named = [](const char *name, Qt::Alignment align = {}) { return CellEntry{.align = align, .name = name}; };
    // The position in this list is the column number. A column added, dropped or moved here
    // without the same change in rivcol would make the cell writes and reads below hit the wrong
    // column.
    return {
        column("Item Code", a, "000000000", text, field(&RequisitionLine::itemId), {.maxLength = 20}),
        column("Item Description", 6 * b - 900, "", text, field(&RequisitionLine::description)),
        column("Packing", 800, "000000", text, field(&RequisitionLine::packing),
               {.typing = packs, .button = CellEntry::LookupButton, .align = Qt::AlignRight, .name = "packing",
                .required = true}),
        column("Qty.", b, "0000000", CellFormat::number(here.requisitionQuantitiesShowDecimals ? 2 : 0),
               field(&RequisitionLine::quantity),
               {.typing = packs, .maxLength = 10, .open = true, .name = "quantity", .required = true}),
        column("U.O.M.", b + 600, "CAPSULE", text, field(&RequisitionLine::unitName), {.button = CellEntry::LookupButton}),
        priceColumn("Price 1", a - 50, &RequisitionLine::price1, "price 1", 12),
        priceColumn("Price 2", a - 300, &RequisitionLine::price2, "price 2"),
        priceColumn("Price 3", a - 300, &RequisitionLine::price3, "price 3"),
        priceColumn("Price 4", a - 300, &RequisitionLine::price4, "price 4"),
        column("Total", 3 * a - 1500, "0000000.0000", money,
               inv::shown<RequisitionLine>([](const RequisitionLine &l) { return l.quantity * l.price1; })),
        column("B.O.H", 600, "0000000", text, field(&RequisitionLine::onHand), named("B.O.H.", Qt::AlignRight)),
        column("Date/Qty LD", a, "00-00-0000/00000", text, inv::shown<RequisitionLine>([](const RequisitionLine &l) {
                   // This cell is for the eye. A line's last delivery date and quantity are
                   // carried by the hidden DDATE and DQTY columns, so code that changes the
                   // delivery must write those as well.
                   return lastDeliveryText(l.lastDelivery, l.lastDeliveryQuantity);
               })),
        column("UOMID", 0, "", text, field(&RequisitionLine::unitId), named("unit of measure")),
        column("A.M.C.", 900, "000000.00", text, field(&RequisitionLine::monthlyAverage), named("A.M.C.", Qt::AlignRight)),
        column("DDATE", 0, "", CellFormat::date(), LastDeliveryDate),
        column("DQTY", 0, "", text, field(&RequisitionLine::lastDeliveryQuantity), named("last delivery quantity")),
        column("DT", 0, "", text, {}, {.open = true}),
        column("SSL", 0, "", text, {}, {.open = true}),
        column("", 0, "", CellFormat::mark(), field(&RequisitionLine::generic), {.open = true}),
        column("DT", 0, "", text, field(&RequisitionLine::leadTime), named("DT")),
        column("SSL", 0, "", text, field(&RequisitionLine::ssl), named("SSL")),
        column("REMARKS", 2500, "", text, field(&RequisitionLine::remarks), {.open = true}),
        figure("StockUsed", &RequisitionLine::stockUsed, "stock used"),
        figure("Interval", &RequisitionLine::interval, "interval"),
        figure("Consumption", &RequisitionLine::consumption, "consumption"),
        figure("Reorder", &RequisitionLine::reorderLevel, "reorder level"),
    };
}

// Returns the widget it was given, with its own type, so a widget can be created, named and
// assigned in one expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

void messageBox(const QString &text) { MsgBox(text, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("MESSAGE")); }

// Empty when nobody is logged in, so callers need no null check of their own.
QString currentUser() { return modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(); }

DocumentEntrySpec entrySpec()
{
    DocumentEntrySpec spec;
    spec.caption = QStringLiteral("R.I.V. Details");
    spec.size = {12000, 8200};
    spec.rulesOnButtons = true;
    return spec;
}

}  // namespace

// The screen has to be built first: the connections and checks below use the widgets and the grid
// that buildScreen() creates.
frmRIVDetails::frmRIVDetails() : DocumentEntry(entrySpec())
{
    buildScreen();

    GridEntry *g = grid();
    connect(g, &GridEntry::AfterEdit, this, &frmRIVDetails::AfterEdit);
    connect(g, &GridEntry::LookupRequest, this, &frmRIVDetails::LookupRequest);
    connect(g, &GridEntry::EnterCell, this, &frmRIVDetails::EnterCell);
    connect(g, &GridEntry::Click, this, &frmRIVDetails::GridClick);
    // What no requisition holds is refused where it is typed.
    inv::checkNumberCells(g, {{Qty, inv::LargestQuantity}, {Price1, inv::LargestAmount}, {Price2, inv::LargestAmount},
                              {Price3, inv::LargestAmount}, {Price4, inv::LargestAmount}});
    // The key rules turn Enter into Tab; the grid's own Enter runs first.
    inv::onEnter(g, [this] { gridEnter(); });
    // While a cell is being edited the keys go to the editor widget and not to the grid, so Enter
    // needs the same handler on both.
    inv::onEnter(g->editor(), [this] { gridEnter(); });

    connect(cmdDelete, &QPushButton::clicked, this, &frmRIVDetails::DeleteLine);
    connect(cmdAddGeneric, &QPushButton::clicked, this, &frmRIVDetails::AddFromForOrder);
    connect(cmdPrint, &QPushButton::clicked, this, &frmRIVDetails::PrintSave);
    connect(cmdVerify, &QPushButton::clicked, this, &frmRIVDetails::VerifySave);
    connect(cmdReq, &QPushButton::clicked, this, &frmRIVDetails::LookUpRequisitioner);
    inv::onEnter(txtReq, [this] { LookUpRequisitioner(); });
    // The location named, the keys go on to the line the grid shows as
    // current: the date and the requisitioner have their defaults, and
    // Enter could not pass the justification, where it is a line break.
    inv::onEnter(cboLocation, [this] { grid()->setFocus(Qt::TabFocusReason); });
    connect(cmdReason, &QPushButton::clicked, this, &frmRIVDetails::PickJustification);
    for (QRadioButton *o : optApprove)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            // The toggled signal also comes from the option that is switched off. Only the one
            // switched on enables "Verify / Save".
            if (on)
                cmdVerify->setEnabled(true);
        });
    // Setting the shortened text raises textChanged once more; that second pass finds 255
    // characters and stops. A pasted text of 300 characters thus keeps its first 255.
    connect(txtRemarks, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = txtRemarks->toPlainText();
        if (text.size() > JustificationLength)
            txtRemarks->setPlainText(text.left(JustificationLength));
    });
    // Ties the location box to checkLocation(), which also keeps the box's key in step with its
    // text. The save and the item look-up go by that key.
    fieldChecks()->add(cboLocation, [this] { return checkLocation(); });
}

// Creates the widgets and lays them out, without any data. What depends on the site, such as
// visible parts and real column widths, is settled at each opening in loadDocument().
void frmRIVDetails::buildScreen()
{
    cboLocation = new QComboBox;
    cboLocation->setEditable(true);
    addField(QStringLiteral("Location"), cboLocation, QStringLiteral("cboLocation"));
    txtRIV = new QLineEdit;
    txtRIV->setMaxLength(20);
    txtRIV->setReadOnly(true);
    txtRIV->setEnabled(false);
    addField(QStringLiteral("R.I.V. #"), txtRIV, QStringLiteral("txtRIV"));
    dpRIV = new QDateTimeEdit;
    dpRIV->setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    dpRIV->setCalendarPopup(true);
    addField(QString(), dpRIV, QStringLiteral("dpRIV"));
    // The emergency box sits in a group of its own so that showRequisition() can disable the whole
    // group or only the check box.
    fraSub = new QGroupBox;
    chkEP = named(new QCheckBox(QStringLiteral("Emergency Purchase")), "chkEP");
    (new QHBoxLayout(fraSub))->addWidget(chkEP);
    addField(QString(), fraSub, QStringLiteral("fraSub"));

    auto *reqRow = new QWidget;
    auto *reqLayout = new QHBoxLayout(reqRow);
    reqLayout->setContentsMargins(0, 0, 0, 0);
    txtReq = named(new QLineEdit, "txtReq");
    txtReq->setMaxLength(10);
    cmdReq = named(new QPushButton(QStringLiteral("...")), "cmdReq");
    lblReq = named(new QLabel, "lblReq");
    reqLayout->addWidget(txtReq);
    reqLayout->addWidget(cmdReq);
    reqLayout->addWidget(lblReq, 1);
    addField(QStringLiteral("Requisitioner"), reqRow, QStringLiteral("fraReq"));

    auto *reasonRow = new QWidget;
    auto *reasonLayout = new QHBoxLayout(reasonRow);
    reasonLayout->setContentsMargins(0, 0, 0, 0);
    txtRemarks = named(new QPlainTextEdit, "txtRemarks");
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setFixedHeight(48);
    cmdReason = named(new QPushButton(QStringLiteral("...")), "cmdReason");
    reasonLayout->addWidget(txtRemarks, 1);
    reasonLayout->addWidget(cmdReason, 0, Qt::AlignTop);
    addField(QStringLiteral("Justification\n/Reason"), reasonRow, QStringLiteral("fraReason"));

    // The approval options and the current line's consumption figures, at a
    // site that approves requisitions; the figures two by two beside the
    // options, so the dialog keeps its width there too.
    fraWune = new QWidget;
    auto *wuneLayout = new QGridLayout(fraWune);
    wuneLayout->setContentsMargins(0, 0, 0, 0);
    frmApprove = named(new QGroupBox(QStringLiteral("Approve RIV")), "frmApprove");
    auto *approveLayout = new QHBoxLayout(frmApprove);
    // The index carries the meaning elsewhere: 0 is YES and 1 is NO in showRequisition(),
    // collect() and VerifySave().
    optApprove = {named(new QRadioButton(QStringLiteral("YES")), "optApprove_0"),
                  named(new QRadioButton(QStringLiteral("NO")), "optApprove_1")};
    for (QRadioButton *o : optApprove)
        approveLayout->addWidget(o);
    wuneLayout->addWidget(frmApprove, 0, 0, 2, 1);
    // The order of these boxes must match the four grid columns that begin at StockUsed, because
    // ShowLineConsumption() pairs them by index alone.
    const char *boxNames[] = {"txtStocksUsed", "txtInterval", "txtConsumption", "txtReOrder"};
    const char *boxLabels[] = {"Stock/s Used", "Interval Week/s", "Rate of Consumption (per week) ", "ReOrder Level"};
    for (int i = 0; i < 4; ++i) {
        // Fills downwards, two rows to a column pair: boxes 0 and 1 get rows 0 and 1 with labels
        // in column 1, boxes 2 and 3 the same rows with labels in column 3. The integer division i
        // / 2 has to come before the multiplication.
        const int row = i % 2, column = 1 + i / 2 * 2;
        wuneLayout->addWidget(new QLabel(QLatin1String(boxLabels[i])), row, column);
        QLineEdit *box = consumptionBoxes[size_t(i)] = named(new QLineEdit, boxNames[i]);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setMinimumWidth(56);
        box->setMaximumWidth(90);
        wuneLayout->addWidget(box, row, column + 1);
    }
    // Column 5 lies to the right of the last box and takes up the spare width, so labels and boxes
    // stay together.
    wuneLayout->setColumnStretch(5, 1);
    addField(QString(), fraWune, QStringLiteral("fraWune"));

    GridEntry *lines = useGrid(QString());
    // A provisional set of headings, made for a width of 0 and a default profile. InitializeGrid()
    // replaces it once the site and the screen's width are known.
    lines->setFormatString(requisitionColumns(*lines, 0, SiteProfile{}).formatString());

    auto *bar = new QWidget;
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    cmdDelete = named(new QPushButton(QStringLiteral("&Delete")), "cmdDelete");
    cmdAddGeneric = named(new QPushButton(QStringLiteral("&Add from For Order Computation")), "cmdAddGeneric");
    lblMessage = named(new QLabel, "lblMessage");
    lblTotal = named(new QLabel(QStringLiteral("0.00")), "lblTotal");
    lblTotal->setMinimumWidth(110);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFrameShape(QFrame::Panel);
    lblTotal->setFrameShadow(QFrame::Sunken);
    chkShort = named(new QCheckBox(QStringLiteral("Print Short")), "chkShort");
    cmdVerify = named(new QPushButton(QStringLiteral("&Verify / Save")), "cmdVerify");
    cmdVerify->setEnabled(false);  // until an approval option is chosen
    cmdPrint = named(new QPushButton(QStringLiteral("&Print / Save")), "cmdPrint");
    barLayout->addWidget(cmdDelete);
    barLayout->addWidget(cmdAddGeneric);
    barLayout->addWidget(lblMessage, 1);
    barLayout->addWidget(new QLabel(QStringLiteral("Total Cost:")));
    barLayout->addWidget(lblTotal);
    barLayout->addSpacing(8);
    barLayout->addWidget(chkShort);
    barLayout->addWidget(cmdVerify);
    barLayout->addWidget(cmdPrint);
    useLines(bar);
    // In a Qt dialog an auto-default button can be pressed by Enter. Here Enter moves through the
    // fields and the grid, so it must not set off a save or a deletion.
    for (QPushButton *b : {cmdReq, cmdReason, cmdVerify, cmdPrint, cmdDelete, cmdAddGeneric})
        b->setAutoDefault(false);
}

// The key is held as the box's tag, apart from the text shown. Code that sets the text must set
// the tag too, or the requisition goes to the location the old key names.
QString frmRIVDetails::locationId() const { return inv::tag(cboLocation); }

// ---- Opening -------------------------------------------------------------

void frmRIVDetails::startClean()
{
    // Drops what an earlier opening may have left in the form: the collected requisition, the
    // reading error, the approval mark and a half-finished Enter move. A stale move would make the
    // cursor jump at the first cell entered.
    mode = Mode::Entry;
    requisition = {};
    unreadable.clear();
    approvalMark.clear();
    savedRecord = 0;
    NextColumn = 0;
    MovePending = false;
    NextLine = false;
    txtRemarks->clear();
    for (QRadioButton *o : optApprove) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the
        // exclusiveness is lifted for a moment to clear both options.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
}

void frmRIVDetails::loadDocument(Db &db)
{
    // The limit is set before the value. Qt holds any later date to it, so neither the user nor a
    // stored requisition can put a date after the server's into this field.
    dpRIV->setMaximumDateTime(modInventory::ServerDate);
    dpRIV->setDateTime(modInventory::ServerDate);
    // From here to the end of the load the requisitioner look-up works quietly instead of asking
    // the user.
    mode = Mode::Loading;
    modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    // Must come before any line is shown: it builds the column table that showLines() writes with,
    // and it empties the grid.
    InitializeGrid();
    if (Form *list = inv::form(QStringLiteral("frmRIVHeader")); list && list->isLoaded())
        if (auto *documents = qobject_cast<DocumentList *>(list); documents && documents->searchBox())
            documents->searchBox()->clear();
    const SiteProfile &here = site();
    cmdVerify->setVisible(here.approvesRequisitions);
    // The frame holds both the approval options and the consumption boxes, so either setting makes
    // it visible. The options inside it are shown by the approval setting alone.
    fraWune->setVisible(here.approvesRequisitions || here.requisitionLinesKeepConsumption);
    frmApprove->setVisible(here.approvesRequisitions);
    // A new requisition shows "NEW" as its number and starts with the logged-in user as
    // requisitioner.
    if (Options == 1) {
        txtRIV->setText(QStringLiteral("NEW"));
        txtReq->setText(currentUser());
        lblReq->setText(modInventory::CurrentUser ? modInventory::CurrentUser->Employeename.toUpper() : QString());
    }
    // A stored requisition: if its header is not found, the header fields are left alone, but the
    // lines are still read and shown.
    if (Options == 2) {
        if (const std::optional<Requisition> header = requisitions::readRequisitionHeader(db, recordNumber()))
            showRequisition(*header);
        showLines(requisitions::readRequisitionLines(db, recordNumber()));
        // Shows the total and the current line's figures, which writing the lines alone does not
        // do.
        GridClick();
    }
    mode = Mode::Entry;
}

void frmRIVDetails::showRequisition(const Requisition &header)
{
    cboLocation->setEditText(header.locationName);
    // The text is set without going through the location check, so the key is given here by hand.
    inv::setTag(cboLocation, header.locationId);
    txtRIV->setText(header.number);
    dpRIV->setDateTime(header.date);
    txtRemarks->setPlainText(header.purpose);
    txtReq->setText(header.requisitionerId);
    // The flag of a saved requisition cannot be changed either way.
    if (header.emergency) {
        chkEP->setChecked(true);
        fraSub->setEnabled(false);
    } else {
        chkEP->setEnabled(false);
    }
    // Run for the requisitioner's name, as only the code was put in above. It stays quiet because
    // this runs while the mode is Loading.
    LookUpRequisitioner();
    // The approval has three states, and an undecided requisition leaves both options clear.
    // Checking one also enables "Verify / Save" through the toggled handler.
    if (site().approvesRequisitions && header.approved)
        optApprove[*header.approved ? 0 : 1]->setChecked(true);
}

void frmRIVDetails::showLines(const QList<RequisitionLine> &lines)
{
    GridEntry *g = grid();
    g->setRedraw(false);
    int r = 1;
    for (const RequisitionLine &l : lines) {
        // Row 0 is the heading, so the first line needs 2 rows, the second 3. Without any lines
        // the loop does nothing and the blank row from InitializeGrid() stays for typing.
        // Redrawing is off meanwhile to avoid painting after each line.
        g->setRows(r + 1);
        lineColumns.write(*g, r++, l);
    }
    g->setRedraw(true);
}

// ---- Header checks and look-ups -----------------------------------------

bool frmRIVDetails::checkLocation()
{
    // An empty box is left freely: the save says what is missing (a user
    // without locations would otherwise be held in it without a word).
    if (cboLocation->currentText().trimmed().isEmpty()) {
        // The key is emptied along with the text; otherwise the save would still use the location
        // chosen before.
        inv::setTag(cboLocation, QString());
        return true;
    }
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true);
    // The key is written on refusal too, with whatever the check put into id, which starts out
    // empty.
    inv::setTag(cboLocation, id);
    return ok;
}

bool frmRIVDetails::LookUpRequisitioner()
{
    // The look-up gets the justification box as well as the requisitioner's code and name label.
    return requisitions::pickRequisitioner(txtReq, lblReq, txtRemarks,
                                           mode == Mode::Loading ? requisitions::PickQuietly : requisitions::PickAsked);
}

void frmRIVDetails::PickJustification()
{
    QString text = txtRemarks->toPlainText();
    // Leading spaces alone are removed before the text goes to the look-up; line breaks and inner
    // spaces stay. What comes back replaces the text and is cut to the allowed length by the
    // textChanged handler.
    while (!text.isEmpty() && text.front() == QLatin1Char(' '))
        text.remove(0, 1);
    txtRemarks->setPlainText(frmLookup::Pick(6, text));
}

// ---- Saving ------------------------------------------------------------

// One grid row as a requisition line, its numbers read as the save takes
// them: an empty quantity or packing is refused, another empty number is 0.
RequisitionLine frmRIVDetails::lineOfRow(int row, int line) const
{
    return lineColumns.read(*grid(), row, LineCells(QStringLiteral("SaveRequisition"), line));
}

// Builds the requisition in a local and assigns it at the end. It does not judge what it finds: a
// cell that cannot be read is remembered in unreadable, for check() to report.
void frmRIVDetails::collect()
{
    Requisition r;
    r.recordNumber = recordNumber();
    r.number = txtRIV->text();
    r.date = dpRIV->dateTime();
    r.locationId = locationId();
    r.locationName = cboLocation->currentText();
    r.purpose = txtRemarks->toPlainText();
    r.requisitionerId = txtReq->text();
    r.emergency = chkEP->isChecked();
    // Left without a value when neither option is chosen, so "not decided" stays different from
    // "NO".
    if (optApprove[0]->isChecked() || optApprove[1]->isChecked())
        r.approved = optApprove[0]->isChecked();
    // Rows without an item code are not lines.
    unreadable.clear();
    const GridEntry *g = grid();
    try {
        for (int row = 1; row < g->Rows(); ++row)
            if (!g->TextMatrix(row, ItemCode).trimmed().isEmpty())
                r.lines << lineOfRow(row, int(r.lines.size()) + 1);
    } catch (const AppError &e) {
        // Reading stops at the first bad row, so the lines collected may be incomplete. That does
        // no harm to the save as long as check() refuses while this text is set.
        unreadable = e.description();
    }
    requisition = r;
}

// Relies on collect() having just run, as it judges unreadable and the collected lines. The first
// failing rule is shown and ends the check.
bool frmRIVDetails::check()
{
    // A requisition is for one of the user's locations; a user who has none
    // is told where they are given.
    if (locationId().isEmpty()) {
        messageBox(cboLocation->count() == 0
                       ? QStringLiteral("You have no location to request for. Locations are given to users in \"User Settings\".")
                       : QStringLiteral("Please select a location."));
        cboLocation->setFocus();
        return false;
    }
    // Whoever verifies need not supply a missing justification; the other rules hold for verifying
    // as well.
    if (mode != Mode::Verifying && site().requisitionNeedsJustification && txtRemarks->toPlainText().isEmpty()) {
        messageBox(QStringLiteral("Please indicate the reason/justification of your request(s)."));
        return false;
    }
    // Has to come before the test for no lines: an error in the very first row leaves the list
    // empty, and the user would be told there are no lines instead of what is wrong with the cell.
    if (!unreadable.isEmpty()) {
        MsgBox(unreadable, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
        return false;
    }
    if (requisition.lines.isEmpty()) {
        messageBox(NoLinesMessage);
        grid()->setFocus();
        return false;
    }
    return true;
}

void frmRIVDetails::save(Db &db)
{
    const SiteProfile &here = site();
    requisitions::RequisitionSave how;
    how.userId = currentUser();
    how.approvals = here.approvesRequisitions;
    how.consumptionFigures = here.requisitionLinesKeepConsumption;
    // The approval mark goes along only when verifying. An ordinary save leaves it out even if an
    // approval option is checked; that choice travels in requisition.approved.
    if (mode == Mode::Verifying)
        how.verification = approvalMark;
    // The record number returned is kept because the report in saved() is opened for it.
    savedRecord = requisitions::saveRequisition(db, requisition, how);
}

QString frmRIVDetails::saveLog() const
{
    // Verify writes none; "&Print / Save" writes its own after the report (saved()).
    if (mode != Mode::Entry)
        return {};
    return QStringLiteral("Save Edited Requisition. RIV# ") + txtRIV->text();
}

bool frmRIVDetails::saved()
{
    // Plain saves and verifying print nothing and are finished here.
    if (mode != Mode::SavingToPrint)
        return true;
    // The requisition is already stored at this point, so a report that fails is shown as a
    // message and does not turn the save into a failure.
    try {
        modInventory::OpenReport(QCoreApplication::applicationDirPath() +
                                     (chkShort->isChecked() ? QStringLiteral("/Reports/RIV_Short.rpt")
                                                            : QStringLiteral("/Reports/RIV.rpt")),
                                 {modInventory::HospitalName, modInventory::HospitalAddress, savedRecord,
                                  modInventory::SharedEmployee().ValidatingOfficer});
        modInventory::ShowReportViewerModal(false, QStringLiteral("Request Invoice Voucher"));
    } catch (const AppError &e) {
        MsgBox(e.description(), QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
    }
    // The log line once the viewer is closed.
    modInventory::SaveUserLog(QStringLiteral("Save and Print Edited Requisition. RIV# ") + txtRIV->text());
    return true;
}

Requisition frmRIVDetails::shownRequisition()
{
    // Collects afresh, so the result follows the screen as it stands. It replaces the requisition
    // and the reading error held by the form.
    collect();
    return requisition;
}

bool frmRIVDetails::saveAs(Mode saving)
{
    // The mode has to be set before Save(), since check(), save(), saveLog() and saved() each read
    // it. It goes back to Entry afterwards whether the save was done or refused.
    mode = saving;
    const bool done = Save();
    mode = Mode::Entry;
    return done;
}

bool frmRIVDetails::SaveOnly() { return saveAs(Mode::Entry); }

bool frmRIVDetails::PrintSave() { return saveAs(Mode::SavingToPrint); }

bool frmRIVDetails::VerifySave()
{
    auto *prompt = static_cast<frmDeletePassword *>(inv::form(QStringLiteral("frmDeletePassword")));
    inv::openForm<frmDeletePassword>(prompt, ShowAs::Modal);
    // Without a confirmed password nothing is marked or saved.
    if (!prompt->OKCharge)
        return false;
    // YES is marked with the ID the password form returned, NO with "D". The mark must be set
    // before saveAs(), because save() hands it on.
    approvalMark = optApprove[0]->isChecked() ? prompt->VerifyID : QStringLiteral("D");
    const bool saved = saveAs(Mode::Verifying);
    if (saved)
        MsgBox(QStringLiteral("Purchase Request successfully Verified!"));
    return saved;
}

// ---- The line grid -----------------------------------------------------

void frmRIVDetails::InitializeGrid()
{
    GridEntry *g = grid();
    g->Clear();
    // The heading and one blank row, the smallest grid the screen works with; DeleteLine() and
    // appendForOrderLine() count on this shape.
    g->setRows(2);
    g->setFixedCols(0);
    // Before the screen first shows the grid has no width of its own yet: it
    // will span the screen inside the margins.
    const QMargins margins = layout()->contentsMargins();
    // Turns pixels into twips at 15 to the pixel: 800 pixels make 12000 twips.
    const int width = (g->isVisible() ? g->width() : this->width() - margins.left() - margins.right()) * 15;
    // Kept as a member, since showLines() and lineOfRow() must use the same columns that the grid
    // was set up with.
    lineColumns = requisitionColumns(*g, width, site());
    lineColumns.applyTo(*g);
    g->setRow(1);
    g->setCol(0);
}

// Returns 0 when no checked cell is empty, else the first empty column plus one, so that column 0
// can be told from "none". With code, description and packing filled and the quantity (column 3)
// empty, it returns 4. The unit is not checked.
int frmRIVDetails::OKRow(int row) const
{
    for (int col = 0; col <= grid()->Cols() - 4; ++col)
        if (col != UOM && grid()->TextMatrix(row, col).isEmpty())
            return col + 1;
    return 0;
}

void frmRIVDetails::ClearRow(int row)
{
    for (int col = 0; col < grid()->Cols(); ++col)
        grid()->setTextMatrix(row, col, QString());
}

// Adds up the cells as they are shown, so it uses their rounded texts. Blank totals are not
// numeric and are passed over: "10.00", blank and "2.50" give 12.5.
double frmRIVDetails::TotalForColumn() const
{
    double sum = 0;
    for (int r = 1; r < grid()->Rows(); ++r)
        if (IsNumeric(grid()->TextMatrix(r, Total)))
            sum += Val(grid()->TextMatrix(r, Total));
    return sum;
}

// Only notes where the cursor should go. The key rules then move on as for Tab, and EnterCell()
// redirects that move to the noted column.
void frmRIVDetails::gridEnter()
{
    const int col = grid()->Col();
    if (col == ItemCode) {
        // The target is noted before the look-up, because the look-up itself sets the current
        // column.
        NextColumn = Qty;
        MovePending = true;
        lookUpItem();
        return;
    }
    // The stops of a line are code, quantity and price 1; the columns between them are skipped.
    if (col == Qty)
        NextColumn = Price1;
    // The price is the line's last stop: Enter goes on to the next line's
    // code (a new line after the last one), not back into the price.
    NextLine = col == Price1;
    if (NextLine)
        NextColumn = ItemCode;
    MovePending = true;
}

void frmRIVDetails::EnterCell()
{
    if (!MovePending)
        return;
    // Cleared before the cursor is moved, so that entering the new cell does not start the move a
    // second time.
    MovePending = false;
    GridEntry *g = grid();
    // Leaving the price in row 3 of a 4-row grid (rows 0 to 3) adds row 4 and goes there. If that
    // last row has no item code, no row is added and the cursor returns to the code of the same
    // row, so blank rows do not pile up.
    if (std::exchange(NextLine, false)) {
        const int r = g->Row();
        if (r == g->Rows() - 1 && !g->TextMatrix(r, ItemCode).trimmed().isEmpty())
            g->setRows(r + 2);
        if (r < g->Rows() - 1)
            g->setRow(r + 1);
    }
    g->setCol(NextColumn);
}

void frmRIVDetails::AfterEdit()
{
    GridEntry *g = grid();
    const int col = g->Col();
    // Only quantity and price 1 enter into a line's total.
    if (col != Qty && col != Price1)
        return;
    const int r = g->Row();
    // The value just edited is taken from the current cell, the other factor from its stored cell.
    const double q = col == Qty ? Val(g->Text()) : Val(g->TextMatrix(r, Qty));
    const double p = col == Price1 ? Val(g->Text()) : Val(g->TextMatrix(r, Price1));
    // 3 at 12.5 shows "37.50". A product of 0 leaves the cell blank, which TotalForColumn() passes
    // over.
    g->setTextMatrix(r, Total, q * p == 0 ? QString() : Format(q * p, QStringLiteral("#########0.00")));
    g->setCol(col);
    ShowTotal();
}

void frmRIVDetails::GridClick()
{
    // A click chooses the cell itself, so a move still waiting from an earlier Enter is dropped
    // and cannot carry the cursor elsewhere.
    MovePending = false;
    ShowTotal();
    ShowLineConsumption();
}

// After every change of a line's total, not only at the next click.
void frmRIVDetails::ShowTotal() { lblTotal->setText(Format(TotalForColumn(), QStringLiteral("#,###,###,##0.00"))); }

void frmRIVDetails::ShowLineConsumption()
{
    GridEntry *g = grid();
    // The four figures lie in the last columns, so the grid must have its full column count before
    // they are read.
    if (g->Cols() != Count)
        g->setCols(Count);
    // Box i shows column StockUsed + i of the current row.
    for (int i = 0; i < 4; ++i)
        consumptionBoxes[size_t(i)]->setText(g->TextMatrix(g->Row(), StockUsed + i));
}

void frmRIVDetails::LookupRequest()
{
    switch (grid()->Col()) {
    case ItemCode: lookUpItem(); break;
    case Packing: changePacking(); break;
    case UOM: pickUnit(); break;
    case AMC: showProfile(); break;
    default: break;
    }
}

// Fills the current row from the item picked for this location. If nothing is picked the row stays
// as it was.
void frmRIVDetails::lookUpItem()
{
    GridEntry *g = grid();
    const int r = g->Row();
    clsItem item;
    item.ActiveConnection = &modInventory::Conn();
    if (!picks::item(item, g->TextMatrix(r, ItemCode), cboLocation->currentText(), locationId()))
        return;
    // An item may stand on one line only. The row's own code is left out of the comparison, so
    // looking up the same item again on its line is allowed.
    for (int other = 1; other < g->Rows(); ++other)
        if (other != r && g->TextMatrix(other, ItemCode).trimmed() == item.ItemID.trimmed()) {
            // setText() writes to the current cell, so the code column is made current first;
            // otherwise another cell would be emptied.
            g->setCol(ItemCode);
            messageBox(QStringLiteral("Item is already in the list."));
            g->setText(QString());
            return;
        }
    const QString figure = QStringLiteral("######0.00");
    g->setTextMatrix(r, ItemCode, item.ItemID);
    g->setTextMatrix(r, Description, item.ItemMaster().ItemName.trimmed() + QLatin1Char(' ') + item.ItemMaster().ItemDesc);
    g->setTextMatrix(r, Packing, QString::number(item.ItemMaster().Packing));
    g->setTextMatrix(r, UOM, item.UOMDescription);
    g->setTextMatrix(r, Price1, CStr(item.ListCost));
    g->setTextMatrix(r, BOH, CStr(item.OnHand));
    g->setTextMatrix(r, LastDelivery, lastDeliveryText(item.LastDeliveryDate.date(), item.LastDeliveryQty));
    // The unit's number is the part stored with the line; the description in the UOM column is its
    // text. Both must be written together.
    g->setTextMatrix(r, UOMID, QString::number(item.UOM));
    // The hidden date and quantity are what the save reads back; the combined "Date/Qty LD" text
    // above is not taken apart again.
    g->setTextMatrix(r, DDate, item.LastDeliveryDate.date().toString(QStringLiteral("MM/dd/yyyy")));
    g->setTextMatrix(r, DQty, Format(item.LastDeliveryQty, QStringLiteral("########")));
    // In the order of the columns from StockUsed on. At a site that keeps no figures these columns
    // are hidden and have no field, so the texts are not saved.
    const double figures[] = {item.StockUsed, item.Interval, item.Consumption, item.ReOrder};
    for (int i = 0; i < 4; ++i)
        g->setTextMatrix(r, StockUsed + i, Format(figures[i], figure));
    const Rows amc = callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_AMC"),
                                   {item.ItemID, locationId(), QStringLiteral("WD")});
    // The button that opens the item profile is offered only when the procedure returned a
    // consumption row for this item and location.
    if (!amc.isEmpty()) {
        g->setTextMatrix(r, AMC, Format(amc.first().number(QStringLiteral("AMC")), QStringLiteral("########0.00")));
        g->ColButtonStyle(AMC, GridEntry::LookupButton);
    } else {
        g->ColButtonStyle(AMC, GridEntry::NoButton);
    }
    // The quantity is the next thing to type; AfterEdit() then works out the total from it and the
    // price filled in here.
    g->setCol(Qty);
}

void frmRIVDetails::changePacking()
{
    GridEntry *g = grid();
    const int r = g->Row();
    Form *dialog = inv::form(QStringLiteral("frmChangePacking"));
    if (!dialog) {
        MsgBox(QStringLiteral("The packing change is not available."), QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    // The dialog is used through named properties in both directions: set before it is shown, read
    // after it closes. A property renamed on one side would quietly come back empty.
    inv::openForm<Form>(dialog, ShowAs::Modal, [&](Form &f) {
        f.setProperty("Packing", g->TextMatrix(r, Packing));
        f.setProperty("Quantity", g->TextMatrix(r, Qty));
        f.setProperty("UnitCost", g->TextMatrix(r, Price1));
    });
    if (dialog->property("isCanceled").toBool())
        return;
    const QString packing = dialog->property("Packing").toString();
    g->setTextMatrix(r, Packing, packing);
    // The current cell gets the text too, along with the stored cell, so both agree when the
    // dialog returns.
    g->setText(packing);
    g->setTextMatrix(r, Qty, dialog->property("Quantity").toString());
    // The price is cut to two decimals here, whatever the column's own format: 12.3456 becomes
    // 12.35.
    g->setTextMatrix(r, Price1, Format(Val(dialog->property("UnitCost").toString()), QStringLiteral("#######0.00")));
    // Worked out here because AfterEdit() acts on edits in the quantity and price columns, and
    // this change comes from the packing column.
    g->setTextMatrix(r, Total, Format(Val(g->TextMatrix(r, Qty)) * Val(g->TextMatrix(r, Price1)),
                                      QStringLiteral("#########0.00")));
    GridClick();
}

void frmRIVDetails::pickUnit()
{
    GridEntry *g = grid();
    clsUnitOfMeasure unit;
    unit.ActiveConnection = &modInventory::Conn();
    if (!picks::unit(unit, QString()))
        return;
    g->setText(unit.Description);
    g->setTextMatrix(g->Row(), UOM, unit.Description);
    // The number has to change with the description, since it is the unit ID that the line is
    // stored with.
    g->setTextMatrix(g->Row(), UOMID, QString::number(unit.Code));
}

void frmRIVDetails::showProfile()
{
    GridEntry *g = grid();
    const int r = g->Row();
    Form *profile = inv::form(QStringLiteral("frmForOrderInfo"));
    if (!profile) {
        MsgBox(QStringLiteral("The item profile is not available."), QMessageBox::Ok, QMessageBox::Information);
        return;
    }
    // A line without a profile period leaves the profile its own default period.
    auto period = [&](int col) {
        // A blank or unreadable cell gives an empty variant instead of an invalid date.
        const QDate d = ParseDate(g->TextMatrix(r, col));
        return d.isValid() ? QVariant(d) : QVariant();
    };
    inv::openForm<Form>(profile, ShowAs::Modal, [&](Form &f) {
        f.setProperty("StartDate", period(ProfileStart));
        f.setProperty("EndDate", period(ProfileEnd));
        f.setProperty("ItemID", g->TextMatrix(r, ItemCode));
        f.setProperty("LocationID", locationId());
        f.setProperty("Location", cboLocation->currentText());
    });
    // Closed without an entry, the profile leaves the row unchanged.
    if (!profile->property("TheresEntry").toBool())
        return;
    g->setTextMatrix(r, AMC, Format(profile->property("AMC").toDouble(), QStringLiteral("#########0.00")));
    g->setText(g->TextMatrix(r, AMC));
    // Whole units only: a computed 12.6 goes in as 13.
    g->setTextMatrix(r, Qty, Format(profile->property("QuantityForOrder").toDouble(), QStringLiteral("############")));
    // The period is kept in the row so that the profile opens with it again. These two columns
    // have no field in the line, so the period is not saved with the requisition.
    g->setTextMatrix(r, ProfileStart, FormatDate(profile->property("StartDate").toDate()));
    g->setTextMatrix(r, ProfileEnd, FormatDate(profile->property("EndDate").toDate()));
}

void frmRIVDetails::DeleteLine()
{
    GridEntry *g = grid();
    const int r = g->Row();
    if (r < 1)
        return;
    // The question is asked for a row that OKRow() finds complete; one with empty cells goes
    // without asking.
    if (OKRow(r) == 0 && MsgBox(QStringLiteral("Are you sure to delete the current row?"), QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Question, QStringLiteral("MESSAGE")) == QMessageBox::No)
        return;
    // The only line is blanked instead of removed, so one row always remains for typing. A last
    // row is dropped by lowering the row count (row 3 of 4 leaves 3 rows), any other is taken out
    // from between.
    if (g->Rows() == 2)
        ClearRow(r);
    else if (g->Rows() == r + 1)
        g->setRows(g->Rows() - 1);
    else
        g->RemoveRow(r);
    g->setCol(ItemCode);
    g->setFocus();
    ShowTotal();
}

// ---- Lines from the for-order chart -------------------------------------

void frmRIVDetails::AddFromForOrder()
{
    // The schedule of removing unprocessed requests is not settled: nothing is removed.
    lblMessage->setText(QStringLiteral("Deleting unprocess Purchase Requests"));
    // Paints at once. Otherwise the label would be cleared again before the event loop had a
    // chance to show the message.
    repaint();
    lblMessage->clear();
    auto *chart = static_cast<frmGLCode *>(inv::form(QStringLiteral("frmGLCode")));
    inv::openForm<frmGLCode>(chart, ShowAs::Modal, [&](frmGLCode &c) {
        c.Location = cboLocation->currentText();
        c.LocationID = locationId();
    });
    // Read after the modal chart has closed; the shared collection holds what was chosen there.
    // When it is empty, the grid and the cursor stay as they are.
    const fororder::colGeneric &items = fororder::ForOrderItems();
    if (items.Count() < 1)
        return;
    for (const auto &entry : items)
        appendForOrderLine(*entry.line);
    ShowTotal();
    grid()->setCol(Qty);
    grid()->setFocus();
}

void frmRIVDetails::appendForOrderLine(const fororder::GenericObject &line)
{
    GridEntry *g = grid();
    // The blank row of an empty grid is used for the first item, and further items get new rows: a
    // grid of 2 rows with no code writes row 1, one of 4 rows grows to 5 and writes row 4.
    if (!(g->Rows() == 2 && g->TextMatrix(1, ItemCode).isEmpty()))
        g->setRows(g->Rows() + 1);
    const int r = g->Rows() - 1;
    auto put = [&](int col, const QString &text) { g->setTextMatrix(r, col, text); };
    const QString two = QStringLiteral("#########0.00");
    put(ItemCode, line.GLCode);
    put(Description, line.GenericName);
    put(Packing, Format(double(line.Packing), QStringLiteral("#######")));
    // The quantity follows the site's display setting, so 2.5 is written as "2.50" where decimals
    // are shown and as a whole number elsewhere.
    put(Qty, Format(line.ForOrderQuantity, site().requisitionQuantitiesShowDecimals ? QStringLiteral("##########0.00")
                                                                                : QStringLiteral("##########")));
    put(UOM, line.UOM);
    put(Price1, CStr(line.ListCost));
    put(Total, Format(line.ListCost * line.ForOrderQuantity, two));
    put(BOH, CStr(line.BOH));
    put(LastDelivery, lastDeliveryText(line.LastDeliveryDate.date(), line.LastDeliveryQuantity));
    put(UOMID, line.UOM_ID);
    // Without a consumption above 0 the cell stays blank, and the save reads a blank number here
    // as 0.
    if (line.AMC > 0)
        put(AMC, Format(line.AMC, QStringLiteral("########0.00")));
    put(DDate, line.LastDeliveryDate.date().toString(QStringLiteral("MM/dd/yyyy")));
    put(DQty, Format(double(line.LastDeliveryQuantity), QStringLiteral("########")));
    put(Generic, line.GenericOrBrand ? QStringLiteral("*") : QString());
    put(DT, Format(line.DT, two));
    put(SSL, Format(line.SSL, two));
    // Elsewhere the four columns are hidden and belong to no field, so nothing is written to them.
    if (site().requisitionLinesKeepConsumption) {
        const double figures[] = {line.StockUsed, line.Interval, line.Consumption, line.ReOrder};
        for (int i = 0; i < 4; ++i)
            put(StockUsed + i, Format(figures[i], two));
        // Refreshes the boxes for the grid's current row, which need not be the row just added.
        ShowLineConsumption();
    }
}

INV_REGISTER_FORM(frmRIVDetails);
