// Pictures to pixels, from downloaded bytes or from asset files, through the header check.
#include "platform/texture_data.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/image_header.h"
#include "platform/jpeg_decode.h"
#include "platform/png_check.h"

namespace pf {

SDL_Surface* decodePicture(const void* data, std::size_t size, const DecodeBudget& budget,
                           std::string* why) {
    PictureHeader header;
    if (const char* bad = readPictureHeader(data, size, &header)) {
        *why = bad;
        return nullptr;
    }
    // The decoders write straight into the picture's surface, made once they know the picture
    // decodes so far; a refused picture is refused, with no other decoder tried on it.
    SDL_Surface* s = nullptr;
    const PixelRows rows = [&](int width, int height, std::size_t* pitch) -> unsigned char* {
        if (width != header.width || height != header.height) return nullptr;
        s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return nullptr;
        *pitch = std::size_t(s->pitch);
        return static_cast<unsigned char*>(s->pixels);
    };
    const auto* bytes = static_cast<const unsigned char*>(data);
    const bool ok = header.format == PictureFormat::Png
                        ? pngDecode(bytes, size, budget, rows, why)
                        : jpegDecode(bytes, size, budget, rows, why);
    if (ok) return s;
    if (s) SDL_FreeSurface(s);
    return nullptr;
}

bool readPictureFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* why) {
    // Through SDL's file streams, which also read the assets packed in an APK.
    return readStream(path, kMaxPictureFileBytes, bytes, why);
}

SDL_Surface* decodePictureFile(const std::string& path, std::string* why) {
    std::vector<unsigned char> bytes;
    if (!readPictureFile(path, &bytes, why)) return nullptr;
    return decodePicture(bytes.data(), bytes.size(), DecodeBudget{}, why);
}

}  // namespace pf
