#pragma once
// The brands the requisition-line picker offers under a generic: the items
// of the generic kept at the location (a tbInvent row there), of the
// order's supplier unless the order is an emergency purchase, by name and
// then code, each with its Code, Description, Packing and GenericName. The
// procedures sp_Inv_List_RIV_Details_GLCode_Only and its _EP give one
// generic's; the picker reads those of every generic its lines show at once:
//
//   const GenericBrands brands = brandsOfGenerics(db, {"G1", "G2"}, "101", "S1", false);
//   for (const inv::Row &brand : brands.value("G1")) ...

#include "platform/db/db.h"

#include <QHash>
#include <QStringList>

namespace requisitions {

// Each generic's brands, by its GenericID as given; none for a generic
// without brands there.
using GenericBrands = QHash<QString, inv::Rows>;

// In one statement. An empty supplierId with `emergency` false matches the
// items without a supplier, as the procedure does.
GenericBrands brandsOfGenerics(inv::Db &db, const QStringList &generics, const QString &locationId,
                               const QString &supplierId, bool emergency);

// The statement and its values, for the procedures and for measuring it
// bare.
struct BrandsStatement {
    QString sql;
    inv::Args args;
};
BrandsStatement brandsStatement(const QStringList &generics, const QString &locationId, const QString &supplierId,
                                bool emergency);

}  // namespace requisitions
