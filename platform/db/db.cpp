#include "platform/db/db.h"
#include "platform/db/placeholders.h"
#include "platform/db/sqlitewrites.h"
#include "platform/repeatedtexts.h"

#include <QAtomicInt>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <set>
#include <unordered_map>
#include <vector>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVarLengthArray>
#include "platform/db/pqapi.h"
#include <sqlite3.h>
#include <cstring>

namespace inv {

namespace {

// Every date and time read from the database is a local time. While TZ is
// unset, the C library looks at /etc/localtime again on each local-time
// conversion (a file-system call per date read); naming that same file in
// TZ lets it keep the zone it read. Set when the library loads, before any
// thread runs; a TZ the user set is left alone.
const bool localZoneKept = [] {
    if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
    return true;
}();

// SQLite keeps the journal that undoes a failing statement alone (the
// pages the statement changed, as they were) in memory up to 64 KiB, then
// in a temporary file: each statement of a posting changes hundreds of
// pages, and writing them out there was half of a 100-line receipt's
// posting. Up to 16 MB of a statement's journal stays in memory; a larger one (a schema
// upgrade rewriting a table, a balance update of a busy item's card) goes
// to the file, written out in one piece of up to 16 MB, which the system's
// file layer cannot write (platform/db/sqlitewrites.h): the files go
// through a layer that writes in pieces. Set when the library loads, before
// any connection is opened, as SQLite requires.
const bool statementJournalsInMemory = [] {
    if (sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 16 << 20) != SQLITE_OK)
        return false;
    if (wholeWritesVfs())  // registering starts the library: configured first
        return true;
    sqlite3_shutdown();  // nothing is open yet: back to SQLite's own 64 KiB
    sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 64 << 10);
    return false;
}();

}  // namespace

namespace {

QAtomicInt connectionCounter;

// The kind of a failure, from the engine's own code: SQLSTATE on
// PostgreSQL, the extended result code on SQLite.
ErrorKind errorKind(Engine engine, const QSqlError &err)
{
    const QString code = err.nativeErrorCode();
    if (engine == Engine::PostgreSQL) {
        if (code == QLatin1String("23505")) return ErrorKind::UniqueViolation;
        if (code == QLatin1String("40001")) return ErrorKind::SerializationFailure;
        if (code == QLatin1String("40P01")) return ErrorKind::Deadlock;
        if (code == QLatin1String("55P03")) return ErrorKind::LockTimeout;
        // 08: connection exceptions; 57P01..57P03: the server ended the session.
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
            || code == QLatin1String("57P02") || code == QLatin1String("57P03"))
            return ErrorKind::ConnectionLost;
        if (code.isEmpty() && (err.databaseText().contains(QLatin1String("no connection to the server"))
                               || err.databaseText().contains(QLatin1String("server closed the connection"))))
            return ErrorKind::ConnectionLost;
        return ErrorKind::Other;
    }
    const int n = code.toInt();
    if (n == 2067 || n == 1555) return ErrorKind::UniqueViolation;  // UNIQUE, PRIMARYKEY
    if ((n & 0xff) == 5 || (n & 0xff) == 6) return ErrorKind::LockTimeout;  // BUSY, LOCKED
    return ErrorKind::Other;
}

// A value too long or too large for its column: PostgreSQL's refusal,
// which the column constraints of a SQLite database are named by (see
// upgradeSchema), read alike on both engines; empty for any other.
QString limitRefusal(Engine engine, const QSqlError &err)
{
    QString text;
    if (engine == Engine::PostgreSQL) {
        const QString code = err.nativeErrorCode();
        if (code != QLatin1String("22001") && code != QLatin1String("22003"))
            return {};
        // "ERROR:  numeric field overflow\nDETAIL:  A field with ...\n(22003)"
        for (QString line : err.databaseText().split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.startsWith(QLatin1String("ERROR:")))
                text = line.mid(6).trimmed();
            else if (line.startsWith(QLatin1String("DETAIL:"))) {
                QString detail = line.mid(7).trimmed();
                if (detail.endsWith(QLatin1Char('.')))
                    detail.chop(1);
                if (!detail.isEmpty())
                    detail[0] = detail[0].toLower();
                text += QStringLiteral(": ") + detail;
            }
        }
    } else {
        // "CHECK constraint failed: value too long for type character varying(30)"
        static const QLatin1String failed("CHECK constraint failed: ");
        text = err.databaseText().trimmed();
        if (err.nativeErrorCode().toInt() != 275 || !text.startsWith(failed))  // SQLITE_CONSTRAINT_CHECK
            return {};
        text = text.mid(failed.size());
        if (!(text.startsWith(QLatin1String("value too long for type")) || text.startsWith(QLatin1String("numeric field overflow"))
              || text.startsWith(QLatin1String("integer out of range"))))
            return {};
    }
    return QStringLiteral("The value does not fit its column: ") + text + QLatin1Char('.');
}

AppError dbError(Engine engine, const QString &what, const QSqlError &err)
{
    QString text = limitRefusal(engine, err);
    if (text.isEmpty())
        text = err.databaseText().trimmed();
    if (text.isEmpty())
        text = err.text().trimmed();
    if (text.isEmpty())
        text = what;
    return AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"), text, errorKind(engine, err));
}

AppError connectionLost()
{
    return AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                    QStringLiteral("The connection to the database was lost."), ErrorKind::ConnectionLost);
}

AppError valueRefused(const QString &text)
{
    return AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"), text);
}

// A statement that only reads, and so may run again on a new session.
bool isRead(const QString &sql)
{
    const QStringView s = QStringView(sql).trimmed();
    return (s.startsWith(u"SELECT", Qt::CaseInsensitive) || s.startsWith(u"WITH", Qt::CaseInsensitive))
           && !s.contains(u"FOR UPDATE", Qt::CaseInsensitive);
}

// "yyyy-MM-dd": digits and dashes in their places (checked by hand: every
// text column value of every row passes here).
bool isIsoDate(QStringView s)
{
    if (s.size() != 10 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-'))
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i].unicode() < u'0' || s[i].unicode() > u'9')
            return false;
    return true;
}

