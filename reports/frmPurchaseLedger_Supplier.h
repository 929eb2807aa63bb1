#pragma once
// One supplier's purchases at a warehouse over a period: the supplier's
// subsidiary ledger, or the list of its receiving reports. The supplier code
// is typed or found with "..." or Enter; leaving the box looks it up too.

#include "reports/reportdialog.h"

class QLineEdit;
class QPushButton;

namespace reports {
QList<ReportVariant> supplierLedgerVariants();
}  // namespace reports

class frmPurchaseLedger_Supplier : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPurchaseLedger_Supplier();

    QLineEdit *txtSupplierCode;
    QPushButton *cmdSearch;
    QLineEdit *txtSupplierName;

    // False when a code was typed and no supplier came back.
    bool SearchSupplier();

protected:
    void Load() override;
};
