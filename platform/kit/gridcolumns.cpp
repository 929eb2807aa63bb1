/*
 * Converts between a column's typed values and what a grid cell holds, in both directions. Going
 * out, the entryCellText overloads choose a text by the column's format kind, and the typed ones
 * share numberText with the QVariant one so that both forms agree. Coming back, entryCellValue and
 * listCellValue choose by the type of the record's field instead, and hand refusals to LineCells.
 * Both check a whole number against wholeRange before the field's setter narrows it.
 */
#include "platform/kit/gridcolumns.h"

#include <limits>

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

// The range of a whole-number field's type: a number beyond it would be cut
// to another one by the conversion into the field.
std::pair<double, double> wholeRange(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Short: return {std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()};
    case QMetaType::UShort: return {0, std::numeric_limits<quint16>::max()};
    case QMetaType::Int: return {std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()};
    case QMetaType::UInt: return {0, std::numeric_limits<quint32>::max()};
    default:  // 64 bits: the whole numbers a double holds exactly
        // 9007199254740992 is 2 to the 53rd: beyond it neighbouring whole numbers share one
        // double, so a typed number could be saved as another.
        return {type.id() == QMetaType::ULongLong ? 0 : -9007199254740992.0, 9007199254740992.0};
    }
}

bool isNumberType(QMetaType type) { return isWholeType(type) || type.id() == QMetaType::Double || type.id() == QMetaType::Float; }

}  // namespace

namespace {

QString numberText(double n, const CellFormat &format)
{
    // Grouped with 2 decimals builds the pattern "#,##0.00"; with none the point is left out too,
    // giving "#,##0".
    if (format.grouped)
        return Format(n, QStringLiteral("#,##0") + (format.decimals > 0 ? QLatin1Char('.') + QString(format.decimals, QLatin1Char('0'))
                                                                         : QString()));
    return format.decimals > 0 ? FormatFixed(n, format.decimals) : Format(n, QStringLiteral("0"));
}

}  // namespace

QString entryCellText(const QVariant &value, const CellFormat &format, char mark)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QMetaType type = value.metaType();
    switch (format.kind) {
    case CellFormat::Kind::Number:
        return numberText(value.toDouble(), format);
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
    // Whole types are tested before isNumberType, which accepts them as well: going through a
    // double would round a 64-bit number beyond 2 to the 53rd.
    if (isWholeType(type))
        return QString::number(value.toLongLong());
    if (isNumberType(type))
        return CStr(value.toDouble());
    // Caught before toString, which would write a date in ISO form, year first.
    if (type.id() == QMetaType::QDate)
        return FormatDate(value.toDate());
    return value.toString();
}

// The typed forms give what the QVariant form gives for the same value;
// the combinations no column uses go through it.
QString entryCellText(double value, const CellFormat &format, char mark)
{
    if (format.kind == CellFormat::Kind::Number)
        return numberText(value, format);
    if (format.kind == CellFormat::Kind::Text)
        return CStr(value);
    // Wrapping the value in a QVariant selects the QVariant overload, so the call does not come
    // back here.
    return entryCellText(QVariant(value), format, mark);
}

QString entryCellText(int value, const CellFormat &format, char mark)
{
    if (format.kind == CellFormat::Kind::Number)
        return numberText(value, format);
    if (format.kind == CellFormat::Kind::Text)
        return QString::number(value);
    return entryCellText(QVariant(value), format, mark);
}

QString entryCellText(bool value, const CellFormat &format, char mark)
{
    if (format.kind == CellFormat::Kind::Mark)
        return value ? QString(QLatin1Char(mark)) : QString();
    return entryCellText(QVariant(value), format, mark);
}

QString entryCellText(const QString &value, const CellFormat &format, char mark)
{
    return format.kind == CellFormat::Kind::Text ? value : entryCellText(QVariant(value), format, mark);
}

QString entryCellText(const QDate &value, const CellFormat &format, char mark)
{
    if (format.kind == CellFormat::Kind::Date || format.kind == CellFormat::Kind::Text)
        return FormatDate(value);
    return entryCellText(QVariant(value), format, mark);
}

QVariant entryCellValue(const QString &text, QMetaType type, const CellEntry &entry, const LineCells &cells)
{
    const char *name = entry.name ? entry.name : "value";
    // No value here makes an empty cell a refusal; 0.0 makes it read as zero.
    const std::optional<double> empty = entry.required ? std::nullopt : std::optional<double>(0.0);
    if (isWholeType(type)) {
        const auto [lowest, highest] = wholeRange(type);
        // The inner call parses the text and refuses a fraction, the outer one holds the result to
        // the field's range: 40000 for a qint16 field lies above 32767. The qint64 is converted to
        // the field's own type by its setter.
        return qint64(cells.whole(cells.whole(text, name, Least::Any, empty), name, lowest, highest));
    }
    // A floating field can still be limited to whole numbers by its column's entry.
    if (isNumberType(type))
        return entry.whole ? cells.whole(text, name, Least::Any, empty) : cells.number(text, name, Least::Any, empty);
    switch (type.id()) {
    case QMetaType::Bool: return cells.mark(text, name, entry.mark);
    case QMetaType::QDate: return cells.date(text, name);
    default: return text;
    }
}

QVariant listCellValue(const QVariant &value, QMetaType type, const QString &heading, int row)
{
    if (!isNumberType(type))
        return value;
    // Kept in a local because constData points into it during the calls below; a heading "Quantity
    // " becomes "quantity" in a refusal.
    const QByteArray name = heading.trimmed().toLower().toUtf8();
    const LineCells cells(QStringLiteral("Save"), row);
    double number = 0;
    // A text is parsed strictly, while a value already numeric is taken as it is. An empty value
    // goes back unchanged, and the field's setter turns it into zero.
    if (value.typeId() == QMetaType::QString)
        number = cells.number(value.toString(), name.constData(), Least::Any, 0.0);
    else if (value.isValid() && !value.isNull())
        number = value.toDouble();
    else
        return value;
    if (!isWholeType(type))
        return number;
    const auto [lowest, highest] = wholeRange(type);
    // The fraction and range check comes last, so it covers parsed texts and stored numbers alike.
    return qint64(cells.whole(number, name.constData(), lowest, highest));
}

}  // namespace inv
