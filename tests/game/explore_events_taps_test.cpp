// The puzzles played through real taps on their hotspots, so the touch rules and the checks
// meet as in the game.
#include <gtest/gtest.h>

#include "explore_events_fixture.h"

namespace {

class TapTest : public EventsTest {
  protected:
    void SetUp() override {
        EventsTest::SetUp();
        store().setInt(keys::kStageProgress, 3);
        start();
        tick();
    }
    void taps(int tag, int times) {
        for (int i = 0; i < times; ++i) tapTag(tag);
    }
};

TEST_F(TapTest, OrganMelodyOpensTheOrgan) {
    goTo("bg4-1-2a-1a-1a.png");
    // Key k is tag 28 + k; a wrong third note first, then the whole melody.
    for (int key : {1, 3, 4, 1, 3, 5, 3, 5, 6, 6}) {
        tapTag(28 + key);
        EXPECT_EQ(view(), "bg4-1-2a-1a-1abutton" + std::to_string(key) + ".png");
        wait(0.35);
        EXPECT_EQ(view(), "bg4-1-2a-1a-1a.png");
    }
    EXPECT_EQ(count("失敗だよ"), 1);
    EXPECT_EQ(count("正解だよ"), 1);
    wait(4);
    EXPECT_EQ(backgroundPicture(), "bg4-1-2a-2e.png");
    EXPECT_FALSE(store().getBool("event404c", true));
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 421);
}

TEST_F(TapTest, ClockCombinationThroughTheTurnButton) {
    goTo("bg4-3-3a-2a-1a.png");
    taps(142, 6);
    EXPECT_EQ(scene().puzzles().dial("clock").hour, 6);
    EXPECT_EQ(scene().getChildByTag(140)->getRotation(), 180.0f);
    tapTag(141);
    taps(142, 9);  // counter-clockwise: 6 → 9
    EXPECT_EQ(scene().puzzles().dial("clock").hour, 9);
    tapTag(141);
    taps(142, 6);  // clockwise: 9 → 3
    EXPECT_EQ(scene().puzzles().dial("clock").hour, 3);
    tapTag(141);
    EXPECT_EQ(count("正解だよ"), 1);
    EXPECT_EQ(scene().getChildByTag(140)->getRotation(), 0.0f);
    EXPECT_FALSE(scene().getChildByTag(142)->isVisible());
    wait(6.1);
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 404);
    EXPECT_FALSE(store().getBool("event402a", true));
}

// The turn button shows which way its next press turns the hand: riddle7nextbutton clockwise
// (↻ drawn on it), riddle7backbutton anticlockwise (↺).
class TurnButtonTest : public TapTest {
  protected:
    // Taps the button `times` times; each tap must turn the hand the way the button showed.
    void turnAsShown(int times, bool expectClockwise) {
        for (int i = 0; i < times; ++i) {
            pf::Node* button = scene().getChildByTag(142);
            pf::Node* hand = scene().getChildByTag(140);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(hand, nullptr);
            const std::string shown(button->pictureName());
            ASSERT_TRUE(shown == "riddle7nextbutton.png" || shown == "riddle7backbutton.png")
                << shown;
            const bool showsClockwise = shown == "riddle7nextbutton.png";
            EXPECT_EQ(showsClockwise, expectClockwise) << "tap " << i + 1;
            const float before = hand->getRotation();
            tapTag(142);
            EXPECT_EQ(hand->getRotation() - before, showsClockwise ? 30.0f : -30.0f)
                << shown << ", tap " << i + 1;
        }
    }
};

TEST_F(TurnButtonTest, TheButtonShowsTheWayTheHandTurnsThroughTheWholeAnswer) {
    goTo("bg4-3-3a-2a-1a.png");
    turnAsShown(6, true);
    tapTag(141);
    turnAsShown(9, false);
    tapTag(141);
    turnAsShown(6, true);
    tapTag(141);
    EXPECT_EQ(count("正解だよ"), 1);
}

TEST_F(TurnButtonTest, AWrongAnswerStartsTheButtonClockwiseAgain) {
    goTo("bg4-3-3a-2a-1a.png");
    turnAsShown(2, true);
    tapTag(141);  // a wrong first stage still moves on, the other way
    turnAsShown(3, false);
    tapTag(141);
    turnAsShown(1, true);
    tapTag(141);  // the last stage: judged wrong, the dial starts over
    EXPECT_EQ(count("失敗だよ"), 1);
    turnAsShown(2, true);
    tapTag(141);
    turnAsShown(1, false);
    // Out of the view and back: the dial and its button keep their way.
    goTo("bg4-3-3a-2a.png");
    goTo("bg4-3-3a-2a-1a.png");
    turnAsShown(1, false);
}

