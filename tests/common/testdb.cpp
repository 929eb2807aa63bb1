/*
 * Makes the databases that tests run on and removes them at the end. The engine comes from the tag
 * of the current data row; freshDb then copies a template migrated once per program, as files on
 * SQLite and by the server on PostgreSQL. Temporary folders, names of PostgreSQL databases and
 * shared connections sit in statics of small functions, where dropDatabasesMade finds what it must
 * close and drop. The PostgreSQL server is read from INVENTORY_TEST_PG; without it the running
 * test is skipped or failed and the caller gets a database that is not open.
 */
#include "testdb.h"

#include "app/rights.h"
#include "platform/db/schema.h"
#include "platform/signin/passwordhash.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

namespace testdb {

namespace {
// Numbers the databases of one program. With the process id and the program's name it keeps names
// apart on a server that several programs use at once: process 4711 named tst-stock makes
// invtest_4711_tststock_0 first. The hyphens go because the name stands unquoted in the SQL.
QAtomicInt counter;

// A QTemporaryDir deletes its folder when it is destroyed, so the folders are held here until the
// program exits.
std::vector<std::unique_ptr<QTemporaryDir>> &tempDirs()
{
    static std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    return dirs;
}

// The PostgreSQL databases this program made, dropped when it ends.
QStringList &databasesMade()
{
    static QStringList names;
    return names;
}

// The databases kept for the whole program, by engine and name.
std::map<QString, inv::Db> &sharedDbs()
{
    static std::map<QString, inv::Db> dbs;
    return dbs;
}
}  // namespace

void dropDatabasesMade()
{
    sharedDbs().clear();  // a database is dropped once nobody is connected to it
    const QString server = qEnvironmentVariable("INVENTORY_TEST_PG");
    // The shared connections are closed above even when nothing is left to drop, as in a run on
    // SQLite alone.
    if (server.isEmpty() || databasesMade().isEmpty())
        return;
    // Each drop waits for a checkpoint of the server, a second or more on a
    // loaded machine; drops sent at once share their checkpoints.
    constexpr int Lanes = 8;
    const inv::ConnectionSpec admin = inv::ConnectionSpec::parse(QStringLiteral("postgres:") + server);
    // Taking the list empties it, so a second call finds nothing to drop. It holds the template as
    // well as its copies.
    const QStringList names = std::exchange(databasesMade(), {});
    QMutex guard;
    QStringList errors;
    std::vector<std::unique_ptr<QThread>> lanes;
    // Lane n drops the names n, n + 8, n + 16 and so on: of ten names, lane 0 takes 0 and 8, lane
    // 1 takes 1 and 9, and the other six take one each. Three names start three threads.
    for (int lane = 0; lane < std::min<int>(Lanes, int(names.size())); ++lane) {
        lanes.emplace_back(QThread::create([&, lane] {
            try {
                inv::Db db = inv::Db::open(admin);
                for (qsizetype i = lane; i < names.size(); i += Lanes)
                    db.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(names[i]));
            } catch (const inv::AppError &e) {
                // An exception leaving a thread's function would end the program, so the text is
                // kept for the warning below. The lanes share the list, hence the lock.
                const QMutexLocker lock(&guard);
                errors << e.description();
            }
        }));
        lanes.back()->start();
    }
    // The threads use names, guard and errors of this call by reference, so they must have ended
    // before it returns.
    for (const auto &lane : lanes)
        lane->wait();
    if (!errors.isEmpty())
        qWarning("test databases left on the server: %s", qPrintable(errors.join(QLatin1String("; "))));
}

void addEngineRows()
{
    // currentEngine reads the row's tag and not this column, so the two must name the same engine.
    QTest::addColumn<QString>("engine");
    QTest::newRow("sqlite") << QStringLiteral("sqlite");
    QTest::newRow("postgres") << QStringLiteral("postgres");
}

QStringList engines() { return {QStringLiteral("sqlite"), QStringLiteral("postgres")}; }

// Fills the first column, so "engine" must be the first one added, and the caller's values go on
// from the second. The tag becomes, for example, "postgres no lines", whose beginning tells
// currentEngine the engine.
QTestData &newEngineRow(const QString &engine, const char *name)
{
    return QTest::newRow(qPrintable(engine + QLatin1Char(' ') + QLatin1String(name))) << engine;
}

// The NOT EXISTS makes a repeated call harmless: a location the user already has adds no second
// row.
void giveLocations(inv::Db &db, const QString &user, const QStringList &locations)
{
    for (const QString &location : locations)
        db.exec(QStringLiteral("INSERT INTO tbInvUserLocation (UserID, LocationID) SELECT ?, ? WHERE NOT EXISTS "
                               "(SELECT 1 FROM tbInvUserLocation WHERE UserID = ? AND LocationID = ?)"),
                {user, location, user, location});
}

