// One frame of a typical scene (20 sprites, several pictures, some turned or scaled, and three
// labels) through the director into an 854 × 480 offscreen renderer, against the same quads
// sent straight to SDL. Also counts heap allocations in steady frames (the goal is none).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <tuple>
#include <vector>

#include "platform/director.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/texture.h"

// --- allocation counting ----------------------------------------------------------------
namespace {
std::atomic<unsigned long> allocations{0};

void* counted(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* countedAligned(std::size_t n, std::align_val_t al) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = std::size_t(al);
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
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
void* operator new(std::size_t n, std::align_val_t a) {
    return countedAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return countedAligned(n, a);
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
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 854, kHeight = 480;

// A picture with some structure: a diagonal colour ramp with a transparent border.
pf::Texture* makePicture(int w, int h, Uint8 tint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            row[x] = SDL_MapRGBA(s->format, Uint8(x * 255 / w), Uint8(y * 255 / h), tint,
                                 edge ? 0 : 255);
        }
    }
    SDL_UnlockSurface(s);
    return pf::Texture::createWithSurface(s, "bench");
}

struct World {
    std::vector<pf::RefPtr<pf::Texture>> pictures;
    std::vector<pf::Sprite*> drawn;  // in drawing order
    std::unique_ptr<pf::Renderer> renderer;
};

World& world() {
    static World* w = [] {
        auto* w = new World();
        for (auto [pw, ph, tint] : {std::tuple{64, 64, 40}, std::tuple{128, 96, 120},
                                    std::tuple{200, 120, 200}, std::tuple{32, 48, 255}}) {
            w->pictures.emplace_back(makePicture(pw, ph, Uint8(tint)));
        }
        pf::Scene* scene = pf::Scene::create();
        scene->addChild(pf::Sprite::createWithTexture(w->pictures[2].get()));  // background-ish
        w->drawn.push_back(static_cast<pf::Sprite*>(scene->getChildren().back()));
        w->drawn.back()->setPosition(427, 240);
        w->drawn.back()->setScale(4);
        for (int i = 1; i < 20; ++i) {
            auto* s = pf::Sprite::createWithTexture(w->pictures[std::size_t(i) % 4].get());
            s->setPosition(float(40 + (i * 97) % 780), float(40 + (i * 53) % 400));
            if (i % 4 == 1) s->setRotation(float(i * 17));
            if (i % 3 == 2) s->setScale(1.5f);
            if (i % 5 == 3) s->setScale(0.75f);
            scene->addChild(s);
            w->drawn.push_back(s);
        }
        const char* texts[] = {"日本語の表示", "扉の鍵を探す\n二行目", "Tollmere 123"};
        for (int i = 0; i < 3; ++i) {
            auto* l = pf::Label::create(texts[i], "arial", 18 + 4 * float(i));
            l->setPosition(200 + 220 * float(i), 420 - 150 * float(i));
            if (i == 1) l->setRotation(-12);
            l->setColor({255, 240, 200});
            scene->addChild(l);
            w->drawn.push_back(l);
        }
        pf::Director::get().runWithScene(scene);
        pf::Director::get().tick(kFrame);
        w->renderer.reset(pf::Renderer::createOffscreen(kWidth, kHeight));
        return w;
    }();
    return *w;
}

double frameNs = 0, baselineNs = 0;

void BM_DirectorFrame(benchmark::State& state) {
    World& w = world();
    auto& director = pf::Director::get();
    for (int i = 0; i < 3; ++i) {  // warm up: GPU copies, vectors at their steady sizes
        director.tick(kFrame);
        director.render(*w.renderer);
        w.renderer->endFrame();
    }
    unsigned long before = allocations.load();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        director.tick(kFrame);
        director.render(*w.renderer);
        w.renderer->endFrame();
    }
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
    frameNs = ns.count() / double(state.iterations());
    state.counters["allocs_per_frame"] =
        double(allocations.load() - before) / double(state.iterations());
    state.counters["quads"] = double(w.renderer->drawCalls());
}
BENCHMARK(BM_DirectorFrame)->Unit(benchmark::kMicrosecond);

// The same quads, placed once, sent straight to a software renderer of the same size.
void BM_PlainSdl(benchmark::State& state) {
    World& w = world();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    struct Quad {
        SDL_Texture* texture;
        SDL_Vertex v[4];
    };
    std::vector<Quad> quads;
    for (pf::Sprite* s : w.drawn) {
        pf::Texture* t = s->getTexture();
        Quad q{SDL_CreateTextureFromSurface(sdl, t->surface()), {}};
        SDL_SetTextureBlendMode(q.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(q.texture, SDL_ScaleModeLinear);
        pf::Affine m = s->nodeToWorldTransform();
        pf::Size size = s->getContentSize();
        const float local[4][2] = {
            {0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
        const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        pf::Color3B c = s->getColor();
        for (int i = 0; i < 4; ++i) {
            pf::Vec2 p = m.apply(pf::Vec2(local[i][0], local[i][1]));
            q.v[i] = SDL_Vertex{SDL_FPoint{p.x, float(kHeight) - p.y},
                                SDL_Color{c.r, c.g, c.b, 255}, SDL_FPoint{uv[i][0], uv[i][1]}};
        }
        quads.push_back(q);
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    auto frame = [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (const Quad& q : quads) SDL_RenderGeometry(sdl, q.texture, q.v, 4, indices, 6);
        SDL_RenderFlush(sdl);
    };
    frame();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start);
    baselineNs = ns.count() / double(state.iterations());
    for (const Quad& q : quads) SDL_DestroyTexture(q.texture);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_PlainSdl)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (frameNs > 0 && baselineNs > 0) {
        std::printf("director frame / plain SDL: %.3f (goal <= 1.2)\n", frameNs / baselineNs);
    }
    benchmark::Shutdown();
    return 0;
}
