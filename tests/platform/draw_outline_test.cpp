// Hotspot outlines: the box a touch hits, for shown hotspots only.
#include "draw_fixture.h"
#include "platform/outline.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;
using drawtest::isBlack;
using pf::Rect;
using pf::Sprite;

Sprite* hotspot(float x, float y, float w, float h, float rotation) {
    Sprite* s = Sprite::createBlank(Rect(0, 0, w, h));
    s->setPosition(x, y);
    s->setRotation(rotation);
    s->setOpacity(0);
    s->setHotspot(true);
    return s;
}

TEST_F(DrawTest, OutlinesShowTheBoxesOfShownHotspots) {
    Sprite* tilted = hotspot(200, 240, 80, 200, 20);
    Sprite* hidden = hotspot(600, 240, 100, 100, 0);
    hidden->setVisible(false);
    Sprite* plain = hotspot(427, 60, 60, 40, 0);
    plain->setHotspot(false);
    for (Sprite* s : {tilted, hidden, plain}) scene_->addChild(s);
    render();
    EXPECT_TRUE(isBlack(at(200, 240)));  // hotspots themselves draw nothing

    renderer_->beginFrame();
    pf::outlineHotspots(*renderer_, *scene_);
    renderer_->endFrame();
    const Rect box = tilted->getBoundingBox();  // the turned rectangle's enclosing box
    auto edge = at(box.minX() + 1, box.midY());
    EXPECT_LT(edge.r, 60);
    EXPECT_GT(edge.g, 180);
    EXPECT_GT(edge.b, 200);
    EXPECT_GT(at(box.midX(), box.maxY() - 1).b, 200);
    // Inside: a faint tint, corners included (the box, not the tilted shape, is what hits).
    auto inside = at(box.minX() + 6, box.maxY() - 6);
    EXPECT_GT(inside.b, 20);
    EXPECT_LT(inside.b, 120);
    EXPECT_TRUE(isBlack(at(box.minX() - 4, box.midY())));
    EXPECT_TRUE(isBlack(at(600, 240)));  // hidden
    EXPECT_TRUE(isBlack(at(427, 60)));   // not a hotspot
}

}  // namespace
