/*
 * Describes the purchase-order window to DocumentList as one DocumentListSpec and leaves the
 * running of it to that base. For a reload, the statement callback turns the check boxes and
 * search text into a procedure choice, then into SQL with its arguments. The new and edit
 * callbacks open the entry form and then set the shared flag modInventory::ReloadHeaderList to ask
 * for a fresh list. The delete right is read from modInventory::Rights when a callback runs, not
 * when the spec is built.
 */
#include "purchasing/frmPOHeader.h"

#include "app/modInventory.h"
#include "app/siteprofile.h"
#include "platform/kit/listgrid.h"
#include "platform/vocabulary.h"
#include "purchasing/orderheaderlists.h"
#include "purchasing/poprint.h"
#include "purchasing/purchaseorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Grid positions count the blank marker column as 0, so RecordNumber is 1, the PO number 4 and the
// status 10. They must move together with the SELECT order in orderListSql, the format string and
// the widths.
constexpr int NumberColumn = 4;
constexpr int StatusColumn = 10;
constexpr int DeleteButton = 4;

QString poUserId() { return modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(); }

// The values go in as properties by name, so this code needs no header of the entry form. A
// misspelt name would still compile: Qt would merely add a dynamic property that the form never
// reads.
void openEntry(DocumentList &list, qint32 recordNumber, const QString &status, bool rePO)
{
    list.searchBox()->clear();  // the entry's opening empties it
    inv::openForm<inv::Form>(inv::form(QStringLiteral("frmPODetails")), inv::ShowAs::Modal, [&](inv::Form &f) {
        f.setProperty("OrderStatus", status);
        f.setProperty("RecordNumber", recordNumber);
        f.setProperty("RePO", rePO);
    });
}

// Rows and legend take their colours from these same constants, so the two cannot drift apart.
const QColor Unprocessed(0, 255, 0), PoComplete(255, 0, 0), BackOrder(0, 255, 255), Cancelled(255, 255, 0);

DocumentListSpec poListSpec()
{
    return DocumentListSpec{
        .caption = QStringLiteral("Purchase Order"),
        .listCaption = QStringLiteral("List of Entries for Posting"),
        .size = {13400, 7800},
        .openLog = QStringLiteral("Open Purchase Order "),
        .closeLog = QStringLiteral("Close Purchase Order "),
        .searchLabel = QStringLiteral("Search PO # :"),
        .checks = {{QStringLiteral("chkRePO"), QStringLiteral("FOR RE-PO"), false},
                   {QStringLiteral("chkShort"), QStringLiteral("Print &Short"), false},
                   {QStringLiteral("chkSort"), QStringLiteral("By PO #"), false},
                   {QStringLiteral("chkSupplier"), QStringLiteral("By Supplier"), false},
                   {QStringLiteral("chkClear"), QStringLiteral("CLEAR Complete/Back Orders"), true}},
        .statement = [](const ListState &s) -> ListStatement {
            const purchasing::OrderListCall call = purchasing::chooseOrderList(s, poUserId());
            // The markers must be asked for here: without them the statement returns ten fields
            // instead of twelve, and each column constant would be off by one.
            return {purchasing::orderListSql(modInventory::Conn(), call.procedure, true), purchasing::orderListArgs(call)};
        },
        .formatString = QStringLiteral("  |<Rec. # |<Purchasing Dept. |<Supplier |<P.O. # |<Trans. Date |>Total Cost "
                                       "|<SupplierID |<R.I.V # |<Remarks |<Status"),
        // The number and the supplier as wide as they are written, the date as a date.
        .widths = {300, 0, 2600, 3400, 1500, 1300, 1100, 0, 0, 2200, 0, 0},
        .colourColumn = StatusColumn,
        .colours = {{QStringLiteral("U"), Unprocessed}, {QStringLiteral("P"), PoComplete},
                    {QStringLiteral("B"), BackOrder}, {QStringLiteral("C"), Cancelled}},
        .markerColumn = 0,
        .legend = {{Unprocessed, QStringLiteral("Unprocessed ")}, {PoComplete, QStringLiteral("Complete")},
                   {BackOrder, QStringLiteral("with Back Order")}, {Cancelled, QStringLiteral("Cancelled Purchase Order")}},
        .currentRowArrow = true,
        .canDelete = [] { return modInventory::Rights.isPODelete; },
        .reloadAlways = false,
        .reloadOnActivation = true,
        .relistEmptiesSearch = true,
        .rowEntered = [](DocumentList &l, int row) {
            // Tested again for each row entered, because the right alone is not enough: the row's
            // status must also be unserved.
            l.button(DeleteButton)->setEnabled(modInventory::Rights.isPODelete
                                               && inv::orderStatus(l.grid()->text(row, StatusColumn)) == inv::OrderStatus::Unserved);
        },
        .newDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(QStringLiteral("Click New PO"));
            openEntry(l, 0, QStringLiteral("U"), false);
            // Set after openEntry returns, whether or not the entry saved anything.
            modInventory::ReloadHeaderList = true;
        },
        .editDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(QStringLiteral("Click Edit PO : PO# = ") + l.currentText(NumberColumn));
            // The click is logged before this test, so a click on a disabled grid leaves a log
            // line but opens nothing.
            if (!l.grid()->isEnabled())
                return;
            // A re-order takes the order's back orders into a new order "U".
            const bool rePO = l.check(QStringLiteral("chkRePO"))->isChecked();
            // An order with status "B" is passed as "U" with RePO true when the box is ticked, and
            // as "B" with false when not. The record number is that of the existing order in both
            // cases.
            openEntry(l, l.recordNumber(), rePO ? QStringLiteral("U") : l.currentText(StatusColumn), rePO);
            modInventory::ReloadHeaderList = true;
        },
        .printDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(QStringLiteral("Click Print PO : PO# = ") + l.currentText(NumberColumn));
            purchasing::PrintPurchaseOrder(l.recordNumber(), l.check(QStringLiteral("chkShort"))->isChecked(), false);
        },
        .postDocument = {},
        .deleteLog = [](const DocumentList &l) { return QStringLiteral("Deleted PO : PO# = ") + l.currentText(NumberColumn); },
        .deleteDocument = [](inv::Db &db, const DocumentList &l) {
            // A refusal from the purchasing code is rethrown as DocumentRefused with its text
            // kept, so the shared list window needs no purchasing exception type. Other exceptions
            // pass through unchanged.
            try {
                purchasing::deleteUnprocessedOrder(db, l.recordNumber());
            } catch (const purchasing::OrderRefused &e) {
                throw DocumentRefused(e.description());
            }
        },
    };
}

}  // namespace

frmPOHeader::frmPOHeader() : DocumentList(poListSpec())
{
    searchBox()->setObjectName(QStringLiteral("txtSearchPO"));
    // "Print &Short" only chooses the template; it lists nothing.
    check(QStringLiteral("chkShort"))->disconnect(this);
    for (const char *name : {"chkRePO", "chkShort"})
        check(QLatin1String(name))->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
}

void frmPOHeader::Load()
{
    DocumentList::Load();
    // The suffix 3 is the place of the Cancelled entry in the spec's legend, counted from 0.
    // Reordering the legend means changing these names too, or another colour would be hidden at
    // sites that do not cancel orders.
    for (const char *name : {"shpLegend_3", "lblLegend_3"})
        findChild<QWidget *>(QLatin1String(name))->setVisible(site().cancelsOrders);
}

INV_REGISTER_FORM(frmPOHeader);
