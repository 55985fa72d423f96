// A full disk for the tests: SQLite's default file layer wrapped so that writes fail as on a full
// disk once a given number of bytes has been written. Registered as the default when a test
// program starts, so every store the program opens goes through it; no limit until one is set.
#pragma once

#include <sqlite3.h>

#include <mutex>

namespace testdisk {

namespace detail {

inline long long space = -1;  // bytes that may still be written; negative: no limit
inline sqlite3_vfs* system = nullptr;

struct LimitedFile {
    sqlite3_file base;
    sqlite3_file* real;  // the system's file, stored right behind this struct
};

inline sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<LimitedFile*>(f)->real;
}

inline int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 offset) {
    if (space >= 0) {
        if (space < n) {
            space = 0;
            return SQLITE_FULL;
        }
        space -= n;
    }
    return real(f)->pMethods->xWrite(real(f), data, n, offset);
}

inline const sqlite3_io_methods kMethods = {
    3,
    [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); },
    [](sqlite3_file* f, void* data, int n, sqlite3_int64 offset) {
        return real(f)->pMethods->xRead(real(f), data, n, offset);
    },
    write,
    [](sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
    [](sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
    [](sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
    [](sqlite3_file* f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
    [](sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
    [](sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    },
    [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); },
    [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
    [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
    },
    [](sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    },
    [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); },
    [](sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); },
    [](sqlite3_file* f, sqlite3_int64 offset, int n, void** out) {
        return real(f)->pMethods->xFetch(real(f), offset, n, out);
    },
    [](sqlite3_file* f, sqlite3_int64 offset, void* p) {
        return real(f)->pMethods->xUnfetch(real(f), offset, p);
    },
};

inline int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* f = reinterpret_cast<LimitedFile*>(file);
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = system->xOpen(system, name, f->real, flags, outFlags);
    f->base.pMethods = f->real->pMethods ? &kMethods : nullptr;
    return rc;
}

// Makes the wrapper SQLite's default file layer, once.
inline bool install() {
    static sqlite3_vfs vfs;
    static std::once_flag once;
    std::call_once(once, [] {
        system = sqlite3_vfs_find(nullptr);
        vfs = *system;
        vfs.zName = "tollmere-test-disk";
        vfs.szOsFile = int(sizeof(LimitedFile)) + system->szOsFile;
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    });
    return true;
}

// Before main, so that stores opened in a fixture's set-up already write through it.
inline const bool installed = install();

}  // namespace detail

// Writes to every store file fail as on a full disk once `bytes` more bytes have been written.
// Negative lifts the limit. Main thread.
inline void limit(long long bytes) {
    detail::install();
    detail::space = bytes;
}

}  // namespace testdisk
