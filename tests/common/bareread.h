#pragma once
// The least a report's rows can be read with: the client library's own C API
// (sqlite3, libpq) on a connection of its own, one plain statement with its
// values bound, every column of every row taken as text and touched, nothing
// converted or kept. The bare side the report benchmarks measure a fill
// against.
//   bareread::Reader bare(db);
//   const bareread::Read r = bare.read("SELECT ... WHERE LocationID = ?", {"19"});
//   // r.ms, r.rows

#include "platform/db/db.h"

#include <QVariantList>

struct sqlite3;
struct pg_conn;

namespace bareread {

struct Read {
    double ms = 0;      // from sending the statement to its last row read
    qint64 rows = 0;
    qint64 bytes = 0;   // of the values read, so that reading them is not left out
};

class Reader {
public:
    // Opens its own connection to the database of `db` (on SQLite its file,
    // with the program's page cache; on PostgreSQL with its session settings).
    explicit Reader(inv::Db &db);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // Runs `sql` (`?` for each value) with `values` bound: dates as
    // "yyyy-MM-dd", date-times as "yyyy-MM-dd HH:mm:ss", numbers as numbers
    // on SQLite and as text on PostgreSQL, as the server reads a literal.
    // A statement that gives no rows (SET ...) reads none. Throws AppError.
    Read read(const QString &sql, const QVariantList &values = {});

private:
    sqlite3 *lite = nullptr;
    pg_conn *pg = nullptr;
};

}  // namespace bareread
