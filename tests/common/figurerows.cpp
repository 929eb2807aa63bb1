#include "common/figurerows.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "common/reporttexts.h"
#include "common/testdb.h"
#include "reports/reportdialog.h"

namespace figurerows {

using inv::report::DataRow;
using inv::report::DataTable;

reports::ReportRequest requestOf(const Case &c)
{
    reports::ReportRequest r;
    r.locationId = c.location;
    r.locationName = c.location == QLatin1String("19") ? QStringLiteral("PHARMACY WAREHOUSE")
                   : c.location == QLatin1String("20") ? QStringLiteral("MAIN PHARMACY")
                                                       : QStringLiteral("LABORATORY");
    r.dates = c.dates;
    r.options = c.options;
    r.siteProfile = SiteProfile::of(c.site);
    r.listTexts = c.listTexts;
    r.hospitalName = modInventory::HospitalName;
    r.hospitalAddress = modInventory::HospitalAddress;
    r.now = QDateTime(QDate(2024, 5, 17), QTime(14, 3, 9));
    return r;
}

namespace {

QString cell(const DataTable &t, const DataRow &row, int column)
{
    return inv::report::formatValue(t.value(row, column), t.formats.value(column));
}

}  // namespace

QStringList rows(const DataTable &t, const QStringList &columns, QString *missing)
{
    QList<int> picked;
    for (const QString &c : columns) {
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
            const DataTable &part = t.parts.at(size_t(row.extra));
            lines << QLatin1String("[sub-report]");
            lines << rows(part, part.headings, missing);
            break;
        }
        }
    }
    return lines;
}

void addCaseRows(const QList<Case> &cases)
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("index");
    for (const QString &e : testdb::engines())
        for (int i = 0; i < cases.size(); ++i)
            testdb::newEngineRow(e, cases[i].name) << i;
}

std::shared_ptr<const inv::report::Document> openAndFill(inv::Db &db, const Case &c)
{
    testdb::MessageLog messages(QMessageBox::No);  // no export
    if (reports::runReport(c.variant(), requestOf(c)) != reports::Outcome::Shown) {
        qWarning("%s", qPrintable(messages.texts().join(QLatin1Char('|'))));
        return {};
    }
    return modInventory::CurrentReport->fill(db);
}

QString mismatch(const inv::report::Document &doc, const Case &c)
{
    QString missing;
    const QStringList printed = rows(doc.data, c.columns, &missing);
    if (!missing.isEmpty())
        return missing;
    if (printed != c.rows)
        return QLatin1String("\nprinted:\n  ") + printed.join(QLatin1String("\n  ")) + QLatin1String("\nexpected:\n  ")
               + c.rows.join(QLatin1String("\n  "));
    return testreport::misprints(testreport::documentTexts(doc), c.printed, c.leftOut);
}

QString failure(inv::Db &db, const Case &c)
{
    const auto doc = openAndFill(db, c);
    return doc ? mismatch(*doc, c) : QStringLiteral("the report was not shown");
}

}  // namespace figurerows
