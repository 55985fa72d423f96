// The desktop host: a resizable window, letterboxed, mouse and touch delivered as touches. It
// draws only frames that differ from the one on screen and otherwise sleeps to the display's
// rate; F11 and Alt+Enter toggle full screen, Space held outlines the view's hotspots.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/platform_setup.h"
#include "platform/assets.h"
#include "platform/director.h"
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
constexpr SDL_Keycode kHotspotKey = SDLK_SPACE;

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

// The largest window of the design's shape whose frame fits the display's usable area.
struct Placement {
    int x, y, w, h;
};
// Without a window (or before the window manager framed it) the frame is a guess: a title bar.
Placement fitToDisplay(SDL_Window* window) {
    int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_Rect usable{0, 0, kDesignWidth * 2, kDesignHeight * 2};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        SDL_GetDisplayBounds(display, &usable);
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!window || SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 ||
        top == 0) {
        top = 32;
        left = right = bottom = 0;
    }
    const int roomW = std::max(kMinWidth, usable.w - left - right);
    const int roomH = std::max(kMinHeight, usable.h - top - bottom);
    const float scale =
        std::min(float(roomW) / float(kDesignWidth), float(roomH) / float(kDesignHeight));
    const int w = std::max(kMinWidth, int(float(kDesignWidth) * scale));
    const int h = std::max(kMinHeight, int(float(kDesignHeight) * scale));
    const Placement p{usable.x + left + (roomW - w) / 2, usable.y + top + (roomH - h) / 2, w, h};
    return p;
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

class Desktop {
  public:
    Desktop(SDL_Window* window, pf::Renderer* renderer) : window_(window), renderer_(renderer) {}

    // Window coordinates to the renderer's pixels (they differ on high-density screens).
    pf::Vec2 toPixels(float x, float y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_->sdl(), &ow, &oh);
        return pf::Vec2(x * float(ow) / float(ww), y * float(oh) / float(wh));
    }

    void updateFrameSize() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_->sdl(), &ow, &oh);
        pf::View::main().setFrameSize(pf::Size(float(ow), float(oh)));
        redraw_ = true;
    }

    void touch(int phase, pf::Vec2 pixels) {
        auto& director = pf::Director::get();
        pf::Touch t;
        t.id = touchId_;
        t.location = director.pixelsToDesign(pixels);
        t.startLocation = start_;
        auto& d = director.getTouchDispatcher();
        switch (phase) {
            case 0:
                t.id = ++touchId_;
                start_ = t.location;
                t.startLocation = t.location;
                down_ = true;
                d.touchBegan(t);
                break;
            case 1:
                if (down_) d.touchMoved(t);
                break;
            default:
                if (down_) d.touchEnded(t);
                down_ = false;
                break;
        }
    }

    void toggleFullScreen() {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        updateFrameSize();
    }

    void key(const SDL_KeyboardEvent& k) {
        const bool down = k.type == SDL_KEYDOWN;
        if (k.keysym.sym == kHotspotKey) {
            if (showHotspots_ != down) redraw_ = true;
            showHotspots_ = down;
            return;
        }
        if (!down || k.repeat) return;
        if (k.keysym.sym == SDLK_F11 ||
            ((k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) &&
             (k.keysym.mod & KMOD_ALT))) {
            toggleFullScreen();
        }
    }

    // The frame as it would be drawn, outlines included.
    void drawFrame() {
        auto& director = pf::Director::get();
        director.render(*renderer_);
        if (showHotspots_ && director.getRunningScene() && !director.isInTransition()) {
            pf::outlineHotspots(*renderer_, *director.getRunningScene());
        }
        renderer_->endFrame();
    }

    // Draws when the frame differs from the one on screen (or the screen lost it).
    void present() {
        renderer_->setDryRun(true);
        drawFrame();
        renderer_->setDryRun(false);
        const std::uint64_t frame = renderer_->fingerprint();
        if (!redraw_ && frame == shown_) return;
        drawFrame();
        shown_ = frame;
        redraw_ = false;
        ++framesDrawn_;
    }

    // Runs until the window closes; the exit code.
    int loop(pf::Application& app) {
        auto& director = pf::Director::get();
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        bool backgrounded = false;
        while (true) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT:
                        pf::log("window: %lu frames drawn in %lu", framesDrawn_,
                                director.getFrameCount());
                        return kOk;
                    case SDL_WINDOWEVENT:
                        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !backgrounded) {
                            backgrounded = true;
                            app.applicationDidEnterBackground();
                        } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED ||
                                    e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                                   backgrounded) {
                            backgrounded = false;
                            app.applicationWillEnterForeground();
                        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                            updateFrameSize();
                        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && showHotspots_) {
                            showHotspots_ = false;  // the key-up goes to another window
                        }
                        redraw_ = true;  // exposed, restored, resized: the screen needs it
                        break;
                    case SDL_KEYDOWN:
                    case SDL_KEYUP:
                        key(e.key);
                        break;
                    case SDL_RENDER_DEVICE_RESET:
                        // The GPU copies are gone; pictures decode their files again.
                        pf::TextureCache::get().releaseGpuTextures();
                        redraw_ = true;
                        break;
                    case SDL_RENDER_TARGETS_RESET:
                        redraw_ = true;
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP:
                        // Touch screens also send mouse events; the finger ones count.
                        if (e.button.which == SDL_TOUCH_MOUSEID ||
                            e.button.button != SDL_BUTTON_LEFT) {
                            break;
                        }
                        touch(e.type == SDL_MOUSEBUTTONDOWN ? 0 : 2,
                              toPixels(float(e.button.x), float(e.button.y)));
                        break;
                    case SDL_MOUSEMOTION:
                        if (e.motion.which != SDL_TOUCH_MOUSEID &&
                            (e.motion.state & SDL_BUTTON_LMASK)) {
                            touch(1, toPixels(float(e.motion.x), float(e.motion.y)));
                        }
                        break;
                    case SDL_FINGERDOWN:
                    case SDL_FINGERMOTION:
                    case SDL_FINGERUP: {
                        int ow = 0, oh = 0;
                        SDL_GetRendererOutputSize(renderer_->sdl(), &ow, &oh);
                        pf::Vec2 px(e.tfinger.x * float(ow), e.tfinger.y * float(oh));
                        touch(e.type == SDL_FINGERDOWN     ? 0
                              : e.type == SDL_FINGERMOTION ? 1
                                                           : 2,
                              px);
                        break;
                    }
                    default:
                        break;
                }
            }
            if (const std::string* fatal = pf::fatalError()) return stopped(window_, *fatal);
            const Uint64 now = SDL_GetPerformanceCounter();
            double dt = double(now - last) / freq;
            last = now;
            // A long stall (a dragged window, a debugger) must not fast-forward the game.
            if (dt > 0.1) dt = 0.1;
            director.tick(float(dt));
            if (const std::string* fatal = pf::fatalError()) return stopped(window_, *fatal);
            if (!pf::Assets::get().failures().empty()) {
                std::fprintf(stderr, "asset failed: %s\n",
                             pf::Assets::get().failures().front().c_str());
                return kFailed;
            }
            if (director.isAnimating()) present();
            // Sleep out the rest of the display's frame, waking early for input. A stopped
            // loop (in the background) only waits for the window to come back.
            const double period =
                director.isAnimating() ? std::max(refreshPeriod(window_), 1.0 / 240) : 0.25;
            const double spent = double(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < period) SDL_WaitEventTimeout(nullptr, int((period - spent) * 1000));
        }
    }

  private:
    SDL_Window* window_;
    pf::Renderer* renderer_;
    pf::Vec2 start_;
    int touchId_ = 0;
    bool down_ = false;
    bool showHotspots_ = false;
    bool redraw_ = true;
    std::uint64_t shown_ = 0;
    unsigned long framesDrawn_ = 0;
};

}  // namespace

