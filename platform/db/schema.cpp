#include "platform/db/schema.h"

#include <QDir>
#include <QFile>
#include <QHash>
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

// The check of one column of a SQLite table, as a CASE branch raising
// PostgreSQL's own refusal; empty for a column without limits.
QString columnCheck(const QString &column, const QString &declaredType, bool rowKey)
{
    static const QRegularExpression text(QStringLiteral("^(?:var)?char\\((\\d+)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^(?:numeric|decimal)\\((\\d+),\\s*(\\d+)\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString value = QStringLiteral("NEW.\"%1\"").arg(column);
    const QString type = declaredType.trimmed();
    if (const auto m = text.match(type); m.hasMatch())
        return QStringLiteral("WHEN length(%1) > %2 THEN RAISE(ABORT, 'value too long for type character varying(%2)')")
            .arg(value, m.captured(1));
    if (const auto m = number.match(type); m.hasMatch()) {
        const int precision = m.captured(1).toInt(), scale = m.captured(2).toInt();
        return QStringLiteral("WHEN abs(round(%1, %2)) >= 1e%3 THEN RAISE(ABORT, 'numeric field overflow: a field with "
                              "precision %4, scale %2 must round to an absolute value less than 10^%3')")
            .arg(value).arg(scale).arg(precision - scale).arg(precision);
    }
    if (type.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0 && !rowKey)
        return QStringLiteral("WHEN %1 + 0 NOT BETWEEN -2147483648 AND 2147483647 THEN RAISE(ABORT, 'integer out of range')")
            .arg(value);
    return {};
}

// One BEFORE INSERT and one BEFORE UPDATE trigger per table holding its
// column checks, made again wherever the table's columns changed.
void ensureColumnLimits(Db &db)
{
    Transaction t(db);
    for (const char *schemaName : {"main", "Password", "FixedAsset"}) {
        const QString schema = QLatin1String(schemaName);
        QHash<QString, QString> existing;
        for (const Row &r : db.query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'trigger' "
                                                    "AND name LIKE 'limits_%'").arg(schema)))
            existing.insert(r.text(QStringLiteral("name")), r.text(QStringLiteral("sql")));
        const Rows tables = db.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                                    "AND name NOT LIKE 'sqlite_%'").arg(schema));
        for (const Row &table : tables) {
            const QString name = table.text(QStringLiteral("name"));
            QStringList checks;
            for (const Row &c : db.query(QStringLiteral("PRAGMA %1.table_info(\"%2\")").arg(schema, name))) {
                const bool rowKey = c.integer(QStringLiteral("pk")) > 0 && c.text(QStringLiteral("type")).compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0;
                const QString check = columnCheck(c.text(QStringLiteral("name")), c.text(QStringLiteral("type")), rowKey);
                if (!check.isEmpty())
                    checks << check;
            }
            for (const char *event : {"INSERT", "UPDATE"}) {
                const QString trigger = QStringLiteral("limits_%1_%2").arg(name, QString::fromLatin1(event).toLower());
                const QString sql = checks.isEmpty()
                                        ? QString()
                                        : QStringLiteral("CREATE TRIGGER \"%1\" BEFORE %2 ON \"%3\" BEGIN SELECT CASE %4 END; END")
                                              .arg(trigger, QLatin1String(event), name, checks.join(QLatin1Char(' ')));
                if (existing.take(trigger) == sql)
                    continue;
                db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.\"%2\"").arg(schema, trigger));
                if (!sql.isEmpty())
                    db.exec(QString(sql).replace(QStringLiteral("CREATE TRIGGER \""),
                                                 QStringLiteral("CREATE TRIGGER %1.\"").arg(schema)));
            }
        }
        for (const QString &gone : existing.keys())  // of tables no longer there
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1.\"%2\"").arg(schema, gone));
    }
    t.commit();
}

}  // namespace

void dropColumnLimits(Db &db)
{
    if (db.engine() != Engine::SQLite)
        return;
    for (const char *schema : {"main", "Password", "FixedAsset"})
        for (const Row &r : db.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'trigger' "
                                                    "AND name LIKE 'limits_%'").arg(QLatin1String(schema))))
            db.exec(QStringLiteral("DROP TRIGGER %1.\"%2\"").arg(QLatin1String(schema), r.text(QStringLiteral("name"))));
}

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
        dropColumnLimits(db);  // made again below, from the changed tables
        for (const QString &sql : statements(m.path, db.engine()))
            db.exec(sql);
        db.exec(QStringLiteral("INSERT INTO tbInvSchemaVersion (Version, AppliedAt) VALUES (?, {now})"),
                {m.number});
        t.commit();
    }
    if (db.engine() == Engine::SQLite)
        ensureColumnLimits(db);
    db.clearStatementCache();  // plans made before a table changed are stale
}

}  // namespace inv
