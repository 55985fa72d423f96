// Labels: system fonts with Japanese glyphs, line breaks, text textures for frame animations.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "draw_fixture.h"
#include "platform/label.h"

namespace {

using drawtest::DrawTest;
using pf::Label;
using pf::Size;

int opaquePixels(SDL_Surface* s) {
    int n = 0;
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) n += drawtest::pixel(s, x, y).a > 128;
    }
    return n;
}

TEST_F(DrawTest, SystemFontsResolveToJapaneseFonts) {
    ASSERT_EQ(TTF_WasInit() || TTF_Init() == 0, true);
    for (const char* name : {"arial", "", "sans-serif"}) {
        SCOPED_TRACE(name);
        std::string file = Label::resolveFont(name);
        ASSERT_FALSE(file.empty());
        TTF_Font* font = TTF_OpenFont(file.c_str(), 20);
        ASSERT_NE(font, nullptr);
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'日'));
        TTF_CloseFont(font);
    }
    // Debian's IPA Gothic, under one of its names.
    std::string arial = Label::resolveFont("arial");
    EXPECT_TRUE(arial.find("gothic") != std::string::npos ||
                arial.find("ipag") != std::string::npos)
        << arial;
}

TEST_F(DrawTest, FontFilesComeFromTheAssets) {
    std::string system = Label::resolveFont("arial");
    std::filesystem::create_directories(dir_ / "fonts");
    std::filesystem::copy_file(system, dir_ / "fonts" / "mine.ttf");
    EXPECT_EQ(Label::resolveFont("fonts/mine.ttf"), path("fonts/mine.ttf"));
    EXPECT_TRUE(Label::resolveFont("fonts/none.ttf").empty());
    EXPECT_EQ(linesMentioning("fonts/none.ttf"), 1);
    Label* l = Label::create("日本語", "fonts/mine.ttf", 16);
    EXPECT_FALSE(l->getTexture()->empty());
}

// A font file that is there but does not open: an empty label, one line, a strict failure.
TEST_F(DrawTest, CorruptFontFailsStrictMode) {
    std::string system = Label::resolveFont("arial");
    std::filesystem::create_directories(dir_ / "fonts");
    std::ofstream(path("fonts/garbage.ttf"), std::ios::binary) << "not a font";
    {
        std::ifstream in(system, std::ios::binary);
        std::string head(64 * 1024, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(path("fonts/cut.ttf"), std::ios::binary) << head;
    }
    pf::Assets::get().setStrict(true);
    for (const std::string name : {"fonts/garbage.ttf", "fonts/cut.ttf"}) {
        SCOPED_TRACE(name);
        pf::Assets::get().clearFailures();
        Label* l = Label::create("日本語", name, 16);
        ASSERT_NE(l, nullptr);
        EXPECT_TRUE(l->getTexture()->empty());
        ASSERT_EQ(pf::Assets::get().failures().size(), 1u);
        EXPECT_TRUE(pf::Assets::get().failures()[0].starts_with(name + ": font cannot be opened"))
            << pf::Assets::get().failures()[0];
        EXPECT_EQ(linesMentioning(name), 1);
    }
}

TEST_F(DrawTest, JapaneseLabelRendersAndLinesStack) {
    Label* one = Label::create("日本語の表示", "arial", 20);
    ASSERT_NE(one, nullptr);
    pf::Texture* t = one->getTexture();
    ASSERT_FALSE(t->empty());
    EXPECT_GT(opaquePixels(t->surface()), 100);
    // Rendered at twice the point size; the content size is in points.
    EXPECT_FLOAT_EQ(t->pointsPerPixel(), 0.5f);
    EXPECT_EQ(one->getContentSize(), Size(float(t->width()) / 2, float(t->height()) / 2));
    EXPECT_GT(one->getContentSize().height, 15);
    EXPECT_LT(one->getContentSize().height, 40);
    EXPECT_GT(one->getContentSize().width, 6 * 15);

    Label* two = Label::create("日本語の表示\n二行目", "arial", 20);
    EXPECT_GT(two->getContentSize().height, 1.7f * one->getContentSize().height);
    EXPECT_EQ(two->getContentSize().width, one->getContentSize().width);
    EXPECT_EQ(two->getString(), "日本語の表示\n二行目");
}

TEST_F(DrawTest, ShorterLinesAreCentred) {
    Label* l = Label::create("日本語の表示\n日", "arial", 20);
    SDL_Surface* s = l->getTexture()->surface();
    int firstX = s->w, lastX = -1;
    for (int y = s->h / 2 + 2; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) {
            if (drawtest::pixel(s, x, y).a > 128) {
                firstX = std::min(firstX, x);
                lastX = std::max(lastX, x);
            }
        }
    }
    ASSERT_GE(lastX, 0);
    EXPECT_NEAR((firstX + lastX) / 2.0, s->w / 2.0, s->w * 0.05);
}

