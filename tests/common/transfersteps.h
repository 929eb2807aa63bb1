#pragma once
// The transfer entry worked as the clerk works it, on the transfer fixture
// (common/transferfixture.h) with the entry's items, shared by the programs
// that test the entry.
//
//   QVERIFY(transfersteps::seed(db));
//   frmTransferInOut *e = transfersteps::open();
//   transfersteps::typeTarget(e, "WARD 3");
//   transfersteps::enterLine(e, "00001", "4");
//
// or as the pharmacist reaches it, from the main window:
//
//   const auto main = mainwindow::openActive();
//   frmWithdrawHeader *list = transfersteps::openList(db, main.get());

#include "common/modal.h"
#include "platform/db/db.h"

#include <QStringList>

class frmInvMain;
class frmIssuanceList;
class frmTransferInOut;
class frmWithdrawHeader;

namespace transfersteps {

frmTransferInOut *entry();
frmIssuanceList *picker();

// The fixture with the entry's items, the user signed in.
bool seed(inv::Db &db, const QString &site = {});
// The fixture, the user signed in (seed), and "Withdrawal Posting" opened
// from the menu of `main`, the list shown; nullptr when any of it failed.
frmWithdrawHeader *openList(inv::Db &db, frmInvMain *main);
// What a test leaves behind: the entry closed, the switches off, signed out.
void cleanUp();
// Opens the entry as the list opens it (its properties, then the opening
// steps) and shows it active; a screen left open by a test is closed first.
frmTransferInOut *open(qint32 record = 0, const QString &request = {});
// The target typed into its box and Tab.
void typeTarget(frmTransferInOut *e, const QString &name);
// The item's code typed and Tab, the quantity typed, then "&Ok" clicked.
void enterLine(frmTransferInOut *e, const QString &code, const QString &quantity);
// code:quantity:unitCost:total shown:retail:ads of each line row.
QStringList gridLines(const frmTransferInOut *e);
// The object name of the focus widget.
QString focused();
// In the issuance picker: row `row` of the grid chosen, then Select (0: Close).
[[nodiscard]] testmodal::Steps choose(const char *gridName, int row);

}  // namespace transfersteps
