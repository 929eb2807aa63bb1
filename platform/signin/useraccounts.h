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

#include <QIODevice>
#include <QTextStream>
#include <functional>

namespace inv {

// Column widths of Password.tbPasswordMain and tbInvEmployee.
constexpr int SignInIdWidth = 15;
constexpr int SignInNameWidth = 100;
constexpr int DepartmentWidth = 5;
constexpr int EmployeeNamePartWidth = 50;

// The departments whose users may sign in to this program (clsCurrentUser):
// inventory and administration.
inline const QString InventoryDepartment = QStringLiteral("4");
inline const QString AdministrationDepartment = QStringLiteral("00");
inline const QStringList SignInDepartments{InventoryDepartment, AdministrationDepartment};

// The codes of a supervisor (Right_Code1, Right_Code2); a user added from
// the terminal has none.
struct RightCodes {
    QString first, second;
};
inline const RightCodes SupervisorRightCodes{QStringLiteral("A"), QStringLiteral("S")};

// The password rule of every user the program makes: at least this many
// characters, kept exactly as typed.
constexpr int PasswordMinLength = 8;
// Why the rule refuses `password`, or empty.
QString passwordFault(const QString &password);

struct NewUser {
    QString id;  // kept upper case, as every code the program stores
    QString lastName, firstName, middleName;
    QString department;
    QString password;  // in clear here; stored as its hash

    // "LAST, FIRST MIDDLE": the employee name of the lists, and the name
    // the sign-in hands out.
    QString fullName() const;
};

class TerminalQuestions;
// The questions about the person that --add-user and the site set-up
// share: last, first and middle name.
void askName(TerminalQuestions &ask, NewUser &user);

// Asks for the user on `out`, each answer one line of `in`. An answer that
// cannot be used (blank, too long, an ID that is taken, a department that
// cannot sign in, a password the rule refuses, passwords that differ) ends
// the questions with AppError: nothing is written.
NewUser askNewUser(Db &db, QIODevice &in, QTextStream &out, bool hideTyping);

// Stores the user: his employee row unless the employee is listed already
// (that row is kept as it is), then his sign-in row. Throws AppError, with
// nothing written, when the ID is taken or a field cannot be used.
// Returns whether the employee row was written. Interrupted anywhere, it
// can be run again and finishes (see writeUser).
bool addUser(Db &db, const NewUser &user);

// Why `user` cannot be stored (a field missing, the name beyond the
// sign-in's width, a department that cannot sign in, a password the rule
// refuses), or empty.
QString newUserFault(const NewUser &user);

// Writes a new user so that a command killed after any of its writes can
// be run again and finishes. SQLite keeps the users in password.db and the
// rest in inventory.db, and a transaction over both is not atomic across
// the files; so the writes go in two transactions in a fixed order: first
// `inventoryWrites` (each of which must leave the same rows when run again)
// and the user's employee row unless the employee is listed, then the
// user's sign-in row alone, the last write, whose presence says the work is
// done. `refuse` runs at the start of each and throws when the work must
// not be done (the ID taken, a site set up already). On PostgreSQL both run
// in one transaction under a lock of the users' table, so two commands at
// once run one after the other. Returns whether the employee row was
// written.
bool writeUser(Db &db, const NewUser &user, const RightCodes &codes, const std::function<void()> &refuse,
               const std::function<void()> &inventoryWrites);

// Marks the user inactive (Password.tbPasswordMain.Status 'I'): the sign-in
// refuses him, his id stays on what he did. Throws AppError for an unknown
// ID. Returns false when he was inactive already.
bool deactivateUser(Db &db, const QString &id);

// The command-line options: open the database of `spec` (creating or
// upgrading its schema), do the work and say on `out` what was done. Return
// the exit code.
int runAddUser(const ConnectionSpec &spec, QIODevice &in, QTextStream &out, bool hideTyping);
int runDeactivateUser(const ConnectionSpec &spec, const QString &id, QTextStream &out);

}  // namespace inv
