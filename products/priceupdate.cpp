// The batch update of patient selling prices: the proposal of new prices
// from the selling-price rules, the list of a location's proposals, the log
// and the application of a user's marks. Every statement works on whole sets
// of rows, so a location of tens of thousands of items costs a few
// statements, not a statement per item.

#include "products/priceupdate.h"

#include "platform/db/columnarrays.h"
#include "platform/db/transaction.h"
#include "platform/kit/values.h"
#include "platform/procedures/procedures.h"

using namespace inv;

namespace products {

namespace {

// Two decimals, an exact half to the even neighbour, as the program's own
// rounding of prices does: a fraction of cents within a hair of a half (a
// double's noise on SQLite) counts as one. ROUND takes a half away from
// zero on both engines, so only a half above an even cent (cents modulo 2
// at 0.5) comes back by a cent; `x` is worked out twice, not five times.
QString round2(const QString &x)
{
    return QStringLiteral("(CASE WHEN ABS(ABS(MOD((%1) * 100, 2)) - 0.5) < 0.0000001 "
                          "THEN ROUND(ROUND(%1, 2) - SIGN(%1) * 0.01, 2) ELSE ROUND(%1, 2) END)")
        .arg(x);
}

QString kindLetter(PriceKind kind) { return kind == PriceKind::In ? QStringLiteral("I") : QStringLiteral("O"); }

// Logs the user's 'Y' rows before their prices change (source 'B'): the
// price of the kind goes from the row's current one to the proposal; the
// other side is logged unchanged.
void logMarks(Db &db, const QString &user, PriceKind kind)
{
    const bool in = kind == PriceKind::In;
    const QString newIn = in ? QStringLiteral("p.NewPrice") : QStringLiteral("e.SellingPriceIn");
    const QString newOut = in ? QStringLiteral("e.SellingPriceOut") : QStringLiteral("p.NewPrice");
    db.exec(QStringLiteral("INSERT INTO tbInvChangePrice (ChangeDate, UserID, Source, PriceKind, LocationID, ItemID, "
                           "ListCost, Packing, AverageCost, MarkupIn, MarkupOut, OldPriceIn, NewPriceIn, OldPriceOut, "
                           "NewPriceOut) "
                           "SELECT {now}, u.UserID, 'B', p.PriceKind, u.LocationID, u.ItemID, m.ListCost, m.Packing, "
                           "e.AverageCost, e.Markup_In, e.Markup_Out, e.SellingPriceIn, %1, e.SellingPriceOut, %2 "
                           "FROM tbInvUpdatePrice u "
                           "JOIN tbInvPriceProposal p ON p.LocationID = u.LocationID AND p.ItemID = u.ItemID "
                           "AND p.PriceKind = ? "
                           "JOIN tbInvent e ON e.LocationID = u.LocationID AND e.ItemID = u.ItemID "
                           "LEFT JOIN tbInvMaster m ON m.ItemID = u.ItemID "
                           "WHERE u.UserID = ? AND u.UpdateType = 'Y'")
                .arg(newIn, newOut),
            {kindLetter(kind), user});
}

// Applies the user's 'Y' proposals to the kind's price. A 'D' row drops its
// proposal and, like an applied one, clears the price status, so the next
// computation does not propose it again until the next receipt. The marked
// rows are joined to their proposals once, as a set, and each row is written
// once: a statement testing every row of tbInvent for a mark, or one for
// each kind of mark, reads the whole table for each.
void applyMarks(Db &db, const QString &user, PriceKind kind)
{
    const bool in = kind == PriceKind::In;
    const QString price = in ? QStringLiteral("SellingPriceIn") : QStringLiteral("SellingPriceOut");
    const QString status = in ? QStringLiteral("PriceStatusIn") : QStringLiteral("PriceStatusOut");
    const QString letter = kindLetter(kind);
    db.exec(QStringLiteral("UPDATE tbInvent SET %1 = CASE WHEN u.UpdateType = 'Y' THEN p.NewPrice ELSE tbInvent.%1 END, "
                           "%2 = NULL FROM tbInvUpdatePrice u JOIN tbInvPriceProposal p ON p.LocationID = u.LocationID "
                           "AND p.ItemID = u.ItemID AND p.PriceKind = ? "
                           "WHERE u.UserID = ? AND u.UpdateType IN ('Y', 'D') "
                           "AND tbInvent.LocationID = u.LocationID AND tbInvent.ItemID = u.ItemID")
                .arg(price, status),
            {letter, user});
    db.exec(QStringLiteral("DELETE FROM tbInvPriceProposal WHERE PriceKind = ? AND EXISTS (SELECT 1 FROM tbInvUpdatePrice u "
                           "WHERE u.UserID = ? AND u.UpdateType IN ('Y', 'D') AND u.LocationID = tbInvPriceProposal.LocationID "
                           "AND u.ItemID = tbInvPriceProposal.ItemID)"),
            {letter, user});
}

}  // namespace

PriceKind priceKindOf(const QString &updateInOut)
{
    return updateInOut == QLatin1String("OUT") ? PriceKind::Out : PriceKind::In;
}

PriceListQuery priceProposalList(const Db &db, PriceKind kind, const QString &locationId)
{
    return {QStringLiteral("SELECT 'Y' AS \"Update\", p.ItemID AS \"Code\", "
                           "COALESCE(m.ItemName, '') || ' ' || COALESCE(m.ItemDesc, '') AS \"Product Name & Description\", "
                           "%1 AS \"List Cost\", COALESCE(m.Packing, 0) AS \"Packing\", %2 AS \"Ave.Cost\", "
                           "%3 AS \"Markup\", %4 AS \"Old Price\", %5 AS \"New Price\", %6 AS \"Current OPP\", "
                           "l.Location AS \"Location\", p.LocationID AS \"LocationID\", "
                           "CASE WHEN l.ExcludePriceUpdate = 1 AND COALESCE(p.Markup, 0) = 0 THEN '1' "
                           "WHEN l.ExcludePriceUpdate = 1 THEN '2' WHEN COALESCE(p.Markup, 0) = 0 THEN '3' ELSE '0' END "
                           "AS \"Excluded\", "
                           "CASE WHEN e.WithVAT = 1 THEN (SELECT %7 FROM tbHospitalInfo h LIMIT 1) ELSE '0.00' END AS \"VAT\", "
                           "CASE WHEN l.isXantebPrice = 1 THEN 'Y' ELSE 'N' END AS \"Formula\" "
                           "FROM tbInvPriceProposal p "
                           "JOIN tbInvent e ON e.LocationID = p.LocationID AND e.ItemID = p.ItemID "
                           "JOIN tbInvLocation l ON l.LocationID = p.LocationID "
                           "LEFT JOIN tbInvMaster m ON m.ItemID = p.ItemID "
                           "WHERE p.LocationID = ? AND p.PriceKind = ? "
                           "ORDER BY m.ItemName, m.ItemDesc, p.ItemID")
                .arg(db.decimalText(QStringLiteral("COALESCE(m.ListCost, 0)"), 4),
                     db.decimalText(QStringLiteral("COALESCE(e.AverageCost, 0)"), 4),
                     db.decimalText(QStringLiteral("COALESCE(p.Markup, 0)"), 2),
                     db.decimalText(QStringLiteral("COALESCE(p.OldPrice, 0)"), 2),
                     db.decimalText(QStringLiteral("p.NewPrice"), 2),
                     db.decimalText(QStringLiteral("COALESCE(e.SellingPriceOut, 0)"), 2),
                     db.decimalText(QStringLiteral("COALESCE(h.VAT, 0)"), 2)),
            {locationId, kindLetter(kind)}};
}

void postPriceMarks(Db &db, const QString &userId, PriceKind kind, const QVector<PriceMark> &marks)
{
    runInTransaction(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbInvUpdatePrice WHERE UserID = ?"), {userId});
        // A location's every line is tens of thousands of marks: they go in
        // the fewest statements, not one a mark.
        TableRows marked(db, QStringLiteral("tbInvUpdatePrice"),
                         {{"UserID", "TEXT"}, {"LocationID", "TEXT"}, {"ItemID", "TEXT"}, {"UpdateType", "TEXT"}});
        for (const PriceMark &m : marks)
            if (m.Mark == QLatin1String("Y") || m.Mark == QLatin1String("D"))
                marked.add({userId, m.LocationID, m.ItemID, m.Mark});
        marked.write();
        logMarks(db, userId, kind);
        applyMarks(db, userId, kind);
    });
}

}  // namespace products

