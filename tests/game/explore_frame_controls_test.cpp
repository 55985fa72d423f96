// The scene's controls and overlays, the selected-item frame and the names the scene answers.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "explore_frame_fixture.h"
#include "game/exploration/steps_run.h"
#include "platform/audio.h"
#include "platform/director.h"

namespace {

// Checks how the exploration scene hides and shows its controls, its icon ads, the selected-item
// frame and the layers opened over it. The tests act through direct calls, taps on tagged items
// and posted notifications, then read the result from the children, the store and the log. Log
// checks use take, which returns the matching lines and moves past the rest, so an empty take({})
// marks where the next check starts counting. The selection is shared with the scene through
// keys::kSelectItem, where the string NULL means that nothing is selected.
const std::vector<std::string> kIconsHidden = {"trace: ad nend-icon hideNADIconView"};
const std::vector<std::string> kIconsShown = {"trace: ad nend-icon resume",
                                              "trace: ad nend-icon showNADIconView"};

// One set of arrows to start from: tags 5 and 6 are left and right on a main view, 7 is back on a
// close-up, and 3 and 4 are visible in both.
struct ControlsCase {
    const char* name;
    // Zero makes the test call closeUpArrows after the start; another value keeps the arrows of
    // the main view on which the scene opens.
    std::uint8_t mainViewFlag;
    std::vector<int> before;  // the arrows in use
    std::vector<int> afterOn;
};
// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// printed as raw bytes.
void PrintTo(const ControlsCase& c, std::ostream* os) {
    *os << c.name;
}

class ControlsTest : public FrameTest, public ::testing::WithParamInterface<ControlsCase> {};

// menuButtonAllOn is not told which arrows to show, so the scene has to remember the set in use:
// {3, 4, 7} must not come back as {3, 4, 5, 6}.
TEST_P(ControlsTest, AllOffHidesEverythingAndAllOnShowsTheArrowsInUse) {
    const ControlsCase& c = GetParam();
    Escape1GameScene* scene = start();
    if (c.mainViewFlag == 0) scene->closeUpArrows();
    ASSERT_EQ(controlsShown(), c.before);
    // Drops what the start logged, so that the icon lines counted below come from the calls under
    // test.
    take({});

    scene->menuButtonAllOff();
    EXPECT_EQ(controlsShown(), std::vector<int>{});
    EXPECT_EQ(take({"trace: ad nend-icon"}), kIconsHidden);

    scene->menuButtonAllOn();
    EXPECT_EQ(controlsShown(), c.afterOn);
    EXPECT_EQ(take({"trace: ad nend-icon"}), kIconsShown);

    // An overlay closing: the icon ads come back, then all controls do.
    scene->menuButtonAllOff();
    // The icons are resumed twice here, once on their own and once with the controls, so the log
    // holds one hide line and two pairs of show lines, five in all.
    pf::NotificationCenter::get().post("Escape1GameSceneReturning");
    EXPECT_EQ(controlsShown(), c.afterOn);
    std::vector<std::string> twice = kIconsHidden;
    twice.insert(twice.end(), kIconsShown.begin(), kIconsShown.end());
    twice.insert(twice.end(), kIconsShown.begin(), kIconsShown.end());
    EXPECT_EQ(take({"trace: ad nend-icon"}), twice);
}

INSTANTIATE_TEST_SUITE_P(Flags, ControlsTest,
                         ::testing::Values(ControlsCase{"MainView", 1, {3, 4, 5, 6}, {3, 4, 5, 6}},
                                           ControlsCase{"CloseUp", 0, {3, 4, 7}, {3, 4, 7}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, SelectedItemFrameShowsTheSelectedItemsPicture) {
    start();
    store().setString(keys::kSelectItem, "item4_3");
    pf::NotificationCenter::get().post("Escape1GameScenemakeItemSelectedFrame");
    // loggedSince wants the whole line, where take matches a prefix, and it also moves past the
    // log read so far. The picture name is the stored selection with .png added.
    EXPECT_TRUE(loggedSince("選択してるアイテム：item4_3.png"));

    pf::Node* frame = child(17);
    pf::Node* item = child(18);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(frame->pictureName(), "item_frame2.png");
    EXPECT_EQ(item->pictureName(), "item4_3.png");
    // Both sprites share one centre, 0.89 * 854 = 760.06 and 0.9 * 480 = 432, and the item's
    // higher z draws it over its frame.
    for (pf::Node* n : {frame, item}) {
        EXPECT_FLOAT_EQ(n->getPosition().x, 0.89f * 854);
        EXPECT_FLOAT_EQ(n->getPosition().y, 0.9f * 480);
        EXPECT_TRUE(n->isVisible());
    }
    EXPECT_EQ(frame->getLocalZOrder(), 9);
    EXPECT_FLOAT_EQ(frame->getScale(), 0.4f);
    EXPECT_EQ(item->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(item->getScale(), 0.35f);

    // Hiding also clears the selection: the store gets the string NULL rather than an empty value
    // or a missing key.
    pf::NotificationCenter::get().post("Escape1GameScenemakeItemSelectedFrameOff");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), "NULL");

    // The same two sprites come back, the picture swapped for the new selection.
    store().setString(keys::kSelectItem, "item4_12b");
    pf::NotificationCenter::get().post("Escape1GameScenemakeItemSelectedFrame");
    EXPECT_EQ(child(17), frame);
    EXPECT_EQ(child(18), item);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->pictureName(), "item4_12b.png");
}

TEST_F(FrameTest, ItemBoxButtonClearsTheSelectionAndHidesTheControls) {
    start();
    store().setString(keys::kSelectItem, "item4_5");
    // Makes sprites 17 and 18 exist and be visible first. shown() is also false for a missing
    // child, so without this call the two checks below would prove nothing.
    game()->makeItemSelectedFrame();
    take({});

    tapItem(4);
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), "NULL");
    EXPECT_FALSE(shown(17));
    EXPECT_FALSE(shown(18));
    EXPECT_EQ(controlsShown(), std::vector<int>{});
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button.mp3");
    // One tap hides the icons twice, so the same line is expected two times.
    EXPECT_EQ(take({"trace: ad nend-icon"}),
              (std::vector<std::string>{kIconsHidden[0], kIconsHidden[0]}));
}

