// Fuzzes the JPEG decoder: any bytes decode within the limits or are refused with a reason,
// without reading out of bounds, hanging or growing without bound.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image_header.h"
#include "platform/jpeg_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::PictureHeader header;
    if (pf::readPictureHeader(data, size, &header) != nullptr ||
        header.format != pf::PictureFormat::Jpeg ||
        std::size_t(header.width) * std::size_t(header.height) > 1024 * 1024) {
        return 0;
    }
    std::vector<unsigned char> rgba;
    std::string why;
    const bool ok = pf::jpegDecode(
        data, size, pf::DecodeBudget::of(std::size_t(64) << 20, std::chrono::seconds(2)),
        [&](int w, int h, std::size_t* pitch) -> unsigned char* {
            if (w != header.width || h != header.height) return nullptr;
            rgba.assign(std::size_t(w) * std::size_t(h) * 4, 0);
            *pitch = std::size_t(w) * 4;
            return rgba.data();
        },
        &why);
    if (!ok && why.empty()) std::abort();
    return 0;
}
