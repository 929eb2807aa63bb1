/*
 * Stores and reads what one user may do: the numbered rights and the purchase-order suffix share a
 * row, the report rights have a row of their own, and each location given is one row. The
 * functions that write refuse an empty user id first, then either run one insert-or-update
 * statement or loop inside a transaction. The reads turn a missing row into everything switched
 * off. The named procedures at the end unpack positional arguments and call these functions, or
 * hold the query that a function here runs by name, as listUsers does with sp_Inv_ListUser.
 */
#include "settings/userrights.h"

#include "platform/db/transaction.h"
#include "platform/kit/likeprefix.h"
#include "platform/procedures/procedures.h"
#include "platform/signin/rightcolumns.h"

namespace settings {

namespace userrights_detail {

// Called ahead of the first statement or transaction of a write, so a refusal has nothing to undo.
void requireUser(const QString &userId)
{
    if (userId.isEmpty())
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("userrights"),
                            QStringLiteral("No user is chosen; nothing was saved."));
}

QStringList reportColumns()
{
// INV_REPORT_RIGHTS applies the given macro to each right in its list, and # turns the right's
// name into text. The column names and their order therefore come from that one list, and saving
// and loading cannot drift apart.
#define INV_REPORT_COLUMN_NAME(right) QStringLiteral(#right),
    return {INV_REPORT_RIGHTS(INV_REPORT_COLUMN_NAME)};
#undef INV_REPORT_COLUMN_NAME
}

QList<UserLocation> locationsOf(const inv::Rows &rows)
{
    QList<UserLocation> locations;
    // Columns are read by name, so a procedure may select them in either order;
    // sp_Inv_UserAvailableLocation puts Location first.
    for (const inv::Row &r : rows)
        locations.append({r.text(QStringLiteral("LocationID")), r.text(QStringLiteral("Location"))});
    return locations;
}

}  // namespace userrights_detail

using namespace userrights_detail;

void updateUserProfile(inv::Db &db, const QString &userId, int option, bool granted)
{
    requireUser(userId);
    // A column name cannot be bound as a parameter, so it is put into the SQL text. It comes from
    // the option lookup and not from the caller, and an unknown number gives null and stops here.
    const char *column = inv::rightOptionColumn(option);
    if (!column)
        throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("sp_Inv_UpdateUserProfile"),
                            QStringLiteral("There is no right with option number %1.").arg(option));
    // One statement: two editors giving a new user different rights at once
    // leave one row holding both.
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, %1) VALUES (?, ?) "
                           "ON CONFLICT (UserID) DO UPDATE SET %1 = excluded.%1")
                .arg(QLatin1String(column)),
            {userId, granted ? 1 : 0});
}

void saveRights(inv::Db &db, const QString &userId, const QList<RightChange> &changes)
{
    requireUser(userId);
    // An unknown option throws out of the loop and takes the earlier changes with it: with options
    // 7 and then 99, right 7 is not kept either. When an option occurs twice, the later change
    // wins.
    inv::runInTransaction(db, [&] {
        for (const RightChange &change : changes)
            updateUserProfile(db, userId, change.option, change.granted);
    });
}

void saveSuffix(inv::Db &db, const QString &userId, const QString &typed)
{
    requireUser(userId);
    const QString suffix = typed.trimmed();
    // Typed "  AB " is stored as "AB". Blanks alone become a null that still has the string type,
    // so the column holds Null and not an empty text.
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, POSuffix) VALUES (?, ?) "
                           "ON CONFLICT (UserID) DO UPDATE SET POSuffix = excluded.POSuffix"),
            {userId, suffix.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(suffix)});
}

UserProfile loadUserProfile(inv::Db &db, const QString &userId)
{
    UserProfile profile;
    const inv::Row row = db.queryRow(QStringLiteral("SELECT * FROM tbInvUserSettings WHERE UserID = ?"), {userId});
    // A result without columns is how a missing row shows; the profile then goes back with its
    // defaults and hasRow false.
    if (row.columnCount() == 0)
        return profile;
    profile.hasRow = true;
    // option.number indexes an array of 44 without a bounds check, so a new option above 43 needs
    // a larger array in UserProfile.
    for (const inv::RightOption &option : inv::RightOptions)
        profile.rights[option.number] = row.flag(QLatin1String(option.column));
    profile.suffix = row.text(QStringLiteral("POSuffix"));
    return profile;
}

void saveReportRights(inv::Db &db, const QString &userId, const ReportRights &rights)
{
    requireUser(userId);
    const QStringList columns = reportColumns();
    inv::Args values{userId};
    QStringList updates;
    // values, updates and columns are built in step: the user id is first in values, and right i
    // follows at position i + 1. ReportRightCount has to equal the number of names in the list, or
    // columns.at(i) runs past the end or a placeholder stays without a value.
    for (int i = 0; i < ReportRightCount; ++i) {
        values.append(rights[i] ? 1 : 0);
        updates << QStringLiteral("%1 = excluded.%1").arg(columns.at(i));
    }
    // One "?" for the user and ", ?" repeated 25 times make 26 placeholders for the 26 values.
    // Every report column is in the update part, so a save replaces the whole set, where
    // updateUserProfile changes one column.
    db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, %1) VALUES (?%2) "
                           "ON CONFLICT (UserID) DO UPDATE SET %3")
                .arg(columns.join(QLatin1String(", ")), QStringLiteral(", ?").repeated(columns.size()),
                     updates.join(QLatin1String(", "))),
            values);
}

