// What a picture's first bytes say about it: PNG or JPEG, and its width and height. Read before
// any decoder sees the bytes, so a hostile or broken file cannot make one allocate without bound.
#pragma once

#include <cstddef>

namespace pf {

// The largest width and height a picture may declare.
inline constexpr int kMaxPictureSide = 4096;

enum class PictureFormat { Png, Jpeg };

struct PictureHeader {
    PictureFormat format = PictureFormat::Png;
    int width = 0;
    int height = 0;
};

// Reads the header of a PNG (its IHDR chunk) or a JPEG (its first frame marker). Null when the
// picture may be decoded, else why not: another format, a header cut short or malformed, or a
// size outside 1 to kMaxPictureSide on either side. Reads no byte past data + size.
const char* readPictureHeader(const void* data, std::size_t size, PictureHeader* out);

}  // namespace pf
