#pragma once
// The purchase subsidiary ledgers of one warehouse for a calendar month:
// the subsidiary ledger, free goods, initial stocks and replacements. The
// templates select their own rows; the month is given as its first and last
// day, both inclusive.

#include "reports/reportdialog.h"

namespace reports {
// The first and the last day of the month of `day`.
std::pair<QDate, QDate> ledgerMonth(const QDate &day);
QList<ReportVariant> purchaseLedgerVariants();
}  // namespace reports

class frmPurchaseLedger : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPurchaseLedger();

protected:
    void Load() override;
};
