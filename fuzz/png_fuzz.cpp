// Fuzzes the PNG decoder that downloaded pictures go through, against libpng on the same bytes:
// the check and the decoder agree; where both decode, the pixels are the same; where libpng
// refuses a picture for a real fault, ours refuses it too. Only a stricter libpng is let pass.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/image_header.h"
#include "platform/png_check.h"
#include "tests/support/png_reference.h"

namespace {

// Pictures larger than this are left out, to keep the runs fast.
constexpr std::size_t kMaxPixels = 512 * 512;

// What libpng refuses though the picture decodes to the same pixels whatever the reader: a zlib
// stream that reaches further back than the window its header declares (zlib enforces the
// window; the data is whole).
bool onlyStricter(const std::string& libpngError) {
    return libpngError.find("too far back") != std::string::npos;
}

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "png differential: %s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string whyNot;
    const bool whole = pf::pngIsWhole(data, size, &whyNot);
    pf::PictureHeader header;
    if (pf::readPictureHeader(data, size, &header) != nullptr ||
        header.format != pf::PictureFormat::Png) {
        if (whole) fault("whole without a header", "");
        return 0;
    }
    if (std::size_t(header.width) * std::size_t(header.height) > kMaxPixels) return 0;

    std::vector<unsigned char> ours;
    std::string why;
    const bool decoded = pf::pngDecode(
        data, size, pf::DecodeBudget{},
        [&](int w, int h, std::size_t* pitch) {
            ours.assign(std::size_t(w) * std::size_t(h) * 4, 0xcd);
            *pitch = std::size_t(w) * 4;
            return ours.data();
        },
        &why);
    if (decoded != whole) fault("the check and the decoder disagree", why + " / " + whyNot);

    const reference::Png theirs = reference::decode(data, size, kMaxPixels);
    if (decoded && theirs.ok) {
        if (theirs.width != header.width || theirs.height != header.height) {
            fault("libpng decoded another size", "");
        }
        if (theirs.rgba != ours) fault("the pixels differ from libpng's", "");
    } else if (decoded && !onlyStricter(theirs.error)) {
        fault("decoded what libpng refuses", theirs.error);
    }
    return 0;
}
