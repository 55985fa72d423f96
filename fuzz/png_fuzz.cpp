// Fuzzes the PNG reader that downloaded pictures go through: it never reads or writes out of
// bounds, and it decodes only what it calls whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/png_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const bool whole = pf::pngIsWhole(data, size, &why);
    // The size the header gives (callers take it from the header check), kept small.
    if (size < 24) return 0;
    const auto be32 = [&](std::size_t at) {
        return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16 |
               std::uint32_t(data[at + 2]) << 8 | std::uint32_t(data[at + 3]);
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w < 1 || h < 1 || w > 512 || h > 512) return 0;
    std::vector<unsigned char> rgba(std::size_t(w) * h * 4);
    if (pf::pngDecodeSimple(data, size, int(w), int(h), rgba.data(), std::size_t(w) * 4) &&
        !whole) {
        std::abort();
    }
    return 0;
}
