#include "fororder/colGeneric.h"

#include "platform/apperror.h"
#include "platform/kit/values.h"

namespace fororder {

namespace {

inv::AppError collectionError(const QString &text)
{
    return inv::AppError(5, QStringLiteral("colGeneric"), text);
}

}  // namespace

colGeneric::Line colGeneric::Add(const QString &GenericName, const QString &GLCode, const QDateTime &LastDeliveryDate,
                                 double LastDeliveryQuantity, double BOH, double AMC, double IT,
                                 double ForOrderQuantity, const QString &strUOM, const QString &strUOM_ID,
                                 double dblListCost, bool blnGenericOrBrand, double dblDT, double dblSSL,
                                 qint32 intPacking, double dblStockUsed, double dblInterval, double dblConsumption,
                                 double dblReOrder, const QString &sKey)
{
    const QString key = sKey.toUpper();
    if (!key.isEmpty() && indexOf(sKey) >= 0)
        throw collectionError(QStringLiteral("This key is already associated with an element of this collection"));
    auto line = std::make_shared<GenericObject>();
    line->GenericName = GenericName;
    line->GLCode = GLCode;
    line->LastDeliveryDate = LastDeliveryDate;
    line->LastDeliveryQuantity = inv::CLng(LastDeliveryQuantity);
    line->BOH = BOH;
    line->AMC = AMC;
    line->IT = IT;
    line->ForOrderQuantity = ForOrderQuantity;
    line->UOM = strUOM;
    line->UOM_ID = strUOM_ID;
    line->ListCost = dblListCost;
    line->GenericOrBrand = blnGenericOrBrand;
    line->DT = dblDT;
    line->SSL = dblSSL;
    line->Packing = intPacking;
    line->StockUsed = dblStockUsed;
    line->Interval = dblInterval;
    line->Consumption = dblConsumption;
    line->ReOrder = dblReOrder;
    lines.push_back({line, key});
    return line;
}

int colGeneric::indexOf(const QVariant &vntIndexKey) const
{
    if (vntIndexKey.typeId() == QMetaType::QString) {
        const QString key = vntIndexKey.toString().toUpper();
        for (size_t i = 0; i < lines.size(); ++i)
            if (!key.isEmpty() && lines[i].key == key)
                return int(i);
        return -1;
    }
    bool ok = false;
    const qlonglong position = vntIndexKey.toLongLong(&ok);
    return ok && position >= 1 && position <= Count() ? int(position - 1) : -1;
}

colGeneric::Line colGeneric::Item(const QVariant &vntIndexKey) const
{
    const int i = indexOf(vntIndexKey);
    if (i < 0)
        throw collectionError(QStringLiteral("Invalid procedure call or argument"));
    return lines[size_t(i)].line;
}

void colGeneric::Remove(const QVariant &vntIndexKey)
{
    const int i = indexOf(vntIndexKey);
    if (i < 0)
        throw collectionError(QStringLiteral("Invalid procedure call or argument"));
    lines.erase(lines.begin() + i);
}

colGeneric &ForOrderItems()
{
    static colGeneric items;
    return items;
}

}  // namespace fororder
