// The explorer's workers: one process each (the platform is one per process), each with its own
// player, fed states to expand and paths to replay over a socket.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/explore/player.h"
#include "host/host.h"

namespace explore {

// One action of an expanded state, as a worker reports it.
struct Expansion {
    std::string result;              // the state's bytes
    std::string signature;           // of its screen
    std::vector<std::string> quits;  // title states' bytes, in order
    std::vector<std::uint32_t> quitPlayed;
    std::vector<int> played;  // passages, and stories + 1000, begun while it ran
    std::vector<std::string> faults;
    std::uint64_t frames = 0;
    std::string action;  // in words
};

struct ExpandReply {
    std::uint32_t id = 0;
    std::string mismatch;  // the state could not be put back as it was
    std::vector<Expansion> actions;
};

// One step of a path: the action's place in its state's list, and the quit point it stops at.
struct PathStep {
    std::uint16_t action = 0;
    std::int16_t quit = -1;
    Hash expected;  // the state it must lead to
};

// A random walk: the action taken at each step and what it did.
struct Walk {
    std::vector<std::pair<std::uint16_t, Expansion>> steps;
};

struct Replay {
    // The scripts of the path: one per start of the program.
    std::vector<std::vector<std::string>> files;
    std::string mismatch;  // where the path went elsewhere than the search had found
    std::string last;      // the bytes of the state it ends in
};

class Pool {
  public:
    Pool(int workers, const host::Options& options, const host::AppFactory& makeApp);
    ~Pool();
    bool ok() const { return ok_; }
    int size() const { return int(workers_.size()); }

    // Asks worker w to expand a state; replies come through poll().
    void expand(int w, std::uint32_t id, const std::string& state, const std::string& signature);
    // Waits for a reply from any worker; the worker's number in *w. False when a worker failed.
    bool poll(ExpandReply* reply, int* w);
    // A path from `start` replayed by worker 0, writing its scripts.
    Replay replay(const std::string& start, const std::vector<PathStep>& path);
    // Asks worker w for a random walk of at most `steps` actions from `start` (seeded, so the
    // same every run); the reply comes through pollWalk().
    void walk(int w, const std::string& start, std::uint64_t seed, std::uint32_t steps);
    bool pollWalk(Walk* walk, int* w);
    // What every worker has run, merged; the workers' peak memory summed.
    Coverage coverage(long* peakKiB);

  private:
    struct Worker {
        int pid = -1;
        int fd = -1;
        std::string in;  // bytes read and not yet a whole message
    };
    bool send(int w, const std::string& message);
    bool next(std::string* message, int* w);    // the next whole message of any worker
    bool receive(int w, std::string* message);  // blocking
    std::vector<Worker> workers_;
    bool ok_ = false;
};

// The highest resident memory of this process so far, in KiB (0 when /proc cannot tell).
long peakKiBOfThisProcess();

}  // namespace explore
