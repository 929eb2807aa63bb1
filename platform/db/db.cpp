#include "platform/db/db.h"

#include <QAtomicInt>
#include <functional>
#include <QDir>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace inv {

namespace {

QAtomicInt connectionCounter;

AppError dbError(const QString &what, const QSqlError &err)
{
    QString text = err.databaseText().trimmed();
    if (text.isEmpty())
        text = err.text().trimmed();
    if (text.isEmpty())
        text = what;
    return AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"), text);
}

}  // namespace

// ---------------------------------------------------------------- ConnectionSpec

ConnectionSpec ConnectionSpec::parse(const QString &text)
{
    ConnectionSpec spec;
    QString t = text.trimmed();
    if (t.startsWith(QLatin1String("postgres:")) || t.startsWith(QLatin1String("postgresql:"))) {
        spec.engine = Engine::PostgreSQL;
        t = t.mid(t.indexOf(QLatin1Char(':')) + 1);
        const auto parts = t.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            const int eq = part.indexOf(QLatin1Char('='));
            if (eq <= 0)
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                               QStringLiteral("Invalid connection setting: %1").arg(part));
            const QString key = part.left(eq).toLower();
            const QString value = part.mid(eq + 1);
            if (key == QLatin1String("host")) spec.pgHost = value;
            else if (key == QLatin1String("port")) spec.pgPort = value.toInt();
            else if (key == QLatin1String("dbname")) spec.pgDatabase = value;
            else if (key == QLatin1String("user")) spec.pgUser = value;
            else if (key == QLatin1String("password")) spec.pgPassword = value;
            else
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                               QStringLiteral("Unknown connection setting: %1").arg(key));
        }
        if (spec.pgDatabase.isEmpty())
            spec.pgDatabase = QStringLiteral("inventory");
        return spec;
    }
    if (t.startsWith(QLatin1String("sqlite:")))
        t = t.mid(7);
    if (t.isEmpty())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("No database folder was given."));
    spec.engine = Engine::SQLite;
    spec.sqliteFolder = t;
    return spec;
}

QString ConnectionSpec::toString() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("sqlite:") + sqliteFolder;
    QStringList parts;
    if (!pgHost.isEmpty()) parts << QStringLiteral("host=") + pgHost;
    parts << QStringLiteral("port=%1").arg(pgPort);
    parts << QStringLiteral("dbname=") + pgDatabase;
    if (!pgUser.isEmpty()) parts << QStringLiteral("user=") + pgUser;
    if (!pgPassword.isEmpty()) parts << QStringLiteral("password=") + pgPassword;
    return QStringLiteral("postgres:") + parts.join(QLatin1Char(' '));
}

QString ConnectionSpec::serverName() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("(local)");
    const QString host = pgHost.isEmpty() || pgHost.startsWith(QLatin1Char('/'))
                             ? QStringLiteral("localhost") : pgHost;
    return QStringLiteral("%1/%2").arg(host, pgDatabase);
}

// ---------------------------------------------------------------- Row

QVariant Row::value(const QString &column) const
{
    const int i = rec.indexOf(column);
    if (i < 0)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("Item cannot be found in the collection corresponding to "
                                      "the requested name or ordinal: %1").arg(column));
    return rec.value(i);
}

