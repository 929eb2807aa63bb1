#pragma once
// Rows handed to PostgreSQL in one statement, one array a column: each
// column's values go as one bound text (`{"a","b",NULL}`), which the
// statement turns back into rows with unnest. Any number of rows costs one
// round trip and one prepared statement, and the server parses one value a
// column, not one a row and column.
//
//   ColumnArrays rows({"TEXT", "NUMERIC"});
//   for (const Line &l : lines)
//       rows.add({l.item, l.quantity});
//   db.exec("INSERT INTO T (ItemID, Quantity) SELECT item, q FROM " + rows.unnest()
//           + " WITH ORDINALITY AS v(item, q, n) ORDER BY n", rows.args());
//
// A value's text is the one it would be bound with: numbers in their
// shortest exact form, dates as yyyy-MM-dd, date-times to the second; a
// Null value (or an invalid date) is NULL. NaN and infinities are refused.

#include "platform/db/db.h"

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace inv {

class ColumnArrays {
public:
    // The SQL type of each column, in order ("TEXT", "NUMERIC", "DATE", ...).
    ColumnArrays(std::initializer_list<const char *> types);
    explicit ColumnArrays(std::vector<const char *> types);
    // One row: a value for each column, in order.
    void add(std::initializer_list<QVariant> row);
    qsizetype rows() const { return count; }
    // Drops the rows, keeping the columns.
    void clear();
    // "unnest(CAST(? AS TEXT[]), CAST(? AS NUMERIC[]), ...)", bound by args().
    QString unnest() const;
    Args args() const;

private:
    std::vector<const char *> types;
    std::vector<QString> texts;
    qsizetype count = 0;
};

// Rows handed to SQLite in one statement: one bound JSON array of the
// rows, each an array of its values, turned back into rows with json_each.
// Binding each value of many rows costs more than the statement's work
// (about a microsecond a value); one text costs one bind.
//
//   JsonRows rows({"item", "q"});
//   for (const Line &l : lines)
//       rows.add({l.item, l.quantity});
//   db.exec("INSERT INTO T (ItemID, Quantity) SELECT item, q FROM " + rows.source() + " ORDER BY n", rows.args());
//
// Each value is the one Db would bind (Db::bindable: dates and date-times
// as their texts, flags as 1 and 0), read back as text, a number or Null;
// a column's affinity stores it as it stores the bound value.
class JsonRows {
public:
    // The columns' names, in order.
    JsonRows(Db &db, std::initializer_list<const char *> columns);
    JsonRows(Db &db, std::vector<const char *> columns);
    // One row: a value for each column, in order. Throws AppError for a
    // value Db refuses to bind (NaN, a text holding NUL).
    void add(std::initializer_list<QVariant> row);
    qsizetype rows() const { return count; }
    // "(SELECT json_extract(value, '$[0]') AS item, ..., key AS n FROM
    // json_each(?)) v": the rows with their named columns and n, their order.
    QString source() const;
    Args args() const;

private:
    Db &db;
    std::vector<const char *> names;
    QString json;
    qsizetype count = 0;
};

// Rows bound to one statement as its source, in each engine's form: on
// PostgreSQL one array a column (ColumnArrays), on SQLite one JSON text
// (JsonRows). The source is named v, with the columns' names and n, the
// rows' order.
//
//   BoundRows rows(db, {{"item", "TEXT"}, {"q", "NUMERIC"}});
//   for (const Line &l : lines)
//       rows.add({l.item, l.quantity});
//   db.exec("INSERT INTO T (ItemID, Quantity) SELECT item, q FROM " + rows.source() + " ORDER BY n", rows.args());
class BoundRows {
public:
    // Each column's name and its SQL type on PostgreSQL, in order.
    BoundRows(Db &db, std::initializer_list<std::pair<const char *, const char *>> columns);
    // One row: a value for each column, in order. Throws AppError for a
    // value the engine's form refuses.
    void add(std::initializer_list<QVariant> row);
    qsizetype rows() const { return arrays ? arrays->rows() : json->rows(); }
    QString source() const;
    Args args() const { return arrays ? arrays->args() : json->args(); }

private:
    std::optional<ColumnArrays> arrays;  // PostgreSQL's
    std::optional<JsonRows> json;        // SQLite's
    QString names;                       // "item, q"
};

// Many rows written to one table in the fewest statements each engine
// needs. On PostgreSQL the rows are held and go in one INSERT, as one
// array a column (ColumnArrays): one round trip for any number of rows
// (4,000 for-order rows: 45-70 ms against 105 in statements of a hundred
// rows). On SQLite, which has no round trip, they go a hundred to an
// INSERT, each full statement kept prepared on the connection: there the
// cost is binding the values, and a hundred rows a statement took a fifth
// less time than a prepared single-row INSERT run per row (and less than
// statements of 500 or 2,000 rows). Run it inside a transaction (a fill's
// or a save's). Values are written as Db binds them (see ColumnArrays for
// PostgreSQL's texts); the table's types round and check them alike.
//
//   TableRows rows(db, "tbInvRptForOrder", {{"SessionKey", "TEXT"}, {"AMC", "NUMERIC"}});
//   for (const Figure &f : figures)
//       rows.add({session, f.amc});
//   rows.write();  // the rows still held
class TableRows {
public:
    // The table's columns written, each with its SQL type on PostgreSQL
    // ("TEXT", "NUMERIC", "INTEGER", "DATE", "TIMESTAMP").
    TableRows(Db &db, const QString &table, std::initializer_list<std::pair<const char *, const char *>> columns);
    // One row: a value for each column, in order. Throws AppError (the
    // database's refusal of a statement written on the way).
    void add(std::initializer_list<QVariant> row);
    // Writes the rows still held; gives the rows added since the last
    // write. Throws AppError.
    qsizetype write();

private:
    static constexpr int SQLiteRowsPerStatement = 100;
    void writeHeld();
    Db &db;
    QString insert;     // "INSERT INTO table (a, b) "
    QString oneRow;     // "(?, ?)"
    ColumnArrays held;  // PostgreSQL's rows
    Args values;        // SQLite's rows
    int heldRows = 0;
    size_t columns;
    qsizetype added = 0;
};

}  // namespace inv
