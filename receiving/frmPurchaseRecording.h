#pragma once
// "Receiving Stock Entry": one receiving report, its header, the line entry
// and the 35-column line grid grdDetails (its columns one table,
// receiving::receiptColumns() in receiptcolumns.h), with its orders in
// grdPO. The receiving list opens it modally by RecordNumber (0: a new
// report), and every opening starts from the screen as built. Its modes are
// two enums:
//
//   Document     New (before Confirm only the purchase type, the manual box,
//                Confirm and Exit work), Saved (the saved report, type and
//                location fixed), Correction (of a posted report)
//   LineSource   Typed, Order, Manual, SeveralOrders: the purchase type's
//                NeedsPO (sp_Inv_Get_PUType) decides between the order and
//                typed codes; "Manual Receiving" ticked at Confirm types
//                them by hand; "Multiple PO" takes several orders
//
// A saved report comes back through receiving::loadReceipt (receiptload.h),
// its orders through receiving::loadReceiptOrders.
//
// A line is typed or taken from an order line into the entry boxes, checked
// box by box as the focus leaves each, and written into the current grid
// row by "&Update List" through the kit's line area, inv::LineArea (the
// boxes bound to their columns; the grid holds numbers, dates and marks),
// which then starts a new line as "&Add" does. Choosing a row shows it in
// the boxes; a deleted line (after its question) keeps its row, hidden,
// with its deleted mark, and stays counted, the next line current (a line
// shown unchanged is no pending entry for Save). A repeated item and
// lot is refused only when its order line is listed too.
// Free-goods rows are light blue, donations light orange. "&Save" is the
// base's road: collect() reads every row through the column table into a
// receiving::Receipt, check() refuses what must not be saved, save() hands
// it to receiving::saveReceipt (one transaction); a failure keeps every
// entry for another try. "E&xit" asks first (mayClose); Escape does not.
//
// A correction entry starts from a posted report the user picks with the
// "..." beside "Invoice #"; TakeCorrectionDocument applies the picked
// report (its record number and document number).
//
// A type received against an order takes the order with the "..." beside
// "P.O. #" or F3 (ChoosePurchaseOrder, through the order picker frmListPO unless
// the typed number loads) and its lines one by one with the "..." beside
// "Code" (PickCode), or all at once when "Include all items?" was ticked in
// the picker's last showing: the order's open lines (sp_Inv_ListPOItems, in
// packs; a back-ordered line with its back order at its share of the line's
// amount) replace the grid, each with the net cost of one piece. A failing
// read of the order or its lines shows the database's text and changes
// nothing. While modInventory::UseMultiplePO is on, "Multiple PO" numbers
// the report "MULTIPLE" + n (the save takes n again) and "Add PO " appends
// an order and its ticked lines (frmListMultiPO), refusing an order already
// listed; "Remove PO" drops an order with its lines. The pickers are the
// program's one instances: what the screen does not set keeps its last
// value.

#include "app/documententry.h"
#include "receiving/receipt.h"
#include "receiving/receiptload.h"

#include <functional>
#include <utility>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class clsItem;

namespace inv {
class LineArea;
class ListGrid;
}

class frmPurchaseRecording : public DocumentEntry {
    Q_OBJECT
    Q_PROPERTY(QString PONumber MEMBER PONumber)
    // A saved report is opened by its RecordNumber; ForPosting reads it.
    Q_PROPERTY(bool ForPosting READ forPosting)
    Q_PROPERTY(bool EP READ EP WRITE setEP)
public:
    frmPurchaseRecording();

    // Row colours of the line grid.
    static const QColor FreeGoodsColour;  // &HFFC0C0
    static const QColor DonationColour;   // &HC0E0FF
    QColor plainRowColour() const;        // the system's highlighted-text colour

    // Public members.
    void CheckTranscode(const QString &itemId, const QString &locationId);
    void CheckKitConvert(const QString &itemId);
    QString PONumber;  // kept, never read
    bool forPosting() const { return recordNumber() != 0; }
    bool TheresEntry() const;
    void GetPOQuantities();
    bool EP() const { return purchaseType.emergency; }
    void setEP(bool emergency) { purchaseType.emergency = emergency; }

    // Header.
    void PurchaseTypeChange();
    void LineKindClicked(QCheckBox *box);
    void ManualReceivingClicked();
    bool CheckLocation();
    bool CheckSupplier();
    void SearchSupplierClicked();
    bool CheckDocumentNumber();
    void PickRequisitioner();
    void PickPurchaser();
    bool SaveReport();
    // The report as the screen shows it, its lines as the grid holds them
    // (dropped ones included). Throws AppError for an expiry that is not a date.
    receiving::Receipt receiptOnScreen() const;

    // Saved report and correction.
    void LoadSavedReport();
    void showSavedHeader(const receiving::SavedReceipt &saved);
    void LoadSavedReportPOs();
    void CorrectionEntry();
    // The part of the correction entry that acts on the picked document:
    // an empty document number (the picker closed) changes nothing.
    void TakeCorrectionDocument(double recordNumber, const QString &invoiceNum);
    QString locationId() const;
    // Opens the supplier document picker and hands its choice to TakeCorrectionDocument.
    std::function<void(frmPurchaseRecording &)> pickCorrectionDocument;

    // Line entry.
    bool CheckItemCode();
    bool CheckPercentOrDeal(QLineEdit *box);
    bool CheckPacking();
    bool CheckListCost();
    bool CheckQuantity();
    void RefreshBackOrder();
    void CheckExpiry();
    void LoadItemInfo();
    void ComputeLineCost();

    // Receiving from orders.
    void ChoosePurchaseOrder();
    void PickCode();
    void MultiplePOClicked();
    void AddPO();
    void RemovePO();

