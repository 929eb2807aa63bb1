#include "common/bareread.h"

#include "common/benchdata.h"
#include "platform/apperror.h"
#include "platform/db/placeholders.h"

#include <QDir>
#include <QElapsedTimer>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <vector>

using inv::AppError;

namespace bareread {

namespace {

AppError failure(const QString &text) { return AppError(AppError::DatabaseErrorNumber, QStringLiteral("bench"), text); }

QByteArray asText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    case QMetaType::Bool: return v.toBool() ? "1" : "0";
    default: return v.toString().toUtf8();
    }
}

}  // namespace

Reader::Reader(inv::Db &db)
{
    if (db.engine() == inv::Engine::PostgreSQL) {
        pg = testbench::openPg(db);
        return;
    }
    const QString file = QDir(db.spec().sqliteFolder).filePath(QStringLiteral("inventory.db"));
    if (sqlite3_open_v2(file.toUtf8().constData(), &lite, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(lite));
        sqlite3_close(lite);
        lite = nullptr;
        throw failure(QStringLiteral("The bare side's database could not be opened: ") + message);
    }
    sqlite3_exec(lite, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);  // as the program's connection
}

Reader::~Reader()
{
    if (pg)
        PQfinish(pg);
    if (lite)
        sqlite3_close(lite);
}

Read Reader::read(const QString &sql, const QVariantList &values)
{
    Read out;
    QElapsedTimer t;
    if (lite) {
        const QByteArray text = sql.toUtf8();
        t.start();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(lite, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw failure(QString::fromUtf8(sqlite3_errmsg(lite)));
        for (int i = 0; i < values.size(); ++i) {
            const QVariant &v = values[i];
            if (v.isNull())
                sqlite3_bind_null(st, i + 1);
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            else if (v.typeId() == QMetaType::Double)
                sqlite3_bind_double(st, i + 1, v.toDouble());
            else {
                const QByteArray b = asText(v);
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
        }
        int rc;
        const int columns = sqlite3_column_count(st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            ++out.rows;
            for (int c = 0; c < columns; ++c) {
                sqlite3_column_text(st, c);
                out.bytes += sqlite3_column_bytes(st, c);
            }
        }
        const QString error = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(lite));
        sqlite3_finalize(st);
        out.ms = t.nsecsElapsed() / 1e6;
        if (!error.isEmpty())
            throw failure(error);
        return out;
    }
    const QByteArray text = inv::numberedPlaceholders(sql);
    std::vector<QByteArray> texts;
    std::vector<const char *> params;
    texts.reserve(values.size());
    for (const QVariant &v : values) {
        texts.push_back(asText(v));
        params.push_back(v.isNull() ? nullptr : texts.back().constData());
    }
    t.start();
    // The rows as they come, one result a row: read while the server still
    // sends, and never all held at once.
    if (!PQsendQueryParams(pg, text.constData(), int(params.size()), nullptr, params.data(), nullptr, nullptr, 0)
        || !PQsetSingleRowMode(pg))
        throw failure(QString::fromUtf8(PQerrorMessage(pg)));
    QString error;
    while (PGresult *r = PQgetResult(pg)) {
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_SINGLE_TUPLE) {
            ++out.rows;
            for (int c = 0, columns = PQnfields(r); c < columns; ++c) {
                const char *v = PQgetvalue(r, 0, c);
                out.bytes += PQgetlength(r, 0, c) + (v[0] != 0);
            }
        } else if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && error.isEmpty()) {
            error = QString::fromUtf8(PQresultErrorMessage(r));
        }
        PQclear(r);
    }
    if (!error.isEmpty())
        throw failure(error);
    out.ms = t.nsecsElapsed() / 1e6;
    return out;
}

}  // namespace bareread
