// The procedures of the transfer list and its pickers: each runs the
// statement the screens read (stock/transferlists.h).

#include "platform/procedures/procedures.h"
#include "stock/transferlists.h"

namespace {

inv::Rows runTransferStatement(inv::Db &db, const stock::TransferStatement &s) { return db.query(s.sql, s.args); }

}  // namespace

// ('' always, user): the user's pending withdrawal requests
INV_READ_PROCEDURE(sp_Inv_ListofWithdrawalRequest)
{
    return runTransferStatement(db, stock::withdrawalRequests(args.text(1)));
}

// (request number)
INV_READ_PROCEDURE(sp_Inv_GetInventoryRequestDetails)
{
    return runTransferStatement(db, stock::requestLines(args.text(0)));
}

// (source location, document number '' = all)
INV_READ_PROCEDURE(sp_Inv_IssuanceList)
{
    return runTransferStatement(db, stock::issuances(stock::IssuanceSide::Source, args.text(0), args.text(1)));
}

// (target location, document number '' = all)
INV_READ_PROCEDURE(sp_Inv_IssuanceListByTargetLocation)
{
    return runTransferStatement(db, stock::issuances(stock::IssuanceSide::Target, args.text(0), args.text(1)));
}

// (source location, document number)
INV_READ_PROCEDURE(sp_Inv_IssuanceListDetails)
{
    return runTransferStatement(db, stock::issuanceLines(stock::IssuanceSide::Source, args.text(0), args.text(1)));
}

// (target location, document number)
INV_READ_PROCEDURE(sp_Inv_IssuanceListDetailsByTargetLocation)
{
    return runTransferStatement(db, stock::issuanceLines(stock::IssuanceSide::Target, args.text(0), args.text(1)));
}
