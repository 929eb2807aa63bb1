#pragma once
// The shared database connection: opening SQLite or PostgreSQL, running
// statements with bound values, reading rows by column name, transactions,
// and the few differences between the two engines.

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <utility>

#include "platform/apperror.h"

namespace inv {

enum class Engine { SQLite, PostgreSQL };

// Where the databases are. Written as text for the command line, the
// environment and the settings store:
//   sqlite:/path/to/folder      (files inventory.db, password.db, fixedasset.db)
//   postgres:host=... port=... dbname=... user=... password=...
struct ConnectionSpec {
    Engine engine = Engine::SQLite;
    QString sqliteFolder;
    QString pgHost, pgDatabase, pgUser, pgPassword;
    int pgPort = 5432;

    static ConnectionSpec parse(const QString &text);  // throws AppError
    QString toString() const;
    QString serverName() const;  // what the status bar shows
};

// One result row; columns are found by name without regard to letter case.
class Row {
public:
    Row() = default;
    explicit Row(const QSqlRecord &record) : rec(record) {}

    bool has(const QString &column) const { return rec.indexOf(column) >= 0; }
    QVariant value(const QString &column) const;   // throws when there is no such column
    QVariant value(int index) const { return rec.value(index); }
    int columnCount() const { return rec.count(); }
    QString columnName(int index) const { return rec.fieldName(index); }
    bool isNull(const QString &column) const { return value(column).isNull(); }

    // Null-tolerant readers: Null gives the empty text, 0, false or an invalid date.
    QString text(const QString &column) const;
    double number(const QString &column) const;
    qint64 integer(const QString &column) const;
    bool flag(const QString &column) const;
    QDate date(const QString &column) const;
    QDateTime dateTime(const QString &column) const;

private:
    QSqlRecord rec;
};
using Rows = QVector<Row>;

// Values bound to the `?` placeholders of a statement, in order.
using Args = QVariantList;

// Turns a stored date or date-time (text on SQLite, a native value on
// PostgreSQL) into a QDateTime.
QDateTime toDateTime(const QVariant &v);

class Db {
public:
    // Opens a new connection (its own QSqlDatabase name). Throws AppError.
    static Db open(const ConnectionSpec &spec, const QString &connectionName = {});
    Db() = default;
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
    // with the database's own message as its description.
    Rows query(const QString &sql, const Args &args = {});
    Row queryRow(const QString &sql, const Args &args = {});         // first row or an empty Row
    QVariant scalar(const QString &sql, const Args &args = {});      // first column of the first row, or Null
    int exec(const QString &sql, const Args &args = {});             // rows affected
    qint64 insertReturningId(const QString &sql, const Args &args, const QString &idColumn);

    // Dialect tokens, expanded in every statement:
    //   {now}        the server's current local date and time
    //   {today}      the server's current date
    //   {ilike}      LIKE that ignores letter case
    //   {identity}   an auto-numbered 64-bit primary key column type
    //   {datetime}   the date-and-time column type
    //   {date}       the date column type
    // Top-N (`LIMIT n`) and upsert (`INSERT ... ON CONFLICT (key) DO UPDATE
    // SET c = excluded.c`) are written the same on both engines.
    QString expand(const QString &sql) const;
    // date arithmetic: `expr` plus `daysExpr` days, as an SQL expression
    QString addDays(const QString &expr, const QString &daysExpr) const;
    // the whole days from `fromExpr` to `toExpr` (each expression appears once,
    // in this order, so `?` placeholders bind in order)
    QString daysBetween(const QString &fromExpr, const QString &toExpr) const;

    // Statement time-out in seconds (the original's CommandTimeout).
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return timeoutSeconds; }

    // Transactions; nested begin/commit pairs join the outermost one, so a
    // procedure runs inside its caller's transaction.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth > 0; }

private:
    QVariant bindable(const QVariant &v) const;
    QString name;
    Engine eng = Engine::SQLite;
    ConnectionSpec connSpec;
    int depth = 0;
    bool rollbackOnly = false;
    int timeoutSeconds = 30;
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

}  // namespace inv
