#pragma once
// "Master Inventory List": a location, or every special area together, over
// whole months (the first month's 1st up to the 1st after the last month);
// the plain list, the list without zero balances or with negative ones
// only, or the list by supplier; "POSTED" when a posted list of the
// location lies within the period; offered as a spreadsheet everywhere.

#include "reports/reportdialog.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace reports {
// The dialog's one variant.
ReportVariant masterListVariant();
// The whole-month period of the two month pickers: [start, end).
struct MonthPeriod {
    QDate start;
    QDate end;
};
MonthPeriod masterListPeriod(const ReportRequest &request);
inline const QString SpecialAreasName = QStringLiteral("Pharmacy Special Areas");
}  // namespace reports

class frmMasterInvList : public reports::ReportDialog {
    Q_OBJECT
public:
    frmMasterInvList();

    QCheckBox *chkBySupplier;
    QCheckBox *chkSpecialAreas;
    QGroupBox *fraOptions;
    QRadioButton *optExZero;
    QRadioButton *optNegQty;

private:
    void bySupplierClicked();
    void specialAreasClicked();
};
