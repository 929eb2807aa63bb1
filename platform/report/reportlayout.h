#pragma once
// Filling and pagination: bands, groups with their totals, page headers and
// footers ("page N of M"), sub-reports after the report footer.

#include "platform/db/db.h"
#include "platform/report/reportdocument.h"

#include <memory>

namespace inv::report {

class Report;

// Lays out `report` over its main query's `rows`; sub-reports run their own
// queries on `db`.
std::shared_ptr<Document> layOut(const Report &report, const Rows &rows, Db &db);

}  // namespace inv::report
