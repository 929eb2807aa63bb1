/*
 * Loads a CSV file into one of a fixed list of tables, all of its rows or none. runImport reads
 * the file, opens the database and, inside a transaction, hands the bytes to importRows, which
 * checks heading, cells, keys, references and row rules against the table's description and
 * inserts only when no fault was found. Faults of rows are gathered as "line N: ..." messages, so
 * one answer names them together. References are looked up in the database alone, never among the
 * file's own rows, so a table referred to must be filled first.
 */
#include "platform/db/outsideimport.h"

#include "platform/commandanswer.h"
#include "platform/csvreader.h"
#include "platform/db/schema.h"
#include "platform/db/transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <functional>

namespace inv {

namespace {

const QString Source = QStringLiteral("Import");

enum class Kind { Text, Integer, Flag, Number };

// What one CSV column may hold. Which limits count depends on `kind`: cellValue reads width and
// codes for Text, min and max for Integer, precision and scale for Number, and ignores the rest.
struct Column {
    QString name;
    Kind kind = Kind::Text;
    int width = 0;                  // Text: at most this many characters
    int precision = 0, scale = 0;   // Number: numeric(precision, scale)
    qint64 min = -2147483648LL, max = 2147483647LL;  // Integer
    QStringList codes;              // Text: the only values taken, when given
    bool required = false;
    QString refersTo;               // "table.column" the value must be found in
};

Column text(const char *name, int width, bool required = false)
{
    Column c;
    c.name = QLatin1String(name);
    c.width = width;
    c.required = required;
    return c;
}
// The width is fixed at 1 and is tested before the list, so a code of two letters added to a list
// would still be refused as too long.
Column code(const char *name, QStringList codes)
{
    Column c = text(name, 1);
    c.codes = std::move(codes);
    return c;
}
Column integer(const char *name, bool required = false, qint64 min = -2147483648LL, qint64 max = 2147483647LL)
{
    Column c;
    c.name = QLatin1String(name);
    c.kind = Kind::Integer;
    c.required = required;
    c.min = min;
    c.max = max;
    return c;
}
// A flag never ends up Null: a blank cell counts as 0, and so does a flag column the heading
// leaves out.
Column flag(const char *name)
{
    Column c;
    c.name = QLatin1String(name);
    c.kind = Kind::Flag;
    return c;
}
Column number(const char *name, int precision, int scale)
{
    Column c;
    c.name = QLatin1String(name);
    c.kind = Kind::Number;
    c.precision = precision;
    c.scale = scale;
    return c;
}
// Wraps any of the builders above, since it takes the column by value and hands back the changed
// copy. The target needs the form "table.column", because spellingIn cuts it at its last dot.
Column refersTo(Column c, const char *target)
{
    c.refersTo = QLatin1String(target);
    return c;
}

using Values = QHash<QString, QVariant>;  // by column name; Null for a value not given

// The description importRows works from. `name` is matched against what the user types and shown
// in messages, while `sqlName` may carry a schema and goes into statements. The names in `key` and
// `unique` must be spelt exactly as in `columns`, since row values are looked up by that spelling.
struct Table {
    QString name;      // as the user names it and the answer says it
    QString sqlName;   // as statements name it
    QStringList key;
    QStringList unique;  // a further column whose values are unique
    QList<Column> columns;
    // A rule of the table beyond its columns; the reason a row breaks it, or
    // empty. It may set a value referring to another row to that row's spelling.
    std::function<QString(Db &, Values &)> rowRule;
};

const QStringList ActiveInactive{QStringLiteral("A"), QStringLiteral("I")};

// Declared ahead because the row rules inside tables() call both functions before their
// definitions.
QVariant spellingIn(Db &db, const QString &tableDotColumn, const QVariant &value);
QString quoted(const QString &value);

// The list is built once, on the first call, and then stays unchanged, so pointers to its tables
// and columns remain valid; tableNamed returns such pointers and importRows compares columns by
// them. When adding a table, mark every key column as required: the duplicate check skips a row
// whose first key column is Null.
const QList<Table> &tables()
{
    static const QList<Table> list = [] {
        QList<Table> t;
        t.append({QStringLiteral("tbInvPurchaseType"), QStringLiteral("tbInvPurchaseType"), {QStringLiteral("PU_ID")}, {},
                  {integer("PU_ID", true), text("PU_Name", 50), flag("NeedsPO"), flag("isEP"), flag("isTransaction")}, {}});
        t.append({QStringLiteral("tbInvSaying"), QStringLiteral("tbInvSaying"), {QStringLiteral("SayingID")}, {},
                  {integer("SayingID", true), integer("DayOfYear", false, 1, 366), text("Saying", 500),
                   text("Saying2", 500), text("Verse", 500)}, {}});
        t.append({QStringLiteral("tbInvEmployee"), QStringLiteral("tbInvEmployee"), {QStringLiteral("EmployeeID")}, {},
                  {text("EmployeeID", 15, true), text("LastName", 50), text("FirstName", 50), text("MiddleName", 50),
                   flag("isInventoryStaff"), code("Status", ActiveInactive)}, {}});
        t.append({QStringLiteral("tbPasswordMain"), QStringLiteral("Password.tbPasswordMain"), {QStringLiteral("EmployeeId")}, {},
                  {text("EmployeeId", 15, true), text("Password", 200, true), text("DepartmentID", 5),
                   text("Right_Code1", 1), text("Right_Code2", 1), text("EmployeeName", 100),
                   code("Status", ActiveInactive)},
                  // Passwords are kept only as hashes; a file never brings one in clear.
                  [](Db &, Values &row) {
                      // Only the start of the text is tested. The reason leaves out the cell's
                      // value, so it does not repeat a password given in clear.
                      return row.value(QStringLiteral("Password")).toString().startsWith(QLatin1String("$argon2id$"))
                                 ? QString()
                                 : QStringLiteral("Password is not an Argon2id hash (a password in clear is never "
                                                  "stored: give it with --add-user)");
                  }});
        t.append({QStringLiteral("tb_ItemCategory"), QStringLiteral("FixedAsset.tb_ItemCategory"), {QStringLiteral("CategoryID")}, {},
                  {text("CategoryID", 10, true), text("CategoryName", 50), code("Status", ActiveInactive)}, {}});
        t.append({QStringLiteral("tbforClassification"), QStringLiteral("tbforClassification"),
                  {QStringLiteral("ClassificationID")}, {QStringLiteral("Node_Key")},
                  {text("ClassificationID", 20, true), text("Node_Key", 30), text("ClassificationName", 100)}, {}});
        t.append({QStringLiteral("tbforGeneric"), QStringLiteral("tbforGeneric"), {QStringLiteral("GenericID")}, {},
                  {text("GenericID", 20, true), text("GenericName", 100),
                   refersTo(text("ClassificationID", 20), "tbforClassification.ClassificationID")}, {}});
        t.append({QStringLiteral("tbForNodes"), QStringLiteral("tbForNodes"),
                  {QStringLiteral("Node_ID"), QStringLiteral("Node_Type"), QStringLiteral("Node_Key")}, {},
                  {text("Node_ID", 20, true), integer("Node_Type", true), text("Node_Key", 30, true)},
                  // A generic's node names the generic, and its key starts with its class's key; both
                  // are kept as those rows spell them, for the joins that find a generic's class.
                  [](Db &db, Values &row) {
                      // Nodes of another type pass unchanged, without any lookup.
                      if (row.value(QStringLiteral("Node_Type")).toLongLong() != 2)
                          return QString();
                      const QString id = row.value(QStringLiteral("Node_ID")).toString();
                      const QVariant generic = spellingIn(db, QStringLiteral("tbforGeneric.GenericID"), id);
                      if (generic.isNull())
                          return QStringLiteral("Node_ID %1 is not in tbforGeneric").arg(quoted(id));
                      const QString nodeKey = row.value(QStringLiteral("Node_Key")).toString();
                      const qsizetype dot = nodeKey.indexOf(QLatin1Char('.'));
                      // The class's key is the part before the first dot, or the first character
                      // when there is no dot: "a12.3" gives "a12", and "b7" gives "b".
                      const QString classKey = dot < 0 ? nodeKey.left(1) : nodeKey.left(dot);
                      const QVariant classSpelling = spellingIn(db, QStringLiteral("tbforClassification.Node_Key"), classKey);
                      if (classSpelling.isNull())
                          return QStringLiteral("Node_Key %1 starts with \"%2\", which is no class's Node_Key in "
                                                "tbforClassification").arg(quoted(nodeKey), classKey);
                      // Both values are replaced only after both lookups succeed, so a refused row
                      // keeps what the file said. Node_ID and Node_Key belong to the table's key,
                      // which was checked before this rule runs; that check still holds, because
                      // it ignores letter case and only the case changes here.
                      row.insert(QStringLiteral("Node_ID"), generic);
                      // The tail after the class's key is kept as given: "a12.3" under a class
                      // spelt "A12" becomes "A12.3".
                      row.insert(QStringLiteral("Node_Key"), classSpelling.toString() + nodeKey.mid(classKey.size()));
                      return QString();
                  }});
        t.append({QStringLiteral("tbInvCabinet"), QStringLiteral("tbInvCabinet"), {QStringLiteral("CabinetID")}, {},
                  {integer("CabinetID", true), text("CabinetName", 50), code("Status", ActiveInactive)}, {}});
        // The identifier starts at 1, so 0 and negative numbers are refused. numeric(30, 16)
        // leaves 30 - 16 = 14 digits before the decimal point.
        t.append({QStringLiteral("tbInvCurrency"), QStringLiteral("tbInvCurrency"), {QStringLiteral("CurrencyID")}, {},
                  {integer("CurrencyID", true, 1), text("Currency", 50), number("ValueInPeso", 30, 16)}, {}});
        t.append({QStringLiteral("tbInvProcurement"), QStringLiteral("tbInvProcurement"), {QStringLiteral("ProcurementID")}, {},
                  {integer("ProcurementID", true), text("Procurement", 50)}, {}});
        // A line is accepted only if its request is already in the database. ItemID may be left
        // blank, but one that is given must exist as well.
        t.append({QStringLiteral("tbInvWithDrawRequestDetails"), QStringLiteral("tbInvWithDrawRequestDetails"),
                  {QStringLiteral("DocumentNumber"), QStringLiteral("LineNumber")}, {},
                  {refersTo(text("DocumentNumber", 20, true), "tbInvWithDrawRequest.DocumentNumber"),
                   integer("LineNumber", true), refersTo(text("ItemID", 20), "tbInvMaster.ItemID"),
                   number("Quantity", 18, 4), number("UnitCost", 30, 16),
                   code("ForRetail", {QStringLiteral("Y"), QStringLiteral("N")})}, {}});
        return t;
    }();
    return list;
}

// Finds a table by the user's name for it, in any letter case and with or without a database
// prefix: "password.TBPASSWORDMAIN" finds tbPasswordMain. Returns null for a name not in the list,
// which the caller must test.
const Table *tableNamed(const QString &name)
{
    QString bare = name.trimmed();
    for (const char *database : {"Password.", "FixedAsset.", "Inventory.", "Inventory.."})
        if (bare.startsWith(QLatin1String(database), Qt::CaseInsensitive))
            bare = bare.mid(qsizetype(qstrlen(database)));
    for (const Table &t : tables())
        if (t.name.compare(bare, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Codes are compared as the sign-in and the pickers compare them: "e01" and
// "E01" are one code.
QString matchSql(const QString &column, const QVariant &value)
{
    // Only text goes through UPPER; integers are compared as they are. The column name becomes
    // part of the statement, so it must come from the table descriptions, while the value is bound
    // by the caller.
    return value.typeId() == QMetaType::QString ? QStringLiteral("UPPER(%1) = UPPER(?)").arg(column)
                                                : QStringLiteral("%1 = ?").arg(column);
}

// The value as the row it refers to spells it ("C02" for "c02": the
// program's joins compare exactly), or Null when no row has it. Of rows that
// differ only in letter case, the one spelt as given, else the first.
QVariant spellingIn(Db &db, const QString &tableDotColumn, const QVariant &value)
{
    // The last dot is the one that counts, so a table name with a schema stays whole: "A.b.C"
    // means column C of table A.b.
    const qsizetype dot = tableDotColumn.lastIndexOf(QLatin1Char('.'));
    const QString table = tableDotColumn.left(dot), column = tableDotColumn.mid(dot + 1);
    // Without the ORDER BY, the row chosen among several spellings could differ from one run to
    // the next.
    const Rows rows = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %1").arg(column, table, matchSql(column, value)),
                               {value});
    for (const Row &r : rows)
        if (r.value(0) == value)
            return r.value(0);
    return rows.isEmpty() ? QVariant() : rows.first().value(0);
}

// A cell's text as a refusal shows it: quoted, and a long one cut, with its
// length, so that a refused cell of megabytes does not fill the answer.
QString shown(const QString &value, bool inQuotes = false)
{
    // A cell of 3000 characters is shown as its first 60, three dots and "(3000 characters)".
    constexpr int Shown = 60;
    const QString quote = inQuotes ? QStringLiteral("\"") : QString();
    if (value.size() <= Shown)
        return quote + value + quote;
    return QStringLiteral("%1%2...%1 (%3 characters)").arg(quote, value.left(Shown)).arg(value.size());
}
QString quoted(const QString &value) { return shown(value, true); }

// Tells whether the table holds a row that agrees in all the given columns together, by the same
// case-blind comparison as spellingIn. Each condition and its argument are added in one step,
// which keeps the placeholders and values in the same order.
bool rowPresent(Db &db, const Table &table, const QStringList &columns, const Values &row)
{
    QStringList where;
    Args args;
    for (const QString &c : columns) {
        where << matchSql(c, row.value(c));
        args << row.value(c);
    }
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table.sqlName, where.join(QLatin1String(" AND "))),
                     args).toInt() > 0;
}

// The value of one cell, or the reason it is refused.
QVariant cellValue(const Column &c, const QString &cell, QString &fault)
{
    // Neither pattern takes an exponent or a thousands separator, so "1e3" and "1,000" are
    // refused. In the decimal pattern every part is optional, so it also matches a lone sign or
    // dot; the Number case has to ask for a digit itself.
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d*)(?:\\.(\\d*))?$"));
    // The trimmed text is what gets checked and stored, so a cell of spaces alone counts as blank.
    const QString v = cell.trimmed();
    if (v.isEmpty()) {
        if (c.required)
            fault = QStringLiteral("%1 is required").arg(c.name);
        // A blank cell becomes Null, except for a flag. For a required column the fault set above
        // makes the caller drop the row, so this Null is never stored there.
        return c.kind == Kind::Flag ? QVariant(0) : QVariant();
    }
    switch (c.kind) {
    case Kind::Text:
        // The size is counted in UTF-16 units, so a character outside the basic plane takes two of
        // the width. Codes are compared exactly, unlike keys and references: "a" is refused where
        // "A" is listed.
        if (v.size() > c.width)
            fault = QStringLiteral("%1 %2 is longer than %3 characters").arg(c.name, quoted(v)).arg(c.width);
        else if (!c.codes.isEmpty() && !c.codes.contains(v))
            fault = QStringLiteral("%1 %2 is not one of %3").arg(c.name, quoted(v), c.codes.join(QLatin1String(", ")));
        // The value is returned even when a fault was set; callers must look at `fault` before
        // they use it.
        return v;
    case Kind::Flag:
        if (v != QLatin1String("0") && v != QLatin1String("1"))
            fault = QStringLiteral("%1 %2 is not 0 or 1").arg(c.name, quoted(v));
        return v.toInt();
    case Kind::Integer: {
        bool ok = whole.match(v).hasMatch();
        // A number too long for 64 bits passes the pattern but fails here, which clears `ok`, and
        // is refused with the first message below.
        const qint64 n = ok ? v.toLongLong(&ok) : 0;
        if (!ok)
            fault = QStringLiteral("%1 %2 is not a whole number").arg(c.name, quoted(v));
        else if (n < c.min || n > c.max)
            fault = QStringLiteral("%1 %2 is not between %3 and %4").arg(c.name, shown(v)).arg(c.min).arg(c.max);
        return n;
    }
    case Kind::Number: {
        const auto m = decimal.match(v);
        // At least one digit is needed on either side of the dot: ".5" and "5." pass, "+" and "."
        // do not.
        if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty())) {
            fault = QStringLiteral("%1 %2 is not a number").arg(c.name, quoted(v));
            return {};
        }
        QString digits = m.captured(1);
        // Leading zeros do not count towards the precision. Zeros at the end of the decimals do:
        // with a scale of 4, "0012.5" passes and "1.00000" is refused for its five decimals.
        while (digits.startsWith(QLatin1Char('0')))
            digits.remove(0, 1);
        if (digits.size() > c.precision - c.scale)
            fault = QStringLiteral("%1 %2 has more than %3 digits before the decimal point")
                        .arg(c.name, shown(v)).arg(c.precision - c.scale);
        else if (m.captured(2).size() > c.scale)
            fault = QStringLiteral("%1 %2 has more than %3 decimals").arg(c.name, shown(v)).arg(c.scale);
        return v;  // bound as text: the database reads it exactly, without a double's rounding
    }
    }
    return {};
}

