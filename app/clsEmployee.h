#pragma once
// Employees: the default receiving and validating officers of the hospital.

#include <QString>

namespace inv {
class Db;
}

class clsEmployee {
public:
    QString ReceivingOfficer;
    QString ReceivingOfficerID;
    QString ValidatingOfficer;
    QString ValidatingOfficerID;

    // Loads the two default officers; an officer that is not tagged keeps
    // the values it had.
    void GetDefaultEmployee(inv::Db &db);
    void GetDefaultEmployee();
};
