/*
 * Keeps the table of procedures and runs them by name. Registrars fill the table as their static
 * objects are built; callProcedure then looks a name up, wraps the arguments in a ProcArgs and
 * runs the function, inside a Transaction unless it is registered as ReadOnly. Arguments are
 * converted only when the procedure reads them, so a missing or malformed one raises from inside
 * the procedure. Names are lower-cased wherever the table is searched or filled.
 */
#include "platform/procedures/procedures.h"

#include <QHash>
#include <QtGlobal>
#include <utility>

namespace inv {

namespace {

struct Registered {
    Procedure procedure;
    ProcedureKind kind;
};

// A function-local static is built at first use, so registrars in other source files can reach the
// table during static initialisation, whatever order those files are initialised in.
QHash<QString, Registered> &procedureRegistry()
{
    static QHash<QString, Registered> procedures;
    return procedures;
}

AppError missingArgument(const QString &proc, int i)
{
    return AppError(AppError::DatabaseErrorNumber, proc,
                    QStringLiteral("Procedure or function '%1' expects parameter %2, which was not supplied.")
                        .arg(proc).arg(i + 1));
}

AppError conversionError(const QString &proc, const QVariant &v, const char *type)
{
    return AppError(AppError::DatabaseErrorNumber, proc,
                    QStringLiteral("Conversion failed when converting the value '%1' to data type %2.")
                        .arg(v.toString(), QLatin1String(type)));
}

// A number from a value or its text ("1,250.50" as the screens show it);
// an empty text counts as 0, anything else that is not a number is refused.
double toNumber(const QString &proc, const QVariant &v, const char *type)
{
    if (v.isNull())
        return 0.0;
    bool ok = false;
    if (v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray) {
        const double d = v.toDouble(&ok);
        if (ok)
            return d;
        throw conversionError(proc, v, type);
    }
    // Commas are dropped wherever they stand, without checking the grouping: "1,250.50" reads as
    // 1250.5, and "1,2" as 12.
    const QString s = v.toString().trimmed().remove(QLatin1Char(','));
    if (s.isEmpty())
        return 0.0;
    const double d = s.toDouble(&ok);
    if (!ok)
        throw conversionError(proc, v, type);
    return d;
}

// "m/d/yyyy" with one or two digits for the month and the day; an invalid
// date for any other text.
QDate monthDayYear(QStringView text)
{
    const qsizetype first = text.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : text.indexOf(QLatin1Char('/'), first + 1);
    // The slash positions fix the digit counts. In "2/9/2026" they are 1 and 3: one digit of
    // month, 3 - 1 = 2 for a slash and one digit of day, 8 - 3 = 5 for a slash and four digits of
    // year. A missing second slash is -1 and fails here too.
    if (first < 1 || first > 2 || second - first < 2 || second - first > 3 || text.size() - second != 5)
        return {};
    const auto number = [&](qsizetype from, qsizetype to) {
        int n = 0;
        for (qsizetype i = from; i < to; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return -1;
            n = 10 * n + (text[i].unicode() - '0');
        }
        return n;
    };
    const int month = number(0, first), day = number(first + 1, second), year = number(second + 1, text.size());
    return month < 0 || day < 0 || year < 0 ? QDate() : QDate(year, month, day);
}

}  // namespace

QVariant ProcArgs::raw(int i) const
{
    if (i < 0 || i >= vals.size())
        throw missingArgument(proc, i);
    return vals.at(i);
}

QString ProcArgs::text(int i) const
{
    const QVariant v = raw(i);
    return v.isNull() ? QString() : v.toString();
}

qint64 ProcArgs::integer(int i) const
{
    const QVariant v = raw(i);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Text such as "1,250" or "12.7" is no whole number to toLongLong, so it goes through
    // toNumber, and the cast drops the fraction: 1250 and 12. Whole numbers skip the double and
    // keep all their digits.
    return ok ? n : static_cast<qint64>(toNumber(proc, v, "int"));
}

double ProcArgs::number(int i) const { return toNumber(proc, raw(i), "numeric"); }

bool ProcArgs::flag(int i) const { return number(i) != 0.0; }

bool ProcArgs::yesMark(int i) const
{
    const QVariant v = raw(i);
    const QString mark = v.isNull() ? QString() : v.toString().trimmed();
    // The comparison is case-sensitive after trimming: " Y " is true, while "y" raises.
    if (mark == QLatin1String("Y"))
        return true;
    if (mark.isEmpty() || mark == QLatin1String("N"))
        return false;
    throw conversionError(proc, v, "bit");
}

QDate ProcArgs::date(int i) const
{
    const QVariant v = raw(i);
    const QDate d = parseProcedureDate(v);
    // Null and blank text come back as an invalid date without an error, so callers must test
    // isValid() or use requiredDate().
    if (!d.isValid() && !v.toString().trimmed().isEmpty())
        throw conversionError(proc, v, "datetime");
    return d;
}

QDate ProcArgs::requiredDate(int i) const
{
    const QDate d = date(i);
    if (!d.isValid())
        throw AppError(AppError::DatabaseErrorNumber, proc,
                       QStringLiteral("Procedure or function '%1' expects a date as parameter %2.").arg(proc).arg(i + 1));
    return d;
}

QDateTime ProcArgs::dateTime(int i) const
{
    const QVariant v = raw(i);
    const QDateTime dt = toDateTime(v);
    if (dt.isValid())
        return dt;
    // Reached when toDateTime gives nothing valid: date() raises for text it cannot read either,
    // blank stays invalid, and a plain date becomes the start of its day.
    const QDate d = date(i);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

QDate parseProcedureDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString s = value.toString().trimmed();
    // Only the part before the first space is matched, so a time after the date does not stop
    // "2/9/2026 10:30" from being read.
    const QString datePart = s.section(QLatin1Char(' '), 0, 0);
    // The screens' "mm/dd/yyyy" by hand: format strings are slow to parse,
    // and a save sends one date per line.
    if (const QDate d = monthDayYear(datePart); d.isValid())
        return d;
    for (const char *f : {"MM/dd/yyyy", "M/d/yyyy", "yyyy/MM/dd", "yyyy/M/d", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(datePart, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // Text that fits no form above, such as an ISO date joined to its time by "T", is left to
    // toDateTime.
    return toDateTime(value).date();
}

void registerProcedure(const QString &name, Procedure procedure, ProcedureKind kind)
{
    if (procedureRegistry().contains(name.toLower()))
        throw AppError(AppError::DatabaseErrorNumber, name,
                       QStringLiteral("The stored procedure '%1' is registered twice.").arg(name));
    procedureRegistry().insert(name.toLower(), {std::move(procedure), kind});
}

bool procedureExists(const QString &name) { return procedureRegistry().contains(name.toLower()); }

Rows callProcedure(Db &db, const QString &name, const Args &args)
{
    const auto it = procedureRegistry().constFind(name.toLower());
    if (it == procedureRegistry().constEnd())
        throw AppError(AppError::DatabaseErrorNumber, name,
                       QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    if (it->kind == ProcedureKind::ReadOnly)
        return it->procedure(db, ProcArgs(name, args));
    // Joins the caller's transaction; alone, it is a transaction of its own.
    Transaction t(db);
    Rows rows = it->procedure(db, ProcArgs(name, args));
    // Reached only when the procedure returns; an exception skips the commit.
    t.commit();
    return rows;
}

ProcedureOverride::ProcedureOverride(const QString &name, Procedure replacement) : key(name.toLower())
{
    const auto it = procedureRegistry().find(key);
    if (it == procedureRegistry().end())
        throw AppError(AppError::DatabaseErrorNumber, name,
                       QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    // Only the function is swapped. The kind stays, so the replacement of a writing procedure
    // still runs in a transaction.
    original = std::exchange(it->procedure, std::move(replacement));
}

// Puts back what this object replaced. Overrides of the same name must therefore end in reverse
// order, or an earlier replacement would be left in the table.
ProcedureOverride::~ProcedureOverride() { procedureRegistry()[key].procedure = std::move(original); }

ProcedureRegistrar::ProcedureRegistrar(const char *name, Procedure procedure, ProcedureKind kind)
{
    // Registrars are static objects, and an exception leaving their constructor would end the
    // program without this message.
    try {
        registerProcedure(QString::fromLatin1(name), std::move(procedure), kind);
    } catch (const AppError &e) {
        // Two procedures under one name: stop at start-up, not at the call.
        qFatal("%s", qPrintable(e.description()));
    }
}

}  // namespace inv
