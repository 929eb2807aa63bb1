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
        m.code = inv::movement::CreditMemo;
        m.quantity = quantity;
        m.transDate = QDateTime::currentDateTime().addDays(-2);
        inv::postMovement(db, m);
    });
}

void verifyBalancesMatchCards(inv::Db &db, const QString &location)
{
    for (const inv::Row &r : db.query(QStringLiteral("SELECT ItemID, OnHand, ADSStock FROM tbInvent WHERE LocationID = ?"), {location}))
        QCOMPARE(r.number(QStringLiteral("OnHand")) + r.number(QStringLiteral("ADSStock")),
                 inv::cardBalance(db, location, r.text(QStringLiteral("ItemID"))));
}

}  // namespace stockcards
