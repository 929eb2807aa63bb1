#pragma once
// The libpq functions the database layer calls itself (its pipelines, its
// prepared statements, its row stream), found in libpq.so.5 the first time
// a PostgreSQL connection needs one. The program does not link libpq: a
// SQLite site never loads it (with the 22 libraries it brings, it was most
// of what the start cost beyond Qt's own), and a PostgreSQL site has it
// loaded already by Qt's PostgreSQL driver when its connection opens.

#include <libpq-fe.h>

namespace inv {

#define INV_LIBPQ_FUNCTIONS(X)                                                                    \
    X(PQclear) X(PQenterPipelineMode) X(PQerrorMessage) X(PQexitPipelineMode) X(PQfname)          \
    X(PQftype) X(PQgetResult) X(PQgetisnull) X(PQgetlength) X(PQgetvalue) X(PQnfields)            \
    X(PQntuples) X(PQpipelineStatus) X(PQpipelineSync) X(PQresultErrorMessage) X(PQresultStatus)  \
    X(PQsendPrepare) X(PQsendQueryParams) X(PQsendQueryPrepared) X(PQsetSingleRowMode) X(PQstatus)

// Each member bears the name of the libpq function it points to.
struct LibPq {
#define INV_LIBPQ_MEMBER(name) decltype(&::name) name = nullptr;
    INV_LIBPQ_FUNCTIONS(INV_LIBPQ_MEMBER)
#undef INV_LIBPQ_MEMBER
};

// libpq's functions, loaded on the first call. Throws AppError naming the
// library when it cannot be loaded (the libpq5 package missing) or lacks a
// function (a libpq older than 14, without pipeline mode).
const LibPq &libpq();

// The same from the library file named: libpq() once, and the tests.
LibPq loadLibPq(const char *file);

}  // namespace inv
