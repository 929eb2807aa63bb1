/*
 * Turns the text of an expression into a tree of read-only nodes and computes its value from that
 * tree. parseExpr() does the text work once: a recursive-descent parser picks each operator's Op
 * and raises AppError on bad syntax. evalExpr() then walks the tree as often as wanted, asking the
 * ExprScope it is given for fields, parameters and aggregates, so one tree serves many rows.
 * exprNames() and exprHasAggregate() walk the same tree without computing anything, to tell what
 * an expression refers to.
 */
#include "platform/report/reportexpr.h"

#include "platform/apperror.h"
#include "platform/report/reporterrors.h"

#include <QHash>
#include <QVector>

namespace inv::report {

// What a call or an operator does, told apart once when it is parsed and
// not by its name on every row.
enum class Op { None, Or, And, Not, Equal, NotEqual, Less, Greater, AtMost, AtLeast, Plus, Minus, Times, Divided, Blank, Zero };

// One node of the tree. The parser fills most kinds by position (kind, value, name, op, agg,
// args), so a member added or moved here means changing those initialisers too.
struct ExprNode {
    enum Kind { Number, Text, Name, Param, Aggregate, Call, Unary, Binary } kind = Number;
    QVariant value;     // literal value
    QString name;       // field, parameter, function or operator
    Op op = Op::None;   // a call's, a unary or binary operator's
    // Read for an Aggregate node alone; other kinds carry Sum as a filler.
    Agg agg = Agg::Sum;
    // One operand for Call and Unary, two for Binary, none for the rest. evalExpr() indexes them
    // without checking, so the parser has to keep to these counts.
    QVector<Expr> args;
};

namespace {

// Keys are lower case; callers pass literals or an already lowered function name. An unknown name
// gives None.
Op opNamed(const QString &name)
{
    static const QHash<QString, Op> ops{{QStringLiteral("or"), Op::Or},       {QStringLiteral("and"), Op::And},
                                        {QStringLiteral("not"), Op::Not},     {QStringLiteral("="), Op::Equal},
                                        {QStringLiteral("<>"), Op::NotEqual}, {QStringLiteral("<"), Op::Less},
                                        {QStringLiteral(">"), Op::Greater},   {QStringLiteral("<="), Op::AtMost},
                                        {QStringLiteral(">="), Op::AtLeast},  {QStringLiteral("+"), Op::Plus},
                                        {QStringLiteral("-"), Op::Minus},     {QStringLiteral("*"), Op::Times},
                                        {QStringLiteral("/"), Op::Divided},   {QStringLiteral("blank"), Op::Blank},
                                        {QStringLiteral("zero"), Op::Zero}};
    return ops.value(name, Op::None);
}

// One method per precedence level, each calling the next tighter one: or, and, not, comparison,
// sum, product, factor. So "1 + 2 * 3 > 6 and not x" groups as ((1 + (2 * 3)) > 6) and (not x).
// All of them share the cursor `pos`, which moves only forward.
class ExprParser {
public:
    ExprParser(const QString &text, const QString &where) : s(text), where(where) {}

    // The whole text must be used up: in "a b" the expression ends after a, and the leftover b is
    // an error instead of being dropped.
    Expr parse()
    {
        Expr e = orExpr();
        skip();
        if (pos < s.size())
            fail(QStringLiteral("unexpected %1").arg(s.mid(pos)));
        return e;
    }

private:
    const QString s;
    const QString where;
    int pos = 0;

    [[noreturn]] void fail(const QString &what) const
    {
        throw AppError(TemplateErrorNumber, QStringLiteral("Report engine"),
                       QStringLiteral("%1: %2 in \"%3\"").arg(where, what, s));
    }

    void skip()
    {
        while (pos < s.size() && s[pos].isSpace())
            ++pos;
    }

