#pragma once
// One dialog of a period and, for most of its reports, a location: the
// lists of receiving reports, the fast-moving drugs, the health
// department's essential-drugs report and its upload file, the monitoring
// and cost-of-sales reports and the list of created orders. The menu item
// names the report; every report opens modal, and the dialog closes before
// its viewer.
//
// The receiving-report lists and the fast-moving reports take the end as
// "MM/dd/yyyy 23:59:59.99", the others the bare end; every template reads
// the whole days from the start up to, not including, the day after the
// end either way.

#include "reports/reportdialog.h"

namespace reports {
// Each report by its variant name ("allReceivingReports", ...,
// "essentialDrugsUpload").
QList<ReportVariant> rangeDateVariants();
}  // namespace reports

class frmReportRangeDate : public reports::ReportDialog {
    Q_OBJECT
public:
    frmReportRangeDate();
};
