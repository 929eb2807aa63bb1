/*
 * Builds the for-order chart in a grid without a window and reads the packs back from its "F"
 * rows, keyed by item. A cell that holds no number reads as 0.
 */
#include "common/chartpacks.h"

#include "fororder/chartrows.h"
#include "fororder/forordercore.h"

namespace chartpacks {

QMap<QString, double> at(inv::Db &db, const QString &location)
{
    inv::ListGrid g;
    fororder::layOutChart(g, 315);
    fororder::writeForOrderRows(g, fororder::forOrderFigures(db, {.locationId = location}));
    QMap<QString, double> packs;
    for (int r = g.fixedRows(); r < g.rows(); ++r)
        if (g.text(r, fororder::ColKind) == QStringLiteral("F"))
            packs.insert(g.text(r, fororder::ColItemID), g.text(r, fororder::ColForOrder).toDouble());
    return packs;
}

}  // namespace chartpacks