TEST_F(FrameTest, ItemBoxStillThereIsShownAndAskedToRebuild) {
    Escape1GameScene* scene = start();
    pf::Layer* box = pf::Layer::create();
    box->setVisible(false);
    // The button looks for the box under tag 9, so a plain hidden layer with that tag is enough to
    // lead it down the reuse path.
    scene->addChild(box, 15, 9);
    int rebuilds = 0;
    // A plain layer has nothing to rebuild, so this observer takes that role and counts the
    // requests.
    pf::NotificationCenter::get().addObserver(box, "MenuGame2LayerReturnLayer",
                                              [&](pf::Ref*) { ++rebuilds; });
    store().setString(keys::kSelectItem, "item4_5");
    take({});

    tapItem(4);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), "NULL");
    // Both messages are given as prefixes, so a line from the path that makes a new layer would
    // fail the check too.
    EXPECT_EQ(take({"再度レイヤー追加", "新規レイヤー追加"}),
              std::vector<std::string>{"再度レイヤー追加"});
}

// Opening an overlay that is still a child shows it again; otherwise a new one is made.
struct OverlayCase {
    const char* name;
    int tag;
    void (*open)(Escape1GameScene* scene);  // as the game opens it
    const char* again;                      // logged when the layer is still there
    const char* anew;
};
// A story event's "popup K" step; the message layer's note when passage 401 closes.
void openPopup(Escape1GameScene* scene) {
    steps::Step step;
    step.op = steps::Op::Popup;
    step.text = "item4_1";
    steps::run(*scene, step);
}
// The scene goes unused, but the parameter is needed to fit the function pointer in OverlayCase.
void openHelp(Escape1GameScene*) {
    pf::NotificationCenter::get().post("Escape1GameScenemakeHelpLayer");
}