// "yyyy-MM-dd HH:mm:ss", the form SQLite keeps date-times in (a "T" for the
// space and fractions of a second too, as other writers leave them), read
// without the general date parser, which costs microseconds a value; an
// invalid QDateTime for any other text.
QDateTime plainDateTime(QStringView s)
{
    if (s.size() < 19 || s.size() > 26 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')
        || (s[10] != QLatin1Char(' ') && s[10] != QLatin1Char('T')) || s[13] != QLatin1Char(':')
        || s[16] != QLatin1Char(':'))
        return {};
    auto number = [&s](int from, int digits) {
        int n = 0;
        for (int i = from; i < from + digits; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    int ms = 0;
    if (s.size() > 19) {  // ".f" to ".ffffff", kept to the millisecond
        if (s.size() == 20 || s[19] != QLatin1Char('.'))
            return {};
        const int digits = int(s.size()) - 20;
        const int fraction = number(20, digits);
        if (fraction < 0)
            return {};
        ms = fraction;
        for (int d = digits; d < 3; ++d)
            ms *= 10;
        for (int d = digits; d > 3; --d)
            ms /= 10;
    }
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2), ms);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// SQLite hands dates back as the text they were stored as; give them the
// types PostgreSQL gives.
QVariant typedValue(const QVariant &v)
{
    if (v.typeId() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    if (isIsoDate(s))
        return QDate::fromString(s, Qt::ISODate);
    if (s.size() >= 19 && s.size() <= 26 && s[10] == QLatin1Char(' ')) {
        if (const QDateTime plain = plainDateTime(s); plain.isValid())
            return plain;
    }
    return v;
}

}  // namespace

// Prepared statements of one connection, by statement text. A statement in
// use (an open forEach over it, a row stream still reading) is held by its
// user too and is not handed out twice; it outlives the cache's clearing.
struct StatementCache {
    std::unordered_map<QString, std::shared_ptr<QSqlQuery>> entries;
    // Row streams' statements prepared on the server (PostgreSQL), by the
    // text they run (a cursor's declaration or a statement read whole):
    // their names. A declaration names its cursor as itself, so a text read
    // by two lists at once is prepared twice. Names are never used twice on
    // a connection, so one left on the server after a clearing cannot be
    // taken for another.
    std::unordered_map<QString, std::vector<QByteArray>> streamStatements;
    int streamNames = 0;
    static constexpr int MaxEntries = 300;
    static bool inUse(const std::shared_ptr<QSqlQuery> &q) { return q.use_count() > 1; }
    // The statement last found, by its text's own storage (held here, so
    // it cannot change or be freed meanwhile): a statement run again and
    // again from one string, as a key looked up in a loop is, is found
    // without hashing its text, which for the item look-up's long text
    // cost a tenth of the look-up. A reference into `entries` outlives
    // its rehashing, not an erasure: every erasure forgets it.
    QString lastText;
    std::shared_ptr<QSqlQuery> *lastSlot = nullptr;
    void remember(const QString &sql, std::shared_ptr<QSqlQuery> &slot)
    {
        lastText = sql;
        lastSlot = &slot;
    }
    void forgetLast()
    {
        lastText.clear();
        lastSlot = nullptr;
    }
    void clear()
    {
        forgetLast();
        entries.clear();
    }
    void erase(const QString &sql)
    {
        forgetLast();
        entries.erase(sql);
    }

    // The prepared statement for `sql` on `db`: the kept one unless it is
    // being read, else a new one, kept when none is (`kept`). `ok` is false
    // when it could not be prepared (the query holds the error).
    struct Prepared {
        std::shared_ptr<QSqlQuery> query;
        bool ok = false;
        bool kept = false;
    };
    Prepared prepared(const Db &db, const QString &sql);
    // A statement prepared for this run only, never kept.
    static Prepared fresh(const Db &db, const QString &sql);
};

// The list cursors open on one PostgreSQL connection (see RowStream),
// shared with the streams reading them: a stream outliving its connection,
// or one opened again after the server dropped it, finds `alive` false and
// leaves the server alone.
struct ListCursors {
    bool alive = true;
    std::set<QByteArray> open;  // declared and not closed; the read transaction is open while any is
    // How the session plans prepared statements now; unknown (-1) after the
    // read transaction was rolled back (which undoes a SET made in it).
    int plansOnce = -1;
    // Cursors' closings sent in pipeline mode whose answers are not read
    // yet: the connection stays in pipeline mode until they are.
    int closings = 0;
};

// The libpq connection under a PostgreSQL Db, or null.
static PGconn *pgConnection(const Db &db)
{
    const QVariant h = db.handle().driver()->handle();
    return h.isValid() && qstrcmp(h.typeName(), "pg_conn*") == 0 ? *static_cast<PGconn *const *>(h.data()) : nullptr;
}

// Reads the answers to the cursors' closings sent and not read yet.
static void settleClosings(ListCursors &cursors, PGconn *conn)
{
    int idle = 0;  // two ends in a row: nothing more is coming
    while (cursors.closings > 0 && idle < 2) {
        PGresult *r = libpq().PQgetResult(conn);
        if (!r) {
            ++idle;
            continue;
        }
        idle = 0;
        if (libpq().PQresultStatus(r) == PGRES_PIPELINE_SYNC)
            --cursors.closings;
        libpq().PQclear(r);
    }
    cursors.closings = 0;
}

// Leaves pipeline mode once every answer is read, for the driver's own
// statements.
static void endPipeline(ListCursors &cursors, PGconn *conn)
{
    settleClosings(cursors, conn);
    if (libpq().PQpipelineStatus(conn) != PQ_PIPELINE_OFF && !libpq().PQexitPipelineMode(conn))
        while (PGresult *left = libpq().PQgetResult(conn))
            libpq().PQclear(left);
    libpq().PQexitPipelineMode(conn);
}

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
            else if (key == QLatin1String("service")) spec.pgService = value;
            else if (key == QLatin1String("passfile")) spec.pgPassFile = value;
            else
                throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                               QStringLiteral("Unknown connection setting: %1").arg(key));
        }
        if (spec.pgDatabase.isEmpty() && spec.pgService.isEmpty())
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
    if (!pgService.isEmpty()) parts << QStringLiteral("service=") + pgService;
    if (!pgHost.isEmpty()) parts << QStringLiteral("host=") + pgHost;
    parts << QStringLiteral("port=%1").arg(pgPort);
    if (!pgDatabase.isEmpty()) parts << QStringLiteral("dbname=") + pgDatabase;
    if (!pgPassFile.isEmpty()) parts << QStringLiteral("passfile=") + pgPassFile;
    if (!pgUser.isEmpty()) parts << QStringLiteral("user=") + pgUser;
    if (!pgPassword.isEmpty()) parts << QStringLiteral("password=") + pgPassword;
    return QStringLiteral("postgres:") + parts.join(QLatin1Char(' '));
}

QString ConnectionSpec::serverName() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("(local)");
    if (pgHost.isEmpty() && !pgService.isEmpty())
        return pgService;
    const QString host = pgHost.isEmpty() || pgHost.startsWith(QLatin1Char('/'))
                             ? QStringLiteral("localhost") : pgHost;
    return QStringLiteral("%1/%2").arg(host, pgDatabase);
}

// ---------------------------------------------------------------- Row

int Row::Shape::indexOf(const QString &column) const
{
    // Made at the first look-up, not for every one-row read.
    std::call_once(indexed, [this] {
        for (int i = record.count() - 1; i >= 0; --i)  // the first of two alike wins
            byName.insert(record.fieldName(i).toLower(), i);
        for (int i = 0; i < record.count(); ++i)
            if (byName.value(record.fieldName(i).toLower()) == i)
                asNamed.insert(record.fieldName(i), i);
    });
    // A name asked as the statement spells it is found without lowering
    // it: code reads rows a cell at a time, by name.
    if (const auto it = asNamed.constFind(column); it != asNamed.constEnd())
        return *it;
    if (const auto it = byName.constFind(column.toLower()); it != byName.constEnd())
        return *it;
    return record.indexOf(column);  // "table.column"
}

int Row::indexOf(const QString &column) const { return shape ? shape->indexOf(column) : -1; }

Row::Row(const QSqlRecord &record) : shape(std::make_shared<const Shape>(record))
{
    values.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        values.append(record.value(i));
}

int Row::indexOrThrow(const QString &column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("Item cannot be found in the collection corresponding to "
                                      "the requested name or ordinal: %1").arg(column));
    return i;
}

QVariant Row::value(const QString &column) const { return typedValue(values.at(indexOrThrow(column))); }

QVariant Row::value(int index) const { return typedValue(values.value(index)); }

QString Row::text(const QString &column) const { return text(indexOrThrow(column)); }

QString Row::text(int index) const
{
    const QVariant v = value(index);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return v.toString();
}

double Row::number(const QString &column) const { return number(indexOrThrow(column)); }

