#pragma once
// Number and date texts as the screens read and write them: lenient reading
// of what a person typed, fixed output patterns, checked whole-number
// conversions and the "mm/dd/yyyy" date form. Every screen uses these, so a
// text reads and writes the same way everywhere.
//
//   const double qty = inv::Val(txtQty->text());               // "12.5%" -> 12.5, "abc" -> 0
//   if (!inv::IsNumeric(txtCost->text())) ...                   // "1,234.50" yes, "12abc" no
//   txtCost->setText(inv::Format(cost, "#########0.00"));      // 2.675 -> "2.68"
//   txtQty->setText(inv::CStr(qty));                            // 12.50 -> "12.5"
//   const qint16 code = inv::CInt(value);                       // 40000 raises "Overflow"
//   txtDate->setText(inv::FormatDate(date));                    // "03/07/2024"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace inv {

// The error number and text of a value that does not fit its whole-number type.
constexpr long OverflowErrorNumber = 6;

// The leading number of a text: blanks are skipped anywhere, reading stops at
// the first character that cannot continue a number ("2abc" is 2, "abc" is 0,
// "1,234" is 1, "-3.5e2" is -350, "&H1F" is 31). A number beyond the
// largest double ("1e309") raises AppError(OverflowErrorNumber, "Val",
// "Overflow"); a NaN or infinite value, AppError with a message.
double Val(const QString &text);
double Val(const QVariant &value);   // Null and empty are 0

// True when the whole text (blanks around it allowed) is one number: an
// optional sign, digits with optional thousands commas, an optional decimal
// part and exponent, within the range of a double. Empty text and Null are
// not numbers.
bool IsNumeric(const QString &text);
bool IsNumeric(const QVariant &value);

// The number a save stores from a text a person typed or a grid holds: the
// whole text (blanks around it allowed) must be one number of IsNumeric's
// form, without thousands separators, so that it means what Val reads and
// nothing is cut off ("2.5" is 2.5; "1,234.5", "12abc", "NaN", "" and
// "1e309" are no number). Every save reads its number cells through it
// (platform/kit/linecells.h).
std::optional<double> StrictNumber(const QString &text);

// Writes a number with a digit pattern: '0' a digit always written, '#' a
// digit written only when significant, '.' the decimal point, ',' anywhere
// in the whole part groups thousands. Rounds half away from zero at the last
// decimal the pattern shows, on the number's 15-digit decimal form (so 2.675
// with two decimals is 2.68). "##0.00": 0 -> "0.00"; "##########": 0 -> "";
// "######.####": 1.5 -> "1.5".
QString Format(double value, const QString &pattern);
QString Format(const QVariant &value, const QString &pattern);  // Null as 0
// The text Format gives with `decimals` fixed decimals and no grouping (any
// pattern of '#'s, one '0', the point and `decimals` zeros, as "####0.00"),
// written sooner: for the lists that show thousands of amounts.
//   put(Cost, inv::FormatFixed(cost, 4));                      // as Format(cost, "#########0.0000")
QString FormatFixed(double value, int decimals);

// A number in its general form, as few digits as it needs: up to 15
// significant digits, no grouping, no trailing zeros, a point as the decimal
// separator and no exponent ("12.5" for 12.50, "0" for 0, "0.00001" for 1e-5).
QString CStr(double value);

// Whole numbers rounded half to even; a value outside the type raises
// AppError(OverflowErrorNumber, ..., "Overflow"). Text is read with Val only
// when IsNumeric holds, else it raises "Type mismatch" (number 13).
qint16 CInt(double value);
qint16 CInt(const QVariant &value);
qint32 CLng(double value);
qint32 CLng(const QVariant &value);

// The date form shown and typed everywhere; also a QDateEdit's display format:
//   dtpFrom->setDisplayFormat(inv::DateFormat);
inline const QString DateFormat = QStringLiteral("MM/dd/yyyy");

// Day 0 of the stored dates: a record's date that holds none reads as it.
inline const QDate ZeroDate{1899, 12, 30};
// "mm/dd/yyyy" (two-digit month and day); empty for no date and for the zero date.
QString FormatDate(const QDate &date);
// Reads "m/d/yyyy" with one or two digits for month and day and four for the
// year; an invalid QDate for anything else.
QDate ParseDate(const QString &text);

}  // namespace inv
