// With no maker's server set (the default), a start makes no request at all: no version check,
// no house ads, no failure lines, and the title works as usual.
#include <gtest/gtest.h>

#include "game/scenes/splash_scenes.h"
#include "game/state/keys.h"
#include "platform/log.h"
#include "shell_fixture.h"

namespace {

class NoServerTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        Settings::current().server.clear();
        pf::setTracing(true);
    }
    void TearDown() override {
        pf::setTracing(false);
        ShellTest::TearDown();
    }
};

TEST_F(NoServerTest, StartMakesNoRequest) {
    EXPECT_EQ(Settings{}.server, "");
    run(Splash0Scene::scene());
    tick(30);
    ASSERT_EQ(sceneName(), "EscapeTitleScene");
    EXPECT_EQ(linesStartingWith("trace: http"), 0);
    EXPECT_EQ(linesStartingWith("データ取得失敗"), 0);
    EXPECT_EQ(linesStartingWith("画像データ取得失敗"), 0);
    EXPECT_FALSE(pf::Store::get().has(keys::kAdCheckFlag));
    EXPECT_EQ(mainLayer()->getChildByTag(18), nullptr);
    EXPECT_EQ(mainLayer()->getChildByTag(19), nullptr);

    tapItem(5);  // Continue
    tick();
    EXPECT_EQ(sceneName(), "SplashScene");
}

}  // namespace
