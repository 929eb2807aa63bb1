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
    // "Print Receiving Report by Type" in place of "Print Receiving Report",
    // and the invoice picker of a print lists only the chosen type's invoices.
    bool printsReceivingReportsByType = false;
    bool summarizesOrdersAndRequisitions = false;    // "Summary of PO and PR"
    bool hasFastMovingDrugsReport = false;           // "Fast Moving Drugs" (one report)
    bool ranksFastAndSlowMovingDrugs = false;        // "Fast Moving Drugs" by rank and cost, "Slow Moving Drugs"
    bool hasMonitoringAndCostOfSalesReports = false; // the monitoring, sales, back-order and reordering reports
    bool showsStockAlertButtons = false;             // "For Order" and "Expiring Drugs" on the tool bar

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
    // Requisitions are approved or disapproved by a supervisor ("&Verify /
    // Save"); the list offers the pending and the disapproved ones.
    bool approvesRequisitions = false;
    // Each requisition line keeps four consumption figures (stock used,
    // interval, rate of consumption, reorder level), shown and saved.
    bool requisitionLinesKeepConsumption = false;
    // A saved requisition's prices and totals show two decimals, not four.
    bool requisitionPricesInTwoDecimals = false;
    // Requisition quantities loaded or added from the for-order chart show
    // two decimals.
    bool requisitionQuantitiesShowDecimals = false;
    // A requisition's quantity and packing may be typed with decimals.
    bool requisitionQuantitiesTakeDecimals = false;
    // A requisition is saved only with a justification.
    bool requisitionNeedsJustification = false;
    // The requisition-line picker offers what is left to order of a line,
    // not its whole quantity.
    bool requisitionPickerOffersRemainder = false;

    // --- purchasing ---
    // Order lines take packs and units with decimals (else whole numbers).
    bool packingHasDecimalsOnOrderLines = false;
    // The order's free goods take quantities with decimals.
    bool freeGoodsHaveDecimals = false;
    // Order lines are told apart by their sequence: an item may be on an
    // order more than once, each line matched to its requisition line by the
    // requisition's sequence number; receiving holds and releases the order
    // line of a line's own sequence, and quantities posted against an order
    // are counted per order line, not per product of the order.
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
    // The supplier of a saved receiving report, or of one whose order was
    // taken, can still be changed.
    bool receivingSupplierStaysEditable = false;
    // The receiving line's net and total cost boxes take typing.
    bool receivingCostsTyped = false;
    // The receiving line's additional discount is neither shown nor typed.
    bool receivingHidesAdditionalDiscount = false;
    // Receiving costs in ten decimals: the line's total, and an order
    // line's net cost in eight.
    bool receivingCostsInTenDecimals = false;
    // Decimals the receiving line's list cost keeps.
    int receivingListCostDecimals = 5;

    // --- stock ---
    // The MRIS printed from the transfer list names the signed-in user as
    // its preparer.
    bool mrisNamesPrinter = false;
    // The stock card shows the "SAP Warehouse" box (0 once an item is read).
    bool stockCardShowsSapWarehouse = false;
    // The stock card hides its list cost, and its product check leaves it.
    bool stockCardHidesListCost = false;
    // The stock card shows the item's reordering point at the location.
    bool stockCardShowsReorderingPoint = false;
    // A transfer line priced by the fixed formula is the price of one piece
    // (the pack's price divided by its packing).
    bool fixedPricePerPiece = false;
    // A transfer line may not issue more than the source's stock.
    bool refusesIssueAboveStock = false;
    // The transfer entry's Add asks for the target location first.
    bool addNeedsTarget = false;
    // Every action of the physical count asks for its reason first.
    bool countNeedsReason = false;

    // --- reports ---
    // The invoice print picks among the invoices of a range of days.
    bool printsInvoicesByDateRange = false;
    // The invoice print's supplier search starts from the supplier's code box.
    bool invoicePrintSearchStartsAtSupplier = true;
    // The price-increase proof list is read from the product master, not
    // from the location's proposals.
    bool proofListsPriceIncreaseFromMaster = false;
    // The all-location price list is printed with its SC columns.
    bool priceListAllWithSC = false;
    // The physical count sheets are offered as a spreadsheet.
    bool exportsCountSheets = true;
    // The reordering report over ticked classifications offers its export.
    bool exportsReorderingReport = false;
    // The inventory monitoring is printed per cabinet, leaving out by
    // default the items without lines in the period.
    bool monitorsStockByCabinet = false;
    // The inventory monitoring prints the inventory report, whose end is
    // given as the day after the period.
    bool monitorsStockWithInventoryReport = false;
    // The BIR list offers "Rentals" and is read from the program folder's
    // own template, which names the list after the tick.
    bool birListNamesRentals = false;
    // The below-minimum list of the main pharmacies is this site's own, by
    // supplier.
    bool belowMinimumBySupplier = false;
    // Every date-range report offers its spreadsheet after its viewer,
    // named after the viewer's caption (the essential-drugs exports aside).
    bool exportsRangeReportsAfterViewer = false;
    // The consolidated purchase ledger also prints one location's ledger
    // and a summary, and is offered as a spreadsheet.
    bool consolidatedLedgerByLocationAndSummary = false;
    // The summary of orders and requisitions is offered as a spreadsheet.
    bool exportsOrderAndRequisitionSummary = true;

    // --- settings and user rights ---
    // The rights editor shows "Company Price" under "Update Product Table".
    bool rightsShowCompanyPrice = false;
    // The rights editor shows and loads "Approve RIV".
    bool rightsShowApproveRIV = false;

    // The profile of a site code (an unknown or empty code: the plain program).
    static SiteProfile of(const QString &code);
};

// The profile of the site in modInventory::ClientName.
const SiteProfile &site();
