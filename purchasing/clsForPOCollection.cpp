/*
 * Builds the order lines chosen for receiving and keeps them in one program-wide list. Add()
 * checks the VAT, fills a shared record and appends it under the given key, while POLinesForRR()
 * hands every caller the same list. Add() never clears earlier lines, so a new selection has to
 * empty the list first.
 */
#include "purchasing/clsForPOCollection.h"

#include "platform/kit/values.h"

clsForPOCollection::Line clsForPOCollection::Add(const QString &ItemName, const QString &ItemID, double Packing,
                                                 double POQty, const QString &PONumber, double UnitCost, double Deal1,
                                                 double Deal2, double Discount, double addDiscount,
                                                 const QVariant &VatInclusive, double SequenceNumber,
                                                 const QString &sKey, double TotalNetCost, double TotalCost)
{
    // Checked before the record is made, so a refused VAT leaves the list as it was.
    if (!inv::IsNumeric(VatInclusive))
        throw inv::AppError(13, QStringLiteral("clsForPOCollection"), QStringLiteral("Type mismatch"));
    auto line = std::make_shared<ForPO>();
    line->ItemName = ItemName;
    line->ItemID = ItemID;
    line->Packing = Packing;
    line->POQty = POQty;
    line->PONumber = PONumber;
    line->UnitCost = UnitCost;
    line->Deal1 = Deal1;
    line->Deal2 = Deal2;
    line->Discount = Discount;
    line->addDiscount = addDiscount;
    // As a number converts: a text with thousands separators reads whole.
    line->VatInclusive = VatInclusive.typeId() == QMetaType::QString
                             ? inv::Val(VatInclusive.toString().remove(QLatin1Char(',')))
                             : VatInclusive.toDouble();
    line->SequenceNumber = SequenceNumber;
    line->TotalNetCost = TotalNetCost;
    line->TotalCost = TotalCost;
    // The record joins the list only once its fields are all set.
    return lines.append(line, sKey);
}

namespace purchasing {

clsForPOCollection &POLinesForRR()
{
    // Built on the first call and then shared, so lines stay between callers until removed.
    static clsForPOCollection lines;
    return lines;
}

}  // namespace purchasing
