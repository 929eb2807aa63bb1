#pragma once
// The working part of the purchase-order entry (frmPODetails) over its two
// grids and its header values: the totals and the row rule, the free-goods
// grid's entry, the procurement list, the load of a saved order's lines and
// free goods, and the order collected for the save. The screen owns the
// widgets and hands them in; tests drive it without the screen.
//
//   purchasing::PurchaseOrderEntry po(geList, geFree);
//   po.RecordNumber = 12;  po.OrderStatus = "U";
//   po.InitializeFreeGrid();  po.LoadFreeGoods();  po.ListForOrders();
//   po.header.poNumber = txtPONumber->text();  ...
//   if (po.CanSave()) order = po.collectOrder();
//
// The grids and the header values meet the order's record here
// (collectOrder, readLine/writeLine); the save itself is
// purchasing::savePurchaseOrder (purchasing/purchaseorder.h), which the
// screen's Save road runs in its transaction. Each grid has
// one column table (purchaseorderentry.cpp) that maps the record's fields to
// its columns (purchasing/pocolumns.h): headings, widths, formats, typing.
// The line grid's columns Marker ("+" on a line added on the screen, the
// ticked box of a chosen saved line), Mark ("*" chosen), New ("N" read from
// the saved order), POQty and PONumber are the screen's own: no field of a
// line, the table leaves them alone.

#include "platform/kit/columntable.h"
#include "platform/vocabulary.h"
#include "purchasing/purchaseorder.h"

#include <QDate>
#include <QString>

class QComboBox;
class QLabel;
namespace inv { class GridEntry; class Db; }

namespace purchasing {

// The header fields of the entry as the save reads them: the ids of the
// chosen terms, procurement and currency as kept with the combos' entries,
// the total as the lines give it; the discount boxes as typed.
struct POHeaderValues {
    QString poNumber = QStringLiteral("New");  // "New": the database numbers the order
    QString supplierCode;
    QDate orderDate;
    QString locationId;                         // cboLocation's tag
    QString locationName;                       // cboLocation's text (item look-ups)
    QString requisitioner;
    QString rivNumber;
    QDate rivDate;
    double totalCost = 0;                       // the chosen lines' total (lblTotal), kept by RefreshLineTotals
    QString remarks;
    int termsId = 0;                            // 0: none chosen
    QDate cancelDate;
    QString footer;
    int vat = 0, accredited = 0, delivered = 0;  // check values
    int procurementId = 0;
    int currencyId = 0;
    QString discountText;                       // meDiscount, may hold "_"
    QString invoiceNumber;
    QString fixedDiscountText;                  // txtAddDiscount
    bool printShort = false;
};

// The values the save stores that are worked out from typed fields.
struct POHeaderForms {
    QString remarks;         // apostrophes as backticks, trimmed
    double discount;         // without "_"
    int wholeDiscount;       // rounded, halves to even
    double fixedDiscount;    // the fixed-discount text read whole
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
    // Writes lblTotal (its figure also kept as header.totalCost), lblOrderTotal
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
    void InitializeFreeGrid();
    void LoadFreeGoods();
    void AddFree();
    void DeleteFree();
    void FreeKeyPress(int &keyAscii);
    void FreeLookup();
    void FreeStepDown();
    void FreeAfterEdit();
    bool freeButtonsEnabled() const { return unserved(); }
    bool unserved() const { return inv::orderStatus(OrderStatus) == inv::OrderStatus::Unserved; }

    // The line grid's headings of an ordinary order or a re-order.
    static QString lineFormatString(bool rePO);
    // The line grid's columns: headings (of an order or a re-order), widths
    // from the grid's own width, alignments and typing; while `editable`
    // the columns lines are typed into are open, with their buttons.
    void applyLineColumns(bool rePO, bool editable);
    // The lines of the saved order RecordNumber (on a re-order its back
    // orders) into the line grid; true when lines came (the screen then
    // enables "&Save Entries" while OrderStatus is "U").
    bool ListForOrders();

    // A line of the grid as the save reads it: every figure one number (a
    // cell that is not throws AppError naming the row and the column), an
    // empty figure 0. writeLine shows a record's line in a row.
    OrderLine readLine(int row) const;
    void writeLine(int row, const OrderLine &line) const;
    FreeGood readFree(int row) const;
    void writeFree(int row, const FreeGood &good) const;
    // The order as the screen holds it: the header values, the chosen
    // lines and the free goods with a description. Throws AppError as
    // readLine does.
    PurchaseOrder collectOrder() const;

    // The print question after the save of order `record`, and its print on Yes.
    static void offerPrint(int record, bool printShort);

private:
    inv::Db &db() const;
    bool belongs(int row, bool trimmed) const;

    inv::GridEntry *geList;
    inv::GridEntry *geFree;
    inv::ColumnTable<OrderLine> lineColumns;
    inv::ColumnTable<FreeGood> freeColumns;
};

}  // namespace purchasing
