#pragma once
// "Password Entry": the access code asked before the user-rights editor
// opens. The code is typed in any letter case; the program holds only its
// hash. Escape does nothing here: only OK and Cancel leave.
//
//   auto *prompt = qobject_cast<frmPassword *>(inv::form("frmPassword"));
//   inv::openForm(prompt, inv::ShowAs::Modal);
//   if (prompt->PasswordOK) ...

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;

class frmPassword : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(bool PasswordOK MEMBER PasswordOK)
public:
    explicit frmPassword(QWidget *parent = nullptr);

    // True once the code was accepted; false at every opening.
    bool PasswordOK = false;

    // Whether `typed` is the access code, letter case aside.
    static bool isAccessCode(const QString &typed);

protected:
    void Load() override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdOK_Click();

    QLineEdit *txtPassword;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
};
