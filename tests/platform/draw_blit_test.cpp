// Upright quads drawn as blits match the triangle path pixel for pixel; pictures that drop
// their decoded pixels.
#include <cstring>

#include "draw_fixture.h"
#include "platform/label.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;
using drawtest::Rgba;
using pf::Rect;
using pf::Sprite;
using pf::Vec2;

// Pixels that differ between two surfaces of the same size.
int differingPixels(SDL_Surface* a, SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) n += std::memcmp(ra + 4 * x, rb + 4 * x, 4) != 0;
    }
    return n;
}

class BlitTest : public DrawTest {
  protected:
    // The running scene drawn with blits on and off, at one output size.
    int blitVersusTriangles(int w, int h) {
        SDL_Surface* copies[2] = {};
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<pf::Renderer> r(pf::Renderer::createOffscreen(w, h));
            r->setBlitsAxisAligned(i == 0);
            pf::Director::get().render(*r);
            r->endFrame();
            copies[i] = SDL_ConvertSurface(r->surface(), r->surface()->format, 0);
        }
        int n = differingPixels(copies[0], copies[1]);
        for (SDL_Surface* s : copies) SDL_FreeSurface(s);
        return n;
    }

    void addSprite(const char* file, float x, float y, std::uint8_t opacity = 255,
                   pf::Color3B tint = {255, 255, 255}) {
        Sprite* s = Sprite::create(file);
        s->setPosition(x, y);
        s->setOpacity(opacity);
        s->setColor(tint);
        scene_->addChild(s);
    }
};

// Whole and half pixel positions, translucency, tint, opacity, frames, flips, scales and fills.
TEST_F(BlitTest, UprightQuadsMatchTheTrianglePath) {
    drawtest::writePicture(path("stripes.png"), 8, 32,
                           {{255, 0, 0, 255},
                            {0, 255, 0, 128},
                            {0, 0, 255, 255},
                            {255, 255, 0, 40},
                            {255, 255, 255, 0},
                            {30, 200, 90, 255},
                            {200, 30, 90, 200},
                            {10, 10, 10, 255}});
    addSprite("stripes.png", 100, 100);
    addSprite("stripes.png", 100, 300, 128, {255, 128, 0});
    // The triangle path samples through texture coordinates, which are only exact for whole
    // fractions of a power-of-two size: odd sizes come from frames of the 64-pixel picture.
    for (auto [x, opacity] : {std::pair{300.0f, 255}, std::pair{320.0f, 200}}) {
        Sprite* odd = Sprite::create("stripes.png");
        odd->setTextureRect(Rect(8, 0, 33, 17));  // centred on a half pixel both ways
        odd->setPosition(x, x / 2);
        odd->setOpacity(std::uint8_t(opacity));
        odd->setColor({90, 255, 255});
        scene_->addChild(odd);
    }
    Sprite* frame = Sprite::create("stripes.png");
    frame->setTextureRect(Rect(16, 0, 24, 32));
    frame->setPosition(500, 100);
    scene_->addChild(frame);
    Sprite* flipped = Sprite::create("stripes.png");
    flipped->setFlippedX(true);
    flipped->setPosition(500, 300);
    scene_->addChild(flipped);
    Sprite* big = Sprite::create("stripes.png");
    big->setScale(1.5f);
    big->setPosition(650, 200);
    scene_->addChild(big);
    Sprite* fill = Sprite::createBlank(Rect(0, 0, 120, 70));
    fill->setPosition(700, 380);
    fill->setColor({40, 80, 255});
    fill->setOpacity(128);
    scene_->addChild(fill);
    scene_->addChild(pf::LayerColor::create(pf::Color4B{0, 0, 0, 100}, 854, 60));

    for (auto [w, h] : {std::pair{854, 480}, std::pair{1280, 800}, std::pair{1708, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(blitVersusTriangles(w, h), 0);
    }
}

// An unscaled picture of the design size lands pixel for pixel: no column is lost or doubled.
TEST_F(BlitTest, FullSizePictureIsNotStretched) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 854, 480, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 480; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < 854; ++x) {
            row[x] = SDL_MapRGBA(s->format, Uint8(x & 255), Uint8(x >> 8), Uint8(y & 255), 255);
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, path("bg.png").c_str()), 0);
    SDL_FreeSurface(s);
    addSprite("bg.png", 427, 240);
    SDL_Surface* out = render();
    int wrong = 0;
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 854; ++x) {
            Rgba p = drawtest::pixel(out, x, y);
            wrong += p.r != (x & 255) || p.g != (x >> 8) || p.b != (y & 255);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A window's renderer lets file pictures and texts drop their pixels; another renderer decodes
// or draws them again.
TEST_F(BlitTest, DroppedPixelsAreDecodedAgainWhenNeeded) {
    picture("red.png", 40, 30, {255, 0, 0, 255});
    Sprite* s = Sprite::create("red.png");
    s->setPosition(100, 100);
    scene_->addChild(s);
    pf::Label* label = pf::Label::create("扉", "arial", 20);
    scene_->addChild(label);
    std::unique_ptr<pf::Renderer> keeper(pf::Renderer::createOffscreen(854, 480));
    keeper->setDropsPixels(true);
    for (int frame = 0; frame < 2; ++frame) {
        pf::Director::get().render(*keeper);
        keeper->endFrame();
        EXPECT_EQ(s->getTexture()->surface(), nullptr);
        EXPECT_EQ(drawtest::pixel(keeper->surface(), 100, 380).r, 255);
    }
    EXPECT_EQ(label->getTexture()->surface(), nullptr);
    EXPECT_EQ(s->getTexture()->width(), 40);

    render();  // a second renderer, keeping pixels
    EXPECT_EQ(at(100, 100).r, 255);
    EXPECT_NE(s->getTexture()->surface(), nullptr);
    EXPECT_NE(label->getTexture()->surface(), nullptr);
    EXPECT_EQ(linesMentioning("red.png"), 0);
}

}  // namespace
