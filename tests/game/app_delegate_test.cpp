// The delegate's launch sequence and its background / foreground relay.
#include "game/app/app_delegate.h"

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/notification.h"
#include "shell_fixture.h"

namespace {

// Runs the app delegate through launch, background and foreground, and checks the outcome in the
// scene name, the director, the audio state and the trace lines. Tracing goes on after the base
// fixture's set-up and off before its tear-down, and traced() picks lines from lines_ by prefix,
// keeping their order. Each test launches a delegate of its own first; tick(12) then takes the
// game from the splash to the title scene.
class AppDelegateTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        pf::setTracing(true);
    }
    void TearDown() override {
        pf::setTracing(false);
        ShellTest::TearDown();
    }
    std::vector<std::string> traced(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines_) {
            if (l.starts_with(prefix)) out.push_back(l);
        }
        return out;
    }
};

TEST_F(AppDelegateTest, LaunchRegistersBothSpotsThenShowsTheFirstSplash) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    auto spots = traced("trace: ad i-mobile registerSpotFullScreen");
    // Exactly two, and in order: the title's spot comes before the menu's.
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_NE(spots[0].find(Settings::current().imobileSpotTitle), std::string::npos);
    EXPECT_NE(spots[1].find(Settings::current().imobileSpotMenu), std::string::npos);
    auto& d = pf::Director::get();
    EXPECT_EQ(d.getWinSize(), pf::Size(854, 480));
    EXPECT_FLOAT_EQ(d.getContentScaleFactor(), 1.0f);
    EXPECT_FALSE(d.isDisplayStats());
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    EXPECT_EQ(sceneName(), "Splash0Scene");
    tick(12);
    EXPECT_EQ(sceneName(), "EscapeTitleScene");
}

TEST_F(AppDelegateTest, BackgroundPausesTheMusicAndForegroundResumesTheSameTrack) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    tick(12);
    auto& audio = pf::Audio::get();
    ASSERT_EQ(audio.musicState(), pf::Audio::MusicState::Playing);
    const std::string track = audio.currentMusic();
    audio.playEffect("se_button.mp3");
    // Taken after the effect above, so a later difference can only come from the pause or the
    // ticks that follow.
    const unsigned long effects = audio.effectCount();

    int posted = 0;
    // Nobody in the game listens; a listener here only counts that they are posted.
    pf::Ref* probe = pf::Node::create();
    // Held until the release() at the end, so the observer outlives the ticks between.
    probe->retain();
    pf::NotificationCenter::get().addObserver(probe, "backGrounding", [&](pf::Ref*) { ++posted; });
    pf::NotificationCenter::get().addObserver(probe, "forGraounding", [&](pf::Ref*) { ++posted; });

    app.applicationDidEnterBackground();
    EXPECT_EQ(audio.musicState(), pf::Audio::MusicState::Paused);
    EXPECT_FALSE(pf::Director::get().isAnimating());
    const double before = pf::Director::get().getTotalTime();
    tick(30);
    EXPECT_DOUBLE_EQ(pf::Director::get().getTotalTime(), before);  // the frame loop stands still
    EXPECT_EQ(audio.effectCount(), effects);                       // effects are left alone

    app.applicationWillEnterForeground();
    EXPECT_EQ(audio.musicState(), pf::Audio::MusicState::Playing);
    EXPECT_EQ(audio.currentMusic(), track);
    EXPECT_TRUE(pf::Director::get().isAnimating());
    EXPECT_EQ(posted, 2);
    // The music's state alone would not show a second pause or resume; the number of calls does.
    EXPECT_EQ(traced("trace: audio pauseBackgroundMusic").size(), 1u);
    EXPECT_EQ(traced("trace: audio resumeBackgroundMusic").size(), 1u);

    // The callbacks hold a reference to the local posted, so they must go before the test returns.
    pf::NotificationCenter::get().removeAllObservers(probe);
    probe->release();
}

TEST_F(AppDelegateTest, LifecycleCallsAreHarmlessWithNobodyListening) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // The rounds start before any tick, so they interrupt the splash, which must still lead to the
    // title scene.
    for (int i = 0; i < 3; ++i) {
        app.applicationDidEnterBackground();
        app.applicationWillEnterForeground();
    }
    tick(12);
    EXPECT_EQ(sceneName(), "EscapeTitleScene");
}

}  // namespace
