/*
 * Adds up a report table's printed cells again and compares the sums with its printed totals. One
 * pass over the rows collects the detail rows and, for each subtotal level, remembers where its
 * current group began; a subtotal is checked against the details since then, a grand total against
 * all of them. Sub-reports go through the same check by recursion, and their rows stay out of the
 * outer sums.
 */
#include "common/footing.h"

#include "common/figurerows.h"
#include "platform/report/report.h"

#include <QHash>
#include <optional>

namespace footing {

using inv::report::DataRow;
using inv::report::DataTable;

namespace {

// A printed number ("-1,234.5", "120") in ten-thousandths, exactly; none
// for a blank or a text that is not a number.
std::optional<qint64> printedUnits(QString text)
{
    text.remove(QLatin1Char(','));
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The sign is taken off first and put back at the end, because "-0.5" has a whole part of
    // "-0", which would lose it.
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    const QStringList parts = text.split(QLatin1Char('.'));
    // More than four decimals is refused, since ten-thousandths could not hold it exactly.
    if (parts.size() > 2 || parts[0].isEmpty() || (parts.size() == 2 && parts[1].size() > 4))
        return std::nullopt;
    bool ok = false;
    qint64 units = parts[0].toLongLong(&ok) * 10000;
    if (!ok)
        return std::nullopt;
    if (parts.size() == 2) {
        // Padding to four digits gives the fraction its place value: "5" becomes 5000 and "05"
        // becomes 0500.
        const qint64 fraction = (parts[1] + QStringLiteral("0000")).left(4).toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        units += fraction;
    }
    return negative ? -units : units;
}

QString unitsText(qint64 units)
{
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const qint64 a = qAbs(units);
    return sign + QString::number(a / 10000) + QLatin1Char('.') + QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

// The sum of the printed cells of `column` over the detail rows [from, to).
qint64 printedSum(const DataTable &t, const QVector<int> &details, int from, int to, int column)
{
    qint64 sum = 0;
    for (int i = from; i < to; ++i)
        sum += printedUnits(figurerows::cell(t, t.rows[details[i]], column)).value_or(0);
    return sum;
}

}  // namespace

QString unfooted(const DataTable &t)
{
    QStringList faults;
    QVector<int> details;        // the detail rows so far, by their place in t.rows
    QHash<int, int> levelStart;  // per subtotal level (0 innermost): its first detail row
    int run = 0;                 // the place of a subtotal in its run of subtotal lines
    for (int r = 0; r < t.rows.size(); ++r) {
        const DataRow &row = t.rows[r];
        if (row.kind == DataRow::Part) {
            const QString inPart = unfooted(t.parts.at(size_t(row.extra)));
            if (!inPart.isEmpty())
                faults << QStringLiteral("[sub-report] ") + inPart;
        }
        if (row.kind == DataRow::Detail)
            details << r;
        if (row.kind != DataRow::Subtotal)
            run = 0;
        if (row.kind != DataRow::Subtotal && row.kind != DataRow::Total)
            continue;
        const int from = row.kind == DataRow::Total ? 0 : levelStart.value(run, 0);
        for (int c = t.groupColumns; c < t.headings.size(); ++c) {
            if (inv::report::formatDecimals(t.formats.value(c)) < 0)
                continue;
            const QString printed = figurerows::cell(t, row, c);
            const std::optional<qint64> total = printedUnits(printed);
            // A total cell that is blank or not a number is left unchecked, whereas such a detail
            // cell adds zero.
            if (!total)
                continue;
            const qint64 sum = printedSum(t, details, from, int(details.size()), c);
            if (*total != sum)
                faults << QStringLiteral("%1 %2 prints %3, its %4 rows add up to %5")
                              .arg(t.label(row), t.headings[c], printed)
                              .arg(details.size() - from)
                              .arg(unitsText(sum));
        }
        // The next group of this level starts after the details seen so far. With three details
        // followed by two subtotals, levels 0 and 1 both restart at 3, so the next inner subtotal
        // adds from the fourth detail on.
        if (row.kind == DataRow::Subtotal)
            levelStart[run++] = int(details.size());
    }
    return faults.join(QLatin1String("; "));
}

}  // namespace footing
