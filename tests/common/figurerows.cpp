/*
 * Writes a filled report's rows as text lines and compares them with the expected ones. rows finds
 * the wanted columns by heading and formats each value through cell; mismatch then checks the
 * rows, the totals and the page texts in turn and returns the first problem it meets.
 */
#include "common/figurerows.h"

#include "common/footing.h"
#include "common/reporttexts.h"
#include "platform/report/report.h"

namespace figurerows {

using inv::report::DataRow;
using inv::report::DataTable;

QString cell(const DataTable &t, const DataRow &row, int column)
{
    return inv::report::formatValue(t.value(row, column), t.formats.value(column));
}

QStringList rows(const DataTable &t, const QStringList &columns, QString *missing)
{
    QList<int> picked;
    for (const QString &c : columns) {
        // A heading that occurs twice gives its first column both times.
        const int at = int(t.headings.indexOf(c));
        if (at < 0) {
            *missing = c + QLatin1String(" not among ") + t.headings.join(QLatin1String(", "));
            return {};
        }
        picked << at;
    }
    QStringList lines;
    for (const DataRow &row : t.rows) {
        QStringList values;
        for (int c : picked)
            values << cell(t, row, c);
        switch (row.kind) {
        case DataRow::Detail: {
            // The group columns are the leading ones of the table. Groups A and B with values 5
            // and 7 give "A / B: 5 | 7"; without groups the prefix is left out altogether.
            QStringList groups;
            for (int g = 0; g < t.groupColumns; ++g)
                groups << cell(t, row, g);
            const QString prefix = groups.isEmpty() ? QString() : groups.join(QLatin1String(" / ")) + QLatin1String(": ");
            lines << prefix + values.join(QLatin1String(" | "));
            break;
        }
        case DataRow::Subtotal:
        case DataRow::Total:
            lines << t.label(row) + QLatin1String(": ") + values.join(QLatin1String(" | "));
            break;
        case DataRow::Text:
            lines << t.label(row);
            break;
        case DataRow::Part: {  // a sub-report: a table of its own, every column
            // row.extra is the index of the sub-report in parts. Its own headings are passed as
            // the wanted columns, so the nested call finds each of them and leaves missing
            // untouched. Its lines are appended straight after the marker, and parts inside it are
            // written the same way.
            const DataTable &part = t.parts.at(size_t(row.extra));
            lines << QLatin1String("[sub-report]");
            lines << rows(part, part.headings, missing);
            break;
        }
        }
    }
    return lines;
}

QString mismatch(const inv::report::Document &doc, const QStringList &columns, const QStringList &expected,
                 const QStringList &printed, const QStringList &leftOut)
{
    QString missing;
    const QStringList found = rows(doc.data, columns, &missing);
    // Tested before the comparison, because rows gives an empty list for an unknown column, and
    // that would equal an empty expectation.
    if (!missing.isEmpty())
        return missing;
    // Whole lists are compared, so order and number of lines count too; both are returned in full
    // for reading side by side.
    if (found != expected)
        return QLatin1String("\nprinted:\n  ") + found.join(QLatin1String("\n  ")) + QLatin1String("\nexpected:\n  ")
               + expected.join(QLatin1String("\n  "));
    // Reached only with matching rows, so it also catches expected figures that do not add up
    // themselves.
    if (const QString unfooted = footing::unfooted(doc.data); !unfooted.isEmpty())
        return QLatin1String("totals that do not foot: ") + unfooted;
    return testreport::misprints(testreport::documentTexts(doc), printed, leftOut);
}

}  // namespace figurerows
