// Retained frames, as the window draws them: how a frame differs from the one on screen, and
// frames composed over a kept still part give the very pixels of a full drawing.
#include <cstring>
#include <functional>

#include "busy_scene.h"
#include "draw_fixture.h"
#include "platform/action.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;
using pf::Renderer;
using pf::Sprite;
using Change = pf::Renderer::Change;

class RetainedTest : public drawtest::BusySceneTest {
  protected:
    // Records the running scene's frame on r (drawing nothing until it is ended).
    static Change record(Renderer& r) {
        pf::Director::get().render(r);
        return r.change();
    }
};

// Each change is told by its kind, its undoing by none; a frame recorded and not ended draws
// nothing.
TEST_F(RetainedTest, ChangesAreToldApartByKind) {
    picture("red.png", 40, 30, {255, 0, 0, 255});
    picture("wall.png", 854, 480, {20, 40, 60, 255});
    Sprite* wall = Sprite::create("wall.png");
    wall->setPosition(427, 240);
    scene_->addChild(wall);
    Sprite* s = Sprite::create("red.png");
    s->setPosition(100, 100);
    scene_->addChild(s);
    pf::Label* label = pf::Label::create("扉", "arial", 20);
    label->setPosition(400, 240);
    scene_->addChild(label);
    std::unique_ptr<Renderer> r(Renderer::createOffscreen(854, 480));
    r->setRetained(true);
    EXPECT_EQ(record(*r), Change::Large);  // nothing on screen yet
    EXPECT_EQ(drawtest::pixel(r->surface(), 100, 380).r, 0);
    r->endFrame();
    EXPECT_EQ(drawtest::pixel(r->surface(), 100, 380).r, 255);
    EXPECT_EQ(record(*r), Change::None);

    struct Case {
        const char* what;
        Change kind;
        std::function<void()> apply, undo;
    };
    const Case cases[] = {
        {"position", Change::Small, [&] { s->setPosition(101, 100); },
         [&] { s->setPosition(100, 100); }},
        {"opacity", Change::SmallOpacity, [&] { s->setOpacity(254); }, [&] { s->setOpacity(255); }},
        {"colour", Change::Small,
         [&] {
             s->setColor({255, 0, 1});
         },
         [&] {
             s->setColor({255, 255, 255});
         }},
        {"hidden", Change::Small, [&] { s->setVisible(false); }, [&] { s->setVisible(true); }},
        {"rotation", Change::Small, [&] { s->setRotation(1); }, [&] { s->setRotation(0); }},
        {"picture", Change::Small,
         [&] {
             picture("blue.png", 40, 30, {0, 0, 255, 255});
             s->setTexture("blue.png");
         },
         [&] { s->setTexture("red.png"); }},
        {"text", Change::Small, [&] { label->setString("鍵"); }, [&] { label->setString("扉"); }},
        {"the wall's opacity", Change::Opacity, [&] { wall->setOpacity(128); },
         [&] { wall->setOpacity(255); }},
        {"the wall moved", Change::Large, [&] { wall->setPosition(437, 240); },
         [&] { wall->setPosition(427, 240); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.apply();
        pf::AutoreleasePool::drain();
        EXPECT_EQ(record(*r), c.kind);
        c.undo();
        pf::AutoreleasePool::drain();
        EXPECT_EQ(record(*r), Change::None);
    }
}

// A scene with a still part under things that move, fade, type and scroll: every frame the
// retained renderer ends, composed or not, equals a full drawing of the same frame, at a scale
// that puts edges between pixels and with letterbox borders.
TEST_F(RetainedTest, ComposedFramesEqualFullDrawings) {
    buildBusyScene();
    for (const auto& [w, h] : kSizes) {
        SCOPED_TRACE(w);
        std::unique_ptr<Renderer> full(Renderer::createOffscreen(w, h));
        std::unique_ptr<Renderer> kept(Renderer::createOffscreen(w, h));
        kept->setRetained(true);
        std::size_t composedFrames = 0;
        for (int f = 0; f < kFrames; ++f) {
            advance(f);
            pf::Director::get().render(*full);
            full->endFrame();
            pf::Director::get().render(*kept);
            kept->endFrame();
            composedFrames += kept->composedQuads() > 0;
            SDL_Surface* a = full->surface();
            SDL_Surface* b = kept->surface();
            int differ = 0;
            for (int y = 0; y < h; ++y) {
                differ += std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                                      static_cast<Uint8*>(b->pixels) + y * b->pitch,
                                      std::size_t(w) * 4) != 0;
            }
            ASSERT_EQ(differ, 0) << "frame " << f << ", rows differing";
        }
        EXPECT_GT(composedFrames, 60u);
    }
}

}  // namespace
