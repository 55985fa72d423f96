// The exploration scene as the step interpreter, the puzzles and the tests see it: a frame that
// shows a picture and the layouts of views, switches its controls, locks, opens overlays and
// runs events and timers. Escape1GameScene is the one implementation.
//
// Order of life, for the frame and the overlays it opens:
//   1. create: the frame registers its notification observers, makes its controls and icon
//      ads, chooses the starting view (building its layout) and makes the background.
//   2. enter: the scene joins the running scene; its touch handler is registered before its
//      children enter, so its own menus (the controls) are asked before the picture.
//   3. ready: after the transition the first touch reaches dispatch; a new game's opening
//      sequence has already started from create, on the scene's timers.
//   4. overlays: openOverlay adds the overlay (or shows the one still there, hidden, and posts
//      its reopen note) and, as its row in the scene's overlay table says, hides the controls
//      and the icon ads (all but the message layer). The overlay claims every touch while shown
//      (priority -128, swallowing) and reports back by posting notes::kReturning, or the event
//      it starts, which shows the controls again. It never holds a pointer to the frame.
//   5. exit for good: observers and timers go with the scene; an overlay still open goes too.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/exploration/puzzles.h"

namespace pf {
class Node;
class Sprite;
}  // namespace pf

namespace exploration {

// The background picture's tag and z among the frame's children.
inline constexpr int kBackgroundTag = 2;
inline constexpr int kBackgroundZ = 4;

// The overlays the frame opens, each one row of the scene's overlay table.
enum class Overlay { SystemMenu, ItemBox, Help, Message, ItemPopup };

class Frame {
  public:
    virtual ~Frame() = default;

    // --- views ------------------------------------------------------------------------------
    // Puts the layout of a view into play / out of play; unknown views do nothing.
    virtual void showLayout(std::string_view view) = 0;
    virtual void hideLayout(std::string_view view) = 0;
    // The background shows `picture`, which becomes the current view; layouts stay.
    virtual void changeBackGround1(const char* picture) = 0;
    // The same, the picture fading in from transparent over a second.
    virtual void makeFadeOutBackGround(const char* picture) = 0;
    // The background sprite, made centred from `picture` when there is none yet.
    virtual pf::Sprite* backgroundSprite(const char* picture) = 0;
    // A sprite of a layout (or any child) by tag; null when it was never made.
    virtual pf::Node* child(int tag) = 0;
    virtual const char* currentView() const = 0;
    // The view the back arrow returns to; "" when unset.
    virtual const char* returnView() const = 0;
    virtual void setReturnView(const char* view) = 0;

    // --- controls ---------------------------------------------------------------------------
    virtual void menuButtonAllOn() = 0;   // menu buttons and the arrows of the current mode
    virtual void menuButtonAllOff() = 0;  // the same hidden, and the icon ads
    // Side arrows on and back arrow off (a main view), or the other way round (a close-up).
    virtual void mainViewArrows() = 0;
    virtual void closeUpArrows() = 0;
    // True while the side arrows are the navigation (a main view), false in a close-up.
    virtual bool onMainView() const = 0;
    virtual void setTouchEnabled(bool on) = 0;
    virtual void lock() = 0;    // clear the selection, hide the controls, touch off
    virtual void unlock() = 0;  // touch on, then returning
    virtual void returning() = 0;
    // The selected-item frame hidden and the selection cleared.
    virtual void makeItemSelectedFrameOff() = 0;

    // --- overlays and notifications ------------------------------------------------------------
    virtual void openOverlay(Overlay overlay) = 0;
    virtual void post(std::string_view name) = 0;

    // --- story ---------------------------------------------------------------------------------
    // Runs the event "makeEscapeEvent" + name; false when there is none.
    virtual bool runEvent(std::string_view name) = 0;
    // Timers of the scene, by name: once after `delay`; `runs` times `interval` apart.
    virtual void after(float delay, const std::string& name, std::function<void()> run) = 0;
    virtual void every(float interval, unsigned runs, float delay, const std::string& name,
                       std::function<void()> run) = 0;
    virtual bool pending(const std::string& name) const = 0;
    // The step counter of the frame animation that runs; 0 when none runs.
    virtual int& animationStep() = 0;
    virtual puzzles::State& puzzles() = 0;
    // Leaves for the story scene of passage group `story`.
    virtual void toStoryScene(int story, bool keepIconAds) = 0;
};

}  // namespace exploration
