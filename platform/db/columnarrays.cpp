#include "platform/db/columnarrays.h"

#include <QLocale>
#include <QStringList>

namespace inv {

namespace {

// A value as an element of PostgreSQL's array text: quoted, its quotes and
// backslashes escaped; NULL unquoted.
QString element(const QVariant &v)
{
    if (v.isNull() || (v.typeId() == QMetaType::QDate && !v.toDate().isValid())
        || (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()))
        return QStringLiteral("NULL");
    QString value;
    switch (v.typeId()) {
    case QMetaType::Double:
        value = QString::number(finiteNumber(v.toDouble()), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::Bool:
        value = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");  // flags are integer columns
        break;
    case QMetaType::QDate:
        value = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QDateTime:
        value = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    default:
        value = v.toString();
    }
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

}  // namespace

ColumnArrays::ColumnArrays(std::initializer_list<const char *> columnTypes) : types(columnTypes), texts(types.size()) {}

void ColumnArrays::add(std::initializer_list<QVariant> row)
{
    if (row.size() != types.size())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("ColumnArrays"),
                       QStringLiteral("A row of %1 values was given for %2 columns.").arg(row.size()).arg(types.size()));
    size_t c = 0;
    for (const QVariant &v : row) {
        if (count > 0)
            texts[c] += QLatin1Char(',');
        texts[c++] += element(v);
    }
    ++count;
}

QString ColumnArrays::unnest() const
{
    QStringList casts;
    for (const char *type : types)
        casts << QStringLiteral("CAST(? AS %1[])").arg(QLatin1String(type));
    return QStringLiteral("unnest(") + casts.join(QLatin1String(", ")) + QLatin1Char(')');
}

Args ColumnArrays::args() const
{
    Args out;
    for (const QString &t : texts)
        out << QVariant(QLatin1Char('{') + t + QLatin1Char('}'));
    return out;
}

}  // namespace inv
