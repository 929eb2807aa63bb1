/*
 * Fills a grid with divisions from tbInvDivision and copies the picked row into two boxes that
 * belong to the caller. The caller sets ActiveConnection and the targets first; Enter in the
 * search box then runs RefreshList, and Enter or a double click in the grid, or the OK button,
 * goes through choose. The grid's current row is the only record of the choice. Closing drops the
 * connection, so it must be set again before the next search.
 */
#include "suppliers_locations/frmDivision.h"

#include "app/picklist.h"
#include "platform/kit/likeprefix.h"
#include "platform/kit/listgrid.h"
#include "platform/kit/values.h"
#include "platform/msgbox.h"
#include "platform/waitcursor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using inv::twips;

INV_REGISTER_FORM(frmDivision);

frmDivision::frmDivision()
{
    setWindowTitle(QStringLiteral("Division List"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(twips(6300), twips(4800));

    auto *label = new QLabel(QStringLiteral("&Search"), this);
    label->setObjectName(QStringLiteral("Label1"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    txtSearch = makeSearchBox(this);
    label->setBuddy(txtSearch);
    grdListing = new inv::ListGrid(this);
    grdListing->setObjectName(QStringLiteral("grdListing"));
    cmdSave = new QPushButton(QStringLiteral("&OK"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *search = new QHBoxLayout;
    search->addWidget(label);
    search->addWidget(txtSearch, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdSave, cmdCancel}) {
        // An auto-default button would answer Enter itself; here Enter belongs to the search box
        // and the grid.
        b->setAutoDefault(false);
        b->setFixedSize(twips(1140), twips(390));
        buttons->addWidget(b);
    }
    auto *window = new QVBoxLayout(this);
    window->addLayout(search);
    window->addWidget(grdListing, 1);
    window->addLayout(buttons);

    txtSearch->installEventFilter(this);
    grdListing->installEventFilter(this);
    connect(cmdSave, &QPushButton::clicked, this, &frmDivision::choose);
    connect(grdListing, &QAbstractItemView::doubleClicked, this, &frmDivision::choose);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The list and the connection are let go with the window.
    connect(this, &inv::Form::unloaded, this, [this] {
        // With the pointer null, a later RefreshList shows an error instead of reading through a
        // connection that may be gone.
        grdListing->bind({});
        ActiveConnection = nullptr;
    });
}

// Either box may be null. The pointers are QPointers, so a box destroyed meanwhile also reads as
// null and is skipped.
void frmDivision::setTargets(QLineEdit *code, QLineEdit *name)
{
    targetCode = code;
    targetName = name;
}

void frmDivision::RefreshList(int mode)
{
    const QString text = txtSearch->text().trimmed();
    // DivisionChoose reads columns 0 and 1 by position, so code and name must stay first.
    const QString select = QStringLiteral("SELECT DivisionID AS \"Code\", DivisionName AS \"Division Name\", "
                                          "Status AS \"Status\" FROM tbInvDivision WHERE ");
    const QString active = QStringLiteral(" AND Status = 'A' ORDER BY DivisionName, DivisionID");
    try {
        inv::WaitCursor wait;
        // Thrown inside the try, so a missing connection is shown just like a failing query.
        if (!ActiveConnection)
            throw inv::AppError(inv::AppError::DatabaseErrorNumber, objectName(),
                                QStringLiteral("Operation is not allowed when the object is closed."));
        if (mode == 1)
            grdListing->bindQuery(*ActiveConnection, select + QStringLiteral("DivisionName {ilike} ?") + inv::LikeEscape + active,
                                  {inv::LikePrefix(text)});
        else
            grdListing->bindQuery(*ActiveConnection, select + QStringLiteral("DivisionID = ?") + active, {text});
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    if (grdListing->rows() > grdListing->fixedRows()) {
        grdListing->setColWidth(0, 1000);
        grdListing->setColWidth(1, 3000);
        grdListing->setColWidth(2, 700);
    }
}

void frmDivision::DivisionChoose()
{
    // Row 0 is the heading and a negative row means no current one; a blank code is not numeric
    // and is turned away too.
    const int row = grdListing->row();
    if (row < 1 || !inv::IsNumeric(grdListing->text(row, 0)))
        return;
    if (targetCode)
        targetCode->setText(grdListing->text(row, 0));
    if (targetName)
        targetName->setText(grdListing->text(row, 1));
}

// Closes even when DivisionChoose copied nothing.
void frmDivision::choose()
{
    DivisionChoose();
    close();
}

// Enter on "7" searches by code (mode 2), on "Med" by name (mode 1). Focus moves to the grid only
// when it has rows, so a second Enter picks. Returning true keeps the key from the dialog.
bool frmDivision::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtSearch) {
                RefreshList(inv::IsNumeric(txtSearch->text()) ? 2 : 1);
                if (grdListing->rows() > grdListing->fixedRows())
                    grdListing->setFocus();
                return true;
            }
            if (watched == grdListing) {
                choose();
                return true;
            }
        }
    }
    return inv::Form::eventFilter(watched, event);
}
