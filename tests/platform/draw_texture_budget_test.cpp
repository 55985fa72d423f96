// The texture cache's memory budget: pictures not drawn lately give up their pixels past it,
// and come back from the pack as the same picture when drawn again.
#include <cstring>
#include <filesystem>
#include <vector>

#include "draw_fixture.h"
#include "platform/label.h"
#include "platform/sprite.h"

namespace {

using drawtest::DrawTest;
using drawtest::Rgba;
using pf::Sprite;
using pf::TextureCache;

constexpr int kSide = 100;
constexpr std::size_t kPictureBytes = std::size_t(kSide) * kSide * 4;

class BudgetTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        window_.reset(pf::Renderer::createOffscreen(854, 480));
        window_->setDropsPixels(true);  // as the window's renderer does
    }
    void TearDown() override {
        window_.reset();
        TextureCache::get().setBudget(TextureCache::kDefaultBudget);
        DrawTest::TearDown();
    }

    // Five pictures of stripes in their own colours, each on a sprite of the scene, hidden.
    void makePictures() {
        for (int i = 0; i < 5; ++i) {
            const std::string name = "p" + std::to_string(i) + ".png";
            drawtest::writePicture(path(name), 10, kSide,
                                   {{40 * i, 255 - 40 * i, 90, 255},
                                    {200, 10 * i, 255, 255},
                                    {0, 0, 0, 255},
                                    {255, 255, 255, 128},
                                    {30, 60, 90 + i, 255},
                                    {i, 2 * i, 3 * i, 255},
                                    {255, 0, 0, 255},
                                    {0, 255, 0, 255},
                                    {0, 0, 255, 255},
                                    {99, 99, 99, 255}});
            Sprite* s = Sprite::create(name);
            ASSERT_NE(s, nullptr);
            s->setPosition(300, 200);
            s->setScale(1.7f);  // scaled and blended: every drawing path the views use
            s->setVisible(false);
            scene_->addChild(s);
            sprites_.push_back(s);
        }
    }

    // Shows one sprite alone for a few window frames and returns what the frame shows.
    std::vector<unsigned char> show(int which) {
        for (int i = 0; i < int(sprites_.size()); ++i) sprites_[i]->setVisible(i == which);
        for (int frame = 0; frame < 4; ++frame) {
            tick();
            pf::Director::get().render(*window_);
            window_->endFrame();
        }
        std::vector<unsigned char> rgba;
        int w = 0, h = 0;
        window_->readPixels(&rgba, &w, &h);
        return rgba;
    }

    std::unique_ptr<pf::Renderer> window_;
    std::vector<Sprite*> sprites_;
};

// Past the budget the least recently drawn pictures go, the one on screen never, and they go
// before a new one comes, so the budget is not passed even within a frame; one that comes back
// is the same texture, the same size and the same pixels, read again without a complaint.
TEST_F(BudgetTest, IdlePicturesGoPastTheBudgetAndComeBackTheSame) {
    makePictures();
    TextureCache::get().setBudget(2 * kPictureBytes + kPictureBytes / 2);  // room for two
    const std::vector<unsigned char> first = show(0);
    pf::Texture* texture = sprites_[0]->getTexture();
    const pf::Size size = sprites_[0]->getContentSize();
    EXPECT_EQ(texture->residentBytes(), kPictureBytes);  // its GPU copy alone

    TextureCache::resetPeakResidentBytes();
    for (int i = 1; i < 5; ++i) {
        show(i);
        EXPECT_LE(TextureCache::peakResidentBytes(), TextureCache::get().budget()) << i;
        EXPECT_EQ(sprites_[i]->getTexture()->residentBytes(), kPictureBytes) << i;
    }
    // The oldest went first; the two newest stay.
    EXPECT_EQ(sprites_[0]->getTexture()->residentBytes(), 0u);
    EXPECT_EQ(sprites_[1]->getTexture()->residentBytes(), 0u);
    EXPECT_EQ(sprites_[3]->getTexture()->residentBytes(), kPictureBytes);

    const std::vector<unsigned char> again = show(0);
    EXPECT_EQ(sprites_[0]->getTexture(), texture);
    EXPECT_EQ(TextureCache::get().find("p0.png"), texture);
    EXPECT_EQ(sprites_[0]->getContentSize().width, size.width);
    EXPECT_EQ(sprites_[0]->getContentSize().height, size.height);
    EXPECT_EQ(texture->residentBytes(), kPictureBytes);
    ASSERT_EQ(again.size(), first.size());
    EXPECT_EQ(std::memcmp(again.data(), first.data(), first.size()), 0);
    EXPECT_EQ(linesMentioning("p0.png"), 0);

    // A budget smaller than one picture still keeps the picture on screen.
    TextureCache::get().setBudget(1);
    show(2);
    EXPECT_EQ(sprites_[2]->getTexture()->residentBytes(), kPictureBytes);
    EXPECT_EQ(TextureCache::residentBytes(), kPictureBytes);
}

