// One tap, one pass over the real rows: views change, the pass goes on after a continuing leaf,
// earlier tests win where hotspots overlap, and the actions do what they say.
#include <string>

#include "dispatch_fixture.h"
#include "game/exploration/escape1_game_scene.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

// Turns fractions of the view into design points, so a tap position such as (0.5, 0.2) does not
// depend on the view's size.
pf::Vec2 design(float fx, float fy) {
    return {fx * kViewWidth, fy * kViewHeight};
}

// False both for a tag the scene does not hold and for a child that is hidden, so a false result
// alone does not tell the two apart. It needs a running scene, so start() comes first.
bool shown(int tag) {
    pf::Scene* s = pf::Director::get().getRunningScene();
    const pf::Node* n = s->mainLayer()->getChildByTag(tag);
    return n && n->isVisible();
}

TEST_F(DispatchTest, AContinuingLeafMovesAndActsInOneTap) {
    Escape1GameScene* s = start("bg4-1-3a-3a.png");
    ASSERT_NE(s, nullptr);
    // Tag 58 (left edge) overlaps tag 237 of bg4-1-3a-5a; the layout of 5a is not built yet,
    // so the point is inside 237's box only once the first leaf has shown that view.
    const pf::Vec2 p = design(0.12f, 0.4f);
    // The leaf of 58 changes the view and lets the pass go on; the rows of the new view are then
    // tested against the same point, where 237 sets message 415.
    tap(p);
    EXPECT_STREQ(s->currentView(), "bg4-1-3a-5a.png");
    EXPECT_STREQ(s->returnView(), "bg4-1-3a-3a.png");
    EXPECT_EQ(store().getInt("messageProgress", 0), 415);
    ASSERT_NE(s->getChildByTag(237), nullptr);
    EXPECT_TRUE(s->getChildByTag(237)->getBoundingBox().contains(p));
    EXPECT_FALSE(shown(58));
    EXPECT_TRUE(shown(237));
}

// The counterpart of the test above: at x 0.05 instead of 0.12 the pass still goes on into the new
// view, but 237 does not contain the point, so the message number stays at 1.
TEST_F(DispatchTest, OutsideTheNewViewsHotspotTheContinuingLeafOnlyMoves) {
    Escape1GameScene* s = start("bg4-1-3a-3a.png");
    tap(design(0.05f, 0.3f));  // inside 58, left of 237
    EXPECT_STREQ(s->currentView(), "bg4-1-3a-5a.png");
    EXPECT_EQ(store().getInt("messageProgress", 0), 1);
}

TEST_F(DispatchTest, KeyTwentyNineWinsWhereItsBoxOverlapsKeyThirty) {
    Escape1GameScene* s = start("bg4-1-2a-1a-2a.png");
    const pf::Rect k29 = s->getChildByTag(29)->getBoundingBox();
    const pf::Rect k30 = s->getChildByTag(30)->getBoundingBox();
    // Halfway between the right edge of 29 and the left edge of 30. With edges at 110 and 100 this
    // gives 105, inside both boxes; if the boxes stopped overlapping, the point would fall in the
    // gap and the assertion below would end the test.
    const pf::Vec2 p((k29.maxX() + k30.minX()) / 2, k29.midY());
    ASSERT_TRUE(k29.contains(p) && k30.contains(p));
    tap(p);
    // The keys count from 1 at tag 29, so tag 33 in the next test is key 5.
    EXPECT_EQ(s->puzzles().sequence("organ").key, 1);
    EXPECT_STREQ(s->currentView(), "bg4-1-2a-1a-2abutton1.png");
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle107_1.mp3");
}

TEST_F(DispatchTest, TheAtomizerOnTheStaveWinsOverTheKeysElseTheKeysAnswer) {
    Escape1GameScene* s = start("bg4-1-2a-1a-1b.png");
    const pf::Vec2 key5 = centre(33);
    tap(key5);  // nothing selected: 42 continues into the keys
    EXPECT_EQ(s->puzzles().sequence("organ").key, 5);
    // The default is the opposite of the expected value, here and in the other flag checks, so a
    // key absent from the store fails the test instead of passing by accident.
    EXPECT_TRUE(store().getBool("event404b", false));

    show("bg4-1-2a-1a-1b.png");
    // Cleared because the first tap left 5 here; only from 0 can the last check show that the
    // second tap did not reach the keys.
    s->puzzles().sequence("organ").key = 0;
    select("item4_5");
    tap(key5);
    EXPECT_FALSE(store().getBool("event404b", true));
    EXPECT_EQ(s->puzzles().sequence("organ").key, 0);
}

