/*
 * Lists the proposed selling prices for a location, lets the user mark rows with Y, N or D, and
 * posts the Y and D rows. Choosing a valid location stores its id as the tag of cboLocation, has
 * the database compute the prices and binds the resulting list to the grid. The marks live in the
 * grid's first column until PostSellingPriceUpdate collects them. The same tag is read by the
 * list, the bulk marking and the reports, so it has to be set before any of them runs. kind()
 * decides between in-patient and out-patient prices throughout.
 */
#include "products/frmUpdateSellingPrice.h"

#include "app/combos.h"
#include "app/frmAnimate.h"
#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

using namespace inv;
using products::PriceKind;

namespace {

// These positions must agree with the columns of the price list statement. The heading "Location"
// stands over column 10, while LocationColumn is 11, the one compared with the location id in the
// combo's tag.
constexpr int MarkColumn = 0, PriceCodeColumn = 1, LocationColumn = 11, ExcludedColumn = 12, VatColumn = 13,
              FormulaColumn = 14, ColumnCount = 15;
// Below this row a mark keeps the current row this many rows under the top.
constexpr int RowsAboveCurrent = 17;

const QString PriceHeadings = QStringLiteral(
    "Update |< Code | Product Name & Description | List Cost | Packing | Ave.Cost |  Markup | Old Price | New Price "
    "| Current OPP | Location ");
// One width for each of the 15 columns, though the headings name just the first 11. The 0 at
// position 12 keeps ExcludedColumn out of sight, while its value still decides the row's
// background.
const int Widths[ColumnCount] = {700, 700, 3800, 900, 900, 900, 900, 1000, 1000, 1200, 2000, 500, 0, 500, 500};

// A colour left at its default is invalid and adds no style, so one helper serves both the
// background samples and the font colour samples of the legend.
QLabel *sample(const QString &text, const QColor &back, const QColor &fore = {}, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    QString style;
    if (back.isValid())
        style += QStringLiteral("background-color: %1; padding: 2px;").arg(back.name());
    if (fore.isValid())
        style += QStringLiteral("color: %1; font-weight: bold;").arg(fore.name());
    label->setStyleSheet(style);
    return label;
}

}  // namespace

