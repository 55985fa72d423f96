// A window and its renderer for hosts that hold no SDL types: the phone's one full-screen window,
// and the desktop's resizable one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/geometry.h"

struct SDL_Window;

namespace pf {

class Renderer;

class Window {
  public:
    // Starts SDL's video and events and opens a window filling the display, landscape, with
    // Android's back key handed to the game rather than ending the activity. Null, with why in
    // *why, when there is no display or no renderer. Main thread only.
    static std::unique_ptr<Window> createFullScreen(const std::string& title, std::string* why);

    // Why no desktop window could be had; detail is the system's words, possibly empty.
    struct Failure {
        enum class Kind { NoDisplay, NoWindow, NoRenderer } kind = Kind::NoDisplay;
        std::string detail;
    };
    // Starts SDL's video and events and makes the desktop's window, hidden until show(): the
    // largest of the design's shape whose frame fits the display's usable area, centred,
    // resizable down to half the design, made for the renderer it gets (so SDL never makes it
    // again, which on screen is a second window). A video driver that shows nothing (offscreen,
    // dummy, evdev) counts as no display unless SDL_VIDEODRIVER chose it. Null, with *failure
    // filled, when there is no display, no window or no renderer. Main thread only.
    // Desktop only.
    static std::unique_ptr<Window> createDesktop(const std::string& title, Size design,
                                                 Failure* failure);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer() { return *renderer_; }
    // The renderer's output size in pixels.
    Size pixelSize() const;
    // The display's refresh period, in seconds (1/60 when it does not say). Main thread.
    double refreshPeriod() const;

    // The window's icon from RGBA pixels, rows top down (4 bytes a pixel); nothing happens when
    // the system takes none. Main thread.
    void setIcon(int width, int height, const std::uint8_t* rgba);
    // Shows a hidden window; a window manager frames it meanwhile. Main thread.
    void show();
    // Once a window manager has framed the shown window, its borders are known: the window is
    // fitted again only when its real frame does not fit the usable area, since each change
    // waits for the window manager's answer. Nothing without a window manager. Desktop only;
    // main thread.
    void fitToFrame();
    // Full screen at the desktop's resolution, or back to the window. Main thread.
    void toggleFullScreen();
    // Minimises the window: on Android the home screen comes up and the app goes to the
    // background, as with the home key. Main thread.
    void minimize();
    // A box over the window with an error and an OK button; returns once it is closed, or at
    // once when the system cannot show one. Main thread.
    void showError(const std::string& title, const std::string& text);

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    Size design_;
};

}  // namespace pf
