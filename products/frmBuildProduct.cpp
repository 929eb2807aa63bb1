/*
 * Puts the product editor together on top of the shared code-table editor and carries one product
 * between its boxes and the item master. A product comes in through LoadEditor and ShowProduct,
 * which fill the boxes from a clsItemMaster while the field checks are suspended. It goes out
 * through Save, where readEntry takes a snapshot of the boxes and products::saveProduct writes it.
 * The list cost, markups and packing remembered when a product is shown let Save see whether
 * prices are affected and ask which way to save. The signal handlers made in buildEditTab also run
 * while a product is being filled in, so the order of the assignments there matters. A "..."
 * button and the look-up it starts talk through blnSearch, which is used up by one look-up.
 */
#include "products/frmBuildProduct.h"

#include "app/barcodecheck.h"
#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "codetables/codepicks.h"
#include "codetables/records.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "app/modErrorHandling.h"
#include "app/siteprofile.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/frmPriceIncrease.h"
#include "products/itemmasterlist.h"
#include "suppliers_locations/clsSupplier.h"
#include "suppliers_locations/recordpicks.h"

#include <utility>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using inv::twips;

namespace {

constexpr int ProductEditTab = 1;
const QString BlankContractDate = QStringLiteral("  /  /    ");
// Indexed like optMT, in the order RB, PH, NM, OT. The third place is "N" and the fourth is "3",
// so the position plus one is not the code. showMedicare holds the reverse mapping and must change
// together with this array.
const QString MedicareCodes[4] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("N"), QStringLiteral("3")};
// Indexed like optOT: XR/LB is "A", Supplies is "B" and Others is "C". showMedicare turns the
// letters back into buttons.
const QString CategoryCodes[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
// Indexed like optTagging. readEntry takes the letter of the checked button and fillProduct
// searches the same array for the stored letter, so both directions follow this one order.
const QString TagCodes[3] = {QStringLiteral("E"), QStringLiteral("N"), QStringLiteral("C")};
// The packing is a 16-bit whole number in the item master.
constexpr double MaxPacking = 32767;
// The location whose prices the price proposals start from.
const QString ReferenceLocation = QStringLiteral("19");

// The list's description column shows the product; the record of the design
// is never used, since the product master shows and saves its own record.
const codetables::CodeTable ProductTable{"clsItemMaster", "tbInvMaster", "ItemID", "ItemName", "ItemStatus",
                                         codetables::CodeTable::Text, 20};

const codetables::EditorSpec ProductSpec{
    .caption = "Build File (Product File)",
    .table = &ProductTable,
    .record = [] { return std::unique_ptr<codetables::CodeRecord>(); },
    .sizable = true,
    .size = {18600, 11400},
    .place = {15, 15},
    .descriptionLength = 100,
    .codeCaption = "Product Code",
    .descriptionCaption = "Product Name",
    .statusRow = 2,
    .relistKeepsChoice = true,
    .print = codetables::PrintButton::Prints,
    .report = "Reports\\rptInventMaster.rpt",
    .reportCaption = "Inventory Master File",
};

// A maxLength of 0 leaves Qt's own limit in place, as for the code boxes and the names beside
// them. A display-only box refuses typing and is skipped by Tab, yet setText still works on it,
// which is how the look-ups fill it in.
QLineEdit *box(const char *name, int maxLength, int width, QWidget *parent, bool displayOnly = false)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    b->setFixedWidth(twips(width));
    if (displayOnly) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    return b;
}

QCheckBox *check(const char *name, const QString &caption, QWidget *parent)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// Radio buttons with the same parent exclude each other, so the parent passed here decides the
// group. The Medicare categories sit in a frame of their own inside the Medicare frame; with the
// type buttons' parent, choosing a category would uncheck the type.
QRadioButton *option(const QString &name, const QString &caption, QWidget *parent)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QComboBox *combo(const char *name, int width, QWidget *parent)
{
    // Editable, so a stored name the list lacks (a retired category) shows
    // and is saved back as it stands.
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Text typed into the box stays the box's text only; pressing Enter does not add it to the
    // list as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFixedWidth(twips(width));
    return c;
}

// The stretch at the end takes up the spare width, so the controls keep their fixed sizes and stay
// together on the left of the grid cell.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> controls)
{
    auto *w = new QWidget(parent);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(twips(60));
    for (QWidget *c : controls)
        layout->addWidget(c);
    layout->addStretch(1);
    return w;
}

QString plain(double value) { return inv::CStr(value); }

// Looks for the whole name with letter case counting, and selects nothing when it is not in the
// list. The text is set last because changing the index rewrites it: a name that is not listed
// gives index -1, which empties the box, and only then is the name put in.
void setComboName(QComboBox *box, const QString &name)
{
    const int at = box->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    box->setCurrentIndex(at);
    box->setEditText(name);
}

// Qt ignores setChecked(false) on the checked button of an exclusive group, so a group can't be
// emptied button by button and goes through clearOptions instead.
void uncheck(std::initializer_list<QRadioButton *> options) { codetables::clearOptions(options); }

}  // namespace

const codetables::EditorSpec &frmBuildProduct::productSpec() { return ProductSpec; }

frmBuildProduct::frmBuildProduct() : frmBuildProduct(ProductSpec) {}

// The base constructor has run by now, so the boxes it made can be renamed, resized and added to.
// Any spec passed in gets the same edit tab.
frmBuildProduct::frmBuildProduct(const codetables::EditorSpec &spec) : CodeTableEditor(spec)
{
    // Both names point to one and the same box from here on; a change made through either shows in
    // the other.
    txtProductName = txtDescription;
    txtProductName->setObjectName(QStringLiteral("txtProductName"));
    txtProductName->setFixedWidth(twips(5400));
    // Starts hidden and unchecked. bindList reads it only where the site marks partner products,
    // so left like this it does not narrow the list.
    chkDisplayTavrosa = check("chkDisplayTavrosa", QStringLiteral("Display Tavrosa Records"), chkActive->parentWidget());
    chkDisplayTavrosa->hide();
    buildEditTab();
}