// Simple rows: a tap on the tag from the view leads where the row says.
TEST_F(DispatchTest, RowsLeadWhereTheySay) {
    const struct {
        const char* from;
        int tag;
        const char* setKey;  // a flag written before the tap, or null
        bool setValue;
        const char* view;  // the view after the tap
        int mainView;      // main-view flag after the tap
    } cases[] = {
        {"bg4-1.png", 26, nullptr, false, "bg4-1-1a.png", 0},
        {"bg4-1z.png", 77, nullptr, false, "bg4-1-4a.png", 0},
        {"bg4-1z.png", 77, "event428b", false, "bg4-1-4a2.png", 0},
        {"bg4-1.png", 44, nullptr, false, "bg4-1-3a.png", 0},
        {"bg4-1.png", 44, "event411opened", true, "bg4-1-3a2.png", 0},
        {"bg4-1-2a-1a.png", 41, nullptr, false, "bg4-1-2a-1a-1a.png", 0},
        {"bg4-1-2a-1a.png", 41, "event404a", false, "bg4-1-2a-1a-1b.png", 0},
        {"bg4-1-2a-1a.png", 41, "event404b", false, "bg4-1-2a-1a-2a.png", 0},
        {"bg4-1-2a-2e.png", 199, nullptr, false, "bg4-7.png", 1},
        {"bg4-1-3a.png", 62, nullptr, false, "bg4-1-3a-7a.png", 0},
        {"bg4-1-3b2.png", 62, "event411opened", true, "bg4-1-3a-7e.png", 0},
        {"bg4-5a-2b.png", 124, nullptr, false, "bg4-3.png", 1},
        {"bg4-7.png", 204, "event422b", false, "bg4-7-2c.png", 0},
        {"bg4-8.png", 205, nullptr, false, "bg4-7-2a.png", 0},
        {"bg4-3-3a-2c.png", 139, nullptr, false, "bg4-3-3a-2a-1a.png", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " tag " + std::to_string(c.tag));
        InitUserService::create()->UserFirstInit();
        // Written after the first-run values, which could otherwise overwrite it, and before the
        // scene starts. A row with a null key runs on the first-run values alone.
        if (c.setKey) store().setBool(c.setKey, c.setValue);
        Escape1GameScene* s = start(c.from);
        ASSERT_NE(s, nullptr);
        // The arrows start in the state opposite to the one expected, so the checks on the
        // main-view flag and on tags 5 and 7 hold only if the tap itself switched them. The row
        // leading to bg4-7.png, for example, expects 1 and therefore starts with the close-up
        // arrows.
        if (c.mainView) {
            s->closeUpArrows();
        } else {
            s->mainViewArrows();
        }
        tapTag(c.tag);
        EXPECT_STREQ(s->currentView(), c.view);
        EXPECT_EQ(s->onMainView(), bool(c.mainView));
        EXPECT_EQ(shown(7), c.mainView == 0);
        EXPECT_EQ(shown(5), c.mainView == 1);
        pf::Director::get().reset();
    }
}

