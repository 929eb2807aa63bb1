#pragma once
// "Stock Card": the stock-card lines of one item at one stock-keeping
// location for a period, beside its balance, packing, costs and last count
// there; prints the card, rewrites the item's line balances and opens the
// period's summary.

#include "platform/forms/form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class clsItem;
namespace inv { class FieldChecks; class ListGrid; }

class frmStockCard : public inv::Form {
    Q_OBJECT
public:
    frmStockCard();

    QComboBox *cboLocation;
    QLineEdit *txtProdCode, *txtProdName, *txtLastInvCount, *txtOnHand, *txtAveCons, *txtAveCost, *txtListCost;
    QLineEdit *txtSapWarehouse, *txtMinStockLevel, *txtADS;
    QLabel *lblListCost, *lblSap, *lblMinStockLevel, *lblADS;
    QDateEdit *txtStartDate, *txtEndDate;
    QPushButton *cmdOK, *cmdClose, *cmdPrint, *cmdRecompute, *cmdSummary;
    QCheckBox *chkTabular;
    QRadioButton *optASC, *optDESC;
    inv::ListGrid *grdStock;

protected:
    void Load() override;
    void Activate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Which of the item fields an action refreshes.
    enum class Refresh { ProductCheck, Listing, Reactivation };
    bool checkLocation();
    bool checkProduct();
    bool findItem(clsItem &item);
    void showItem(clsItem &item, Refresh refresh);
    void listLines();
    void printCard();
    void recompute();
    void viewSummary();
    QString locationId() const;
    void productEdited();

    inv::FieldChecks *checks;
};
