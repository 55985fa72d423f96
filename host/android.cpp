// The Android host. SDL's activity runs SDL_main (main_android.cpp) on its own thread, which is
// the game's main thread; the host's one window fills the screen. The app's lifecycle reaches
// the game through the platform's event loop: going to the background and coming back call the
// application's two operations, a new graphics device reloads every texture and posts
// "event_come_to_foreground" (the second surface of the activity), fingers are touches, and
// the back key sends the game to the background without ending it, since it saves every step.
#include "host/android.h"

#include <algorithm>
#include <cstdio>

#include "host/platform_setup.h"
#include "host/presenter.h"
#include "platform/director.h"
#include "platform/event_loop.h"
#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/renderer.h"
#include "platform/texture.h"
#include "platform/window.h"

namespace host {

namespace {

class Android : public pf::EventHandler {
  public:
    Android(pf::Window& window, pf::Application& app, HostClock& clock, std::function<void()> back)
        : window_(window),
          app_(app),
          clock_(clock),
          back_(std::move(back)),
          events_(window.renderer()) {}

    void quit() override { quit_ = true; }
    void background() override { app_.applicationDidEnterBackground(); }
    void foreground() override { app_.applicationWillEnterForeground(); }
    void resized() override { updateFrameSize(); }
    void redraw() override { screen_.invalidate(); }
    void renderDeviceReset() override {
        // Every GPU copy died with the old device: each texture uploads again from its pixels,
        // decoding its file again where they were dropped. The game state is untouched.
        pf::TextureCache::get().releaseGpuTextures();
        pf::log("android: a new graphics device; every texture reloads");
        pf::NotificationCenter::get().post(kComeToForeground);
    }
    void touch(pf::TouchPhase phase, pf::Vec2 pixels) override { touches_.feed(phase, pixels); }
    void key(const pf::KeyPress& k) override {
        if (k.key != pf::Key::Back || !k.down || k.repeat) return;
        pf::log("android: back key, to the background");
        if (back_) {
            back_();
        } else {
            window_.minimize();
        }
    }

    void updateFrameSize() {
        pf::View::main().setFrameSize(window_.pixelSize());
        screen_.invalidate();
    }

    // Runs until the system ends the app; the exit code.
    int loop() {
        auto& director = pf::Director::get();
        double last = clock_.now();
        while (true) {
            events_.pump(*this);
            if (quit_) {
                pf::log("android: %lu frames drawn in %lu", screen_.framesDrawn(),
                        director.getFrameCount());
                return kOk;
            }
            const double now = clock_.now();
            // A stall (the app paused inside SDL's event pump) must not fast-forward the game.
            director.tick(float(std::min(now - last, 0.1)));
            last = now;
            if (const std::string* fatal = pf::fatalError()) return stop(*fatal);
            pf::Renderer& renderer = window_.renderer();
            if (director.isAnimating()) {
                screen_.present(renderer, clock_.now(), [&] { director.render(renderer); });
            }
            const double period = director.isAnimating() ? 1.0 / 60 : 0.25;
            const double spent = clock_.now() - now;
            if (spent < period) clock_.waitForEvents(period - spent);
        }
    }

    // Says why the game stopped, in the log and in a box the player sees.
    int stop(const std::string& why) {
        pf::log("the game stopped: %s", why.c_str());
        window_.showError("Tollmere", "The game stopped: " + why);
        return kFailed;
    }

  private:
    pf::Window& window_;
    pf::Application& app_;
    HostClock& clock_;
    std::function<void()> back_;
    pf::EventLoop events_;
    pf::TouchFeed touches_;
    Presenter screen_;
    bool quit_ = false;
};

}  // namespace

int runAndroid(const AndroidSetup& setup, const AppFactory& makeApp) {
    RealClock clock;
    return runAndroid(setup, makeApp, clock);
}

int runAndroid(const AndroidSetup& setup, const AppFactory& makeApp, HostClock& clock) {
    Options options;
    options.save = setup.save;
    options.trace = setup.trace;
    if (options.save.empty()) {
        pf::log("android: no internal storage for the save");
        return kFailed;
    }
    std::string why;
    // The first surface: the window, then the platform and the game on it.
    std::unique_ptr<pf::Window> window = pf::Window::createFullScreen("Tollmere", &why);
    if (!window) {
        pf::log("android: %s", why.c_str());
        return kFailed;
    }
    // A phone's screen changes little between frames: only what changed is drawn.
    window->renderer().setRetained(true);
    PlatformSession session(options, PlatformSession::Kind::Phone,
                            setup.assets ? setup.assets() : nullptr);
    if (!session.ok()) return kFailed;
    std::unique_ptr<pf::Application> app = makeApp(options);
    if (!app) return kFailed;
    Android android(*window, *app, clock, setup.back);
    android.updateFrameSize();
    return launchAndRun(session, std::move(app),
                        {[] { pf::log("android: the game did not start"); },
                         [&](const std::string& why) { return android.stop(why); },
                         [&] { return android.loop(); }});
}

}  // namespace host
