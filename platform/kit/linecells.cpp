/*
 * Checks the values of a document's lines and turns cell text into numbers, dates and marks. The
 * text forms parse first and pass the result to the forms taking a value, so both obey the same
 * limits. A value that fails ends in `refuse`, which throws, so a caller gets either a usable
 * value or an AppError naming the column or the line.
 */
#include "platform/kit/linecells.h"

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "platform/kit/values.h"

#include <cmath>

namespace inv {

namespace {

QString columnText(int line, const char *column, const QString &what)
{
    if (line == 0)
        return QStringLiteral("The %1 %2.").arg(QLatin1String(column), what);
    return QStringLiteral("Line %1: the %2 %3.").arg(line).arg(QLatin1String(column), what);
}

QString columnText(int line, const char *column, const char *what) { return columnText(line, column, QLatin1String(what)); }

}  // namespace

void LineCells::refuse(const QString &text) const
{
    throw AppError(AppError::DatabaseErrorNumber, source, text);
}

void LineCells::refuseWith(const QString &message) const
{
    refuse(line == 0 ? message : QStringLiteral("Line %1: %2").arg(line).arg(message));
}

double LineCells::number(const QString &text, const char *column, Least least, std::optional<double> empty) const
{
    // The substitute for a blank cell is held to the same limit: 0 under AboveZero is still
    // refused.
    if (text.trimmed().isEmpty() && empty)
        return number(*empty, column, least);
    const std::optional<double> read = StrictNumber(text);
    if (!read)
        refuse(columnText(line, column, "is not a number"));
    return number(*read, column, least);
}

double LineCells::number(double value, const char *column, Least least) const
{
    // Infinity would pass the lower limits below, so it is turned away first, together with NaN.
    if (!std::isfinite(value))
        refuse(columnText(line, column, "is not a number"));
    if (least == Least::NotNegative && !(value >= 0))
        refuse(columnText(line, column, "must not be below 0"));
    if (least == Least::AboveZero && !(value > 0))
        refuse(columnText(line, column, "must be above 0"));
    if (least == Least::AtLeastOne && !(value >= 1))
        refuse(columnText(line, column, "must be at least 1"));
    return value;
}

double LineCells::whole(const QString &text, const char *column, Least least, std::optional<double> empty) const
{
    return whole(number(text, column, least, empty), column, least);
}

double LineCells::whole(double value, const char *column, Least least) const
{
    number(value, column, least);
    if (value != std::trunc(value))
        refuse(columnText(line, column, "must be a whole number"));
    return value;
}

double LineCells::whole(double value, const char *column, double lowest, double highest) const
{
    whole(value, column);
    // Both ends are allowed: from 1 to 99, 99 passes and 100 is refused.
    if (value < lowest || value > highest)
        refuse(columnText(line, column,
                          QStringLiteral("must be from %1 to %2")
                              .arg(Format(lowest, QStringLiteral("#,##0")), Format(highest, QStringLiteral("#,##0")))));
    return value;
}

double LineCells::quantity(double value, const char *column, Least least) const
{
    number(value, column, least);
    // Refuses an amount that is not zero but would be stored as zero. Were QtyScale 4, 0.00001
    // would round to 0 and be refused, naming 0.0001 as the least. The value is returned
    // unrounded.
    if (value != 0 && roundToScale(value, QtyScale) == 0)
        refuse(columnText(line, column,
                          QStringLiteral("%1 is below the least stored (%2)")
                              .arg(CStr(value), CStr(std::pow(10.0, -QtyScale)))));
    return value;
}

QDate LineCells::date(const QString &text, const char *column) const
{
    // A date mask left unfilled holds only slashes and blanks and counts as no date; the caller
    // then gets a null QDate.
    if (QString(text).remove(QLatin1Char('/')).trimmed().isEmpty())
        return {};
    const QDate date = ParseDate(text);
    if (!date.isValid())
        refuse(columnText(line, column, "is not a date"));
    return date;
}

bool LineCells::mark(const QString &text, const char *column, char letter) const
{
    const QString cell = text.trimmed();
    if (cell == QLatin1Char(letter))
        return true;
    // "N" means unmarked only where the letter is Y; for another letter it is refused. Case
    // matters, so "y" is refused too.
    if (cell.isEmpty() || (letter == 'Y' && cell == QLatin1String("N")))
        return false;
    refuse(columnText(line, column, QStringLiteral("must be \"%1\" or empty").arg(QLatin1Char(letter))));
}

QVariant LineCells::expiry(const QString &text) const
{
    // A blank expiry becomes a null that still carries the date type, not an untyped QVariant.
    if (QString(text).remove(QLatin1Char('/')).trimmed().isEmpty())
        return QVariant(QMetaType::fromType<QDate>());
    const QDate date = ParseDate(text);
    if (!date.isValid())
        refuse(QStringLiteral("Invalid expiry date on line %1.").arg(line));
    return date;
}

}  // namespace inv
