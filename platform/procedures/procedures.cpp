#include "platform/procedures/procedures.h"

#include <QHash>

namespace inv {

namespace {

QHash<QString, Procedure> &registry()
{
    static QHash<QString, Procedure> procedures;
    return procedures;
}

AppError missingArgument(const QString &proc, int i)
{
    return AppError(AppError::DatabaseErrorNumber, proc,
                    QStringLiteral("Procedure or function '%1' expects parameter %2, which was not supplied.")
                        .arg(proc).arg(i + 1));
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
    return ok ? n : static_cast<qint64>(v.toString().trimmed().toDouble());
}

double ProcArgs::number(int i) const
{
    const QVariant v = raw(i);
    return v.isNull() ? 0.0 : v.toString().trimmed().remove(QLatin1Char(',')).toDouble();
}

bool ProcArgs::flag(int i) const { return number(i) != 0.0; }

QDate ProcArgs::date(int i) const { return parseProcedureDate(raw(i)); }

QDateTime ProcArgs::dateTime(int i) const
{
    const QVariant v = raw(i);
    const QDateTime dt = toDateTime(v);
    if (dt.isValid())
        return dt;
    const QDate d = parseProcedureDate(v);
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
    const QString datePart = s.section(QLatin1Char(' '), 0, 0);
    for (const char *f : {"MM/dd/yyyy", "M/d/yyyy", "yyyy/MM/dd", "yyyy/M/d", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(datePart, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    return toDateTime(value).date();
}

void registerProcedure(const QString &name, Procedure procedure)
{
    registry().insert(name.toLower(), std::move(procedure));
}

bool procedureExists(const QString &name) { return registry().contains(name.toLower()); }

Rows callProcedure(Db &db, const QString &name, const Args &args)
{
    const auto it = registry().constFind(name.toLower());
    if (it == registry().constEnd())
        throw AppError(AppError::DatabaseErrorNumber, name,
                       QStringLiteral("Could not find stored procedure '%1'.").arg(name));
    return (*it)(db, ProcArgs(name, args));
}

ProcedureRegistrar::ProcedureRegistrar(const char *name, Procedure procedure)
{
    registerProcedure(QString::fromLatin1(name), std::move(procedure));
}

}  // namespace inv
