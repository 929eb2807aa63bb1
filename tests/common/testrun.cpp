/*
 * Runs the functions of a test object so that an error thrown out of one does not stop those after
 * it. After such an error QTest::qExec is started again from the next function; which one failed
 * is read from a text log written beside the normal output. A run that names functions, sets its
 * own output or asks for the function list goes to qExec once, without this recovery.
 */
#include "common/testrun.h"

#include "common/testdb.h"
#include "platform/apperror.h"
#include "platform/signin/passwordhash.h"

#include <QFile>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace invtest {

namespace {

// Test functions in the order QtTest runs them.
QStringList testFunctions(const QMetaObject *mo)
{
    static const QStringList special = {QStringLiteral("initTestCase"), QStringLiteral("cleanupTestCase"),
                                        QStringLiteral("init"), QStringLiteral("cleanup")};
    QStringList names;
    // Starts at the class's own methods, so slots of a base class are not listed. The _data
    // functions are left out because QtTest calls them itself for the function they belong to.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        const QMetaMethod m = mo->method(i);
        const QString name = QString::fromLatin1(m.name());
        if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Private ||
            m.parameterCount() != 0 || special.contains(name) || name.endsWith(QLatin1String("_data")))
            continue;
        names << name;
    }
    return names;
}

}  // namespace

int runFunctions(QObject *testObject, int argc, char **argv)
{
    // Set before any test function runs, so that users created by the tests are hashed at this
    // cost.
    inv::setPasswordHashCost(inv::PasswordHashCost::Lowest);

    QStringList options;
    bool functionsNamed = false;
    for (int i = 0; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        options << a;
        // A word without a dash is a function's name unless it is the value of the option before
        // it: the 5 in "-maxwarnings 5" names no function.
        if (i > 0 && !a.startsWith(QLatin1Char('-')) && !options[i - 1].startsWith(QLatin1String("-o")) &&
            options[i - 1] != QLatin1String("-maxwarnings") && options[i - 1] != QLatin1String("-eventdelay") &&
            options[i - 1] != QLatin1String("-keydelay") && options[i - 1] != QLatin1String("-mousedelay"))
            functionsNamed = true;
    }
    if (functionsNamed || options.contains(QLatin1String("-o")) || options.contains(QLatin1String("-functions"))) {
        const int result = QTest::qExec(testObject, options);
        testdb::dropDatabasesMade();
        return result;
    }

    // Run the functions; when one lets an error escape, report it and run the
    // functions after it. A copy of the log shows which function it was.
    const QStringList functions = testFunctions(testObject->metaObject());
    const QString className = QString::fromLatin1(testObject->metaObject()->className());
    QTemporaryDir dir;
    const QString logPath = dir.filePath(QStringLiteral("log.txt"));
    int failures = 0;
    int next = 0;
    while (next < functions.size()) {
        QStringList args = options;
        // Naming one output replaces the default one, so standard output has to be asked for again
        // beside the log.
        args << QStringLiteral("-o") << QStringLiteral("-,txt") << QStringLiteral("-o") << logPath + QStringLiteral(",txt");
        args << functions.mid(next);
        QString description;
        try {
            // A run cut short by an error returns no count; it adds one failure below instead.
            failures += QTest::qExec(testObject, args);
            break;
        } catch (const inv::AppError &e) {
            description = QStringLiteral("%1 (error %2, %3)").arg(e.description()).arg(e.number()).arg(e.source());
        } catch (const std::exception &e) {
            description = QString::fromLocal8Bit(e.what());
        } catch (...) {
            description = QStringLiteral("an error of unknown type");
        }
        ++failures;
        QFile log(logPath);
        QString failed;
        if (log.open(QIODevice::ReadOnly)) {
            static const QRegularExpression re(QStringLiteral("FAIL!  : %1::(\\w+)\\(.*Caught unhandled exception")
                                                   .arg(QRegularExpression::escape(className)));
            QRegularExpressionMatchIterator it = re.globalMatch(QString::fromUtf8(log.readAll()));
            while (it.hasNext())
                failed = it.next().captured(1);
        }
        std::fprintf(stdout, "FAIL!  : %s::%s() escaped error: %s\n", qPrintable(className),
                     qPrintable(failed.isEmpty() ? QStringLiteral("?") : failed), qPrintable(description));
        std::fflush(stdout);
        // Searching from next makes each round move forward: if the function at 2 failed, the next
        // run starts at 3. An empty name is not found and ends the loop.
        const int at = functions.indexOf(failed, next);
        if (at < 0)
            break;  // an error outside any test function (initTestCase and the like)
        next = at + 1;
    }
    testdb::dropDatabasesMade();
    return failures;
}

}  // namespace invtest
