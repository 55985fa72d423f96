// The three arrows on the scene: the rings of main views and the way back out of close-ups.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "explore_frame_fixture.h"
#include "platform/audio.h"

namespace {

using Flags = std::map<std::string, bool>;

void setFlags(const Flags& flags) {
    for (const auto& [key, value] : flags) pf::Store::get().setBool(key, value);
}

struct RingCase {
    const char* name;
    int stage;  // picks the starting main view with the flags
    Flags flags;
    std::vector<std::string> left;  // the start, then each view after a left arrow
    std::vector<std::string> right;
};
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class RingTest : public FrameTest, public ::testing::WithParamInterface<RingCase> {
  protected:
    void walk(int arrow, const std::vector<std::string>& views) {
        ASSERT_EQ(view(), views.front());
        for (std::size_t i = 1; i < views.size(); ++i) {
            SCOPED_TRACE(views[i]);
            const unsigned long effects = pf::Audio::get().effectCount();
            tapItem(arrow);
            EXPECT_EQ(view(), views[i]);
            EXPECT_EQ(picture(2), views[i]);
            EXPECT_EQ(layoutShown(), tagsOf(views[i]));
            EXPECT_EQ(controlsShown(), (std::vector<int>{3, 4, 5, 6}));
            EXPECT_EQ(game()->onMainView(), bool(1));
            EXPECT_EQ(pf::Audio::get().effectCount(), effects + 1);
            EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button2.mp3");
        }
    }
};

TEST_P(RingTest, LeftAndRightGoRoundTheRing) {
    const RingCase& c = GetParam();
    store().setInt(keys::kStageProgress, c.stage);
    setFlags(c.flags);
    start();
    walk(kLeft, c.left);
    walk(kRight, c.right);
}

const Flags kRingB = {{"event427item4_16opened", false}, {"event427item4_19opened", false}};
Flags ringB(Flags more) {
    more.insert(kRingB.begin(), kRingB.end());
    return more;
}

INSTANTIATE_TEST_SUITE_P(
    Rings, RingTest,
    ::testing::Values(RingCase{"Room1",
                               1,
                               {{"event428b", true}, {"event448a", true}},
                               {"bg4-1.png", "bg4-2.png", "bg4-3.png", "bg4-4.png", "bg4-1.png"},
                               {"bg4-1.png", "bg4-4.png", "bg4-3.png", "bg4-2.png", "bg4-1.png"}},
                      RingCase{"Room1z",
                               1,
                               {{"event428b", false}, {"event448a", true}},
                               {"bg4-1z.png", "bg4-2.png", "bg4-3.png", "bg4-4.png", "bg4-1z.png"},
                               {"bg4-1z.png", "bg4-4.png", "bg4-3.png", "bg4-2.png", "bg4-1z.png"}},
                      RingCase{"Room1g",
                               1,
                               {{"event428b", true}, {"event448a", false}},
                               {"bg4-1g.png", "bg4-2.png", "bg4-3.png", "bg4-4.png", "bg4-1g.png"},
                               {"bg4-1g.png", "bg4-4.png", "bg4-3.png", "bg4-2.png", "bg4-1g.png"}},
                      RingCase{"Room5WithChalice",
                               2,
                               {{"event437a", true}, {"item4_3", true}},
                               {"bg4-5a.png", "bg4-8.png", "bg4-7.png", "bg4-6.png", "bg4-5a.png"},
                               {"bg4-5a.png", "bg4-6.png", "bg4-7.png", "bg4-8.png", "bg4-5a.png"}},
                      RingCase{"Room5BeforeChalice",
                               2,
                               {{"event437a", true}, {"item4_3", false}},
                               {"bg4-5z.png", "bg4-8.png", "bg4-7.png", "bg4-6.png", "bg4-5z.png"},
                               {"bg4-5z.png", "bg4-6.png", "bg4-7.png", "bg4-8.png", "bg4-5z.png"}},
                      RingCase{
                          "Room5ApplesPlaced",
                          3,
                          ringB({{"event437a", false}, {"item4_3", true}}),
                          {"bg4-5f.png", "bg4-8.png", "bg4-7.png", "bg4-6.png", "bg4-5f.png"},
                          {"bg4-5f.png", "bg4-6.png", "bg4-7.png", "bg4-8.png", "bg4-5f.png"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The back arrow from a close-up reached the way a touch rule's "go" reaches it.
struct BackStep {
    const char* view;
    bool main;
};
struct BackCase {
    const char* name;
    const char* closeUp;
    const char* returnView;
    Flags flags;
    std::vector<BackStep> steps;
    const char* returnViewAfter;
};
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackTest : public FrameTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, GoesWhereTheCloseUpLeadsBack) {
    const BackCase& c = GetParam();
    Escape1GameScene* scene = start();
    setFlags(c.flags);
    scene->hideLayout(scene->currentView());
    scene->changeBackGround1(c.closeUp);
    scene->closeUpArrows();
    scene->showLayout(c.closeUp);
    scene->setReturnView(c.returnView);

    for (const BackStep& step : c.steps) {
        SCOPED_TRACE(step.view);
        tapItem(kBack);
        EXPECT_EQ(view(), step.view);
        EXPECT_EQ(picture(2), step.view);
        EXPECT_EQ(layoutShown(), tagsOf(step.view));
        EXPECT_EQ(scene->onMainView(), bool(step.main ? 1 : 0));
        EXPECT_EQ(controlsShown(),
                  step.main ? (std::vector<int>{3, 4, 5, 6}) : (std::vector<int>{3, 4, 7}));
        EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button2.mp3");
    }
    EXPECT_STREQ(scene->returnView(), c.returnViewAfter);
}

INSTANTIATE_TEST_SUITE_P(
    CloseUps, BackTest,
    ::testing::Values(
        BackCase{"Room1NeverBackToBg4_1g",
                 "bg4-1-2a.png",
                 "",
                 {{"event428b", false}, {"event448a", false}},
                 {{"bg4-1z.png", true}},
                 ""},
        BackCase{"Room1", "bg4-1-4a2.png", "", {{"event428b", true}}, {{"bg4-1.png", true}}, ""},
        BackCase{"ParentSegment",
                 "bg4-2-4a-3a-1.png",
                 "",
                 {},
                 {{"bg4-2-4a-3a.png", false}, {"bg4-2-4a.png", false}, {"bg4-2.png", true}},
                 ""},
        BackCase{"Bg4_8_1aEnteredFromRoom5",
                 "bg4-8-1a.png",
                 "bg4-5f.png",
                 {{"event437a", false}},
                 {{"bg4-5f.png", true}},
                 ""},
        BackCase{
            "Bg4_8_1aEnteredFromRoom8", "bg4-8-1a.png", "bg4-8.png", {}, {{"bg4-8.png", true}}, ""},
        BackCase{"Bg4_2_5aEnteredFromBg4_1_2a",
                 "bg4-2-5a.png",
                 "bg4-1-2a.png",
                 {{"event428b", true}},
                 {{"bg4-1-2a.png", false}, {"bg4-1.png", true}},
                 ""},
        BackCase{"Bg4_2_5aEnteredFromRoom2", "bg4-2-5a.png", "", {}, {{"bg4-2.png", true}}, ""},
        BackCase{"Bg4_7_2cIgnoresTheReturnView",
                 "bg4-7-2c.png",
                 "bg4-8.png",
                 {},
                 {{"bg4-7.png", true}},
                 "bg4-8.png"},
        BackCase{"Bg4_1_3a_1aToTheReturnView",
                 "bg4-1-3a-1a.png",
                 "bg4-1-3a-3b.png",
                 {},
                 {{"bg4-1-3a-3b.png", false}},
                 ""},
        BackCase{"Bg4_1_3a_1aToTheSpot1_3Choice",
                 "bg4-1-3a-1a.png",
                 "",
                 {{"event411opened", false}, {"event431item4_17b", true}, {"event428b", false}},
                 {{"bg4-1-3a.png", false}, {"bg4-1z.png", true}},
                 ""},
        BackCase{"ClockCloseUpByTheStory",
                 "bg4-3-3a-2a-1a.png",
                 "",
                 {{"item4_17", false}, {"event402b", false}},
                 {{"bg4-3-3a-2b.png", false}},
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, AnArrowOnAPictureWithoutARuleChangesNothing) {
    Escape1GameScene* scene = start();
    scene->changeBackGround1("bg4-1-2a-1a-1abutton7.png");
    for (int arrow : {kLeft, kRight}) {
        tapItem(arrow);
        EXPECT_EQ(view(), "bg4-1-2a-1a-1abutton7.png");
        EXPECT_EQ(layoutShown(), tagsOf("bg4-1.png"));
        EXPECT_EQ(controlsShown(), (std::vector<int>{3, 4, 5, 6}));
    }
}

}  // namespace
