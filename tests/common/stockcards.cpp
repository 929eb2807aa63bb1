/*
 * Sets opening balances through the real movement posting and checks stored balances against the
 * stock cards. openingBalance posts a count, so balance and card come from the same call;
 * verifyBalancesMatchCards later recomputes both balances of each item at a location.
 */
#include "common/stockcards.h"

#include "platform/db/stockmovement.h"
#include "platform/db/transaction.h"

#include <QTest>

namespace stockcards {

void openingBalance(inv::Db &db, const QString &location, const QString &item, double quantity)
{
    inv::runInTransaction(db, [&] {
        inv::StockMovement m;
        m.locationId = location;
        m.itemId = item;
        m.code = inv::movement::Count;
        m.quantity = quantity;
        // Two days back, or on the count already recorded when that is later
        // (a count dated before it would not set the balance).
        m.transDate = QDateTime::currentDateTime().addDays(-2);
        const QDateTime counted = inv::toDateTime(db.scalar(
            QStringLiteral("SELECT LastInventoryCount FROM tbInvent WHERE LocationID = ? AND ItemID = ?"), {location, item}));
        // An item last counted yesterday gets its new count dated yesterday; one never counted
        // keeps the date two days back.
        if (counted.isValid() && counted > m.transDate)
            m.transDate = counted;
        inv::postMovement(db, m);
    });
}

void verifyBalancesMatchCards(inv::Db &db, const QString &location)
{
    for (const inv::Row &r : db.query(QStringLiteral("SELECT ItemID, OnHand, ADSStock FROM tbInvent WHERE LocationID = ?"), {location})) {
        const QString item = r.text(QStringLiteral("ItemID"));
        // A failed QCOMPARE returns from this function only: the remaining items go unchecked and
        // the calling test runs on unless it asks whether it has failed.
        QCOMPARE(r.number(QStringLiteral("OnHand")), inv::cardBalance(db, location, item));
        // COALESCE makes the sum 0 for an item without isADS lines, so its ADSStock must be 0.
        QCOMPARE(r.number(QStringLiteral("ADSStock")),
                 db.scalar(QStringLiteral("SELECT COALESCE(SUM(%1), 0) FROM tbInvStockCard S WHERE S.LocationID = ? "
                                          "AND S.ItemID = ? AND S.isADS = 1")
                               .arg(inv::signedQuantitySql(QStringLiteral("S"))),
                           {location, item})
                     .toDouble());
    }
}

}  // namespace stockcards
