// PNGs without an image library: whether a PNG's bytes would decode (its chunks and their
// checksums, its palette and colour key, its image data inflated to exactly the length its header
// promises, its row filters), and the decoder itself, for every kind of PNG. Pure and thread safe,
// so checks and decodes can run on worker threads while the main thread draws.
#pragma once

#include <cstddef>
#include <string>

#include "platform/decode_budget.h"

namespace pf {

// True when the PNG would decode; else false with why set.
bool pngIsWhole(const unsigned char* data, std::size_t size, std::string* why);

// Decodes any PNG that pngIsWhole passes into RGBA rows asked of `rows`: palettes, grey and colour
// keys expanded, 16-bit samples cut to their high byte, interlacing undone; ancillary chunks other
// than the colour key (gamma, profiles, text) are not applied. False, with why set, for anything
// pngIsWhole refuses and for a decode that would go over its budget; the rows then hold nothing
// that may be shown.
bool pngDecode(const unsigned char* data, std::size_t size, const DecodeBudget& budget,
               const PixelRows& rows, std::string* why);

}  // namespace pf
