// The step forms as the events use them: items and popups, placements, messages, chains of
// timed steps started by notifications, long frame animations, and the table's own integrity.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "explore_events_fixture.h"
#include "game/exploration/events_table.h"
#include "game/exploration/puzzles.h"
#include "game/exploration/views_data.h"
#include "game/narrative/escape1_novel_layer.h"
#include "platform/notification.h"
#include "post_watch.h"

namespace {

// Runs events on a live scene by name or by posted notification, moves time forward with wait(),
// then compares the item box, stored values, view, sounds and posts with what is expected. The
// fixture starts the scene at stage progress 1 and records only the posts a test asks for through
// watch(), so that call has to come before the event. Two parameterised suites bracket a timed
// step, checking just before and just after it is due. The tests at the end need no scene: they
// walk the event and puzzle tables and check that the names in them resolve.
class StepsTest : public EventsTest {
  protected:
    // The stage progress is stored before start() so that it is already in place when the scene
    // comes up. The watcher receives the address of posted_ and writes there.
    void SetUp() override {
        EventsTest::SetUp();
        store().setInt(keys::kStageProgress, 1);
        start();
        tick();
        watcher_.emplace(&posted_);
    }
    // The watcher goes before the base takes down what the test ran on, so it does not outlive the
    // fixture's own set-up.
    void TearDown() override {
        watcher_.reset();
        EventsTest::TearDown();
    }
    // Records the posts of these names.
    void watch(std::initializer_list<const char*> names) { watcher_->watch(names); }
    // A missing node and a hidden one both give false, so EXPECT_FALSE(shown(tag)) does not prove
    // that the node exists.
    bool shown(int tag) {
        pf::Node* node = scene().getChildByTag(tag);
        return node && node->isVisible();
    }
    // Filled by the watcher through a pointer. It is declared before watcher_, so it is also
    // destroyed after it.
    std::vector<std::string> posted_;

  private:
    // Optional because it lives from SetUp to TearDown, not as long as the fixture object; watch()
    // may be called only in between.
    std::optional<PostWatch> watcher_;
};

struct ItemCase {
    // The short form, without the makeEscapeEvent prefix.
    const char* event;
    std::vector<std::string> before;
    std::vector<const char*> obtained;  // obtained flags set beforehand
    // Set just before the event runs. With false here and false in touchAfter, a case proves that
    // the event does not switch touch on by itself.
    bool touchBefore;
    // Seconds from the start of the event to its popup. The test looks 0.1 before and 0.1 after:
    // for 1, nothing may be posted at 0.9 and everything must be done at 1.1.
    double wait;
    std::vector<std::string> after;
    const char* popup;
    bool touchAfter;
};

class ItemStepTest : public StepsTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemStepTest, ChangesTheBoxAndOpensThePopup) {
    const ItemCase& c = GetParam();
    setBox(c.before);
    for (const char* key : c.obtained) store().setBool(key, true);
    watch({c.popup});
    scene().setTouchEnabled(c.touchBefore);
    ASSERT_TRUE(scene().runEvent(c.event));
    wait(c.wait - 0.1);
    EXPECT_TRUE(posted_.empty()) << "too early";
    wait(0.2);
    // Order counts. In case 449 the box item4_10, item4_12, item4_1 loses its first two entries
    // and the new item4_12b goes to the end, giving item4_1, item4_12b.
    EXPECT_EQ(box(), c.after);
    // Comparing the whole list also catches a popup posted twice.
    EXPECT_EQ(posted_, std::vector<std::string>{c.popup});
    EXPECT_EQ(scene().isTouchEnabled(), c.touchAfter);
    // The popup's closing gives the controls back, not the event.
    EXPECT_FALSE(shown(3));
    EXPECT_FALSE(shown(4));
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemStepTest,
    ::testing::Values(
        // A tap-started gain: lock, then the item, its popup and touch on.
        ItemCase{"402c", {}, {}, true, 1, {"item4_17"}, "ItemStatusLayerMakeItem4_17", true},
        // Item-box steps leave touch as it was.
        ItemCase{
            "410", {"item4_7"}, {}, false, 1, {"item4_7b"}, "ItemStatusLayerMakeItem4_7b", false},
        ItemCase{"434",
                 {"item4_18b"},
                 {},
                 false,
                 1,
                 {"item4_18b", "item4_19"},
                 "ItemStatusLayerMakeItem4_19",
                 false},
        ItemCase{"449",
                 {"item4_10", "item4_12", "item4_1"},
                 {},
                 false,
                 1,
                 {"item4_1", "item4_12b"},
                 "ItemStatusLayerMakeItem4_12b",
                 false},
        // Wine into the empty, the water and the blood chalice: always the wine chalice.
        ItemCase{"444",
                 {"item4_3"},
                 {"item4_3"},
                 false,
                 1,
                 {"item4_3c"},
                 "ItemStatusLayerMakeItem4_3c",
                 false},
        ItemCase{"444",
                 {"item4_3b"},
                 {"item4_3", "item4_3b"},
                 false,
                 1,
                 {"item4_3c"},
                 "ItemStatusLayerMakeItem4_3c",
                 false},
        ItemCase{"444",
                 {"item4_3d"},
                 {"item4_3", "item4_3b", "item4_3d"},
                 false,
                 1,
                 {"item4_3c"},
                 "ItemStatusLayerMakeItem4_3c",
                 false},
        // A turn named in the table and a touch on after it.
        ItemCase{"439",
                 {"item4_3"},
                 {"item4_3"},
                 true,
                 1,
                 {"item4_3b"},
                 "ItemStatusLayerMakeItem4_3b",
                 true}));

