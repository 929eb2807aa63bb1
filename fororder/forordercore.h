#pragma once
// The for-order figures of a location's items: average consumption (AMC),
// balance on hand (BOH), quantity in transit (IT), lead time, safety stock,
// floor and ceiling, the site KRTA buffer figures and the last requisition.
// The chart's listings, the AMC recompute and the item profile's figures all
// come from here, so a chart row and the item's profile always agree. The
// quantity in transit, the default consumption period and the last receipt
// are the SQL of products/searchitem.h, which the item look-up
// (sp_Inv_SearchItem_In_Invent) uses too.
//
// Over the item's own consumption period the AMC is the stored
// tbInvent.AveConsumption; over any other period the average of its "WD"
// stock-card lines per month (per day at KRTA). LT and SSLMonths are the
// supplier's POMonthsToDeliver and SSL, the hospital's when 0; SSL = AMC x
// SSLMonths, Floor = LT x AMC, Ceiling = Floor + SSL. At KRTA the AMC is a
// daily use, and LT, Buffer and Ceiling are the location's LTDay, FloorDays
// and CeilingDays times it.
//
//   Rows rows = fororder::forOrderFigures(db, {.locationId = "19"});
//   Rows one = fororder::forOrderFigures(db, {.locationId = "19", .itemId = "00001",
//                                            .start = from, .end = to});

#include "platform/db/db.h"
#include "products/searchitem.h"

#include <optional>

namespace fororder {

using products::Site;
using products::currentSite;

struct ForOrderScope {
    QString locationId;
    // Only this supplier's items; an empty id lists every item.
    QString supplierId{};
    // One item over a period (both dates given), instead of the whole location.
    QString itemId{};
    QDate start{}, end{};
};

// A statement with its values.
struct Statement {
    QString sql;
    inv::Args args;
};

// One row per item kept at the location (or the one item), generics first by
// generic name, then items without a generic, each by item name. Columns:
// WithGLCode, GLCode, Description, "Item Name", ItemID, Packing, StartDate,
// EndDate, AMC, BOH, LT, SSLMonths, IT, SSL, IsFloor, IsCeiling, ManualFloor,
// ManualCeiling, Floor, Ceiling, Buffer, "PR Date", "PR #", "PR Qty", Interval
// (weeks since the last receipt; WUNE reads it), ItemClassificationID.
inv::Rows forOrderFigures(inv::Db &db, const ForOrderScope &scope);
// The statement of those rows, unsorted (for the benchmark, which reads it
// raw).
Statement forOrderStatement(inv::Db &db, const ForOrderScope &scope);

// Where the figures the packs are computed from are in forOrderFigures'
// rows, found once for a whole result: a reader of thousands of rows reads
// them by position, not by name.
struct FigureColumns {
    explicit FigureColumns(const inv::Row &anyRow);  // throws AppError when one is missing
    int packing, amc, boh, it, ssl, lt, sslMonths, ceiling, buffer, isFloor, isCeiling, manualFloor, manualCeiling;
};

// The packs to order of one row of forOrderFigures, as the chart shows
// them: at KRTA by the buffer rule, elsewhere ComputeForOrder in the
// scheme's mode (`ropScheme` 1 the floor, 2 the ceiling, 0 nothing), rounded
// up to whole packs of the row's packing. The reports of packs to order
// take theirs from here, so they agree with the chart.
double chartPacks(const inv::Row &row, Site site, long ropScheme);
double chartPacks(const inv::Row &row, const FigureColumns &at, Site site, long ropScheme);

// Writes the location's AveConsumption (per day at KRTA), StartDate and
// EndDate over the six full months before the current one, in one
// statement. Runs inside the caller's transaction.
void recomputeConsumption(inv::Db &db, const QString &locationId, Site site);
// The one statement of that recompute, with its values (for the benchmark,
// which runs it bare).
Statement recomputeStatement(inv::Db &db, const QString &locationId, Site site);

}  // namespace fororder
