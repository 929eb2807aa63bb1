/*
 * Builds a small stock world for tests and the adjustment inputs that are run against it. seed()
 * must come first: it lays down the base fixture, then sends its movements through post(), so that
 * balances come from posted movements. countOf() and creditMemoOf() only fill structs and leave
 * the database alone. verifyNeighbours() then reads back through itemRow() the figures an
 * adjustment should leave as seeded.
 */
#include "common/adjustmentfixture.h"

#include "common/stockcards.h"
#include "common/testdb.h"
#include "platform/db/transaction.h"

using namespace inv;

namespace adjustmentfixture {

void post(Db &db, const MovementCode &code, double quantity, const QDateTime &at, const QString &item,
          const QString &location)
{
    runInTransaction(db, [&] {
        StockMovement m;
        m.locationId = location;
        m.itemId = item;
        m.code = code;
        m.quantity = quantity;
        m.transDate = at;
        m.refNum = QStringLiteral("OLD");
        m.userId = User;
        postMovement(db, m);
    });
}

void seed(Db &db)
{
    cardfixture::seed(db);
    testdb::giveLocations(db, User, {Loc, OtherLoc});
    // With D at 10 March 2026, the counts fall on 8 March and the receipt below on 9 March, so an
    // adjustment dated D comes after all three.
    post(db, movement::Count, 40, D.addDays(-2));
    post(db, movement::Count, 15, D.addDays(-2), OtherItem);
    post(db, movement::Receipt, 9, D.addDays(-1), Item, OtherLoc);
    // No location in the condition: each tbInvent row of OtherItem gets this expiry.
    db.exec(QStringLiteral("UPDATE tbInvent SET ExpiryDate = ? WHERE ItemID = ?"), {QDate(2027, 1, 31), OtherItem});
    // The item converts into its neighbour at the location (a box into tablets).
    db.exec(QStringLiteral("UPDATE tbInvent SET TransCode = ? WHERE LocationID = ? AND ItemID = ?"), {OtherItem, Loc, Item});
}

Row itemRow(Db &db, const QString &item, const QString &location)
{
    // Bound as location, then item, the reverse of the parameters.
    return db.queryRow(QStringLiteral("SELECT OnHand, ManualCount, LastInventoryCount, ExpiryDate FROM tbInvent "
                                      "WHERE LocationID = ? AND ItemID = ?"),
                       {location, item});
}

stock::Count countOf(double counted, const QDateTime &at)
{
    stock::Count c;
    c.locationId = Loc + QStringLiteral(" ");  // trimmed everywhere
    c.itemId = QStringLiteral(" ") + Item;
    c.documentNo = QStringLiteral("PC-7 ");
    c.purpose = QStringLiteral("EXPIRED STOCK");
    c.userId = User;
    c.transDate = at;
    c.expiry = QDate(2028, 6, 30);
    c.counted = counted;
    // Differs from the 40 that seed() counts, so the shown and seeded figures can be told apart.
    c.shownOnHand = 45;
    return c;
}

stock::CreditMemoAdjustment creditMemoOf(double returned, const QDateTime &at)
{
    stock::CreditMemoAdjustment m;
    m.locationId = Loc;
    m.itemId = Item;
    m.creditMemoNo = QStringLiteral(" CM-88");
    m.userId = User;
    m.transDate = at;
    m.returned = returned;
    return m;
}

void verifyNeighbours(Db &db)
{
    // By default a failing QCOMPARE returns from this function alone, so the checks after it are
    // skipped while the calling test carries on.
    QCOMPARE(itemRow(db, OtherItem).number(QStringLiteral("OnHand")), 15.0);
    QCOMPARE(itemRow(db, OtherItem).date(QStringLiteral("ExpiryDate")), QDate(2027, 1, 31));
    QCOMPARE(itemRow(db, Item, OtherLoc).number(QStringLiteral("OnHand")), 9.0);
    stockcards::verifyBalancesMatchCards(db, Loc);
    stockcards::verifyBalancesMatchCards(db, OtherLoc);
}

int rowsOf(Db &db, const QString &table)
{
    // A table name cannot be bound as a value, so it is joined into the text.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

}  // namespace adjustmentfixture
