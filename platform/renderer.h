// Draws into an SDL renderer (a window's or a software surface's) in design points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace pf {

class Texture;

class Renderer {
  public:
    // Draws to a window; its output size is read at every frame start.
    static Renderer* createForWindow(SDL_Window* window);
    // Draws to an offscreen surface of the design size (headless shots, tests).
    static Renderer* createOffscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // Clears to black (the letterbox borders included) and sets up the design viewport.
    void beginFrame();
    void endFrame();  // presents a window; nothing for offscreen

    // Draws src (texture pixels, origin top left) of the texture as the local rectangle
    // (0, 0)–(size) mapped to design points by world.
    void drawTexture(Texture& texture, const Rect& src, const Affine& world, Size size,
                     std::uint8_t opacity, Color3B color, bool flipX = false);
    void fillRect(const Affine& world, Size size, Color4B color);
    // Corner colours: bottom left, bottom right, top right, top left.
    void fillGradient(const Affine& world, Size size, Color4B bl, Color4B br, Color4B tr,
                      Color4B tl);
    // Clip stack in world (design) coordinates; nested clips intersect.
    void pushClip(const Rect& world);
    void popClip();

    // Offscreen only: the pixels so far, written as a PNG. False with a log line on failure.
    bool savePng(const std::string& path);
    // Offscreen only: what was drawn, as rows of width × 4 bytes (R, G, B, A); false otherwise.
    bool readPixels(std::vector<unsigned char>* rgba, int* width, int* height);
    // Offscreen only: the surface drawn into.
    SDL_Surface* surface() const { return surface_; }

    // An outline of a world rectangle, width pixels wide, inside its edges (debug overlays).
    void strokeRect(const Rect& world, float width, Color4B color);

    // Quads drawn since beginFrame (benchmarks, tests).
    unsigned long drawCalls() const { return drawCalls_; }

    // Axis-aligned quads go through SDL's copy and fill calls (on by default); off sends every
    // quad as triangles, which draws the same pixels more slowly (tests compare the two).
    void setBlitsAxisAligned(bool on) { blits_ = on; }
    // Pictures loaded from files may drop their decoded pixels once this renderer holds them
    // (a window's renderer, which lives as long as the game). Off for offscreen renderers.
    void setDropsPixels(bool on) { dropsPixels_ = on; }
    bool dropsPixels() const { return dropsPixels_; }

    // Dry frames draw nothing: from beginFrame to endFrame the renderer only sums up what would
    // be drawn, so a host can tell whether a frame differs from the last one it showed.
    void setDryRun(bool on) { dryRun_ = on; }
    bool isDryRun() const { return dryRun_; }
    // Sums every quad, colour, picture and clip since beginFrame; equal sums, equal frames.
    std::uint64_t fingerprint() const { return hash_; }

  private:
    struct PixelBox {
        float x0, y0, x1, y1;
    };
    Renderer() = default;
    void applyClip();
    // Design point to renderer pixel.
    void toPixels(const Affine& world, Size size, float* xy) const;
    bool visible(const float* xy) const;
    void drawQuad(SDL_Texture* texture, const float* xy, const float* uv, const Color4B* colors);
    void mix(const void* data, std::size_t size);
    template <class T>
    void mix(const T& value) {
        mix(&value, sizeof value);
    }
    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    Rect viewport_;  // pixels
    float scale_ = 1;
    float designHeight_ = 0;
    std::vector<Rect> clips_;  // world; each one already intersected with the one below
    PixelBox clipPixels_{};    // the clip in force, in pixels
    bool clippedAway_ = false;
    bool blits_ = true;
    bool dropsPixels_ = false;
    bool dryRun_ = false;
    unsigned long drawCalls_ = 0;
    std::uint64_t hash_ = 0;
};

}  // namespace pf
