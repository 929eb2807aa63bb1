#pragma once
// The shared database connection: opening SQLite or PostgreSQL, running
// statements with bound values, reading rows by column name, transactions,
// savepoints, and the few differences between the two engines.
//
//   Db db = Db::open(ConnectionSpec::parse("sqlite:/data"));
//   const DayRange days = dayRange("TransDate", from, to);
//   db.forEach("SELECT ItemID, Quantity FROM tbInvStockCard WHERE LocationID = ? AND " + days.sql,
//              Args{location} + days.args, [&](const Row &r) { total += r.number("Quantity"); });
//
// Saves and postings run through runInTransaction() (platform/db/transaction.h).

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <mutex>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/apperror.h"

namespace inv {

enum class Engine { SQLite, PostgreSQL };

// Where the databases are. Written as text for the command line, the
// environment and the settings store:
//   sqlite:/path/to/folder      (files inventory.db, password.db, fixedasset.db)
//   postgres:host=... port=... dbname=... user=... password=...
//   postgres:service=inventory                 (a section of the service file)
//   postgres:host=... dbname=... passfile=/etc/inventory/pgpass
// A site keeps the password in PostgreSQL's own password file or service
// file, never in the settings store (see README, "Choosing the database").
struct ConnectionSpec {
    Engine engine = Engine::SQLite;
    QString sqliteFolder;
    QString pgHost, pgDatabase, pgUser, pgPassword;
    QString pgService, pgPassFile;
    int pgPort = 5432;

    static ConnectionSpec parse(const QString &text);  // throws AppError
    QString toString() const;
    bool operator==(const ConnectionSpec &) const = default;
    QString serverName() const;  // what the status bar shows
};

// One result row; columns are found by name without regard to letter case.
// Date columns read as QDate and date-time columns as QDateTime on both
// engines (SQLite keeps them as 'yyyy-MM-dd' and 'yyyy-MM-dd HH:mm:ss' text).
class Row {
public:
    Row() = default;
    explicit Row(const QSqlRecord &record);

    bool has(const QString &column) const { return indexOf(column) >= 0; }
    // The position of a column (names compare without regard to case), -1
    // for none: a reader of many rows finds its columns once and reads them
    // by position with the readers below.
    int columnIndex(const QString &column) const { return indexOf(column); }
    QVariant value(const QString &column) const;   // throws when there is no such column
    QVariant value(int index) const;
    int columnCount() const { return int(values.size()); }
    QString columnName(int index) const { return shape ? shape->record.fieldName(index) : QString(); }
    bool isNull(const QString &column) const { return value(column).isNull(); }
    // Replaces a column's value (a reader finishing what its statement left to it).
    void setValue(int index, const QVariant &value) { values[index] = value; }

