// Saved frames hold exactly the pixels drawn, alpha included.
#include <SDL_image.h>

#include <cstring>

#include "draw_fixture.h"
#include "platform/label.h"
#include "platform/renderer.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;

// Opaque, half transparent and fully transparent stripes, turned by 20 degrees, and a text give
// the frame a mix of colours and blended edges to carry through the file.
TEST_F(DrawTest, SavedFrameReadsBackPixelForPixel) {
    drawtest::writePicture(
        path("stripes.png"), 7, 50,
        {{255, 0, 0, 255}, {0, 200, 30, 128}, {10, 20, 250, 0}, {255, 255, 255, 255}});
    pf::Sprite* s = pf::Sprite::create("stripes.png");
    s->setPosition(pf::Vec2(300, 200));
    s->setRotation(20);
    scene_->addChild(s);
    pf::Label* label = pf::Label::create("保存", "arial", 30);
    label->setPosition(pf::Vec2(600, 100));
    scene_->addChild(label);
    SDL_Surface* drawn = render();
    std::string file = path("frame.png");
    ASSERT_TRUE(renderer_->savePng(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loader picks its own pixel layout, so the picture is brought to the drawn surface's
    // format before bytes are compared.
    SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, drawn->format->format, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->w, drawn->w);
    ASSERT_EQ(back->h, drawn->h);
    int differing = 0;
    for (int y = 0; y < drawn->h; ++y) {
        const auto* a = static_cast<const unsigned char*>(drawn->pixels) + y * drawn->pitch;
        const auto* b = static_cast<const unsigned char*>(back->pixels) + y * back->pitch;
        // Each surface steps by its own pitch, and only width times 4 bytes are compared, which
        // leaves out any padding at the row ends. The count is of rows, not pixels.
        differing += std::memcmp(a, b, std::size_t(drawn->w) * 4) != 0;
    }
    SDL_FreeSurface(back);
    EXPECT_EQ(differing, 0);
    // A folder that is not there: false, with a line naming the file.
    EXPECT_FALSE(renderer_->savePng(path("missing/frame.png")));
    EXPECT_EQ(linesMentioning("missing/frame.png"), 1);
}

}  // namespace
