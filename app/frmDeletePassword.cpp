/*
 * Asks for a supervisor's ID and password and leaves the outcome in OKCharge and VerifyID for the
 * caller to read once the prompt closes. Showing the prompt resets both; the button runs
 * cmdEnter_Click, which first checks the signed-in user's own rights and then has GetPassword look
 * up the typed ID in the database. Only a match sets the two results and accepts; a refusal or a
 * database error shows a message and keeps the prompt open.
 */
#include "app/frmDeletePassword.h"

#include "app/modInventory.h"
#include "platform/msgbox.h"
#include "platform/signin/passwordhash.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

INV_REGISTER_FORM(frmDeletePassword);

frmDeletePassword::frmDeletePassword(QWidget *parent) : inv::Form(parent)
{
    setWindowTitle(QStringLiteral("Password"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto *frame = new QGroupBox(this);
    auto *label = new QLabel(QStringLiteral("ID"), frame);
    txtUserID = new QLineEdit(frame);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    QFont idFont(QStringLiteral("Tahoma"));
    idFont.setPointSizeF(11.25);
    idFont.setBold(true);
    txtUserID->setFont(idFont);
    txtPassword = new QLineEdit(frame);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    QFont passwordFont = txtPassword->font();
    passwordFont.setPointSize(12);
    txtPassword->setFont(passwordFont);
    txtPassword->setEchoMode(QLineEdit::Password);
    for (QLineEdit *box : {txtUserID, txtPassword})
        box->setMinimumWidth(inv::twips(2600));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(label, 0, 0);
    grid->addWidget(txtUserID, 0, 1);
    grid->addWidget(txtPassword, 1, 1);

    cmdEnter = new QPushButton(QStringLiteral("&Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    QFont buttonFont = cmdEnter->font();
    buttonFont.setBold(true);
    cmdEnter->setFont(buttonFont);
    // With autoDefault off, Enter in the ID box just moves on to the password; in the password box
    // it clicks the button through the connection below.
    cmdEnter->setAutoDefault(false);
    cmdEnter->setMinimumSize(inv::twips(1200), inv::twips(900));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(cmdEnter, 0, Qt::AlignVCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Passwords are typed as they are: no upper case, apostrophes allowed.
    connect(txtUserID, &QLineEdit::returnPressed, txtPassword, qOverload<>(&QWidget::setFocus));
    connect(txtPassword, &QLineEdit::returnPressed, cmdEnter, &QPushButton::click);
    connect(cmdEnter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
}

void frmDeletePassword::showEvent(QShowEvent *event)
{
    inv::Form::showEvent(event);
    // The same prompt object can be shown again, so an approval from an earlier showing must not
    // survive when this one is closed without a match.
    OKCharge = false;
    VerifyID.clear();
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    txtUserID->setFocus();
}

bool frmDeletePassword::GetPassword(inv::Db &db, const QString &userID, const QString &password)
{
    // The ID is a bound value matched as the sign-in matches it; the password
    // is checked against its stored hash, never compared in clear. A
    // deactivated supervisor approves nothing.
    const inv::Rows supervisors = db.query(
        QStringLiteral("SELECT EmployeeId, Password FROM Password.tbPasswordMain "
                       "WHERE DepartmentID IN ('4', '00') AND Right_Code1 = 'A' AND Right_Code2 = 'S' "
                       "AND COALESCE(Status, 'A') <> 'I' AND UPPER(EmployeeId) = UPPER(?)"),
        {userID});
    // UPPER on both sides lets IDs that differ only in case, such as ab1 and AB1, return several
    // rows; one matching hash is enough. No row at all gives false, so an unknown ID and a wrong
    // password look alike to the caller.
    for (const inv::Row &row : supervisors)
        if (inv::verifySecret(row.text(QStringLiteral("Password")), password))
            return true;
    return false;
}

void frmDeletePassword::cmdEnter_Click()
{
    const inv::UserRights &rights = modInventory::Rights;
    // One of the three rights is enough. They belong to the signed-in user, not to the supervisor
    // typed in, and without them the database is not asked.
    if (!rights.isVerifyInventoryRequest && !rights.isApproveRRCorrection && !rights.isApproveWDCorrection) {
        inv::MsgBox(QStringLiteral("User not allowed to Verify Request"), QMessageBox::Ok, QMessageBox::Information);
        txtPassword->setFocus();
        return;
    }
    const QString id = txtUserID->text().trimmed();
    bool verified = false;
    try {
        verified = GetPassword(modInventory::Conn(), id, txtPassword->text().trimmed());
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());  // the prompt stays open for another try
        txtPassword->setFocus();
        return;
    }
    if (!verified) {
        inv::MsgBox(QStringLiteral("Password not valid!"), QMessageBox::Ok, QMessageBox::Information);
        txtPassword->setFocus();
        return;
    }
    // Both results are set before accept() ends the prompt, because the caller reads them
    // afterwards.
    OKCharge = true;
    VerifyID = id;
    accept();
}
