/*
 * Reads an order's VAT and printed flags, marks it printed if the reprint setting is on, then
 * opens the matching template and shows it in a viewer.
 */
#include "purchasing/poprint.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/db/transaction.h"
#include "platform/waitcursor.h"

#include <QCoreApplication>
#include <optional>

namespace purchasing {

QString purchaseOrderTemplate(bool isShort, bool withVat)
{
    if (isShort)
        return withVat ? QStringLiteral("Po_Short_VAT.rpt") : QStringLiteral("PO_Short.rpt");
    return withVat ? QStringLiteral("PO_Vat.rpt") : QStringLiteral("PO.rpt");
}

void PrintPurchaseOrder(int recordNumber, bool isShort, bool modal)
{
    inv::Db &db = modInventory::Conn();
    std::optional<inv::WaitCursor> wait(std::in_place);
    const inv::Row flags = db.queryRow(QStringLiteral("SELECT COALESCE(isVAT, 0) AS Vat, COALESCE(isPrinted, 0) AS isPrinted "
                                                      "FROM tbInvPOHeader WHERE RecordNumber = ?"),
                                       {recordNumber});
    // A record number without a header gives a row of no columns; both flags are then false, which
    // picks the non-VAT template and no mark.
    const bool withVat = flags.columnCount() > 0 && flags.flag(QStringLiteral("Vat"));
    const bool printed = flags.columnCount() > 0 && flags.flag(QStringLiteral("isPrinted"));
    QString mark;
    if (modInventory::isPORePrint) {
        // The flag was read before the update below, so a first print leaves the mark empty and
        // the second carries it.
        if (printed)
            mark = QStringLiteral("REPRINTED");
        inv::runInTransaction(db, [&] {
            db.exec(QStringLiteral("UPDATE tbInvPOHeader SET isPrinted = 1 WHERE RecordNumber = ?"), {recordNumber});
        });
    }
    // The four values carry no names, so their order matters; the mark is passed even when empty.
    modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("\\Reports\\") +
                                 purchaseOrderTemplate(isShort, withVat),
                             {modInventory::HospitalName, modInventory::HospitalAddress, QString::number(recordNumber), mark});
    // Ended before the viewer opens, or a modal one would keep the wait cursor until closed.
    wait.reset();
    if (!isShort)
        modInventory::SetSubreportParameters(QStringLiteral("POSubFree.rpt"), {QString::number(recordNumber)});
    if (modal)
        modInventory::ShowReportViewerModal(false, QString());
    else
        modInventory::ShowReportViewer(false, QString());
}

}  // namespace purchasing
