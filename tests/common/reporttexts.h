#pragma once
// The texts a filled report prints, for checks on its pages.

#include "platform/db/db.h"
#include "platform/report/reportdocument.h"

#include <QStringList>

namespace testreport {

// Every text item of one page, in the order laid out.
QStringList pageTexts(const inv::report::Document &doc, int page);
// Every text item of every page, in order.
QStringList documentTexts(const inv::report::Document &doc);
// A query's rows, each as its columns' values joined by "|", numbers (which
// PostgreSQL may hand over as text) with `decimals` places, Null empty.
QStringList rowTexts(const inv::Rows &rows, const QStringList &columns, int decimals);

}  // namespace testreport
