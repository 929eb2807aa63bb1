#pragma once
// The figures hospital (figuresfixture.h) with two items whose costs have
// more places than a report prints, so that a product or a sum lands on a
// half centavo: what an engine's arithmetic and a total that adds unrounded
// values print differently.
//
//   TESTDB_OPEN(db);
//   QVERIFY(unevenfigures::seed(db));
//
//   A006 CEFALEXIN 250MG CAP  ALPHA DRUG, CAP, generic AMOXICILLIN: average
//        cost 5.693; at "19" 795 received (RR-0) on 01/20, 5 sold (PH) on 02/13 and 5
//        received (RR-9) on 02/14: 795 x 5.693 = 4,525.935 and 5 x 5.693 =
//        28.465;
//   A007 IBUPROFEN 400MG TAB  BETA PHARMA, TAB, generic PARACETAMOL: an
//        average of 40.98416 (stored 40.9842); at "19" 111 received (RR-0) on 01/20,
//        3 sold (CS) on 02/14 and received (RR-9) on 02/15; at "20" 7
//        received (RR-8) on 02/10: 111 x 40.9842 = 4,549.2462.
// Their prices in / out at both locations: 7.1235 / 6.8325.

#include "platform/db/db.h"

namespace unevenfigures {

// Seeds the figures hospital and the two items, and signs the test user in
// as figuresfixture::seed does. False when the sign-in failed.
bool seed(inv::Db &db);

}  // namespace unevenfigures
