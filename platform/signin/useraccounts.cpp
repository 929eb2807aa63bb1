/*
 * Adds and deactivates sign-in users. For a new user, runAddUser collects the answers with
 * askNewUser and passes them to addUser, which validates them with newUserFault and stores them
 * through writeUser. The site set-up uses writeUser too, with its own check and extra writes as
 * callbacks. The sign-in row goes in last, after the employee row, and that order must be kept:
 * its presence is what marks a user as finished. Deactivating changes only the status of that row.
 */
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
    // Both sides are upper-cased, so an ID stored in another case still counts as taken.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain WHERE UPPER(EmployeeId) = UPPER(?)"),
                     {id}).toInt() > 0;
}

QString takenText(const QString &id)
{
    return QStringLiteral("The user ID %1 is taken already. Nothing was written.").arg(id);
}

QString notSignInDepartmentText()
{
    return QStringLiteral("Only departments %1 (inventory) and %2 (administration) may sign in.")
        .arg(InventoryDepartment, AdministrationDepartment);
}

// The user's employee row, as the employee pickers list him, unless the
// employee is listed already. Returns whether it was written.
bool listAsEmployee(Db &db, const NewUser &user)
{
    // A listed employee is left untouched, which also lets an interrupted command run again
    // without a second row.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvEmployee WHERE UPPER(EmployeeID) = UPPER(?)"), {user.id})
            .toInt() > 0)
        return false;
    db.exec(QStringLiteral("INSERT INTO tbInvEmployee (EmployeeID, LastName, FirstName, MiddleName, "
                           "isInventoryStaff, Status) VALUES (?, ?, ?, ?, 1, 'A')"),
            {user.id, user.lastName.trimmed(), user.firstName.trimmed(), user.middleName.trimmed()});
    return true;
}

}  // namespace

// Blanks count, since nothing is trimmed: seven characters are refused, eight are taken.
QString passwordFault(const QString &password)
{
    return password.size() < PasswordMinLength
               ? QStringLiteral("A password of at least %1 characters, please.").arg(PasswordMinLength)
               : QString();
}

QString NewUser::fullName() const
{
    // The outer trim removes the blank left by an empty middle name: "CRUZ", "ANA" and "" give
    // "CRUZ, ANA".
    return (lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed() + QLatin1Char(' ') + middleName.trimmed())
        .trimmed();
}

void askName(TerminalQuestions &ask, NewUser &user)
{
    user.lastName = ask.text(QStringLiteral("Last name: "), EmployeeNamePartWidth);
    user.firstName = ask.text(QStringLiteral("First name: "), EmployeeNamePartWidth);
    user.middleName = ask.optionalText(QStringLiteral("Middle name (may be blank): "), EmployeeNamePartWidth);
}

// The questions run in Refuse mode, so the first answer that cannot be used throws and no loop
// asks again.
NewUser askNewUser(Db &db, QIODevice &in, QTextStream &out, bool hideTyping)
{
    TerminalQuestions ask(in, out, hideTyping, OnBadAnswer::Refuse, AddSource,
                          QStringLiteral("No user added: the answers ended before the last question. "
                                         "Nothing was written."));
    NewUser user;
    user.id = ask.text(QStringLiteral("User ID: "), SignInIdWidth).toUpper();
    if (userExists(db, user.id))  // said before the rest is typed; checked again as it is stored
        throw AppError(AppError::DatabaseErrorNumber, AddSource, takenText(user.id));
    askName(ask, user);
    user.department = ask.oneOf(QStringLiteral("Department (4 inventory, 00 administration): "), SignInDepartments,
                                DepartmentWidth, notSignInDepartmentText());
    user.password = ask.password();
    return user;
}

QString newUserFault(const NewUser &user)
{
    // The middle name may be missing. The password is tested untrimmed, because its blanks are
    // part of it.
    if (user.id.trimmed().isEmpty() || user.lastName.trimmed().isEmpty() || user.firstName.trimmed().isEmpty()
        || user.department.trimmed().isEmpty() || user.password.isEmpty())
        return QStringLiteral("The user ID, last and first name, department and password are needed.");
    // Parts that each fit can still be too long together: three of 50 characters make 50 + 2 + 50
    // + 1 + 50 = 153, over the 100 allowed.
    if (user.fullName().size() > SignInNameWidth)
        return QStringLiteral("The name \"%1\" is longer than %2 characters.").arg(user.fullName()).arg(SignInNameWidth);
    if (!SignInDepartments.contains(user.department.trimmed()))
        return notSignInDepartmentText();
    return passwordFault(user.password);
}

