// Composed frames on the window's OpenGL renderers (Mesa's llvmpipe under Xvfb): the still part
// is drawn into a target texture and copied back under what changes, and the frame read back
// from the window must be a full drawing's, pixel for pixel, with no row flipped or shifted.
// Needs a display with GL; skips, saying why, where none opens.
#include <SDL.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../busy_scene.h"

namespace {

using pf::Renderer;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using Window = std::unique_ptr<SDL_Window, WindowDeleter>;

// One window with the renderer the game draws with, on the named SDL render driver.
struct GlWindow {
    Window window;
    std::unique_ptr<Renderer> renderer;
    // Empty when it opened on that driver; else why not.
    std::string open(const char* driver, int w, int h) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        window.reset(SDL_CreateWindow("gl test", 0, 0, w, h, SDL_WINDOW_OPENGL));
        if (!window) return std::string("no window: ") + SDL_GetError();
        renderer.reset(Renderer::createForWindow(window.get()));
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        if (!renderer) return std::string("no renderer: ") + SDL_GetError();
        // Two renderers take turns with the same pictures: each upload keeps the pixels for the
        // other's.
        renderer->setDropsPixels(false);
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer->sdl(), &info);
        if (std::strcmp(info.name, driver) != 0) return std::string("got ") + info.name;
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer->sdl(), &ow, &oh);
        if (ow != w || oh != h) return "the window is not of the size asked for";
        return {};
    }
    // Draws the running scene's frame and reads it back before it is shown.
    std::vector<unsigned char> frame() {
        pf::Director::get().render(*renderer);
        renderer->drawFrame();
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readPixels(&rgba, &w, &h));
        renderer->present();
        return rgba;
    }
};

class GlRetainedTest : public drawtest::BusySceneTest {
  protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display (" << SDL_GetError() << "); run under xvfb-run";
        }
        videoUp_ = true;
        BusySceneTest::SetUp();
    }
    // Video stays up to the end of the program: the GL drivers stay loaded, so what they keep
    // for the rest of the process is told apart by name from leaks of ours (lsan.supp).
    void TearDown() override {
        if (videoUp_) BusySceneTest::TearDown();
    }
    bool videoUp_ = false;
};

// Where two frames of rows of `w` pixels first differ, told as a row, and whether the composed
// one holds the full one's row flipped or one row off there (what a target texture drawn
// upside down or at the wrong pixel centres gives).
std::string firstDifference(const std::vector<unsigned char>& full,
                            const std::vector<unsigned char>& kept, int w, int h) {
    const std::size_t row = std::size_t(w) * 4;
    auto rowOf = [&](const std::vector<unsigned char>& v, int y) { return v.data() + row * y; };
    int differing = 0, first = -1;
    for (int y = 0; y < h; ++y) {
        if (std::memcmp(rowOf(full, y), rowOf(kept, y), row) == 0) continue;
        ++differing;
        if (first < 0) first = y;
    }
    if (first < 0) return {};
    std::ostringstream out;
    out << differing << " rows differ, the first " << first;
    if (std::memcmp(rowOf(kept, first), rowOf(full, h - 1 - first), row) == 0) {
        out << " (the full drawing's row " << h - 1 - first << ": flipped)";
    }
    for (int d : {-1, 1}) {
        const int y = first + d;
        if (y >= 0 && y < h && std::memcmp(rowOf(kept, first), rowOf(full, y), row) == 0) {
            out << " (the full drawing's row " << y << ": shifted)";
        }
    }
    return out.str();
}

// Every frame the retained renderer shows, composed or not, reads back as the full drawing of
// the same frame on the same driver.
TEST_F(GlRetainedTest, ComposedFramesEqualFullDrawings) {
    buildBusyScene();
    std::string notRun;
    int drivers = 0;
    for (const char* driver : {"opengl", "opengles2"}) {
        for (const auto& [w, h] : kSizes) {
            SCOPED_TRACE(std::string(driver) + " " + std::to_string(w) + "x" + std::to_string(h));
            GlWindow full, kept;
            std::string why = full.open(driver, w, h);
            if (why.empty()) why = kept.open(driver, w, h);
            if (!why.empty()) {
                notRun += std::string(" ") + driver + ": " + why + ";";
                break;
            }
            kept.renderer->setRetained(true);
            std::size_t composedFrames = 0;
            for (int f = 0; f < kFrames; ++f) {
                advance(f);
                const std::vector<unsigned char> a = full.frame();
                const std::vector<unsigned char> b = kept.frame();
                composedFrames += kept.renderer->composedQuads() > 0;
                ASSERT_EQ(a.size(), b.size());
                ASSERT_EQ(firstDifference(a, b, w, h), "") << "frame " << f;
            }
            EXPECT_GT(composedFrames, 60u);
            drivers += w == kSizes[0].first;
        }
    }
    if (drivers == 0) GTEST_SKIP() << "no OpenGL renderer opened:" << notRun;
    if (!notRun.empty()) std::printf("not checked:%s\n", notRun.c_str());
}

}  // namespace
