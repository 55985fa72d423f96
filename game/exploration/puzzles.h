// The puzzles built into the exploration views, each with its state, the press on its hotspots
// and its check side by side: the organ, the clock, the five-button lock, the four counter
// locks, the sockets of the spot 7 fixture, the apples' stands (checked by their event) and the
// chalice. The scene owns one Puzzles; steps reach it through the "puzzle" operations.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "game/exploration/steps.h"

namespace content {
class Faults;
}

namespace exploration {
class Frame;
}

namespace puzzles {

// Named tags of the puzzles' pictures.
inline constexpr int kClockHandTag = 140;
inline constexpr int kClockConfirmTag = 141;
inline constexpr int kClockTurnTag = 142;
inline constexpr int kSequencePressedTagBase = 161;  // the pressed sprite of button k is + k

struct Organ {
    int key = 0;    // the key last pressed, 0 after a check
    int stage = 0;  // progress through the melody
};

struct Clock {
    float angle = 0;  // of the hand, degrees
    bool clockwise = true;
    bool sequenceCorrect = false;
    bool moved = false;
    int hour = 0;   // 0-11
    int stage = 0;  // 0 idle, 1-3 the stage of the combination
};

struct Sequence {
    int button = 0;  // the button last pressed, 0 after a check
    int stage = 0;
};

// A counter lock: its view, its buttons' tags, the top value and the picture stem.
struct CounterLock {
    const char* name;  // "riddle1"
    const char* view;
    int firstTag;
    int buttons;
    int top;           // the last value before the counter wraps to 0
    const char* stem;  // picture of button k at value c: stem + k + "count" + c + ".png"
    const char* event;
};
// In the order the "counter NAME" step numbers them: riddle1, riddle5, riddle6, riddle3.
std::span<const CounterLock> counterLocks();

struct Socket {
    const char* item;  // what has to be selected
    const char* flag;  // true until the socket is filled
    const char* event;
};
// Sockets 1 … 5 of the spot 7 fixture (tags 68 … 72).
std::span<const Socket> sockets();

// --- the answers ------------------------------------------------------------------------

// Clock dial (402): the hour each confirmed stage needs and the direction of the next turns.
struct ClockStage {
    int hour;
    bool clockwiseAfter;
    const char* rightLog;  // written while every stage so far was right
};
struct ClockPuzzle {
    const char* view;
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
    const char* check;  // the event every key runs, which judges it a moment later
};

// Five-button lock (424).
struct SequencePuzzle {
    std::span<const int> buttons;
    int pressedTagBase;  // the pressed sprite of button k is this + k
    const char* view;
    const char* solved;
    float judgeDelay;
    const char* check;                   // the event every press runs
    std::span<const char* const> tools;  // one of them must be selected (the hammer)
};

// The knife on the chalice (447): it takes the blood unless the chalice holds blood already.
struct ChalicePuzzle {
    const char* knife;
    const char* bloody;  // the form that takes no more
    const char* event;
};

// The medal's socket refuses anything else with this examination message, once.
inline constexpr int kMedalRefusedMessage = 440;

const ClockPuzzle& clockPuzzle();
const OrganPuzzle& organPuzzle();
const SequencePuzzle& sequencePuzzle();
const ChalicePuzzle& chalicePuzzle();

// Organ key k (1 … 12) plays its note.
std::string_view organKeySound(int k);

// The state of every puzzle of one scene.
struct State {
    Organ organ;
    Clock clock;
    Sequence sequence;
    std::array<int, 3> riddle1{};
    std::array<int, 5> riddle3{};
    std::array<int, 4> riddle5{};
    std::array<int, 6> riddle6{};
    // The counters of a lock by its index in counterLocks().
    std::span<int> counters(int lock);
};

using Press = steps::Press;

// Checks the puzzles against the views: every tag they drive is in its view's layout, and the
// items and flags they name exist. Faults are of views.txt as a whole (line 0).
void crossCheck(content::Faults& faults);

// Runs one puzzle operation on the scene.
void operate(exploration::Frame& scene, const steps::Step& step, const Press& press);

}  // namespace puzzles
