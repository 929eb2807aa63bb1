#pragma once
// Texts a "holds the text" search must take literally, and document numbers
// chosen so that a % or _ read as a wildcard, a backslash read as an escape
// (PostgreSQL's default) or a case-sensitive match changes the rows found.
//
//   void search_data() { literalsearch::addRows(); }   // engine, text, found
//   void search() { QFETCH(QString, text); QFETCH(QStringList, found); ... }

#include <QStringList>

namespace inv {
class Db;
}

namespace literalsearch {

// The numbers of the fixture's documents, one of each shape.
QStringList numbers();

// Per engine, one row per odd text: the columns "engine", "text" and
// "found" (the numbers holding the text, letter case aside, in the order of
// numbers()).
void addRows();

// One requisition per number of the user's, record numbers from
// `firstRecord` on, dated 2 March 2026 at the location, each with one line
// not yet ordered.
void addRequisitions(inv::Db &db, int firstRecord, const QString &location, const QString &user);

// One order per number, record numbers from `firstRecord` on, at the
// location, each with one line unserved: open for receiving and unprocessed.
void addOrders(inv::Db &db, int firstRecord, const QString &location);

}  // namespace literalsearch