    // A keyword or operator at the cursor; words must end at a word boundary.
    bool accept(const QString &token)
    {
        skip();
        if (!s.mid(pos).startsWith(token, Qt::CaseInsensitive))
            return false;
        const int end = pos + int(token.size());
        // Keeps a field such as "orders" from being read as the operator "or" followed by "ders".
        // Symbols need no such check.
        if (token[0].isLetter() && end < s.size() && (s[end].isLetterOrNumber() || s[end] == QLatin1Char('_')))
            return false;
        pos = end;
        return true;
    }

    // Nodes are const once made, so an operand can be shared by copying its pointer.
    static Expr node(ExprNode n) { return std::make_shared<const ExprNode>(std::move(n)); }
    static Expr binary(const QString &op, Expr a, Expr b)
    {
        ExprNode n;
        n.kind = ExprNode::Binary;
        n.name = op;
        n.op = opNamed(op);
        n.args = {std::move(a), std::move(b)};
        return node(std::move(n));
    }
    static Expr unary(const QString &op, Expr a)
    {
        ExprNode n;
        n.kind = ExprNode::Unary;
        n.name = op;
        n.op = opNamed(op);
        n.args = {std::move(a)};
        return node(std::move(n));
    }

    Expr orExpr()
    {
        // The loop folds to the left, as in andExpr(), sum() and product(): each new node takes
        // all read so far as its left operand. In sum(), 10 - 4 - 3 becomes (10 - 4) - 3 = 3.
        Expr e = andExpr();
        while (accept(QStringLiteral("or")))
            e = binary(QStringLiteral("or"), e, andExpr());
        return e;
    }
    Expr andExpr()
    {
        Expr e = notExpr();
        while (accept(QStringLiteral("and")))
            e = binary(QStringLiteral("and"), e, notExpr());
        return e;
    }
    Expr notExpr()
    {
        // Looser than a comparison: "not a = b" means not (a = b). The recursion allows "not not
        // a".
        if (accept(QStringLiteral("not")))
            return unary(QStringLiteral("not"), notExpr());
        return comparison();
    }
    Expr comparison()
    {
        Expr e = sum();
        // The two-character operators come first; tried after "<", the text "<=" would match as
        // "<" and leave a stray "=". At most one comparison is read, so "a < b < c" is an error
        // unless parentheses split it.
        for (const char *op : {"<>", "<=", ">=", "=", "<", ">"})
            if (accept(QLatin1String(op)))
                return binary(QLatin1String(op), e, sum());
        return e;
    }
    Expr sum()
    {
        Expr e = product();
        for (;;) {
            if (accept(QStringLiteral("+")))
                e = binary(QStringLiteral("+"), e, product());
            else if (accept(QStringLiteral("-")))
                e = binary(QStringLiteral("-"), e, product());
            else
                return e;
        }
    }
    Expr product()
    {
        Expr e = factor();
        for (;;) {
            if (accept(QStringLiteral("*")))
                e = binary(QStringLiteral("*"), e, factor());
            else if (accept(QStringLiteral("/")))
                e = binary(QStringLiteral("/"), e, factor());
            else
                return e;
        }
    }
    Expr factor()
    {
        // The sign binds tighter than * and /: -2 * 3 is (-2) * 3.
        if (accept(QStringLiteral("-")))
            return unary(QStringLiteral("-"), factor());
        skip();
        if (pos >= s.size())
            fail(QStringLiteral("an operand is missing"));
        const QChar c = s[pos];
        if (c == QLatin1Char('(')) {
            ++pos;
            Expr e = orExpr();
            if (!accept(QStringLiteral(")")))
                fail(QStringLiteral("a ) is missing"));
            return e;
        }
        if (c.isDigit() || c == QLatin1Char('.')) {
            const int start = pos;
            while (pos < s.size() && (s[pos].isDigit() || s[pos] == QLatin1Char('.')))
                ++pos;
            return node(ExprNode{ExprNode::Number, s.mid(start, pos - start).toDouble(), {}, Op::None, Agg::Sum, {}});
        }
        if (c == QLatin1Char('\'')) {
            // A text runs to the next single quote and has no escape, so it cannot hold one
            // itself.
            const int end = int(s.indexOf(QLatin1Char('\''), pos + 1));
            if (end < 0)
                fail(QStringLiteral("a text is not closed"));
            const QString text = s.mid(pos + 1, end - pos - 1);
            pos = end + 1;
            return node(ExprNode{ExprNode::Text, text, {}, Op::None, Agg::Sum, {}});
        }
        if (c == QLatin1Char('{')) {
            const int end = int(s.indexOf(QLatin1Char('}'), pos));
            if (end < 0 || s.mid(pos, 2) != QLatin1String("{?"))
                fail(QStringLiteral("a parameter is written {?Name}"));
            // The name keeps its braces and question mark, "{?Name}", and the scope is asked for
            // it in that form.
            const QString name = s.mid(pos, end + 1 - pos);
            pos = end + 1;
            return node(ExprNode{ExprNode::Param, {}, name, Op::None, Agg::Sum, {}});
        }
        if (!c.isLetter() && c != QLatin1Char('_') && c != QLatin1Char('@'))
            fail(QStringLiteral("unexpected %1").arg(c));
        const int start = pos;
        while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == QLatin1Char('_') || s[pos] == QLatin1Char('@')))
            ++pos;
        const QString word = s.mid(start, pos - start);
        // A word is a function only when "(" follows, spaces allowed between; otherwise it is a
        // field, even if it is called "sum".
        if (!accept(QStringLiteral("(")))
            return node(ExprNode{ExprNode::Name, {}, word, Op::None, Agg::Sum, {}});
        const QString fn = word.toLower();
        // The position in this list is cast to Agg below, so its order must match that enum's.
        static const QStringList aggs = {QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("count"),
                                         QStringLiteral("min"), QStringLiteral("max")};
        if (aggs.contains(fn)) {
            skip();
            const int nameStart = pos;
            while (pos < s.size() && (s[pos].isLetterOrNumber() || s[pos] == QLatin1Char('_')))
                ++pos;
            const QString field = s.mid(nameStart, pos - nameStart);
            // count() may stand without a field; the other aggregates need one. An expression
            // inside, as in sum(a * b), is refused, since only a plain name is read before the
            // ")".
            if (!accept(QStringLiteral(")")) || (field.isEmpty() && fn != QLatin1String("count")))
                fail(QStringLiteral("%1() takes one field name").arg(fn));
            return node(ExprNode{ExprNode::Aggregate, {}, field, Op::None, Agg(aggs.indexOf(fn)), {}});
        }
        if (fn != QLatin1String("blank") && fn != QLatin1String("zero"))
            fail(QStringLiteral("unknown function %1").arg(word));
        ExprNode call{ExprNode::Call, {}, fn, opNamed(fn), Agg::Sum, {orExpr()}};
        if (!accept(QStringLiteral(")")))
            fail(QStringLiteral("a ) is missing"));
        return node(std::move(call));
    }
};

