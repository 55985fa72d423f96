// The hosts' one event loop: SDL's window, input and app-lifecycle events, on the desktop and on
// Android alike, turned into calls a host answers, so no host reads SDL's events itself.
#pragma once

#include "platform/geometry.h"

namespace pf {

class Renderer;

enum class TouchPhase { Began, Moved, Ended };

// The keys a host reacts to; every other key is Other.
enum class Key { Other, Space, F11, Enter, Back };

struct KeyPress {
    Key key = Key::Other;
    bool down = false;
    bool repeat = false;  // held down, repeated by the system
    bool alt = false;     // an Alt key is held
};

// What the loop reports; every call comes on the main thread, from inside pump().
class EventHandler {
  public:
    virtual ~EventHandler() = default;
    // The window was closed, or the system ends the app.
    virtual void quit() = 0;
    // The window was minimised, or the app is going to the background; called once per trip.
    virtual void background() {}
    // The window came back, or the app came back to the foreground.
    virtual void foreground() {}
    // The drawable changed size.
    virtual void resized() {}
    // The screen lost what was on it (exposed, restored, resized, targets reset).
    virtual void redraw() {}
    // The window lost the keyboard: keys held are no longer seen going up.
    virtual void focusLost() {}
    virtual void key(const KeyPress&) {}
    // One touch at a time, in the renderer's pixels (origin top left): the left mouse button,
    // or the first finger down (others are ignored until it lifts).
    virtual void touch(TouchPhase, Vec2 /*pixels*/) {}
    // The graphics device was lost and made anew: every GPU texture is gone.
    virtual void renderDeviceReset() {}
};

class EventLoop {
  public:
    // Events of the renderer's window; the renderer must outlive the loop.
    explicit EventLoop(Renderer& renderer) : renderer_(renderer) {}

    // Delivers every event waiting, in order. Main thread only.
    void pump(EventHandler& handler);
    // Whether the app is in the background (between background() and foreground()).
    bool inBackground() const { return background_; }

    // Seconds, steadily rising. Any thread.
    static double now();
    // Returns once an event is waiting or that much time has passed. Main thread only.
    static void waitForEvents(double seconds);
    // That much time, events or not. Any thread.
    static void sleep(double seconds);

  private:
    Vec2 windowToPixels(float x, float y) const;
    Vec2 fingerToPixels(float x, float y) const;

    Renderer& renderer_;
    bool background_ = false;
    bool mouseDown_ = false;
    long long finger_ = -1;  // the finger being followed, -1 for none
};

// A host's touches to the running director: pixels to design points, each touch its own id.
class TouchFeed {
  public:
    void feed(TouchPhase phase, Vec2 pixels);

  private:
    Vec2 start_;
    int id_ = 0;
    bool down_ = false;
};

}  // namespace pf