    // Null-tolerant readers: Null gives the empty text, 0, false or an invalid date.
    // text() gives a date as "yyyy-MM-dd" and a date-time as "yyyy-MM-dd HH:mm:ss".
    QString text(const QString &column) const;
    double number(const QString &column) const;
    qint64 integer(const QString &column) const;
    bool flag(const QString &column) const;
    QDate date(const QString &column) const;
    QDateTime dateTime(const QString &column) const;
    QString text(int index) const;
    double number(int index) const;
    bool flag(int index) const;

private:
    friend class Db;
    // The column names, shared by every row of one result, with an index by
    // name: lists read thousands of cells by name.
    struct Shape {
        explicit Shape(const QSqlRecord &record) : record(record) {}
        int indexOf(const QString &column) const;
        QSqlRecord record;
        mutable std::once_flag indexed;
        mutable QHash<QString, int> byName;   // in lower case: names compare without regard to case
        mutable QHash<QString, int> asNamed;  // as spelt, for the column each name finds
    };
    int indexOf(const QString &column) const;
    int indexOrThrow(const QString &column) const;
    std::shared_ptr<const Shape> shape;
    QVector<QVariant> values;
};
using Rows = QVector<Row>;

// What a reader does to each row of a statement as it reads it: a column the
// statement leaves to it, worked out here from others (see RowStream,
// ListGrid::bindQuery).
using RowShape = std::function<void(QVector<QVariant> &values)>;

// Values bound to the `?` placeholders of a statement, in order. A QDateTime
// is bound to the whole second (milliseconds dropped), a QDate as a date.
// NaN, infinities and texts holding a NUL character are refused with a
// message before the statement runs, on both engines. Texts longer than
// their column and numbers beyond its precision are refused by the database
// with the same text on both engines (SQLite checks them in column
// constraints made from the schema, see upgradeSchema).
using Args = QVariantList;

// Turns a stored date or date-time (text on SQLite, a native value on
// PostgreSQL) into a QDateTime.
QDateTime toDateTime(const QVariant &v);

// Scales of the numeric column types (qty, money, pct). Every write of a
// quantity or an amount is rounded to its column's scale, in SQL
// (`ROUND(OnHand + ?, 4)`) or, for a value computed here, before it is
// bound. SQLite keeps NUMERIC columns as floating point, so a SUM of stored
// values can carry binary noise there (ten lines of 0.1 sum to
// 0.9999999999999999): wherever a sum is compared or stored (balances,
// recomputations), round it to its column's scale first, in SQL
// (`ROUND(SUM(Quantity), 4)`) or with roundToScale.
//   db.exec("UPDATE tbInvRRDetails SET Quantity = ? WHERE ...", {roundToScale(packs * packing, QtyScale), ...});
constexpr int QtyScale = 4;
constexpr int MoneyScale = 4;
constexpr int PctScale = 5;
// Rounds half away from zero on the value's decimal digits (the shortest
// text that reads back as the same double: 2.675 -> 2.68), exactly at any
// size a column holds. Throws AppError for NaN and infinities.
double roundToScale(double value, int scale);

// Refuses NaN and infinities with a clear message (AppError); gives the
// value back otherwise.
double finiteNumber(double value);

// The longest a SQLite save waits for another workstation's write lock
// before it gives up and says so (PostgreSQL locks rows, not the database).
constexpr int WriteLockWaitSeconds = 10;

// The whole days from `first` to `last` as a half-open range:
// `column >= first AND column < the day after last`. Every "from date to
// date" filter uses it, on date and date-time columns alike, so a line at
// 23:59:59 of the last day is in and one at 00:00:00 of the next is out.
//   const DayRange r = dayRange("H.TransDate", from, to);
//   db.query("SELECT ... WHERE H.LocationID = ? AND " + r.sql, Args{loc} + r.args);
struct DayRange {
    QString sql;  // "(column >= ? AND column < ?)"
    Args args;    // first, last + 1 day
};
DayRange dayRange(const QString &column, const QDate &first, const QDate &last);

// `column IN (?, ?, ...)` with the values bound; an empty list matches
// nothing.
//   const InList locs = inList("LocationID", {"19", "20"});
//   db.query("SELECT ... WHERE " + locs.sql, locs.args);
struct InList {
    QString sql;
    Args args;
};
InList inList(const QString &column, const QStringList &values);

// Memory for sorts and groupings of the statements that follow in the
// caller's transaction (PostgreSQL's work_mem, for this transaction only),
// so a report grouping a month of lines does not spill to disk. Nothing on
// SQLite, whose cache the connection sets.
//   runInTransaction(db, [&] { sortMemoryForTransaction(db, 32); db.exec(heavyReport); });
class Db;
void sortMemoryForTransaction(Db &db, int megabytes);

// For a transaction that writes nothing but report work rows (tbInvRpt...,
// keyed by the session and read at once by the report being printed): its
// commit does not wait for PostgreSQL to flush them to disk, a wait that on
// a busy disk outlasts the rows' writing. A server crash just after the
// commit could lose only those rows. Inside a transaction it joined (a save
// around the fill) it changes nothing, so a save's commit always waits.
// Nothing on SQLite, whose commits
// (write-ahead log, synchronous NORMAL) do not wait for the disk either.
//   runInTransaction(db, [&] { workRowsOnlyTransaction(db); db.exec(fillWorkTable); });
void workRowsOnlyTransaction(Db &db);

// Refreshes the planner's statistics of `table` once the caller's
// transaction has committed, when `changedRows` are enough to make its
// picture of the table wrong: more than 50 rows and a tenth of the rows it
// last counted, the measure of PostgreSQL's own background analysis, which
// only comes later (a list read right after a bulk write would be planned
// for an empty table). Only advice: a table locked by another refresh is
// skipped, a failure is ignored, and nothing is waited for. Nothing on
// SQLite: it plans such lists the same with statistics, and gathering them
// would take the write lock.
//   refreshStatistics(db, "tbInvPriceProposal", db.exec("INSERT INTO tbInvPriceProposal ..."));
void refreshStatistics(Db &db, const QString &table, int changedRows);

// How the server plans a statement a list reads (PostgreSQL): for the
// values of each run (a prefix matching ten rows or every product), or once
// for any values, where they cannot change the best plan (a key looked up),
// which saves planning on each run.
enum class StatementPlan { ForEachRun, Once };

// Whether a list statement's ORDER BY gives each row a place of its own (it
// ends with a unique key, one row per key, and the statement has no LIMIT).
// SQLite reads such a list in two parts in one snapshot: the first batch
// as the statement's top rows (`LIMIT`, which sorts keeping only them), so
// that the first rows do not wait for every match to be sorted, and the
// rest, when asked for, as the rows after them (`OFFSET`). Rows tied in
// the order could come twice or not at all across the seam, hence only for
// a unique order. A connection reads one such list at a time (a grid's own
// does). PostgreSQL reads the cursor as for any order.
enum class RowOrder { AsWritten, Unique };

// How a stream reads its statement on PostgreSQL: through a cursor a batch
// at a time (a list, which may stop half-read), or run once and its result
// read whole in one round trip (a report, which reads every row at once: a
// cursor would be planned for its first rows, and opens a read transaction,
// which cannot open inside the connection's own). SQLite reads each row as
// it is asked for either way.
enum class RowReading { InBatches, Whole };

// For tests: called with each statement's text once it has run (a row
// stream's once it has opened), on every connection of the process, so that
// a test can stop the process right
// after a given statement (what a command killed there leaves) or act
// between two statements. The program never sets it; an empty function
// takes it back.
void setStatementObserver(std::function<void(const QString &sql)> observer);

struct StatementCache;
struct ListCursors;

class Db {
public:
    // Opens a new connection (its own QSqlDatabase name). Throws AppError.
    static Db open(const ConnectionSpec &spec, const QString &connectionName = {});
    Db();
    Db(Db &&other) noexcept;
    Db &operator=(Db &&other) noexcept;
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;
    ~Db();

