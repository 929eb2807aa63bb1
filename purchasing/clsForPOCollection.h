#pragma once
// Purchase-order lines chosen for receiving. POLinesForRR() is the one
// program-wide list: the multiple-order line picker (frmListMultiPO) empties
// it and fills it with the ticked lines of one order; receiving reads them
// from Item(1) to Item(Count()).
//
//   clsForPOCollection &lines = purchasing::POLinesForRR();
//   for (int i = lines.Count(); i >= 1; --i) lines.Remove(i);
//   lines.Add(name, code, packing, qty, po, unitCost, deal1, deal2, discount, addDiscount, vat, seq, {}, net, total);
//   for (const auto &entry : lines) receive(*entry.line);
//
// A position outside 1 to Count or an unknown key raises AppError 5; a VAT
// that does not convert to a number raises "Type mismatch" (13).

#include "platform/kit/keyedcollection.h"

#include <QString>
#include <QVariant>

// One order line for receiving: what pre-fills a receiving line.
struct ForPO {
    QString ItemName;
    QString ItemID;
    double Packing = 0;         // pieces per ordered unit
    double POQty = 0;           // ordered quantity
    QString PONumber;
    double UnitCost = 0;        // cost of one ordered unit
    double Deal1 = 0;           // deal: bought
    double Deal2 = 0;           // deal: free
    double Discount = 0;        // percent
    double addDiscount = 0;     // fixed amount
    double VatInclusive = 0;    // VAT percent of the line
    double SequenceNumber = 0;  // the line within its order
    double TotalNetCost = 0;
    double TotalCost = 0;
};

class clsForPOCollection {
public:
    using Line = std::shared_ptr<ForPO>;

    Line Add(const QString &ItemName, const QString &ItemID, double Packing, double POQty, const QString &PONumber,
             double UnitCost, double Deal1, double Deal2, double Discount, double addDiscount,
             const QVariant &VatInclusive, double SequenceNumber, const QString &sKey, double TotalNetCost,
             double TotalCost);
    Line Item(const QVariant &indexOrKey) const { return lines.Item(indexOrKey); }
    int Count() const { return lines.Count(); }
    void Remove(const QVariant &indexOrKey) { lines.Remove(indexOrKey); }
    // NewEnum: the records in order.
    auto begin() const { return lines.begin(); }
    auto end() const { return lines.end(); }

private:
    inv::KeyedCollection<ForPO> lines{QStringLiteral("clsForPOCollection")};
};

namespace purchasing {

// The lines the multiple-order picker chose, made on first use.
clsForPOCollection &POLinesForRR();

}  // namespace purchasing
