#pragma once
// The supervisor prompt "Password": before a screen records a supervisor as
// the verifier or approver of a document, the supervisor gives an ID and
// password here. It succeeds only when the signed-in user holds a
// verification right and the ID and password are those of a supervisor
// (department "4" or "00", right codes 'A' and 'S').
//
//   auto *prompt = static_cast<frmDeletePassword *>(inv::form("frmDeletePassword"));
//   inv::openForm<frmDeletePassword>(prompt, inv::ShowAs::Modal);
//   if (prompt->OKCharge) approver = prompt->VerifyID;

#include "platform/forms/form.h"

class QLineEdit;
class QPushButton;
namespace inv { class Db; }

class frmDeletePassword : public inv::Form {
    Q_OBJECT
    Q_PROPERTY(bool OKCharge MEMBER OKCharge)
    Q_PROPERTY(QString VerifyID MEMBER VerifyID)
public:
    explicit frmDeletePassword(QWidget *parent = nullptr);

    // True after a successful verification; reset each time the prompt shows.
    bool OKCharge = false;
    // The verified supervisor's ID, trimmed.
    QString VerifyID;

    // True when `userID` is a supervisor whose stored hash matches `password`.
    static bool GetPassword(inv::Db &db, const QString &userID, const QString &password);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void cmdEnter_Click();
    QLineEdit *txtUserID;
    QLineEdit *txtPassword;
    QPushButton *cmdEnter;
};
