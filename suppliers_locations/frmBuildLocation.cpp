// The location editor "Build File (Location/Department)": a code-table editor
// whose edit tab holds a location's flags, mark-up, prefixes, type and
// business type, division (picked from "Division List") and, at site KRTA,
// its inventory days.
//
// "New" clears every field. A save writes the location and its two types in
// one transaction, so a new location gets its types on its own row, and a
// failure writes nothing. Outside site ZEKTI the editor does not show a
// location's division: leaving the division box empty keeps the stored one.

#include "suppliers_locations/clsLocation.h"
#include "suppliers_locations/frmDivision.h"

#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "codetables/codetableeditor.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

using inv::AppError;
using inv::twips;

namespace locations {
namespace {

// In C++20 designated initializers must follow the order in which EditorSpec declares its members,
// so a new entry goes in at its declared place and not simply at the end. Members that are not
// named keep their defaults.
const codetables::EditorSpec LocationSpec{
    .caption = "Build File (Location/Department)",
    .table = &Table,
    .record = codetables::recordOf<clsLocation>,
    .size = {11400, 8280},
    .place = {100, 100},
    .descriptionLength = 50,
    .print = codetables::PrintButton::Prints,
    .report = "Reports\\rptLocationTable.rpt",
    .reportCaption = "Location Table",
    .descriptionHeading = "Location/Department",
};

// A number box read as a number; a text that is none fails as a conversion does.
double number(const QLineEdit *box)
{
    // The check comes before the conversion so that bad text stops the save with error 13 instead
    // of being stored as some number. Only takeFields calls this, for the three day boxes.
    if (!inv::IsNumeric(box->text()))
        throw AppError(13, QStringLiteral("frmBuildLocation"), QStringLiteral("Type mismatch"));
    // Thousands commas are taken out first: "1,200" becomes "1200" and reads as 1200.
    return inv::Val(QString(box->text()).remove(QLatin1Char(',')));
}

QLabel *label(const QString &caption, const QString &name, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// Builds a named edit box with its width given in twips. A maxLength of 0 or less sets no limit
// and leaves Qt's default, which is what the day boxes use.
QLineEdit *box(const QString &name, int width, int maxLength, QWidget *parent)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(name);
    b->setFixedWidth(twips(width));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    return b;
}

// A row of controls in the edit tab's second column.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> controls)
{
    auto *holder = new QWidget(parent);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // Adding a control to the layout also makes the holder its parent, so controls created on
    // fraEdit end up as children of this row and are deleted with it.
    for (QWidget *c : controls)
        line->addWidget(c);
    line->addStretch(1);
    return holder;
}

// A type combo: its list is the active types (name, blanks, hidden code);
// its text may also be a type no longer listed, which a save keeps.
QComboBox *typeCombo(const QString &name, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    // The combo has to be editable because only an editable one can show text that is not in its
    // list. The line edit is then made read-only, so the user can still only pick from the list,
    // while showEntry can set other text from code.
    c->setEditable(true);
    c->lineEdit()->setReadOnly(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setFixedWidth(twips(3795));
    return c;
}

// Shows an entry whether or not the list has it. An empty entry empties the box, a listed one is
// selected, and an unlisted one is put in as plain text with no item selected, so saveRecord can
// still read its hidden code from the text.
void showEntry(QComboBox *combo, const QString &entry)
{
    // The match covers the whole entry, blanks and hidden code included, so two types with the
    // same name but different codes are not confused.
    const int i = entry.isEmpty() ? -1 : combo->findText(entry, Qt::MatchExactly);
    combo->setCurrentIndex(i);
    if (i < 0)
        combo->setEditText(entry);
    // An entry is a name, a run of blanks and a code. With the cursor left at its end the box
    // would scroll to the blanks and the code; at position 0 the name shows.
    combo->lineEdit()->setCursorPosition(0);
}

}  // namespace
}  // namespace locations

// A record travels out through showFields and back through takeFields and saveRecord; a field
// added to the tab needs a line in clearFields, showFields and takeFields alike. The class has no
// Q_OBJECT: its connections use member pointers and lambdas, which do not need one in the
// receiver.
class frmBuildLocation : public codetables::CodeTableEditor {
public:
    frmBuildLocation();

protected:
    void Load() override;
    ListQuery listQuery(const QString &prefix, bool inactive, bool byCode) const override;
    void listShown() override;
    void clearFields() override;
    void showFields(const codetables::CodeRecord *record) override;
    void takeFields(codetables::CodeRecord &record) override;
    void saveRecord(codetables::CodeRecord &record) override;

private:
    void loadTypeCombo(QComboBox *combo, const QString &table, const QString &key, const QString &name);
    void showType(QComboBox *combo, const QString &procedure, const QString &column);
    bool checkDays(QLineEdit *box, const QString &message);
    frmDivision *picker();
    void lookUpDivision();
    void openPicker();

