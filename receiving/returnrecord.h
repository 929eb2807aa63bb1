#pragma once
// A return to the supplier as the return entry hands it to its save
// (receiving/returnsave.h): the header, and its lines in the entry's order.
//
//   receiving::Return r;
//   r.locationId = "19"; r.supplierCode = "7"; r.cmNo = "CM-1"; r.invoiceNo = "INV-1";
//   receiving::ReturnLine l;
//   l.itemId = "00042"; l.unitCost = 2.5; l.quantity = 10; l.totalCost = 25; l.expiry = QDate(2028, 6, 30); l.lot = "L1";
//   r.lines << l;
//
// Quantities are pieces; a correction's are typed positive and stored
// negative by the save.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace receiving {

// A line's unit cost below 0: the entry refuses it at "&Ok", the save
// whoever built the line.
inline const QString InvalidListCost = QStringLiteral("Invalid list cost...");

struct ReturnLine {
    QString itemId;
    QString name;          // shown only: the item's name and description
    double unitCost = 0;
    double quantity = 0;   // whole pieces
    double totalCost = 0;
    QDate expiry;          // null: none recorded
    QString lot;
    // Shown only: the pieces the invoice line delivered, and those already
    // gone back against it (for a correction, those the corrected return gave).
    double received = 0;
    double returned = 0;
};

struct Return {
    qint32 recordNumber = 0;  // 0: a new return
    bool correction = false;
    QString locationId, supplierCode, cmNo, invoiceNo, remarks;
    QString locationName, supplierName;  // shown only: what a loaded return names
    QString userId;  // the one saving: the return is refused at a location not his
    QDateTime transDate;
    QVector<ReturnLine> lines;  // lines without an item are skipped
};

}  // namespace receiving
