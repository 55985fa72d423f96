// The scene in which the game is played: a small frame (picture, layouts, controls, overlays,
// timers) over the content tables. What happens inside it is the tables' steps, run by
// steps_run.cpp and puzzles.cpp through the Frame interface (frame.h). Its parts:
//   escape1_game_scene.cpp  creation, controls, overlays, layouts, arrows, selected-item frame
//   escape1_dispatch.cpp    a tap: one pass over the touch rules
//   escape1_events.cpp      running an event's row, the fading background, the message layer
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/exploration/frame.h"
#include "game/exploration/puzzles.h"
#include "game/exploration/views_data.h"
#include "platform/layer.h"

namespace pf {
class Scene;
class Sprite;
}  // namespace pf

class Escape1GameScene : public pf::Layer, public exploration::Frame {
  public:
    static Escape1GameScene* create();
    static pf::Scene* scene();

    // The names the scene gives the content: the view it opens on, the backdrop of a new
    // game's opening and the event that starts it, and every notification it answers with the
    // story event it runs (null for one that calls a frame operation).
    static constexpr char kFirstView[] = "bg4-1.png";
    static constexpr char kOpeningBackdrop[] = "background0.png";
    static constexpr char kOpeningEvent[] = "401a";
    // Run when a continued game's scene is made: plays again a turn of the story that a quit
    // cut short (its row decides whether one is due).
    static constexpr char kResumeEvent[] = "resume";
    struct Observed {
        std::string name;
        const char* event;
    };
    static std::vector<Observed> observed();
    bool init() override;
    ~Escape1GameScene() override;

    // Touch began runs one dispatch pass and always claims the touch.
    bool onTouchBegan(const pf::Touch& touch) override;
    void onTouchMoved(const pf::Touch& touch) override;
    void onTouchEnded(const pf::Touch& touch) override;
    // "view" gives the current view name (the headless runner's expect-view), "scene" the
    // name scripts know the scene by (expect-scene).
    std::string inspect(std::string_view key) const override;

    // --- frame and controls --------------------------------------------------
    void makeBackGround();
    void changeBackGround1(const char* view) override;
    void menuButtonAllOff() override;
    void menuButtonAllOn() override;
    void returning() override;
    void makeHelpLayer();
    void makeItemSelectedFrame();
    void makeItemSelectedFrameOff() override;
    void sceneChange();
    void menuButtonOn1();  // system menu
    void menuButtonOn2();  // item box
    void menuButtonOn3();  // left arrow
    void menuButtonOn4();  // right arrow
    void menuButtonOn5();  // back arrow
    void menuButtonArrowOn();
    void menuButtonArrowOff();
    void menuButtonBottomArrowOn();
    void menuButtonBottomArrowOff();

    // --- children shared by the scene's parts ------------------------------------
    static constexpr int kTagBackground = exploration::kBackgroundTag;
    static constexpr int kZBackground = exploration::kBackgroundZ;
    // The overlay layers, each one row of a table: its tag and z, how it is made, and how it
    // opens (openOverlay). A new overlay is an Overlay value and a row.
    using Overlay = exploration::Overlay;
    struct OverlaySlot {
        Overlay id;
        const char* name;
        int tag;
        int z;
        pf::Layer* (*make)() = nullptr;
        bool reuse = false;                // a hidden one still there is shown again
        bool touchOnFirst = false;         // the scene's touch goes on before it opens
        const char* madeLog = nullptr;     // logged when it is made ...
        const char* shownLog = nullptr;    // ... and when a hidden one is shown again
        bool logAfter = false;             // the line follows the opening rather than leads it
        const char* reopenNote = nullptr;  // posted when a hidden one is shown again
        bool clearsSelection = false;      // opening it clears the item selection
        bool hidesControls = true;         // the controls and the icon ads make way for it
    };
    static const OverlaySlot& overlaySlot(Overlay id);
    // A new overlay layer, or null (with a log line) when there is none in this build.
    static pf::Layer* makeOverlay(Overlay id);

    // --- layouts ---------------------------------------------------------------
    // makeRiddleBg… / makeNonRiddleBg… of a view, by view name; unknown views do nothing.
    void showLayout(std::string_view view) override;
    void hideLayout(std::string_view view) override;

    // --- story events ------------------------------------------------------------
    void makeFadeOutBackGround(const char* view) override;
    // Runs the event operation "makeEscapeEvent" + name ("404", "401a",
    // "1aChangeBackGround"); false (with a log line) when there is none.
    bool runEvent(std::string_view name) override;
    void lock() override;    // clear the selection, hide the controls, touch off
    void unlock() override;  // touch on, then returning

    // --- for the explorer ------------------------------------------------------------
    // What the player has of the scene besides the store: the view, the back arrow's return
    // view, which arrows are the navigation, whether the picture takes touches, which controls
    // show, and whether the current view's layout is in play.
    struct Screen {
        const char* view = kFirstView;
        const char* returnView = "";
        bool mainView = true;
        bool touch = true;
        std::uint8_t controls = 0;  // bit i: the control with tag 3 + i shows
        bool layoutShown = true;
        // By the names' letters: the same name may sit at two addresses (a literal in each
        // file, or a name read back from bytes).
        bool operator==(const Screen& o) const {
            return std::string_view(view ? view : "") == std::string_view(o.view ? o.view : "") &&
                   std::string_view(returnView ? returnView : "") ==
                       std::string_view(o.returnView ? o.returnView : "") &&
                   mainView == o.mainView && touch == o.touch && controls == o.controls &&
                   layoutShown == o.layoutShown;
        }
    };
    Screen screen() const;
    // A new scene that opens on `screen` instead of choosing its view from the store: no event
    // starts and no music, so a game can be put back where it was.
    static pf::Scene* sceneAt(const Screen& screen);

    // --- touch dispatch ----------------------------------------------------------
    // One pass for a point in design coordinates.
    void dispatchTouch(pf::Vec2 point);

    // --- the frame (frame.h) -------------------------------------------------------
    pf::Sprite* backgroundSprite(const char* picture) override;
    pf::Node* child(int tag) override { return getChildByTag(tag); }
    const char* currentView() const override { return currentViewName; }
    const char* returnView() const override { return returnView_; }
    void setReturnView(const char* view) override { returnView_ = view ? view : ""; }
    void mainViewArrows() override;
    void closeUpArrows() override;
    bool onMainView() const override { return mainViewFlag_ != 0; }
    // The platform's, for the steps too.
    void setTouchEnabled(bool on) override { pf::Layer::setTouchEnabled(on); }
    void openOverlay(Overlay overlay) override;
    void post(std::string_view name) override;
    void after(float delay, const std::string& name, std::function<void()> run) override;
    void every(float interval, unsigned runs, float delay, const std::string& name,
               std::function<void()> run) override;
    bool pending(const std::string& name) const override { return isScheduled(name); }
    int& animationStep() override { return animationStep_; }
    puzzles::State& puzzles() override { return puzzles_; }
    void toStoryScene(int story, bool keepIconAds) override;

  private:
    // The view shown, a string constant of the program (internViewName).
    const char* currentViewName = kFirstView;
    // 1 while a room's main view is shown and the side arrows are the navigation, 0 in a
    // close-up; decides which arrows come back when the controls are shown again.
    std::uint8_t mainViewFlag_ = 1;
    int animationStep_ = 0;
    const char* returnView_ = "";
    puzzles::State puzzles_;
    void registerObservers();
    void makeControls();
    // True when it starts a new game's opening.
    bool chooseStartingView();
    void openOn(const Screen& screen);
    void arrow(int which);
};
