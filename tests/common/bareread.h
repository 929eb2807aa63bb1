#pragma once
// Statements run straight through the client library, the least a program
// can do for the same rows: the lower bound the benchmarks measure the
// program against. SQLite: the program's own connection handle,
// sqlite3_prepare once per text, values bound by their type, sqlite3_step,
// and every column of every row read as the type it is stored in (a number
// as a number, as the program's driver reads it: turning it into text costs
// more than the read). PostgreSQL:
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

#include <QElapsedTimer>
#include <QByteArrayList>
#include <QHash>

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
    struct Kept {
        int column = 0;
        QByteArray *first = nullptr;
        QList<QByteArrayList> *rows = nullptr;
    };
    qint64 run(const QString &sql, const inv::Args &args, const Kept &kept);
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
