/*
 * Draws pictures, fills and gradients as quads through an SDL renderer, on a window or into a
 * memory surface. beginFrame fixes the scale, viewport and clip, so it has to come before any
 * drawing; each draw call then turns its box into four pixel corners, drops it when outside the
 * clip and hands it to submit. In immediate mode the quad is drawn at once. In retained mode it is
 * queued with its hashes, and presentRetained compares the queue with the previous frame, keeping
 * the unchanged quads at the bottom composed in a texture and drawing just the rest over it.
 */
#include "platform/renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/director.h"
#include "platform/log.h"
#include "platform/png_write.h"
#include "platform/texture.h"

namespace pf {

namespace {
// Corners come bottom left, bottom right, top right, top left. The two triangles share the
// diagonal from bottom right to top left: SDL's software renderer only recognises that pairing as
// a rectangle, and rasterises any other one triangle by triangle.
constexpr int kQuadIndices[6] = {0, 1, 3, 1, 2, 3};

// In pixels: corners that should line up may differ a little through float rounding in the
// transform.
constexpr float kPixelSlack = 1e-3f;

bool same(float a, float b) {
    return std::fabs(a - b) <= kPixelSlack;
}

// The quad's pixel rectangle when it is upright and not mirrored.
bool uprightBox(const float* xy, SDL_FRect* out) {
    // Corners 0 and 3 must share the left x, 1 and 2 the right x, 0 and 1 the bottom y, 2 and 3
    // the top y. A rotated or skewed quad fails here.
    if (!same(xy[0], xy[6]) || !same(xy[2], xy[4]) || !same(xy[1], xy[3]) || !same(xy[5], xy[7])) {
        return false;
    }
    // Pixel y grows downwards, so the bottom corner needs the larger y. Mirrored and empty quads
    // are refused and go the geometry way.
    if (xy[2] <= xy[0] || xy[1] <= xy[7]) return false;
    *out = SDL_FRect{xy[6], xy[7], xy[2] - xy[6], xy[1] - xy[7]};
    return true;
}

// Whole texture pixels only: a fractional source rectangle has to be sampled as geometry.
bool wholePixels(const Rect& r, SDL_Rect* out) {
    const float v[4] = {r.origin.x, r.origin.y, r.size.width, r.size.height};
    int n[4];
    for (int i = 0; i < 4; ++i) {
        const float rounded = std::round(v[i]);
        // 31.99995 passes as 32, while 31.5 is refused.
        if (std::fabs(rounded - v[i]) > 1e-4f) return false;
        n[i] = int(rounded);
    }
    *out = SDL_Rect{n[0], n[1], n[2], n[3]};
    return true;
}
}  // namespace

// Null, with the reason logged, when neither kind of renderer can be made. The window stays the
// caller's: the destructor does not destroy it, and it must outlive the renderer.
Renderer* Renderer::createForWindow(SDL_Window* window) {
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl) {
        pf::log("renderer: no accelerated renderer (%s), using software", SDL_GetError());
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl) {
        pf::log("renderer: %s", SDL_GetError());
        return nullptr;
    }
    auto* r = new Renderer();
    r->renderer_ = sdl;
    r->window_ = window;
    r->dropsPixels_ = true;
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    r->clips_.reserve(8);
    return r;
}

// SDL recreates a window that lacks the flag its render driver needs; creating the window with
// these flags avoids that.
std::uint32_t Renderer::windowFlags() {
    // The driver createForWindow ends up with: the one asked for, else SDL's first accelerated.
    std::string driver;
    // An empty hint counts as no hint.
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint) {
        driver = hint;
    } else {
        SDL_RendererInfo info;
        for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
            if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED)) {
                driver = info.name;
                break;
            }
        }
    }
    if (driver.starts_with("opengl")) return SDL_WINDOW_OPENGL;  // opengl, opengles2, opengles
    if (driver == "metal") return SDL_WINDOW_METAL;
    return 0;
}

