#pragma once
// Pieces (the item's base units) of a number of packs. A packing that is
// missing, zero or negative counts as one piece per pack: a pack of unknown
// size is counted as one piece, never as nothing. The statement form gives
// the same for two columns or values inside SQL:
//
//   const double base = inv::pieces(line.quantity, line.packing);
//   "SELECT SUM(" + inv::piecesSql("d.Quantity", "d.Packing") + ") FROM tbInvRRDetails d ..."

#include <QString>

namespace inv {

constexpr double pieces(double packs, double packing) { return packs * (packing > 0 ? packing : 1); }

inline QString piecesSql(const QString &packs, const QString &packing)
{
    return QStringLiteral("(%1 * CASE WHEN %2 > 0 THEN %2 ELSE 1 END)").arg(packs, packing);
}

}  // namespace inv
