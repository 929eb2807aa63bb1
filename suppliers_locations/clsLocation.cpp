/*
 * Reads a location through a stored procedure and writes it back with SQL whose column list is put
 * together at run time. The site profile decides which procedure runs and whether the day figures
 * take part, in the load and the save alike. Update runs writeRow in a transaction; writeRow looks
 * for the row of Code, then updates it or inserts a new one, and hands back the id that Update
 * keeps in Code. How a failed save is reported depends on whether the caller already had a
 * transaction open.
 */
#include "suppliers_locations/clsLocation.h"

#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/db/transaction.h"
#include "platform/procedures/procedures.h"

using inv::AppError;
using inv::Db;
using inv::Row;

namespace {
// An inverted flag: Null is 1 (not a warehouse, not a dispensing area).
qint16 invertedFlag(const Row &r, const QString &column)
{
    // Reading a Null as 0 would turn the location into a warehouse or a dispensing area.
    return r.isNull(column) ? qint16(1) : qint16(r.integer(column));
}
}  // namespace

bool clsLocation::LoadLocation(const QString &LocationID)
{
    try {
        // One flag picks the procedure and later guards the two division columns, so they are read
        // only after the procedure that is meant to return them.
        const bool divisions = site().locationsHaveDivisions;
        const inv::Rows rows = inv::callProcedure(
            db(), divisions ? QStringLiteral("sp_Inv_LoadLocationWithDivision") : QStringLiteral("sp_Inv_LoadLocation"),
            {LocationID});
        if (rows.isEmpty()) {
            Code.clear();
            Description.clear();
            Status = QStringLiteral("A");
            IsWareHouse = 1;
            isDispensingArea = 1;
            return false;
        }
        const Row &r = rows.first();
        Code = r.text(QStringLiteral("LocationID"));
        Description = r.text(QStringLiteral("Location"));
        Status = r.isNull(QStringLiteral("Status")) ? QStringLiteral("A") : r.text(QStringLiteral("Status"));
        IsWareHouse = invertedFlag(r, QStringLiteral("IsWareHouse"));
        isDispensingArea = invertedFlag(r, QStringLiteral("isDispensingArea"));
        RRPrefix = r.text(QStringLiteral("RRPrefix"));
        POPrefix = r.text(QStringLiteral("POPrefix"));
        AllowedForPO = r.flag(QStringLiteral("AllowOrder"));
        IsXantebPrice = r.flag(QStringLiteral("IsXantebPrice"));
        MarkUp = r.number(QStringLiteral("MarkUp"));
        ExcludePriceUpdate = r.flag(QStringLiteral("ExcludePriceUpdate"));
        if (site().keepsDeliveryDays) {
            CeilingDays = r.number(QStringLiteral("CeilingDays"));
            FloorDays = r.number(QStringLiteral("FloorDays"));
            LTDays = r.number(QStringLiteral("LTDay"));
        }
        if (divisions) {
            DivID = r.text(QStringLiteral("DivisionID"));
            DivName = r.text(QStringLiteral("DivisionName"));
        }
        WDPrefix = r.text(QStringLiteral("WDPrefix"));
        return true;
    } catch (const AppError &) {
        raise(QStringLiteral("LoadLocation Method"));
    }
}

bool clsLocation::Update()
{
    Db *connection = ActiveConnection;
    // Noted before runInTransaction starts, because the handler below must know whether the
    // transaction belongs to the caller.
    const bool joined = connection && connection->inTransaction();
    try {
        // Code changes only once runInTransaction has returned: after a failed save a "New" is
        // still "New", and the same record can be saved again.
        Code = inv::runInTransaction(db(), [&] { return writeRow(*connection); });
        return true;
    } catch (const AppError &e) {
        if (joined)
            throw;
        refuseSave(e);
    }
}

// Writes the row, its values bound; returns the id of the row written.
QString clsLocation::writeRow(Db &db) const
{
    const bool days = site().keepsDeliveryDays;
    // Location must stay the first entry, since the insert below replaces the value of
    // columns.first() with the trimmed name.
    QList<QPair<QString, QVariant>> columns{
        {QStringLiteral("Location"), Description},
        {QStringLiteral("Status"), Status},
        {QStringLiteral("IsWareHouse"), int(IsWareHouse)},
        {QStringLiteral("isDispensingArea"), int(isDispensingArea)},
        {QStringLiteral("AllowOrder"), AllowedForPO ? 1 : 0},
        {QStringLiteral("RRPrefix"), RRPrefix},
        {QStringLiteral("POPrefix"), POPrefix},
        {QStringLiteral("isXantebPrice"), IsXantebPrice ? 1 : 0},
        {QStringLiteral("MarkUp"), inv::roundToScale(MarkUp, inv::PctScale)},
        {QStringLiteral("ExcludePriceUpdate"), ExcludePriceUpdate ? 1 : 0},
    };
    // At other sites these columns stay out of both statements, so an update leaves their stored
    // values alone.
    if (days)
        columns << qMakePair(QStringLiteral("CeilingDays"), QVariant(CeilingDays))
                << qMakePair(QStringLiteral("FloorDays"), QVariant(FloorDays))
                << qMakePair(QStringLiteral("LTDay"), QVariant(LTDays));
    columns << qMakePair(QStringLiteral("WDPrefix"), QVariant(WDPrefix));

    // A blank code skips the query. Any other text, "New" included, is looked up as it stands and
    // leads to the insert when no row has it.
    const Row stored = Code.trimmed().isEmpty()
                           ? Row()
                           : db.queryRow(QStringLiteral("SELECT LocationID FROM tbInvLocation WHERE LocationID = ?"), {Code});
    if (stored.columnCount()) {
        if (!DivID.isEmpty())
            columns << qMakePair(QStringLiteral("DivisionID"), QVariant(DivID));
        QStringList sets;
        inv::Args args;
        // Names and values are added in the same pass, so each placeholder meets its own value;
        // the key for the WHERE comes last.
        for (const auto &[column, value] : columns) {
            sets << column + QStringLiteral(" = ?");
            args << value;
        }
        db.exec(QStringLiteral("UPDATE tbInvLocation SET %1 WHERE LocationID = ?").arg(sets.join(QStringLiteral(", "))),
                args << Code);
        return Code;
    }
    // A new location, its name trimmed, under the next id taken inside this transaction.
    columns.first().second = Description.trimmed();
    columns << qMakePair(QStringLiteral("DivisionID"), QVariant(DivID.isEmpty() ? QStringLiteral("0") : DivID));
    const QString id = inv::nextCode(db, inv::codes::Location);
    QStringList names{QStringLiteral("LocationID")};
    inv::Args args{id};
    for (const auto &[column, value] : columns) {
        names << column;
        args << value;
    }
    // The first placeholder is for the id and one more follows for each column: without the day
    // figures there are 12 columns and 13 placeholders, with them 15 and 16.
    db.exec(QStringLiteral("INSERT INTO tbInvLocation (%1) VALUES (?%2)")
                .arg(names.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
            args);
    return id;
}
