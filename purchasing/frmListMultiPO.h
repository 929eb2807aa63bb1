#pragma once
// "List of PO": one of a supplier's orders open for receiving at a location,
// and the ticks on its lines. "&Select P.O." puts the ticked lines into
// purchasing::POLinesForRR() and hands the order back. Offered only while
// modInventory::UseMultiplePO is on; loading it with the switch off raises.
//
//   auto *pick = static_cast<frmListMultiPO *>(inv::form("frmListMultiPO"));
//   pick->EP = false; pick->AllItems = false; pick->PONumber.clear();
//   pick->LocationID = location; pick->SupplierID = supplier;
//   inv::openForm<frmListMultiPO>(pick, inv::ShowAs::Modal);
//   if (!pick->InvoiceNumber.isEmpty() && pick->TheresEntry) takeLines(purchasing::POLinesForRR());

#include "platform/forms/form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace inv {
class GridEntry;
class ListGrid;
}  // namespace inv

class frmListMultiPO : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QString SupplierID MEMBER SupplierID)
    Q_PROPERTY(QString InvoiceNumber MEMBER InvoiceNumber)
    Q_PROPERTY(qint32 RecordNumber MEMBER RecordNumber)
    Q_PROPERTY(QString PONumber MEMBER PONumber)
    Q_PROPERTY(bool AllItems MEMBER AllItems)
    Q_PROPERTY(bool EP MEMBER EP)
    Q_PROPERTY(bool TheresEntry MEMBER TheresEntry)
public:
    explicit frmListMultiPO(QWidget *parent = nullptr);

    QString LocationID;
    QString SupplierID;
    QString InvoiceNumber;  // the order taken; empty after every load
    qint32 RecordNumber = 0;
    QString PONumber;       // only this order when not empty
    bool AllItems = false;  // the state of "Check/Uncheck All"
    bool EP = false;        // emergency orders
    bool TheresEntry = false;  // True from the first selection on

    // The columns of the lines grid.
    enum LineColumn {
        TickPicture = 0, ProductName = 1, Qty = 2, Amount = 3, Code = 4, Packing = 5, Sequence = 6,
        Deal1 = 7, Deal2 = 8, Discount = 9, AddDiscount = 10, Vat = 11, TickMark = 12, LoadedMark = 15,
        NetCost = 16, LineColumns = 17
    };

    // Lists the orders and shows the lines of the current one.
    void LoadPOList();
    // Shows the lines of the order numbered `recordNumber` ("0" for none), every one ticked.
    void LoadLines(const QString &recordNumber);

protected:
    void Load() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTick(int row, bool ticked);
    void layOutLines();
    void loadCurrentOrderLines();
    void checkAll();
    void select();
    inv::ListGrid *flexMSHList;
    inv::GridEntry *flexMSHDetails;
    QCheckBox *chkCheckAll;
    QPushButton *cmdRefresh;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QLineEdit *txtSearch;
    QLabel *lblSearch;
};
