#pragma once
// The user rights service: what the user-rights editor reads and stores for
// one user, the user list it picks from, and the procedures of the rights
// tables. Every value is bound; an empty user id is refused before anything
// is written (a row for user '' would be nobody's).
//
//   settings::saveRights(db, "00123", {{7, true}});          // "Master File"
//   const settings::UserProfile p = settings::loadUserProfile(db, "00123");

#include "platform/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace settings {

// One right of tbInvUserSettings set or cleared, by its option number.
struct RightChange {
    int option = 0;
    bool granted = false;
    bool operator==(const RightChange &) const = default;
};

// A user's row of tbInvUserSettings as the editor shows it. Without a row
// every right is off and there is no suffix.
struct UserProfile {
    bool hasRow = false;
    std::array<bool, 44> rights{};  // by option number; [0] is unused
    QString suffix;
};

constexpr int ReportRightCount = 25;
using ReportRights = std::array<bool, ReportRightCount>;  // in the editor's box order

// Sets one option's column, creating the user's row (0 in every other right)
// when there is none. Throws AppError for an empty user or an option that is
// not 1 to 43, writing nothing.
void updateUserProfile(inv::Db &db, const QString &userId, int option, bool granted);
// The changes in their order, in one transaction: all of them or none.
void saveRights(inv::Db &db, const QString &userId, const QList<RightChange> &changes);
// The suffix as typed: trimmed, an empty one stored as Null; the row is
// created when missing.
void saveSuffix(inv::Db &db, const QString &userId, const QString &typed);
UserProfile loadUserProfile(inv::Db &db, const QString &userId);

// The user's one report-rights row, created or replaced.
void saveReportRights(inv::Db &db, const QString &userId, const ReportRights &rights);
ReportRights loadReportRights(inv::Db &db, const QString &userId);

// The users of the system ("Employee #", "Name"), by name; a text lists only
// those whose last name starts with it, letter case aside.
inv::Rows listUsers(inv::Db &db, const QString &lastName = {});

struct UserLocation {
    QString id;
    QString name;
    bool operator==(const UserLocation &) const = default;
};
// The user's locations, and the active ones not given to the user, by name.
QList<UserLocation> assignedLocations(inv::Db &db, const QString &userId);
QList<UserLocation> availableLocations(inv::Db &db, const QString &userId);
// Gives or takes the locations, in one transaction. Giving a location the
// user already has changes nothing (two editors adding it at once leave one
// row).
void giveLocations(inv::Db &db, const QString &userId, const QStringList &locationIds);
void takeLocations(inv::Db &db, const QString &userId, const QStringList &locationIds);

}  // namespace settings
