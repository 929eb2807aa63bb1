#pragma once
// The selling-price reports of one location and the proof lists of price
// increases:
// - frmPriceList ("Price List"): the location's active items by
//   classification or by name, or the price checklist with list cost,
//   packing and mark-ups (variant "byClassAndProduct"). The checklist tick
//   greys the sorting, which comes back as it was when unticked.
// - frmProofList: the in-patient or out-patient price increases of one of
//   the user's own locations over a period (variant "proposals"); modeless,
//   it stays open until its viewer is.
// - frmPriceIncreaseProoflistFromMaster: one product's price changes at
//   every location over a period (variant "fromMaster"), without a location
//   box; sizable, and Escape does not close it. Its Cancel is a plain
//   button: leaving the item box for it runs the item check first.

#include "reports/reportdialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace reports {
ReportVariant priceListVariant();
ReportVariant proofListVariant();
ReportVariant proofListFromMasterVariant();
}  // namespace reports

class frmPriceList : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPriceList();
    QGroupBox *fraSorting;
    QRadioButton *optSorting_0;  // "Classification"
    QRadioButton *optSorting_1;  // "Product Name"
    QCheckBox *chkPrint;         // "Price Checklist"
};

class frmProofList : public reports::ReportDialog {
    Q_OBJECT
public:
    frmProofList();
    QRadioButton *optInPatient_0;  // "In-Patient"
    QRadioButton *optInPatient_1;  // "Out-Patient"
};

class frmPriceIncreaseProoflistFromMaster : public reports::ReportDialog {
    Q_OBJECT
    // Set to 1 by the menu; read by nothing.
    Q_PROPERTY(int ReportType MEMBER ReportType)
public:
    frmPriceIncreaseProoflistFromMaster();
    int ReportType = 0;
    QLineEdit *txtItemCode;
    QPushButton *cmdSearch;
    QLineEdit *txtItemName;

    // The item check: a blank code empties the name; else the item lookup
    // (an exact code without its list) fills both. False when none was chosen.
    bool SearchItem();

protected:
    void startClean() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
