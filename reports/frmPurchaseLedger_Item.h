#pragma once
// One item's receipts at a stock-keeping location over a period. The item
// code is typed or found with "..." or Enter in the location's item list;
// leaving the box looks it up too.

#include "reports/reportdialog.h"

class QLineEdit;
class QPushButton;

namespace reports {
ReportVariant itemLedgerVariant();
}  // namespace reports

class frmPurchaseLedger_Item : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPurchaseLedger_Item();

    QLineEdit *txtItemCode;
    QPushButton *cmdSearch;
    QLineEdit *txtItemName;

    // False when a code was typed and no item came back.
    bool SearchItem();
};
