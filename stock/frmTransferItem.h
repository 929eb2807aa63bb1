#pragma once
// "Item to Item Withdrawal": converts a quantity Q of one item at a location
// into R of the item its row names as transfer code (a box into its
// tablets, a vial into cubic centimetres). R follows the direction:
// "Bulk -> Individual" R = P1 x Q; "Individual -> Bulk" (the default)
// R = Q / P1 x P2; a box that holds no plain number ("1,234", "2abc")
// counts as 0. Save posts both sides in one transaction through
// stock::convertItem; the screen stays open for the next conversion at the
// same location, date and direction.

#include "platform/forms/form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace inv { class FieldChecks; class DesignState; }

class frmTransferItem : public inv::Form {
    Q_OBJECT
public:
    frmTransferItem();
    ~frmTransferItem() override;

    QComboBox *cboLocation;
    QDateTimeEdit *txtTransDate;
    QLineEdit *txtDocNum, *txtProdCode, *txtProdName, *txtProdDesc, *txtOnHand, *txtPacking, *txtQuantity;
    QLineEdit *txtItemID, *txtItemName, *txtOnhand2, *txtPacking2, *txtReceive;
    QRadioButton *optPcs2Bulk, *optBulk2Pcs;
    QPushButton *cmdOption[3];  // "&Save", "E&xit", "&Ignore"

    void option(int index);
    void clearEntry();

protected:
    void Load() override;

private:
    bool checkSource();
    bool checkTarget();
    void quantityChanged();
    void directionChosen();
    double received() const;
    void save();

    inv::FieldChecks *checks;
    inv::DesignState *built;
    double sourceCost = 0, targetCost = 0;
};
