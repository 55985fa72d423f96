// Shared set-up for the drawing tests: pictures written at test time into a temp asset
// directory, a log recorder, an offscreen renderer and a running scene.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/director.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/renderer.h"
#include "platform/texture.h"

namespace drawtest {

inline constexpr float kFrame = 1.0f / 60;

// Channels run from 0 to 255. They are plain ints, so tests can compare and print them as numbers.
struct Rgba {
    int r, g, b, a;
};

// A picture of stripes, one colour each: columns stripe pixels wide from the left, or with rows
// set, bands stripe pixels high from the top.
inline void writePicture(const std::string& path, int stripe, int across,
                         const std::vector<Rgba>& stripes, bool rows = false) {
    // Total length in the direction of the stripes: eight stripes of 8 pixels make 64.
    int along = stripe * int(stripes.size());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, rows ? across : along, rows ? along : across,
                                                    32, SDL_PIXELFORMAT_RGBA32);
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_NE(s, nullptr);
    for (std::size_t i = 0; i < stripes.size(); ++i) {
        SDL_Rect r = rows ? SDL_Rect{0, int(i) * stripe, across, stripe}
                          : SDL_Rect{int(i) * stripe, 0, stripe, across};
        const Rgba& c = stripes[i];
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, Uint8(c.r), Uint8(c.g), Uint8(c.b), Uint8(c.a)));
    }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

inline Rgba pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    // Copies as many bytes as the format uses and leaves the rest of v at zero. There is no bounds
    // check, so x and y must lie within the surface.
    std::memcpy(&v, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Allows for small rounding in blending: (7, 7, 7) passes and (8, 0, 0) does not. Alpha is
// ignored.
inline bool isBlack(Rgba p) {
    return p.r < 8 && p.g < 8 && p.b < 8;
}

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id plus test name gives each test its own directory, even when several test
        // processes run together.
        dir_ = std::filesystem::temp_directory_path() /
               ("tollmere-draw-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        pf::Assets::get().setSearchPaths({dir_.string()});
        pf::Assets::get().clearFailures();
        // The callback captures this, so TearDown has to remove it before the fixture is
        // destroyed.
        listener_ = pf::addLogListener([this](std::string_view l) { lines_.emplace_back(l); });
        scene_ = pf::Scene::create();
        pf::Director::get().runWithScene(scene_);
        tick();
    }
    void TearDown() override {
        // The order matters: the renderer and the scene go first, then draining the pool releases
        // what is still pending, and only then is the texture cache emptied.
        renderer_.reset();
        pf::Director::get().reset();
        pf::AutoreleasePool::drain();
        pf::TextureCache::get().removeAll();
        pf::removeLogListener(listener_);
        // The asset settings are global, so a test that turned strict mode on must not pass it to
        // the next one.
        pf::Assets::get().setStrict(false);
        pf::Assets::get().clearFailures();
        pf::Assets::get().setSearchPaths({});
        // With an error code, a failed deletion does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    void picture(const std::string& name, int w, int h, Rgba c) {
        // A single stripe w pixels wide and h across, which makes a plain w by h picture.
        writePicture(path(name), w, h, {c});
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) pf::Director::get().tick(kFrame);
    }
    int linesMentioning(const std::string& text) const {
        int n = 0;
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        for (const auto& l : lines_) n += l.find(text) != std::string::npos;
        return n;
    }
    // Renders the running scene into an offscreen renderer of the given size.
    SDL_Surface* render(int w = 854, int h = 480) {
        // Keeps the renderer while the size stays the same. Asking for another size replaces it,
        // so a surface pointer from an earlier call should not be used after that.
        if (!renderer_ || renderer_->surface()->w != w || renderer_->surface()->h != h) {
            renderer_.reset(pf::Renderer::createOffscreen(w, h));
        }
        pf::Director::get().render(*renderer_);
        renderer_->endFrame();
        return renderer_->surface();
    }
    // Pixel at design point (x, y) in a render of the design size.
    Rgba at(float x, float y) { return pixel(renderer_->surface(), int(x), int(480 - y)); }

    std::filesystem::path dir_;
    std::vector<std::string> lines_;
    int listener_ = 0;
    pf::Scene* scene_ = nullptr;
    std::unique_ptr<pf::Renderer> renderer_;
};

}  // namespace drawtest
