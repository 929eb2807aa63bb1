// The per-location product screen: the code-table design over the rows of
// tbInvent of one location, chosen in a box above the list. The edit tab
// shows the item's master data beside its row at the location and takes
// the mark-ups, prices, stock figures, floor and ceiling; prices are
// computed from a mark-up when its box is left or the VAT box is clicked.
// A save writes the row, marks the item for the price procedures and logs
// the change, in one transaction.

#include "app/combos.h"
#include "app/documentchecks.h"
#include "app/formulas.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "codetables/codetableeditor.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "products/clsItem.h"
#include "products/clsItemMaster.h"
#include "products/productdept.h"
#include "products/productpicks.h"
#include "suppliers_locations/clsSupplier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

using codetables::CodeRecord;
using codetables::CodeTable;
using codetables::CodeTableEditor;
using inv::twips;

// One row of tbInvent is one item at one location, so ItemID alone does not pick a row. The
// code-table base knows a single key column; the location travels beside it in InventRow's
// entry.LocationID and in the screen's locationKey.
const CodeTable InventTable{"clsItem", "tbInvent", "ItemID", "ItemID", "ItemStatus", CodeTable::Text, 5};

using products::BelowStockLevel;
using products::InactiveInMaster;

// The edit tab's values as the save writes them, and the row shown.
class InventRow : public CodeRecord {
public:
    // A record holds two separate copies: `item` is what was read from the database for showing,
    // `entry` is what a save will write. Loading fills the first and takeFields the second, so a
    // value missing from takeFields does not reach the save merely because it was loaded.
    InventRow() : CodeRecord(InventTable) {}

    // LocationID in here is set by newRecord before anything else touches the record, because
    // loadListCode reads it to find the row.
    products::InventEntry entry;
    QString ItemName, ItemDesc;  // the user log's

    // Mutable because showFields receives a const record, while reading the linked master,
    // supplier and unit through showRow needs a clsItem that can change.
    mutable clsItem item;  // the row shown; its master and linked records are read on first use

    // Finds the item's row at entry.LocationID. A load that fails and one that leaves a blank
    // ItemID both count as not found. checkCode uses the same answer to tell whether a typed code
    // already has a row here.
    bool loadListCode(const QString &code) override
    {
        item.ActiveConnection = ActiveConnection;
        if (!item.LoadItem(code, entry.LocationID) || item.ItemID.isEmpty())
            return false;
        // The base works with the letters A and I, the table with a number: 1 becomes "I" and
        // every other value "A". Update turns them back, so a status of 2 would be shown as active
        // and saved as 0.
        Status = item.ItemStatus == 1 ? QStringLiteral("I") : QStringLiteral("A");
        return true;
    }
    // Reads from the loaded item while setCodeText writes to the entry, so setting a code does not
    // change what this returns.
    QString codeText() const override { return item.ItemID; }
    void setCodeText(const QString &code) override { entry.ItemID = code; }
    bool isNewCode(const QString &code) const override { return code.trimmed().isEmpty(); }

    // Writes the row (inserted or updated, whichever the database needs),
    // marks it for the price procedures and logs the price change, in one
    // transaction; then the user log.
    bool Update() override
    {
        // The reverse of the mapping in loadListCode: "I" is stored as 1, all else as 0.
        entry.Status = Status == QLatin1String("I") ? 1 : 0;
        entry.UserID = modInventory::CurrentUser->EmployeeCode.trimmed();
        // The two site switches go along with the entry, so the save knows whether this site keeps
        // company prices and cabinets. The user log line below is written after this call has
        // returned, outside its transaction.
        products::saveInventEntry(db(), entry, site().keepsCompanyPrice, site().keepsCabinets);
        modInventory::SaveUserLog(QStringLiteral("Save Add/Edit Inventory Location, Item:") + ItemName + QLatin1Char('-')
                                  + ItemDesc);
        return true;
    }
};

// The record factory named here must make InventRow objects: newRecord, showFields and takeFields
// cast the base record to that type without a check. The order of sortCaptions matters as well,
// since listQuery turns the chosen position straight into a products::DeptSort.
const codetables::EditorSpec ProductDeptSpec{
    .caption = "Update Product Table ( Location )",
    .table = &InventTable,
    .record = codetables::recordOf<InventRow>,
    .size = {15300, 9600},
    .place = {15, 15},
    .statusRow = 9,
    .listButtonsWithoutRows = true,
    .print = codetables::PrintButton::Prints,
    .report = "Reports\\rptInventMasterByLocation.rpt",
    .newCaption = "&Add",
    .sortCaptions = {"Code", "Description", "Supplier", "Class"},
    .hasDescription = false,
};

// The object name is set so a box can be found by it. A maxLength of 0 leaves Qt's own default
// limit in place, which suits boxes that only show text from other tables.
QLineEdit *lineBox(const QString &name, QWidget *parent, int maxLength = 0, int widthTwips = 1800)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    box->setFixedWidth(twips(widthTwips));
    return box;
}

// A box that only displays: read-only and passed over by Tab.
void lock(QLineEdit *box, bool locked = true)
{
    // Click focus rather than none, so the text can still be selected and copied with the mouse.
    // Unlocking restores strong focus, which brings the box back into the Tab order.
    box->setReadOnly(locked);
    box->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
}

