#pragma once
// The formulary master inventory list of one location, by therapeutic class
// and generic: for a report month ("Master Inventory List (Formulary)") or
// for a range of dates ("Master Inventory List Formulary (Date Range)").
// Neither checks its period nor offers an export.

#include "reports/reportdialog.h"

namespace reports {
// The month's variant and the date range's.
ReportVariant formularyMonthVariant();
ReportVariant formularyRangeVariant();
}  // namespace reports

// Refills this workstation's master list rows for the formulary list of the
// location from `start` up to, not including, `end`. A failure is shown
// and gives false.
bool MasterInvListFormulary(const QString &locationId, const QDate &start, const QDate &end);

namespace reports {
extern const DialogSpec FormularyMonthSpec;
extern const DialogSpec FormularyRangeSpec;
}  // namespace reports

using frmMasterInvListFormulary = reports::ReportDialogOf<reports::FormularyMonthSpec>;
using frmMasterInvListForDate = reports::ReportDialogOf<reports::FormularyRangeSpec>;
