// Retained frames, as the window draws them: how a frame differs from the one on screen, and
// frames composed over a kept still part give the very pixels of a full drawing.
#include <cstring>
#include <functional>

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

class RetainedTest : public DrawTest {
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
    drawtest::writePicture(path("room.png"), 61, 480,
                           {{200, 30, 30, 255},
                            {30, 200, 30, 255},
                            {30, 30, 200, 255},
                            {250, 250, 20, 255},
                            {10, 10, 10, 255},
                            {120, 60, 200, 255},
                            {255, 255, 255, 255},
                            {90, 90, 90, 255},
                            {0, 128, 255, 255},
                            {255, 128, 0, 255},
                            {60, 255, 200, 255},
                            {128, 0, 0, 255},
                            {0, 0, 128, 255},
                            {200, 200, 200, 255}});
    drawtest::writePicture(path("frame.png"), 7, 120,
                           {{255, 255, 255, 160}, {0, 0, 0, 90}, {255, 0, 255, 200}});
    picture("arrow.png", 24, 24, {250, 220, 60, 255});
    Sprite* room = Sprite::create("room.png");
    room->setPosition(427, 240);
    scene_->addChild(room);
    scene_->addChild(pf::LayerGradient::create({0, 0, 0, 0}, {0, 0, 60, 200}, {0, -1}));
    Sprite* frame = Sprite::create("frame.png");
    frame->setPosition(427, 90);
    frame->setScale(1.37f);
    scene_->addChild(frame);
    Sprite* turned = Sprite::create("arrow.png");
    turned->setPosition(700, 400);
    turned->setRotation(33);
    scene_->addChild(turned);
    // A strip that scrolls under a clip.
    pf::Node* strip = pf::Node::create();
    for (int i = 0; i < 6; ++i) {
        Sprite* item = Sprite::create("arrow.png");
        item->setPosition(20 + 40 * float(i), 20);
        strip->addChild(item);
    }
    pf::ScrollView* scroll = pf::ScrollView::create(pf::Size(130, 40), strip);
    scroll->setPosition(600, 250);
    scene_->addChild(scroll);
    // A line typed out by frames cut from its own texture.
    pf::Label* line = pf::Label::create("扉の向こうで音がした", "arial", 21);
    line->setAnchorPoint(pf::Vec2(0, 0));
    line->setPosition(150, 100);
    scene_->addChild(line);
    std::vector<pf::SpriteFrame> cuts;
    for (int i = 0; i <= 10; ++i) {
        cuts.push_back(
            {line->getTexture(), pf::Rect(0, 0, line->getTextureRect().size.width * float(i) / 10,
                                          line->getTextureRect().size.height)});
    }
    line->runAction(pf::Animate::create(std::move(cuts), 0.05f));
    // The page arrow, blinking; a sprite that moves in the middle of the drawing order.
    Sprite* arrow = Sprite::create("arrow.png");
    arrow->setPosition(683, 62);
    scene_->addChild(arrow);
    arrow->runAction(pf::RepeatForever::create(
        pf::Sequence::create({pf::FadeOut::create(0.3f), pf::FadeIn::create(0.3f)})));
    Sprite* mover = Sprite::create("arrow.png");
    mover->setPosition(100, 300);
    scene_->addChild(mover, -1);

    for (const auto& [w, h] : {std::pair{1281, 721}, std::pair{854, 480}}) {
        SCOPED_TRACE(w);
        std::unique_ptr<Renderer> full(Renderer::createOffscreen(w, h));
        std::unique_ptr<Renderer> kept(Renderer::createOffscreen(w, h));
        kept->setRetained(true);
        std::size_t composedFrames = 0;
        for (int f = 0; f < 90; ++f) {
            if (f == 40) mover->runAction(pf::MoveTo::create(0.2f, pf::Vec2(300, 310)));
            if (f == 60) scroll->setContentOffset(pf::Vec2(-57, 0), 0.25f);
            tick();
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
