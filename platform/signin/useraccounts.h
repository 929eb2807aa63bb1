#pragma once
// The users of the sign-in component, kept from the command line:
//
//   inventory --db ... --add-user               asks for the user, stores him
//   inventory --db ... --deactivate-user ID     the sign-in refuses him from then on
//
// A user is a row of Password.tbPasswordMain (his password as an Argon2id
// hash) and, for the employee pickers, a row of tbInvEmployee. He gets no
// rights and no locations: the administrator gives them in "User Settings".

#include "platform/db/db.h"

#include <QTextStream>

namespace inv {

// Column widths of Password.tbPasswordMain and tbInvEmployee.
constexpr int SignInIdWidth = 15;
constexpr int SignInNameWidth = 100;
constexpr int DepartmentWidth = 5;
constexpr int EmployeeNamePartWidth = 50;

// The department of administrators, and the codes of a supervisor.
inline const QString AdministrationDepartment = QStringLiteral("00");
struct RightCodes {
    QString first, second;
};
inline const RightCodes SupervisorRightCodes{QStringLiteral("A"), QStringLiteral("S")};

struct SignInRow {
    QString id;  // kept upper case, as every code the program stores
    QString name;
    QString department;
    QString password;  // in clear here; stored as its hash
    RightCodes rightCodes;
};

// Writes the user's row of Password.tbPasswordMain, the password hashed: the
// one place a user is made (the site set-up's administrator and --add-user).
void insertSignInRow(Db &db, const SignInRow &user);

struct NewUser {
    QString id;
    QString lastName, firstName, middleName;
    QString department;
    QString password;

    // "LAST, FIRST MIDDLE": the employee name of the lists, and the name
    // the sign-in hands out.
    QString fullName() const;
};

// Asks for the user on `out`, each answer one line of `in`. An answer that
// cannot be used (blank, too long, an ID that is taken, passwords that
// differ) ends the questions with AppError: nothing is written.
NewUser askNewUser(Db &db, QTextStream &in, QTextStream &out, bool hideTyping);

// Stores the user in one transaction: his sign-in row, and his employee row
// unless the employee is listed already (that row is kept as it is). Throws
// AppError, with nothing written, when the ID is taken or a field is empty.
// Returns whether the employee row was written.
bool addUser(Db &db, const NewUser &user);

// Marks the user inactive (Password.tbPasswordMain.Status 'I'): the sign-in
// refuses him, his id stays on what he did. Throws AppError for an unknown
// ID. Returns false when he was inactive already.
bool deactivateUser(Db &db, const QString &id);

// The command-line options: open the database of `spec` (creating or
// upgrading its schema), do the work and say on `out` what was done. Return
// the exit code.
int runAddUser(const ConnectionSpec &spec, QTextStream &in, QTextStream &out, bool hideTyping);
int runDeactivateUser(const ConnectionSpec &spec, const QString &id, QTextStream &out);

}  // namespace inv
