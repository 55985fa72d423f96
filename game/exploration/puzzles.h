// The puzzles built into the exploration views, as mechanics over the rows of
// content/puzzles.txt: what a key sequence (the organ, the five-button lock), a counter lock, a
// set of sockets and a dial (the clock) are. Their answers and what an answer starts are the
// rows; a press on their hotspots is a touch rule ("key organ", "counter riddle1") and their
// check an event ("judge organ"). The scene owns one State; steps reach it through the puzzle
// operations.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/steps.h"

namespace content {
struct Fault;
class Faults;
}  // namespace content

namespace exploration {
class Frame;
}

namespace puzzles {

inline constexpr char kPuzzlesFile[] = "puzzles.txt";

// A key sequence: keys pressed one at a time, each judged a moment later against the answer.
struct KeySequence {
    const char* name = nullptr;  // "organ"
    std::vector<int> answer;     // the keys in order, from 1
    float judgeDelay = 0;
    // Keys that show a picture of the current view ("VIEWbutton" + k) and play their sound;
    // without sounds, the pressed hotspot's own picture is lit until the judgement.
    std::vector<const char*> keySounds;
    steps::Steps judging;  // before every judgement
    steps::Steps right;    // the whole answer pressed
    steps::Steps wrong;    // any other key
    int line = 0;
};

// A counter lock: each button counts 0 … top and back to 0, showing stem + k + "count" + c.
struct CounterLock {
    const char* name = nullptr;  // "riddle1"
    const char* view = nullptr;
    int firstTag = 0;
    int buttons = 0;
    int top = 0;
    const char* stem = nullptr;
    std::vector<int> required;  // every counter's value, in button order
    steps::Steps right;
    int line = 0;
};

// One socket of a set: the hotspot picture `tag` takes `item`; `flag` is true until it has.
struct Socket {
    int tag = 0;
    const char* item = nullptr;
    const char* flag = nullptr;
    const char* event = nullptr;  // run once it is filled
};
struct SocketSet {
    const char* name = nullptr;  // "spot 7"
    const char* view = nullptr;
    std::vector<Socket> sockets;
    steps::Steps filling;  // before the item goes in
    steps::Steps filled;   // after the flag is written, before the event
    int line = 0;
};

// A dial: a hand of twelve hours turned one hour a press; each confirmation judges one stage.
struct DialStage {
    int hour = 0;
    bool clockwiseAfter = true;
    steps::Steps right;  // while every stage so far was right
};
struct Dial {
    const char* name = nullptr;  // "clock"
    const char* view = nullptr;
    int handTag = 0;
    // The button that turns the hand shows which way the next press turns it.
    int buttonTag = 0;
    const char* clockwisePicture = nullptr;  // "riddle7nextbutton.png"
    const char* anticlockwisePicture = nullptr;
    std::vector<DialStage> stages;
    steps::Steps confirmed;  // a stage before the last confirmed
    steps::Steps right;      // the last stage right, and every one before it
    steps::Steps wrong;
    int line = 0;
};

struct Table {
    std::vector<KeySequence> sequences;
    std::vector<CounterLock> counters;
    std::vector<SocketSet> sockets;
    std::vector<Dial> dials;
};

// The rows of puzzles.txt; read on first use.
const Table& table();
const std::vector<content::Fault>& puzzleFaults();
const KeySequence* findSequence(std::string_view name);
const CounterLock* findCounterLock(std::string_view name);
const SocketSet* findSocketSet(std::string_view name);
const Dial* findDial(std::string_view name);
// Whether `name` is a puzzle a step of that kind may name.
bool isPuzzle(steps::Puzzle kind, std::string_view name);
// The socket of a set by its tag; null when none.
const Socket* socketOf(const SocketSet& set, int tag);

// What a key sequence remembers between its presses.
struct SequenceState {
    int key = 0;    // the key last pressed, 0 after a judgement
    int stage = 0;  // progress through the answer
    int litTag = 0;
};

// What a dial remembers.
struct DialState {
    float angle = 0;  // of the hand, degrees
    bool clockwise = true;
    bool sequenceCorrect = false;
    bool moved = false;
    int hour = 0;   // 0-11
    int stage = 0;  // 0 idle, then the stage being turned to
};

// The state of every puzzle of one scene, by puzzle name.
struct State {
    std::map<std::string, SequenceState, std::less<>> sequences;
    std::map<std::string, DialState, std::less<>> dials;
    std::map<std::string, std::vector<int>, std::less<>> counters;
    SequenceState& sequence(std::string_view name);
    DialState& dial(std::string_view name);
    // A counter lock's counters, one per button.
    std::vector<int>& counter(std::string_view name);
};

using Press = steps::Press;

// Checks the puzzles against the other tables: every tag they drive is in their view's layout
// (the lit keys of a sequence too), and every event their steps start exists.
void crossCheck(content::Faults& faults);

// Runs one puzzle operation on the scene.
void operate(exploration::Frame& scene, const steps::Step& step, const Press& press);

}  // namespace puzzles
