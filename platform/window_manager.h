// Whether a window manager frames the windows of a display, asked of the display itself.
#pragma once

struct SDL_Window;

namespace pf {

enum class WindowManager { Absent, Present, Unknown };

// For the display the window is on. On X11 a window manager is the one client that takes the
// root window's structure requests; Absent or Present there. Unknown on other video drivers (or a
// build without Xlib), where a desktop always has one. Main thread; never fails.
WindowManager windowManagerOf(SDL_Window* window);

}  // namespace pf
