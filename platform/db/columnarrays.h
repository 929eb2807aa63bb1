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
#include <vector>

namespace inv {

class ColumnArrays {
public:
    // The SQL type of each column, in order ("TEXT", "NUMERIC", "DATE", ...).
    ColumnArrays(std::initializer_list<const char *> types);
    // One row: a value for each column, in order.
    void add(std::initializer_list<QVariant> row);
    qsizetype rows() const { return count; }
    // "unnest(CAST(? AS TEXT[]), CAST(? AS NUMERIC[]), ...)", bound by args().
    QString unnest() const;
    Args args() const;

private:
    std::vector<const char *> types;
    std::vector<QString> texts;
    qsizetype count = 0;
};

}  // namespace inv
