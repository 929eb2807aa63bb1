/*
 * Runs the site commands in two ways and looks at what they leave behind. runCommand calls the
 * set-up or add-user code inside the test with prepared answers, while runProgram starts the built
 * executable as a separate process. signInAnswer and count then check the resulting database.
 */
#include "common/sitecommands.h"

#include "platform/db/connectionconfig.h"
#include "platform/signin/clsCurrentUser.h"
#include "platform/signin/sitesetup.h"
#include "platform/signin/useraccounts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace sitecommands {

Answered runCommand(const QString &command, const inv::ConnectionSpec &spec)
{
    // Whatever is not "set-up" runs as add-user, both here and in the call below, so the answers
    // and the command stay matched.
    QByteArray answers = command == QLatin1String("set-up") ? SetUpAnswers : AddUserAnswers;
    QBuffer in(&answers);
    in.open(QIODevice::ReadOnly);
    QString output;
    QTextStream out(&output);
    const int exitCode = command == QLatin1String("set-up") ? inv::runSiteSetup(spec, in, out, false)
                                                           : inv::runAddUser(spec, in, out, false);
    return {exitCode, output};
}

QString signInAnswer(const inv::ConnectionSpec &spec, const QString &id, const QString &password)
{
    // The connection is set before the user object is made and stays set after the call, for later
    // code in the same test program too.
    inv::setConfiguredConnection(spec);
    inv::clsCurrentUser user;
    user.PasswordDeptCode = QStringLiteral("4");
    return user.SignIn(id, password) ? QStringLiteral("signed in as ") + user.EmployeeCode : user.LastError();
}

namespace {
QString findProgram()
{
    // Climbs from the test program's folder until cdUp fails at the root. isFile matters because a
    // folder named "inventory" can pass as executable as well.
    for (QDir dir(QCoreApplication::applicationDirPath()); ; ) {
        const QFileInfo program(dir.filePath(QStringLiteral("inventory")));
        if (program.isExecutable() && program.isFile())
            return program.absoluteFilePath();
        if (!dir.cdUp())
            return {};
    }
}
}  // namespace

Ran runProgram(const QStringList &args, const QByteArray &input, const QProcessEnvironment &env)
{
    const QString program = findProgram();
    if (program.isEmpty())
        return {-1, QStringLiteral("the program inventory is not built")};
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.write(input);
    // Closing the channel gives the program an end of input, so it does not wait for more once the
    // answers are used up.
    p.closeWriteChannel();
    // This is also false when the program could not start, not only after 60 seconds.
    if (!p.waitForFinished(60000))
        return {-1, QStringLiteral("the program did not end")};
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

int count(inv::Db &db, const QString &table) { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

}  // namespace sitecommands
