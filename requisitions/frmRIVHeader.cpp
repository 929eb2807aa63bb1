/*
 * Configures the shared document list for requisitions instead of building a window of its own.
 * One specification, returned by listSpec and handed to the base class, carries the columns, the
 * query and a callback for each button. The base class passes those callbacks the list or its
 * state, so record numbers and cell texts come from the current row. The form itself adds just the
 * linked behaviour of the two approval boxes, which ends in a fresh load of the list.
 */
#include "requisitions/frmRIVHeader.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "app/siteprofile.h"
#include "platform/kit/listgrid.h"
#include "requisitions/requisition.h"
#include "requisitions/requisitionlists.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

// CurrentUser is a pointer and may be null; the result is then an empty id instead of a null
// dereference.
QString userId() { return modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString(); }

// Finds the entry dialog by its registered name, so this list needs no include of its class. The
// values travel as Qt properties, also by name: setProperty does not stop the build on a misspelt
// name, so both strings must match the dialog's properties exactly.
void openEntry(qint32 recordNumber, int options)
{
    inv::Form *entry = inv::form(QStringLiteral("frmRIVDetails"));
    inv::openForm<inv::Form>(entry, inv::ShowAs::Modal, [&](inv::Form &f) {
        f.setProperty("RecordNumber", recordNumber);
        f.setProperty("Options", options);
    });
}

DocumentListSpec listSpec()
{
    // Column numbers count from the marker, column 0, so 3 is the RIV number and 7 the total. The
    // format string heads columns 0 to 10 while the widths run to 11: the last column, without a
    // heading and of width 0, holds the letter that picks the row's colour. A column added to the
    // query shifts the widths, samples, formats, colourColumn and every currentText(3) below.
    return DocumentListSpec{
        .caption = QStringLiteral("Purchase Requisition"),
        .listCaption = QStringLiteral("List of RIV's"),
        .size = {13100, 7600},  // the columns with order number and date shown whole
        .openLog = QStringLiteral("Open Purchase Requisition"),
        .closeLog = QStringLiteral("Close Purchase Requisition"),
        .searchLabel = QStringLiteral("Search RIV #:"),
        .checks = {{QStringLiteral("chkShort"), QStringLiteral("Print &Short"), false},
                   {QStringLiteral("chkClear"), QStringLiteral("CLEAR Complete"), true},
                   {QStringLiteral("chkApproved"), QStringLiteral("APPROVED/DISAPPROVED"), true},
                   {QStringLiteral("chkApprovalPending"), QStringLiteral("Pending RIV"), false}},
        .statement = [](const ListState &s) -> ListStatement {
            const requisitions::RequisitionListCall call =
                requisitions::chooseRequisitionList(s, site().approvesRequisitions, userId());
            // The outer SELECT puts the empty marker column in front of the procedure's own
            // columns. It adds no parameter, so the arguments still match the inner statement
            // alone.
            return {QStringLiteral("SELECT '' AS Marker, r.* FROM (") + requisitions::requisitionListSql(call.procedure) +
                        QStringLiteral(") r"),
                    requisitions::requisitionListArgs(call)};
        },
        .formatString = QStringLiteral("  |<Rec. # |<Requesting Dept. |<RIV # |<RIV Date |<PO # |<PO Date |>Total Cost "
                                       "|<Requisitioner |<LocationID |<Status"),
        .widths = {350, 0, 2500, 1500, 1500, 1000, 1000, 1500, 2500, 0, 0, 0},
        // An order number as this program writes it and a date, whole.
        .widthSamples = {{5, QStringLiteral("0000-00000")}, {6, QStringLiteral("00/00/0000")}},
        // The dates as the screens write them, the total with its two decimals.
        .formats = {{4, inv::CellFormat::date()}, {6, inv::CellFormat::date()}, {7, inv::CellFormat::number(2)}},
        .colourColumn = 11,
        .colours = {{QStringLiteral("A"), QColor(0, 255, 0)}, {QStringLiteral("B"), QColor(255, 128, 0)}},
        .markerColumn = 0,
        .legend = {{QColor(0, 255, 0), QStringLiteral("Pending Order")},
                   {QColor(255, 128, 0), QStringLiteral("with Purchase Order")}},
        .canDelete = [] { return modInventory::Rights.isRIVDelete; },
        .newDocument = [](DocumentList &) {
            modInventory::SaveUserLog(QStringLiteral("Click New RIV"));
            // Record number 0 goes with option 1, as a new requisition has no record yet; Edit
            // passes the row's number with option 2.
            openEntry(0, 1);
        },
        .editDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(QStringLiteral("Click Edit RIV : RIVnumber = ") + l.currentText(3));
            openEntry(l.recordNumber(), 2);
        },
        .printDocument = [](DocumentList &l) {
            modInventory::SaveUserLog(QStringLiteral("Click Print RIV : RIVnumber = ") + l.currentText(3));
            // Read at each print, so the box can be changed between two prints without reloading
            // the list.
            const bool shortForm = l.check(QStringLiteral("chkShort"))->isChecked();
            modInventory::OpenReport(QCoreApplication::applicationDirPath() +
                                         (shortForm ? QStringLiteral("/Reports/RIV_Short.rpt") : QStringLiteral("/Reports/RIV.rpt")),
                                     {modInventory::HospitalName, modInventory::HospitalAddress, l.recordNumber(),
                                      modInventory::SharedEmployee().ValidatingOfficer});
            modInventory::ShowReportViewerModal(false, QStringLiteral("Request Invoice Voucher"));
        },
        .postDocument = nullptr,
        .deleteLog = [](const DocumentList &l) { return QStringLiteral("Delete RIV : RIVnumber = ") + l.currentText(3); },
        // Kept as it was: a requisition with an order may be deleted.
        .deleteDocument = [](inv::Db &db, const DocumentList &l) {
            requisitions::deleteRequisition(db, l.recordNumber());
            // Reached only when the delete has returned normally; an exception from it leaves the
            // flag as it was.
            modInventory::ReloadHeaderList = true;
        },
    };
}

}  // namespace