// The surface's bytes run R, G, B, A on either endianness, which lets savePng and readPixels take
// its rows as they are.
Renderer* Renderer::createOffscreen(int width, int height) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        pf::log("renderer: offscreen %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    if (!sdl) {
        pf::log("renderer: offscreen: %s", SDL_GetError());
        // No Renderer owns the surface yet, so it has to be freed here.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto* r = new Renderer();
    r->renderer_ = sdl;
    r->surface_ = surface;
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    r->clips_.reserve(8);
    return r;
}

// The order matters: textures go before the renderer they belong to, and the surface last, because
// the software renderer draws into it.
Renderer::~Renderer() {
    // Its GPU textures die with it; the pictures must not keep pointers to them.
    Texture::releaseGpuCopies(renderer_);
    if (composed_) SDL_DestroyTexture(composed_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::beginFrame() {
    drawCalls_ = 0;
    clips_.clear();
    quads_.clear();
    seenQuads_.clear();
    // A retained frame leaves the target alone until presentRetained, which does its own clearing.
    if (!retained_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    // Asked anew each frame, so a resized window is picked up at the next one.
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    outputW_ = ow;
    outputH_ = oh;
    Size design = Director::get().getWinSize();
    // With no usable size the viewport is empty, so applyClip marks everything as clipped away and
    // visible refuses every quad.
    if (design.width <= 0 || design.height <= 0 || ow <= 0 || oh <= 0) {
        scale_ = 0;
        viewport_ = Rect();
        designHeight_ = 0;
    } else {
        // The smaller ratio fits the whole design into the output and centres it. A 960 by 640
        // design on 1920 by 1080 gives min(2, 1.6875) = 1.6875, so the viewport is 1620 by 1080
        // with 150 pixels of border on the left and right.
        scale_ = std::min(float(ow) / design.width, float(oh) / design.height);
        float w = design.width * scale_, h = design.height * scale_;
        viewport_ = Rect(std::round((float(ow) - w) / 2), std::round((float(oh) - h) / 2), w, h);
        designHeight_ = design.height;
    }
    applyClip();
}

void Renderer::endFrame() {
    drawFrame();
    present();
}

// Immediate quads have been issued to SDL by now; only retained ones still wait to be drawn.
void Renderer::drawFrame() {
    if (retained_) presentRetained();
}

// Offscreen there is nothing to show, but SDL batches its commands, and the flush makes them reach
// the surface.
void Renderer::present() {
    if (window_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

namespace {
// A point on a row's centre, as the rasteriser sees it (it keeps at least 1/256 pixel), goes
// 1/16 pixel down. An edge there covers the row or not by the rasteriser's rule for ties, and
// OpenGL turns that rule over when it draws into a texture, whose rows it keeps bottom up: the
// composed part of a frame would gain or lose that row against a full drawing.
float offRowCentre(float y) {
    // 10.498 lies within 1/128 of the centre 10.5 and becomes 10.5625; 10.52 is left alone.
    const float row = std::floor(y);
    return std::fabs(y - row - 0.5f) < 1.0f / 128 ? row + 0.5f + 1.0f / 16 : y;
}
}  // namespace

// Design y grows upwards and pixel y downwards, so oy is the pixel row of design y 0 and heights
// are subtracted from it. With the viewport at y 0, a design height of 640 and scale 1.6875, oy is
// 1080 and y 100 lands at 911.25.
void Renderer::toPixels(const Affine& m, Size size, float* xy) const {
    const float local[8] = {0, 0, size.width, 0, size.width, size.height, 0, size.height};
    const float s = scale_, ox = viewport_.origin.x, oy = viewport_.origin.y + designHeight_ * s;
    for (int i = 0; i < 8; i += 2) {
        Vec2 p = m.apply(Vec2(local[i], local[i + 1]));
        xy[i] = ox + p.x * s;
        xy[i + 1] = oy - p.y * s;
        // Software renderers draw into their targets the right way up.
        if (window_) xy[i + 1] = offRowCentre(xy[i + 1]);
    }
}

// Tests the corners' bounding box, so a rotated quad may pass although just its box reaches the
// clip. Merely touching the clip's edge does not count as visible.
bool Renderer::visible(const float* xy) const {
    if (clippedAway_) return false;
    float x0 = std::min({xy[0], xy[2], xy[4], xy[6]}), x1 = std::max({xy[0], xy[2], xy[4], xy[6]});
    float y0 = std::min({xy[1], xy[3], xy[5], xy[7]}), y1 = std::max({xy[1], xy[3], xy[5], xy[7]});
    return x1 > clipPixels_.x0 && x0 < clipPixels_.x1 && y1 > clipPixels_.y0 && y0 < clipPixels_.y1;
}

// Corners, texture coordinates and colours all follow the order that kQuadIndices expects. Without
// a texture, uv may be null.
void Renderer::drawQuad(SDL_Texture* texture, const float* xy, const float* uv,
                        const Color4B* colors) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].position = SDL_FPoint{xy[2 * i], xy[2 * i + 1]};
        v[i].color = SDL_Color{colors[i].r, colors[i].g, colors[i].b, colors[i].a};
        v[i].tex_coord = uv ? SDL_FPoint{uv[2 * i], uv[2 * i + 1]} : SDL_FPoint{0, 0};
    }
    SDL_RenderGeometry(renderer_, texture, v, 4, kQuadIndices, 6);
    ++drawCalls_;
}

void Renderer::drawTexture(Texture& texture, const Rect& src, const Affine& world, Size size,
                           std::uint8_t opacity, Color3B color, bool flipX) {
    // Shown, even at no opacity for a moment: the cache keeps its pixels.
    texture.markUsed();
    if (opacity == 0 || texture.empty() || size.width <= 0 || size.height <= 0) return;
    if (src.size.width <= 0 || src.size.height <= 0) return;
    Quad q;
    q.kind = Quad::Picture;
    q.texture = &texture;
    q.src = src;
    q.flipX = flipX;
    // A picture has a single tint, kept in the first slot; run spreads it over the corners.
    q.colors[0] = Color4B{color.r, color.g, color.b, opacity};
    toPixels(world, size, q.xy);
    if (visible(q.xy)) submit(q);
}

void Renderer::fillRect(const Affine& world, Size size, Color4B color) {
    if (color.a == 0 || size.width <= 0 || size.height <= 0) return;
    Quad q;
    q.kind = Quad::Fill;
    q.colors[0] = color;
    toPixels(world, size, q.xy);
    if (visible(q.xy)) submit(q);
}

void Renderer::fillGradient(const Affine& world, Size size, Color4B bl, Color4B br, Color4B tr,
                            Color4B tl) {
    // A gradient may fade to nothing, so it is dropped only when all four corners are fully
    // transparent.
    if ((bl.a | br.a | tr.a | tl.a) == 0 || size.width <= 0 || size.height <= 0) return;
    Quad q;
    q.kind = Quad::Gradient;
    q.colors[0] = bl;
    q.colors[1] = br;
    q.colors[2] = tr;
    q.colors[3] = tl;
    toPixels(world, size, q.xy);
    if (visible(q.xy)) submit(q);
}

void Renderer::submit(const Quad& q) {
    if (!retained_) return run(q);
    quads_.push_back(q);
    // The clip stack will have changed by the time the queue is run, so each quad carries the clip
    // in force now. Immediate quads need no copy, as applyClip has already given the clip to SDL.
    quads_.back().clip = clipRect_;
    // Hashed after the clip is stored, because the clip is part of the hash.
    seenQuads_.push_back(seen(quads_.back()));
}

// Issues one quad to SDL under the clip already set. Upright fills, and upright pictures with a
// whole-pixel source, use SDL's rectangle calls when blits_ allows; the rest goes through drawQuad
// as geometry.
void Renderer::run(const Quad& q) {
    if (q.kind == Quad::Gradient) return drawQuad(nullptr, q.xy, nullptr, q.colors);
    SDL_FRect box;
    if (q.kind == Quad::Fill) {
        const Color4B& c = q.colors[0];
        if (blits_ && uprightBox(q.xy, &box)) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &box);
            ++drawCalls_;
            return;
        }
        const Color4B colors[4] = {c, c, c, c};
        return drawQuad(nullptr, q.xy, nullptr, colors);
    }
    Texture& texture = *q.texture;
    SDL_Texture* gpu = texture.textureFor(renderer_, dropsPixels_);
    // Without a texture to draw from, the quad is left out and the frame goes on.
    if (!gpu) return;
    const Color4B& c = q.colors[0];
    SDL_Rect whole;
    if (blits_ && uprightBox(q.xy, &box) && wholePixels(q.src, &whole)) {
        SDL_SetTextureColorMod(gpu, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(gpu, c.a);
        if (q.flipX) {
            SDL_RenderCopyExF(renderer_, gpu, &whole, &box, 0, nullptr, SDL_FLIP_HORIZONTAL);
        } else {
            SDL_RenderCopyF(renderer_, gpu, &whole, &box);
        }
        ++drawCalls_;
        return;
    }
    // Geometry modulates by the vertex colours; the texture's own modulation must be neutral.
    SDL_SetTextureColorMod(gpu, 255, 255, 255);
    SDL_SetTextureAlphaMod(gpu, 255);
    // Geometry wants coordinates from 0 to 1: a source starting at x 32 and 64 wide in a texture
    // 256 wide runs from 0.125 to 0.375.
    const float iw = 1.0f / float(texture.width()), ih = 1.0f / float(texture.height());
    float u0 = q.src.minX() * iw, u1 = q.src.maxX() * iw;
    const float top = q.src.minY() * ih, bottom = q.src.maxY() * ih;
    if (q.flipX) std::swap(u0, u1);
    // Local corners bottom left, bottom right, top right, top left; texture rows run downwards.
    const float uv[8] = {u0, bottom, u1, bottom, u1, top, u0, top};
    const Color4B colors[4] = {c, c, c, c};
    drawQuad(gpu, q.xy, uv, colors);
}

// --- retained frames ---------------------------------------------------------------

namespace {

// FNV-1a over the bytes of each value: a frame has a few dozen quads.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    // Hashes raw bytes, so T must have no padding, whose stray values would make equal things
    // differ. Arrays bind by reference and are hashed whole.
    template <class T>
    void add(const T& value) {
        const auto* p = reinterpret_cast<const unsigned char*>(&value);
        for (std::size_t i = 0; i < sizeof value; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};

// Up to this share of the output, a change is small.
constexpr float kSmallShare = 0.05f;

}  // namespace

// Clearing what was shown and composed makes the next retained frame start afresh. Switch between
// frames: quads queued before turning this off are not drawn by drawFrame.
void Renderer::setRetained(bool on) {
    retained_ = on;
    shown_.clear();
    forgetComposition();
}

// The hashes in composedOf_ describe the texture's content, so the two are dropped together.
void Renderer::forgetComposition() {
    if (composed_) SDL_DestroyTexture(composed_);
    composed_ = nullptr;
    composedOf_.clear();
}

// Makes two hashes: whole covers everything, shape leaves out the colours' alpha. Two quads with
// equal shape but different whole differ in opacity alone, which is how change recognises a fade.
// The box is the quad's bounding box cut to its clip.
Renderer::Seen Renderer::seen(const Quad& q) const {
    Hash shape;
    shape.add(q.kind);
    shape.add(q.flipX);
    // A texture's address could be reused by a later one, so the serial goes into the hash; 0
    // stands for no texture.
    shape.add(q.texture ? q.texture->serial() : 0);
    shape.add(q.src);
    shape.add(q.xy);
    shape.add(q.clip);
    Hash whole = shape;
    for (const Color4B& c : q.colors) {
        shape.add(c.r);
        shape.add(c.g);
        shape.add(c.b);
        whole.add(c);
    }
    Seen s;
    s.shape = shape.h;
    s.whole = whole.h;
    s.box.x0 = std::max(float(q.clip.x), std::min({q.xy[0], q.xy[2], q.xy[4], q.xy[6]}));
    s.box.x1 = std::min(float(q.clip.x + q.clip.w), std::max({q.xy[0], q.xy[2], q.xy[4], q.xy[6]}));
    s.box.y0 = std::max(float(q.clip.y), std::min({q.xy[1], q.xy[3], q.xy[5], q.xy[7]}));
    s.box.y1 = std::min(float(q.clip.y + q.clip.h), std::max({q.xy[1], q.xy[3], q.xy[5], q.xy[7]}));
    return s;
}

// Rates how far the queued frame differs from the last one drawn. Call it after the frame's quads
// are submitted and before drawFrame, which moves seenQuads_ into shown_.
Renderer::Change Renderer::change() const {
    const std::vector<Seen>& now = seenQuads_;
    const std::size_t n = now.size(), m = shown_.size();
    if (shownW_ != outputW_ || shownH_ != outputH_) return Change::Large;
    std::size_t first = 0;
    while (first < n && first < m && now[first].whole == shown_[first].whole) ++first;
    if (first == n && n == m) return Change::None;
    // From A B C D to A X C D, first is 1 and last is 2, leaving B against X. Subtracting first
    // keeps the two runs from overlapping: from A A to A, first is 1 and last stays 0, so one A
    // counts as removed.
    std::size_t last = 0;  // quads alike at the end
    while (last < n - first && last < m - first &&
           now[n - 1 - last].whole == shown_[m - 1 - last].whole) {
        ++last;
    }
    bool opacityOnly = n == m;
    // Starts inside out, so the first box covered sets all four edges; if none is covered, the
    // area below comes out as 0.
    PixelBox box{float(outputW_), float(outputH_), 0, 0};
    auto cover = [&box](const PixelBox& b) {
        if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
        box = PixelBox{std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
                       std::max(box.y1, b.y1)};
    };
    // Both the new and the old places count, since a quad that moved must also vanish from where
    // it was.
    for (std::size_t i = first; i < n - last; ++i) cover(now[i].box);
    for (std::size_t i = first; i < m - last; ++i) {
        cover(shown_[i].box);
        // opacityOnly starts true only when both frames have the same number of quads, so testing
        // it first also keeps now[i] in range.
        if (opacityOnly && shown_[i].shape != now[i].shape) opacityOnly = false;
    }
    // On 1000 by 600 the limit is about 30000 pixels: a 200 by 100 box is small, 200 by 200 is
    // not. One box spans all changes, so two tiny ones in opposite corners count as large.
    const float area = std::max(0.0f, box.x1 - box.x0) * std::max(0.0f, box.y1 - box.y0);
    const bool small = area <= kSmallShare * float(outputW_) * float(outputH_);
    if (opacityOnly) return small ? Change::SmallOpacity : Change::Opacity;
    return small ? Change::Small : Change::Large;
}

// Skips the SDL call when the clip is already in force. Code that sets SDL's clip directly or
// switches the target must reset clipApplied_, or a stale clip would be taken as current.
void Renderer::setClip(const PixelRect& clip) {
    if (clipApplied_ && clip == appliedClip_) return;
    const SDL_Rect r{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(renderer_, &r);
    appliedClip_ = clip;
    clipApplied_ = true;
}

// Draws the first count quads, over black, into a texture as large as the output, and records
// their hashes so later frames can tell whether it still fits. A failure is logged only the first
// time, as it could recur every frame.
bool Renderer::compose(std::size_t count) {
    if (composed_ && (composedW_ != outputW_ || composedH_ != outputH_)) forgetComposition();
    if (!composed_) {
        // The output's own format, so what is composed is what drawing there would give.
        const Uint32 format =
            surface_ ? surface_->format->format : Uint32(SDL_PIXELFORMAT_ARGB8888);
        composed_ =
            SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, outputW_, outputH_);
        if (!composed_) {
            if (!composeFailed_) pf::log("renderer: no texture to compose in: %s", SDL_GetError());
            composeFailed_ = true;
            return false;
        }
        // Without blending, copying the texture replaces the output's pixels, so presentRetained
        // need not clear first.
        SDL_SetTextureBlendMode(composed_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(composed_, SDL_ScaleModeNearest);
        composedW_ = outputW_;
        composedH_ = outputH_;
    }
    // Emptied before drawing starts, so that the old hashes never describe a half-drawn picture.
    composedOf_.clear();
    if (SDL_SetRenderTarget(renderer_, composed_) != 0) {
        if (!composeFailed_) pf::log("renderer: cannot compose: %s", SDL_GetError());
        composeFailed_ = true;
        forgetComposition();
        return false;
    }
    // SDL keeps a clip per target, so the remembered one means nothing after a switch, here or on
    // the way back.
    clipApplied_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < count; ++i) {
        setClip(quads_[i].clip);
        run(quads_[i]);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    clipApplied_ = false;
    for (std::size_t i = 0; i < count; ++i) composedOf_.push_back(seenQuads_[i].whole);
    return true;
}

// Draws the queue in three steps: find the leading quads equal to the last frame's, settle how
// many of them the composed texture can supply, then copy that texture and run the remaining quads
// over it. After a resize first stays 0 and nothing counts as unchanged.
void Renderer::presentRetained() {
    const std::size_t n = quads_.size();
    const bool sameSize = shownW_ == outputW_ && shownH_ == outputH_;
    std::size_t first = 0;  // where this frame first differs from the one on screen
    if (sameSize) {
        while (first < n && first < shown_.size() &&
               seenQuads_[first].whole == shown_[first].whole) {
            ++first;
        }
    }
    const bool same = sameSize && first == n && n == shown_.size();
    // What the composed texture holds is usable while this frame begins with it.
    std::size_t usable = 0;
    if (composed_ && composedW_ == outputW_ && composedH_ == outputH_ && composedOf_.size() <= n) {
        usable = composedOf_.size();
        // The texture is one flat picture, so a single differing quad makes all of it unusable.
        for (std::size_t i = 0; i < usable; ++i) {
            if (composedOf_[i] != seenQuads_[i].whole) {
                usable = 0;
                break;
            }
        }
    }
    // The quads that stayed the same over the last three frames while what lies over them kept
    // changing: composed once, they need not be drawn again until they change.
    const std::size_t still = std::min(first, lastChangeAt_);
    // If this frame first differs at 10 and the previous change was at 12, quads 0 to 9 are
    // composed. While changes stay at 10 or above, the texture is reused; a change at 4 makes it
    // unusable, and 4 quads are composed instead.
    if (!same && still > usable && compose(still)) usable = still;

    composedCount_ = usable;
    clipApplied_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (usable > 0) {
        SDL_RenderCopy(renderer_, composed_, nullptr, nullptr);
        ++drawCalls_;
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (std::size_t i = usable; i < n; ++i) {
        setClip(quads_[i].clip);
        run(quads_[i]);
    }
    // An identical frame leaves the mark alone; otherwise a pause in an animation would make every
    // quad count as still.
    if (!same) lastChangeAt_ = first;
    // Done last, since the hashes were needed above. Swapping lets both vectors keep their storage
    // from frame to frame.
    shown_.swap(seenQuads_);
    seenQuads_.clear();
    shownW_ = outputW_;
    shownH_ = outputH_;
}

void Renderer::strokeRect(const Rect& world, float width, Color4B color) {
    // width is in output pixels: 3 pixels at scale 2 make 1.5 points. At scale 0 nothing is drawn.
    const float s = scale_ > 0 ? width / scale_ : 0;  // points per outline
    if (s <= 0 || world.size.width <= 0 || world.size.height <= 0) return;
    const float w = world.size.width, h = world.size.height;
    const float x = world.origin.x, y = world.origin.y;
    // Bottom, top, left, right. Capping the thickness at the rectangle's own size keeps the sides
    // of a thin one inside it.
    const Rect sides[4] = {
        Rect(x, y, w, std::min(s, h)), Rect(x, y + h - std::min(s, h), w, std::min(s, h)),
        Rect(x, y, std::min(s, w), h), Rect(x + w - std::min(s, w), y, std::min(s, w), h)};
    for (const Rect& r : sides) {
        Affine at;
        at.tx = r.origin.x;
        at.ty = r.origin.y;
        fillRect(at, r.size, color);
    }
}

// A nested clip can only narrow the one below: 80 to 150 inside 0 to 100 leaves 80 to 100. Clips
// that do not meet give size 0, never a negative one. Each push needs its own popClip.
void Renderer::pushClip(const Rect& world) {
    Rect r = world;
    if (!clips_.empty()) {
        const Rect& below = clips_.back();
        float x0 = std::max(r.minX(), below.minX()), x1 = std::min(r.maxX(), below.maxX());
        float y0 = std::max(r.minY(), below.minY()), y1 = std::min(r.maxY(), below.maxY());
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clips_.push_back(r);
    applyClip();
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // Nothing is drawn into the letterbox borders, clipped or not.
    float x0 = viewport_.minX(), y0 = viewport_.minY();
    float x1 = viewport_.maxX(), y1 = viewport_.maxY();
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        // The y axis flips, so the clip's maxY gives its upper pixel edge and minY its lower one.
        const float s = scale_, top = viewport_.origin.y + designHeight_ * s;
        x0 = std::max(x0, viewport_.origin.x + c.minX() * s);
        x1 = std::min(x1, viewport_.origin.x + c.maxX() * s);
        y0 = std::max(y0, top - c.maxY() * s);
        y1 = std::min(y1, top - c.minY() * s);
    }
    SDL_Rect px;
    // Edges are rounded, not sizes, so clips sharing an edge meet without a gap: 10.4 to 20.6
    // becomes x 10 and width 11.
    px.x = int(std::lround(x0));
    px.y = int(std::lround(y0));
    px.w = std::max(0, int(std::lround(x1)) - px.x);
    px.h = std::max(0, int(std::lround(y1)) - px.y);
    clipPixels_ = PixelBox{float(px.x), float(px.y), float(px.x + px.w), float(px.y + px.h)};
    clipRect_ = PixelRect{px.x, px.y, px.w, px.h};
    clippedAway_ = px.w == 0 || px.h == 0;
    // An empty clip need not reach SDL, as visible refuses every quad meanwhile. In retained mode
    // setClip applies each quad's stored clip later.
    if (!clippedAway_ && !retained_) SDL_RenderSetClipRect(renderer_, &px);
}

bool Renderer::savePng(const std::string& path) {
    if (!surface_) {
        pf::log("renderer: %s: only an offscreen renderer can be saved", path.c_str());
        return false;
    }
    // Commands SDL still holds back would otherwise be missing from the file.
    SDL_RenderFlush(renderer_);
    std::string why;
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    bool ok = writeRgbaPng(path, static_cast<const unsigned char*>(surface_->pixels), surface_->w,
                           surface_->h, surface_->pitch, &why);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    if (!ok) pf::log("renderer: %s: %s", path.c_str(), why.c_str());
    return ok;
}

// Gives tightly packed RGBA rows, top row first. SDL leaves a window's back buffer undefined after
// presenting, so read a window between drawFrame and present. On failure width and height are left
// untouched.
bool Renderer::readPixels(std::vector<unsigned char>* rgba, int* width, int* height) {
    if (!surface_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
            pf::log("renderer: cannot read the output: %s", SDL_GetError());
            return false;
        }
        rgba->resize(std::size_t(w) * std::size_t(h) * 4);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba->data(), w * 4) !=
            0) {
            pf::log("renderer: cannot read the output: %s", SDL_GetError());
            return false;
        }
        *width = w;
        *height = h;
        return true;
    }
    SDL_RenderFlush(renderer_);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const std::size_t row = std::size_t(surface_->w) * 4;
    rgba->resize(row * std::size_t(surface_->h));
    // Copied row by row because the surface's pitch may be larger than its width × 4.
    for (int y = 0; y < surface_->h; ++y) {
        std::memcpy(rgba->data() + row * std::size_t(y),
                    static_cast<const unsigned char*>(surface_->pixels) +
                        std::size_t(y) * std::size_t(surface_->pitch),
                    row);
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    *width = surface_->w;
    *height = surface_->h;
    return true;
}

}  // namespace pf
