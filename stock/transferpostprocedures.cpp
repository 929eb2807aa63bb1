// The procedures of the transfer save and posting, each a one-line adapter
// over the typed functions (stock/transfersave.h, stock/transferpost.h) for
// callers that still go by name. Record numbers arrive as " n". What they
// store is held to the save's own checks, so a value the posting would
// refuse later is refused here, before anything is written.

#include "app/modInventory.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

namespace {

qint32 recordOf(const inv::ProcArgs &args, int i) { return qint32(inv::Val(args.text(i).trimmed())); }

// The conversion flag "0": the tagged lines were converted before.
bool convertedBefore(const inv::ProcArgs &args, int i) { return args.text(i, {}).trimmed() == QLatin1String("0"); }

// A header through the save's checks, then stored.
void insertCheckedHeader(inv::Db &db, const QString &procedure, const inv::ProcArgs &args, const QString &documentNumber,
                         int correctionArg)
{
    const QDateTime transDate = args.dateTime(3);
    stock::checkTransferHeader(db, args.text(1), args.text(2), transDate, procedure);
    stock::insertTransferHeader(db, recordOf(args, 0), args.text(1), args.text(2), transDate, documentNumber,
                                args.text(correctionArg).trimmed() == QLatin1String("1"), modInventory::isWDPerLocation);
}

}  // namespace

// (rec, source, target, date, document number, correction '1'/'0')
INV_PROCEDURE(sp_inv_saveWDHeader)
{
    insertCheckedHeader(db, QStringLiteral("sp_inv_saveWDHeader"), args, args.text(4), 5);
    return {};
}

// (rec, source, target, date, correction '1'/'0'): numbered by us
INV_PROCEDURE(sp_inv_saveWDHeader_New)
{
    insertCheckedHeader(db, QStringLiteral("sp_inv_saveWDHeader_New"), args, QStringLiteral("New"), 4);
    return {};
}

// (item, source, rec, quantity, user, target)
// A tagged line's quantity is stored as typed, above 0 (a correction
// converts nothing).
INV_PROCEDURE(sp_inv_InsertTransfer_WPosting)
{
    const double quantity = args.number(3);
    stock::checkTransferQuantity(inv::roundToScale(quantity, inv::QtyScale), false,
                                 QStringLiteral("Item %1").arg(args.text(0).trimmed()), QStringLiteral("sp_inv_InsertTransfer_WPosting"));
    stock::recordTaggedLine(db, recordOf(args, 2), args.text(0), args.text(1), quantity, args.text(4), args.text(5));
    return {};
}

// (rec): the document's pending conversion rows
INV_READ_PROCEDURE(sp_Inv_GetWDTransDetails) { return stock::pendingTaggedRowsTable(db, recordOf(args, 0)); }

// (source, receiving, source loc, doc, date, qtyT, qtyR, aveSrc, aveRec, listSrc, listRec, user, target)
INV_PROCEDURE(sp_Inv_WithdrawalPosting_Auto)
{
    stock::convertTaggedRow(db, recordOf(args, 3),
                            stock::conversionOf(args.text(0), args.text(1), args.text(2), args.text(3), args.dateTime(4),
                                                args.number(5), args.number(6), args.number(7), args.number(8), args.text(11),
                                                args.text(12)));
    return {};
}

// (source, target, date, TransNum, user, rec, flag): the source side
INV_PROCEDURE(sp_Inv_Insert_Withdrawal_WD)
{
    inv::postMovements(db, stock::transferMovements(db, recordOf(args, 5), stock::TransferSide::Source, args.dateTime(2),
                                                    args.text(4), convertedBefore(args, 6)));
    return {};
}

// (date, target, source, user, TransNum, rec, flag): the receiving side
INV_PROCEDURE(sp_Inv_Insert_Withdrawal_RT)
{
    inv::postMovements(db, stock::transferMovements(db, recordOf(args, 5), stock::TransferSide::Target, args.dateTime(0),
                                                    args.text(3), convertedBefore(args, 6)));
    return {};
}
