/*
 * Works the transfer entry and its issuance picker by typing, tabbing and clicking, so that test
 * programs share one set of steps. The screens are fetched by name from inv::form on each use, so
 * nothing here keeps a form pointer between calls. Control runs from seed(), which fills the
 * tables and signs the user in, to open() or openList(), then the typing, then gridLines() to read
 * the result. seed() sets the global modInventory switches that cleanUp() puts back, so a test
 * that seeds ends with cleanUp().
 */
#include "common/transfersteps.h"

#include "app/frmInvMain.h"
#include "app/modInventory.h"
#include "common/asuser.h"
#include "common/hospitalday.h"
#include "common/signedin.h"
#include "common/transferfixture.h"
#include "platform/forms/form.h"
#include "platform/kit/listgrid.h"
#include "stock/frmIssuanceList.h"
#include "stock/frmTransferInOut.h"
#include "stock/frmWithdrawHeader.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace inv;
using hospitalday::click;
using hospitalday::press;
using hospitalday::typeInto;
using Col = frmTransferInOut::Column;

namespace transfersteps {

frmTransferInOut *entry() { return static_cast<frmTransferInOut *>(inv::form(QStringLiteral("frmTransferInOut"))); }
frmIssuanceList *picker() { return static_cast<frmIssuanceList *>(inv::form(QStringLiteral("frmIssuanceList"))); }

bool seed(Db &db, const QString &site)
{
    // The order matters: seedEntry() adds its items and prices to the locations that seed() has
    // written.
    transferfixture::seed(db);
    transferfixture::seedEntry(db);
    if (!transferfixture::signIn(db))
        return false;
    modInventory::ClientName = site;
    modInventory::isWDNumberEntered = false;
    return true;
}

frmWithdrawHeader *openList(Db &db, frmInvMain *main)
{
    // Seeding runs before main is checked, so a null main still leaves a user for cleanUp() to
    // sign out.
    if (!seed(db) || !main)
        return nullptr;
    main->RunCommand(QStringLiteral("mnuWithdraw"));
    auto *list = static_cast<frmWithdrawHeader *>(inv::form(QStringLiteral("frmWithdrawHeader")));
    return list && list->isVisible() ? list : nullptr;
}

void cleanUp()
{
    if (entry()->isLoaded())
        static_cast<QDialog *>(entry())->done(QDialog::Rejected);
    modInventory::ClientName.clear();
    modInventory::isWDNumberEntered = false;
    signedin::signOut();
}

frmTransferInOut *open(qint32 record, const QString &request)
{
    frmTransferInOut *e = entry();
    if (e->isLoaded())
        static_cast<QDialog *>(e)->done(QDialog::Rejected);
    e->RequestNumber = request;
    e->setRecordNumber(record);
    e->ensureLoaded();
    // qFatal ends the whole test program, so callers can use the returned pointer without a null
    // check.
    if (!asuser::activate(*e))
        qFatal("the transfer entry did not become active");
    return e;
}

void typeTarget(frmTransferInOut *e, const QString &name)
{
    typeInto(e->cboTargetLocation, name);
    press(e->cboTargetLocation, Qt::Key_Tab);
}

void enterLine(frmTransferInOut *e, const QString &code, const QString &quantity)
{
    typeInto(e->txtProdCode, code);
    press(e->txtProdCode, Qt::Key_Tab);
    typeInto(e->txtWithdraw, quantity);
    click(e->cmdOK);
}

QStringList gridLines(const frmTransferInOut *e)
{
    QStringList out;
    // Row 0 is left out, as are rows without a code and hidden rows.
    for (int r = 1; r < e->grdDetails->rows(); ++r)
        if (!e->grdDetails->text(r, Col::Code).isEmpty() && !e->grdDetails->isRowHidden(r))
            out << QStringList{e->grdDetails->text(r, Col::Code), e->grdDetails->shownText(r, Col::Quantity),
                               e->grdDetails->shownText(r, Col::UnitCost), e->grdDetails->shownText(r, Col::TotalCost),
                               e->grdDetails->text(r, Col::Retail), e->grdDetails->text(r, Col::ADS)}
                       .join(':');
    return out;
}

QString focused() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

testmodal::Steps choose(const char *gridName, int row)
{
    // The steps run after choose() has returned, so row and the pointer gridName are copied. The
    // text behind gridName is not, so pass a string literal.
    return testmodal::whenShown(picker(), [=] {
        if (row == 0) {
            click(picker()->cmdCancel);
            return;
        }
        auto *g = picker()->findChild<ListGrid *>(QLatin1String(gridName));
        // Rows are chosen from 1 up: a grid whose rows() is 3 accepts 1 and 2.
        QVERIFY(g && g->rows() > row);
        g->setCurrentCell(row, 0);
        click(picker()->cmdSelect);
    });
}

}  // namespace transfersteps
