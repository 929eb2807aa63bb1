/*
 * Defines three selling-price print dialogs and the report variants behind them. Each variant
 * turns a ReportRequest into a template and a list of values read by position. The specs hand the
 * variants and their date pickers to ReportDialog, and the constructors add the controls that the
 * base dialog lacks. The two halves meet only through object names: a variant reads a control by
 * the string under which the constructor or the picker named it, so both ends must change
 * together. The item dialog also hides the location box, looks up a product and can be resized.
 */
#include "reports/frmPriceList.h"

#include "app/fillers.h"
#include "app/modInventory.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "reports/codesearchrow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

namespace {
const QString PriceListCaption = QStringLiteral("Price List");
const QString ProofListCaption = QStringLiteral("Price Increase Prooflist");
// These strings name the pickers in the specs and also fetch their dates in the variants. One
// constant for both uses keeps a picker and its reader in step.
const QString ProofStart = QStringLiteral("txtStartDate");
const QString ProofEnd = QStringLiteral("txtEndDate");
const QString MasterStart = QStringLiteral("dtpPeriod_0");
const QString MasterEnd = QStringLiteral("dtpPeriod_1");
}  // namespace

ReportVariant priceListVariant()
{
    // Designated initialisers must follow the order in which ReportVariant declares its fields, so
    // a new entry goes in its declared place, not simply at the end.
    return {
        .name = QStringLiteral("byClassAndProduct"),
        .caption = PriceListCaption,
        .chooseReport = [](const ReportRequest &r) {
            // The checklist is tested first because a greyed sorting option stays ticked: with
            // chkPrint and optSorting_0 both ticked the result is rptPriceCheckList.rpt, not
            // rptPriceList.rpt.
            if (r.ticked(QStringLiteral("chkPrint")))
                return QStringLiteral("rptPriceCheckList.rpt");
            return r.ticked(QStringLiteral("optSorting_0")) ? QStringLiteral("rptPriceList.rpt")
                                                            : QStringLiteral("rptPriceListAlpha.rpt");
        },
        .fill = [](inv::Db &db, const QString &session, const ReportRequest &r) {
            // The fill gets the location but neither the sorting nor the checklist tick, so one
            // fill serves all three templates.
            modInventory::worktables::priceList(db, session, r.locationId);
        },
        .values = [](const ReportRequest &r, inv::Db &) { return QVariantList{r.locationName}; },
        .viewerCaption = PriceListCaption,
        .closesBeforeViewer = true,
    };
}

ReportVariant proofListVariant()
{
    return {
        .name = QStringLiteral("proposals"),
        .caption = QStringLiteral("Print ProofList - Selling Price Increase "),
        .report = QStringLiteral("rptPriceIncreaseProofList.rpt"),
        .values = [](const ReportRequest &r, inv::Db &) {
            // The values go by position: location, patient type, start, end, location name. Only
            // the first option is asked about, so whatever is not In-Patient goes out as "O".
            return QVariantList{r.locationId,
                                r.ticked(QStringLiteral("optInPatient_0")) ? QStringLiteral("I") : QStringLiteral("O"),
                                mdy(r.date(ProofStart)), mdy(r.date(ProofEnd)), r.locationName};
        },
        .groupTree = false,
        .viewerCaption = ProofListCaption,
    };
}

ReportVariant proofListFromMasterVariant()
{
    return {
        .name = QStringLiteral("fromMaster"),
        .caption = QStringLiteral("Print Price Increase Prooflist From Master"),
        .report = QStringLiteral("rptPrintPriceIncreaseProoflist_FromMaster.rpt"),
        // The address comes before the name here.
        .values = [](const ReportRequest &r, inv::Db &) {
            // No location is among the values, which is why the dialog can do without its location
            // box.
            return QVariantList{r.text(QStringLiteral("txtItemCode")).trimmed(), mdy(r.date(MasterStart)),
                                mdy(r.date(MasterEnd)), r.hospitalAddress, r.hospitalName};
        },
        .viewerCaption = ProofListCaption,
        .closesBeforeViewer = true,
    };
}

namespace {
// The specs stand below the captions and picker names because constants of one source file are
// initialised from top to bottom; placed above them, they would copy strings not yet built.
const DialogSpec PriceListSpec{
    .caption = PriceListCaption,
    .variants = {priceListVariant()},
};
const DialogSpec ProofListSpec{
    .caption = QStringLiteral("Print ProofList - Selling Price Increase "),
    .pickers = {{ProofStart, QStringLiteral("Report Period:   From"), QStringLiteral("Label1"), Picker::Day},
                {ProofEnd, QStringLiteral("To"), QStringLiteral("Label2"), Picker::Day}},
    .variants = {proofListVariant()},
    .userLocationsOnly = true,
};
const DialogSpec ProofListFromMasterSpec{
    .caption = QStringLiteral("Print Price Increase Prooflist From Master"),
    .pickers = {{MasterStart, QStringLiteral("Date:"), QStringLiteral("Label2"), Picker::Day},
                {MasterEnd, QStringLiteral("to"), QStringLiteral("Label3"), Picker::Day}},
    .variants = {proofListFromMasterVariant()},
};
}  // namespace

}  // namespace reports

