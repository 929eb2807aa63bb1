#include "platform/db/sqlitewrites.h"

#include <sqlite3.h>

#include <algorithm>

namespace inv {

namespace {

constexpr int LargestWrite = 64 * 1024;  // well below the system layer's 128 KiB - 1

// An open file of the layer: the system layer's file right behind it.
struct PieceFile {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_vfs *systemVfs = nullptr;

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<PieceFile *>(f)->real; }

int pieceWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    const auto *bytes = static_cast<const char *>(data);
    sqlite3_file *r = real(f);
    for (int done = 0; done < amount;) {
        const int piece = std::min(amount - done, LargestWrite);
        if (const int rc = r->pMethods->xWrite(r, bytes + done, piece, offset + done); rc != SQLITE_OK)
            return rc;
        done += piece;
    }
    return SQLITE_OK;
}

// Every other method passes the call on as it came.
int pieceClose(sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); }
int pieceRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int pieceTruncate(sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int pieceSync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int pieceFileSize(sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); }
int pieceLock(sqlite3_file *f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int pieceUnlock(sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int pieceCheckReservedLock(sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int pieceFileControl(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int pieceSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int pieceDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int pieceShmMap(sqlite3_file *f, int region, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int pieceShmLock(sqlite3_file *f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void pieceShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int pieceShmUnmap(sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int pieceFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int pieceUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *page) { return real(f)->pMethods->xUnfetch(real(f), offset, page); }

// The methods of a file of the system layer's version 3 (shared memory and
// memory mapping); a file of an older version gets as many as it has.
sqlite3_io_methods methodsOfVersion(int version)
{
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = pieceClose;
    m.xRead = pieceRead;
    m.xWrite = pieceWrite;
    m.xTruncate = pieceTruncate;
    m.xSync = pieceSync;
    m.xFileSize = pieceFileSize;
    m.xLock = pieceLock;
    m.xUnlock = pieceUnlock;
    m.xCheckReservedLock = pieceCheckReservedLock;
    m.xFileControl = pieceFileControl;
    m.xSectorSize = pieceSectorSize;
    m.xDeviceCharacteristics = pieceDeviceCharacteristics;
    if (version >= 2) {
        m.xShmMap = pieceShmMap;
        m.xShmLock = pieceShmLock;
        m.xShmBarrier = pieceShmBarrier;
        m.xShmUnmap = pieceShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = pieceFetch;
        m.xUnfetch = pieceUnfetch;
    }
    return m;
}

const sqlite3_io_methods pieceMethods[] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};

int pieceOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *f = reinterpret_cast<PieceFile *>(file);
    f->base.pMethods = nullptr;
    f->real = reinterpret_cast<sqlite3_file *>(f + 1);
    const int rc = systemVfs->xOpen(systemVfs, name, f->real, flags, outFlags);
    // A file the system layer did not open has no methods: SQLite then
    // closes nothing.
    if (const sqlite3_io_methods *m = f->real->pMethods)
        f->base.pMethods = &pieceMethods[std::clamp(m->iVersion, 1, 3) - 1];
    return rc;
}

}  // namespace

bool wholeWritesVfs()
{
    static const bool registered = [] {
        systemVfs = sqlite3_vfs_find(nullptr);
        if (!systemVfs)
            return false;
        // The system layer's own functions for names, access, randomness and
        // time; only the opening of a file is this layer's.
        static sqlite3_vfs vfs = *systemVfs;
        vfs.pNext = nullptr;
        vfs.zName = "inv-whole-writes";
        vfs.szOsFile = int(sizeof(PieceFile)) + systemVfs->szOsFile;
        vfs.xOpen = pieceOpen;
        return sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    }();
    return registered;
}

}  // namespace inv