// A QVariantMap gives its keys and its values in the same order, so each value meets its column.
// Two columns make "(ItemID, Packing) VALUES (?, ?)": one fixed placeholder and one repeated,
// which is why the map must not be empty. Table and column names go into the text unbound.
void insertRow(inv::Db &db, const QString &table, const QVariantMap &values)
{
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                .arg(table, values.keys().join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(values.size() - 1)),
            values.values());
}

// A test without data rows has no tag and counts as SQLite.
QString currentEngine()
{
    const char *tag = QTest::currentDataTag();
    return tag && QByteArray(tag).startsWith("postgres") ? QStringLiteral("postgres")
                                                         : QStringLiteral("sqlite");
}

inv::ConnectionSpec freshSpec(const QString &engine)
{
    if (engine == QLatin1String("sqlite")) {
        tempDirs().push_back(std::make_unique<QTemporaryDir>());
        return inv::ConnectionSpec::parse(QStringLiteral("sqlite:") + tempDirs().back()->path());
    }
    const QString server = qEnvironmentVariable("INVENTORY_TEST_PG");
    if (server.isEmpty()) {
        // qFail and qSkip record the result but do not leave the test function, so an empty spec
        // goes back and the caller has to return by itself.
        if (qEnvironmentVariableIsSet("INVENTORY_REQUIRE_PG"))
            QTest::qFail("INVENTORY_TEST_PG is not set but PostgreSQL tests are required", __FILE__, __LINE__);
        else
            QTest::qSkip("PostgreSQL NOT TESTED: set INVENTORY_TEST_PG or use scripts/run-tests.sh",
                         __FILE__, __LINE__);
        return {};
    }
    inv::ConnectionSpec admin = inv::ConnectionSpec::parse(QStringLiteral("postgres:") + server);
    const QString name = QStringLiteral("invtest_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QCoreApplication::applicationName().toLower().remove(QLatin1Char('-')))
                             .arg(counter.fetchAndAddOrdered(1));
    {
        inv::Db adminDb = inv::Db::open(admin);
        adminDb.exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    }
    // Noted once the server has created it, so a refused CREATE leaves no name to drop.
    databasesMade() << name;
    admin.pgDatabase = name;
    return admin;
}

namespace {
// On PostgreSQL the migrations cost about a quarter of a second per fresh
// database, so each test program runs them once, into a template database,
// and every fresh database is a copy of it.
QString pgTemplate(const inv::ConnectionSpec &admin)
{
    // Set last, after the migrations, so a template whose migrations threw is never handed out for
    // copying.
    static QString name;
    if (!name.isEmpty())
        return name;
    const QString candidate = QStringLiteral("invtpl_%1_%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QCoreApplication::applicationName().toLower().remove(QLatin1Char('-')));
    inv::Db::open(admin).exec(QStringLiteral("CREATE DATABASE %1").arg(candidate));
    // Noted before the migrations run, so the template is dropped at the end even if they fail.
    databasesMade() << candidate;
    inv::ConnectionSpec spec = admin;
    spec.pgDatabase = candidate;
    {
        inv::Db db = inv::Db::open(spec);
        inv::upgradeSchema(db);
    }  // a template is copied only while nobody is connected to it
    name = candidate;
    return name;
}

// On SQLite likewise: the migrations run once, into a template folder, and
// every fresh database is a copy of its files.
QString sqliteTemplate()
{
    static QString folder;
    if (!folder.isEmpty())
        return folder;
    // This folder is kept with the others in tempDirs, so the template lasts as long as the
    // program may copy it.
    const inv::ConnectionSpec spec = freshSpec(QStringLiteral("sqlite"));
    {
        inv::Db db = inv::Db::open(spec);
        inv::upgradeSchema(db);
        // A checkpoint that names a schema covers that schema alone, hence one for each. TRUNCATE
        // moves the log's pages into the database file and empties the log.
        for (const char *schema : {"main", "Password", "FixedAsset"})
            db.query(QStringLiteral("PRAGMA %1.wal_checkpoint(TRUNCATE)").arg(QLatin1String(schema)));
    }  // copied once closed, every change in the database files
    folder = spec.sqliteFolder;
    return folder;
}
}  // namespace

inv::Db freshDb()
{
    const QString engine = currentEngine();
    if (engine == QLatin1String("sqlite")) {
        const QDir from(sqliteTemplate());
        const inv::ConnectionSpec spec = freshSpec(engine);
        for (const QString &file : from.entryList(QDir::Files))
            if (!QFile::copy(from.filePath(file), QDir(spec.sqliteFolder).filePath(file)))
                QTest::qFail(qPrintable(QStringLiteral("The template database file %1 could not be copied").arg(file)),
                             __FILE__, __LINE__);
        return inv::Db::open(spec);
    }
    const QString server = qEnvironmentVariable("INVENTORY_TEST_PG");
    if (server.isEmpty()) {
        freshSpec(engine);  // records the skip or the failure
        return {};
    }
    inv::ConnectionSpec spec = inv::ConnectionSpec::parse(QStringLiteral("postgres:") + server);
    const QString templateName = pgTemplate(spec);
    const QString name = QStringLiteral("invtest_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QCoreApplication::applicationName().toLower().remove(QLatin1Char('-')))
                             .arg(counter.fetchAndAddOrdered(1));
    {
        // Connected to the server's own database and not to the template, which must have no
        // connection while it is copied.
        inv::Db admin = inv::Db::open(spec);
        // From version 15 the server copies a template through its write-ahead
        // log unless told to copy the files, ten times slower for ours.
        static const bool chooses = admin.scalar(QStringLiteral("SHOW server_version_num")).toInt() >= 150000;
        // Servers before 15 do not know the STRATEGY clause: 140011 leaves it out, 150002 adds it.
        admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                       .arg(name, templateName, chooses ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
    }
    databasesMade() << name;
    spec.pgDatabase = name;
    return inv::Db::open(spec);
}

inv::Db *sharedDb(const QString &name, const std::function<void(inv::Db &)> &seed)
{
    // With the engine in the key, the rows of both engines can use one name and still get a
    // database each.
    const QString key = currentEngine() + QLatin1Char(' ') + name;
    if (const auto kept = sharedDbs().find(key); kept != sharedDbs().end())
        return &kept->second;
    inv::Db db = freshDb();
    if (!db.isOpen())
        return nullptr;
    if (seed)
        seed(db);
    // Looks at the whole running test, so a failure recorded before the seed also keeps the
    // database from being shared.
    if (QTest::currentTestFailed())
        return nullptr;  // the next case tries again on a database of its own
    // A std::map does not move its entries when others are added, so the pointer stays valid until
    // dropDatabasesMade clears the map.
    return &sharedDbs().emplace(key, std::move(db)).first->second;
}

void createUser(inv::Db &db, const QString &id, const QString &password, const QString &dept,
                const QString &name, const QStringList &rights)
{
    db.exec(QStringLiteral("INSERT INTO Password.tbPasswordMain (EmployeeId, Password, DepartmentID, EmployeeName) "
                           "VALUES (?, ?, ?, ?)"),
            {id, inv::hashSecret(password), dept, name});
    QStringList transaction, report;
    // Each right is a column. A name that is not a report right is taken for a column of
    // tbInvUserSettings, so a misspelt one makes the insert fail.
    for (const QString &r : rights)
        (inv::UserRights::reportRightNames().contains(r) ? report : transaction) << r;
    // A user with no rights of a kind gets no row in that table. Two rights make "VALUES (?, 1,
    // 1)", with the user bound to the placeholder.
    if (!transaction.isEmpty())
        db.exec(QStringLiteral("INSERT INTO tbInvUserSettings (UserID, %1) VALUES (?%2)")
                    .arg(transaction.join(QLatin1String(", ")), QStringLiteral(", 1").repeated(transaction.size())),
                {id});
    if (!report.isEmpty())
        db.exec(QStringLiteral("INSERT INTO tbInvUserSettingsReport (UserID, %1) VALUES (?%2)")
                    .arg(report.join(QLatin1String(", ")), QStringLiteral(", 1").repeated(report.size())),
                {id});
}

void forEachBenchEngine(const std::function<void(const char *label, const inv::ConnectionSpec &spec)> &run)
{
    const QStringList args = QCoreApplication::arguments();
    const int onlyAt = int(args.indexOf(QStringLiteral("--only")));
    // Position 0 is the program itself and -1 means absent. When nothing follows --only, value()
    // gives an empty string and both engines are measured.
    const QString only = onlyAt > 0 ? args.value(onlyAt + 1).toLower() : QString();
    if (only.isEmpty() || only == QLatin1String("sqlite")) {
        QTemporaryDir dir;
        run("SQLite", inv::ConnectionSpec::parse(QStringLiteral("sqlite:") + dir.path()));
    }
    const QString server = qEnvironmentVariable("INVENTORY_TEST_PG");
    if (server.isEmpty() || only == QLatin1String("sqlite"))
        return;
    const inv::ConnectionSpec admin = inv::ConnectionSpec::parse(QStringLiteral("postgres:") + server);
    const QString name = QStringLiteral("invbench_%1").arg(QCoreApplication::applicationPid());
    inv::Db::open(admin).exec(QStringLiteral("CREATE DATABASE %1").arg(name));
    inv::ConnectionSpec spec = admin;
    spec.pgDatabase = name;
    run("PostgreSQL", spec);
    // Without FORCE the server refuses to drop a database in use, so run must have closed its
    // connections by now.
    inv::Db::open(admin).exec(QStringLiteral("DROP DATABASE %1").arg(name));
}

}  // namespace testdb
