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

#include "game/exploration/steps.h"

namespace content {
struct Fault;
}

namespace events {

inline constexpr char kEventPrefix[] = "makeEscapeEvent";
inline constexpr char kEventsFile[] = "events.txt";

// The events' steps are the exploration tables' one step language.
using Op = steps::Op;
using Step = steps::Step;
using Steps = steps::Steps;
using Frame = steps::Frame;
using Animation = steps::Animation;
using ItemChoice = steps::ItemChoice;

struct EventRow {
    const char* name;  // "makeEscapeEvent404f"
    Steps steps;
    int line = 0;  // in events.txt
};

// --- the counter locks' answers and the opening ----------------------------------------------

// Counter locks (405, 416, 433, 438): the required value of every counter, in button order.
struct CounterPuzzle {
    int event;
    int lock;  // the counter lock it checks: an index into puzzles::counterLocks()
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

std::span<const CounterPuzzle> counterPuzzles();
const CounterPuzzle* findCounterPuzzle(int event);
std::span<const OpeningFrame> openingFrames();
const WinePour& winePour();

}  // namespace events