using products::PriceKind;

// [location]: proposes new selling prices for the rows whose in-patient or
// out-patient price status is 'N' (all locations, or the one given), by the
// selling-price rules: the base cost is the list cost where the hospital
// prices from it or the location has the supply formula, else the average
// cost (the list cost when there is none); the supply formula is the base
// x 1.2 x 1.6; otherwise the base plus the mark-up, plus VAT for rows priced
// with it. Earlier proposals of the same rows are replaced where they changed.
INV_PROCEDURE(sp_Inv_ComputeSellingPrice)
{
    const QString location = args.text(0, QString());
    const Row h = db.queryRow(QStringLiteral("SELECT VAT, isListCost FROM tbHospitalInfo LIMIT 1"));
    const double vat = h.columnCount() ? h.number(QStringLiteral("VAT")) : 0;
    const bool listCost = h.columnCount() && h.flag(QStringLiteral("isListCost"));
    const QString where = location.isEmpty() ? QString() : QStringLiteral(" AND e.LocationID = ?");
    const Args at = location.isEmpty() ? Args{} : Args{location};

    // Proposals of rows no longer waiting for a price go; the others are
    // written only where they changed, so computing again costs little more
    // than reading the rows.
    int changed = 0;
    for (const char *kind : {"I", "O"}) {
        const QString status = QLatin1String(kind) == QLatin1String("I") ? QStringLiteral("PriceStatusIn")
                                                                         : QStringLiteral("PriceStatusOut");
        changed += db.exec(QStringLiteral("DELETE FROM tbInvPriceProposal WHERE PriceKind = ? AND (LocationID, ItemID) IN "
                               "(SELECT e.LocationID, e.ItemID FROM tbInvent e WHERE COALESCE(e.%1, '') <> 'N'%2)")
                    .arg(status, where),
                Args{QLatin1String(kind)} + at);
    }
    const QString base = QStringLiteral(
        "CASE WHEN l.isXantebPrice = 1 OR s.ListCostBase = 1 THEN COALESCE(m.ListCost, 0) "
        "WHEN COALESCE(e.AverageCost, 0) <> 0 THEN e.AverageCost ELSE COALESCE(m.ListCost, 0) END");
    const QString vatPrice = QStringLiteral("Vat / 100.0 * MarkedUp + MarkedUp");
    // Only proposals missing or changed reach the insert: an unchanged one
    // costs a look-up, not a locked row.
    changed += db.exec(QStringLiteral(
                "WITH a AS (SELECT e.LocationID, e.ItemID, k.PriceKind, "
                "CASE WHEN k.PriceKind = 'I' THEN e.SellingPriceIn ELSE e.SellingPriceOut END AS OldPrice, "
                "CASE WHEN k.PriceKind = 'I' THEN e.Markup_In ELSE e.Markup_Out END AS Markup, "
                "%4 AS Base, COALESCE(l.isXantebPrice, 0) AS Formula, e.WithVAT, s.Vat "
                "FROM (SELECT CAST(? AS numeric(12,5)) AS Vat, CAST(? AS integer) AS ListCostBase) s "
                "CROSS JOIN tbInvent e "
                "JOIN (SELECT 'I' AS PriceKind UNION ALL SELECT 'O') k "
                "ON (CASE WHEN k.PriceKind = 'I' THEN e.PriceStatusIn ELSE e.PriceStatusOut END) = 'N' "
                "LEFT JOIN tbInvLocation l ON l.LocationID = e.LocationID "
                "LEFT JOIN tbInvMaster m ON m.ItemID = e.ItemID WHERE 1 = 1%5), "
                "b AS (SELECT LocationID, ItemID, PriceKind, OldPrice, Markup, Formula, WithVAT, Vat, "
                "%2 AS FormulaPrice, %3 AS MarkedUp FROM a), "
                "c AS (SELECT LocationID, ItemID, PriceKind, OldPrice, Markup, "
                "CASE WHEN Formula = 1 THEN FormulaPrice WHEN WithVAT = 1 THEN %1 ELSE MarkedUp END AS NewPrice FROM b) "
                "INSERT INTO tbInvPriceProposal (LocationID, ItemID, PriceKind, OldPrice, NewPrice, Markup, ComputedAt) "
                "SELECT c.LocationID, c.ItemID, c.PriceKind, c.OldPrice, c.NewPrice, c.Markup, {now} FROM c "
                "LEFT JOIN tbInvPriceProposal p ON p.LocationID = c.LocationID AND p.ItemID = c.ItemID "
                "AND p.PriceKind = c.PriceKind "
                "WHERE p.LocationID IS NULL OR p.NewPrice IS DISTINCT FROM c.NewPrice "
                "OR p.OldPrice IS DISTINCT FROM c.OldPrice OR p.Markup IS DISTINCT FROM c.Markup "
                "ON CONFLICT (LocationID, ItemID, PriceKind) DO UPDATE SET OldPrice = excluded.OldPrice, "
                "NewPrice = excluded.NewPrice, Markup = excluded.Markup, ComputedAt = excluded.ComputedAt")
                .arg(products::round2(vatPrice), products::round2(QStringLiteral("Base * 1.2 * 1.6")),
                     products::round2(QStringLiteral("Base * COALESCE(Markup, 0) / 100.0 + Base")), base, where),
            Args{roundToScale(vat, PctScale), listCost ? 1 : 0} + at);
    // The list reads the proposals right after this.
    refreshStatistics(db, QStringLiteral("tbInvPriceProposal"), changed);
    return {};
}

