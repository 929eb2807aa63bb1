#include "platform/signin/signindialog.h"

#include "platform/msgbox.h"
#include "platform/signin/clsCurrentUser.h"
#include "platform/waitcursor.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace inv {

SignInDialog::SignInDialog(clsCurrentUser *user, QWidget *parent) : QDialog(parent), user(user)
{
    setObjectName(QStringLiteral("frmSignIn"));
    setWindowTitle(QStringLiteral("Sign In - ") + applicationTitle());

    auto *heading = new QLabel(QStringLiteral("<b>Inventory System</b><br>Please sign in."), this);
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->setMaxLength(15);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    auto *lblServer = new QLabel(user->ServerName(), this);
    lblServer->setObjectName(QStringLiteral("lblServer"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&User ID:"), txtUserID);
    form->addRow(QStringLiteral("&Password:"), txtPassword);
    form->addRow(QStringLiteral("Server:"), lblServer);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&OK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SignInDialog::tryToSignIn);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(340);
}

bool SignInDialog::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !painted) {
        painted = true;
        QTimer::singleShot(0, this, &SignInDialog::firstPainted);
    }
    return QDialog::event(event);
}

void SignInDialog::tryToSignIn()
{
    bool ok;
    {
        WaitCursor wait;
        ok = user->SignIn(txtUserID->text(), txtPassword->text());
    }
    if (ok) {
        accept();
        return;
    }
    MsgBox(user->LastError(), QMessageBox::Ok, QMessageBox::Warning);
    txtPassword->clear();
    if (++attempts >= MaxAttempts) {
        reject();
        return;
    }
    txtPassword->setFocus();
}

}  // namespace inv
