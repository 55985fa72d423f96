// The one step language of the exploration tables. A touch rule's decision and a story event's
// row are both lists of steps, written in the same words. One table of operations (words,
// arguments, handler; operations(), kept in steps_run.cpp) serves the reader here and the
// interpreter, the way script interpreters keep their opcode tables. The words are listed in
// docs/content.md.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/condition.h"

namespace content {
class Faults;
}
namespace exploration {
class Frame;
}

namespace steps {

enum class Op : std::uint8_t {
    End,  // ends a list early (a step whose table could not be linked)
    // The scene's controls.
    Lock,    // clear the selection, hide the controls, touch off
    Unlock,  // touch on, then returning
    TouchOn,
    TouchOff,
    Returning,       // returning alone
    ControlsOn,      // menuButtonAllOn alone (the icon ad is not resumed first)
    ControlsOff,     // clear the selection and hide the controls; touch stays as it is
    MainViewArrows,  // back arrow off, side arrows on, main-view flag 1
    CloseUpArrows,   // side arrows off, back arrow on, main-view flag 0
    ClearSelection,
    // Views and pictures.
    Go,              // to close-up `view`/`choice`: layouts swapped, back arrow on
    ToMainView,      // to main view `view`/`choice`: layouts swapped, side arrows on
    Show,            // `view`/`choice`: layouts swapped, arrows unchanged
    View,            // picture `view` and its layout built; the current layout stays
    Layout,          // the layout of `view` built
    Hide,            // the layout of `view` (null: the current view's) taken out of play
    Picture,         // the background shows `view`/`choice`; no layout changes
    Fade,            // the background fades in to `view`
    HideTag,         // child `number` invisible
    LightTag,        // child `number` fully opaque
    Zoom,            // the background at scale `delay`, back to 1 over `seconds`
    BackgroundHome,  // the background at scale 1, anchored at its centre, at the screen centre
    SetReturnView,   // the back arrow's return view := `view`
    // Timing.
    After,   // after `seconds` → event `next`, on a one-shot timer
    Repeat,  // `number` runs of event `next`, `seconds` apart, the first after `delay`
    Event,   // event `text` at once
    // The item box.
    // `text`, or the form held of `item` (ItemChoice).
    Gain,       // add the item, open the popup, post its notification, touch on
    Add,        // add the item, no popup
    Remove,     // remove the item
    Transform,  // transform the item
    Popup,      // open the popup and post the notification of the item
    // Messages, sound, store.
    Message,      // "messageProgress" := `number`, then the message layer
    OnceMessage,  // Message, the first time only (flag "message{number}Flag")
    OpenMessage,  // the message layer with the passage already stored
    StoryScene,   // "storyProgress" := `number` and on to the story scene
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
    Decide,  // the first branch of `nested` whose condition holds runs
    // The puzzles (puzzles.h): a press on one of their hotspots, or a check.
    Puzzle,  // `puzzle` on the puzzle named `text`
};

// The puzzle operations, each on a puzzle of content/puzzles.txt. Presses take the hotspot's
// place in its tag list (k) and its tag.
enum class Puzzle : std::uint8_t {
    None,     // not a puzzle operation
    Key,      // key k of a key sequence
    Counter,  // counter k of a counter lock
    Socket,   // the socket of the tapped tag takes its item, when that is selected
    Turn,     // a dial's hand one hour on
    Judge,    // a puzzle's answer checked (a key sequence's a moment later)
};

// A press on a puzzle hotspot: its place k in the rule's tag list and its tag.
struct Press {
    int k = 0;
    int tag = 0;
};

// Items named by what the player holds rather than by key.
enum class ItemChoice : std::uint8_t { Key, Chalice, Wine };

struct Animation;
struct Branch;

struct Step {
    Op op = Op::End;
    const char* view = nullptr;    // a view or picture file ("bg4-1.png")
    const char* choice = nullptr;  // a named choice of navigation.txt, instead of `view`
    const char* text = nullptr;    // item key, event, sound file, store key or log line
    const char* text2 = nullptr;   // placement flag
    const char* next = nullptr;    // the follow-up event, without "makeEscapeEvent"
    float seconds = 0;
    float delay = 0;
    int number = 0;
    bool keepIconAds = false;  // StoryScene
    ItemChoice item = ItemChoice::Key;
    Puzzle puzzle = Puzzle::None;
    const Animation* frames = nullptr;
    std::vector<Branch> nested;  // Decide
};

using Steps = std::vector<Step>;

// The first branch whose condition holds decides; its steps run in order.
struct Branch {
    rules::Condition when;
    Steps steps;
    bool continues = false;  // a touch pass goes on after this leaf
};

// One frame of an animation: the picture, the sound beside it, and a layout hidden first.
struct Frame {
    const char* picture;
    const char* sound = nullptr;
    const char* hideFirst = nullptr;
};

// Frames (first d s): F1, F2, …; last: … . One run a second after the first delay, one per
// frame plus the last run, which runs `last`, then shows the final view.
struct Animation {
    float firstDelay = 0;
    std::vector<Frame> frames;
    Steps last;
    const char* finalView = nullptr;
    // The final picture is shown but the current view name stays what it was.
    bool keepViewName = false;
};

// --- the table of operations ---------------------------------------------------------------

// What follows an operation's words.
enum class Arg : std::uint8_t {
    None,
    Target,     // a view or a named choice "[spot 1-3]"
    View,       // a view with a layout
    OptView,    // a view, or nothing for the current one
    Picture,    // any picture of the pack, or a named choice "[organ]"
    Number,     // an integer
    Story,      // N [keeping icon ads]
    Event,      // an event, run at once
    After,      // T EVENT
    Repeat,     // N every T first D EVENT
    Item,       // an item key, or [chalice] / [wine]: the form of it held
    Sound,      // a sound, without ".mp3"
    Text,       // the rest of the step
    Frames,     // a frames block of the event table
    Placement,  // K flag F then EVENT; K may be [chalice] or [wine]
    Puzzle,     // a puzzle of puzzles.txt by name ("riddle1"), of the operation's kind
    Zoom,       // from S over T
    Assign,     // KEY := VALUE (the words are the separator)
    Nested,     // ( DECISION )
};

// One operation: the words that start it (the reader), what follows them, and what it does
// (the interpreter). Longer words come before shorter ones they begin with.
struct Operation {
    std::string_view words;
    Op op;
    Arg arg;
    // Runs the step; true when it is a decision whose leaf lets a touch pass go on.
    bool (*run)(exploration::Frame& frame, const Step& step, const Press& press);
    Puzzle puzzle = Puzzle::None;  // which puzzle operation, for the rows of Op::Puzzle
};

// Every operation of the language, in the order the reader tries them (steps_run.cpp).
std::span<const Operation> operations();

// --- reading -------------------------------------------------------------------------------

// What a reader needs besides the text: where faults go, and the names it has to resolve later
// (events and frames may be written after the rows that use them).
struct ReadContext {
    content::Faults* faults = nullptr;
    int line = 0;
    std::vector<std::pair<int, std::string>>* eventsUsed = nullptr;  // (line, event)
    std::vector<std::pair<int, std::string>>* framesUsed = nullptr;  // (line, frames name)
    // Conditions' names are checked as they are read; a table that checks them once all tables
    // are read (the touch rules, in their cross-check) turns this off.
    bool checkConditions = true;
    // The puzzles' own rows may not name puzzles (their table is being read).
    bool inPuzzles = false;
};

// One step ("go bg4-1-2a", "after 1 403a", "event404a := false"); false (with a fault) when it
// does not read. "( DECISION )" is a nested decision.
bool readStep(std::string_view text, Step* step, ReadContext& ctx);
// Steps separated by ";". `continues` (may be null) is set by a "continue" step.
bool readSteps(std::string_view text, Steps* steps, bool* continues, ReadContext& ctx);
// Branches separated by "|": "if COND: STEPS", "with K[, K…]: STEPS", "else: STEPS" or STEPS.
std::vector<Branch> readDecision(std::string_view text, ReadContext& ctx);

// Walks every step of the game's tables, nested ones too, with the file and line it is written
// on. The registry of tables has the one walker (content::forEachStep) and hands it to the
// cross-checks of tables below it.
using StepWalker =
    void (*)(const std::function<void(const Step& step, const char* file, int line)>& fn);

// Every step of a decision, nested ones too, in order.
void forEachStepOf(const std::vector<Branch>& decision, const std::function<void(const Step&)>& fn);
void forEachStepOf(const Steps& list, const std::function<void(const Step&)>& fn);

// The words of every operation, for the docs and the checks: "go VIEW", "after T EVENT", ….
std::vector<std::string> vocabulary();

}  // namespace steps
