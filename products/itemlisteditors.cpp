// The two item-list editors: the members of each kit and the discounted
// items of each pharmacy card type.

#include "app/combos.h"
#include "app/modInventory.h"
#include "codetables/itemlisteditor.h"
#include "products/clsItemMaster.h"
#include "products/productpicks.h"
#include "suppliers_locations/clsSupplier.h"

namespace products {

using codetables::FoundProduct;
using codetables::ItemListSpec;

namespace {
// Both specs below hand this function to the editor as their product lookup. It runs the search
// through a local clsItemMaster and copies the values out, so the caller's FoundProduct depends on
// that object only during the call.
bool findProduct(const QString &code, FoundProduct &found)
{
    // The connection has to be set before the pick, because picks::product is given only the
    // product and the code.
    clsItemMaster product;
    product.ActiveConnection = &modInventory::Conn();
    // On a failed pick `found` is left exactly as the caller passed it, so its contents mean
    // something only when the result is true.
    if (!picks::product(product, code))
        return false;
    // These values are matched to FoundProduct by position, not by name, so the order here must
    // follow the order of its fields. List cost and average cost stand side by side and are easily
    // swapped. The cast makes the packing a double explicitly, as braces refuse a narrowing
    // conversion.
    found = {product.ItemID,
             product.ItemName,
             product.ItemDesc,
             product.Supplier().SupplierName,
             product.UnitOfMeasure().Description,
             product.ItemClass().Description,
             double(product.Packing),
             product.ListCost,
             product.AverageCost};
    return true;
}
}  // namespace

// The format string has four columns, parted by bars, and columnWidths has one width for each;
// change them together. The names in saveOrder repeat the keys in numbers, except "status", which
// has no entry there.
const ItemListSpec KitItemsSpec{
    .caption = QStringLiteral("Build File (Package Items)"),
    .size = {11460, 5520},
    .headerLabel = QStringLiteral("Package"),
    .headerCombo = QStringLiteral("cboKit"),
    .loadHeaders = modInventory::LoadKitCombo,
    .noHeader = QStringLiteral("Please select a package first."),
    .listProcedure = QStringLiteral("sp_Inv_LoadKitItems"),
    .searchProcedure = QStringLiteral("sp_Inv_SearchKitItem"),
    .saveProcedure = QStringLiteral("sp_Inv_SaveKit"),
    .formatString = QStringLiteral("<Code |<Product Name |<Status |< Quantity"),
    .columnWidths = {1000, 3000, 2000, 3000},
    .numbers = {{"txtQuantity", "Quantity", "Quantity", 6, "Invalid Quantity..."},
                {"txtListCost", "List Cost", "ListCost", 11, "Invalid List Cost...", false, true}},
    .showsListCost = false,  // the member's own list cost is one of its values
    .saveOrder = {"status", "txtQuantity", "txtListCost"},
    .alreadyHeld = QStringLiteral("This item is already available in this package. Do you want to update this item ?"),
    .findProduct = findProduct,
    .closeLog = QStringLiteral("Close Build File (Package Items)"),
};

// Here seven columns go with seven widths; the two adjacent literals join into one format string.
// saveOrder is a sequence of its own: numbers puts the quantity second, while saving puts it last,
// after both discounts and the status.
const ItemListSpec CardDiscountedItemsSpec{
    .caption = QStringLiteral("ADD/EDIT Discounted Items"),
    .size = {11445, 5595},
    .headerLabel = QStringLiteral("Card Type"),
    .headerCombo = QStringLiteral("cboCardType"),
    .loadHeaders = modInventory::LoadCardTypeCombo,
    .noHeader = QStringLiteral("Please select a card type first."),
    .listProcedure = QStringLiteral("sp_Inv_LoadDiscountedItems"),
    .searchProcedure = QStringLiteral("sp_Inv_SearchDiscountedItem"),
    .saveProcedure = QStringLiteral("sp_Inv_SaveDiscountedItems"),
    .formatString = QStringLiteral("<Code |<Product Name |<Time Period |<1st Period Discount |>2nd Period Discount "
                                   "|<Status |< Quantity"),
    .columnWidths = {1000, 3000, 2000, 3000, 2000, 2000, 1000},
    .numbers = {{"txtMonths", "Time Period (# of Months)", "TimePeriod", 6, "Invalid Time Period...", true},
                {"txtQuantity", "Quantity", "Quantity", 6, "Invalid Quantity..."},
                {"txtFDiscount", "Discount: 1st Period", "FDiscount", 6, "Invalid Discount...", false, false, "%"},
                {"txtSDiscount", "2nd Period", "SDiscount", 6, "Invalid Discount...", false, false, "%"}},
    .showsAverageCost = true,
    .saveOrder = {"txtMonths", "txtFDiscount", "txtSDiscount", "status", "txtQuantity"},
    .alreadyHeld = QStringLiteral(
        "This item is already available in this Card location. Do you want to update this item ?"),
    .findProduct = findProduct,
    .closeLog = QStringLiteral("Close ADD/EDIT Discounted Items"),
};

}  // namespace products

using frmBuildKitItems = codetables::ItemListEditorOf<products::KitItemsSpec>;
// The spec is a template argument, so each spec gives a distinct form type from the same editor
// template.
INV_REGISTER_FORM(frmBuildKitItems);
using frmCardDiscountedItems = codetables::ItemListEditorOf<products::CardDiscountedItemsSpec>;
INV_REGISTER_FORM(frmCardDiscountedItems);
