#include "platform/signin/clsCurrentUser.h"

#include "platform/db/connectionconfig.h"
#include "platform/db/schema.h"
#include "platform/db/workrows.h"
#include "platform/msgbox.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/useraccounts.h"
#include "platform/signin/signindialog.h"

namespace inv {

clsCurrentUser::clsCurrentUser(QObject *parent) : QObject(parent) {}
clsCurrentUser::~clsCurrentUser() = default;

QString clsCurrentUser::signInFailedText()
{
    return QStringLiteral("Invalid user ID or password.");
}

void clsCurrentUser::ShowMain(const std::function<void()> &whileWaiting)
{
    SignInDialog dialog(this);
    connect(&dialog, &SignInDialog::firstPainted, this, [this, whileWaiting] {
        prepareConnection();
        if (whileWaiting)
            whileWaiting();
    });
    dialog.exec();
    prepared.reset();  // a check that never came leaves nothing open
}

void clsCurrentUser::prepareConnection()
{
    // A schema to upgrade waits for Return, under the wait cursor, and a
    // database that cannot be opened is reported by the check, which opens
    // it again.
    try {
        auto db = std::make_unique<Db>(Db::open(configuredConnection()));
        if (schemaVersion(*db) != latestSchemaVersion())
            return;
        upgradeSchema(*db);  // only reads, at the current schema
        prepared = std::move(db);
    } catch (const AppError &) {
    }
}

bool clsCurrentUser::SignIn(const QString &userId, const QString &password)
{
    SignOut();
    lastError.clear();
    try {
        std::unique_ptr<Db> db = std::move(prepared);
        if (!db) {
            db = std::make_unique<Db>(Db::open(configuredConnection()));
            upgradeSchema(*db);
        }
        const Row user = db->queryRow(
            QStringLiteral("SELECT EmployeeId, Password, DepartmentID, EmployeeName, Status "
                           "FROM Password.tbPasswordMain WHERE UPPER(EmployeeId) = UPPER(?)"),
            {userId.trimmed()});
        // An unknown user costs the same hash check as a wrong password, so
        // the answer's timing does not tell which of the two was wrong.
        const bool known = user.columnCount() > 0;
        const bool passwordOk = verifySecret(known ? user.text(QStringLiteral("Password")) : unknownUserHash(), password);
        if (!known || !passwordOk || userId.trimmed().isEmpty()) {
            lastError = signInFailedText();
            return false;
        }
        const QString dept = user.text(QStringLiteral("DepartmentID")).trimmed();
        const bool deactivated = user.text(QStringLiteral("Status")) == QLatin1String("I");
        if (deactivated || (!PasswordDeptCode.isEmpty() && dept != PasswordDeptCode && dept != AdministrationDepartment)) {
            lastError = QStringLiteral("This user is not allowed to use the Inventory System.");
            return false;
        }
        EmployeeCode = user.text(QStringLiteral("EmployeeId"));
        Employeename = user.text(QStringLiteral("EmployeeName"));
        DepartmentID = dept;
        connection = std::move(db);
        clearAbandonedReportRows();
        return true;
    } catch (const AppError &e) {
        lastError = e.description();
        return false;
    }
}

void clsCurrentUser::clearAbandonedReportRows()
{
    // Housekeeping that no sign-in should wait on or fail over: rows left
    // now go at a later sign-in.
    try {
        clearAbandonedWorkRows(*connection);
    } catch (const AppError &) {
    }
}

void clsCurrentUser::SignOut()
{
    connection.reset();
    EmployeeCode.clear();
    Employeename.clear();
    DepartmentID.clear();
}

Db &clsCurrentUser::sqlconnection()
{
    if (!connection)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("clsCurrentUser"),
                       QStringLiteral("Operation is not allowed when the object is closed."));
    return *connection;
}

QString clsCurrentUser::ServerName() const
{
    return connection ? connection->serverName() : configuredConnection().serverName();
}

}  // namespace inv
