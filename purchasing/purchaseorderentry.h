#pragma once
// The working part of the purchase-order entry (frmPODetails) over its two
// grids and its header values: the totals and the row rule, the free-goods
// grid's entry, the procurement list, the load of a saved order's lines and
// free goods, and the save. The screen owns the widgets and hands them in;
// tests drive it without the screen.
//
//   purchasing::PurchaseOrderEntry po(geList, geFree);
//   po.RecordNumber = 12;  po.OrderStatus = "U";
//   po.InitializeFreeGrid();  po.LoadFreeGoods();  po.ListForOrders();
//   po.header.poNumber = txtPONumber->text();  ...
//   if (po.CanSave()) po.SavePurchaseOrder();
//
// The save writes header, lines, re-order links and free goods in one
// transaction; a failure shows the database's text, keeps nothing and
// returns false.

#include <QDate>
#include <QString>

class QComboBox;
class QLabel;
namespace inv { class GridEntry; class Db; }

namespace purchasing {

// An edit save refused because receiving has taken the order, or a line
// the save would change or drop.
inline const QString OrderProcessedText = QStringLiteral("P.O. can not be changed because it has been processed.");

// The header fields of the entry as the save reads them.
struct POHeaderValues {
    QString poNumber = QStringLiteral("New");  // "New": the database numbers the order
    QString supplierCode;
    QDate orderDate;
    QString locationId;                         // cboLocation's tag
    QString locationName;                       // cboLocation's text (item look-ups)
    QString requisitioner;
    QString rivNumber;
    QDate rivDate;
    QString totalCaption;                       // lblTotal, "#,###,###,##0.0000"
    QString remarks;
    QString termsText;                          // name, 100 blanks, TermsID
    QDate cancelDate;
    QString footer;
    int vat = 0, accredited = 0, delivered = 0;  // check values
    QString procurementText;                    // name, 200 blanks, ProcurementID
    QString currencyText;                       // name, blanks, CurrencyID
    QString discountText;                       // meDiscount, may hold "_"
    QString invoiceNumber;
    QString fixedDiscountText;                  // txtAddDiscount
    bool printShort = false;
};

// The values the header procedures receive, worked out from the fields.
struct POHeaderForms {
    double totalCost;        // the total caption without its separators
    QString remarks;         // apostrophes as backticks, trimmed
    int termsId;             // last 5 characters of the terms text
    int termsIdAfterSave;    // last 15 characters
    int procurementId;       // last 10 characters
    int currencyId;          // last 10 characters
    double discount;         // without "_"
    int wholeDiscount;       // rounded, halves to even
    double fixedDiscount;    // leading number of the fixed-discount text
};
POHeaderForms headerForms(const POHeaderValues &h);

class PurchaseOrderEntry {
public:
    PurchaseOrderEntry(inv::GridEntry *lines, inv::GridEntry *freeGoods);

    // Set by the order list before the load.
    int RecordNumber = 0;                       // 0: a new order
    QString OrderStatus = QStringLiteral("U");
    bool RePO = false;
    bool isEP = false;
    // The "PO #" of the first line listed for a saved order.
    QString LoadedPONumber;

    POHeaderValues header;

    // Labels the totals are written to, when the screen has them.
    QLabel *lblTotal = nullptr;
    QLabel *lblOrderTotal = nullptr;
    QLabel *lblNet = nullptr;
    QLabel *lblFreeTotal = nullptr;

    // Totals and the row rule.
    double TotalForColumn(inv::GridEntry *grid) const;
    double TotalForColumnNet(inv::GridEntry *grid) const;
    double TotalFree() const;
    bool CanSave() const;
    bool TheresAdditional() const;
    // Writes lblTotal (also kept as header.totalCaption), lblOrderTotal
    // ("Gross: ") and lblNet.
    void RefreshLineTotals(const QString &orderTotalPrefix = QStringLiteral("Gross: "));
    void RefreshFreeTotal();

    void LoadProcurement(QComboBox *cmbProcurement);
    bool IsInOtherRow(const QString &text, int col) const;
    static void ClearGridRow(int row, inv::GridEntry *grid);
    double LineAverageConsumption(const QString &itemId, const QString &locationId, const QString &startDate,
                                  const QString &endDate, const QString &code) const;

    // The free-goods grid: layout, load, buttons and its handlers (bound to
    // geFree's KeyPress, LookupRequest, StepDown and AfterEdit).
    void InitializeFreeGrid(const QString &clientName);
    void LoadFreeGoods();
    void AddFree();
    void DeleteFree();
    void FreeKeyPress(int &keyAscii);
    void FreeLookup();
    void FreeStepDown();
    void FreeAfterEdit();
    bool freeButtonsEnabled() const { return OrderStatus == QLatin1String("U"); }

    // The line grid's headings of an ordinary order or a re-order.
    static QString lineFormatString(bool rePO);
    // The lines of the saved order RecordNumber (on a re-order its back
    // orders) into the line grid; true when lines came (the screen then
    // enables "&Save Entries" while OrderStatus is "U").
    bool ListForOrders();

    // Writes the order in one transaction, asks "Do you want to print
    // Purchase Order?" and prints on Yes. False, with the database's text
    // shown and nothing kept, when the save failed. An edit save claims the
    // order's header first: an order processed since it was listed (no
    // longer 'U') or deleted is refused before any line is touched, and so
    // is a change to a line receiving holds or has received, or its drop.
    bool SavePurchaseOrder();
    // The record number and PO number the last successful save gave.
    int savedRecordNumber() const { return savedRecord; }
    QString savedPONumber() const { return savedNumber; }

private:
    inv::Db &db() const;
    bool belongs(int row, bool trimmed) const;
    void writeHeader(int &record, QString &number);
    void writeLines(int record, const QString &number);
    void writeFreeGoods(int record, const QString &number);

    inv::GridEntry *geList;
    inv::GridEntry *geFree;
    int savedRecord = 0;
    QString savedNumber;
};

}  // namespace purchasing
