/*
 * Fills the work table behind the two reports of packs to order. Both go through fillRows, which
 * reads the location's for-order figures, drops the classes its first rule refuses and takes the
 * packs from its second; the public functions differ only in the two rules they pass.
 */
#include "reports/reorderingreport.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "fororder/forordercore.h"
#include "platform/db/columnarrays.h"
#include "platform/db/transaction.h"

#include <functional>

namespace reports {

namespace {

using PacksRule = std::function<double(const inv::Row &figures, const fororder::FigureColumns &at)>;

// Replaces the session's rows with the location's items whose class passes
// `keep`, each with its packs by `packsOf` (never below 0). The figures are
// read unsorted: the templates order the rows themselves.
void fillRows(inv::Db &db, const QString &session, const QString &locationId,
              const std::function<bool(const QString &classId)> &keep, const PacksRule &packsOf)
{
    inv::refillWorkRows(db, QStringLiteral("tbInvRptForOrder"), session, [&] {
        const fororder::Statement listing = fororder::forOrderStatement(db, {.locationId = locationId});
        const inv::Rows figures = db.query(listing.sql, listing.args);
        // Leaves before first(), which needs at least one row; a location without figures writes
        // none.
        if (figures.isEmpty())
            return 0;
        const inv::Row &first = figures.first();
        // Column positions are looked up once, on the first row, and serve for every row of the
        // same result.
        const fororder::FigureColumns at(first);
        const int itemId = first.columnIndex(QStringLiteral("ItemID")),
                  classId = first.columnIndex(QStringLiteral("ItemClassificationID")),
                  floor = first.columnIndex(QStringLiteral("Floor"));
        // The values in rows.add below follow this order, so a column added, dropped or moved here
        // must change there too.
        inv::TableRows rows(db, QStringLiteral("tbInvRptForOrder"),
                            {{"SessionKey", "TEXT"}, {"LocationID", "TEXT"}, {"ItemID", "TEXT"},
                             {"ItemClassificationID", "TEXT"}, {"AMC", "NUMERIC"}, {"OnHand", "NUMERIC"},
                             {"InTransit", "NUMERIC"}, {"LeadTime", "NUMERIC"}, {"Buffer", "NUMERIC"},
                             {"Floor", "NUMERIC"}, {"Ceiling", "NUMERIC"}, {"Packing", "INTEGER"},
                             {"PacksToOrder", "NUMERIC"}});
        for (const inv::Row &r : figures) {
            const QString cls = r.text(classId);
            if (!keep(cls))
                continue;
            const double packs = packsOf(r, at);
            // A stock above what the rule asks for can give a negative count, which is stored as
            // 0: -3 packs becomes 0, and 2 stays 2.
            rows.add({session, locationId, r.text(itemId), cls, r.number(at.amc), r.number(at.boh), r.number(at.it),
                      r.number(at.lt), r.number(at.buffer), r.number(floor), r.number(at.ceiling),
                      qint32(r.number(at.packing)), packs > 0 ? packs : 0.0});
        }
        return int(rows.write());
    });
}

}  // namespace

void fillReorderingReport(inv::Db &db, const QString &session, const QString &locationId,
                          const QStringList &classificationIds)
{
    // Ids are compared as whole strings, so "1" does not match "10"; an empty list keeps no item.
    fillRows(db, session, locationId, [&](const QString &cls) { return classificationIds.contains(cls); },
             [](const inv::Row &r, const fororder::FigureColumns &at) {
                 // The buffer rule gives a quantity to order from lead time, buffer, ceiling and
                 // balance; only then is it turned into packs, by the item's packing.
                 return modInventory::RoundUpToPacks(
                     modInventory::ComputeForOrderByBuffer(r.number(at.lt), r.number(at.buffer), r.number(at.ceiling),
                                                           r.number(at.boh)),
                     qint32(r.number(at.packing)));
             });
}

void fillForOrderReport(inv::Db &db, const QString &session, const QString &locationId)
{
    // Site and scheme are read once, before the rows, so that one report is worked out under one
    // rule throughout. The lambda may hold them by reference because fillRows is done with it
    // before this function returns.
    const fororder::Site site = fororder::currentSite();
    const long scheme = modInventory::ROPScheme;
    fillRows(db, session, locationId, [](const QString &) { return true; },
             [&](const inv::Row &r, const fororder::FigureColumns &at) { return fororder::chartPacks(r, at, site, scheme); });
}

}  // namespace reports
