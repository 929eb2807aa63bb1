#pragma once
// The sign-in component: asks for a user id and password, checks them
// against Password.tbPasswordMain and hands the program the open connection
// and the signed-in user.

#include "platform/db/db.h"

#include <QObject>
#include <functional>
#include <memory>

namespace inv {

class clsCurrentUser : public QObject {
    Q_OBJECT
public:
    explicit clsCurrentUser(QObject *parent = nullptr);
    ~clsCurrentUser() override;

    // This application's department in the password system; users of this
    // department and administrators ("00") may sign in.
    QString PasswordDeptCode;

    // Shows the sign-in window and returns when the user signed in or gave up.
    // Once the window is painted, while it waits for the user, the database
    // is opened for the check and then `whileWaiting` runs: work that need
    // not delay the window nor wait for Return (the program builds its main
    // window there).
    void ShowMain(const std::function<void()> &whileWaiting = {});
    // The check behind the window: opens the configured database (creating or
    // upgrading its schema), verifies the user, and keeps the connection only
    // on success. Returns Connected().
    bool SignIn(const QString &userId, const QString &password);
    void SignOut();

    bool Connected() const { return connection != nullptr; }
    QString LastError() const { return lastError; }
    Db &sqlconnection();

    QString EmployeeCode;
    QString Employeename;
    QString DepartmentID;
    QString ServerName() const;
    // Reports run on the open connection; no server password is handed out.
    QString ServerPassword() const { return {}; }

    static QString signInFailedText();

private:
    // Opens the configured database ahead of the check, when it is at this
    // program's schema already; the first check takes it.
    void prepareConnection();
    // Clears the report work rows of sessions idle for a day (workrows.h).
    void clearAbandonedReportRows();

    std::unique_ptr<Db> connection;
    std::unique_ptr<Db> prepared;
    QString lastError;
};

}  // namespace inv
