#pragma once
// One dialog of a location and a month for four lists of the location: the
// BIR master inventory list (its balances at the end of the month), the
// items below their minimum stock level, the location's price list and the
// slow-moving drugs. The menu item names the list; the slow-moving drugs
// open modal, the others beside the main window.

#include "reports/reportdialog.h"

class QCheckBox;

namespace reports {
// Each list by its variant name: "bir", "belowMinimum",
// "priceListPerLocation", "slowMoving".
ReportVariant birListVariant();
ReportVariant belowMinimumVariant();
ReportVariant priceListPerLocationVariant();
ReportVariant slowMovingVariant();
// The day the month picker stands for: the last of its month.
QDate birReportDay(const ReportRequest &request);
}  // namespace reports

class frmMasterInvListBIR : public reports::ReportDialog {
    Q_OBJECT
public:
    frmMasterInvListBIR();

    QCheckBox *chkRentals;

protected:
    void variantApplied() override;
};
