// The explorer's player: the real game run in this process on a virtual clock, put into a
// state, asked what can be done there and made to do it, tap by tap, as a person would. What it
// does is the headless runner's script language, so every path it takes can be written down and
// replayed by the runner.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/explore/state.h"
#include "host/host.h"

namespace pf {
class Node;
}
class Escape1GameScene;

namespace explore {

// A story scene n stands in lists of what played as kStoryBase + n, beside passage numbers.
inline constexpr int kStoryBase = 1000;

// A runner script as the player makes it: taps, waits merged, comments.
class Script {
  public:
    void tap(float x, float y, const std::string& comment);
    void frames(long n) { pendingFrames_ += n; }
    void comment(const std::string& text);
    void command(const std::string& text);
    // The lines so far, the last wait included.
    std::vector<std::string> lines() const;

  private:
    void flush();
    std::vector<std::string> lines_;
    long pendingFrames_ = 0;
};

// What one action did.
struct Outcome {
    State result;
    std::string signature;        // of the result's screen (Game)
    std::vector<Entries> quits;   // the stores a quit could leave, in the order seen
    std::vector<int> quitPlayed;  // per quit: how many of `played` had begun before
    // Passages opened (their numbers) and story scenes begun (kStoryBase + their numbers), in
    // order.
    std::vector<int> played;
    std::vector<std::string> faults;  // log lines that tell of a fault in the content
    long frames = 0;
    std::string action;  // what was done, in words ("tap 258 of bg4-1-2a-1a-1a")
};

// Every view, touch-rule test, event and passage some action has run (for dead content).
struct Coverage {
    std::vector<std::string> views, tests, events;
    std::vector<int> passages, stories;
};

class Player {
  public:
    // Starts the platform for this process: no window, no sound, a store in memory.
    Player(const host::Options& options, const host::AppFactory& makeApp);
    ~Player();
    bool ok() const { return ok_; }

    // Puts the game into `state` (for a title, the store the program starts on). False with
    // *mismatch set when the screen that comes back differs from `signature` (not empty).
    bool restore(const State& state, const std::string& signature, std::string* mismatch);
    // What the player can do in `state`, the game put into it.
    std::vector<Action> actions(const State& state);
    // Does `action` from where the game is, `from` being that state. The script, when given,
    // takes every tap and wait. With stopAtQuit >= 0 it stops at that quit point, the program
    // ending there: the result is the title on that store.
    Outcome perform(const State& from, const Action& action, Script* script, int stopAtQuit = -1);

    // What has run in this process so far.
    Coverage coverage() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool ok_ = false;
};

}  // namespace explore
