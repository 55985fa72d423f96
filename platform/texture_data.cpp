// Pictures that arrive as bytes (downloads) rather than files.
#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/texture.h"

namespace pf {

Texture* Texture::createWithImageData(const void* data, std::size_t size, std::string name) {
    if (!data || size == 0 || size > std::size_t(INT32_MAX)) {
        pf::log("picture %s: no data", name.c_str());
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    SDL_Surface* decoded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!decoded) {
        pf::log("picture %s: %s", name.c_str(), IMG_GetError());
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
