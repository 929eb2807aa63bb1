#pragma once
// The product an item-list editor enters: found by its code through the
// product search (an exact code shows no list), read through the item master
// record with its supplier, unit of measure and classification.

#include "platform/db/db.h"

#include <optional>

namespace codetables {

struct Product {
    QString itemId, name, description, supplierName, unitOfMeasure, itemClass;
    int packing = 0;
    double listCost = 0, averageCost = 0;
};

// Nothing when the search was cancelled or found nothing.
std::optional<Product> searchProduct(inv::Db &db, const QString &text);

}  // namespace codetables
