// The director: design resolution, the running scene and its transitions, the frame loop.
#pragma once

#include <vector>

#include "platform/action.h"
#include "platform/geometry.h"
#include "platform/ref.h"
#include "platform/scheduler.h"
#include "platform/touch.h"

namespace pf {

class Node;
class Renderer;
class Scene;

// The host's drawable surface: its size in pixels.
class View {
  public:
    // The host's one view; the application attaches it to the director at launch.
    static View& main() {
        static View view;
        return view;
    }
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(Size s) { frameSize_ = s; }

  private:
    Size frameSize_{854 * 2, 480 * 2};
};

enum class ResolutionPolicy { ShowAll };

class Director {
  public:
    static Director& get();

    // --- display ----------------------------------------------------------------
    void setView(View* view) { view_ = view; }
    View* getView() const { return view_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size (854 × 480 unless set otherwise).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    // Where the design area lands in the view, in pixels (origin top left): uniform scale,
    // centred, borders where the aspect ratios differ.
    Rect viewportInPixels() const;
    // View pixels (origin top left) to design points (origin bottom left).
    Vec2 pixelsToDesign(Vec2 pixels) const;
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- frame loop -------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // One frame: HTTP responses, timers, actions, transitions, then the deferred releases.
    // Does nothing but drain the pool while the loop is stopped.
    void tick(float dt);
    // Draws the running scene (and a transition in progress) into the renderer.
    void render(Renderer& renderer);
    // Seconds of frames run so far.
    double getTotalTime() const { return totalTime_; }
    unsigned long getFrameCount() const { return frames_; }

    // --- scenes -----------------------------------------------------------------
    void runWithScene(Scene* scene);
    // Replaces the running scene behind a fade through black of the given duration (0 swaps on
    // the next frame). The old scene exits for good.
    void replaceScene(Scene* scene, float fadeSeconds);
    // Shows a scene over the running one behind a fade; the one below is kept, not cleaned up.
    void pushScene(Scene* scene, float fadeSeconds);
    // Back to the scene below, without a transition; the popped scene exits for good.
    void popScene();
    // The scene that runs, or that will run once the transition in progress ends.
    Scene* getRunningScene() const { return running_; }
    bool isInTransition() const { return transition_.active; }
    // A scene change asked for and not yet done, or a transition still running.
    bool isChangingScene() const { return transition_.active || pending_.kind != Pending::None; }
    // Drops every cached texture that no node uses.
    void purgeCachedData();

    // --- facilities -------------------------------------------------------------
    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    TouchDispatcher& getTouchDispatcher() { return touches_; }

    // Ends every scene and clears timers, actions, handlers and the pool (tests, shutdown).
    void reset();

  private:
    Director() = default;
    void beginPending();
    void finishTransition();

    View* view_ = nullptr;
    Size designSize_{854, 480};
    float contentScale_ = 1;
    bool displayStats_ = false;
    double interval_ = 1.0 / 60;
    bool animating_ = true;
    double totalTime_ = 0;
    unsigned long frames_ = 0;

    Scene* running_ = nullptr;   // retained
    std::vector<Scene*> stack_;  // scenes under the running one (pushScene), retained
    struct Pending {
        enum Kind { None, Replace, Push, Pop } kind = None;
        Scene* scene = nullptr;  // retained
        float fade = 0;
    } pending_;
    struct Transition {
        bool active = false;
        Scene* outgoing = nullptr;  // retained; drawn in the first half
        bool keepOutgoing = false;  // push: the outgoing scene stays on the stack
        float duration = 0;
        float elapsed = 0;
    } transition_;

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
};

}  // namespace pf
