#pragma once
// The print dialog of a supplier's invoice ("PU", rptInvoice.rpt), a return
// by its CM No. ("RS", rptReturnByDocument.rpt) or a receiving report
// (WhatReport 2, RRFormNew.rpt). The user names the supplier and the
// document number, typed or picked through frmInvoiceList. One instance;
// each opening starts without a document or a record number, and a
// receiving report prints only when one is found for the supplier and the
// number shown. At site KRTA the report period narrows the picker this
// dialog opens, and no other.

#include "platform/forms/form.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
namespace inv { class FieldChecks; }

class frmPrintInvoice : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(QString SummaryCode MEMBER SummaryCode)
    Q_PROPERTY(short WhatReport MEMBER WhatReport)
    Q_PROPERTY(QString PU_Type READ puType WRITE setPUType)
public:
    explicit frmPrintInvoice(QWidget *parent = nullptr);

    QString SummaryCode;
    short WhatReport = 1;     // 1 a document, 2 a receiving report
    double strPUType = 0;     // the purchase type handed to the picker
    double strRecordNumber = 0;

    QString puType() const { return QString::number(strPUType); }
    void setPUType(const QString &type);

    bool checkDocument();
    void pickDocument();
    void ok();

    QLineEdit *txtSupplierCode, *txtSupplierName, *txtDocNum;
    QPushButton *cmdSearch, *cmdInvoice, *cmdOK, *cmdCancel;
    QDateEdit *dtpReportDate, *dtEndDate;
    QLabel *Label1_0, *Label5;

protected:
    void Load() override;
    void done(int result) override;

private:
    // Sets strRecordNumber to the shown number's document of the supplier
    // and kind (the one picked, while it has that number); false when there
    // is none (the message shown).
    bool findDocument();
    inv::FieldChecks *checks;
};
