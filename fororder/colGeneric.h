#pragma once
// For-order lines: the rows ticked in the For Order Chart with their figures,
// handed to the requisition entry through the program-wide ForOrderItems.
// Plain data; the one conversion is the last delivery quantity's rounding.
//
//   ForOrderItems().Add(name, code, lastDate, lastQty, boh, amc, it, packs, uom, uomId,
//                       cost, false, lt, ssl, packing, 0, 0, 0, 0, {});
//   for (const auto &entry : ForOrderItems()) use(*entry.line);

#include "platform/kit/keyedcollection.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace fororder {

struct GenericObject {
    bool GenericOrBrand = false;
    double ListCost = 0;
    QString UOM_ID;
    QString UOM;
    double ForOrderQuantity = 0;
    double IT = 0;
    double AMC = 0;
    double BOH = 0;
    // 32-bit: a delivery or packing beyond 32,767 is kept, not refused.
    qint32 LastDeliveryQuantity = 0;
    QDateTime LastDeliveryDate;
    QString GLCode;
    QString GenericName;
    double DT = 0;
    double SSL = 0;
    qint32 Packing = 0;
    double StockUsed = 0;
    double Interval = 0;
    double Consumption = 0;
    double ReOrder = 0;
};

class colGeneric {
public:
    using Line = std::shared_ptr<GenericObject>;

    // Appends a line under `sKey` (none when empty); a key already held
    // (letter case aside) raises an error and adds nothing. The last delivery
    // quantity is rounded to a whole number, a half to the even neighbour.
    Line Add(const QString &GenericName, const QString &GLCode, const QDateTime &LastDeliveryDate,
             double LastDeliveryQuantity, double BOH, double AMC, double IT, double ForOrderQuantity,
             const QString &strUOM, const QString &strUOM_ID, double dblListCost, bool blnGenericOrBrand,
             double dblDT, double dblSSL, qint32 intPacking, double dblStockUsed, double dblInterval,
             double dblConsumption, double dblReOrder, const QString &sKey);
    // By 1-based position (a number) or by key (a text); outside the range
    // or an unknown key raises an error.
    Line Item(const QVariant &vntIndexKey) const { return lines.Item(vntIndexKey); }
    int Count() const { return lines.Count(); }
    void Remove(const QVariant &vntIndexKey) { lines.Remove(vntIndexKey); }

    // Iteration yields the entries (line, upper-case key) in insertion order.
    auto begin() const { return lines.begin(); }
    auto end() const { return lines.end(); }

private:
    inv::KeyedCollection<GenericObject> lines{QStringLiteral("colGeneric")};
};

// The program-wide collection, made on first use, never replaced.
colGeneric &ForOrderItems();

}  // namespace fororder
