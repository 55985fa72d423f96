// Frames of the real exploration views through the director into an 854 × 480 software
// renderer, against plain SDL_RenderCopy / SDL_RenderCopyEx of the same pictures at the same
// places, timed in interleaved blocks. Prints the ratio per view (goal <= 1.1) and the heap
// allocations of a steady frame (goal none).
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/game_views.h"
#include "game/state/notifications.h"
#include "platform/label.h"
#include "platform/notification.h"
#include "platform/renderer.h"
#include "platform/texture.h"

// --- allocation counting ----------------------------------------------------------------
namespace {
std::atomic<unsigned long> allocations{0};

void* counted(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 854, kHeight = 480;
constexpr int kBlocks = 24, kFramesPerBlock = 15;

// The same frame as plain SDL: a renderer of its own, its own textures of the same pictures.
class PlainSdl {
  public:
    explicit PlainSdl(const std::vector<benchgame::Copy>& copies) : copies_(copies) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        for (const benchgame::Copy& c : copies_) {
            SDL_Texture* t = SDL_CreateTextureFromSurface(sdl_, c.texture->pixels());
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            textures_.push_back(t);
        }
    }
    ~PlainSdl() {
        for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    SDL_Surface* surface() const { return surface_; }
    void frame() {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
        for (std::size_t i = 0; i < copies_.size(); ++i) {
            const benchgame::Copy& c = copies_[i];
            SDL_SetTextureColorMod(textures_[i], c.mod.r, c.mod.g, c.mod.b);
            SDL_SetTextureAlphaMod(textures_[i], c.mod.a);
            if (c.angle == 0 && !c.flip) {
                SDL_RenderCopyF(sdl_, textures_[i], &c.src, &c.dst);
            } else {
                SDL_RenderCopyExF(sdl_, textures_[i], &c.src, &c.dst, c.angle, nullptr,
                                  c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            }
        }
        SDL_RenderFlush(sdl_);
    }

  private:
    const std::vector<benchgame::Copy>& copies_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};

struct Result {
    double ours = 0, plain = 0;  // seconds per frame
    double allocsPerFrame = 0;
    std::size_t pictures = 0;
    double differing = 0;  // share of pixels where the two frames differ
};

// Blocks of frames, ours and plain SDL in turn (the order flipping each block, so drift and
// cache warmth fall on both alike).
Result measure(pf::Renderer& renderer) {
    auto& director = pf::Director::get();
    std::vector<benchgame::Copy> copies;
    benchgame::collect(director.getRunningScene(), pf::Affine{}, float(kHeight), &copies);
    PlainSdl plain(copies);
    auto ours = [&] {
        director.render(renderer);
        renderer.endFrame();
    };
    for (int i = 0; i < 5; ++i) {  // warm up: GPU copies, vectors at their steady sizes
        ours();
        plain.frame();
    }
    Result r;
    r.pictures = copies.size();
    // Both must show the same frame for the times to mean anything.
    SDL_Surface* a = renderer.surface();
    SDL_Surface* b = plain.surface();
    long differ = 0;
    for (int y = 0; y < kHeight; ++y) {
        const auto* ra =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb =
            reinterpret_cast<const Uint32*>(static_cast<Uint8*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < kWidth; ++x) differ += ra[x] != rb[x];
    }
    r.differing = double(differ) / (kWidth * kHeight);
    double oursTotal = 0, plainTotal = 0;
    unsigned long allocs = 0;
    for (int b = 0; b < kBlocks; ++b) {
        for (int half = 0; half < 2; ++half) {
            const bool oursNow = (half == 0) == (b % 2 == 0);
            const unsigned long before = allocations.load();
            auto start = Clock::now();
            for (int f = 0; f < kFramesPerBlock; ++f) oursNow ? ours() : plain.frame();
            const double s = std::chrono::duration<double>(Clock::now() - start).count();
            if (oursNow) {
                oursTotal += s;
                allocs += allocations.load() - before;
            } else {
                plainTotal += s;
            }
        }
    }
    const double frames = double(kBlocks) * kFramesPerBlock;
    r.ours = oursTotal / frames;
    r.plain = plainTotal / frames;
    r.allocsPerFrame = double(allocs) / frames;
    return r;
}

void report(const char* name, const Result& r, bool* allWithin) {
    const double ratio = r.plain > 0 ? r.ours / r.plain : 0;
    *allWithin = *allWithin && ratio <= 1.1;
    std::printf(
        "%-30s %2zu pictures  director %7.1f us  plain SDL %7.1f us  ratio %.3f  "
        "allocs/frame %.2f  pixels differing %.2f%%\n",
        name, r.pictures, r.ours * 1e6, r.plain * 1e6, ratio, r.allocsPerFrame, r.differing * 100);
}

}  // namespace

int main() {
    if (!benchgame::startEngine()) {
        std::fprintf(stderr, "frame_bench: the engine did not start\n");
        return 1;
    }
    Escape1GameScene* game = benchgame::startGame();
    if (!game) {
        std::fprintf(stderr, "frame_bench: no exploration scene\n");
        return 1;
    }
    std::unique_ptr<pf::Renderer> renderer(pf::Renderer::createOffscreen(kWidth, kHeight));
    bool within = true;

    benchgame::goTo(game, "bg4-1.png", true);
    report("main view bg4-1 + controls", measure(*renderer), &within);

    // The keyboard close-up: 13 hotspots, the back arrow, its key pictures swapped in by taps.
    benchgame::goTo(game, "bg4-1-2a-1a-1a.png", false);
    report("close-up bg4-1-2a-1a-1a", measure(*renderer), &within);

    // The clock close-up: a turned hand and two button pictures over the view.
    pf::Store::get().setInt(keys::kStageProgress, 3);
    benchgame::goTo(game, "bg4-3-3a-2a-1a.png", false);
    if (pf::Node* hand = game->getChildByTag(140)) hand->setRotation(137);
    pf::Director::get().tick(benchgame::kFrame);
    report("close-up bg4-3-3a-2a-1a", measure(*renderer), &within);

    // Back on a main view with the item popup open (its frame, picture and line) and a
    // two-line passage over it: three labels.
    benchgame::goTo(game, "bg4-2.png", true);
    game->openOverlay(exploration::Overlay::ItemPopup);
    pf::NotificationCenter::get().post(std::string(notes::kMakeItemPrefix) + "4_1");
    for (int i = 0; i < 2; ++i) {
        pf::Label* line =
            pf::Label::create(i ? "扉の向こうで音がした。" : "鍵を手に入れた。", "arial", 21.35f);
        line->setPosition(427, 90 - 30 * float(i));
        game->addChild(line, 30);
    }
    pf::Director::get().tick(benchgame::kFrame);
    report("popup + three labels on bg4-2", measure(*renderer), &within);

    std::printf("every view within 1.1 x plain SDL: %s\n", within ? "yes" : "NO");
    renderer.reset();
    benchgame::stopEngine();
    return 0;
}
