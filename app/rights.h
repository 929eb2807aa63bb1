#pragma once
// The signed-in user's rights: one Boolean per right column of
// tbInvUserSettings (all but isApproveRIV, which the program never reads) and
// of tbInvUserSettingsReport, under the column's own name.

#include <QString>
#include <QStringList>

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

struct UserRights {
#define INV_DECLARE_RIGHT(name) bool name = false;
    INV_TRANSACTION_RIGHTS(INV_DECLARE_RIGHT)
    INV_REPORT_RIGHTS(INV_DECLARE_RIGHT)
#undef INV_DECLARE_RIGHT

    // The right of that name, or nullptr for a name that is no right.
    bool *find(const QString &name);
    // The value of a right by name; an empty name is "no right needed" (true).
    bool allows(const QString &name) const;

    static QStringList transactionRightNames();
    static QStringList reportRightNames();
};

}  // namespace inv
