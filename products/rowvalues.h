#pragma once
// How the product records read the columns of a row: by the position the
// statement gives them (found by name when the row has them elsewhere), and
// with the record's rule for a Null.

#include "platform/db/db.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace products {

// Column `index` of a row whose statement gives its columns in a fixed
// order (the reader's list of names and the statement are kept alike, and
// the tests compare them); the column `name` when the row is shorter.
QVariant columnValue(const inv::Row &row, int index, const char *name);

// A text column: Null as `nullText`, any other value as stored (a date-like
// text stays the text it is).
QString textOf(const QVariant &value, const QString &nullText = {});
// A date column as the screens show it, "mm/dd/yyyy"; Null as empty text.
QString dateTextOf(const QVariant &value);
// A date-and-time column; Null as the zero date (30 December 1899).
QDateTime dateOf(const QVariant &value);
// A number; Null as 0.
double numberOf(const QVariant &value);
// A flag: non-zero is true; Null is false.
bool flagOf(const QVariant &value);

// A value that must not be Null: raises "Invalid use of Null" for a Null.
const QVariant &required(const QVariant &value);

// A text as it is bound: never Null, so an empty text is stored as ''.
QVariant boundText(const QString &text);

}  // namespace products
