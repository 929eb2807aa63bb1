#pragma once
// The rows of tbInvent of one location as the per-location product screen
// lists and saves them: the list's statement for a sort, search and status
// filter, and the save of one row with its price-update mark and its
// change log, in one transaction.
//
//   auto [sql, args] = products::deptListQuery(db, "20", products::DeptSort::Description, "PARA", "para", false);
//   grdListing->bindQuery(db, sql, args);
//
//   products::InventEntry e;
//   e.LocationID = "20"; e.ItemID = "00001"; e.MarkupIn = 25; ... e.UserID = "U1";
//   products::saveInventEntry(db, e, false, false);

#include "platform/db/db.h"

#include <QColor>

namespace products {

enum class DeptSort { Code, Description, Supplier, Class };

struct DeptListQuery {
    QString sql;
    inv::Args args;
};

// The location's rows, the 14 columns of the list: Code, Product Name,
// Description, Supplier, In-Patient Markup, Out-Patient Markup, Status,
// Packing, List Cost (4 decimals), ItemClassificationName, Active Master,
// StockLevel, OnHand and LastOrderDate (the item's latest order date,
// "mm/dd/yyyy", empty without one). `prefix` (trimmed and upper-cased) is
// the start of the sort's column; under Description an item whose code is
// `typed` exactly is listed too. A Null status counts as active.
DeptListQuery deptListQuery(const inv::Db &db, const QString &locationId, DeptSort sort, const QString &prefix,
                            const QString &typed, bool inactive);

// The colours of the list: light yellow for a row whose stock on hand is
// below its stock level, else light red for an item inactive in the master.
inline const QColor BelowStockLevel{255, 255, 192};
inline const QColor InactiveInMaster{255, 192, 192};
// The colour of a listed row from its values (an invalid colour for none),
// applied as the rows are shown.
QColor deptRowColour(const QVector<QVariant> &values);

// One item's row at one location as the edit tab gives it.
struct InventEntry {
    QString LocationID, ItemID;  // the item code as typed; the master is read with it trimmed
    double ListCost = 0, Packing = 0, AverageCost = 0;  // the change log's
    double MarkupIn = 0, MarkupOut = 0, PriceIn = 0, PriceOut = 0;
    double MinStockLevel = 0, AveConsumption = 0;
    int Status = 0;  // 0 active, 1 inactive
    QString GLCode, TransCode, CabinetID;
    bool IsFloor = false, IsCeiling = false, IsADSStock = false, IsConvenience = false, WithVAT = false;
    double Floor = 0, Ceiling = 0;
    double CompanyListCost = 0;  // site KRTA
    QString UserID;              // the signed-in user's employee code
};

// Inserts the row, or updates it when it exists, with the item master's
// fixed prices, each number kept to the decimals of a new row or of an
// update at the site; the company list cost at KRTA and the cabinet at SUVA;
// replaces the item's price-update rows at the location by one 'Y' row of
// the user and logs the change (logLocationPriceChange). The
// balances (OnHand, ADSStock) are never written: they move only with the
// stock movements, and a new row starts at 0. One transaction; an item
// missing from the master, like any failure, raises AppError and writes
// nothing.
void saveInventEntry(inv::Db &db, const InventEntry &entry, bool krta, bool suva);

// One log row of the entry's price change (source 'L', both prices), inside
// the caller's transaction; written before the row, so its old prices are
// the row's (0 for a new row). The registry keeps it as
// sp_inv_InsertInvChangePrice.
void logLocationPriceChange(inv::Db &db, const InventEntry &entry);

}  // namespace products
