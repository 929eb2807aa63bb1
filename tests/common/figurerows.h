#pragma once
// A filled report as lines of text, for tables of expected figures: a detail
// row as "group / group: column | column", a group or report total as
// "label: column | column" (blank where the column has none), a footer
// text line as its text, and a sub-report as "[sub-report]" followed by its
// own rows, every column.

#include "platform/report/reportdocument.h"

#include <QStringList>

namespace figurerows {

// One cell as the page prints it (its column's format).
QString cell(const inv::report::DataTable &t, const inv::report::DataRow &row, int column);
// The rows of `t` with the columns named by heading; empty with `missing`
// naming a column the report lacks.
QStringList rows(const inv::report::DataTable &t, const QStringList &columns, QString *missing);
// A failing comparison's message: both lists, one line each.
QString difference(const QStringList &printed, const QStringList &expected);

}  // namespace figurerows
