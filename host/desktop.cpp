// The desktop host: a resizable window, letterboxed, mouse and touch delivered as touches. It
// draws only frames that differ from the one on screen, fades and small changes at a lower rate,
// and otherwise sleeps to the display's rate; F11 and Alt+Enter toggle full screen, Space held
// outlines the view's hotspots. With --record it runs the game in the headless runner's frames and
// writes what the player did.
#include "host/desktop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/inspect.h"
#include "host/platform_setup.h"
#include "host/presenter.h"
#include "host/record.h"
#include "host/script.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/event_loop.h"
#include "platform/fatal.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/outline.h"
#include "platform/renderer.h"
#include "platform/texture.h"
#include "platform/window.h"

namespace host {

namespace {

constexpr int kDesignWidth = 854, kDesignHeight = 480;

// Says why the game stopped, on the terminal and in a box over the window, since a player who
// started the game from a menu sees no terminal.
int stopped(pf::Window& window, const std::string& why) {
    std::string text = "The game stopped: " + why;
    std::fprintf(stderr, "tollmere: %s\n", text.c_str());
    window.showError("Tollmere", text);
    return kFailed;
}

// The window icon: a door with a golden keyhole, one character per pixel.
constexpr const char* kIcon[] = {
    "................", "....########....", "...#wwwwwwww#...", "..#wwwwwwwwww#..",
    "..#ww######ww#..", "..#ww#wwww#ww#..", "..#ww#wwww#ww#..", "..#ww######ww#..",
    "..#wwwwwwwkkw#..", "..#wwwwwwkkkw#..", "..#ww####wkww#..", "..#ww#ww#wkww#..",
    "..#ww#ww#wwww#..", "..#ww####wwww#..", "..#wwwwwwwwww#..", ".##############.",
};

void setIcon(pf::Window& window) {
    constexpr int kSide = 16, kZoom = 4, kPixels = kSide * kZoom;
    std::vector<std::uint8_t> rgba(std::size_t(kPixels) * kPixels * 4, 0);
    for (int y = 0; y < kPixels; ++y) {
        for (int x = 0; x < kPixels; ++x) {
            std::array<std::uint8_t, 4> c{};
            switch (kIcon[y / kZoom][x / kZoom]) {
                case '#':
                    c = {40, 26, 18, 255};
                    break;
                case 'w':
                    c = {150, 92, 48, 255};
                    break;
                case 'k':
                    c = {250, 205, 60, 255};
                    break;
                default:
                    continue;
            }
            std::copy(c.begin(), c.end(), rgba.begin() + (std::size_t(y) * kPixels + x) * 4);
        }
    }
    window.setIcon(kPixels, kPixels, rgba.data());
}

class Desktop : public pf::EventHandler {
  public:
    Desktop(pf::Window& window, HostClock& clock, Recorder* recorder, pf::Application& app)
        : window_(window),
          renderer_(&window.renderer()),
          clock_(clock),
          recorder_(recorder),
          app_(app),
          events_(window.renderer()) {}

    void updateFrameSize() {
        pf::View::main().setFrameSize(window_.pixelSize());
        screen_.invalidate();
    }

    void quit() override { quit_ = true; }
    void resized() override { updateFrameSize(); }
    void redraw() override { screen_.invalidate(); }
    void focusLost() override { showHotspots_ = false; }  // the key-up goes to another window
    void renderDeviceReset() override {
        // The GPU copies are gone; pictures decode their files again.
        pf::TextureCache::get().releaseGpuTextures();
    }

    void touch(pf::TouchPhase phase, pf::Vec2 pixels) override {
        if (recorder_) return recordedTouch(phase, pixels);
        touches_.feed(phase, pixels);
    }

    // While recording, a press is a whole touch at once followed by a frame, exactly what the
    // runner's tap does, so the replay gives the game the same touches in the same frames.
    void recordedTouch(pf::TouchPhase phase, pf::Vec2 pixels) {
        auto& director = pf::Director::get();
        const pf::Vec2 at = director.pixelsToDesign(pixels);
        if (phase == pf::TouchPhase::Began) {
            pf::Touch t;
            t.id = ++touchId_;
            t.location = at;
            t.startLocation = at;
            start_ = at;
            down_ = true;
            auto& d = director.getTouchDispatcher();
            d.touchBegan(t);
            d.touchEnded(t);
            director.tick(float(kFrameSeconds));
            due_ -= kFrameSeconds;
            recorder_->tap(at);
        } else if (phase == pf::TouchPhase::Ended && down_) {
            down_ = false;
            if (std::hypot(at.x - start_.x, at.y - start_.y) > 1) recorder_->letGo(start_, at);
        }
    }

    void background() override {
        if (recorder_) recorder_->background();
        app_.applicationDidEnterBackground();
    }

    void foreground() override {
        if (recorder_) recorder_->foreground();
        app_.applicationWillEnterForeground();
    }

    // The game's time: as it passed, or in whole runner frames while recording.
    void advance(double dt) {
        auto& director = pf::Director::get();
        if (!recorder_) {
            director.tick(float(dt));
            return;
        }
        due_ += dt;
        while (due_ >= kFrameSeconds && !pf::fatalError()) {
            director.tick(float(kFrameSeconds));
            recorder_->frame();
            due_ -= kFrameSeconds;
        }
    }

    // Ends the recording with what is on screen; why is empty when the window closed.
    void endRecording(const std::string& why = {}) {
        if (recorder_) recorder_->finish(runningSceneName(), runningSceneValue("view"), why);
    }

    void toggleFullScreen() {
        window_.toggleFullScreen();
        updateFrameSize();
    }

