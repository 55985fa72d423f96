// Pictures to pixels, from downloaded bytes or from asset files, through the header check.
#include "platform/texture_data.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/image_header.h"
#include "platform/log.h"
#include "platform/png_check.h"
#include "platform/texture.h"

namespace pf {

SDL_Surface* decodePicture(const void* data, std::size_t size, std::string* why) {
    PictureHeader header;
    if (const char* bad = readPictureHeader(data, size, &header)) {
        *why = bad;
        return nullptr;
    }
    if (size > std::size_t(INT32_MAX)) {
        *why = "too large";
        return nullptr;
    }
    if (header.format == PictureFormat::Png) {
        // The common kind is decoded here, several times faster than through the image library
        // (its inflating is the slow part); anything else, or anything this refuses, goes there.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, header.width, header.height, 32,
                                                        SDL_PIXELFORMAT_RGBA32);
        if (!s) {
            *why = SDL_GetError();
            return nullptr;
        }
        if (pngDecodeSimple(static_cast<const unsigned char*>(data), size, header.width,
                            header.height, static_cast<unsigned char*>(s->pixels),
                            std::size_t(s->pitch))) {
            return s;
        }
        SDL_FreeSurface(s);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
        *why = SDL_GetError();
        return nullptr;
    }
    // Straight to the one decoder: no other format's reader ever sees these bytes.
    SDL_Surface* decoded =
        header.format == PictureFormat::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!decoded) {
        *why = IMG_GetError();
        return nullptr;
    }
    if (decoded->w != header.width || decoded->h != header.height) {
        SDL_FreeSurface(decoded);
        *why = "decoded size differs from its header";
        return nullptr;
    }
    return decoded;
}

bool readPictureFile(const std::string& path, std::vector<unsigned char>* bytes, std::string* why) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) {
        *why = "cannot be read";
        return false;
    }
    bytes->clear();
    unsigned char buf[64 * 1024];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f.get())) {
        if (bytes->size() + n > kMaxPictureFileBytes) {
            *why = "file larger than 64 MiB";
            return false;
        }
        bytes->insert(bytes->end(), buf, buf + n);
    }
    if (std::ferror(f.get())) {
        *why = "cannot be read";
        return false;
    }
    return true;
}

SDL_Surface* decodePictureFile(const std::string& path, std::string* why) {
    std::vector<unsigned char> bytes;
    if (!readPictureFile(path, &bytes, why)) return nullptr;
    return decodePicture(bytes.data(), bytes.size(), why);
}

Texture* Texture::createWithImageData(const void* data, std::size_t size, std::string name) {
    std::string why;
    SDL_Surface* decoded = decodePicture(data, size, &why);
    if (!decoded) {
        pf::log("picture %s: %s", name.c_str(), why.c_str());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        pf::log("picture %s: %s", name.c_str(), SDL_GetError());
        return nullptr;
    }
    return createWithSurface(rgba, std::move(name));
}

}  // namespace pf
