// A window and its renderer for a host that holds no SDL types: the phone's one full-screen
// window. (The desktop's resizable window is made by its host.)
#pragma once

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
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Renderer& renderer() { return *renderer_; }
    // The renderer's output size in pixels.
    Size pixelSize() const;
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
};

}  // namespace pf
