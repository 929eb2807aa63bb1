/*
 * Takes the next key from the database: a counter row advanced in place for document numbers, or a
 * highest-plus-one lookup for codes. Both paths first insist on an open transaction, because the
 * lock that keeps a second workstation waiting has to last until the row using the key is saved.
 * Formatting a document number is a separate step that touches no database.
 */
#include "platform/db/keys.h"

namespace inv {

namespace {

// `what` opens the error's sentence, so callers pass a capitalised phrase such as "A new code".
void requireTransaction(const Db &db, const QString &what)
{
    if (!db.inTransaction())
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                       QStringLiteral("%1 must be taken inside the saving transaction.").arg(what));
}

}  // namespace

int nextDocNumber(Db &db, const QString &docKind, const QString &locationId, int year)
{
    requireTransaction(db, QStringLiteral("A document number"));
    // A null location becomes a non-null string because, by default, ON CONFLICT never matches
    // NULL with NULL: the counter would not be found again and advanced.
    return db.scalar(QStringLiteral(
                         "INSERT INTO tbInvDocCounter (DocKind, LocationID, DocYear, LastNumber) VALUES (?, ?, ?, 1) "
                         "ON CONFLICT (DocKind, LocationID, DocYear) "
                         "DO UPDATE SET LastNumber = tbInvDocCounter.LastNumber + 1 RETURNING LastNumber"),
                     {docKind, locationId.isNull() ? QString(QLatin1String("")) : locationId, year})
        .toInt();
}

QString formatDocNumber(const QString &prefix, int number)
{
    // Five is a minimum width: 12 gives "00012", while 123456 keeps its six digits.
    return prefix + QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
}

QString nextCode(Db &db, const CodeColumn &c)
{
    requireTransaction(db, QStringLiteral("A new code"));
    if (db.engine() == Engine::PostgreSQL) {
        // Two workstations taking a code of this column queue here; the lock
        // ends with the saving transaction. (SQLite's write lock is held.)
        db.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"),
                  {QStringLiteral("nextCode:%1.%2").arg(c.table, c.column)});
    }
    // The table and column names come from the program, never from input.
    QString highestSql;
    if (c.integerColumn) {
        highestSql = QStringLiteral("SELECT MAX(%1) FROM %2").arg(c.column, c.table);
    } else {
        const QString code = c.ignoreLetterP ? QStringLiteral("REPLACE(%1, 'P', '')").arg(c.column) : c.column;
        // Eighteen digits always fit a BIGINT, so neither the CAST nor the later plus one can
        // overflow.
        const QString wholeNumber = db.engine() == Engine::PostgreSQL
                                        ? QStringLiteral("Code ~ '^[0-9]{1,18}$'")
                                        : QStringLiteral("Code <> '' AND Code NOT GLOB '*[^0-9]*' AND length(Code) <= 18");
        highestSql = QStringLiteral("SELECT MAX(CAST(Code AS BIGINT)) FROM (SELECT %1 AS Code FROM %2) AS Codes WHERE %3")
                         .arg(code, c.table, wholeNumber);
    }
    const QVariant highest = db.scalar(highestSql, {});
    const qint64 next = highest.isNull() ? 1 : highest.toLongLong() + 1;
    const QString text = QString::number(next);
    if (text.size() > c.width)
        throw AppError(AppError::DatabaseErrorNumber, c.table,
                       QStringLiteral("No new code can be given: the next code (%1) would be longer than %2 digits.")
                           .arg(text).arg(c.width));
    // Reached only by columns of width 10 or more; at width 4, 9999 + 1 = 10000 is already refused
    // above.
    if (next > LargestCode)
        throw AppError(AppError::DatabaseErrorNumber, c.table,
                       QStringLiteral("No new code can be given: the next code (%1) is larger than %2.")
                           .arg(text).arg(LargestCode));
    return text;
}

}  // namespace inv