// Text that reads as a number counts as numeric, so "12.50" does; an empty text or an invalid
// value does not.
bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return true;
    default: {
        bool ok = false;
        v.toString().toDouble(&ok);
        return ok;
    }
    }
}

// Negative, zero or positive, as a is below, equal to or above b. Two numeric values compare as
// numbers, so the text "9" is below "10"; otherwise both compare as trimmed text without regard to
// case. An invalid value is then an empty text: it equals '' but not 0.
int compare(const QVariant &a, const QVariant &b)
{
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return QString::compare(a.toString().trimmed(), b.toString().trimmed(), Qt::CaseInsensitive);
}

}  // namespace

bool isTrue(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return false;
    // Any text that is not blank is true, even "0"; only values of other types are tested against
    // zero. A value that is no number, such as a date, is true when present.
    if (v.typeId() == QMetaType::QString)
        return !v.toString().trimmed().isEmpty();
    return isNumeric(v) ? v.toDouble() != 0 : true;
}

Expr parseExpr(const QString &text, const QString &where) { return ExprParser(text, where).parse(); }

// Comparisons and logic give a bool, arithmetic a double or Null. `e` must not be null.
QVariant evalExpr(const Expr &e, const ExprScope &scope)
{
    switch (e->kind) {
    case ExprNode::Number:
    case ExprNode::Text:
        return e->value;
    case ExprNode::Name:
        return scope.field(e->name);
    case ExprNode::Param:
        return scope.param(e->name);
    case ExprNode::Aggregate:
        return scope.aggregate(e->agg, e->name);
    case ExprNode::Call: {
        const QVariant v = evalExpr(e->args[0], scope);
        if (e->op == Op::Blank)
            return v.isNull() || v.toString().trimmed().isEmpty();
        // Null counts as zero, and so does the text "0.00"; an empty text does not, as it is not
        // numeric.
        return v.isNull() || (isNumeric(v) && v.toDouble() == 0);
    }
    case ExprNode::Unary: {
        const QVariant v = evalExpr(e->args[0], scope);
        if (e->op == Op::Not)
            return !isTrue(v);
        // Unlike the two-operand arithmetic below, a sign keeps Null: -x is Null where 0 - x gives
        // 0.
        return v.isNull() ? QVariant() : QVariant(-v.toDouble());
    }
    case ExprNode::Binary:
        break;
    }
    const QVariant a = evalExpr(e->args[0], scope);
    // The right side of "and" and "or" is evaluated only when the left has not settled the result,
    // so the scope may not be asked for its fields.
    if (e->op == Op::And)
        return isTrue(a) && isTrue(evalExpr(e->args[1], scope));
    if (e->op == Op::Or)
        return isTrue(a) || isTrue(evalExpr(e->args[1], scope));
    const QVariant b = evalExpr(e->args[1], scope);
    // Arithmetic treats Null as 0; a division by zero gives Null (printed blank).
    switch (e->op) {
    case Op::Equal: return compare(a, b) == 0;
    case Op::NotEqual: return compare(a, b) != 0;
    case Op::Less: return compare(a, b) < 0;
    case Op::Greater: return compare(a, b) > 0;
    case Op::AtMost: return compare(a, b) <= 0;
    case Op::AtLeast: return compare(a, b) >= 0;
    case Op::Plus: return a.toDouble() + b.toDouble();
    case Op::Minus: return a.toDouble() - b.toDouble();
    case Op::Times: return a.toDouble() * b.toDouble();
    // Only Divided gets here: the parser builds Binary nodes with no other operator left over.
    default: {
        const double y = b.toDouble();
        return y == 0 ? QVariant() : QVariant(a.toDouble() / y);
    }
    }
}

// Appends names from left to right, repeats included; a null list skips that kind. A field used
// only inside an aggregate goes to `aggregated`, not `fields`, and a bare count() adds nothing.
void exprNames(const Expr &e, QStringList *fields, QStringList *aggregated, QStringList *params)
{
    if (e->kind == ExprNode::Name && fields)
        fields->append(e->name);
    else if (e->kind == ExprNode::Aggregate && aggregated && !e->name.isEmpty())
        aggregated->append(e->name);
    else if (e->kind == ExprNode::Param && params)
        params->append(e->name);
    for (const Expr &a : e->args)
        exprNames(a, fields, aggregated, params);
}

// Stops at the first aggregate found, at any depth, and counts count() without a field too.
bool exprHasAggregate(const Expr &e)
{
    if (e->kind == ExprNode::Aggregate)
        return true;
    for (const Expr &a : e->args)
        if (exprHasAggregate(a))
            return true;
    return false;
}

}  // namespace inv::report
