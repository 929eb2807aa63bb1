#pragma once
// What the site this program runs at changes in its behaviour, one field per
// behaviour, named by it. The site is modInventory::ClientName, read with the
// program's settings; site() builds its profile once per code it sees (a
// test that sets ClientName gets that site's profile). Screens and services
// ask site() and never compare a site code:
//
//   if (site().packingHasDecimalsOnOrderLines) ...
//
// "What does NAFU change" is its initialiser in siteprofile.cpp. A new
// behaviour gets a field here, in its subsystem's group, with the sites
// that have it.

#include <QString>

struct SiteProfile {
    QString code;  // ClientName as read: "NAFU", "KRTA", "ZEKTI", ... or empty

    // --- program-wide ---
    // Quantities posted against an order are counted per order line (its
    // line number), not per product of the order.
    bool postedQuantityPerOrderLine = false;

    // --- products and code tables ---
    // Suppliers and locations keep ceiling, floor and lead-time days.
    bool keepsDeliveryDays = false;
    // A product's location row keeps a company price and its own list cost.
    bool keepsCompanyPrice = false;
    // The product-location screen lists every stock-keeping location, not
    // only the user's.
    bool productLocationsListStockLocations = false;
    // The item look-up's and the for-order figures' extra columns: days of
    // cover (ceiling, floor, lead time by days) or stock turnover (stock used
    // since the last delivery, its interval, consumption and re-order).
    enum class StockFigures { Plain, DaysOfCover, Turnover };
    StockFigures stockFigures = StockFigures::Plain;
    // The product-location screen offers "ADD n% VAT".
    bool offersVatOnLocationPrices = true;
    // Products are kept in cabinets at a location.
    bool keepsCabinets = false;
    // Products carry the partner (Tavrosa) mark, and the product list can
    // show only those.
    bool marksPartnerProducts = false;
    // Products carry the HMO mark.
    bool marksHmoProducts = false;
    // Each product says whether the master report includes it.
    bool choosesProductsForMasterReport = false;
    // The GL-code screen's search box moves to the first row that starts with
    // the text instead of searching.
    bool glCodeSearchJumpsToRow = false;
    // Browsing the supplier-only product list moves the focus to the entry.
    bool productBrowseMovesFocus = true;
    // Locations belong to divisions.
    bool locationsHaveDivisions = false;

    // --- requisitions ---

    // --- purchasing ---

    // --- receiving and returns ---

    // --- reports ---

    // The profile of a site code (an unknown or empty code: the plain program).
    static SiteProfile of(const QString &code);
};

// The profile of the site in modInventory::ClientName.
const SiteProfile &site();
