#include "platform/kit/values.h"

#include "platform/apperror.h"
#include "platform/db/db.h"

#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace inv {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

double radixPrefix(const QString &s, int base)
{
    double v = 0;
    for (QChar c : s) {
        const int d = c.isDigit() ? c.digitValue()
                                  : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                                         ? c.toLower().unicode() - 'a' + 10 : -1);
        if (d < 0 || d >= base)
            break;
        v = v * base + d;
    }
    return v;
}

// The digits of |value| rounded half away from zero to `decimals` places,
// worked on its 15-significant-digit decimal form: whole part and fraction.
std::pair<QString, QString> roundedDigits(double value, int decimals)
{
    const QString e = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde+XX
    const int ePos = e.indexOf(QLatin1Char('e'));
    const QString digits = e.left(1) + e.mid(2, ePos - 2);
    const int point = e.mid(ePos + 1).toInt() + 1;  // digits before the decimal point

    QString whole, frac;
    if (std::fabs(value) == 0.0) {
        whole = QStringLiteral("0");
    } else if (point <= 0) {
        whole = QStringLiteral("0");
        frac = QString(-point, QLatin1Char('0')) + digits;
    } else if (point >= digits.size()) {
        whole = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else {
        whole = digits.left(point);
        frac = digits.mid(point);
    }
    const bool roundUp = frac.size() > decimals && frac.at(decimals) >= QLatin1Char('5');
    frac = frac.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    if (roundUp) {
        QString all = whole + frac;
        int i = all.size() - 1;
        while (i >= 0 && all.at(i) == QLatin1Char('9'))
            all[i--] = QLatin1Char('0');
        if (i >= 0)
            all[i] = QChar(all.at(i).unicode() + 1);
        else
            all.prepend(QLatin1Char('1'));
        whole = all.left(all.size() - decimals);
        frac = all.right(decimals);
    }
    // Leading zeros go, the last digit stays. By hand: every formatted cell
    // of every list comes here.
    qsizetype zeros = 0;
    while (zeros + 1 < whole.size() && whole.at(zeros) == QLatin1Char('0'))
        ++zeros;
    whole.remove(0, zeros);
    return {whole, frac};
}

AppError valueError(long number, const char *source, const char *text)
{
    return AppError(number, QLatin1String(source), QLatin1String(text));
}

double wholeNumberSource(const QVariant &value, const char *source)
{
    if (value.isNull())
        throw valueError(94, source, "Invalid use of Null");
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (value.typeId() == QMetaType::QString) {
        if (!IsNumeric(value.toString()))
            throw valueError(13, source, "Type mismatch");
        return Val(value.toString().remove(QLatin1Char(',')));
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (!ok)
        throw valueError(13, source, "Type mismatch");
    return v;
}

double checkedWhole(double value, double low, double high, const char *source)
{
    const double r = std::nearbyint(value);  // half to even, as the conversions round
    if (!(r >= low && r <= high))
        throw valueError(OverflowErrorNumber, source, "Overflow");
    return r;
}

}  // namespace

double Val(const QString &text)
{
    QString s = text;
    if (std::any_of(text.cbegin(), text.cend(), isBlank))
        s.removeIf(isBlank);
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        return radixPrefix(s.mid(2), 16);
    if (s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive))
        return radixPrefix(s.mid(2), 8);

    // The longest prefix of the form [sign] digits [. digits] [E|D [sign] digits],
    // scanned by hand: every typed or listed number comes here.
    const qsizetype size = s.size();
    const auto digitAt = [&](qsizetype i) { return i < size && s.at(i).isDigit(); };
    const auto oneOf = [&](qsizetype i, const char *chars) {
        const char16_t c = i < size ? s.at(i).unicode() : 0;
        return c != 0 && c < 128 && std::strchr(chars, char(c)) != nullptr;
    };
    qsizetype end = oneOf(0, "+-") ? 1 : 0;
    qsizetype digits = 0;
    for (; digitAt(end); ++end)
        ++digits;
    if (end < size && s.at(end) == QLatin1Char('.'))
        for (++end; digitAt(end); ++end)
            ++digits;
    if (digits == 0)
        return 0;
    if (oneOf(end, "eEdD")) {
        qsizetype e = end + 1 + (oneOf(end + 1, "+-") ? 1 : 0);
        if (digitAt(e)) {
            while (digitAt(e))
                ++e;
            end = e;
        }
    }
    // The prefix is plain ASCII almost always, and a save reads thousands of
    // cells: read it in place. Other scripts' digits, and values no double
    // holds, go the long way below.
    char ascii[64];
    if (end < qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        bool plain = true;
        for (qsizetype i = s.at(0) == QLatin1Char('+') ? 1 : 0; i < end && plain; ++i) {
            const char16_t c = s.at(i).unicode();
            plain = c < 128;
            ascii[n++] = c == u'd' || c == u'D' ? 'e' : char(c);
        }
        if (plain) {
            if (ascii[n - 1] == '.')
                --n;
            double v = 0;
            const auto [stop, ec] = std::from_chars(ascii, ascii + n, v);
            if (ec == std::errc() && stop == ascii + n)
                return v;
        }
    }
    QString prefix = s.left(end);
    prefix.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    if (prefix.endsWith(QLatin1Char('.')))
        prefix.chop(1);
    bool ok = false;
    const double v = prefix.toDouble(&ok);
    if (std::isinf(v))  // "1e309": no double holds it
        throw valueError(OverflowErrorNumber, "Val", "Overflow");
    return ok ? v : 0;  // an underflow ("1e-400") is 0
}

