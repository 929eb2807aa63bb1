#pragma once
// "Price Increase Verification": the old and new costs, mark-ups, packings
// and prices of a product whose list cost or mark-up changed, and the
// answer. The save fills the twelve boxes, shows it modal and reads
// OptionSave: 1 update the locations, 2 save the product only, 3 save
// nothing (also when the window is closed otherwise).
//
//   auto *dialog = static_cast<frmPriceIncrease *>(inv::form("frmPriceIncrease"));
//   dialog->ensureLoaded();
//   dialog->txtPrice[0]->setText(inv::CStr(oldListCost));  // ... 0 to 11
//   inv::showForm(dialog, inv::ShowAs::Modal);
//   if (dialog->OptionSave == 1) ...

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;

class frmPriceIncrease : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(int OptionSave MEMBER OptionSave)
public:
    frmPriceIncrease();

    int OptionSave = 3;
    // Old list cost, I.P. and O.P. mark-up; the new ones; old I.P. and O.P.
    // price; the new ones; old and new packing.
    QLineEdit *txtPrice[12];
    QPushButton *cmdSaveWithUpdate, *cmdSave, *cmdCancel;

protected:
    void Load() override { OptionSave = 3; }
    void showEvent(QShowEvent *event) override;

private:
    void answer(int option);
};