    bool isOpen() const;
    void close();
    Engine engine() const { return eng; }
    const ConnectionSpec &spec() const { return connSpec; }
    QSqlDatabase handle() const;
    QString serverName() const { return connSpec.serverName(); }

    // Statements. The text may hold the dialect tokens of expand(); values are
    // always bound, never placed in the text. Every failure throws AppError
    // with the database's own message as its description and the kind taken
    // from the engine's error code. Statements with values are prepared once
    // per connection and reused. When the server has dropped the session, a
    // read (SELECT) outside a transaction opens the connection again and runs
    // once more; any other statement outside a transaction fails with
    // ErrorKind::ConnectionLost and the next one reconnects (a write alone may
    // or may not have happened: writes go through the transaction runner);
    // inside a transaction the statement fails with ErrorKind::ConnectionLost.
    // A statement read with StatementPlan::ForEachRun is planned for its
    // values at each run on PostgreSQL, as a report's is (see readResult).
    Rows query(const QString &sql, const Args &args = {}, StatementPlan plan = StatementPlan::Once);
    Row queryRow(const QString &sql, const Args &args = {});         // first row or an empty Row
    QVariant scalar(const QString &sql, const Args &args = {});      // first column of the first row, or Null
    int exec(const QString &sql, const Args &args = {});             // rows affected
    qint64 insertReturningId(const QString &sql, const Args &args, const QString &idColumn);

    // Visits the rows one by one without keeping them (reports, fillers).
    // The Row passed is reused for the next row: copy what must outlive the
    // call. The visitor must not run statements on this connection (on
    // PostgreSQL the rows are still arriving on it); doing so throws.
    void forEach(const QString &sql, const Args &args, const std::function<void(const Row &)> &visit);
    // The statement's forward-only result for a reader that takes the values
    // itself, as they came (SQLite's dates as their text): the report engine,
    // which keeps rows its own way. A statement with values is the
    // connection's prepared one, kept for its next run; with `plan`
    // ForEachRun it is prepared anew on PostgreSQL, so that the server plans
    // it for the values of each run (after a few runs it could otherwise keep
    // one plan for any values: a month's plan for ten years). The reader may
    // run statements of its own on the connection (a report's sub-reports);
    // on PostgreSQL these discard the rows not read yet, so it reads them all
    // first.
    void readResult(const QString &sql, const Args &args, const std::function<void(QSqlQuery &)> &read,
                    StatementPlan plan = StatementPlan::Once);

