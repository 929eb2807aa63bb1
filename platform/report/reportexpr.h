#pragma once
// Small expressions of report templates: computed fields ([formulas]) and the
// conditions that hide a line, a band or a detail row ("when ...").
//
//   Amount = Qty * UnitCost
//   Share  = sum(Amount) / sum(Budget) * 100
//   text when Page > 1: Brought forward {sum(Amount)}
//   hide when blank(Remarks) or zero(OnHand)
//
// Operators: + - * / ( ), = <> < > <= >=, and, or, not. Operands: numbers,
// 'text', field and formula names, {?Param}, sum/avg/count/min/max(Field),
// blank(x), zero(x), and the names Page and LastPage.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace inv::report {

enum class Agg { Sum, Avg, Count, Min, Max };

// What an expression reads while it is evaluated.
class ExprScope {
public:
    virtual ~ExprScope() = default;
    virtual QVariant field(const QString &name) const = 0;
    virtual QVariant param(const QString &name) const = 0;   // "{?Name}"
    virtual QVariant aggregate(Agg agg, const QString &field) const = 0;
};

struct ExprNode;
using Expr = std::shared_ptr<const ExprNode>;

// Throws AppError (template fault) with `where` in front of the message.
Expr parseExpr(const QString &text, const QString &where);
QVariant evalExpr(const Expr &e, const ExprScope &scope);
bool isTrue(const QVariant &v);

// The names an expression reads: fields (and formulas), and the fields its
// aggregates read.
void exprNames(const Expr &e, QStringList *fields, QStringList *aggregated, QStringList *params);
bool exprHasAggregate(const Expr &e);

}  // namespace inv::report
