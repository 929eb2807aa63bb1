#pragma once
// A small ward for the for-order tests: location "19" keeps two items of the
// generic AMOXICILLIN, one of PARACETAMOL and one brand item without a
// generic; location "20" keeps one item. Under the floor-ceiling scheme:
//   00001 AMOXIL 500    AMC 30, BOH 5, 10 in transit, LT 2, SSL months 1: 75 pieces, 8 packs of 10
//   00002 MOXYPEN 250   AMC 0.4, BOH 0, hospital LT 1 and SSL 1, packing 0: 0.8 pieces, 1 pack
//   00003 BIOGESIC      AMC 10, BOH 1000: nothing to order
//   00004 GAUZE PAD     AMC 7, BOH -5, hospital LT and SSL: 14 pieces, 2 packs of 12

#include "platform/db/db.h"

namespace fororderseed {

void seed(inv::Db &db);
// A withdrawal ("WD") of the item at the location, `daysAgo` days before today.
void withdraw(inv::Db &db, const QString &location, const QString &item, double quantity, const QDate &day);

}  // namespace fororderseed
