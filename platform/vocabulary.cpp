#include "platform/vocabulary.h"

namespace inv {

std::optional<OrderStatus> orderStatus(const QString &stored)
{
    const QString s = stored.trimmed();
    if (s.size() != 1)
        return std::nullopt;
    for (OrderStatus st : {OrderStatus::Unserved, OrderStatus::BackOrder, OrderStatus::Held, OrderStatus::Processed,
                           OrderStatus::Cancelled})
        if (s.at(0) == QLatin1Char(letterChar(st)))
            return st;
    return std::nullopt;
}

}  // namespace inv
