// Making the exploration scene: the creation sequence and the view a game starts or goes on from.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "explore_frame_fixture.h"
#include "game/flow/scene_flow.h"
#include "game/settings/settings.h"
#include "platform/audio.h"

namespace {

// Builds the exploration scene and checks what it leaves behind: the order of traced audio and ad
// calls, the nodes with their tags and places, and the view chosen from the stored progress.
// Stage, story progress and flags go into the store before start(), because the starting view is
// picked while the scene is made. The results are then read through view(), picture(),
// layoutShown(), controlsShown() and take(). The parameterised suite runs one such check over a
// table of stored states, and the last test reaches the same scene through makeScene().
TEST_F(FrameTest, CreationPreloadsThenStartsTheIconAdsThenTheMusic) {
    start();
    const std::vector<std::string> calls =
        take({"trace: audio preloadEffect", "trace: ad nend-icon", "trace: audio playBackground"});

    std::vector<std::string> expected;
    for (const char* effect :
         {"se_riddle101",    "se_riddle102",    "se_riddle103",    "se_riddle104",
          "se_riddle105",    "se_riddle106",    "se_riddle107_1",  "se_riddle107_2",
          "se_riddle107_3",  "se_riddle107_4",  "se_riddle107_5",  "se_riddle107_6",
          "se_riddle107_7",  "se_riddle107_8",  "se_riddle107_1a", "se_riddle107_2a",
          "se_riddle107_4a", "se_riddle107_5a", "se_riddle107_6a", "se_riddle108",
          "se_riddle109"}) {
        expected.push_back(std::string("trace: audio preloadEffect ") + effect + ".mp3");
    }
    // The 21 effects fill indexes 0 to 20, so this placeholder sits at 21. Five more ad calls and
    // the music follow, which makes 28 entries.
    expected.push_back("loader");  // the key is masked: compared below
    for (const char* call : {"createNADIconView (734.4, 96.0)", "createNADIconView (8.5, 96.0)",
                             "load", "resume", "showNADIconView"}) {
        expected.push_back(std::string("trace: ad nend-icon ") + call);
    }
    expected.push_back("trace: audio playBackgroundMusic bgm_riddle6.mp3");

    // Must stop the test on a mismatch: calls[21] is read below and would be out of range in a
    // shorter list.
    ASSERT_EQ(calls.size(), expected.size());
    const std::string loader = "trace: ad nend-icon createNADIconLoader ";
    EXPECT_TRUE(calls[21].starts_with(loader)) << calls[21];
    // The line is checked at both ends, around the masked key: the fixed call name in front and
    // the spot from the current settings behind.
    EXPECT_TRUE(calls[21].ends_with(" " + Settings::current().nendIconSpot)) << calls[21];
    // Copying the real line over the placeholder lets the whole-vector comparison below still
    // prove the order and text of the other 27 entries.
    expected[21] = calls[21];
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameTest, ChildrenHaveTheirTagsZAndPlaces) {
    Escape1GameScene* scene = start();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getParent()->getChildByTag(1), scene);
    EXPECT_EQ(scene->getLocalZOrder(), 1);

    // x and y are fractions of the 854 by 480 view, measured for the button inside the menu. Tag
    // 4, for example, must sit at 0.82 * 854 = 700.28 and 0.13 * 480 = 62.4.
    const struct {
        int tag;
        const char* picture;
        float x, y;
    } controls[] = {
        {3, "menubutton1.png", 0.925f, 0.29f},   {4, "menubutton2.png", 0.82f, 0.13f},
        {5, "arrow_left.png", 0.07f, 0.5f},      {6, "arrow_right.png", 0.94f, 0.5f},
        {7, "arrow_bottom.png", 0.075f, 0.283f},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.tag);
        pf::Node* menu = child(c.tag);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getLocalZOrder(), 7);
        // With the menu itself at the origin, the button's own position carries the whole
        // placement. The menu and its single button share one tag, so the button is looked up
        // inside the menu.
        EXPECT_EQ(menu->getPosition(), pf::Vec2(0, 0));
        ASSERT_EQ(menu->getChildren().size(), 1u);
        pf::Node* button = menu->getChildren()[0];
        EXPECT_EQ(button->getTag(), c.tag);
        EXPECT_EQ(button->pictureName(), c.picture);
        EXPECT_FLOAT_EQ(button->getPosition().x, c.x * 854);
        EXPECT_FLOAT_EQ(button->getPosition().y, c.y * 480);
    }
    // The back arrow, tag 7, exists from the start as checked above, but is missing here because
    // the game opens on a main view.
    EXPECT_EQ(controlsShown(), (std::vector<int>{3, 4, 5, 6}));

    pf::Node* background = child(2);
    ASSERT_NE(background, nullptr);
    // 4 is below the controls' 7, so the picture is drawn behind the buttons. Its position is the
    // middle of the view, 854 / 2 by 480 / 2.
    EXPECT_EQ(background->getLocalZOrder(), 4);
    EXPECT_EQ(background->getPosition(), pf::Vec2(427, 240));
    EXPECT_TRUE(scene->isTouchEnabled());
    EXPECT_EQ(scene->getTouchPriority(), 0);
    EXPECT_EQ(scene->onMainView(), bool(1));
    EXPECT_STREQ(scene->returnView(), "");
    // An exact count, so adding or dropping an observer in the scene means changing this number
    // too.
    EXPECT_EQ(pf::NotificationCenter::get().observerCount(scene), 23u);
}