frmUpdateSellingPrice::frmUpdateSellingPrice()
{
    setObjectName(QStringLiteral("frmUpdateSellingPrice"));
    setWindowTitle(QStringLiteral("Batch Update of Patient Selling Price"));
    auto *main = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Location:"), this));
    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    // Text typed into the combo is not added to its list; it is checked by ValidateLocation
    // instead.
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    cboLocation->setMinimumWidth(twips(4500));
    top->addWidget(cboLocation);
    cmdInclude = new QPushButton(QStringLiteral("Include Location"), this);
    cmdInclude->setObjectName(QStringLiteral("cmdInclude"));
    cmdExclude = new QPushButton(QStringLiteral("Exclude Location"), this);
    cmdExclude->setObjectName(QStringLiteral("cmdExclude"));
    top->addWidget(cmdInclude);
    top->addWidget(cmdExclude);
    top->addStretch();
    main->addLayout(top);

    lblOutPatient = new QLabel(this);
    lblOutPatient->setObjectName(QStringLiteral("lblOutPatient"));
    QFont bold = lblOutPatient->font();
    bold.setBold(true);
    lblOutPatient->setFont(bold);
    main->addWidget(lblOutPatient);
    auto *guide = new QLabel(QStringLiteral("GuideLine: Use Arrow Keys to Scroll Up/Down. Press 'Y' to update /  'N' "
                                            "to ignore / 'D' to delete"),
                             this);
    guide->setObjectName(QStringLiteral("lblGuideLine"));
    main->addWidget(guide);

    grdItems = new ListGrid(this);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    grdItems->setSortingEnabled(false);
    // The grid's small type, so codes and figures fit their given widths.
    QFont small = grdItems->font();
    small.setPointSize(8);
    grdItems->setFont(small);
    // Lets eventFilter see the grid's key presses before the grid itself does.
    grdItems->installEventFilter(this);
    main->addWidget(grdItems, 1);

    auto *legend = new QGroupBox(QStringLiteral("LEGEND"), this);
    legend->setObjectName(QStringLiteral("fraLegend"));
    auto *legendLines = new QGridLayout(legend);
    legendLines->addWidget(sample(QStringLiteral("Excluded in Price Update and  No Mark-up Rate"), ExcludedNoMarkup, {}, legend), 0, 0);
    legendLines->addWidget(sample(QStringLiteral("Excluded in Price Update"), Excluded, {}, legend), 0, 1);
    legendLines->addWidget(sample(QStringLiteral("No Mark-up Rate"), NoMarkup, {}, legend), 0, 2);
    auto *fontLine = new QHBoxLayout;
    fontLine->addWidget(new QLabel(QStringLiteral("FONT COLOR:"), legend));
    fontLine->addWidget(sample(QStringLiteral("SUPPLY FORMULA"), {}, SupplyFormula, legend));
    fontLine->addSpacing(twips(200));
    fontLine->addWidget(sample(QStringLiteral("ITEM WITH VAT"), {}, WithVAT, legend));
    fontLine->addStretch();
    legendLines->addLayout(fontLine, 1, 0, 1, 3);
    legendLines->setColumnStretch(3, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(legend, 1);
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton *b : {cmdPrint, cmdUpdate, cmdCancel}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(twips(500));
        bottom->addWidget(b, 0, Qt::AlignBottom);
    }
    main->addLayout(bottom);
    setFixedSize(twips(16200), twips(9600));

    checks = new FieldChecks(this);
    checks->add(cboLocation, [this] { return checkLocation(); });
    // Cancel is exempt from the location check, so an invalid location does not stand in the way
    // of leaving.
    checks->exempt(cmdCancel);

    // For an editable combo this signal also comes with each typed change, so the list is computed
    // as soon as the text passes as a location, without waiting for the field to be left.
    connect(cboLocation, &QComboBox::currentTextChanged, this, &frmUpdateSellingPrice::chooseLocation);
    connect(cmdInclude, &QPushButton::clicked, this, [this] { markLocation(QStringLiteral("Y")); });
    connect(cmdExclude, &QPushButton::clicked, this, [this] { markLocation(QStringLiteral("N")); });
    connect(grdItems, &QAbstractItemView::doubleClicked, this, [this] { toggleCurrent(); });
    connect(cmdUpdate, &QPushButton::clicked, this, &frmUpdateSellingPrice::update);
    connect(cmdPrint, &QPushButton::clicked, this, &frmUpdateSellingPrice::print);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmUpdateSellingPrice::Load()
{
    const bool in = kind() == PriceKind::In;
    setWindowTitle(in ? QStringLiteral("Update Selling Price - In Patient") : QStringLiteral("Update Selling Price - Out Patient"));
    lblOutPatient->setText(QStringLiteral("List of Items Subject for Price Increase:"));
    // Set before placeByKind, which does nothing unless a placement is pending.
    placePending = true;
    placeByKind();  // a child window kept from an earlier opening
    {
        // The preselection is taken below, once: the list is computed and
        // loaded a single time at opening.
        const QSignalBlocker quiet(cboLocation);
        // Both guards end with this block, so signals and field checks work again before the first
        // location is chosen below.
        FieldChecks::Suspend filling(*checks);
        modInventory::LoadLocation(cboLocation, false, true, false, false, true);
    }
    // Clears what an earlier opening left behind: a heading row and one blank row remain, and the
    // grid, Update and Print stay disabled until a list has rows.
    grdItems->bind({});
    grdItems->setShape(2, ColumnCount);
    grdItems->setFormatString(PriceHeadings);
    for (int c = 0; c < ColumnCount; ++c)
        grdItems->setColWidth(c, Widths[c]);
    grdItems->setEnabled(false);
    cmdUpdate->setEnabled(false);
    cmdPrint->setEnabled(false);
    // Stands in for the signal that was blocked during filling. It has to come last, because a
    // list with rows enables the controls switched off just above.
    chooseLocation(cboLocation->currentText());
}

void frmUpdateSellingPrice::showEvent(QShowEvent *event)
{
    // On a first opening Load may run before a child window holds the form; the placement then
    // stays pending and is done here. Once done, showing the window again leaves it where the user
    // moved it.
    placeByKind();
    Form::showEvent(event);
}

void frmUpdateSellingPrice::placeByKind()
{
    // The window's place by kind, given to the child window that holds it
    // once, at each opening.
    if (placePending && subWindow()) {
        const int place = twips(kind() == PriceKind::In ? 100 : 30);
        subWindow()->move(place, place);
        placePending = false;
    }
}

void frmUpdateSellingPrice::chooseLocation(const QString &text)
{
    QString id;
    bool stock = false;
    if (modInventory::ValidateLocation(text, id, stock, true, modInventory::LocationScope::AnyLocation)) {
        // The tag must be set before the list is loaded, since LoadPriceIncreaseList takes the
        // location from there and not from LocationID.
        setTag(cboLocation, id);
        LocationID = id;
        LoadPriceIncreaseList();
    } else {
        setTag(cboLocation, QString());
        LocationID.clear();
    }
}

// The check run by FieldChecks. It renews the tag but, unlike chooseLocation, does not load the
// list again, so marks already made in the grid are kept.
bool frmUpdateSellingPrice::checkLocation()
{
    QString id;
    bool stock = false;
    const bool valid = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true,
                                                      modInventory::LocationScope::AnyLocation);
    setTag(cboLocation, valid ? id : QString());
    return valid;
}

