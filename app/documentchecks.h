#pragma once
// Checks screens make on document numbers, product codes and order numbers
// before they look a document or an item up. Values are bound, so a number
// or barcode with an apostrophe is only text. Failures of the database are
// raised to the caller.
//
//   if (!modInventory::IsRRDocumentNotPending(invoice, supplier, puId)) ...  // a pending report has it
//   const QString item = modInventory::BarcodeToItemID(txtItemID->text());

#include <QString>

namespace inv { class Db; }

namespace modInventory {

// False while a receiving report of the supplier and purchase type with this
// document number is still pending; true otherwise and for an empty number.
bool IsRRDocumentNotPending(const QString &documentNumber, const QString &supplierId, short purchaseTypeId);

// False while a withdrawal with this document number is still pending.
bool IsWithdrawalDocumentNotPending(const QString &documentNumber);

// The quantity of the item already posted: mode 1 on the document of this
// number and movement code; any other mode against the purchase order of
// this number (and, at NAFU, its line `lineNumber`). Two decimals; 0 when
// nothing is posted.
double GetPostedQuantity(const QString &itemId, const QString &documentNumber, const QString &locationId,
                         const QString &code, short mode, int lineNumber);

// The item id of a scanned barcode, or the code unchanged (then taken for an
// item id).
QString BarcodeToItemID(const QString &code);
// The statement that finds the product with a barcode (one value, the
// barcode), giving `columns` of it.
QString BarcodeLookup(const QString &columns);

// Whose the barcode is, read on `db`, when another item than `itemId`
// already has it ("Barcode already assigned to (...) ..."); empty when the
// barcode is free. The product screen tells it (IsBarcodeTaken, barcodecheck.h).
QString BarcodeTakenMessage(inv::Db &db, const QString &barcode, const QString &itemId);

// The purchase-order number as stored for the number typed, or the input
// unchanged when no order has it.
QString NormalizePONumber(const QString &number);

}  // namespace modInventory
