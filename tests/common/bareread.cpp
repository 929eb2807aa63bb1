/*
 * Runs SQL directly on sqlite3 or libpq and tallies the bytes it reads, as a baseline for timings.
 * The constructor picks the engine, and later calls branch on whether the SQLite handle is set.
 * first(), rows() and eachRow() each pass a cell callback to the private run(), which prepares a
 * text on first use, keeps it by its unexpanded SQL, binds, reads and counts. FirstBatch times the
 * same path with a row limit added.
 */
#include "bareread.h"

#include "benchdata.h"
#include "platform/db/placeholders.h"

#include <QSqlDriver>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

using namespace inv;

namespace testbench {

namespace {

AppError bareError(const QString &text)
{
    return AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), text.trimmed());
}

}  // namespace

BareRead::BareRead(Db &db) : db(db)
{
    // One of pg and lite is set, the other stays null. The libpq connection is closed by the
    // destructor; the SQLite handle is borrowed from the Db.
    if (db.engine() == Engine::PostgreSQL) {
        pg = bareConnection(db);
        return;
    }
    const QVariant h = db.handle().driver()->handle();
    // The variant holds a pointer typed by name, so the name is checked before the cast; data()
    // points at that pointer, hence the extra dereference.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw bareError(QStringLiteral("The connection has no SQLite handle."));
    lite = *static_cast<sqlite3 *const *>(h.data());
}

BareRead::~BareRead()
{
    // Statements are finalized here but the handle is not closed, as the Db still uses it.
    // PostgreSQL's prepared statements end with their connection.
    for (sqlite3_stmt *s : std::as_const(liteStatements))
        sqlite3_finalize(s);
    if (pg)
        PQfinish(pg);
}

