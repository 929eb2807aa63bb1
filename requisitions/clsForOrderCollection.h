#pragma once
// Requisition lines for ordering: the lines the requisition-line picker
// hands to the purchase-order entry (and the order's lines handed the other
// way for the picker's pre-check), through the program-wide RIVLinesForPO.
//
//   auto &lines = requisitions::RIVLinesForPO();
//   while (lines.Count() > 0) lines.Remove(lines.Count());
//   lines.Add(name, {}, generic, item, now, now, packing, 0, 0, 0, 0, 0, packs, pct, poQty,
//             poNumber, rec, item, {}, cost, seq);
//   for (const auto &entry : lines) use(entry.line->ItemID);

#include "platform/kit/keyedcollection.h"

#include <QDateTime>
#include <QString>

namespace requisitions {

// One line; plain data. A new line holds empty texts, zeros and no date.
struct ForOrder {
    QString UnitCost;         // the unit cost as number text
    QString OrigItemID;       // the item the requisition line named
    qint32 RIVRecordNumber = 0;
    QString PONumber;
    double POQty = 0;
    double Percent = 0;
    double ForOrderQuantity = 0;  // packs
    double ForOrderByPiece = 0;
    double IT = 0;
    double SSL = 0;
    double AMC = 0;
    double BOH = 0;
    double Packing = 0;
    QDateTime EndDate;
    QDateTime StartDate;
    QString ItemID;
    QString AccountCode;      // the item's generic
    QString Generic;
    QString ItemName;
    double SequenceNumber = 0;  // the requisition line; 0 for none
};

class clsForOrderCollection {
public:
    using Line = std::shared_ptr<ForOrder>;

    // Appends a line under `sKey` (none when empty); a key already held
    // (letter case aside) raises an error and adds nothing.
    Line Add(const QString &ItemName, const QString &Generic, const QString &AccountCode, const QString &ItemID,
             const QDateTime &StartDate, const QDateTime &EndDate, double Packing, double BOH, double AMC,
             double SSL, double IT, double ForOrderByPiece, double ForOrder, double Percent, double POQuantity,
             const QString &PONumber, qint32 intRIVRecordNumber, const QString &strOrigItemID, const QString &sKey,
             double UnitCost, double SequenceNumber);
    // By 1-based position (a number) or by key (a text); outside the range
    // or an unknown key raises an error.
    Line Item(const QVariant &vntIndexKey) const { return lines.Item(vntIndexKey); }
    int Count() const { return lines.Count(); }
    void Remove(const QVariant &vntIndexKey) { lines.Remove(vntIndexKey); }
    // Removes every line, the last first.
    void RemoveAll();

    // NewEnum: the entries (line, upper-case key) in insertion order.
    auto begin() const { return lines.begin(); }
    auto end() const { return lines.end(); }

private:
    inv::KeyedCollection<ForOrder> lines{QStringLiteral("clsForOrderCollection")};
};

// The program-wide collection, made on first use, never replaced.
clsForOrderCollection &RIVLinesForPO();

}  // namespace requisitions
