#pragma once
// The summary of a location's requisitions and purchase orders over a
// period. It opens with no location chosen, and offers the spreadsheet
// once the dialog has closed, where the site exports it.

#include "reports/reportdialog.h"

namespace reports {
ReportVariant ordersAndRequisitionsVariant();
}  // namespace reports

class frmSumofPoandPr : public reports::ReportDialog {
    Q_OBJECT
public:
    frmSumofPoandPr();

protected:
    void Load() override;
};
