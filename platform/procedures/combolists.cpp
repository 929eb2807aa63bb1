// Procedures behind the shared drop-down lists. A keyed list's entries are
// the name, 100 blanks and the key, so the key stands in the last 10
// characters.

#include "platform/procedures/procedures.h"

using namespace inv;

namespace {
// Bound, not written into the statement: the run of blanks between a name and its key.
const QString KeyGap(100, QLatin1Char(' '));
}  // namespace

// user id: the user's own locations, by name.
INV_PROCEDURE(sp_Inv_UserLocation)
{
    return db.query(QStringLiteral(
        "SELECT l.Location AS Location, l.LocationID AS LocationID "
        "FROM tbInvUserLocation u JOIN tbInvLocation l ON l.LocationID = u.LocationID "
        "WHERE u.UserID = ? ORDER BY l.Location"),
        {args.text(0)});
}

// The purchase types that receiving offers, in the order of their ids.
INV_PROCEDURE(sp_Inv_PUTypeList_TransactionOnly)
{
    return db.query(QStringLiteral(
        "SELECT COALESCE(PU_Name, '') || ? || CAST(PU_ID AS varchar(10)) AS TransType "
        "FROM tbInvPurchaseType WHERE isTransaction = 1 ORDER BY PU_ID"),
        {KeyGap});
}

// The active pharmacy card types, by name.
INV_PROCEDURE(sp_Inv_LoadCardType)
{
    return db.query(QStringLiteral(
        "SELECT COALESCE(CardTypeName, '') || ? || CAST(CardTypeID AS varchar(10)) AS CardType "
        "FROM tbPharmaCardType WHERE COALESCE(Status, '') <> 'I' ORDER BY CardTypeName, CardTypeID"),
        {KeyGap});
}

// The active kit types, by name.
INV_PROCEDURE(sp_Inv_LoadKit)
{
    return db.query(QStringLiteral(
        "SELECT COALESCE(k.Kit, '') || ? || k.KitID AS Kit "
        "FROM tbInvKit k WHERE COALESCE(k.Active, '') <> 'I' ORDER BY k.Kit, k.KitID"),
        {KeyGap});
}
