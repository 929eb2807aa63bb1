#include "requisitions/orderedlines.h"

namespace requisitions {

namespace {

// The line's packing, 1 when it has none, so no division by zero.
QString linePackingSql(const QString &line)
{
    return QStringLiteral("(CASE WHEN %1.Packing > 0 THEN %1.Packing ELSE 1 END)").arg(line);
}

// Order lines linked to the line, under the alias o_.
QString linkedFromSql(const QString &line)
{
    return QStringLiteral(" FROM tbInvPODetails o_ WHERE ") + linkedOrderLineSql(QStringLiteral("o_"), line);
}

}  // namespace

QString linkedOrderLineSql(const QString &orderLine, const QString &line)
{
    return QStringLiteral(
               "(%1.RIVRecordNumber = %2.RecordNumber AND COALESCE(%1.OrderStatus, '') <> 'C' "
               "AND (%1.RIVSequenceNumber = %2.SequenceNumber "
               "OR (%1.RIVSequenceNumber = 0 AND (%1.ItemID = %2.ItemID "
               "OR EXISTS (SELECT 1 FROM tbInvMaster om_ WHERE om_.ItemID = %1.ItemID "
               "AND COALESCE(om_.GenericID, '') NOT IN ('', '0') "
               "AND om_.GenericID = CASE WHEN %2.Generic = 1 THEN %2.ItemID "
               "ELSE (SELECT lm_.GenericID FROM tbInvMaster lm_ WHERE lm_.ItemID = %2.ItemID) END)))))")
        .arg(orderLine, line);
}

QString orderedQuantitySql(const QString &line)
{
    // Pieces as a real number on SQLite too, where a whole quantity is stored
    // as an integer and would divide as one.
    const QString pack = linePackingSql(line);
    return QStringLiteral("(COALESCE((SELECT SUM(o_.Quantity * 1.0 * CASE WHEN o_.Packing > 0 THEN o_.Packing ELSE %1 END)")
               .arg(pack)
        + linkedFromSql(line) + QStringLiteral("), 0) / %1)").arg(pack);
}

QString orderNumberSql(const QString &line)
{
    return QStringLiteral("(SELECT MAX(o_.PONumber)") + linkedFromSql(line) + QLatin1Char(')');
}

QString unorderedSql(const QString &line)
{
    return QStringLiteral("(%1 < COALESCE(%2.Qty, 0))").arg(orderedQuantitySql(line), line);
}

}  // namespace requisitions
