#include "platform/db/pqapi.h"

#include "platform/apperror.h"
#include "platform/loadedlibrary.h"

namespace inv {

LibPq loadLibPq(const char *file)
{
    const LoadedLibrary library(file, QStringLiteral("PostgreSQL client library"), AppError::DatabaseErrorNumber);
    LibPq api;
#define INV_LIBPQ_FIND(name) library.find(api.name, #name);
    INV_LIBPQ_FUNCTIONS(INV_LIBPQ_FIND)
#undef INV_LIBPQ_FIND
    return api;
}

const LibPq &libpq()
{
    // A failed load throws before the table is made: the next call tries again.
    static const LibPq api = loadLibPq("libpq.so.5");
    return api;
}

}  // namespace inv
