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
    // Draws to a window; its output size is read at every frame start. Accelerated when SDL can,
    // else in software; null (with a log line) when neither works. Main thread.
    static Renderer* createForWindow(SDL_Window* window);
    // The SDL window flags (SDL_WINDOW_OPENGL, …) a window needs for createForWindow to draw
    // into it as made: SDL otherwise destroys the window and makes it again, which on screen is
    // a second window. 0 when the renderer SDL would choose needs none. Main thread, once SDL's
    // video is up; it never fails.
    static std::uint32_t windowFlags();
    // Draws to an offscreen surface of the design size (headless shots, tests).
    static Renderer* createOffscreen(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // Clears to black (the letterbox borders included) and sets up the design viewport.
    void beginFrame();
    void endFrame();  // drawFrame(), then present()
    // The two halves of endFrame, so a window's frame can be read back before it is shown: the
    // recorded quads of a retained frame are drawn, then a window presents.
    void drawFrame();
    void present();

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
    // What was drawn, as rows of width × 4 bytes (R, G, B, A), the whole output. A window's is
    // read from its back buffer, so only between drawFrame() and present(). False with a log
    // line when it cannot be read.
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

    // Retained frames (a window's): from beginFrame on the renderer only records what is drawn;
    // change() tells how the frame differs from the one last presented, and endFrame draws and
    // presents it, composing the part that stayed the same over the last frames once into a
    // texture of the output's size and drawing only what changes over it, pixel for pixel what
    // a full drawing gives. A frame that is not to be shown is simply not ended.
    void setRetained(bool on);
    bool isRetained() const { return retained_; }
    enum class Change {
        None,          // the same as the frame on screen
        SmallOpacity,  // only opacities changed, over a small part of the output
        Small,         // a small part of the output changed
        Opacity,       // only opacities changed
        Large,
    };
    Change change() const;
    // Forgets the composed texture (its content, or the device, was lost).
    void forgetComposition();
    // Quads of the last ended frame that came from the composed texture instead (tests).
    std::size_t composedQuads() const { return composedCount_; }

  private:
    struct PixelBox {
        float x0, y0, x1, y1;
    };
    struct PixelRect {
        int x, y, w, h;
        bool operator==(const PixelRect&) const = default;
    };
    // One quad: a picture, a flat colour or a gradient, with the clip in force.
    struct Quad {
        enum Kind : std::uint8_t { Picture, Fill, Gradient } kind = Fill;
        bool flipX = false;
        Texture* texture = nullptr;  // alive until the frame ends
        Rect src;
        float xy[8] = {};
        Color4B colors[4] = {};  // a picture's tint and opacity, a fill's colour: the first
        PixelRect clip{};        // pixels
    };
    // What is kept of a presented quad to compare the next frames with.
    struct Seen {
        std::uint64_t whole = 0, shape = 0;  // shape leaves the opacities out
        PixelBox box{};
    };
    Renderer() = default;
    void applyClip();
    // Design point to renderer pixel.
    void toPixels(const Affine& world, Size size, float* xy) const;
    bool visible(const float* xy) const;
    void drawQuad(SDL_Texture* texture, const float* xy, const float* uv, const Color4B* colors);
    // Draws or records, as the mode says.
    void submit(const Quad& q);
    void run(const Quad& q);
    Seen seen(const Quad& q) const;
    void presentRetained();
    bool compose(std::size_t count);
    void setClip(const PixelRect& clip);
    SDL_Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    Rect viewport_;  // pixels
    int outputW_ = 0, outputH_ = 0;
    float scale_ = 1;
    float designHeight_ = 0;
    std::vector<Rect> clips_;  // world; each one already intersected with the one below
    PixelBox clipPixels_{};    // the clip in force, in pixels
    PixelRect clipRect_{};
    bool clippedAway_ = false;
    bool blits_ = true;
    bool dropsPixels_ = false;
    bool retained_ = false;
    unsigned long drawCalls_ = 0;

    // Retained frames.
    std::vector<Quad> quads_;       // this frame's, as recorded
    std::vector<Seen> seenQuads_;   // this frame's, compared
    std::vector<Seen> shown_;       // the frame on screen
    std::size_t lastChangeAt_ = 0;  // where the frame on screen first differed from the one before
    SDL_Texture* composed_ = nullptr;
    std::vector<std::uint64_t> composedOf_;  // the quads it holds
    int composedW_ = 0, composedH_ = 0;
    std::size_t composedCount_ = 0;
    PixelRect appliedClip_{};
    bool clipApplied_ = false;
    bool composeFailed_ = false;  // logged once
    int shownW_ = -1, shownH_ = -1;
};

}  // namespace pf
