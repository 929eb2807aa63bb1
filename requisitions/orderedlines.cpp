#include "requisitions/orderedlines.h"

#include "platform/report/reportrules.h"
#include "platform/vocabulary.h"

#include <QStringList>

namespace requisitions {

namespace {

// The line's packing, 1 when it has none, so no division by zero.
QString linePackingSql(const QString &line)
{
    return QStringLiteral("(CASE WHEN %1.Packing > 0 THEN %1.Packing ELSE 1 END)").arg(line);
}

// The pieces of the order line o_. Unlike inv::piecesSql, an order line
// without a packing counts in the requisition line's packing (it was
// ordered in the line's packs), and only a line without one counts as 1.
QString orderLinePiecesSql(const QString &line)
{
    return QStringLiteral("o_.Quantity * 1.0 * CASE WHEN o_.Packing > 0 THEN o_.Packing ELSE %1 END").arg(linePackingSql(line));
}

// One part of the linked order lines (o_): the tables besides the line and
// the conditions tying them to it.
struct LinkPart {
    QString from;
    QString where;
    bool byGeneric = false;  // the condition reads the line's generic
};

// The line's generic, looked up.
QString lineGenericSql(const QString &line)
{
    return QStringLiteral("CASE WHEN %1.Generic = 1 THEN %1.ItemID "
                          "ELSE (SELECT lm_.GenericID FROM tbInvMaster lm_ WHERE lm_.ItemID = %1.ItemID) END")
        .arg(line);
}

// The linked order lines in three parts, each found through the
// index on (RIVRecordNumber, RIVSequenceNumber, ItemID): those naming the
// line, those without a sequence holding its item, and those without a
// sequence holding another item of its generic (`generic`, an expression).
// The last is driven by the generic's brands (CROSS JOIN keeps that order
// on SQLite), so a line without a generic costs one look-up.
QList<LinkPart> linkParts(const QString &line, const QString &generic)
{
    const QString open = QStringLiteral("o_.RIVRecordNumber = %1.RecordNumber AND COALESCE(o_.OrderStatus, '') <> %2 AND ")
                             .arg(line, inv::quoted(inv::OrderStatus::Cancelled));
    return {
        {QStringLiteral("tbInvPODetails o_"), open + QStringLiteral("o_.RIVSequenceNumber = %1.SequenceNumber").arg(line)},
        {QStringLiteral("tbInvPODetails o_"),
         open + QStringLiteral("o_.RIVSequenceNumber = 0 AND o_.ItemID = %1.ItemID AND %1.SequenceNumber <> 0").arg(line)},
        {QStringLiteral("tbInvMaster b_ CROSS JOIN tbInvPODetails o_"),
         QStringLiteral("b_.GenericID = %1 AND b_.GenericID NOT IN ('', '0') AND ").arg(generic) + open
             + QStringLiteral("o_.RIVSequenceNumber = 0 AND o_.ItemID = b_.ItemID AND o_.ItemID <> %1.ItemID").arg(line),
         true},
    };
}

// `value`, an aggregate over o_, of each part, as scalar sub-queries.
QStringList linkedPartsSql(const QString &value, const QString &line)
{
    QStringList parts;
    for (const LinkPart &part : linkParts(line, lineGenericSql(line)))
        parts << QStringLiteral("(SELECT %1 FROM %2 WHERE %3)").arg(value, part.from, part.where);
    return parts;
}

}  // namespace

QString linkedOrderLineSql(const QString &orderLine, const QString &line)
{
    // The CASE fixes the order of the tests, so the item look-ups run only
    // for an order line without a sequence holding another item.
    return QStringLiteral(
               "(%1.RIVRecordNumber = %2.RecordNumber AND COALESCE(%1.OrderStatus, '') <> %4 "
               "AND CASE WHEN %1.RIVSequenceNumber = %2.SequenceNumber THEN 1 "
               "WHEN %1.RIVSequenceNumber <> 0 THEN 0 "
               "WHEN %1.ItemID = %2.ItemID THEN 1 "
               "ELSE (SELECT COUNT(*) FROM tbInvMaster om_ WHERE om_.ItemID = %1.ItemID "
               "AND COALESCE(om_.GenericID, '') NOT IN ('', '0') AND om_.GenericID = %3) END = 1)")
        .arg(orderLine, line, lineGenericSql(line), inv::quoted(inv::OrderStatus::Cancelled));
}

QString linkedSumSql(const QString &value, const QString &line)
{
    QStringList sums;
    for (const QString &part : linkedPartsSql(QStringLiteral("SUM(%1)").arg(value), line))
        sums << QStringLiteral("COALESCE(%1, 0)").arg(part);
    return QLatin1Char('(') + sums.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

QString orderedQuantitySql(const QString &line)
{
    // Pieces as a real number on SQLite too, where a whole quantity is stored
    // as an integer and would divide as one.
    return QStringLiteral("(%1 / %2)").arg(linkedSumSql(orderLinePiecesSql(line), line), linePackingSql(line));
}

QString orderNumberSql(const QString &line)
{
    return QStringLiteral("COALESCE(%1)").arg(linkedPartsSql(QStringLiteral("MAX(o_.PONumber)"), line).join(QStringLiteral(", ")));
}

QString unorderedSql(const QString &line)
{
    return QStringLiteral("(%1 < COALESCE(%2.Qty, 0))").arg(orderedQuantitySql(line), line);
}

QString orderedFiguresSql(const QString &lines)
{
    // Each line's linked order lines, part by part (the part's number kept
    // for the order number), gathered once and summed per line.
    // The line's item is joined for its generic: as a sub-query in the
    // condition PostgreSQL would join the order lines first.
    QStringList linked;
    const QList<LinkPart> parts = linkParts(lines, QStringLiteral("CASE WHEN %1.Generic = 1 THEN %1.ItemID ELSE lm_.GenericID END").arg(lines));
    for (int i = 0; i < parts.size(); ++i)
        linked << QStringLiteral("SELECT %1.RecordNumber, %1.SequenceNumber, %2 AS Pack_, %3 AS Part_, %4 AS Pieces_, "
                                 "o_.PONumber, o_.OrderStatus FROM %1 %5CROSS JOIN %6 WHERE %7")
                      .arg(lines, linePackingSql(lines)).arg(i + 1)
                      .arg(orderLinePiecesSql(lines),
                           parts[i].byGeneric ? QStringLiteral("LEFT JOIN tbInvMaster lm_ ON lm_.ItemID = %1.ItemID ").arg(lines) : QString(),
                           parts[i].from, parts[i].where);
    QStringList numbers;
    for (int i = 0; i < parts.size(); ++i)
        numbers << QStringLiteral("MAX(CASE WHEN k_.Part_ = %1 THEN k_.PONumber END)").arg(i + 1);
    return QStringLiteral("SELECT k_.RecordNumber, k_.SequenceNumber, COALESCE(SUM(k_.Pieces_), 0) / k_.Pack_ AS POQty, "
                          "COALESCE(%1) AS PONumber, "
                          "SUM(CASE WHEN COALESCE(k_.OrderStatus, '') <> %3 THEN 1 ELSE 0 END) AS OpenLines "
                          "FROM (%2) k_ GROUP BY k_.RecordNumber, k_.SequenceNumber, k_.Pack_")
        .arg(numbers.join(QStringLiteral(", ")), linked.join(QStringLiteral(" UNION ALL ")),
             inv::quoted(inv::OrderStatus::Processed));
}

QString unorderedByFiguresSql(const QString &line, const QString &figures)
{
    return QStringLiteral("(COALESCE(%1.POQty, 0) < COALESCE(%2.Qty, 0))").arg(figures, line);
}

namespace {
// Report templates name the rule as {unorderedLine(d)} and the line's
// "PO Qty." as {orderedQuantity(d)}.
const bool unorderedLineToken = inv::report::registerRuleToken(
    QStringLiteral("unorderedLine"), 1, [](const QStringList &a) { return unorderedSql(a[0]); });
const bool orderedQuantityToken = inv::report::registerRuleToken(
    QStringLiteral("orderedQuantity"), 1, [](const QStringList &a) { return orderedQuantitySql(a[0]); });
}  // namespace

}  // namespace requisitions
