#pragma once
// "Recompute Inventory Balance": sets OnHand of every item of one
// stock-keeping location to its stock card's balance.

#include "platform/forms/form.h"

class QComboBox;
class QPushButton;
namespace inv { class FieldChecks; }

class frmRecompute : public inv::Form {
    Q_OBJECT
public:
    frmRecompute();

    QComboBox *cboLocation;
    QPushButton *cmdOK, *cmdCancel;  // cmdOptions(0), cmdOptions(1)

protected:
    void Load() override;

private:
    bool checkLocation();
    void recompute();
    inv::FieldChecks *checks;
};
