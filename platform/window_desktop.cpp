// The desktop's window: made hidden at the largest size of the design's shape the display
// allows, and placed again once a window manager has framed it.
#include <SDL.h>

#include <algorithm>

#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/window.h"
#include "platform/window_manager.h"

namespace pf {

namespace {

// Where the window goes: its drawing area, and the frame a window manager puts around it.
struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
};
struct Placement {
    int x, y, w, h;  // the drawing area, in screen coordinates
};
// Before a window manager has framed the window its frame is a guess: a title bar.
constexpr Borders kGuessedBorders{32, 0, 0, 0};

SDL_Rect usableArea(SDL_Window* window, Size design) {
    const int display = window ? std::max(0, SDL_GetWindowDisplayIndex(window)) : 0;
    SDL_Rect usable{0, 0, int(design.width) * 2, int(design.height) * 2};
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
    return usable;
}

// The largest window of the design's shape whose frame fits the display's usable area, centred,
// never smaller than half the design.
Placement fitToDisplay(SDL_Window* window, Size design, const Borders& b) {
    const int minW = int(design.width) / 2, minH = int(design.height) / 2;
    const SDL_Rect usable = usableArea(window, design);
    const int roomW = std::max(minW, usable.w - b.left - b.right);
    const int roomH = std::max(minH, usable.h - b.top - b.bottom);
    const float scale = std::min(float(roomW) / design.width, float(roomH) / design.height);
    const int w = std::max(minW, int(design.width * scale));
    const int h = std::max(minH, int(design.height * scale));
    return {usable.x + b.left + (roomW - w) / 2, usable.y + b.top + (roomH - h) / 2, w, h};
}

// The window, hidden, made for the renderer it will get (without the renderer's flags when they
// cannot be had: no OpenGL, and the renderer draws in software). A window manager takes the
// place a window is made at as its frame's, so it is made where the guessed frame goes; with
// no window manager it is moved to fill the usable area before it is shown, which costs
// nothing then.
SDL_Window* makeWindow(const std::string& title, Size design) {
    const Placement p = fitToDisplay(nullptr, design, kGuessedBorders);
    const int x = p.x - kGuessedBorders.left, y = p.y - kGuessedBorders.top;
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = nullptr;
    if (const Uint32 extra = Renderer::windowFlags()) {
        window = SDL_CreateWindow(title.c_str(), x, y, p.w, p.h, flags | extra);
        if (!window) log("window: none with flags %#x (%s)", unsigned(extra), SDL_GetError());
    }
    if (!window) window = SDL_CreateWindow(title.c_str(), x, y, p.w, p.h, flags);
    if (window && windowManagerOf(window) == WindowManager::Absent) {
        const Placement bare = fitToDisplay(window, design, Borders{});
        SDL_SetWindowSize(window, bare.w, bare.h);
        SDL_SetWindowPosition(window, bare.x, bare.y);
    }
    return window;
}

}  // namespace

std::unique_ptr<Window> Window::createDesktop(const std::string& title, Size design,
                                              Failure* failure) {
    auto fail = [&](Failure::Kind kind, const char* detail) {
        *failure = {kind, detail ? detail : ""};
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return fail(Failure::Kind::NoDisplay, SDL_GetError());
    }
    // SDL falls back to drivers that show nothing; without a real display say so, unless the
    // user chose the driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!chosen || !*chosen) &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
         SDL_strcmp(driver, "evdev") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return fail(Failure::Kind::NoDisplay, nullptr);
    }
    std::unique_ptr<Window> w(new Window());
    w->design_ = design;
    w->window_ = makeWindow(title, design);
    if (!w->window_) {
        fail(Failure::Kind::NoWindow, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_, int(design.width) / 2, int(design.height) / 2);
    w->renderer_.reset(Renderer::createForWindow(w->window_));
    if (!w->renderer_) return fail(Failure::Kind::NoRenderer, SDL_GetError());
    return w;
}

void Window::fitToFrame() {
    SDL_PumpEvents();
    Borders b;
    if (SDL_GetWindowBordersSize(window_, &b.top, &b.left, &b.bottom, &b.right) != 0 ||
        b.top <= 0) {
        return;
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const SDL_Rect usable = usableArea(window_, design_);
    if (x - b.left >= usable.x && y - b.top >= usable.y && x + w + b.right <= usable.x + usable.w &&
        y + h + b.bottom <= usable.y + usable.h) {
        return;
    }
    const Placement place = fitToDisplay(window_, design_, b);
    SDL_SetWindowSize(window_, place.w, place.h);
    SDL_SetWindowPosition(window_, place.x, place.y);
}

}  // namespace pf
