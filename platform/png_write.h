// Writing RGBA pixels as a PNG quickly: frames saved by headless runs are many and large, and
// light compression is all they need.
#pragma once

#include <string>

namespace pf {

// Rows of width × 4 bytes (R, G, B, A), pitch bytes apart. False with why in *why.
bool writeRgbaPng(const std::string& path, const unsigned char* pixels, int width, int height,
                  int pitch, std::string* why);

}  // namespace pf