// Called once, from the constructor. It creates the controls, then the field checks, then the
// signal connections, so the initial settings made on the way set off none of the handlers. The
// grid has a caption and field pair on the left (columns 0 and 1) and another on the right
// (columns 2 and 3), each with its own row counter.
void frmBuildProduct::buildEditTab()
{
    QGridLayout *grid = editFields();
    grid->setVerticalSpacing(twips(45));
    grid->setHorizontalSpacing(twips(120));
    fraEdit->layout()->setContentsMargins(twips(150), twips(90), twips(150), twips(90));
    QWidget *f = fraEdit;
    auto label = [f](const QString &caption) { return new QLabel(caption, f); };

    // The code, then the old code beside it.
    txtOldItemID = box("txtOldItemID", 20, 1500, f);
    codeLine->addSpacing(twips(300));
    codeLine->addWidget(label(QStringLiteral("Old Code")));
    codeLine->addWidget(txtOldItemID);

    // Beside the status: the flags.
    chkEndorse = check("chkEndorse", QStringLiteral("Endorsement Medicine?"), f);
    chkSD = check("chkSD", QStringLiteral("&Senior Citizen Discount"), f);
    chkBP = check("chkBP", QStringLiteral("&By Product"), f);
    chkLOT = check("chkLOT", QStringLiteral("&With LOT Number"), f);
    // Hidden, but still part of the record: fillProduct sets it and readEntry reads it, so the
    // stored lot number flag passes through a save unchanged.
    chkLOT->hide();
    for (QWidget *w : {static_cast<QWidget *>(chkEndorse), static_cast<QWidget *>(chkSD), static_cast<QWidget *>(chkBP)})
        statusLine->addWidget(w);

    txtProductDesc = box("txtProductDesc", 50, 5400, f);
    txtBrandName = box("txtBrandName", 50, 5400, f);
    txtSupplierCode = box("txtSupplierCode", 0, 900, f);
    txtSupplierName = box("txtSupplierName", 0, 4140, f, true);
    txtManufacturer = box("txtManufacturer", 0, 900, f);
    txtManufacturerName = box("txtManufacturerName", 0, 4140, f, true);
    txtUOMCode = box("txtUOMCode", 0, 900, f);
    txtUOMDesc = box("txtUOMDesc", 0, 4140, f, true);
    txtGroupCode = box("txtGroupCode", 0, 900, f);
    txtGroupDescription = box("txtGroupDescription", 0, 4140, f, true);
    // The index is the Lookup value handed to browse: 0 supplier, 1 unit of measure, 2
    // manufacturer, 3 group type. On the screen the manufacturer comes second, so the rows below
    // use the buttons in the order 0, 2, 1, 3.
    for (int i = 0; i < 4; ++i) {
        cmdSearch[i] = new QPushButton(QStringLiteral("..."), f);
        cmdSearch[i]->setObjectName(QStringLiteral("cmdSearch_%1").arg(i));
        cmdSearch[i]->setFixedSize(twips(330), txtSupplierCode->sizeHint().height());
    }
    txtGenericName = box("txtGenericName", 0, 5400, f, true);
    txtGenericClass = box("txtGenericClass", 0, 5400, f, true);
    txtGLCode = box("txtGLCode", 20, 1800, f);
    txtDOHCode = box("txtDOHCode", 40, 2400, f);
    txtDOHCode->setReadOnly(true);  // unlocked by a class of type "D"

    // The left column begins below rows 0 to 2, the last of which is the status row named in the
    // spec. The right column has nothing above it and begins at row 0.
    int r = 3;
    auto addRow = [&](const QString &caption, QWidget *field) {
        grid->addWidget(label(caption), r, 0);
        grid->addWidget(field, r++, 1);
    };
    addRow(QStringLiteral("Description"), row(f, {txtProductDesc}));
    addRow(QStringLiteral("Brand Name"), row(f, {txtBrandName}));
    addRow(QStringLiteral("Supplier"), row(f, {txtSupplierCode, cmdSearch[0], txtSupplierName}));
    addRow(QStringLiteral("Manufacturer"), row(f, {txtManufacturer, cmdSearch[2], txtManufacturerName}));
    addRow(QStringLiteral("Unit of Measure"), row(f, {txtUOMCode, cmdSearch[1], txtUOMDesc}));
    addRow(QStringLiteral("Group Type"), row(f, {txtGroupCode, cmdSearch[3], txtGroupDescription}));
    addRow(QStringLiteral("Generic Name"), row(f, {txtGenericName}));
    addRow(QStringLiteral("Therapeutic Class"), row(f, {txtGenericClass}));
    addRow(QStringLiteral("Account Code"),
           row(f, {txtGLCode, label(QStringLiteral("DOH Item Code")), txtDOHCode}));

    // The second column: numbers, then the code lists.
    txtPacking = box("txtPacking", 6, 1200, f);
    txtMarkupIn = box("txtMarkupIn", 11, 1200, f);
    txtMarkupOut = box("txtMarkupOut", 11, 1200, f);
    txtListCost = box("txtListCost", 11, 1500, f);
    txtAverageCost = box("txtAverageCost", 12, 1500, f);
    txtDownTime = box("txtDownTime", 6, 1200, f);
    txtBarCode = box("txtBarCode", 70, 3000, f);
    cboClass = combo("cboClass", 3000, f);
    cboCategory = combo("cboCategory", 3000, f);
    cboSubClass = combo("cboSubClass", 3000, f);
    cboAntibioticClass = combo("cboAntibioticClass", 3000, f);
    cboKitType = combo("cboKitType", 3000, f);
    int r2 = 0;
    auto addRight = [&](const QString &caption, QWidget *field) {
        grid->addWidget(label(caption), r2, 2);
        grid->addWidget(field, r2++, 3);
    };
    addRight(QStringLiteral("Packing"), row(f, {txtPacking}));
    addRight(QStringLiteral("Markup: In-patient"), row(f, {txtMarkupIn, label(QStringLiteral("%"))}));
    addRight(QStringLiteral("Out-patient"), row(f, {txtMarkupOut, label(QStringLiteral("%"))}));
    addRight(QStringLiteral("List Cost"), row(f, {txtListCost}));
    addRight(QStringLiteral("Average Cost"), row(f, {txtAverageCost}));
    addRight(QStringLiteral("Down Time"), row(f, {txtDownTime}));
    addRight(QStringLiteral("Bar Code"), row(f, {txtBarCode}));
    addRight(QStringLiteral("Product Class"), cboClass);
    addRight(QStringLiteral("Category"), cboCategory);
    addRight(QStringLiteral("Sub Class"), cboSubClass);
    addRight(QStringLiteral("Antibiotic Class"), cboAntibioticClass);
    addRight(QStringLiteral("Kit Type"), cboKitType);

    // Medicare type, with the categories of "OT".
    fraMedicare = new QGroupBox(QStringLiteral("&Medicare Type"), f);
    fraMedicare->setObjectName(QStringLiteral("fraMedicare"));
    const char *types[4] = {"RB", "PH", "NM", "OT"};
    for (int i = 0; i < 4; ++i)
        optMT[i] = option(QStringLiteral("optMT_%1").arg(i), QLatin1String(types[i]), fraMedicare);
    // Hidden, yet still a member of the group. showMedicare checks it for every type other than
    // "1", "2" and "3", which leaves all the visible type buttons unchecked. GetMedicareType then
    // answers "N".
    optMT[2]->hide();
    fraOT = new QGroupBox(fraMedicare);
    fraOT->setObjectName(QStringLiteral("fraOT"));
    const char *categories[3] = {"XR/LB", "Supplies", "Others"};
    auto *ot = new QHBoxLayout(fraOT);
    ot->setContentsMargins(twips(60), twips(30), twips(60), twips(30));
    for (int i = 0; i < 3; ++i) {
        optOT[i] = option(QStringLiteral("optOT_%1").arg(i), QLatin1String(categories[i]), fraOT);
        ot->addWidget(optOT[i]);
    }
    chkMedicare = check("chkMedicare", QStringLiteral("Medicare"), fraMedicare);
    chkNonMedicare = check("chkNonMedicare", QStringLiteral("Non Medicare"), fraMedicare);
    auto *medicare = new QGridLayout(fraMedicare);
    medicare->addWidget(chkMedicare, 0, 0, 1, 2);
    medicare->addWidget(chkNonMedicare, 0, 2, 1, 2);
    medicare->addWidget(optMT[0], 1, 0);
    medicare->addWidget(optMT[1], 1, 1);
    medicare->addWidget(optMT[3], 1, 2);
    medicare->addWidget(fraOT, 2, 0, 1, 4);

    // The manufacturer's corner: quantity allowed, fixed prices, discount.
    auto *corner = new QGroupBox(QStringLiteral("Manufacturer's Corner"), f);
    corner->setObjectName(QStringLiteral("fraCorner"));
    txtQty = box("txtQty", 12, 1200, corner);
    txtQty->setAlignment(Qt::AlignCenter);
    auto *fixed = new QGroupBox(QStringLiteral("FIXED PRICE"), corner);
    txtFixedPrice = box("txtFixedPrice", 12, 1200, fixed);
    txtFixedCharge = box("txtFixedCharge", 12, 1200, fixed);
    txtFixedEmp = box("txtFixedEmp", 12, 1200, fixed);
    auto *fixedGrid = new QGridLayout(fixed);
    fixedGrid->setContentsMargins(twips(90), twips(60), twips(90), twips(60));
    fixedGrid->setVerticalSpacing(0);
    const char *fixedCaptions[3] = {"Cash", "Charge", "Employee"};
    QLineEdit *fixedBoxes[3] = {txtFixedPrice, txtFixedCharge, txtFixedEmp};
    for (int i = 0; i < 3; ++i) {
        fixedBoxes[i]->setAlignment(Qt::AlignCenter);
        fixedGrid->addWidget(new QLabel(QLatin1String(fixedCaptions[i]), fixed), 0, i, Qt::AlignCenter);
        fixedGrid->addWidget(fixedBoxes[i], 1, i);
    }
    auto *discount = new QGroupBox(QStringLiteral("DISCOUNT"), corner);
    discount->setObjectName(QStringLiteral("fraDiscount"));
    txtValue = box("txtValue", 12, 1200, discount);
    optPercent = option(QStringLiteral("optPercent"), QStringLiteral("Percentage"), discount);
    optAmount = option(QStringLiteral("optAmount"), QStringLiteral("Amount"), discount);
    optPercent->setChecked(true);
    dtpExpiry = new QDateEdit(discount);
    dtpExpiry->setObjectName(QStringLiteral("dtpExpiry"));
    dtpExpiry->setCalendarPopup(true);
    dtpExpiry->setDisplayFormat(inv::DateFormat);
    auto *discountGrid = new QGridLayout(discount);
    discountGrid->setContentsMargins(twips(90), twips(60), twips(90), twips(60));
    discountGrid->setVerticalSpacing(twips(30));
    discountGrid->addWidget(txtValue, 0, 0);
    discountGrid->addWidget(optPercent, 0, 1);
    discountGrid->addWidget(optAmount, 0, 2);
    discountGrid->addWidget(new QLabel(QStringLiteral("Expiry Date"), discount), 1, 0);
    discountGrid->addWidget(dtpExpiry, 1, 1, 1, 2);
    auto *cornerGrid = new QGridLayout(corner);
    cornerGrid->setContentsMargins(twips(90), twips(60), twips(90), twips(60));
    cornerGrid->setVerticalSpacing(twips(30));
    cornerGrid->addWidget(new QLabel(QStringLiteral("QTY ALLOWED"), corner), 0, 0);
    cornerGrid->addWidget(txtQty, 0, 1, Qt::AlignLeft);
    cornerGrid->addWidget(fixed, 1, 0, 1, 2);
    cornerGrid->addWidget(discount, 1, 2);

    // Tagging, contract, the hidden partner and HMO flags, the master report flag.
    auto *tagging = new QGroupBox(f);
    tagging->setObjectName(QStringLiteral("fraTagging"));
    const char *tags[3] = {"Essential", " Non-Critical", "Critical"};
    auto *tagLayout = new QHBoxLayout(tagging);
    tagLayout->setContentsMargins(twips(90), twips(30), twips(90), twips(30));
    for (int i = 0; i < 3; ++i) {
        optTagging[i] = option(QStringLiteral("optTagging_%1").arg(i), QLatin1String(tags[i]), tagging);
        tagLayout->addWidget(optTagging[i]);
    }
    chkWithContract = check("chkWithContract", QStringLiteral("&With Contract"), f);
    txtDueDate = new QLineEdit(f);
    txtDueDate->setObjectName(QStringLiteral("txtDueDate"));
    // Each 9 takes a digit but does not demand one, and the character after the semicolon makes
    // unfilled places show as spaces. An empty date is therefore two slashes among blanks, which
    // readEntry has to tell apart from a real one.
    txtDueDate->setInputMask(QStringLiteral("99/99/9999; "));
    txtDueDate->setFixedWidth(twips(1300));
    auto *frmTavrosa = new QGroupBox(f);
    frmTavrosa->setObjectName(QStringLiteral("frmTavrosa"));
    chkTavrosa = check("chkTavrosa", QStringLiteral("Tavrosa Item"), frmTavrosa);
    frmTavrosa->hide();
    auto *frmHMO = new QGroupBox(f);
    frmHMO->setObjectName(QStringLiteral("frmHMO"));
    chkHMO = check("chkHMO", QStringLiteral("HMO Item"), frmHMO);
    frmHMO->hide();
    chkIncludeInMaster = check("chkIncludeInMaster", QStringLiteral("Include in Master Inventory Report"), f);
    grid->addWidget(row(f, {chkWithContract, txtDueDate, chkIncludeInMaster}), r++, 1);
    grid->addWidget(tagging, r2++, 2, 1, 2);

    // The barcode picture, centred in its frame, and its print.
    fraBarCode = new QGroupBox(QStringLiteral("BarCode"), f);
    fraBarCode->setObjectName(QStringLiteral("fraBarCode"));
    barcode = new QLabel(fraBarCode);
    barcode->setObjectName(QStringLiteral("barcode"));
    barcode->setAlignment(Qt::AlignCenter);
    barcode->setFixedSize(twips(3900), twips(1050));
    cmdPrintBar = new QPushButton(QStringLiteral("Print"), fraBarCode);
    cmdPrintBar->setObjectName(QStringLiteral("cmdPrintBar"));
    auto *barLayout = new QVBoxLayout(fraBarCode);
    barLayout->addWidget(barcode, 1, Qt::AlignHCenter);
    barLayout->addWidget(cmdPrintBar, 0, Qt::AlignRight);

    auto *frames = new QHBoxLayout;
    frames->addWidget(fraMedicare, 0, Qt::AlignTop);
    frames->addWidget(corner, 0, Qt::AlignTop);
    frames->addWidget(fraBarCode, 1, Qt::AlignTop);
    // Both columns have used rows up to 12 by now: on the left 3 to 11 for nine captions and 12
    // for the contract, on the right 0 to 11 for twelve captions and 12 for the tagging. This row,
    // 13, spans all four columns and overlaps neither. A row added on the right alone would run
    // into it unless r is raised too.
    grid->addLayout(frames, r++, 0, 1, 4);

    // Drug information and the prescription type.
    auto *drugs = new QGroupBox(f);
    drugs->setObjectName(QStringLiteral("fraDrugInfo"));
    const char *drugNames[10] = {"txtIndication", "txtDosage", "txtSpecPrec", "txtAdvReac", "txtInteraction",
                                 "txtPreg", "txtPrePostAdv", "txtReconstitution", "txtStability", "txtStorage"};
    const char *drugCaptions[10] = {"Indication", "Dosage", "Special Prec.", "Adverse Reaction", "Interaction",
                                    "Preg. Safety Ind.", "Pre and Post Pran Adv.", "Reconstitution", "Stability",
                                    "Storage"};
    auto *drugGrid = new QGridLayout(drugs);
    drugGrid->setVerticalSpacing(twips(30));
    // Three caption and box pairs to a row: number 7 goes to row 2, columns 2 and 3. The tenth,
    // number 9, stands alone at the start of row 3, and the prescription takes the next pair
    // there. An eleventh entry would land on top of it.
    for (int i = 0; i < 10; ++i) {
        txtDrugInfo[i] = box(drugNames[i], 50, 3100, drugs);
        drugGrid->addWidget(new QLabel(QLatin1String(drugCaptions[i]), drugs), i / 3, (i % 3) * 2);
        drugGrid->addWidget(txtDrugInfo[i], i / 3, (i % 3) * 2 + 1);
    }
    cboPrescription = combo("cboPrescription", 3100, drugs);
    drugGrid->addWidget(new QLabel(QStringLiteral("Prescription"), drugs), 3, 2);
    drugGrid->addWidget(cboPrescription, 3, 3);
    grid->addWidget(drugs, r++, 0, 1, 4);

    // Field checks on leaving a box; Cancel and the tabs check nothing.
    auto *checks = new inv::FieldChecks(this);
    checks->exempt(cmdCancel);
    checks->exempt(tabBuildFile->tabBar());
    struct NumberBox {
        QLineEdit *box;
        const char *message, *format, *negative;
    };
    // The message is shown for text that is no number, the format rewrites a good one, and the
    // last text replaces a negative one. A markup of 12.5 becomes 12.50000, while -3 becomes 0, or
    // 0.00 in the down time box.
    const NumberBox numbers[] = {
        {txtListCost, "Invalid entry...", "#######0.00000", "0"},
        {txtMarkupIn, "Invalid In-patient Markup...", "##0.00000", "0"},
        {txtMarkupOut, "Invalid Out-patient Markup...", "##0.00000", "0"},
        {txtDownTime, "Invalid entry...", "#0.00", "0.00"},
        {txtValue, "Invalid Discount Rate/Amount.", "#####0.00", "0"},
    };
    // Each check captures its entry by value, because the array is gone when this method returns
    // and the checks run much later. Only the discount value may be left empty; an empty cost,
    // markup or down time is refused as not numeric.
    for (const NumberBox &n : numbers)
        checks->add(n.box, [this, n] {
            const QString text = n.box->text();
            if (n.box == txtValue && text.isEmpty())
                return true;
            if (!inv::IsNumeric(text)) {
                inv::MsgBox(QLatin1String(n.message));
                return false;
            }
            const double value = inv::Val(text);
            n.box->setText(value < 0 ? QLatin1String(n.negative) : inv::Format(value, QLatin1String(n.format)));
            return true;
        });
    // The limit is tested on the rounded number, so that what is accepted fits the 16-bit packing
    // of the record. An entry of 40000 is refused, 12.4 is rewritten as 12, and -2 turns into 1
    // without a message.
    checks->add(txtPacking, [this] {
        const QString text = txtPacking->text();
        const double value = inv::IsNumeric(text) ? std::round(inv::Val(text)) : 0;
        if (!inv::IsNumeric(text) || value > MaxPacking) {
            inv::MsgBox(QStringLiteral("Invalid Packing..."));
            return false;
        }
        txtPacking->setText(value < 0 ? QStringLiteral("1") : inv::Format(inv::Val(text), QStringLiteral("#####0")));
        return true;
    });
    // A reminder only: the date is accepted either way. Today already counts as too early, and
    // nothing is said while the discount value is blank.
    checks->add(dtpExpiry, [this] {
        if (!txtValue->text().trimmed().isEmpty() && dtpExpiry->date() <= QDate::currentDate())
            inv::MsgBox(QStringLiteral("Discount Expiry Date must be later than today."));
        return true;
    });
    // The product's own code goes along with the barcode being asked about. A taken barcode is
    // removed from the box, which also redraws the picture through textChanged, and the check
    // fails.
    checks->add(txtBarCode, [this] {
        if (!modInventory::IsBarcodeTaken(txtBarCode->text().trimmed(), txtCode->text().trimmed()))
            return true;
        txtBarCode->clear();
        return false;
    });
    checks->add(txtSupplierCode, [this] { return lookUp(SupplierLookup); });
    checks->add(txtUOMCode, [this] { return lookUp(UnitLookup); });
    checks->add(txtManufacturer, [this] { return lookUp(ManufacturerLookup); });
    checks->add(txtGroupCode, [this] { return lookUp(GroupLookup); });

    // Quantity allowed: digits and letters (upper case) only.
    inv::onKeyPress(txtQty, [](int key) {
        if (key == 8 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
            return key;
        // Moves a lower-case letter to the same place among the capitals: "c" is 99, and 99 - 97 +
        // 65 gives 67, which is "C".
        if (key >= 'a' && key <= 'z')
            return key - 'a' + 'A';
        return 0;
    });
    // The DOH item code: the lock follows the class, settled before each key.
    inv::onKeyPress(txtDOHCode, [this](int key) {
        settleDohLock();
        return key;
    });
    // activated comes only from a choice made by the user, not from setComboName. Showing a
    // product therefore runs no query here, and the lock is settled when a key is pressed in the
    // DOH box.
    connect(cboClass, &QComboBox::activated, this, &frmBuildProduct::settleDohLock);

    // textChanged also fires for setText, so fillProduct gets its picture just by filling the box.
    // Setting the text the box already has fires nothing, which is why the methods that empty the
    // form call drawBarcode themselves.
    connect(txtBarCode, &QLineEdit::textChanged, this, &frmBuildProduct::drawBarcode);
    connect(cmdPrintBar, &QPushButton::clicked, this, &frmBuildProduct::printBarcode);
    for (int i = 0; i < 4; ++i)
        connect(cmdSearch[i], &QPushButton::clicked, this, [this, i] { browse(Lookup(i)); });

    // Medicare and non-Medicare exclude each other; their rules run on every
    // change, also while a product is shown.
    connect(chkMedicare, &QCheckBox::toggled, this, [this](bool on) {
        chkNonMedicare->setEnabled(!on);
        chkNonMedicare->setChecked(false);
    });
    connect(chkNonMedicare, &QCheckBox::toggled, this, [this](bool on) {
        chkMedicare->setChecked(false);
        chkMedicare->setEnabled(!on);
    });
    // A change of type sends toggled twice, once from the button that goes off and once from the
    // one that comes on. Only the second runs the rule.
    for (int i = 0; i < 4; ++i)
        connect(optMT[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                medicareTypeChosen(i);
        });
    for (QRadioButton *o : {optPercent, optAmount})
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                txtValue->setEnabled(true);
        });
    // Unchecking wipes the date. Anything that fills both must therefore set this box first and
    // the date after it, as fillProduct does.
    connect(chkWithContract, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            txtDueDate->setFocus();
        else
            txtDueDate->setText(QString());
    });

    connect(this, &inv::Form::unloaded, this, [this] {
        if (logsOpening)
            modInventory::SaveUserLog(QStringLiteral("Close Master File"));
    });
}

