// Decoding a picture to pixels: PNG or JPEG only, and only once its header has shown a size
// within kMaxPictureSide, whether the bytes come from a download or from an asset file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/decode_budget.h"

struct SDL_Surface;

namespace pf {

// Asset files larger than this are not read at all.
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

// The decoded pixels as RGBA, or null with why in *why: a picture our checks refuse, or one that
// would go over the budget, is not decoded at all. Any thread.
SDL_Surface* decodePicture(const void* data, std::size_t size, const DecodeBudget& budget,
                           std::string* why);
// An asset file's pixels, without a budget (assets are the game's own).
SDL_Surface* decodePictureFile(const std::string& path, std::string* why);
// A picture file's bytes, within kMaxPictureFileBytes; false with why in *why.
bool readPictureFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* why);

}  // namespace pf
