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
// Signs U1 in with the access given ("A" all types) and its two locations.
bool signIn(inv::Db &db, const QString &access = QStringLiteral("A"));

}  // namespace transferfixture