    // Dialect tokens, expanded in every statement:
    //   {now}        the server's local date and time at the start of the
    //                statement, to the whole second (the same everywhere in it)
    //   {today}      the date of {now}
    //   {ilike}      LIKE that ignores letter case
    //   {strpos}     {strpos}(text, part): where part first starts in text,
    //                from 1; 0 when it is not there
    //   {identity}   an auto-numbered 64-bit primary key column type
    //   {datetime}   the date-and-time column type
    //   {date}       the date column type
    // Top-N (`LIMIT n`) and upsert (`INSERT ... ON CONFLICT (key) DO UPDATE
    // SET c = excluded.c`) are written the same on both engines.
    QString expand(const QString &sql) const;
    // Date arithmetic in whole days, as an SQL expression giving a date:
    // `expr` plus `days`. A fractional `daysExpr` is cut to its whole days
    // (2.7 -> 2, -2.7 -> -2) on both engines.
    QString addDays(const QString &expr, int days) const;
    QString addDays(const QString &expr, const QString &daysExpr) const;
    // the whole days from `fromExpr` to `toExpr` (each expression appears once,
    // in this order, so `?` placeholders bind in order)
    QString daysBetween(const QString &fromExpr, const QString &toExpr) const;
    // A date or date-time expression as "mm/dd/yyyy" text (Null stays Null).
    QString mdyText(const QString &expr) const;
    // The calendar month of a date or date-time expression as one whole
    // number, year x 12 + month - 1, for grouping by month.
    QString monthNumber(const QString &expr) const;
    // A number expression as text with exactly `decimals` decimals, rounded
    // (Null stays Null).
    QString decimalText(const QString &expr, int decimals) const;

    // Statement time-out in seconds (the original's CommandTimeout). On
    // SQLite, which has no statement time-out, it bounds the wait for the
    // write lock, never beyond WriteLockWaitSeconds.
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return timeoutSeconds; }

    // Transactions; nested begin/commit pairs join the outermost one, so a
    // procedure runs inside its caller's transaction. A nested rollback makes
    // the outermost commit fail. Use Savepoint to undo part of a transaction.
    // When the answer to the outermost COMMIT is lost with the connection
    // (PostgreSQL), commit() reconnects and asks the server what became of
    // the transaction: committed returns normally, rolled back throws
    // ConnectionLost (the runner may run the work again), and an answer that
    // cannot be had throws OutcomeUnknown, never retried. On SQLite, a begin
    // that waits for another workstation's write lock longer than the wait
    // allowed throws LockTimeout with a message that says so.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth > 0; }
    // 1 inside a transaction of its own, more inside one it joined.
    int transactionDepth() const { return depth; }
    // Runs `work` once the outermost transaction has committed (at once
    // outside one); a rollback or a failed commit drops it. For what must
    // not be part of the transaction, such as advice to the planner. The
    // work must throw nothing.
    void afterCommit(std::function<void()> work);

    // Drops the prepared statements of this connection (after schema changes).
    void clearStatementCache();

    // The connection the lists of this one read on (PostgreSQL): one per
    // connection, opened at its first use and shared by every list window,
    // each list a cursor on it (see RowStream). Statements and transactions
    // on this connection go on while lists are read there. Closed with it.
    Db &listReader();

    // A value as a statement binds it: dates and date-times as their texts,
    // flags as 1 and 0. Throws AppError for NaN, infinities and a text
    // holding NUL.
    QVariant bindable(const QVariant &v) const;

private:
    friend class Savepoint;
    friend class RowStream;
    void openHandle();
    void ensureConnected();
    void rollbackQuietly();
    void settleLostCommit(const QVariant &transactionId);
    void run(const QString &sql, const Args &args, const std::function<void(QSqlQuery &)> &read,
             StatementPlan plan = StatementPlan::Once);
    // Reads the answers to list cursors' closings still coming on the
    // connection (see RowStream), before the driver runs a statement there.
    void settleLists();
    QString name;
    Engine eng = Engine::SQLite;
    ConnectionSpec connSpec;
    int depth = 0;
    int savepoints = 0;
    bool rollbackOnly = false;
    bool streaming = false;
    bool lost = false;
    int timeoutSeconds = 30;
    std::unique_ptr<StatementCache> cache;
    std::vector<std::function<void()>> afterCommitWork;
    std::shared_ptr<ListCursors> cursors;  // PostgreSQL: the list cursors open on this connection
    std::unique_ptr<Db> reader;            // listReader()
};

