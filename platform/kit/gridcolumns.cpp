#include "platform/kit/gridcolumns.h"

namespace inv {

namespace {

bool isWholeType(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: return true;
    default: return false;
    }
}

bool isNumberType(QMetaType type) { return isWholeType(type) || type.id() == QMetaType::Double || type.id() == QMetaType::Float; }

}  // namespace

QString entryCellText(const QVariant &value, const CellFormat &format, char mark)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QMetaType type = value.metaType();
    switch (format.kind) {
    case CellFormat::Kind::Number: {
        const double n = value.toDouble();
        if (format.grouped)
            return Format(n, QStringLiteral("#,##0") + (format.decimals > 0 ? QLatin1Char('.') + QString(format.decimals, QLatin1Char('0'))
                                                                             : QString()));
        return format.decimals > 0 ? FormatFixed(n, format.decimals) : Format(n, QStringLiteral("0"));
    }
    case CellFormat::Kind::Date:
        return value.toDate().isValid() ? FormatDate(value.toDate()) : QString();
    case CellFormat::Kind::DateTime: {
        const QDateTime t = value.toDateTime();
        return t.isValid() ? t.toString(DateFormat + QStringLiteral(" hh:mm:ss AP")) : QString();
    }
    case CellFormat::Kind::Mark:
        return value.toBool() ? QString(QLatin1Char(mark)) : QString();
    case CellFormat::Kind::Text:
        break;
    }
    if (isWholeType(type))
        return QString::number(value.toLongLong());
    if (isNumberType(type))
        return CStr(value.toDouble());
    if (type.id() == QMetaType::QDate)
        return FormatDate(value.toDate());
    return value.toString();
}

QVariant entryCellValue(const QString &text, QMetaType type, const CellEntry &entry, const LineCells &cells)
{
    const char *name = entry.name ? entry.name : "value";
    const std::optional<double> empty = entry.required ? std::nullopt : std::optional<double>(0.0);
    if (isWholeType(type))
        return qint64(cells.whole(text, name, Least::Any, empty));
    if (isNumberType(type))
        return entry.whole ? cells.whole(text, name, Least::Any, empty) : cells.number(text, name, Least::Any, empty);
    switch (type.id()) {
    case QMetaType::Bool: return text.trimmed() == QLatin1Char(entry.mark);
    case QMetaType::QDate: return ParseDate(text);
    default: return text;
    }
}

}  // namespace inv
