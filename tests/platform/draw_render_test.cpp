// Offscreen rendering: the design viewport, sprites, labels, colour layers, clipping.
#include <cmath>

#include "draw_fixture.h"
#include "platform/label.h"
#include "platform/scroll_view.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;
using drawtest::isBlack;
using drawtest::Rgba;
using pf::Color4B;
using pf::Rect;
using pf::Size;
using pf::Sprite;
using pf::Vec2;

// Compares the three colour channels one by one and ignores alpha. The default tolerance leaves
// room for rounding in blending: a wanted 128 accepts 116 to 140.
bool near(Rgba p, Rgba want, int tolerance = 12) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

::testing::AssertionResult looksLike(Rgba p, Rgba want) {
    // The failure text carries both colours, so a failed check shows what was drawn instead of a
    // bare false.
    if (near(p, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << p.r << ", " << p.g << ", " << p.b << ") wanted (" << want.r << ", "
           << want.g << ", " << want.b << ")";
}

// The anchor moves to the bottom left corner, so x and y name that corner and not the centre:
// blank(100, 100, 50, 50, c) covers 100 to 150 both ways.
Sprite* blank(float x, float y, float w, float h, pf::Color3B c) {
    Sprite* s = Sprite::createBlank(Rect(0, 0, w, h));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, y);
    s->setColor(c);
    return s;
}

// A red sprite and a rotated Japanese label, written out as a PNG and read back.
TEST_F(DrawTest, SceneShotShowsSpriteAndRotatedLabel) {
    picture("red.png", 40, 30, {255, 0, 0, 255});
    Sprite* red = Sprite::create("red.png");
    red->setPosition(100, 100);
    scene_->addChild(red);
    pf::Label* label = pf::Label::create("日本語の表示", "arial", 24);
    label->setPosition(500, 300);
    label->setRotation(30);
    label->setColor({0, 255, 0});
    scene_->addChild(label);
    render();
    std::string shot = path("shot.png");
    ASSERT_TRUE(renderer_->savePng(shot));

    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->w, 854);
    ASSERT_EQ(png->h, 480);
    // Design y runs up while picture rows run down, hence the flip: y 100 reads row 380. This
    // holds only because the shot is exactly 854 x 480, checked above.
    auto px = [&](float x, float y) { return drawtest::pixel(png, int(x), int(480 - y)); };
    // The 40 x 30 picture is centred on (100, 100), so it spans x 80 to 120 and y 85 to 115. The
    // second point lies just inside a corner, the two black ones 5 beyond the right and top edges.
    EXPECT_TRUE(looksLike(px(100, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(px(85, 90), {255, 0, 0, 255}));
    EXPECT_TRUE(isBlack(px(125, 100)));
    EXPECT_TRUE(isBlack(px(100, 120)));
    // Label pixels: green, within its rotated bounding box, none outside it.
    Rect box = label->getBoundingBox();
    int inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 854; ++x) {
            Rgba p = drawtest::pixel(png, x, y);
            // Keeps clearly green pixels only: the background, the red sprite and faint glyph
            // edges are passed over.
            if (p.g < 100 || p.r > 50) continue;
            // Tests the centre of the pixel, in design coordinates: row 0 covers y 479 to 480, so
            // its centre is 479.5.
            bool in = box.contains(Vec2(float(x) + 0.5f, 480 - float(y) - 0.5f));
            (in ? inside : outside)++;
        }
    }
    // Without a lower bound, a label that drew no glyphs would pass the check for none outside.
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);
    // Turned clockwise: the left end rises above where the unturned label's top would be.
    float top = 300 + label->getContentSize().height / 2 + 5;
    int leftHigh = 0, rightHigh = 0;
    for (float y = top; y < box.maxY(); ++y) {
        for (float x = box.minX(); x < box.maxX(); ++x) {
            // The strip above the unturned top is split at the label's centre, x 500. A turn the
            // other way would put the green pixels in the right half.
            if (px(x, y).g > 100) (x < 500 ? leftHigh : rightHigh)++;
        }
    }
    EXPECT_GT(leftHigh, 20);
    EXPECT_EQ(rightHigh, 0);
    SDL_FreeSurface(png);
}

