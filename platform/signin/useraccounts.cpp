#include "platform/signin/useraccounts.h"

#include "platform/commandanswer.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/terminalquestions.h"

namespace inv {

namespace {

const QString AddSource = QStringLiteral("Add user");
const QString DeactivateSource = QStringLiteral("Deactivate user");

bool userExists(Db &db, const QString &id)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain WHERE UPPER(EmployeeId) = UPPER(?)"),
                     {id}).toInt() > 0;
}

QString takenText(const QString &id)
{
    return QStringLiteral("The user ID %1 is taken already. Nothing was written.").arg(id);
}

}  // namespace

void insertSignInRow(Db &db, const SignInRow &user)
{
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                           "(EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, EmployeeName, Status) "
                           "VALUES (?, ?, ?, ?, ?, ?, 'A')"),
            {user.id.toUpper(), hashSecret(user.password), user.department,
             user.rightCodes.first.isEmpty() ? QVariant() : QVariant(user.rightCodes.first),
             user.rightCodes.second.isEmpty() ? QVariant() : QVariant(user.rightCodes.second), user.name});
}

QString NewUser::fullName() const
{
    return (lastName + QStringLiteral(", ") + firstName + QLatin1Char(' ') + middleName).trimmed();
}

NewUser askNewUser(Db &db, QTextStream &in, QTextStream &out, bool hideTyping)
{
    TerminalQuestions ask(in, out, hideTyping, OnBadAnswer::Refuse, AddSource,
                          QStringLiteral("No user added: the answers ended before the last question. "
                                         "Nothing was written."));
    NewUser user;
    user.id = ask.text(QStringLiteral("User ID: "), SignInIdWidth).toUpper();
    if (userExists(db, user.id))  // said before the rest is typed; checked again as it is stored
        throw AppError(AppError::DatabaseErrorNumber, AddSource, takenText(user.id));
    user.lastName = ask.text(QStringLiteral("Last name: "), EmployeeNamePartWidth);
    user.firstName = ask.text(QStringLiteral("First name: "), EmployeeNamePartWidth);
    user.middleName = ask.optionalText(QStringLiteral("Middle name (may be blank): "), EmployeeNamePartWidth);
    user.department = ask.text(QStringLiteral("Department (4 inventory, 00 administration): "), DepartmentWidth);
    user.password = ask.password();
    return user;
}

bool addUser(Db &db, const NewUser &user)
{
    const QString id = user.id.trimmed().toUpper();
    if (id.isEmpty() || user.lastName.trimmed().isEmpty() || user.firstName.trimmed().isEmpty()
        || user.department.trimmed().isEmpty() || user.password.isEmpty())
        throw AppError(AppError::DatabaseErrorNumber, AddSource,
                       QStringLiteral("The user ID, last and first name, department and password are needed. "
                                      "Nothing was written."));
    if (user.fullName().size() > SignInNameWidth)
        throw AppError(AppError::DatabaseErrorNumber, AddSource,
                       QStringLiteral("The name \"%1\" is longer than %2 characters. Nothing was written.")
                           .arg(user.fullName()).arg(SignInNameWidth));
    return runInTransaction(db, [&] {
        if (db.engine() == Engine::PostgreSQL)  // two adds of one ID: the second waits, then sees the first
            db.exec(QStringLiteral("LOCK TABLE Password.tbPasswordMain IN EXCLUSIVE MODE"));
        if (userExists(db, id))
            throw AppError(AppError::DatabaseErrorNumber, AddSource, takenText(id));
        insertSignInRow(db, {id, user.fullName(), user.department.trimmed(), user.password, {}});
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE UPPER(EmployeeID) = ?"), {id}).toInt() > 0)
            return false;
        db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName, "
                               "isInventoryStaff, Status) VALUES (?, ?, ?, ?, 1, 'A')"),
                {id, user.lastName.trimmed(), user.firstName.trimmed(), user.middleName.trimmed()});
        return true;
    });
}

bool deactivateUser(Db &db, const QString &id)
{
    return runInTransaction(db, [&] {
        const Row user = db.queryRow(QStringLiteral("SELECT EmployeeId, Status FROM Password.tbPasswordMain "
                                                    "WHERE UPPER(EmployeeId) = UPPER(?)"),
                                     {id.trimmed()});
        if (user.columnCount() == 0 || id.trimmed().isEmpty())
            throw AppError(AppError::DatabaseErrorNumber, DeactivateSource,
                           QStringLiteral("There is no user %1. Nothing was changed.").arg(id.trimmed().toUpper()));
        if (user.text(QStringLiteral("Status")) == QLatin1String("I"))
            return false;
        db.exec(QStringLiteral("UPDATE Password.tbPasswordMain SET Status = 'I' WHERE EmployeeId = ?"),
                {user.text(QStringLiteral("EmployeeId"))});
        return true;
    });
}

int runAddUser(const ConnectionSpec &spec, QTextStream &in, QTextStream &out, bool hideTyping)
{
    return answerCommand(out, [&] {
        Db db = Db::open(spec);
        upgradeSchema(db);
        out << "Adding a user on " << spec.toString() << ".\n";
        const NewUser user = askNewUser(db, in, out, hideTyping);
        const bool employeeAdded = addUser(db, user);
        out << QStringLiteral("User %1 (%2) added in department %3%4. Give him his rights and locations in "
                              "\"User Settings\".\n")
                   .arg(user.id, user.fullName(), user.department,
                        employeeAdded ? QStringLiteral(", and listed as an employee")
                                      : QStringLiteral("; his employee row was there already and is kept"));
    });
}

int runDeactivateUser(const ConnectionSpec &spec, const QString &id, QTextStream &out)
{
    return answerCommand(out, [&] {
        Db db = Db::open(spec);
        upgradeSchema(db);
        const QString shown = id.trimmed().toUpper();
        if (deactivateUser(db, id))
            out << QStringLiteral("User %1 is deactivated: the sign-in refuses him from now on.\n").arg(shown);
        else
            out << QStringLiteral("User %1 was deactivated already; nothing was changed.\n").arg(shown);
    });
}

}  // namespace inv
