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

    // Plain labels in the window's font: a rich-text label lays out a text
    // document, and a bold line loads a second font, which the start to
    // this window need not wait for.
    auto *title = new QLabel(QStringLiteral("Inventory System"), this);
    auto *heading = new QLabel(QStringLiteral("Please sign in."), this);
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

    // Buttons of our own text, not the box's standard Ok and Cancel: a
    // standard button looks its icon up in the desktop's icon theme, which
    // took a quarter of the start to this window.
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("cmdOK"));
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SignInDialog::tryToSignIn);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *headingLines = new QVBoxLayout;
    headingLines->setSpacing(0);
    headingLines->addWidget(title);
    headingLines->addWidget(heading);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(headingLines);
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