// The code lists are bound before the base class loads, so a product shown from then on finds its
// names in them. Clearing blnSearch makes sure that no request for a full list is left over from
// earlier use.
void frmBuildProduct::Load()
{
    modInventory::SaveUserLog(QStringLiteral("Open Master File"));
    blnSearch = false;
    setRightsOnMoneyBoxes(true);
    dtpExpiry->setDate(QDate::currentDate());
    chkIncludeInMaster->setVisible(true);
    loadCodeLists();
    CodeTableEditor::Load();
    chkMedicare->setChecked(false);
    chkNonMedicare->setChecked(false);
}

void frmBuildProduct::loadCodeLists()
{
    struct CodeList {
        QComboBox *box;
        const char *sql;
        const char *column;
    };
    // The column named in each entry has to match the alias in its statement, since bindCombo
    // picks the column by that name. NOT Status = 'I' lets through every other status but not a
    // null one, because comparing null gives neither true nor false; the lists that ask for 'A'
    // accept that value alone.
    const CodeList lists[] = {
        {cboClass,
         "SELECT COALESCE(ItemClassificationName, '') AS ItemClassificationName FROM tbInvClassification "
         "WHERE NOT Status = 'I' ORDER BY ItemClassificationName",
         "ItemClassificationName"},
        {cboCategory,
         "SELECT COALESCE(Category, '') AS ItemCategory FROM tbInvCategory WHERE Active = 'A' ORDER BY Category",
         "ItemCategory"},
        {cboSubClass,
         "SELECT COALESCE(SubClassDesc, '') AS SubClassDesc FROM tbInvSubClass WHERE Status = 'A' ORDER BY SubClassDesc",
         "SubClassDesc"},
        {cboAntibioticClass,
         "SELECT COALESCE(AntibioticClass, '') AS AntibioticClass FROM tbInvAntibioticClass "
         "WHERE NOT Status = 'I' ORDER BY AntibioticClass",
         "AntibioticClass"},
        {cboKitType, "SELECT COALESCE(Kit, '') AS Kit FROM tbInvKit WHERE NOT Active = 'I' ORDER BY Kit", "Kit"},
        {cboPrescription,
         "SELECT COALESCE(Prescription, '') AS Prescription FROM tbInvPrescriptionInMaster "
         "WHERE NOT Status = 'I' ORDER BY Prescription",
         "Prescription"},
    };
    // Every list has its own try, so one table that can't be read leaves the other combos usable.
    // The combos are editable, so a product's stored name still shows even when its list is
    // missing.
    for (const CodeList &l : lists) {
        try {
            inv::bindCombo(l.box, db().query(QLatin1String(l.sql)), QLatin1String(l.column));
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());  // that list keeps what it had; the next one loads
        }
    }
}

