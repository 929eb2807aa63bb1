/*
 * Fills each line completely before handing it to the keyed collection, whose append checks the
 * key, so a refused key leaves the collection as it was.
 */
#include "fororder/colGeneric.h"

#include "platform/apperror.h"
#include "platform/kit/values.h"

namespace fororder {

colGeneric::Line colGeneric::Add(const QString &GenericName, const QString &GLCode, const QDateTime &LastDeliveryDate,
                                 double LastDeliveryQuantity, double BOH, double AMC, double IT,
                                 double ForOrderQuantity, const QString &strUOM, const QString &strUOM_ID,
                                 double dblListCost, bool blnGenericOrBrand, double dblDT, double dblSSL,
                                 qint32 intPacking, double dblStockUsed, double dblInterval, double dblConsumption,
                                 double dblReOrder, const QString &sKey)
{
    auto line = std::make_shared<GenericObject>();
    line->GenericName = GenericName;
    line->GLCode = GLCode;
    line->LastDeliveryDate = LastDeliveryDate;
    // The one figure rounded on the way in: 12.5 becomes 12 and 13.5 becomes 14, while stock,
    // consumption and order quantities keep their fractions.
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
    return lines.append(line, sKey);
}

colGeneric &ForOrderItems()
{
    // Built at the first call and kept until the program ends. Lines stay in it between calls
    // until Remove takes them out, so another hand-over adds to those already there.
    static colGeneric items;
    return items;
}

}  // namespace fororder
