// The opening of a new game: sounds, pictures, fades and the zoom at their virtual times, then
// passage 401.
#include <gtest/gtest.h>

#include "explore_events_fixture.h"
#include "game/narrative/escape1_novel_layer.h"

namespace {

// A timer fires on the first frame at or after its time.
constexpr double kSlack = 1.5 / 60;

class OpeningTest : public EventsTest {
  protected:
    void SetUp() override {
        EventsTest::SetUp();
        store().setInt(keys::kStoryProgress, 401);
        start();
    }
};

TEST_F(OpeningTest, SoundsComeAtTheirTimes) {
    runUntil(13);
    const struct {
        const char* sound;
        std::vector<double> at;
    } cases[] = {
        {"se_riddle407.mp3", {0}},
        {"se_riddle136.mp3", {3.5}},
        // 401, the two runs of the opening animation, then 1aChangeBackGround.
        {"se_riddle138.mp3", {6.5, 8.5, 9.2, 12.2}},
    };
    for (const auto& c : cases) {
        const std::vector<double> times = timesOf(std::string("playEffect ") + c.sound);
        ASSERT_EQ(times.size(), c.at.size()) << c.sound;
        for (std::size_t i = 0; i < times.size(); ++i) {
            EXPECT_GE(times[i], c.at[i] - 1e-6) << c.sound << " #" << i;
            EXPECT_LE(times[i], c.at[i] + kSlack) << c.sound << " #" << i;
        }
    }
    EXPECT_EQ(effects().size(), 6u);
}

TEST_F(OpeningTest, PicturesFadesAndZoomFollowTheTimeline) {
    // At each moment: the current view, the background's picture, its opacity range and scale.
    const struct {
        double at;
        const char* view;
        int minOpacity, maxOpacity;
        float scale;
    } cases[] = {
        {0.1, "background0.png", 255, 255, 1.0f}, {6.4, "background0.png", 255, 255, 1.0f},
        {6.6, "bg4-10-1.png", 0, 40, 1.0f},  // 401 fades it in over 1 s
        {7.0, "bg4-10-1.png", 100, 160, 1.0f},    {7.6, "bg4-10-1.png", 255, 255, 1.0f},
        {8.6, "bg4-10-2.png", 0, 40, 1.0f},    // first run
        {9.3, "bg4-10-3.png", 0, 40, 1.483f},  // second run: 1.5 back to 1.0 over 3 s
        {10.7, "bg4-10-3.png", 255, 255, 1.25f},  {12.1, "bg4-10-3.png", 255, 255, 1.0167f},
        {12.3, "bg4-1.png", 0, 40, 1.0f},  // 1aChangeBackGround
        {13.3, "bg4-1.png", 255, 255, 1.0f},
    };
    for (const auto& c : cases) {
        runUntil(c.at);
        SCOPED_TRACE(c.at);
        EXPECT_EQ(view(), c.view);
        EXPECT_EQ(backgroundPicture(), c.view);
        ASSERT_NE(background(), nullptr);
        EXPECT_GE(background()->getOpacity(), c.minOpacity);
        EXPECT_LE(background()->getOpacity(), c.maxOpacity);
        EXPECT_NEAR(background()->getScale(), c.scale, 0.02f);
    }
    EXPECT_EQ(background()->getPosition(), pf::Vec2(427, 240));
    EXPECT_EQ(background()->getAnchorPoint(), pf::Vec2(0.5f, 0.5f));
}

TEST_F(OpeningTest, StepsCountThroughTheRunsAndEndInPassage401) {
    const struct {
        double at;
        int step;
    } steps[] = {{6.4, 0}, {6.6, 1}, {8.6, 2}, {9.3, 0}, {12.3, 0}};
    for (const auto& s : steps) {
        runUntil(s.at);
        EXPECT_EQ(scene().animationStep(), s.step) << s.at;
    }
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 401);
    // The message layer opens: touch on, the layer looked for and made.
    ASSERT_EQ(timesOf("初回だよ").size(), 1u);
    EXPECT_NEAR(timesOf("初回だよ")[0], 12.2, kSlack);
    auto* layer = dynamic_cast<Escape1NovelLayer*>(scene().getChildByTag(15));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->passageNumber(), 401);
    EXPECT_TRUE(scene().isTouchEnabled());
}

TEST_F(OpeningTest, RoomOneHotspotsAreOutDuringTheAnimationAndBackAtItsEnd) {
    const int tags[] = {26, 27, 44, 77};
    for (int tag : tags) ASSERT_NE(scene().getChildByTag(tag), nullptr) << tag;
    const struct {
        double at;
        bool shown;
    } cases[] = {{1, true}, {8.6, false}, {12.1, false}, {12.3, true}};
    for (const auto& c : cases) {
        runUntil(c.at);
        for (int tag : tags) {
            EXPECT_EQ(scene().getChildByTag(tag)->isVisible(), c.shown) << c.at << " tag " << tag;
        }
    }
}

}  // namespace
