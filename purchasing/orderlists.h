#pragma once
// Which purchase-order lines receiving may still take, as one SQL condition
// that every order and order-line list shares:
//
//   db.query("SELECT ... FROM tbInvPODetails d JOIN tbInvPOHeader h ON h.RecordNumber = d.RecordNumber "
//            "WHERE h.SupplierID = ? AND " + purchasing::openForReceivingSql("d", "h"), {supplier});
//
// A line is open for receiving while its status is 'U', or 'B' until a
// re-order takes the back order over (RePONumber set), on an order that is
// neither cancelled ('C') nor complete ('P'). Lines held by a saved
// receiving report ('X'), received ('P') or cancelled ('C') are not.

#include "platform/db/db.h"

#include <QDate>
#include <QString>

namespace purchasing {

// Why the requisition-supplier picker (frmPRSuppliers) lists no supplier for
// the month of `month` at the location: no location, no requisition of the
// kind there that month, none of their items with a supplier in the product
// master, or every line ordered already. One short line for the picker.
QString whyNoRequisitionSuppliers(inv::Db &db, const QDate &month, const QString &locationId, bool emergency);

// Condition over the order line `line` (tbInvPODetails) of the order
// `header` (tbInvPOHeader).
QString openForReceivingSql(const QString &line, const QString &header);
// What receiving may still take of an open line, in packs: the back order
// of a back-ordered line, all of an unserved one.
QString openQuantitySql(const QString &line);
// Its two halves: the line's own status, and its order's.
QString openLineSql(const QString &line);
QString openOrderSql(const QString &header);
// One statement of the order picker's lists, its values bound.
struct OrderListStatement {
    QString sql;
    inv::Args args;
};
// The supplier's orders at the location with lines open for receiving,
// emergency or regular ones, oldest first; only the one numbered so when
// `number` is given. Columns: number, order date, total (Null as 0),
// requisition number and date, record number, invoice number, remarks, the
// dates and the total as stored (the procedures sp_Inv_ListPO and
// sp_Inv_ListPO_EP give them as texts).
OrderListStatement openOrdersList(const inv::Db &db, const QString &supplierId, const QString &locationId,
                                  const QString &number, bool emergency);
// Open orders of any supplier, location or kind whose number holds `text`
// (taken literally), in the same columns.
OrderListStatement openOrdersNumbered(const inv::Db &db, const QString &text);
// The open lines of one open order of the kind, in the fixed column order
// callers read by position (3 code, 4 packing, 5 sequence). The deal is the
// ordered quantity with its free goods; VAT is the hospital's rate on a
// line priced with VAT.
OrderListStatement openOrderLines(qint64 record, bool emergency);

// An order header or line nothing has processed yet: its OrderStatus 'U'
// or none.
QString unservedSql();
// A back order no re-order has taken over yet: what a re-order lists.
QString awaitingReOrderSql(const QString &line);

}  // namespace purchasing
