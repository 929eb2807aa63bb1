#include "platform/signin/sitesetup.h"

#include "platform/db/schema.h"
#include "platform/db/transaction.h"
#include "platform/signin/passwordhash.h"
#include "platform/signin/rightcolumns.h"

#include <termios.h>
#include <unistd.h>

namespace inv {

namespace {

const QString Source = QStringLiteral("Site set-up");

// Column widths of the rows written (tbHospitalInfo, Password.tbPasswordMain;
// the sign-in window takes user IDs of at most 15 characters).
constexpr int HospitalNameWidth = 100;
constexpr int HospitalAddressWidth = 150;
constexpr int UserIdWidth = 15;
constexpr int UserNameWidth = 100;

// Turns the terminal's echo off while it lives.
class HiddenTyping {
public:
    explicit HiddenTyping(bool hide)
    {
        if (!hide || !isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
            return;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        active = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
    ~HiddenTyping()
    {
        if (active)
            tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    HiddenTyping(const HiddenTyping &) = delete;
    HiddenTyping &operator=(const HiddenTyping &) = delete;

private:
    termios saved{};
    bool active = false;
};

class Questions {
public:
    Questions(QTextStream &in, QTextStream &out, bool hideTyping) : in(in), out(out), hideTyping(hideTyping) {}

    // A trimmed, non-blank answer of at most `width` characters.
    QString text(const QString &prompt, int width)
    {
        for (;;) {
            const QString answer = line(prompt, false).trimmed();
            if (answer.isEmpty())
                out << "An answer is needed.\n";
            else if (answer.size() > width)
                out << QStringLiteral("At most %1 characters, please.\n").arg(width);
            else
                return answer;
        }
    }

    // A non-empty password, typed the same twice; kept exactly as typed.
    QString password()
    {
        for (;;) {
            const QString first = line(QStringLiteral("Password: "), true);
            if (first.isEmpty()) {
                out << "An empty password is not allowed.\n";
                continue;
            }
            if (line(QStringLiteral("Password again: "), true) == first)
                return first;
            out << "The two passwords differ. Please type them again.\n";
        }
    }

private:
    QString line(const QString &prompt, bool secret)
    {
        out << prompt;
        out.flush();
        QString answer;
        bool read;
        {
            HiddenTyping hidden(secret && hideTyping);
            read = in.readLineInto(&answer);
        }
        if (secret && hideTyping)
            out << "\n";  // the Enter typed was not shown either
        if (!read)
            throw AppError(AppError::DatabaseErrorNumber, Source,
                           QStringLiteral("Site set-up cancelled: the answers ended before the last question. "
                                          "Nothing was written."));
        return answer;
    }

    QTextStream &in;
    QTextStream &out;
    bool hideTyping;
};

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
    Questions ask(in, out, hideTyping);
    SiteDetails site;
    site.hospitalName = ask.text(QStringLiteral("Hospital name: "), HospitalNameWidth);
    site.hospitalAddress = ask.text(QStringLiteral("Hospital address: "), HospitalAddressWidth);
    site.adminId = ask.text(QStringLiteral("Administrator's user ID: "), UserIdWidth).toUpper();
    site.adminName = ask.text(QStringLiteral("Administrator's name: "), UserNameWidth);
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
        db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain "
                               "(EmployeeId, Password, DepartmentID, Right_Code1, Right_Code2, EmployeeName) "
                               "VALUES (?, ?, '00', 'A', 'S', ?)"),
                {site.adminId, hashSecret(site.adminPassword), site.adminName});
        grantEveryRight(db, site.adminId);
    });
}

int runSiteSetup(const ConnectionSpec &spec, QTextStream &in, QTextStream &out, bool hideTyping)
{
    try {
        Db db = Db::open(spec);
        upgradeSchema(db);
        refuseWhenUsersExist(db);
        out << "Setting up the site on " << spec.toString() << ".\n";
        const SiteDetails site = askSiteDetails(in, out, hideTyping);
        setUpSite(db, site);
        out << QStringLiteral("The site is set up. Sign in as user %1 with the password given.\n").arg(site.adminId);
        out.flush();
        return 0;
    } catch (const AppError &e) {
        out << e.description() << "\n";
        out.flush();
        return 1;
    }
}

}  // namespace inv