// Show-all: uniform scale, centred, black borders, whatever the output size.
TEST_F(DrawTest, DesignAreaFitsTheOutput) {
    // An output size with the scale expected for it and the width of the left (ox) and top (oy)
    // border, in output pixels.
    struct Case {
        int w, h;
        float scale, ox, oy;
    };
    // White covers the whole design area, so a black pixel can only be border. The red square is
    // added later and draws over it.
    scene_->addChild(blank(0, 0, 854, 480, {255, 255, 255}));
    scene_->addChild(blank(0, 0, 10, 10, {255, 0, 0}));  // the design's bottom left
    // At 854 x 680 the width limits the scale to 1, and the 200 spare rows split into 100 above
    // and 100 below. At 1000 x 480 the 146 spare columns give 73 on each side.
    for (const Case& c : {Case{854, 480, 1, 0, 0}, Case{1708, 960, 2, 0, 0},
                          Case{854, 680, 1, 0, 100}, Case{1000, 480, 1, 73, 0}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_Surface* s = render(c.w, c.h);
        // No flip here: the points below are already output pixels, counted from the top left.
        auto px = [&](float x, float y) { return drawtest::pixel(s, int(x), int(y)); };
        float bottom = c.oy + 480 * c.scale;  // pixel row of design y = 0
        // Offsets are design units times the scale. At 1708 x 960, bottom is 960 and this reads
        // (10, 950), inside a red square now 20 pixels wide.
        EXPECT_TRUE(looksLike(px(c.ox + 5 * c.scale, bottom - 5 * c.scale), {255, 0, 0, 255}));
        EXPECT_TRUE(looksLike(px(c.ox + 20 * c.scale, bottom - 5 * c.scale), {255, 255, 255, 255}));
        EXPECT_TRUE(looksLike(px(c.ox + 853 * c.scale, c.oy + 1), {255, 255, 255, 255}));
        // Without a border, the point above it would fall on row -2, off the surface.
        if (c.oy > 0) {
            EXPECT_TRUE(isBlack(px(10, c.oy - 2)));
            EXPECT_TRUE(isBlack(px(10, bottom + 2)));
        }
        if (c.ox > 0) {
            EXPECT_TRUE(isBlack(px(c.ox - 2, 10)));
            // The design width needs no scale here, since the one case with side borders has scale
            // 1.
            EXPECT_TRUE(isBlack(px(c.ox + 854 + 2, 10)));
        }
    }
}

TEST_F(DrawTest, BlankSpriteDrawsItsColourAtItsOpacity) {
    Sprite* s = blank(100, 100, 50, 50, {0, 0, 255});
    s->setOpacity(128);
    scene_->addChild(s);
    Sprite* hidden = blank(300, 100, 50, 50, {255, 255, 255});
    hidden->setOpacity(0);
    scene_->addChild(hidden);
    render();
    // Over black, 255 blue at opacity 128 of 255 leaves 128.
    EXPECT_TRUE(looksLike(at(125, 125), {0, 0, 128, 255}));
    EXPECT_TRUE(isBlack(at(325, 125)));
    // A black pixel cannot tell a skipped sprite from one blended at zero, so the count also holds
    // the frame to a single draw call.
    EXPECT_EQ(renderer_->drawCalls(), 1u);
}

TEST_F(DrawTest, FramesAndFlipsPickTheRightPixels) {
    // Two bands of 20 x 20 side by side, red then green, make a 40 x 20 picture. Centred on x 100
    // it spans 80 to 120.
    drawtest::writePicture(path("lr.png"), 20, 20, {{255, 0, 0, 255}, {0, 255, 0, 255}});
    Sprite* plain = Sprite::create("lr.png");
    plain->setPosition(100, 100);
    Sprite* flipped = Sprite::create("lr.png");
    flipped->setPosition(200, 100);
    flipped->setFlippedX(true);
    Sprite* cut = Sprite::create("lr.png");
    // The rectangle is in picture pixels and takes just the green band. It also narrows the sprite
    // to 20, so x 315 is black, where the full 40 would still reach 320.
    cut->setTextureRect(Rect(20, 0, 20, 20));
    cut->setPosition(300, 100);
    // Picture rows run top down: the first band is the top one on screen.
    drawtest::writePicture(path("tb.png"), 20, 20, {{255, 0, 0, 255}, {0, 0, 255, 255}}, true);
    Sprite* upright = Sprite::create("tb.png");
    upright->setPosition(400, 100);
    for (Sprite* s : {plain, flipped, cut, upright}) scene_->addChild(s);
    render();
    EXPECT_TRUE(looksLike(at(400, 110), {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(at(400, 90), {0, 0, 255, 255}));
    EXPECT_TRUE(looksLike(at(90, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(at(110, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(looksLike(at(190, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(looksLike(at(210, 100), {255, 0, 0, 255}));
    EXPECT_TRUE(looksLike(at(300, 100), {0, 255, 0, 255}));
    EXPECT_TRUE(isBlack(at(315, 100)));
}

// Start colour at the far side from the vector's direction, end colour where it points.
TEST_F(DrawTest, GradientRunsAlongItsVector) {
    struct Case {
        Vec2 vector;
        Vec2 startAt, endAt;
    };
    // The samples sit 10 in from the edges, so they are not quite the end colours: 10 of 480 is
    // about 2 percent, or 5 of 255, hence 250 and 5 below.
    for (const Case& c : {Case{{0, -1}, {427, 470}, {427, 10}}, Case{{1, 0}, {10, 240}, {844, 240}},
                          Case{{0, 1}, {427, 10}, {427, 470}}}) {
        SCOPED_TRACE(std::to_string(c.vector.x) + "," + std::to_string(c.vector.y));
        auto* g =
            pf::LayerGradient::create(Color4B{255, 0, 0, 255}, Color4B{0, 0, 255, 255}, c.vector);
        scene_->addChild(g);
        render();
        EXPECT_TRUE(looksLike(at(c.startAt.x, c.startAt.y), {250, 0, 5, 255}));
        EXPECT_TRUE(looksLike(at(c.endAt.x, c.endAt.y), {5, 0, 250, 255}));
        EXPECT_TRUE(looksLike(at(427, 240), {128, 0, 128, 255}));
        // The gradient after the loop is translucent, and an opaque one left in the scene would
        // show through it.
        g->removeFromParent();
    }
    // Alphas, times the opacity.
    auto* g = pf::LayerGradient::create(Color4B{255, 255, 255, 255}, Color4B{255, 255, 255, 0},
                                        Vec2(1, 0));
    g->setOpacity(128);
    scene_->addChild(g);
    render();
    EXPECT_TRUE(looksLike(at(1, 240), {128, 128, 128, 255}));
    EXPECT_TRUE(isBlack(at(853, 240)));
}

TEST_F(DrawTest, ColourLayerFillsItsSize) {
    auto* l = pf::LayerColor::create(Color4B{0, 255, 0, 255}, 200, 100);
    l->setPosition(50, 50);
    scene_->addChild(l);
    render();
    // The layer's position is its bottom left corner, so it covers x 50 to 250 and y 50 to 150.
    EXPECT_TRUE(looksLike(at(60, 60), {0, 255, 0, 255}));
    EXPECT_TRUE(looksLike(at(245, 145), {0, 255, 0, 255}));
    EXPECT_TRUE(isBlack(at(260, 60)));
    EXPECT_TRUE(isBlack(at(60, 160)));
}

TEST_F(DrawTest, ScrollViewClipsAndScrolls) {
    pf::Node* content = pf::Node::create();
    content->addChild(blank(0, 0, 600, 300, {255, 255, 255}));
    auto* view = pf::ScrollView::create(Size(200, 100), content);
    view->setPosition(100, 100);
    scene_->addChild(view);
    Rect clip;
    ASSERT_TRUE(view->clipRect(&clip));
    // The clip is the view's own area at its place in the scene, not the 600 x 300 of the content.
    EXPECT_EQ(clip, Rect(100, 100, 200, 100));
    render();
    EXPECT_TRUE(looksLike(at(105, 105), {255, 255, 255, 255}));
    EXPECT_TRUE(looksLike(at(295, 195), {255, 255, 255, 255}));
    // The content reaches from (100, 100) to (700, 400), so the points right of the view, above it
    // and at (500, 300) would be white without the clip.
    for (Vec2 p : {Vec2(95, 150), Vec2(305, 150), Vec2(150, 95), Vec2(150, 205), Vec2(500, 300)}) {
        EXPECT_TRUE(isBlack(at(p.x, p.y))) << p.x << "," << p.y;
    }

    view->setContentOffset(Vec2(-300, 0), 0.2f);
    tick(6);  // 0.1 s: on its way
    EXPECT_GT(view->getContentOffset().x, -300);
    EXPECT_LT(view->getContentOffset().x, 0);
    // Thirteen ticks of 1/60 s in all pass the 0.2 s of the move, which must then rest exactly on
    // its target.
    tick(7);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
    // The content's right edge (x 600) now sits at 100 + 300: white up to there.
    render();
    EXPECT_TRUE(looksLike(at(295, 150), {255, 255, 255, 255}));
    // Without a duration the offset applies at once. It goes past -400, where the content's right
    // edge meets the view's, and is kept as given: the content now ends at x 200, between the two
    // points sampled below.
    view->setContentOffset(Vec2(-500, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(-500, 0));
    render();
    EXPECT_TRUE(isBlack(at(250, 150)));
    EXPECT_TRUE(looksLike(at(150, 150), {255, 255, 255, 255}));
}

// Nested clips intersect; a clip drawn away entirely draws nothing.
TEST_F(DrawTest, NestedClipsIntersect) {
    std::unique_ptr<pf::Renderer> r(pf::Renderer::createOffscreen(854, 480));
    r->beginFrame();
    r->pushClip(Rect(100, 100, 200, 200));
    // Together with the first clip this leaves x 200 to 300 and y 100 to 150.
    r->pushClip(Rect(200, 0, 400, 150));
    r->fillRect(pf::Affine{}, Size(854, 480), Color4B{255, 255, 255, 255});
    // Shares no area with what is left, so the red fill must add neither pixels nor a draw call.
    r->pushClip(Rect(500, 400, 10, 10));
    r->fillRect(pf::Affine{}, Size(854, 480), Color4B{255, 0, 0, 255});
    r->popClip();
    r->popClip();
    r->popClip();
    r->endFrame();
    EXPECT_EQ(r->drawCalls(), 1u);
    auto px = [&](float x, float y) { return drawtest::pixel(r->surface(), int(x), int(480 - y)); };
    EXPECT_TRUE(looksLike(px(250, 125), {255, 255, 255, 255}));
    // Each point lies in exactly one of the first two clips, so it would turn white if either clip
    // were used alone.
    for (Vec2 p : {Vec2(150, 125), Vec2(250, 175), Vec2(350, 125), Vec2(250, 90)}) {
        EXPECT_TRUE(isBlack(px(p.x, p.y))) << p.x << "," << p.y;
    }
}

// A picture drawn by one renderer, then by another after the first is gone.
TEST_F(DrawTest, PicturesFollowANewRenderer) {
    picture("red.png", 40, 30, {255, 0, 0, 255});
    Sprite* s = Sprite::create("red.png");
    s->setPosition(100, 100);
    scene_->addChild(s);
    for (int round = 0; round < 2; ++round) {
        // The sprite and its cached picture outlive the renderer, so the second round draws with a
        // renderer that has never seen the picture.
        renderer_.reset();
        render();
        EXPECT_TRUE(looksLike(at(100, 100), {255, 0, 0, 255}));
    }
    // This time the renderer stays and only the GPU copies go; the next frame has to make them
    // again.
    pf::TextureCache::get().releaseGpuTextures();
    render();
    EXPECT_TRUE(looksLike(at(100, 100), {255, 0, 0, 255}));
}

}  // namespace
