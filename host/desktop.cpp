// The desktop host: a resizable window, letterboxed, mouse and touch delivered as touches.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/platform_setup.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/fatal.h"
#include "platform/renderer.h"
#include "platform/texture.h"

namespace host {

namespace {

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

    // Runs until the window closes; the exit code.
    int loop(pf::Application& app) {
        auto& director = pf::Director::get();
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = double(SDL_GetPerformanceFrequency());
        bool backgrounded = false;
        while (true) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                switch (e.type) {
                    case SDL_QUIT:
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
                        }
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
            Uint64 now = SDL_GetPerformanceCounter();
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
            if (director.isAnimating()) {
                director.render(*renderer_);
                renderer_->endFrame();
            }
            double interval = director.getAnimationInterval();
            double spent = double(SDL_GetPerformanceCounter() - now) / freq;
            if (spent < interval) SDL_Delay(Uint32((interval - spent) * 1000));
        }
    }

  private:
    SDL_Window* window_;
    pf::Renderer* renderer_;
    pf::Vec2 start_;
    int touchId_ = 0;
    bool down_ = false;
};

}  // namespace

int runDesktop(const Options& options, const AppFactory& makeApp) {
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
    std::unique_ptr<SDL_Window, WindowDeleter> window(
        SDL_CreateWindow("Tollmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 854 * 2,
                         480 * 2, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) {
        std::fprintf(stderr,
                     "tollmere: cannot open a window (%s). To play without a window, run with "
                     "--headless --script FILE.\n",
                     SDL_GetError());
        return kFailed;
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
