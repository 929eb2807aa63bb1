#pragma once
// One product at one location, read only: its balances (on hand, on order,
// ADS stock), floor and ceiling, costs, mark-ups and selling prices there,
// its unit, packing, last delivery and consumption figures, as the look-up
// sp_Inv_SearchItem_In_Invent gives them for the pair (item, location), its
// statement read straight (products::readItemAtLocation). It
// hands out the product's master record and the location's record, each
// made on its first read. Screens make one per product they look up, or let
// the user pick one (picks::item, productpicks.h):
//
//   clsItem item;
//   item.ActiveConnection = &db;
//   if (item.LoadItem(code, locationId)) {
//       txtOnHand->setText(inv::CStr(item.OnHand));
//       txtName->setText(item.ItemMaster().ItemName);
//   }
//
// Asking again for the pair it holds reads nothing. Failures of LoadItem
// raise DataClassError ("clsItem:LoadItem Method"); the record shows no
// message of its own.

#include "platform/db/db.h"

#include <QDateTime>
#include <QString>
#include <memory>

class clsItemMaster;
class clsLocation;

class clsItem {
public:
    clsItem();
    ~clsItem();
    clsItem(const clsItem &) = delete;
    clsItem &operator=(const clsItem &) = delete;

    // Members in the order of the record's slots. Dates are date and time
    // values whose zero (no value) is 30 December 1899; amounts (Currency)
    // are kept to 4 decimals. The figures of one site only are 0 elsewhere.
    double LocationListCost = 0;   // site KRTA: "Co. ListCost"
    QString TransCode;             // the item this item can be transferred into
    double Floor = 0;
    double Ceiling = 0;
    qint16 Packing = 0;
    double LastDeliveryQty = 0;    // pieces of the latest delivery
    QDateTime LastDeliveryDate;    // 1 January 1900 when there was none
    QString UOMDescription;
    qint16 UOM = 0;
    double ListCost = 0;
    QString EndDate;               // the consumption period, "mm/dd/yyyy"
    QString StartDate;
    bool MinimumOrAverageConsumption = false;  // true: ordering from the minimum stock
    double POMonthsToDeliver = 0;
    QString GLCode;
    QDateTime ExpiryDate;
    QDateTime LastInventoryCount;
    double AveConsumption = 0;
    double StockUsed = 0;          // site WUNE: on hand less the last delivery
    double Interval = 0;           // site WUNE: days since the last delivery
    double Consumption = 0;        // site WUNE: stock used per day of the interval
    double ReOrder = 0;            // site WUNE: days the stock on hand lasts at that rate

    // The product's master record, made and loaded on the first read; the
    // same record until a load of another pair. Its failures reach the caller.
    clsItemMaster &ItemMaster();
    void setItemMaster(std::shared_ptr<clsItemMaster> record);

    // The connection of the look-up and of the linked records; the
    // signed-in user's when none is set.
    inv::Db *ActiveConnection = nullptr;

    // The record never writes.
    bool Update() { return false; }
    // True when the record holds the row of (itemId, locationId): at once,
    // with nothing read, when it holds that pair already; a blank item id
    // clears the record and answers true; a pair without a row clears it and
    // answers false. Both ids are looked up exactly as given.
    bool LoadItem(const QString &itemId, const QString &locationId);
    // Fills the record from a look-up row given whole, its values in the
    // statement's column order as products::readItemAtLocation reads them
    // (a row the look-up never gives: a Null where it always has a value);
    // its failures are LoadItem's.
    void LoadRow(const QVector<QVariant> &values);

    double MinimumStockLevel = 0;
    double AverageCost = 0;        // Currency
    qint16 ItemStatus = 0;         // 0 active, 1 inactive at the location
    double SellingPriceOut = 0;    // Currency
    double SellingPriceIn = 0;     // Currency
    double OnOrder = 0;            // pieces on open orders of the location
    double OnHand = 0;             // pieces
    double NetAmount = 0;          // Currency: the stock on hand at the average cost
    double MarkupOut = 0;          // percent
    double MarkupIn = 0;           // percent

    // The location's record, made and loaded on the first read; a failure
    // raises DataClassError ("clsItem:Location Property Get").
    clsLocation &Location();
    void setLocation(std::shared_ptr<clsLocation> record);

    QString ItemID;
    double CompanyPrice = 0;       // Currency; site KRTA: "Comp. Price"
    double HMOMarkUp = 0;          // not read; stays 0

    bool IsFloor = false;
    bool IsCeiling = false;
    bool IsADSStock = false;
    bool isTrans = false;          // not read; stays false
    double ADSStock = 0;
    bool WithVAT = false;          // the prices at the location include VAT

private:
    void clear();
    void readRow(const QVector<QVariant> &row);
    inv::Db &connection() const;

    QString locationId;  // of the row held: the Location record's key and the look-up's shortcut
    std::shared_ptr<clsItemMaster> master;
    std::shared_ptr<clsLocation> location;
};
