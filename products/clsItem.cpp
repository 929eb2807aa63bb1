/*
 * Holds one product at one location, taken from a single look-up row. LoadItem and LoadRow both
 * drop the linked records and pass the row to readRow, which converts it column by column into the
 * public members; clear puts those back to their empty values. The master and location records are
 * made when first asked for, from the ItemID and locationId held at that moment, so a load has to
 * come before them. Site settings decide whether the columns after WithVAT are read and the
 * consumption figures worked out.
 */
#include "products/clsItem.h"

#include "app/modErrorHandling.h"
#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "products/clsItemMaster.h"
#include "products/rowvalues.h"
#include "products/searchitem.h"
#include "suppliers_locations/clsLocation.h"

using inv::AppError;
using namespace products;

namespace {

// The columns of sp_Inv_SearchItem_In_Invent, in the order it gives them.
#define ITEM_COLUMNS(X)                                                                                         \
    X(LocationID, "LocationID") X(ItemID, "ItemID") X(Markup_In, "Markup_In") X(Markup_Out, "Markup_Out")       \
    X(NetAmount, "NetAmount") X(OnHand, "OnHand") X(OnOrder, "OnOrder") X(SellingPriceIn, "SellingPriceIn")     \
    X(SellingPriceOut, "SellingPriceOut") X(ItemStatus, "ItemStatus") X(AverageCost, "AverageCost")             \
    X(MinStockLevel, "MinStockLevel") X(AveConsumption, "AveConsumption")                                       \
    X(LastInventoryCount, "LastInventoryCount") X(ExpiryDate, "ExpiryDate") X(NewGLCode, "NewGLCode")           \
    X(POMonthsToDeliver, "POMonthsToDeliver") X(MinimumOrAverage, "MinimumOrAverage") X(StartDate, "StartDate") \
    X(EndDate, "EndDate") X(ListCost, "ListCost") X(UnitOfMeasureID, "UnitOfMeasureID")                         \
    X(UnitOfMeasure, "UnitOfMeasure") X(LastDDate, "Last DDate") X(LastQty, "Last Qty") X(Packing, "Packing")   \
    X(IsFloor, "IsFloor") X(IsCeiling, "IsCeiling") X(Floor, "Floor") X(Ceiling, "Ceiling")                     \
    X(IsADSStock, "IsADSStock") X(ADSStock, "ADSStock") X(TransCode, "TransCode") X(WithVAT, "WithVAT")         \
    X(CoListCost, "Co. ListCost") X(CompPrice, "Comp. Price")

// The enum value is the position in the row: LocationID gives cLocationID = 0, ItemID gives
// cItemID = 1. A column moved or added in the list shifts those after it, so the list must follow
// the statement exactly.
#define AS_ENUM(id, name) c##id,
#define AS_NAME(id, name) name,
enum ItemColumn { ITEM_COLUMNS(AS_ENUM) ItemColumnCount };
const char *const ItemColumnNames[] = {ITEM_COLUMNS(AS_NAME)};
#undef AS_ENUM
#undef AS_NAME
static_assert(std::size(ItemColumnNames) == ItemColumnCount);
// Site WUNE's one column of its own ("Interval") comes where site KRTA's two begin.
constexpr ItemColumn cInterval = cCoListCost;

double money(const QVariant &v) { return inv::roundToScale(numberOf(v), inv::MoneyScale); }
// A Null counts as 0 here, while the bare CInt used below for UOM and Packing fails on one.
qint16 whole(const QVariant &v) { return v.isNull() ? 0 : inv::CInt(v); }

}  // namespace

// The numbers have their defaults already, but the dates need clear() to hold the zero date
// instead of an invalid QDateTime.
clsItem::clsItem() { clear(); }

clsItem::~clsItem() = default;

inv::Db &clsItem::connection() const { return ActiveConnection ? *ActiveConnection : modInventory::Conn(); }

bool clsItem::LoadItem(const QString &itemId, const QString &location)
{
    // The ids are compared as given, blanks included. Linked records, also those handed in by a
    // setter, survive this early return.
    if (itemId == ItemID && location == locationId)
        return true;
    try {
        master.reset();
        // The parameter hides the member of the same name, hence this->. Both linked records go
        // before the read, so none of the former product's remain even when the look-up fails.
        this->location.reset();
        if (itemId.trimmed().isEmpty()) {
            clear();
            return true;
        }
        QVector<QVariant> values;
        // A pair without a row is an answer, not an error; clearing keeps the former product's
        // figures from passing for this one's.
        if (!readItemAtLocation(connection(), itemId, location, values)) {
            clear();
            return false;
        }
        readRow(values);
        return true;
    } catch (const AppError &) {
        modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, QStringLiteral("clsItem:LoadItem Method"));
    }
}

// Has no check for the pair already held, so a row for the same item and location still replaces
// the figures.
void clsItem::LoadRow(const QVector<QVariant> &values)
{
    try {
        master.reset();
        location.reset();
        readRow(values);
    } catch (const AppError &) {
        modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, QStringLiteral("clsItem:LoadItem Method"));
    }
}

