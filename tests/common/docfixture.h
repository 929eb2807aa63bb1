#pragma once
// Documents with more than one of everything, so that a statement that
// forgets one of its conditions changes a figure: two stock-keeping
// locations and a ward, items of different costs and packings kept at
// several locations, an item in no document, a posted report with a
// pending one beside it, an order whose lines are cancelled, back-ordered,
// held, received and open, and a second supplier with an order of its own.
//
//   const docfixture::Documents fx(db);
//   receiving::Receipt r = docfixture::newReport(fx.pharmacyId, fx.mixedOrder,
//                                                {docfixture::reportLine(fx.itemB, 2, 12, 36)});
//   ... save and post it ...
//   QCOMPARE(stockAverage(db, fx.centralId, fx.itemA), 6.0);  // untouched
//
// Locations: "19" Pharmacy (prefix "RR") and "20" Central Supply (prefix
// "CS") keep stock; "30" Ward 3 dispenses. Suppliers "7" Acme and "8" Beta.
// The user "EMP1" works at all three.
//
// Items (master average / packing), with OnHand and average by location
// (each balance recorded on its card). Every row's prices and markups
// (in-patient / out-patient) are its location's: "19" 30 / 36 with 20 / 30 %,
// "20" 40 / 48 with 25 / 35 %, "30" 50 / 60 with 10 / 15 %.
//   A      2 / 10   19: 100 at 2    20: 50 at 6    30: 5 at 2.5
//   B      3 / 12   19: 100 at 3    20: 30 at 5
//   C      2 / 10                   20: 20 at 9       (not kept at "19")
//   K      2 / 10   19: 100 at 2                      (a kit item)
//   P      2 / 10   19: 100 at 2                      (a transfer code)
//   10001  0.5/100  19: 500 at 0.5                    (a code of digits)
//   D      4 / 5    19: 40 at 4     20: 10 at 8       (in no document)
// Price statuses differ by kind: A in 'N', out none; B in none, out 'N';
// everything else none, but D at "20": in 'N', out none.
//
// Orders, all dated 2 March 2026:
//   PO1 (record 1, Acme, "19"), open 'U': 1 A 5 packs 'U'; 2 B 3 packs 'U'.
//   PO2 (record 2, Acme, "19"), back order 'B':
//     1 A     4 packs 'C' (cancelled)
//     2 B     6 packs 'B', 2 owed (4 came on the posted report)
//     3 10001 5 packs 'X' (held by the pending report, 2 packs on it)
//     4 K     2 packs 'P' (received on the posted report)
//     5 P     3 packs 'U' (open)
//   PO3 (record 3, Beta, "20"), open 'U': 1 A 2 packs 'U'.
// Reports of PO2 at "19": record 1 "INV-0" posted (B 4 packs of 12 at 36,
// K 2 packs of 10 at 20), record 2 "INV-P" pending (10001 2 packs of 100
// at 50).

#include "platform/db/db.h"
#include "receiving/receipt.h"

namespace docfixture {

struct Documents {
    // `lastCount` is the stock rows' LastInventoryCount.
    explicit Documents(inv::Db &db, const QVariant &lastCount = {});

    QString pharmacyId = QStringLiteral("19");
    QString centralId = QStringLiteral("20");
    QString wardId = QStringLiteral("30");
    QString supplierId = QStringLiteral("7");
    QString secondSupplierId = QStringLiteral("8");

    QString itemA = QStringLiteral("A");
    QString itemB = QStringLiteral("B");
    QString itemNotAtPharmacy = QStringLiteral("C");
    QString kitItem = QStringLiteral("K");
    QString transferItem = QStringLiteral("P");
    QString digitsItem = QStringLiteral("10001");
    QString itemOutside = QStringLiteral("D");

    qint32 firstOrder = 1;
    qint32 mixedOrder = 2;
    qint32 secondSupplierOrder = 3;
    // The sequence numbers of the mixed order's lines.
    int cancelledLine = 1;
    int backOrderedLine = 2;
    int heldLine = 3;
    int receivedLine = 4;
    int openLine = 5;

