// The answer checks of the puzzles, driven as the touch dispatch drives them: the puzzle fields
// are set and the check event is run.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "explore_events_fixture.h"

namespace {

// Runs the answer events of the puzzles and follows their results on the virtual clock. The
// fixture stores stage 3 before it creates the scene and then runs one frame, so the tests begin
// on a live scene. A test puts the puzzle into the state that presses would leave, or really taps,
// calls runEvent() where the tap does not, and moves time with wait() or runUntil(). It then reads
// the view, the store, the touch lock and the log, which keeps growing until clearLog(). The
// parameter structs hold one scenario per row.
class PuzzleTest : public EventsTest {
  protected:
    void SetUp() override {
        EventsTest::SetUp();
        store().setInt(keys::kStageProgress, 3);
        start();
        tick();
    }
    // Compares whole file names, and sees only the effects since the log was last cleared.
    bool played(std::string_view sound) const {
        const auto all = effects();
        return std::find(all.begin(), all.end(), sound) != all.end();
    }
    // A child that is missing counts as not shown, so a false result covers both a hidden and a
    // removed hotspot.
    bool shown(int tag) {
        pf::Node* node = scene().getChildByTag(tag);
        return node && node->isVisible();
    }
};

// --- organ ------------------------------------------------------------------------------------

struct OrganCase {
    const char* name;
    std::vector<int> keys;
    // The first two flags go with the organ view of the row: both true with 1a-1a, event404a false
    // with 1a-1b, event404b false with 1a-2a. event404c is true as long as the organ has not been
    // opened.
    bool event404b, event404a, event404c;
    const char* view;  // the organ view in use, shown again after every press
    int failAfter;     // the press (1-based) that fails, 0 for none
    bool opens;
};

class OrganTest : public PuzzleTest, public ::testing::WithParamInterface<OrganCase> {};

// Each round stores a key, shows a key picture, runs the check and looks at the scene 0.2 s and
// 0.35 s later, on either side of the judgement. After the last key, the test either confirms that
// nothing was locked or follows the opening animation to its passage.
TEST_P(OrganTest, JudgesEachKeyAMomentAfterItsPress) {
    const OrganCase& c = GetParam();
    store().setBool("event404b", c.event404b);
    store().setBool("event404a", c.event404a);
    store().setBool("event404c", c.event404c);
    store().setString(keys::kSelectItem, "item4_5");
    goTo(c.view);
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
        SCOPED_TRACE(i + 1);
        scene().puzzles().sequence("organ").key = c.keys[i];
        // Any key picture will do, whichever key is stored: the test only needs a view that
        // differs from c.view, so that the return to the organ can be seen.
        scene().changeBackGround1("bg4-1-2a-1a-1abutton1.png");
        ASSERT_TRUE(scene().runEvent("404"));
        wait(0.2);
        EXPECT_EQ(view(), "bg4-1-2a-1a-1abutton1.png") << "judged too early";
        wait(0.15);
        EXPECT_EQ(view(), c.view);
        // Zero means that no press is waiting to be judged.
        EXPECT_EQ(scene().puzzles().sequence("organ").key, 0);
        const int failures = count("失敗だよ");
        // The log is not cleared between presses, so the count is a running total. With failAfter
        // 3 it must be 0 after presses 1 and 2 and stay at 1 from press 3 on; a second failure
        // would show as 2.
        if (c.failAfter == 0 || int(i) + 1 < c.failAfter) {
            EXPECT_EQ(failures, 0);
        } else {
            EXPECT_EQ(failures, 1);
        }
    }
    // The checks never lock: the selection and touch are as they were.
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), c.opens ? "NULL" : "item4_5");
    EXPECT_EQ(count("正解だよ"), c.opens ? 1 : 0);
    if (!c.opens) {
        EXPECT_TRUE(scene().isTouchEnabled());
        // A failed melody goes back to its start, ready for a new first note.
        EXPECT_EQ(scene().puzzles().sequence("organ").stage, 0);
        return;
    }
    EXPECT_TRUE(played("se_riddle109.mp3"));
    EXPECT_FALSE(shown(29)) << "the organ's keys are out of play";
    // 404f: three frames a second apart, then the open organ and passage 421.
    const char* frames[] = {"bg4-1-2a-2b.png", "bg4-1-2a-2c.png", "bg4-1-2a-2d.png",
                            "bg4-1-2a-2e.png"};
    // The loop begins about 0.05 s after the last judgement, so each wait of one second lands just
    // behind a picture change. The view name must stay on the organ while the background moves on.
    for (const char* picture : frames) {
        wait(1);
        EXPECT_EQ(backgroundPicture(), picture);
        EXPECT_EQ(view(), c.view);
    }
    EXPECT_TRUE(played("se_riddle221.mp3"));
    // The cleared flag is what keeps the opening from happening a second time; the row with
    // event404c false covers that state.
    EXPECT_FALSE(store().getBool("event404c", true));
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 421);
    EXPECT_EQ(scene().animationStep(), 0);
    // No unlock: the passage takes the touches, and its closing carries the story on.
    EXPECT_TRUE(scene().isTouchEnabled());
    EXPECT_EQ(count("初回だよ"), 1);
}