// A picture whose pixels went is read again wherever its pixels are asked for; one that was
// named this frame (a step that is about to show it) is not released.
TEST_F(BudgetTest, ReleasedPixelsComeBackOnDemandAndNamedPicturesStay) {
    makePictures();
    TextureCache::get().setBudget(kPictureBytes);
    show(0);
    show(1);
    pf::Texture* t = sprites_[0]->getTexture();
    ASSERT_EQ(t->residentBytes(), 0u);
    SDL_Surface* pixels = t->pixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->w, kSide);
    EXPECT_EQ(drawtest::pixel(pixels, 65, 5).r, 255);  // the seventh stripe is red

    // Named again by the game just now: kept through the next frame's trim.
    Sprite::create("p3.png");
    TextureCache::get().find("p3.png")->pixels();
    tick();
    EXPECT_GT(TextureCache::get().find("p3.png")->residentBytes(), 0u);
}

// A picture that disappears from the pack after its pixels went logs one line, however often it
// is drawn, and draws nothing; the game goes on.
TEST_F(BudgetTest, APictureGoneFromThePackLogsOnce) {
    makePictures();
    TextureCache::get().setBudget(kPictureBytes);
    show(0);
    show(1);
    ASSERT_EQ(sprites_[0]->getTexture()->residentBytes(), 0u);
    std::filesystem::remove(path("p0.png"));
    show(0);
    show(0);
    EXPECT_EQ(linesMentioning("p0.png"), 1);
    EXPECT_EQ(sprites_[0]->getTexture()->residentBytes(), 0u);
    EXPECT_EQ(sprites_[0]->getContentSize().width, float(kSide));
}

// Every picture and text can be dropped at once (a lost graphics device) and drawn again the
// same; pictures made in memory keep their pixels, having nothing to come back from.
TEST_F(BudgetTest, AllPixelsCanBeReleasedAndReadAgain) {
    makePictures();
    pf::Label* label = pf::Label::create("扉", "arial", 20);
    label->setPosition(500, 300);
    scene_->addChild(label);
    SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(made, nullptr, SDL_MapRGBA(made->format, 200, 40, 10, 255));
    Sprite* inMemory = Sprite::createWithTexture(pf::Texture::createWithSurface(made, "made"));
    inMemory->setPosition(100, 100);
    scene_->addChild(inMemory);
    const std::vector<unsigned char> before = show(4);
    EXPECT_GT(label->getTexture()->residentBytes(), 0u);  // texts count in the budget
    TextureCache::get().releaseAllPixels();
    EXPECT_EQ(TextureCache::residentBytes(), 0u);
    EXPECT_EQ(label->getTexture()->surface(), nullptr);
    EXPECT_NE(inMemory->getTexture()->surface(), nullptr);
    const std::vector<unsigned char> after = show(4);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::memcmp(after.data(), before.data(), before.size()), 0);

    // Purging still drops every texture no node uses.
    for (Sprite* s : sprites_) s->removeFromParent();
    sprites_.clear();
    tick();
    pf::Director::get().purgeCachedData();
    EXPECT_EQ(TextureCache::get().size(), 0u);
}

}  // namespace
