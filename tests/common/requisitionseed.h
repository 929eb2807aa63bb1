#pragma once
// A small purchasing fixture of requisitions and their orders at the
// pharmacy "10" (a stock-keeping location) for the supplier "S1":
//
// RIV-001 (record 1, today), its lines in order:
//   1 PLAIN1  plain item, For Order 5, packing 10
//   2 B1A     brand of G1, For Order 4 (the generic's first group)
//   3 B1B     brand of G1, For Order 2 (same group: both brands requested)
//   4 B2A     brand of G2, For Order 3
//   5 G1      generic line of G1 again, For Order 6 (a second G1 group)
//   6 B3      brand of G3, which has no brand held at "10": no row
//   7 PLAIN2  plain item, For Order 2, wholly on PO-001: locked
//   8 OTH     an item of supplier "S2": the other suppliers' lines
// G1's brands at "10" of S1: B1A (packing 10), B1B (packing 20); B1C is S2's.
// RIV-002 (record 2, today) is an emergency requisition with PLAIN1 and B1C.
// RIV-003 (record 3, yesterday) holds PLAIN1, complete: ordered on PO-002
// and received on RR-002.

#include "platform/db/db.h"

namespace requisitionseed {

void seed(inv::Db &db);

}  // namespace requisitionseed
