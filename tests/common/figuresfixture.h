#pragma once
// A hospital on which a report can be wrong in every way its statements can
// tell apart: two stock-keeping locations and a laboratory that keeps none,
// items without a unit, a supplier or a generic, three suppliers and three
// purchase types, every movement code, a pending receipt beside the posted
// ones, lines on the first and last minute of February 2024 and just outside
// it, a deal, a discount and VAT (added and included) on receipts. Stock is
// posted through the stock-movement service, so every balance is the stock
// card's; documents and prices are plain rows.
//
//   TESTDB_OPEN(db);
//   QVERIFY(figuresfixture::seed(db));
//
// Items (average cost; selling price in / out at the warehouse "19"):
//   A001 AMOXICILLIN 500MG CAP  ALPHA DRUG, CAP, generic AMOXICILLIN  2.50; 5.00 / 4.00
//   A002 PARACETAMOL 500MG TAB  BETA PHARMA, TAB, generic PARACETAMOL 1.00; 2.00 / 1.50
//   A003 GAUZE 4X4              ALPHA DRUG, no unit, no generic      10.00; 15.00 / 12.00
//   A004 SWAB STICK             no supplier, TAB, no generic          4.00; 6.00 / 5.00
//   A005 OLD SYRUP 60ML         BETA PHARMA, inactive at "19"        30.00
//   A008-NAC-600MG-EFFER ACETYLCYSTEINE ... (LongItem*) of DELTA ... (the
//        long supplier), no unit, no generic                    7.25; 9.00 / 8.00
// The main pharmacy "20" keeps A001 and A002; GAMMA MEDICAL supplies none.
// The long item, its supplier and the dispensary "OPD-000025" (which keeps
// the long item at 9.50 / 8.50 and none of its stock) have names and codes
// as long as their columns hold. (A006 and A007 are unevenfigures.h's.)
//
// Stock card of "19" (balance after each line):
//   A001  01/15 AD 170 = 170; 01/31 23:58 PH 7 = 163; 01/31 23:59 PU 30 (RR-7)
//         = 193 | 02/01 00:00 PU 10 (RR-1) = 203; 02/03 RT 10 = 213; 02/05 PC 3
//         = 216; 02/06 CC 1 = 217; 02/10 WD 20 (to "20", WD-0001) = 197; 02/11
//         WD 2 (its correction) = 195; 02/11 RS 4 = 191; 02/12 PH 10 = 181;
//         02/20 AD 180 = 180; 02/25 CM 5 = 185; 02/29 23:59 CS 5 = 180 | 03/01
//         00:00 PH 100 = 80, PU 50 (RR-6) = 130, WD 10 (to "20", WD-0003) = 120
//   A002  02/01 00:00 PU 12 (RR-1, 2 of them free) = 12; 02/12 RT 5 (from
//         "20", WD-0001) = 17; 02/14 PH 52 = -35; 02/29 23:59 PU 30 (RR-2) = -5
//   A003  02/10 PU 6 (RR-3) = 6; 02/16 WD 2 (to the laboratory, WD-0002) = 4
//   A004  01/10 AD 12 = 12; 02/15 PU 5 (RR-5) = 17
//   A005  01/05 AD 3 = 3 (inactive)
//   A008-NAC-600MG-EFFER  02/20 RS 4 (RS-2) = -4: below zero, without a unit
// and of "20": A001 02/10 RT 20 = 20, 02/11 RT 2 = 22, 02/15 PH 7 = 15,
// 03/01 RT 10 = 25; A002 02/10 PU 70 (RR-8) = 70, 02/12 WD 5 (to "19") = 65.
//
// Receipts (tbInvRRHeader/Details), purchase types 1 REGULAR PURCHASE,
// 3 FREE GOODS and 6 INITIAL STOCKS:
//   RR-1 "19" ALPHA 02/01 00:00 type 1 posted: A001 10 x 5.00 less 10%, VAT 12%
//        added (gross 50.00, discount 5.00, VAT 5.40, net 50.40); A002 12 x 2.00
//        on a 10 + 2 deal (10 paid: gross 20.00, net 20.00)
//   RR-2 "19" BETA  02/29 23:59 type 6 posted: A002 30 x 1.00 = 30.00
//   RR-3 "19" GAMMA 02/10 type 3 posted: A003 6 x 10.00, VAT 12% included = 60.00
//   pending "19" ALPHA 02/20 type 1: A001 100 x 10.00 = 1,000.00
//   RR-5 "19" ALPHA 02/15 type 1 posted: A004 5 x 4.00, VAT 12% added = 22.40
//   RR-6 "19" ALPHA 03/01 00:00 type 1 posted: A001 50 x 10.00 = 500.00
//   RR-7 "19" ALPHA 01/31 23:59 type 1 posted: A001 30 x 10.00 = 300.00
//   RR-8 "20" BETA  02/10 type 1 posted: A002 70 x 1.00 = 70.00
// Transfers (tbInvWithdrawHeader/Details), posted but the fifth:
//   1 WD-0001 "19" -> "20" 02/10 10:00: A001 20 x 2.50 retail
//   6 WD-0001 "19" -> "20" 02/11 07:00, its correction: A001 2 x 2.50 retail
//   2 WD-0002 "19" -> "24" 02/16 09:00: A003 2 x 10.00
//   3 WD-0001 "20" -> "19" 02/12 08:00: A002 5 x 1.00 (the same number)
//   4 WD-0003 "19" -> "20" 03/01 00:00: A001 10 x 2.50 retail
//   5 WD-0004 "19" -> "20" 02/20, pending: A002 3 x 1.00
// Price changes (tbInvChangePrice) of "19": A001 both kinds 02/01 00:00 (in
// 4.50 -> 5.00, out 3.50 -> 4.00), A002 in-patient 02/29 23:59 (2.20 -> 2.00),
// A003 out-patient 02/14 (11.00 -> 12.00); outside: A001 03/01 00:00, A004
// 01/31 23:59, and A001 at "20" on 02/10.

#include "platform/db/db.h"

namespace figuresfixture {

inline const char *Warehouse = "19";
inline const char *MainPharmacy = "20";
inline const char *Laboratory = "24";
inline const char *Dispensary = "OPD-000025";
inline const char *DispensaryName = "OUT-PATIENT DEPARTMENT DISPENSARY AND NURSING WING";

// At their columns' full width: ItemID 20, ItemName 100, ItemDesc 50,
// SupplierID 10, SupplierName 100 (and the dispensary's LocationID 10 and
// Location 50 above).
inline const char *LongItemId = "A008-NAC-600MG-EFFER";
inline const char *LongItemName =
    "ACETYLCYSTEINE 600MG EFFERVESCENT TABLET FOR ORAL SOLUTION IN ALUMINIUM STRIP OF TEN MUCOLYTIC AGENT";
inline const char *LongItemDesc = "DISSOLVE ONE TABLET IN HALF A GLASS OF WATER DAILY";
inline const char *LongSupplierId = "DLT-000004";
inline const char *LongSupplierName =
    "DELTA HEALTHCARE AND MEDICAL SUPPLIES DISTRIBUTORS INCORPORATED OF THE NATIONAL CAPITAL REGION UNITS";

// Seeds the hospital on `db` and signs the test user in with inventory
// access, the warehouse as the workstation's location and the hospital
// texts set. False when the sign-in failed.
bool seed(inv::Db &db);

}  // namespace figuresfixture
