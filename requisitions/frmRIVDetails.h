#pragma once
// "R.I.V. Details": one purchase requisition, its header and its lines in
// the 26-column grid geList. The list sets Options (1 new, 2 edit) and
// RecordNumber and shows it modally. An entry on the DocumentEntry hooks:
// each opening starts clean and shows the requisition (or a new one's
// defaults); Save collects the screen into a requisitions::Requisition,
// checks it and saves it through requisitions::saveRequisition in the base's
// transaction; a failure shows the database's text and keeps every field
// and line for another try.
//
// The item profile opened from a line's A.M.C. ("...") on a line without a
// profile period shows the item's own consumption period at the location
// (products::consumptionPeriod), the period its A.M.C. was taken over.
// Where the site requires it (SiteProfile::requisitionNeedsJustification) a
// requisition is refused without a justification, except when verified.
// A requisition without a line is refused at every site. Enter on a line's
// Price 1 goes on to the next line's Item Code, adding a line after the
// last; Enter in Location goes to the line grid.

#include "app/documententry.h"
#include "platform/kit/columntable.h"
#include "requisitions/requisition.h"

#include <array>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace fororder {
struct GenericObject;
}

// The grid's columns, mapped to a requisitions::RequisitionLine by one
// column table (frmRIVDetails.cpp).
namespace rivcol {
enum : int {
    ItemCode = 0, Description = 1, Packing = 2, Qty = 3, UOM = 4, Price1 = 5, Price2 = 6, Price3 = 7, Price4 = 8,
    Total = 9, BOH = 10, LastDelivery = 11, UOMID = 12, AMC = 13, DDate = 14, DQty = 15, ProfileStart = 16,
    ProfileEnd = 17, Generic = 18, DT = 19, SSL = 20, Remarks = 21, StockUsed = 22, Interval = 23,
    Consumption = 24, ReOrder = 25, Count = 26
};
}

class frmRIVDetails : public DocumentEntry {
    Q_OBJECT
    Q_PROPERTY(qint32 Options MEMBER Options)
public:
    frmRIVDetails();

    qint32 Options = 1;

    // Save refuses a requisition without a line with an item code.
    static inline const QString NoLinesMessage = QStringLiteral("Please enter at least one item to request.");

    // The grid's set-up, its row check and its keys.
    void InitializeGrid();
    int OKRow(int row) const;
    void ClearRow(int row);
    double TotalForColumn() const;
    // Enter in the grid (before the Tab that follows it moves the cursor).
    void gridEnter();
    void LookupRequest();
    void AfterEdit();
    void EnterCell();
    void GridClick();
    void ShowTotal();
    void DeleteLine();
    // "&Add from For Order Computation".
    void AddFromForOrder();
    void appendForOrderLine(const fororder::GenericObject &line);
    // The buttons: "&Save", "&Print / Save", "&Verify / Save".
    bool SaveOnly();
    bool PrintSave();
    bool VerifySave();
    // The requisitioner's and the justification's look-ups.
    bool LookUpRequisitioner();
    void PickJustification();

    // The requisition as the screen shows it now (what Save would save).
    requisitions::Requisition shownRequisition();

    QComboBox *cboLocation;
    QLineEdit *txtRIV, *txtReq;
    QDateTimeEdit *dpRIV;
    QGroupBox *fraSub, *frmApprove;
    QWidget *fraWune;
    QCheckBox *chkEP, *chkShort;
    QLabel *lblReq, *lblTotal, *lblMessage;
    QPlainTextEdit *txtRemarks;
    QPushButton *cmdReq, *cmdReason, *cmdVerify, *cmdPrint, *cmdDelete, *cmdAddGeneric;
    std::array<QRadioButton *, 2> optApprove{};
    std::array<QLineEdit *, 4> consumptionBoxes{};   // txtStocksUsed, txtInterval, txtConsumption, txtReOrder

    int NextColumn = 0;
    bool MovePending = false;
    bool NextLine = false;   // Enter on Price 1: the move goes to the next line

protected:
    void startClean() override;
    void loadDocument(inv::Db &db) override;
    void collect() override;
    bool check() override;
    void save(inv::Db &db) override;
    QString saveLog() const override;
    bool saved() override;

private:
    // What the screen is doing: loading (the requisitioner look-up is
    // silent), taking entries, or saving by one of its three buttons.
    enum class Mode { Loading, Entry, Saving, SavingToPrint, Verifying };

    void buildScreen();
    void showRequisition(const requisitions::Requisition &header);
    void showLines(const QList<requisitions::RequisitionLine> &lines);
    requisitions::RequisitionLine lineOfRow(int row, int line) const;
    bool checkLocation();
    void ShowLineConsumption();
    void lookUpItem();
    void changePacking();
    void pickUnit();
    void showProfile();
    QString locationId() const;
    bool saveAs(Mode saving);

    Mode mode = Mode::Entry;
    inv::ColumnTable<requisitions::RequisitionLine> lineColumns{};  // laid out by InitializeGrid
    requisitions::Requisition requisition;  // collected by the last Save
    QString unreadable;                     // why a cell of the lines did not read as its number
    QString approvalMark;                   // set by Verify: the verifier's id, or "D"
    qint32 savedRecord = 0;                 // the record number of the save just made
};
