#pragma once
// The site commands run as the terminal runs them, with the answers a
// person types, on the database of a connection spec.
//
//   const sitecommands::Answered a = sitecommands::runCommand("add-user", db.spec());
//   QCOMPARE(sitecommands::signInAnswer(db.spec(), "NURSE1", "Nurse-2026"), QString("signed in as NURSE1"));

#include "platform/db/db.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>
#include <QString>

namespace sitecommands {

inline const QByteArray SetUpAnswers("GENERAL HOSPITAL\n14 MABINI STREET\nadmin\nCRUZ\nANA\n\nStart-2026\nStart-2026\n");
inline const QByteArray AddUserAnswers("nurse1\nDELA CRUZ\nMARIA\n\n4\nNurse-2026\nNurse-2026\n");

struct Answered {
    int exitCode;
    QString shown;
};

// Runs the set-up ("set-up") or --add-user ("add-user") with its answers.
Answered runCommand(const QString &command, const inv::ConnectionSpec &spec);
// The sign-in's own check: "signed in as ID", or why it refused.
QString signInAnswer(const inv::ConnectionSpec &spec, const QString &id, const QString &password);
int count(inv::Db &db, const QString &table);

struct Ran {
    int exitCode;
    QString shown;
};
// The program "inventory" (found beside the test program or in a folder
// above it) run with `args` and `input` typed; exit code -1 when it is not
// built or did not end.
Ran runProgram(const QStringList &args, const QByteArray &input = {},
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

}  // namespace sitecommands
