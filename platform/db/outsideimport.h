#pragma once
// Loads the rows of a table that the program reads but no screen writes
// (users, employees, the formulary, cabinets, currencies, procurement modes,
// request lines, purchase types, sayings, item categories) from a CSV file
// whose heading row names the table's columns:
//
//   inventory --db ... --import tbforGeneric generics.csv
//
// A column left out of the heading takes its default (0 for a flag, else
// Null); a key column cannot be left out. Every row is checked before
// anything is kept: its values against the column's type and width, the
// columns that must be given, keys unique in the file and not in the table
// already, and the rows it refers to. One bad row and nothing of the file is
// kept: the whole file is written in one transaction or not at all.

#include "platform/db/db.h"

#include <QTextStream>

namespace inv {

// The tables that can be imported, as named on the command line.
QStringList importableTables();

// Imports `csv` (the file's bytes) into `table`. Returns the number of rows
// written. Throws AppError, with nothing written, naming each bad row by
// its line in the file and the reason, one per line.
int importRows(Db &db, const QString &table, const QByteArray &csv);

// The command-line option: opens the database of `spec` (creating or
// upgrading its schema), reads `file`, imports it and says on `out`
// "N rows imported into TABLE" or why nothing was. Returns the exit code.
int runImport(const ConnectionSpec &spec, const QString &table, const QString &file, QTextStream &out);

}  // namespace inv
