#pragma once
// How far a requisition line has been ordered: the one rule every list of
// requisition lines uses (the line picker, the suppliers with lines to order,
// the requisition query). SQL fragments over a requisition line named by its
// alias in the caller's statement:
//
//   db.query("SELECT d.SequenceNumber, " + requisitions::orderedQuantitySql("d") +
//            " AS POQty FROM tbInvRIVDetails d WHERE d.RecordNumber = ? AND " +
//            requisitions::unorderedSql("d"), {rec});
//
// An order line is linked to a requisition line when it is not cancelled,
// names the line's requisition (RIVRecordNumber) and either names the line
// (RIVSequenceNumber) or, with RIVSequenceNumber 0 (a brand the requisition
// did not name, or an order saved before lines were named), holds the line's
// item or an item of the line's generic. The line's generic is its ItemID on
// a generic line, else its item's GenericID.
//
// The expressions below look the figures up line by line, which suits a
// few hundred lines. For many lines (a month's), name them in a CTE and join
// their figures, found in one pass (NOT MATERIALIZED lets each part reach
// the lines through the tables' indexes):
//
//   WITH t AS NOT MATERIALIZED (SELECT d.RecordNumber, d.SequenceNumber, d.ItemID, d.Generic, d.Packing, d.Qty ...),
//        f AS (<orderedFiguresSql("t")>)
//   SELECT ... FROM t LEFT JOIN f ON f.RecordNumber = t.RecordNumber AND f.SequenceNumber = t.SequenceNumber
//   WHERE <unorderedByFiguresSql("t", "f")>

#include <QString>

namespace requisitions {

// Condition: the order line `orderLine` (tbInvPODetails) is linked to the
// requisition line `line` (tbInvRIVDetails).
QString linkedOrderLineSql(const QString &orderLine, const QString &line);

// Expression: the sum of `value`, an expression over the order line o_,
// over the linked order lines; 0 without linked lines.
QString linkedSumSql(const QString &value, const QString &line);

// Expression: "PO Qty." of the line, the linked order lines' quantity in the
// line's own packs (pieces divided by its packing); 0 without linked lines.
QString orderedQuantitySql(const QString &line);

// Expression: the order number of a linked order line, or Null: the highest
// of those naming the line, else of those holding its item, else of its
// generic's.
QString orderNumberSql(const QString &line);

// Condition: the line is unordered, its "PO Qty." below its "For Order" (Qty).
QString unorderedSql(const QString &line);

// Statement: for the lines of the table or CTE `lines` (columns
// RecordNumber, SequenceNumber, ItemID, Generic, Packing) that have linked
// order lines, one row each: RecordNumber, SequenceNumber, POQty ("PO Qty."),
// PONumber (as orderNumberSql) and OpenLines (how many linked order lines
// are not wholly received). Lines without linked order lines have no row.
QString orderedFiguresSql(const QString &lines);

// Condition: unorderedSql for the line `line` joined to its row `figures`
// of orderedFiguresSql (or to none).
QString unorderedByFiguresSql(const QString &line, const QString &figures);

}  // namespace requisitions
