/*
 * Fills and clears the values the whole program shares: hospital data, workstation settings, user
 * rights, the server date and one employee record. Hospital data, rights and location access are
 * read through Conn(), so CurrentUser must be set before their loaders run; workstation settings
 * come from QSettings and need no sign-in. ResetProgramState empties the shared values, after
 * which the loaders have to run again.
 */
#include "app/modInventory.h"

#include "platform/kit/values.h"
#include "platform/procedures/userlog.h"

#include <QSettings>

namespace modInventory {

namespace {
std::unique_ptr<clsEmployee> sharedEmployee;
}  // namespace

inv::Db &Conn()
{
    // Uses the database error number, so callers handle a missing sign-in like a failed query;
    // RefreshServerDate, for one, then falls back to the local date.
    if (!CurrentUser)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("modInventory"),
                            QStringLiteral("Operation is not allowed when the object is closed."));
    return CurrentUser->sqlconnection();
}

namespace {
// Reads a setting as text and converts it; false when it does not convert.
bool toNumber(const QString &text, double &value)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

// The keys of PRScheduleDays, Monday first.
const char *const ScheduleDayKeys[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Accepts true or false in any letter case, then numbers: "-1" gives true and "0" false. Text such
// as "yes" returns false and leaves `value` alone.
bool toFlag(const QString &text, bool &value)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        value = t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return true;
    }
    double number = 0;
    if (!toNumber(t, number))
        return false;
    value = number != 0;
    return true;
}
}  // namespace

void LoadWorkstationSettings()
{
    QSettings store;
    store.beginGroup(QStringLiteral("Settings"));
    // The fallback applies only when the key is absent. A stored text that does not convert keeps
    // the variable's previous value, not the fallback.
    auto text = [&](const char *key, const QString &fallback) {
        return store.value(QLatin1String(key), fallback).toString();
    };
    LocalServer = text("LocalServer", QString());
    DefaultLocation = text("DefaultLocation", QStringLiteral("19"));
    toNumber(text("InPatientRounding", QStringLiteral("0.05")), InPatientRounding);
    toNumber(text("OutPatientRounding", QStringLiteral("0.05")), OutPatientRounding);
    toNumber(text("DefaultMarkupIn", QStringLiteral("60")), DefaultMarkupIn);
    toNumber(text("DefaultMarkupOut", QStringLiteral("5")), DefaultMarkupOut);
    toFlag(text("AutoComputePriceIn", QStringLiteral("True")), AutoComputePriceIn);
    toFlag(text("AutoComputePriceOut", QStringLiteral("True")), AutoComputePriceOut);
    // Index 0 is Monday; the order of ScheduleDayKeys must match PRScheduleDays here and when
    // saving.
    for (int i = 0; i < 7; ++i)
        toFlag(text(ScheduleDayKeys[i], QStringLiteral("False")), PRScheduleDays[i]);
}

bool SaveWorkstationSettings()
{
    QSettings store;
    store.beginGroup(QStringLiteral("Settings"));
    auto put = [&](const char *key, const QString &value) { store.setValue(QLatin1String(key), value); };
    auto flag = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    put("LocalServer", LocalServer);
    put("DefaultLocation", DefaultLocation);
    put("InPatientRounding", inv::CStr(InPatientRounding));
    put("OutPatientRounding", inv::CStr(OutPatientRounding));
    put("DefaultMarkupIn", inv::CStr(DefaultMarkupIn));
    put("DefaultMarkupOut", inv::CStr(DefaultMarkupOut));
    put("AutoComputePriceIn", flag(AutoComputePriceIn));
    put("AutoComputePriceOut", flag(AutoComputePriceOut));
    for (int i = 0; i < 7; ++i)
        put(ScheduleDayKeys[i], flag(PRScheduleDays[i]));
    store.endGroup();
    // setValue reports no failure itself; sync writes the values out so that status can tell
    // whether that worked.
    store.sync();
    return store.status() == QSettings::NoError;
}

QDateTime zeroDate() { return QDateTime(inv::ZeroDate, QTime(0, 0)); }

void LoadInventoryTypeAccess()
{
    // Not limited to the signed-in user: any inventory or administration user
    // in the password table opens every location.
    const inv::Row dept = Conn().queryRow(QStringLiteral(
        "SELECT COALESCE(DepartmentID, '') AS DepartmentID FROM Password.tbPasswordMain "
        "WHERE DepartmentID IN ('4', '00') LIMIT 1"));
    const QString deptId = dept.columnCount() ? dept.text(QStringLiteral("DepartmentID")) : QString();
    InventoryTypeAccess = (deptId == QLatin1String("4") || deptId == QLatin1String("00"))
                              ? QStringLiteral("A") : QString();
}

