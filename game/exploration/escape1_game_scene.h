// The scene in which the game is played: the frame and controls, the views and their hotspots,
// touch dispatch, arrows and story events. Its parts live in separate files:
//   escape1_game_scene.cpp  creation, controls, overlays, layouts, arrows, selected-item frame
//   escape1_dispatch.cpp    the touch rule interpreter
//   escape1_events.cpp      the story event interpreter, puzzle checks, opening sequence
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/exploration/puzzles.h"
#include "platform/layer.h"

namespace pf {
class Scene;
class Sprite;
}  // namespace pf

// A view or picture name kept as a program constant: the scene's current view and return view
// only ever point at such strings. Interns names that are formed at run time (key pictures).
const char* internViewName(std::string_view name);

class Escape1GameScene : public pf::Layer {
  public:
    static Escape1GameScene* create();
    static pf::Scene* scene();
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
    void changeBackGround1(const char* view);
    void menuButtonAllOff();
    void menuButtonAllOn();
    void returning();
    void makeItemFrame();
    void makeHelpLayer();
    void makeItemSelectedFrame();
    void makeItemSelectedFrameOff();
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
    static constexpr int kTagBackground = 2;
    static constexpr int kZBackground = 4;
    // The overlay layers, each at its own tag and z, made through one table. make is null while
    // the overlay's class is not in this build; the scene then logs and carries on without it.
    enum class Overlay { SystemMenu, ItemBox, Help, Message, ItemPopup };
    struct OverlaySlot {
        Overlay id;
        const char* name;
        int tag;
        int z;
        pf::Layer* (*make)();
    };
    static const OverlaySlot& overlaySlot(Overlay id);
    // A new overlay layer, or null (with a log line) when there is none in this build.
    static pf::Layer* makeOverlay(Overlay id);

    // --- layouts ---------------------------------------------------------------
    // makeRiddleBg… / makeNonRiddleBg… of a view, by view name; unknown views do nothing.
    void showLayout(std::string_view view);
    void hideLayout(std::string_view view);
    // By operation name ("makeRiddleBg4_1_2a"); false when there is no such operation.
    bool layoutOperation(std::string_view operation);

    // --- story events ------------------------------------------------------------
    void makeFadeOutBackGround(const char* view);
    void makeMessage1();
    // Runs the event operation "makeEscapeEvent" + name ("404", "401a",
    // "1aChangeBackGround"); false (with a log line) when there is none.
    bool runEvent(std::string_view name);
    // Step forms shared by events and dispatch.
    void lock();    // clear the selection, hide the controls, touch off
    void unlock();  // touch on, then returning

    // --- touch dispatch ----------------------------------------------------------
    // One pass for a point in design coordinates.
    void dispatchTouch(pf::Vec2 point);

    // --- fields, in declared order (read and written by dispatch and events) -----
    std::uint8_t mainViewFlag = 1;
    int animationStep = 0;
    const char* currentViewName = "bg4-1.png";
    const char* returnView = "";

    // The puzzles' state (organ, clock, locks), made with the scene.
    puzzles::State& puzzles() { return puzzles_; }

  private:
    puzzles::State puzzles_;
    void registerObservers();
    void makeControls();
    void chooseStartingView();
    void arrow(int which);
};
