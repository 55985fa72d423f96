// The desktop host: a resizable window, letterboxed, mouse and touch delivered as touches. It
// draws only frames that differ from the one on screen, fades and small changes at a lower rate,
// and otherwise sleeps to the display's rate; F11 and Alt+Enter toggle full screen, Space held
// outlines the view's hotspots. With --record it runs the game in the headless runner's frames and
// writes what the player did.
#include "host/desktop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/inspect.h"
#include "host/platform_setup.h"
#include "host/presenter.h"
#include "host/record.h"
#include "host/script.h"
#include "host/window_manager.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/event_loop.h"
#include "platform/fatal.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/outline.h"
#include "platform/renderer.h"
#include "platform/texture.h"

namespace host {

namespace {

constexpr int kDesignWidth = 854, kDesignHeight = 480;
constexpr int kMinWidth = kDesignWidth / 2, kMinHeight = kDesignHeight / 2;

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

// Says why the game stopped, on the terminal and in a box over the window, since a player who
// started the game from a menu sees no terminal.
int stopped(SDL_Window* window, const std::string& why) {
    std::string text = "The game stopped: " + why;
    std::fprintf(stderr, "tollmere: %s\n", text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tollmere", text.c_str(), window);
    return kFailed;
}

// The window icon: a door with a golden keyhole, one character per pixel.
constexpr const char* kIcon[] = {
    "................", "....########....", "...#wwwwwwww#...", "..#wwwwwwwwww#..",
    "..#ww######ww#..", "..#ww#wwww#ww#..", "..#ww#wwww#ww#..", "..#ww######ww#..",
    "..#wwwwwwwkkw#..", "..#wwwwwwkkkw#..", "..#ww####wkww#..", "..#ww#ww#wkww#..",
    "..#ww#ww#wwww#..", "..#ww####wwww#..", "..#wwwwwwwwww#..", ".##############.",
};

void setIcon(SDL_Window* window) {
    constexpr int kSide = 16, kZoom = 4;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, kSide * kZoom, kSide * kZoom, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            Uint32 c = 0;
            switch (kIcon[y][x]) {
                case '#':
                    c = SDL_MapRGBA(icon->format, 40, 26, 18, 255);
                    break;
                case 'w':
                    c = SDL_MapRGBA(icon->format, 150, 92, 48, 255);
                    break;
                case 'k':
                    c = SDL_MapRGBA(icon->format, 250, 205, 60, 255);
                    break;
                default:
                    continue;
            }
            SDL_Rect r{x * kZoom, y * kZoom, kZoom, kZoom};
            SDL_FillRect(icon, &r, c);
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// Where the window goes: its drawing area, and the frame a window manager puts around it.
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};
struct Placement {
    int x, y, w, h;  // the drawing area, in screen coordinates
};
// Before a window manager has framed the window its frame is a guess: a title bar.
constexpr Borders kGuessedBorders{32, 0, 0, 0};

SDL_Rect usableArea(SDL_Window* window) {
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_Rect usable{0, 0, kDesignWidth * 2, kDesignHeight * 2};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    return usable;
}

// The largest window of the design's shape whose frame fits the display's usable area, centred.
Placement fitToDisplay(SDL_Window* window, const Borders& b) {
    const SDL_Rect usable = usableArea(window);
    const int roomW = std::max(kMinWidth, usable.w - b.left - b.right);
    const int roomH = std::max(kMinHeight, usable.h - b.top - b.bottom);
    const float scale =
        std::min(float(roomW) / float(kDesignWidth), float(roomH) / float(kDesignHeight));
    const int w = std::max(kMinWidth, int(float(kDesignWidth) * scale));
    const int h = std::max(kMinHeight, int(float(kDesignHeight) * scale));
    return {usable.x + b.left + (roomW - w) / 2, usable.y + b.top + (roomH - h) / 2, w, h};
}

// The window, hidden, made for the renderer it will get (without the renderer's flags when they
// cannot be had: no OpenGL, and the renderer draws in software). A window manager takes the
// place a window is made at as its frame's, so it is made where the guessed frame goes; with
// no window manager it is moved to fill the usable area before it is shown, which costs
// nothing then.
SDL_Window* makeWindow() {
    const Placement p = fitToDisplay(nullptr, kGuessedBorders);
    const int x = p.x - kGuessedBorders.left, y = p.y - kGuessedBorders.top;
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = nullptr;
    if (const Uint32 extra = pf::Renderer::windowFlags()) {
        window = SDL_CreateWindow("Tollmere", x, y, p.w, p.h, flags | extra);
        if (!window) pf::log("window: none with flags %#x (%s)", unsigned(extra), SDL_GetError());
    }
    if (!window) window = SDL_CreateWindow("Tollmere", x, y, p.w, p.h, flags);
    if (window && windowManagerOf(window) == WindowManager::Absent) {
        const Placement bare = fitToDisplay(window, Borders{});
        SDL_SetWindowSize(window, bare.w, bare.h);
        SDL_SetWindowPosition(window, bare.x, bare.y);
    }
    return window;
}

// Once a window manager has framed the shown window (it has by the time the platform is up),
// its borders are known. The window is fitted again only when its real frame does not fit the
// usable area: each change waits for the window manager's answer, and the first frame with it.
void fitToFrame(SDL_Window* window) {
    SDL_PumpEvents();
    Borders b;
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0 || b.top <= 0) {
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    const SDL_Rect usable = usableArea(window);
    if (x - b.left >= usable.x && y - b.top >= usable.y && x + w + b.right <= usable.x + usable.w &&
        y + h + b.bottom <= usable.y + usable.h) {
        return;
    }
    const Placement place = fitToDisplay(window, b);
    SDL_SetWindowSize(window, place.w, place.h);
    SDL_SetWindowPosition(window, place.x, place.y);
}

// The display's refresh period, in seconds (60 Hz when it does not say).
double refreshPeriod(SDL_Window* window) {
    SDL_DisplayMode mode;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
    }
    return 1.0 / 60;
}

// SDL's and the libraries' own messages join the game's log, so they are quiet too.
void logFromSdl(void*, int, SDL_LogPriority, const char* message) {
    pf::log("SDL: %s", message);
}

class Desktop : public pf::EventHandler {
  public:
    Desktop(SDL_Window* window, pf::Renderer* renderer, HostClock& clock, Recorder* recorder,
            pf::Application& app)
        : window_(window),
          renderer_(renderer),
          clock_(clock),
          recorder_(recorder),
          app_(app),
          events_(*renderer) {}

