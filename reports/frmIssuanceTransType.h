#pragma once
// The purchase subsidiary ledger of all suppliers of one location over a
// period, for one purchase type or, with "All Purchase Type", for every
// type. The period may not end after today.

#include "reports/reportdialog.h"

class QCheckBox;

namespace reports {
ReportVariant allSuppliersVariant();
}  // namespace reports

class frmIssuanceTransType : public reports::ReportDialog {
    Q_OBJECT
public:
    frmIssuanceTransType();

    QComboBox *cboTransType;
    QCheckBox *chkAll;

protected:
    void Load() override;
};