double Row::number(int index) const
{
    const QVariant v = value(index);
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

bool Row::flag(const QString &column) const { return flag(indexOrThrow(column)); }

bool Row::flag(int index) const
{
    const QVariant v = value(index);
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
    if (isIsoDate(s))
        return QDate::fromString(s, Qt::ISODate).startOfDay();
    if (const QDateTime plain = plainDateTime(s); plain.isValid())
        return plain;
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

double finiteNumber(double value)
{
    if (!std::isfinite(value))
        throw valueRefused(QStringLiteral("The value is not a number that can be stored (%1).")
                               .arg(std::isnan(value) ? QStringLiteral("NaN")
                                                      : value > 0 ? QStringLiteral("infinity") : QStringLiteral("-infinity")));
    return value;
}

double roundToScale(double value, int scale)
{
    // Half away from zero on the decimal digits (2.675 -> 2.68, as the
    // engines' ROUND on a numeric), not on the binary value (2.67499...).
    const double magnitude = std::fabs(finiteNumber(value));
    const double power = std::pow(10.0, scale);
    // A value that already has at most `scale` decimals (as every stored
    // amount has) is that number of units, without writing its digits out,
    // while the units are few enough for the product to be exact.
    if (const double scaled = magnitude * power; scaled < 1e15) {
        const double units = std::round(scaled);
        if (std::fabs(scaled - units) < 1e-7) {
            const double rounded = units / power;
            return units == 0 ? 0.0 : (value < 0 ? -rounded : rounded);
        }
    }
    // Otherwise on the shortest decimal text that reads back as this value.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text - 2, magnitude, std::chars_format::fixed);
    std::string digits(text, written.ptr);
    const size_t dot = digits.find('.');
    if (dot == std::string::npos || digits.size() - dot - 1 <= size_t(scale))
        return value;  // no more decimals than the scale: kept as it is
    const bool up = digits[dot + 1 + scale] >= '5';
    digits.resize(dot + 1 + scale);
    if (up) {
        size_t i = digits.size();
        while (i-- > 0) {
            if (digits[i] == '.')
                continue;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
        }
        if (i == size_t(-1))
            digits.insert(digits.begin(), '1');
    }
    double rounded = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    return rounded == 0 ? 0.0 : (value < 0 ? -rounded : rounded);
}

DayRange dayRange(const QString &column, const QDate &first, const QDate &last)
{
    return {QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column), {first, last.addDays(1)}};
}

InList inList(const QString &column, const QStringList &values)
{
    if (values.isEmpty())
        return {QStringLiteral("1 = 0"), {}};
    InList in{column + QStringLiteral(" IN (?"), {}};
    in.sql += QStringLiteral(", ?").repeated(values.size() - 1) + QLatin1Char(')');
    for (const QString &v : values)
        in.args << v;
    return in;
}

void sortMemoryForTransaction(Db &db, int megabytes)
{
    if (db.engine() == Engine::PostgreSQL)
        db.exec(QStringLiteral("SET LOCAL work_mem = '%1MB'").arg(megabytes));
}

void workRowsOnlyTransaction(Db &db)
{
    if (db.engine() == Engine::PostgreSQL && db.transactionDepth() == 1)
        db.exec(QStringLiteral("SET LOCAL synchronous_commit = off"));
}

void refreshStatistics(Db &db, const QString &table, int changedRows)
{
    if (db.engine() != Engine::PostgreSQL || changedRows <= 50)
        return;
    db.afterCommit([&db, table, changedRows] {
        try {
            // -1 for a table never counted.
            const double counted =
                db.scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = to_regclass(?)"), {table}).toDouble();
            if (changedRows > 50 + 0.1 * std::max(counted, 0.0))
                db.exec(QStringLiteral("ANALYZE (SKIP_LOCKED) %1").arg(table));
        } catch (const AppError &) {
            // The server's background analysis comes round to it later.
        }
    });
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
    db.cache = std::make_unique<StatementCache>();
    db.openHandle();
    return db;
}

// Opens the driver connection and sets the session up; also used to
// reconnect after the server dropped the session.
void Db::openHandle()
{
    const ConnectionSpec &spec = connSpec;
    if (spec.engine == Engine::SQLite) {
        QDir().mkpath(spec.sqliteFolder);
        const QDir folder(spec.sqliteFolder);
        QSqlDatabase h = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        h.setDatabaseName(folder.filePath(QStringLiteral("inventory.db")));
        h.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(WriteLockWaitSeconds * 1000));
        if (!h.open())
            throw dbError(eng, QStringLiteral("The database could not be opened."), h.lastError());
        exec(QStringLiteral("ATTACH DATABASE ? AS Password"), {folder.filePath(QStringLiteral("password.db"))});
        exec(QStringLiteral("ATTACH DATABASE ? AS FixedAsset"), {folder.filePath(QStringLiteral("fixedasset.db"))});
        // Write-ahead logging lets readers go on while another workstation
        // writes; the busy timeout makes a writer wait for its turn.
        // Switching the mode is refused, without waiting, while another
        // workstation writes (a schema upgrade at start-up): try again.
        for (const char *schema : {"main", "Password", "FixedAsset"}) {
            for (int attempt = 1;; ++attempt) {
                try {
                    query(QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(QLatin1String(schema)));
                    break;
                } catch (const AppError &e) {
                    if (e.kind() != ErrorKind::LockTimeout || attempt >= 300)
                        throw;
                    QThread::msleep(100);
                }
            }
            exec(QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(QLatin1String(schema)));
        }
        // 64 MB of page cache (the default is 2 MB): a month of a location's
        // stock-card lines stays in memory between two reports. Pages are
        // taken only as they are read.
        exec(QStringLiteral("PRAGMA main.cache_size = -65536"));
    } else {
        QSqlDatabase h = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        h.setHostName(spec.pgHost);
        if (!spec.pgService.isEmpty() && spec.pgHost.isEmpty())
            h.setPort(-1);  // the service file names the port
        else
            h.setPort(spec.pgPort);
        h.setDatabaseName(spec.pgDatabase);
        h.setUserName(spec.pgUser);
        h.setPassword(spec.pgPassword);
        // The password may come from PostgreSQL's own files (README).
        QStringList options;
        if (!spec.pgService.isEmpty()) options << QStringLiteral("service=") + spec.pgService;
        if (!spec.pgPassFile.isEmpty()) options << QStringLiteral("passfile=") + spec.pgPassFile;
        h.setConnectOptions(options.join(QLatin1Char(';')));
        if (!h.open())
            throw dbError(eng, QStringLiteral("The database could not be opened."), h.lastError());
        exec(QStringLiteral("SET client_min_messages TO warning"));
        exec(QStringLiteral("SET search_path TO inventory, password, fixedasset, public"));
        // Compiling a statement costed high (a month of requisition lines with
        // their order figures) took seconds against its sub-second run.
        exec(QStringLiteral("SET jit = off"));
        if (cursors)
            cursors->alive = false;  // they ended with the old session
        cursors = std::make_shared<ListCursors>();
    }
    lost = false;
    setCommandTimeout(timeoutSeconds);
}

Db::Db() = default;

Db::Db(Db &&other) noexcept { *this = std::move(other); }

Db &Db::operator=(Db &&other) noexcept
{
    if (this != &other) {
        close();
        name = std::exchange(other.name, QString());
        eng = other.eng;
        connSpec = other.connSpec;
        depth = std::exchange(other.depth, 0);
        savepoints = std::exchange(other.savepoints, 0);
        rollbackOnly = std::exchange(other.rollbackOnly, false);
        streaming = std::exchange(other.streaming, false);
        lost = std::exchange(other.lost, false);
        timeoutSeconds = other.timeoutSeconds;
        cache = std::move(other.cache);
        afterCommitWork = std::exchange(other.afterCommitWork, {});
        cursors = std::move(other.cursors);
        reader = std::move(other.reader);
    }
    return *this;
}

Db::~Db() { close(); }

bool Db::isOpen() const { return !name.isEmpty() && handle().isOpen(); }

void Db::close()
{
    settleLists();
    reader.reset();
    if (cursors) {
        cursors->alive = false;
        cursors.reset();
    }
    if (name.isEmpty())
        return;
    clearStatementCache();
    {
        QSqlDatabase h = QSqlDatabase::database(name, false);
        if (h.isOpen())
            h.close();
    }
    QSqlDatabase::removeDatabase(name);
    name.clear();
    depth = 0;
    afterCommitWork.clear();
}

void Db::settleLists()
{
    if (cursors && cursors->closings > 0)
        if (PGconn *conn = pgConnection(*this))
            endPipeline(*cursors, conn);
}

void Db::clearStatementCache()
{
    settleLists();  // the driver frees its statements on the connection
    if (cache) {
        cache->clear();
        cache->streamStatements.clear();
    }
}

StatementCache::Prepared StatementCache::prepared(const Db &db, const QString &sql)
{
    // Kept by the text as written: the same text always expands alike here.
    std::shared_ptr<QSqlQuery> *kept = nullptr;
    if (lastSlot && sql.constData() == lastText.constData() && sql.size() == lastText.size()) {
        kept = lastSlot;
    } else if (const auto it = entries.find(sql); it != entries.end()) {
        kept = &it->second;
        remember(sql, it->second);
    }
    if (kept && !inUse(*kept))
        return {*kept, true, true};
    const Prepared p = fresh(db, sql);
    if (!p.ok || kept)
        return p;  // not kept: failed, or the kept one is being read
    if (entries.size() >= MaxEntries) {
        forgetLast();
        std::erase_if(entries, [](const auto &e) { return !inUse(e.second); });
    }
    std::shared_ptr<QSqlQuery> &slot = entries[sql];
    slot = p.query;
    remember(sql, slot);
    return {p.query, true, true};
}

StatementCache::Prepared StatementCache::fresh(const Db &db, const QString &sql)
{
    auto query = std::make_shared<QSqlQuery>(db.handle());
    query->setForwardOnly(true);
    const bool ok = query->prepare(db.expand(sql));
    return {query, ok, false};
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(name, false); }

Db &Db::listReader()
{
    if (!reader || !reader->isOpen()) {
        reader.reset();  // its connection's name is taken again
        reader = std::make_unique<Db>(Db::open(connSpec, name + QStringLiteral("_lists")));
    }
    if (reader->commandTimeout() != timeoutSeconds)
        reader->setCommandTimeout(timeoutSeconds);
    return *reader;
}

