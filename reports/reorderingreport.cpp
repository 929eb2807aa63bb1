#include "reports/reorderingreport.h"

#include "app/formulas.h"
#include "fororder/forordercore.h"
#include "platform/db/transaction.h"

#include <QHash>

namespace reports {

void fillReorderingReport(inv::Db &db, const QString &session, const QString &locationId,
                          const QStringList &classificationIds)
{
    inv::runInTransaction(db, [&] {
        db.exec(QStringLiteral("DELETE FROM tbInvRptForOrder WHERE SessionKey = ?"), {session});
        if (classificationIds.isEmpty())
            return;
        // The class of each item kept at the location.
        QHash<QString, QString> classOf;
        db.forEach(QStringLiteral("SELECT A.ItemID, M.ItemClassificationID FROM tbInvent A "
                                  "JOIN tbInvMaster M ON M.ItemID = A.ItemID WHERE A.LocationID = ?"),
                   {locationId}, [&](const inv::Row &r) { classOf.insert(r.text(0), r.text(1)); });
        const inv::Rows figures = fororder::forOrderFigures(db, {.locationId = locationId});
        for (const inv::Row &r : figures) {
            const QString item = r.text(QStringLiteral("ItemID"));
            const QString cls = classOf.value(item);
            if (!classificationIds.contains(cls))
                continue;
            const double lt = r.number(QStringLiteral("LT")), buffer = r.number(QStringLiteral("Buffer")),
                         ceiling = r.number(QStringLiteral("Ceiling")), boh = r.number(QStringLiteral("BOH"));
            const qint32 packing = qint32(r.number(QStringLiteral("Packing")));
            const double packs = modInventory::RoundUpToPacks(
                modInventory::ComputeForOrderByBuffer(lt, buffer, ceiling, boh), packing);
            db.exec(QStringLiteral("INSERT INTO tbInvRptForOrder (SessionKey, LocationID, ItemID, ItemClassificationID, "
                                   "AMC, OnHand, InTransit, LeadTime, Buffer, Ceiling, Packing, PacksToOrder) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {session, locationId, item, cls, r.number(QStringLiteral("AMC")), boh, r.number(QStringLiteral("IT")),
                     lt, buffer, ceiling, packing, packs > 0 ? packs : 0.0});
        }
    });
}

}  // namespace reports