struct PlacementCase {
    const char* event;
    std::vector<std::string> before;
    // Obtained flags set beforehand. They matter when the box cannot tell which form is meant:
    // 429b starts with an empty box and the flags for item4_3, item4_3b and item4_3c, and gives
    // back item4_3c.
    std::vector<const char*> obtained;
    std::vector<std::string> after;
    const char* flag;
    // In these cases false goes with an item leaving the box for its spot, true with one coming
    // back into the box.
    bool flagAfter;
    const char* view;
    const char* sound;
};

class PlacementTest : public StepsTest, public ::testing::WithParamInterface<PlacementCase> {};

// The box, the flag and the touch lock change at once when the event runs; the view, the sound and
// the unlocking follow about a second later.
TEST_P(PlacementTest, LocksForASecondThenShowsTheSpot) {
    const PlacementCase& c = GetParam();
    setBox(c.before);
    for (const char* key : c.obtained) store().setBool(key, true);
    // Starts from the opposite value, so the check below passes only if the event writes the flag.
    store().setBool(c.flag, !c.flagAfter);
    ASSERT_TRUE(scene().runEvent(c.event));
    EXPECT_EQ(box(), c.after);
    // The default is the wrong answer, so a missing key fails as well.
    EXPECT_EQ(store().getBool(c.flag, !c.flagAfter), c.flagAfter);
    EXPECT_FALSE(scene().isTouchEnabled());
    wait(0.9);
    // At 0.9 seconds the new view must not be up yet; at 1.1 it must be.
    EXPECT_NE(view(), c.view);
    wait(0.2);
    EXPECT_EQ(view(), c.view);
    EXPECT_EQ(effects().back(), c.sound);
    EXPECT_TRUE(scene().isTouchEnabled());
    EXPECT_TRUE(shown(3)) << "unlocked";
}

INSTANTIATE_TEST_SUITE_P(
    Spots, PlacementTest,
    ::testing::Values(PlacementCase{"435",
                                    {"item4_15", "item4_1"},
                                    {},
                                    {"item4_1"},
                                    "event435item4_15",
                                    false,
                                    "bg4-1-4a-1b-1b.png",
                                    "se_riddle111.mp3"},
                      PlacementCase{"435b",
                                    {"item4_1"},
                                    {},
                                    {"item4_1", "item4_15"},
                                    "event435item4_15",
                                    true,
                                    "bg4-1-4a-1b-1a.png",
                                    "se_riddle111.mp3"},
                      PlacementCase{"436d",
                                    {"item4_18"},
                                    {},
                                    {},
                                    "event436item4_18",
                                    false,
                                    "bg4-8-1a-1d.png",
                                    "se_riddle111.mp3"},
                      // The chalice spots place whichever chalice form the player has.
                      PlacementCase{"414",
                                    {"item4_3b"},
                                    {"item4_3", "item4_3b"},
                                    {},
                                    "event414item4_3",
                                    false,
                                    "bg4-8-1a-2b.png",
                                    "se_riddle133.mp3"},
                      PlacementCase{"429b",
                                    {},
                                    {"item4_3", "item4_3b", "item4_3c"},
                                    {"item4_3c"},
                                    "event429item4_3",
                                    true,
                                    "bg4-1-4a-1b-2a.png",
                                    "se_riddle133.mp3"},
                      PlacementCase{"431d",
                                    {"item4_17b"},
                                    {"item4_17", "item4_17b"},
                                    {},
                                    "event431item4_17b",
                                    false,
                                    "bg4-1-3a-3c.png",
                                    "se_riddle111.mp3"}));