QVariant Db::bindable(const QVariant &v) const
{
    if (v.isNull())
        return v;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        finiteNumber(v.toDouble());
        return v;
    case QMetaType::QString:
        if (v.toString().contains(QChar(u'\0')))
            throw valueRefused(QStringLiteral("A text holding a NUL character cannot be stored."));
        return v;
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;  // flags are integer columns on both engines
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        // Stored to the whole second: 23:59:59.6 stays on its day.
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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
    // SQLite's 'now' is fixed for the whole statement; statement_timestamp()
    // is PostgreSQL's equivalent (now() would be the transaction's start).
    // Both are cut, not rounded, to the second.
    s.replace(QLatin1String("{now}"),
              lite ? QLatin1String("datetime('now','localtime')")
                   : QLatin1String("CAST(date_trunc('second', statement_timestamp()) AS TIMESTAMP)"));
    s.replace(QLatin1String("{today}"), lite ? QLatin1String("date('now','localtime')")
                                             : QLatin1String("CAST(statement_timestamp() AS DATE)"));
    s.replace(QLatin1String("{ilike}"), lite ? QLatin1String("LIKE") : QLatin1String("ILIKE"));
    // A case-blind prefix match an index serves: "{upper}(ItemName) LIKE ?"
    // with an upper-cased pattern. SQLite's LIKE ignores case and uses a
    // NOCASE index of the bare column; PostgreSQL uses an index of UPPER(column).
    s.replace(QLatin1String("{upper}"), lite ? QLatin1String("") : QLatin1String("UPPER"));
    s.replace(QLatin1String("{strpos}"), lite ? QLatin1String("instr") : QLatin1String("strpos"));
    s.replace(QLatin1String("{identity}"),
              lite ? QLatin1String("INTEGER PRIMARY KEY AUTOINCREMENT")
                   : QLatin1String("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    s.replace(QLatin1String("{datetime}"), lite ? QLatin1String("TEXT") : QLatin1String("TIMESTAMP"));
    s.replace(QLatin1String("{date}"), lite ? QLatin1String("TEXT") : QLatin1String("DATE"));
    return s;
}

QString Db::addDays(const QString &expr, int days) const
{
    return addDays(expr, QString::number(days));
}

QString Db::addDays(const QString &expr, const QString &daysExpr) const
{
    // Whole days only, cut toward zero on both engines (PostgreSQL's cast
    // to integer would round).
    if (eng == Engine::SQLite)
        return QStringLiteral("date(%1, CAST(CAST(%2 AS REAL) AS INTEGER) || ' days')").arg(expr, daysExpr);
    return QStringLiteral("(CAST(%1 AS DATE) + CAST(TRUNC(CAST(%2 AS NUMERIC)) AS INTEGER))").arg(expr, daysExpr);
}

QString Db::mdyText(const QString &expr) const
{
    if (eng == Engine::SQLite)
        return QStringLiteral("strftime('%m/%d/%Y', %1)").arg(expr);
    return QStringLiteral("to_char(%1, 'MM/DD/YYYY')").arg(expr);
}

QString Db::monthNumber(const QString &expr) const
{
    if (eng == Engine::SQLite)
        return QStringLiteral("(CAST(strftime('%Y', %1) AS INTEGER) * 12 + CAST(strftime('%m', %1) AS INTEGER) - 1)").arg(expr);
    return QStringLiteral("(CAST(EXTRACT(YEAR FROM %1) AS INTEGER) * 12 + CAST(EXTRACT(MONTH FROM %1) AS INTEGER) - 1)").arg(expr);
}

QString Db::decimalText(const QString &expr, int decimals) const
{
    if (eng == Engine::SQLite)
        return QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE printf('%.%2f', %1) END").arg(expr).arg(decimals);
    return QStringLiteral("CAST(CAST(%1 AS numeric(38,%2)) AS text)").arg(expr).arg(decimals);
}

QString Db::daysBetween(const QString &fromExpr, const QString &toExpr) const
{
    if (eng == Engine::SQLite)
        return QStringLiteral("CAST(-(julianday(date(%1)) - julianday(date(%2))) AS INTEGER)")
            .arg(fromExpr, toExpr);
    return QStringLiteral("(-(CAST(%1 AS DATE) - CAST(%2 AS DATE)))").arg(fromExpr, toExpr);
}

// After the server dropped the session, a statement outside a transaction
// opens the connection again, once; inside one the work is lost and the
// caller (the transaction runner) starts it again.
void Db::ensureConnected()
{
    if (name.isEmpty())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("The database connection is closed."));
    if (!lost && handle().isOpen())
        return;
    if (depth > 0)
        throw connectionLost();
    clearStatementCache();
    handle().close();
    lost = false;  // openHandle runs statements of its own
    try {
        openHandle();
    } catch (...) {
        lost = true;
        throw;
    }
}

namespace {
std::function<void(const QString &)> &statementObserver()
{
    static std::function<void(const QString &)> observer;
    return observer;
}
}  // namespace

void setStatementObserver(std::function<void(const QString &sql)> observer)
{
    statementObserver() = std::move(observer);
}

// Runs one statement and lets `read` see its rows. Statements with values
// are prepared once per connection and kept; statements without (DDL, which
// PostgreSQL cannot prepare) run directly.
void Db::run(const QString &sql, const Args &args, const std::function<void(QSqlQuery &)> &read, StatementPlan plan)
{
    if (streaming && eng == Engine::PostgreSQL)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("A statement cannot run on this connection while forEach reads rows from it."));
    settleLists();
    // A read outside a transaction runs once more on a new session when the
    // server has dropped the old one (after a restart, say).
    const bool mayRunAgain = depth == 0 && isRead(sql);
    for (int attempt = 1;; ++attempt) {
        ensureConnected();
        std::shared_ptr<QSqlQuery> q;  // held while its rows are read
        bool cached = false;
        bool ok;
        if (args.isEmpty()) {
            q = std::make_shared<QSqlQuery>(handle());
            q->setForwardOnly(true);
            ok = q->exec(expand(sql));
        } else {
            const StatementCache::Prepared p = plan == StatementPlan::ForEachRun && eng == Engine::PostgreSQL
                                                   ? StatementCache::fresh(*this, sql)
                                                   : cache->prepared(*this, sql);
            q = p.query;
            ok = p.ok;
            cached = p.kept;
            if (ok) {
                for (int i = 0; i < args.size(); ++i)
                    q->bindValue(i, bindable(args.at(i)));
                ok = q->exec();
            }
        }
        if (!ok) {
            AppError e = dbError(eng, QStringLiteral("The statement failed."), q->lastError());
            q->finish();
            if (e.kind() == ErrorKind::ConnectionLost) {
                lost = true;
                clearStatementCache();  // its statements died with the session
                if (mayRunAgain && attempt == 1)
                    continue;
            } else if (cached && eng == Engine::SQLite) {
                cache->erase(sql);  // frees the statement at once
            }
            // On PostgreSQL a failed statement stays prepared and reusable: it
            // cannot be freed while the transaction is aborted, and need not be.
            throw e;
        }
        struct Finish {
            QSqlQuery &q;
            ~Finish() { q.finish(); }
        } finish{*q};
        if (statementObserver())
            statementObserver()(sql);
        read(*q);
        return;
    }
}

Rows Db::query(const QString &sql, const Args &args, StatementPlan plan)
{
    Rows rows;
    run(sql, args, [&](QSqlQuery &q) {
        while (q.next()) {
            if (rows.isEmpty()) {
                rows.append(Row(q.record()));  // column names once, values per row
                continue;
            }
            Row row;
            row.shape = rows.first().shape;
            const int n = int(row.shape->record.count());
            row.values.reserve(n);
            for (int i = 0; i < n; ++i)
                row.values.append(q.value(i));
            rows.append(std::move(row));
        }
    }, plan);
    return rows;
}

Row Db::queryRow(const QString &sql, const Args &args)
{
    Row row;
    run(sql, args, [&](QSqlQuery &q) {
        if (q.next())
            row = Row(q.record());
    });
    return row;
}

QVariant Db::scalar(const QString &sql, const Args &args)
{
    QVariant v;
    run(sql, args, [&](QSqlQuery &q) {
        if (q.next())
            v = typedValue(q.value(0));
    });
    return v;
}

int Db::exec(const QString &sql, const Args &args)
{
    int n = 0;
    run(sql, args, [&](QSqlQuery &q) { n = q.numRowsAffected(); });
    return n;
}

qint64 Db::insertReturningId(const QString &sql, const Args &args, const QString &idColumn)
{
    return scalar(sql + QStringLiteral(" RETURNING ") + idColumn, args).toLongLong();
}

void Db::forEach(const QString &sql, const Args &args, const std::function<void(const Row &)> &visit)
{
    run(sql, args, [&](QSqlQuery &q) {
        streaming = true;
        struct Reset { bool &flag; ~Reset() { flag = false; } } reset{streaming};
        Row row;
        bool first = true;
        while (q.next()) {
            if (first) {
                row = Row(q.record());  // names once; values below
                first = false;
            } else {
                for (int i = 0, n = int(row.values.size()); i < n; ++i)
                    row.values[i] = q.value(i);
            }
            visit(row);
        }
        if (q.lastError().isValid())
            throw dbError(eng, QStringLiteral("The rows could not be read."), q.lastError());
    });
}

