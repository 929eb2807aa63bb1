/*
 * Asks for one location and, once the user confirms, has stock::recomputeBalance work on it. The
 * combo box holds the location twice: its text is what the user sees, its tag the ID that the
 * recomputation uses. checkLocation derives the tag from the text and so has to run before the tag
 * is read. A refused location, an answer other than Yes or a database error leaves the dialog
 * open; a finished run accepts it.
 */
#include "stock/frmRecompute.h"

#include "app/combos.h"
#include "app/modInventory.h"
#include "platform/kit/fieldchecks.h"
#include "platform/kit/hiddenkey.h"
#include "platform/kit/keyrules.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"
#include "stock/stockcard.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace inv;

frmRecompute::frmRecompute()
{
    setObjectName(QStringLiteral("frmRecompute"));
    setWindowTitle(QStringLiteral("Recompute Inventory Balance"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *main = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("Location"), this);
    QFont big = caption->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    caption->setFont(big);
    main->addWidget(caption);
    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    cboLocation->setEditable(true);
    // Typed text is checked against the locations but does not become an entry of the list.
    cboLocation->setInsertPolicy(QComboBox::NoInsert);
    cboLocation->setMinimumWidth(twips(4000));
    main->addWidget(cboLocation);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOptions_0"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdOptions_1"));
    for (QPushButton *b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    // Comes after the last widget is added, so the size hint counts them all.
    setFixedSize(sizeHint());

    new KeyRules(this);
    checks = new FieldChecks(this);
    checks->add(cboLocation, [this] { return checkLocation(); });
    // Lets the user leave by Cancel even when the location typed is not valid.
    checks->exempt(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (FieldChecks::settleFocusedField())
            recompute();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmRecompute::Load()
{
    // Holds the field checks back while the list is filled; the guard ends with the method.
    FieldChecks::Suspend filling(*checks);
    modInventory::LoadLocation(cboLocation, true, true, true);
}

bool frmRecompute::checkLocation()
{
    QString id;
    bool stock = false;
    const bool ok = modInventory::ValidateLocation(cboLocation->currentText(), id, stock, true);
    // Stored even when the check fails: id starts empty on each call, so a refused text does not
    // leave the former location's ID in the tag.
    setTag(cboLocation, id);
    return ok;
}

void frmRecompute::recompute()
{
    // The location shown is the one recomputed: the box may have been left
    // for "&Cancel" (Shift+Tab), which runs no check, its tag still naming
    // the location it showed before.
    if (!checkLocation()) {
        cboLocation->setFocus();
        return;
    }
    if (MsgBox(QStringLiteral("Warning! This option will recompute inventory balance based on the existing transactions "
                              "on the stock card. Do you want to proceed?"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Critical) != QMessageBox::Yes)
        return;
    try {
        // Declared inside the try block so that the wait cursor is gone before the handler shows
        // its message.
        WaitCursor wait;
        stock::recomputeBalance(modInventory::Conn(), tag(cboLocation));
    } catch (const AppError &e) {
        MsgBox(e.description());
        return;
    }
    MsgBox(QStringLiteral("Recomputation of inventory balance for ") + cboLocation->currentText()
               + QStringLiteral(" has been completed..."),
           QMessageBox::Ok, QMessageBox::Information);
    accept();
}

INV_REGISTER_FORM(frmRecompute);
