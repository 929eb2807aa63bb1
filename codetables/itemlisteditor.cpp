/*
 * Edits the product rows held by a header record; an ItemListSpec supplies the texts, stored
 * procedures and number boxes. Load fills the header combo and calls RefreshList, which binds the
 * header's rows and goes back to the list tab. A change of tab runs tabChanged, which sets what is
 * enabled through applyMode and fills the edit tab from CurrentItem through LoadMemberItem. A code
 * entered for a new row goes through enterItem, and Save writes the row and refreshes the list.
 * CurrentItem, HasRows and enteredCode carry the state between these steps.
 */
#include "codetables/itemlisteditor.h"

#include "app/documentchecks.h"
#include "app/modInventory.h"
#include "codetables/editorparts.h"
#include "platform/db/transaction.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "platform/waitcursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace codetables {

using inv::twips;

namespace {

// These must match the order of the addTab calls in the constructor.
constexpr int ItemListTab = 0, ItemEditTab = 1;
const char *const TypingLimit = "typingLimit";

// A maxLength of 0 leaves the line edit's own default limit in place.
QLineEdit *box(const char *name, int maxLength, bool readOnly, QWidget *parent)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        b->setMaxLength(maxLength);
    // Read back from the box after setMaxLength, so a box without a limit of its own records Qt's
    // default. showNumber needs this value to return to the typing limit after a longer number.
    b->setProperty(TypingLimit, b->maxLength());
    b->setReadOnly(readOnly);
    if (readOnly)
        b->setFocusPolicy(Qt::ClickFocus);  // Tab goes from the code to the row's own values
    return b;
}

// A number shown in full, as briefly as it reads back to the same value
// (3, 12.5, 0.123456789), so that a row saved unchanged stores what it
// held; empty for a Null. The box's limit holds what is typed, never a
// stored value.
void showNumber(QLineEdit *b, const QVariant &value)
{
    // The 'f' format avoids exponents, which a user would not expect in a cost or quantity box.
    const QString text = value.isNull() ? QString() : QString::number(inv::Val(value), 'f', QLocale::FloatingPointShortest);
    // The limit must grow before setText, which would otherwise cut the text. It is worked out
    // afresh from the typing limit on each call: a limit of 6 becomes 11 for 0.123456789 and
    // returns to 6 when 3 is shown next.
    b->setMaxLength(std::max(b->property(TypingLimit).toInt(), int(text.size())));
    b->setText(text);
}

}  // namespace