void frmUpdateSellingPrice::LoadPriceIncreaseList()
{
    const QString location = tag(cboLocation);
    bool listed = false;
    try {
        {
            BusyWindow busy;
            // The prices are computed first and listed afterwards; in the other order the grid
            // would show the results of an earlier computation. The inner block closes the busy
            // window before the list is read.
            callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_ComputeSellingPrice"), {location});
        }
        WaitCursor wait;
        // The list procedure's own statement, read as the rows are shown.
        const products::PriceListQuery q = products::priceProposalList(modInventory::Conn(), kind(), location);
        grdItems->bindQuery(modInventory::Conn(), q.sql, q.args);
        // Still false if anything above threw, so a failure and an empty result both end in the
        // blank, disabled grid below.
        listed = grdItems->gridModel()->hasLine(0);  // without reading the whole list
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
    if (!listed) {
        grdItems->bind({});
        grdItems->setShape(2, ColumnCount);
    }
    grdItems->setEnabled(listed);
    cmdUpdate->setEnabled(listed);
    cmdPrint->setEnabled(listed);
    // Applied after both outcomes, so a filled grid and a blank one get the same headings and
    // widths.
    grdItems->setFormatString(PriceHeadings);
    for (int c = 0; c < ColumnCount; ++c)
        grdItems->setColWidth(c, Widths[c]);
    applyColours();
}

void frmUpdateSellingPrice::applyColours()
{
    // Each call switches on one flag and installs the rule again. The rule reads the flags through
    // this when a row is painted, so the last one installed covers all three.
    ColorExcludedLocation();
    ColorWithVAT();
    ColorSupplyFormula();
}

void frmUpdateSellingPrice::ColorExcludedLocation()
{
    excludedColours = true;
    installColours();
}

void frmUpdateSellingPrice::ColorWithVAT()
{
    vatColours = true;
    installColours();
}

void frmUpdateSellingPrice::ColorSupplyFormula()
{
    formulaColours = true;
    installColours();
}

void frmUpdateSellingPrice::installColours()
{
    // One rule paints the rows as they are shown (column 0 keeps its
    // colours), so a long list is not read whole to colour it.
    grdItems->setStyleRule([this](const QVector<QVariant> &v) {
        ListGridModel::Style s;
        auto text = [&](int c) { return v.value(c).toString().trimmed(); };
        // State 1, 2 or 3 picks the background; other values leave it plain.
        if (excludedColours) {
            const QString state = text(ExcludedColumn);
            if (state == QLatin1String("1"))
                s.back = ExcludedNoMarkup;
            else if (state == QLatin1String("2"))
                s.back = Excluded;
            else if (state == QLatin1String("3"))
                s.back = NoMarkup;
        }
        // The two text colours exclude each other, as one needs "N" and the other "Y" in the
        // formula column, and both keep the background chosen above. With state 2, a VAT value of
        // 12 and "Y", a row has the Excluded background and the SupplyFormula text colour.
        if (vatColours && Val(text(VatColumn)) > 0 && text(FormulaColumn) == QLatin1String("N"))
            s = {s.back, WithVAT, true};
        if (formulaColours && text(FormulaColumn) == QLatin1String("Y"))
            s = {s.back, SupplyFormula, true};
        return s;
    }, 1);
    if (grdItems->gridModel()->hasLine(0))
        grdItems->setCurrentCell(1, 0);
}

bool frmUpdateSellingPrice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grdItems && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text().toUpper();
        // Keys without printable text, such as the arrows, go on to the grid so that scrolling
        // works. Letters are compared in upper case, so "y" marks a row just as "Y" does.
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return Form::eventFilter(watched, event);
        if (typed == QLatin1String("Y") || typed == QLatin1String("N") || typed == QLatin1String("D"))
            markCurrent(typed);
        return true;  // no other typed key moves the grid
    }
    return Form::eventFilter(watched, event);
}

