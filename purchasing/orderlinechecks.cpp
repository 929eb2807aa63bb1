#include "purchasing/orderlinechecks.h"

#include "platform/kit/gridentry.h"
#include "platform/kit/linecells.h"
#include "purchasing/pocolumns.h"

namespace purchasing {

void checkOrderLines(const inv::GridEntry *lines, const inv::GridEntry *freeGoods, const std::function<bool(int)> &isOrderLine)
{
    using inv::Least;
    const QString source = QStringLiteral("SavePurchaseOrder");
    for (int row = 1; row < lines->Rows(); ++row) {
        if (!isOrderLine(row))
            continue;
        const inv::LineCells cells(source, row);
        const auto cell = [&](int col) { return lines->TextMatrix(row, col); };
        cells.number(cell(line::Units), "number of units", Least::AboveZero);
        cells.whole(cell(line::Packing), "packing", Least::AtLeastOne);
        const std::pair<int, const char *> numbers[] = {
            {line::Cost, "cost"}, {line::Total, "total"}, {line::Discount, "discount"}, {line::NetTotal, "net total"},
            {line::Free, "free quantity"}, {line::AddDiscount, "additional discount"}, {line::AvgCons, "average consumption"},
            {line::MinStock, "minimum stock"}, {line::OnHand, "on hand"}, {line::DeliveryTime, "delivery time"}};
        for (const auto &[col, name] : numbers)
            cells.number(cell(col), name, Least::Any, 0.0);
        const std::pair<int, const char *> wholes[] = {{line::UOMID, "unit of measure"}, {line::RIVRecord, "requisition"},
                                                       {line::RIVSequence, "requisition line"}, {line::Sequence, "line number"}};
        for (const auto &[col, name] : wholes)
            cells.whole(cell(col), name, Least::Any, 0.0);
    }
    for (int row = 1; row < freeGoods->Rows(); ++row) {
        if (freeGoods->TextMatrix(row, freegoods::Description).isEmpty())
            continue;
        const inv::LineCells cells(source, row);
        // An empty quantity is saved as 0.
        cells.number(freeGoods->TextMatrix(row, freegoods::Quantity), "free goods quantity", Least::NotNegative, 0.0);
        cells.number(freeGoods->TextMatrix(row, freegoods::TotalCost), "free goods total cost", Least::Any, 0.0);
    }
}

}  // namespace purchasing
