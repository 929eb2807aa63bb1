#pragma once
// The statements of the receiving save and posting on order lines, costs,
// the report's number and the conversions after a posted receipt, as the
// functions C++ calls. Each runs inside the caller's transaction. The
// procedure registry keeps their old names (rrprocedures.cpp) only as
// adapters for callers that still go by name:
//
//   receiving::markReportLines(db, record, receiving::ReportLines::Receive);
//   receiving::applyReceiptCosts(db, record, location);
//   receiving::takeReportNumber(db, record, location);

#include "platform/db/db.h"

#include <QVector>

namespace receiving {

// The pairs k(po, ItemID) of a report's orders (its header's and its
// lines' own) and its items, binding the report's record three times. The
// order lines the report names are reached through them by the lines'
// (order, item) index, whatever the server guesses of their number: read by
// item instead, as PostgreSQL chose for a report it guessed at two lines,
// every order line of each item is walked, more as back orders pile up.
extern const QString ReportOrderItems;

// One order line behind a report: Hold takes an open line into the saved
// report, Release gives a held one back (owed packs: back order, else
// unserved) unless another pending report names it.
enum class LineMark { Hold, Release };
// The order line of `item` (of `sequence` when above 0) on the report's orders.
void markOrderLine(inv::Db &db, qint64 record, LineMark mark, const QString &item, qint64 sequence = 0);

// Every order line the report holds: Release gives them back (as above); Receive
// marks each received, or back-ordered with what the posted receipts still
// owe, then gives each of the report's orders the status its lines make.
enum class ReportLines { Release, Receive };
void markReportLines(inv::Db &db, qint64 record, ReportLines what);

// A posted receipt's costs: its costs and packing into the item master with
// the moving average (the balance before the receipt), then its items take
// that average at every location that keeps them, and are marked for a new
// price at the receiving location.
void applyReceiptCosts(inv::Db &db, qint64 record, const QString &locationId);
void updateMasterCosts(inv::Db &db, qint64 record, const QString &locationId);
void updateLocationCosts(inv::Db &db, qint64 record);

// The posted report's number: the location's prefix and the next number of
// the hospital-wide counter.
void takeReportNumber(inv::Db &db, qint64 record, const QString &locationId);

// The pending conversion of a received item into its transfer code (none
// for a correction), and the pending breakdown of a received kit (a second
// line of the kit adds its packs).
void recordTransferConversion(inv::Db &db, qint64 record, const QString &itemId, const QString &locationId, double packs,
                              double listCost, double unitCost, const QString &userId);
void recordKitBreakdown(inv::Db &db, qint64 record, const QString &itemId, const QString &locationId, double packs,
                        double listCost, const QString &userId, const QString &documentNo);

// One pending conversion of a posted receipt, in pieces.
struct TransferConversion {
    QString sourceItem, receivingItem, locationId, documentNo, userId;
    double pieces = 0;
    double sourceAverageCost = 0;  // the source item's cost at the location
    double unitCost = 0;           // the cost of one piece received
};
QVector<TransferConversion> pendingConversions(inv::Db &db, qint64 record);
// The pieces out of the source item ("WD") and into the receiving item
// ("RT") at the same location, which takes the unit cost as its list cost.
void convertIntoTransferCode(inv::Db &db, const TransferConversion &c);

// The report's kits marked posted broken into their members, and each
// member's list cost from the kit's.
void breakKitsIntoItems(inv::Db &db, qint64 record);
void spreadKitCosts(inv::Db &db, qint64 record);

}  // namespace receiving