    void updateFrameSize() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_->sdl(), &ow, &oh);
        pf::View::main().setFrameSize(pf::Size(float(ow), float(oh)));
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
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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
                director.isAnimating() ? std::max(refreshPeriod(window_), 1.0 / 240) : 0.25;
            const double spent = clock_.now() - now;
            if (spent < period) clock_.waitForEvents(period - spent);
        }
    }

    int stop(const std::string& why) {
        endRecording("the game stopped: " + why);
        return stopped(window_, why);
    }

  private:
    SDL_Window* window_;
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
    SDL_LogSetOutputFunction(logFromSdl, nullptr);
    pf::captureLibraryMessages();
    struct RestoreLog {
        ~RestoreLog() { pf::setLogSink(nullptr); }
    } restoreLog;

    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "tollmere: no display (%s). To play without a window, run with "
                     "--headless --script FILE.\n",
                     SDL_GetError());
        return kFailed;
    }
    // SDL falls back to drivers that show nothing; without a real display say so, unless the
    // user chose the driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!chosen || !*chosen) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
         SDL_strcmp(driver, "evdev") == 0)) {
        std::fprintf(stderr,
                     "tollmere: no display. To play without a window, run with "
                     "--headless --script FILE.\n");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return kFailed;
    }
    // One window from the start: made hidden, for the renderer it gets (SDL would otherwise
    // make it again), and shown before the platform starts, so that a window manager frames it
    // meanwhile and it is fitted to its frame before the game's first scene.
    std::unique_ptr<SDL_Window, WindowDeleter> window(makeWindow());
    if (!window) {
        std::fprintf(stderr,
                     "tollmere: cannot open a window (%s). To play without a window, run with "
                     "--headless --script FILE.\n",
                     SDL_GetError());
        return kFailed;
    }
    SDL_SetWindowMinimumSize(window.get(), kMinWidth, kMinHeight);
    setIcon(window.get());
    std::unique_ptr<pf::Renderer> renderer(pf::Renderer::createForWindow(window.get()));
    if (!renderer) {
        std::fprintf(stderr, "tollmere: cannot draw into the window (%s)\n", SDL_GetError());
        return kFailed;
    }
    SDL_ShowWindow(window.get());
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
        fitToFrame(window.get());
        renderer->setRetained(true);
        std::unique_ptr<pf::Application> app = makeApp(options);
        if (!app) return kFailed;
        Desktop desktop(window.get(), renderer.get(), clock, recorder.get(), *app);
        desktop.updateFrameSize();
        result = launchAndRun(session, std::move(app),
                              {[] { std::fprintf(stderr, "tollmere: the game did not start\n"); },
                               [&](const std::string& why) { return desktop.stop(why); },
                               [&] { return desktop.loop(); }});
    }
    return result;
}

}  // namespace host
