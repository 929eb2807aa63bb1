#pragma once
// Stored procedures, written in C++ so that both engines run them. Each is a
// function named after the procedure, registered under that name; callers run
// it by name with its arguments in order and read the rows it returns by
// column name. A procedure runs in a transaction: the caller's when one is
// open, else one of its own, so it all happens or nothing does. Two
// procedures registered under one name stop the program at start-up.
//
//   INV_PROCEDURE(sp_Inv_Example)
//   {
//       return db.query("SELECT ... WHERE ItemID = ?", {args.text(0)});
//   }
//
// A procedure that only reads, with one statement, registers with
// INV_READ_PROCEDURE: it opens no transaction of its own (on SQLite a
// transaction takes the write lock), and its one statement sees one state of
// the database on both engines. Item look-ups run thousands of these.
//
//   INV_READ_PROCEDURE(sp_Inv_LookupExample)
//   {
//       return db.query("SELECT ... WHERE ItemID = ? AND LocationID = ?", {args.text(0), args.text(1)});
//   }

#include "platform/db/db.h"

#include <functional>

namespace inv {

// The arguments of one call, read by position with the type the procedure
// expects. A missing argument, or one that is not of that type ("abc" as a
// number, "13/45/2026" as a date), raises the error the server would. Null
// and empty text read as 0 and as an invalid date.
class ProcArgs {
public:
    ProcArgs(QString procedure, const Args &values) : proc(std::move(procedure)), vals(values) {}
    int size() const { return vals.size(); }
    bool has(int i) const { return i < vals.size() && !vals.at(i).isNull(); }
    QVariant raw(int i) const;
    QString text(int i) const;
    qint64 integer(int i) const;
    double number(int i) const;
    bool flag(int i) const;
    // A "Y" mark: "Y" true, Null, "" or "N" false, any other text ("YY")
    // raises the conversion error.
    bool yesMark(int i) const;
    // Dates arrive as dates or as "mm/dd/yyyy", "yyyy/mm/dd" or ISO text.
    QDate date(int i) const;
    // A date that must be given: an empty one raises too.
    QDate requiredDate(int i) const;
    QDateTime dateTime(int i) const;

    // Optional trailing arguments.
    QString text(int i, const QString &fallback) const { return i < size() ? text(i) : fallback; }
    qint64 integer(int i, qint64 fallback) const { return i < size() ? integer(i) : fallback; }
    double number(int i, double fallback) const { return i < size() ? number(i) : fallback; }

private:
    QString proc;
    Args vals;
};

using Procedure = std::function<Rows(Db &, const ProcArgs &)>;

enum class ProcedureKind {
    Writes,    // runs in a transaction (the caller's, or one of its own)
    ReadOnly,  // one reading statement: runs as it is, without a transaction
};

// Registers a procedure (names compare without regard to letter case);
// throws when the name is taken.
void registerProcedure(const QString &name, Procedure procedure, ProcedureKind kind = ProcedureKind::Writes);
bool procedureExists(const QString &name);

// Test seam: while it lives, calls of a registered procedure run
// `replacement` instead (a result the database never gives, a failure).
//   ProcedureOverride nulls("sp_Inv_Example", [](Db &, const ProcArgs &) { return Rows{...}; });
class ProcedureOverride {
public:
    ProcedureOverride(const QString &name, Procedure replacement);
    ~ProcedureOverride();
    ProcedureOverride(const ProcedureOverride &) = delete;
    ProcedureOverride &operator=(const ProcedureOverride &) = delete;

private:
    QString key;
    Procedure original;
};

// Runs a procedure by name. An unknown name raises the server's error text.
Rows callProcedure(Db &db, const QString &name, const Args &args = {});

// Parses the date forms the screens send to procedures.
QDate parseProcedureDate(const QVariant &value);

struct ProcedureRegistrar {
    ProcedureRegistrar(const char *name, Procedure procedure, ProcedureKind kind = ProcedureKind::Writes);
};

}  // namespace inv

#define INV_PROCEDURE_OF_KIND(NAME, KIND)                                               \
    static ::inv::Rows NAME(::inv::Db &db, const ::inv::ProcArgs &args);              \
    static const ::inv::ProcedureRegistrar NAME##_registrar(#NAME, &NAME, KIND);      \
    static ::inv::Rows NAME([[maybe_unused]] ::inv::Db &db,                           \
                            [[maybe_unused]] const ::inv::ProcArgs &args)

#define INV_PROCEDURE(NAME) INV_PROCEDURE_OF_KIND(NAME, ::inv::ProcedureKind::Writes)
#define INV_READ_PROCEDURE(NAME) INV_PROCEDURE_OF_KIND(NAME, ::inv::ProcedureKind::ReadOnly)