TEST_F(DispatchTest, TheCounterLockOpensOnlyInStageThree) {
    const struct {
        int stage;
        const char* view;
        int message;
    } cases[] = {
        {1, "bg4-2-4a-3a.png", 458}, {2, "bg4-2-4a-3a.png", 458}, {3, "bg4-2-4a-3a-1.png", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        store().setInt("stageProgress", c.stage);
        // The store outlives each case: without this, the 458 left by stage 2 would still be there
        // in stage 3, where 1 means that no message was set.
        store().setInt("messageProgress", 1);
        Escape1GameScene* s = start("bg4-2-4a-3a.png");
        tapTag(115);
        EXPECT_STREQ(s->currentView(), c.view);
        EXPECT_EQ(store().getInt("messageProgress", 0), c.message);
        pf::Director::get().reset();
    }
}

TEST_F(DispatchTest, GoShowsTheNewLayoutAndSetsTheReturnView) {
    Escape1GameScene* s = start("bg4-4.png");
    tapTag(145);
    EXPECT_STREQ(s->currentView(), "bg4-4-1a-1a.png");
    EXPECT_STREQ(s->returnView(), "bg4-4.png");
    EXPECT_TRUE(shown(228));
    // Leaving a view hides its hotspots but keeps them as children of the scene, which is why 145
    // can still be looked up on the next line.
    EXPECT_FALSE(shown(145));
    EXPECT_EQ(s->getChildByTag(145)->getLocalZOrder(), 3);
}

TEST_F(DispatchTest, OnceMessageShowsItsPassageOnlyTheFirstTime) {
    Escape1GameScene* s = start("bg4-6-2a.png");
    const pf::Vec2 belowTheDials = design(0.5f, 0.2f);
    tap(belowTheDials);
    EXPECT_EQ(store().getInt("messageProgress", 0), 427);
    // The row's flag goes to false once its passage has been shown.
    EXPECT_FALSE(store().getBool("message427Flag", true));
    store().setInt("messageProgress", 1);
    tap(belowTheDials);
    EXPECT_EQ(store().getInt("messageProgress", 0), 1);
    EXPECT_STREQ(s->currentView(), "bg4-6-2a.png");
}

TEST_F(DispatchTest, UsingAnItemClearsItsFlagAndTheSelection) {
    Escape1GameScene* s = start("bg4-1-4a-3a-a.png");
    // The box is filled by hand, with the slot and the count kept in step, but nothing is selected
    // yet: owning the item is not enough, and the first tap gives message 407.
    store().setString("ItemBoxNo1", "item4_4");
    store().setInt("itemBoxCount", 1);
    tapTag(230);  // the wrong item (none): the message
    EXPECT_EQ(store().getInt("messageProgress", 0), 407);
    // Without this the open passage would take the second tap and the item would never be used.
    dismissMessage();

    select("item4_4");
    tapTag(230);
    EXPECT_STREQ(s->currentView(), "bg4-1-4a-3a-b.png");
    EXPECT_FALSE(store().getBool("event409a", true));
    // An empty selection is stored as the text "NULL", not as an empty string or a missing key.
    EXPECT_EQ(store().getString("selectItem", ""), "NULL");
    // The default of -1 keeps a missing count from passing as an empty box.
    EXPECT_EQ(store().getInt("itemBoxCount", -1), 0);
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle109.mp3");
}

TEST_F(DispatchTest, TakingBackFromTheCaseAddsTheItemAndShowsTheEmptyCase) {
    // With this flag true the case still holds its item. Taking the item clears the flag, so the
    // one tap ends on the view of the empty case with the item in the first slot.
    store().setBool("event427item4_19opened", true);
    Escape1GameScene* s = start("bg4-5a-2b.png");
    // 171 opens the case holding the plate, and the same point takes it (tag 177).
    tapTag(171);
    EXPECT_STREQ(s->currentView(), "bg4-5a-2a-1a.png");
    EXPECT_FALSE(store().getBool("event427item4_19opened", true));
    EXPECT_EQ(store().getString("ItemBoxNo1", ""), "item4_19");
}

TEST_F(DispatchTest, TheEndingLeavesForTheStoryScene) {
    // Tracing covers both the start and the tap, because the last check looks for a traced call
    // rather than for a state of the scene.
    pf::setTracing(true);
    Escape1GameScene* s = start("bg4-1g.png");
    // Music has to be playing before the tap, or the check that it has stopped would hold without
    // the ending doing anything.
    pf::Audio::get().playBackgroundMusic("bgm_riddle6.mp3");
    tapTag(283);
    pf::setTracing(false);
    EXPECT_EQ(store().getInt("storyProgress", 0), 3);
    EXPECT_FALSE(s->isTouchEnabled());
    EXPECT_FALSE(pf::Audio::get().isBackgroundMusicPlaying());
    EXPECT_TRUE(mentioned("ad nend-icon hideNADIconView"));
}

TEST_F(DispatchTest, ATapOnNoHotspotOrOnAViewWithoutRulesChangesNothingAndIsClaimed) {
    Escape1GameScene* s = start("bg4-1-1a.png");
    tap(design(0.5f, 0.5f));
    EXPECT_STREQ(s->currentView(), "bg4-1-1a.png");
    show("bg4-1.png");
    // The touch goes straight to the handler because its return value is what counts here: the
    // scene claims a touch even when it hits no hotspot.
    pf::Touch t{0, design(0.02f, 0.98f), design(0.02f, 0.98f)};
    EXPECT_TRUE(s->onTouchBegan(t));
    EXPECT_STREQ(s->currentView(), "bg4-1.png");
}

}  // namespace
