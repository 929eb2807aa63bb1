#pragma once
// "Return To Supplier": one return of goods to a supplier, or the
// correction of a posted return, on the DocumentEntry design. The list sets
// RecordNumber (0 for a new return) and shows it modally. The lines come
// from one of the supplier's invoices through the document picker
// (frmInvoiceList); each line keeps the pieces its invoice line delivered
// (Received) and those already returned (Returned) in hidden columns, and
// never returns more than their difference. The line area (inv::LineArea)
// writes a line into the grid; Save collects the grid into a
// receiving::Return and saves it (receiving/returnsave.h) once in a
// transaction.

#include "app/documententry.h"
#include "platform/db/db.h"
#include "receiving/returnrecord.h"

#include <optional>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace inv {
class LineArea;
class ListGrid;
}  // namespace inv

class frmReturnToSupplier : public DocumentEntry {
    Q_OBJECT
public:
    frmReturnToSupplier();

    // What the opening is: no invoice named yet, a return against an
    // invoice (chosen, or a saved return opened), or a correction of a
    // posted return.
    enum class Mode { New, Invoice, Correction };
    // The line grid's columns; Received and Returned are hidden.
    enum Column { Code, Name, UnitCost, Quantity, TotalCost, Expiry, Lot, Received, Returned, ColumnCount };

    Mode mode() const { return mode_; }
    void setMode(Mode m) { mode_ = m; }
    bool isCorrection() const { return mode_ == Mode::Correction; }
    // The line a grid row holds, read as the save takes it; a cell that is
    // not what its column holds is refused as the save refuses it.
    receiving::ReturnLine lineAt(int row) const;

    // The boxes above the grid with Ok, Add, Delete, the keys, counter and total.
    inv::LineArea &lineArea() const { return *lines; }

    void ComputeLineTotal();
    void RefreshItemInfo();
    // The pickers.
    void pickInvoice();
    void pickCorrection();
    void pickLine();
    // The field checks, run when the focus leaves the field.
    bool checkLocation();
    bool checkInvoice();
    bool checkCode();
    bool checkQuantity();
    bool checkUnitCost();
    // The line's checks before "&Ok" writes it, in order.
    bool checkLine();
    // The Save button's checks of the header, in order.
    bool checkHeader();
    // Exit and Escape: "Are you sure you want to exit without saving?".
    void reject() override;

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
    void startClean() override;
    void loadDocument(inv::Db &db) override;
    void collect() override;
    bool check() override;
    void save(inv::Db &db) override;

private:
    void build();
    void showReturn(inv::Db &db);
    void showLoaded(const receiving::Return &r);
    void showLineFigures(int row);
    double returnedPieces(const QString &item, const QString &lot);
    double receivedPieces(const QString &item, const QString &lot);
    std::optional<inv::Row> invoiceLineOf(const QString &item);
    void takeInvoice(const QString &number);
    void takeInvoiceLine(const QString &item, const QString &lot, double netCost, const QString &expiry);
    void clearEntry();
    QString locationId() const;
    QString summaryCode() const;
    Mode mode_ = Mode::New;
    receiving::Return record;   // what Save collected
    QString lineRefusal;        // why a grid line cannot be collected
    inv::LineArea *lines;
    double pickerNetCost = 0;
    QString pickedItem;   // the item the line picker (or a typed code) last took from the invoice
    QString takenInvoice; // the invoice number last taken
};
