// Fuzzes the settings file: any text is taken whole or refused naming the file, and what is
// taken holds only values of the shapes the keys allow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Settings settings;
    std::string error;
    if (!settings.parse(text, "fuzz.conf", &error)) {
        if (error.rfind("fuzz.conf", 0) != 0) std::abort();
        return 0;
    }
    // A server goes into URLs: printable ASCII without blanks only.
    for (char c : settings.server) {
        if (c <= ' ' || c > '~') std::abort();
    }
    if (!settings.server.empty() && settings.server.rfind("http://", 0) != 0) std::abort();
    if (settings.apiLevel < 0 || settings.apiLevel > 1000) std::abort();
    return 0;
}
