#pragma once
// Four control reports of a source location over a period, the menu item
// naming the report: the inventory monitoring ("understock"), the inventory
// master report ("inventoryReport", beside the main window), the cost-center
// utilization ("ccu") and the report on corrections ("corrections"). The
// period must run forward and end by today.

#include "reports/reportdialog.h"

class QCheckBox;

namespace reports {
ReportVariant monitoringVariant();
ReportVariant inventoryMasterVariant();
ReportVariant costCenterVariant();
ReportVariant correctionsVariant();
// "Invalid Report Period..." unless start <= end <= today, else empty.
QString monitorPeriodCheck(const QDate &start, const QDate &end, const QDate &today);
}  // namespace reports

class frmMonitor : public reports::ReportDialog {
    Q_OBJECT
public:
    frmMonitor();

    QCheckBox *chkExclude;

protected:
    void variantApplied() override;
};
