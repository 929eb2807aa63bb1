/*
 * Packs many rows into a few bound values, so that one statement can insert or join them. One
 * packer grows an array text for each column for PostgreSQL, another a single JSON text for
 * SQLite. BoundRows sets up one of the two by the connection's engine and passes its calls on;
 * TableRows writes to a table itself, through the array packer or with plain placeholders. Rows
 * are added first; the source text and args() must then come from the same object, since
 * placeholders and values match by position.
 */
#include "platform/db/columnarrays.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStringList>

namespace inv {

namespace {

// A value as an element of PostgreSQL's array text: quoted, its quotes and
// backslashes escaped; NULL unquoted.
QString element(const QVariant &v)
{
    // A QVariant holding an invalid date is not null itself, so validity is tested too; otherwise
    // it would go out as an empty quoted text. A text that reads NULL is quoted below and so stays
    // a text.
    if (v.isNull() || (v.typeId() == QMetaType::QDate && !v.toDate().isValid())
        || (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()))
        return QStringLiteral("NULL");
    QString value;
    switch (v.typeId()) {
    case QMetaType::Double:
        value = QString::number(finiteNumber(v.toDouble()), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::Bool:
        value = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");  // flags are integer columns
        break;
    case QMetaType::QDate:
        value = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::QDateTime:
        value = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        break;
    default:
        value = v.toString();
    }
    // Backslashes go first: a"b becomes a\"b. In the other order the backslash put before the
    // quote would be doubled, and the quote would then end the element.
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// Keeps the pointers, not copies of the names, so the type names must outlive the object that
// receives them, as string literals do.
std::vector<const char *> typesOf(std::initializer_list<std::pair<const char *, const char *>> columns)
{
    std::vector<const char *> types;
    for (const auto &c : columns)
        types.push_back(c.second);
    return types;
}

void checkWidth(size_t values, size_t columns)
{
    if (values != columns)
        throw AppError(AppError::DatabaseErrorNumber, QStringLiteral("ColumnArrays"),
                       QStringLiteral("A row of %1 values was given for %2 columns.").arg(values).arg(columns));
}

}  // namespace

ColumnArrays::ColumnArrays(std::initializer_list<const char *> columnTypes) : types(columnTypes), texts(types.size()) {}

// The size is read from the member, as the parameter has been moved from by then; this relies on
// types being declared before texts.
ColumnArrays::ColumnArrays(std::vector<const char *> columnTypes) : types(std::move(columnTypes)), texts(types.size()) {}

void ColumnArrays::add(std::initializer_list<QVariant> row)
{
    // Checked before a text grows: unnest pairs the arrays by position, so a short row would move
    // later values onto the wrong rows.
    checkWidth(row.size(), types.size());
    size_t c = 0;
    for (const QVariant &v : row) {
        if (count > 0)
            texts[c] += QLatin1Char(',');
        texts[c++] += element(v);
    }
    ++count;
}

void ColumnArrays::clear()
{
    for (QString &t : texts)
        t.clear();
    count = 0;
}

QString ColumnArrays::unnest() const
{
    QStringList casts;
    for (const char *type : types)
        casts << QStringLiteral("CAST(? AS %1[])").arg(QLatin1String(type));
    return QStringLiteral("unnest(") + casts.join(QLatin1String(", ")) + QLatin1Char(')');
}

Args ColumnArrays::args() const
{
    Args out;
    // The braces are put on here, not in add(), so rows may still be added after a call. Without
    // rows each text is {}, an empty array that unnest turns into no rows.
    for (const QString &t : texts)
        out << QVariant(QLatin1Char('{') + t + QLatin1Char('}'));
    return out;
}

JsonRows::JsonRows(Db &db, std::initializer_list<const char *> columns) : db(db), names(columns) {}

JsonRows::JsonRows(Db &db, std::vector<const char *> columns) : db(db), names(std::move(columns)) {}

void JsonRows::add(std::initializer_list<QVariant> row)
{
    checkWidth(row.size(), names.size());
    QJsonArray values;
    for (const QVariant &v : row) {
        const bool noDate = (v.typeId() == QMetaType::QDate && !v.toDate().isValid())
                            || (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid());
        // Texts are tested before whole numbers because a QString converts to qint64 too: the text
        // 007 would otherwise become 7. Flags come from bindable as 1 or 0 and take the
        // whole-number branch.
        const QVariant b = noDate ? QVariant() : db.bindable(v);
        if (b.isNull())
            values.append(QJsonValue::Null);
        else if (b.typeId() == QMetaType::Double || b.typeId() == QMetaType::Float)
            values.append(b.toDouble());
        else if (b.typeId() == QMetaType::QString)
            values.append(b.toString());
        else if (b.canConvert<qint64>() && b.typeId() != QMetaType::QByteArray)
            values.append(b.toLongLong());
        else
            values.append(b.toString());
    }
    // The outer array stays open so that a row only appends: after two rows it reads
    // [["a",1],["b",2] and args() adds the last bracket to a copy.
    json += (count++ > 0 ? QLatin1Char(',') : QLatin1Char('[')) + QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

QString JsonRows::source() const
{
    QStringList columns;
    for (size_t c = 0; c < names.size(); ++c)
        columns << QStringLiteral("json_extract(value, '$[%1]') AS %2").arg(c).arg(QLatin1String(names[c]));
    // The key of json_each counts from 0, while WITH ORDINALITY in BoundRows::source counts from
    // 1, so a statement shared by both engines can use n for ordering only.
    return QStringLiteral("(SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(", key AS n FROM json_each(?)) v");
}

Args JsonRows::args() const { return {count > 0 ? json + QLatin1Char(']') : QStringLiteral("[]")}; }

BoundRows::BoundRows(Db &db, std::initializer_list<std::pair<const char *, const char *>> columns)
{
    std::vector<const char *> columnNames;
    for (const auto &[name, type] : columns) {
        columnNames.push_back(name);
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(name);
    }
    // Just one of the two is filled; the other methods choose by whether arrays is set.
    if (db.engine() == Engine::PostgreSQL)
        arrays.emplace(typesOf(columns));
    else
        json.emplace(db, std::move(columnNames));
}

void BoundRows::add(std::initializer_list<QVariant> row)
{
    if (arrays)
        arrays->add(row);
    else
        json->add(row);
}

QString BoundRows::source() const
{
    return arrays ? arrays->unnest() + QStringLiteral(" WITH ORDINALITY AS v(%1, n)").arg(names) : json->source();
}

TableRows::TableRows(Db &db, const QString &table, std::initializer_list<std::pair<const char *, const char *>> columns)
    : db(db), held(typesOf(columns)), columns(columns.size())
{
    QStringList names, marks;
    for (const auto &c : columns) {
        names << QLatin1String(c.first);
        marks << QStringLiteral("?");
    }
    insert = QStringLiteral("INSERT INTO %1 (%2) ").arg(table, names.join(QLatin1String(", ")));
    oneRow = QLatin1Char('(') + marks.join(QLatin1String(", ")) + QLatin1Char(')');
}

// On SQLite 250 rows run two statements of 100 from here and leave 50 to write(); on PostgreSQL
// all of them wait for write().
void TableRows::add(std::initializer_list<QVariant> row)
{
    if (db.engine() == Engine::PostgreSQL) {
        held.add(row);
    } else {
        checkWidth(row.size(), columns);
        for (const QVariant &v : row)
            values << v;
        if (++heldRows == SQLiteRowsPerStatement)
            writeHeld();
    }
    ++added;
}

void TableRows::writeHeld()
{
    if (db.engine() == Engine::PostgreSQL) {
        if (held.rows() == 0)
            return;
        db.exec(insert + QStringLiteral("SELECT * FROM ") + held.unnest(), held.args());
        held.clear();
    } else {
        if (heldRows == 0)
            return;
        QString sql = insert + QStringLiteral("VALUES ") + oneRow;
        // Starts at 1 because the text already holds the first row's marks. Full batches give the
        // same text, so Db can find its prepared statement again.
        for (int i = 1; i < heldRows; ++i)
            sql += QStringLiteral(", ") + oneRow;
        db.exec(sql, values);
        values.clear();
        heldRows = 0;
    }
}

// The result includes rows add() has already sent: 250 added rows return 250 though the last
// statement wrote 50.
qsizetype TableRows::write()
{
    writeHeld();
    return std::exchange(added, 0);
}

}  // namespace inv
