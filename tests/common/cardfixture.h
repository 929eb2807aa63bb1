#pragma once
// A small stock-card world: two stock-keeping locations ("19" Pharmacy,
// "20" Central Supply), three items with different average costs kept at
// "19" (the third without lines until a test writes some) and the first at
// "20", a clerk with a name. Lines are written straight into the card, in
// the order given (the order of their StockCardID), as lines from outside
// the system reach it.
//
//   cardfixture::seed(db);
//   cardfixture::line(db, {.code = "PU", .quantity = 10, .at = t});
//   cardfixture::line(db, {.code = "AD", .quantity = 50, .balance = 50, .at = t.addSecs(60)});

#include "platform/db/db.h"

#include <QDateTime>

namespace cardfixture {

inline const QString Loc = QStringLiteral("19");
inline const QString OtherLoc = QStringLiteral("20");
inline const QString Item = QStringLiteral("00042");       // average cost 2.5
inline const QString OtherItem = QStringLiteral("00043");  // average cost 4
inline const QString Quiet = QStringLiteral("00044");      // kept at "19", no lines
inline const QString Clerk = QStringLiteral("E100");

void seed(inv::Db &db);

struct Line {
    const char *code = "PU";
    double quantity = 0;
    QVariant balance{};
    QDateTime at{};
    QString item = Item;
    QString location = Loc;
    QVariant netCost{};
    QVariant amount{};
    QString account{};
    bool ads = false;
    QString refNum = QStringLiteral("REF-1");
    QString target{};  // the supplier or the other location
};
void line(inv::Db &db, const Line &l);

}  // namespace cardfixture
