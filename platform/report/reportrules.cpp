#include "platform/report/reportrules.h"

#include "platform/db/cardbalances.h"
#include "platform/db/quotient.h"
#include "platform/db/stockmovement.h"
#include "platform/quantity.h"
#include "platform/report/reporterrors.h"

#include <QHash>

namespace inv::report {

namespace {

struct Rule {
    int arity = 0;
    EngineRuleToken expand;
};

QHash<QString, Rule> &rules()
{
    static QHash<QString, Rule> table;
    return table;
}

AppError tokenError(const QString &templateName, const QString &what)
{
    return AppError(TemplateErrorNumber, QStringLiteral("Report engine"), QStringLiteral("%1: %2").arg(templateName, what));
}

// The arguments between the parentheses opened at `open`, split at the
// commas outside inner parentheses and braces; `*close` is the index of the
// closing parenthesis, -1 when there is none.
QStringList splitArguments(const QString &sql, qsizetype open, qsizetype *close)
{
    QStringList args;
    int depth = 0;
    qsizetype from = open + 1;
    for (qsizetype i = open + 1; i < sql.size(); ++i) {
        const QChar ch = sql[i];
        if (ch == u'(' || ch == u'{')
            ++depth;
        else if ((ch == u')' || ch == u'}') && depth > 0)
            --depth;
        else if (ch == u')') {
            args << sql.mid(from, i - from).trimmed();
            *close = i;
            return args;
        } else if (ch == u',' && depth == 0) {
            args << sql.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    *close = -1;
    return args;
}

}  // namespace

bool registerRuleToken(const QString &name, int arity, RuleToken expand)
{
    return registerRuleToken(name, arity, [expand = std::move(expand)](const QStringList &args, Engine) { return expand(args); });
}

bool registerRuleToken(const QString &name, int arity, EngineRuleToken expand)
{
    rules().insert(name, Rule{arity, std::move(expand)});
    return true;
}

QString expandRuleTokens(const QString &sql, const QString &templateName, Engine engine)
{
    QString out;
    qsizetype pos = 0;
    for (qsizetype start = sql.indexOf(u'{'); start >= 0; start = sql.indexOf(u'{', start + 1)) {
        const qsizetype open = sql.indexOf(u'(', start);
        if (open < 0)
            break;
        const QString name = sql.mid(start + 1, open - start - 1);
        const auto rule = rules().constFind(name);
        if (rule == rules().constEnd())
            continue;
        qsizetype close = -1;
        const QStringList args = splitArguments(sql, open, &close);
        if (close < 0 || close + 1 >= sql.size() || sql[close + 1] != u'}')
            throw tokenError(templateName, QStringLiteral("{%1(...)} is not closed").arg(name));
        if (args.size() != rule->arity)
            throw tokenError(templateName,
                             QStringLiteral("{%1(...)} takes %2 arguments, not %3").arg(name).arg(rule->arity).arg(args.size()));
        QStringList expanded;
        for (const QString &a : args)
            expanded << expandRuleTokens(a, templateName, engine);
        QString ruleSql;
        try {
            ruleSql = rule->expand(expanded, engine);
        } catch (const AppError &e) {  // a rule that cannot read its arguments
            throw tokenError(templateName, e.description());
        }
        out += sql.mid(pos, start - pos) + ruleSql;
        pos = close + 2;
        start = close + 1;
    }
    return out + sql.mid(pos);
}

// The rules of the stock card. Each entry stands alone.
namespace {

// {signedQuantity(S)}: a stock-card line's quantity with its movement's sign.
const bool signedQuantityToken = registerRuleToken(QStringLiteral("signedQuantity"), 1,
                                                   [](const QStringList &a) { return signedQuantitySql(a[0]); });

// {signedQuantityAmong(S, ('WD', 'PC'))}: the same for a statement that
// reads only the lines of the codes listed, as its IN list writes them.
const bool signedQuantityAmongToken = registerRuleToken(
    QStringLiteral("signedQuantityAmong"), 2, [](const QStringList &a) {
        QString list = a[1];
        if (list.startsWith(u'(') && list.endsWith(u')'))
            list = list.mid(1, list.size() - 2);
        QStringList codes;
        for (QString code : list.split(u',')) {
            code = code.trimmed();
            if (code.size() > 2 && code.startsWith(u'\'') && code.endsWith(u'\''))
                codes << code.mid(1, code.size() - 2);
            else
                codes << QString();
        }
        try {
            return signedQuantityAmongSql(a[0], codes);
        } catch (const AppError &) {
            throw tokenError(QStringLiteral("{signedQuantityAmong(...)}"),
                             QStringLiteral("%1 is not a list of movement codes").arg(a[1]));
        }
    });

// {cardBalances(location, moment)}: a derived table (LocationID, ItemID,
// Balance) of the card's balances just before the moment.
const bool cardBalancesToken = registerRuleToken(QStringLiteral("cardBalances"), 2,
                                                 [](const QStringList &a) { return cardBalancesSql(a[0], a[1]); });

// {cardLines(location, start, next)}: a derived table of the location's
// lines before `next`, each with its signed quantity, whether it falls in
// the period and its parts of the balances at the start and the end.
const bool cardLinesToken = registerRuleToken(QStringLiteral("cardLines"), 3,
                                              [](const QStringList &a) { return cardLinesSql(a[0], a[1], a[2]); });

// {cardMovements(location, start, next)}: a derived table of each item's
// balances at the start and the end of the period and what each movement
// code changed in it, in the engine's least plan.
const bool cardMovementsToken = registerRuleToken(
    QStringLiteral("cardMovements"), 3,
    [](const QStringList &a, Engine engine) { return cardMovementsSql(engine, a[0], a[1], a[2]); });

// {hospitalCardPeriod(items, start, next)}: a derived table (ItemID,
// BalanceBefore, BalanceEnd, SupplierIn) of the hospital's card over the
// period for the items the query `items` names, every location's summed.
const bool hospitalCardPeriodToken = registerRuleToken(
    QStringLiteral("hospitalCardPeriod"), 3,
    [](const QStringList &a, Engine engine) { return hospitalCardPeriodSql(engine, a[0], a[1], a[2]); });

// {pieces(packs, packing)}: packs in pieces, a pack of unknown size one piece.
const bool piecesToken = registerRuleToken(QStringLiteral("pieces"), 2,
                                           [](const QStringList &a) { return piecesSql(a[0], a[1]); });

// {tickedLocation(column, ids)}: the column's location is one of the ticked
// ids, each between asterisks as the tick list writes them ("*19*,*120*";
// "*19*120*" reads the same). PostgreSQL gets the ids as an array it reads
// at planning (the statement is planned for each run's values), so it finds
// the lines from (LocationID, SummaryCode, TransDate) location by location;
// matched through the location table instead, it reads every location's
// lines of the period and drops the others in a join. SQLite walks the
// matching locations and reads each one's lines by that index either way.
const bool tickedLocationToken = registerRuleToken(
    QStringLiteral("tickedLocation"), 2, [](const QStringList &a, Engine engine) {
        if (engine == Engine::PostgreSQL)
            return QStringLiteral("%1 = ANY (array_remove(string_to_array(substring(%2 from '[*](.*)[*]'), '*'), ','))")
                .arg(a[0], a[1]);
        return QStringLiteral("%1 IN (SELECT T.LocationID FROM tbInvLocation T WHERE instr(%2, '*' || T.LocationID || '*') > 0)")
            .arg(a[0], a[1]);
    });

// {quotient(a, b)}: a / b exact on both engines, Null for a zero b.
const bool quotientToken = registerRuleToken(QStringLiteral("quotient"), 2,
                                             [](const QStringList &a) { return quotientSql(a[0], a[1]); });

}  // namespace

}  // namespace inv::report
