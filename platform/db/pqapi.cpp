#include "platform/db/pqapi.h"

#include "platform/apperror.h"

#include <dlfcn.h>

namespace inv {

LibPq loadLibPq(const char *file)
{
    const auto failure = [file](const QString &why) {
        return AppError(AppError::DatabaseErrorNumber, QStringLiteral("Database"),
                        QStringLiteral("The PostgreSQL client library %1 could not be loaded: %2")
                            .arg(QString::fromLocal8Bit(file), why));
    };
    // Kept loaded for the rest of the run: the functions are used until it ends.
    void *library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw failure(QString::fromLocal8Bit(dlerror()));
    LibPq api;
#define INV_LIBPQ_RESOLVE(name)                                                                    \
    api.name = reinterpret_cast<decltype(api.name)>(dlsym(library, #name));                        \
    if (!api.name)                                                                                 \
        throw failure(QStringLiteral("it has no function %1").arg(QLatin1String(#name)));
    INV_LIBPQ_FUNCTIONS(INV_LIBPQ_RESOLVE)
#undef INV_LIBPQ_RESOLVE
    return api;
}

const LibPq &libpq()
{
    // A failed load throws before the table is made: the next call tries again.
    static const LibPq api = loadLibPq("libpq.so.5");
    return api;
}

}  // namespace inv