    qint32 postedReport = 1;
    qint32 pendingReport = 2;
};

// The figures the for-order statement reads, added to the documents on
// demand (the other tests' figures stay as they are):
//   Hospital lead time 3 months, safety stock 2 months; Acme 2 and 1, Beta
//   none (so the hospital's). Generics G1 "AMOXICILLIN" (B, 10001) and G2
//   "PARACETAMOL" (A); D and C are Beta's, the rest Acme's. A comes in a
//   "BOX" (unit 3).
//   Stored AMC over 1 Sept 2025 - 28 Feb 2026: at "19" A 30, B 12, 10001
//   100, D 8 (K and P none); at "20" A 99.
//   Withdrawals ("WD") of A at "19": 900 on 31 Aug 2025, 60 on 10 Oct, 30
//   on 28 Feb 2026 at 23:00, 500 on 1 Mar 2026; beside them A at "20" 700
//   (1 Nov), B at "19" 120 (1 Dec) and a receipt ("PU") of A at "19" 400 (5 Dec).
//   Every order line carries its order's location, and PO2 has a sixth
//   line: D 4 packs of 5, back-ordered (1 owed) and taken over by a re-order.
//   So on order at "19": A 50, B 30 + 2 x 12 = 54, 10001 500, P 30, K and D
//   none; at "20" A 20.
//   Requisitions: PR-1 (5 Jan 2026, "19") A 3; PR-2 (5 Feb, "19") B 4, A 7,
//   A 8; PR-3 (5 Feb, "19", a later record) B 6; PR-4 (20 Feb, "20") A 11.
//   Days of cover: "19" lead 3, floor 2, ceiling 10 days; "20" 7, 5, 20.
void addForOrderFigures(inv::Db &db, const Documents &fx);

// What the pharmacy needs, on top of addForOrderFigures, with every date
// fixed so the figures do not move with the clock:
//   A new item "20002" (Beta's, 3 / 10, in no document) ordered by its
//   minimum stock: at "19" none on hand and a minimum of 1, at "20" 30 on
//   hand and a minimum of 500 (codes of digits, so a look-up finds it by
//   code). Its withdrawals at "19": 300 on 31 Aug 2025, 120 on 15 Nov, 60
//   on 28 Feb 2026 at 23:30, 200 on 1 Mar at midnight; beside them 500 at
//   "20" (1 Dec) and a receipt of 400 at "19" (10 Jan).
//   Every stock row's consumption period is 1 Sept 2025 - 28 Feb 2026, and
//   the stored AMCs become: at "19" A 60, B 60, 10001 400, D 12, K 10, P 0,
//   20002 none; at "20" A 99, B 20, C 5, D 3, 20002 none.
//   A's barcode is "4800000000017"; item names in capitals ("ITEM A").
// So the chart of "19" under the ceiling scheme (BOH and IT as listed):
//   A  ceiling 2 x 60 + 60 = 180 - 100 - 50 = 30 pieces: 3 packs of 10
//   B  180 - 100 - 54 = 26 pieces: 3 packs of 12
//   10001  1200 - 500 - 500 = 200 pieces: 2 packs of 100
//   D  (Beta: the hospital's 3 and 2 months) 60 - 40 = 20 pieces: 4 packs of 5
//   K  30 - 100, P 0 - 0 - 30, 20002 0: nothing
// A's withdrawals at "19" by month: Aug 2025 900, Oct 60, Feb 2026 30 (late
// on the 28th), Mar 500 (the 1st at midnight); B's Dec 120.
void addPharmacyNeeds(inv::Db &db, const Documents &fx);

// More orders, reports and requisitions for the purchasing lists, on top
// of addForOrderFigures (P then has no supplier). All of Acme at "19":
//   PO8 (record 8, 1 Mar 2026 08:00, before PO1 though numbered after it),
//     'B': 1 B 2 packs back-ordered (1 owed), no re-order; total 1234.50,
//     requisition R-1 of 20 Feb, invoice INV-9, remarks "rush".
//   PO4 (record 4, 1 Mar 10:00) an emergency order: 1 A 2 packs 'U'.
//   PO5 'C' and PO6 'P' (3 and 4 Mar) hold one new line each (A).
//   PO7 (1 Mar 09:00) 'U' with no line open: 'X', 'P', 'C' and a back
//     order taken over by a re-order.
//   PO1 gets a third line: C 5 packs of 10 'U', ordering line 2 of PR-6 in full.
//   PO2's back-ordered line is priced: 20 a pack, amount 100, net 90,
//   discount 5 % and 2.50, 1 free, with VAT (the hospital's 12), re-order
//   number 0.
// Reports of B (list cost a pack): "INV-3" of Beta posted 7 Mar at 26 and
// "INV-5" posted 7 Mar at 27 (records 3 and 5, same time); beside them,
// all later and none a cost paid: "INV-4" pending, "INV-6" a posted
// correction, "INV-7" posted with its line free goods, "INV-8" posted as a
// donation, and a return (record 9).
// Requisitions at "19": PR-5 (10 Feb, emergency) D 5; PR-6 (28 Feb
// 23:59:59) D 5, C 5, P 5; PR-7 (1 Mar 00:00) K 5; all in packs of 10.
void addOrderKinds(inv::Db &db, const Documents &fx);

// A line of a new report: `packs` of `packing` at `packCost` a pack (lot
// "L<sequence>", expiring 30 June 2028), against the order line `sequence`
// (0: by its item) of `order` (0: the report's own order).
receiving::ReceiptLine reportLine(const QString &item, double packs, int packing, double packCost, qint32 order = 0,
                                    qint64 sequence = 0);
// A new report of Acme ("INV-9", 9 March 2026) at `location`, received
// against `order` (0: none).
receiving::Receipt newReport(const QString &location, qint32 order, const QVector<receiving::ReceiptLine> &lines);

}  // namespace docfixture