// Makes one string of a key for finding duplicates within the file. Upper case matches the
// comparison done in SQL, and the separator keeps "1" and "23" from joining to the same text as
// "12" and "3".
QString keyText(const QStringList &columns, const Values &row)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << row.value(c).toString().toUpper();
    return parts.join(QLatin1Char('\x1f'));
}

// Names every column of the key with its value, so a message about a key of several columns tells
// which row is meant.
QString keyShown(const QStringList &columns, const Values &row)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << QStringLiteral("%1 %2").arg(c, quoted(row.value(c).toString()));
    return parts.join(QLatin1String(", "));
}

// A row whose cells all passed, with its line in the file for the messages of later checks.
struct FileRow {
    int line;
    Values values;
};

// Ends the import by throwing. importRows calls it only before its first INSERT, which is what
// makes the message true.
[[noreturn]] void refuse(const QString &table, const QStringList &faults)
{
    throw AppError(AppError::DatabaseErrorNumber, Source,
                   QStringLiteral("Nothing was imported into %1:\n%2").arg(table, faults.join(QLatin1Char('\n'))));
}

}  // namespace

QStringList importableTables()
{
    QStringList names;
    for (const Table &t : tables())
        names << t.name;
    return names;
}

// Returns the number of rows inserted. Faults that make the rest unreadable, such as an unknown
// table or a bad heading, are refused at once; faults of single rows are collected, and the
// refusal waits until the remaining rows have been checked against the database too.
int importRows(Db &db, const QString &tableName, const QByteArray &csv)
{
    const Table *table = tableNamed(tableName);
    if (!table)
        throw AppError(AppError::DatabaseErrorNumber, Source,
                       QStringLiteral("%1 is not a table that can be imported. These can: %2.")
                           .arg(tableName, importableTables().join(QLatin1String(", "))));
    const CsvText text = readCsv(csv);
    if (!text.fault.isEmpty())
        refuse(table->name, {text.fault});
    if (text.records.isEmpty())
        refuse(table->name, {QStringLiteral("the file has no heading row")});

    // The heading: each name once, each a column of the table, the key columns there.
    const CsvRecord &heading = text.records.first();
    // One entry for each heading cell, in the file's order, so that entry i describes field i of
    // every record below.
    QList<const Column *> given;
    QStringList faults;
    for (const QString &cell : heading.fields) {
        const QString name = cell.trimmed();
        const Column *column = nullptr;
        for (const Column &c : table->columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                column = &c;
        if (!column) {
            QStringList names;
            for (const Column &c : table->columns)
                names << c.name;
            faults << QStringLiteral("line %1: %2 has no column %3 (its columns: %4)")
                          .arg(heading.line).arg(table->name, quoted(name), names.join(QLatin1String(", ")));
        } else if (given.contains(column)) {
            faults << QStringLiteral("line %1: the column %2 is named twice").arg(heading.line).arg(column->name);
        }
        // An unknown name adds a null pointer. None is ever followed, because the fault recorded
        // for it ends the import before any cell is read.
        given << column;
    }
    // Optional columns may be missing from the heading; required ones may not, since every row
    // would lack their value.
    for (const Column &c : table->columns)
        if (c.required && !given.contains(&c))
            faults << QStringLiteral("line %1: the column %2 is needed").arg(heading.line).arg(c.name);
    if (!faults.isEmpty())
        refuse(table->name, faults);

    // The cells of every row, each against its column.
    QList<FileRow> rows;
    // Record 0 is the heading.
    for (qsizetype r = 1; r < text.records.size(); ++r) {
        const CsvRecord &record = text.records.at(r);
        // With a wrong number of fields there is no telling which value belongs to which column,
        // so the cells are not checked one by one.
        if (record.fields.size() != given.size()) {
            faults << QStringLiteral("line %1: %2 values where the heading names %3 columns")
                          .arg(record.line).arg(record.fields.size()).arg(given.size());
            continue;
        }
        FileRow row{record.line, {}};
        QStringList rowFaults;
        // Flags the heading leaves out are set to 0 here, because the INSERT below names all flag
        // columns and reads their values from the row.
        for (const Column &c : table->columns)
            if (!given.contains(&c) && c.kind == Kind::Flag)
                row.values.insert(c.name, 0);
        for (qsizetype i = 0; i < given.size(); ++i) {
            QString fault;
            row.values.insert(given.at(i)->name, cellValue(*given.at(i), record.fields.at(i), fault));
            if (!fault.isEmpty())
                rowFaults << fault;
        }
        // Every fault of the row is reported, not just the first, so a file can be corrected in
        // fewer rounds.
        for (const QString &f : rowFaults)
            faults << QStringLiteral("line %1: %2").arg(record.line).arg(f);
        // A row with a refused cell goes no further, so its key is not compared with those of
        // other rows.
        if (rowFaults.isEmpty())
            rows << row;
    }
    // When faults exist, an empty list of good rows is no reason to stop here: the refusal inside
    // the transaction reports those faults instead.
    if (rows.isEmpty() && faults.isEmpty())
        refuse(table->name, {QStringLiteral("the file has no rows below its heading")});

    // runImport calls this function within a transaction of its own, so this one is nested there.
    // Checks and inserts share it so that the keys found free are still free when the rows are
    // written. The PostgreSQL lock mode also holds back ordinary writers of the table but lets
    // readers go on.
    return runInTransaction(db, [&] {
        // Two imports of one table at once: the second waits here, then finds
        // the first one's keys. (SQLite's transaction holds the write lock already.)
        if (db.engine() == Engine::PostgreSQL)
            db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table->sqlName));
        // Starts with the faults of the cells, so that the refusal covers those and the ones found
        // in the database.
        QStringList all = faults;
        // Keys and unique values: once in the file, and not in the table already.
        for (const QStringList &columns : {table->key, table->unique}) {
            if (columns.isEmpty())
                continue;
            // Fresh for each set of columns, so key values and unique values are never compared
            // with each other.
            QHash<QString, int> firstLine;
            for (const FileRow &row : rows) {
                // Testing the first column is enough: key columns are all required and so never
                // Null here, and each `unique` list has at most one column.
                if (row.values.value(columns.first()).isNull())
                    continue;  // a unique value not given
                const QString key = keyText(columns, row.values);
                if (firstLine.contains(key))
                    all << QStringLiteral("line %1: %2 is on line %3 already")
                               .arg(row.line).arg(keyShown(columns, row.values)).arg(firstLine.value(key));
                else
                    firstLine.insert(key, row.line);
                // Asked for repeated rows as well, so one line can be reported both as a duplicate
                // in the file and as present in the table.
                if (rowPresent(db, *table, columns, row.values))
                    all << QStringLiteral("line %1: %2 is in %3 already").arg(row.line).arg(keyShown(columns, row.values), table->name);
            }
        }
        for (FileRow &row : rows) {
            for (const Column &c : table->columns) {
                // A Null reference is left alone: a blank optional cell refers to nothing.
                const QVariant v = row.values.value(c.name);
                if (c.refersTo.isEmpty() || v.isNull())
                    continue;
                // The row takes over the spelling found, so "c02" is stored as "C02" when the
                // table referred to has it that way.
                const QVariant spelling = spellingIn(db, c.refersTo, v);
                if (spelling.isNull())
                    all << QStringLiteral("line %1: %2 %3 is not in %4")
                               .arg(row.line).arg(c.name, quoted(v.toString()), c.refersTo.section(QLatin1Char('.'), 0, 0));
                else
                    row.values.insert(c.name, spelling);
            }
            // Runs after the references are respelled, so a rule sees the values as they will be
            // stored, and may still change them before the INSERT.
            if (table->rowRule)
                if (const QString f = table->rowRule(db, row.values); !f.isEmpty())
                    all << QStringLiteral("line %1: %2").arg(row.line).arg(f);
        }
        if (!all.isEmpty()) {
            std::stable_sort(all.begin(), all.end(), [](const QString &a, const QString &b) {
                return a.section(QLatin1Char(':'), 0, 0).mid(5).toInt() < b.section(QLatin1Char(':'), 0, 0).mid(5).toInt();
            });
            refuse(table->name, all);
        }
        // A column neither named in the heading nor a flag stays out of the statement, so the
        // database gives it its default. A column that is named but blank in a row is bound as
        // Null instead.
        QStringList names, marks;
        for (const Column &c : table->columns)
            if (given.contains(&c) || c.kind == Kind::Flag) {
                names << c.name;
                marks << QStringLiteral("?");
            }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table->sqlName, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        for (const FileRow &row : rows) {
            Args args;
            // Reads the values in the order of `names`, the same order in which the placeholders
            // were built.
            for (const QString &n : names)
                args << row.values.value(n);
            db.exec(insert, args);
        }
        return int(rows.size());
    });
}