frmPriceList::frmPriceList() : ReportDialog(reports::PriceListSpec)
{
    fraSorting = new QGroupBox(QStringLiteral("Sorting"), this);
    // Both options have the group box as parent, and Qt lets radio buttons of one parent exclude
    // each other.
    optSorting_0 = new QRadioButton(QStringLiteral("Classification"), fraSorting);
    optSorting_1 = new QRadioButton(QStringLiteral("Product Name"), fraSorting);
    optSorting_0->setChecked(true);
    auto *inside = new QVBoxLayout(fraSorting);
    inside->addWidget(optSorting_0);
    inside->addWidget(optSorting_1);
    chkPrint = new QCheckBox(QStringLiteral("Price Checklist"), this);
    inv::nameControls({{fraSorting, "fraSorting"}, {optSorting_0, "optSorting_0"}, {optSorting_1, "optSorting_1"},
                       {chkPrint, "chkPrint"}});
    body()->addWidget(fraSorting, nextRow(), 0, 1, 3);
    body()->addWidget(chkPrint, nextRow(), 0, 1, 3);
    // The options keep their choice while greyed.
    connect(chkPrint, &QCheckBox::toggled, this, [this](bool checklist) {
        optSorting_0->setEnabled(!checklist);
        optSorting_1->setEnabled(!checklist);
    });
}

frmProofList::frmProofList() : ReportDialog(reports::ProofListSpec)
{
    optInPatient_0 = new QRadioButton(QStringLiteral("In-Patient"), this);
    optInPatient_1 = new QRadioButton(QStringLiteral("Out-Patient"), this);
    optInPatient_0->setChecked(true);
    inv::nameControls({{optInPatient_0, "optInPatient_0"}, {optInPatient_1, "optInPatient_1"}});
    // The row is taken once and kept so that both options share a line; frmPriceList calls
    // nextRow() again for each new line.
    const int row = nextRow();
    body()->addWidget(optInPatient_0, row, 1);
    body()->addWidget(optInPatient_1, row, 2);
}

frmPriceIncreaseProoflistFromMaster::frmPriceIncreaseProoflistFromMaster()
    : ReportDialog(reports::ProofListFromMasterSpec)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    cboLocation->hide();
    if (auto *label = findChild<QLabel *>(QStringLiteral("lblLocation")))
        label->hide();
    cmdOK->setText(QStringLiteral("&Print"));
    // The item on top, in the hidden location's row. No exemption: Cancel is
    // a plain button that the item check runs before.
    const reports::CodeSearchRow row = reports::addCodeSearchRow(
        this, body(), 0,
        {QStringLiteral("Item ID:"), QStringLiteral("Label1"), QStringLiteral("txtItemCode"), QStringLiteral("txtItemName")},
        nullptr, [this] { return SearchItem(); });
    txtItemCode = row.code;
    cmdSearch = row.search;
    txtItemName = row.name;
    txtItemCode->installEventFilter(this);
}

bool frmPriceIncreaseProoflistFromMaster::SearchItem()
{
    return reports::searchCode(txtItemCode, txtItemName, [this]() -> std::optional<reports::Found> {
        clsItemMaster item;
        item.ActiveConnection = &modInventory::Conn();
        // Without a product the lambda returns nullopt. Otherwise the code and name both come from
        // the product found, not from the typed text.
        if (!picks::product(item, txtItemCode->text()))
            return std::nullopt;
        return reports::Found{item.ItemID, item.ItemName};
    });
}

void frmPriceIncreaseProoflistFromMaster::startClean() { txtItemCode->setFocus(); }

void frmPriceIncreaseProoflistFromMaster::showEvent(QShowEvent *event)
{
    // The base class must run first: its fixed size would otherwise replace the limits set below.
    ReportDialog::showEvent(event);
    // The frame fixes its dialogs' size; this one is sizable.
    setMinimumSize(sizeHint());
    // QWIDGETSIZE_MAX is Qt's value for no upper limit.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    txtItemCode->setFocus();
}

void frmPriceIncreaseProoflistFromMaster::keyPressEvent(QKeyEvent *event)
{
    // Returning before the base class keeps QDialog from turning Escape into a reject. The event
    // stays accepted, so it does not travel on to a parent either.
    if (event->key() == Qt::Key_Escape)
        return;
    ReportDialog::keyPressEvent(event);
}

bool frmPriceIncreaseProoflistFromMaster::eventFilter(QObject *watched, QEvent *event)
{
    // The selection waits for the next turn of the event loop, because a mouse click that gives
    // the focus goes on to place the cursor and would clear it. With the box as context, the call
    // is dropped if the box is destroyed first.
    if (watched == txtItemCode && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtItemCode, [this] { txtItemCode->selectAll(); });
    return ReportDialog::eventFilter(watched, event);
}

INV_REGISTER_FORM(frmPriceList);
INV_REGISTER_FORM(frmProofList);
INV_REGISTER_FORM(frmPriceIncreaseProoflistFromMaster);
