#pragma once
// Program-wide values and shared procedures: the signed-in user, the
// hospital settings, the user's rights and the workstation settings. The
// start-up (sign-in, main window) is app/startup.h.

#include "app/clsEmployee.h"
#include "app/rights.h"
#include "platform/db/db.h"
#include "platform/signin/clsCurrentUser.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

namespace modInventory {

// The sign-in component; set by Main and alive until the program ends.
inline inv::clsCurrentUser *CurrentUser = nullptr;
// The shared connection of the signed-in user.
inv::Db &Conn();

// Hospital settings (first row of tbHospitalInfo).
inline QString HospitalName;
inline QString HospitalAddress;
inline QDateTime ServerDate = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
inline double POMonthsToDeliver = 0;
inline bool MinimumOrAverage = false;
inline bool isPOEntered = false;
inline bool isWDNumberEntered = false;
inline double HospitalSSL = 0;
inline double HospitalVAT = 0;
inline QString ClientName;
inline bool isWDPerLocation = false;
inline bool isPORePrint = false;
inline bool isListCost = false;

// 2 floor-ceiling, 1 min-stock, 0 without a settings row.
inline long ROPScheme = 0;
// "A" when any user of department "4" or "00" exists, else empty.
inline QString InventoryTypeAccess;

// The signed-in user's rights.
inline inv::UserRights Rights;

// Workstation settings (section Settings of the settings store).
// Like every program-wide value they are zero, empty or False until read;
// the defaults of a missing key are applied by LoadWorkstationSettings.
inline QString DefaultLocation;
inline double InPatientRounding = 0;
inline double OutPatientRounding = 0;
inline double DefaultMarkupIn = 0;
inline double DefaultMarkupOut = 0;
inline bool AutoComputePriceIn = false;
inline bool AutoComputePriceOut = false;
inline QString LocalServer;
// Monday to Sunday.
inline std::array<bool, 7> PRScheduleDays{};

// Reads the workstation settings from section Settings of the settings
// store; a stored value that does not convert leaves its value unchanged.
void LoadWorkstationSettings();
// Writes every workstation setting held in memory to section Settings, in
// the form LoadWorkstationSettings reads back: numbers as plain decimal text
// with a point, flags "True" or "False". False when the store could not be
// written.
bool SaveWorkstationSettings();

// Day 0 of the original's date type: 30 December 1899 00:00.
QDateTime zeroDate();

// Sets InventoryTypeAccess from the password table.
void LoadInventoryTypeAccess();
// Reads the hospital settings; false, with every value left as it was, when
// tbHospitalInfo has no row.
bool ReadHospitalInfo();
void LoadUserRights();
void LoadReportRights();
void RefreshServerDate();
// `defaultValue` when `value` is Null, else `value` unchanged.
QVariant Nz(const QVariant &value, const QVariant &defaultValue);
// One user-log line for the signed-in user.
void SaveUserLog(const QString &text);

// The code a pick list (frmLookup, frmItemLookup) hands back; empty when
// nothing was chosen.
inline QString LookupResult;

// A document list clears it before it opens an entry screen and reloads
// its rows when it is set afterwards; a successful save sets it.
inline bool ReloadHeaderList = false;
// Set while a "..." search button's search runs.
inline bool SearchClicked = false;
// Switches that start off; no screen or setting turns them on.
inline bool UseMultiplePO = false;
inline bool UseItemTransfer = false;
inline bool UseKitConvert = false;
inline bool UseCorrectionApproval = false;

// The shared employee record: created on first use, released when the main
// window closes.
clsEmployee &SharedEmployee();
void ReleaseSharedEmployee();

// Puts every program-wide value back to its state before start-up.
void ResetProgramState();

}  // namespace modInventory