ItemListEditor::ItemListEditor(const ItemListSpec &spec, QWidget *parent) : inv::Form(parent), spec(spec)
{
    setWindowTitle(spec.caption);
    setEscapeCloses(false);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(twips(spec.size.width()), twips(spec.size.height()));

    // Options on the left.
    QGroupBox *options = optionsFrame(this, {"&Add", "&Edit", "&Refresh", nullptr, "&Close"}, cmdOptions);

    // The list tab: the header, its rows, the inactive switch.
    tabBuildFile = new QTabWidget(this);
    tabBuildFile->setObjectName(QStringLiteral("tabBuildFile"));
    auto *listPage = new QWidget;
    auto *headerLabel = new QLabel(spec.headerLabel, listPage);
    cboHeader = new QComboBox(listPage);
    cboHeader->setObjectName(spec.headerCombo);
    cboHeader->setMinimumWidth(twips(4500));
    headerLabel->setBuddy(cboHeader);
    grdListing = new inv::ListGrid(listPage);
    grdListing->setObjectName(QStringLiteral("grdListing"));
    chkActive = new QCheckBox(QStringLiteral("Display Inactive Records"), listPage);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    auto *list = new QGridLayout(listPage);
    list->addWidget(headerLabel, 0, 0);
    list->addWidget(cboHeader, 0, 1, Qt::AlignLeft);
    list->addWidget(grdListing, 1, 0, 1, 2);
    list->addWidget(chkActive, 2, 0, 1, 2);
    list->setColumnStretch(1, 1);
    list->setRowStretch(1, 1);
    tabBuildFile->addTab(listPage, QStringLiteral("&List"));

    // The edit tab: the product on the left, the row's own values on the right.
    auto *editPage = new QWidget;
    fraEdit = new QGroupBox(editPage);
    fraEdit->setObjectName(QStringLiteral("fraEdit"));
    txtCode = box("txtCode", 20, false, fraEdit);
    txtProductName = box("txtProductName", 30, true, fraEdit);
    txtProductDesc = box("txtProductDesc", 15, true, fraEdit);
    txtSupplierName = box("txtSupplierName", 0, true, fraEdit);
    txtManufacturer = box("txtManufacturer", 0, true, fraEdit);
    txtPacking = box("txtPacking", 6, true, fraEdit);
    txtUOMDesc = box("txtUOMDesc", 0, true, fraEdit);
    txtProductClass = box("txtProductClass", 0, true, fraEdit);
    auto *product = new QGridLayout;
    product->setHorizontalSpacing(twips(150));
    int row = 0;
    auto addProductRow = [&](const QString &caption, QWidget *w, int width) {
        product->addWidget(new QLabel(caption, fraEdit), row, 0);
        w->setFixedWidth(twips(width));
        product->addWidget(w, row++, 1, Qt::AlignLeft);
    };
    addProductRow(QStringLiteral("Code"), txtCode, 1500);
    addProductRow(QStringLiteral("Name"), txtProductName, 3000);
    addProductRow(QStringLiteral("Description"), txtProductDesc, 3000);
    addProductRow(QStringLiteral("Supplier"), txtSupplierName, 3000);
    addProductRow(QStringLiteral("Manufacturer"), txtManufacturer, 3000);
    addProductRow(QStringLiteral("Packing"), txtPacking, 900);
    addProductRow(QStringLiteral("UOM"), txtUOMDesc, 1800);
    // The two cost boxes exist only when the spec asks for them, so the other methods test their
    // pointers before use.
    if (spec.showsListCost) {
        txtListCost = box("txtListCost", 11, true, fraEdit);
        addProductRow(QStringLiteral("List Cost"), txtListCost, 1500);
    }
    if (spec.showsAverageCost) {
        txtAverageCost = box("txtAverageCost", 12, true, fraEdit);
        txtAverageCost->setEnabled(false);
        addProductRow(QStringLiteral("Average Cost"), txtAverageCost, 1500);
    }
    addProductRow(QStringLiteral("Product Class"), txtProductClass, 3000);

    auto *values = new QGridLayout;
    values->setHorizontalSpacing(twips(150));
    int valueRow = 0;
    // numberBoxes gets one box per entry of spec.numbers, in the same order. LoadMemberItem and
    // Save use the index of one list in the other, so nothing else may be added to numberBoxes.
    for (const NumberBox &n : spec.numbers) {
        auto *b = box(n.name, n.maxLength, false, fraEdit);
        b->setFixedWidth(twips(900));
        b->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(QLatin1String(n.caption), fraEdit);
        label->setStyleSheet(QStringLiteral("color: #0000C0;"));
        values->addWidget(label, valueRow, 0);
        values->addWidget(b, valueRow, 1);
        if (n.unit)
            values->addWidget(new QLabel(QLatin1String(n.unit), fraEdit), valueRow, 2);
        ++valueRow;
        numberBoxes << b;
    }
    // The status buttons have a parent of their own, which makes them one exclusive pair.
    auto *statusBox = new QWidget(fraEdit);
    auto *statusRow = new QHBoxLayout(statusBox);
    statusRow->setContentsMargins(0, 0, 0, 0);
    optStatus[0] = new QRadioButton(QStringLiteral("Active"), statusBox);
    optStatus[1] = new QRadioButton(QStringLiteral("Inactive"), statusBox);
    for (int i : {0, 1}) {
        optStatus[i]->setObjectName(QStringLiteral("optStatus_%1").arg(i));
        statusRow->addWidget(optStatus[i]);
    }
    optStatus[0]->setChecked(true);
    values->addWidget(new QLabel(QStringLiteral("Status"), fraEdit), valueRow, 0);
    values->addWidget(statusBox, valueRow, 1, 1, 2);
    values->setRowStretch(valueRow + 1, 1);

    QHBoxLayout *buttons = saveCancelRow(fraEdit, cmdSave, cmdCancel);
    auto *columns = new QHBoxLayout;
    columns->addLayout(product);
    columns->addSpacing(twips(150));
    columns->addLayout(values);
    columns->addStretch(1);
    auto *edit = new QVBoxLayout(fraEdit);
    edit->addLayout(columns);
    edit->addStretch(1);
    edit->addLayout(buttons);
    (new QVBoxLayout(editPage))->addWidget(fraEdit);
    tabBuildFile->addTab(editPage, QStringLiteral("&Edit/Add"));

    auto *window = new QHBoxLayout(this);
    window->setContentsMargins(twips(45), twips(45), twips(90), twips(90));
    window->addWidget(options);
    window->addWidget(tabBuildFile, 1);

    // The code box's entry runs when the focus leaves it, but not toward the
    // tab strip or Cancel, and on Enter.
    checks = new inv::FieldChecks(this);
    checks->add(txtCode, [this] { return enterItem(); });
    checks->exempt(tabBuildFile->tabBar());
    checks->exempt(cmdCancel);
    // The filter lets eventFilter see Enter in the code box before the dialog does.
    txtCode->installEventFilter(this);

    // Connected after both addTab calls, because adding the first tab already changes the current
    // index and would run tabChanged before the edit tab's widgets exist.
    connect(tabBuildFile, &QTabWidget::currentChanged, this, &ItemListEditor::tabChanged);
    // CurrentItem is emptied first, so that the change of tab makes LoadMemberItem prepare a blank
    // row.
    connect(cmdOptions[0], &QPushButton::clicked, this, [this] {
        CurrentItem.clear();
        showTab(ItemEditTab);
    });
    connect(cmdOptions[1], &QPushButton::clicked, this, &ItemListEditor::editCurrent);
    connect(cmdOptions[2], &QPushButton::clicked, this, &ItemListEditor::RefreshList);
    connect(cmdOptions[4], &QPushButton::clicked, this, &QDialog::reject);
    connect(grdListing, &QAbstractItemView::clicked, this, &ItemListEditor::editCurrent);
    connect(chkActive, &QCheckBox::clicked, this, &ItemListEditor::RefreshList);
    // Changes to the combo before the form is loaded do not query the database.
    connect(cboHeader, &QComboBox::currentTextChanged, this, [this] {
        if (isLoaded())
            RefreshList();
    });
    connect(cmdSave, &QPushButton::clicked, this, &ItemListEditor::Save);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { showTab(ItemListTab); });
    // The lambda writes this->spec because the plain name would mean the constructor's parameter,
    // which is not captured.
    connect(this, &inv::Form::unloaded, this, [this] {
        grdListing->bind({});
        try {
            if (modInventory::CurrentUser)
                modInventory::SaveUserLog(this->spec.closeLog);
        } catch (const inv::AppError &) {
            // The editor closes all the same; the log is not worth a message then.
        }
    });
}

