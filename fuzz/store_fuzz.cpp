// Fuzzes the store's opening of a save: any bytes as the save file are opened as a store, or
// moved aside byte for byte and a new store started; the store then takes a write.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/scratch_folder.h"
#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/store.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own, in memory where the machine has it.
const fs::path& folder() {
    return fuzzing::scratchFolder("store");
}

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pf::setLogSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = folder();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
    const std::string save = (dir / "save.db").string();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(save, std::ios::binary) << bytes;

    pf::clearFatalError();
    {
        pf::Store store;
        if (!store.open(save)) std::abort();  // a regular file in a writable folder opens
        store.entries();
        store.getString("selectItem", "NULL");
        if (!pf::fatalError()) {
            store.setInt("fuzz", 1);
            if (!pf::fatalError() && store.getInt("fuzz", 0) != 1) std::abort();
        }
    }
    pf::clearFatalError();
    // Whatever was moved aside is the file as it was given.
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("save.db.damaged-", 0) != 0 || name.ends_with("-wal") ||
            name.ends_with("-shm")) {
            continue;
        }
        if (contents(e.path()) != bytes) std::abort();
    }
    return 0;
}
