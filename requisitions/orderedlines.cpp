#include "requisitions/orderedlines.h"

#include <QStringList>

namespace requisitions {

namespace {

// The line's packing, 1 when it has none, so no division by zero.
QString linePackingSql(const QString &line)
{
    return QStringLiteral("(CASE WHEN %1.Packing > 0 THEN %1.Packing ELSE 1 END)").arg(line);
}

// The linked order lines in three parts, each found through the index on
// (RIVRecordNumber, RIVSequenceNumber, ItemID): those naming the line, those
// without a sequence holding its item, and those without a sequence holding
// another item of its generic. `value` is aggregated over one part.
QStringList linkedPartsSql(const QString &value, const QString &line)
{
    const QString from = QStringLiteral("(SELECT %1 FROM tbInvPODetails o_ WHERE o_.RIVRecordNumber = %2.RecordNumber "
                                        "AND COALESCE(o_.OrderStatus, '') <> 'C' AND ")
                             .arg(value, line);
    return {
        from + QStringLiteral("o_.RIVSequenceNumber = %1.SequenceNumber)").arg(line),
        from + QStringLiteral("o_.RIVSequenceNumber = 0 AND o_.ItemID = %1.ItemID AND %1.SequenceNumber <> 0)").arg(line),
        // Driven by the generic's brands, so a line without a generic costs one look-up.
        QStringLiteral("(SELECT %1 FROM tbInvMaster b_ JOIN tbInvPODetails o_ ON o_.RIVRecordNumber = %2.RecordNumber "
                       "AND o_.RIVSequenceNumber = 0 AND o_.ItemID = b_.ItemID AND o_.ItemID <> %2.ItemID "
                       "AND COALESCE(o_.OrderStatus, '') <> 'C' "
                       "WHERE b_.GenericID = CASE WHEN %2.Generic = 1 THEN %2.ItemID "
                       "ELSE (SELECT lm_.GenericID FROM tbInvMaster lm_ WHERE lm_.ItemID = %2.ItemID) END "
                       "AND b_.GenericID NOT IN ('', '0'))")
            .arg(value, line),
    };
}

}  // namespace

QString linkedOrderLineSql(const QString &orderLine, const QString &line)
{
    // The CASE fixes the order of the tests, so the item look-ups run only
    // for an order line without a sequence holding another item.
    return QStringLiteral(
               "(%1.RIVRecordNumber = %2.RecordNumber AND COALESCE(%1.OrderStatus, '') <> 'C' "
               "AND CASE WHEN %1.RIVSequenceNumber = %2.SequenceNumber THEN 1 "
               "WHEN %1.RIVSequenceNumber <> 0 THEN 0 "
               "WHEN %1.ItemID = %2.ItemID THEN 1 "
               "ELSE (SELECT COUNT(*) FROM tbInvMaster om_ WHERE om_.ItemID = %1.ItemID "
               "AND COALESCE(om_.GenericID, '') NOT IN ('', '0') "
               "AND om_.GenericID = CASE WHEN %2.Generic = 1 THEN %2.ItemID "
               "ELSE (SELECT lm_.GenericID FROM tbInvMaster lm_ WHERE lm_.ItemID = %2.ItemID) END) END = 1)")
        .arg(orderLine, line);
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
    const QString pack = linePackingSql(line);
    return QStringLiteral("(%1 / %2)").arg(
        linkedSumSql(QStringLiteral("o_.Quantity * 1.0 * CASE WHEN o_.Packing > 0 THEN o_.Packing ELSE %1 END").arg(pack), line),
        pack);
}

QString orderNumberSql(const QString &line)
{
    return QStringLiteral("COALESCE(%1)").arg(linkedPartsSql(QStringLiteral("MAX(o_.PONumber)"), line).join(QStringLiteral(", ")));
}

QString unorderedSql(const QString &line)
{
    return QStringLiteral("(%1 < COALESCE(%2.Qty, 0))").arg(orderedQuantitySql(line), line);
}

}  // namespace requisitions