namespace {

// What tells a file that is still being written from one that is whole.
struct FileState {
    qint64 size = -1;
    QDateTime modified;
    // Both size and time have to agree, so a rewrite that leaves the size unchanged still shows
    // through a new modification time.
    bool operator==(const FileState &) const = default;
};

// Makes a new QFileInfo each time, because one that is kept may answer from its cache and miss a
// change.
FileState stateOf(const QString &file)
{
    const QFileInfo info(file);
    return {info.size(), info.lastModified()};
}

[[noreturn]] void refuseChangedFile(const QString &file)
{
    throw AppError(AppError::DatabaseErrorNumber, Source,
                   QStringLiteral("The file %1 changed while it was being imported: is it still being written? "
                                  "Import it once it is whole. Nothing was imported.").arg(file));
}

}  // namespace

int runImport(const ConnectionSpec &spec, const QString &table, const QString &file, QTextStream &out)
{
    return answerCommand(out, [&] {
        QFile f(file);
        // Taken before the file is opened, so that a change between this look and the end of the
        // reading is noticed.
        const FileState opened = stateOf(file);
        if (!f.open(QIODevice::ReadOnly))
            throw AppError(AppError::DatabaseErrorNumber, Source,
                           QStringLiteral("The file %1 cannot be read: %2. Nothing was imported.").arg(file, f.errorString()));
        const QByteArray csv = f.readAll();
        // The bytes read are held against the first look too: if it saw 4096 bytes and 5000 were
        // read, the file was growing.
        if (csv.size() != opened.size || stateOf(file) != opened)
            refuseChangedFile(file);
        // The database is opened only once the file has been read in full, so an unreadable or
        // changing file ends the command before the schema is touched.
        Db db = Db::open(spec);
        upgradeSchema(db);
        // A file still being written changes while its rows are checked and
        // written: looked at again just before they are kept.
        const int count = runInTransaction(db, [&] {
            const int n = importRows(db, table, csv);
            // Must stay inside the transaction: throwing here leaves it before the commit,
            // although importRows has already inserted its rows.
            if (stateOf(file) != opened)
                refuseChangedFile(file);
            return n;
        });
        // tableNamed cannot return null at this point, since importRows throws for an unknown
        // name. The answer shows the listed spelling, not the one typed.
        out << QStringLiteral("%1 rows imported into %2\n").arg(count).arg(tableNamed(table)->name);
    });
}

}  // namespace inv