    void key(const pf::KeyPress& k) override {
        if (k.key == pf::Key::Space) {
            if (showHotspots_ != k.down) screen_.invalidate();
            showHotspots_ = k.down;
            return;
        }
        if (!k.down || k.repeat) return;
        if (k.key == pf::Key::F11 || (k.key == pf::Key::Enter && k.alt)) toggleFullScreen();
    }

    // Records the frame, outlines included; the renderer draws it only when ended.
    void drawFrame() {
        auto& director = pf::Director::get();
        director.render(*renderer_);
        if (showHotspots_ && director.getRunningScene() && !director.isInTransition()) {
            pf::outlineHotspots(*renderer_, *director.getRunningScene());
        }
    }

    // Runs until the window closes; the exit code.
    int loop() {
        auto& director = pf::Director::get();
        double last = clock_.now();
        while (true) {
            events_.pump(*this);
            if (quit_) {
                pf::log("window: %lu frames drawn in %lu", screen_.framesDrawn(),
                        director.getFrameCount());
                endRecording();
                return kOk;
            }
            if (const std::string* fatal = pf::fatalError()) return stop(*fatal);
            const double now = clock_.now();
            double dt = now - last;
            last = now;
            // A long stall (a dragged window, a debugger) must not fast-forward the game; in
            // the background the game stands still, and a recording keeps the time it took.
            if (dt > 0.1 && director.isAnimating()) dt = 0.1;
            advance(dt);
            if (const std::string* fatal = pf::fatalError()) return stop(*fatal);
            if (!pf::Assets::get().failures().empty()) {
                const std::string& failure = pf::Assets::get().failures().front();
                std::fprintf(stderr, "asset failed: %s\n", failure.c_str());
                endRecording("asset failed: " + failure);
                return kFailed;
            }
            if (director.isAnimating()) {
                screen_.present(*renderer_, clock_.now(), [this] { drawFrame(); });
            }
            // Sleep out the rest of the display's frame, waking early for input. A stopped
            // loop (in the background) only waits for the window to come back.
            const double period =
                director.isAnimating() ? std::max(window_.refreshPeriod(), 1.0 / 240) : 0.25;
            const double spent = clock_.now() - now;
            if (spent < period) clock_.waitForEvents(period - spent);
        }
    }

    int stop(const std::string& why) {
        endRecording("the game stopped: " + why);
        return stopped(window_, why);
    }

  private:
    pf::Window& window_;
    pf::Renderer* renderer_;
    HostClock& clock_;
    Recorder* recorder_;
    pf::Application& app_;
    pf::EventLoop events_;
    pf::TouchFeed touches_;
    bool quit_ = false;
    double due_ = 0;  // game time owed while recording, in seconds
    pf::Vec2 start_;
    int touchId_ = 0;
    bool down_ = false;
    bool showHotspots_ = false;
    Presenter screen_;
};

}  // namespace

int runDesktop(const Options& options, const AppFactory& makeApp) {
    RealClock clock;
    return runDesktop(options, makeApp, clock);
}

int runDesktop(const Options& options, const AppFactory& makeApp, HostClock& clock) {
    // Checked first, so a recording that cannot be written stops before anything starts.
    std::unique_ptr<Recorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<Recorder>();
        std::string error;
        if (!recorder->open(options, &error)) {
            std::fprintf(stderr, "tollmere: %s\n", error.c_str());
            return kFailed;
        }
    }
    // A player's terminal stays quiet: the game's log only when asked for.
    const bool logToTerminal = options.log || options.trace;
    if (!logToTerminal) pf::setLogSink([](std::string_view) {});
    pf::captureLibraryMessages();
    struct RestoreLog {
        ~RestoreLog() { pf::setLogSink(nullptr); }
    } restoreLog;

    // One window from the start: made hidden, for the renderer it gets, and shown before the
    // platform starts, so that a window manager frames it meanwhile and it is fitted to its
    // frame before the game's first scene.
    pf::Window::Failure failure;
    std::unique_ptr<pf::Window> window =
        pf::Window::createDesktop("Tollmere", pf::Size(kDesignWidth, kDesignHeight), &failure);
    if (!window) {
        const std::string detail = failure.detail.empty() ? "" : " (" + failure.detail + ")";
        constexpr const char* kHeadless =
            ". To play without a window, run with --headless --script FILE.";
        switch (failure.kind) {
            case pf::Window::Failure::Kind::NoDisplay:
                std::fprintf(stderr, "tollmere: no display%s%s\n", detail.c_str(), kHeadless);
                break;
            case pf::Window::Failure::Kind::NoWindow:
                std::fprintf(stderr, "tollmere: cannot open a window%s%s\n", detail.c_str(),
                             kHeadless);
                break;
            case pf::Window::Failure::Kind::NoRenderer:
                std::fprintf(stderr, "tollmere: cannot draw into the window%s\n", detail.c_str());
                break;
        }
        return kFailed;
    }
    setIcon(*window);
    window->show();
    int result = kOk;
    {
        PlatformSession session(options, PlatformSession::Kind::Window);
        if (!session.ok()) return kFailed;
        if (recorder) {
            std::string error;
            if (!recorder->saveStore(&error)) {
                std::fprintf(stderr, "tollmere: %s\n", error.c_str());
                return kFailed;
            }
        }
        window->fitToFrame();
        window->renderer().setRetained(true);
        std::unique_ptr<pf::Application> app = makeApp(options);
        if (!app) return kFailed;
        Desktop desktop(*window, clock, recorder.get(), *app);
        desktop.updateFrameSize();
        result = launchAndRun(session, std::move(app),
                              {[] { std::fprintf(stderr, "tollmere: the game did not start\n"); },
                               [&](const std::string& why) { return desktop.stop(why); },
                               [&] { return desktop.loop(); }});
    }
    return result;
}

}  // namespace host
