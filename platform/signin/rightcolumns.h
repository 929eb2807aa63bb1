#pragma once
// The right columns of tbInvUserSettings and tbInvUserSettingsReport, by
// name. The program reads them into inv::UserRights (app/rights.h); the site
// set-up gives the first administrator every one of them.

#include "platform/db/db.h"

// Transaction and master-file rights, in the rights editor's option order.
#define INV_TRANSACTION_RIGHTS(X) \
    X(isPOTransaction) X(isPODelete) X(isPU) X(isWD) \
    X(isRT) X(isAD) X(isMaster) X(isMasterIPM) \
    X(isMasterOPM) X(isMasterLC) X(isMasterAC) X(isMasterPacking) \
    X(isLocation) X(isLocationIPM) X(isLocationOPM) X(isLocationIPP) \
    X(isLocationOPP) X(isLocationTable) X(isSupplierTable) X(isProdClassTable) \
    X(isTermsTable) X(isUOMTable) X(isUpdateIPP) X(isUpdateOPP) \
    X(isRecomputeInvBalance) X(isUpdateStockCardBalance) X(isSystemSettings) X(isRIV) \
    X(isRIVDelete) X(isUpdateLocationTable) X(isViewCompanyPrice) X(isVerifyInventoryRequest) \
    X(isViewMarkup) X(isPOCreate) X(isPOEdit) X(isRIVCreate) \
    X(isRIVEdit) X(isRRCreate) X(isRREdit) X(isRRDelete) \
    X(isApproveRRCorrection) X(isApproveWDCorrection)

// Report rights, in the rights editor's check-box order.
#define INV_REPORT_RIGHTS(X) \
    X(isStockCard) X(isMILByLoc) X(isMILCon) X(isMILBir) \
    X(isPSL) X(isForOrder) X(isSumOfIssuance) X(isPriceList) \
    X(isFormRep) X(isExpiringDrugs) X(isInvMon) X(isSumOfSales) \
    X(isPrintInv) X(isPrintRR) X(isPrintMRIS) X(isPrintReturn) \
    X(isRepOnCor) X(isPrintPIP) X(isPrintPC) X(isPrintPRRep) \
    X(isUnPORep) X(isPRQuery) X(isRepDiscSup) X(isRepListRR) \
    X(isDOHRep)

namespace inv {

// Gives the user a rights row and a report-rights row with every right on
// (isApproveRIV too, which is stored and edited only).
void grantEveryRight(Db &db, const QString &userId);

}  // namespace inv