ReportRights loadReportRights(inv::Db &db, const QString &userId)
{
    ReportRights rights{};
    const inv::Row row =
        db.queryRow(QStringLiteral("SELECT * FROM tbInvUserSettingsReport WHERE UserID = ?"), {userId});
    if (row.columnCount() == 0)
        return rights;
    // The same list in the same order as in saveReportRights, so index i means the same right both
    // ways.
    const QStringList columns = reportColumns();
    for (int i = 0; i < ReportRightCount; ++i)
        rights[i] = row.flag(columns.at(i));
    return rights;
}

inv::Rows listUsers(inv::Db &db, const QString &lastName)
{
    return inv::callProcedure(db, QStringLiteral("sp_Inv_ListUser"), {lastName});
}

QList<UserLocation> assignedLocations(inv::Db &db, const QString &userId)
{
    return locationsOf(inv::callProcedure(db, QStringLiteral("sp_Inv_UserLocation"), {userId}));
}

QList<UserLocation> availableLocations(inv::Db &db, const QString &userId)
{
    return locationsOf(inv::callProcedure(db, QStringLiteral("sp_Inv_UserAvailableLocation"), {userId}));
}

void giveLocations(inv::Db &db, const QString &userId, const QStringList &locationIds)
{
    requireUser(userId);
    // The conflict clause relies on a unique key over UserID and LocationID together. A failure at
    // one location undoes those inserted before it.
    inv::runInTransaction(db, [&] {
        for (const QString &id : locationIds)
            db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) VALUES (?, ?) "
                                   "ON CONFLICT (UserID, LocationID) DO NOTHING"),
                    {userId, id});
    });
}

void takeLocations(inv::Db &db, const QString &userId, const QStringList &locationIds)
{
    requireUser(userId);
    // Taking a location the user does not have deletes no row and is no error.
    inv::runInTransaction(db, [&] {
        for (const QString &id : locationIds)
            db.exec(QStringLiteral("DELETE FROM tbInvUserLocation WHERE UserID = ? AND LocationID = ?"), {userId, id});
    });
}

}  // namespace settings

using namespace inv;

// user, option (1 to 43), value: sets the option's right, creating the row.
INV_PROCEDURE(sp_Inv_UpdateUserProfile)
{
    settings::updateUserProfile(db, args.text(0), int(args.integer(1)), args.integer(2) != 0);
    return {};
}

// user, then the 25 report rights ('1' or '0') in the editor's box order:
// the user's one row, created or replaced.
INV_PROCEDURE(sp_Inv_InsertUserReportSetting)
{
    settings::ReportRights rights{};
    // Argument 0 is the user, so right 0 is argument 1 and right 24 is argument 25. Only "1"
    // grants; any other text clears the right.
    for (int i = 0; i < settings::ReportRightCount; ++i)
        rights[i] = args.text(i + 1).trimmed() == QLatin1String("1");
    settings::saveReportRights(db, args.text(0), rights);
    return {};
}

// [last name]: the users of the system with their names, by name; a text
// keeps those whose last name starts with it, letter case aside.
INV_READ_PROCEDURE(sp_Inv_ListUser)
{
    const QString text = args.text(0, QString()).trimmed();
    // The text is bound twice: empty, it makes the first test true and lists everybody; otherwise
    // the second, a prefix pattern, decides. A user without an employee row is matched and shown
    // by EmployeeName. COALESCE around each name part keeps one Null from turning the whole joined
    // name into Null.
    return db.query(
        QStringLiteral(
            "SELECT p.EmployeeId AS \"Employee #\", "
            "CASE WHEN e.EmployeeID IS NULL THEN COALESCE(p.EmployeeName, '') "
            "ELSE COALESCE(e.LastName, '') || ', ' || COALESCE(e.FirstName, '') || ' ' || COALESCE(e.MiddleName, '') "
            "END AS \"Name\" "
            "FROM Password.tbPasswordMain p LEFT JOIN tbInvEmployee e ON e.EmployeeID = p.EmployeeId "
            "WHERE ? = '' OR COALESCE(e.LastName, p.EmployeeName, '') {ilike} ?%1 "
            "ORDER BY 2, 1")
            .arg(LikeEscape),
        {text, LikePrefix(text)});
}

// user: the active locations not given to the user, by name.
INV_READ_PROCEDURE(sp_Inv_UserAvailableLocation)
{
    // The Null test is needed because Status <> 'I' is not true for Null, which would drop
    // locations that have no status.
    return db.query(QStringLiteral(
        "SELECT l.Location AS Location, l.LocationID AS LocationID FROM tbInvLocation l "
        "WHERE (l.Status IS NULL OR l.Status <> 'I') "
        "AND NOT EXISTS (SELECT 1 FROM tbInvUserLocation u WHERE u.UserID = ? AND u.LocationID = l.LocationID) "
        "ORDER BY l.Location, l.LocationID"),
        {args.text(0)});
}
