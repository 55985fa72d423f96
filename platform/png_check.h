// Whether a PNG's bytes would decode, found without an image library: its chunks and their
// checksums, its palette, and its image data inflated to the length its header promises; and
// the common kind decoded the same way. Pure and thread safe, so checks can run on worker
// threads while the main thread draws.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pf {

// True when the PNG is whole; else false with why set.
bool pngIsWhole(const unsigned char* data, std::size_t size, std::string* why);

// Decodes an eight-bit, non-interlaced RGB or RGBA PNG without a colour key, of width × height,
// into rows of width × 4 bytes (R, G, B, A), pitch bytes apart from rgba on, top first. False,
// with nothing promised of those rows, for any other kind or size and for anything pngIsWhole
// refuses: callers then hand the bytes to a full decoder.
bool pngDecodeSimple(const unsigned char* data, std::size_t size, int width, int height,
                     unsigned char* rgba, std::size_t pitch);

}  // namespace pf