    // The controls are plain pointers because their Qt parents delete them; nothing here may
    // delete them by hand.
    QLineEdit *txtMarkup;
    QComboBox *cboLocationType;
    QComboBox *cboBusinessType;
    QLineEdit *txtDivision;
    QPushButton *cmdDiv;
    QLineEdit *txtName;
    QGroupBox *fraDays;
    QLineEdit *txtCeilingDays, *txtFloorDays, *txtLTDays;
    // Warehouse and dispensing area are stored the other way round from the rest: 0 means yes and
    // 1 means no. showFields, takeFields and the list query each do this turning.
    QCheckBox *chkWarehouse, *chkDispensingArea, *chkPO, *chkisXantebPrice, *chkExclude;
    QLabel *lblPrefixPO;
    QLineEdit *txtPrefixPO, *txtPrefixRR, *txtPrefixWD;
    // Kept as a member because showFields has to suspend the checks while it fills the boxes.
    inv::FieldChecks *checks;
    // The picker last prepared by picker(). A QPointer turns null by itself when the picker is
    // deleted, so the unload handler cannot reach a dead window.
    QPointer<frmDivision> usedPicker;
};

// Builds the extra controls into the grid that the base editor has already made, on rows 3 to 8,
// with the mark-up added to the code's own row 0. Nothing is read from the database here; Load
// does that.
frmBuildLocation::frmBuildLocation() : CodeTableEditor(locations::LocationSpec)
{
    using namespace locations;
    QGridLayout *fields = editFields();
    findChild<QLabel *>(QStringLiteral("Label2_0"))->setText(QStringLiteral("Location Code"));

    // The mark-up beside the code.
    txtMarkup = box(QStringLiteral("txtMarkup"), 1200, 50, fraEdit);
    txtMarkup->setAlignment(Qt::AlignCenter);
    txtMarkup->setStyleSheet(QStringLiteral("QLineEdit { color: red; font-weight: bold; }"));
    // The base editor's layout still holds the code box. It is taken out first so that the new
    // row, which is then put in the same cell, can hold it together with the mark-up.
    fields->removeWidget(txtCode);
    auto *markupLabel = label(QStringLiteral("Mark-Up Rate"), QStringLiteral("lblMarkup"), fraEdit);
    QWidget *codeRow = row(fraEdit, {txtCode, markupLabel, txtMarkup});
    // Index 1 puts the gap between the code box and the mark-up label. The cast holds because
    // row() always gives its holder a QHBoxLayout.
    static_cast<QHBoxLayout *>(codeRow->layout())->insertSpacing(1, twips(900));
    fields->addWidget(codeRow, 0, 1);

    cboLocationType = typeCombo(QStringLiteral("cboLocationType"), fraEdit);
    cboBusinessType = typeCombo(QStringLiteral("cboBusinessType"), fraEdit);
    fields->addWidget(label(QStringLiteral("Location Type"), QStringLiteral("lblLocationType"), fraEdit), 3, 0);
    fields->addWidget(cboLocationType, 3, 1, Qt::AlignLeft);
    fields->addWidget(label(QStringLiteral("Business Type"), QStringLiteral("lblBusinessType"), fraEdit), 4, 0);
    fields->addWidget(cboBusinessType, 4, 1, Qt::AlignLeft);

    txtDivision = box(QStringLiteral("txtDivision"), 1005, 4, fraEdit);
    cmdDiv = new QPushButton(QStringLiteral(".."), fraEdit);
    cmdDiv->setObjectName(QStringLiteral("cmdDiv"));
    cmdDiv->setFixedSize(twips(420), txtDivision->sizeHint().height());
    cmdDiv->setAutoDefault(false);
    txtName = box(QStringLiteral("txtName"), 3300, 50, fraEdit);
    // The name only mirrors the chosen division. It takes neither typing nor focus, so the Tab key
    // passes over it.
    txtName->setReadOnly(true);
    txtName->setFocusPolicy(Qt::NoFocus);
    fields->addWidget(label(QStringLiteral("Division Code"), QStringLiteral("lblDivision"), fraEdit), 5, 0);
    fields->addWidget(row(fraEdit, {txtDivision, cmdDiv, txtName}), 5, 1);

    // Site KRTA: the inventory days.
    fraDays = new QGroupBox(QStringLiteral("Inventory Days"), fraEdit);
    fraDays->setObjectName(QStringLiteral("fraDays"));
    auto *days = new QHBoxLayout(fraDays);
    // Adds one caption, box and unit to the frame. The label's name comes from the box's by
    // dropping its first three letters: "txtCeilingDays" gives "lblCeilingDays".
    auto addDays = [&](const QString &caption, const QString &name) {
        QLineEdit *b = box(name, 900, 0, fraDays);
        b->setAlignment(Qt::AlignRight);
        days->addWidget(label(caption, QStringLiteral("lbl") + name.mid(3), fraDays));
        days->addWidget(b);
        days->addWidget(new QLabel(QStringLiteral("Day/s"), fraDays));
        days->addSpacing(twips(300));
        return b;
    };
    txtCeilingDays = addDays(QStringLiteral("Ceiling"), QStringLiteral("txtCeilingDays"));
    txtFloorDays = addDays(QStringLiteral("Buffer"), QStringLiteral("txtFloorDays"));
    txtLTDays = addDays(QStringLiteral("Lead Time"), QStringLiteral("txtLTDays"));
    days->addStretch(1);
    // Hidden until Load has asked the site profile whether the days are kept.
    fraDays->hide();
    fields->addWidget(fraDays, 6, 0, 1, 2);

    auto check = [&](const QString &caption, const QString &name) {
        auto *c = new QCheckBox(caption, fraEdit);
        c->setObjectName(name);
        return c;
    };
    chkWarehouse = check(QStringLiteral("Warehouse "), QStringLiteral("chkWarehouse"));
    chkDispensingArea = check(QStringLiteral("Dispensing Area"), QStringLiteral("chkDispensingArea"));
    chkPO = check(QStringLiteral("Allowed for P.O."), QStringLiteral("chkPO"));
    chkisXantebPrice = check(QStringLiteral("Supply Price Formula (ListCost  * 1.6)"), QStringLiteral("chkisXantebPrice"));
    chkExclude = check(QStringLiteral("Exclude in Price Update"), QStringLiteral("chkExclude"));
    auto *flags = new QWidget(fraEdit);
    auto *flagGrid = new QGridLayout(flags);
    flagGrid->setContentsMargins(0, twips(60), 0, twips(60));
    flagGrid->setHorizontalSpacing(twips(600));
    flagGrid->addWidget(chkWarehouse, 0, 0);
    flagGrid->addWidget(chkDispensingArea, 1, 0);
    flagGrid->addWidget(chkPO, 2, 0);
    flagGrid->addWidget(chkisXantebPrice, 0, 1);
    flagGrid->addWidget(chkExclude, 1, 1);
    flagGrid->setColumnStretch(2, 1);
    fields->addWidget(flags, 7, 0, 1, 2);

    // The purchase-order prefix is kept but shown at no site.
    lblPrefixPO = label(QStringLiteral("Prefix PO"), QStringLiteral("lblPrefixPO"), fraEdit);
    // Although hidden, this box carries the prefix from showFields to takeFields. Without it a
    // save would have no value to write back.
    txtPrefixPO = box(QStringLiteral("txtPrefixPO"), 600, 2, fraEdit);
    lblPrefixPO->hide();
    txtPrefixPO->hide();
    txtPrefixRR = box(QStringLiteral("txtPrefixRR"), 900, 5, fraEdit);
    txtPrefixWD = box(QStringLiteral("txtPrefixWD"), 1500, 10, fraEdit);
    fields->addWidget(label(QStringLiteral("Prefix RR"), QStringLiteral("lblPrefixRR"), fraEdit), 8, 0);
    QWidget *prefixes = row(fraEdit, {txtPrefixRR, label(QStringLiteral("Prefix WD"), QStringLiteral("lblPrefixWD"), fraEdit),
                                      txtPrefixWD, lblPrefixPO, txtPrefixPO});
    // Index 1 again: the gap falls between the RR box and the caption of the WD box.
    static_cast<QHBoxLayout *>(prefixes->layout())->insertSpacing(1, twips(600));
    fields->addWidget(prefixes, 8, 1);

    // Leaving Ceiling or Buffer checks the number; Cancel and the tabs check nothing.
    checks = new inv::FieldChecks(this);
    // The lambdas pass the box itself, since checkDays may rewrite its text. Lead Time has no
    // check on leaving; number() tests it when the fields are taken.
    checks->add(txtCeilingDays, [this] { return checkDays(txtCeilingDays, QStringLiteral("Invalid Ceiling Buffer...")); });
    checks->add(txtFloorDays, [this] { return checkDays(txtFloorDays, QStringLiteral("Invalid Buffer...")); });
    checks->exempt(cmdCancel);
    checks->exempt(tabBuildFile->tabBar());

    inv::onEnter(txtDivision, [this] { lookUpDivision(); });
    connect(cmdDiv, &QPushButton::clicked, this, &frmBuildLocation::openPicker);
    // The picker is a window of its own and holds the two division boxes as its targets, so it is
    // closed when the editor unloads and does not stay open without it.
    connect(this, &inv::Form::unloaded, this, [this] {
        if (usedPicker && usedPicker->isVisible())
            usedPicker->close();
    });
}

void frmBuildLocation::Load()
{
    CodeTableEditor::Load();
    // The two type lists are read once, when the window opens.
    loadTypeCombo(cboLocationType, QStringLiteral("tbInvLocationType"), QStringLiteral("LocationTypeID"),
                  QStringLiteral("LocationType"));
    loadTypeCombo(cboBusinessType, QStringLiteral("tbInvBusinessType"), QStringLiteral("BusinessTypeID"),
                  QStringLiteral("BusinessType"));
    fraDays->setVisible(site().keepsDeliveryDays);
}

// Fills one combo with the active types of a table and leaves it showing nothing. Both type tables
// have the same shape, so only the names differ.
void frmBuildLocation::loadTypeCombo(QComboBox *combo, const QString &table, const QString &key, const QString &name)
{
    try {
        // Table and column names are the program's own.
        const inv::Rows rows = db().query(
            QStringLiteral("SELECT COALESCE(t.%3, '') || ? || COALESCE(t.%2, '0') AS %3 FROM %1 t "
                           "WHERE t.Status = 'A' ORDER BY t.%3, t.%2")
                .arg(table, key, name),
            {QString(inv::HiddenKey::DefaultBlanks, QLatin1Char(' '))});
        inv::HiddenKey(combo).bind(rows, name);
        locations::showEntry(combo, QString());
    } catch (const AppError &e) {
        // A failed read leaves this combo empty and reports the error, but does not pass it on, so
        // the other list is still read and the window still opens.
        combo->clear();
        inv::MsgBox(e.description());
    }
}

// Builds the list statement for a name prefix. A location with a Null status counts as active,
// both in the filter and in the status column. Sorting by name adds the code as a second key, so
// that equal names keep a fixed order.
codetables::CodeTableEditor::ListQuery frmBuildLocation::listQuery(const QString &prefix, bool inactive, bool byCode) const
{
    return {QStringLiteral("SELECT LocationID AS \"Code\", Location AS \"Location/Department\", "
                           "CASE WHEN IsWareHouse = 0 THEN 'Yes' ELSE 'No' END AS \"WareHouse\", "
                           "CASE WHEN isDispensingArea = 0 THEN 'Yes' ELSE 'No' END AS \"Dispensing Area\", "
                           "CASE WHEN Status = 'I' THEN 'Inactive' ELSE 'Active' END AS \"Status\", "
                           "CASE WHEN isXantebPrice = 1 THEN 'Yes' ELSE 'No' END AS \"Supply Price Formula\" "
                           "FROM tbInvLocation WHERE Location {ilike} ?")
                + inv::LikeEscape
                + (inactive ? QStringLiteral(" AND Status = 'I'") : QStringLiteral(" AND (NOT Status = 'I' OR Status IS NULL)"))
                + (byCode ? QStringLiteral(" ORDER BY LocationID") : QStringLiteral(" ORDER BY Location, LocationID")),
            {inv::LikePrefix(prefix)}};
}

// Every column in sight, the name 3000 twips wide.
void frmBuildLocation::listShown()
{
    // One width for each of the six columns selected in listQuery, in the same order; a column
    // added or moved there has to be matched here.
    const int widths[] = {700, 3000, 1050, 1500, 900, 1800};
    for (int col = 0; col < int(std::size(widths)); ++col)
        grdListing->setColWidth(col, widths[col]);
}

// Every field empty, as a new location starts (the day figures 0).
void frmBuildLocation::clearFields()
{
    for (QLineEdit *b : {txtMarkup, txtDivision, txtName, txtPrefixPO, txtPrefixRR, txtPrefixWD})
        b->clear();
    // The day boxes start at "0" and not blank, so a new location saved untouched passes the
    // number test in number().
    for (QLineEdit *b : {txtCeilingDays, txtFloorDays, txtLTDays})
        b->setText(QStringLiteral("0"));
    for (QCheckBox *c : {chkWarehouse, chkDispensingArea, chkPO, chkisXantebPrice, chkExclude})
        c->setChecked(false);
    // Only the shown text is emptied. The lists that Load read stay in the combos.
    locations::showEntry(cboLocationType, QString());
    locations::showEntry(cboBusinessType, QString());
}

// Fills the edit tab from a record, or leaves it empty for a null one. The code box must already
// hold the record's code, because showType reads the types by it.
void frmBuildLocation::showFields(const codetables::CodeRecord *record)
{
    // Held until the function returns, so that filling the boxes does not set off the checks for
    // leaving them.
    const inv::FieldChecks::Suspend filling(*checks);
    // Clearing comes first for the null record and also for values that are set only sometimes
    // below: the day figures at other sites, and a type for which the procedure returns no row.
    clearFields();
    const auto *l = static_cast<const clsLocation *>(record);
    if (!l)
        return;
    // These two columns hold 0 for yes, hence the comparison where the other flags are used
    // directly.
    chkWarehouse->setChecked(l->IsWareHouse == 0);
    chkDispensingArea->setChecked(l->isDispensingArea == 0);
    chkPO->setChecked(l->AllowedForPO);
    chkisXantebPrice->setChecked(l->IsXantebPrice);
    chkExclude->setChecked(l->ExcludePriceUpdate);
    txtPrefixRR->setText(l->RRPrefix);
    txtPrefixPO->setText(l->POPrefix);
    txtMarkup->setText(inv::CStr(l->MarkUp));
    if (site().keepsDeliveryDays) {
        txtCeilingDays->setText(inv::CStr(l->CeilingDays));
        txtFloorDays->setText(inv::CStr(l->FloorDays));
        txtLTDays->setText(inv::CStr(l->LTDays));
    }
    showType(cboLocationType, QStringLiteral("Inventory_GetLocationType"), QStringLiteral("LocationType"));
    showType(cboBusinessType, QStringLiteral("Inventory_GetBusinessType"), QStringLiteral("BusinessType"));
    txtDivision->setText(l->DivID);
    txtName->setText(l->DivName);
    txtPrefixWD->setText(l->WDPrefix);
}

// Asks a stored procedure for the location's type entry by the code in the code box. With no row
// the combo stays as clearFields left it, empty.
void frmBuildLocation::showType(QComboBox *combo, const QString &procedure, const QString &column)
{
    const inv::Rows rows = inv::callProcedure(db(), procedure, {txtCode->text().trimmed()});
    if (!rows.isEmpty())
        locations::showEntry(combo, rows.first().text(column));
}

void frmBuildLocation::takeFields(codetables::CodeRecord &record)
{
    auto &l = static_cast<clsLocation &>(record);
    l.Description = l.Description.trimmed();
    // Turned back to the stored sense: a ticked box writes 0, an unticked one 1.
    l.IsWareHouse = chkWarehouse->isChecked() ? 0 : 1;
    l.isDispensingArea = chkDispensingArea->isChecked() ? 0 : 1;
    l.AllowedForPO = chkPO->isChecked();
    l.RRPrefix = txtPrefixRR->text();
    l.POPrefix = txtPrefixPO->text();
    l.IsXantebPrice = chkisXantebPrice->isChecked();
    l.MarkUp = inv::Val(txtMarkup->text());
    l.ExcludePriceUpdate = chkExclude->isChecked();
    // Elsewhere the boxes hold only the zeros from clearFields. Taking them would overwrite the
    // record's own figures, so they are left alone.
    if (site().keepsDeliveryDays) {
        l.CeilingDays = locations::number(txtCeilingDays);
        l.FloorDays = locations::number(txtFloorDays);
        l.LTDays = locations::number(txtLTDays);
    }
    // The division as a plain number ("7" for "007"). An empty box is no
    // division ("0") where divisions are shown; elsewhere it keeps the stored one.
    if (!txtDivision->text().trimmed().isEmpty())
        l.DivID = inv::CStr(inv::Val(txtDivision->text()));
    else
        l.DivID = site().locationsHaveDivisions ? QStringLiteral("0") : QString();
    l.WDPrefix = txtPrefixWD->text();
}

// The location and its two types in one transaction; the types go on the
// row just written, a new one included.
void frmBuildLocation::saveRecord(codetables::CodeRecord &record)
{
    // The record must have been through takeFields already; only the two types are still read from
    // the screen here.
    auto &l = static_cast<clsLocation &>(record);
    // Kept outside the transaction because Update may change l.Code, for instance when it gives a
    // new location its code.
    const QString code = l.Code;
    // The code is cut from the entry's text and not looked up by list index, since a type that is
    // no longer listed has text but no index.
    const QString locationType = inv::HiddenKey::keyOf(cboLocationType->currentText());
    const QString businessType = inv::HiddenKey::keyOf(cboBusinessType->currentText());
    try {
        inv::Db &database = db();
        inv::runInTransaction(database, [&] {
            l.Code = code;  // a repeated attempt starts again from the record as filled
            l.Update();
            // Runs after Update so that l.Code names the row just written. If this statement
            // fails, the location written by Update is rolled back with it.
            database.exec(QStringLiteral("UPDATE tbInvLocation SET LocationTypeID = ?, BusinessTypeID = ? "
                                         "WHERE LocationID = ?"),
                          {locationType, businessType, l.Code});
        });
    } catch (const AppError &e) {
        // Rolled back: the database's text, then the record's own error.
        inv::MsgBox(e.description());
        // Raised again after the message so that the caller learns that the save failed and does
        // not go on as if the row were written.
        modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, QStringLiteral("clsLocation:Update Method"));
    }
}

