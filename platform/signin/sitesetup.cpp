#include "platform/signin/sitesetup.h"

#include "platform/commandanswer.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/signin/rightcolumns.h"
#include "platform/signin/terminalquestions.h"
#include "platform/signin/useraccounts.h"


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

SiteDetails askSiteDetails(QTextStream &in, QTextStream &out, bool hideTyping)
{
    TerminalQuestions ask(in, out, hideTyping, OnBadAnswer::AskAgain, Source,
                          QStringLiteral("Site set-up cancelled: the answers ended before the last question. "
                                         "Nothing was written."));
    SiteDetails site;
    site.hospitalName = ask.text(QStringLiteral("Hospital name: "), HospitalNameWidth);
    site.hospitalAddress = ask.text(QStringLiteral("Hospital address: "), HospitalAddressWidth);
    site.adminId = ask.text(QStringLiteral("Administrator's user ID: "), SignInIdWidth).toUpper();
    site.adminName = ask.text(QStringLiteral("Administrator's name: "), SignInNameWidth);
    site.adminPassword = ask.password();
    return site;
}

void setUpSite(Db &db, const SiteDetails &site)
{
    runInTransaction(db, [&] {
        // Two set-ups started at once: the second waits here, then sees the
        // first one's administrator. (SQLite's transaction holds the write
        // lock already.)
        if (db.engine() == Engine::PostgreSQL)
            db.exec(QStringLiteral("LOCK TABLE Password.tbPasswordMain IN EXCLUSIVE MODE"));
        refuseWhenUsersExist(db);

        db.exec(QStringLiteral("DELETE FROM tbHospitalInfo"));
        db.exec(QStringLiteral("INSERT INTO tbHospitalInfo (Company, Address1, POMonthsToDeliver, MinimumOrAverage, "
                               "isPOEntered, isWDNumberEntered, SSL, VAT, ClientName, isWDPerLocation, isPORePrint, "
                               "isListCost, IsCanConvert) VALUES (?, ?, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0)"),
                {site.hospitalName, site.hospitalAddress});
        insertSignInRow(db, {site.adminId, site.adminName, AdministrationDepartment, site.adminPassword,
                             SupervisorRightCodes});
        grantEveryRight(db, site.adminId);
    });
}

int runSiteSetup(const ConnectionSpec &spec, QTextStream &in, QTextStream &out, bool hideTyping)
{
    return answerCommand(out, [&] {
        Db db = Db::open(spec);
        upgradeSchema(db);
        refuseWhenUsersExist(db);
        out << "Setting up the site on " << spec.toString() << ".\n";
        const SiteDetails site = askSiteDetails(in, out, hideTyping);
        setUpSite(db, site);
        out << QStringLiteral("The site is set up. Sign in as user %1 with the password given.\n").arg(site.adminId);
    });
}

}  // namespace inv