void Db::readResult(const QString &sql, const Args &args, const std::function<void(QSqlQuery &)> &read,
                    StatementPlan plan)
{
    run(
        sql, args,
        [&](QSqlQuery &q) {
            read(q);
            if (q.lastError().isValid())
                throw dbError(eng, QStringLiteral("The rows could not be read."), q.lastError());
        },
        plan);
}

void Db::setCommandTimeout(int seconds)
{
    timeoutSeconds = seconds;
    if (eng == Engine::SQLite)
        exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(std::min(seconds, WriteLockWaitSeconds) * 1000));
    else
        exec(QStringLiteral("SET statement_timeout = %1").arg(seconds * 1000));
}

// ---------------------------------------------------------------- row streams

namespace {
AppError streamError(const QString &text)
{
    return AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"), text);
}

}  // namespace

QByteArray numberedPlaceholders(const QString &sql)
{
    QString out;
    QChar quote;
    int n = 0;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'?') {
            out += QStringLiteral("$%1").arg(++n);
            continue;
        }
        out += c;
    }
    return out.toUtf8();
}

// The texts a column of a stream has held, found by their UTF-8 bytes
// before they are made (RepeatedTexts), so that a text the rows repeat is
// made once and kept once.
class ColumnTexts {
public:
    QVariant text(const char *data, int length)
    {
        if (!index.active())
            return QString::fromUtf8(data, length);
        // Rows in order often repeat the text of the row before.
        if (last >= 0 && same(kept[size_t(last)], data, length))
            return kept[size_t(last)].text;
        const quint32 hash = quint32(qHashBits(data, size_t(length)));
        if (const qsizetype at = index.find(hash, [&](qsizetype i) { return same(kept[size_t(i)], data, length); }); at >= 0) {
            last = at;
            return kept[size_t(last)].text;
        }
        const QString made = QString::fromUtf8(data, length);
        kept.push_back({std::string(data, size_t(length)), made});
        last = qsizetype(kept.size() - 1);
        if (!index.added(hash, kept.size())) {
            last = -1;
            kept = {};
        }
        return made;
    }

private:
    struct Kept {
        std::string bytes;
        QString text;
    };

    static bool same(const Kept &k, const char *data, int length)
    {
        return k.bytes.size() == size_t(length) && std::memcmp(k.bytes.data(), data, size_t(length)) == 0;
    }

    RepeatedTexts index;
    std::vector<Kept> kept;  // in the order first met
    qsizetype last = -1;     // the text met last
};

namespace {

// A number read straight from the column's text: the text goes through no
// QString (QString::toDouble costs more than the rest of reading a row).
// Zero when it is no number, as QString::toDouble gives.
template <typename Number>
Number pgNumber(const char *text, int length)
{
    Number n{};
    if (std::from_chars(text, text + length, n).ec != std::errc())
        return Number{};
    return n;
}

// A column's value as the Qt driver would give it (numbers as double), but
// a date or a date-time without a zone as its text, the form SQLite hands
// them over in: turning a date-time into a local QDateTime costs some
// microseconds a value, which a list pays only for the cells it shows.
// `type` is the column's (PQftype), asked once for all of a result's rows.
QVariant pgValue(const PGresult *r, int row, int column, Oid type, ColumnTexts *texts = nullptr)
{
    const LibPq &pq = libpq();
    const char *value = pq.PQgetvalue(r, row, column);
    const int length = pq.PQgetlength(r, row, column);
    if (length == 0 && pq.PQgetisnull(r, row, column))  // a Null's text is empty
        return QVariant();
    switch (type) {
    case 16: return value[0] == 't';                                      // bool
    case 20: return pgNumber<qlonglong>(value, length);                  // int8
    case 21: case 23: return pgNumber<int>(value, length);               // int2, int4
    case 26: return pgNumber<uint>(value, length);                       // oid
    case 700: case 701: case 1700: return pgNumber<double>(value, length);  // float4, float8, numeric
    default: break;
    }
    switch (type) {
    case 1083: return QTime::fromString(QString::fromUtf8(value, length).left(12), Qt::ISODateWithMs);
    case 1184: {                                                    // timestamptz
        QString t = QString::fromUtf8(value, length).left(23);
        t[10] = u'T';
        return QDateTime::fromString(t, Qt::ISODateWithMs);
    }
    default:  // date (1082) and timestamp (1114) among them
        return texts ? texts->text(value, length) : QVariant(QString::fromUtf8(value, length));
    }
}
}  // namespace

// A SQLite value as the Qt driver gives it: whole numbers as qlonglong,
// Null as a null text.
static QVariant liteValue(char type, qlonglong n, double d, const char *data, int length, ColumnTexts *texts = nullptr)
{
    switch (type) {
    case SQLITE_INTEGER: return n;
    case SQLITE_FLOAT: return d;
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: return QByteArray(data, length);
    default: return texts ? texts->text(data, length) : QVariant(QString::fromUtf8(data, length));
    }
}

// Rows as the database gave them. PostgreSQL: one fetch's result. SQLite:
// each row's values one after the other, a type byte (SQLite's own) and then
// a number's 8 bytes, or a text's or blob's length (4 bytes) and its bytes.
struct RowStream::Batch {
    PGresult *pg = nullptr;
    std::vector<Oid> types;      // PostgreSQL: each column's
    std::vector<char> bytes;
    std::vector<size_t> starts;  // where each row begins in bytes
    int columns = 0;

    explicit Batch(PGresult *r = nullptr) : pg(r)
    {
        if (pg)
            for (int c = 0, n = libpq().PQnfields(pg); c < n; ++c)
                types.push_back(libpq().PQftype(pg, c));
    }
    ~Batch()
    {
        if (pg)
            libpq().PQclear(pg);
    }
    Batch(const Batch &) = delete;
    Batch &operator=(const Batch &) = delete;
    int rows() const { return pg ? libpq().PQntuples(pg) : int(starts.size()); }

    // SQLite: the statement's current row added: its values taken first,
    // then copied into the room the row needs, made at once.
    void add(sqlite3_stmt *stmt)
    {
        struct Taken {
            char type;
            qint32 length = 0;  // a text's or blob's
            const void *data = nullptr;
            char number[8];  // an integer's or a real's bytes
        };
        QVarLengthArray<Taken, 32> taken(columns);
        size_t size = 0;
        for (int c = 0; c < columns; ++c) {
            Taken &t = taken[c];
            t.type = char(sqlite3_column_type(stmt, c));
            if (t.type == SQLITE_INTEGER) {
                const sqlite3_int64 n = sqlite3_column_int64(stmt, c);
                std::memcpy(t.number, &n, sizeof n);
                size += 1 + sizeof n;
            } else if (t.type == SQLITE_FLOAT) {
                const double d = sqlite3_column_double(stmt, c);
                std::memcpy(t.number, &d, sizeof d);
                size += 1 + sizeof d;
            } else if (t.type == SQLITE_NULL) {
                size += 1;
            } else {
                t.data = t.type == SQLITE_BLOB ? sqlite3_column_blob(stmt, c) : sqlite3_column_text(stmt, c);
                t.length = sqlite3_column_bytes(stmt, c);
                size += 1 + sizeof t.length + size_t(t.length);
            }
        }
        const size_t at = bytes.size();
        starts.push_back(at);
        bytes.resize(at + size);
        char *to = bytes.data() + at;
        for (const Taken &t : taken) {
            *to++ = t.type;
            if (t.type == SQLITE_INTEGER || t.type == SQLITE_FLOAT) {
                std::memcpy(to, t.number, sizeof t.number);
                to += sizeof t.number;
            } else if (t.type != SQLITE_NULL) {
                std::memcpy(to, &t.length, sizeof t.length);
                to += sizeof t.length;
                if (t.length > 0)
                    std::memcpy(to, t.data, size_t(t.length));
                to += t.length;
            }
        }
    }

    // SQLite: row `row`'s values as liteValue makes them.
    void liteValues(int row, QVector<QVariant> &values) const
    {
        const char *at = bytes.data() + starts[size_t(row)];
        const auto take = [&at](auto &value) {
            std::memcpy(&value, at, sizeof value);
            at += sizeof value;
            return value;
        };
        for (int c = 0; c < columns; ++c) {
            const char type = *at++;
            qlonglong n = 0;
            double d = 0;
            qint32 length = 0;
            if (type == SQLITE_INTEGER)
                take(n);
            else if (type == SQLITE_FLOAT)
                take(d);
            else if (type != SQLITE_NULL)
                take(length);
            values.append(liteValue(type, n, d, at, length));
            at += length;
        }
    }
};

