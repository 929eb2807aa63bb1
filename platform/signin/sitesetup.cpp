/*
 * Sets up an empty site database by asking questions on the terminal and writing the answers.
 * runSiteSetup opens the database, brings its schema up to date, refuses one with users, then
 * passes what askSiteDetails collects to setUpSite. That function hands its own deletes and
 * inserts to writeUser as a callback, so they are stored before the administrator's sign-in row.
 * The count of sign-in rows is the one sign that a site is set up.
 */
#include "platform/signin/sitesetup.h"

#include "platform/commandanswer.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/signin/rightcolumns.h"
#include "platform/signin/terminalquestions.h"

namespace inv {

namespace {

const QString Source = QStringLiteral("Site set-up");

// Column widths of the hospital row (the user's are in useraccounts.h).
constexpr int HospitalNameWidth = 100;
constexpr int HospitalAddressWidth = 150;

bool hasUsers(Db &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Password.tbPasswordMain")).toInt() > 0;
}

// Also passed to writeUser as its check, where the throw stops the work before the writes that
// follow it.
void refuseWhenUsersExist(Db &db)
{
    if (hasUsers(db))
        throw AppError(AppError::DatabaseErrorNumber, Source, siteSetUpAlreadyText());
}

}  // namespace

QString siteSetUpAlreadyText()
{
    return QStringLiteral("This database has users already: the site is set up. "
                          "Sign in as its administrator to give users their rights.");
}

// A bad answer is asked again here, so one slip does not cost the answers already typed.
SiteDetails askSiteDetails(QIODevice &in, QTextStream &out, bool hideTyping)
{
    TerminalQuestions ask(in, out, hideTyping, OnBadAnswer::AskAgain, Source,
                          QStringLiteral("Site set-up cancelled: the answers ended before the last question. "
                                         "Nothing was written."));
    SiteDetails site;
    site.hospitalName = ask.text(QStringLiteral("Hospital name: "), HospitalNameWidth);
    site.hospitalAddress = ask.text(QStringLiteral("Hospital address: "), HospitalAddressWidth);
    site.admin.id = ask.text(QStringLiteral("Administrator's user ID: "), SignInIdWidth).toUpper();
    // Each part can fit its own column and the joined name still be too long, so all three are
    // asked again.
    for (;;) {  // the sign-in keeps "LAST, FIRST MIDDLE" in one column
        askName(ask, site.admin);
        if (site.admin.fullName().size() <= SignInNameWidth)
            break;
        out << QStringLiteral("The name is longer than %1 characters in all. Please type it again.\n").arg(SignInNameWidth);
    }
    site.admin.department = AdministrationDepartment;
    site.admin.password = ask.password();
    return site;
}

void setUpSite(Db &db, const SiteDetails &site)
{
    // The department is set on a copy, so a caller's SiteDetails may leave it empty.
    NewUser admin = site.admin;
    admin.department = AdministrationDepartment;
    if (const QString fault = newUserFault(admin); !fault.isEmpty())
        throw AppError(AppError::DatabaseErrorNumber, Source, fault + QStringLiteral(" Nothing was written."));
    // These writes may run again after an interruption, so each insert has a delete before it and
    // a second run leaves the same rows.
    writeUser(db, admin, SupervisorRightCodes, [&] { refuseWhenUsersExist(db); }, [&] {
        db.exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company, Address1, POMonthsToDeliver, MinimumOrAverage, "
                               "isPOEntered, isWDNumberEntered, SSL, VAT, ClientName, isWDPerLocation, isPORePrint, "
                               "isListCost, IsCanConvert) VALUES (?, ?, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0)"),
                {site.hospitalName, site.hospitalAddress});
        // The database has no user, so a rights row here is one an
        // interrupted set-up left, perhaps for another ID: none may wait for
        // a user added later under that ID.
        db.exec(QStringLiteral("DELETE FROM tbInvUserSettings"));
        db.exec(QStringLiteral("DELETE FROM tbInvUserSettingsReport"));
        // Trimmed and upper-cased just as writeUser stores the sign-in ID, so that the rights rows
        // and the sign-in row carry the same ID.
        grantEveryRight(db, admin.id.trimmed().toUpper());
    });
}

int runSiteSetup(const ConnectionSpec &spec, QIODevice &in, QTextStream &out, bool hideTyping)
{
    return answerCommand(out, [&] {
        Db db = Db::open(spec);
        upgradeSchema(db);
        // Checked before the questions to spare useless typing; setUpSite checks again, since a
        // user may be added while they are answered.
        refuseWhenUsersExist(db);
        out << "Setting up the site on " << spec.toString() << ".\n";
        const SiteDetails site = askSiteDetails(in, out, hideTyping);
        setUpSite(db, site);
        out << QStringLiteral("The site is set up. Sign in as user %1 with the password given.\n").arg(site.admin.id);
    });
}

}  // namespace inv
