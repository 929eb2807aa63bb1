#include "app/clsEmployee.h"

#include "app/modInventory.h"
#include "platform/procedures/procedures.h"

void clsEmployee::GetDefaultEmployee(inv::Db &db)
{
    const auto receiving = inv::callProcedure(db, QStringLiteral("sp_Inv_GetDefaultEmployee"), {1});
    if (!receiving.isEmpty()) {
        ReceivingOfficer = receiving.first().text(QStringLiteral("Employee Name"));
        ReceivingOfficerID = receiving.first().text(QStringLiteral("Employee ID"));
    }
    const auto validating = inv::callProcedure(db, QStringLiteral("sp_Inv_GetDefaultEmployee"), {2});
    if (!validating.isEmpty()) {
        ValidatingOfficer = validating.first().text(QStringLiteral("Employee Name"));
        ValidatingOfficerID = validating.first().text(QStringLiteral("Employee ID"));
    }
}

void clsEmployee::GetDefaultEmployee() { GetDefaultEmployee(modInventory::Conn()); }
