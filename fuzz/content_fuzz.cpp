// Fuzzes the content reader: any bytes as one of the content files, read from a directory as
// --content does, give that file's table and faults without crashing, hanging or keeping more than
// one copy of it. The first byte picks the file. The cross-checks between tables are left to the
// tests: each would read every table again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "game/content/content.h"
#include "game/registry/tables.h"

namespace fs = std::filesystem;

namespace {

const char* const kFiles[] = {"items.txt",       "views.txt",    "navigation.txt", "events.txt",
                              "touch_rules.txt", "passages.txt", "stories.txt",    "outline.txt"};

const fs::path& folder() {
    return fuzzing::scratchFolder("content");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    content::setDirectory(folder().string());
    return 0;
}

// TOLLMERE_FUZZ_TABLE names the one file a run feeds (the whole input is its text); without it
// the first byte of each input picks the file.
const char* fixedFile() {
    static const char* file = [] {
        const char* name = std::getenv("TOLLMERE_FUZZ_TABLE");
        for (const char* f : kFiles) {
            if (name && std::string_view(name) == f) return f;
        }
        return static_cast<const char*>(nullptr);
    }();
    return file;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* file = fixedFile();
    if (!file) {
        if (size == 0) return 0;
        file = kFiles[data[0] % std::size(kFiles)];
        ++data;
        --size;
    }
    const fs::path path = folder() / file;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    content::setDirectory(folder().string());
    const std::vector<content::Fault>* own = content::fileFaults(file);
    if (!own) std::abort();
    for (const content::Fault& f : *own) {
        if (f.file != file || f.line < 0) std::abort();
    }
    // Gone again before the next input, so no input depends on the one before.
    fs::remove(path);
    return 0;
}