void frmUpdateSellingPrice::markCurrent(const QString &mark)
{
    const int row = grdItems->row();
    // Row 0 is the heading and anything lower means no current row; neither can carry a mark.
    if (row < 1)
        return;
    grdItems->setText(row, MarkColumn, mark);
    // rows() includes the heading, so the last item is at rows() - 1 and the current row stays
    // there once it is marked.
    if (row < grdItems->rows() - 1)
        grdItems->setCurrentCell(row + 1, grdItems->col());
    // Marking row 20 makes 21 current and sets the top row to 21 - 17 = 4. Up to row 17 the top
    // row is not touched.
    if (grdItems->row() > RowsAboveCurrent)
        grdItems->setTopRow(grdItems->row() - RowsAboveCurrent);
}

void frmUpdateSellingPrice::toggleCurrent()
{
    const int row = grdItems->row();
    if (row < 1)
        return;
    // Anything other than "Y" becomes "Y", so a double click also turns a "D" or a blank into an
    // update. Unlike a typed mark, it does not move on to the next row.
    grdItems->setText(row, MarkColumn,
                      grdItems->text(row, MarkColumn) == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y"));
}

// Marks the rows whose location id equals the chosen one and leaves those of other locations
// alone. An earlier mark on a matching row is replaced, "D" included.
void frmUpdateSellingPrice::markLocation(const QString &mark)
{
    const QString location = tag(cboLocation);
    for (int r = 1; r < grdItems->rows(); ++r)
        if (grdItems->text(r, LocationColumn) == location)
            grdItems->setText(r, MarkColumn, mark);
}

bool frmUpdateSellingPrice::PostSellingPriceUpdate()
{
    QVector<products::PriceMark> marks;
    for (int r = 1; r < grdItems->rows(); ++r) {
        const QString mark = grdItems->text(r, MarkColumn);
        // Rows marked "N" or left blank are not sent: of four rows marked Y, N, D and blank, two
        // are posted. The mark travels with the location and the price code, since Y and D ask for
        // different things.
        if (mark == QLatin1String("Y") || mark == QLatin1String("D"))
            marks.append({grdItems->text(r, LocationColumn), grdItems->text(r, PriceCodeColumn), mark});
    }
    if (marks.isEmpty()) {
        MsgBox(QStringLiteral("No item to update..."));
        // False means that nothing was posted, whether for lack of marks or after an error. update
        // then stops and leaves the window open with the marks still in the grid.
        return false;
    }
    try {
        // All marks go in a single call, under the employee code of the current user.
        products::postPriceMarks(modInventory::Conn(), modInventory::CurrentUser->EmployeeCode, kind(), marks);
        return true;
    } catch (const AppError &e) {
        MsgBox(e.description());
        return false;
    }
}

void frmUpdateSellingPrice::update()
{
    if (MsgBox(QStringLiteral("Are  you sure you want to update selling price now?"), QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Warning)
        != QMessageBox::Yes)
        return;
    if (!PostSellingPriceUpdate())
        return;
    if (MsgBox(QStringLiteral("Price update completed. Do you want to print prooflist?"), QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Question)
        == QMessageBox::Yes) {
        // Today is passed as both dates, which limits the proof list to this day.
        const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
        try {
            modInventory::ShowPriceIncreaseProofList(tag(cboLocation), kind() == PriceKind::In ? QStringLiteral("I") : QStringLiteral("O"),
                                                     today, today, cboLocation->currentText());
        } catch (const AppError &e) {
            // The prices are already posted at this point, so a failing report brings up its
            // message and undoes nothing.
            MsgBox(e.description());
        }
    }
    // Closes whether or not the proof list was printed, so the marks just posted cannot be sent
    // again from this grid.
    reject();
}

// The report gets the location but not the grid's marks, so marks that have not been posted do not
// reach it. The kind of price decides which report file is opened.
void frmUpdateSellingPrice::print()
{
    const QString location = tag(cboLocation);
    const QString path = kind() == PriceKind::In ? QStringLiteral("\\Reports\\rptPriceIncreaseIN.rpt")
                                                 : QStringLiteral("\\Reports\\rptPriceIncrease.rpt");
    try {
        WaitCursor wait;
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + path, {location, location});
        modInventory::ShowReportViewer(false, QStringLiteral("Selling Price Update"));
    } catch (const AppError &e) {
        MsgBox(e.description());
    }
}

INV_REGISTER_FORM(frmUpdateSellingPrice);
