// The item popup over the exploration scene: what each popup shows, how it closes and what it
// hands back, and that it keeps every touch from the scene while it is open.
#include <optional>
#include <set>
#include <string>

#include "dispatch_fixture.h"
#include "game/content/content.h"
#include "game/exploration/steps_run.h"
#include "game/items/item_status_layer.h"
#include "game/settings/settings.h"
#include "game/state/item_catalogue.h"
#include "platform/label.h"
#include "platform/notification.h"
#include "platform/texture.h"
#include "post_watch.h"

namespace {

// Opens item popups over a running exploration scene and checks what they show, how they close and
// what they post. A Popup step run on the scene brings up the layer with tag 23; a touch ending on
// its frame hides it and posts one of the two names below. PostWatch records those names in
// posted_, which the tests compare. A scene must be running before open() is called, since the
// step is run on it.
constexpr char kReturning[] = "Escape1GameSceneReturning";
constexpr char kKnife[] = "Escape1GameSceneMakeEscapeEvent437f";

class PopupTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        watcher_.emplace(&posted_);
        watcher_->watch({kReturning, kKnife});
    }
    void TearDown() override {
        // Held in an optional so that it can go before the base class tears down; a plain member
        // would live on until the fixture itself is destroyed.
        watcher_.reset();
        DispatchTest::TearDown();
    }

    // Opens the popup as a story event does, with a "popup K" step: the scene shows it, then
    // the item's name is posted.
    ItemStatusLayer* open(std::string_view key) {
        steps::Step step;
        step.op = steps::Op::Popup;
        step.text = content::keep(key);
        steps::run(*scene(), step);
        // The item's name is posted after the step has run, so a tick is needed before the popup
        // can be looked up.
        tick();
        return popup();
    }
    // Gives null when no child has tag 23 or it is of another type, so callers assert on the
    // result before using it.
    static ItemStatusLayer* popup() {
        return dynamic_cast<ItemStatusLayer*>(scene()->getChildByTag(23));
    }
    // Needs a popup in the scene, as neither the layer nor its frame is checked for null.
    static pf::Vec2 frameCentre() {
        const pf::Rect box = popup()->getChildByTag(ItemStatusLayer::kFrameTag)->getBoundingBox();
        return {box.midX(), box.midY()};
    }

    // Declared before watcher_, which holds a pointer to it, so the list outlives the watcher.
    std::vector<std::string> posted_;
    std::optional<PostWatch> watcher_;
};

TEST_F(PopupTest, ThereIsOnePopupPerItemStateWithALine) {
    std::set<std::string_view> expected;
    for (const ItemEntry& e : ItemCatalogue::all()) {
        if (!e.acquisition.empty()) expected.insert(e.key);
    }
    const auto keys = ItemStatusLayer::popupKeys();
    EXPECT_EQ(std::set<std::string_view>(keys.begin(), keys.end()), expected);
    // The set comparison above would hide a repeated key; the plain count does not.
    EXPECT_EQ(keys.size(), 33u);
    // These states have no acquisition line in the catalogue, so by the comparison above they have
    // no popup either.
    for (const char* none : {"item4_5b", "item4_14b", "item4_15b", "item4_21"}) {
        EXPECT_FALSE(expected.count(none)) << none;
    }
    // The name is a fixed prefix plus the key with its first letter in upper case: item4_12b gives
    // Item4_12b.
    EXPECT_EQ(ItemStatusLayer::notificationFor("item4_12b"), "ItemStatusLayerMakeItem4_12b");

    start();
    ItemStatusLayer* layer = open("item4_1");
    ASSERT_NE(layer, nullptr);
    // One observer for each of the 33 popup keys, all held by the same layer.
    EXPECT_EQ(pf::NotificationCenter::get().observerCount(layer), 33u);
}

TEST_F(PopupTest, EachPopupShowsThePictureTheLineAndChimes) {
    // The lines are spelled out so that a change in the catalogue's text shows up too. A null
    // line, as for item4_3c, falls back to comparing with the catalogue.
    const struct {
        const char* key;
        const char* line;
    } cases[] = {{"item4_1", "石板の欠片を手に入れた。"},
                 {"item4_7b", "五線譜に記号が浮かび上がった。"},
                 {"item4_12b", "金槌と五寸釘を組み合わせた。"},
                 {"item4_2", "白き匙（さじ）を手に入れた。"},
                 // Old forms spelled out in bytes: 黑 E9 BB 91 (not 黒), 靑 E9 9D 91 (not 青).
                 {"item4_17", "\xE9\xBB\x91い蠟燭（ろうそく）を手に入れた。"},
                 {"item4_18b", "割れた\xE9\x9D\x91い林檎（りんご）の置物を手に入れた。"},
                 {"item4_3c", nullptr}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Read before opening, so that the + 1 below proves the popup chimed exactly once.
        const unsigned long chimes = pf::Audio::get().effectCount();
        ItemStatusLayer* layer = open(c.key);
        ASSERT_NE(layer, nullptr);
        auto* picture = dynamic_cast<pf::Sprite*>(layer->getChildByTag(3));
        auto* label = dynamic_cast<pf::Label*>(layer->getChildByTag(4));
        ASSERT_TRUE(picture && label);
        EXPECT_TRUE(picture->isVisible() && label->isVisible());
        EXPECT_EQ(picture->getTexture()->name(), std::string(c.key) + ".png");
        EXPECT_EQ(label->getString(), c.line ? c.line : ItemCatalogue::byKey(c.key)->acquisition);
        EXPECT_EQ(pf::Audio::get().lastEffect(), "se_riddle103.mp3");
        EXPECT_EQ(pf::Audio::get().effectCount(), chimes + 1);
        // Closes the popup, so the next case has to show the layer again from its hidden state.
        tap(frameCentre());
        EXPECT_FALSE(layer->isVisible());
    }
    // One layer, one picture and one label for all of them.
    int popups = 0, pictures = 0, labels = 0;
    // Each comparison adds 0 or 1. After seven openings in one scene the totals are still 1, which
    // shows that the nodes are reused and not added again.
    for (pf::Node* n : scene()->getChildren()) popups += n->getTag() == 23;
    for (pf::Node* n : popup()->getChildren()) {
        pictures += n->getTag() == 3;
        labels += n->getTag() == 4;
    }
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(labels, 1);
}