// Empty text: an empty texture and a size of 0 × 0; new text brings a size.
TEST_F(DrawTest, EmptyTextHasNoSize) {
    Label* l = Label::create("", "arial", 20);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->getTexture()->empty());
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    l->setString("あ");
    EXPECT_GT(l->getContentSize().height, 0);
    l->setString("");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
}

TEST_F(DrawTest, TextTextureCutsIntoFrames) {
    pf::Texture* t = Label::renderText("あいう", "arial", 20);
    ASSERT_FALSE(t->empty());
    pf::Sprite* s = pf::Sprite::createWithTexture(t);
    EXPECT_EQ(s->getContentSize(), Size(float(t->width()) / 2, float(t->height()) / 2));
    s->setDisplayFrame(t, pf::Rect(0, 0, 30, float(t->height())));
    EXPECT_EQ(s->getTexture(), t);
    EXPECT_EQ(s->getContentSize(), Size(15, float(t->height()) / 2));
}

// Hosts that draw only when asked measure a label at once and draw its glyphs when a frame shows
// it: the size and the pixels are those of a label drawn at once.
TEST_F(DrawTest, LabelsDrawnLaterMatchLabelsDrawnAtOnce) {
    for (const char* text : {"日本語の表示", "日本語の表示\n二行目", "一\n\n三行目の長い行", "A"}) {
        SCOPED_TRACE(text);
        Label::forgetRenderedTexts();
        pf::RefPtr<pf::Texture> now = Label::create(text, "arial", 20)->getTexture();
        ASSERT_NE(now->surface(), nullptr);
        Label::forgetRenderedTexts();
        pf::TextureCache::get().setDecodesWhenDrawn(true);
        pf::RefPtr<pf::Texture> later = Label::create(text, "arial", 20)->getTexture();
        pf::TextureCache::get().setDecodesWhenDrawn(false);
        EXPECT_EQ(later->surface(), nullptr);
        EXPECT_EQ(later->size(), now->size());
        SDL_Surface* drawn = later->pixels();
        ASSERT_NE(drawn, nullptr);
        ASSERT_EQ(drawn->h, now->surface()->h);
        for (int y = 0; y < drawn->h; ++y) {
            const auto* a = static_cast<const unsigned char*>(drawn->pixels) + y * drawn->pitch;
            const auto* b = static_cast<const unsigned char*>(now->surface()->pixels) +
                            y * now->surface()->pitch;
            ASSERT_EQ(std::memcmp(a, b, std::size_t(drawn->w) * 4), 0) << "row " << y;
        }
    }
}

}  // namespace

namespace {

// Thin horizontal strokes survive the halving of the text's texture: 一 in the outline's Mincho
// at the outline's size, its label centred on whole and half design points, shows its stroke
// in every column at least about half as strong as the texture has it (a one-pixel bar halved
// is half as bright; the bar once all but vanished).
TEST_F(DrawTest, ThinHorizontalStrokesKeepTheirPixels) {
    const std::string mincho = Label::resolveFont("IPAPMincho");
    if (mincho.find("mincho") == std::string::npos) GTEST_SKIP() << "no IPA P Mincho: " << mincho;
    const float size = 16 * 854.0f / 480;  // the outline's
    for (const char* text : {"一", "一通", "一通の手紙が届いた。"}) {
        for (float x : {427.0f, 427.5f}) {
            for (float y : {336.0f, 288.5f, 192.0f, 144.5f}) {
                SCOPED_TRACE(std::string(text) + " at " + std::to_string(x) + ", " +
                             std::to_string(y));
                scene_->removeAllChildren();
                Label* label = Label::create(text, "IPAPMincho", size);
                ASSERT_NE(label, nullptr);
                label->setPosition(x, y);
                scene_->addChild(label);
                tick();
                SDL_Surface* shot = render();
                SDL_Surface* texture = label->getTexture()->pixels();
                ASSERT_NE(texture, nullptr);
                // The stroke of the first 一: the texture's columns under its middle half.
                const pf::Rect box = label->getBoundingBox();
                const int glyph = texture->h;  // the first glyph is about as wide as high
                for (int tx = glyph / 4; tx < glyph * 3 / 4; tx += 2) {
                    int strongest = 0;
                    for (int ty = 0; ty < texture->h; ++ty) {
                        strongest = std::max(strongest, drawtest::pixel(texture, tx, ty).a);
                    }
                    const int sx = int(box.minX() + float(tx) / 2);
                    int shown = 0;
                    for (int sy = int(480 - box.maxY()) - 1; sy <= int(480 - box.minY()); ++sy) {
                        shown = std::max(shown, drawtest::pixel(shot, sx, sy).r);
                    }
                    EXPECT_GE(shown, strongest * 4 / 10) << "column " << tx;
                }
            }
        }
    }
}

}  // namespace
