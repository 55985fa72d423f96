// SDL's events to the host's calls, and the touches a host hands the director.
#include "platform/event_loop.h"

#include <SDL.h>

#include "platform/director.h"
#include "platform/renderer.h"
#include "platform/touch.h"

namespace pf {

namespace {

// Goes by keycode, not scancode, so the active keyboard layout decides which key counts. Both
// Enter keys give the same value.
Key keyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_F11:
            return Key::F11;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_AC_BACK:  // Android's back key
            return Key::Back;
        default:
            return Key::Other;
    }
}

}  // namespace

// Scales each axis by output size over window size: in a window 800 wide with 1600 pixels of
// output, x = 100 becomes 200.
Vec2 EventLoop::windowToPixels(float x, float y) const {
    // Window coordinates differ from the renderer's pixels on high-density screens.
    int ww = 1, wh = 1, ow = 1, oh = 1;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_.sdl())) {
        SDL_GetWindowSize(window, &ww, &wh);
    }
    SDL_GetRendererOutputSize(renderer_.sdl(), &ow, &oh);
    // Guards the divisions below; a window without area gets its coordinates back unscaled.
    if (ww <= 0 || wh <= 0) return Vec2(x, y);
    return Vec2(x * float(ow) / float(ww), y * float(oh) / float(wh));
}

// SDL gives finger positions as fractions of the window, from 0 to 1, so the output size alone is
// enough: 0.5 across 1920 pixels is 960.
Vec2 EventLoop::fingerToPixels(float x, float y) const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_.sdl(), &ow, &oh);
    return Vec2(x * float(ow), y * float(oh));
}

void EventLoop::pump(EventHandler& handler) {
    // The flag changes before the handler is called, so inBackground() already answers true inside
    // background(). goForeground mirrors this.
    auto goBackground = [&] {
        if (background_) return;
        background_ = true;
        handler.background();
    };
    auto goForeground = [&] {
        if (!background_) return;
        background_ = false;
        handler.foreground();
    };
    SDL_Event e;
    // Runs until the queue is empty, so events that arrive while handlers run are delivered in the
    // same call.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                handler.quit();
                break;
            // Android tells both the app and the window; either comes first, each trip counts
            // once. Android's events are read here, on the main thread, not in an event watch
            // on Java's thread: the game is only ever called on this one.
            case SDL_APP_WILLENTERBACKGROUND:
                goBackground();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                goForeground();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED:
                        goBackground();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // A window's first showing lands here too; background_ is still false then, so
                    // foreground() is not called.
                    case SDL_WINDOWEVENT_SHOWN:
                        goForeground();
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        handler.resized();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        handler.focusLost();
                        break;
                    default:
                        break;
                }
                // Reached by every window event, also those the inner switch ignores, such as
                // exposure. A size change gives resized() first, then redraw().
                handler.redraw();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyPress k;
                k.key = keyOf(e.key.keysym.sym);
                k.down = e.type == SDL_KEYDOWN;
                k.repeat = e.key.repeat != 0;
                k.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
                handler.key(k);
                break;
            }
            // The frame composed for a retained renderer went with the device or the targets.
            case SDL_RENDER_DEVICE_RESET:
                // Comes before the handler's calls, so a host that draws from inside them does not
                // build on the lost frame.
                renderer_.forgetComposition();
                handler.renderDeviceReset();
                handler.redraw();
                break;
            // Here only the contents of render targets are lost and other textures survive, so the
            // host gets no renderDeviceReset().
            case SDL_RENDER_TARGETS_RESET:
                renderer_.forgetComposition();
                handler.redraw();
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touch screens also send mouse events; the finger ones count.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // A release whose press was not reported, for instance one made outside the
                // window, is dropped, so Ended does not arrive without a Began.
                if (!down && !mouseDown_) break;
                mouseDown_ = down;
                handler.touch(down ? TouchPhase::Began : TouchPhase::Ended,
                              windowToPixels(float(e.button.x), float(e.button.y)));
                break;
            }
            case SDL_MOUSEMOTION:
                // Needs both the press seen here and the button state carried by the event, so
                // plain hovering reports nothing.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID &&
                    (e.motion.state & SDL_BUTTON_LMASK)) {
                    handler.touch(TouchPhase::Moved,
                                  windowToPixels(float(e.motion.x), float(e.motion.y)));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const long long finger = e.tfinger.fingerId;
                const Vec2 at = fingerToPixels(e.tfinger.x, e.tfinger.y);
                if (e.type == SDL_FINGERDOWN) {
                    // The followed finger keeps its claim until its own up event. A second
                    // finger's down, moves and up all fall through unreported.
                    if (finger_ >= 0) break;  // one touch at a time
                    finger_ = finger;
                    handler.touch(TouchPhase::Began, at);
                } else if (finger == finger_) {
                    const bool up = e.type == SDL_FINGERUP;
                    // Frees the slot for the next finger that goes down. One already resting on
                    // the screen is not taken over; it has to lift and press again.
                    if (up) finger_ = -1;
                    handler.touch(up ? TouchPhase::Ended : TouchPhase::Moved, at);
                }
                break;
            }
            default:
                break;
        }
    }
}

// The counter's starting point is arbitrary, so only differences between two readings mean
// anything.
double EventLoop::now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void EventLoop::waitForEvents(double seconds) {
    // The null pointer leaves the event in the queue for pump() to read. The time is cut to whole
    // milliseconds: 0.0169 s waits 16 ms, and less than 0.001 s does not wait.
    SDL_WaitEventTimeout(nullptr, int(seconds * 1000));
}

void EventLoop::sleep(double seconds) {
    // Cut to whole milliseconds as well; seconds must not be negative, as the count is unsigned.
    SDL_Delay(Uint32(seconds * 1000));
}

// Positions are converted before anything is stored, so start_ is in design points like the
// location it is compared with.
void TouchFeed::feed(TouchPhase phase, Vec2 pixels) {
    auto& director = Director::get();
    Touch t;
    t.location = director.pixelsToDesign(pixels);
    auto& touches = director.getTouchDispatcher();
    switch (phase) {
        case TouchPhase::Began:
            // Incremented first, so the first touch has id 1; its moves and its end reuse the id.
            t.id = ++id_;
            start_ = t.location;
            t.startLocation = t.location;
            down_ = true;
            touches.touchBegan(t);
            break;
        case TouchPhase::Moved:
            t.id = id_;
            t.startLocation = start_;
            // Moves outside a touch are dropped, as are ends, so the dispatcher sees neither
            // before a Began.
            if (down_) touches.touchMoved(t);
            break;
        case TouchPhase::Ended:
            t.id = id_;
            t.startLocation = start_;
            if (down_) touches.touchEnded(t);
            down_ = false;
            break;
    }
}

}  // namespace pf
