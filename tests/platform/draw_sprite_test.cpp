// Pictures through the texture cache, sprites and frame animations.
#include <array>
#include <fstream>

#include "draw_fixture.h"
#include "platform/action.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;
using pf::Rect;
using pf::Size;
using pf::Sprite;
using pf::TextureCache;

TEST_F(DrawTest, CacheLoadsEachNameOnceAsRgba) {
    picture("a.png", 40, 30, {255, 0, 0, 255});
    pf::Texture* t = TextureCache::get().addImage("a.png");
    ASSERT_FALSE(t->empty());
    EXPECT_EQ(t->name(), "a.png");
    EXPECT_EQ(t->size(), Size(40, 30));
    // Bytes lie in the order R, G, B, A on any machine, whatever the file's own layout.
    EXPECT_EQ(t->surface()->format->format, SDL_PIXELFORMAT_RGBA32);
    // Gone from disk: the second ask must not read it again.
    std::filesystem::remove(path("a.png"));
    EXPECT_EQ(TextureCache::get().addImage("a.png"), t);
    EXPECT_EQ(TextureCache::get().find("a.png"), t);
    // Both asks share one entry.
    EXPECT_EQ(TextureCache::get().size(), 1u);
}

// A missing or undecodable picture: one log line naming it, a strict-mode failure, an empty
// texture, and a sprite that keeps working.
TEST_F(DrawTest, BadPictureGivesEmptyTextureAndOneLine) {
    // This file exists but cannot be decoded; missing.png is never written, so the loop covers
    // both ways to fail.
    std::ofstream(path("garbage.png")) << "not a picture";
    pf::Assets::get().setStrict(true);
    int failures = 0;
    for (const std::string name : {"missing.png", "garbage.png"}) {
        SCOPED_TRACE(name);
        pf::Texture* t = TextureCache::get().addImage(name);
        // The failure is cached too: asking again gives the same empty texture, and the counts
        // below show that it adds no second line or failure.
        EXPECT_EQ(TextureCache::get().addImage(name), t);
        EXPECT_TRUE(t->empty());
        EXPECT_EQ(t->size(), Size(0, 0));
        EXPECT_EQ(t->name(), name);
        EXPECT_EQ(linesMentioning(name), 1);
        // Failures pile up over the loop, one after the first name and two after the second. This
        // is an ASSERT because back() on an empty list is undefined.
        ASSERT_EQ(pf::Assets::get().failures().size(), std::size_t(++failures));
        EXPECT_NE(pf::Assets::get().failures().back().find(name), std::string::npos);

        Sprite* s = Sprite::create(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->pictureName(), name);
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
        s->setPosition(100, 100);
        scene_->addChild(s);
        render();
        EXPECT_EQ(renderer_->drawCalls(), 0u);
        // Making and drawing a sprite of the bad picture has not logged it again.
        EXPECT_EQ(linesMentioning(name), 1);
        // Leaves the next round's frame with only its own sprite.
        s->removeFromParent();
    }
    // A slot whose first picture failed takes the size of the next one.
    picture("late.png", 20, 10, {0, 255, 0, 255});
    Sprite* s = Sprite::create("missing.png");
    s->setTexture("late.png");
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
}

// The first picture sets the size and the texture rectangle. Swapping the picture, by name or by
// texture, leaves both alone; setting the rectangle is what changes the size.
TEST_F(DrawTest, SetTextureKeepsTheFirstPicturesSize) {
    picture("big.png", 40, 30, {255, 0, 0, 255});
    picture("small.png", 10, 8, {0, 0, 255, 255});
    Sprite* s = Sprite::create("big.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 30));
    s->setTexture("small.png");
    EXPECT_EQ(s->pictureName(), "small.png");
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 30));
    s->setTexture(TextureCache::get().addImage("big.png"));
    EXPECT_EQ(s->getContentSize(), Size(40, 30));
    s->setTextureRect(Rect(5, 5, 12, 6));
    EXPECT_EQ(s->getContentSize(), Size(12, 6));
}

TEST_F(DrawTest, BlankSpriteTakesItsRectAsSize) {
    Sprite* s = Sprite::createBlank(Rect(0, 0, 25, 12));
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(25, 12));
    EXPECT_EQ(s->getColor(), pf::Color3B{});
    EXPECT_TRUE(s->pictureName().empty());
}

TEST_F(DrawTest, RemoveUnusedKeepsPicturesInUse) {
    picture("used.png", 4, 4, {255, 255, 255, 255});
    picture("idle.png", 4, 4, {255, 255, 255, 255});
    // The scene keeps this sprite and so its texture, while nothing holds on to the idle one.
    scene_->addChild(Sprite::create("used.png"));
    TextureCache::get().addImage("idle.png");
    tick();  // the pool lets go of what nobody kept
    TextureCache::get().removeUnusedTextures();
    EXPECT_NE(TextureCache::get().find("used.png"), nullptr);
    // The file is still on disk, so null also shows that find only looks up and does not load.
    EXPECT_EQ(TextureCache::get().find("idle.png"), nullptr);
}

TEST_F(DrawTest, FrameAnimationEndsOnItsLastFrame) {
    // Four bands of 10 x 10 make a 40 x 10 strip, and frame i starts at x = 10 * i.
    drawtest::writePicture(
        path("strip.png"), 10, 10,
        {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}});
    pf::Texture* strip = TextureCache::get().addImage("strip.png");
    std::vector<pf::SpriteFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({strip, Rect(float(i) * 10, 0, 10, 10)});
    // Starts with no texture and a size of 30 x 30, so the strip, the rectangle and the final 10 x
    // 10 size can only come from the animation.
    Sprite* s = Sprite::createBlank(Rect(0, 0, 30, 30));
    s->setPosition(100, 100);
    scene_->addChild(s);
    s->runAction(pf::Animate::create(frames, 0.1f));
    // Each frame lasts 0.1 s, so 0.25 s falls in the third, which runs from 0.2 to 0.3 s and
    // starts at x 20.
    tick(15);  // 0.25 s: the third frame
    EXPECT_EQ(s->getTexture(), strip);
    EXPECT_EQ(s->getTextureRect(), Rect(20, 0, 10, 10));
    // Now 0.75 s in, well past the 0.4 s of four frames: the action has removed itself and the
    // last frame stays.
    tick(30);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getTextureRect(), Rect(30, 0, 10, 10));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    render();
    drawtest::Rgba p = at(100, 100);
    // An opaque picture drawn unscaled must give its colour exactly, so no tolerance is used.
    EXPECT_EQ((std::array<int, 3>{p.r, p.g, p.b}), (std::array<int, 3>{255, 255, 0}));
}

}  // namespace
