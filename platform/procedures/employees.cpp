// Procedures over the employees: the default officers, one employee by ID,
// and the picker's lists. Inactive employees ('I') are left out everywhere;
// the short searches keep to the inventory staff. IDs and names compare
// without regard to letter case, and a typed text is only ever a bound value.

#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"

using namespace inv;

namespace {

// "Employee Name": last name, first name and middle name.
const QString NameExpression = QStringLiteral(
    "COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') || ' ' || COALESCE(e.MiddleName, '')");
const QString Active = QStringLiteral("COALESCE(e.Status, 'A') <> 'I'");

Rows searchEmployee(Db &db, const QString &id, bool staffOnly)
{
    return db.query(QStringLiteral("SELECT e.LastName AS \"LastName\", e.FirstName AS \"FirstName\", "
                                   "e.MiddleName AS \"MiddleName\", %1 AS \"Employee Name\", "
                                   "e.EmployeeID AS \"Employee ID\" "
                                   "FROM tbInvEmployee e WHERE UPPER(e.EmployeeID) = UPPER(?) AND %2%3")
                        .arg(NameExpression, Active,
                             staffOnly ? QStringLiteral(" AND e.isInventoryStaff = 1") : QString()),
                    {id});
}

// Employees whose ID or last name starts with the text.
Rows listEmployees(Db &db, const QString &text, bool staffOnly)
{
    const QString prefix = LikePrefix(text);
    return db.query(QStringLiteral("SELECT e.EmployeeID AS \"Code\", %1 AS \"Employeename\" "
                                   "FROM tbInvEmployee e WHERE %2%3 "
                                   "AND (e.EmployeeID {ilike} ?%4 OR e.LastName {ilike} ?%4) "
                                   "ORDER BY e.LastName, e.FirstName, e.MiddleName, e.EmployeeID")
                        .arg(NameExpression, Active,
                             staffOnly ? QStringLiteral(" AND e.isInventoryStaff = 1") : QString(), LikeEscape),
                    {prefix, prefix});
}

}  // namespace

// kind 1 receiving officer, 2 validating officer: the tagged employee, or no row.
INV_PROCEDURE(sp_Inv_GetDefaultEmployee)
{
    return db.query(QStringLiteral("SELECT %1 AS \"Employee Name\", e.EmployeeID AS \"Employee ID\" "
                                   "FROM tbInvSignatory s JOIN tbInvEmployee e ON e.EmployeeID = s.EmployeeID "
                                   "WHERE s.SignatoryType = ?")
                        .arg(NameExpression),
                    {args.integer(0)});
}

// id: the inventory staff member with that ID, or no row.
INV_PROCEDURE(sp_Inv_SearchEmployee) { return searchEmployee(db, args.text(0), true); }

// id: the employee with that ID, or no row.
INV_PROCEDURE(sp_Inv_SearchEmployee_All) { return searchEmployee(db, args.text(0), false); }

// text: the inventory staff whose ID or last name starts with it.
INV_PROCEDURE(sp_Inv_ListEmployees) { return listEmployees(db, args.text(0), true); }

// text: every employee whose ID or last name starts with it.
INV_PROCEDURE(sp_Inv_ListALLEmployees) { return listEmployees(db, args.text(0), false); }
