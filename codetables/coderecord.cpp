/*
 * Reads and saves code-table rows through a CodeTable descriptor, which supplies the table and
 * column names while codes and values are bound. The text and integer records turn their code into
 * a key, pass it to readRow or saveRow and keep the columns as fields. An AppError met while
 * loading or saving is caught there and raised again under the record class and method.
 * ActiveConnection must be set before a call that needs the database.
 */
#include "codetables/coderecord.h"

#include "app/modErrorHandling.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"

#include <QStringList>

namespace codetables {

using inv::AppError;
using inv::Db;
using inv::Row;

namespace {
AppError typeMismatch(const CodeTable &t)
{
    return AppError(13, t.recordClass, QStringLiteral("Type mismatch"));
}
}  // namespace

// Table and column names come from the program's descriptors, never from input.
Row readRow(Db &db, const CodeTable &t, const QVariant &code)
{
    return db.queryRow(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(t.table, t.code), {code});
}

QVariant saveRow(Db &db, const CodeTable &t, const QVariant &code, const ColumnValues &values, bool sameCodeWhenGone)
{
    QStringList columns, sets;
    inv::Args args;
    // Columns, assignments and arguments are filled in one order, because the placeholders are
    // matched by position.
    for (const auto &[column, value] : values) {
        columns << column;
        sets << column + QStringLiteral(" = ?");
        args << value;
    }
    return inv::runInTransaction(db, [&]() -> QVariant {
        // A Null code skips the UPDATE. An UPDATE that changes no row falls through to the INSERT,
        // in the same transaction.
        if (!code.isNull()
            && db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(t.table, sets.join(QStringLiteral(", ")), t.code),
                       inv::Args(args) << code)
                   > 0)
            return code;
        QVariant inserted = code;
        if (code.isNull() || !sameCodeWhenGone) {
            const QString next = inv::nextCode(db, t.newCodes());
            // The new code is bound in the key column's own kind, a number or text.
            inserted = t.key == CodeTable::Integer ? QVariant(next.toLongLong()) : QVariant(next);
        }
        // One placeholder for the key and one for each column: two columns give VALUES (?, ?, ?),
        // with the key first among the arguments.
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?%4)")
                    .arg(t.table, t.code, columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size())),
                inv::Args{inserted} + args);
        return inserted;
    });
}

bool CodeRecord::isNewCode(const QString &code) const
{
    // Blank, "0" and "000" are new; "007" has the value 7 and is not, nor is text that is no
    // number.
    return code.trimmed().isEmpty() || (inv::IsNumeric(code) && inv::Val(code) == 0);
}

Db &CodeRecord::db() const
{
    // Thrown as an AppError, so that Load and Update report a missing connection like a failed
    // query.
    if (!ActiveConnection)
        throw AppError(AppError::DatabaseErrorNumber, table.recordClass,
                       QStringLiteral("Operation is not allowed when the object is closed."));
    return *ActiveConnection;
}

void CodeRecord::raise(const QString &member) const
{
    modErrorHandling::RaiseAppError(modErrorHandling::DataClassError, table.recordClass + QLatin1Char(':') + member);
}

void CodeRecord::refuseSave(const AppError &e) const
{
    modErrorHandling::RaiseRefusedSave(table.recordClass + QStringLiteral(":Update Method"), e);
}

bool TextCodeRecord::Load(const QString &code)
{
    // The comparison is by text: a record holding "7" that is asked for "007" still runs the
    // query. A match leaves the fields as they are, edits included.
    if (code == Code)
        return true;
    try {
        if (!inv::IsNumeric(code))
            throw typeMismatch(table);
        // A value of 0 skips the query; the empty row then clears the three fields below.
        const Row row = inv::Val(code) == 0 ? Row() : readRow(db(), table, code);
        Code = row.columnCount() ? row.text(table.code) : QString();
        Description = row.columnCount() ? row.text(table.description) : QString();
        Status = row.columnCount() ? row.text(table.status) : QString();
        // Code 0 asks for a cleared record.
        return row.columnCount() > 0 || inv::Val(code) == 0;
    } catch (const AppError &) {
        // raise does not return, so no result is needed after it.
        raise(QStringLiteral("Load Method"));
    }
}

bool TextCodeRecord::Update()
{
    try {
        // The code is kept as the text it is ("007"); a new record has none.
        const QString key = Code.trimmed();
        // An empty key passes this check, since it stands for a new record.
        if (!key.isEmpty() && !inv::IsNumeric(key))
            throw typeMismatch(table);
        saveRow(db(), table, isNewCode(key) ? QVariant() : QVariant(key),
                {{table.description, Description}, {table.status, Status}});
        return true;
    } catch (const AppError &e) {
        refuseSave(e);
    }
}

bool IntegerCodeRecord::Update()
{
    try {
        saveRow(db(), table, Code == 0 ? QVariant() : QVariant(qint64(Code)),
                {{table.description, Description}, {table.status, Status}});
        return true;
    } catch (const AppError &e) {
        refuseSave(e);
    }
}

bool IntegerCodeRecord::loadListCode(const QString &code) { return loadCode(inv::CLng(inv::Val(code))); }

// Only the code changes here. A later read of that same code takes the shortcut and fetches
// nothing.
void IntegerCodeRecord::setCodeText(const QString &code) { Code = code.isEmpty() ? 0 : inv::CLng(inv::Val(code)); }

bool IntegerCodeRecord::read(const std::function<Db &()> &connection, qint32 code)
{
    // This and the test for 0 come before connection() is called, so neither case needs an open
    // connection.
    if (code == Code)
        return true;
    if (code == 0) {
        reset();
        return true;
    }
    const Row row = readRow(connection(), table, qint64(code));
    if (!row.columnCount()) {
        // Clearing keeps the previous row's values from passing for the missing one; Code becomes
        // 0.
        reset();
        return false;
    }
    Code = qint32(row.integer(table.code));
    Description = row.text(table.description);
    Status = row.text(table.status);
    return true;
}

bool IntegerCodeRecord::readOrRaise(qint32 code, const QString &member)
{
    try {
        // db() is called inside the lambda, so a missing connection matters only when a row must
        // be read, and its error is still caught here.
        return read([this]() -> Db & { return db(); }, code);
    } catch (const AppError &) {
        raise(member);
    }
}

void IntegerCodeRecord::reset()
{
    Code = 0;
    Description.clear();
    Status.clear();
}

}  // namespace codetables