bool writeUser(Db &db, const NewUser &user, const RightCodes &codes, const std::function<void()> &refuse,
               const std::function<void()> &inventoryWrites)
{
    // The ID and department are normalised once on a copy, so the employee row and the sign-in row
    // get the same ID.
    NewUser stored = user;
    stored.id = user.id.trimmed().toUpper();
    stored.department = user.department.trimmed();
    const QString hash = hashSecret(stored.password);  // before the write lock is taken
    bool employeeAdded = false;
    // The same steps serve both engines; only the transaction around them differs, as chosen
    // below.
    const auto steps = [&] {
        runInTransaction(db, [&] {
            if (db.engine() == Engine::PostgreSQL)  // a second command waits here, then sees the first one's user
                db.exec(QStringLiteral("LOCK TABLE Password.tbPasswordMain IN EXCLUSIVE MODE"));
            refuse();
            inventoryWrites();
            employeeAdded = listAsEmployee(db, stored);
        });
        // On SQLite the first transaction has ended by now and another command may have written in
        // between, so `refuse` is asked again before the sign-in row goes in.
        runInTransaction(db, [&] {
            refuse();
            // An empty code is passed as a null value, not as an empty string.
            const auto code = [](const QString &c) { return c.isEmpty() ? QVariant() : QVariant(c); };
            db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                                   "(EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, EmployeeName, Status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, 'A')"),
                    {stored.id, hash, stored.department, code(codes.first), code(codes.second),
                     stored.fullName()});
        });
    };
    // The outer transaction keeps the table lock until the sign-in row is written. Without it the
    // lock would end with the first step and a second command could come between the two.
    if (db.engine() == Engine::PostgreSQL)
        runInTransaction(db, steps);
    else
        steps();
    return employeeAdded;
}

bool addUser(Db &db, const NewUser &user)
{
    if (const QString fault = newUserFault(user); !fault.isEmpty())
        throw AppError(AppError::DatabaseErrorNumber, AddSource, fault + QStringLiteral(" Nothing was written."));
    // Normalised as in writeUser, so the ID checked and named in the error is the one that gets
    // stored.
    const QString id = user.id.trimmed().toUpper();
    // The empty codes make him no supervisor, and the empty callback adds no writes beyond his
    // employee and sign-in rows.
    return writeUser(db, user, {}, [&] {
        if (userExists(db, id))
            throw AppError(AppError::DatabaseErrorNumber, AddSource, takenText(id));
    }, [] {});
}

bool deactivateUser(Db &db, const QString &id)
{
    return runInTransaction(db, [&] {
        const Row user = db.queryRow(QStringLiteral("SELECT EmployeeId, Status FROM Password.tbPasswordMain "
                                                    "WHERE UPPER(EmployeeId) = UPPER(?)"),
                                     {id.trimmed()});
        // A row without columns means that no user matched. A blank ID is refused in the same way,
        // whatever the query found.
        if (user.columnCount() == 0 || id.trimmed().isEmpty())
            throw AppError(AppError::DatabaseErrorNumber, DeactivateSource,
                           QStringLiteral("There is no user %1. Nothing was changed.").arg(id.trimmed().toUpper()));
        // Reported apart from a change, so that the command can tell the two cases in its answer.
        if (user.text(QStringLiteral("Status")) == QLatin1String("I"))
            return false;
        // Uses the ID as the row spells it, because this comparison is exact while the search
        // above ignored case.
        db.exec(QStringLiteral("UPDATE Password.tbPasswordMain SET Status = 'I' WHERE EmployeeId = ?"),
                {user.text(QStringLiteral("EmployeeId"))});
        return true;
    });
}

int runAddUser(const ConnectionSpec &spec, QIODevice &in, QTextStream &out, bool hideTyping)
{
    return answerCommand(out, [&] {
        Db db = Db::open(spec);
        // Must come before the questions, since askNewUser already looks up the ID in the users'
        // table.
        upgradeSchema(db);
        out << "Adding a user on " << spec.toString() << ".\n";
        const NewUser user = askNewUser(db, in, out, hideTyping);
        const bool employeeAdded = addUser(db, user);
        // One arg() call fills all four places in a single pass, so a "%1" typed in a name is not
        // taken for a place.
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
        // For the messages only; deactivateUser trims the ID and ignores its case by itself.
        const QString shown = id.trimmed().toUpper();
        if (deactivateUser(db, id))
            out << QStringLiteral("User %1 is deactivated: the sign-in refuses him from now on.\n").arg(shown);
        else
            out << QStringLiteral("User %1 was deactivated already; nothing was changed.\n").arg(shown);
    });
}

}  // namespace inv
