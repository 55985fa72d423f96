// tollmere --explore: a search over every state of the game from a new game (or from a store),
// trying in each everything a player can do, that reports the states from which no ending can
// be reached, the story a path can skip for good, the content no path reaches, and the shortest
// way to each ending as a runner script.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/explore/state.h"
#include "host/host.h"

namespace explore {

// The graph the search found. Nodes are numbered in the order found (breadth first, so a
// node's `parent` edge is on a shortest way to it from node 0).
struct Graph {
    struct Node {
        Hash key;
        State::Kind kind = State::Kind::Title;
        std::uint32_t depth = 0;
        std::uint32_t parentEdge = UINT32_MAX;  // the edge it was first found by
        bool expanded = false;
        std::uint8_t stage = 0;   // stageProgress, for the report
        std::uint8_t ending = 0;  // an ending's number (2 normal, 3 true)
        std::uint32_t view = 0;   // index into `views`, for the report
        std::uint64_t store = 0;  // a hash of the store alone
    };
    struct Edge {
        std::uint32_t from, to;
        std::uint16_t action;  // the action's place in the list of its state
        std::int16_t quit;     // the quit point it stops at, -1 for the whole action
        std::uint32_t played;  // index into `playedSets`: the passages and stories it began
    };
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    // Passage numbers, and story numbers + 1000, each set sorted.
    std::vector<std::vector<int>> playedSets{{}};
    std::vector<std::string> views{""};
    // Faults the game logged, each with the edge it was first seen on.
    std::vector<std::pair<std::string, std::uint32_t>> faults;
    // States whose restored screen differed from the one the game had (the explorer's own
    // limit), with the edge into them.
    std::vector<std::pair<std::string, std::uint32_t>> mismatches;
    bool complete = true;    // every node found was expanded
    bool cutByTime = false;  // --budget ended a phase early: the figures depend on the machine
    std::uint64_t actionsTried = 0;

    // Title states a quit reached in the middle of an action (the store was still to change
    // after it), the first of each kind (the action in words and the quit point), in the order
    // found.
    std::vector<std::uint32_t> interrupted;
    // When the whole space did not fit: the ways found to each ending (edges from node 0), and
    // the check after each interrupted turn.
    std::vector<std::vector<std::uint32_t>> spines;
    struct Check {
        std::uint32_t from = 0;
        std::uint32_t found = UINT32_MAX;  // the ending reached
        std::vector<std::uint32_t> way;    // edges from `from` to it
        bool complete = false;             // everything reachable from `from` was searched
        std::uint32_t expanded = 0;
    };
    std::vector<Check> checks;
    // Quits at rest on those ways: how many were checked, and the titles from which Continue
    // did not find the way again.
    std::size_t restsChecked = 0;
    std::vector<std::uint32_t> restsLost;

    // Adds an edge, and the edges out of a node in the order added (indexes into `edges`).
    void addEdge(const Edge& e);
    std::vector<std::uint32_t> out(std::uint32_t n) const;

  private:
    std::vector<std::uint32_t> firstOut_, lastOut_, nextOut_;  // lists of edges by node
};

struct Coverage;

// The figures of a search, for the report and the benchmark.
struct Figures {
    struct Phase {
        std::string name;
        std::size_t states;        // in the graph after it
        std::uint64_t expansions;  // states it expanded
        double seconds;            // since the start, at its end
        std::string what;
    };
    std::vector<Phase> phases;
    double seconds = 0;
    int workers = 0;
    std::uint64_t framesRun = 0;
    long peakKiB = 0;  // the coordinator and every worker at their highest, summed
};

// How much each phase searches when the whole space does not fit, in states expanded (walks:
// how many from each start, and how long).
struct Sizes {
    std::uint32_t breadth = 900'000, spine = 300'000, stage = 60'000;
    std::uint32_t alongEvery = 6, along = 3'000;  // every so many states on the ways, so many each
    std::uint32_t walks = 20, walkSteps = 500;
    std::uint32_t checks = 400, check = 15'000, checkAgain = 60'000, rest = 3000;
    // All of them times f (a quicker or a longer run).
    static Sizes scaled(double f) {
        Sizes s;
        if (f <= 0 || f == 1) return s;
        auto times = [f](std::uint32_t v) { return std::uint32_t(std::max(1.0, double(v) * f)); };
        s.breadth = times(s.breadth);
        s.spine = times(s.spine);
        s.stage = times(s.stage);
        s.along = times(s.along);
        s.walks = times(s.walks);
        s.check = times(s.check);
        s.checkAgain = times(s.checkAgain);
        return s;
    }
};

struct Options {
    int jobs = 0;         // worker processes; 0: one per core
    double scale = 1;     // the phases' sizes, times this
    double budget = 0;    // seconds; 0: until the search is complete
    std::string scripts;  // a folder for the scripts of the findings and the walkthroughs
    std::string start;    // a store to start from instead of a new game (may be empty)
};

// The whole run: search, report on standard output, figures on standard error. The exit code:
// 0, or 1 when there are softlocks, lost story or dead content.
int run(const host::Options& hostOptions, const Options& options, const host::AppFactory& makeApp);

}  // namespace explore
