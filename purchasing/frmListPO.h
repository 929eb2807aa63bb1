#pragma once
// "Purchase Order List": receiving chooses one of a supplier's orders open
// for receiving at a location (PO mode, PONumber empty), or one line of an
// order chosen before (line mode, PONumber that order's number). The upper
// grid lists orders, the lower one the open lines of the order under the
// upper grid's cursor; the search box finds open orders of any supplier by
// their number. One program-wide instance: the caller sets the inputs,
// shows it modally and reads the results, which keep their values after it
// closes.
//
//   auto *pick = static_cast<frmListPO *>(inv::form("frmListPO"));
//   pick->EP = emergency; pick->AllItems = false; pick->PONumber.clear();
//   pick->LocationID = location; pick->SupplierID = supplier;
//   inv::openForm<frmListPO>(pick, inv::ShowAs::Modal);
//   if (!pick->InvoiceNumber.trimmed().isEmpty()) loadOrder(pick->InvoiceNumber, pick->RecordNumber);
//
// Each opening sets RecordNumber 0 and InvoiceNumber and ItemID empty, so an
// empty InvoiceNumber means nothing was chosen; Packing, SequenceNumber and
// AllItems keep their last values. The choose button is enabled exactly when
// the order on the list's current row has lines.

#include "platform/db/db.h"
#include "platform/forms/form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace inv {
class ListGrid;
}
namespace purchasing {
struct OrderListStatement;
}

class frmListPO : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QString SupplierID MEMBER SupplierID)
    Q_PROPERTY(QString InvoiceNumber MEMBER InvoiceNumber)
    Q_PROPERTY(qint32 RecordNumber MEMBER RecordNumber)
    Q_PROPERTY(QString PONumber MEMBER PONumber)
    Q_PROPERTY(bool AllItems MEMBER AllItems)
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(double Packing MEMBER Packing)
    Q_PROPERTY(double SequenceNumber MEMBER SequenceNumber)
    Q_PROPERTY(bool EP MEMBER EP)
public:
    explicit frmListPO(QWidget *parent = nullptr);

    QString LocationID;
    QString SupplierID;
    QString InvoiceNumber;      // the chosen order's PO number
    qint32 RecordNumber = 0;    // the chosen order's record number
    QString PONumber;           // empty: PO mode; an order's number: line mode
    bool AllItems = false;      // "Include all items?" as last clicked
    QString ItemID;             // the chosen line's item
    double Packing = 0;
    double SequenceNumber = 0;
    bool EP = false;            // emergency orders

    // Fills the list from the caller's values, and the lines of its current row.
    void LoadPOList();
    // The search box's Enter: the text in its stored form, then the orders
    // matching it (an empty box lists as LoadPOList).
    void SearchPOList();
    // Takes the current order and line and closes.
    void takeChoice();

    inv::ListGrid *flexMSHList;
    inv::ListGrid *flexMSHDetails;
    QLineEdit *txtSearch;
    QCheckBox *chkAll;
    QPushButton *cmdRefresh, *cmdOK, *cmdCancel;
    QGroupBox *fraPO, *fraDetails;

protected:
    void Load() override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList(const purchasing::OrderListStatement &orders);
    void LoadPODetails(const QString &recordNumber);
    void loadCurrentLines();
};
