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

#include <QString>
#include <QStringList>
#include <functional>

namespace inv::report {

using RuleToken = std::function<QString(const QStringList &args)>;

// Makes {name(...)} with `arity` arguments give `expand`'s SQL. Returns true
// (for a static initialiser).
bool registerRuleToken(const QString &name, int arity, RuleToken expand);

// The query with every rule token of a registered name replaced; a token
// with the wrong number of arguments or without its closing "}" throws
// AppError naming the template. Other braces ({?Param}, {adddays(...)},
// {today}) are left as they are.
QString expandRuleTokens(const QString &sql, const QString &templateName);

}  // namespace inv::report
