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

// Checks where the left, right and back arrows lead from a given view and story state. Each case
// is a row of data: flags go into the store, the scene is put on a view, arrows are tapped, and
// the view name, picture, visible hotspots and controls are compared after the tap. Left and right
// walk a ring of four main views, while back follows the parent in the view's name, the stored
// return view or the story flags. The ring tests set their flags before the scene starts, because
// these choose the first view; the back tests set them afterwards, when just the way back has to
// read them.
void setFlags(const Flags& flags) {
    for (const auto& [key, value] : flags) pf::Store::get().setBool(key, value);
}

// One ring walked in both directions from the main view that the stage and flags select.
struct RingCase {
    const char* name;
    int stage;  // picks the starting main view with the flags
    Flags flags;
    // Ends on the view it began with, since the walk to the right starts from wherever this one
    // stops.
    std::vector<std::string> left;  // the start, then each view after a left arrow
    std::vector<std::string> right;
};
void PrintTo(const RingCase& c, std::ostream* os) {
    *os << c.name;
}

class RingTest : public FrameTest, public ::testing::WithParamInterface<RingCase> {
  protected:
    // Taps the arrow once for each entry after the first, so a list of five views means four taps
    // and a full round.
    void walk(int arrow, const std::vector<std::string>& views) {
        // A failed ASSERT leaves this helper but not the test that called it, so a wrong start to
        // the left does not stop the walk to the right.
        ASSERT_EQ(view(), views.front());
        for (std::size_t i = 1; i < views.size(); ++i) {
            SCOPED_TRACE(views[i]);
            // Read before the tap, so that the check below proves exactly one new sound; the name
            // of the last effect alone would also match an older one.
            const unsigned long effects = pf::Audio::get().effectCount();
            tapItem(arrow);
            EXPECT_EQ(view(), views[i]);
            EXPECT_EQ(picture(2), views[i]);
            // Compares the full set of visible tags, which also catches hotspots of the previous
            // view that were not hidden.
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
    // Stage and flags must be stored before start(), which picks the opening main view from them.
    store().setInt(keys::kStageProgress, c.stage);
    setFlags(c.flags);
    start();
    walk(kLeft, c.left);
    walk(kRight, c.right);
}

const Flags kRingB = {{"event427item4_16opened", false}, {"event427item4_19opened", false}};
// Adds the two kRingB flags to a case's own. Map insert does not overwrite, so a flag that the
// case sets itself wins over the one in kRingB.
Flags ringB(Flags more) {
    more.insert(kRingB.begin(), kRingB.end());
    return more;
}

// The first view varies with the story while the other three stay fixed. On stage 1, event428b
// false gives bg4-1z and event448a false gives bg4-1g, and with both true it is bg4-1. On the
// later stages the chalice cases differ in item4_3, giving bg4-5a or bg4-5z, and event437a false
// gives bg4-5f. Left counts up from room 1 but down from room 5: 1, 2, 3, 4 against 5, 8, 7, 6.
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
    // Decides which arrows are expected after the step: left and right on a main view, back on a
    // close-up.
    bool main;
};
// A close-up to start from and the views that repeated taps on the back arrow must pass through,
// in order.
struct BackCase {
    const char* name;
    const char* closeUp;
    // The view from which the close-up was entered, or empty for none. Some close-ups go back to
    // it, and others do not read it.
    const char* returnView;
    Flags flags;
    std::vector<BackStep> steps;
    // Tells whether the return view was used up. Close-ups that read it clear it even when they do
    // not go there: bg4-8-1a with bg4-7.png leads to bg4-8.png and leaves it empty. Those that
    // ignore it, such as bg4-7-2c, leave it as it was.
    const char* returnViewAfter;
};
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackTest : public FrameTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackTest, GoesWhereTheCloseUpLeadsBack) {
    const BackCase& c = GetParam();
    Escape1GameScene* scene = start();
    // Set after the start, so the flags do not influence the opening view; flags that a case
    // leaves out keep the value of the fresh game.
    setFlags(c.flags);
    // Has to come before changeBackGround1, which changes currentView but leaves the hotspots
    // alone; afterwards the old layout's name would be lost and its sprites would stay visible.
    scene->hideLayout(scene->currentView());
    scene->changeBackGround1(c.closeUp);
    // Changing the picture does not switch the arrows, and without this call there would be no
    // back arrow to tap.
    scene->closeUpArrows();
    scene->showLayout(c.closeUp);
    scene->setReturnView(c.returnView);

    for (const BackStep& step : c.steps) {
        SCOPED_TRACE(step.view);
        tapItem(kBack);
        EXPECT_EQ(view(), step.view);
        EXPECT_EQ(picture(2), step.view);
        // The scene must hide the layout it leaves and show the one it enters, or the two sets of
        // tags would differ.
        EXPECT_EQ(layoutShown(), tagsOf(step.view));
        EXPECT_EQ(scene->onMainView(), bool(step.main ? 1 : 0));
        EXPECT_EQ(controlsShown(),
                  step.main ? (std::vector<int>{3, 4, 5, 6}) : (std::vector<int>{3, 4, 7}));
        EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button2.mp3");
    }
    // Checked after the last step; EXPECT_STREQ compares the text and not the pointers.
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

// The close-ups whose way back reads the story, the return view or the spot 1-3 choice.
INSTANTIATE_TEST_SUITE_P(
    ByTheStory, BackTest,
    ::testing::Values(
        BackCase{"Room5Spot1WithTheChalice",
                 "bg4-5a-1c.png",
                 "",
                 {{"item4_3", true}, {"event437a", false}},
                 {{"bg4-5a.png", true}},
                 ""},
        BackCase{"Room5Spot1BeforeTheChalice",
                 "bg4-5a-1a.png",
                 "",
                 {{"item4_3", false}},
                 {{"bg4-5z.png", true}},
                 ""},
        BackCase{"Room5Spot2ToTheMainViewOfTheStory",
                 "bg4-5a-2b.png",
                 "",
                 {{"event437a", false}, {"item4_3", true}},
                 {{"bg4-5f.png", true}},
                 ""},
        BackCase{"Bg4_5f_2aToBg4_5a", "bg4-5f-2a.png", "", {}, {{"bg4-5a.png", true}}, ""},
        BackCase{"Bg4_5a_2a_1cToBg4_5a_2b",
                 "bg4-5a-2a-1c.png",
                 "",
                 {{"event437a", true}, {"item4_3", true}},
                 {{"bg4-5a-2b.png", false}, {"bg4-5a.png", true}},
                 ""},
        BackCase{"Bg4_1_4a_1bToBg4_1_4a2",
                 "bg4-1-4a-1b.png",
                 "",
                 {{"event428b", true}},
                 {{"bg4-1-4a2.png", false}, {"bg4-1.png", true}},
                 ""},
        BackCase{"Bg4_1_4a_3a2ByEvent428b",
                 "bg4-1-4a-3a2.png",
                 "",
                 {{"event428b", true}},
                 {{"bg4-1-4a.png", false}},
                 ""},
        BackCase{"Bg4_1_4a_2aWithoutEvent428b",
                 "bg4-1-4a-2a.png",
                 "",
                 {{"event428b", false}},
                 {{"bg4-1-4a2.png", false}, {"bg4-1z.png", true}},
                 ""},
        BackCase{"Bg4_1_4a_3a_bWithItem4_1",
                 "bg4-1-4a-3a-b.png",
                 "",
                 {{"item4_1", true}},
                 {{"bg4-1-4a-3a2.png", false}},
                 ""},
        BackCase{"ClockCloseUpWithTheCandle",
                 "bg4-3-3a-2a-1a.png",
                 "",
                 {{"item4_17", true}, {"event402b", true}},
                 {{"bg4-3-3a-2c.png", false}, {"bg4-3-3a.png", false}, {"bg4-3.png", true}},
                 ""},
        BackCase{"ClockCloseUpAfterEvent402b",
                 "bg4-3-3a-2a-1a.png",
                 "",
                 {{"item4_17", false}, {"event402b", true}},
                 {{"bg4-3-3a-2a.png", false}},
                 ""},
        BackCase{"Bg4_6_2f_3ToBg4_6_2d",
                 "bg4-6-2f-3.png",
                 "",
                 {},
                 {{"bg4-6-2d.png", false}, {"bg4-6.png", true}},
                 ""},
        BackCase{"Bg4_7_2e_1ToBg4_7_2c",
                 "bg4-7-2e-1.png",
                 "",
                 {},
                 {{"bg4-7-2c.png", false}, {"bg4-7.png", true}},
                 ""},
        BackCase{"Bg4_8_1a_2b_2ToBg4_8_1a_2c",
                 "bg4-8-1a-2b-2.png",
                 "",
                 {},
                 {{"bg4-8-1a-2c.png", false}},
                 ""},
        BackCase{"Bg4_1_3a_5aToTheReturnView",
                 "bg4-1-3a-5a.png",
                 "bg4-1-3a-3c.png",
                 {},
                 {{"bg4-1-3a-3c.png", false}},
                 ""},
        BackCase{"Bg4_1_3a_6bToTheReturnView",
                 "bg4-1-3a-6b.png",
                 "bg4-1-3a-4b.png",
                 {},
                 {{"bg4-1-3a-4b.png", false}},
                 ""},
        BackCase{"Bg4_1_3a_6cWithAnotherReturnView",
                 "bg4-1-3a-6c.png",
                 "bg4-1-3a-3a.png",
                 {{"event411opened", true}, {"event432a", true}},
                 {{"bg4-1-3a2.png", false}},
                 ""},
        BackCase{"Bg4_8_1aEnteredFromBg4_5z",
                 "bg4-8-1a.png",
                 "bg4-5z.png",
                 {},
                 {{"bg4-5z.png", true}},
                 ""},
        BackCase{"Bg4_8_1aWithAnotherReturnView",
                 "bg4-8-1a.png",
                 "bg4-7.png",
                 {},
                 {{"bg4-8.png", true}},
                 ""},
        BackCase{"Bg4_7_2bIgnoresTheReturnView",
                 "bg4-7-2b.png",
                 "bg4-8.png",
                 {},
                 {{"bg4-7.png", true}},
                 "bg4-8.png"}),
    [](const auto& info) { return std::string(info.param.name); });

// The spot 1-3 choice, from a close-up of spot 1-3: W is event431item4_17b or event432a; opened
// (event411opened) gives bg4-1-3a2 with W, else bg4-1-3b2; closed, bg4-1-3a with W, else bg4-1-3b.
struct ChoiceCase {
    // In this order they are the values of event411opened, event431item4_17b and event432a.
    bool opened, candle, fixture;
    const char* view;
};
class SpotChoiceTest : public FrameTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Starts from bg4-1-3a-2b, whose way back depends on the three flags, and sets no return view. The
// layout is compared as well, since the picture name alone would not show that the right hotspots
// came with it.
TEST_P(SpotChoiceTest, BackLandsOnTheChoice) {
    const ChoiceCase& c = GetParam();
    Escape1GameScene* scene = start();
    setFlags(
        {{"event411opened", c.opened}, {"event431item4_17b", c.candle}, {"event432a", c.fixture}});
    scene->hideLayout(scene->currentView());
    scene->changeBackGround1("bg4-1-3a-2b.png");
    scene->closeUpArrows();
    scene->showLayout("bg4-1-3a-2b.png");
    tapItem(kBack);
    EXPECT_EQ(view(), c.view);
    EXPECT_EQ(layoutShown(), tagsOf(c.view));
}

// Covers the eight combinations of three flags. Either of the last two is enough for W, so in both
// the opened and the closed half three rows share one view and the row with neither set gets the
// other.
INSTANTIATE_TEST_SUITE_P(Spot1_3, SpotChoiceTest,
                         ::testing::Values(ChoiceCase{true, true, true, "bg4-1-3a2.png"},
                                           ChoiceCase{true, true, false, "bg4-1-3a2.png"},
                                           ChoiceCase{true, false, true, "bg4-1-3a2.png"},
                                           ChoiceCase{true, false, false, "bg4-1-3b2.png"},
                                           ChoiceCase{false, true, true, "bg4-1-3a.png"},
                                           ChoiceCase{false, true, false, "bg4-1-3a.png"},
                                           ChoiceCase{false, false, true, "bg4-1-3a.png"},
                                           ChoiceCase{false, false, false, "bg4-1-3b.png"}));

// The scene has to tolerate a view that has no left or right neighbour: a tap then leaves view,
// hotspots and controls as they were.
TEST_F(FrameTest, AnArrowOnAPictureWithoutARuleChangesNothing) {
    Escape1GameScene* scene = start();
    // Just the picture is changed, so the hotspots of bg4-1 and the main-view arrows from the
    // start remain, and those are what the loop expects to find after the taps.
    scene->changeBackGround1("bg4-1-2a-1a-1abutton7.png");
    for (int arrow : {kLeft, kRight}) {
        tapItem(arrow);
        EXPECT_EQ(view(), "bg4-1-2a-1a-1abutton7.png");
        EXPECT_EQ(layoutShown(), tagsOf("bg4-1.png"));
        EXPECT_EQ(controlsShown(), (std::vector<int>{3, 4, 5, 6}));
    }
}

}  // namespace