double Val(const QVariant &value)
{
    if (value.isNull())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return Val(value.toString());
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? finiteNumber(v) : Val(value.toString());
}

namespace {

// Blanks, a sign, digits (thousands commas after the first), a point and
// its digits, an exponent (e or d, as BASIC wrote it), blanks: at least one
// digit before the exponent. Scanned by hand: a regular expression cost a
// grid of a few hundred lines more than the rest of reading it.
bool hasNumberShape(QStringView t)
{
    const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n && blank(t[i]))
        ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digits = false;
    if (i < n && digit(t[i])) {
        digits = true;
        while (i < n && (digit(t[i]) || t[i] == u','))
            ++i;
    }
    if (i < n && t[i] == u'.')
        for (++i; i < n && digit(t[i]); ++i)
            digits = true;
    if (!digits)
        return false;
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        if (i == n || !digit(t[i]))
            return false;
        while (i < n && digit(t[i]))
            ++i;
    }
    while (i < n && blank(t[i]))
        ++i;
    return i == n;
}

}  // namespace

bool IsNumeric(const QString &text)
{
    if (!hasNumberShape(text))
        return false;
    // Beyond the largest double ("1e309") it is no number either.
    QString digits = text.trimmed().remove(QLatin1Char(','));
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return !std::isinf(digits.toDouble());
}

std::optional<double> StrictNumber(const QString &text)
{
    // A comma would make Val stop at it: "1,234.5" would be stored as 1.
    if (text.contains(QLatin1Char(',')) || !IsNumeric(text))
        return std::nullopt;
    return Val(text);
}

bool IsNumeric(const QVariant &value)
{
    if (value.isNull())
        return false;
    switch (value.typeId()) {
    case QMetaType::QString:
        return IsNumeric(value.toString());
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return IsNumeric(value.toString());
    }
}

