#pragma once
// The consolidated purchase subsidiary ledger: every location's receipts
// over a period, of one purchase type or of all. Where the site has them,
// it also prints the ledger of one location ("Include Location") and the
// summary by type and supplier ("Summary"), and offers the spreadsheet
// before the dialog closes. The period cannot pass the server's date.

#include "reports/reportdialog.h"

class QCheckBox;
class QGroupBox;

namespace reports {
ReportVariant consolidatedLedgerVariant();
}  // namespace reports

class frmDateRange : public reports::ReportDialog {
    Q_OBJECT
public:
    frmDateRange();

    QComboBox *cboTransType;
    QGroupBox *frmlocation;
    QCheckBox *chkAll;
    QCheckBox *chkLocInclude;
    QCheckBox *chkSum;
    QPushButton *cmdClose;  // the frame's Cancel

protected:
    void Load() override;
    // Esc closes nothing here: the dialog is left by "&Close" or its close box.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void allTicked(bool all);
};