// One stored state and the view it must lead to. The name becomes part of the test's name, so it
// has to be unique and free of spaces and punctuation. Flags that a case leaves out are not
// written to the store.
struct StartCase {
    const char* name;
    int stage;
    std::map<std::string, bool> flags;
    const char* view;  // the view and the layout in play
};
// GoogleTest finds this by its name and argument type, and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartingViewTest : public FrameTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartingViewTest, ShowsTheViewWithItsLayoutControlsAndMusic) {
    const StartCase& c = GetParam();
    // Has to come before start(): the scene picks its view from these values as it is made.
    store().setInt(keys::kStageProgress, c.stage);
    for (const auto& [key, value] : c.flags) store().setBool(key, value);
    start();

    EXPECT_EQ(view(), c.view);
    EXPECT_EQ(picture(2), c.view);
    // Stages 0 and 4 match no starting rule. The view is still bg4-1.png there, but no layout
    // elements are shown, so the expected tag list is empty.
    const bool hasLayout = c.stage >= 1 && c.stage <= 3;
    EXPECT_EQ(layoutShown(), hasLayout ? tagsOf(c.view) : std::vector<int>{});
    EXPECT_EQ(controlsShown(), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_TRUE(pf::Audio::get().isBackgroundMusicPlaying());
    EXPECT_EQ(pf::Audio::get().currentMusic(), "bgm_riddle6.mp3");
}

const std::map<std::string, bool> kClosed = {{"event427item4_16opened", false},
                                             {"event427item4_19opened", false}};
std::map<std::string, bool> closedAnd(std::map<std::string, bool> more) {
    // map::insert leaves existing keys alone, so a flag given by the case would win over the one
    // in kClosed.
    more.insert(kClosed.begin(), kClosed.end());
    return more;
}

// In stage 1 event448a and event428b pick among three pictures of room 1. Stage 2 looks at
// item4_3. Stage 3 goes to room 1 when either opened flag is set, and otherwise to bg4-5a or
// bg4-5f. Note that event437a being false still gives bg4-5a in stage 2, while with both opened
// flags false it goes with bg4-5f in stage 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartingViewTest,
    ::testing::Values(
        StartCase{"Stage1Room1", 1, {{"event448a", true}, {"event428b", true}}, "bg4-1.png"},
        StartCase{"Stage1Room1z", 1, {{"event448a", true}, {"event428b", false}}, "bg4-1z.png"},
        StartCase{"Stage1Room1g", 1, {{"event448a", false}, {"event428b", true}}, "bg4-1g.png"},
        StartCase{"Stage2BeforeChalice", 2, {{"item4_3", false}}, "bg4-5z.png"},
        StartCase{"Stage2WithChalice", 2, {{"item4_3", true}, {"event437a", false}}, "bg4-5a.png"},
        StartCase{"Stage3Item16Out",
                  3,
                  {{"event427item4_16opened", true},
                   {"event427item4_19opened", false},
                   {"event448a", true},
                   {"event428b", false}},
                  "bg4-1z.png"},
        StartCase{"Stage3Item19Out",
                  3,
                  {{"event427item4_16opened", false},
                   {"event427item4_19opened", true},
                   {"event448a", false},
                   {"event437a", false}},
                  "bg4-1g.png"},
        StartCase{"Stage3ApplesToPlace", 3, closedAnd({{"event437a", true}, {"item4_3", false}}),
                  "bg4-5a.png"},
        StartCase{"Stage3ApplesPlaced", 3, closedAnd({{"event437a", false}, {"item4_3", true}}),
                  "bg4-5f.png"},
        StartCase{"Stage4ChoosesNothing", 4, {}, "bg4-1.png"},
        StartCase{"Stage0ChoosesNothing", 0, {{"event448a", false}}, "bg4-1.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameTest, FirstEntryStartsTheOpeningOverTheBlankBackdrop) {
    store().setInt(keys::kStoryProgress, 401);
    take({});
    start();

    EXPECT_EQ(view(), "background0.png");
    EXPECT_EQ(picture(2), "background0.png");
    EXPECT_EQ(controlsShown(), std::vector<int>{});
    // The one case here where layout and view differ: the backdrop is blank, yet the elements of
    // bg4-1.png are already in place.
    EXPECT_EQ(layoutShown(), tagsOf("bg4-1.png"));
    EXPECT_EQ(pf::Audio::get().musicState(), pf::Audio::MusicState::Stopped);
    // The icon ads come up with the scene and go with the controls; then the opening starts.
    const std::vector<std::string> calls =
        take({"trace: ad nend-icon showNADIconView", "trace: ad nend-icon hideNADIconView",
              "trace: audio playEffect"});
    EXPECT_EQ(calls, (std::vector<std::string>{"trace: ad nend-icon showNADIconView",
                                               "trace: ad nend-icon hideNADIconView",
                                               "trace: audio playEffect se_riddle407.mp3"}));
}

// The other tests use the fixture's start(); this one guards the entry by scene id, which must
// give the same class and the usual first view.
TEST_F(FrameTest, TheSceneTableMakesTheExplorationScene) {
    run(makeScene(SceneId::Game));
    EXPECT_EQ(sceneName(), "Escape1GameScene");
    EXPECT_EQ(view(), "bg4-1.png");
}

}  // namespace