QString Row::text(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return toDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

double Row::number(const QString &column) const
{
    const QVariant v = value(column);
    return v.isNull() ? 0.0 : v.toDouble();
}

qint64 Row::integer(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : static_cast<qint64>(v.toDouble());
}

bool Row::flag(const QString &column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    return v.toDouble() != 0.0;
}

QDate Row::date(const QString &column) const { return toDateTime(value(column)).date(); }
QDateTime Row::dateTime(const QString &column) const { return toDateTime(value(column)); }

QDateTime toDateTime(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString().trimmed();
    static const char *formats[] = {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                                    "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                                    "yyyy-MM-dd"};
    for (const char *f : formats) {
        QDateTime dt = QDateTime::fromString(s, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

// ---------------------------------------------------------------- Db

Db Db::open(const ConnectionSpec &spec, const QString &connectionName)
{
    Db db;
    db.connSpec = spec;
    db.eng = spec.engine;
    db.name = connectionName.isEmpty()
                  ? QStringLiteral("inv_%1").arg(connectionCounter.fetchAndAddOrdered(1))
                  : connectionName;
    if (spec.engine == Engine::SQLite) {
        QDir().mkpath(spec.sqliteFolder);
        const QDir folder(spec.sqliteFolder);
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), db.name);
        h.setDatabaseName(folder.filePath(QStringLiteral("inventory.db")));
        h.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!h.open())
            throw dbError(QStringLiteral("The database could not be opened."), h.lastError());
        db.exec(QStringLiteral("ATTACH DATABASE ? AS Password"),
                {folder.filePath(QStringLiteral("password.db"))});
        db.exec(QStringLiteral("ATTACH DATABASE ? AS FixedAsset"),
                {folder.filePath(QStringLiteral("fixedasset.db"))});
        // Write-ahead logging lets readers go on while another workstation
        // writes; the busy timeout makes a writer wait for its turn.
        for (const char *schema : {"main", "Password", "FixedAsset"}) {
            db.query(QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(QLatin1String(schema)));
            db.exec(QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(QLatin1String(schema)));
        }
    } else {
        QSqlDatabase h = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), db.name);
        h.setHostName(spec.pgHost);
        h.setPort(spec.pgPort);
        h.setDatabaseName(spec.pgDatabase);
        h.setUserName(spec.pgUser);
        h.setPassword(spec.pgPassword);
        if (!h.open())
            throw dbError(QStringLiteral("The database could not be opened."), h.lastError());
        db.exec(QStringLiteral("SET client_min_messages TO warning"));
        db.exec(QStringLiteral("SET search_path TO inventory, password, fixedasset, public"));
    }
    db.setCommandTimeout(30);
    return db;
}

Db::Db(Db &&other) noexcept { *this = std::move(other); }

Db &Db::operator=(Db &&other) noexcept
{
    if (this != &other) {
        close();
        name = std::exchange(other.name, QString());
        eng = other.eng;
        connSpec = other.connSpec;
        depth = std::exchange(other.depth, 0);
        rollbackOnly = std::exchange(other.rollbackOnly, false);
        timeoutSeconds = other.timeoutSeconds;
    }
    return *this;
}

Db::~Db() { close(); }

bool Db::isOpen() const { return !name.isEmpty() && handle().isOpen(); }

void Db::close()
{
    if (name.isEmpty())
        return;
    {
        QSqlDatabase h = QSqlDatabase::database(name, false);
        if (h.isOpen())
            h.close();
    }
    QSqlDatabase::removeDatabase(name);
    name.clear();
    depth = 0;
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(name, false); }

QVariant Db::bindable(const QVariant &v) const
{
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;  // flags are integer columns on both engines
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    default:
        return v;
    }
}

