#pragma once
// Bare sides of the report benchmarks.

#include "platform/db/db.h"
#include "reports/reportrequest.h"

namespace testbench {

// A template's queries, its own and its sub-reports', with the values its
// dialog gives them, each run as a printing runs it (Report::runQuery) and
// read to its last row; the rows read. Leaves the template open as
// modInventory::CurrentReport.
qint64 templateQueries(inv::Db &db, const reports::ReportVariant &v, const reports::ReportRequest &r);

}  // namespace testbench
