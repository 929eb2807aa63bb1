#pragma once
// The sign-in window of the sign-in component.

#include <QDialog>

class QLineEdit;
class QLabel;

namespace inv {

class clsCurrentUser;

class SignInDialog : public QDialog {
    Q_OBJECT
public:
    explicit SignInDialog(clsCurrentUser *user, QWidget *parent = nullptr);

    // After this many refused attempts the window closes.
    static constexpr int MaxAttempts = 3;

private:
    void tryToSignIn();

    clsCurrentUser *user;
    QLineEdit *txtUserID;
    QLineEdit *txtPassword;
    int attempts = 0;
};

}  // namespace inv
