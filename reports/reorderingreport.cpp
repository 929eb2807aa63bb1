#include "reports/reorderingreport.h"

#include "app/formulas.h"
#include "app/modInventory.h"
#include "fororder/forordercore.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <functional>

namespace reports {

namespace {

using PacksRule = std::function<double(const inv::Row &figures)>;

// Replaces the session's rows with the location's items whose class passes
// `keep`, each with its packs by `packsOf` (never below 0).
void fillRows(inv::Db &db, const QString &session, const QString &locationId,
              const std::function<bool(const QString &classId)> &keep, const PacksRule &packsOf)
{
    inv::runInTransaction(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbInvRptForOrder WHERE SessionKey = ?"), {session});
        // The class of each item kept at the location.
        QHash<QString, QString> classOf;
        db.forEach(QStringLiteral("SELECT A.ItemID, M.ItemClassificationID FROM tbInvent A "
                                  "JOIN tbInvMaster M ON M.ItemID = A.ItemID WHERE A.LocationID = ?"),
                   {locationId}, [&](const inv::Row &r) { classOf.insert(r.text(0), r.text(1)); });
        const inv::Rows figures = fororder::forOrderFigures(db, {.locationId = locationId});
        // The rows go in a hundred to a statement: a round trip a row cost
        // more than the figures themselves on a server.
        constexpr int RowsPerStatement = 100;
        const QString insert = QStringLiteral(
            "INSERT INTO tbInvRptForOrder (SessionKey, LocationID, ItemID, ItemClassificationID, AMC, OnHand, InTransit, "
            "LeadTime, Buffer, Floor, Ceiling, Packing, PacksToOrder) VALUES ");
        const QString oneRow = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QStringList rows;
        inv::Args args;
        const auto flush = [&] {
            if (rows.isEmpty())
                return;
            db.exec(insert + rows.join(QStringLiteral(", ")), args);
            rows.clear();
            args.clear();
        };
        for (const inv::Row &r : figures) {
            const QString item = r.text(QStringLiteral("ItemID"));
            const QString cls = classOf.value(item);
            if (!keep(cls))
                continue;
            const double packs = packsOf(r);
            rows << oneRow;
            args << session << locationId << item << cls << r.number(QStringLiteral("AMC")) << r.number(QStringLiteral("BOH"))
                 << r.number(QStringLiteral("IT")) << r.number(QStringLiteral("LT")) << r.number(QStringLiteral("Buffer"))
                 << r.number(QStringLiteral("Floor")) << r.number(QStringLiteral("Ceiling"))
                 << qint32(r.number(QStringLiteral("Packing"))) << (packs > 0 ? packs : 0.0);
            if (rows.size() == RowsPerStatement)
                flush();
        }
        flush();
    });
}

}  // namespace

void fillReorderingReport(inv::Db &db, const QString &session, const QString &locationId,
                          const QStringList &classificationIds)
{
    fillRows(db, session, locationId, [&](const QString &cls) { return classificationIds.contains(cls); },
             [](const inv::Row &r) {
                 return modInventory::RoundUpToPacks(
                     modInventory::ComputeForOrderByBuffer(r.number(QStringLiteral("LT")), r.number(QStringLiteral("Buffer")),
                                                           r.number(QStringLiteral("Ceiling")), r.number(QStringLiteral("BOH"))),
                     qint32(r.number(QStringLiteral("Packing"))));
             });
}

void fillForOrderReport(inv::Db &db, const QString &session, const QString &locationId)
{
    const fororder::Site site = fororder::currentSite();
    const long scheme = modInventory::ROPScheme;
    fillRows(db, session, locationId, [](const QString &) { return true; },
             [&](const inv::Row &r) { return fororder::chartPacks(r, site, scheme); });
}

}  // namespace reports
