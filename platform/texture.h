// Pictures loaded by file name through the asset search path, once per name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/geometry.h"
#include "platform/ref.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace pf {

// Pixels in memory (RGBA) plus the GPU copy for the renderer that last drew it. An empty texture
// (failed load) has size 0 × 0 and draws nothing. A texture that can make its pixels again (a
// picture read from a file, a rendered text) gives them up once a long-lived renderer holds
// them, and the cache releases both when it passes its budget; the same texture decodes its file
// or draws its text again when it is next drawn or asked for pixels.
class Texture : public Ref {
  public:
    Texture();
    ~Texture() override;
    // Takes ownership of the surface (may be null for an empty texture).
    static Texture* createWithSurface(SDL_Surface* surface, std::string name);
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return Size(float(width_), float(height_)); }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // The decoded pixels; null for an empty texture or once they were dropped (decoded again
    // on demand, see pixels()).
    SDL_Surface* surface() const { return surface_; }
    // The decoded pixels, decoding the file again when they were dropped; null when empty.
    SDL_Surface* pixels();
    // The GPU texture for this renderer, made on first use. With dropPixels a picture that came
    // from a file frees its decoded pixels afterwards.
    SDL_Texture* textureFor(SDL_Renderer* renderer, bool dropPixels = false);
    // Unique for the life of the process, unlike the address (frames are compared by it).
    std::uint64_t serial() const { return serial_; }
    // The file the pixels can be decoded from again; empty for pictures made in memory.
    void setSourceFile(std::string path);
    // Whether the pixels can be made again (from a file or a drawing), so they may be given up.
    bool canRemake() const { return !sourceFile_.empty() || bool(make_); }
    // Frees the pixels and the GPU copy of a texture that can make them again; nothing for
    // pictures made in memory. Main thread only.
    void releasePixels();
    // Bytes of pixels and GPU copy held for a texture that can make them again (0 otherwise).
    std::size_t residentBytes() const { return counted_; }
    // Drawn, or named by the game, in the current frame: the budget keeps it for now.
    void markUsed();
    std::uint64_t lastUse() const { return lastUse_; }
    // A texture of a known size whose pixels `make` draws (an RGBA surface of that size, or
    // null) when they are asked for (pixels(), drawing): first, when `drawn` (what make gives
    // now, taken) is null, and again whenever they were given up. Counted in the budget like a
    // picture read from a file. A drawing that fails draws nothing from then on. Main thread only.
    static Texture* createDrawn(int width, int height, std::string name,
                                std::function<SDL_Surface*()> make, SDL_Surface* drawn = nullptr);
    // Design points per texture pixel (labels render at a finer scale).
    float pointsPerPixel() const { return pointsPerPixel_; }
    void setPointsPerPixel(float p) { pointsPerPixel_ = p; }
    // Destroys the GPU copies made for a renderer (every renderer when null); a renderer calls
    // it before it goes, since its textures die with it.
    static void releaseGpuCopies(SDL_Renderer* renderer);

  private:
    friend class TextureCache;
    void dropGpu();
    // Brings the count of budgeted bytes in line with what is held now.
    void recount();
    // What its pixels take, in memory or on the GPU.
    std::size_t bytesOfPixels() const { return std::size_t(width_) * std::size_t(height_) * 4; }
    // A drawing of this texture's size and format; logs one that is not.
    bool fits(SDL_Surface* s) const;
    // Every live texture is on one list, so a renderer can reach the copies made for it.
    Texture* prev_ = nullptr;
    Texture* next_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* gpu_ = nullptr;
    SDL_Renderer* gpuOwner_ = nullptr;
    std::uint64_t serial_ = 0;
    std::string name_;
    std::string sourceFile_;
    std::function<SDL_Surface*()> make_;  // draws the pixels again
    bool remakeFailed_ = false;           // logged once; draws nothing from then on
    std::size_t counted_ = 0;
    std::uint64_t lastUse_ = 0;
    int width_ = 0, height_ = 0;
    float pointsPerPixel_ = 1;
};

class TextureCache {
  public:
    static TextureCache& get();
    // Never null. A missing or undecodable file logs one line and gives an empty texture
    // (in strict mode it also records a failure, see Assets).
    Texture* addImage(std::string_view file);
    Texture* find(std::string_view file) const;
    // Drops the textures only the cache holds.
    void removeUnusedTextures();
    void removeAll();

    // Bytes of pixels and GPU copies that textures able to make them again (pictures read from
    // files, rendered texts) may hold together. Past it, endFrame() releases the pixels of those
    // not used in the last kKeptFrames frames, least recently used first; the textures stay
    // (nodes keep them) and make their pixels again when drawn. Those in use are kept even over
    // the budget. The default holds what one view shows at most (about 9.5 MB) and a few idle
    // pictures besides, so stepping back to a view seldom decodes it again.
    static constexpr std::size_t kDefaultBudget = std::size_t(12) << 20;
    static constexpr std::uint64_t kKeptFrames = 2;
    void setBudget(std::size_t bytes) { budget_ = bytes; }
    std::size_t budget() const { return budget_; }
    // What those textures hold now, and the most they held at once since the start.
    static std::size_t residentBytes();
    static std::size_t peakResidentBytes();
    static void resetPeakResidentBytes();
    // Ends a frame: the use clock moves on and the pixels over the budget go. Main thread only
    // (the director calls it after every frame).
    void endFrame();
    // Releases idle pixels until `coming` more bytes fit in the budget, or none idle are left;
    // run before pixels are decoded, drawn or uploaded, so the budget is not passed first and
    // trimmed after. Main thread only.
    void trim(std::size_t coming);
    std::uint64_t frame() const { return frame_; }
    // Drops every GPU copy and the decoded pixels of every picture that can be read again;
    // each comes back from the pack when next drawn (a lost graphics device, tests). Pictures
    // made in memory keep their pixels so they can be uploaded again. Main thread only.
    void releaseAllPixels();
    // On (hosts without a window, which draw a frame only when asked), a picture loaded by name
    // reads just its header for its size and decodes when first drawn; a full decode still runs
    // off the main thread, and a failure there is reported as a bad asset when Assets next
    // gives its failures. Off by default: pictures decode as they load.
    void setDecodesWhenDrawn(bool on) { decodesWhenDrawn_ = on; }
    bool decodesWhenDrawn() const { return decodesWhenDrawn_; }
    // For a host that never draws and does not check the pack (the explorer): a picture gives
    // its size from its header alone, is never decoded nor checked, and stays cached for good.
    void setSizesOnly(bool on) { sizesOnly_ = on; }
    // Forgets GPU copies (renderer going away).
    void releaseGpuTextures();
    std::size_t size() const { return textures_.size(); }
    // The file names held, in no particular order (benchmarks, diagnostics).
    std::vector<std::string> names() const;

  private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Transparent lookup: finding a name never builds a string.
    std::unordered_map<std::string, Texture*, NameHash, std::equal_to<>> textures_;  // retained
    bool decodesWhenDrawn_ = false;
    std::size_t budget_ = kDefaultBudget;
    std::uint64_t frame_ = 1;
    bool sizesOnly_ = false;
};

}  // namespace pf
