#pragma once
// A report template's filled rows as a table of cases writes them, for
// tests that hold every row and total of a template against figures worked
// out by hand: the template opened as its dialog's OK opens it, filled, and
// each detail, total and footer row turned into one line of text.
//
//   const figurerows::Case c{"master list", masterListVariant, "19", {...}, {}, {"Code", "On Hand"}, {...}};
//   const auto doc = figurerows::openAndFill(db, c);
//   QString missing;
//   QCOMPARE(figurerows::rows(doc->data, c.columns, &missing), c.rows);

#include "platform/db/db.h"
#include "platform/report/report.h"
#include "reports/reportrequest.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace figurerows {

// One template as a dialog opens it, with what it must print.
struct Case {
    const char *name;
    std::function<reports::ReportVariant()> variant;
    QString location;
    QMap<QString, QDate> dates{};
    QMap<QString, QVariant> options{};
    // The columns compared, by heading; group names and footer texts always.
    QStringList columns{};
    // The filled rows: "group / group: column | column" for a detail row,
    // "label: column | column" for a total (blank where the column has
    // none), the text of a footer line.
    QStringList rows{};
    // Texts the pages must print and must not (headers, names).
    QStringList printed{};
    QStringList leftOut{};
    // The site (ClientName) the request is made at; none when empty.
    QString site{};
    // The entries of lists as shown, by list name.
    QMap<QString, QString> listTexts{};
};

// The request the dialog hands over for the case: its location (named as
// the figures fixture names it), dates and options, the hospital texts and
// a fixed clock.
reports::ReportRequest requestOf(const Case &c);

// The rows of the filled report as a case writes them; empty with
// `missing` naming a column the report lacks.
QStringList rows(const inv::report::DataTable &t, const QStringList &columns, QString *missing);

// The rows of a data-driven test of `cases`: each case on each engine,
// with the columns "engine" and "index" (the case's place in `cases`).
void addCaseRows(const QList<Case> &cases);

// Runs the case's report as its dialog's OK does (no export) and fills it;
// null when the road did not show it.
std::shared_ptr<const inv::report::Document> openAndFill(inv::Db &db, const Case &c);

// Compares the filled report with the case: every row, then the texts
// printed and left out; the failure's text, or empty.
QString mismatch(const inv::report::Document &doc, const Case &c);

// Opens and fills the case's report and compares it with the case: the
// failure's text, or empty.
QString failure(inv::Db &db, const Case &c);

}  // namespace figurerows
