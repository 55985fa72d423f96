// Pictures that read only their header when loaded and decode when first drawn (headless hosts).
#include <filesystem>
#include <fstream>
#include <iterator>

#include "draw_fixture.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;
using pf::Size;
using pf::TextureCache;

struct DecodeWhenDrawn {
    DecodeWhenDrawn() { TextureCache::get().setDecodesWhenDrawn(true); }
    ~DecodeWhenDrawn() { TextureCache::get().setDecodesWhenDrawn(false); }
};

TEST_F(DrawTest, PictureDecodedWhenDrawnHasItsSizeAtOnceAndItsPixelsWhenDrawn) {
    DecodeWhenDrawn deferred;
    picture("red.png", 40, 30, {255, 0, 0, 255});
    pf::Texture* t = TextureCache::get().addImage("red.png");
    EXPECT_EQ(t->size(), Size(40, 30));
    EXPECT_EQ(t->surface(), nullptr);
    EXPECT_EQ(TextureCache::get().addImage("red.png"), t);

    pf::Sprite* s = pf::Sprite::create("red.png");
    s->setPosition(pf::Vec2(100, 100));
    scene_->addChild(s);
    render();
    drawtest::Rgba p = at(100, 100);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    ASSERT_NE(t->surface(), nullptr);
    EXPECT_EQ(t->surface()->format->format, SDL_PIXELFORMAT_RGBA32);
    EXPECT_TRUE(pf::Assets::get().allFailures().empty());
}

// A whole header over a broken body: loading cannot see it, the check off the main thread does,
// once, under the name it was loaded by.
TEST_F(DrawTest, PictureDecodedWhenDrawnStillFailsStrictModeWhenItsBodyIsBroken) {
    DecodeWhenDrawn deferred;
    pf::Assets::get().setStrict(true);
    picture("whole.png", 64, 64, {0, 255, 0, 255});
    std::string bytes;
    {
        std::ifstream in(path("whole.png"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 60u);
    std::ofstream(path("cut.png"), std::ios::binary) << bytes.substr(0, 60);
    pf::Texture* t = TextureCache::get().addImage("cut.png");
    EXPECT_EQ(t->size(), Size(64, 64));
    const auto& failures = pf::Assets::get().allFailures();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].starts_with("cut.png: ")) << failures[0];
    EXPECT_EQ(linesMentioning("cut.png"), 1);
    // A bad header is still caught as the picture loads.
    std::ofstream(path("garbage.png")) << "not a picture";
    EXPECT_TRUE(TextureCache::get().addImage("garbage.png")->empty());
    EXPECT_EQ(pf::Assets::get().failures().size(), 2u);
}

}  // namespace