QLabel *caption(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

// Two members tie the tabs together: locationKey, the accepted location's id, goes into the list
// query, each new record and the price look-ups, and LocationChosen decides whether rows may be
// edited. Field checks run as the user leaves a box; code that fills boxes itself suspends them
// first. A stored row is recognised by its code box being read-only, which showRow sets and
// checkCode and editFocus test.
class frmBuildProductDept : public CodeTableEditor {
public:
    // The order matters: the boxes must exist before addChecks attaches checks to them, and
    // `checks` must exist before either. Cancel and the tab bar are exempt, so a half-typed value
    // need not be put right just to leave the row.
    frmBuildProductDept() : CodeTableEditor(ProductDeptSpec)
    {
        fraSorting->setFixedWidth(twips(1800));  // room for "Description"
        buildListTop();
        buildEditFields();
        checks = new inv::FieldChecks(this);
        checks->exempt(cmdCancel);
        checks->exempt(tabBuildFile->tabBar());
        addChecks();
        connect(this, &inv::Form::unloaded, this, [] { modInventory::SaveUserLog(QStringLiteral("Close Master Location Entry")); });
    }

    // Whether the item is a convenience-store item at the location.
    bool isConvenience(const QString &itemId, const QString &locationId) const
    {
        // Asked of the table directly, apart from the loaded clsItem; showRow calls it for
        // location "20".
        const inv::Row r = modInventory::Conn().queryRow(
            QStringLiteral("SELECT isConvenience FROM tbInvent WHERE ItemID = ? AND LocationID = ?"), {itemId, locationId});
        // A missing row, a NULL flag and 0 all answer no. The column count tells whether a row
        // came back at all, so it is tested before the column is read.
        return r.columnCount() > 0 && !r.isNull(QStringLiteral("isConvenience")) && r.integer(QStringLiteral("isConvenience")) != 0;
    }

    // The active cabinets as entries "name, 50 blanks, id".
    void LoadCabinet()
    {
        // The id rides at the end of the visible text, pushed out of sight by the blanks: cabinet
        // 7 named "Shelf A" becomes "Shelf A", 50 blanks, "7". takeFields gets the id back with
        // HiddenKey::keyOf, so the layout of the entry must stay as that expects.
        inv::setTag(cboCabinet, QString());
        // COALESCE keeps a cabinet without a name in the list; joining a NULL name would make the
        // whole entry NULL and lose the id. The second sort column gives cabinets of the same name
        // a fixed order.
        const inv::Rows rows = modInventory::Conn().query(
            QStringLiteral("SELECT COALESCE(CabinetName, '') || ? || CAST(CabinetID AS varchar(10)) AS CabinetName "
                           "FROM tbInvCabinet WHERE Status = 'A' ORDER BY CabinetName, CabinetID"),
            {QString(50, QLatin1Char(' '))});
        if (!rows.isEmpty())
            inv::bindCombo(cboCabinet, rows, QStringLiteral("CabinetName"));
    }

protected:
    // Settles what depends on the site and the user's rights first, then fills the location box
    // silently, runs the base's Load, and last chooses the location, which makes the first list.
    void Load() override
    {
        modInventory::SaveUserLog(QStringLiteral("Open Master Location Entry"));
        for (QWidget *w : {static_cast<QWidget *>(frmCompanyPrice), static_cast<QWidget *>(txtLC),
                           static_cast<QWidget *>(lblCoListCost)})
            w->setVisible(site().keepsCompanyPrice);
        const inv::UserRights &r = modInventory::Rights;
        // Each of the four price boxes has its own right. Disabling a box stops typing only;
        // takeFields still reads it, so the stored value is written back. A mark-up the user may
        // change still recomputes the selling price of its side even when that price box is
        // disabled.
        txtMarkupIn->setEnabled(r.isLocationIPM);
        txtMarkupOut->setEnabled(r.isLocationOPM);
        txtSellingPriceIn->setEnabled(r.isLocationIPP);
        txtSellingPriceOut->setEnabled(r.isLocationOPP);
        // Unticked as well as hidden, because checkMarkup and takeFields read the box's state
        // whether or not it can be seen.
        if (!site().offersVatOnLocationPrices) {
            chkVAT->setChecked(false);
            chkVAT->hide();
        }
        chkVAT->setText(QStringLiteral("ADD ") + inv::CStr(modInventory::HospitalVAT) + QStringLiteral("% VAT"));
        const bool cabinets = site().keepsCabinets;
        Label5->setVisible(cabinets);
        cboCabinet->setVisible(cabinets);
        // Emptied before the choice below, so a site without cabinets is left with no entries and
        // a reload does not start from old ones.
        cboCabinet->clear();
        if (cabinets)
            LoadCabinet();
        {
            // The location is chosen once the list's base state is set; the
            // preselection lists its rows.
            const QSignalBlocker quiet(cboLocation);
            if (site().productLocationsListStockLocations)
                modInventory::LoadLocation(cboLocation, true, true, true);
            else
                modInventory::LoadLocation(cboLocation, false, true, false, false, true);
        }
        // No location counts as accepted while the base loads, so mayEdit answers no until
        // chooseLocation below has run.
        LocationChosen = false;
        locationKey.clear();
        CodeTableEditor::Load();
        // The signal blocker above swallowed the change signal of the preselected location, so the
        // choice is made by hand here. Without this call the screen would open with no list and no
        // key until the user touched the box.
        chooseLocation(cboLocation->currentText());
    }

    // Without an accepted location a new row would have no LocationID, so editing waits for one.
    bool mayEdit() const override { return LocationChosen; }
    bool mayUpdate() const override { return modInventory::Rights.isUpdateLocationTable; }
    // A stored row's code is locked, so typing starts at the first mark-up; a new row starts at
    // its code.
    QWidget *editFocus() const override { return txtCode->isReadOnly() ? txtMarkupIn : txtCode; }
    // The id first, then the location's text; the report receives them in this order.
    QVariantList reportValues() const override { return {locationKey, cboLocation->currentText()}; }
    QString reportCaption() const override { return QStringLiteral("Inventory Masterfile -") + cboLocation->currentText(); }

    // The one place a record gets its location. checkCode relies on it too: it makes a record here
    // and at once asks it for the typed item's row at this location.
    std::unique_ptr<CodeRecord> newRecord() const override
    {
        std::unique_ptr<CodeRecord> record = CodeTableEditor::newRecord();
        static_cast<InventRow &>(*record).entry.LocationID = locationKey;
        return record;
    }

    // The unnamed last argument, the by-code choice, plays no part: the sort choice and the two
    // search texts settle the query. Before a location is accepted locationKey is empty and goes
    // into the query as it is.
    ListQuery listQuery(const QString &prefix, bool inactive, bool) const override
    {
        auto [sql, args] = products::deptListQuery(db(), locationKey, products::DeptSort(sortChoice()), prefix,
                                                   SearchText, inactive);
        return {sql, args};
    }

    // Titles, widths and formats are all matched to the query's columns by position. A column
    // added to or moved in deptListQuery has to be followed in all three places here.
    void listShown() override
    {
        grdListing->setFormatString(QStringLiteral("<Code |<Product Name |<Description |<Supplier |>In-Patient Markup "
                                                   "|>Out-Patient Markup |<Status |>Packing |>List Cost |<Classification"
                                                   "|<Active Master |>Stock Level |>On Hand |<Last Order Date"));
        // Columns 11 and 12, Stock Level and On Hand, get width 0: they stay in the grid with
        // their values but are not seen.
        const int widths[] = {1000, 3000, 2000, 3000, 2000, 2000, 2000, 2000, 2000, 2000, 2000, 0, 0, 1500};
        for (int col = 0; col < int(std::size(widths)) && col < grdListing->cols(); ++col)
            grdListing->setColWidth(col, widths[col]);
        // The markups, the packing, the list cost and the order date each in
        // one format.
        const std::pair<int, inv::CellFormat> formats[] = {
            {4, inv::CellFormat::number(2)}, {5, inv::CellFormat::number(2)}, {7, inv::CellFormat::number(0)},
            {8, inv::CellFormat::number(4, true)}, {13, inv::CellFormat::date()}};
        // The bound covers a grid with fewer columns than the table of formats expects, so a
        // narrower result is not addressed past its end.
        for (const auto &[col, format] : formats)
            if (col < grdListing->cols())
                grdListing->setColumnFormat(col, format);
        if (!HasRows)
            return;
        // Coloured as the rows are shown, so a long list is not read whole first.
        grdListing->setColorRule(products::deptRowColour);
    }

    // Puts the boxes at the start values of a new row. The check boxes are set by setChecked,
    // which emits toggled but not clicked: the Floor and Ceiling boxes are disabled along with
    // their ticks, while the VAT box does not set off a price computation.
    void clearFields() override
    {
        for (QLineEdit *box : {txtProductName, txtProductDesc, txtSupplierName, txtManufacturer, txtUOMDesc,
                               txtProductClass, txtFloor, txtCeiling, txtItemID, txtItemName})
            box->clear();
        // Also forgets a retired cabinet kept from the row shown before, which would otherwise be
        // saved into the new one.
        showCabinet(QString());
        txtPacking->setText(QStringLiteral("1"));
        // The exact text "0" in the two mark-up boxes has a meaning: checkCode takes it as not
        // typed yet and puts the product master's mark-up there.
        for (QLineEdit *box : {txtMarkupIn, txtMarkupOut, txtListCost, txtAverageCost, txtAverageConsumption,
                               txtMinimumStockLevel, txtLC})
            box->setText(QStringLiteral("0"));
        for (QLineEdit *box : {txtSellingPriceIn, txtSellingPriceOut, txtCoPrice})
            box->setText(QStringLiteral("0.00"));
        chkFloor->setChecked(false);
        chkCeiling->setChecked(false);
        chkVAT->setChecked(false);
    }

    // The base calls this with a record for a stored row and with null for a new one. The checks
    // are suspended for the whole fill, so that clearing or setting a box is not taken for the
    // user's entry and answered with a message.
    void showFields(const CodeRecord *record) override
    {
        inv::FieldChecks::Suspend filling(*checks);
        // The convenience flag is offered at location "20" and nowhere else. The box is set
        // visible or hidden before either branch, so new and stored rows follow the same rule.
        chkConvenience->setVisible(locationKey == QLatin1String("20"));
        if (!record) {
            txtCode->clear();
            // showRow may have locked the code for the row before; a new row needs it open again.
            lock(txtCode, false);
            clearFields();
            return;
        }
        showRow(static_cast<const InventRow &>(*record).item);
    }

    // The last gate before a save. Leaving the Floor or Ceiling box only warns, so letters can
    // still be there now and are refused here.
    bool checkFields() override
    {
        if (!numberOrEmpty(txtFloor, FloorNotNumber) || !numberOrEmpty(txtCeiling, CeilingNotNumber))
            return false;
        // Compared only when both limits are ticked. Floor 10 with ceiling 10 is refused, 10 with
        // 12 passes. Empty boxes count as 0, so two ticked but empty limits are refused as equal.
        if (chkFloor->isChecked() && chkCeiling->isChecked() && inv::Val(txtFloor->text()) >= inv::Val(txtCeiling->text())) {
            inv::MsgBox(QStringLiteral("Ceiling value must not be less than or equal to Floor."), QMessageBox::Ok,
                        QMessageBox::Information, QStringLiteral("MESSAGE"));
            return false;
        }
        return true;
    }

    // Moves the boxes into the entry. Val turns text into a number without complaint and gives 0
    // for an empty box, so what must be refused has to be caught earlier, by the field checks or
    // checkFields. LocationID is not set here; the record brought it from newRecord.
    void takeFields(CodeRecord &record) override
    {
        auto &row = static_cast<InventRow &>(record);
        products::InventEntry &r = row.entry;
        row.ItemName = txtProductName->text();
        row.ItemDesc = txtProductDesc->text();
        r.ItemID = txtCode->text();  // as the box holds it
        // List cost, packing and average cost are shown from the product master and cannot be
        // typed here, yet they go along with the entry.
        r.ListCost = inv::Val(txtListCost->text());
        r.Packing = inv::Val(txtPacking->text());
        r.AverageCost = inv::Val(txtAverageCost->text());
        r.MarkupIn = inv::Val(txtMarkupIn->text());
        r.MarkupOut = inv::Val(txtMarkupOut->text());
        r.PriceIn = inv::Val(txtSellingPriceIn->text());
        r.PriceOut = inv::Val(txtSellingPriceOut->text());
        r.MinStockLevel = inv::Val(txtMinimumStockLevel->text());
        r.AveConsumption = inv::Val(txtAverageConsumption->text());
        r.GLCode = txtGLCode->text();
        r.IsFloor = chkFloor->isChecked();
        r.IsCeiling = chkCeiling->isChecked();
        r.Floor = inv::Val(txtFloor->text());
        r.Ceiling = inv::Val(txtCeiling->text());
        r.IsADSStock = chkADSStock->isChecked();
        // The hidden box holds the transfer code, resolved by showTransferCode where that was
        // possible and as stored where it was not.
        r.TransCode = txtItemID->text();
        r.IsConvenience = chkConvenience->isChecked();
        r.WithVAT = chkVAT->isChecked();
        r.CompanyListCost = inv::Val(txtLC->text());
        // A cabinet the list no longer offers stays until another is chosen.
        r.CabinetID = inv::HiddenKey::keyOf(cboCabinet->currentIndex() >= 0 ? cboCabinet->currentText() : unlistedCabinet);
    }

private:
    // Shared by the warning on leaving a box and the refusal on saving, so both use the same
    // words.
    static inline const QString FloorNotNumber = QStringLiteral("Floor entry is not a valid number.");
    static inline const QString CeilingNotNumber = QStringLiteral("Ceiling entry is not a valid number.");

    // The box and the colour legend go on the list tab the base has built; the search box's parent
    // is that page, and listTopLine and listFootLine are its upper and lower rows.
    void buildListTop()
    {
        auto *page = txtSearch->parentWidget();
        cboLocation = new QComboBox(page);
        cboLocation->setObjectName(QStringLiteral("cboLocation"));
        cboLocation->setEditable(true);
        cboLocation->setInsertPolicy(QComboBox::NoInsert);
        cboLocation->setMinimumWidth(twips(4000));
        listTopLine->addWidget(caption(QStringLiteral("Location"), QStringLiteral("lblLocation"), page));
        listTopLine->addWidget(cboLocation);
        listTopLine->addStretch(1);
        // The box is editable, so this fires at each change of its text, not just when an entry is
        // picked. While a location is being typed the partial text is judged too, and the key
        // stays empty until the text is accepted.
        connect(cboLocation, &QComboBox::currentTextChanged, this, &frmBuildProductDept::chooseLocation);

        // The legend takes its colours from the named constants of the products code, so changing
        // a colour there changes its swatch here.
        auto swatch = [&](const QColor &colour, const QString &text, const QString &name) {
            auto *box = new QLabel(page);
            box->setObjectName(name);
            box->setFixedSize(twips(300), twips(200));
            box->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(colour.name()));
            listFootLine->addWidget(box);
            listFootLine->addWidget(new QLabel(text, page));
            listFootLine->addSpacing(twips(300));
        };
        swatch(BelowStockLevel, QStringLiteral("Below Stock Level"), QStringLiteral("shpBelowStockLevel"));
        swatch(InactiveInMaster, QStringLiteral("Inactive in Master File"), QStringLiteral("shpInactiveInMaster"));
        listFootLine->addStretch(1);
    }

    // The grid has two pairs of label and box: columns 0 and 1 for the master data, 2 and 3 for
    // the location's own figures. On the left, row 9 is skipped because the spec places the status
    // there; the cabinet follows in row 10.
    void buildEditFields()
    {
        QGridLayout *f = editFields();
        lock(txtCode, false);
        txtCode->setMaxLength(20);
        auto left = [&](int row, const QString &text, const QString &label, QWidget *w) {
            f->addWidget(caption(text, label, fraEdit), row, 0);
            f->addWidget(w, row, 1, Qt::AlignLeft);
        };
        auto right = [&](int row, const QString &text, const QString &label, QWidget *w) {
            f->addWidget(caption(text, label, fraEdit), row, 2);
            f->addWidget(w, row, 3, Qt::AlignLeft);
        };
        txtProductName = lineBox(QStringLiteral("txtProductName"), fraEdit, 30, 3600);
        txtProductDesc = lineBox(QStringLiteral("txtProductDesc"), fraEdit, 15, 2400);
        txtSupplierName = lineBox(QStringLiteral("txtSupplierName"), fraEdit, 0, 3600);
        txtManufacturer = lineBox(QStringLiteral("txtManufacturer"), fraEdit, 0, 3600);
        txtListCost = lineBox(QStringLiteral("txtListCost"), fraEdit, 11);
        txtUOMDesc = lineBox(QStringLiteral("txtUOMDesc"), fraEdit, 0, 2400);
        txtPacking = lineBox(QStringLiteral("txtPacking"), fraEdit, 6, 1200);
        txtProductClass = lineBox(QStringLiteral("txtProductClass"), fraEdit, 0, 3600);
        // These come from the product master and are the same at every location, so this screen
        // shows them without letting them be typed.
        for (QLineEdit *box : {txtProductName, txtProductDesc, txtSupplierName, txtManufacturer, txtListCost, txtUOMDesc,
                               txtPacking, txtProductClass})
            lock(box);
        left(1, QStringLiteral("Name"), QStringLiteral("Label3_1"), txtProductName);
        left(2, QStringLiteral("Description"), QStringLiteral("Label3_2"), txtProductDesc);
        left(3, QStringLiteral("Supplier"), QStringLiteral("Label3_3"), txtSupplierName);
        left(4, QStringLiteral("Manufacturer"), QStringLiteral("Label3_4"), txtManufacturer);
        left(5, QStringLiteral("List Cost"), QStringLiteral("Label3_5"), txtListCost);
        left(6, QStringLiteral("UOM"), QStringLiteral("Label3_6"), txtUOMDesc);
        left(7, QStringLiteral("Packing"), QStringLiteral("Label3_7"), txtPacking);
        left(8, QStringLiteral("Product Class"), QStringLiteral("Label3_8"), txtProductClass);

        cboCabinet = new QComboBox(fraEdit);
        cboCabinet->setObjectName(QStringLiteral("cboCabinet"));
        cboCabinet->setMinimumWidth(twips(3600));
        // The label is kept in a member, unlike those made through left(), because Load hides it
        // together with its box at sites without cabinets.
        Label5 = caption(QStringLiteral("Cabinet Location"), QStringLiteral("Label5"), fraEdit);
        f->addWidget(Label5, 10, 0);
        f->addWidget(cboCabinet, 10, 1, Qt::AlignLeft);

        // The box is moved into a holder widget with its "%" sign, so the grid places both as one
        // cell. Mark-ups are percentages, typed as 25 and not 0.25.
        auto withUnit = [&](QLineEdit *box) {
            auto *w = new QWidget(fraEdit);
            auto *line = new QHBoxLayout(w);
            line->setContentsMargins(0, 0, 0, 0);
            box->setParent(w);
            line->addWidget(box);
            line->addWidget(new QLabel(QStringLiteral("%"), w));
            return w;
        };
        txtMarkupIn = lineBox(QStringLiteral("txtMarkupIn"), fraEdit, 15);
        txtMarkupOut = lineBox(QStringLiteral("txtMarkupOut"), fraEdit, 15);
        txtSellingPriceIn = lineBox(QStringLiteral("txtSellingPriceIn"), fraEdit, 12);
        txtSellingPriceOut = lineBox(QStringLiteral("txtSellingPriceOut"), fraEdit, 12);
        txtAverageCost = lineBox(QStringLiteral("txtAverageCost"), fraEdit);
        // Disabled for the user but still read: checkMarkup takes its cost from this text unless
        // prices are based on the list cost.
        txtAverageCost->setEnabled(false);
        txtAverageConsumption = lineBox(QStringLiteral("txtAverageConsumption"), fraEdit, 12);
        txtMinimumStockLevel = lineBox(QStringLiteral("txtMinimumStockLevel"), fraEdit, 12);
        txtGLCode = lineBox(QStringLiteral("txtGLCode"), fraEdit, 16);
        txtGLCode->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
        new inv::KeyRules(txtGLCode, inv::KeyRules::UpperCase);
        txtOnHand = lineBox(QStringLiteral("txtOnHand"), fraEdit);
        right(0, QStringLiteral("In-patient Markup"), QStringLiteral("Label4_0"), withUnit(txtMarkupIn));
        right(1, QStringLiteral("Out-patient Markup"), QStringLiteral("Label4_1"), withUnit(txtMarkupOut));
        right(2, QStringLiteral("In-patient Selling Price"), QStringLiteral("Label4_2"), txtSellingPriceIn);
        right(3, QStringLiteral("Out-patient Selling Price"), QStringLiteral("Label4_3"), txtSellingPriceOut);
        right(4, QStringLiteral("Average Cost"), QStringLiteral("Label4_4"), txtAverageCost);
        right(5, QStringLiteral("Average Consumption"), QStringLiteral("Label4_5"), txtAverageConsumption);
        right(6, QStringLiteral("Minimum Stock Level"), QStringLiteral("Label4_6"), txtMinimumStockLevel);
        right(7, QStringLiteral("G.L. Code"), QStringLiteral("Label4_7"), txtGLCode);
        right(8, QStringLiteral("Stock On Hand"), QStringLiteral("Label4_8"), txtOnHand);

        // Builds one ticked limit, Floor or Ceiling, and hands its three widgets back through the
        // reference arguments. The lambda copies the pointers, so frame and box must have been
        // assigned before the connect.
        auto amountFrame = [&](QCheckBox *&check, const QString &text, QGroupBox *&frame, QLineEdit *&box,
                               const QString &name) {
            auto *w = new QWidget(fraEdit);
            auto *line = new QHBoxLayout(w);
            line->setContentsMargins(0, 0, 0, 0);
            check = new QCheckBox(text, w);
            check->setObjectName(QStringLiteral("chk") + name);
            frame = new QGroupBox(w);
            frame->setObjectName(QStringLiteral("fra") + name);
            frame->setFlat(true);
            box = lineBox(QStringLiteral("txt") + name, frame, 12, 1500);
            (new QHBoxLayout(frame))->addWidget(box);
            frame->layout()->setContentsMargins(0, 0, 0, 0);
            // Starts disabled to match the unticked box. The toggled signal comes only with a
            // change, so a fresh box would not bring the two into line by itself.
            frame->setEnabled(false);
            box->setEnabled(false);
            check->setMinimumWidth(twips(1200));
            line->addWidget(check);
            line->addWidget(frame);
            line->addStretch(1);
            connect(check, &QCheckBox::toggled, this, [frame, box](bool on) {
                frame->setEnabled(on);
                box->setEnabled(on);
            });
            return w;
        };
        f->addWidget(amountFrame(chkFloor, QStringLiteral("Floor"), fraFloor, txtFloor, QStringLiteral("Floor")), 9, 2, 1, 2);
        f->addWidget(amountFrame(chkCeiling, QStringLiteral("Ceiling"), fraCeiling, txtCeiling, QStringLiteral("Ceiling")),
                     10, 2, 1, 2);
        // A ceiling does not outlast its floor: unticking Floor unticks Ceiling, which disables
        // the ceiling box through its own handler. It works one way only; ticking Ceiling does not
        // tick Floor. Code that sets both must therefore set Floor first, as showRow does.
        connect(chkFloor, &QCheckBox::toggled, this, [this](bool on) {
            if (!on)
                chkCeiling->setChecked(false);
        });

        auto *flags = new QWidget(fraEdit);
        auto *flagLine = new QHBoxLayout(flags);
        flagLine->setContentsMargins(0, 0, 0, 0);
        chkVAT = new QCheckBox(flags);
        chkVAT->setObjectName(QStringLiteral("chkVAT"));
        chkConvenience = new QCheckBox(QStringLiteral("Convenience Store Item"), flags);
        chkConvenience->setObjectName(QStringLiteral("chkConvenience"));
        // Hidden until showFields or showRow finds the location to be "20".
        chkConvenience->hide();
        flagLine->addWidget(chkVAT);
        flagLine->addWidget(chkConvenience);
        flagLine->addStretch(1);
        f->addWidget(flags, 11, 2, 1, 2);
        // Only the user's click recomputes the prices: a row shown keeps its stored ones.
        connect(chkVAT, &QCheckBox::clicked, this, [this] {
            // VAT enters the price of both sides, so both are computed again. Each call also
            // checks and rewrites its mark-up text first.
            checkMarkup(txtMarkupIn, true);
            checkMarkup(txtMarkupOut, false);
        });

        txtLC = lineBox(QStringLiteral("txtLC"), fraEdit, 12);
        lblCoListCost = caption(QStringLiteral("Co. List Cost"), QStringLiteral("lblCoListCost"), fraEdit);
        // The company price beside the company list cost it follows.
        auto *company = new QWidget(fraEdit);
        auto *companyLine = new QHBoxLayout(company);
        companyLine->setContentsMargins(0, 0, 0, 0);
        txtLC->setParent(company);
        companyLine->addWidget(txtLC, 0, Qt::AlignBottom);
        frmCompanyPrice = new QGroupBox(QStringLiteral("Company Price"), company);
        frmCompanyPrice->setObjectName(QStringLiteral("frmCompanyPrice"));
        // Disabling the group disables the price box inside it, so the company price can be read
        // but not typed; showRow and showCompanyPrice fill it.
        frmCompanyPrice->setEnabled(false);
        txtCoPrice = lineBox(QStringLiteral("txtCoPrice"), frmCompanyPrice, 0, 1500);
        (new QHBoxLayout(frmCompanyPrice))->addWidget(txtCoPrice);
        frmCompanyPrice->layout()->setContentsMargins(twips(90), twips(60), twips(90), twips(60));
        companyLine->addWidget(frmCompanyPrice);
        companyLine->addStretch(1);
        f->addWidget(lblCoListCost, 12, 2, Qt::AlignBottom);
        f->addWidget(company, 12, 3);

        // Carried for the save, never shown. The ADS balance is not: it moves
        // only with the stock movements.
        fraADS = new QGroupBox(fraEdit);
        fraADS->setObjectName(QStringLiteral("fraADS"));
        chkADSStock = new QCheckBox(QStringLiteral("ADS Stock"), fraADS);
        chkADSStock->setObjectName(QStringLiteral("chkADSStock"));
        fraADS->hide();
        // Despite their names these two hold the transfer code and the name of the item it leads
        // to, not the item being edited, whose code is in txtCode.
        txtItemID = lineBox(QStringLiteral("txtItemID"), fraEdit);
        txtItemName = lineBox(QStringLiteral("txtItemName"), fraEdit);
        txtItemID->hide();
        txtItemName->hide();
        connect(chkADSStock, &QCheckBox::toggled, fraADS, &QWidget::setEnabled);
        f->setColumnStretch(1, 1);
        f->setColumnStretch(3, 1);
    }

    // Each check answers whether the box may be left: false refuses the value. A check may also
    // rewrite its own box or fill others, as those for the code, the mark-ups and the company list
    // cost do.
    void addChecks()
    {
        checks->add(txtCode, [this] { return checkCode(); });
        checks->add(txtMarkupIn, [this] { return checkMarkup(txtMarkupIn, true); });
        checks->add(txtMarkupOut, [this] { return checkMarkup(txtMarkupOut, false); });
        // Adds the same kind of check to each plain number box; the pattern decides the decimals.
        // With "#######0.00000" an entry of 12.5 becomes "12.50000"; with "########0" an entry of
        // 7.6 becomes "8".
        auto number = [this](QLineEdit *box, const char *invalid, const char *pattern) {
            checks->add(box, [this, box, invalid, pattern] { return rewriteNumber(box, QLatin1String(invalid), QLatin1String(pattern)); });
        };
        number(txtSellingPriceIn, "Invalid In-patient selling price...", "#######0.00000");
        number(txtSellingPriceOut, "Invalid out-patient selling price...", "#######0.00000");
        number(txtAverageConsumption, "Invalid Average Consumption...", "########0");
        number(txtMinimumStockLevel, "Invalid Minimum Stock Level...", "########0");
        // The company price is looked up again only after the list cost has passed as a number; a
        // refused entry leaves the price as it was.
        checks->add(txtLC, [this] {
            if (!rewriteNumber(txtLC, QStringLiteral("Invalid list cost value..."), QStringLiteral("#######0.0000")))
                return false;
            showCompanyPrice();
            return true;
        });
        // The floor and the ceiling only warn, an empty box too (the save
        // stores it as 0 and refuses letters).
        for (auto [box, message] : {std::pair{txtFloor, FloorNotNumber}, std::pair{txtCeiling, CeilingNotNumber}})
            checks->add(box, [box, message] {
                if (!inv::IsNumeric(box->text()))
                    inv::MsgBox(message);
                return true;
            });
    }

    // A number box's check: refused when not a number; "0" for a value below
    // 0, else the number in `pattern`.
    static bool rewriteNumber(QLineEdit *box, const QString &invalid, const QString &pattern)
    {
        // Tested before Val, which would read letters as 0 and let them through unnoticed.
        if (!inv::IsNumeric(box->text())) {
            inv::MsgBox(invalid);
            return false;
        }
        const double value = inv::Val(box->text());
        // A negative entry is not refused but replaced: "-3" becomes "0", without decimals
        // whatever the pattern says.
        box->setText(value < 0 ? QStringLiteral("0") : inv::Format(value, pattern));
        return true;
    }

    // A floor or ceiling that is neither empty nor a number: its message,
    // and the focus goes to it.
    static bool numberOrEmpty(QLineEdit *box, const QString &message)
    {
        if (box->text().trimmed().isEmpty() || inv::IsNumeric(box->text()))
            return true;
        inv::MsgBox(message);
        // An unticked limit has its box disabled, and a disabled or hidden box cannot take the
        // focus; the message alone must do then.
        if (box->isEnabled() && box->isVisible())
            box->setFocus();
        return false;
    }

    // A mark-up box's check, then the price of its side from the mark-up.
    bool checkMarkup(QLineEdit *box, bool inPatient)
    {
        // Runs when a mark-up box is left and, for both sides, when VAT is clicked. The mark-up is
        // put into its format first and the price is then computed from that rewritten text. The
        // result replaces whatever the selling price box of that side holds, a price typed by hand
        // included.
        if (!rewriteNumber(box, inPatient ? QStringLiteral("Invalid In-patient Markup...") : QStringLiteral("Invalid Out-patient Markup..."),
                           QStringLiteral("#####0.00000")))
            return false;
        try {
            // Chooses the cost the mark-up is put on. At a location IsXantebPriceLocation accepts,
            // or when isListCost is set, it is the list cost. Elsewhere it is the average cost, or
            // the list cost while the average is 0: average 0 and list 12.5 give 12.5, average 11
            // and list 12.5 give 11.
            const bool listCostBase = modInventory::IsXantebPriceLocation(locationKey) || modInventory::isListCost;
            double cost = 0;
            if (listCostBase)
                cost = inv::IsNumeric(txtListCost->text()) ? inv::Val(txtListCost->text()) : 0;
            else
                cost = inv::Val(txtAverageCost->text()) != 0 ? inv::Val(txtAverageCost->text()) : inv::Val(txtListCost->text());
            // Text that is not a number gives a packing of 0. The value is passed on as a 16-bit
            // whole number, so a fraction in the box does not reach the computation.
            const qint16 packing = inv::IsNumeric(txtPacking->text()) ? inv::CInt(inv::Val(txtPacking->text())) : 0;
            const double price = modInventory::ComputeSellingPrice(cost, packing, inv::Val(box->text()), 0,
                                                                   chkVAT->isChecked(), locationKey);
            if (inPatient)
                txtSellingPriceIn->setText(inv::Format(price, QStringLiteral("##########0.00000")));
            else
                txtSellingPriceOut->setText(inv::Format(price, QStringLiteral("##########0.0000")));
        } catch (const inv::AppError &e) {
            // A failed computation is reported but the mark-up itself is still accepted: the
            // selling price keeps its former text and the user can leave the box.
            inv::MsgBox(e.description());
        }
        return true;
    }

    // The company price of the item at the location; empty for an item not there yet.
    void showCompanyPrice()
    {
        // Looked up by the code in the box and the chosen location. An error is shown as a message
        // and leaves the former price standing.
        try {
            const inv::Rows rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_SearchItem_In_Invent"),
                                                      {txtCode->text(), locationKey});
            txtCoPrice->setText(rows.isEmpty() ? QString() : inv::CStr(rows.first().number(QStringLiteral("Comp. Price"))));
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());
        }
    }

    // The location box's text: an accepted location is listed; another one
    // leaves the key empty and the list as it was.
    void chooseLocation(const QString &text)
    {
        // ValidateLocation hands back the location's id through its second argument; the stock
        // flag it also fills is not used here.
        QString id;
        bool stock = false;
        if (modInventory::ValidateLocation(text, id, stock, true, modInventory::LocationScope::AnyLocation)) {
            // Set before RefreshList, because listQuery reads the key to select the rows.
            locationKey = id;
            inv::setTag(cboLocation, id);
            RefreshList();
            LocationChosen = true;
        } else {
            // Clearing the key and the flag together stops editing, although the rows of the
            // former location may still be on view.
            locationKey.clear();
            inv::setTag(cboLocation, QString());
            LocationChosen = false;
        }
    }

    // Enter in the search box reads a scanned barcode as its product's code.
    QString searchTextOf(const QString &typed) override { return modInventory::BarcodeToItemID(typed); }

    // Shows a stored row of the location.
    void showRow(clsItem &item)
    {
        // Suspended here as well as in showFields, because checkCode calls this method directly
        // while a check is running.
        inv::FieldChecks::Suspend filling(*checks);
        clsItemMaster &m = item.ItemMaster();
        // The read-only code box marks the row as stored: checkCode then skips its look-up and
        // editFocus goes to the mark-up. It also keeps the user from turning the row into another
        // item's by changing the code.
        lock(txtCode);
        txtCode->setText(item.ItemID);
        txtProductName->setText(m.ItemName);
        txtProductDesc->setText(m.ItemDesc);
        txtSupplierName->setText(m.Supplier().SupplierName);
        txtListCost->setText(inv::CStr(m.ListCost));
        txtUOMDesc->setText(m.UnitOfMeasure().Description);
        txtPacking->setText(inv::CStr(m.Packing));
        txtProductClass->setText(m.ItemClass().Description);
        txtMarkupIn->setText(inv::CStr(item.MarkupIn));
        txtMarkupOut->setText(inv::CStr(item.MarkupOut));
        // The stored prices are shown as they are. They are not computed from the mark-ups, so a
        // price set by hand survives opening and saving the row as long as neither a mark-up check
        // nor a VAT click recomputes it.
        txtSellingPriceIn->setText(inv::CStr(item.SellingPriceIn));
        txtSellingPriceOut->setText(inv::CStr(item.SellingPriceOut));
        // Taken from the product master, like the list cost, and not from the location's row.
        txtAverageCost->setText(inv::CStr(m.AverageCost));
        txtAverageConsumption->setText(inv::CStr(item.AveConsumption));
        txtMinimumStockLevel->setText(inv::CStr(item.MinimumStockLevel));
        txtGLCode->setText(item.GLCode);
        txtOnHand->setText(inv::CStr(item.OnHand));
        txtLC->setText(inv::CStr(item.LocationListCost));
        txtCoPrice->setText(inv::CStr(item.CompanyPrice));
        // Button 0 is active and button 1 inactive, following the same rule as loadListCode: 1 is
        // inactive, everything else active.
        optStatus[item.ItemStatus == 1 ? 1 : 0]->setChecked(true);
        txtManufacturer->setText(m.Manufacturer().SupplierName);
        // Floor must come before Ceiling. Suppose the row before had a floor and this one has a
        // ceiling alone: unticking Floor after setting Ceiling would clear the ceiling again
        // through the handler in buildEditFields, and a save would lose it.
        chkFloor->setChecked(item.IsFloor);
        chkCeiling->setChecked(item.IsCeiling);
        txtFloor->setText(inv::CStr(item.Floor));
        txtCeiling->setText(inv::CStr(item.Ceiling));
        chkADSStock->setChecked(item.IsADSStock);
        chkVAT->setChecked(item.WithVAT);
        fraADS->setEnabled(item.IsADSStock);
        showTransferCode(item.TransCode);
        // Shown here again for the path through checkCode, which does not pass through showFields
        // with the stored row.
        if (locationKey == QLatin1String("20")) {
            chkConvenience->show();
            chkConvenience->setChecked(isConvenience(item.ItemID, locationKey));
        }
        if (site().keepsCabinets) {
            // The procedure answers with the cabinet's entry for this item and location;
            // showCabinet looks for that text among the box's entries. No row means no cabinet.
            const inv::Rows rows = inv::callProcedure(modInventory::Conn(), QStringLiteral("sp_Inv_LoadCabinetName"),
                                                      {item.ItemID, locationKey});
            showCabinet(rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("CabinetName")));
        }
    }

    // Shows a cabinet entry (none when empty). One the list lacks (a retired
    // cabinet) is shown greyed in the empty box and kept for the save.
    void showCabinet(const QString &entry)
    {
        const bool listed = inv::HiddenKey(cboCabinet).selectEntry(entry);
        unlistedCabinet = listed ? QString() : entry;
        // The placeholder first: emptying it would choose the first entry.
        cboCabinet->setPlaceholderText(unlistedCabinet);
        // With no entry selected takeFields falls back on unlistedCabinet, so this line decides
        // that the retired cabinet is what gets saved.
        if (!listed)
            cboCabinet->setCurrentIndex(-1);
    }

    // The hidden transfer code and its item's name.
    void showTransferCode(const QString &code)
    {
        // The stored text goes in first and is replaced once the code has been resolved to an
        // item. A code that leads nowhere thus stays in the box and is saved back unchanged.
        txtItemID->setText(code);
        txtItemName->clear();
        if (code.trimmed().isEmpty())
            return;
        try {
            clsItemMaster other;
            other.ActiveConnection = &modInventory::Conn();
            if (other.LoadItem(modInventory::BarcodeToItemID(code.trimmed())) && !other.ItemID.isEmpty()) {
                txtItemID->setText(other.ItemID);
                txtItemName->setText(other.ItemName + QLatin1Char('(') + other.ItemDesc + QLatin1Char(')'));
            }
        } catch (const inv::AppError &) {
            // a transfer code that cannot be resolved keeps its text
        }
    }

    // The typed code of a new row: the item's stored row at the location
    // (when the user takes it), else the item's master data.
    bool checkCode()
    {
        // Turns what was typed into an item: a barcode becomes its item code, picks::product
        // settles the product, and then the item's row at this location is looked for. A found row
        // is shown and offered for update; otherwise the master data fills the boxes of a new row.
        // False keeps the code refused.
        if (txtCode->isReadOnly())
            return true;  // a stored row's code: nothing to look up, the edits stay
        if (txtCode->text().trimmed().isEmpty()) {
            // An empty code passes, so the user can move on, but the name of a product looked up
            // before is taken away.
            txtProductName->clear();
            return true;
        }
        try {
            txtCode->setText(modInventory::BarcodeToItemID(txtCode->text().trimmed()));
            clsItemMaster master;
            master.ActiveConnection = ActiveConnection;
            if (!picks::product(master, txtCode->text()))
                return false;
            std::unique_ptr<CodeRecord> record = newRecord();
            if (record->loadListCode(master.ItemID)) {
                // Shown before the question is asked, so the user can see the row that would be
                // updated. From here on the screen holds a stored row.
                showRow(static_cast<InventRow &>(*record).item);
                if (inv::MsgBox(QStringLiteral("This item is already available in this location. Do you want to update this item ?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question)
                    == QMessageBox::Yes)
                    return true;
                // The answer was no, and showRow has locked the code; it is opened again so that
                // another item can be typed.
                lock(txtCode, false);
                return false;
            }
            // Suspended while the boxes are filled, as in showRow. The code is written again from
            // the master record, so the box holds the code as stored and not as typed.
            inv::FieldChecks::Suspend filling(*checks);
            txtCode->setText(master.ItemID);
            txtProductName->setText(master.ItemName);
            txtProductDesc->setText(master.ItemDesc);
            txtSupplierName->setText(master.Supplier().SupplierName);
            txtPacking->setText(inv::CStr(master.Packing));
            txtUOMDesc->setText(master.UnitOfMeasure().Description);
            txtListCost->setText(inv::CStr(master.ListCost));
            txtAverageCost->setText(inv::CStr(master.AverageCost));  // plain number text, as the price reads it
            txtProductClass->setText(master.ItemClass().Description);
            // The master's mark-up is taken only while the box still reads "0": a typed 15 stays,
            // and so does "0.00000", which is how a zero looks after the mark-up's own check. The
            // selling prices are not computed at this point; that happens when a mark-up box is
            // left or VAT is clicked.
            if (txtMarkupIn->text().trimmed() == QLatin1String("0"))
                txtMarkupIn->setText(inv::CStr(master.MarkupIn));
            if (txtMarkupOut->text().trimmed() == QLatin1String("0"))
                txtMarkupOut->setText(inv::CStr(master.MarkupOut));
            return true;
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());
            // An error in any of the look-ups refuses the code, so a new row is not carried on
            // with only part of its master data.
            return false;
        }
    }

    inv::FieldChecks *checks;
    // Empty while no location is accepted. It is set and cleared by chooseLocation, with Load
    // clearing it once before the first choice.
    QString locationKey;
    // Kept in step with locationKey by chooseLocation, but set after the list has been refreshed,
    // not before.
    bool LocationChosen = false;

    QComboBox *cboLocation;
    QLineEdit *txtProductName, *txtProductDesc, *txtSupplierName, *txtManufacturer, *txtListCost, *txtUOMDesc,
        *txtPacking, *txtProductClass;
    QLineEdit *txtMarkupIn, *txtMarkupOut, *txtSellingPriceIn, *txtSellingPriceOut, *txtAverageCost,
        *txtAverageConsumption, *txtMinimumStockLevel, *txtGLCode, *txtOnHand;
    QCheckBox *chkFloor, *chkCeiling, *chkVAT, *chkConvenience, *chkADSStock;
    QGroupBox *fraFloor, *fraCeiling, *fraADS, *frmCompanyPrice;
    QLineEdit *txtFloor, *txtCeiling, *txtItemID, *txtItemName, *txtLC, *txtCoPrice;
    QLabel *Label5, *lblCoListCost;
    QComboBox *cboCabinet;
    QString unlistedCabinet;  // the shown row's cabinet entry when the list lacks it
};

INV_REGISTER_FORM(frmBuildProductDept);
