/*
 * Holds pictures as decoded pixels, as a copy uploaded to a renderer, or both, and keeps the bytes
 * of those that can be made again near a budget. A request by name decodes the file or reads only
 * its header, then caches the result, failures included. Drawing goes through textureFor(), which
 * gets the picture from pixels() and uploads it. Code that gains or frees budgeted bytes calls
 * recount() afterwards, and trim() compares the resulting total with the budget. The list of live
 * textures and the totals are plain globals without a lock.
 */
#include "platform/texture.h"

#include <SDL.h>

#include <algorithm>

#include "platform/assets.h"
#include "platform/image_header.h"
#include "platform/log.h"
#include "platform/picture_check.h"
#include "platform/texture_data.h"

namespace pf {

namespace {
Texture* liveTextures = nullptr;  // head of the list of every texture alive
std::uint64_t nextSerial = 1;
// Sum of counted_ over the live textures, those outside the cache's map included. Only recount()
// changes it.
std::size_t fileBytes = 0;  // pixels and GPU copies of textures that can make them again
std::size_t peakFileBytes = 0;

// A picture file as RGBA pixels, decoded through the picture check; null with why in *why.
SDL_Surface* decodeFile(const std::string& path, std::string* why) {
    SDL_Surface* decoded = decodePictureFile(path, why);
    if (!decoded || decoded->format->format == SDL_PIXELFORMAT_RGBA32) return decoded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    return rgba;
}
}  // namespace

Texture::Texture() : serial_(nextSerial++) {
    next_ = liveTextures;
    if (next_) next_->prev_ = this;
    liveTextures = this;
}

Texture::~Texture() {
    dropGpu();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    // With both copies gone this takes the texture's share out of fileBytes; without it the total
    // would stay too high for good.
    recount();
    if (prev_) {
        prev_->next_ = next_;
    } else {
        liveTextures = next_;
    }
    if (next_) next_->prev_ = prev_;
}

Texture* Texture::createWithSurface(SDL_Surface* surface, std::string name) {
    // The surface is owned from here on: a conversion frees the source, and a failed one leaves
    // null, which gives a 0 × 0 texture.
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) pf::log("picture %s: %s", name.c_str(), SDL_GetError());
        surface = rgba;
    }
    auto* t = new Texture();
    t->surface_ = surface;
    t->name_ = std::move(name);
    if (surface) {
        t->width_ = surface->w;
        t->height_ = surface->h;
    }
    t->autorelease();
    return t;
}

Texture* Texture::createDrawn(int width, int height, std::string name,
                              std::function<SDL_Surface*()> make, SDL_Surface* drawn) {
    auto* t = new Texture();
    t->name_ = std::move(name);
    t->width_ = std::max(0, width);
    t->height_ = std::max(0, height);
    t->make_ = std::move(make);
    t->surface_ = drawn;
    // A refused drawing is freed here and marks the texture failed, so pixels() never calls make
    // for it.
    if (drawn && !t->fits(drawn)) {
        SDL_FreeSurface(drawn);
        t->surface_ = nullptr;
        t->remakeFailed_ = true;
    }
    t->recount();
    t->autorelease();
    return t;
}

bool Texture::fits(SDL_Surface* s) const {
    if (s->w == width_ && s->h == height_ && s->format->format == SDL_PIXELFORMAT_RGBA32) {
        return true;
    }
    pf::log("picture %s: drawn at another size or format", name_.c_str());
    return false;
}

SDL_Surface* Texture::pixels() {
    // Nothing resets remakeFailed_, so after one failure this returns null for the rest of the
    // texture's life.
    if (surface_ || empty() || remakeFailed_) return surface_;
    // Room first: the pixels of idle pictures go before these come.
    TextureCache::get().trim(bytesOfPixels());
    if (make_) {
        // A failure is not retried on every frame.
        surface_ = make_();
        if (surface_ && !fits(surface_)) {
            SDL_FreeSurface(surface_);
            surface_ = nullptr;
        }
        if (!surface_) remakeFailed_ = true;
        recount();
        return surface_;
    }
    std::string why;
    surface_ = sourceFile_.empty() ? nullptr : decodeFile(sourceFile_, &why);
    if (!surface_) {
        pf::log("picture %s: cannot decode it again: %s", name_.c_str(), why.c_str());
        remakeFailed_ = true;
        return nullptr;
    }
    // The size was fixed when the texture was made, and bytesOfPixels() and callers of width() and
    // height() rely on it, so a file of another size is refused rather than adopted.
    if (surface_->w != width_ || surface_->h != height_) {
        pf::log("picture %s: changed size on disk", name_.c_str());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        remakeFailed_ = true;
    }
    recount();
    return surface_;
}

