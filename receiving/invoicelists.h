#pragma once
// The supplier document picker's lists: the posted documents of a supplier
// and the lines of one of them, as statements the picker reads straight
// (a supplier's 20,000 documents show at once) and as the procedures
// sp_Inv_InvoiceListBasedOnSupplier (and its _New and WithTransDate
// forms) and sp_Inv_InvoiceListDetails, which return the same rows.
//
//   const InvoiceStatement s = invoiceList(db, {.supplierId = "7", .locationId = "19", .kind = "RS"});
//   grid->bindQuery(db, s.sql, s.args);
//
// Documents, six columns: "Invoice #", "Date", "Amount", "P.O. #",
// "R.I.V #", RecordNumber, newest first. Kind "PU" lists receiving reports
// by invoice number. Kind "RS" lists the invoices (column 3 their order's
// P.O. #) and the returns made against them (column 0 the invoice, column 3
// the return's own CM No.; isReturn tells the two apart). Any other kind lists both kinds by their own numbers. Only
// posted documents that are no correction are listed; an empty location
// lists every location; a number lists only that document.
//
// Lines, eight columns: "Product Name", Quantity, Amount, ItemID,
// LotNumber, ExpirationDate ("mm/dd/yyyy"), Packing, NetCost. Kind "RS"
// gives the invoice's lines in pieces (packs x packing, packing 1, so the
// unit cost is that of one piece), corrections of the invoice taken off;
// other kinds give the document's lines as stored.

#include "platform/db/db.h"

namespace receiving {

struct InvoiceListQuery {
    QString supplierId, locationId, invoiceNum, kind;
    QString puType;               // site HOB: "1".."5", "0" or empty for any
    QDate startDate, endDate;     // a date range when both are valid
};

struct InvoiceStatement {
    QString sql;
    inv::Args args;
};

InvoiceStatement invoiceList(const inv::Db &db, const InvoiceListQuery &q);
// Whether the listed document of the record number is a return ("RS").
bool isReturn(inv::Db &db, double recordNumber);
InvoiceStatement invoiceLines(const inv::Db &db, const QString &supplierId, const QString &locationId,
                              const QString &documentNo, const QString &kind);

}  // namespace receiving