// location id: the location's in-patient proposals (see priceProposalList).
INV_READ_PROCEDURE(sp_Inv_LoadSellingPriceIn)
{
    const products::PriceListQuery q = products::priceProposalList(db, PriceKind::In, args.text(0));
    return db.query(q.sql, q.args);
}

INV_READ_PROCEDURE(sp_Inv_LoadSellingPriceOut)
{
    const products::PriceListQuery q = products::priceProposalList(db, PriceKind::Out, args.text(0));
    return db.query(q.sql, q.args);
}

// user: logs the user's 'Y' rows of the kind (before they are applied).
INV_PROCEDURE(sp_inv_InsertTotbIUnvChangePrice_IN)
{
    products::logMarks(db, args.text(0), PriceKind::In);
    return {};
}

INV_PROCEDURE(sp_inv_InsertTotbIUnvChangePrice_OUT)
{
    products::logMarks(db, args.text(0), PriceKind::Out);
    return {};
}

// user: applies the user's 'Y' rows, drops the 'D' ones.
INV_PROCEDURE(sp_Inv_UpdatePriceIntbInvent_IN)
{
    products::applyMarks(db, args.text(0), PriceKind::In);
    return {};
}

INV_PROCEDURE(sp_Inv_UpdatePriceIntbInvent_OUT)
{
    products::applyMarks(db, args.text(0), PriceKind::Out);
    return {};
}