QString Db::expand(const QString &sql) const
{
    if (!sql.contains(QLatin1Char('{')))
        return sql;
    const bool lite = eng == Engine::SQLite;
    QString s = sql;
    s.replace(QLatin1String("{now}"), lite ? QLatin1String("datetime('now','localtime')")
                                           : QLatin1String("CAST(clock_timestamp() AS TIMESTAMP(0))"));
    s.replace(QLatin1String("{today}"), lite ? QLatin1String("date('now','localtime')")
                                             : QLatin1String("CURRENT_DATE"));
    s.replace(QLatin1String("{ilike}"), lite ? QLatin1String("LIKE") : QLatin1String("ILIKE"));
    s.replace(QLatin1String("{identity}"),
              lite ? QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT")
                   : QLatin1String("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    s.replace(QLatin1String("{datetime}"), lite ? QLatin1String("TEXT") : QLatin1String("TIMESTAMP"));
    s.replace(QLatin1String("{date}"), lite ? QLatin1String("TEXT") : QLatin1String("DATE"));
    return s;
}

QString Db::addDays(const QString &expr, const QString &daysExpr) const
{
    if (eng == Engine::SQLite)
        return QStringLiteral("date(%1, (%2) || ' days')").arg(expr, daysExpr);
    return QStringLiteral("(CAST(%1 AS DATE) + CAST(%2 AS INTEGER))").arg(expr, daysExpr);
}

QString Db::daysBetween(const QString &fromExpr, const QString &toExpr) const
{
    if (eng == Engine::SQLite)
        return QStringLiteral("CAST(-(julianday(date(%1)) - julianday(date(%2))) AS INTEGER)")
            .arg(fromExpr, toExpr);
    return QStringLiteral("(-(CAST(%1 AS DATE) - CAST(%2 AS DATE)))").arg(fromExpr, toExpr);
}

namespace {

// Runs one statement; on success the query is positioned before its first row.
void run(QSqlQuery &q, const QString &sql, const Args &args,
         const std::function<QVariant(const QVariant &)> &bind)
{
    q.setForwardOnly(true);
    bool ok;
    if (args.isEmpty()) {
        // PostgreSQL cannot prepare DDL; statements without values run directly.
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant &a : args)
                q.addBindValue(bind(a));
            ok = q.exec();
        }
    }
    if (!ok)
        throw dbError(QStringLiteral("The statement failed."), q.lastError());
}

}  // namespace

Rows Db::query(const QString &sql, const Args &args)
{
    QSqlQuery q(handle());
    run(q, expand(sql), args, [this](const QVariant &v) { return bindable(v); });
    Rows rows;
    while (q.next())
        rows.append(Row(q.record()));
    return rows;
}

Row Db::queryRow(const QString &sql, const Args &args)
{
    QSqlQuery q(handle());
    run(q, expand(sql), args, [this](const QVariant &v) { return bindable(v); });
    return q.next() ? Row(q.record()) : Row();
}

QVariant Db::scalar(const QString &sql, const Args &args)
{
    QSqlQuery q(handle());
    run(q, expand(sql), args, [this](const QVariant &v) { return bindable(v); });
    return q.next() ? q.value(0) : QVariant();
}

int Db::exec(const QString &sql, const Args &args)
{
    QSqlQuery q(handle());
    run(q, expand(sql), args, [this](const QVariant &v) { return bindable(v); });
    return q.numRowsAffected();
}

qint64 Db::insertReturningId(const QString &sql, const Args &args, const QString &idColumn)
{
    return scalar(sql + QStringLiteral(" RETURNING ") + idColumn, args).toLongLong();
}

void Db::setCommandTimeout(int seconds)
{
    timeoutSeconds = seconds;
    if (eng == Engine::SQLite)
        exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(seconds * 1000));
    else
        exec(QStringLiteral("SET statement_timeout = %1").arg(seconds * 1000));
}

void Db::begin()
{
    if (depth == 0) {
        // IMMEDIATE takes the write lock now, so two workstations queue at the
        // start instead of failing half-way with "database is locked".
        exec(eng == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        rollbackOnly = false;
    }
    ++depth;
}

void Db::commit()
{
    if (depth == 0)
        return;
    if (--depth > 0)
        return;
    if (rollbackOnly) {
        exec(QStringLiteral("ROLLBACK"));
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("The transaction was rolled back."));
    }
    exec(QStringLiteral("COMMIT"));
}

void Db::rollback()
{
    if (depth == 0)
        return;
    if (--depth > 0) {
        rollbackOnly = true;  // the outermost transaction will not commit
        return;
    }
    QSqlQuery q(handle());
    q.exec(QStringLiteral("ROLLBACK"));  // a failed rollback leaves nothing to undo
}

Transaction::~Transaction()
{
    if (!done)
        db.rollback();
}

void Transaction::commit()
{
    done = true;
    db.commit();
}

}  // namespace inv
