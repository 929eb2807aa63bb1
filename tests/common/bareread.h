#pragma once
// Statements run straight through the client library, the least a program
// can do for the same rows: the lower bound the benchmarks measure the
// program against. SQLite: the program's own connection handle,
// sqlite3_prepare once per text, values bound by their type, sqlite3_step,
// and every column of every row read as the type it is stored in (a number
// as a number, as the program's driver reads it: turning it into text costs
// more than the read; a bare side that hands its values on reads them as
// text). PostgreSQL:
// a libpq connection of its own (the program's search path and settings),
// PQprepare once per text, values bound as text, the result read whole in
// one round trip (faster than libpq's row-by-row mode on a local server)
// and every value touched, none converted.
//   BareRead bare(db);
//   bare.exec("BEGIN");                                   // text without values
//   qint64 rows = bare.run("SELECT ... WHERE LocationID = ?", {loc});
//   bare.run("UPDATE ... WHERE ItemID = ?", {item});      // rows changed
//   bare.exec("COMMIT");

#include "platform/db/db.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <functional>

struct pg_conn;
struct sqlite3;
struct sqlite3_stmt;

namespace testbench {

class BareRead {
public:
    explicit BareRead(inv::Db &db);
    ~BareRead();
    BareRead(const BareRead &) = delete;
    BareRead &operator=(const BareRead &) = delete;

    // `sql` (dialect tokens expanded, `?` placeholders) with `args` bound;
    // the rows read, or for a write the rows it changed. Throws AppError
    // with the library's message.
    qint64 run(const QString &sql, const inv::Args &args = {});
    // As run(), and the first row's value of `column` (the first unless
    // told) as text (empty for none).
    QString first(const QString &sql, const inv::Args &args = {}, int column = 0);
    // As run(), and every row's values as text (a Null as a null array).
    QList<QByteArrayList> rows(const QString &sql, const inv::Args &args = {});
    // As run(), each row's values handed to `row` as texts (a Null as a
    // null QString), for a bare side that writes what it read somewhere.
    qint64 eachRow(const QString &sql, const inv::Args &args, const std::function<void(const QStringList &values)> &row);
    // A text without values run as it is (BEGIN, COMMIT, SET ...).
    void exec(const QByteArray &sql);
    // Bytes of the values read so far, so that reading them is not left out.
    size_t touched() const { return bytes; }

private:
    inv::Db &db;
    sqlite3 *lite = nullptr;
    QHash<QString, sqlite3_stmt *> liteStatements;
    pg_conn *pg = nullptr;
    QHash<QString, QByteArray> pgStatements;  // text -> prepared name
    size_t bytes = 0;
    // Each value read (of `onlyColumn` alone when there is one: the others
    // are read as stored), by its row and column, as text with its bytes
    // (null for a Null).
    using CellVisit = std::function<void(qint64 row, int column, const char *text, int bytes)>;
    qint64 run(const QString &sql, const inv::Args &args, const CellVisit *visit, int onlyColumn = -1);
};

// The lower bound for a list's first rows: the first `rows` rows of its
// statement, read straight through the client library, no more (BareRead:
// prepared once, values bound by their type, every value of the rows read
// and none converted (SQLite's numbers as it keeps them, as the list reads
// them); SQLite on the program's own connection,
// PostgreSQL on a libpq connection of its own). The statement runs with
// LIMIT, so that either engine plans for those rows alone (the index in the
// list's order where there is one).
//   FirstBatch bare(db, sql, ListGridModel::Batch);
//   double ms = bare.run(args);
class FirstBatch {
public:
    FirstBatch(inv::Db &db, const QString &sql, int rows);
    FirstBatch(const FirstBatch &) = delete;
    FirstBatch &operator=(const FirstBatch &) = delete;
    double run(const inv::Args &args);  // milliseconds
    int rowsRead() const { return read; }

private:
    BareRead bare;
    QString limited;
    int read = 0;
};

}  // namespace testbench

// The same least read, timed, as the report benchmarks take it:
//   bareread::Reader bare(db);
//   const bareread::Read r = bare.read("SELECT ... WHERE LocationID = ?", {"19"});
//   // r.ms, r.rows
namespace bareread {

struct Read {
    double ms = 0;  // from sending the statement to its last row read
    qint64 rows = 0;
    qint64 bytes = 0;  // of the values read, so that reading them is not left out
};

class Reader {
public:
    explicit Reader(inv::Db &db) : bare(db) {}
    Read read(const QString &sql, const inv::Args &values = {})
    {
        const size_t before = bare.touched();
        QElapsedTimer clock;
        clock.start();
        const qint64 rows = bare.run(sql, values);
        return {clock.nsecsElapsed() / 1e6, rows, qint64(bare.touched() - before)};
    }

private:
    testbench::BareRead bare;
};

}  // namespace bareread
