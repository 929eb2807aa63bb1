#pragma once
// The quotient of two number expressions inside SQL, the same on both
// engines. SQLite divides two whole numbers as integers, and a numeric
// column holds a whole value such as 665.00 as the integer 665, so
// "ListCost / Packing" gives 66 for 665 / 10 there and 66.5 on PostgreSQL.
// Multiplying by 1.0 first makes the division a real one on SQLite and
// keeps PostgreSQL's numeric exact. A zero divisor gives Null on both (where
// PostgreSQL would stop the statement).
//
//   "SELECT " + inv::quotientSql("d.ListCost", "d.Packing") + " AS PieceCost FROM ..."
//
// Each argument is written once, so `?` placeholders bind in order.

#include <QString>

namespace inv {

inline QString quotientSql(const QString &dividend, const QString &divisor)
{
    return QStringLiteral("((%1) * 1.0 / NULLIF(%2, 0))").arg(dividend, divisor);
}

}  // namespace inv
