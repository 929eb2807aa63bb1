#pragma once
// "Stock Transfer In/Out": one transfer (a withdrawal) on the DocumentEntry
// design. The transfer list sets RequestNumber and RecordNumber and shows
// it modally: a new document (both empty), a saved one (RecordNumber), or
// a new one filled from a withdrawal request (RequestNumber). Picking an
// earlier issuance (cmdDoc) turns the document into its correction; its
// lines then come from that issuance (cmdCode) and never exceed what it
// issued. The line area (inv::LineArea) writes a line into the grid; Save
// collects the grid into a stock::Transfer and saves it with
// stock::saveTransfer in the entry's one transaction, which also claims the
// request it answers. A save refused because the document was posted or
// deleted at another workstation meanwhile has the list relist when the
// entry closes.
//
// The target's mark-up, fixed-price formula and retail choice follow the
// target box however it was filled: checked, loaded, from a request, from
// a picked issuance or from a used number taken over.

#include "app/documententry.h"
#include "stock/transfer.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace inv {
class LineArea;
class ListGrid;
}  // namespace inv

class frmTransferInOut : public DocumentEntry {
    Q_OBJECT
    Q_PROPERTY(QString RequestNumber MEMBER RequestNumber)
public:
    frmTransferInOut();

    QString RequestNumber;

    // The line grid's columns; ADS? and Exp. Date are hidden.
    enum Column { Code, Name, Quantity, UnitCost, TotalCost, Retail, ADS, ExpDate, Transfer, ColumnCount };

    // What the opening is: a new document, a saved one, a new one filled
    // from a withdrawal request, or the correction of an earlier issuance
    // (picked, or a saved correction).
    enum class Mode { New, Saved, FromRequest, Correction };
    Mode mode() const { return mode_; }
    bool isCorrection() const { return mode_ == Mode::Correction; }
    bool targetUsesFixedPrice() const { return fixedPriceTarget; }
    // Whether the boxes stand for the entry row, not a line yet.
    bool newLineMode() const;
    // The document as Save last collected it.
    const stock::Transfer &transfer() const { return record; }
    // The line a grid row holds.
    stock::TransferLine lineAt(int row) const;

    // The line area (its Ok, Add, Delete, grid keys, line counter and total).
    inv::LineArea &lineArea() const { return *lines; }
    void LoadLineItem();
    void ComputeLineTotal();
    void pickCorrection();
    void pickLine();
    // The field checks, run when the focus leaves the field.
    bool checkSource();
    bool checkTarget();
    bool checkDocNum();
    bool checkCode();
    bool checkQuantity();
    bool checkUnitCost();
    // The line's checks before "&Ok" writes it, in order.
    bool checkLine();
    // Exit and Escape ask first; the close box does not.
    void reject() override;

    QLineEdit *txtDocNum;
    QPushButton *cmdDoc;
    QDateTimeEdit *txtTransDate, *dtExpDate;
    QComboBox *cboLocation, *cboTargetLocation;
    QLabel *lblMarkupCaption, *lblMarkup, *lblStockQty, *lblADSStock;
    QLineEdit *txtProdCode, *txtProdName, *txtWithdraw, *txtUnitCost, *txtTotalCost;
    QLineEdit *txtOnhand, *Text2, *txtListCost, *txtPacking, *txtAverageCost, *txtLineCounter, *txtTotalCounter;
    QRadioButton *optYes, *optNo;  // optConsumed(0) "Yes", optConsumed(1) "No"
    QCheckBox *chkAdS, *chkTransfer;
    QPushButton *cmdCode, *cmdOK, *cmdAdd, *cmdDelete, *cmdSave, *cmdExit;
    QGroupBox *fraItem, *fraButton1;
    inv::ListGrid *grdDetails;

protected:
    void startClean() override;
    void loadDocument(inv::Db &db) override;
    void collect() override;
    bool check() override;
    void save(inv::Db &db) override;
    void saveFailed() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void showDocument(const stock::Transfer &t);
    void takeTarget(const QString &targetId);
    void setEntryEnabled(bool on);
    bool mayAddLine();
    bool linesFollowSource(const QString &id, const QString &name);
    QString locationName(const QString &id) const;
    // The refusal of lines whose received item a stock-keeping target has
    // no row for (stock::refusedAtTarget); empty when it takes them all.
    QString refusedAtTarget(const QVector<stock::TransferLine> &lines) const;
    void setTargetBox(const QString &name, const QString &id);
    void setSourceBox(const QString &name, const QString &id);
    void fillItemInfo(const QString &itemId, const QString &name, double packing, double onHand, double averageCost);
    QString sourceId() const;
    QString targetId() const;

    Mode mode_ = Mode::New;
    bool fixedPriceTarget = false;
    bool closingByBox = false;
    stock::Transfer record;
    inv::LineArea *lines;
};