// Returns false, after a message, for text that is no number. A negative number is not refused but
// replaced: "-5" becomes "0" and the check passes.
bool frmBuildLocation::checkDays(QLineEdit *box, const QString &message)
{
    if (!inv::IsNumeric(box->text())) {
        inv::MsgBox(message);
        return false;
    }
    if (inv::Val(box->text()) < 0)
        box->setText(QStringLiteral("0"));
    return true;
}

// Prepares the division list for this editor and returns it, for both lookUpDivision and
// openPicker. The connection and the target boxes are set on every call. It throws when the form
// cannot be had, so callers need to catch AppError.
frmDivision *frmBuildLocation::picker()
{
    auto *p = qobject_cast<frmDivision *>(inv::form(QStringLiteral("frmDivision")));
    if (!p)
        throw AppError(inv::AppError::DatabaseErrorNumber, objectName(), QStringLiteral("The division list is missing."));
    p->ensureLoaded();
    p->ActiveConnection = ActiveConnection;
    p->setTargets(txtDivision, txtName);
    usedPicker = p;
    return p;
}

// Enter in the division code box: a number is looked up unseen (an unknown
// one stays as typed); any other text opens the list.
void frmBuildLocation::lookUpDivision()
{
    if (!inv::IsNumeric(txtDivision->text())) {
        openPicker();
        return;
    }
    try {
        frmDivision *p = picker();
        // The typed number goes into the picker's search box before the refresh, the choice is
        // made on the refreshed list, and the picker is closed at the end. It is never passed to
        // showForm on this path.
        p->txtSearch->setText(txtDivision->text());
        p->RefreshList(2);
        p->DivisionChoose();
        p->close();
    } catch (const AppError &e) {
        inv::MsgBox(e.description());
    }
}