TEST_F(StepsTest, MessageMakesTheLayerForTheStoredPassage) {
    // Touch is off beforehand, so finding it on afterwards shows that the event turned it on.
    scene().setTouchEnabled(false);
    ASSERT_TRUE(scene().runEvent("437b"));
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 445);
    // Reading with a default of true makes an unwritten flag fail.
    EXPECT_FALSE(store().getBool("event437b", true));
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), "NULL");
    EXPECT_FALSE(shown(3));
    EXPECT_TRUE(scene().isTouchEnabled());
    // The logged line tells which branch ran: this one when no message layer exists yet, the other
    // when a layer is already there to be shown again.
    EXPECT_EQ(count("初回だよ"), 1);
    // The cast gives null for a missing child and for one of another type, and the assert stops
    // the test before the pointer is used.
    auto* layer = dynamic_cast<Escape1NovelLayer*>(scene().getChildByTag(15));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->passageNumber(), 445);
}

TEST_F(StepsTest, MessageShowsAHiddenMessageLayerAgain) {
    pf::Layer* layer = pf::Layer::create();
    layer->setVisible(false);
    // Tag 15 is where the event looks for a message layer. A plain layer is enough here, since the
    // event only has to show it and post the notification.
    scene().addChild(layer, 17, 15);
    watch({"Escape1NovelLayerreturnMessage"});
    ASSERT_TRUE(scene().runEvent("404g"));
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(posted_, std::vector<std::string>{"Escape1NovelLayerreturnMessage"});
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 421);
    EXPECT_EQ(count("2回目だよ"), 1);
    EXPECT_EQ(count("初回だよ"), 0);
}

TEST_F(StepsTest, UnknownEventIsLoggedAndRefused) {
    // An unknown name returns false, and the log line carries the name with its prefix added.
    EXPECT_FALSE(scene().runEvent("499"));
    EXPECT_EQ(count("makeEscapeEvent499: no such event"), 1);
    EXPECT_TRUE(scene().runEvent("makeEscapeEvent437c")) << "the full name works too";
}

// The organ's aftermath, as the message layer drives it with its notifications.
TEST_F(StepsTest, StoryTurnToRoomSevenByNotifications) {
    // Music has to be playing first, or the check that the event stops it would prove nothing.
    pf::Audio::get().playBackgroundMusic("bgm_riddle6.mp3", true);
    pf::NotificationCenter& center = pf::NotificationCenter::get();
    // The post runs the event before it returns, so its first steps can be checked without any
    // wait.
    center.post("Escape1GameSceneMakeEscapeEvent404k");
    EXPECT_FALSE(pf::Audio::get().isBackgroundMusicPlaying());
    EXPECT_EQ(view(), "background0.png");
    EXPECT_EQ(effects().back(), "se_riddle407.mp3");
    wait(3.55);
    EXPECT_EQ(view(), "bg4-7.png");
    EXPECT_EQ(effects().back(), "se_riddle136.mp3");
    // Touch stays locked between the timed steps, and comes back only with the later
    // notifications.
    EXPECT_FALSE(scene().isTouchEnabled());
    wait(3.05);
    EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), 460);
    center.post("makeEscapeEvent404iChangeBackGround");
    EXPECT_EQ(view(), "bg4-5z.png");
    center.post("makeEscapeEvent404iaChangeBackGround");
    EXPECT_EQ(view(), "bg4-7.png");
    // Changes the arrows first, so that their state after 404j has to come from that event.
    scene().closeUpArrows();
    center.post("Escape1GameSceneMakeEscapeEvent404j");
    EXPECT_EQ(store().getInt(keys::kStageProgress, 0), 2);
    EXPECT_EQ(scene().onMainView(), bool(1));
    EXPECT_TRUE(shown(5));
    EXPECT_TRUE(shown(6));
    EXPECT_FALSE(shown(7));
    EXPECT_TRUE(shown(200)) << "room 7's hotspots are in play";
    EXPECT_TRUE(scene().isTouchEnabled());
}

TEST_F(StepsTest, CaseFirstTimeTurnsTheStoryLaterTimesOnlyOpen) {
    // The order matters, because both passes share one scene and store. The first run clears
    // event427a, and that makes the second run take the later branch: passage 443 instead of 435.
    const struct {
        bool first;
        int passage;
    } cases[] = {{true, 435}, {false, 443}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(scene().runEvent("427"));
        wait(4.05);
        EXPECT_EQ(view(), "bg4-5a-2b.png");
        EXPECT_EQ(store().getInt(keys::kMessageProgress, 0), c.passage);
        EXPECT_FALSE(store().getBool("event427a", true));
        EXPECT_EQ(shown(171), !c.first) << "hotspots of bg4-5a-2b only the later times";
    }
}

