#pragma once
// "Invoice Information": the modal picker of earlier issuances (posted
// transfers that are no correction, stock/transferlists.h) and of the
// lines of one. One instance for the run: a property the caller does not
// set keeps its last value. The mode follows what the caller sets:
//
//   LocationID = source, DocNum = "", TargetLocationID = ""  an issuance of the source
//   TargetLocationID = target, DocNum = ""                   an issuance into the target
//   LocationID = source, DocNum = number                     a line of that issuance
//
//   auto *pick = static_cast<frmIssuanceList *>(inv::form("frmIssuanceList"));
//   pick->LocationID = source; pick->DocNum = number; pick->TargetLocationID = "";
//   inv::openForm<frmIssuanceList>(pick, inv::ShowAs::Modal);
//   if (!pick->ItemID.isEmpty()) useLine(pick->ItemID, pick->NetCost, pick->Quantity);
//
// Select sets DocNum, TargetLocationID (the cell's text, trimmed) and
// RecordNumber from the current issuance, ItemID, NetCost (the line's
// amount over its quantity; the amount itself when the quantity is empty
// or 0) and Quantity (rounded, halves to even) from the current line.
// "&Close" empties DocNum and ItemID and sets NetCost to 0; the other
// outputs keep their values. A read the database refuses shows its text.

#include "platform/forms/form.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace inv { class ListGrid; }

class frmIssuanceList : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QString DocNum MEMBER DocNum)
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(double NetCost MEMBER NetCost)
    Q_PROPERTY(qint32 Quantity MEMBER Quantity)
    Q_PROPERTY(double RecordNumber MEMBER RecordNumber)
    Q_PROPERTY(QString TargetLocationID MEMBER TargetLocationID)
public:
    explicit frmIssuanceList(QWidget *parent = nullptr);

    QString LocationID;
    QString DocNum;
    QString ItemID;
    double NetCost = 0;
    qint32 Quantity = 0;
    double RecordNumber = 0;
    QString TargetLocationID;

    QGroupBox *fraInvoice, *fraInvoiceDetails;
    QLineEdit *txtSearch;
    inv::ListGrid *flexMSHInvoice, *flexInvDetails;
    QPushButton *cmdSelect, *cmdCancel;

protected:
    void Load() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void emptySummary();
    void emptyLines();
    void loadSummary(const QString &documentText);
    void loadLines(const QString &documentNumber);
    void linesOfCurrentIssuance();
    void select();
    void closePicker();

    bool opening = false;  // the first issuance made current reads its lines once
};