bool ReadHospitalInfo()
{
    const inv::Rows rows = Conn().query(
        QStringLiteral("SELECT *, {now} AS CurDate FROM tbHospitalInfo LIMIT 1"));
    // Returns before any assignment, so without a row the earlier hospital values remain.
    if (rows.isEmpty())
        return false;
    const inv::Row &r = rows.first();
    auto text = [&](const char *c) { return Nz(r.value(QLatin1String(c)), QString()).toString(); };
    auto num = [&](const char *c) { return Nz(r.value(QLatin1String(c)), 0).toDouble(); };
    auto flag = [&](const char *c) { return num(c) != 0.0; };

    HospitalName = text("Company");
    HospitalAddress = text("Address1");
    ServerDate = r.dateTime(QStringLiteral("CurDate"));
    POMonthsToDeliver = num("POMonthsToDeliver");
    MinimumOrAverage = flag("MinimumOrAverage");
    // Derived from the flag just read, so it must follow it: 2 when set, 1 when not. The 0 left by
    // ResetProgramState means no hospital row has been read since.
    ROPScheme = MinimumOrAverage ? 2 : 1;
    isPOEntered = flag("isPOEntered");
    isWDNumberEntered = flag("isWDNumberEntered");
    HospitalSSL = num("SSL");
    HospitalVAT = num("VAT");
    ClientName = text("ClientName");
    isWDPerLocation = flag("isWDPerLocation");
    isPORePrint = flag("isPORePrint");
    isListCost = flag("isListCost");
    return true;
}

namespace {
// Sets each named right from the user's row; without a row the rights stay.
void loadRights(const QString &table, const QStringList &names)
{
    // The table name is inserted into the SQL text, so it must be a fixed name from this code; the
    // user's code is bound as a parameter.
    const inv::Row row = Conn().queryRow(
        QStringLiteral("SELECT * FROM %1 WHERE UserID = ?").arg(table), {CurrentUser->EmployeeCode});
    if (row.columnCount() == 0)
        return;
    // The result of find is dereferenced unchecked, so pass only names that UserRights knows.
    for (const QString &name : names)
        *Rights.find(name) = row.flag(name);
}
}  // namespace

void LoadUserRights()
{
    loadRights(QStringLiteral("tbInvUserSettings"), inv::UserRights::transactionRightNames());
}

void LoadReportRights()
{
    loadRights(QStringLiteral("tbInvUserSettingsReport"), inv::UserRights::reportRightNames());
}

void RefreshServerDate()
{
    try {
        const inv::Row r = Conn().queryRow(QStringLiteral("SELECT {now} AS CurDate"));
        if (r.columnCount() > 0) {
            ServerDate = r.dateTime(QStringLiteral("CurDate"));
            return;
        }
    } catch (const inv::AppError &) {
        // falls back to the workstation's date below, without a message
    }
    // Also reached when the query gives no row. The time is midnight here, unlike a server value,
    // which can carry a time of day.
    ServerDate = QDate::currentDate().startOfDay();
}

// Only null is replaced; an empty but non-null string passes through unchanged.
QVariant Nz(const QVariant &value, const QVariant &defaultValue)
{
    return value.isNull() ? defaultValue : value;
}

void SaveUserLog(const QString &text)
{
    inv::saveUserLog(Conn(), CurrentUser->EmployeeCode, QStringLiteral("Inventory"), text);
}

// Created on first use. The reference ends with ReleaseSharedEmployee or ResetProgramState, so do
// not keep it across either.
clsEmployee &SharedEmployee()
{
    if (!sharedEmployee)
        sharedEmployee = std::make_unique<clsEmployee>();
    return *sharedEmployee;
}

void ReleaseSharedEmployee() { sharedEmployee.reset(); }

// Settings become empty or zero, not their defaults: DefaultLocation is blank until
// LoadWorkstationSettings runs again and, without a stored value, makes it "19". CurrentUser is
// left as it is.
void ResetProgramState()
{
    HospitalName.clear();
    HospitalAddress.clear();
    ServerDate = zeroDate();
    POMonthsToDeliver = 0;
    MinimumOrAverage = isPOEntered = isWDNumberEntered = false;
    HospitalSSL = HospitalVAT = 0;
    ClientName.clear();
    isWDPerLocation = isPORePrint = isListCost = false;
    ROPScheme = 0;
    InventoryTypeAccess.clear();
    Rights = inv::UserRights();
    DefaultLocation.clear();
    InPatientRounding = OutPatientRounding = 0;
    DefaultMarkupIn = DefaultMarkupOut = 0;
    AutoComputePriceIn = AutoComputePriceOut = false;
    LocalServer.clear();
    PRScheduleDays.fill(false);
    LookupResult.clear();
    ReloadHeaderList = SearchClicked = false;
    UseMultiplePO = UseItemTransfer = UseKitConvert = UseCorrectionApproval = false;
    ReleaseSharedEmployee();
}

}  // namespace modInventory
