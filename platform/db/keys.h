#pragma once
// New keys, taken inside the saving transaction (see runInTransaction):
//
// - Document numbers come from counters in tbInvDocCounter, one row per
//   document kind, location and year, advanced by one atomic
//   upsert-and-return, so two workstations never get the same number and a
//   rolled-back save gives its number back.
//
//     runInTransaction(db, [&] {
//         const int n = nextDocNumber(db, "RR", locationId);       // 1, 2, 3 ...
//         const QString docNo = formatDocNumber(rrPrefix, n);       // "RR00012"
//         ...
//     });
//
// - "Highest plus one" codes of the code tables, suppliers, locations,
//   divisions and items: the highest whole-number code plus one, taken
//   under a lock on a column with a unique constraint. Codes that are not
//   whole numbers are skipped; the letter P of old item codes is ignored
//   ("P00123" counts as 123). A code that would not fit its width, or a
//   32-bit integer, is refused. Integer code columns (units of measure,
//   group types, card types) take the same function.
//
//     runInTransaction(db, [&] {
//         const QString id = nextCode(db, codes::Supplier);           // "1043"
//         db.exec("INSERT INTO tbInvSupplier (SupplierID, ...) VALUES (?, ...)", {id, ...});
//     });

#include "platform/db/db.h"

namespace inv {

// The next number of a counter (1 for the first). Throws unless `db` is in
// a transaction. `locationId` is '' and `year` 0 for a counter that is
// hospital-wide or never resets.
int nextDocNumber(Db &db, const QString &docKind, const QString &locationId = {}, int year = 0);

// prefix + number padded to 5 digits.
QString formatDocNumber(const QString &prefix, int number);

// A code column whose new values are whole numbers: text holding them, or an
// integer column.
struct CodeColumn {
    QString table;
    QString column;               // must carry a primary key or unique constraint
    int width = 4;                // most digits a code may have
    bool ignoreLetterP = false;   // old item codes carry a "P"
    bool integerColumn = false;   // the column holds integers, not text
};

// The largest code any code column takes: codes are 32-bit.
constexpr qint64 LargestCode = 2147483647;

namespace codes {
inline const CodeColumn Item{QStringLiteral("tbInvMaster"), QStringLiteral("ItemID"), 5, true};
inline const CodeColumn Supplier{QStringLiteral("tbInvSupplier"), QStringLiteral("SupplierID"), 4};
inline const CodeColumn Location{QStringLiteral("tbInvLocation"), QStringLiteral("LocationID"), 4};
inline const CodeColumn Division{QStringLiteral("tbInvDivision"), QStringLiteral("DivisionID"), 4};
}  // namespace codes

// The highest whole-number code of the column plus one, as text without
// leading zeros ("1" for an empty table). Throws unless `db` is in a
// transaction, and with a clear message when the code would not fit its
// width or 32 bits.
QString nextCode(Db &db, const CodeColumn &column);

}  // namespace inv
