#pragma once
// The texts a filled report prints, for checks on its pages.

#include "platform/db/db.h"
#include "platform/report/reportdocument.h"

#include <QStringList>
#include <functional>

namespace testreport {

// Every text item of one page, in the order laid out.
QStringList pageTexts(const inv::report::Document &doc, int page);
// Every text item of every page, in order.
QStringList documentTexts(const inv::report::Document &doc);
// Whether `texts` print `what`: a figure ("24.00", "-5") as a whole text
// item, so that 124.00 does not count; words as part of one.
bool prints(const QStringList &texts, const QString &what);
// What of `printed` the texts lack and what of `leftOut` they print, with
// the texts, for a failing check's message; empty when all is as expected.
QString misprints(const QStringList &texts, const QStringList &printed, const QStringList &leftOut);
// A query's rows, each as its columns' values joined by "|", numbers (which
// PostgreSQL may hand over as text) with `decimals` places, Null empty.
QStringList rowTexts(const inv::Rows &rows, const QStringList &columns, int decimals);

// A text the page draws cut, because it is wider than its place.
struct CutText {
    int page = 0;  // 0-based
    QString text;
    double room = 0, needed = 0;  // points
    QString describe() const;
};
// Every text of the report wider than its place, in page order.
QList<CutText> cutTexts(const inv::report::Document &doc);
// The texts of `cuts` that `counts` takes (every one without it), each
// shape of text (its digits alike) once, with how often it is cut:
// "<what> page 3: "..." needs 80.0 pt, has 60.0 (2 times)".
QStringList cutFaults(const QList<CutText> &cuts, const QString &what,
                      const std::function<bool(const QString &)> &counts = {});
// Whether a reader needs the whole of a text: a date, an amount or count, a
// code or a unit (one word, or a date with its time); a name of several
// words may end cut in a narrow column.
bool neededWhole(const QString &text);

}  // namespace testreport
