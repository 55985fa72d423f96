// The story events of the exploration scene as data (content/events.txt): one row per event
// operation, keyed by its full name ("makeEscapeEvent404f"), whose steps the interpreter in
// escape1_events.cpp runs in order, and the frame animations the rows start.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/content/steps.h"

namespace content {
struct Fault;
class Faults;
}  // namespace content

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

std::span<const EventRow> eventTable();
// By full name; null when this build has no such event.
const EventRow* findEvent(std::string_view fullName);
// What was wrong in events.txt; empty when it read cleanly.
const std::vector<content::Fault>& eventFaults();

// Every frames block is run by some row of the events or the puzzles, as `forEachStep` walks
// them.
void crossCheck(content::Faults& faults, steps::StepWalker forEachStep);
// A frames block by name; null when there is none.
const Animation* findFrames(std::string_view name);

}  // namespace events