// "..": the list beside the editor, which stays usable.
void frmBuildLocation::openPicker()
{
    try {
        frmDivision *p = picker();
        p->txtSearch->setText(txtDivision->text());
        // Inside an MDI area the subwindow is the visible frame, so the picker is centred on that;
        // otherwise on the form itself.
        QWidget *owner = subWindow() ? static_cast<QWidget *>(subWindow()) : this;
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        // The window flags are passed along because setParent without them would turn the picker
        // into a child widget inside the editor's window. setParent also hides the widget, so this
        // has to come before showForm.
        if (p->parentWidget() != owner->window())  // kept above the editor's window
            p->setParent(owner->window(), p->windowFlags());
        inv::showForm(p, inv::ShowAs::Separate, true);
        // Placed by its top-left corner, half its size back from the centre: a 400 by 300 picker
        // around (600, 400) goes to (400, 250).
        inv::placeWindow(p, centre - QPoint(p->width() / 2, p->height() / 2));
        p->RefreshList(1);
        // More rows than the fixed heading rows means that the list found something, and the focus
        // goes to it. With only headings the search box gets the focus, so another text can be
        // typed.
        if (p->grdListing->rows() > p->grdListing->fixedRows())
            p->grdListing->setFocus();
        else
            p->txtSearch->setFocus();
    } catch (const AppError &e) {
        inv::MsgBox(e.description());
    }
}

INV_REGISTER_FORM(frmBuildLocation);