// The melody is 1 3 5 3 5 6 6. In the second row the 4 at press 3 is wrong and is not taken as a
// new first note, so the full melody follows from press 4. With event404c already false the same
// seven keys are accepted up to the sixth, and the last one is refused.
INSTANTIATE_TEST_SUITE_P(
    Melodies, OrganTest,
    ::testing::Values(
        OrganCase{
            "MelodyOpens", {1, 3, 5, 3, 5, 6, 6}, true, true, true, "bg4-1-2a-1a-1a.png", 0, true},
        OrganCase{"WrongNoteResetsAndTheNextPressStartsAfresh",
                  {1, 3, 4, 1, 3, 5, 3, 5, 6, 6},
                  true,
                  true,
                  true,
                  "bg4-1-2a-1a-1a.png",
                  3,
                  true},
        OrganCase{"AfterSuccessTheSeventhNoteFails",
                  {1, 3, 5, 3, 5, 6, 6},
                  true,
                  true,
                  false,
                  "bg4-1-2a-1a-1a.png",
                  7,
                  false},
        OrganCase{"SprayedOrganView",
                  {1, 3, 5, 3, 5, 6, 6},
                  true,
                  false,
                  true,
                  "bg4-1-2a-1a-1b.png",
                  0,
                  true},
        OrganCase{"CleanedOrganView",
                  {1, 3, 5, 3, 5, 6, 6},
                  false,
                  true,
                  true,
                  "bg4-1-2a-1a-2a.png",
                  0,
                  true},
        OrganCase{"WrongFirstNote", {3}, true, true, true, "bg4-1-2a-1a-1a.png", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- clock ------------------------------------------------------------------------------------

struct ClockCase {
    const char* name;
    std::vector<int> hours;  // the hour at each confirm
    // The judgement lines that must each appear exactly once; those of the five known lines not
    // listed here must not appear at all.
    std::vector<const char*> logs;
    bool solved;
};

class ClockTest : public PuzzleTest, public ::testing::WithParamInterface<ClockCase> {};

// Each round sets the dial as turning would have left it and confirms with event 402. After the
// last confirm the dial must be back at its start, whether the combination was right or not, and
// only the right one goes on to the bell and passage 404.
TEST_P(ClockTest, ThreeConfirmedTurnsOpenTheClock) {
    const ClockCase& c = GetParam();
    goTo("bg4-3-3a-2a-1a.png");
    pf::Node* hand = scene().getChildByTag(140);
    ASSERT_NE(hand, nullptr);
    // The turning direction expected after each confirm: the first reverses it and the second sets
    // it back to clockwise. The last confirm resets the dial instead and is checked after the
    // loop.
    const bool clockwiseAfter[] = {false, true, true};
    for (std::size_t i = 0; i < c.hours.size(); ++i) {
        // What the turns would have left.
        if (scene().puzzles().dial("clock").stage == 0) scene().puzzles().dial("clock").stage = 1;
        scene().puzzles().dial("clock").hour = c.hours[i];
        scene().puzzles().dial("clock").angle = 30.0f * c.hours[i];
        // The hand is turned along with the stored angle, so that the later check of its rotation
        // proves a reset and not a hand that never moved.
        hand->setRotation(scene().puzzles().dial("clock").angle);
        // Without this mark the confirm is ignored, as the test for confirming without a turn
        // shows.
        scene().puzzles().dial("clock").moved = 1;
        ASSERT_TRUE(scene().runEvent("402"));
        if (i + 1 < c.hours.size()) {
            // The stage moves on even after a wrong hour: 2 after the first confirm, 3 after the
            // second. The row with the wrong first hour relies on this to reach its third confirm.
            EXPECT_EQ(scene().puzzles().dial("clock").stage, int(i) + 2);
            EXPECT_EQ(scene().puzzles().dial("clock").clockwise, clockwiseAfter[i]);
            EXPECT_EQ(scene().puzzles().dial("clock").moved, 0);
        }
    }
    for (const char* line : {"OK1", "OK2", "OK3", "正解だよ", "失敗だよ"}) {
        const bool expected = std::find_if(c.logs.begin(), c.logs.end(), [&](const char* l) {
                                  return std::string_view(l) == line;
                              }) != c.logs.end();
        EXPECT_EQ(count(line), expected ? 1 : 0) << line;
    }
    // Either way the dial starts over.
    EXPECT_EQ(scene().puzzles().dial("clock").stage, 0);
    EXPECT_EQ(scene().puzzles().dial("clock").hour, 0);
    EXPECT_EQ(scene().puzzles().dial("clock").clockwise, 1);
    EXPECT_EQ(scene().puzzles().dial("clock").sequenceCorrect, 0);
    EXPECT_EQ(scene().puzzles().dial("clock").angle, 0.0f);
    EXPECT_EQ(hand->getRotation(), 0.0f);
    // Two or three copies of the confirm sound. The third confirm of a right combination plays the
    // bell in its place.
    const std::vector<std::string> confirms(c.solved ? 2 : 3, "se_riddle109.mp3");
    std::vector<std::string> sounds = effects();
    if (c.solved) {
        // 402a: the answer is kept at once (a quit in the bell loses nothing), the buttons go,
        // the scene locks, and 6 s later passage 404.
        EXPECT_FALSE(store().getBool("event402a", true));
        EXPECT_FALSE(shown(141));
        EXPECT_FALSE(shown(142));
        EXPECT_FALSE(scene().isTouchEnabled());
        EXPECT_EQ(sounds.back(), "se_riddle102.mp3");
        // Takes the bell off the end, so that one comparison below serves both outcomes.
        sounds.pop_back();
        // The two waits stand at 5.9 s and 6.1 s, on either side of the moment the passage is due.
        wait(5.9);
        EXPECT_NE(store().getInt(keys::kMessageProgress, 0), 404);
        wait(0.2);
        EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 404);
        EXPECT_TRUE(scene().isTouchEnabled());
    } else {
        EXPECT_TRUE(scene().isTouchEnabled());
        EXPECT_TRUE(store().getBool("event402a", false));
    }
    EXPECT_EQ(sounds, confirms);
}

// The right hours are 6, 9 and 3. In the last row 3 is right in itself, yet OK3 is not logged
// because the second hour was wrong: a later hour counts only if those before it were right.
INSTANTIATE_TEST_SUITE_P(
    Combinations, ClockTest,
    ::testing::Values(ClockCase{"SixNineThree", {6, 9, 3}, {"OK1", "OK2", "OK3", "正解だよ"}, true},
                      ClockCase{"StopsAtTwo", {6, 9, 2}, {"OK1", "OK2", "失敗だよ"}, false},
                      ClockCase{"WrongFirst", {5, 9, 3}, {"失敗だよ"}, false},
                      ClockCase{"WrongSecond", {6, 8, 3}, {"OK1", "失敗だよ"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PuzzleTest, ConfirmingWithoutATurnDoesNothing) {
    goTo("bg4-3-3a-2a-1a.png");
    clearLog();
    // The event is still found and run, hence true; it just leaves sound, stage and direction as
    // they were because the hand has not moved.
    ASSERT_TRUE(scene().runEvent("402"));
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(scene().puzzles().dial("clock").stage, 0);
    EXPECT_EQ(scene().puzzles().dial("clock").clockwise, 1);
    EXPECT_EQ(count("失敗だよ"), 0);
}

// --- five buttons -----------------------------------------------------------------------------

struct SequenceCase {
    const char* name;
    // Presses in groups: those of a group come 0.1 s apart, inside one pending check.
    std::vector<std::vector<int>> groups;
    // How many sequences are judged wrong over the whole row. A row can fail once and still end
    // solved.
    int failures;
    bool solved;
};

class SequenceTest : public PuzzleTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceTest, ChecksThePressThatIsStoredWhenTheCheckRuns) {
    const SequenceCase& c = GetParam();
    store().setString(keys::kSelectItem, "item4_12");
    goTo("bg4-5a-1b.png");
    for (const auto& group : c.groups) {
        const double first = now();
        for (int button : group) {
            // Buttons 1 to 5 have tags 162 to 166.
            tapTag(161 + button);
            // No pause follows the last tap of a group. The comparison is by value, so a group
            // must not contain its last button twice.
            if (button != group.back()) wait(0.1);
        }
        // One judgement, 0.3 s after the first press of the group.
        runUntil(first + 0.3 - 0.02);
        EXPECT_EQ(scene().puzzles().sequence("buttons").key, group.back());
        runUntil(first + 0.3 + 0.02);
        EXPECT_EQ(scene().puzzles().sequence("buttons").key, 0);
        // The picture of the judged button goes out together with its stored key.
        EXPECT_EQ(scene().getChildByTag(161 + group.back())->getOpacity(), 0);
        // Comparing addresses picks out the last group itself, even if another group holds the
        // same buttons. Only the last group of a solved row may lock the scene.
        if (!c.solved || &group != &c.groups.back()) {
            // Only the success locks; the hammer stays selected between presses.
            EXPECT_EQ(store().getString(keys::kSelectItem, ""), "item4_12");
            EXPECT_TRUE(scene().isTouchEnabled());
        }
    }
    EXPECT_EQ(count("失敗だよ"), c.failures);
    EXPECT_EQ(count("正解だよ"), c.solved ? 1 : 0);
    if (!c.solved) {
        EXPECT_EQ(scene().puzzles().sequence("buttons").stage, 0);
        EXPECT_TRUE(store().getBool("event424a", false));
        return;
    }
    EXPECT_FALSE(shown(162));
    // The flag is cleared at the judgement, before the two seconds of waiting that lead to the
    // next view.
    EXPECT_FALSE(store().getBool("event424a", true));
    EXPECT_FALSE(scene().isTouchEnabled());
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), "NULL");
    // Slightly more than two seconds, so that the change of view and the unlocking have both
    // happened.
    wait(2.05);
    EXPECT_EQ(view(), "bg4-5a-1c.png");
    EXPECT_EQ(effects().back(), "se_riddle305.mp3");
    EXPECT_TRUE(scene().isTouchEnabled());
}

// The right order is 1 4 2 5. The row with {4, 5} fails because 5 has replaced the correct 4 by
// the time of the check. In the last row the wrong 2 costs one failure and the four right presses
// then start from the beginning.
INSTANTIATE_TEST_SUITE_P(
    Presses, SequenceTest,
    ::testing::Values(
        SequenceCase{"OneFourTwoFive", {{1}, {4}, {2}, {5}}, 0, true},
        SequenceCase{"FailsAtTheThirdPress", {{1}, {4}, {5}}, 1, false},
        SequenceCase{"SecondPressDuringTheCheckIsTheOneJudged", {{3, 1}, {4}, {2}, {5}}, 0, true},
        SequenceCase{"SecondPressCanAlsoSpoilIt", {{1}, {4, 5}}, 1, false},
        SequenceCase{"RestartsAfterAFailure", {{2}, {1}, {4}, {2}, {5}}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- counters ---------------------------------------------------------------------------------

struct CounterCase {
    // Selects the lock in counters() and also gives the test its name.
    int event;
    // The solution, one value per button; the length has to match the lock's own counters.
    std::vector<int> values;
    const char* flag;  // cleared on success
    const char* finalView;
    double settle;  // seconds until the event has run to its end
    std::vector<const char*> sounds;
    const char* log;
};

class CounterTest : public PuzzleTest, public ::testing::WithParamInterface<CounterCase> {
  protected:
    // The span refers to the scene's own counters, so writing through it changes the running
    // puzzle. Every event number not named here leads to riddle6.
    std::span<int> counters(int event) {
        switch (event) {
            case 405:
                return scene().puzzles().counter("riddle1");
            case 416:
                return scene().puzzles().counter("riddle3");
            case 433:
                return scene().puzzles().counter("riddle5");
            default:
                return scene().puzzles().counter("riddle6");
        }
    }
    void setCounters(const std::vector<int>& values) {
        std::span<int> target = counters(GetParam().event);
        // Stops the copy from running past the counters. A fatal check in a helper leaves only the
        // helper, not the test that called it.
        ASSERT_EQ(target.size(), values.size());
        std::copy(values.begin(), values.end(), target.begin());
    }
};

TEST_P(CounterTest, WrongValuesDoNothing) {
    const CounterCase& c = GetParam();
    std::vector<int> almost = c.values;
    // Spoils only the last value, so the check meets a near miss: {2, 2, 1} becomes {2, 2, 0}. A
    // solution ending in 0 would get 1 instead.
    almost.back() = 0 == almost.back() ? 1 : 0;
    setCounters(almost);
    const std::string before = view();
    clearLog();
    ASSERT_TRUE(scene().runEvent(std::to_string(c.event)));
    // Waits as long as a success would take, so that a delayed reaction would be caught as well.
    wait(c.settle);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(store().getBool(c.flag, false));
    EXPECT_EQ(view(), before);
    EXPECT_TRUE(scene().isTouchEnabled());
}

TEST_P(CounterTest, RequiredValuesOpenTheLock) {
    const CounterCase& c = GetParam();
    setCounters(c.values);
    clearLog();
    ASSERT_TRUE(scene().runEvent(std::to_string(c.event)));
    // The verdict is logged as the event starts, before any time has passed; view and sounds are
    // looked at only after the wait.
    EXPECT_EQ(count(c.log), 1);
    wait(c.settle);
    EXPECT_FALSE(store().getBool(c.flag, true));
    EXPECT_EQ(view(), c.finalView);
    EXPECT_EQ(backgroundPicture(), c.finalView);
    std::vector<std::string> expected(c.sounds.begin(), c.sounds.end());
    // The whole list is compared, so an extra, missing or misplaced sound fails.
    EXPECT_EQ(effects(), expected);
    EXPECT_TRUE(scene().isTouchEnabled());
    EXPECT_EQ(scene().animationStep(), 0);
}

// Each settle time lies 0.1 s past a whole second, just behind the last step of that lock's
// animation. The log line belongs to the row because event 416 writes a different one.
INSTANTIATE_TEST_SUITE_P(Locks, CounterTest,
                         ::testing::Values(CounterCase{405,
                                                       {2, 2, 1},
                                                       "event405a",
                                                       "bg4-2-2a-2b.png",
                                                       1.1,
                                                       {"se_riddle128.mp3", "se_riddle117.mp3"},
                                                       "正解だよ"},
                                           CounterCase{416,
                                                       {5, 1, 3, 4, 9},
                                                       "event416a",
                                                       "bg4-6-2d.png",
                                                       3.1,
                                                       {"se_riddle109.mp3", "se_riddle221.mp3"},
                                                       "正解1だよ"},
                                           CounterCase{433,
                                                       {1, 3, 0, 2},
                                                       "event433a",
                                                       "bg4-2-4a-3b.png",
                                                       2.1,
                                                       {"se_riddle128.mp3", "se_riddle104.mp3"},
                                                       "正解だよ"},
                                           CounterCase{438,
                                                       {8, 19, 4, 17, 12, 6},
                                                       "event438a",
                                                       "bg4-5f-1a-2a1.png",
                                                       1.1,
                                                       {"se_riddle128.mp3"},
                                                       "正解だよ"}),
                         [](const auto& info) {
                             return "Event" + std::to_string(info.param.event);
                         });

TEST_F(PuzzleTest, Riddle6SuccessTakesTheTwoKeysAway) {
    // The third item is there to show that only the two keys are taken.
    setBox({"item4_22", "item4_23", "item4_3"});
    scene().puzzles().counter("riddle6") = {8, 19, 4, 17, 12, 6};
    ASSERT_TRUE(scene().runEvent("438"));
    wait(1.1);
    EXPECT_EQ(box(), std::vector<std::string>{"item4_3"});
}

// --- apples -----------------------------------------------------------------------------------

struct ApplesCase {
    const char* name;
    // Placement flags false = that apple stands at that spot.
    bool red435, blue436, blue435, red436;
    // Background pictures expected one second apart, before the spot's own view returns.
    std::vector<const char*> frames;
    int passage;
    bool solved;
};

class ApplesTest : public PuzzleTest, public ::testing::WithParamInterface<ApplesCase> {};

TEST_P(ApplesTest, BothApplesInTheirPlacesOpenTheWayToRoomFive) {
    const ApplesCase& c = GetParam();
    // The stored flags run opposite to the fields of the case: red435 true is stored as
    // event435item4_15 false, meaning that this apple has been placed there.
    store().setBool("event435item4_15", !c.red435);
    store().setBool("event436item4_18", !c.blue436);
    store().setBool("event435item4_18", !c.blue435);
    store().setBool("event436item4_15", !c.red436);
    store().setString(keys::kSelectItem, "item4_20");
    goTo("bg4-1-3a-7i.png");
    scene().hideLayout("bg4-1-3a-7i.png");  // as the tap does
    clearLog();
    ASSERT_TRUE(scene().runEvent("437"));
    // The lock and the first step are in force as soon as the event is run, before any frame has
    // passed.
    EXPECT_EQ(scene().animationStep(), 1);
    EXPECT_FALSE(scene().isTouchEnabled());
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), "NULL");
    for (const char* picture : c.frames) {
        wait(1);
        EXPECT_EQ(backgroundPicture(), picture);
        EXPECT_EQ(view(), "bg4-1-3a-7i.png") << "frames leave the view name alone";
    }
    // One second after the last picture the scene is back as it was, after five seconds in the
    // solved row and two in the others.
    wait(1);
    EXPECT_EQ(backgroundPicture(), "bg4-1-3a-7i.png");
    EXPECT_TRUE(shown(74));
    EXPECT_EQ(scene().animationStep(), 0);
    EXPECT_TRUE(scene().isTouchEnabled());
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), c.passage);
    // The flag is cleared only by the right placement; in the other rows it stays true, so the
    // player can try again.
    EXPECT_EQ(store().getBool(keys::kEvent437a, true), !c.solved);
    EXPECT_EQ(effects().front(), "se_riddle109.mp3");
}

// Only the red apple at 435 together with the blue one at 436 solves it. One right apple is
// treated like none or like a swap: the short run and passage 424.
INSTANTIATE_TEST_SUITE_P(
    Placements, ApplesTest,
    ::testing::Values(
        ApplesCase{"RedAt435BlueAt436",
                   true,
                   true,
                   false,
                   false,
                   {"bg4-1-3a-7i2.png", "bg4-5c.png", "bg4-5d.png", "bg4-5e.png"},
                   457,
                   true},
        ApplesCase{"Swapped", false, false, true, true, {"bg4-1-3a-7i2.png"}, 424, false},
        ApplesCase{"OnlyTheRed", true, false, false, false, {"bg4-1-3a-7i2.png"}, 424, false},
        ApplesCase{"NoneInPlace", false, false, false, false, {"bg4-1-3a-7i2.png"}, 424, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
