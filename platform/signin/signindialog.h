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

signals:
    // Once, when the events of the window's first paint are done: the window
    // is on the screen and waits for the user.
    void firstPainted();

protected:
    bool event(QEvent *event) override;

private:
    void tryToSignIn();

    clsCurrentUser *user;
    QLineEdit *txtUserID;
    QLineEdit *txtPassword;
    int attempts = 0;
    bool painted = false;
};

}  // namespace inv