// SQLite: the statement's current row's values, read in place; each text
// through its column's `texts` when there are any.
static void liteStatementValues(sqlite3_stmt *stmt, int columns, QVector<QVariant> &values, ColumnTexts *texts)
{
    for (int c = 0; c < columns; ++c) {
        const char type = char(sqlite3_column_type(stmt, c));
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == SQLITE_NULL) {
            values.append(liteValue(type, type == SQLITE_INTEGER ? sqlite3_column_int64(stmt, c) : 0,
                                    type == SQLITE_FLOAT ? sqlite3_column_double(stmt, c) : 0, nullptr, 0));
            continue;
        }
        const void *data = type == SQLITE_BLOB ? sqlite3_column_blob(stmt, c) : sqlite3_column_text(stmt, c);
        values.append(liteValue(type, 0, 0, static_cast<const char *>(data), sqlite3_column_bytes(stmt, c),
                                texts ? &texts[c] : nullptr));
    }
}

// PostgreSQL: a fetched row's values as pgValue makes them, each text
// through its column's `texts` when there are any.
static void pgValues(const RowStream::Batch &b, int row, QVector<QVariant> &values, ColumnTexts *texts)
{
    for (int c = 0, n = int(b.types.size()); c < n; ++c)
        values.append(pgValue(b.pg, row, c, b.types[size_t(c)], texts ? &texts[c] : nullptr));
}

void RowStream::HeldRow::values(QVector<QVariant> &values) const
{
    values.clear();
    values.reserve(batch->pg ? qsizetype(batch->types.size()) : batch->columns);
    if (!batch->pg) {
        batch->liteValues(row, values);
        return;
    }
    pgValues(*batch, row, values, nullptr);
}

struct RowStream::Impl {
    // SQLite names its columns only when they are asked for: a key looked
    // up reads its row by position, and making some thirty names cost it a
    // fifth of its time.
    QStringList columns;
    std::shared_ptr<QSqlQuery> query;     // SQLite: the connection's kept statement, held while read
    sqlite3_stmt *stmt = nullptr;         // ... its statement, stepped here
    int liteColumns = 0;                  // ... its columns
    std::shared_ptr<Batch> filling;       // the batch the rows read are copied into
    std::vector<ColumnTexts> texts;       // a column's texts each, when shared (shareRepeatedTexts)
    bool sharing = false;
    // SQLite, a unique order read in two parts: the connection, the
    // statement for the rows after the first batch (empty once it runs or
    // is not needed), its values, and the first part's rows handed out.
    Db *reader = nullptr;
    QString rest;
    Args restValues;
    int handed = 0;
    bool snapshot = false;  // the read transaction holding both parts' snapshot is open
    PGconn *conn = nullptr;               // PostgreSQL
    std::shared_ptr<ListCursors> cursors;  // of the connection
    QByteArray cursor;                     // the open cursor; empty once ended (or for a statement read whole)
    // Results fetched, their rows handed out from row `row` of result `at`
    // on; then the failure that ended the statement after them, if one did.
    std::vector<std::shared_ptr<Batch>> results;
    size_t at = 0;
    int row = 0;
    QString failure;

    ~Impl()
    {
        dropRows();
        endSnapshot();
    }

    // SQLite: the statement stepped to its next row, on to the rest of a
    // statement read in two parts; false after the last row.
    bool stepLite()
    {
        for (;;) {
            const int stepped = stmt ? sqlite3_step(stmt) : SQLITE_DONE;
            if (stepped == SQLITE_ROW) {
                if (snapshot && !rest.isEmpty())
                    ++handed;
                return true;
            }
            if (stepped != SQLITE_DONE) {
                const QString error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(stmt)));
                endStatement();
                endSnapshot();
                throw streamError(error);
            }
            endStatement();
            if (handed != FetchRows || rest.isEmpty()) {
                endSnapshot();
                return false;
            }
            try {
                start(*reader, std::exchange(rest, QString()), restValues);
            } catch (...) {
                endSnapshot();
                throw;
            }
        }
    }

    // SQLite: runs `sql` on the connection's kept statement.
    void start(Db &db, const QString &sql, const Args &values)
    {
        // Prepared through the driver and kept with the connection's other
        // statements; bound and stepped here, so that each row is copied as
        // SQLite gives it and its values are made only when asked for.
        const StatementCache::Prepared p = db.cache->prepared(db, sql);
        query = p.query;
        if (!p.ok) {
            const QSqlError error = query->lastError();
            query.reset();
            throw streamError(error.databaseText().isEmpty() ? error.text() : error.databaseText());
        }
        stmt = liteStatement();
        if (!stmt)
            throw streamError(QStringLiteral("The statement has no SQLite handle."));
        query->finish();  // a run of the driver's own left on it ends
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (int i = 0; i < values.size(); ++i)
            bindLite(i + 1, values.at(i));
        liteColumns = sqlite3_column_count(stmt);
    }

    // SQLite: the kept statement's own handle; none once its connection
    // closed it.
    sqlite3_stmt *liteStatement() const
    {
        const QVariant h = query->result()->handle();
        return h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0 ? *static_cast<sqlite3_stmt *const *>(h.data())
                                                                          : nullptr;
    }

    const QStringList &columnNames()
    {
        if (query && columns.isEmpty())
            if (sqlite3_stmt *named = liteStatement())
                for (int c = 0; c < liteColumns; ++c)
                    columns << QString::fromUtf8(sqlite3_column_name(named, c));
        return columns;
    }

    // A value bound as the Qt driver binds it.
    void bindLite(int at, const QVariant &v)
    {
        if (v.isNull()) {
            sqlite3_bind_null(stmt, at);
            return;
        }
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            sqlite3_bind_blob(stmt, at, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Int: case QMetaType::Bool: case QMetaType::UInt: case QMetaType::Short:
        case QMetaType::UShort: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long:
            sqlite3_bind_int64(stmt, at, v.toLongLong());
            break;
        case QMetaType::Double: case QMetaType::Float:
            sqlite3_bind_double(stmt, at, v.toDouble());
            break;
        default: {
            const QString t = v.toString();
            sqlite3_bind_text16(stmt, at, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
        }
        }
    }

    // SQLite: the statement reset, free for the next stream or statement.
    void endStatement() noexcept
    {
        if (!stmt)
            return;
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        stmt = nullptr;
    }

    // SQLite: ends the read transaction of a list read in two parts, its
    // statement first (the kept statement is free for the next stream).
    void endSnapshot() noexcept
    {
        if (!snapshot)
            return;
        snapshot = false;
        endStatement();
        try {
            reader->exec(QStringLiteral("COMMIT"));
        } catch (const AppError &) {
            // A read transaction has nothing to keep; the connection's next
            // statement finds it ended or reports what it finds.
        }
    }

    void dropRows()
    {
        results.clear();
        at = 0;
        row = 0;
    }

    int rowsHeld() const
    {
        int n = 0;
        for (size_t i = at; i < results.size(); ++i)
            n += results[i]->rows();
        return n - row;
    }

    bool others() const { return cursors->open.size() > (cursors->open.count(cursor) ? 1 : 0); }

    // One statement of a pipeline, sent with values bound (the extended
    // protocol): `send` queues it.
    struct Step {
        std::function<int(PGconn *)> send;
        bool rows = false;      // its rows are kept
        bool oneByOne = false;  // ... as they come: a failure on a row keeps those before it
    };
    static Step command(const QByteArray &text)
    {
        return {[text](PGconn *c) { return libpq().PQsendQueryParams(c, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0); }};
    }

    // Sends `steps` together and reads their answers in order: one round
    // trip for them all. After a step fails the server skips the rest. The
    // first failed step's index (-1 for none) and its message.
    std::pair<int, QString> pipeline(const std::vector<Step> &steps)
    {
        const auto broken = [this] { return std::pair<int, QString>(0, QString::fromUtf8(libpq().PQerrorMessage(conn)).trimmed()); };
        if (!libpq().PQenterPipelineMode(conn))
            return broken();
        for (const Step &s : steps)
            if (!s.send(conn))
                return broken();
        if (!libpq().PQpipelineSync(conn))
            return broken();
        settleClosings(*cursors, conn);  // answered before these
        int failed = -1;
        QString error;
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i].oneByOne)
                libpq().PQsetSingleRowMode(conn);
            while (PGresult *r = libpq().PQgetResult(conn)) {
                const ExecStatusType status = libpq().PQresultStatus(r);
                const bool hasRows = status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK;
                if (hasRows && columns.isEmpty())
                    for (int c = 0; c < libpq().PQnfields(r); ++c)
                        columns << QString::fromUtf8(libpq().PQfname(r, c));
                if (!hasRows && status != PGRES_COMMAND_OK && status != PGRES_PIPELINE_ABORTED && failed < 0) {
                    failed = int(i);
                    error = QString::fromUtf8(libpq().PQresultErrorMessage(r)).trimmed();
                }
                if (hasRows && steps[i].rows && libpq().PQntuples(r) > 0)
                    results.push_back(std::make_shared<Batch>(r));
                else
                    libpq().PQclear(r);
            }
        }
        endPipeline(*cursors, conn);
        if (libpq().PQstatus(conn) == CONNECTION_BAD && failed < 0)
            return broken();
        return {failed, error};
    }

    // After a failure inside the read transaction: undoes it to the
    // savepoint `guard` when other cursors are open (they read on), or
    // ends the transaction. This stream's cursor is closed either way. A
    // connection gone bad is opened again by the next stream (see below).
    void recover(const char *guard)
    {
        if (libpq().PQstatus(conn) == CONNECTION_BAD) {
            cursors->alive = false;
        } else if (guard && others()) {
            std::vector<Step> steps{command(QByteArray("ROLLBACK TO SAVEPOINT ") + guard),
                                    command(QByteArray("RELEASE SAVEPOINT ") + guard)};
            if (!cursor.isEmpty())
                steps.push_back(command("CLOSE " + cursor));
            pipeline(steps);
        } else {
            pipeline({command("ROLLBACK")});
            cursors->open.clear();  // every cursor ended with the transaction
        }
        cursors->plansOnce = -1;  // a setting made in what was undone is undone too
        cursors->open.erase(cursor);
        cursor.clear();
    }

    // Fetches the next batch of the cursor (inside a savepoint while other
    // cursors are open); the cursor is closed once it has given its last row.
    void fetch()
    {
        dropRows();
        const bool guarded = others();
        std::vector<Step> steps;
        if (guarded)
            steps.push_back(command("SAVEPOINT inv_fetch"));
        steps.push_back(command("FETCH " + QByteArray::number(FetchRows) + " FROM " + cursor));
        steps.back().rows = true;
        if (guarded)
            steps.push_back(command("RELEASE SAVEPOINT inv_fetch"));
        if (const auto [failed, error] = pipeline(steps); failed >= 0) {
            recover(guarded ? "inv_fetch" : nullptr);
            failure = error;
        } else if (rowsHeld() < FetchRows) {
            close();
        }
    }

    // Closes the cursor, and ends the read transaction with the last one.
    // The closing is sent and its answer read with whatever the connection
    // does next: a list bound again, or ending before its first batch was
    // full, waits for the server once.
    void close()
    {
        if (cursor.isEmpty())
            return;
        if (cursors->alive) {
            cursors->open.erase(cursor);
            const QByteArray text = cursors->open.empty() ? QByteArray("COMMIT") : "CLOSE " + cursor;
            if (libpq().PQenterPipelineMode(conn) && command(text).send(conn) && libpq().PQpipelineSync(conn))
                ++cursors->closings;  // a failure leaves nothing to stop
            else
                endPipeline(*cursors, conn);
        }
        cursor.clear();
    }

    // The name of a statement prepared on the server for `text` (a cursor's
    // declaration, which names its cursor as the statement, or a statement
    // read whole); the text to prepare it from when this is its first run
    // (prepared with the opening: a list run again, a search, a reload,
    // skips parsing and analysing it). A declaration whose cursor is open is
    // not taken again.
    std::pair<QByteArray, QByteArray> prepared(Db &db, const QString &sql, bool declare)
    {
        const QString key = (declare ? QStringLiteral("cursor:") : QStringLiteral("whole:")) + sql;
        auto &kept = db.cache->streamStatements;
        if (const auto it = kept.find(key); it != kept.end())
            for (const QByteArray &name : it->second)
                if (!cursors->open.count(name))
                    return {name, {}};
        if (kept.size() >= StatementCache::MaxEntries) {
            std::vector<Step> steps;
            for (const auto &[text, names] : kept)
                for (const QByteArray &name : names)
                    steps.push_back(command("DEALLOCATE " + name));
            pipeline(steps);
            kept.clear();
        }
        const QByteArray name = "inv_stream_" + QByteArray::number(++db.cache->streamNames);
        QByteArray text = numberedPlaceholders(db.expand(sql).trimmed());
        if (declare)
            text = "DECLARE " + name + " NO SCROLL CURSOR FOR " + text;
        return {name, text};
    }
};