// A statement's rows read one at a time as they come, for a list that shows
// its first rows before the rest exist, and reads further only when asked.
//
// On PostgreSQL the statement is a server-side cursor (`DECLARE ... CURSOR`,
// then `FETCH` a batch at a time as rows are asked for), so a list left
// half-read costs the server nothing more, and stopping it is a `CLOSE` on
// the same connection. Every cursor open on a connection lives in one read
// transaction there, begun with the first and committed with the last, at
// READ COMMITTED: each cursor takes its own snapshot when it is declared,
// so a list run again sees every row committed before it, while several
// lists stay half-read at once on one connection. (A cursor WITH HOLD would
// need no transaction, but the server reads its whole result when the
// statement declaring it ends.) Each cursor's statements run inside a
// savepoint while other cursors are open, so one list's failure ends only
// that list. A FETCH brings its rows whole or not at all: a statement
// failing on a row gives the rows of the batches before that row's. Give
// streams a connection that runs nothing else in a
// transaction (Db::listReader): a cursor on a connection inside a
// transaction is refused. A statement planned once (StatementPlan::Once, a
// key looked up: a few rows) runs prepared and is read whole at once, as
// is a statement read RowReading::Whole; either may run inside the
// connection's transaction.
// Opening a list is one round trip: its statements go to the server
// together (libpq's pipeline mode, values bound), and a cursor's `CLOSE`
// is sent without waiting, its answer read with the connection's next
// statement.
//
// On SQLite the statement is read forward on the connection; dropped before
// its end, it ends where it is. A SQLite connection reads all its open
// statements in one snapshot, taken by the first: a list that must see rows
// committed since another list on the same connection started needs a
// connection of its own.
//
// The statement stays prepared on the connection for the next stream of the
// same text (a search run again, a list reloaded).
//   RowStream rows(db.listReader(), "SELECT ItemID FROM tbInvMaster WHERE ItemStatus = ?", {0});
//   QVector<QVariant> values;
//   while (rows.next(values)) ...
class RowStream {
public:
    // Rows fetched from a cursor at a time.
    static constexpr int FetchRows = 1000;
    // Runs the statement (values bound, dialect tokens expanded) and reads
    // its first rows. Throws AppError when the statement cannot run; a
    // failure on a row is thrown by next() once the rows before it are.
    RowStream(Db &db, const QString &sql, const Args &args, StatementPlan plan = StatementPlan::ForEachRun,
              RowOrder order = RowOrder::AsWritten, RowReading reading = RowReading::InBatches);
    ~RowStream();
    RowStream(const RowStream &) = delete;
    RowStream &operator=(const RowStream &) = delete;
    const QStringList &columns() const;
    // The next row's values (as the driver reads them on either engine, dates
    // and date-times as text on both, as SQLite keeps them);
    // false after the last. Throws AppError when the statement fails on a row.
    bool next(QVector<QVariant> &values);
    // From here on next(values) makes a text a column repeats once and hands
    // out that one copy (on a long read: a location's or a classification's
    // name made again for each row cost more than the rest of its values).
    void shareRepeatedTexts();
    // A row kept as the database gave it (on PostgreSQL in its fetched
    // batch, on SQLite its bytes copied), its values made only when asked
    // for: a list holds a long result whole and makes values only of the
    // lines it shows or reads.
    struct Batch;
    struct HeldRow {
        std::shared_ptr<const Batch> batch;
        int row = 0;
        bool isNull() const { return !batch; }
        // The row's values, as next() gives them.
        void values(QVector<QVariant> &values) const;
    };
    // As next(values), the row kept unmade.
    bool next(HeldRow &row);
    // Rows fetched and not yet handed out, which next() gives without
    // waiting on the database: on PostgreSQL the rest of the batch fetched;
    // none on SQLite, which reads each row as it is asked for.
    int rowsAtHand() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Scoped transaction: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Db &db) : db(db) { db.begin(); }
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Db &db;
    bool done = false;
};

// Scoped savepoint inside a transaction, the same on both engines: unless
// release() is called, leaving the scope undoes what was done since it was
// made and leaves the transaction usable (also after a failed statement on
// PostgreSQL).
//   Savepoint sp(db);
//   try { db.exec("INSERT ..."); sp.release(); } catch (const AppError &) { /* undone */ }
class Savepoint {
public:
    explicit Savepoint(Db &db);  // throws unless db is in a transaction
    ~Savepoint();
    void release();
    void rollback();  // undo now; the guard is then spent
    Savepoint(const Savepoint &) = delete;
    Savepoint &operator=(const Savepoint &) = delete;

private:
    Db &db;
    QString name;
    bool done = false;
};

}  // namespace inv