TEST_F(PopupTest, TheWineClosesIntoTheKnifeAndEverythingElseIntoTheScene) {
    // item4_24b stands beside item4_24 to show that the whole key decides: sharing its beginning
    // does not lead to the knife event.
    const struct {
        const char* key;
        const char* posted;
    } cases[] = {{"item4_24", kKnife}, {"item4_1", kReturning}, {"item4_24b", kReturning}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        start();
        // The list belongs to the fixture and carries over between cases, so names from the
        // previous round must be dropped.
        posted_.clear();
        ItemStatusLayer* layer = open(c.key);
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(scene()->getChildByTag(3)->isVisible());  // the controls are hidden
        tap(frameCentre());
        EXPECT_EQ(posted_, std::vector<std::string>{c.posted});
        EXPECT_FALSE(layer->isVisible());
        EXPECT_FALSE(layer->isTouchEnabled());
        EXPECT_FALSE(layer->followUp());
        // Only the plain return gives the controls back at once.
        EXPECT_EQ(scene()->getChildByTag(3)->isVisible(), c.posted == std::string(kReturning));
        pf::Director::get().reset();
    }
}

TEST_F(PopupTest, ATapOutsideTheFrameDoesNothingAndReachesNothingBelow) {
    Escape1GameScene* s = start("bg4-1.png");
    const pf::Vec2 onHotspot26(0.5f * kViewWidth, 0.92f * kViewHeight);
    ItemStatusLayer* layer = open("item4_2");
    ASSERT_NE(layer, nullptr);
    // Guards the test itself: if the frame covered this point, the tap below would close the popup
    // and prove nothing about taps outside.
    ASSERT_FALSE(
        layer->getChildByTag(ItemStatusLayer::kFrameTag)->getBoundingBox().contains(onHotspot26));

    tap(onHotspot26);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(posted_.empty());
    EXPECT_STREQ(s->currentView(), "bg4-1.png");

    // Begun outside, ended on the frame: it is where the touch ends that counts.
    auto& touches = pf::Director::get().getTouchDispatcher();
    // Sent straight to the dispatcher, since tap() takes a single point and this touch has to
    // begin and end in different places.
    touches.touchBegan({0, onHotspot26, onHotspot26});
    touches.touchEnded({0, frameCentre(), onHotspot26});
    tick();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(posted_, std::vector<std::string>{kReturning});

    // The same point now opens bg4-1-1a.png, so the hotspot was live all along and only the open
    // popup kept the earlier tap from it.
    tap(onHotspot26);  // closed: the scene has its touches again
    EXPECT_STREQ(s->currentView(), "bg4-1-1a.png");
}

TEST_F(PopupTest, TheLineUsesTheMessageFontOfTheDevice) {
    // The font changes between levels 18 and 19, so both sides of the step are tried. Level 0
    // falls on the lower side.
    const struct {
        int apiLevel;
        const char* font;
    } cases[] = {{18, "fonts/ipamp.ttf"}, {19, "arial"}, {0, "fonts/ipamp.ttf"}};
    const int saved = Settings::current().apiLevel;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apiLevel);
        // Set before start(), so that the scene and its popup layer are made with this level
        // already in place.
        Settings::current().apiLevel = c.apiLevel;
        start();
        ItemStatusLayer* layer = open("item4_1");
        ASSERT_NE(layer, nullptr);
        auto* label = dynamic_cast<pf::Label*>(layer->getChildByTag(4));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getFontName(), c.font);
        // 12 points scaled by 854 / 480 come to 21.35; the tolerance allows for float rounding.
        EXPECT_NEAR(label->getFontSize(), 12 * 854.0f / 480, 0.01f);
        // Drops the scene, so the next case builds a new label and does not meet one made for the
        // previous level.
        pf::Director::get().reset();
    }
    Settings::current().apiLevel = saved;
}

}  // namespace
