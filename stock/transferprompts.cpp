/*
 * Walks the user through posting one transfer: it turns away a document without lines, asks for
 * confirmation, offers the conversion when rows wait for it, then hands the work to
 * postTransferDocument. Each outcome other than a posting becomes a message and a false return,
 * and so do the two exception types caught at the end. The lines are checked before the first
 * question, and the posting reports NoLines itself in case they vanish while a question is open.
 */
#include "stock/transferprompts.h"

#include "app/modInventory.h"
#include "platform/apperror.h"
#include "platform/msgbox.h"
#include "stock/transferentry.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

namespace stock {

namespace {

bool ask(const QString &question, QMessageBox::Icon icon)
{
    return inv::MsgBox(question, QMessageBox::Yes | QMessageBox::No, icon) == QMessageBox::Yes;
}

void noItems()
{
    inv::MsgBox(QStringLiteral("Please check the document to be posted. No Items have been found to be transferred."),
                QMessageBox::Ok, QMessageBox::Critical, QStringLiteral("WARNING"));
}

}  // namespace

// The connection is fetched inside the call, so setting up this variable at program start needs no
// open database.
std::function<bool(qint32, const std::function<void()> &)> PostTransfer = [](qint32 recordNumber,
                                                                             const std::function<void()> &printMris) {
    return PostTransferDocument(modInventory::Conn(), recordNumber, printMris);
};

bool PostTransferDocument(inv::Db &db, qint32 recordNumber, const std::function<void()> &printMris)
{
    try {
        if (!transferHasLines(db, recordNumber)) {
            noItems();
            return false;
        }
        if (!ask(QStringLiteral("Please make sure that all information in this transaction are correct before posting. "
                                "You can no longer edit this transaction after it has been posted. Proceed ?"),
                 QMessageBox::Warning))
            return false;
        // The question appears only when conversion rows wait. Answering No still posts the
        // document, with convert false.
        const bool convert = hasPendingTaggedRows(db, recordNumber) &&
                             ask(QStringLiteral("Do you want to directly transfer the tagged item into pieces?"), QMessageBox::Warning);
        const QString user = modInventory::CurrentUser ? modInventory::CurrentUser->EmployeeCode : QString();
        switch (postTransferDocument(db, recordNumber, {user, convert, modInventory::ServerDate})) {
        case TransferPostOutcome::AlreadyPosted:
            inv::MsgBox(TransferAlreadyPosted, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
            // The caller sets this flag only on true, so a list showing an outdated status has to
            // be flagged here. NoLines leaves the document pending and needs no reload.
            modInventory::ReloadHeaderList = true;
            return false;
        case TransferPostOutcome::Gone:
            noItems();
            modInventory::ReloadHeaderList = true;
            return false;
        case TransferPostOutcome::NoLines:
            noItems();
            return false;
        case TransferPostOutcome::Posted:
            break;
        }
        if (convert)
            inv::MsgBox(QStringLiteral("Items transferred successfully!"), QMessageBox::Ok, QMessageBox::NoIcon,
                        QStringLiteral("MESSAGE"));
        // The document is already posted at this point, so No, or an empty printMris, still leads
        // to true.
        if (ask(QStringLiteral("Do you want to print MRIS ? "), QMessageBox::Question) && printMris)
            printMris();
        return true;
    } catch (const inv::ItemNotKept &e) {
        // Nothing was posted: the message names the location and the item.
        try {
            inv::MsgBox(inv::notKeptMessage(db, e.locationId, {e.itemId}), QMessageBox::Ok, QMessageBox::Information,
                        QStringLiteral("MESSAGE"));
        } catch (const inv::AppError &) {
            // Building the message reads the database and can fail in turn; the first error's own
            // text is shown then.
            inv::MsgBox(e.description());
        }
        return false;
    } catch (const inv::AppError &e) {
        inv::MsgBox(e.description());
        return false;
    }
}

}  // namespace stock
