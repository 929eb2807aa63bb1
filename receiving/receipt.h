#pragma once
// A receiving report as a record: what the entry collects from its screen,
// what the save stores and what a test builds. Numbers are numbers, dates
// dates, marks bools or enums:
//
//   receiving::Receipt r;
//   r.locationId = "19"; r.supplierCode = "7"; r.docNum = "INV-1"; r.transDate = now;
//   receiving::ReceiptLine l;
//   l.itemId = "00042"; l.listCost = 100; l.packing = 10; l.quantity = 2; l.totalCost = 200; l.netCost = 10;
//   l.expiry = QDate(2028, 6, 30); l.lotNumber = "L1";
//   r.lines << l;
//   receiving::saveReceipt(db, r, {user, client});   // rrsave.h; r.recordNumber is set
//
// A line's costs are those of its packs: listCost a pack, totalCost the
// line (after discounts, deals and VAT), netCost one piece (lineCost in
// linecost.h computes them).

#include "platform/vocabulary.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

namespace receiving {

// A line's net cost below 0 outside a correction: the entry refuses it at
// "&Ok", the save and the posting whoever stored it.
inline const QString InvalidNetCost = QStringLiteral("Invalid net cost...");

struct ReceiptLine {
    QString itemId{};
    QString itemName{};  // shown only; the save stores the code
    double listCost = 0, packing = 1, quantity = 0, totalCost = 0, netCost = 0;
    double qtyOrdered = 0, backOrder = 0;
    QDate expiry{};  // null: none
    QString lotNumber{};
    double discount = 0, deal1 = 0, deal2 = 0, vat = 0, addDiscount = 0;  // discount and VAT in percent
    double averageCost = 0;
    // Free goods, a donation, or a regular line taken from an order; none
    // for a plain line typed by hand.
    std::optional<inv::LineKind> kind{};
    bool vatInclusive = false;  // the list cost includes VAT
    bool ads = false;           // received for the ADS stock
    bool transfer = false;      // converted into its transfer code after the posting
    bool kit = false;           // broken down into its kit after the posting
    bool dropped = false;       // deleted on the screen: the save releases what it held
    // The order line it was received against (0: none).
    qint32 poRecordNumber = 0;
    qint64 poSequence = 0;
    QString poNumber{};

    bool is(inv::LineKind k) const { return kind == k; }
};

struct Receipt {
    qint32 recordNumber = 0;           // 0: a new report; set by a committed save
    bool correction = false;
    qint32 correctedRecordNumber = 0;  // a correction: the posted report it corrects
    qint32 poRecordNumber = 0;
    QString locationId, supplierCode, docNum, poNumber, rivNumber, requisitioner, remarks, deliveryNum, purchaserCode;
    int puId = 1;                      // the purchase type
    qint64 termsId = 0;
    QDateTime transDate;
    QDate invoiceDate, poDate, rivDate, deliveryDate;  // null: none
    // "Multiple PO" ticked on a new report: the save numbers it "MULTIPLE" + n
    // (n also in MultiPORecNum) and sets poNumber.
    bool multiplePO = false;
    QVector<ReceiptLine> lines;        // in the screen's order; dropped lines included
};

}  // namespace receiving