void frmBuildProduct::bindList(const QString &prefix, bool inactive, bool byCode)
{
    // The listing procedures' statement, bound by the grid so that its first
    // rows show before the rest are read.
    const bool partnerOnly = site().marksPartnerProducts && chkDisplayTavrosa->isChecked();
    const auto q = products::itemMasterListQuery(inactive, byCode, partnerOnly, prefix);
    grdListing->bindQuery(db(), q.sql, q.args, inv::StatementPlan::ForEachRun, {}, q.order);
}

// What is typed or scanned into the search goes through the barcode conversion before it is used,
// so the search works with the answer of that call and not with the raw text.
QString frmBuildProduct::searchTextOf(const QString &typed) { return modInventory::BarcodeToItemID(typed); }

// Widths are given for the first seven columns, or for as many as the grid has. The rest addresses
// columns up to 10 and is skipped for a list with fewer than eleven. The formats change only what
// is displayed: a markup kept to five decimals is listed with two.
void frmBuildProduct::listShown()
{
    const int widths[] = {1000, 2000, 3000, 2000, 3000, 2000, 2000};
    for (int col = 0; col < int(std::size(widths)) && col < grdListing->cols(); ++col)
        grdListing->setColWidth(col, widths[col]);
    if (grdListing->cols() < 11)
        return;
    // The markups, the packing and the list cost each in one number format;
    // the last two columns under plain headings.
    grdListing->setText(0, 9, QStringLiteral("List Cost"));
    grdListing->setText(0, 10, QStringLiteral("Classification"));
    for (int col : {5, 6})
        grdListing->setColumnFormat(col, inv::CellFormat::number(2));
    grdListing->setColumnFormat(8, inv::CellFormat::number(0));
    grdListing->setColumnFormat(9, inv::CellFormat::number(4, true));
    grdListing->setColWidth(10, 2500);
}

