// The procedures the transfer entry reads: each runs the statement of
// stock/transferentry.h.

#include "platform/procedures/procedures.h"
#include "stock/transferentry.h"

namespace {

inv::Rows runTransferEntryQuery(inv::Db &db, const stock::TransferQuery &q) { return db.query(q.sql, q.args); }

}  // namespace

// (record number): the lines of a saved transfer
INV_READ_PROCEDURE(sp_Inv_Load_WithdrawalDetails)
{
    return runTransferEntryQuery(db, stock::savedTransferLines(qint32(args.integer(0))));
}

// (request number): the request's header as a new transfer
INV_READ_PROCEDURE(sp_Inv_GetRequestHeader)
{
    return runTransferEntryQuery(db, stock::requestHeader(args.text(0)));
}

// (request number): the request's lines as transfer lines
INV_READ_PROCEDURE(sp_Inv_GetRequestDetails)
{
    return runTransferEntryQuery(db, stock::requestTransferLines(args.text(0)));
}

// (document number): the posted transfers bearing it, newest first
INV_READ_PROCEDURE(sp_Inv_GetWithdrawHeader)
{
    return runTransferEntryQuery(db, stock::documentsBearing(args.text(0).trimmed()));
}
