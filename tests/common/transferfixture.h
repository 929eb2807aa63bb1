#pragma once
// A transfer fixture with more than one of everything, written straight into
// the tables. The user U1 keeps locations 10 (PHARMACY, type "D") and 11
// (CSR STORE, type "S"); 12 (OR COMPLEX) is not the user's; 20 (WARD 3)
// and 21 (EMERGENCY ROOM) are targets; 99 is a target without a location
// row. Items A1, B2, C3 are on the master; Z9 is not.
//
// Pending transfers (Status Null):
//   1  10 -> 20  WD-0001   A1 10 x 2.5, B2 4 x 1.25             total 30
//   2  10 -> 21  WD-0002   A1 2 x 2.5, Z9 3 x 7 (no master row)  total 5
//   3  11 -> 20  CS-0001   C3 1 x 100                           total 100
//   4  12 -> 20  OR-0001   not the user's source
//   5  10 -> 99  WD-0003   target without location row
//   7  10 -> 20  WD-0005   no lines                             total empty
//   record 1 has a pending transfer-code row and a converted one.
// Posted (Status 'P'):
//   6  10 -> 20  WD-0004   A1 10 x 2.5, B2 5 x 1.25, 12/01/2026 08:30
//   8  10 -> 20  WD-0004   correction: A1 -4 x 2.5,  12/02/2026 09:15
//   9  11 -> 20  WD-0004   C3 2 x 100 (same number, another source)
//  10  10 -> 21  WD-0006   C3 3 x 100, 12/05/2026
//  11  10 -> 20  WD-0007   B2 2 x 1.25, 12/06/2026
// Withdrawal requests: R-002 (10 -> 21, 12/09/2026, no lines) and R-001
// (10 -> 20, 12/10/2026, A1 5 x 2.5, B2 3 x 1.25) pending at the user's
// pharmacy; R-003 pending at 12; R-004 processed.

#include "platform/db/db.h"

#include <QDateTime>

namespace transferfixture {

struct Line {
    QString item;
    double quantity;
    double unitCost;
};

void seed(inv::Db &db);
void header(inv::Db &db, int record, const QString &source, const QString &target, const QString &number,
            const QList<Line> &lines, bool posted = false, const QDateTime &date = {}, bool correction = false);
// What the transfer entry adds to seed(): items with numeric codes kept at
// the pharmacy (10), costs and stock, the targets' price settings and two
// more posted issuances of the pharmacy:
//   1001 CEFALEXIN 500MG CAP  list 10, packing 10, average 3.5, on hand 50
//   1002 DEXTROSE 5% 1L       list 2,  packing 0,  average 1.1, on hand 8
//   1003 HEPARIN 5000IU       list 80, packing 1,  average 100, on hand 20, ADS stock 6
//   A1 (on hand 30) and B2 (12) are kept there too.
//   11 CSR STORE: a warehouse, mark-up 25, keeping 1001 and 1003 (none on
//   hand), not 1002, A1 or B2; 21 EMERGENCY ROOM: the fixed price formula;
//   20 WARD 3: no mark-up.
//   12  10 -> 11  WD-0011  1001 5 x 3.5, 1003 2 x 100, 12/09/2026 (posted)
//   13  10 -> 21  WD-0012  1002 4 x 1.1,               12/08/2026 (posted)
void seedEntry(inv::Db &db);
// What the transfer posting adds to seed() and seedEntry(): 10 PHARMACY and
// 12 OR COMPLEX become dispensing areas; 1001 converts into its pieces 1001P (packing
// 10, so 2 packs give 20 pieces); 1004 GLOVES LATEX M (list 4, average
// 4.2) is kept at the pharmacy only; balances recorded on the stock cards:
//   10 PHARMACY: A1 30, B2 12, 1001 50, 1002 8, 1003 20 with ADS stock 6, 1004 40
//   11 CSR STORE (warehouse): A1 5, B2 0, 1001 0, 1001P 0, 1003 0; 1002 kept
//   with none on hand and no card; no 1004 row
//   12 OR COMPLEX (dispensing): A1 1, B2 0
void seedPosting(inv::Db &db);
// Signs U1 in with the access given ("A" all types) and its two locations.
bool signIn(inv::Db &db, const QString &access = QStringLiteral("A"));

}  // namespace transferfixture
