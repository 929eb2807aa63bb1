#pragma once
// The control reports' month on top of reportsfixture's hospital: February
// 2024 at the warehouse with every kind of stock-card line (receipts and a
// return, a transfer in, issues, sales and credits, a count in the period
// and one before it, an ADS receipt), an item with lines only before the
// period, classifications and cabinets, transfer documents out of the
// warehouse (a correction, a pending one, one in March and one in July,
// one into the warehouse) and the month's count corrections.
//
// The warehouse in February 2024, by the card (average cost in brackets):
//   A001 AMOXICILLIN (2.00 at the location): before -50, receipts 500 - 40,
//        transfers in 30, issues 20, sales 10 + 5 - 3 - 1, count +36, end 445
//   A002 PARACETAMOL (1.00): before 0, count +5, end 5
//   A003 GAUZE (10.00): before 10 (a January count of 12, less 2), issues 4, end 6
//   A005 SALINE (4.00): before 20, no line in February, end 20
// Transfers out in February: MAIN PHARMACY A001 20 - 5 (a correction), A002 5;
// EMERGENCY ROOM PHARMACY A001 4, A003 2. SALINE's status at the warehouse
// is Null (never set); A006 AMPICILLIN (class CL1) went 2.5 to the
// emergency room in April and is inactive since, there and in the master.

#include "platform/db/db.h"

namespace monitorfixture {

inline const QDate February(2024, 2, 1);
inline const QDate FebruaryEnd(2024, 2, 29);

// Seeds the month; call after reportsfixture::signInWithHospital.
void seedMonth(inv::Db &db);

}  // namespace monitorfixture
