/*
 * Checks the title scene: the children it builds, the order of its calls to audio, ads and
 * network, and what each way out of it writes to the store. Tests prepare the store first, because
 * the title reads it while it is being built, then run the scene and tap items by tag. Store
 * checks compare a snapshot taken before the taps with one taken after, so a stray write is caught
 * as well as a missing one. With a started game, New Game opens a popup that must keep touches
 * from the buttons beneath it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/scenes/splash_scenes.h"
#include "game/scenes/title_scene.h"
#include "game/state/keys.h"
#include "platform/label.h"
#include "platform/notification.h"
#include "shell_fixture.h"

namespace {

// The window size; expected positions are written as fractions of it.
constexpr float W = 854, H = 480;

// The values are the tags of the menus and items, and the enum is unscoped, so they pass straight
// to tapItem as numbers. Ok and No exist only while the popup is shown.
enum Tap { NewGame = 4, Continue = 5, Ok = 9, No = 10 };
// Names how the expected store is made from the earlier snapshot, not which keys are touched.
enum class Writes { Nothing, FirstRun, ClearSelection };

struct PathCase {
    const char* name;
    bool member;
    std::vector<Tap> taps;
    Writes writes;
    const char* sceneAfter;
    // Null where the path ends on the title, so there is no splash line to look for.
    const char* splashLine;  // what the second splash logs, if it comes up
    bool musicAfterTaps;
};

class TitlePathTest : public ShellTest, public ::testing::WithParamInterface<PathCase> {};

// A started game as the exploration scene leaves it: first-run values, then some progress.
void startedGame(bool member) {
    // Must come first: the first-run values would otherwise overwrite the progress set below.
    if (InitUserService* s = InitUserService::create()) s->UserFirstInit();
    pf::Store& store = pf::Store::get();
    store.setBool(keys::kMember, member);
    store.setInt(keys::kStoryProgress, 401);
    store.setString(keys::kSelectItem, "item4_3");
    store.setBool("item4_3", true);
    store.setBool(keys::kNormalEndingFlag, true);
    store.setBool(keys::kTrueEndingFlag, false);
}

TEST_P(TitlePathTest, WritesWhatThePathSaysAndNothingElse) {
    const PathCase& c = GetParam();
    if (c.member) {
        startedGame(true);
    } else {
        // A missing ending flag counts as true on the title, so a fresh player needs both written
        // as false, as the first splash leaves them.
        pf::Store::get().setBool(keys::kNormalEndingFlag, false);
        pf::Store::get().setBool(keys::kTrueEndingFlag, false);
    }
    run(EscapeTitleScene::scene());
    // Taken once the title is up, so anything written while building it is not blamed on the taps.
    const shell::Entries before = shell::snapshot();

    for (Tap t : c.taps) tapItem(t);
    // Read before any further frame runs, because the second splash stops the music itself when it
    // starts a new game.
    EXPECT_EQ(pf::Audio::get().isBackgroundMusicPlaying(), c.musicAfterTaps);
    // The second splash is up and has run its check; what follows it is not the title's doing.
    tick(2);

    shell::Entries expected = before;
    if (c.writes == Writes::FirstRun) expected = shell::withFirstRun(before);
    if (c.writes == Writes::ClearSelection) {
        expected[keys::kSelectItem] = {"string", keys::kNoSelection};
    }
    EXPECT_EQ(shell::snapshot(), expected);
    EXPECT_EQ(sceneName(), c.sceneAfter);
    if (c.splashLine) {
        EXPECT_TRUE(logged(c.splashLine));
    }
}

// The two paths through the popup start alike and differ in the last tap: No leaves the store
// alone and stays on the title, while Ok resets it. In StartedNewGameOk the splash logs 非会員です
// although startedGame had set the member flag, which shows that the reset came before the
// splash's check.
INSTANTIATE_TEST_SUITE_P(
    Paths, TitlePathTest,
    ::testing::Values(
        PathCase{
            "FreshNewGame", false, {NewGame}, Writes::FirstRun, "SplashScene", "非会員です", true},
        PathCase{"FreshContinue",
                 false,
                 {Continue},
                 Writes::FirstRun,
                 "SplashScene",
                 "非会員です",
                 false},
        PathCase{"StartedNewGameNo",
                 true,
                 {NewGame, No},
                 Writes::Nothing,
                 "EscapeTitleScene",
                 nullptr,
                 true},
        PathCase{"StartedNewGameOk",
                 true,
                 {NewGame, Ok},
                 Writes::FirstRun,
                 "SplashScene",
                 "非会員です",
                 false},
        PathCase{"StartedContinue",
                 true,
                 {Continue},
                 Writes::ClearSelection,
                 "SplashScene",
                 "会員になってます",
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

using TitleTest = ShellTest;

TEST_F(TitleTest, BuildsItsChildrenWhereTheyBelong) {
    run(EscapeTitleScene::scene());
    pf::Node* title = mainLayer();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->className(), "EscapeTitleScene");
    // The layer must be a direct child of the scene under tag 1, and not merely somewhere in the
    // tree.
    EXPECT_EQ(pf::Director::get().getRunningScene()->getChildByTag(1), title);
    EXPECT_EQ(title->getLocalZOrder(), 1);
    EXPECT_EQ(pf::Audio::get().currentMusic(), "bgm_riddle5.mp3");
    EXPECT_TRUE(pf::Audio::get().isBackgroundMusicPlaying());

    auto* background = dynamic_cast<pf::Sprite*>(title->getChildByTag(2));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getLocalZOrder(), 2);
    EXPECT_EQ(background->getPosition(), pf::Vec2(W / 2, H / 2));
    EXPECT_EQ(background->pictureName(), "background_title.png");
    EXPECT_EQ(background->getContentSize(), pf::Size(854, 480));  // the first picture's

    const struct {
        int tag, z;
        const char* picture;
        pf::Vec2 at;
    } buttons[] = {
        {4, 4, "titlebutton1.png", {0.84f * W, 0.37f * H}},
        {5, 4, "titlebutton2.png", {0.84f * W, 0.225f * H}},
        {17, 8, "titlebutton3.png", {0.84f * W, 0.08f * H}},  // no ending flags: defaults true
    };
    // Each button is a menu of its own at the origin with one item in it, so the item's position
    // is its place on the layer. For New Game that is (717.36, 177.6). The selected picture is the
    // same file as the normal one.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.tag);
        auto* menu = dynamic_cast<pf::Menu*>(title->getChildByTag(b.tag));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getLocalZOrder(), b.z);
        EXPECT_EQ(menu->getPosition(), pf::Vec2(0, 0));
        ASSERT_EQ(menu->getChildren().size(), 1u);
        auto* it = dynamic_cast<pf::MenuItemImage*>(menu->getChildren()[0]);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->pictureName(), b.picture);
        EXPECT_EQ(it->getSelectedImage()->pictureName(), b.picture);
        EXPECT_FLOAT_EQ(it->getPosition().x, b.at.x);
        EXPECT_FLOAT_EQ(it->getPosition().y, b.at.y);
    }
}

struct EndingCase {
    const char* name;
    // Empty leaves the key unwritten. The NeverWritten case relies on this and expects the button,
    // because a missing flag is read as true.
    std::optional<bool> normal, trueEnding;
    bool button;
};

class AfterStoryButtonTest : public ShellTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(AfterStoryButtonTest, ExistsExactlyWhenBothEndingsAreReached) {
    const EndingCase& c = GetParam();
    if (c.normal) pf::Store::get().setBool(keys::kNormalEndingFlag, *c.normal);
    if (c.trueEnding) pf::Store::get().setBool(keys::kTrueEndingFlag, *c.trueEnding);
    // The flags have to be stored before this call, and the button is looked up without running
    // more frames.
    run(EscapeTitleScene::scene());
    EXPECT_EQ(mainLayer()->getChildByTag(17) != nullptr, c.button);
}

INSTANTIATE_TEST_SUITE_P(Flags, AfterStoryButtonTest,
                         ::testing::Values(EndingCase{"BothReached", true, true, true},
                                           EndingCase{"OnlyNormal", true, false, false},
                                           EndingCase{"OnlyTrue", false, true, false},
                                           EndingCase{"Neither", false, false, false},
                                           EndingCase{"NeverWritten", std::nullopt, std::nullopt,
                                                      true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OrderCase {
    const char* name;
    // The width follows from it at 16:9, so 960 gives about 1706.7 x 960.
    float frameHeight;  // of the device screen, in pixels
    bool bothEndings;
    std::vector<std::string> calls;
};

class TitleCreationTest : public ShellTest, public ::testing::WithParamInterface<OrderCase> {
  protected:
    // Tracing and the frame size outlive a test, so both are put back here rather than in the
    // body. That also covers a test that stops early at its ASSERT with tracing still on.
    void TearDown() override {
        pf::setTracing(false);
        pf::View::main().setFrameSize(saved_);
        ShellTest::TearDown();
    }
    // Read when the fixture is constructed, before the test body changes the frame size.
    pf::Size saved_ = pf::View::main().getFrameSize();
};

// Music, sounds, the banner, the after-story's hiding of it, the house-ad requests and the
// full-screen spot, in that order.
TEST_P(TitleCreationTest, CallsOutInOrder) {
    const OrderCase& c = GetParam();
    pf::View::main().setFrameSize(pf::Size(c.frameHeight * 16 / 9, c.frameHeight));
    pf::Store::get().setBool(keys::kNormalEndingFlag, true);
    pf::Store::get().setBool(keys::kTrueEndingFlag, c.bothEndings);
    // Tracing is on only while the scene is built, and the scene is never run, so calls made by
    // later frames cannot get into the list.
    pf::setTracing(true);
    ASSERT_NE(EscapeTitleScene::scene(), nullptr);
    pf::setTracing(false);

    const Settings& settings = Settings::current();
    // Replaces the first match and returns the text unchanged when there is none, so the three
    // fills can be applied to any call without asking which kind it is.
    auto fill = [](std::string s, std::string_view hole, const std::string& with) {
        if (auto at = s.find(hole); at != std::string::npos) s.replace(at, hole.size(), with);
        return s;
    };
    std::vector<std::string> expected;
    for (std::string call : c.calls) {
        // The trace shows the banner key in masked form, so the expectation is masked the same
        // way.
        call = fill(call, "{banner}",
                    maskedSecret(settings.nendBannerKey) + " " + settings.nendBannerSpot);
        call = fill(call, "{spot}", settings.imobileSpotTitle);
        // The cases hold only paths. "http GET /originalad/img/tollmeread1a.png" gets the
        // configured server address put in front of its path, just as the trace prints it.
        call = fill(call, "GET /", "GET " + settings.server + "/");
        expected.push_back("trace: " + call);
    }
    std::vector<std::string> calls;
    for (const auto& l : lines_) {
        // Other trace lines are dropped, so new tracing elsewhere does not break the test; the
        // kept lines must match in number and order.
        if (l.starts_with("trace: audio") || l.starts_with("trace: ad ") ||
            l.starts_with("trace: http GET")) {
            calls.push_back(l);
        }
    }
    EXPECT_EQ(calls, expected);
}

const std::vector<std::string> kCallsBefore = {
    "audio playBackgroundMusic bgm_riddle5.mp3",
    "audio preloadEffect se_EscapeTitleSceneSe1.mp3",
    "audio preloadEffect se_button.mp3",
};
// Puts a case's banner calls between the audio calls and the closing requests, which do not change
// from case to case. A case therefore spells out only what depends on the screen or the endings.
std::vector<std::string> calls(std::vector<std::string> middle) {
    std::vector<std::string> all = kCallsBefore;
    all.insert(all.end(), middle.begin(), middle.end());
    for (const char* c : {"http GET /originalad/img/tollmeread1a.png",
                          "http GET /originalad/img/tollmeread2a.png", "ad i-mobile show {spot}"}) {
        all.push_back(c);
    }
    return all;
}

// The banner's place depends on the frame height: (85.4, 86.4) at 960 pixels but (59.8, 76.8) at
// 480. With both endings reached the banner is still created and shown first, and hidden only
// afterwards.
INSTANTIATE_TEST_SUITE_P(
    Screens, TitleCreationTest,
    ::testing::Values(OrderCase{"Banner", 960, false,
                                calls({"ad nend createNADView {banner} (85.4, 86.4)",
                                       "ad nend resume", "ad nend showNADView"})},
                      OrderCase{"BannerOn480Pixels", 480, false,
                                calls({"ad nend createNADView {banner} (59.8, 76.8)",
                                       "ad nend resume", "ad nend showNADView"})},
                      OrderCase{
                          "BannerHiddenByAfterStory", 960, true,
                          calls({"ad nend createNADView {banner} (85.4, 86.4)", "ad nend resume",
                                 "ad nend showNADView", "ad nend hideNADView"})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TitleTest, AfterStoryWritesStoryProgressFourAndStopsTheMusic) {
    pf::Store::get().setBool(keys::kNormalEndingFlag, true);
    pf::Store::get().setBool(keys::kTrueEndingFlag, true);
    run(EscapeTitleScene::scene());
    // Taken after the title is built, then changed in one key, so the tap may write the story
    // progress and nothing else.
    shell::Entries expected = shell::snapshot();
    expected[keys::kStoryProgress] = {"int", "4"};

    tapItem(17);
    EXPECT_EQ(shell::snapshot(), expected);
    EXPECT_FALSE(pf::Audio::get().isBackgroundMusicPlaying());
    EXPECT_EQ(pf::Audio::get().lastEffect(), "se_button.mp3");
}

TEST_F(TitleTest, PopupTakesEveryTouchWhileShown) {
    startedGame(true);
    // startedGame leaves this flag false; setting it brings up the third button, so that the popup
    // can be tested over it too.
    pf::Store::get().setBool(keys::kTrueEndingFlag, true);  // the after-story button is there
    run(EscapeTitleScene::scene());
    pf::Node* title = mainLayer();
    // Opening the popup happens after this snapshot, so it must not write anything either.
    const shell::Entries before = shell::snapshot();

    tapItem(NewGame);
    auto* popup = dynamic_cast<TitlePopupLayer*>(title->getChildByTag(13));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), 12);

    // Its children, as the player sees them.
    auto* dimmer = dynamic_cast<pf::Sprite*>(popup->getChildByTag(1));
    ASSERT_NE(dimmer, nullptr);
    EXPECT_EQ(dimmer->getLocalZOrder(), 1);
    EXPECT_EQ(dimmer->pictureName(), "background0.png");
    EXPECT_EQ(dimmer->getOpacity(), 200);
    EXPECT_EQ(dimmer->getPosition(), pf::Vec2(W / 2, H / 2));
    pf::Node* frame = popup->getChildByTag(3);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getLocalZOrder(), 3);
    EXPECT_EQ(frame->pictureName(), "popupbackground.png");
    EXPECT_FLOAT_EQ(frame->getPosition().y, 0.6f * H);
    auto* prompt = dynamic_cast<pf::Label*>(popup->getChildByTag(11));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), 8);
    EXPECT_EQ(prompt->getString(), "セーブデータを消去して、\n最初から始めますか？");
    EXPECT_EQ(prompt->getFontName(), "");
    // The size is scaled from a width of 480: 14 * 854 / 480 is about 24.9.
    EXPECT_FLOAT_EQ(prompt->getFontSize(), 14 * W / 480);
    EXPECT_FLOAT_EQ(prompt->getPosition().x, 0.5f * W);
    EXPECT_FLOAT_EQ(prompt->getPosition().y, 0.6f * H);
    const struct {
        int tag;
        const char* picture;
        float x;
    } buttons[] = {{Ok, "button_ok2.png", 0.36f * W}, {No, "button_no2.png", 0.64f * W}};
    for (const auto& b : buttons) {
        pf::MenuItem* it = item(b.tag);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->pictureName(), b.picture);
        // The item's parent is its menu, so the popup is two steps up.
        EXPECT_EQ(it->getParent()->getParent(), popup);
        EXPECT_EQ(it->getParent()->getLocalZOrder(), 4);
        EXPECT_FLOAT_EQ(it->getPosition().x, b.x);
        EXPECT_FLOAT_EQ(it->getPosition().y, 0.2f * H);
    }

    // The title's buttons and the empty screen do nothing now.
    const unsigned long effects = pf::Audio::get().effectCount();
    // The buttons are looked up on the title itself and tapped at their screen positions. That
    // sends real touches through the dispatcher, where the popup has to take them first.
    for (int tag : {5, 17, 4}) {
        pf::Node* button = title->getChildByTag(tag);
        ASSERT_NE(button, nullptr) << tag;
        ASSERT_EQ(button->getChildren().size(), 1u) << tag;
        tap(centre(button->getChildren()[0]));
    }
    tap(pf::Vec2(5, 5));
    // Half a second of frames, so that a scene change started by one of the taps would have time
    // to show.
    tick(30);
    EXPECT_EQ(sceneName(), "EscapeTitleScene");
    // Compares the pointer, so a second popup put in place of the first by the tap on New Game
    // would fail as well.
    EXPECT_EQ(title->getChildByTag(13), popup);
    EXPECT_EQ(shell::snapshot(), before);
    EXPECT_TRUE(pf::Audio::get().isBackgroundMusicPlaying());
    EXPECT_EQ(pf::Audio::get().effectCount(), effects);

    // No closes it, and the title answers again.
    tapItem(No);
    EXPECT_EQ(title->getChildByTag(13), nullptr);
    tapItem(Continue);
    tick();
    EXPECT_EQ(sceneName(), "SplashScene");
}

TEST_F(TitleTest, EraseNotificationLeavesForTheSecondSplash) {
    run(EscapeTitleScene::scene());
    // No touch is involved: the title must leave on the posted name alone, which has to match this
    // string letter for letter.
    pf::NotificationCenter::get().post("EscapeTitleScenesceneChange");
    tick();
    EXPECT_EQ(sceneName(), "SplashScene");
}

}  // namespace