int runDesktop(const Options& options, const AppFactory& makeApp) {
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
    const Placement guess = fitToDisplay(nullptr);
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Tollmere", guess.x, guess.y, guess.w, guess.h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::fprintf(stderr,
                     "tollmere: cannot open a window (%s). To play without a window, run with "
                     "--headless --script FILE.\n",
                     SDL_GetError());
        return kFailed;
    }
    SDL_SetWindowMinimumSize(window.get(), kMinWidth, kMinHeight);
    setIcon(window.get());
    // Once framed, the real borders are known: fit again, and again if the window manager
    // moved it back while settling (half a second at most).
    for (int i = 0; i < 25; ++i) {
        SDL_PumpEvents();
        int top = 0;
        if (SDL_GetWindowBordersSize(window.get(), &top, nullptr, nullptr, nullptr) == 0 &&
            top > 0) {
            const Placement place = fitToDisplay(window.get());
            int x = 0, y = 0, w = 0, h = 0;
            SDL_GetWindowPosition(window.get(), &x, &y);
            SDL_GetWindowSize(window.get(), &w, &h);
            if (x == place.x && y == place.y && w == place.w && h == place.h) break;
            SDL_SetWindowSize(window.get(), place.w, place.h);
            SDL_SetWindowPosition(window.get(), place.x, place.y);
        }
        SDL_Delay(20);
    }
    int result = kOk;
    {
        PlatformSession session(options, /*headless=*/false);
        if (!session.ok()) return kFailed;
        std::unique_ptr<pf::Renderer> renderer(pf::Renderer::createForWindow(window.get()));
        if (!renderer) {
            std::fprintf(stderr, "tollmere: cannot draw into the window (%s)\n", SDL_GetError());
            return kFailed;
        }
        Desktop desktop(window.get(), renderer.get());
        desktop.updateFrameSize();
        std::unique_ptr<pf::Application> app = makeApp(options);
        if (!app) return kFailed;
        if (!app->applicationDidFinishLaunching()) {
            std::fprintf(stderr, "tollmere: the game did not start\n");
            result = kFailed;
        } else if (const std::string* fatal = pf::fatalError()) {
            result = stopped(window.get(), *fatal);
        } else {
            result = desktop.loop(*app);
        }
        session.endScenes();
        app.reset();
    }
    return result;
}

}  // namespace host
