/*
 * Checks the two splash scenes by comparing the store before and after they run. The first one
 * fills in missing ending flags and hands over to the title after a short timer. The second one
 * reads the member flag and either continues the saved game or writes first-run values for a new
 * one. Expected stores are built from a snapshot taken beforehand, so an unexpected write to
 * another key fails the test too.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/scenes/splash_scenes.h"
#include "game/state/keys.h"
#include "shell_fixture.h"

namespace {

struct FlagCase {
    const char* name;
    // An empty optional means the key is not written at all, which differs from a stored false.
    std::optional<bool> normal, trueEnding;  // before the first start
};

class FirstSplashTest : public ShellTest, public ::testing::WithParamInterface<FlagCase> {};

// Both flags exist after a start, false unless they were already true, however many starts.
TEST_P(FirstSplashTest, WritesMissingEndingFlagsFalseAndKeepsTrueOnes) {
    const FlagCase& c = GetParam();
    pf::Store& store = pf::Store::get();
    if (c.normal) store.setBool(keys::kNormalEndingFlag, *c.normal);
    if (c.trueEnding) store.setBool(keys::kTrueEndingFlag, *c.trueEnding);
    // The later rounds find the flags already stored, so they would show a start that overwrites a
    // true flag.
    for (int start = 0; start < 3; ++start) {
        ASSERT_NE(Splash0Scene::scene(), nullptr);
        // Releases the scene, which is built here but never run, before the next start.
        pf::AutoreleasePool::drain();
        for (auto [key, was] : {std::pair{keys::kNormalEndingFlag, c.normal},
                                std::pair{keys::kTrueEndingFlag, c.trueEnding}}) {
            auto e = store.entry(key);
            ASSERT_TRUE(e) << key;
            EXPECT_EQ(e->type, "bool");
            EXPECT_EQ(e->value, was.value_or(false) ? "true" : "false") << key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, FirstSplashTest,
                         ::testing::Values(FlagCase{"Fresh", std::nullopt, std::nullopt},
                                           FlagCase{"TrueEndingOnly", std::nullopt, true},
                                           FlagCase{"NormalTrue", true, false},
                                           FlagCase{"BothTrue", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using SplashTest = ShellTest;

TEST_F(SplashTest, FirstSplashHandsOverToTheTitleAfterATenthOfASecond) {
    run(Splash0Scene::scene());
    EXPECT_EQ(sceneName(), "Splash0Scene");
    tick(4);  // 5 frames: not yet
    EXPECT_EQ(sceneName(), "Splash0Scene");
    tick(20);  // the timer and the 0.1 s fade
    EXPECT_EQ(sceneName(), "EscapeTitleScene");
    EXPECT_FALSE(pf::Director::get().isInTransition());
}

TEST_F(SplashTest, SecondSplashContinuesOnlyClearingTheSelection) {
    pf::Store& store = pf::Store::get();
    // This flag alone decides the branch: the next test leaves it unset and gets a new game.
    store.setBool(keys::kMember, true);
    store.setString(keys::kSelectItem, "item4_1");
    store.setInt(keys::kStoryProgress, 4);
    shell::Entries expected = shell::snapshot();
    expected[keys::kSelectItem] = {"string", keys::kNoSelection};

    run(SplashScene::scene());
    EXPECT_EQ(shell::snapshot(), expected);
    EXPECT_TRUE(logged("会員になってます"));
    EXPECT_FALSE(logged("非会員です"));
}

TEST_F(SplashTest, SecondSplashStartsANewGameAndStopsTheMusic) {
    pf::Store::get().setBool(keys::kTrueEndingFlag, true);
    // Taken after the true-ending flag was set, so the comparison also shows what the new game
    // does to that flag.
    const shell::Entries expected = shell::withFirstRun(shell::snapshot());
    pf::Audio::get().playBackgroundMusic("bgm_riddle5.mp3", true);

    run(SplashScene::scene());
    EXPECT_EQ(shell::snapshot(), expected);
    EXPECT_TRUE(logged("非会員です"));
    // Building the scene must not stop the music yet; that belongs to the timed change below.
    EXPECT_TRUE(pf::Audio::get().isBackgroundMusicPlaying());
    tick(6);  // 0.1 s: the change to the outline starts
    EXPECT_FALSE(pf::Audio::get().isBackgroundMusicPlaying());
}

}  // namespace
