#include "platform/db/schema.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

// The migration files are compiled into this library as resources.
static void initMigrationResources() { Q_INIT_RESOURCE(migrations); }

namespace inv {

namespace {

struct Migration {
    int number;
    QString path;
};

// Migrations are the files NNNN_name.sql of the resource folder, applied in
// number order.
QVector<Migration> migrations()
{
    initMigrationResources();
    QVector<Migration> list;
    const QDir dir(QStringLiteral(":/migrations"));
    const auto names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    for (const QString &name : names)
        list.append({name.left(4).toInt(), dir.filePath(name)});
    return list;
}

// Splits a migration file into statements: a statement ends with a line
// whose last character is ';'. Lines starting with -- are comments. The
// lines "-- @sqlite" and "-- @postgres" start statements for that engine
// only, "-- @both" ends such a section.
QStringList statements(const QString &path, Engine engine)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("Missing schema file %1").arg(path));
    QStringList result;
    QString current;
    bool mine = true;
    const auto lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString t = line.trimmed();
        if (t == QLatin1String("-- @sqlite")) mine = engine == Engine::SQLite;
        else if (t == QLatin1String("-- @postgres")) mine = engine == Engine::PostgreSQL;
        else if (t == QLatin1String("-- @both")) mine = true;
        if (!mine || t.isEmpty() || t.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (t.endsWith(QLatin1Char(';'))) {
            current = current.trimmed();
            current.chop(1);
            result << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

void ensureVersionTable(Db &db)
{
    if (db.engine() == Engine::PostgreSQL) {
        for (const char *schema : {"inventory", "password", "fixedasset"})
            db.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(QLatin1String(schema)));
    }
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS tbInvSchemaVersion ("
                           "Version integer PRIMARY KEY, AppliedAt {datetime})"));
}

}  // namespace

int schemaVersion(Db &db)
{
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM tbInvSchemaVersion")).toInt();
}

int latestSchemaVersion()
{
    const auto list = migrations();
    return list.isEmpty() ? 0 : list.last().number;
}

void upgradeSchema(Db &db)
{
    if (db.engine() == Engine::PostgreSQL) {
        // Two workstations starting at once must not both create the schema.
        Transaction t(db);
        db.query(QStringLiteral("SELECT pg_advisory_xact_lock(720461)"));
        ensureVersionTable(db);
        t.commit();
    } else {
        ensureVersionTable(db);
    }
    for (const Migration &m : migrations()) {
        Transaction t(db);
        if (db.engine() == Engine::PostgreSQL)
            db.query(QStringLiteral("SELECT pg_advisory_xact_lock(720461)"));
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tbInvSchemaVersion WHERE Version = ?"),
                      {m.number}).toInt() > 0)
            continue;  // the transaction guard rolls back the empty transaction
        for (const QString &sql : statements(m.path, db.engine()))
            db.exec(sql);
        db.exec(QStringLiteral("INSERT INTO tbInvSchemaVersion (Version, AppliedAt) VALUES (?, {now})"),
                {m.number});
        t.commit();
    }
    db.clearStatementCache();  // plans made before a table changed are stale
}

}  // namespace inv