// Resets the form to its starting state. Signals of the combo and the tab widget are blocked
// meanwhile, so filling them does not set off a refresh or a tab change of its own; the one
// RefreshList at the end does the work.
void ItemListEditor::Load()
{
    {
        const QSignalBlocker quiet(cboHeader);
        spec.loadHeaders(cboHeader);
    }
    {
        const QSignalBlocker quiet(tabBuildFile);
        tabBuildFile->setCurrentIndex(ItemListTab);
    }
    // setChecked does not emit clicked, the signal this box is connected to, so no extra refresh
    // follows.
    chkActive->setChecked(false);
    CurrentItem.clear();
    HasRows = false;
    RefreshList();
}

// The key is taken from the text of the current entry, so the texts loadHeaders puts in the combo
// must carry it. Save treats an empty key as no header chosen.
QString ItemListEditor::headerKey() const { return inv::HiddenKey::keyOf(cboHeader->currentText()); }

// Finds a number box by the name its NumberBox entry gave it; null when the spec has no such box.
QLineEdit *ItemListEditor::numberBox(const QString &name) const
{
    for (QLineEdit *b : numberBoxes)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// Rereads the rows of the chosen header and returns to the list tab. If the query throws, HasRows,
// the grid and CurrentItem keep their old values and the current tab stays open.
void ItemListEditor::RefreshList()
{
    try {
        inv::WaitCursor wait;
        const inv::Rows rows = inv::callProcedure(modInventory::Conn(), spec.listProcedure,
                                                  {headerKey(), chkActive->isChecked() ? "1" : "0"});
        // applyMode reads this to decide which buttons and tabs are usable, so it must be set
        // before showTab below.
        HasRows = !rows.isEmpty();
        grdListing->bind(rows);
        // The headings show over an empty list too.
        grdListing->setFormatString(spec.formatString);
        // Bounded by both counts, as the spec may give widths for fewer or more columns than the
        // grid has.
        for (int col = 0; col < spec.columnWidths.size() && col < grdListing->cols(); ++col)
            grdListing->setColWidth(col, spec.columnWidths[col]);
        grdListing->setEnabled(HasRows);
        CurrentItem.clear();  // nothing of the new list is chosen yet
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    showTab(ItemListTab);
}

void ItemListEditor::showTab(int tab)
{
    // With an empty list applyMode has disabled the edit tab, yet Add must still be able to open
    // it.
    if (tab == ItemEditTab)
        tabBuildFile->setTabEnabled(ItemEditTab, true);
    // The tab widget signals only a real change of index. On the tab already shown, tabChanged
    // would not run, and the buttons would not follow a new HasRows.
    if (tabBuildFile->currentIndex() == tab)
        applyMode(tab);  // already shown: the mode follows the list all the same
    else
        tabBuildFile->setCurrentIndex(tab);
}

// Runs for a click on the tab strip as well as for showTab. Cancel leaves CurrentItem alone, so
// clicking the edit tab afterwards loads the same item again; after a refresh CurrentItem is empty
// and the tab opens on a new row.
void ItemListEditor::tabChanged(int tab)
{
    // This comes first because fraEdit must be enabled before the code box can take the focus.
    applyMode(tab);
    if (tab == ItemEditTab) {
        LoadMemberItem(CurrentItem);
        if (!txtCode->isReadOnly() && txtCode->isVisible())
            txtCode->setFocus();
    } else if (grdListing->isEnabled() && grdListing->isVisible()) {
        grdListing->setFocus();
    }
}

// Sets everything that depends on the tab and on HasRows. Over an empty list, Add and the inactive
// switch stay enabled while Edit, Refresh, the grid and the edit tab are disabled; the switch or
// another header can still bring up rows.
void ItemListEditor::applyMode(int tab)
{
    const bool editing = tab == ItemEditTab;
    cmdOptions[0]->setEnabled(!editing);
    cmdOptions[1]->setEnabled(!editing && HasRows);
    cmdOptions[2]->setEnabled(!editing && HasRows);
    grdListing->setEnabled(!editing && HasRows);
    // While editing, the tab stays enabled even without rows, since disabling it would also
    // disable the page the user is typing in.
    tabBuildFile->setTabEnabled(ItemEditTab, editing || HasRows);
    fraEdit->setEnabled(editing);
    chkActive->setEnabled(!editing);
}

// Serves both the Edit button and a click in the grid.
void ItemListEditor::editCurrent()
{
    if (tabBuildFile->currentIndex() != ItemListTab)
        return;
    // Rows count from 1 here. Column 0 must hold the item code, because its text goes to the
    // search procedure as the item's key. If no row qualifies, CurrentItem keeps its value, and an
    // empty one opens a new row.
    if (grdListing->isEnabled() && grdListing->row() >= 1)
        CurrentItem = grdListing->text(grdListing->row(), 0);
    showTab(ItemEditTab);
}

// A read-only code box also marks a row the header already holds: enterItem returns at once for
// it. Tab passes over the locked box, but a click still reaches it so the code can be copied.
void ItemListEditor::lockCode(bool locked)
{
    txtCode->setReadOnly(locked);
    txtCode->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
}

// Sets the edit tab to the defaults of a new row: packing 1, the number boxes 0, status Active and
// an open code box.
void ItemListEditor::prepareNewRow()
{
    const inv::FieldChecks::Suspend filling(*checks);
    // The cost boxes may be null in this list, hence the test in the loop.
    for (QLineEdit *b : {txtCode, txtProductName, txtProductDesc, txtSupplierName, txtManufacturer, txtUOMDesc,
                         txtProductClass, txtListCost, txtAverageCost})
        if (b)
            b->clear();
    showNumber(txtPacking, 1);
    for (QLineEdit *b : numberBoxes)
        showNumber(b, 0);
    optStatus[0]->setChecked(true);
    lockCode(false);
    // Otherwise typing the previous code again would match enteredCode, and enterItem would skip
    // the lookup that fills the boxes.
    enteredCode.clear();
}

// Long names and numbers show their beginning (0.1234 of 0.123456789, not
// its last digits).
void ItemListEditor::showTextStarts()
{
    for (QLineEdit *b : fraEdit->findChildren<QLineEdit *>())
        if (b->isReadOnly() || numberBoxes.contains(b))
            b->setCursorPosition(0);
}

// Shows the header's row for this item and locks its code. True means the row was found and fully
// shown. An empty key, no row or a failed query leaves a blank new row and gives false.
bool ItemListEditor::LoadMemberItem(const QString &itemId)
{
    if (itemId.trimmed().isEmpty()) {
        prepareNewRow();
        return false;
    }
    inv::Rows rows;
    try {
        rows = inv::callProcedure(modInventory::Conn(), spec.searchProcedure, {itemId, headerKey()});
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    // A failed query ends up here too, since `rows` is then still empty.
    if (rows.isEmpty()) {
        prepareNewRow();  // no box keeps the row shown before
        return false;
    }
    try {
        const inv::Row &r = rows.first();
        const inv::FieldChecks::Suspend filling(*checks);
        lockCode(true);
        txtCode->setText(itemId);
        // Records the code as already entered, so that enterItem does not look it up again.
        enteredCode = itemId;
        txtProductName->setText(r.text(QStringLiteral("ItemName")));
        txtProductDesc->setText(r.text(QStringLiteral("ItemDesc")));
        txtSupplierName->setText(r.text(QStringLiteral("Supplier")));
        if (txtListCost)
            showNumber(txtListCost, r.value(QStringLiteral("ListCost")));
        txtUOMDesc->setText(r.text(QStringLiteral("UnitOfMeasure")));
        showNumber(txtPacking, r.value(QStringLiteral("Packing")));
        txtProductClass->setText(r.text(QStringLiteral("ItemClassificationName")));
        txtManufacturer->setText(r.text(QStringLiteral("Manufacturer")));
        // Every box shows this row, a Null as empty; a Null where a number
        // must be is reported once the whole row is shown, so no box keeps
        // the value of the row shown before.
        bool nullNumber = false;
        // The index pairs the column named in the spec with its box.
        for (int i = 0; i < spec.numbers.size(); ++i) {
            const QVariant v = r.value(QLatin1String(spec.numbers[i].column));
            // Columns marked nullReadsEmpty may be Null; for the others the Null is remembered
            // until the loop is done.
            nullNumber = nullNumber || (v.isNull() && !spec.numbers[i].nullReadsEmpty);
            showNumber(numberBoxes[i], v);
        }
        // Status 0 is Active and any other value Inactive; Save writes 0 or 1 back.
        optStatus[r.integer(QStringLiteral("ItemStatus")) == 0 ? 0 : 1]->setChecked(true);
        showTextStarts();
        // Thrown into the handler just below, so it is reported like a database error and the
        // method returns false with the row still on show.
        if (nullNumber)
            throw inv::AppError(94, objectName(), QStringLiteral("Invalid use of Null"));
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

// The product typed, scanned or picked into the code box. False keeps the
// focus in the code box.
bool ItemListEditor::enterItem()
{
    if (txtCode->isReadOnly())
        return true;  // a row the header holds: its product is settled
    const QString typed = txtCode->text().trimmed();
    // An empty code does not hold the focus, so the user can leave without choosing a product;
    // Save does nothing while the code is empty.
    if (typed.isEmpty()) {
        txtProductName->clear();
        enteredCode.clear();
        return true;
    }
    // The code was accepted before. Without this test, leaving the box after Enter would repeat
    // the lookup and the question about a row already held.
    if (typed == enteredCode)
        return true;
    try {
        const inv::FieldChecks::Suspend filling(*checks);
        // A scanned barcode is turned into the item code first, so the lookup and the box both
        // work with the code.
        txtCode->setText(modInventory::BarcodeToItemID(typed));
        FoundProduct product;
        if (!spec.findProduct(txtCode->text(), product))
            return false;
        // When the header holds the product, this call has already shown and locked its row, and
        // Yes simply goes on editing it. When it does not, the call has blanked the boxes, the
        // code included, so the product's values must be filled in after it.
        if (LoadMemberItem(product.code)) {
            const auto answer = inv::MsgBox(spec.alreadyHeld, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
            if (answer != QMessageBox::Yes) {
                // LoadMemberItem locked the code; it must open again for the user to type another
                // one.
                lockCode(false);
                enteredCode.clear();  // leaving the box asks again
                return false;
            }
            return true;
        }
        txtCode->setText(product.code);
        txtProductName->setText(product.name);
        txtProductDesc->setText(product.description);
        txtSupplierName->setText(product.supplierName);
        showNumber(txtPacking, product.packing);
        txtUOMDesc->setText(product.unit);
        // The list cost goes to the read-only box if there is one, or else to a number box of that
        // name, where it is a starting value the user can change. With neither it is not shown.
        if (QLineEdit *listCost = txtListCost ? txtListCost : numberBox(QStringLiteral("txtListCost")))
            showNumber(listCost, product.listCost);
        if (txtAverageCost)
            showNumber(txtAverageCost, product.averageCost);
        txtProductClass->setText(product.itemClass);
        showTextStarts();
        // Must follow LoadMemberItem, whose prepareNewRow empties enteredCode.
        enteredCode = product.code;
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;  // the focus stays in the code box
    }
}

// Checks the entries in saveOrder and stops at the first bad one, before anything goes to the
// database. On success the list is read again and shown.
void ItemListEditor::Save()
{
    // A code typed and not entered yet (Save reached by its key) is entered first.
    if (!inv::FieldChecks::settleFocusedField() || txtCode->text().trimmed().isEmpty())
        return;
    const QString header = headerKey();
    if (header.isEmpty()) {
        inv::MsgBox(spec.noHeader, QMessageBox::Ok, QMessageBox::Warning);
        return;
    }
    // Arguments go by position: header, code, then the parts in saveOrder, which must therefore
    // follow the parameters of the save procedure.
    inv::Args args{header, txtCode->text().trimmed()};
    // Apart from "status", a part must be the name of a box in spec.numbers, because the box found
    // is used without a test.
    for (const char *part : spec.saveOrder) {
        if (QLatin1String(part) == QLatin1String("status")) {
            args << (optStatus[0]->isChecked() ? 0 : 1);
            continue;
        }
        QLineEdit *b = numberBox(QLatin1String(part));
        const NumberBox &n = spec.numbers[numberBoxes.indexOf(b)];
        QString text = b->text().trimmed();
        if (text.isEmpty() && n.nullReadsEmpty) {
            args << QVariant();  // shown empty for a Null, saved as one
            continue;
        }
        // Thousands commas are taken out before the conversion, so 1,250 gives 1250. Text that is
        // not a number becomes -1, which the next test refuses together with typed negatives; 0 is
        // accepted.
        const double value = inv::IsNumeric(text) ? inv::Val(text.remove(QLatin1Char(','))) : -1;
        // Whole numbers must also fit a signed 32-bit integer: 12 passes, 12.5 and 2147483648 do
        // not.
        if (value < 0 || (n.wholeNumber && (value != std::floor(value) || value > 2147483647.0))) {
            inv::MsgBox(QLatin1String(n.invalid), QMessageBox::Ok, QMessageBox::Critical);
            b->setFocus();
            b->selectAll();
            return;
        }
        args << value;
    }
    try {
        inv::WaitCursor wait;
        inv::runInTransaction(modInventory::Conn(),
                              [&] { inv::callProcedure(modInventory::Conn(), spec.saveProcedure, args); });
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());  // nothing was saved; the edit tab keeps the entries
        return;
    }
    inv::MsgBox(QStringLiteral("Item has been successfully added."), QMessageBox::Ok, QMessageBox::Information);
    // Also clears CurrentItem, so the saved row is not picked again by itself.
    RefreshList();
}

// Enter is consumed here; passed on, it would reach the dialog and could press its default button
// while a code is being typed or scanned.
bool ItemListEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterItem();  // the focus stays in the code box either way
            return true;
        }
    }
    return inv::Form::eventFilter(watched, event);
}

}  // namespace codetables