void frmBuildProduct::clearFields() { clearProduct(); }

// The controls are switched after the product is shown, so the enabling follows SupplierOnly and
// the user's rights whichever way ShowProduct ended.
void frmBuildProduct::LoadEditor(const QString &code)
{
    ShowProduct(code);
    DisableControl(!SupplierOnly);
}

// Takes everything Save needs in one go and changes nothing on the form, so the price question,
// the save and the log all work from the same values even though a dialog opens in between.
// Numbers go through inv::Val. A blank unit or group code becomes 0, the same 0 that fillProduct
// shows as a blank box.
products::ProductEntry frmBuildProduct::readEntry() const
{
    using products::ProductEntry;
    ProductEntry e;
    e.code = txtCode->text();
    e.name = txtProductName->text();
    e.description = txtProductDesc->text();
    e.supplierId = txtSupplierCode->text();
    e.manufacturerId = txtManufacturer->text();
    e.barcode = txtBarCode->text();
    e.glCode = txtGLCode->text();
    e.brandName = txtBrandName->text();
    e.dohCode = txtDOHCode->text();
    e.oldItemId = txtOldItemID->text();
    // The mask's blanks alone are no date.
    const QString due = contractDateText();
    e.contractDate = due.contains(QRegularExpression(QStringLiteral("\\d"))) ? due : QString();
    e.packing = inv::Val(txtPacking->text());
    e.markupIn = inv::Val(txtMarkupIn->text());
    e.markupOut = inv::Val(txtMarkupOut->text());
    e.listCost = inv::Val(txtListCost->text());
    e.averageCost = inv::Val(txtAverageCost->text());
    e.downTime = inv::Val(txtDownTime->text());
    e.fixedPrice = inv::Val(txtFixedPrice->text());
    e.fixedCharge = inv::Val(txtFixedCharge->text());
    e.fixedEmp = inv::Val(txtFixedEmp->text());
    e.quantity = inv::Val(txtQty->text());
    e.unitCode = inv::Val(txtUOMCode->text());
    e.groupCode = inv::Val(txtGroupCode->text());
    e.className = cboClass->currentText();
    e.categoryName = cboCategory->currentText();
    e.subClassName = cboSubClass->currentText();
    e.antibioticName = cboAntibioticClass->currentText();
    e.kitName = cboKitType->currentText();
    e.prescriptionName = cboPrescription->currentText();
    e.active = optStatus[0]->isChecked();
    e.endorse = chkEndorse->isChecked();
    e.seniorDiscount = chkSD->isChecked();
    e.withLot = chkLOT->isChecked();
    e.byProduct = chkBP->checkState() != Qt::Unchecked;
    e.tavrosa = chkTavrosa->isChecked();
    e.hmo = chkHMO->isChecked();
    e.includeInMaster = chkIncludeInMaster->isChecked();
    e.withContract = chkWithContract->isChecked();
    e.withMedicare = fraMedicare->isVisible();
    // The two boxes exclude each other through their toggled handlers, so testing Medicare first
    // only matters as an order of reading. With neither checked the entry says None.
    e.medicare = chkMedicare->isChecked()      ? ProductEntry::Medicare::Medicare
                 : chkNonMedicare->isChecked() ? ProductEntry::Medicare::NonMedicare
                                               : ProductEntry::Medicare::None;
    e.medicareType = GetMedicareType();
    e.medicareCategory = GetMedicareCategory();
    // With no tag chosen, classTag keeps the default of a fresh entry.
    for (int i = 0; i < 3; ++i)
        if (optTagging[i]->isChecked()) {
            e.classTag = TagCodes[i];
            break;
        }
    for (int i = 0; i < 10; ++i)
        e.drugInfo[i] = txtDrugInfo[i]->text();
    e.discount = optPercent->isChecked()  ? ProductEntry::Discount::Percent
                 : optAmount->isChecked() ? ProductEntry::Discount::Amount
                                          : ProductEntry::Discount::None;
    e.discountValue = inv::Val(txtValue->text());
    e.discountExpiry = dtpExpiry->date();
    return e;
}

// Shows the old and new figures in the price dialog and waits for the answer, which Save takes as
// 1 to update the locations, 2 to keep them, and anything else as a cancelled save.
int frmBuildProduct::askPriceChange(const products::ProductEntry &e, const products::Prices &old,
                                    const products::Prices &proposed)
{
    auto *dialog = static_cast<frmPriceIncrease *>(inv::form(QStringLiteral("frmPriceIncrease")));
    // The position in this array is the index of the dialog's txtPrice box: the old list cost and
    // markups, the same three as entered, the old and the proposed prices, then the old and new
    // packing. Changing the order puts figures under the wrong captions.
    const double values[12] = {OldListCost, OldMarkupIn, OldMarkupOut, e.listCost, e.markupIn, e.markupOut,
                               old.in,      old.out,     proposed.in,  proposed.out, OldPacking, e.packing};
    inv::openForm<frmPriceIncrease>(dialog, inv::ShowAs::Modal, {}, [&](frmPriceIncrease &d) {
        for (int i = 0; i < 12; ++i)
            d.txtPrice[i]->setText(plain(values[i]));
    });
    // Draws the form at once instead of waiting for the event loop, which stays blocked while the
    // save that follows is running.
    repaint();
    return dialog->OptionSave;
}

