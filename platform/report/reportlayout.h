#pragma once
// Filling and pagination: bands, groups with their totals, page headers and
// footers from the current row ("page N of M"), wrapped cells, cross-tabs,
// and sub-reports placed in group footers or around the report footer.

#include "platform/db/db.h"
#include "platform/report/reportdocument.h"

#include <memory>

namespace inv::report {

class Report;

// Fills `report` from its queries on `db` and lays out its pages.
std::shared_ptr<Document> layOut(const Report &report, Db &db);

}  // namespace inv::report
