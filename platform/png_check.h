// Whether a PNG's bytes would decode, found without a decoder: its chunks and their checksums,
// its palette, and its image data inflated to the length its header promises. Pure and thread
// safe, so the check can run on worker threads while the main thread draws.
#pragma once

#include <cstddef>
#include <string>

namespace pf {

// True when the PNG is whole; else false with why set.
bool pngIsWhole(const unsigned char* data, std::size_t size, std::string* why);

}  // namespace pf
