/*
 * Turns stored letters and codes back into enum values by trimming the text and comparing it, case
 * included, with the spelling the header gives each value.
 */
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

std::optional<PostingState> postingState(const QString &stored)
{
    // Blank text trims to empty, which equals Pending's null letter.
    const QString s = stored.trimmed();
    for (PostingState st : {PostingState::Pending, PostingState::Posted})
        if (s == letter(st))
            return st;
    return std::nullopt;
}

std::optional<DocumentKind> documentKind(const QString &stored)
{
    const QString s = stored.trimmed();
    // Counts from Receipt, the first kind, so SeveralOrders must stay the last.
    for (int k = 0; k <= int(DocumentKind::SeveralOrders); ++k)
        if (s == QLatin1String(codeChars(DocumentKind(k))))
            return DocumentKind(k);
    return std::nullopt;
}

}  // namespace inv