TEST_F(StepsTest, TrueEndingPathRunsTenFramesAndReturnsToRoomOne) {
    pf::NotificationCenter::get().post("Escape1GameSceneMakeEscapeEvent448b");
    wait(1.05);
    EXPECT_EQ(view(), "bg4-1-3a-7j.png");
    const char* frames[] = {"bg4-1-3a-7k.png", "bg4-1-3a-7l.png", "bg4-1-3a-7m.png",
                            "bg4-1a.png",      "bg4-1b.png",      "bg4-1c.png",
                            "bg4-1d.png",      "bg4-1e.png",      "bg4-1f.png"};
    // With the 1.05 seconds already passed, the loop's checks fall at 3.05, 4.05 and so on to
    // 11.05 for the ninth picture, and the closing view is checked at 12.05. The small excess
    // keeps each check just after its change.
    wait(1);
    for (const char* picture : frames) {
        wait(1);
        // While the animation runs only the picture is compared; view() is checked again once the
        // closing steps have run.
        EXPECT_EQ(backgroundPicture(), picture);
    }
    EXPECT_FALSE(scene().isTouchEnabled());
    wait(1);
    EXPECT_EQ(view(), "bg4-1g.png");
    EXPECT_EQ(effects().back(), "se_riddle120.mp3");
    EXPECT_FALSE(store().getBool(keys::kEvent448a, true));
    EXPECT_TRUE(shown(283));
    EXPECT_TRUE(shown(5));
    EXPECT_TRUE(shown(6));
    EXPECT_FALSE(shown(7));
    EXPECT_TRUE(scene().isTouchEnabled());
}

// --- the table itself -------------------------------------------------------------------------

std::vector<std::span<const events::Step>> stepLists() {
    // The spans own nothing; they point into the tables' own step lists.
    std::vector<std::span<const events::Step>> lists;
    std::vector<std::span<const events::Step>> todo;
    for (const auto& row : events::eventTable()) todo.push_back(row.steps);
    // The steps run by a solved counter lock are held in the puzzle table, so walking the event
    // rows alone would miss them.
    for (const auto& lock : puzzles::table().counters) todo.push_back(lock.right);
    while (!todo.empty()) {
        // Copied out before pop_back() removes the element. The loop ends because each list is
        // queued by its parent and the nesting has a bottom.
        const auto list = todo.back();
        todo.pop_back();
        lists.push_back(list);
        for (const events::Step& step : list) {
            // Steps can hold further lists in two places: those run after a frame animation, and
            // the branches of a conditional step. Both are queued, so lists at any depth are
            // reached.
            if (step.frames) todo.push_back(step.frames->last);
            for (const steps::Branch& b : step.nested) todo.push_back(b.steps);
        }
    }
    return lists;
}

TEST(EventTable, RowsAreUniqueAndEveryFollowUpAndViewExists) {
    std::set<std::string> names;
    for (const auto& row : events::eventTable()) {
        // insert() reports false for a name already in the set, which is how a duplicate row shows
        // up.
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        EXPECT_TRUE(std::string_view(row.name).starts_with("makeEscapeEvent")) << row.name;
    }
    for (const auto& list : stepLists()) {
        for (const events::Step& step : list) {
            if (step.next) {
                // Follow-ups are stored in the short form, so the prefix is added before the
                // lookup.
                EXPECT_TRUE(events::findEvent(std::string("makeEscapeEvent") + step.next))
                    << step.next;
            }
            // Only for these operations is the view field checked as the name of a view.
            const bool namesView = step.op == events::Op::View || step.op == events::Op::Layout ||
                                   step.op == events::Op::Hide;
            // A bare "hide" takes the current view's layout out of play.
            if (namesView && step.view) {
                EXPECT_NE(findView(step.view), nullptr) << step.view;
            }
            if (step.op == events::Op::Puzzle) {
                EXPECT_TRUE(puzzles::isPuzzle(step.puzzle, step.text)) << step.text;
            }
        }
    }
}

TEST(EventTable, EveryEventTheSceneObservesIsARow) {
    // The names are written out by hand, so an event newly observed by the scene is covered only
    // once it is added here.
    for (const char* name :
         {"404k", "404j", "404iChangeBackGround", "404iaChangeBackGround", "410", "418", "425",
          "427b", "427d", "434", "437c", "437f", "443", "444", "445d", "447c", "448b", "449"}) {
        EXPECT_NE(events::findEvent(std::string("makeEscapeEvent") + name), nullptr) << name;
    }
}

}  // namespace
