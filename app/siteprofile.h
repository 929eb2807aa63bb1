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

    // --- products and code tables ---

    // --- requisitions ---

    // --- purchasing ---
    // Order lines take packs and units with decimals (else whole numbers).
    bool packingHasDecimalsOnOrderLines = false;
    // The order's free goods take quantities with decimals.
    bool freeGoodsHaveDecimals = false;
    // An item may be on an order more than once, each line matched to its
    // requisition line by the requisition's sequence number.
    bool marksOrderLinesBySequence = false;
    // A requisitioned order's supplier is picked among the suppliers with
    // requisition lines to order (else from every supplier).
    bool picksOrderSupplierFromRequisitions = true;
    // New orders are numbered by year and serial ("2026-00042", ponumnew);
    // the entry shows the next one.
    bool numbersOrdersByYear = false;
    // An order can be cancelled from its entry ("&Cancel PO"), and the order
    // list's legend shows the cancelled colour.
    bool cancelsOrders = false;

    // --- receiving and returns ---

    // --- reports ---

    // The profile of a site code (an unknown or empty code: the plain program).
    static SiteProfile of(const QString &code);
};

// The profile of the site in modInventory::ClientName.
const SiteProfile &site();
