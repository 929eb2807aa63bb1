#pragma once
// A sub-report that adds up the rows its main report printed, in place of a
// query that would read the same rows from the database again: "summary ="
// in its [report] section (resources/Reports/README.txt).
//
//   summary = SupplierName, TransNum ; InvoiceDate=min, NetAmount=sum, Receipts=count
//
// gives one line per supplier and invoice number, in that order with blanks
// first, holding the earliest InvoiceDate, the sum of NetAmount and the
// number of rows. Rows the main report left out (hide when) are left out
// here too, so the summary's total is the main report's.

#include "platform/report/reportexpr.h"
#include "platform/report/reportdocument.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

namespace inv::report {

struct SummaryDef {
    QStringList keys;                          // fields of the main report
    QVector<std::pair<QString, Agg>> fields;   // a main report's field (any name for count) and its aggregate
    // The sub-report's columns: the keys, then the fields.
    QStringList names() const;
};

// Reads the setting's text; returns the fault, or an empty text when it reads.
QString parseSummary(const QString &text, SummaryDef *def);

// The summary lines of the detail rows of `rows`, the values of each in the
// order of names(). `keySlots` and `fieldSlots` say where a row holds each
// key and field (-1 for a count); `fieldPlaces` the places the main report
// prints each field at (-1 for none): a sum adds the values as printed.
QVector<QVariantList> summarize(const SummaryDef &def, const QVector<int> &keySlots, const QVector<int> &fieldSlots,
                                const QVector<int> &fieldPlaces, const QVector<DataRow> &rows);

}  // namespace inv::report