void BareRead::exec(const QByteArray &sql)
{
    if (lite) {
        char *error = nullptr;
        if (sqlite3_exec(lite, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            // SQLite allocates this message, so it is copied before being freed.
            const QString text = QString::fromUtf8(error);
            sqlite3_free(error);
            throw bareError(text);
        }
        return;
    }
    PGresult *r = PQexec(pg, sql.constData());
    const ExecStatusType status = PQresultStatus(r);
    // Copied before PQclear, which frees the result and its message.
    const QString text = QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw bareError(text);
}

qint64 BareRead::run(const QString &sql, const Args &args) { return run(sql, args, nullptr); }

QString BareRead::first(const QString &sql, const Args &args, int column)
{
    QString value;
    const CellVisit firstValue = [&value, column](qint64 row, int c, const char *text, int bytes) {
        if (row == 0 && c == column)
            value = QString::fromUtf8(text, bytes);
    };
    // The whole result is still read, not just its first row; the other columns go through the
    // uncast path of run().
    run(sql, args, &firstValue, column);
    return value;
}

QList<QByteArrayList> BareRead::rows(const QString &sql, const Args &args)
{
    QList<QByteArrayList> kept;
    const CellVisit keep = [&kept](qint64 row, int, const char *text, int bytes) {
        // Row numbers start at 0, so a row equal to the size is a new one: with two rows kept, the
        // first cell of row 2 opens the third.
        if (row == kept.size())
            kept.append(QByteArrayList());
        kept.last() << (text ? QByteArray(text, bytes) : QByteArray());
    };
    run(sql, args, &keep);
    return kept;
}

qint64 BareRead::eachRow(const QString &sql, const Args &args, const std::function<void(const QStringList &)> &row)
{
    QStringList values;
    qint64 at = -1;
    // A row is complete only when a cell of the next arrives. With two rows, the first cell of row
    // 1 hands over row 0, and the call after run() hands over row 1. An empty result leaves at as
    // -1 and calls nothing.
    const CellVisit collect = [&](qint64 r, int, const char *text, int bytes) {
        if (r != at && at >= 0) {
            row(values);
            values.clear();
        }
        at = r;
        values << (text ? QString::fromUtf8(text, bytes) : QString());
    };
    const qint64 rows = run(sql, args, &collect);
    if (at >= 0)
        row(values);
    return rows;
}

qint64 BareRead::run(const QString &sql, const Args &args, const CellVisit *visit, int onlyColumn)
{
    if (lite) {
        // operator[] inserts a null entry for a new text, which is why a failed prepare removes it
        // again.
        sqlite3_stmt *&s = liteStatements[sql];
        if (!s) {
            const QByteArray text = db.expand(sql).toUtf8();
            if (sqlite3_prepare_v3(lite, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr)
                != SQLITE_OK) {
                liteStatements.remove(sql);
                throw bareError(QString::fromUtf8(sqlite3_errmsg(lite)));
            }
        }
        // SQLite numbers its parameters from 1.
        for (int i = 0; i < args.size(); ++i) {
            const QVariant v = db.bindable(args.at(i));
            switch (v.typeId()) {
            case QMetaType::UnknownType: sqlite3_bind_null(s, i + 1); break;
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
                break;
            case QMetaType::Double: case QMetaType::Float: sqlite3_bind_double(s, i + 1, v.toDouble()); break;
            default:
                if (v.isNull()) {
                    sqlite3_bind_null(s, i + 1);
                } else {
                    const QByteArray t = v.toString().toUtf8();
                    // SQLITE_TRANSIENT makes SQLite take its own copy, since t is gone before the
                    // statement is stepped.
                    sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                }
            }
        }
        const int columns = sqlite3_column_count(s);
        qint64 rows = 0;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) {
                const bool visited = visit && (onlyColumn < 0 || c == onlyColumn);
                // The stored type is asked for only when no callback wants the cell; a visited
                // cell is always fetched as text.
                const int type = visited ? SQLITE_TEXT : sqlite3_column_type(s, c);
                if (type == SQLITE_INTEGER) {
                    // Comparing with zero makes use of the value. An integer 7 adds 9 to the tally
                    // and 0 adds 8, so it is not an exact size.
                    bytes += size_t(sqlite3_column_int64(s, c) != 0) + sizeof(sqlite3_int64);
                    continue;
                }
                if (type == SQLITE_FLOAT) {
                    bytes += size_t(sqlite3_column_double(s, c) != 0) + sizeof(double);
                    continue;
                }
                const unsigned char *t = sqlite3_column_text(s, c);
                // Asked after the text, so that it is the length of the UTF-8 form. A Null gives a
                // null pointer and length 0, adding nothing.
                const int length = sqlite3_column_bytes(s, c);
                bytes += size_t(length) + (t != nullptr);
                if (visited)
                    (*visit)(rows, c, reinterpret_cast<const char *>(t), length);
            }
            ++rows;
        }
        // Resetting ends the read and readies the kept statement for its next run; rc still holds
        // the outcome of the last step.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE)
            throw bareError(QString::fromUtf8(sqlite3_errmsg(lite)));
        // A statement with result columns reports rows read, one without them the rows changed.
        return columns > 0 ? rows : sqlite3_changes64(lite);
    }
    QByteArray &name = pgStatements[sql];
    if (name.isEmpty()) {
        // The new entry is already counted, so the first name is bare_1.
        name = "bare_" + QByteArray::number(pgStatements.size());
        PGresult *r = PQprepare(pg, name.constData(), numberedPlaceholders(db.expand(sql)).constData(), 0, nullptr);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (!ok) {
            pgStatements.remove(sql);
            throw bareError(QString::fromUtf8(PQerrorMessage(pg)));
        }
    }
    // values points into texts, which must therefore outlive the PQexecPrepared call.
    std::vector<QByteArray> texts;
    std::vector<const char *> values;
    texts.reserve(size_t(args.size()));
    for (const QVariant &a : args) {
        const QVariant v = db.bindable(a);
        // Seventeen significant digits bring a double back unchanged: 0.1 is sent as
        // 0.10000000000000001.
        texts.push_back(v.typeId() == QMetaType::Double ? QByteArray::number(v.toDouble(), 'g', 17) : v.toString().toUtf8());
        // A null pointer is how libpq takes an SQL Null; an empty string would be a value.
        values.push_back(v.isNull() ? nullptr : texts.back().constData());
    }
    PGresult *r = PQexecPrepared(pg, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(r);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const QString error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
        throw bareError(error);
    }
    qint64 rows = 0;
    if (status == PGRES_TUPLES_OK) {
        rows = PQntuples(r);
        const int columns = PQnfields(r);
        for (int row = 0; row < rows; ++row)
            for (int c = 0; c < columns; ++c) {
                const int length = PQgetlength(r, row, c);
                // PQgetvalue gives an empty string for a Null, so its first byte can be read, and
                // PQgetisnull tells the two apart. The text abc adds 4.
                bytes += size_t(length) + (PQgetvalue(r, row, c)[0] != 0);
                if (visit && (onlyColumn < 0 || c == onlyColumn))
                    (*visit)(row, c, PQgetisnull(r, row, c) ? nullptr : PQgetvalue(r, row, c), length);
            }
    } else {
        // The count comes as text, empty for commands that have none, which converts to 0.
        rows = QByteArray(PQcmdTuples(r)).toLongLong();
    }
    PQclear(r);
    return rows;
}

// The limit is appended to the text, so sql must end where a LIMIT clause may follow.
FirstBatch::FirstBatch(Db &db, const QString &sql, int rows)
    : bare(db), limited(sql + QStringLiteral(" LIMIT %1").arg(rows))
{
}

// The first call also pays for preparing the statement; later ones reuse it. 2,500,000 ns gives
// 2.5.
double FirstBatch::run(const Args &args)
{
    QElapsedTimer clock;
    clock.start();
    read = int(bare.run(limited, args));
    return clock.nsecsElapsed() / 1e6;
}

}  // namespace testbench
