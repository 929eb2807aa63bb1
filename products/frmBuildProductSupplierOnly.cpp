/*
 * Narrows the inherited product editor to a single change, the supplier of an existing product.
 * The constructor hands the base class an altered copy of its own spec, then hides the rows this
 * screen leaves out. Load fills the class list before the general editor loads, and listQuery
 * supplies the statement for the product list. LoadEditor lets the base fill the fields and then
 * disables saving where no stored product is shown. Save sends just the code and the supplier code
 * to products::changeItemSupplier, so whatever else is on screen is never written back.
 */
#include "products/frmBuildProductSupplierOnly.h"

#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "products/productsave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace {

// Built on the first call and kept for the life of the program, so the reference given to the base
// constructor stays valid. The spec is a copy, and changing its caption and size leaves the master
// editor's spec as it was.
const codetables::EditorSpec &supplierOnlySpec()
{
    static const codetables::EditorSpec spec = [] {
        codetables::EditorSpec s = frmBuildProductSupplierOnly::productSpec();
        s.caption = QStringLiteral("Change Supplier for Items");
        s.size = {18600, 7800};  // the edit tab holds the main fields only
        return s;
    }();
    return spec;
}

}  // namespace

// The base constructor has to run first: hideOtherFields works on the widgets and the grid it
// created.
frmBuildProductSupplierOnly::frmBuildProductSupplierOnly() : frmBuildProduct(supplierOnlySpec())
{
    logsOpening = false;
    hideOtherFields();
}

// The edit tab keeps the product's main fields; the rest of the master
// editor's rows and frames are not part of this screen.
void frmBuildProductSupplierOnly::hideOtherFields()
{
    const QList<QWidget *> kept{txtCode, txtProductName, txtProductDesc, txtSupplierCode, txtSupplierName,
                                txtPacking, txtMarkupIn, txtMarkupOut, txtListCost, txtAverageCost, txtUOMCode,
                                txtUOMDesc, txtBarCode, txtDownTime, optStatus[0], cboClass, cboCategory,
                                txtGenericName, txtGenericClass, txtManufacturer, txtGLCode};
    // A container counts as kept when a kept field lies anywhere inside it, because hiding a
    // parent hides its children too.
    auto holdsKept = [&](QWidget *w) {
        for (QWidget *k : kept)
            if (w == k || w->isAncestorOf(k))
                return true;
        return false;
    };
    QGridLayout *grid = editFields();
    // Spacers and nested layouts have no widget and are passed over. Labels are skipped here as
    // well, since each goes with the field to its right and is hidden along with it below.
    for (int i = 0; i < grid->count(); ++i) {
        QWidget *w = grid->itemAt(i)->widget();
        if (!w || qobject_cast<QLabel *>(w) || holdsKept(w))
            continue;
        int row, col, rows, cols;
        grid->getItemPosition(i, &row, &col, &rows, &cols);
        w->hide();
        // The caption is looked for one column to the left: a field hidden at column 3 takes the
        // label at column 2 with it. A field in column 0 has no such neighbour, hence the guard.
        if (QLayoutItem *label = col > 0 ? grid->itemAtPosition(row, col - 1) : nullptr)
            if (qobject_cast<QLabel *>(label->widget()))
                label->widget()->hide();
    }
    for (const char *name : {"fraMedicare", "fraCorner", "fraBarCode"})
        findChild<QWidget *>(QLatin1String(name))->hide();
    // These two captions are matched by their exact text, so rewording them in the base editor
    // would stop them from being hidden here.
    for (QLabel *label : fraEdit->findChildren<QLabel *>())
        if (label->text() == QLatin1String("Old Code") || label->text() == QLatin1String("DOH Item Code"))
            label->hide();
    txtOldItemID->hide();
    txtDOHCode->hide();
    // chkLOT is not in the kept list, so it may be hidden by now, itself or through its container.
    // Moving it to the status line and showing it explicitly keeps it in view.
    statusLine->addWidget(chkLOT);
    chkLOT->show();
}

void frmBuildProductSupplierOnly::Load()
{
    blnSearch = false;
    try {
        // A row whose Status is NULL is left out as well, because NOT applied to an unknown
        // comparison is still unknown. If the query fails, the message is shown and the form goes
        // on loading.
        inv::bindCombo(cboClass,
                       db().query(QStringLiteral("SELECT ItemClassificationName FROM tbInvClassification "
                                                 "WHERE NOT Status = 'I'")),
                       QStringLiteral("ItemClassificationName"));
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
    }
    // Calls the general editor's Load by name, so a Load in frmBuildProduct does not run for this
    // form.
    CodeTableEditor::Load();
}

