#pragma once
// A saved receiving report read back for the receiving entry to show again:
//
//   if (const auto saved = receiving::loadReceipt(db, record)) {
//       txtDocNum->setText(saved->receipt.docNum);   // the record the save takes back
//       lblLocation->setText(saved->locationName);   // shown only
//   }
//
// The receipt holds the header and the lines as receipt.h describes them
// (dates the report has none of stay null, the delivery date falls back to
// the report's day, then today; a correction's quantities and costs come
// back as stored); beside it what the entry shows and does not save. The
// orders it draws on come back with loadReceiptOrders.

#include "platform/db/db.h"
#include "receiving/receipt.h"

#include <optional>

namespace receiving {

// The item at the report's location and in the product master, shown with
// a line: its markups, selling prices and current list cost.
struct ItemPrices {
    double markupIn = 0, markupOut = 0, priceIn = 0, priceOut = 0, masterListCost = 0;
};

struct SavedReceipt {
    Receipt receipt;
    QString locationName, supplierName;
    QString rrNumber;                 // the RR number; "New" until posted
    QString purchaserName;            // "LAST, FIRST MIDDLE", "" for none
    std::optional<bool> needsOrder;   // the purchase type's; none when the type is gone or tells none
    QVector<ItemPrices> prices;       // one per line of receipt.lines
};

// The report `recordNumber` with its lines in the order entered; nullopt
// when there is no such report. Throws the database's error.
std::optional<SavedReceipt> loadReceipt(inv::Db &db, qint32 recordNumber);

// An order a saved report draws on, as its order grid lists it.
struct ReceiptOrder {
    QString poNumber;
    QDate poDate;
    double total = 0;  // the order's total cost
    QString rivNumber;
    QDate rivDate;     // null when the order has none
};

// The orders of report `recordNumber` at `locationId`: the header's order
// and every order a line draws on, each once, by order number. Throws the
// database's error.
QVector<ReceiptOrder> loadReceiptOrders(inv::Db &db, qint32 recordNumber, const QString &locationId);

}  // namespace receiving
