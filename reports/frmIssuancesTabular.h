#pragma once
// The yearly issuances of one location: the items of one classification
// issued in the first or the second half of a year, a column per month.

#include "reports/reportdialog.h"

class QRadioButton;

namespace reports {
ReportVariant yearlyIssuancesVariant();
}  // namespace reports

class frmIssuancesTabular : public reports::ReportDialog {
    Q_OBJECT
public:
    frmIssuancesTabular();

    QComboBox *cboClass;
    QRadioButton *optFirst;
    QRadioButton *optSecond;

protected:
    void startClean() override;
};
