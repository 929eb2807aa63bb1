#pragma once
// ItemListEditor: the one design of the screens that keep a list of products
// under a header record (the members of a kit, the discounted items of a
// pharmacy card type). The "List" tab shows the chosen header's rows, active
// or inactive; the "Edit/Add" tab adds a product to the header or changes
// its row. A product is entered by its code, its barcode or from the product
// search; rows are never deleted, only set inactive. The rows are read and
// written through three procedures of the header (list, read one, save one),
// on the shared connection, each save in one transaction.
//
// An editor is a descriptor and a registration:
//
//   const codetables::ItemListSpec KitItemsSpec{
//       .caption = "Build File (Package Items)",
//       .headerLabel = "Package", .headerCombo = "cboKit", .loadHeaders = LoadKitCombo,
//       .listProcedure = "sp_Inv_LoadKitItems", ...
//       .numbers = {{"txtQuantity", "Quantity", "Quantity", 6, "Invalid Quantity..."}, ...},
//       .saveOrder = {"status", "txtQuantity", "txtListCost"},
//       .findProduct = findProduct,  // the product look-up, given by the products folder
//   };
//   using frmBuildKitItems = codetables::ItemListEditorOf<KitItemsSpec>;
//   INV_REGISTER_FORM(frmBuildKitItems);
//
// Unlike the code-table editors these screens apply no key rules: letters
// keep their case and Enter matters only in the code box, where it enters
// the product.

#include "platform/forms/form.h"

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace inv {
class FieldChecks;
class ListGrid;
}  // namespace inv

namespace codetables {

// A box of the row that the save reads as a number.
struct NumberBox {
    const char *name;        // object name, e.g. "txtQuantity"
    const char *caption;     // its label
    const char *column;      // the column the read-one procedure gives it in
    int maxLength;
    const char *invalid;     // the message when its text is not such a number
    bool wholeNumber = false;
    bool nullReadsEmpty = false;  // else a Null is reported once the row is shown
    const char *unit = nullptr;   // shown after the box ("%")
};

// A product the code box found, as the edit tab shows it.
struct FoundProduct {
    QString code, name, description, supplierName, unit, itemClass;
    double packing = 0, listCost = 0, averageCost = 0;
};

struct ItemListSpec {
    QString caption{};
    QSize size{11460, 5520};  // twips
    QString headerLabel{};
    QString headerCombo{};
    void (*loadHeaders)(QComboBox *) = nullptr;
    QString noHeader{};  // the message when a save finds no header chosen
    QString listProcedure{}, searchProcedure{}, saveProcedure{};
    QString formatString{};
    QList<int> columnWidths{};  // twips
    QList<NumberBox> numbers{};
    bool showsListCost = true;    // the product's list cost, read-only
    bool showsAverageCost = false;
    // The save call's arguments after the header and the product codes:
    // "status" (0 active, 1 inactive) and the number boxes by name.
    QList<const char *> saveOrder{};
    QString alreadyHeld{};  // the question when the header holds the product
    // The product of a typed or scanned code (its search when none has it):
    // false when none was chosen. Raises AppError.
    bool (*findProduct)(const QString &code, FoundProduct &found) = nullptr;
    QString closeLog{};     // the user-log line written on closing
};

class ItemListEditor : public inv::Form {
    Q_OBJECT
public:
    // Rebuilds the list of the chosen header and shows the list tab.
    void RefreshList();

protected:
    explicit ItemListEditor(const ItemListSpec &spec, QWidget *parent = nullptr);
    void Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    const ItemListSpec spec;

    bool HasRows = false;
    QString CurrentItem;  // the row the edit tab shows next; empty for a new one

    QPushButton *cmdOptions[5] = {};  // Add, Edit, Refresh, (none), Close
    QTabWidget *tabBuildFile;
    QComboBox *cboHeader;
    inv::ListGrid *grdListing;
    QCheckBox *chkActive;
    QGroupBox *fraEdit;
    QLineEdit *txtCode, *txtProductName, *txtProductDesc, *txtSupplierName, *txtManufacturer, *txtPacking,
        *txtUOMDesc, *txtListCost = nullptr, *txtAverageCost = nullptr, *txtProductClass;
    QList<QLineEdit *> numberBoxes;  // in the order of spec.numbers
    QRadioButton *optStatus[2];
    QPushButton *cmdSave, *cmdCancel;

private:
    QString headerKey() const;
    void showTab(int tab);
    void tabChanged(int tab);
    void applyMode(int tab);
    void editCurrent();
    bool LoadMemberItem(const QString &itemId);
    void prepareNewRow();
    void showTextStarts();
    void lockCode(bool locked);
    bool enterItem();
    void Save();
    QLineEdit *numberBox(const QString &name) const;

    inv::FieldChecks *checks;
    QString enteredCode;  // the code box's text after its last accepted entry
};

template <const ItemListSpec &Spec>
class ItemListEditorOf : public ItemListEditor {
public:
    ItemListEditorOf() : ItemListEditor(Spec) {}
};

}  // namespace codetables
