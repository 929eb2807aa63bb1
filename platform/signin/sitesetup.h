#pragma once
// The site set-up of the sign-in component: the first start of a site's
// database, on either engine. It asks for the hospital's name and address and
// the first administrator's user ID, name and password (typed twice, never
// on the command line), then creates the hospital settings row and that
// administrator: department "00", every right, listed as an employee as
// --add-user lists a user. A database that holds a user is refused, so the
// set-up can never take over a running site; a set-up interrupted anywhere
// left no user, so it is run again and finishes.
//
//   inventory --db "postgres:host=server dbname=inventory user=inv" --set-up-site
//
// Tests give the answers as lines of a text stream, or as SiteDetails.

#include "platform/db/db.h"
#include "platform/signin/useraccounts.h"

#include <QIODevice>
#include <QTextStream>

namespace inv {

struct SiteDetails {
    QString hospitalName;
    QString hospitalAddress;
    NewUser admin;  // his department is always "00"
};

// Asks the questions on `out` and reads each answer as one line of `in`. A
// blank, too long or not UTF-8 answer, a password the rule refuses and two
// passwords that differ are asked again.
// With `hideTyping` (`in` reads the terminal on standard input) the terminal
// does not show the password as it is typed. Throws AppError when the input
// ends before every answer was given.
SiteDetails askSiteDetails(QIODevice &in, QTextStream &out, bool hideTyping);

// Writes the hospital row (replacing a row that is there), the
// administrator's rights and employee row, and last his sign-in row
// (writeUser). Throws AppError, with nothing written, when the database holds
// a user or the administrator cannot be stored.
void setUpSite(Db &db, const SiteDetails &site);

// The command-line option: opens the database of `spec` (creating or
// upgrading its schema), refuses one that holds a user before any question,
// asks, sets up, and says what happened on `out`. Returns the exit code.
int runSiteSetup(const ConnectionSpec &spec, QIODevice &in, QTextStream &out, bool hideTyping);

QString siteSetUpAlreadyText();

}  // namespace inv
