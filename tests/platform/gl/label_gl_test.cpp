// Thin strokes of text in the window's OpenGL renderers (Mesa's llvmpipe under Xvfb): the bar of
// 一, drawn by a label centred where the outline pages put theirs, at half its texture's size,
// keeps its pixels as it does offscreen.
// Needs a display with GL; skips, saying why, where none opens.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../draw_fixture.h"
#include "platform/label.h"

namespace {

class GlLabelTest : public drawtest::DrawTest {
  protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display (" << SDL_GetError() << "); run under xvfb-run";
        }
        videoUp_ = true;
        DrawTest::SetUp();
    }
    // Video stays up to the end of the program, as for the other GL tests (lsan.supp).
    void TearDown() override {
        if (videoUp_) DrawTest::TearDown();
    }
    bool videoUp_ = false;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

TEST_F(GlLabelTest, ThinHorizontalStrokesKeepTheirPixels) {
    const std::string mincho = pf::Label::resolveFont("IPAPMincho");
    if (mincho.find("mincho") == std::string::npos) GTEST_SKIP() << "no IPA P Mincho: " << mincho;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("gl label test", 0, 0, 854, 480, SDL_WINDOW_OPENGL));
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (!window) GTEST_SKIP() << "no window: " << SDL_GetError();
    std::unique_ptr<pf::Renderer> renderer(pf::Renderer::createForWindow(window.get()));
    if (!renderer) GTEST_SKIP() << "no renderer: " << SDL_GetError();
    renderer->setDropsPixels(false);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer->sdl(), &ow, &oh);
    if (ow != 854 || oh != 480) GTEST_SKIP() << "the window is not of the size asked for";
    const float size = 16 * 854.0f / 480;  // the outline's
    for (const char* text : {"一", "一通", "一通の手紙が届いた。"}) {
        for (float y : {336.0f, 288.0f, 192.0f, 144.0f}) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(y));
            scene_->removeAllChildren();
            pf::Label* label = pf::Label::create(text, "IPAPMincho", size);
            ASSERT_NE(label, nullptr);
            label->setPosition(427, y);
            scene_->addChild(label);
            tick();
            pf::Director::get().render(*renderer);
            renderer->drawFrame();
            std::vector<unsigned char> rgba;
            int w = 0, h = 0;
            ASSERT_TRUE(renderer->readPixels(&rgba, &w, &h));
            renderer->present();
            SDL_Surface* texture = label->getTexture()->pixels();
            ASSERT_NE(texture, nullptr);
            const pf::Rect box = label->getBoundingBox();
            const int glyph = texture->h;
            for (int tx = glyph / 4; tx < glyph * 3 / 4; tx += 2) {
                int strongest = 0;
                for (int ty = 0; ty < texture->h; ++ty) {
                    strongest = std::max(strongest, drawtest::pixel(texture, tx, ty).a);
                }
                const int sx = int(box.minX() + float(tx) / 2);
                int shown = 0;
                for (int sy = int(480 - box.maxY()) - 1; sy <= int(480 - box.minY()); ++sy) {
                    shown = std::max<int>(shown, rgba[(std::size_t(sy) * 854 + sx) * 4]);
                }
                EXPECT_GE(shown, strongest * 4 / 10) << "column " << tx;
            }
        }
    }
}

}  // namespace
