/*
 * Asks for an access code and reports the outcome through PasswordOK, which the caller reads after
 * the modal dialog closes. Load resets the flag at each opening, and cmdOK_Click sets it just
 * before accepting. The typed text is compared only through a hash check.
 */
#include "settings/frmPassword.h"

#include "platform/msgbox.h"
#include "platform/signin/passwordhash.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

INV_REGISTER_FORM(frmPassword);

namespace {
// The access code's hash (Argon2id); the code itself is kept nowhere.
const QString AccessCodeHash = QStringLiteral(
    "$argon2id$v=19$m=65536,t=2,p=1$v7M7QpAngoRjeMovcoJM6Q$DSGVWzVG4534DcsuaiwbHr0d4/jP1enX1ZFn9+4lE2g");
}  // namespace

frmPassword::frmPassword(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("Password Entry"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setEscapeCloses(false);

    auto *label = new QLabel(QStringLiteral("Enter Password"), this);
    txtPassword = new QLineEdit(this);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMinimumWidth(inv::twips(3000));
    QFont entryFont = txtPassword->font();
    entryFont.setPointSize(12);
    txtPassword->setFont(entryFont);
    label->setBuddy(txtPassword);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    for (QPushButton *b : {cmdOK, cmdCancel}) {
        // With auto-default on, Enter in the password box would press a button as well as emit
        // returnPressed, and one entry could be handled twice.
        b->setAutoDefault(false);
        b->setMinimumWidth(inv::twips(1200));
    }
    inv::nameControls({{txtPassword, "txtPassword"}, {cmdOK, "cmdOK"}, {cmdCancel, "cmdCancel"}});

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(txtPassword);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter and the OK button share one handler, so both give the same check and the same message.
    connect(txtPassword, &QLineEdit::returnPressed, this, &frmPassword::cmdOK_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmPassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPassword::reject);
}

bool frmPassword::isAccessCode(const QString &typed)
{
    // Upper-cased as typed, blanks kept: the code begins with one.
    return inv::verifySecret(AccessCodeHash, typed.toUpper());
}

void frmPassword::Load()
{
    // Clears the result and the text of an earlier opening, so that a success does not carry over
    // when the form is used again.
    PasswordOK = false;
    txtPassword->clear();
}

void frmPassword::showEvent(QShowEvent *event)
{
    inv::Form::showEvent(event);
    inv::centreOnScreen(this);
    txtPassword->setFocus();
}

void frmPassword::cmdOK_Click()
{
    if (isAccessCode(txtPassword->text())) {
        PasswordOK = true;
        accept();
        return;
    }
    inv::MsgBox(QStringLiteral("Unauthorized access!"), QMessageBox::Ok, QMessageBox::Warning, QStringLiteral("MESSAGE"));
    // A wrong code leaves the dialog open with the typed text still in place; the flag stays
    // false, and another try is possible.
    cmdCancel->setFocus();
}