void Texture::setSourceFile(std::string path) {
    sourceFile_ = std::move(path);
    recount();
}

void Texture::releasePixels() {
    // Without a source the pixels could not come back, so such a texture keeps both its copies.
    if (!canRemake()) return;
    dropGpu();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    recount();
}

void Texture::markUsed() {
    lastUse_ = TextureCache::get().frame();
}

// Works out this texture's share afresh and swaps it for the old one in the total. A 100 × 50
// picture with a pitch of 400 counts 20,000 bytes for its pixels and 20,000 for its GPU copy;
// dropping the pixels takes it from 40,000 to 20,000. The old share is already part of fileBytes,
// so the unsigned subtraction cannot wrap.
void Texture::recount() {
    std::size_t now = 0;
    if (canRemake()) {
        if (surface_) now += std::size_t(surface_->pitch) * std::size_t(surface_->h);
        if (gpu_) now += bytesOfPixels();
    }
    fileBytes = fileBytes - counted_ + now;
    counted_ = now;
    peakFileBytes = std::max(peakFileBytes, fileBytes);
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer, bool dropPixels) {
    if (empty() || !renderer) return nullptr;
    // This path leaves the use clock alone: a picture drawn from an existing copy stays out of
    // trim() only if the caller marks it used.
    if (gpu_ && gpuOwner_ == renderer) return gpu_;
    // There is one GPU copy at a time, so drawing with a second renderer destroys the copy made
    // for the first.
    dropGpu();
    markUsed();  // drawn now: the room made below is never its own
    if (!pixels()) return nullptr;
    // The pixels are counted by now; this makes room for the upload, which takes as much again
    // while both are held.
    if (canRemake()) TextureCache::get().trim(bytesOfPixels());
    gpu_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!gpu_) {
        pf::log("picture %s: %s", name_.c_str(), SDL_GetError());
        return nullptr;
    }
    gpuOwner_ = renderer;
    SDL_SetTextureBlendMode(gpu_, SDL_BLENDMODE_BLEND);
    // Labels are drawn at half their pixel size; scaled pictures should not shimmer.
    SDL_SetTextureScaleMode(gpu_, SDL_ScaleModeLinear);
    // The upload has copied the pixels, so the surface can go; pixels() makes it again if someone
    // asks.
    if (dropPixels && canRemake()) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    recount();
    return gpu_;
}

void Texture::dropGpu() {
    if (!gpu_) return;
    SDL_DestroyTexture(gpu_);
    gpu_ = nullptr;
    gpuOwner_ = nullptr;
    recount();
}

void Texture::releaseGpuCopies(SDL_Renderer* renderer) {
    for (Texture* t = liveTextures; t; t = t->next_) {
        if (!renderer || t->gpuOwner_ == renderer) t->dropGpu();
    }
}

TextureCache& TextureCache::get() {
    static TextureCache cache;
    return cache;
}