void PrintTo(const OverlayCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlayTest : public FrameTest, public ::testing::WithParamInterface<OverlayCase> {};

// Opens the overlay twice, first with a hidden layer under its tag and then with none, and tells
// the two paths apart by the message logged.
TEST_P(OverlayTest, ReusesAHiddenLayerAndHidesTheControls) {
    const OverlayCase& c = GetParam();
    Escape1GameScene* scene = start();
    pf::Layer* hidden = pf::Layer::create();
    hidden->setVisible(false);
    scene->addChild(hidden, 15, c.tag);
    take({});

    c.open(scene);
    EXPECT_EQ(child(c.tag), hidden);
    EXPECT_TRUE(hidden->isVisible());
    EXPECT_EQ(controlsShown(), std::vector<int>{});
    EXPECT_EQ(take({c.again, c.anew}), std::vector<std::string>{c.again});
    EXPECT_TRUE(scene->isTouchEnabled());

    scene->removeChild(hidden);
    // The first opening left the controls hidden. Unless they are shown again, the last check
    // would pass even if the second opening hid nothing.
    scene->menuButtonAllOn();
    take({});
    c.open(scene);
    EXPECT_EQ(take({c.again, c.anew}), std::vector<std::string>{c.anew});
    EXPECT_EQ(controlsShown(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Overlays, OverlayTest,
    ::testing::Values(OverlayCase{"ItemPopup", 23, &openPopup, "2回目だよ", "初回だよ"},
                      OverlayCase{"Help", 12, &openHelp, "再度レイヤー追加", "新規レイヤー追加"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, SystemMenuButtonOpensTheMenuAndHidesTheControls) {
    start();
    take({});
    tapItem(3);
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button.mp3");
    EXPECT_EQ(controlsShown(), std::vector<int>{});
    EXPECT_EQ(take({"trace: ad nend-icon"}),
              (std::vector<std::string>{kIconsHidden[0], kIconsHidden[0]}));
}

TEST_F(FrameTest, BackToTitleFadesForOneSecond) {
    start();
    pf::NotificationCenter::get().post("Escape1GameScenesceneChange");
    // The fade is still running after 30 ticks and has ended after 30 + 32 = 62, which leaves a
    // small margin past the full second.
    tick(30);
    EXPECT_TRUE(pf::Director::get().isInTransition());
    tick(32);
    EXPECT_FALSE(pf::Director::get().isInTransition());
    EXPECT_EQ(sceneName(), "EscapeTitleScene");
}

// Every name the scene observes.
const char* const kNames[] = {"Escape1GameSceneReturning",
                              "Escape1GameSceneMakeEscapeEvent404k",
                              "Escape1GameSceneMakeEscapeEvent404j",
                              "makeEscapeEvent404iChangeBackGround",
                              "makeEscapeEvent404iaChangeBackGround",
                              "Escape1GameSceneMakeEscapeEvent410",
                              "Escape1GameSceneMakeEscapeEvent418",
                              "Escape1GameSceneMakeEscapeEvent425",
                              "Escape1GameSceneMakeEscapeEvent427b",
                              "Escape1GameSceneMakeEscapeEvent427d",
                              "Escape1GameSceneMakeEscapeEvent434",
                              "Escape1GameSceneMakeEscapeEvent437c",
                              "Escape1GameSceneMakeEscapeEvent437f",
                              "Escape1GameSceneMakeEscapeEvent443",
                              "Escape1GameSceneMakeEscapeEvent444",
                              "Escape1GameSceneMakeEscapeEvent445d",
                              "Escape1GameSceneMakeEscapeEvent447c",
                              "Escape1GameSceneMakeEscapeEvent448b",
                              "Escape1GameSceneMakeEscapeEvent449",
                              "Escape1GameScenemakeItemSelectedFrame",
                              "Escape1GameScenemakeItemSelectedFrameOff",
                              "Escape1GameScenemakeHelpLayer",
                              "Escape1GameScenesceneChange"};

TEST_F(FrameTest, AReplacedSceneAnswersNoName) {
    // The extra reference keeps the layer alive after its scene is replaced, so its children can
    // still be examined for a reaction.
    pf::RefPtr<Escape1GameScene> kept(start());
    // Hides the controls beforehand, so that an answer to Escape1GameSceneReturning would show up
    // as a visible button 3.
    kept->menuButtonAllOff();
    pf::Director::get().replaceScene(pf::Scene::create(), 0);
    tick(2);
    ASSERT_NE(game(), kept.get());
    EXPECT_EQ(pf::NotificationCenter::get().observerCount(kept.get()), 0u);

    // With a real selection stored, an answered frame notification would leave a mark: either
    // sprite 17 appears or the value turns into NULL.
    store().setString(keys::kSelectItem, "item4_3");
    take({});
    for (const char* name : kNames) pf::NotificationCenter::get().post(name);
    // Gives delayed reactions time to run before the checks.
    tick(120);
    EXPECT_EQ(kept->getChildByTag(17), nullptr);
    EXPECT_FALSE(kept->getChildByTag(3)->isVisible());
    EXPECT_EQ(store().getString(keys::kSelectItem, ""), "item4_3");
    // An empty prefix matches any line, so this demands that nothing at all was logged.
    EXPECT_EQ(take({""}), std::vector<std::string>{});

    // Gone altogether: posting still reaches nothing.
    kept.reset();
    // No object is left to examine, so this part passes by running to its end; an observer that
    // outlived the layer would be called on a destroyed object.
    tick();
    for (const char* name : kNames) pf::NotificationCenter::get().post(name);
    tick();
}

}  // namespace
