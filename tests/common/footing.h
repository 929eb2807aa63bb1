#pragma once
// Whether a filled report's totals foot as a reader adds them: every total
// and subtotal cell equals the sum of the detail cells printed above it in
// its column, each taken as printed.

#include "platform/report/reportdocument.h"

#include <QString>

namespace footing {

// The totals of `t` (and of its sub-reports' tables) that do not foot, each
// with the sum of its rows; empty when all foot. A subtotal adds the rows
// since the previous subtotal of its level: within a run of subtotal lines
// the first is the innermost group's.
QString unfooted(const inv::report::DataTable &t);

}  // namespace footing