// Works in a fixed order: settle the box being typed in, require a name, take the snapshot, ask
// about prices if they are affected, write, then refresh the list and log. Up to saveProduct, each
// early return leaves the product's row unwritten and the entries on the form.
void frmBuildProduct::Save()
{
    // Save can be reached while a box still has the focus, in which case its check has not run
    // yet. It runs here, so readEntry sees checked and formatted text, and a refused value stops
    // the save.
    if (!inv::FieldChecks::settleFocusedField())
        return;
    if (txtProductName->text().trimmed().isEmpty()) {
        inv::MsgBox(QStringLiteral("Invalid Product Name..."), QMessageBox::Ok, QMessageBox::Critical);
        // The name box can be out of sight, for instance on a tab that is not in front; the focus
        // is moved only when the box can be seen.
        if (txtProductName->isVisible())
            txtProductName->setFocus();
        return;
    }
    const products::ProductEntry entry = readEntry();
    products::Road road = products::Road::Plain;
    try {
        clsItem reference;
        reference.ActiveConnection = &db();
        products::Prices old;
        // Without a record at the reference location, old keeps the values of a fresh Prices and
        // the proposals start from those.
        if (reference.LoadItem(entry.code, ReferenceLocation))
            old = {reference.SellingPriceIn, reference.SellingPriceOut};
        products::Prices proposed = old;
        // An exact comparison of doubles works here because the record reads these three rounded
        // to five decimals and the field checks format them to five as well: 12.5 shown and left
        // untouched becomes 12.50000 and reads back as the same number. A list cost going from 100
        // to 110 opens the dialog. Packing is not tested, so a change of packing alone takes the
        // plain road.
        if (entry.listCost != OldListCost || entry.markupIn != OldMarkupIn || entry.markupOut != OldMarkupOut) {
            proposed = products::proposePrices(entry, OldListCost, OldMarkupIn, OldMarkupOut, old);
            const int answer = askPriceChange(entry, old, proposed);
            // Closing the dialog without a choice ends here: the attempt is logged, the product is
            // not written, and the boxes keep what was typed.
            if (answer != 1 && answer != 2) {
                txtCode->setFocus();
                modInventory::SaveUserLog(products::saveLogText(entry));
                return;
            }
            road = answer == 1 ? products::Road::UpdateLocations : products::Road::KeepLocations;
        }
        products::saveProduct(db(), entry, road, proposed, modInventory::CurrentUser->EmployeeCode);
    } catch (const inv::AppError &e) {
        // Nothing was written; the record's own failure comes with its text first.
        inv::MsgBox(e.description());
        // A failure inside the item master's own save gets a second, general message after its
        // specific text. Errors from other sources show just the one.
        if (e.source() == clsItemMaster::UpdateSource)
            inv::MsgBox(modErrorHandling::GetErrorText(modErrorHandling::DataClassError));
        return;
    }
    if (road == products::Road::Plain)
        barcodePicture.save(barcodeSavePath(), "BMP");  // nothing reads it back
    RefreshList();
    // The product is already saved at this point. The log has a try of its own, so that its
    // failure is reported by itself and does not pass for a failed save.
    try {
        modInventory::SaveUserLog(products::saveLogText(entry));
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
}

// A box opens only when the caller asks for it and the user holds the right for that figure.
// Passing true therefore never gives more than the rights allow, while false locks all five.
void frmBuildProduct::setRightsOnMoneyBoxes(bool enable)
{
    const inv::UserRights &rights = modInventory::Rights;
    txtMarkupIn->setEnabled(enable && rights.isMasterIPM);
    txtMarkupOut->setEnabled(enable && rights.isMasterOPM);
    txtListCost->setEnabled(enable && rights.isMasterLC);
    txtAverageCost->setEnabled(enable && rights.isMasterAC);
    txtPacking->setEnabled(enable && rights.isMasterPacking);
}

// True enables and false disables, whatever the name suggests. The supplier code box and its
// button are not in the list, so they remain usable when LoadEditor locks the rest for
// SupplierOnly.
void frmBuildProduct::DisableControl(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{txtGLCode, txtProductName, txtProductDesc, txtManufacturer,
                                                       cmdSearch[2], txtUOMCode, cmdSearch[1], txtDownTime, txtBarCode,
                                                       cboClass, cboCategory, optStatus[1], optStatus[0], chkLOT, chkBP,
                                                       chkSD, chkEndorse, chkTavrosa, chkHMO})
        w->setEnabled(enable);
    // Must be called as well, since the money boxes depend on the user's rights and would be
    // opened to everyone if they were simply added to the list above.
    setRightsOnMoneyBoxes(enable);
}

// Answers with the code of the checked type, or an empty text when none is checked, as after
// clearProduct. The hidden third button counts like the others and gives "N".
QString frmBuildProduct::GetMedicareType() const
{
    for (int i = 0; i < 4; ++i)
        if (optMT[i]->isChecked())
            return MedicareCodes[i];
    return {};
}

QString frmBuildProduct::GetMedicareCategory() const
{
    for (int i = 0; i < 3; ++i)
        if (optOT[i]->isChecked())
            return CategoryCodes[i];
    return {};
}

// Categories belong to OT alone, so any other type disables and clears them. For a non-Medicare
// product of type OT only Others remains: the first two are locked and the third is checked, which
// GetMedicareCategory reads as "C".
void frmBuildProduct::medicareTypeChosen(int index)
{
    const bool ot = index == 3;
    fraOT->setEnabled(ot);
    // Enabling the frame is not enough, because a button disabled by itself stays disabled inside
    // an enabled frame. The non-Medicare rule below locks two of them that way, and this loop
    // opens them again on the next choice.
    for (QRadioButton *o : optOT)
        o->setEnabled(ot);
    if (!ot)
        uncheck({optOT[0], optOT[1], optOT[2]});
    if (optMT[3]->isChecked() && chkNonMedicare->isChecked()) {
        optOT[0]->setEnabled(false);
        optOT[1]->setEnabled(false);
        optOT[2]->setChecked(true);
    }
}

// Chooses a type option; its rule runs also when it was chosen already.
void frmBuildProduct::chooseMedicareType(int index)
{
    // Checking a button that is checked already sends no toggled signal, so the rule has to be
    // called directly. Without that, two products of type OT in a row, one Medicare and one not,
    // would leave the categories as the first one set them.
    if (optMT[index]->isChecked())
        medicareTypeChosen(index);
    else
        optMT[index]->setChecked(true);
}

// The type comes first, because choosing it enables, clears or presets the categories; a category
// set earlier could be lost. Blank and unknown types go to the hidden button. Under "3", a
// category of "B" or "C" picks its own button and anything else the first, replacing what the rule
// has just preset.
void frmBuildProduct::showMedicare(const QString &type, const QString &category)
{
    chooseMedicareType(type == QLatin1String("1") ? 0 : type == QLatin1String("2") ? 1 : type == QLatin1String("3") ? 3 : 2);
    if (type == QLatin1String("3"))
        optOT[category == QLatin1String("B") ? 1 : category == QLatin1String("C") ? 2 : 0]->setChecked(true);
}

// Hands the mask eight digits without separators, as the slashes are fixed parts of the mask. Text
// that is no valid date empties the box.
void frmBuildProduct::setContractDate(const QString &date)
{
    const QDate d = inv::ParseDate(date);
    txtDueDate->setText(d.isValid() ? d.toString(QStringLiteral("MMddyyyy")) : QString());
}

// displayText keeps the mask's blanks, so month, day and year stay in their places in a partly
// filled date. text() would leave the blanks out.
QString frmBuildProduct::contractDateText() const { return txtDueDate->displayText(); }

// The checks are suspended until the method returns, whichever way it ends, so that filling the
// boxes and any focus change on the way neither opens a look-up nor shows a message. A blank id
// means a new product. Save is enabled again on both good paths because an earlier failure may
// have switched it off.
void frmBuildProduct::ShowProduct(const QString &itemId)
{
    auto *checks = findChild<inv::FieldChecks *>();
    inv::FieldChecks::Suspend filling(*checks);
    if (itemId.trimmed().isEmpty()) {
        showNewProduct();
        cmdSave->setEnabled(true);
        return;
    }
    try {
        // Can raise halfway through: the linked records, such as supplier or generic, are loaded
        // by their getters only when fillProduct reaches them, after the first boxes have been
        // filled.
        fillProduct(itemId);
        cmdSave->setEnabled(true);
    } catch (const inv::AppError &e) {
        // A product half shown would be saved half over the one shown before:
        // nothing of either stays, and Save waits for a product that loads.
        inv::MsgBox(e.description());
        clearProduct();
        cmdSave->setEnabled(false);
    }
}

