#pragma once
// Rule tokens: a template's query names one of the program's rules as
// {name(arg, ...)} and gets that rule's SQL, so a template never holds a copy
// of a rule that lives elsewhere. The arguments are SQL text (aliases, column
// names, {?Param} fields, {adddays(...)}), handed to the rule as written; a
// rule may repeat an argument, as the parameter fields are bound afterwards.
//
//   SELECT SUM({signedQuantity(S)}) FROM tbInvStockCard S ...
//   LEFT JOIN {cardBalances({?LocationID}, {adddays({?ReportDate}, 1)})} B ON B.ItemID = i.ItemID
//
// Each rule registers itself once, beside the rule, from a static object:
//
//   static const bool registered = inv::report::registerRuleToken(
//       QStringLiteral("openForReceiving"), 2,
//       [](const QStringList &a) { return openForReceivingSql(a[0], a[1]); });
//
// A rule whose least plan differs between the engines takes the engine too:
//
//   registerRuleToken(QStringLiteral("cardMovements"), 3,
//       [](const QStringList &a, Engine engine) { return cardMovementsSql(engine, a[0], a[1], a[2]); });

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace inv::report {

using RuleToken = std::function<QString(const QStringList &args)>;
using EngineRuleToken = std::function<QString(const QStringList &args, Engine engine)>;

// Makes {name(...)} with `arity` arguments give `expand`'s SQL. Returns true
// (for a static initialiser).
bool registerRuleToken(const QString &name, int arity, RuleToken expand);
bool registerRuleToken(const QString &name, int arity, EngineRuleToken expand);

// The query with every rule token of a registered name replaced by its SQL
// for `engine`; a token with the wrong number of arguments or without its
// closing "}" throws AppError naming the template. Other braces ({?Param}, {adddays(...)},
// {today}) are left as they are.
QString expandRuleTokens(const QString &sql, const QString &templateName, Engine engine);

}  // namespace inv::report
