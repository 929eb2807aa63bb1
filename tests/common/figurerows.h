#pragma once
// A filled report as lines of text, for tables of expected figures: a detail
// row as "group / group: column | column", a group or report total as
// "label: column | column" (blank where the column has none), a footer
// text line as its text, and a sub-report as "[sub-report]" followed by its
// own rows, every column.

#include "common/testdb.h"
#include "platform/report/reportdocument.h"

#include <QStringList>
#include <QTest>

namespace figurerows {

// One cell as the page prints it (its column's format).
QString cell(const inv::report::DataTable &t, const inv::report::DataRow &row, int column);
// The rows of `t` with the columns named by heading; empty with `missing`
// naming a column the report lacks.
QStringList rows(const inv::report::DataTable &t, const QStringList &columns, QString *missing);
// What is wrong with a filled report, empty when nothing: its rows with
// `columns` against `expected`, then its totals that do not foot with their
// printed rows (footing.h), then the texts it must print and must not.
QString mismatch(const inv::report::Document &doc, const QStringList &columns, const QStringList &expected,
                 const QStringList &printed, const QStringList &leftOut);

// A QtTest data table over a table of cases (each with a `name`): the
// columns "engine" and "index", one row per engine and case.
template <class Case>
void addCaseRows(const QList<Case> &cases)
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<int>("index");
    for (const QString &e : testdb::engines())
        for (int i = 0; i < cases.size(); ++i)
            testdb::newEngineRow(e, cases[i].name) << i;
}

}  // namespace figurerows
