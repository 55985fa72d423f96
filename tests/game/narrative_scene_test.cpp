// Passages over the exploration scene: what they post and when, what closing does to the scene,
// and that no touch gets past an open passage.
#include <gtest/gtest.h>

#include <optional>

#include "dispatch_fixture.h"
#include "game/exploration/steps_run.h"
#include "game/menu/help_layer.h"
#include "game/narrative/escape1_novel_layer.h"
#include "game/narrative/passages.h"
#include "game/settings/settings.h"
#include "platform/notification.h"
#include "post_watch.h"

namespace {

// Opens passages over the real exploration scene and records the watched notifications in order,
// so a test can check what was posted together with what the scene did about it.
class PassageSceneTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        pf::setTracing(true);
        watcher_.emplace(&posted_);
    }
    void TearDown() override {
        // The watcher goes before the base class takes the scene down, so nothing posted during
        // the teardown is recorded.
        watcher_.reset();
        pf::setTracing(false);
        DispatchTest::TearDown();
    }
    void watch(std::initializer_list<const char*> names) { watcher_->watch(names); }
    // Opens a passage as a story event does, with a "message N" step.
    Escape1NovelLayer* message(int passage) {
        steps::Step step;
        step.op = steps::Op::Message;
        step.number = passage;
        // Going through the step runner tests the same way in that the story uses. The result is
        // null if no layer was opened.
        steps::run(*scene(), step);
        return layer();
    }
    static Escape1NovelLayer* layer() {
        return dynamic_cast<Escape1NovelLayer*>(scene()->getChildByTag(15));
    }
    void waitReady() {
        // The layer is looked up again in each round, so the loop also ends if it disappears. It
        // gives up after 600 ticks.
        for (int i = 0; i < 600 && layer() && !layer()->ready(); ++i) tick();
    }
    // Waits for each page's arrow and turns it, until the layer has gone.
    int playToClose() {
        // Every touch falls on a ready page and turns it, so the result is the number of pages
        // that were left. The limit of 100 ends the loop if the layer never closes.
        int touches = 0;
        while (layer() && touches < 100) {
            waitReady();
            tap({10, 470});
            ++touches;
        }
        return touches;
    }
    int count(std::string_view name) const {
        return int(std::count(posted_.begin(), posted_.end(), name));
    }

    // Declared before the watcher, which holds a pointer to it, so the list is destroyed after the
    // watcher.
    std::vector<std::string> posted_;
    std::optional<PostWatch> watcher_;
};

TEST_F(PassageSceneTest, Passage460ChangesTheViewOnPagesTwoAndThreeAndClosesInto404j) {
    const char* kI = "makeEscapeEvent404iChangeBackGround";
    const char* kIa = "makeEscapeEvent404iaChangeBackGround";
    const char* kJ = "Escape1GameSceneMakeEscapeEvent404j";
    start("bg4-7.png");
    watch({kI, kIa, kJ});
    ASSERT_NE(message(460), nullptr);
    waitReady();
    EXPECT_TRUE(posted_.empty());

    tap({10, 470});  // page 2
    EXPECT_EQ(count(kI), 1);
    // The scene has answered the notification within the same tap, so the view can be checked at
    // once.
    EXPECT_STREQ(scene()->currentView(), "bg4-5z.png");
    tap({10, 470});  // completed by touch: posted again
    EXPECT_EQ(count(kI), 2);
    waitReady();
    tap({10, 470});  // page 3
    EXPECT_EQ(count(kIa), 1);
    EXPECT_STREQ(scene()->currentView(), "bg4-7.png");
    tap({10, 470});
    EXPECT_EQ(count(kIa), 2);
    // Completing page 3 repeats the notification of that page alone, and the count for page 2
    // stays at 2.
    EXPECT_EQ(count(kI), 2);
    EXPECT_EQ(count(kJ), 0);

    // Passage 460 has 15 pages. Pages 1 and 2 are turned and page 3 is completed but not turned,
    // so pages 3 to 15 are left: 13 touches.
    EXPECT_EQ(playToClose(), 13);
    EXPECT_EQ(posted_.back(), kJ);
    EXPECT_EQ(count(kJ), 1);
    // The closing notification starts event 404j in the scene, and this stored value shows that
    // the event really ran.
    EXPECT_EQ(store().getInt("stageProgress", 0), 2);
    EXPECT_EQ(pf::Audio::get().currentMusic(), "bgm_riddle6.mp3");
    EXPECT_TRUE(mentioned("audio stopBackgroundMusic"));
}

TEST_F(PassageSceneTest, Passage401ResetsTheStoryAndOpensTheHelpWhoseCloseStartsTheGame) {
    store().setBool("member", false);
    start("bg4-1.png");
    // Starts with the menu buttons hidden, so that finding them visible at the end shows that
    // closing the help brought them back.
    scene()->menuButtonAllOff();
    // Any value but 0 would do. It shows that the 0 found later was written by the closing.
    store().setInt("storyProgress", 401);
    watch({"Escape1GameScenemakeHelpLayer"});
    ASSERT_NE(message(401), nullptr);
    EXPECT_EQ(playToClose(), 13);
    EXPECT_EQ(posted_, std::vector<std::string>{"Escape1GameScenemakeHelpLayer"});
    EXPECT_EQ(store().getInt("storyProgress", -1), 0);
    auto* help = dynamic_cast<HelpLayer*>(scene()->getChildByTag(12));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->page(), 1);
    EXPECT_FALSE(scene()->getChildByTag(3)->isVisible());

    // The close button is a child of a node with the same tag, hence the two lookups.
    tap(SceneTest::centre(
        help->getChildByTag(HelpLayer::kTagClose)->getChildByTag(HelpLayer::kTagClose)));
    EXPECT_EQ(scene()->getChildByTag(12), nullptr);
    EXPECT_TRUE(store().getBool("member", false));
    EXPECT_TRUE(scene()->getChildByTag(3)->isVisible());
}

TEST_F(PassageSceneTest, NoTouchReachesTheSceneWhileAPassageIsOpen) {
    start("bg4-1.png");
    // Both positions are worked out before the passage opens, and the same hotspot is used again
    // after it has closed.
    const pf::Vec2 hotspot = centre(77);
    const pf::Vec2 menuButton = SceneTest::centre(scene()->getChildByTag(3)->getChildByTag(3));
    ASSERT_NE(message(402), nullptr);
    tap(hotspot);
    // The first tap completes the single page, and this one falls in the short wait before the
    // arrow, so the layer must still be there afterwards.
    tap(menuButton);
    EXPECT_STREQ(scene()->currentView(), "bg4-1.png");
    EXPECT_EQ(scene()->getChildByTag(8), nullptr);
    ASSERT_NE(layer(), nullptr);

    playToClose();
    EXPECT_EQ(layer(), nullptr);
    // The same tap now changes the view, which proves that the point was a live hotspot all along
    // and that the passage was what held it back.
    tap(hotspot);
    EXPECT_STREQ(scene()->currentView(), "bg4-1-4a.png");
}

}  // namespace
