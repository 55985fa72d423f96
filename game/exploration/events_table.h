// The story events of the exploration scene as data (content/events.txt): one row per event
// operation, keyed by its full name ("makeEscapeEvent404f"), whose steps the interpreter in
// escape1_events.cpp runs in order. The puzzles' answers (clock, organ, five buttons) are
// tables here; the counter locks' answers are rows of the file.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace content {
struct Fault;
}

namespace events {

inline constexpr char kEventPrefix[] = "makeEscapeEvent";
inline constexpr char kEventsFile[] = "events.txt";

enum class Op : std::uint8_t {
    End,  // an unused step slot: the list ends here
    // Control of the scene.
    Lock,    // clear the selection, hide the controls, touch off
    Unlock,  // touch on, then returning
    TouchOn,
    TouchOff,
    Returning,    // returning alone
    ControlsOn,   // menuButtonAllOn alone (the icon ad is not resumed first)
    ControlsOff,  // clear the selection and hide the controls; touch stays as it is
    ToMainView,   // back arrow off, side arrows on, main-view flag 1
    // Timing.
    After,   // after `seconds` → `next`, on a one-shot timer
    Repeat,  // `number` runs of `next`, `seconds` apart, the first after `delay`
    Run,     // `next` at once
    // The item box.
    Gain,   // add `text`, open the popup, post its notification, touch on
    Add,    // add `text`, no popup
    Turn,   // transform `text`
    Popup,  // open the popup and post the notification of `text`
    Drop,   // remove `text`
    // Pictures and layouts.
    View,     // changeBackGround1(`text`) and build its hotspots
    Hide,     // hide the hotspots of `text`
    Layout,   // build the hotspots of `text`
    Picture,  // changeBackGround1(`text`) only
    Fade,     // makeFadeOutBackGround(`text`)
    HideTag,  // child `number` invisible
    // Messages, sound, store.
    Message,      // "messageProgress" := `number`, then makeMessage1
    OpenMessage,  // makeMessage1 with the passage already stored
    Sound,        // effect `text`
    StopMusic,
    Log,             // the line `text`
    SetFlag,         // boolean `text` := `number` != 0
    SetInt,          // integer `text` := `number`
    AnimationStep,   // animation step := `number`
    AnimationStart,  // animation step := 1 when it is 0
    // Compound forms.
    Frames,  // the frame animation `frames`
    Place,   // drop the item, its placement flag `text2` := false, lock; after 1 s → `next`
    Take,    // add the item back, flag `text2` := true, lock; after 1 s → `next`
    If,      // `branch`
    // The named checks.
    ClockCheck,      // the three-turn clock combination
    OrganCheck,      // one organ key, judged 0.3 s later
    SequenceCheck,   // one of the five buttons, judged 0.3 s later
    CounterCheck,    // the counter puzzle of event `number`
    OpeningFrame,    // one run of the opening animation
    BackgroundHome,  // background scale 1, anchor at its centre, at the screen centre
    PourWine,        // the chalice takes the wine, whatever it held
};

// Items named by what the player holds rather than by key.
enum class ItemChoice : std::uint8_t { Key, Chalice, Wine };

struct Animation;
struct Branch;

struct Step {
    Op op = Op::End;
    const char* text = nullptr;   // item key, view, picture, sound, store key or log line
    const char* text2 = nullptr;  // placement flag
    const char* next = nullptr;   // the follow-up, without "makeEscapeEvent"
    float seconds = 0;
    float delay = 0;
    int number = 0;
    ItemChoice item = ItemChoice::Key;
    const Animation* frames = nullptr;
    const Branch* branch = nullptr;
};

inline constexpr std::size_t kMaxSteps = 8;
using Steps = std::array<Step, kMaxSteps>;

// One frame of an animation: the picture, the sound beside it, and a layout hidden first.
struct Frame {
    const char* picture;
    const char* sound = nullptr;
    const char* hideFirst = nullptr;
};

// Frames (first d s): F1, F2, …; last: … . One run a second after the first delay, one per
// frame plus the last run, which runs `last`, then shows the final view.
struct Animation {
    float firstDelay;
    std::span<const Frame> frames;
    Steps last;
    const char* finalView;
    // The final picture is shown but the current view name stays what it was.
    bool keepViewName = false;
};

// A store flag and the value it must read.
struct FlagTest {
    const char* key = nullptr;  // null: an unused slot
    bool def = false;
    bool is = true;
};

// Runs `then` when every test holds, else `otherwise`.
struct Branch {
    std::array<FlagTest, 2> all;
    Steps then;
    Steps otherwise{};
};

struct EventRow {
    const char* name;  // "makeEscapeEvent404f"
    Steps steps;
};

// --- the puzzles --------------------------------------------------------------------------

// Clock dial (402): the hour each confirmed stage needs and the direction of the next turns.
struct ClockStage {
    int hour;
    bool clockwiseAfter;
    const char* rightLog;  // written while every stage so far was right
};
struct ClockPuzzle {
    std::span<const ClockStage> stages;
    int handTag;
    const char* confirmSound;
    const char* solved;  // the event run on the right combination
};

// Organ (404): the melody, and which organ view is in use by the two flags.
struct OrganView {
    bool event404b;
    bool event404a;  // read only when event404b is true
    const char* view;
};
struct OrganPuzzle {
    std::span<const int> melody;
    std::span<const OrganView> views;
    const char* openFlag;  // true until the organ has been opened once
    const char* sound;
    const char* solved;
    float judgeDelay;
};

// Five-button lock (424).
struct SequencePuzzle {
    std::span<const int> buttons;
    int pressedTagBase;  // the pressed sprite of button k is this + k
    const char* view;
    const char* solved;
    float judgeDelay;
};

// Counter locks (405, 416, 433, 438): the required value of every counter, in button order.
enum class Counters : std::uint8_t { Riddle1, Riddle3, Riddle5, Riddle6 };
struct CounterPuzzle {
    int event;
    Counters counters;
    std::span<const int> required;
    Steps solved;
};

// One run of the opening animation, chosen by the animation step.
struct OpeningFrame {
    int step;
    const char* picture;  // faded in
    int nextStep;
    float zoomFrom;     // 0: no zoom; else the background starts at this scale …
    float zoomSeconds;  // … and returns to 1 over this time
    Steps then;
};

// The chalice filled with wine (444a): a blood chalice turns first, then the first form held.
struct WinePour {
    const char* turnedFirst;
    std::array<const char*, 3> firstHeld;
    const char* popup;
};

std::span<const EventRow> eventTable();
// By full name; null when this build has no such event.
const EventRow* findEvent(std::string_view fullName);
// What was wrong in events.txt; empty when it read cleanly.
const std::vector<content::Fault>& eventFaults();

const ClockPuzzle& clockPuzzle();
const OrganPuzzle& organPuzzle();
const SequencePuzzle& sequencePuzzle();
std::span<const CounterPuzzle> counterPuzzles();
const CounterPuzzle* findCounterPuzzle(int event);
std::span<const OpeningFrame> openingFrames();
const WinePour& winePour();

}  // namespace events
