#pragma once
// Where a user works: the locations given to him in "User Settings", his
// rows of tbInvUserLocation. An entry that writes a document or moves stock
// at a location takes only these (ValidateLocation with its access check,
// app/combos.h, refuses any other with "Unauthorized Access..."), and the
// saves and postings refuse another location themselves, whoever calls
// them, inside their own transaction:
//
//   inv::requireUserLocation(db, context.userId, receipt.locationId);
//
// Held to the user's locations: the requisition, the purchase order, the
// receiving report and its posting, the return to the supplier and its
// posting, the transfer's source (its save and its posting), the physical
// count, the credit-memo adjustment, the item-to-item conversion, the
// balance recompute and stock-card balance update screens, and the stock
// card's "Recompute Balance" (for the location its box shows).
// Kept wider on purpose, checking only the user's inventory access: a
// transfer's target (any known location: the user works at the source),
// and the screens that only read or set up (the reports, the stock card's
// listing, the requisition query, the for-order chart, the product tables
// per location, the selling-price update and the workstation's default
// location in the system settings). A conversion inside a posting
// (stock/conversion.h) is held by the posting of its document.

#include "platform/db/db.h"

#include <QString>

namespace inv {

inline const QString UnauthorizedAccess = QStringLiteral("Unauthorized Access...");
// The same refusal naming the location, where the program takes a location
// the user did not choose (a used document number's source).
inline QString unauthorizedAccessTo(const QString &locationName)
{
    return UnauthorizedAccess + QStringLiteral(" (%1)").arg(locationName.trimmed());
}

// Whether the user has the location (ids as stored, blanks around them aside).
bool worksAt(Db &db, const QString &userId, const QString &locationId);

// Throws AppError with UnauthorizedAccess when the user does not have the
// location; a caller's transaction then keeps nothing.
void requireUserLocation(Db &db, const QString &userId, const QString &locationId);

// The same question asked inside a statement that has the location, so that
// it costs no round trip of its own: true where the location `location` (an
// SQL value) is one of the user's, binding the user's id (worksAtUser):
//   db.queryRow("UPDATE ... RETURNING LocationID, " + worksAtSql("LocationID") + " AS WorksThere", {..., worksAtUser(user)});
QString worksAtSql(const QString &location);
QString worksAtUser(const QString &userId);
// The refusal requireUserLocation throws, for a caller that asked worksAtSql.
[[noreturn]] void refuseUserLocation();

}  // namespace inv
