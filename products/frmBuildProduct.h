#pragma once
// The product master editor: the code-table editor design over the item
// master. The list tab lists products through sp_Inv_ItemMaster (bindList; a
// scanned barcode typed into the search box finds its product, searchTextOf)
// and keeps the chosen product across a list made on the list tab. The edit
// tab, filled by the screen itself (LoadEditor), shows one product with its
// code lists, look-ups, Medicare and discount options and barcode picture. A
// product that cannot be shown whole leaves the edit tab empty and Save
// disabled, so nothing of it is saved over the product shown before. The
// code lists are editable combo boxes, so a retired name a product still
// holds shows and is saved back as it stands. The barcode picture file
// Barcode.emf goes to the program's writable data folder. The listing,
// ShowProduct, DisableControl and the supplier look-up are public so a
// reduced mode of this screen can serve the supplier-only change.

#include "codetables/codetableeditor.h"
#include "platform/barcode/barcode.h"
#include "products/productsave.h"

#include <QImage>

class QComboBox;
class QDateEdit;
class QLabel;

class frmBuildProduct : public codetables::CodeTableEditor {
    Q_OBJECT
    Q_PROPERTY(bool SupplierOnly MEMBER SupplierOnly)
public:
    frmBuildProduct();
    static const codetables::EditorSpec &productSpec();

    bool SupplierOnly = false;

    void LoadProductList() { RefreshList(); }
    void SetEditMode(int tab) { applyMode(tab); }
    // Fills the edit tab with the product `itemId`, or a new one for a blank id.
    void ShowProduct(const QString &itemId);
    // The editing controls enabled (the five money and packing boxes only
    // with their rights as well) or disabled.
    virtual void DisableControl(bool enable);
    QString GetMedicareType() const;
    QString GetMedicareCategory() const;

    // The values as last shown, which the save compares.
    double OldListCost = 0, OldMarkupIn = 0, OldMarkupOut = 0, OldPacking = 1;
    // Set by "...": the next look-up lists everything.
    bool blnSearch = false;

    // The barcode as last drawn: its symbology, the text drawn, and whether
    // its picture file was written.
    struct DrawnBarcode {
        inv::Symbology symbology = inv::Symbology::Code39;
        QString text;
        bool fileWritten = false;
    };
    const DrawnBarcode &drawnBarcode() const { return barcodeShown; }
    // Where the barcode's picture file goes: the program's writable data folder.
    static QString barcodeFilePath();
    // The picture file each save writes of the saved product's barcode.
    static QString barcodeSavePath();
    // The barcode page as the printer gets it: the picture at the page's origin.
    void paintBarcodePage(QPainter &painter) const;
    // The contract date box as shown, blanks of its mask included.
    QString contractDateText() const;

protected:
    explicit frmBuildProduct(const codetables::EditorSpec &spec);
    // Whether a "..." puts the focus in its code box before the Tab that
    // runs the look-up.
    virtual bool browseMovesFocus() const { return true; }
    // The user log's "Open Master File" and "Close Master File".
    bool logsOpening = true;

    void Load() override;
    void bindList(const QString &prefix, bool inactive, bool byCode) override;
    QString searchTextOf(const QString &typed) override;
    void listShown() override;
    void clearFields() override;
    void LoadEditor(const QString &code) override;
    void Save() override;

private:
    enum Lookup { SupplierLookup, UnitLookup, ManufacturerLookup, GroupLookup };
    void buildEditTab();
    void loadCodeLists();
    void showNewProduct();
    void fillProduct(const QString &itemId);
    void clearProduct();
    void setRightsOnMoneyBoxes(bool enable);
    void drawBarcode(const QString &text);
    void printBarcode();
    void settleDohLock();
    bool lookUp(Lookup kind);
    void browse(Lookup kind);
    void chooseMedicareType(int index);
    void medicareTypeChosen(int index);
    void showMedicare(const QString &type, const QString &category);
    void setContractDate(const QString &date);
    products::ProductEntry readEntry() const;
    // Shows the proposal and answers the dialog's OptionSave.
    int askPriceChange(const products::ProductEntry &e, const products::Prices &old, const products::Prices &proposed);

    DrawnBarcode barcodeShown;
    QImage barcodePicture;

public:
    // The edit tab's controls, named as the tests and the opener find them.
    QLineEdit *txtProductName, *txtProductDesc, *txtSupplierCode, *txtSupplierName, *txtPacking, *txtMarkupIn,
        *txtMarkupOut, *txtListCost, *txtAverageCost, *txtUOMCode, *txtUOMDesc, *txtBarCode, *txtDownTime,
        *txtGenericName, *txtGenericClass, *txtManufacturer, *txtManufacturerName, *txtGLCode, *txtBrandName,
        *txtGroupCode, *txtGroupDescription, *txtValue, *txtFixedPrice, *txtFixedCharge, *txtFixedEmp, *txtOldItemID,
        *txtQty, *txtDOHCode, *txtDueDate;
    QLineEdit *txtDrugInfo[10];  // Indication ... Storage
    QComboBox *cboClass, *cboCategory, *cboSubClass, *cboAntibioticClass, *cboKitType, *cboPrescription;
    QCheckBox *chkEndorse, *chkSD, *chkLOT, *chkBP, *chkMedicare, *chkNonMedicare, *chkTavrosa, *chkHMO,
        *chkWithContract, *chkIncludeInMaster, *chkDisplayTavrosa;
    QRadioButton *optMT[4], *optOT[3], *optAmount, *optPercent, *optTagging[3];
    QGroupBox *fraMedicare, *fraOT, *fraBarCode;
    QDateEdit *dtpExpiry;
    QLabel *barcode;
    QPushButton *cmdSearch[4], *cmdPrintBar;
};
