#pragma once
// The purchase-order entry: one order's header, its 33-column line grid
// geList and its free goods geFree. The order list sets OrderStatus,
// RecordNumber and RePO and shows it modally:
//
//   new        RecordNumber 0,  RePO false, OrderStatus "U"
//   edit       RecordNumber n,  RePO false, OrderStatus "U"
//   view       RecordNumber n,  RePO false, another status: nothing is saved
//   re-order   RecordNumber n,  RePO true,  OrderStatus "U": the back orders
//              become the lines of a new order numbered "New"
//
// Lines come typed by hand ("Manual") or from requisitions ("&Add Item",
// or a look-up in the RIV column). Every change of a line's units, cost,
// packing or discounts works out its total and net by one rule
// (purchasing::lineAmounts) and refreshes the labels, so what is shown is
// what is saved. "&Save Entries" is the entry base's Save road: collect()
// reads the screen into a purchasing::PurchaseOrder, check() asks and
// refuses, save() writes it (purchasing::savePurchaseOrder) in the base's
// transaction; a failure keeps the screen open with its data.
//
// What the site changes here (app/siteprofile.h):
//  - marksOrderLinesBySequence: an item may be on the order more than once,
//    each line told apart by its requisition line's sequence; elsewhere an
//    item typed a second time is refused ("Item is already in the list.")
//    and a requisition line of a listed item updates that line.
//  - cancelsOrders: "&Cancel PO" on a new order (header and lines 'C',
//    header first: purchasing::cancelPurchaseOrder); a saved order opened
//    here shows it at every site.
//  - packingHasDecimalsOnOrderLines: the packing and units cells take
//    decimals; freeGoodsHaveDecimals: the free goods' quantity does (two
//    different lists of sites). The save still takes a whole packing.
//  - numbersOrdersByYear: a new order shows the next year-and-serial number
//    the save will give (purchasing/purchaseorder.h).
//  - picksOrderSupplierFromRequisitions: a requisitioned order's supplier
//    is picked among the suppliers with requisition lines to order.

#include "app/documententry.h"
#include "platform/apperror.h"
#include "platform/vocabulary.h"
#include "purchasing/purchaseorderentry.h"

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class clsItem;

class frmPODetails : public DocumentEntry {
    Q_OBJECT
    Q_PROPERTY(QString OrderStatus MEMBER OrderStatus)
    Q_PROPERTY(bool RePO MEMBER RePO)
    Q_PROPERTY(bool isEP READ isEP WRITE setEP)
public:
    frmPODetails();

    QString OrderStatus = QStringLiteral("U");
    bool RePO = false;
    bool isEP() const { return po.isEP; }
    void setEP(bool on) { po.isEP = on; }
    bool ManualPO = false;

    purchasing::PurchaseOrderEntry po;

    // The line grid.
    void InitializeGrid();
    void LookupRequest();
    void FillLineFromItem(clsItem &item, bool withPackingAndCost = true);
    // Total (units x cost) and net (total less the discount per cent and
    // the line's share of the fixed discount) of row r, then the labels.
    void lineAmounts(int r);
    void refreshTotals();
    // Buttons.
    void AddItem();
    void DeleteItem();
    void Prorate();
    void ChangeSupplier();
    void CancelPO();
    void SearchSupplier();
    bool SearchRequisitioner();
    // Grid events.
    void GridAfterEdit();
    void GridKeyPress(int &keyAscii);
    void GridKeyAction(int &keyCode, int shift);
    void GridClick();
    void GridDblClick();
    void GridEnterCell();
    void GridStep(bool up);
    // Header rules.
    void ManualRule();
    void POTypeRule();
    bool checkPONumber();

    QLineEdit *txtPONumber, *txtRIV, *txtSupplierCode, *txtReq, *txtRemarks, *txtInvoice, *meDiscount, *txtAddDiscount;
    QDateTimeEdit *dpPO, *dpRIV, *dpCancel;
    QComboBox *cboLocation, *cboTerms, *cboCurrency, *cboPOType, *cmbProcurement;
    QLabel *lblSupplierName, *lblReq, *lblOrderTotal, *lblNet, *lblTotal, *lblFreeTotal;
    QPlainTextEdit *txtFooter;
    QGroupBox *fraFooter, *fraManual;
    QRadioButton *optManual, *optAutomatic;
    QCheckBox *chkShort, *chkDelivered, *chkAccredited, *chkVAT;
    QPushButton *cmdProcess, *cmdCancel, *cmdSearch, *cmdReq, *cmdAdd, *cmdDelete, *cmdChange, *cmdProrate,
        *cmdAddFree, *cmdDeleteFree;
    inv::GridEntry *geFree;

protected:
    void startClean() override;
    void loadDocument(inv::Db &db) override;
    void collect() override;
    bool check() override;
    void save(inv::Db &db) override;
    bool saved() override;
    void saveFailed() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRequisition(const QString &rivNumber);
    // What this opening may do, from RecordNumber, RePO and OrderStatus.
    enum class Mode {
        New,      // a new order
        Edit,     // a saved order still unserved
        View,     // a saved order receiving has taken: nothing is saved
        ReOrder,  // the back orders of a saved order, saved as a new order
    };
    void buildScreen();
    void clearHeader();
    void loadHeader();
    void poNumberRules();
    bool checkLocation();
    void fillHeaderValues();
    void itemSearch();
    void forOrderDialog();
    void pickUnit();
    void pickCost();
    void requisitionColumn();
    void handLinesToPicker(bool fromAddItem);
    // Runs `take` with the grid's drawing and the totals held, then
    // refreshes the totals once: a batch of lines costs no sum per line.
    void takeLines(const std::function<void()> &take);
    bool isOrderLine(int r) const;
    bool itemsLookedUp();
    // The order's location, as the free goods' look-up and the save read it.
    void takeLocation();
    Mode mode() const
    {
        return RePO ? Mode::ReOrder : !unserved() ? Mode::View : recordNumber() > 0 ? Mode::Edit : Mode::New;
    }
    bool editable() const { return mode() != Mode::View; }
    bool unserved() const { return inv::orderStatus(OrderStatus) == inv::OrderStatus::Unserved; }
    QString locationId() const;

    purchasing::PurchaseOrder order;        // what Save collected
    std::optional<inv::AppError> refused;  // a figure of the screen the order cannot hold
    bool loading = false;
    bool holdingTotals = false;
    int enteredCol = 0;
};