// "New" in the code box is the id under which the item master inserts a product instead of
// rewriting one. The remembered cost and markups are set to 0 like their boxes, so entering a list
// cost of 25 already counts as a price change when saving.
void frmBuildProduct::showNewProduct()
{
    txtCode->setText(QStringLiteral("New"));
    for (QLineEdit *b : {txtProductName, txtProductDesc, txtSupplierCode, txtSupplierName, txtUOMCode, txtUOMDesc,
                         txtBarCode, txtGenericName, txtGenericClass, txtManufacturer, txtManufacturerName, txtBrandName,
                         txtGroupCode, txtGroupDescription, txtFixedPrice, txtFixedCharge, txtFixedEmp, txtOldItemID,
                         txtDOHCode})
        b->clear();
    for (QLineEdit *b : txtDrugInfo)
        b->clear();
    txtPacking->setText(QStringLiteral("1"));
    for (QLineEdit *b : {txtMarkupIn, txtMarkupOut, txtListCost, txtAverageCost, txtDownTime, txtQty, txtValue})
        b->setText(QStringLiteral("0"));
    optStatus[0]->setChecked(true);
    for (QComboBox *c : {cboClass, cboSubClass, cboCategory, cboAntibioticClass, cboKitType, cboPrescription})
        setComboName(c, QString());
    for (QCheckBox *c : {chkEndorse, chkSD, chkLOT, chkBP, chkTavrosa, chkHMO, chkWithContract})
        c->setChecked(false);
    chkNonMedicare->setChecked(false);
    chkMedicare->setChecked(false);
    dtpExpiry->setDate(QDate::currentDate());
    txtDueDate->setText(QString());
    OldListCost = 0;
    OldMarkupIn = 0;
    OldMarkupOut = 0;
    OldPacking = 1;
    drawBarcode(QString());
}

// The record lives only for this call; afterwards the boxes are the only copy of the product,
// apart from the four remembered figures. Each linked record is read at its first getter call and
// kept for the second, so code and name come from the same load.
void frmBuildProduct::fillProduct(const QString &itemId)
{
    clsItemMaster item;
    item.ActiveConnection = &db();
    if (!item.LoadItem(itemId)) {
        inv::MsgBox(QStringLiteral("Error Loading Record..."), QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    txtCode->setText(item.ItemID);
    txtProductName->setText(item.ItemName);
    txtProductDesc->setText(item.ItemDesc);
    txtSupplierCode->setText(item.Supplier().SupplierID);
    txtSupplierName->setText(item.Supplier().SupplierName);
    txtPacking->setText(plain(item.Packing));
    txtMarkupIn->setText(plain(item.MarkupIn));
    txtMarkupOut->setText(plain(item.MarkupOut));
    txtListCost->setText(plain(item.ListCost));
    // Taken from the record and not from the boxes, these are what Save and the price dialog
    // compare against. They have to be set every time a product is shown, or a save would be
    // measured against the product shown before.
    OldListCost = item.ListCost;
    OldMarkupIn = item.MarkupIn;
    OldMarkupOut = item.MarkupOut;
    OldPacking = item.Packing;
    txtAverageCost->setText(plain(item.AverageCost));
    // Code 0 stands for no unit and is shown as a blank box; readEntry turns the blank back into
    // 0. The group type below works the same way.
    txtUOMCode->setText(item.UnitOfMeasure().Code == 0 ? QString() : QString::number(item.UnitOfMeasure().Code));
    txtUOMDesc->setText(item.UnitOfMeasure().Description);
    txtBarCode->setText(item.barcode);
    txtDownTime->setText(plain(item.DownTime));
    optStatus[item.ItemStatus == 1 ? 1 : 0]->setChecked(true);
    setComboName(cboClass, item.ItemClass().Description);
    chkEndorse->setChecked(item.EndorseMedicine == QLatin1String("O"));
    txtGenericName->setText(item.Generic().GenericName());
    txtGenericClass->setText(item.Generic().Classification());
    txtManufacturer->setText(item.Manufacturer().SupplierID);
    txtManufacturerName->setText(item.Manufacturer().SupplierName);
    chkSD->setChecked(item.SeniorCitizenDiscount);
    chkLOT->setChecked(item.WithLotNumber);
    txtGLCode->setText(item.GLCode);
    setComboName(cboSubClass, item.ClassSub().Description);
    setComboName(cboCategory, item.ClassCategory().Description);
    txtBrandName->setText(item.BrandName);
    chkBP->setChecked(item.WithByProduct);
    txtGroupCode->setText(item.GroupDescription().Code == 0 ? QString() : QString::number(item.GroupDescription().Code));
    txtGroupDescription->setText(item.GroupDescription().Description);

    // The Medicare boxes first, so the type's rule sees the product's own.
    const bool medicare = !item.MedicareType.isEmpty() && item.MedicareType != QLatin1String("N");
    // Both are cleared before either is checked, because their handlers uncheck each other and a
    // box left over from the previous product would undo the new one.
    chkNonMedicare->setChecked(false);
    chkMedicare->setChecked(false);
    if (medicare)
        chkMedicare->setChecked(true);
    else if (item.MedicareType == QLatin1String("N") && !item.NonMedicareType.isEmpty())
        chkNonMedicare->setChecked(true);
    if (medicare)
        showMedicare(item.MedicareType, item.MedicareCategory);
    else
        showMedicare(item.NonMedicareType, item.NonMedicareCategory);

    // The record has two discount fields and the form a single box, so a nonzero amount takes
    // precedence: an amount of 50 beside a percentage of 10 shows 50 under Amount. With no amount
    // the percentage is shown, even when it is 0.
    if (inv::Val(item.MacDiscAmount) != 0) {
        optAmount->setChecked(true);
        txtValue->setText(plain(inv::Val(item.MacDiscAmount)));
    } else {
        optPercent->setChecked(true);
        txtValue->setText(plain(inv::Val(item.MacDiscPercent)));
    }
    dtpExpiry->setDate(inv::ParseDate(item.ExpiryDate).isValid() ? inv::ParseDate(item.ExpiryDate) : QDate::currentDate());
    txtFixedPrice->setText(plain(item.FixedPrice));
    txtFixedCharge->setText(plain(item.FixedCharge));
    txtFixedEmp->setText(plain(item.FixedEmp));
    txtOldItemID->setText(item.OldItemID.trimmed());
    txtQty->setText(plain(item.Quantity));
    if (site().marksPartnerProducts)
        chkTavrosa->setChecked(item.Tavrosa);
    if (site().marksHmoProducts)
        chkHMO->setChecked(item.HMO);
    txtDOHCode->setText(item.DOHCode);
    setComboName(cboAntibioticClass, item.AntibioticClass().Description);
    setComboName(cboKitType, item.KitType().Description);
    // Set before the date, since unchecking this box empties the date box.
    chkWithContract->setChecked(item.WithContract);
    setContractDate(item.ContractDate);
    const QString drug[10] = {item.Indication, item.Dosage, item.SpecPrec, item.AdvReac, item.Interaction,
                              item.Preg, item.PrePostAdv, item.Reconstitution, item.Stability, item.Storage};
    for (int i = 0; i < 10; ++i)
        txtDrugInfo[i]->setText(drug[i]);
    setComboName(cboPrescription, item.Prescription().Description);
    // A stored letter outside the three gives -1, and the group is then emptied so that the
    // previous product's tag does not stay behind.
    const int tag = item.ItemClassTag == TagCodes[0] ? 0 : item.ItemClassTag == TagCodes[1] ? 1
                    : item.ItemClassTag == TagCodes[2] ? 2 : -1;
    if (tag >= 0)
        optTagging[tag]->setChecked(true);
    else
        uncheck({optTagging[0], optTagging[1], optTagging[2]});

    // This flag is read with a query of its own, and only where the site uses it; elsewhere the
    // column is not asked for. A null counts as not included.
    if (site().choosesProductsForMasterReport) {
        const inv::Rows rows = db().query(
            QStringLiteral("SELECT COALESCE(IncludeInMasterRpt, 0) AS IncludeInMasterRpt FROM tbInvMaster WHERE ItemID = ?"),
            {txtCode->text().trimmed()});
        if (!rows.isEmpty())
            chkIncludeInMaster->setChecked(rows.first().number(QStringLiteral("IncludeInMasterRpt")) != 0);
    }
}

// Leaves the form showing no product at all, unlike showNewProduct: no "New" code, no default
// figures and no status chosen. ShowProduct falls back on it when a load fails.
void frmBuildProduct::clearProduct()
{
    // Goes by position in the edit frame and not by a list of names, so a box added later is
    // cleared too. The sweep also reaches the line edits inside the combos; setComboName then
    // brings their selected index into line.
    for (QLineEdit *b : findChildren<QLineEdit *>())
        if (b != txtSearch && b->parentWidget() && fraEdit->isAncestorOf(b))
            b->clear();
    for (QComboBox *c : {cboClass, cboSubClass, cboCategory, cboAntibioticClass, cboKitType, cboPrescription})
        setComboName(c, QString());
    for (QCheckBox *c : {chkEndorse, chkSD, chkLOT, chkBP, chkTavrosa, chkHMO, chkWithContract, chkNonMedicare, chkMedicare})
        c->setChecked(false);
    uncheck({optStatus[0], optStatus[1], optTagging[0], optTagging[1], optTagging[2], optMT[0], optMT[1], optMT[2],
             optMT[3], optOT[0], optOT[1], optOT[2]});
    txtDueDate->setText(QString());
    OldListCost = OldMarkupIn = OldMarkupOut = 0;
    OldPacking = 1;
    drawBarcode(QString());
}

// The folder may not exist yet on a new machine; drawBarcode creates it before writing here.
QString frmBuildProduct::barcodeFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Barcode.emf");
}

QString frmBuildProduct::barcodeSavePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Barcode1.bmp");
}

