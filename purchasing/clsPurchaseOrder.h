#pragma once
// One purchase-order header, read by PO number and location through
// sp_Inv_SearchPOHeader. Receiving reads the order a delivery is received
// against through it; the record never writes.
//
//   clsPurchaseOrder po;
//   po.ActiveConnection = &db;
//   if (po.LoadPurchaseOrder(txtPONumber->text(), locationId)) {
//       txtPONumber->setText(po.PONumber);          // the number as stored
//       poRecord = po.RecordNumber;                 // 32-bit
//       terms = po.Terms().Description;             // read on first use
//   }
//
// Asking again for the number it holds (compared untrimmed, exactly) reads
// nothing, whatever the location; an empty number or one no row matches
// gives false and resets the order's own values (PONumber, PODate,
// CancellationDate, OrderStatus "U", Notes, Invoice, TotalAmount, supplier
// and terms ids), leaving RecordNumber, RIVNumber, RIVDate and Requisitioner.
// A load converts every value before it assigns any: a failure (the
// statement, a missing or Null column, a number out of range) raises
// DataClassError "clsPurchaseOrder:LoadPurchaseOrder Method" and leaves the
// record as it was.

#include "platform/db/db.h"

#include <QDateTime>
#include <QString>
#include <memory>

class clsSupplier;
class clsTerms;

class clsPurchaseOrder {
public:
    clsPurchaseOrder();
    ~clsPurchaseOrder();
    clsPurchaseOrder(const clsPurchaseOrder &) = delete;
    clsPurchaseOrder &operator=(const clsPurchaseOrder &) = delete;

    qint32 RecordNumber = 0;
    QString Requisitioner;       // employee code
    QDateTime RIVDate;           // 30 December 1899 when none
    QString RIVNumber;
    QString Notes;               // Remarks
    double TotalAmount = 0;      // money, 4 decimals
    QString OrderStatus = QStringLiteral("U");  // U unprocessed, P complete, B back order, C cancelled
    QDateTime CancellationDate;
    QDateTime PODate;
    QString PONumber;
    QString Invoice;             // the supplier's invoice number on the order

    // The connection of the load and of the linked records; the signed-in
    // user's when none is set.
    inv::Db *ActiveConnection = nullptr;

    bool LoadPurchaseOrder(const QString &poNumber, const QString &locationId);

    // The order's supplier and terms, made and loaded on the first read
    // (empty records before any load) and released by a load of another
    // number. A failing read raises DataClassError
    // "clsPurchaseOrder:Supplier Property Get" / "...:Terms Property Get".
    clsSupplier &Supplier();
    void setSupplier(std::shared_ptr<clsSupplier> record);
    clsTerms &Terms();
    void setTerms(std::shared_ptr<clsTerms> record);

private:
    void reset();
    inv::Db &connection() const;

    QString supplierId;
    qint32 termsId = 0;
    std::shared_ptr<clsSupplier> supplier;
    std::shared_ptr<clsTerms> terms;
};
