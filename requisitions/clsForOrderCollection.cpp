/*
 * Builds requisition lines from loose values and keeps them in a keyed collection, of which
 * RIVLinesForPO hands out one shared instance for the whole program.
 */
#include "requisitions/clsForOrderCollection.h"

#include "platform/kit/values.h"

namespace requisitions {

clsForOrderCollection::Line clsForOrderCollection::Add(
    const QString &ItemName, const QString &Generic, const QString &AccountCode, const QString &ItemID,
    const QDateTime &StartDate, const QDateTime &EndDate, double Packing, double BOH, double AMC, double SSL,
    double IT, double ForOrderByPiece, double ForOrder, double Percent, double POQuantity, const QString &PONumber,
    qint32 intRIVRecordNumber, const QString &strOrigItemID, const QString &sKey, double UnitCost,
    double SequenceNumber)
{
    auto line = std::make_shared<requisitions::ForOrder>();
    line->ItemName = ItemName;
    line->Generic = Generic;
    line->AccountCode = AccountCode;
    line->ItemID = ItemID;
    line->StartDate = StartDate;
    line->EndDate = EndDate;
    line->Packing = Packing;
    line->BOH = BOH;
    line->AMC = AMC;
    line->SSL = SSL;
    line->IT = IT;
    line->ForOrderByPiece = ForOrderByPiece;
    // The argument counts packs; pieces have the field above.
    line->ForOrderQuantity = ForOrder;
    line->Percent = Percent;
    line->POQty = POQuantity;
    line->PONumber = PONumber;
    line->RIVRecordNumber = intRIVRecordNumber;
    line->OrigItemID = strOrigItemID;
    // The cost arrives as a number but the line keeps it as text.
    line->UnitCost = inv::CStr(UnitCost);
    line->SequenceNumber = SequenceNumber;
    return lines.append(line, sKey);
}

void clsForOrderCollection::RemoveAll()
{
    // Taking the last position each time leaves the earlier positions as they are; an empty
    // collection is left alone.
    while (Count() > 0)
        Remove(Count());
}

clsForOrderCollection &RIVLinesForPO()
{
    // A function-local static lives until the program ends, so callers may hold on to the
    // reference.
    static clsForOrderCollection lines;
    return lines;
}

}  // namespace requisitions
