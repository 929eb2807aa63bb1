#pragma once
// The physical count sheets of one location: by supplier, by formulary
// (therapeutic class and generic, with both selling prices), by unit of
// measure, or by name; "Negative OnHand" keeps only the items below zero.
// A supplier or unit code is typed or found with "..." or Enter; an empty
// code lists every supplier or unit, each on its own pages.

#include "reports/reportdialog.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace reports {
ReportVariant countSheetVariant();
}  // namespace reports

class frmMasterInvListDate : public reports::ReportDialog {
    Q_OBJECT
public:
    frmMasterInvListDate();

    QCheckBox *chkNegative;
    QGroupBox *fraReportType;
    QRadioButton *OptNone;
    QRadioButton *chkSupplier;
    QRadioButton *chkFormulary;
    QRadioButton *chkUOM;
    QGroupBox *fraSupplier;
    QLineEdit *txtSupplierCode;
    QPushButton *cmdSearchSupplier;
    QLineEdit *txtSupplierName;
    QGroupBox *fraUOM;
    QLineEdit *txtUOMCode;
    QPushButton *cmdSearch;
    QLineEdit *txtUOMDesc;

    void SearchSupplier();
    void SearchUOM();

private:
    void showFrames();
};
