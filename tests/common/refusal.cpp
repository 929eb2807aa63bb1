/*
 * Creates and drops triggers that raise an error before a chosen statement runs. refuse is
 * refuseWhen without a condition, and allow finds the trigger again by rebuilding its name from
 * the same table and event.
 */
#include "common/refusal.h"

namespace refusal {

namespace {

// Spaces become underscores: tbInvent with UPDATE OF SellingPriceIn gives
// trRefused_tbInvent_UPDATE_OF_SellingPriceIn. One table and event can thus hold one refusal at a
// time.
QString triggerName(const QString &table, const QString &event)
{
    return QStringLiteral("trRefused_%1_%2").arg(table, QString(event).replace(QLatin1Char(' '), QLatin1Char('_')));
}

}  // namespace

void allow(inv::Db &db, const QString &table, const QString &event)
{
    const QString name = triggerName(table, event);
    if (db.engine() == inv::Engine::SQLite) {
        db.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
        return;
    }
    // The trigger depends on its function, so it is dropped first.
    db.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    db.exec(QStringLiteral("DROP FUNCTION fn%1()").arg(name));
}

void refuse(inv::Db &db, const QString &table, const QString &event, const QString &text)
{
    refuseWhen(db, table, event, {}, text);
}

void refuseWhen(inv::Db &db, const QString &table, const QString &event, const QString &condition, const QString &text)
{
    const QString name = triggerName(table, event);
    const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN (%1)").arg(condition);
    QString quoted = text;
    // Doubles the quotes, as the text goes inside an SQL string literal.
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
