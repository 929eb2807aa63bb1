#pragma once
// "System Settings": the hospital's for-order scheme, delivery time, ceiling
// buffer, price-update basis and conversion flag (the settings row), its two
// default officers, and this workstation's settings (default location, local
// server, mark-ups, roundings, auto-compute flags, purchase-request days).
// Opened modally from the main window; every opening reads all of them
// afresh. "&Save" writes the row and the officers in one transaction, then
// the program-wide values and the settings store, and closes; a failed write
// is shown and the dialog stays open with everything as typed.
//
// The new delivery time, ceiling buffer and price-update basis reach the
// rest of the program at its next start; the scheme and the workstation
// settings at once.

#include "platform/forms/form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace inv { class FieldChecks; }

class frmOptions : public inv::Form {
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void cmdSave_Click();
    // The checks run as the focus leaves a box.
    bool checkDownTime(QLineEdit *box);
    bool checkNumberBox(QLineEdit *box, const QString &pattern);
    bool checkLocation();

    QLineEdit *txtLocalServer;
    QComboBox *cboLocation;
    QLineEdit *txtMarkupOut, *txtMarkupIn;
    QLineEdit *txtRoundOutPatient, *txtRoundInPatient;
    QCheckBox *chkOutPatient, *chkInPatient;
    QLineEdit *txtRO, *txtVO;
    QPushButton *cmdRO, *cmdVO;
    QLabel *lblRO, *lblVO;
    QRadioButton *optMSL, *optAC;
    QLineEdit *txtDelivery, *txtSSL;
    QLabel *lblServer;
    std::array<QCheckBox *, 7> chkSched{};
    QRadioButton *optAverage, *optListCost;
    QCheckBox *chkCanConvert;
    QPushButton *cmdSave, *cmdCancel;
    inv::FieldChecks *checks;
    bool settlingForSave = false;
};