// Fewer than two characters draw a plain "0" and write no file. Otherwise the length suggests the
// kind of code: 14 or more Code 128, 12 or 13 EAN-13, anything shorter Code 39. drawableSymbology
// then has the last word, given the text and that suggestion. barcodeShown records what was drawn
// and whether the file was written.
void frmBuildProduct::drawBarcode(const QString &text)
{
    barcodeShown = {};
    if (text.size() < 2) {
        barcodeShown.text = QStringLiteral("0");
    } else {
        barcodeShown.text = text.trimmed();
        const inv::Symbology wanted = text.size() >= 14   ? inv::Symbology::Code128
                                      : text.size() >= 12 ? inv::Symbology::Ean13
                                                          : inv::Symbology::Code39;
        barcodeShown.symbology = inv::drawableSymbology(barcodeShown.text, wanted);
        // Nothing reads the file back: a folder that cannot be written stops nothing.
        QDir().mkpath(QFileInfo(barcodeFilePath()).absolutePath());
        barcodeShown.fileWritten = inv::writeBarcodeFile(barcodeShown.text, barcodeShown.symbology, barcodeFilePath());
    }
    barcodePicture = inv::barcodeImage(barcodeShown.text, barcodeShown.symbology);
    // Only the label gets the scaled copy. barcodePicture stays at its own size, because printing
    // and the saved bitmap use it.
    barcode->setPixmap(QPixmap::fromImage(barcodePicture).scaled(barcode->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmBuildProduct::paintBarcodePage(QPainter &painter) const { painter.drawImage(QPointF(0, 0), barcodePicture); }

// Prints on the default printer without asking. When the painter can't start, nothing has been
// drawn and the message is all that happens.
void frmBuildProduct::printBarcode()
{
    QPrinter printer;
    QPainter painter;
    if (!painter.begin(&printer)) {
        inv::MsgBox(QStringLiteral("The barcode could not be printed: no printer is ready."));
        return;
    }
    paintBarcodePage(painter);
    painter.end();  // the page comes out at once
}

// Finds the class by the name in the combo and opens the DOH code only for classification type
// "D". The answer starts as locked, so an empty class, a name that isn't in the table and a failed
// query all keep the box read-only.
void frmBuildProduct::settleDohLock()
{
    bool unlocked = false;
    try {
        const inv::Rows rows = db().query(
            QStringLiteral("SELECT ClassificationType FROM tbInvClassification WHERE ItemClassificationName = ?"),
            {cboClass->currentText()});
        unlocked = !rows.isEmpty() && rows.first().text(QStringLiteral("ClassificationType")) == QLatin1String("D");
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());  // the box stays locked
    }
    txtDOHCode->setReadOnly(!unlocked);
}

// Only sets the flag and moves the focus; the list itself opens from the field check that runs as
// the code box is left. The flag must be set before the focus moves, or the look-up would treat
// the text in the box as the search.
void frmBuildProduct::browse(Lookup kind)
{
    blnSearch = true;
    QLineEdit *code[4] = {txtSupplierCode, txtUOMCode, txtManufacturer, txtGroupCode};
    if (browseMovesFocus() && code[kind]->isVisible() && code[kind]->isEnabled())
        code[kind]->setFocus(Qt::OtherFocusReason);
    focusNextChild();  // leaving the box runs its look-up
}

// Serves as the field check of the four code boxes: true accepts the box, false means nothing was
// chosen. A blank code is allowed and just clears the name beside it, unless "..." asked for the
// list.
bool frmBuildProduct::lookUp(Lookup kind)
{
    QLineEdit *code[4] = {txtSupplierCode, txtUOMCode, txtManufacturer, txtGroupCode};
    QLineEdit *name[4] = {txtSupplierName, txtUOMDesc, txtManufacturerName, txtGroupDescription};
    // "..." lists everything for this one look-up, whatever becomes of it.
    const bool listAll = std::exchange(blnSearch, false);
    if (code[kind]->text().trimmed().isEmpty() && !listAll) {
        name[kind]->clear();
        return true;
    }
    // An empty search text makes the pick offer everything, so after "..." the code already in the
    // box does not narrow the choice.
    const QString text = listAll ? QString() : code[kind]->text();
    bool found = false;
    QString chosenCode, chosenName;
    if (kind == SupplierLookup || kind == ManufacturerLookup) {
        clsSupplier supplier;
        supplier.ActiveConnection = &db();
        try {
            found = picks::supplier(supplier, text);
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());  // the focus moves on, the boxes as they were
            return true;
        }
        chosenCode = supplier.SupplierID;
        chosenName = supplier.SupplierName;
    } else if (kind == UnitLookup) {
        clsUnitOfMeasure unit;
        unit.ActiveConnection = &db();
        found = picks::unit(unit, text);
        chosenCode = QString::number(unit.Code);
        chosenName = unit.Description;
    } else {
        clsGroupType group;
        group.ActiveConnection = &db();
        found = picks::groupType(group, text);
        chosenCode = QString::number(group.Code);
        chosenName = group.Description;
    }
    // Nothing chosen leaves code and name as they are. Both are written only after a choice, and
    // together, so the name always belongs to the code it was picked with.
    if (!found)
        return false;
    code[kind]->setText(chosenCode);
    name[kind]->setText(chosenName);
    return true;
}

INV_REGISTER_FORM(frmBuildProduct);
