#pragma once
// "Print MRIS": the transfer slip printed again for a target location and
// a document number. The number is checked against the transfers into the
// target when it is left, or picked with "..." from the issuances into the
// target. The target "20" prints the full-size form, every other the small
// one; each prints every transfer bearing the number into the target.

#include "platform/forms/form.h"
#include "reports/reportrequest.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace inv {
class FieldChecks;
}

namespace reports {
ReportVariant mrisVariant();
inline const QString InvalidMrisText = QStringLiteral("Invalid MRIS Number...");
inline const QString MissingMrisText = QStringLiteral("MRIS number does not exist...");
// Whether a transfer into `target` bears `number`; raises AppError.
bool mrisNumberExists(inv::Db &db, const QString &target, const QString &number);
}  // namespace reports

class frmPrintMRIS : public inv::Form {
    Q_OBJECT
public:
    frmPrintMRIS();

    QComboBox *cboTargetLocation;
    QLineEdit *txtDocNum;
    QPushButton *cmdInvoice;
    QPushButton *cmdOK;      // cmdOptions_0
    QPushButton *cmdCancel;  // cmdOptions_1

    void OK();
    void PickDocument();

protected:
    void Load() override;

private:
    bool checkTarget();
    bool checkNumber();
    reports::ReportRequest request() const;

    inv::FieldChecks *checks;
};
