#pragma once
// Transfer documents saved and posted through the services, as the entry
// and the list call them, on the transfer fixture (common/transferfixture.h)
// with the entry's and the posting's rows; user "U1" works at 10, 11 and 12.
// Shared by the programs that test the transfer save and posting.
//
//   transferdocs::seed(db);
//   const qint32 record = transferdocs::saved(db, transferdocs::transfer("11", "1001 4, 1002 2 A"));
//   QCOMPARE(transferdocs::post(db, record), stock::TransferPostOutcome::Posted);

#include "platform/db/db.h"
#include "stock/transferpost.h"
#include "stock/transfersave.h"

#include <QDate>
#include <QStringList>

namespace transferdocs {

inline const QString User = QStringLiteral("U1");
inline const QDate Today(2026, 12, 13);

void seed(inv::Db &db);
// The date of a document posted now: an hour back, to the second, after
// the balances recorded on the cards.
QDateTime documentDate();
// Lines written "item quantity [A][T]" (A: from ADS stock, T: convert),
// separated by commas.
stock::Transfer transfer(const QString &target, const QString &lines, bool correction = false);
stock::TransferSaveContext context(bool perLocation = false);
qint32 saved(inv::Db &db, stock::Transfer t, bool perLocation = false);
stock::TransferPostOutcome post(inv::Db &db, qint32 record, bool convert = false);
double onHand(inv::Db &db, const QString &loc, const QString &item, const char *column = "OnHand");
// The card lines a document left, as "code location item quantity".
QStringList cardLines(inv::Db &db, const QString &number = "WD-0100");
void verifyBalancesMatchCards(inv::Db &db);
QString status(inv::Db &db, qint32 record);
// A refusal of the statements `condition` picks (NEW.column ...).
void refuseWhen(inv::Db &db, const QString &table, const QString &condition, const QString &text);
void allowAgain(inv::Db &db, const QString &table);

}  // namespace transferdocs
