#pragma once
// Printing one purchase order: the order list's "&Print" (modeless viewer)
// and the entry's save (modal viewer) both come here.
//
//   purchasing::PrintPurchaseOrder(recordNumber, chkShort->isChecked(), /*modal*/ true);
//
// The template follows the order's VAT flag and "Print Short"; the free
// goods print below a long order. With the hospital setting isPORePrint on,
// a print after the first carries "REPRINTED" and the order is marked
// printed (on its own, after the save's commit); with it off nothing is
// written. Throws AppError.

#include <QString>

namespace purchasing {

// The template's file name for the order's VAT flag and the short form.
QString purchaseOrderTemplate(bool isShort, bool withVat);

void PrintPurchaseOrder(int recordNumber, bool isShort, bool modal);

}  // namespace purchasing
