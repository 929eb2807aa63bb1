#pragma once
// Employees: one employee looked up by ID, and the default receiving and
// validating officers of the hospital. One shared instance serves the
// program (modInventory::SharedEmployee).

#include <QString>

namespace inv {
class Db;
}

class clsEmployee {
public:
    QString ValidatingOfficerID;
    QString ReceivingOfficerID;
    // The employee found by the last Search (CompleteName also by Search2).
    QString CompleteName;
    // The ID given to the last successful search; empty after a failed one.
    QString EmployeeID;
    QString MiddleName;
    QString FirstName;
    QString LastName;
    QString ValidatingOfficer;
    QString ReceivingOfficer;

    // An inventory staff member by ID: true and the name parts when found;
    // false with the name parts and EmployeeID emptied when not.
    bool Search(inv::Db &db, const QString &employeeID);
    bool Search(const QString &employeeID);
    // Any active employee by ID: only CompleteName and EmployeeID are set
    // (emptied when not found).
    bool Search2(inv::Db &db, const QString &employeeID);
    bool Search2(const QString &employeeID);

    // Loads the two default officers; an officer that is not tagged keeps
    // the values it had.
    void GetDefaultEmployee(inv::Db &db);
    void GetDefaultEmployee();
};
