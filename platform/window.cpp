// The phone's full-screen window and its renderer, and what both hosts' windows do alike.
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/renderer.h"

namespace pf {

// Brings up SDL's video and events, then the window, then the renderer that draws into it, and
// takes them down in reverse order. The destructor quits the subsystems only when there is a
// window, so a Window that owns one also owns that start of SDL. The other methods use window_ or
// renderer_ unchecked, which holds because creation hands out a Window only with both set.
std::unique_ptr<Window> Window::createFullScreen(const std::string& title, std::string* why) {
    // Before the video starts: SDL reads these as it does.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *why = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                  854, 480, SDL_WINDOW_FULLSCREEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        *why = std::string("cannot open a window: ") + SDL_GetError();
        // With window_ null the destructor skips this, so it is done here, after SDL_GetError()
        // has been read.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->renderer_.reset(Renderer::createForWindow(w->window_));
    if (!w->renderer_) {
        *why = std::string("cannot draw into the window: ") + SDL_GetError();
        // Dropping w runs the destructor, which destroys the window and quits the subsystems.
        return nullptr;
    }
    return w;
}

Window::~Window() {
    renderer_.reset();  // before its window
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

Size Window::pixelSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_->sdl(), &w, &h);
    return Size(float(w), float(h));
}

double Window::refreshPeriod() const {
    SDL_DisplayMode mode;
    // A negative index means failure and becomes display 0.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / mode.refresh_rate;
    }
    return 1.0 / 60;
}

void Window::setIcon(int width, int height, const std::uint8_t* rgba) {
    // The surface borrows the caller's pixels, which must stay valid until it is freed; the pitch
    // of width * 4 allows no row padding.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Window::show() {
    SDL_ShowWindow(window_);
}

void Window::toggleFullScreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so either kind of full screen counts.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::minimize() {
    SDL_MinimizeWindow(window_);
}

void Window::showError(const std::string& title, const std::string& text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_);
}

}  // namespace pf
