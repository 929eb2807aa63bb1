#pragma once
// A small receiving fixture: location "19" (Pharmacy), suppliers "7"
// (Acme) and "8" (Beta), items A and B ("A ITEM", packing 10) kept at the location
// with 100 pieces on hand, and posted or pending receiving reports and
// returns written straight into tbInvRRHeader and tbInvRRDetails.
//
//   rrfixture::seed(db);
//   rrfixture::receipt(db, 1, "INV-1", {{"A", 10, 10, 100.0, "L1", QDate(2028, 6, 30)}});
//   rrfixture::returned(db, 2, "CM-1", "INV-1", {{"A", 30, 1, 30.0, "L1", {}}});

#include "platform/db/db.h"
#include "receiving/returnsave.h"

namespace rrfixture {

inline const QString Loc = QStringLiteral("19");
inline const QString Supplier = QStringLiteral("7");
// Works at Loc: saves and posts the fixture's documents.
inline const QString User = QStringLiteral("EMP1");

struct Line {
    QString item;
    double quantity;  // packs ("PU") or pieces ("RS")
    int packing;
    double total;
    QString lot;
    QDate expiry;
};

void seed(inv::Db &db);
// A report of `supplier` at Loc, posted unless `pending`; dated
// `transDate` (now when invalid).
void receipt(inv::Db &db, int record, const QString &invoice, const QList<Line> &lines,
             const QString &supplier = Supplier, bool pending = false, const QDateTime &transDate = {},
             bool correction = false);
// A return (CM No. `cm`) against `invoice`, posted unless `pending`.
void returned(inv::Db &db, int record, const QString &cm, const QString &invoice, const QList<Line> &lines,
              bool pending = false, bool correction = false);
// A return record (CM No. `cm`) against INV-1 by User at Loc, dated 1 March
// 2026 at `time`, for a test to save.
receiving::Return invoiceReturn(const QString &cm, QVector<receiving::ReturnLine> lines, bool correction = false,
                                const QTime &time = QTime(10, 0));

}  // namespace rrfixture
