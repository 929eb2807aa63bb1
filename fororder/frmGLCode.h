#pragma once
// The For Order Chart: one location's items under their generics with their
// consumption, stock, quantity in transit and packs to order. The requisition
// entry sets Location and LocationID and shows it modally; "&Order Items"
// hands the ticked rows over in ForOrderItems and closes the chart.

#include "platform/forms/form.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace inv {
class FieldChecks;
class ListGrid;
}

class frmGLCode : public inv::Form {
    Q_OBJECT
public:
    frmGLCode();

    QString Location;
    QString LocationID;

    // The first activation lists the chart; later ones do nothing.
    void Form_Activate();
    // "&Refresh List", and "Recompute AMC" once confirmed.
    void Refresh();
    void Recompute();
    // A click on a chart cell (column 0 folds, column 1 ticks) and the space bar.
    void ClickCell(int row, int col);
    void TickRow(int row);
    // The "..." button: the item profile of the current row.
    void ShowProfile();
    // "&Order Items".
    void OrderItems();
    // The product search, and a pick of its result list's current row.
    void Search();
    void PickResult();
    // The supplier choice: "All Items" or "By Supplier".
    void ChooseAllItems(bool all);
    bool CheckSupplier();
    // The location box's check when the focus leaves it.
    bool CheckLocation();

    inv::ListGrid *flexMSH;
    inv::ListGrid *flexSubList;
    QComboBox *cboLocation;
    QPushButton *cmdCom, *cmdGenerate, *cmdFolder, *cmdRecompute, *cmdOrder, *cmdClose;
    QPushButton *optAllItems, *optBySupplier, *cmdSearch, *cmdSearch2;
    QLineEdit *txtSupplierCode, *txtSearch;
    QLabel *lblSupplierName, *lblLabel;
    QFrame *frmLabel;
    QProgressBar *pb;

    bool RecomputePending = false;
    bool FirstActivation = false;
    bool SupplierLookupPending = false;

protected:
    void Load() override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void LoadForOrderChart();
    void listAgain();
    void PlaceProfileButton(int row);
    void searchTextChanged(const QString &text);
    inv::FieldChecks *checks;
};
