#include "platform/db/schema.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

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

// How a numeric column's limit is written. Both refuse the same values. The
// earlier form rounds every value written, and SQLite's round() formats the
// number as text to do it; the current one rounds only a value beyond half
// the limit, which no other value can round up to.
enum class NumericLimitForm { Earlier, Current };

// The refusals a SQLite column makes, in PostgreSQL's own words, as a column
// constraint named by its message: "value too long for type character
// varying(30)", "numeric field overflow: ...", "integer out of range". Empty
// for a column without limits (other types, the row key).
QString columnLimit(const QString &column, const QString &declaredType, bool rowKey,
                    NumericLimitForm form = NumericLimitForm::Current)
{
    static const QRegularExpression text(QStringLiteral("^(?:var)?char\\((\\d+)\\)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression number(QStringLiteral("^(?:numeric|decimal)\\((\\d+),\\s*(\\d+)\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString value = QStringLiteral("\"%1\"").arg(column);
    const QString type = declaredType.trimmed();
    if (const auto m = text.match(type); m.hasMatch())
        return QStringLiteral("CONSTRAINT \"value too long for type character varying(%2)\" CHECK (length(%1) <= %2)")
            .arg(value, m.captured(1));
    if (const auto m = number.match(type); m.hasMatch()) {
        const int precision = m.captured(1).toInt(), scale = m.captured(2).toInt();
        const QString name = QStringLiteral("CONSTRAINT \"numeric field overflow: a field with precision %1, scale %2 must "
                                            "round to an absolute value less than 10^%3\"")
                                 .arg(precision).arg(scale).arg(precision - scale);
        const QString rounded = QStringLiteral("abs(round(%1, %2)) < 1e%3").arg(value).arg(scale).arg(precision - scale);
        if (form == NumericLimitForm::Earlier)
            return QStringLiteral("%1 CHECK (%2)").arg(name, rounded);
        return QStringLiteral("%1 CHECK (%2 BETWEEN -5e%3 AND 5e%3 OR %4)")
            .arg(name, value).arg(precision - scale - 1).arg(rounded);
    }
    if (type.compare(QLatin1String("integer"), Qt::CaseInsensitive) == 0 && !rowKey)
        return QStringLiteral("CONSTRAINT \"integer out of range\" CHECK (%1 + 0 BETWEEN -2147483648 AND 2147483647)")
            .arg(value);
    return {};
}

// The parts of a comma-separated list that are not inside parentheses or quotes.
QStringList topLevelParts(const QString &list)
{
    QStringList parts;
    int depth = 0, from = 0;
    QChar quote;
    for (int i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts << list.mid(from, i - from);
            from = i + 1;
        }
    }
    parts << list.mid(from);
    return parts;
}

// A CREATE TABLE statement with each column's limit as the last clause of
// its definition (in place of a limit of an earlier form):
// "CREATE TABLE t (a varchar(10) CONSTRAINT ... CHECK (...), ...)".
QString withColumnLimits(const QString &createSql)
{
    const int open = int(createSql.indexOf(QLatin1Char('('))), close = int(createSql.lastIndexOf(QLatin1Char(')')));
    if (open < 0 || close < open)
        return createSql;
    static const QRegularExpression ownLimit(
        QStringLiteral("\\s+CONSTRAINT \"(?:value too long for type|numeric field overflow|integer out of range)[^\"]*\" "
                       "CHECK \\(.*\\)(\\s*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    // A column's name and declared type; a table constraint names a keyword instead.
    static const QRegularExpression column(QStringLiteral("^\\s*\"?(\\w+)\"?\\s+(\\w+(?:\\s*\\([^)]*\\))?)"));
    static const QRegularExpression rowKey(QStringLiteral("^integer\\b.*\\bPRIMARY\\s+KEY\\b"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QStringList keywords{QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"), QStringLiteral("CONSTRAINT"),
                                      QStringLiteral("CHECK"), QStringLiteral("FOREIGN")};
    QStringList parts = topLevelParts(createSql.mid(open + 1, close - open - 1));
    for (QString &part : parts) {
        const auto own = ownLimit.match(part);
        const QString ownText = own.hasMatch() ? own.captured(0).trimmed() : QString();
        part.replace(ownLimit, QStringLiteral("\\1"));
        const auto m = column.match(part);
        if (!m.hasMatch() || keywords.contains(m.captured(1).toUpper()))
            continue;
        const bool key = rowKey.match(part.mid(m.capturedStart(2))).hasMatch();
        QString limit = columnLimit(m.captured(1), m.captured(2), key);
        // A limit of the earlier form stays: changing it alone would copy
        // every row of the table at a start.
        if (!ownText.isEmpty() && ownText == columnLimit(m.captured(1), m.captured(2), key, NumericLimitForm::Earlier))
            limit = ownText;
        if (!limit.isEmpty()) {
            qsizetype end = part.size();  // before the blanks that end the definition
            while (end > 0 && part.at(end - 1).isSpace())
                --end;
            part.insert(end, QLatin1Char(' ') + limit);
        }
    }
    return createSql.left(open + 1) + parts.join(QLatin1Char(',')) + createSql.mid(close);
}

// The tables made without their limits: schema, name and the statement
// that makes them with the limits.
struct TableToLimit {
    QString schema, name, limited;
};

QList<TableToLimit> tablesWithoutLimits(Db &db)
{
    QList<TableToLimit> tables;
    for (const char *schemaName : {"main", "Password", "FixedAsset"}) {
        const QString schema = QLatin1String(schemaName);
        for (const Row &table : db.query(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' "
                                                        "AND name NOT LIKE 'sqlite_%'").arg(schema))) {
            const QString sql = table.text(QStringLiteral("sql")), limited = withColumnLimits(sql);
            if (limited != sql)
                tables.append({schema, table.text(QStringLiteral("name")), limited});
        }
    }
    return tables;
}

// Gives every column of every SQLite table its limit, as PostgreSQL's types
// have them. A migration's tables are made with their limits; SQLite cannot
// add a constraint to a table, so a table made without them (by an earlier
// version of the program) is built again with them and its rows copied. A
// CHECK costs next to nothing on a write, unlike a trigger, and an UPDATE
// checks only the columns it sets.
void ensureColumnLimits(Db &db)
{
    // A database that has them all (every start but the first) is only read,
    // so a start never waits for another workstation's write lock here.
    if (tablesWithoutLimits(db).isEmpty())
        return;
    Transaction t(db);
    for (const TableToLimit &table : tablesWithoutLimits(db)) {  // again, under the write lock
        const QString &schema = table.schema, &name = table.name;
        const Rows indexes = db.query(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'index' "
                                                     "AND tbl_name = ? AND sql IS NOT NULL").arg(schema), {name});
        const QString rebuilt = name + QStringLiteral("_limits");
        db.exec(QStringLiteral("CREATE TABLE %1.\"%2\" %3")
                    .arg(schema, rebuilt, table.limited.mid(table.limited.indexOf(QLatin1Char('(')))));
        try {
            db.exec(QStringLiteral("INSERT INTO %1.\"%2\" SELECT * FROM %1.\"%3\"").arg(schema, rebuilt, name));
        } catch (const AppError &e) {
            throw AppError(e.number(), e.source(),
                           QStringLiteral("The table %1 holds a value that does not fit its column (%2) and must be "
                                          "corrected before this version of the program can use the database.")
                               .arg(name, e.description()));
        }
        db.exec(QStringLiteral("DROP TABLE %1.\"%2\"").arg(schema, name));
        db.exec(QStringLiteral("ALTER TABLE %1.\"%2\" RENAME TO \"%3\"").arg(schema, rebuilt, name));
        static const QRegularExpression createIndex(QStringLiteral("^CREATE (UNIQUE )?INDEX "),
                                                    QRegularExpression::CaseInsensitiveOption);
        for (const Row &index : indexes)
            db.exec(QString(index.text(QStringLiteral("sql")))
                        .replace(createIndex, QStringLiteral("CREATE \\1INDEX %1.").arg(schema)));
    }
    t.commit();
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

int knownMigrationCount() { return int(migrations().size()); }

namespace {

// Whether every migration this program knows is applied: one read, with no
// lock taken and nothing written, so that a sign-in on a database already
// upgraded (every sign-in but the first after an update) neither waits for
// another workstation's write nor runs a transaction per migration.
bool schemaIsCurrent(Db &db)
{
    const bool hasVersions =
        db.scalar(db.engine() == Engine::PostgreSQL
                      ? QStringLiteral("SELECT to_regclass('tbInvSchemaVersion') IS NOT NULL")
                      : QStringLiteral("SELECT EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' "
                                       "AND name = 'tbInvSchemaVersion' COLLATE NOCASE)"))
            .toBool();
    if (!hasVersions)
        return false;
    QSet<int> applied;
    for (const Row &r : db.query(QStringLiteral("SELECT Version FROM tbInvSchemaVersion")))
        applied.insert(r.integer(QStringLiteral("Version")));
    const QVector<Migration> known = migrations();
    return std::all_of(known.begin(), known.end(), [&](const Migration &m) { return applied.contains(m.number); });
}

}  // namespace

void upgradeSchema(Db &db)
{
    if (schemaIsCurrent(db)) {
        if (db.engine() == Engine::SQLite)
            ensureColumnLimits(db);  // only reads when every table has them
        db.clearStatementCache();
        return;
    }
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
        for (const QString &sql : statements(m.path, db.engine())) {
            const bool limited = db.engine() == Engine::SQLite && sql.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive);
            db.exec(limited ? withColumnLimits(db.expand(sql)) : sql);
        }
        db.exec(QStringLiteral("INSERT INTO tbInvSchemaVersion (Version, AppliedAt) VALUES (?, {now})"),
                {m.number});
        t.commit();
    }
    if (db.engine() == Engine::SQLite)
        ensureColumnLimits(db);
    db.clearStatementCache();  // plans made before a table changed are stale
}

}  // namespace inv
