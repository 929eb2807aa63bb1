/*
 * Wraps posting a receiving document, and the work that follows it, in message boxes. PostDocument
 * checks, confirms and posts; its true result is the caller's cue for afterPostedReceipt, which
 * offers conversions, kits and printing in that order. Errors caught here are shown and become a
 * false result or a skipped item. The shared flag modInventory::ReloadHeaderList tells the list
 * that its rows are out of date.
 */
#include "receiving/postingprompts.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"

#include <QCoreApplication>

namespace receiving {

namespace {

const QString Title = QStringLiteral("Message");

// Any answer other than Yes counts as a refusal.
bool ask(const QString &question, QMessageBox::Icon icon)
{
    return inv::MsgBox(question, QMessageBox::Yes | QMessageBox::No, icon) == QMessageBox::Yes;
}

}  // namespace

bool PostDocument(inv::Db &db, qint32 recordNumber, const PostingContext &context)
{
    try {
        // Checked before the question, so that the user isn't asked to confirm a posting that
        // can't happen.
        if (isPosted(db, recordNumber)) {
            inv::MsgBox(AlreadyPosted, QMessageBox::Ok, QMessageBox::Information, Title);
            modInventory::ReloadHeaderList = true;
            return false;
        }
        if (!ask(QStringLiteral("Please make sure that all information in this transaction are correct before posting. "
                                "You can no longer edit this transaction after it has been posted. Proceed ?"),
                 QMessageBox::Warning))
            return false;
        // The document may have been posted elsewhere while the question stood open, so the
        // outcome is examined again.
        const PostOutcome outcome = postDocument(db, recordNumber, context);
        if (outcome == PostOutcome::AlreadyPosted)
            inv::MsgBox(AlreadyPosted, QMessageBox::Ok, QMessageBox::Information, Title);
        // Set for either outcome, since the listed status is stale in both; an error skips it.
        modInventory::ReloadHeaderList = true;
        return outcome == PostOutcome::Posted;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

void ConvertTransferItems(inv::Db &db, qint32 recordNumber)
{
    if (!ask(QStringLiteral("Do you want to directly convert the delivery into pieces?"), QMessageBox::Warning))
        return;
    bool allDone = true;
    QVector<TransferConversion> conversions;
    try {
        conversions = pendingConversions(db, recordNumber);
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return;
    }
    // The try sits inside the loop so that one failing item doesn't keep the later ones from being
    // converted.
    for (const TransferConversion &c : std::as_const(conversions)) {
        try {
            convertPendingItem(db, recordNumber, c);
        } catch (const inv::AppError &e) {
            inv::MsgBox(e.description());
            allDone = false;
        }
    }
    if (!conversions.isEmpty() && allDone)
        inv::MsgBox(QStringLiteral("Items transferred successfully!"), QMessageBox::Ok, QMessageBox::NoIcon, QStringLiteral("MESSAGE"));
}

bool SaveKit(inv::Db &db, qint32 recordNumber)
{
    try {
        breakDownKits(db, recordNumber);
        return true;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

void afterPostedReceipt(inv::Db &db, qint32 recordNumber, const QString &documentNo)
{
    if (hasPendingConversions(db, recordNumber))
        ConvertTransferItems(db, recordNumber);
    // The question is put only when kits are pending. SaveKit's result is not used: the log entry
    // and print question follow even after a failed breakdown.
    if (hasPendingKits(db, recordNumber) && ask(QStringLiteral("Do you want to breakdown Kit into items?"), QMessageBox::Warning))
        SaveKit(db, recordNumber);
    modInventory::SaveUserLog(QStringLiteral("Click Post Purchase Recording.. RR# ") + documentNo);
    if (ask(QStringLiteral("Do you want to print Receiving Report?"), QMessageBox::Question)) {
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/RRFormNew.rpt"),
                                 {modInventory::HospitalName, modInventory::HospitalAddress, recordNumber});
        modInventory::ShowReportViewer(false, QStringLiteral("Receiving Report"));
    }
}

}  // namespace receiving
