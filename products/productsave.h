#pragma once
// The product master's save, apart from its screen: the edit tab read once
// into a ProductEntry, the price proposal of a changed cost or mark-up, and
// the write itself, one transaction for the record, its discount, the fixed
// prices of its locations and the price change for the locations:
//
//   products::ProductEntry entry = ...;                 // the boxes as they stand
//   const QString id = products::saveProduct(db, entry, products::Road::Plain);
//
// The write names the product by the code its record was saved under (a new
// product's fresh code), never by the "New" of the screen.

#include "platform/db/db.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class clsItemMaster;

namespace products {

struct ProductEntry {
    QString code;  // as shown: the product's ItemID, or "New"
    QString name, description, supplierId, manufacturerId, barcode, glCode, brandName, dohCode, oldItemId;
    QString contractDate;  // "mm/dd/yyyy", empty when none
    double packing = 0;    // as read; the record takes it rounded
    double markupIn = 0, markupOut = 0, listCost = 0, averageCost = 0, downTime = 0;
    double fixedPrice = 0, fixedCharge = 0, fixedEmp = 0, quantity = 0;
    double unitCode = 0, groupCode = 0;
    // The names the six code lists show; their codes are looked up at the save.
    QString className, categoryName, subClassName, antibioticName, kitName, prescriptionName;
    bool active = true, endorse = false, seniorDiscount = false, withLot = false, byProduct = false;
    bool tavrosa = false, hmo = false, includeInMaster = false, withContract = false, withMedicare = false;
    // Medicare, non-Medicare (type and category in the NM_ columns) or neither.
    enum class Medicare { None, Medicare, NonMedicare } medicare = Medicare::None;
    QString medicareType, medicareCategory;
    QString classTag;   // "E", "N", "C" or empty
    QString drugInfo[10];  // Indication ... Storage
    // The discount: the value of its box, taken as a percent or an amount.
    enum class Discount { None, Percent, Amount } discount = Discount::Percent;
    double discountValue = 0;
    QDate discountExpiry;
};

// The roads of a save: no price changed; prices changed, the locations kept
// ("Don't Update Locations"); prices changed and sent to the locations.
enum class Road { Plain, KeepLocations, UpdateLocations };

struct Prices {
    double in = 0, out = 0;
};

// The new in- and out-patient prices for a changed list cost or mark-up,
// from the old prices at the reference location.
Prices proposePrices(const ProductEntry &entry, double oldListCost, double oldMarkupIn, double oldMarkupOut,
                     const Prices &old);

// Writes the product in one transaction and answers its ItemID. `proposed`
// and `user` serve UpdateLocations only. A failure leaves nothing written;
// a failure of the record's Update is raised under
// clsItemMaster::UpdateSource, after the roll-back.
QString saveProduct(inv::Db &db, const ProductEntry &entry, Road road, const Prices &proposed = {},
                    const QString &user = {});

// The log line of a save.
QString saveLogText(const ProductEntry &entry);

// Gives the product a new supplier in one transaction (joining the
// caller's), both codes trimmed; false when the product is no longer in the
// master (nothing changed).
bool changeItemSupplier(inv::Db &db, const QString &itemId, const QString &supplierId);

// A product's new mark-ups and selling prices sent from the master to its
// locations. A location whose ExcludePriceUpdate is 1 keeps its prices and
// logs nothing. Both run inside the caller's transaction, the log first
// (pricechangeprocedures.cpp keeps the registry's old names,
// Inv_PriceChangeFromMaster_SaveChange and Inv_PriceChangeFromMaster).
struct MasterPriceChange {
    QString itemId;
    double markupOut = 0, markupIn = 0;
    double packing = 0;  // as read; the log keeps it rounded
    double priceOut = 0, priceIn = 0;
    double averageCost = 0;
};
// One log row (source 'M') per location the change reaches, with its old
// prices, the item's list cost, the time and the user.
void logMasterPriceChange(inv::Db &db, const MasterPriceChange &change, const QDateTime &at, const QString &userId);
// The mark-ups and prices written at every location that takes price updates.
void applyMasterPriceChange(inv::Db &db, const MasterPriceChange &change);

}  // namespace products
