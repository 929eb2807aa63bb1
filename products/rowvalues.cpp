/*
 * Turns the QVariants of a database row into plain types, with a fixed answer for a Null in each
 * reader. columnValue() fetches the value and a reader converts it; required() serves where a Null
 * must raise an error instead. Only the zero date is kept between calls.
 */
#include "products/rowvalues.h"

#include "app/modInventory.h"
#include "platform/kit/values.h"

namespace products {

QVariant columnValue(const inv::Row &row, int index, const char *name)
{
    // The position wins without a look at the column's name, so the statement's column order must
    // match the caller's index.
    if (index < row.columnCount())
        return row.value(index);
    return row.value(QString(QLatin1String(name)));
}

QString textOf(const QVariant &value, const QString &nullText)
{
    if (value.isNull())
        return nullText;
    // The row gives a text that looks like a date as a date: give it back as written.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return value.toString();
}

QString dateTextOf(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return inv::FormatDate(value.toDate());
    const QDateTime when = inv::toDateTime(value);
    // A value that does not read as a date is shown as its own text.
    return when.isValid() ? inv::FormatDate(when.date()) : value.toString();
}

QDateTime dateOf(const QVariant &value)
{
    static const QDateTime zero = modInventory::zeroDate();
    return value.isNull() ? zero : inv::toDateTime(value);
}

double numberOf(const QVariant &value) { return value.isNull() ? 0.0 : value.toDouble(); }

bool flagOf(const QVariant &value)
{
    if (value.isNull())
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.toDouble() != 0.0;
}

// Returns the argument's own reference, so a caller passing a temporary must copy the result
// within the same expression.
const QVariant &required(const QVariant &value)
{
    if (value.isNull())
        throw inv::AppError(94, QStringLiteral("Database"), QStringLiteral("Invalid use of Null"));
    return value;
}

QVariant boundText(const QString &text) { return text.isNull() ? QString(QLatin1String("")) : text; }

}  // namespace products
