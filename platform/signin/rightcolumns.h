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

// The number by which the rights editor saves each right of tbInvUserSettings
// (1 to 43). The numbers follow neither the column order above nor the
// editor's layout, and isApproveRIV (34), which the program never reads,
// has a number but no place above.
struct RightOption {
    int number;
    const char *column;
};
inline constexpr RightOption RightOptions[] = {
    {1, "isPOTransaction"}, {2, "isPODelete"}, {3, "isPU"}, {4, "isWD"}, {5, "isRT"}, {6, "isAD"},
    {7, "isMaster"}, {8, "isMasterIPM"}, {9, "isMasterOPM"}, {10, "isMasterLC"}, {11, "isMasterAC"},
    {12, "isMasterPacking"}, {13, "isLocation"}, {14, "isLocationIPM"}, {15, "isLocationOPM"},
    {16, "isLocationIPP"}, {17, "isLocationOPP"}, {18, "isLocationTable"}, {19, "isSupplierTable"},
    {20, "isProdClassTable"}, {21, "isTermsTable"}, {22, "isUOMTable"}, {23, "isUpdateIPP"},
    {24, "isUpdateOPP"}, {25, "isRecomputeInvBalance"}, {26, "isUpdateStockCardBalance"},
    {27, "isSystemSettings"}, {28, "isRIV"}, {29, "isRIVDelete"}, {30, "isUpdateLocationTable"},
    {31, "isViewCompanyPrice"}, {32, "isVerifyInventoryRequest"}, {33, "isViewMarkup"},
    {34, "isApproveRIV"}, {35, "isPOCreate"}, {36, "isPOEdit"}, {37, "isRIVCreate"}, {38, "isRIVEdit"},
    {39, "isRRCreate"}, {40, "isRREdit"}, {41, "isRRDelete"}, {42, "isApproveRRCorrection"},
    {43, "isApproveWDCorrection"},
};
inline constexpr int RightOptionCount = 43;

// The column of an option number; nullptr for a number that is no option.
inline const char *rightOptionColumn(int option)
{
    return option >= 1 && option <= RightOptionCount ? RightOptions[option - 1].column : nullptr;
}

// Gives the user a rights row and a report-rights row with every right on
// (isApproveRIV too, which is stored and edited only).
void grantEveryRight(Db &db, const QString &userId);

}  // namespace inv