Texture* TextureCache::addImage(std::string_view file) {
    if (Texture* t = find(file)) {
        t->markUsed();
        return t;
    }
    std::string name(file);
    // Stays null on every failure below, and the shared end of the method then caches an empty
    // texture.
    SDL_Surface* surface = nullptr;
    std::string path = Assets::get().fullPath(file);
    if (path.empty()) {
        Assets::get().reportFailure(name, "not found");
    } else if (decodesWhenDrawn_ || sizesOnly_) {
        std::vector<unsigned char> bytes;
        std::string why;
        PictureHeader header;
        const char* bad = nullptr;
        // The whole file is read although the size needs only the header, because the same bytes
        // are handed to the queued check.
        if (!readPictureFile(path, &bytes, &why)) {
            Assets::get().reportFailure(name, why);
        } else if ((bad = readPictureHeader(bytes.data(), bytes.size(), &header))) {
            Assets::get().reportFailure(name, bad);
        } else if (header.format != PictureFormat::Png) {
            // Only PNGs are checked without decoding; anything else is decoded now.
            surface = decodeFile(path, &why);
            if (!surface) Assets::get().reportFailure(name, why);
        } else {
            auto* t = new Texture();
            t->name_ = name;
            t->width_ = header.width;
            t->height_ = header.height;
            // No pixels exist yet; with the source file set, the first pixels() call decodes them
            // and compares them with the header's size.
            t->setSourceFile(path);
            t->markUsed();
            if (!sizesOnly_) PictureChecks::get().queue(name, std::move(bytes));
            t->autorelease();
            // The cache's own reference; removeUnusedTextures() reads a count of exactly one as
            // held by nobody else.
            t->retain();
            textures_.emplace(std::move(name), t);
            return t;
        }
    } else {
        std::string why;
        surface = decodeFile(path, &why);
        if (!surface) Assets::get().reportFailure(name, why);
    }
    // A failed name is cached empty too, so it is reported once.
    Texture* t = Texture::createWithSurface(surface, name);
    // Must come before trim(): lastUse_ starts at 0, so from frame 3 on an unmarked picture would
    // count as idle and could lose its pixels at once.
    t->markUsed();
    if (surface) {
        // decodeFile() gives RGBA32, so createWithSurface() kept this very surface, and setting
        // the source now counts it in the budget.
        t->setSourceFile(path);
        trim(0);
    }
    t->retain();
    textures_.emplace(std::move(name), t);
    return t;
}

Texture* TextureCache::find(std::string_view file) const {
    auto it = textures_.find(file);
    return it == textures_.end() ? nullptr : it->second;
}

std::vector<std::string> TextureCache::names() const {
    std::vector<std::string> out;
    out.reserve(textures_.size());
    for (const auto& [name, t] : textures_) out.push_back(name);
    return out;
}

void TextureCache::removeUnusedTextures() {
    if (sizesOnly_) return;  // nothing is held but sizes, and they are read again at a cost
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAll() {
    PictureChecks::get().stop();
    // The map is emptied before the releases, so nothing they run can find a texture that is going
    // away. Textures held elsewhere live on, outside the cache.
    auto textures = std::move(textures_);
    textures_.clear();
    for (auto& [name, t] : textures) t->release();
}

void TextureCache::releaseGpuTextures() {
    Texture::releaseGpuCopies(nullptr);
}

std::size_t TextureCache::residentBytes() {
    return fileBytes;
}

std::size_t TextureCache::peakResidentBytes() {
    return peakFileBytes;
}

void TextureCache::resetPeakResidentBytes() {
    // Starts from what is held now, so the peak is never below the current total.
    peakFileBytes = fileBytes;
}

void TextureCache::endFrame() {
    // The clock moves first, so a picture last used in frame 7 becomes idle at the third call
    // after that, when frame_ reaches 10.
    ++frame_;
    trim(0);
}

void TextureCache::trim(std::size_t coming) {
    if (fileBytes + coming <= budget_) return;
    // Pictures nodes still hold count too: a texture is kept, only its pixels go.
    std::vector<Texture*> idle;
    for (Texture* t = liveTextures; t; t = t->next_) {
        // In frame 10 a last use in frame 7 is idle (9 < 10) and one in frame 8 is not (10 < 10
        // fails). A nonzero counted_ also means the pixels can be made again.
        if (t->counted_ > 0 && t->lastUse_ + kKeptFrames < frame_) idle.push_back(t);
    }
    std::sort(idle.begin(), idle.end(),
              [](const Texture* a, const Texture* b) { return a->lastUse_ < b->lastUse_; });
    // Stops as soon as the coming bytes fit. Releasing pixels destroys no texture, so the
    // collected pointers stay valid.
    for (Texture* t : idle) {
        if (fileBytes + coming <= budget_) break;
        t->releasePixels();
    }
}

void TextureCache::releaseAllPixels() {
    for (Texture* t = liveTextures; t; t = t->next_) {
        // Needed apart from releasePixels(), which returns early for pictures made in memory and
        // would leave their GPU copies.
        t->dropGpu();
        t->releasePixels();
    }
}

}  // namespace pf