frmRIVHeader::frmRIVHeader() : DocumentList(listSpec())
{
    searchBox()->setObjectName(QStringLiteral("txtSearchRIV"));
    // "Print &Short" only chooses the template; it lists nothing.
    QCheckBox *printShort = check(QStringLiteral("chkShort"));
    // Removes every connection from this box to the form, so any connection wanted on it must be
    // made after this line.
    printShort->disconnect(this);
    // clicked, unlike toggled, is not emitted by setChecked, so the handler can change both boxes
    // without calling itself.
    connect(check(QStringLiteral("chkApproved")), &QCheckBox::clicked, this, [this] { approvalClicked(true); });
    connect(check(QStringLiteral("chkApprovalPending")), &QCheckBox::clicked, this, [this] { approvalClicked(false); });
}

void frmRIVHeader::Load()
{
    DocumentList::Load();
    const bool approves = site().approvesRequisitions;
    QCheckBox *approved = check(QStringLiteral("chkApproved"));
    QCheckBox *pending = check(QStringLiteral("chkApprovalPending"));
    approved->setVisible(approves);
    pending->setVisible(approves);
    approved->setEnabled(true);
    // Pending starts disabled, so the first click can only be on Approved. approvalClicked relies
    // on this to tell its states apart.
    pending->setEnabled(false);
}

// A box already has its new state when its click arrives. From the start, clicking Approved checks
// it; clicking it again unchecks it, checks Pending and locks Approved; clicking Pending then
// clears both and unlocks Approved. Pending stays enabled after that round, so from there either
// box can be chosen directly.
void frmRIVHeader::approvalClicked(bool onApproved)
{
    QCheckBox *approved = check(QStringLiteral("chkApproved"));
    QCheckBox *pending = check(QStringLiteral("chkApprovalPending"));
    if (onApproved && !approved->isChecked() && !pending->isEnabled()) {
        pending->setChecked(true);                       // Approved -> Pending
        approved->setEnabled(false);
        pending->setEnabled(true);
    } else if (onApproved && approved->isChecked()) {    // Neither -> Approved
        pending->setChecked(false);
        // Locking Pending here is what makes the next click on Approved, which unchecks it, meet
        // the first condition and move on to Pending.
        pending->setEnabled(false);
    } else if (!onApproved && pending->isChecked()) {    // Neither -> Pending
        approved->setChecked(false);
        approved->setEnabled(false);
    } else if (!onApproved) {                            // Pending -> Neither
        approved->setEnabled(true);
    }
    // Comes last so that the list is loaded with both boxes in their final state.
    loadList();
}

INV_REGISTER_FORM(frmRIVHeader);
