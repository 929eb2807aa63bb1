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

    // The main window's menus and tool bar.
    bool adjustsCreditMemoBalances = false;          // "Adjust Credit Memo Balance"
    bool keepsDivisions = false;                     // "Division " (hidden elsewhere)
    bool keepsLocationAndBusinessTypes = false;      // "Location Type", "Business Type"
    bool listsForOrderByGenericAndBrand = true;      // "By Generic", "By Brand" of "For Order "
    bool hasYearlyIssuanceReports = false;           // "Yearly Report", "Inventory Report"
    bool printsReceivingReportsByType = false;       // "Print Receiving Report by Type" in place of "Print Receiving Report"
    bool summarizesOrdersAndRequisitions = false;    // "Summary of PO and PR"
    bool hasFastMovingDrugsReport = false;           // "Fast Moving Drugs" (one report)
    bool ranksFastAndSlowMovingDrugs = false;        // "Fast Moving Drugs" by rank and cost, "Slow Moving Drugs"
    bool hasMonitoringAndCostOfSalesReports = false; // the monitoring, sales, back-order and reordering reports
    bool showsStockAlertButtons = false;             // "For Order" and "Expiring Drugs" on the tool bar

    // --- products and code tables ---

    // --- requisitions ---

    // --- purchasing ---

    // --- receiving and returns ---

    // --- reports ---

    // The profile of a site code (an unknown or empty code: the plain program).
    static SiteProfile of(const QString &code);
};

// The profile of the site in modInventory::ClientName.
const SiteProfile &site();
