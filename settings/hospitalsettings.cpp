#include "settings/hospitalsettings.h"

#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

namespace settings {

std::optional<HospitalSettings> readHospitalSettings(inv::Db &db)
{
    const inv::Row r = db.queryRow(QStringLiteral(
        "SELECT POMonthsToDeliver, MinimumOrAverage, SSL, isListCost, IsCanConvert FROM tbHospitalInfo LIMIT 1"));
    if (r.columnCount() == 0)
        return std::nullopt;
    HospitalSettings row;
    row.deliveryMonths = r.number(QStringLiteral("POMonthsToDeliver"));
    row.floorCeiling = r.flag(QStringLiteral("MinimumOrAverage"));
    row.ceilingBuffer = r.number(QStringLiteral("SSL"));
    row.listCost = r.flag(QStringLiteral("isListCost"));
    row.canConvert = r.flag(QStringLiteral("IsCanConvert"));
    return row;
}

double deliveryMonthsOf(const QString &typed)
{
    return inv::Val(inv::Format(inv::Val(typed.trimmed()), QStringLiteral("#########0.00")));
}

bool updateHospitalInfo(inv::Db &db, const HospitalSettings &row)
{
    // The table holds one row and has no key: the update is of every row.
    return db.exec(QStringLiteral("UPDATE tbHospitalInfo SET POMonthsToDeliver = ?, MinimumOrAverage = ?, SSL = ?, "
                                  "isListCost = ?, IsCanConvert = ?"),
                   {row.deliveryMonths, row.floorCeiling ? 1 : 0, row.ceilingBuffer, row.listCost ? 1 : 0,
                    row.canConvert ? 1 : 0})
           > 0;
}

namespace {
void tagHospitalSignatory(inv::Db &db, int signatoryType, const QString &employeeID)
{
    if (employeeID.isEmpty()) {
        db.exec(QStringLiteral("DELETE FROM tbInvSignatory WHERE SignatoryType = ?"), {signatoryType});
        return;
    }
    if (db.exec(QStringLiteral("UPDATE tbInvSignatory SET EmployeeID = ? WHERE SignatoryType = ?"),
                {employeeID, signatoryType}) == 0)
        db.exec(QStringLiteral("INSERT INTO tbInvSignatory (SignatoryType, EmployeeID) VALUES (?, ?)"),
                {signatoryType, employeeID});
}
}  // namespace

void tagSignatories(inv::Db &db, const DefaultOfficers &officers)
{
    tagHospitalSignatory(db, 1, officers.receivingID);
    tagHospitalSignatory(db, 2, officers.validatingID);
}

bool saveHospitalSettings(inv::Db &db, const HospitalSettings &row, const DefaultOfficers &officers)
{
    return inv::runInTransaction(db, [&] {
        if (!updateHospitalInfo(db, row))
            return false;  // no settings row: the officers stay as they are too
        tagSignatories(db, officers);
        return true;
    });
}

}  // namespace settings

// (delivery months, MinimumOrAverage, ceiling buffer, isListCost,
// IsCanConvert): updates those columns of the settings row.
INV_PROCEDURE(sp_Inv_UpdateHospitalInfo)
{
    settings::HospitalSettings row;
    row.deliveryMonths = args.number(0);
    row.floorCeiling = args.integer(1) != 0;
    row.ceilingBuffer = args.number(2);
    row.listCost = args.integer(3) != 0;
    row.canConvert = args.integer(4) != 0;
    settings::updateHospitalInfo(db, row);
    return {};
}

// (receiving officer's id, validating officer's id): tags both default
// officers; an empty id removes that officer's tag.
INV_PROCEDURE(sp_Inv_TagSignatories)
{
    settings::tagSignatories(db, {args.text(0), args.text(1)});
    return {};
}
