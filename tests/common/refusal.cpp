#include "common/refusal.h"

namespace refusal {

void refuse(inv::Db &db, const QString &table, const QString &event, const QString &text)
{
    refuseWhen(db, table, event, {}, text);
}

void refuseWhen(inv::Db &db, const QString &table, const QString &event, const QString &condition, const QString &text)
{
    const QString name = QStringLiteral("trRefused_%1_%2").arg(table, QString(event).replace(QLatin1Char(' '), QLatin1Char('_')));
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(condition);
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    if (db.engine() == inv::Engine::SQLite) {
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%5 BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(name, event, table, quoted, when));
        return;
    }
    db.exec(QStringLiteral("CREATE FUNCTION fn%1() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '%2'; END $$ LANGUAGE plpgsql")
                .arg(name, quoted));
    db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW%4 EXECUTE FUNCTION fn%1()").arg(name, event, table, when));
}

}  // namespace refusal
