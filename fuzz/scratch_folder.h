// A folder of a fuzz target's own for the files it hands to the code under test: in memory where
// the machine has it, made once and removed when the process ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

inline const std::filesystem::path& scratchFolder(const char* name) {
    namespace fs = std::filesystem;
    static const fs::path dir = [name] {
        std::string tmpl = (fs::exists("/dev/shm") ? std::string("/dev/shm")
                                                   : fs::temp_directory_path().string()) +
                           "/tollmere-fuzz-" + name + "-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dir, ec);
        });
        return fs::path(tmpl);
    }();
    return dir;
}

}  // namespace fuzzing