codetables::CodeTableEditor::ListQuery frmBuildProductSupplierOnly::listQuery(const QString &prefix, bool inactive,
                                                                              bool byCode) const
{
    // The outer joins keep products that have no supplier or class. A NULL ItemStatus counts as
    // active both in the CASE and in the filter. byCode alters the sort order alone: the prefix is
    // compared with ItemName either way.
    return {QStringLiteral("SELECT A.ItemID AS \"Code\", A.GLCode AS \"Acct. Code\", A.ItemName AS \"Product Name\", "
                           "A.ItemDesc AS \"Description\", B.SupplierName AS \"Supplier\", "
                           "A.MarkupIn AS \"In-Patient Markup\", A.MarkupOut AS \"Out-Patient Markup\", "
                           "CASE WHEN A.ItemStatus = 1 THEN 'Inactive' ELSE 'Active' END AS \"Status\", "
                           "A.Packing AS \"Packing\", A.ListCost AS \"ListCost\", "
                           "C.ItemClassificationName AS \"ItemClassificationName\" "
                           "FROM tbInvMaster A "
                           "LEFT OUTER JOIN tbInvSupplier B ON A.SupplierID = B.SupplierID "
                           "LEFT OUTER JOIN tbInvClassification C ON A.ItemClassificationID = C.ItemClassificationID "
                           "WHERE A.ItemName {ilike} ?")
                + inv::LikeEscape
                + (inactive ? QStringLiteral(" AND A.ItemStatus = 1") : QStringLiteral(" AND (A.ItemStatus = 0 OR A.ItemStatus IS NULL)"))
                + (byCode ? QStringLiteral(" ORDER BY A.ItemID") : QStringLiteral(" ORDER BY A.ItemName, A.ItemDesc")),
            {inv::LikePrefix(prefix)}};
}

// The statement above, in place of the master editor's listing procedure.
void frmBuildProductSupplierOnly::bindList(const QString &prefix, bool inactive, bool byCode)
{
    CodeTableEditor::bindList(prefix, inactive, byCode);
}

void frmBuildProductSupplierOnly::LoadEditor(const QString &code)
{
    frmBuildProduct::LoadEditor(code);
    // Both calls are needed for an editable combo: one drops the selection, the other the text.
    // The blank category and the cleared chkBP are never stored, as Save does not read them.
    cboCategory->setCurrentIndex(-1);
    cboCategory->setEditText(QString());
    chkBP->setChecked(false);
    // Only a product that exists has a supplier to change.
    const QString shown = txtCode->text().trimmed();
    if (shown.isEmpty() || shown == QLatin1String("New"))
        cmdSave->setEnabled(false);
}

void frmBuildProductSupplierOnly::DisableControl(bool enable)
{
    // Passing true enables the controls, whatever the method's name suggests. txtSupplierCode is
    // not in the list, so locking the other fields leaves it alone.
    for (QWidget *w : std::initializer_list<QWidget *>{
             txtGLCode, txtProductName, txtProductDesc, txtManufacturer, cmdSearch[2], txtPacking, txtMarkupIn,
             txtMarkupOut, txtListCost, txtAverageCost, txtUOMCode, cmdSearch[1], txtDownTime, txtBarCode, cboClass,
             cboCategory, optStatus[1], optStatus[0], chkLOT, chkBP, chkSD, chkEndorse})
        w->setEnabled(enable);
}

bool frmBuildProductSupplierOnly::browseMovesFocus() const
{
    return site().productBrowseMovesFocus;
}

void frmBuildProductSupplierOnly::Save()
{
    // Runs before any field is read; a false result ends the save with nothing written.
    if (!inv::FieldChecks::settleFocusedField())
        return;
    const QString code = txtCode->text().trimmed();
    bool changed = false;
    try {
        // Two kinds of failure are kept apart: an exception brings its own description, while
        // false means that no product with this code was found to update. Both leave the editor as
        // it is.
        changed = products::changeItemSupplier(db(), code, txtSupplierCode->text());
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    if (!changed) {
        inv::MsgBox(QStringLiteral("The product %1 is no longer in the product master: its supplier was not updated.")
                        .arg(code),
                    QMessageBox::Ok, QMessageBox::Critical);
        return;
    }
    // The list is reread before the message appears, so the new supplier is already in it when the
    // user confirms.
    RefreshList();
    inv::MsgBox(QStringLiteral("Supplier has been successfully updated."), QMessageBox::Ok, QMessageBox::Information,
                QStringLiteral("MESSAGE"));
}

INV_REGISTER_FORM(frmBuildProductSupplierOnly);
