#pragma once
// Where the transfer entry hands its document to the save: called inside
// the entry's one transaction with the document as collected (header, its
// lines in the grid's order, the correction mark). A save refuses by
// throwing inv::AppError, whose text the entry shows.

#include "platform/apperror.h"
#include "platform/db/db.h"
#include "stock/transfer.h"

#include <functional>

namespace stock {

inline std::function<void(inv::Db &, stock::Transfer &)> SaveTransferDocument = [](inv::Db &, stock::Transfer &) {
    throw inv::AppError(inv::AppError::DatabaseErrorNumber, QStringLiteral("SaveTransferDocument"),
                        QStringLiteral("The transfer save is not available."));
};

}  // namespace stock
