#pragma once
// Counts, credit-memo adjustments and item-to-item conversions: the records
// the three screens fill and their saves, each one transaction of its own
// (or the caller's). A location the user does not have is refused with
// "Unauthorized Access..." (app/userlocations.h), an item not kept at the
// location (no tbInvent row, the location changed after the search) with
// "Invalid Product code...", and nothing is written.
//
//   stock::Count c;
//   c.locationId = "19"; c.itemId = "00042"; c.documentNo = "PC-7";
//   c.transDate = picker; c.counted = 50; c.shownOnHand = 48; c.userId = user;
//   stock::saveCount(db, c);      // adjustment row, "AD" line, balance, user log
//
// A count keeps the count rule of the stock-movement service
// (platform/db/stockmovement.h): a count dated before the one recorded is
// logged and carded and leaves the balance; its expiry is set all the same.
// Since no movement dated before the latest count moves the balance, a
// date after the server's day (read in the save's transaction) is refused,
// as it would freeze the item, and so is a negative quantity, whoever calls
// the save. A count or a quantity returned is a whole number of pieces, as
// the entry makes it: a fraction (0.00001 would be stored as 0) is refused
// with "Invalid Quantity...".

#include <QDate>
#include <QDateTime>
#include <QString>

namespace inv {
class Db;
}

namespace stock {

// The text a save refuses an item with that is not kept at the location.
inline const QString InvalidProductCode = QStringLiteral("Invalid Product code...");
inline const QString QuantityNotWhole = QStringLiteral("Quantity to transfer must be whole number.");
inline const QString ReceivedNotWhole = QStringLiteral("Quantity received must be whole number.");
inline const QString InvalidTransactionDate = QStringLiteral("Invalid Transaction Date...");
inline const QString CountNegative = QStringLiteral("Manual Count cannot be negative.");
inline const QString InvalidQuantity = QStringLiteral("Invalid Quantity...");
inline const QString ReturnedNegative = QStringLiteral("Quantity Returned cannot be negative.");
inline const QString QuantityNotPositive = QStringLiteral("Quantity to transfer must be greater than 0.");
inline const QString ReceivedNotPositive = QStringLiteral("Quantity received must be greater than 0.");
inline const QString NoReceivingItem = QStringLiteral("No receiving item to transfer.");

struct Count {
    QString locationId, itemId, documentNo, purpose, userId;
    QDateTime transDate;
    QDate expiry;            // invalid: none entered
    double counted = 0;      // "Manual Count"
    double shownOnHand = 0;  // "Computer Count" as the screen showed it, for the user log
};

struct CreditMemoAdjustment {
    QString locationId, itemId, creditMemoNo, userId;
    QDateTime transDate;
    QDate expiry;
    double returned = 0;     // "Quantity Returned"
};

struct ItemConversion {
    QString sourceItem, targetItem, locationId, documentNo, userId;
    QDateTime transDate;
    double quantityOut = 0;  // Q of the source
    double quantityIn = 0;   // R of the target
    double sourceAverageCost = 0, targetAverageCost = 0;
};

// What a save wrote, for the screen and the tests.
struct AdjustmentResult {
    double oldBalance = 0;  // OnHand before, as locked
    double newBalance = 0;  // the balance the line records
    double onHand = 0;      // OnHand after
};

// The user-log text of a count.
QString countLogText(const Count &c);

AdjustmentResult saveCount(inv::Db &db, const Count &c);
AdjustmentResult saveCreditMemo(inv::Db &db, const CreditMemoAdjustment &m);
// Refuses a quantity that is not whole, not above 0 or not a 32-bit number,
// a date after the server's day, and a target that is not the source's
// transfer code at the location (the conversion run backwards, or into any
// other item), then posts "WD" of quantityOut and "RT" of quantityIn
// through stock::convert.
void convertItem(inv::Db &db, const ItemConversion &c);

}  // namespace stock
