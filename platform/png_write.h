// Writing RGBA pixels as a PNG quickly: frames saved by headless runs are many and large, and
// light compression is all they need.
#pragma once

#include <string>
#include <vector>

namespace pf {

// Rows of width × 4 bytes (R, G, B, A), pitch bytes apart, as the bytes of a PNG file. False
// with why in *why. Pure: any thread.
bool encodeRgbaPng(const unsigned char* pixels, int width, int height, int pitch,
                   std::vector<unsigned char>* png, std::string* why);

// The same, written to the file at path.
bool writeRgbaPng(const std::string& path, const unsigned char* pixels, int width, int height,
                  int pitch, std::string* why);

}  // namespace pf
