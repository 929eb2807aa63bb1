/*
 * Looks employees up through stored procedures and keeps the answer in the object's own fields.
 * Both searches write CompleteName and EmployeeID, so a later call replaces what an earlier one
 * found, while GetDefaultEmployee writes the officer fields alone. The overloads without a
 * database argument pass Conn() to their twins.
 */
#include "app/clsEmployee.h"

#include "app/modInventory.h"
#include "platform/procedures/procedures.h"

bool clsEmployee::Search(inv::Db &db, const QString &employeeID)
{
    const auto rows = inv::callProcedure(db, QStringLiteral("sp_Inv_SearchEmployee"), {employeeID});
    if (rows.isEmpty()) {
        LastName.clear();
        FirstName.clear();
        MiddleName.clear();
        CompleteName.clear();
        EmployeeID.clear();
        return false;
    }
    const inv::Row &found = rows.first();
    LastName = found.text(QStringLiteral("LastName"));
    FirstName = found.text(QStringLiteral("FirstName"));
    MiddleName = found.text(QStringLiteral("MiddleName"));
    CompleteName = found.text(QStringLiteral("Employee Name"));
    // This is the ID as the caller gave it, not one read back from the row.
    EmployeeID = employeeID;
    return true;
}

bool clsEmployee::Search(const QString &employeeID) { return Search(modInventory::Conn(), employeeID); }

bool clsEmployee::Search2(inv::Db &db, const QString &employeeID)
{
    const auto rows = inv::callProcedure(db, QStringLiteral("sp_Inv_SearchEmployee_All"), {employeeID});
    if (rows.isEmpty()) {
        // The separate name parts are left alone here, so after a Search2 they may still belong to
        // the employee of an earlier Search.
        CompleteName.clear();
        EmployeeID.clear();
        return false;
    }
    CompleteName = rows.first().text(QStringLiteral("Employee Name"));
    EmployeeID = employeeID;
    return true;
}

bool clsEmployee::Search2(const QString &employeeID) { return Search2(modInventory::Conn(), employeeID); }

void clsEmployee::GetDefaultEmployee(inv::Db &db)
{
    // The argument picks the officer: 1 asks for the receiving one, 2 below for the validating
    // one.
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