TEST_F(TurnButtonTest, AfterAContinueTheDialAndItsButtonStartClockwise) {
    goTo("bg4-3-3a-2a-1a.png");
    turnAsShown(6, true);
    tapTag(141);
    turnAsShown(1, false);
    // The turns are not saved: a Continue finds the hand at twelve, turning clockwise.
    start();
    tick();
    goTo("bg4-3-3a-2a-1a.png");
    EXPECT_EQ(scene().getChildByTag(140)->getRotation(), 0.0f);
    turnAsShown(2, true);
    tapTag(141);
    turnAsShown(2, false);
}

TEST_F(TapTest, FiveButtonsWithTheHammerSelected) {
    store().setString(keys::kSelectItem, "item4_12");
    goTo("bg4-5a-1b.png");
    // Button k is tag 161 + k. A wrong start, then a press overwritten inside its check.
    tapTag(163);
    wait(0.35);
    EXPECT_EQ(count("失敗だよ"), 1);
    tapTag(164);
    tapTag(162);
    wait(0.35);
    EXPECT_EQ(scene().puzzles().sequence("buttons").stage, 2);
    for (int button : {4, 2, 5}) {
        tapTag(161 + button);
        wait(0.35);
    }
    EXPECT_EQ(count("正解だよ"), 1);
    wait(2.05);
    EXPECT_EQ(view(), "bg4-5a-1c.png");
}

struct CounterTapCase {
    const char* view;
    int firstTag;
    std::vector<int> taps;  // per button, as many as its required value
    const char* flag;
};

class CounterTapTest : public TapTest, public ::testing::WithParamInterface<CounterTapCase> {};

TEST_P(CounterTapTest, TheTapSettingTheLastValueOpensTheLock) {
    const CounterTapCase& c = GetParam();
    goTo(c.view);
    for (std::size_t k = 0; k < c.taps.size(); ++k) {
        for (int i = 0; i < c.taps[k]; ++i) {
            EXPECT_EQ(count("正解"), 0) << "button " << k + 1 << " tap " << i + 1;
            tapTag(c.firstTag + int(k));
        }
    }
    EXPECT_EQ(count("正解"), 1);
    // Some locks clear their flag at once, the riddle3 dials when their animation ends.
    wait(3.1);
    EXPECT_FALSE(store().getBool(c.flag, true));
    EXPECT_TRUE(scene().isTouchEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Locks, CounterTapTest,
    ::testing::Values(CounterTapCase{"bg4-2-2a-2a-1.png", 103, {2, 2, 1}, "event405a"},
                      CounterTapCase{"bg4-6-2a.png", 192, {5, 1, 3, 4, 9}, "event416a"},
                      CounterTapCase{"bg4-2-4a-3a-1.png", 116, {1, 3, 0, 2}, "event433a"},
                      CounterTapCase{"bg4-5f-1a-2a.png", 181, {8, 19, 4, 17, 12, 6}, "event438a"}),
    [](const auto& info) {
        std::string name = info.param.flag;
        return name;
    });

struct ApplesTapCase {
    const char* view;
    int tag;
    bool inPlace;
    int passage;
};

class ApplesTapTest : public TapTest, public ::testing::WithParamInterface<ApplesTapCase> {};

TEST_P(ApplesTapTest, TappingTheAltarJudgesTheApples) {
    const ApplesTapCase& c = GetParam();
    store().setBool("event435item4_15", !c.inPlace);
    store().setBool("event436item4_18", !c.inPlace);
    goTo(c.view);
    tapTag(c.tag);
    EXPECT_FALSE(scene().isTouchEnabled());
    wait(c.inPlace ? 5.05 : 2.05);
    EXPECT_EQ(view(), "bg4-1-3a-7i.png");
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), c.passage);
    EXPECT_EQ(store().getBool(keys::kEvent437a, true), !c.inPlace);
}

INSTANTIATE_TEST_SUITE_P(Altars, ApplesTapTest,
                         ::testing::Values(ApplesTapCase{"bg4-1-3a-7i.png", 74, true, 457},
                                           ApplesTapCase{"bg4-1-3a-7i.png", 74, false, 424},
                                           ApplesTapCase{"bg4-8-2a.png", 241, true, 457},
                                           ApplesTapCase{"bg4-8-2a.png", 241, false, 424}),
                         [](const auto& info) {
                             return std::string(info.param.tag == 74 ? "Spot7" : "Room8") +
                                    (info.param.inPlace ? "InPlace" : "Wrong");
                         });

}  // namespace
