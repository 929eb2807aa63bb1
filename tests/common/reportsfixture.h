#pragma once
// A small hospital for the report dialogs: five locations (the warehouse
// "19" and the main pharmacy keep stock, two special areas, a laboratory
// that keeps none), three suppliers' items with different costs, units and
// generics, balances positive, zero, negative and on an inactive item,
// statuses never set (Null: active) on the master's PARACETAMOL and the
// warehouse's GAUZE, and the stock-card lines of February 2024 with
// neighbours just outside it.
//
//   TESTDB_OPEN(db);
//   QVERIFY(reportsfixture::signInWithHospital(db));
//
// In February 2024 the warehouse's AMOXICILLIN moved PH 10 + CS 5 + WD 20
// - PC 3 - CC 1 = 31; its PARACETAMOL only by a count (no quantity out).

#include "platform/db/db.h"

namespace reportsfixture {

inline const char *Warehouse = "19";
inline const char *WarehouseName = "PHARMACY WAREHOUSE";
inline const char *MainPharmacy = "20";
inline const char *MainPharmacyName = "MAIN PHARMACY";
inline const char *EmergencyRoom = "21";  // special area
inline const char *OperatingRoom = "23";  // special area
inline const char *Laboratory = "24";     // keeps no stock
inline const char *LaboratoryName = "LABORATORY";

// Seeds the hospital on `db`, signs the test user in with inventory access
// and the warehouse as the workstation's location, and sets the hospital
// texts. False when the sign-in failed.
bool signInWithHospital(inv::Db &db);

// Two classes (C1 anti-infectives, C2 analgesics) and a generic under each
// (G1 amoxicillin, G2 paracetamol).
void seedFormulary(inv::Db &db);

// After a report test: the real viewer and clock back, the current report
// let go, the user signed out.
void endReportTest();

// One stock-card line, dated as given ("2024-02-29 23:59:00").
void cardLine(inv::Db &db, const char *location, const char *item, const char *code, double quantity,
              const char *when);

}  // namespace reportsfixture