RowStream::RowStream(Db &db, const QString &sql, const Args &args, StatementPlan plan, RowOrder order,
                     RowReading reading)
    : d(std::make_unique<Impl>())
{
    Args values;
    for (const QVariant &a : args)
        values << db.bindable(a);
    if (db.engine() == Engine::SQLite) {
        if (order == RowOrder::Unique) {
            // The first batch as the statement's top rows, which SQLite
            // sorts keeping only them; the rest, if asked for, after them.
            // One read transaction gives both parts the same snapshot.
            db.exec(QStringLiteral("BEGIN"));
            d->reader = &db;
            d->snapshot = true;
            d->rest = sql + QStringLiteral(" LIMIT -1 OFFSET %1").arg(FetchRows);
            d->restValues = values;
            d->start(db, sql + QStringLiteral(" LIMIT %1").arg(FetchRows), values);
        } else {
            d->start(db, sql, values);
        }
        if (statementObserver())
            statementObserver()(sql);
        return;
    }
    // A cursor's read transaction cannot open inside the connection's own;
    // a statement read whole needs none.
    const bool planOnce = plan == StatementPlan::Once;
    const bool whole = planOnce || reading == RowReading::Whole;
    if (db.inTransaction() && !whole)
        throw streamError(QStringLiteral("A list cannot be read on a connection inside a transaction."));
    if (PGconn *conn = pgConnection(db); conn && libpq().PQstatus(conn) == CONNECTION_BAD)
        db.lost = true;  // a stream found the session gone: open it again
    db.ensureConnected();
    d->conn = pgConnection(db);
    if (!d->conn)
        throw streamError(QStringLiteral("The connection is not open."));
    d->cursors = db.cursors;
    // What the driver left of its own last statement comes first.
    if (!d->cursors->closings)
        while (PGresult *left = libpq().PQgetResult(d->conn))
            libpq().PQclear(left);
    std::vector<QByteArray> texts;
    std::vector<const char *> pointers;
    for (const QVariant &v : values)
        texts.push_back(v.isNull() ? QByteArray()
                        : v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', 17)
                                                          : v.toString().toUtf8());
    for (size_t i = 0; i < texts.size(); ++i)
        pointers.push_back(values.at(int(i)).isNull() ? nullptr : texts[i].constData());

    // The opening goes to the server in one pipeline: the plan setting when
    // it changes, the read transaction (or, while other lists' cursors are
    // open, a savepoint, so that this one's failure leaves them reading
    // on), the preparation on the statement's first run, then the statement.
    // A key looked up (planned once) is read whole at once, its few rows one
    // by one as a cursor's come, leaving nothing open; a statement read
    // whole (RowReading::Whole) and planned for each run is sent unnamed,
    // planned for its values with no setting changed on the connection (the
    // driver's statements run there too), its result in one piece (kept
    // prepared and planned anew for each run's values instead, a report's
    // statement skipped its parse but took longer to plan: a ledger's bound
    // in 1.8 ms against 1.15 ms unnamed, the small ledgers 1 to 2 ms
    // slower); any other statement becomes a cursor and its first batch is
    // fetched with it.
    const bool inRead = !d->cursors->open.empty();
    const bool unnamed = whole && !planOnce;
    const auto [name, preparation] = unnamed ? std::pair<QByteArray, QByteArray>()
                                             : d->prepared(db, sql, !whole);
    const QByteArray text = unnamed ? numberedPlaceholders(db.expand(sql).trimmed()) : QByteArray();
    using Step = Impl::Step;
    std::vector<Step> steps;
    if (!unnamed && d->cursors->plansOnce != int(planOnce))
        steps.push_back(Impl::command(planOnce ? "SET plan_cache_mode = force_generic_plan"
                                               : "SET plan_cache_mode = force_custom_plan"));
    if (inRead)
        steps.push_back(Impl::command("SAVEPOINT inv_open"));
    else if (!whole)
        steps.push_back(Impl::command("BEGIN ISOLATION LEVEL READ COMMITTED"));
    const int prepareStep = int(steps.size());
    if (!preparation.isEmpty())
        steps.push_back({[&](PGconn *c) { return libpq().PQsendPrepare(c, name.constData(), preparation.constData(), 0, nullptr); }});
    steps.push_back({[&](PGconn *c) {
        return unnamed ? libpq().PQsendQueryParams(c, text.constData(), int(pointers.size()), nullptr, pointers.data(),
                                                   nullptr, nullptr, 0)
                       : libpq().PQsendQueryPrepared(c, name.constData(), int(pointers.size()), pointers.data(), nullptr,
                                                     nullptr, 0);
    }, whole, planOnce});
    const QByteArray cursorName = whole ? QByteArray() : name;
    if (!whole) {
        steps.push_back(Impl::command("FETCH " + QByteArray::number(FetchRows) + " FROM " + cursorName));
        steps.back().rows = true;
    }
    const int rowsStep = int(steps.size()) - 1;  // failures from here on are the statement's own, on a row
    if (inRead)
        steps.push_back(Impl::command("RELEASE SAVEPOINT inv_open"));
    const auto [failed, error] = d->pipeline(steps);
    if (!preparation.isEmpty() && (failed < 0 || failed > prepareStep))
        db.cache->streamStatements[(whole ? QStringLiteral("whole:") : QStringLiteral("cursor:")) + sql].push_back(name);
    if (failed < 0) {
        // A setting made inside the connection's transaction goes if it rolls back.
        if (!unnamed)
            d->cursors->plansOnce = db.inTransaction() ? -1 : int(planOnce);
        if (!whole) {
            d->cursor = cursorName;
            d->cursors->open.insert(cursorName);
            if (d->rowsHeld() < FetchRows)
                d->close();  // its rows are all here
        }
        if (statementObserver())
            statementObserver()(sql);
        return;
    }
    // Undone to the savepoint, or the read transaction ended; a statement
    // read whole outside one ended with the pipeline.
    if (inRead || !whole)
        d->recover(inRead ? "inv_open" : nullptr);
    else
        d->cursors->plansOnce = -1;
    if (failed < rowsStep)
        throw streamError(error);
    d->failure = error;  // thrown once the rows before it are read
}

