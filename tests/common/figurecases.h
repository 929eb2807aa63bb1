#pragma once
// A table of report templates and the rows they must print: each template
// opened as its dialog's OK opens it, filled, and its rows written as text
// (figurerows.h) that a case compares whole.
//
//   const figurecases::Case c{"master list", masterListVariant, "19", {...}, {}, {"Code", "On Hand"},
//                             {"A001 | 120", "Total:  | 136"}};
//   const QString wrong = figurecases::misprinted(db, c);
//   QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

#include "platform/report/reportdocument.h"
#include "reports/reportrequest.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

class frmInvMain;
namespace inv {
class Db;
}

namespace figurecases {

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
    // The site the program runs at (ClientName); none when empty.
    QString site{};
    // A template the main window opens itself (a menu item, a tool button,
    // a screen's print): that road on the shown main window, in place of a
    // dialog's OK.
    std::function<void(frmInvMain &)> fromMain{};
    // The entries of the dialog's lists as shown, by list name.
    QMap<QString, QString> listTexts{};
};

// The ticks of a tick-list dialog (locations, classes), as its request
// hands them over in a case's options.
QMap<QString, QVariant> ticked(const QStringList &ids, const QString &names);
// The variant of "frmReportRangeDate" named `name` (empty when none).
reports::ReportVariant rangeDateVariant(const char *name);

// The request the case's dialog hands over: its location (named as the
// figures fixture names it), dates and options, the hospital texts and a
// fixed clock.
reports::ReportRequest requestOf(const Case &c);

// The case's road (its dialog's OK, no export; or its main-window road),
// then the fill of the opened report; null when the road did not open it.
std::shared_ptr<const inv::report::Document> openAndFill(inv::Db &db, const Case &c);

// The data rows of a table of cases: an engine and the case's index, one
// row a case and engine, named by the case.
void addRows(const QList<Case> &cases);

// What the filled document prints wrong against the case: a missing column,
// rows that differ, a text missing or printed where it must not be; empty
// when all is as expected.
QString mismatch(const inv::report::Document &doc, const Case &c);
// The case's road, fill and mismatch at once; what went wrong, or empty.
QString misprinted(inv::Db &db, const Case &c);

}  // namespace figurecases
