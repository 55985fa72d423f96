// Fuzzes the picture header check: it never reads out of bounds, and whatever it accepts is a
// PNG or JPEG of a size within the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/image_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::PictureHeader h;
    if (pf::readPictureHeader(data, size, &h) != nullptr) return 0;
    if (h.width < 1 || h.height < 1 || h.width > pf::kMaxPictureSide ||
        h.height > pf::kMaxPictureSide) {
        std::abort();
    }
    bool png = size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    bool jpeg = size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
    if ((h.format == pf::PictureFormat::Png && !png) ||
        (h.format == pf::PictureFormat::Jpeg && !jpeg)) {
        std::abort();
    }
    return 0;
}
