// The Android host on the desktop: SDL's Android lifecycle, finger and key events pushed into
// its event loop as SDL would on a phone, on a virtual clock and the dummy display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/android.h"
#include "host/inspect.h"
#include "platform/director.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/ref.h"
#include "platform/store.h"
#include "tests/host/test_app.h"

namespace {

namespace fs = std::filesystem;

SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// A finger at design point (x, y), as SDL gives it: a fraction of the window.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    const pf::Director& d = pf::Director::get();
    const pf::Rect vp = d.viewportInPixels();
    const pf::Size frame = pf::View::main().getFrameSize();
    const float scale = vp.size.width / d.getWinSize().width;
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = (vp.origin.x + x * scale) / frame.width;
    e.tfinger.y = (vp.origin.y + (d.getWinSize().height - y) * scale) / frame.height;
    return e;
}

// One event of the plan: made when due (finger fractions need the running director), after a
// look at the game as it is then.
struct Timed {
    double t;
    std::function<SDL_Event()> make;
    std::function<void()> check;  // may be empty
};

// The host's clock: each wait passes at once, and the events due by then are pushed.
class PlanClock : public host::HostClock {
  public:
    explicit PlanClock(std::vector<Timed> plan) : plan_(std::move(plan)) {}
    double now() override { return t_; }
    void waitForEvents(double seconds) override { pass(seconds); }
    void sleep(double seconds) override { pass(seconds); }
    bool done() const { return next_ == plan_.size(); }

  private:
    void pass(double seconds) {
        t_ += seconds;
        while (next_ < plan_.size() && plan_[next_].t <= t_) {
            Timed& p = plan_[next_++];
            if (p.check) p.check();
            SDL_Event e = p.make();
            SDL_PushEvent(&e);
        }
    }
    std::vector<Timed> plan_;
    std::size_t next_ = 0;
    double t_ = 0;
};

class AndroidHost : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() / ("tollmere-android-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        ASSERT_TRUE(testapp::writePictures((dir_ / "apk").string()));
        setup_.save = (dir_ / "files" / "save.db").string();
        // The pictures as a phone reads its APK's: through SDL's file streams.
        const std::string apk = (dir_ / "apk").string() + "/";
        setup_.assets = [apk] { return std::make_unique<pf::StreamAssets>(apk, "red.png"); };
        setup_.back = [this] { ++backs_; };
        listener_ = pf::addLogListener([this](std::string_view l) { log_.emplace_back(l); });
    }
    void TearDown() override {
        pf::removeLogListener(listener_);
        fs::remove_all(dir_);
    }
    int count(std::string_view text) const {
        int n = 0;
        for (const std::string& l : log_) n += l.find(text) != std::string::npos;
        return n;
    }

    fs::path dir_;
    host::AndroidSetup setup_;
    int backs_ = 0;
    std::vector<std::string> log_;
    int listener_ = 0;
};

// Touch, background and back, a lost device, and the end: each SDL event of a phone's life
// reaches the game as the host's one call for it.
TEST_F(AndroidHost, SdlLifecycleReachesTheGame) {
    struct Watch : pf::Ref {};
    Watch watch;
    int reloads = 0;
    std::vector<Timed> plan = {
        // A tap on the button at (427, 100): a finger down and up.
        {0.5, [] { return fingerEvent(SDL_FINGERDOWN, 7, 427, 100); },
         [&] {
             pf::NotificationCenter::get().addObserver(&watch, host::kComeToForeground,
                                                       [&](pf::Ref*) { ++reloads; });
         }},
        {0.6, [] { return fingerEvent(SDL_FINGERUP, 7, 427, 100); }, {}},
        // A second finger while the first is down is not a touch of its own.
        {1.0, [] { return fingerEvent(SDL_FINGERDOWN, 1, 427, 100); },
         [] { EXPECT_EQ(pf::Store::get().getInt("taps", 0), 1); }},
        {1.1, [] { return fingerEvent(SDL_FINGERDOWN, 2, 700, 100); }, {}},
        {1.2, [] { return fingerEvent(SDL_FINGERUP, 2, 700, 100); }, {}},
        {1.3, [] { return fingerEvent(SDL_FINGERUP, 1, 427, 100); }, {}},
        // Android tells both the app and its window; the game hears of each trip once.
        {2.0, [] { return appEvent(SDL_APP_WILLENTERBACKGROUND); },
         [] {
             EXPECT_EQ(pf::Store::get().getInt("taps", 0), 2);
             EXPECT_EQ(host::runningSceneValue("view"), "view-2");
         }},
        {2.0, [] { return windowEvent(SDL_WINDOWEVENT_MINIMIZED); }, {}},
        {2.0, [] { return appEvent(SDL_APP_DIDENTERBACKGROUND); }, {}},
        {5.0, [] { return appEvent(SDL_APP_WILLENTERFOREGROUND); },
         [] {
             EXPECT_TRUE(pf::Store::get().getBool("background", false));
             EXPECT_FALSE(pf::Director::get().isAnimating());
         }},
        {5.0, [] { return appEvent(SDL_APP_DIDENTERFOREGROUND); }, {}},
        {5.0, [] { return windowEvent(SDL_WINDOWEVENT_RESTORED); }, {}},
        // The graphics context was lost and made anew.
        {6.0, [] { return appEvent(SDL_RENDER_DEVICE_RESET); },
         [] {
             EXPECT_FALSE(pf::Store::get().getBool("background", true));
             EXPECT_TRUE(pf::Director::get().isAnimating());
         }},
        // The back key, held (repeats) and let go: one trip to the background, the game as it was.
        {7.0, [] { return keyEvent(SDL_KEYDOWN, SDLK_AC_BACK); }, [&] { EXPECT_EQ(reloads, 1); }},
        {7.1, [] { return keyEvent(SDL_KEYDOWN, SDLK_AC_BACK, true); }, {}},
        {7.2, [] { return keyEvent(SDL_KEYUP, SDLK_AC_BACK); }, {}},
        {8.0, [] { return appEvent(SDL_QUIT); },
         [&] {
             EXPECT_EQ(backs_, 1);
             EXPECT_EQ(host::runningSceneValue("view"), "view-2");
         }},
    };
    PlanClock clock(plan);

    ASSERT_EQ(host::runAndroid(setup_, testapp::make, clock), host::kOk);
    EXPECT_TRUE(clock.done());
    EXPECT_EQ(count("went to background"), 1);
    EXPECT_EQ(count("came back"), 1);
    EXPECT_EQ(count("button tapped"), 2);
    EXPECT_EQ(count("android: back key"), 1);
    // The save went where the phone keeps it.
    EXPECT_TRUE(fs::is_regular_file(setup_.save));
}

}  // namespace
