#include "common/longtexts.h"

namespace longtexts {

namespace {

// Words of a label, enough to fill the widest column.
const QString Words = QStringLiteral(
    "15MG/5ML SYRUP 60ML AMBER BOTTLE WITH DOSING CUP FOR ORAL USE ONLY STORE BELOW 30C PROTECT FROM LIGHT "
    "KEEP OUT OF REACH OF CHILDREN");

// `column` of every row of `table` filled up to `width` characters with words.
void fill(inv::Db &db, const char *table, const char *column, int width)
{
    db.exec(QStringLiteral("UPDATE %1 SET %2 = SUBSTR(COALESCE(%2, '') || ' ' || ?, 1, %3)")
                .arg(QLatin1String(table), QLatin1String(column))
                .arg(width),
            {Words});
    // A last blank would print as nothing: the text ends on a letter.
    db.exec(QStringLiteral("UPDATE %1 SET %2 = SUBSTR(%2, 1, %3) || 'X' WHERE SUBSTR(%2, %4, 1) = ' '")
                .arg(QLatin1String(table), QLatin1String(column))
                .arg(width - 1)
                .arg(width));
}

}  // namespace

void lengthen(inv::Db &db)
{
    fill(db, "tbInvMaster", "ItemName", 100);
    fill(db, "tbInvMaster", "ItemDesc", 50);
    fill(db, "tbInvMaster", "BrandName", 50);
    fill(db, "tbInvSupplier", "SupplierName", 100);
    fill(db, "tbforGeneric", "GenericName", 100);
    fill(db, "tbInvClassification", "ItemClassificationName", 50);
    fill(db, "tbInvUnitOfMeasure", "UnitOfMeasure", 30);
    fill(db, "tbInvTerms", "Terms", 50);
    fill(db, "tbInvLocation", "Location", 50);
    // One word of 40 characters, each medicine's own.
    db.exec(QStringLiteral("UPDATE tbInvMaster SET DOHCode = SUBSTR('EDL-2026-ANTI-INFECTIVES-ORAL-SOLIDS-' || ItemID || "
                           "'-000000000000', 1, 40) WHERE DOHCode IS NOT NULL"));
}

}  // namespace longtexts
