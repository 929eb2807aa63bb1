#pragma once
// The summaries of what a source location gave out over a period, per
// target, per document, per item or per classification, with "ALL",
// "Retail" or "Consumption" lines; the expired and defective stock form of
// the detailed summary; and the old-format physical count sheet, which
// shares the dialog's location and period. The menu item names the
// variant: "detailed", "byItem", "byClass", "byTargetLocation",
// "physicalCountOld" (shown beside the main window).
//
// Leaving the source location refills the target list with the locations
// its stock card names as the other party, the first shown and taken.

#include "reports/reportdialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace reports {
ReportVariant issuanceDetailedVariant();
ReportVariant issuanceByItemVariant();
ReportVariant issuanceByClassVariant();
ReportVariant issuanceByTargetVariant();
ReportVariant physicalCountOldVariant();

// The request's option holding the target combo's tag.
inline const QString TargetOption = QStringLiteral("TargetLocationID");

// "A" all lines, "Y" retail, "N" consumption, from the option ticked.
QString issuanceTypeCode(const ReportRequest &request);
// The locations the source's stock card names as the other party of its
// transfers, by name: Location, LocationID.
inv::Rows targetLocations(inv::Db &db, const QString &sourceId);
}  // namespace reports

class frmIssuance : public reports::ReportDialog {
    Q_OBJECT
public:
    frmIssuance();

    QComboBox *cboTargetLocation;
    QLabel *lblTarget;  // Label1_3
    QGroupBox *Frame1;
    QRadioButton *optAll;
    QRadioButton *optRetail;
    QRadioButton *optConsumption;
    QCheckBox *chkExpired;

    // Refills the target list from the source's stock card; a source not
    // (yet) accepted leaves it as it is.
    void LoadTargetLoc();

    reports::ReportRequest request() const override;

protected:
    void startClean() override;
    void variantApplied() override;
    void locationChecked(bool accepted) override;

private:
    bool checkTarget();
};