    // Line list: "&Add", "&Update List" (true when the line was written)
    // and "&Delete" of the line area.
    void Confirm();
    void AddLine();
    bool UpdateList();
    void DeleteLine();

    // The modes. What the document is: a new report, a saved one opened
    // again, a correction of a posted one (new or saved).
    enum class Document { New, Saved, Correction };
    // Where its lines come from: codes typed (a purchase type without
    // order), the header's order, typed by hand although the type takes an
    // order ("Manual Receiving", ticked at Confirm), several orders
    // ("Multiple PO").
    enum class LineSource { Typed, Order, Manual, SeveralOrders };
    Document document = Document::New;
    LineSource source = LineSource::Typed;
    bool isCorrection() const { return document == Document::Correction; }
    // What the chosen purchase type says: received against an order; an
    // emergency purchase (EP: its purchaser is asked, its orders picked as
    // emergency ones).
    struct PurchaseType {
        bool needsOrder = false;
        bool emergency = false;
    } purchaseType;
    // States of the moment, not modes: an order has been taken into the
    // header, so lines are picked from it; the next line is picked from the
    // order number typed in the header (set by "&Add", used by the code's
    // "...").
    bool orderTaken = false;
    bool nextLineFromOrder = false;
    qint32 intPORecordNumber = 0;
    qint16 intMarkupIn = 0, intMarkupOut = 0;
    double dblOldPriceIn = 0, dblOldPriceOut = 0, dblOldListCost = 0;
    QString strRecordNumber;

    // Header controls.
    QComboBox *cboTransType, *cboLocation, *cboTerms;
    QDateTimeEdit *txtTransDate, *dpInvoice, *dpPO, *dpRIV, *dtpDeliveryDate;
    QLineEdit *txtSupplierCode, *txtSupplierName, *txtDocNum, *txtPONumber, *txtRIV, *txtReq, *txtRemarks,
        *txtDeliveryNum, *txtPurchaserCode, *txtPurchaserName, *txtRRNumber;
    QLabel *lblReq, *lblPurchaser, *lblRRNumber;
    QPushButton *cmdSearch, *cmdInvoice, *cmdPO, *cmdReq, *cmdPur, *cmdConfirm, *cmdAddPO, *cmdRemovePO;
    QCheckBox *chkAll, *chkMultiple, *chkManual;
    QGroupBox *fraTrans, *fraItem, *fraCaption;
    QWidget *fraButton1, *fraButton2;

    // Line entry controls.
    QLineEdit *txtProdCode, *txtProdName, *txtUnitCost, *txtWithdraw, *txtNewPacking, *txtExpiration, *txtLotNumber,
        *txtDiscount, *txtVAT, *txtAddDiscount, *txtDeal1, *txtDeal2, *txtBackOrder, *txtTotalCost, *txtNetCost, *txtPO,
        *txtPONumberMulti, *txtListCost, *txtPacking, *txtOnhand, *txtAverageCost, *txtTotalCounter, *txtLineCounter;
    QLabel *lblExpiry, *lblAddDiscount, *lblQtyOrdered, *lblStockQty, *lblQtyPending, *lblSequenceNumber, *lblADSStock;
    QCheckBox *chkDonation, *chkFree, *chkRegular, *chkVatInclusive, *chkAdS, *chkTransfer, *chkKit;
    QGroupBox *fraRegular;
    QPushButton *cmdCode, *cmdOK, *cmdAdd, *cmdDelete, *cmdExit;
    QPushButton *cmdSave;
    inv::ListGrid *grdDetails, *grdPO;
    // The line area: the boxes bound to grdDetails' columns (receiptcolumns.h).
    inv::LineArea *lines;

protected:
    void startClean() override;
    void loadDocument(inv::Db &db) override;
    void collect() override;
    bool check() override;
    void save(inv::Db &db) override;
    bool saved() override;
    // "E&xit" asks first; Escape closes at once.
    bool mayClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildScreen();
    // The source a purchase type gives by itself: its order, or typed codes.
    LineSource typeSource() const;
    void layOutGrids();
    void setCaption(bool manualMark);
    void fillFromOrderLine(const inv::Row &row, clsItem &item);
    void fillFromItem(clsItem &item);
    void showItemFigures(clsItem &item);
    void showADS(clsItem &item);
    void colourRow(int row);
    void colourLoadedRows();
    void refreshCounters();
    // The line area's hooks: the checks of the line in the boxes, the cells
    // of a written row no box fills, the figures of a shown row, the state
    // of a new line.
    bool checkLine();
    void writeLineFigures(int row);
    void showLineFigures(int row);
    void lineAdded();
    std::pair<double, double> sellingPrices() const;  // in-patient, out-patient
    void markCorrection();
    void showPurchaser(bool shown);
    bool lookUpOrderLine(bool &cancel);
    void showAllOrderLines(const inv::Rows &lines);
    void takeOrderInvoice(const QString &invoice);
    void pickOrderLine(const QString &orderNumber, bool setEmergency);
    void pickCorrectionLine();
    bool orderListed(const QString &orderNumber) const;
    void appendOrderLines(qint32 orderRecord);
    qint32 purchaseOrderRecord(const QString &number, const QString &locationId) const;
    QString sequenceText() const;
    bool caught(const std::function<void()> &work);
    bool checkItemsKept(inv::Db &db);

    qint32 correctedRecord = 0;  // the posted report a correction corrects
    bool lineKindRunning = false;
    // The save: the report collected, what its collection refused, the
    // approver of a correction and the record saved.
    receiving::Receipt receipt;
    QString collectRefusal;
    QString packingSettled;  // the line's packing as shown or last asked about: no question for it
    QString approver;
    qint32 savedRecord = 0;
};
