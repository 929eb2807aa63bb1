#include "receiving/rrposting.h"

#include "app/modInventory.h"
#include "app/reportopener.h"
#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"
#include "platform/msgbox.h"
#include "platform/procedures/procedures.h"
#include "receiving/returnlimit.h"

#include <QCoreApplication>
#include <QStringList>
#include <set>

namespace receiving {

namespace {

using inv::Args;
using inv::Db;

bool startsMultiple(const QString &poNumber)
{
    return QString(poNumber).remove(QLatin1Char(' ')).left(8).compare(QLatin1String("MULTIPLE"), Qt::CaseInsensitive) == 0;
}

// The call that marks every order line a report holds, by site and number.
void markOrderLines(Db &db, qint32 record, const QString &status, const QString &poNumber, const QString &client)
{
    if (client == QLatin1String("NAFU"))
        inv::callProcedure(db, QStringLiteral("sp_Inv_UpdatePurchasedItemStatus_Multiple"), {record, status});
    else if (startsMultiple(poNumber))
        inv::callProcedure(db, QStringLiteral("sp_Inv_UpdatePurchasedItemStatusMultiplePO"), {record, status, poNumber});
    else
        inv::callProcedure(db, QStringLiteral("sp_Inv_UpdatePurchasedItemStatus"), {record, status});
}

// Whether the document exists once the claim changed nothing.
PostOutcome refusal(Db &db, qint32 record)
{
    return db.queryRow(QStringLiteral("SELECT Status FROM tbInvRRHeader WHERE RecordNumber = ?"), {record}).columnCount() > 0
               ? PostOutcome::AlreadyPosted
               : PostOutcome::Gone;
}

// The item-master rows of a receipt, in item order, before any stock row.
void lockMasterRows(Db &db, const std::set<QString> &items)
{
    if (db.engine() != inv::Engine::PostgreSQL || items.empty())
        return;
    const inv::InList in = inv::inList(QStringLiteral("ItemID"), QStringList(items.begin(), items.end()));
    db.query(QStringLiteral("SELECT ItemID FROM tbInvMaster WHERE ") + in.sql +
                 QStringLiteral(" ORDER BY ItemID COLLATE \"C\" FOR UPDATE"),
             in.args);
}

// A return takes no more than its invoice lines have left.
void checkReturnedLines(Db &db, const inv::Row &header, const inv::Rows &lines, qint32 record)
{
    QVector<ReturnedPieces> pieces;
    for (const inv::Row &l : lines)
        pieces << ReturnedPieces{l.text(QStringLiteral("ItemID")), l.text(QStringLiteral("LotNumber")),
                                 l.number(QStringLiteral("Quantity"))};
    checkWithinDelivered(db, {header.text(QStringLiteral("SupplierID")), header.text(QStringLiteral("LocationID")),
                              header.text(QStringLiteral("PONumber"))},
                         pieces, record);
}

PostOutcome postInTransaction(Db &db, qint32 record, const PostingContext &context)
{
    const inv::Row h = db.queryRow(
        QStringLiteral("UPDATE tbInvRRHeader SET Status = 'P' WHERE RecordNumber = ? AND Status IS NULL "
                       "RETURNING SummaryCode, LocationID, SupplierID, TransNum, PONumber, CorrectionEntry"),
        {record});
    if (h.columnCount() == 0)
        return refusal(db, record);
    const bool receipt = h.text(QStringLiteral("SummaryCode")).trimmed() == QLatin1String("PU");
    const bool correction = h.flag(QStringLiteral("CorrectionEntry"));
    const QString location = h.text(QStringLiteral("LocationID"));
    const inv::Rows lines = db.query(
        QStringLiteral("SELECT ItemID, Quantity, Packing, NetCost, ExpirationDate, TotalNetCost, LotNumber, isADS "
                       "FROM tbInvRRDetails WHERE RecordNumber = ? ORDER BY LineNumber"),
        {record});

    QVector<inv::StockMovement> moves;
    std::set<QString> items;
    for (const inv::Row &l : lines) {
        inv::StockMovement m;
        m.locationId = location;
        m.itemId = l.text(QStringLiteral("ItemID"));
        m.code = receipt ? inv::movement::Receipt : inv::movement::ReturnToSupplier;
        // A receipt counts packs of its packing; a return counts pieces.
        m.quantity = inv::roundToScale(receipt ? l.number(QStringLiteral("Quantity")) * l.number(QStringLiteral("Packing"))
                                               : l.number(QStringLiteral("Quantity")),
                                       inv::QtyScale);
        m.refNum = h.text(QStringLiteral("TransNum"));
        m.userId = context.userId;
        m.targetLocationId = h.text(QStringLiteral("SupplierID")).trimmed();
        m.netCost = l.value(QStringLiteral("NetCost"));
        m.expiryDate = l.date(QStringLiteral("ExpirationDate"));
        m.rrRecordNumber = record;
        if (receipt) {
            m.amount = l.value(QStringLiteral("TotalNetCost"));
            m.lotNumber = l.text(QStringLiteral("LotNumber"));
            m.adsStock = l.integer(QStringLiteral("isADS")) == 1;
        }
        moves << m;
        items.insert(m.itemId);
    }

    if (!receipt && !correction)
        checkReturnedLines(db, h, lines, record);
    // The master rows, then the stock rows, each in key order, before the
    // costs below write either.
    if (receipt) {
        lockMasterRows(db, items);
        inv::lockStockRows(db, moves);
    }
    if (receipt && !correction) {
        inv::callProcedure(db, QStringLiteral("sp_Update_tbinvMaster_RR_New"), {record, location});
        inv::callProcedure(db, QStringLiteral("sp_Inv_UpdateRRAverageCost"), {record});  // marks the price statuses too
    }
    inv::postMovements(db, moves);  // its own key-order locks find the rows already held
    if (!receipt)
        return PostOutcome::Posted;
    if (correction && !items.empty()) {
        const inv::InList in = inv::inList(QStringLiteral("ItemID"), QStringList(items.begin(), items.end()));
        // Rows already marked are left alone: rewriting them changes nothing.
        db.exec(QStringLiteral("UPDATE tbInvent SET PriceStatusIn = 'N', PriceStatusOut = 'N' WHERE LocationID = ? AND ") + in.sql +
                    QStringLiteral(" AND (COALESCE(PriceStatusIn, '') <> 'N' OR COALESCE(PriceStatusOut, '') <> 'N')"),
                Args{location} + in.args);
    }
    markOrderLines(db, record, QStringLiteral("P"), h.text(QStringLiteral("PONumber")), context.clientName);
    if (!correction)
        inv::callProcedure(db, QStringLiteral("sp_Inv_UpdateRRNumber"), {record, location, QStringLiteral("PU")});
    return PostOutcome::Posted;
}

void showError(const inv::AppError &e) { inv::MsgBox(e.description()); }

}  // namespace

PostOutcome postDocument(Db &db, qint32 recordNumber, const PostingContext &context)
{
    return inv::runInTransaction(db, [&] { return postInTransaction(db, recordNumber, context); });
}

bool PostDocument(Db &db, qint32 recordNumber, const PostingContext &context)
{
    try {
        const QString status =
            db.scalar(QStringLiteral("SELECT COALESCE(Status, '') FROM tbInvRRHeader WHERE RecordNumber = ?"), {recordNumber}).toString();
        if (status == QLatin1String("P")) {
            inv::MsgBox(AlreadyPosted, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
            modInventory::ReloadHeaderList = true;
            return false;
        }
        if (inv::MsgBox(QStringLiteral("Please make sure that all information in this transaction are correct before posting. "
                                       "You can no longer edit this transaction after it has been posted. Proceed ?"),
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Warning) != QMessageBox::Yes)
            return false;
        const PostOutcome outcome = postDocument(db, recordNumber, context);
        if (outcome == PostOutcome::AlreadyPosted)
            inv::MsgBox(AlreadyPosted, QMessageBox::Ok, QMessageBox::Information, QStringLiteral("Message"));
        modInventory::ReloadHeaderList = true;
        return outcome == PostOutcome::Posted;
    } catch (const inv::AppError &e) {
        showError(e);
        return false;
    }
}

void deleteDocument(Db &db, qint32 recordNumber, const PostingContext &context)
{
    inv::runInTransaction(db, [&] {
        // Takes the header while it is pending, so a posting cannot slip in.
        if (db.exec(QStringLiteral("UPDATE tbInvRRHeader SET Status = NULL WHERE RecordNumber = ? AND Status IS NULL"),
                    {recordNumber}) == 0) {
            if (refusal(db, recordNumber) == PostOutcome::AlreadyPosted)
                throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("Delete"), AlreadyPosted);
            return;
        }
        const QString poNumber =
            db.scalar(QStringLiteral("SELECT PONumber FROM tbInvRRHeader WHERE RecordNumber = ?"), {recordNumber}).toString();
        markOrderLines(db, recordNumber, QStringLiteral("U"), poNumber, context.clientName);
        for (const char *table : {"tbInvRRHeader", "tbInvRRDetails"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE RecordNumber = ?").arg(QLatin1String(table)), {recordNumber});
        for (const char *table : {"tbinvItemTransfer", "tbInvKitConvert"})
            db.exec(QStringLiteral("DELETE FROM %1 WHERE RecordNumber = ? AND Status IS NULL").arg(QLatin1String(table)),
                    {recordNumber});
    });
}

bool SaveStock(Db &db, const QString &sourceItem, const QString &receivingItem, const QString &sourceLocation,
               const QString &documentNo, const QString &transDate, double qtyTransferred, double qtyReceived,
               double aveCostSource, double aveCostRec, double listCostSource, double listCostRec, const QString &userId)
{
    try {
        inv::runInTransaction(db, [&] {
            inv::callProcedure(db, QStringLiteral("sp_Inv_Update_ItemToItemWithdrawal_Auto"),
                               {sourceItem, receivingItem, sourceLocation, documentNo, transDate, qtyTransferred, qtyReceived,
                                aveCostSource, aveCostRec, listCostSource, listCostRec, userId});
            db.exec(QStringLiteral("UPDATE tbinvItemTransfer SET Status = 'P' WHERE RecordNumber = ? AND ReceivingItem = ? "
                                   "AND Status IS NULL"),
                    {documentNo.trimmed().toLongLong(), receivingItem});
        });
        return true;
    } catch (const inv::AppError &e) {
        showError(e);
        return false;
    }
}

void ConvertTransferItems(Db &db, qint32 recordNumber)
{
    if (inv::MsgBox(QStringLiteral("Do you want to directly convert the delivery into pieces?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Warning) != QMessageBox::Yes)
        return;
    const inv::Rows rows = inv::callProcedure(db, QStringLiteral("sp_Inv_GetTransDetails"), {QString::number(recordNumber)});
    bool allDone = true;
    for (const inv::Row &r : rows)
        allDone = SaveStock(db, r.text(QStringLiteral("SourceItem")), r.text(QStringLiteral("ReceivingItem")),
                            r.text(QStringLiteral("SourceLocation")), r.text(QStringLiteral("DocumentNo")),
                            r.text(QStringLiteral("TransDate")), r.number(QStringLiteral("QtyTransferred")),
                            r.number(QStringLiteral("QtyReceived")), r.number(QStringLiteral("AveCostSource")),
                            r.number(QStringLiteral("AveCostRec")), r.number(QStringLiteral("ListCostSource")),
                            r.number(QStringLiteral("ListCostRec")), r.text(QStringLiteral("UserID"))) &&
                  allDone;
    if (!rows.isEmpty() && allDone)
        inv::MsgBox(QStringLiteral("Items transferred successfully!"), QMessageBox::Ok, QMessageBox::NoIcon, QStringLiteral("MESSAGE"));
}

bool SaveKit(Db &db, qint32 recordNumber)
{
    try {
        inv::runInTransaction(db, [&] {
            if (db.exec(QStringLiteral("UPDATE tbInvKitConvert SET Status = 'P' WHERE RecordNumber = ? AND Status IS NULL"),
                        {recordNumber}) == 0)
                return;
            const QString record = QString::number(recordNumber);
            inv::callProcedure(db, QStringLiteral("sp_Inv_Update_ItemtoKitConversion_Auto"), {record});
            inv::callProcedure(db, QStringLiteral("sp_Inv_Update_Item_Convert"), {record});
        });
        return true;
    } catch (const inv::AppError &e) {
        showError(e);
        return false;
    }
}

void afterPostedReceipt(Db &db, qint32 recordNumber, const QString &documentNo)
{
    const auto pending = [&](const char *table) {
        return db.queryRow(QStringLiteral("SELECT 1 AS Found FROM %1 WHERE RecordNumber = ? AND Status IS NULL LIMIT 1")
                               .arg(QLatin1String(table)),
                           {recordNumber})
                   .columnCount() > 0;
    };
    if (pending("tbinvItemTransfer"))
        ConvertTransferItems(db, recordNumber);
    if (pending("tbInvKitConvert") &&
        inv::MsgBox(QStringLiteral("Do you want to breakdown Kit into items?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Warning) == QMessageBox::Yes)
        SaveKit(db, recordNumber);
    modInventory::SaveUserLog(QStringLiteral("Click Post Purchase Recording.. RR# ") + documentNo);
    if (inv::MsgBox(QStringLiteral("Do you want to print Receiving Report?"), QMessageBox::Yes | QMessageBox::No,
                    QMessageBox::Question) == QMessageBox::Yes) {
        modInventory::OpenReport(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/RRFormNew.rpt"),
                                 {modInventory::HospitalName, modInventory::HospitalAddress, recordNumber});
        modInventory::ShowReportViewer(false, QStringLiteral("Receiving Report"));
    }
    modInventory::ReloadHeaderList = true;
}

}  // namespace receiving
