/*
 * Computes a receiving line's cost figures twice over: in C++ from a LineCostInput, and as SQL
 * expressions on a stored line. Both start from the packs paid for, take gross from those, then
 * the percent discount, then VAT on what remains. The two forms must change together, or ledgers
 * and entry disagree. The SQL forms are also registered as report rule tokens during static
 * initialisation.
 */
#include "receiving/linecost.h"

#include "platform/db/quotient.h"
#include "platform/quantity.h"
#include "platform/report/reportrules.h"

#include <cmath>

namespace receiving {

namespace {

// 22 packs under a 10 + 1 deal hold two full deals, so 20 are paid; -22 gives -20, because the
// floor is taken on the absolute quantity.
double packsPaidUnderDeal(const LineCostInput &in)
{
    if (in.deal2 == 0)
        return in.quantity;
    const double deal = in.deal1 + in.deal2;
    if (deal <= 0)
        return 0;
    const double free = std::floor(std::abs(in.quantity) / deal) * in.deal2;
    return in.quantity - (in.quantity < 0 ? -free : free);
}

QString linePaidPacksSql(const QString &d)
{
    // Deal2 needs no COALESCE here: the CASE's first branch has already taken a Null Deal2.
    const QString deal = QStringLiteral("(COALESCE(%1.Deal1, 0) + %1.Deal2)").arg(d);
    return QStringLiteral("CASE WHEN COALESCE(%1.Deal2, 0) = 0 THEN COALESCE(%1.Quantity, 0) WHEN %2 <= 0 THEN 0 "
                          "ELSE %1.Quantity - SIGN(%1.Quantity) * FLOOR(%3) * %1.Deal2 END")
        .arg(d, deal, inv::quotientSql(QStringLiteral("ABS(%1.Quantity)").arg(d), deal));
}

// The percent discount of the gross.
QString linePercentOffSql(const QString &d)
{
    return QStringLiteral("(%1 * COALESCE(%2.Discount, 0) / 100.0)").arg(lineGrossSql(d), d);
}

}  // namespace

LineFigures lineCost(const LineCostInput &in)
{
    LineFigures f;
    const double vat = in.vatInclusive ? 0 : in.vat;
    f.unitCost = in.listCost * (1 - in.discount / 100);
    f.unitCost += vat / 100 * f.unitCost;
    f.paidPacks = packsPaidUnderDeal(in);
    const double paid = f.unitCost * f.paidPacks;
    // Nonzero paid packs imply a nonzero quantity, so the division is guarded; otherwise paid is
    // itself 0.
    f.net = f.paidPacks != 0 ? paid / in.quantity / inv::pieces(1, in.packing) : paid;
    f.total = paid - in.addDiscount;
    f.gross = in.listCost * f.paidPacks;
    const double percentOff = f.gross * in.discount / 100;
    f.discountAmount = percentOff + in.addDiscount;
    // The fixed discount doesn't lower the VAT base, so gross - discountAmount + vatAmount equals
    // total.
    f.vatAmount = (f.gross - percentOff) * vat / 100;
    return f;
}

QString lineGrossSql(const QString &line)
{
    return QStringLiteral("(COALESCE(%1.ListCost, 0) * (%2))").arg(line, linePaidPacksSql(line));
}

QString lineDiscountSql(const QString &line)
{
    return QStringLiteral("(%1 + COALESCE(%2.AddDiscount, 0))").arg(linePercentOffSql(line), line);
}

QString lineVatSql(const QString &line)
{
    return QStringLiteral("(CASE WHEN %1.VatInclusive = 'Y' THEN 0 ELSE (%2 - %3) * COALESCE(%1.VAT, 0) / 100.0 END)")
        .arg(line, lineGrossSql(line), linePercentOffSql(line));
}

namespace {

const bool lineGrossToken = inv::report::registerRuleToken(QStringLiteral("lineGross"), 1,
                                                           [](const QStringList &a) { return lineGrossSql(a[0]); });
const bool lineDiscountToken = inv::report::registerRuleToken(
    QStringLiteral("lineDiscount"), 1, [](const QStringList &a) { return lineDiscountSql(a[0]); });
const bool lineVatToken = inv::report::registerRuleToken(QStringLiteral("lineVat"), 1,
                                                         [](const QStringList &a) { return lineVatSql(a[0]); });

}  // namespace

}  // namespace receiving
