// Procedures of the application frame: the user log and the default officers.

#include "platform/procedures/procedures.h"

using namespace inv;

// user id, application name, text: one user-log row stamped with the server's time.
INV_PROCEDURE(sp_Inv_SaveUserLog)
{
    db.exec(QStringLiteral("INSERT INTO tbInvUserLog (UserID, AppName, LogText, LogDate) "
                           "VALUES (?, ?, ?, {now})"),
            {args.text(0), args.text(1), args.text(2)});
    return {};
}

// kind 1 receiving officer, 2 validating officer: the tagged employee, or no row.
INV_PROCEDURE(sp_Inv_GetDefaultEmployee)
{
    return db.query(QStringLiteral(
        "SELECT COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') || ' ' "
        "       || COALESCE(e.MiddleName, '') AS \"Employee Name\", "
        "       e.EmployeeID AS \"Employee ID\" "
        "FROM tbInvSignatory s JOIN tbInvEmployee e ON e.EmployeeID = s.EmployeeID "
        "WHERE s.SignatoryType = ?"),
        {args.integer(0)});
}
