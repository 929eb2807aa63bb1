// Procedures of the location table: the location record's two loads and the
// type entries of the location editor's combo boxes.

#include "platform/procedures/procedures.h"

using namespace inv;

namespace {

const QString LocationColumns = QStringLiteral(
    "l.LocationID AS LocationID, l.Location AS Location, l.Status AS Status, l.IsWareHouse AS IsWareHouse, "
    "l.isDispensingArea AS isDispensingArea, l.RRPrefix AS RRPrefix, l.POPrefix AS POPrefix, "
    "l.AllowOrder AS AllowOrder, l.isXantebPrice AS IsXantebPrice, l.MarkUp AS MarkUp, "
    "l.ExcludePriceUpdate AS ExcludePriceUpdate, l.CeilingDays AS CeilingDays, l.FloorDays AS FloorDays, "
    "l.LTDay AS LTDay, l.WDPrefix AS WDPrefix");

// Bound, not written into the statement: the run of blanks between a name and its key.
const QString KeyGap(100, QLatin1Char(' '));

// The location's entry of a type table: its name, 100 blanks and its code,
// as the editor's combo lists it. A location without a type gives an empty
// entry, so the combo shows none; no row for an unknown location.
Rows typeEntry(Db &db, const QString &locationId, const QString &table, const QString &key, const QString &name)
{
    // Table and column names come from the callers below, never from input.
    return db.query(QStringLiteral("SELECT CASE WHEN COALESCE(l.%2, '') = '' THEN '' "
                                   "ELSE COALESCE(t.%3, '') || ? || l.%2 END AS %3 "
                                   "FROM tbInvLocation l LEFT JOIN %1 t ON t.%2 = l.%2 WHERE l.LocationID = ?")
                        .arg(table, key, name),
                    {KeyGap, locationId});
}

}  // namespace

// location id: the location's row.
INV_READ_PROCEDURE(sp_Inv_LoadLocation)
{
    return db.query(QStringLiteral("SELECT ") + LocationColumns + QStringLiteral(" FROM tbInvLocation l WHERE l.LocationID = ?"),
                    {args.text(0)});
}

// location id: the location's row with its division's code and name.
INV_READ_PROCEDURE(sp_Inv_LoadLocationWithDivision)
{
    return db.query(QStringLiteral("SELECT ") + LocationColumns
                        + QStringLiteral(", l.DivisionID AS DivisionID, d.DivisionName AS DivisionName "
                                         "FROM tbInvLocation l LEFT JOIN tbInvDivision d ON d.DivisionID = l.DivisionID "
                                         "WHERE l.LocationID = ?"),
                    {args.text(0)});
}

// location id: the location's type entry (LocationType).
INV_READ_PROCEDURE(Inventory_GetLocationType)
{
    return typeEntry(db, args.text(0), QStringLiteral("tbInvLocationType"), QStringLiteral("LocationTypeID"),
                     QStringLiteral("LocationType"));
}

// location id: the location's business-type entry (BusinessType).
INV_READ_PROCEDURE(Inventory_GetBusinessType)
{
    return typeEntry(db, args.text(0), QStringLiteral("tbInvBusinessType"), QStringLiteral("BusinessTypeID"),
                     QStringLiteral("BusinessType"));
}
