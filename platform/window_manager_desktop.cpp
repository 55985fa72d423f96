// Asks the X server whether a window manager runs, through the connection SDL holds.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/window_manager.h"

namespace pf {

// Goes from SDL's window to its X display and root window, and reads there which events clients
// have selected; where a step fails, the answer is Unknown.
WindowManager windowManagerOf(SDL_Window* window) {
#if defined(TOLLMERE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version against its own struct layout, so it is set before the call.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return WindowManager::Unknown;
    }
    Display* display = info.info.x11.display;
    XWindowAttributes own, root;
    if (!XGetWindowAttributes(display, info.info.x11.window, &own) ||
        !XGetWindowAttributes(display, own.root, &root)) {
        return WindowManager::Unknown;
    }
    // all_event_masks joins the selections of all clients, so another program's shows here.
    return (root.all_event_masks & SubstructureRedirectMask) != 0 ? WindowManager::Present
                                                                  : WindowManager::Absent;
#else
    (void)window;
    return WindowManager::Unknown;
#endif
}

}  // namespace pf