QString Format(double value, const QString &pattern)
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString wholePattern = point < 0 ? pattern : pattern.left(point);
    const QString fracPattern = point < 0 ? QString() : pattern.mid(point + 1);
    const int minWhole = wholePattern.count(QLatin1Char('0'));
    const int minFrac = fracPattern.count(QLatin1Char('0'));
    const int maxFrac = minFrac + fracPattern.count(QLatin1Char('#'));

    auto [whole, frac] = roundedDigits(value, maxFrac);
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (whole == QLatin1String("0") && minWhole == 0)
        whole.clear();
    whole = whole.rightJustified(minWhole, QLatin1Char('0'));
    if (wholePattern.contains(QLatin1Char(',')))
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));

    QString text = whole;
    if (point >= 0)
        text += QLatin1Char('.') + frac;
    const auto nonZero = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    const bool zero = std::none_of(whole.cbegin(), whole.cend(), nonZero) && std::none_of(frac.cbegin(), frac.cend(), nonZero);
    if (value < 0 && !zero)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString FormatFixed(double value, int decimals)
{
    // The shortest digits that read back as the value: when they are at most
    // 15 significant ones, they are the 15-digit form Format rounds, so the
    // rounding below is Format's. Anything else goes to Format itself.
    char digits[40];
    const double size = std::fabs(value);
    if (decimals < 1)  // a whole number: no point
        return Format(value, QStringLiteral("0"));
    if (decimals > 15 || !(size < 1e15))
        return Format(value, QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, size, std::chars_format::fixed);
    if (ec != std::errc())
        return Format(value, QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));
    const char *point = std::find(digits, end, '.');
    const char *firstSignificant = std::find_if(digits, end, [](char c) { return c >= '1' && c <= '9'; });
    int significant = 0;
    for (const char *c = firstSignificant; c < end; ++c)
        significant += *c != '.';
    if (significant > 15)
        return Format(value, QStringLiteral("0.") + QString(decimals, QLatin1Char('0')));

    // Whole digits, then exactly `decimals` decimals, rounded half away from zero.
    char out[48];
    int n = 2;  // out[0] and out[1] take the sign and a carried digit
    for (const char *c = digits; c < point; ++c)
        out[n++] = *c;
    const int pointAt = n;
    out[n++] = '.';
    const char *frac = point < end ? point + 1 : end;
    for (int i = 0; i < decimals; ++i)
        out[n++] = frac + i < end ? frac[i] : '0';
    int start = 2;
    if (frac + decimals < end && frac[decimals] >= '5') {
        int i = n - 1;
        for (; i >= 2; --i) {
            if (i == pointAt)
                continue;
            if (out[i] != '9') {
                ++out[i];
                break;
            }
            out[i] = '0';
        }
        if (i < 2)
            out[start = 1] = '1';  // 9.999 -> 10.00
    }
    const bool zero = std::none_of(out + start, out + n, [](char c) { return c >= '1' && c <= '9'; });
    if (value < 0 && !zero)
        out[--start] = '-';
    return QString::fromLatin1(out + start, n - start);
}

QString Format(const QVariant &value, const QString &pattern)
{
    return Format(Val(value), pattern);
}

QString CStr(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");  // also -0
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return QString::number(static_cast<qint64>(value));  // the same digits, sooner
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('e')))
        return text;
    // Very large or very small: the same 15 digits written out in full.
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    text = QString::number(value, 'f', std::max(0, 14 - exponent));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

qint16 CInt(double value)
{
    return static_cast<qint16>(checkedWhole(value, std::numeric_limits<qint16>::min(),
                                            std::numeric_limits<qint16>::max(), "CInt"));
}

qint16 CInt(const QVariant &value) { return CInt(wholeNumberSource(value, "CInt")); }

qint32 CLng(double value)
{
    return static_cast<qint32>(checkedWhole(value, std::numeric_limits<qint32>::min(),
                                            std::numeric_limits<qint32>::max(), "CLng"));
}

qint32 CLng(const QVariant &value) { return CLng(wholeNumberSource(value, "CLng")); }

QString FormatDate(const QDate &date)
{
    if (!date.isValid() || date == ZeroDate)
        return {};
    if (date.year() < 1000 || date.year() > 9999)
        return date.toString(DateFormat);
    // Written by hand: dates are formatted for every row of every list.
    QString text(10, QLatin1Char('/'));
    auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = QLatin1Char(char('0' + value % 10));
    };
    put(0, date.month(), 2);
    put(3, date.day(), 2);
    put(6, date.year(), 4);
    return text;
}

QDate ParseDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
}

}  // namespace inv
