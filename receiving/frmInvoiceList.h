#pragma once
// "Invoice Information": the modal picker of a supplier's posted documents
// at a location (receiving reports "PU", invoices and returns "RS") and of
// the lines of one document (receiving/invoicelists.h). One instance for
// the run: a property the caller does not set keeps its last value.
//
//   auto *pick = static_cast<frmInvoiceList *>(inv::form("frmInvoiceList"));
//   pick->SupplierID = supplier; pick->LocationID = location;
//   pick->InvoiceNum = "";            // a document; a number: a line of it
//   pick->SummaryCode = "RS";
//   inv::openForm<frmInvoiceList>(pick, inv::ShowAs::Modal);
//   if (!pick->InvoiceNum.isEmpty()) useInvoice(pick->InvoiceNum, pick->DocNum);
//
// Opening empties ItemID, NetCost, ExpirationDate and LotNumber. Select
// sets InvoiceNum from column 0 and, for "RS", DocNum from column 3 of a
// return (its CM No.; empty for an invoice, whose column 3 is its P.O. #);
// for kinds other than "PU" and
// "RS" DocNum from column 0 and InvoiceNum from column 3; the line outputs
// from the current line and RecordNumber. "&Close" empties InvoiceNum and
// what the opening empties; the close box changes nothing.

#include "platform/forms/form.h"

class QGroupBox;
class QPushButton;
namespace inv { class ListGrid; }

class frmInvoiceList : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString SupplierID MEMBER SupplierID)
    Q_PROPERTY(QString LocationID MEMBER LocationID)
    Q_PROPERTY(QString InvoiceNum MEMBER InvoiceNum)
    Q_PROPERTY(QString ItemID MEMBER ItemID)
    Q_PROPERTY(double NetCost MEMBER NetCost)
    Q_PROPERTY(QString ExpirationDate MEMBER ExpirationDate)
    Q_PROPERTY(QString LotNumber MEMBER LotNumber)
    Q_PROPERTY(double Quantity MEMBER Quantity)
    Q_PROPERTY(double RecordNumber MEMBER RecordNumber)
    Q_PROPERTY(double SequenceNumber MEMBER SequenceNumber)
    Q_PROPERTY(short Packing MEMBER Packing)
    Q_PROPERTY(QString SummaryCode MEMBER SummaryCode)
    Q_PROPERTY(QString DocNum MEMBER DocNum)
    Q_PROPERTY(QString StartDate MEMBER StartDate)
    Q_PROPERTY(QString EndDate MEMBER EndDate)
    Q_PROPERTY(QString PrintWithTransDate READ printWithTransDate WRITE setPrintWithTransDate)
    Q_PROPERTY(QString PU_Type MEMBER PU_Type)
    Q_PROPERTY(bool InvoiceDateRange MEMBER InvoiceDateRange)
public:
    explicit frmInvoiceList(QWidget *parent = nullptr);

    QString SupplierID;
    QString LocationID;
    QString InvoiceNum;
    QString ItemID;
    double NetCost = 0;
    QString ExpirationDate;
    QString LotNumber;
    double Quantity = 0;
    double RecordNumber = 0;
    double SequenceNumber = 0;  // carried, never set
    short Packing = 0;
    QString SummaryCode;
    QString DocNum;
    QString StartDate;  // "yyyy/mm/dd"
    QString EndDate;
    QString PU_Type;
    // The site KRTA print dialog's date range (StartDate to EndDate), for
    // the one opening that dialog makes: cleared when the picker closes, so
    // no other caller's list is narrowed by it.
    bool InvoiceDateRange = false;

    QString printWithTransDate() const { return printWithTransDate_ ? QStringLiteral("True") : QStringLiteral("False"); }
    void setPrintWithTransDate(const QString &v);

protected:
    void Load() override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void emptyDocuments();
    void emptyLines();
    void loadLines();
    bool hasDocuments() const;
    void select();
    void closePicker();

    QGroupBox *fraInvoice, *fraInvoiceDetails;
    inv::ListGrid *flexMSHInvoice, *flexInvDetails;
    QPushButton *cmdSelect, *cmdCancel;
    bool printWithTransDate_ = false;
    bool lineMode = false;
    bool opening = false;  // the first row made current reads its lines once
};