RowStream::~RowStream()
{
    d->endSnapshot();
    d->endStatement();  // the kept statement is free for the next stream
    if (d->conn)
        d->close();
}

const QStringList &RowStream::columns() const { return d->columnNames(); }

bool RowStream::next(QVector<QVariant> &values)
{
    if (d->query) {
        // SQLite: the values made from the statement itself, not copied
        // into a batch first.
        values.clear();
        if (!d->stepLite())
            return false;
        values.reserve(d->liteColumns);
        if (d->sharing && d->texts.size() != size_t(d->liteColumns))
            d->texts.resize(size_t(d->liteColumns));
        liteStatementValues(d->stmt, d->liteColumns, values, d->sharing ? d->texts.data() : nullptr);
        return true;
    }
    HeldRow row;
    if (!next(row)) {
        values.clear();
        return false;
    }
    if (!d->sharing || !row.batch->pg) {
        row.values(values);
        return true;
    }
    values.clear();
    const size_t columns = row.batch->types.size();
    values.reserve(qsizetype(columns));
    if (d->texts.size() != columns)
        d->texts.resize(columns);
    pgValues(*row.batch, row.row, values, d->texts.data());
    return true;
}

void RowStream::shareRepeatedTexts() { d->sharing = true; }

bool RowStream::next(HeldRow &held)
{
    held = {};
    if (d->query) {
        if (!d->stepLite())
            return false;
        if (!d->filling || d->filling->rows() >= FetchRows) {
            // The room the last batch took, at once: a long list is not
            // copied again and again as its batches grow (the first starts
            // with room for a row of short values).
            const size_t room = d->filling ? d->filling->bytes.size() : size_t(d->liteColumns) * 32;
            d->filling = std::make_shared<Batch>();
            d->filling->columns = d->liteColumns;
            d->filling->bytes.reserve(room);
            d->filling->starts.reserve(FetchRows);
        }
        d->filling->add(d->stmt);
        held = {d->filling, d->filling->rows() - 1};
        return true;
    }
    while (d->at < d->results.size() && d->row >= d->results[d->at]->rows()) {
        d->results[d->at++].reset();
        d->row = 0;
    }
    if (d->at == d->results.size()) {
        if (!d->failure.isEmpty())
            throw streamError(std::exchange(d->failure, QString()));
        if (d->cursor.isEmpty())
            return false;
        if (!d->cursors->alive || !d->cursors->open.count(d->cursor)) {
            d->cursor.clear();
            throw streamError(QStringLiteral("The list was stopped: its connection to the database ended."));
        }
        d->fetch();
        return next(held);
    }
    held = {d->results[d->at], d->row++};
    return true;
}

int RowStream::rowsAtHand() const { return d->query ? 0 : d->rowsHeld(); }

void Db::begin()
{
    if (depth == 0) {
        // IMMEDIATE takes the write lock now, so two workstations queue at the
        // start instead of failing half-way with "database is locked".
        try {
            exec(eng == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        } catch (const AppError &e) {
            if (eng == Engine::SQLite && e.kind() == ErrorKind::LockTimeout)
                throw AppError(e.number(), e.source(),
                               QStringLiteral("Another workstation is saving to the database and did not finish in "
                                              "time. Nothing was saved; please try again."),
                               ErrorKind::LockTimeout);
            throw;
        }
        rollbackOnly = false;
        savepoints = 0;
    }
    ++depth;
}

void Db::commit()
{
    if (depth == 0)
        return;
    if (depth > 1) {
        --depth;
        return;
    }
    // Held aside: every way out but a commit drops it.
    const std::vector<std::function<void()>> committed = std::exchange(afterCommitWork, {});
    if (rollbackOnly) {
        depth = 0;
        rollbackQuietly();
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("The transaction was rolled back."));
    }
    // The transaction's id, to ask about it should the answer to COMMIT be
    // lost; Null for a transaction that wrote nothing. Read while the
    // transaction is still open, so a lost session here fails as one: the
    // COMMIT was never sent, and the work may run again.
    QVariant transactionId;
    try {
        if (eng == Engine::PostgreSQL)
            transactionId = scalar(QStringLiteral("SELECT txid_current_if_assigned()"));
    } catch (...) {
        depth = 0;
        rollbackQuietly();
        throw;
    }
    try {
        exec(QStringLiteral("COMMIT"));
        depth = 0;
    } catch (const AppError &e) {
        depth = 0;
        if (eng != Engine::PostgreSQL || e.kind() != ErrorKind::ConnectionLost) {
            rollbackQuietly();  // SQLite keeps a transaction whose COMMIT failed open
            throw;
        }
        settleLostCommit(transactionId);
    }
    for (const std::function<void()> &work : committed)
        work();
}

void Db::afterCommit(std::function<void()> work)
{
    if (depth == 0)
        work();
    else
        afterCommitWork.push_back(std::move(work));
}

// The COMMIT was sent, or may have been, and no answer came. Running the
// work again could save it twice, so ask the server on a new session.
void Db::settleLostCommit(const QVariant &transactionId)
{
    if (transactionId.isNull())
        return;  // nothing was written: nothing to lose or to repeat
    const AppError unknown(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                           QStringLiteral("The connection to the database was lost while the changes were being "
                                          "saved, and whether they were saved is not known. Look at the record "
                                          "before you enter it again."),
                           ErrorKind::OutcomeUnknown);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QString status;
        try {
            status = scalar(QStringLiteral("SELECT txid_status(?)"), {transactionId.toLongLong()}).toString();
        } catch (const AppError &) {
            throw unknown;  // the server cannot be reached to ask
        }
        if (status == QLatin1String("committed"))
            return;
        if (status == QLatin1String("aborted"))
            throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                           QStringLiteral("The connection to the database was lost; the changes were not saved."),
                           ErrorKind::ConnectionLost);
        // "in progress": the old session is still ending; Null: too old to tell.
        if (status.isEmpty() || waited.elapsed() > 5000)
            throw unknown;
        QThread::msleep(50);
    }
}

void Db::rollback()
{
    if (depth == 0)
        return;
    if (--depth > 0) {
        rollbackOnly = true;  // the outermost transaction will not commit
        return;
    }
    afterCommitWork.clear();
    rollbackQuietly();
}

void Db::rollbackQuietly()
{
    if (lost || !handle().isOpen())
        return;  // the server already ended the transaction
    settleLists();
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

Savepoint::Savepoint(Db &db) : db(db)
{
    if (!db.inTransaction())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("A savepoint needs a transaction."));
    name = QStringLiteral("inv_sp_%1").arg(++db.savepoints);
    db.exec(QStringLiteral("SAVEPOINT ") + name);
}

Savepoint::~Savepoint()
{
    if (done)
        return;
    try {
        rollback();
    } catch (const AppError &) {
        // The transaction itself is gone (connection lost); its rollback undoes all.
    }
}

void Savepoint::release()
{
    done = true;
    db.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void Savepoint::rollback()
{
    done = true;
    db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + name);
    db.exec(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

}  // namespace inv
