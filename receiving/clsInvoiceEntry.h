#pragma once
// The record of one supplier invoice of a receiving report: a property bag
// whose Update and LoadRR do nothing and answer false. No screen makes one.
//
//   clsInvoiceEntry invoice;
//   invoice.InvoiceNumber = "INV-1";
//   invoice.RRNumber = 70000;          // record numbers are 32-bit
//   invoice.Update();                  // false: nothing is written

#include "platform/db/db.h"

#include <QDateTime>
#include <memory>

class clsSupplier;
class clsTerms;

class clsInvoiceEntry {
public:
    clsInvoiceEntry();

    inv::Db *ActiveConnection = nullptr;
    qint32 RRNumber = 0;
    qint32 PONumber = 0;
    std::shared_ptr<clsSupplier> Supplier;
    QString InvoiceNumber;
    QDateTime InvoiceDate;       // the zero date (30 December 1899) until set
    QDateTime DueDate;
    double Amount = 0;           // Currency: four decimals
    QDateTime DateReceived;
    QDateTime DatePosted;
    QString InvoiceStatus;
    std::shared_ptr<clsTerms> Terms;
    QString Voucher;

    // Neither writes nor reads anything.
    bool Update() { return false; }
    bool LoadRR(qint16 /*first*/, qint16 /*second*/ = 0) { return false; }
};
