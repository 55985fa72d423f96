// Fuzzes the PNG reader that downloaded pictures go through: it never reads or writes out of
// bounds, what it decodes has the size its header gives, and it decodes only what it calls whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/png_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const bool whole = pf::pngIsWhole(data, size, &why);
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    if (pf::pngDecodeSimple(data, size, &w, &h, &rgba)) {
        if (!whole || w < 1 || h < 1 || rgba.size() != std::size_t(w) * std::size_t(h) * 4) {
            std::abort();
        }
    }
    return 0;
}
