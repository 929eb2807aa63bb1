#pragma once
// The item master's reference rows, shared by the programs that test the
// record: two products A and B, each with its own supplier, manufacturer,
// classification, unit, group, generic name and coded classes.
//
//   itemmasterfixture::seedReferences(db);
//   QVERIFY(record.LoadItem("A"));   // supplier ZENITH, unit TABLET, ...

#include "platform/db/db.h"

#include <QString>

namespace itemmasterfixture {

// What a record holds as its expiry until one is read: today, as mm/dd/yyyy.
QString today();

// Suppliers 0001 to 0004, classifications C1 and C2, units 3 and 4, groups
// 10 and 11, codes "4" and "5" in each coded class, the generics G1 (class
// T1, PENICILLINS) and G2 (its class T9 not in the formulary), and the
// products A and B using them.
void seedReferences(inv::Db &db);

}  // namespace itemmasterfixture