// Column by column in the look-up's order; a Null where the record cannot
// take one, or a value that does not fit, stops the reading with the members
// before it set.
void clsItem::readRow(const QVector<QVariant> &row)
{
    // QVector::at needs a valid index: the row must hold the 34 values up to WithVAT, plus the
    // site's own columns where its settings ask for them.
    auto at = [&row](ItemColumn c) -> const QVariant & { return row.at(c); };
    locationId = textOf(at(cLocationID));
    ItemID = textOf(required(at(cItemID)));
    MarkupIn = numberOf(at(cMarkup_In));
    MarkupOut = numberOf(at(cMarkup_Out));
    NetAmount = money(at(cNetAmount));
    // Kept as read because OnHand accepts a Null, while the turnover figures below require a value
    // and could no longer tell the two apart from OnHand.
    const QVariant onHand = at(cOnHand);
    OnHand = numberOf(onHand);
    OnOrder = numberOf(at(cOnOrder));
    SellingPriceIn = money(at(cSellingPriceIn));
    SellingPriceOut = money(at(cSellingPriceOut));
    ItemStatus = whole(at(cItemStatus));
    AverageCost = money(at(cAverageCost));
    MinimumStockLevel = numberOf(at(cMinStockLevel));
    AveConsumption = numberOf(at(cAveConsumption));
    LastInventoryCount = dateOf(at(cLastInventoryCount));
    ExpiryDate = dateOf(at(cExpiryDate));
    GLCode = textOf(at(cNewGLCode));
    POMonthsToDeliver = numberOf(at(cPOMonthsToDeliver));
    MinimumOrAverageConsumption = flagOf(required(at(cMinimumOrAverage)));
    StartDate = dateTextOf(required(at(cStartDate)));
    EndDate = dateTextOf(required(at(cEndDate)));
    ListCost = numberOf(required(at(cListCost)));
    UOM = inv::CInt(at(cUnitOfMeasureID));  // a Null fails
    UOMDescription = textOf(at(cUnitOfMeasure));
    LastDeliveryDate = dateOf(required(at(cLastDDate)));
    const QVariant lastQty = at(cLastQty);
    LastDeliveryQty = numberOf(required(lastQty));
    Packing = inv::CInt(at(cPacking));  // a Null fails
    IsFloor = flagOf(required(at(cIsFloor)));
    IsCeiling = flagOf(required(at(cIsCeiling)));
    Floor = numberOf(required(at(cFloor)));
    Ceiling = numberOf(required(at(cCeiling)));
    IsADSStock = flagOf(required(at(cIsADSStock)));
    ADSStock = numberOf(required(at(cADSStock)));
    TransCode = textOf(at(cTransCode));
    WithVAT = flagOf(at(cWithVAT));

    // The company list cost and the interval share position 34, so a site may have only one of
    // these two settings; with both, one value would be read as two figures.
    if (site().keepsCompanyPrice) {
        LocationListCost = numberOf(required(at(cCoListCost)));
        CompanyPrice = money(required(at(cCompPrice)));
    }
    if (site().stockFigures == SiteProfile::StockFigures::Turnover) {
        // On hand 120, last delivery 90 and interval 10 give StockUsed 30, Consumption 3 a day and
        // ReOrder 120 / 3 = 40 days. On hand 50 gives StockUsed -40, so Consumption and ReOrder
        // are 0; the tests also keep a zero interval from being divided by.
        StockUsed = numberOf(required(onHand)) - numberOf(required(lastQty));
        Interval = numberOf(required(row.at(cInterval)));
        Consumption = StockUsed > 0 && Interval > 0 ? StockUsed / Interval : 0;
        ReOrder = Consumption > 0 ? OnHand / Consumption : 0;
    }
}

// Leaves ActiveConnection and the linked records alone; the loads drop the latter themselves.
void clsItem::clear()
{
    locationId.clear();
    LocationListCost = Floor = Ceiling = LastDeliveryQty = ListCost = POMonthsToDeliver = AveConsumption = 0;
    StockUsed = Interval = Consumption = ReOrder = 0;
    MinimumStockLevel = AverageCost = SellingPriceOut = SellingPriceIn = OnOrder = OnHand = NetAmount = 0;
    MarkupOut = MarkupIn = CompanyPrice = HMOMarkUp = ADSStock = 0;
    Packing = UOM = ItemStatus = 0;
    TransCode.clear();
    UOMDescription.clear();
    EndDate.clear();
    StartDate.clear();
    GLCode.clear();
    ItemID.clear();
    MinimumOrAverageConsumption = IsFloor = IsCeiling = IsADSStock = isTrans = WithVAT = false;
    LastDeliveryDate = ExpiryDate = LastInventoryCount = dateOf(QVariant());  // the zero date
}

clsItemMaster &clsItem::ItemMaster()
{
    // The record is held before it loads, so after a failed load the next call returns it as it
    // stands. LoadItem's answer is not looked at: a product without a master row gives an empty
    // master record.
    if (!master) {
        inv::Db &db = connection();
        master = std::make_shared<clsItemMaster>();
        master->ActiveConnection = &db;
        master->LoadItem(ItemID);
    }
    return *master;
}

// Leaves ItemID as it is. A null record makes the next ItemMaster() call build and load one again.
void clsItem::setItemMaster(std::shared_ptr<clsItemMaster> record) { master = std::move(record); }

// The reference lasts only as long as the shared record: loading another pair, LoadRow or
// setLocation may end it.
clsLocation &clsItem::Location()
{
    if (!location) {
        try {
            location = std::make_shared<clsLocation>();
            location->ActiveConnection = &connection();
            location->LoadLocation(locationId);
        } catch (const AppError &) {
            modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, QStringLiteral("clsItem:Location Property Get"));
        }
    }
    return *location;
}

void clsItem::setLocation(std::shared_ptr<clsLocation> record) { location = std::move(record); }
