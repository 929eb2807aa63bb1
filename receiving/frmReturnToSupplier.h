#pragma once
// "Return To Supplier": one return of goods to a supplier, or the
// correction of a posted return, on the DocumentEntry design. The list sets
// RecordNumber (0 for a new return) and shows it modally. The lines come
// from one of the supplier's invoices through the document picker
// (frmInvoiceList); each line keeps the pieces its invoice line delivered
// (Received) and those already returned (Returned) in hidden columns, and
// never returns more than their difference. The save (receiving/returnsave.h)
// runs once in a transaction.

#include "app/documententry.h"
#include "platform/forms/designstate.h"

class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace inv { class ListGrid; }

class frmReturnToSupplier : public DocumentEntry {
    Q_OBJECT
public:
    frmReturnToSupplier();

    // The line grid's columns past the seven shown.
    enum HiddenColumn { ReceivedColumn = 7, ReturnedColumn = 8, ColumnCount = 9 };

    bool blnCorrection = false;
    bool blnNewItem = false;
    QString strSummaryCode;

    void LoadReturn(inv::Db &db);
    void ComputeLineTotal();
    void ShowGridLine();
    void RefreshItemInfo();
    void UpdateGrandTotal();
    void UpdateLineCounter();
    // The buttons and pickers.
    void okClicked();
    void addClicked();
    void deleteClicked();
    void pickInvoice();
    void pickCorrection();
    void pickLine();
    // The field checks, run when the focus leaves the field.
    bool checkLocation();
    bool checkCode();
    bool checkQuantity();
    bool checkUnitCost();
    // Exit and Escape: "Are you sure you want to exit without saving?".
    void reject() override;
    // The Save button's checks and the save.
    bool checkHeader();
    void saveReturn(inv::Db &db);

    QComboBox *cboLocation;
    QLineEdit *txtSupplierCode, *txtSupplierName, *txtDocNum, *txtInvNum;
    QLineEdit *txtProdCode, *txtProdName, *txtUnitCost, *txtWithdraw, *txtTotalCost, *txtLotNumber;
    QLineEdit *txtOnhand, *Text2, *txtListCost, *txtPacking, *txtAverageCost, *txtLineCounter, *txtTotalCounter;
    QDateTimeEdit *txtTransDate, *txtExpiration;
    QPlainTextEdit *txtRemarks;
    QLabel *lblStockQty, *lblReceived, *lblExpiry;
    QPushButton *cmdSearch, *cmdCM, *cmdInvoice, *cmdItem, *cmdOK, *cmdAdd, *cmdDelete;
    inv::ListGrid *grdDetails;

protected:
    void Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    double returnedPieces(const QString &item, const QString &lot);
    double receivedPieces(const QString &item, const QString &lot);
    void clearEntry();
    QString locationId() const;
    void gridEntered();
    double pickerNetCost = 0;
    QString pickedItem;   // the item the line picker last gave
    bool filling = false;
    inv::DesignState built;  // the controls as built: each opening starts from them
};
