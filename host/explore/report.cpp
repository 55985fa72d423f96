// The explorer's findings, from the graph: which states can reach an ending, which story a path
// can skip, what no path reaches, and the shortest ways, replayed into runner scripts.
#include "host/explore/report.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "game/exploration/events_table.h"
#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"
#include "game/narrative/passages.h"
#include "platform/store.h"

namespace explore {

namespace {

// Findings of one kind shown in full; the rest are counted.
constexpr std::size_t kShown = 12;

// Any number other than 2 and 3 gets the neutral wording, so a new ending still prints something
// readable.
const char* endingName(int ending) {
    return ending == 3 ? "the true ending" : ending == 2 ? "the normal ending" : "an ending";
}

// Only a trailing ".png" is dropped: "hall.png" gives "hall", and a name without that suffix comes
// back unchanged.
std::string stem(std::string_view view) {
    if (view.ends_with(".png")) view.remove_suffix(4);
    return std::string(view);
}

// The story, as opposed to a remark: a story scene, or a passage of more than one page or one
// whose closing lets an event go on (the one-page remarks of the other passages are left out).
bool isStory(int p) {
    // Passages and stories share one int, stories shifted up by kStoryBase. This test has to come
    // before the lookup, or a shifted story number would be looked up as a passage.
    if (p >= kStoryBase) return true;
    const narrative::Passage* passage = narrative::findPassage(p);
    // A number that findPassage does not know counts as a remark, not as story.
    return passage && (passage->pages.size() > 1 || !passage->closing.post.empty());
}

// Undoes the kStoryBase shift, so that the report shows the story's own number.
std::string playedName(int p) {
    return p >= kStoryBase ? "story " + std::to_string(p - kStoryBase)
                           : "passage " + std::to_string(p);
}

// The graph's edges by node, both ways.
struct Adjacency {
    // The edges of node n are list[start[n]] up to, but not including, list[start[n + 1]]. That is
    // why start has one entry more than there are nodes.
    std::vector<std::uint32_t> start, list;  // edge indexes
    Adjacency(const Graph& g, bool reverse) {
        start.assign(g.nodes.size() + 1, 0);
        // Each count goes one place to the right, so that the running sum below turns it into the
        // node's first position. Three nodes with 2, 0 and 1 edges give 0, 2, 0, 1 here and 0, 2,
        // 2, 3 after the sum.
        for (const Graph::Edge& e : g.edges) ++start[(reverse ? e.to : e.from) + 1];
        for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
        list.resize(g.edges.size());
        // The next free place of each node, in a copy, because start must keep the first places.
        // Edges are placed in index order, so each node's edges stay in ascending order and the
        // searches below visit them the same way for the same graph.
        std::vector<std::uint32_t> at(start.begin(), start.end() - 1);
        for (std::uint32_t i = 0; i < g.edges.size(); ++i) {
            const Graph::Edge& e = g.edges[i];
            list[at[reverse ? e.to : e.from]++] = i;
        }
    }
    template <class F>
    void each(std::uint32_t node, F&& f) const {
        // A node without edges has equal bounds, so f is not called. There is no way to stop
        // early: a caller that has finished must ignore the remaining calls itself.
        for (std::uint32_t i = start[node]; i < start[node + 1]; ++i) f(list[i]);
    }
};

// Searches over one finished graph. The edge lists are built once, in the constructor, and the
// graph is held by reference, so it must outlive this object and must not gain nodes or edges
// meanwhile.
class Analysis {
  public:
    Analysis(const Graph& g) : g_(g), out_(g, false), in_(g, true) {}

    // An edge holds only the index of its set in playedSets. The set must be in ascending order,
    // since the lookup is a binary search.
    bool plays(const Graph::Edge& e, int p) const {
        const std::vector<int>& set = g_.playedSets[e.played];
        return std::binary_search(set.begin(), set.end(), p);
    }
    // A quit is recognised by where the edge leads, a title state, and not by the edge's own quit
    // field.
    bool quitFree(const Graph::Edge& e) const { return g_.nodes[e.to].kind != State::Kind::Title; }

    // Nodes that reach one of `targets` (the targets too), walking edges `use` lets through
    // backwards. Nodes not expanded count as reaching anything: the search did not look further.
    template <class Use>
    std::vector<char> reaching(const std::vector<std::uint32_t>& targets, Use&& use,
                               bool unexploredReach = true) const {
        std::vector<char> seen(g_.nodes.size(), 0);
        std::deque<std::uint32_t> todo;
        // Nodes are marked when they are queued, not when they are taken out, so a target listed
        // twice is queued once and the walk ends even when the graph has cycles.
        for (std::uint32_t t : targets) {
            if (!seen[t]) todo.push_back(t), seen[t] = 1;
        }
        if (unexploredReach) {
            for (std::uint32_t n = 0; n < g_.nodes.size(); ++n) {
                if (!g_.nodes[n].expanded && !seen[n]) todo.push_back(n), seen[n] = 1;
            }
        }
        while (!todo.empty()) {
            const std::uint32_t n = todo.front();
            todo.pop_front();
            // An incoming edge of n that `use` accepts means its source can reach n, and through n
            // a target. An edge that `use` refuses does not mark the source, which may still be
            // reached over another edge.
            in_.each(n, [&](std::uint32_t ei) {
                const Graph::Edge& e = g_.edges[ei];
                if (seen[e.from] || !use(e)) return;
                seen[e.from] = 1;
                todo.push_back(e.from);
            });
        }
        return seen;
    }

    // The shortest way from node 0, over edges `use` lets through, to a node `goal` accepts;
    // the edges in order, or nothing (with *found false).
    template <class Use, class Goal>
    std::vector<std::uint32_t> shortest(Use&& use, Goal&& goal, bool* found) const {
        // The edge over which each node was first reached, from which the path is rebuilt. Node 0
        // never gets one, as it is marked seen before the search begins.
        std::vector<std::uint32_t> via(g_.nodes.size(), UINT32_MAX);
        std::vector<char> seen(g_.nodes.size(), 0);
        std::deque<std::uint32_t> todo{0};
        seen[0] = 1;
        *found = false;
        // Stays 0 when node 0 itself is a goal. The path is then empty although *found is true, so
        // callers must test *found and not whether the path is empty.
        std::uint32_t hit = 0;
        if (goal(0u)) *found = true;
        while (!todo.empty() && !*found) {
            const std::uint32_t n = todo.front();
            todo.pop_front();
            out_.each(n, [&](std::uint32_t ei) {
                const Graph::Edge& e = g_.edges[ei];
                // Once the goal is found, the node's remaining edges fall through here. Nodes are
                // taken in order of distance, so the first edge to reach a node ends a shortest
                // way to it.
                if (*found || seen[e.to] || !use(e)) return;
                seen[e.to] = 1;
                via[e.to] = ei;
                if (goal(e.to)) {
                    *found = true;
                    hit = e.to;
                    return;
                }
                todo.push_back(e.to);
            });
        }
        std::vector<std::uint32_t> path;
        if (!*found) return path;
        // Goes back from the goal over the edges that found each node, which gives the path last
        // step first; hence the reverse below.
        for (std::uint32_t n = hit; n != 0; n = g_.edges[via[n]].from) path.push_back(via[n]);
        std::reverse(path.begin(), path.end());
        return path;
    }

    // The way the search first found a node (a shortest one).
    std::vector<std::uint32_t> pathTo(std::uint32_t node) const {
        std::vector<std::uint32_t> path;
        // Follows the parent edges the search recorded instead of searching again. It stops at
        // node 0 or at a node without a parent edge, and for node 0 the path is empty.
        for (std::uint32_t n = node; n != 0 && g_.nodes[n].parentEdge != UINT32_MAX;
             n = g_.edges[g_.nodes[n].parentEdge].from) {
            path.push_back(g_.nodes[n].parentEdge);
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

    // Nodes with the ending number `which`, or every ending when it is 0, in ascending node order.
    std::vector<std::uint32_t> endings(int which) const {
        std::vector<std::uint32_t> out;
        for (std::uint32_t n = 0; n < g_.nodes.size(); ++n) {
            if (g_.nodes[n].kind == State::Kind::Ending &&
                (which == 0 || g_.nodes[n].ending == which))
                out.push_back(n);
        }
        return out;
    }

    const Graph& g_;
    // out_ lists edges by the node they leave, for walking forwards; in_ lists them by the node
    // they enter, for walking backwards.
    Adjacency out_, in_;
};

// Only a state in play gets a stage. A stuck state prints its view text whole, without going
// through stem().
std::string describeNode(const Graph& g, std::uint32_t n) {
    const Graph::Node& node = g.nodes[n];
    switch (node.kind) {
        case State::Kind::Title:
            return "the title";
        case State::Kind::Ending:
            return endingName(node.ending);
        case State::Kind::Stuck:
            return g.views[node.view];
        case State::Kind::Game:
            break;
    }
    return stem(g.views[node.view]) + ", stage " + std::to_string(node.stage);
}

// Writes a path's scripts as a scenario: NAME.txt, NAME.2.txt, … one per start of the program.
void writeScenario(const std::string& dir, const std::string& name, const std::string& header,
                   const Replay& replay, const std::vector<std::string>& last) {
    std::filesystem::create_directories(dir);
    for (std::size_t f = 0; f < replay.files.size(); ++f) {
        // The first file has no number and the second is number 2: a path with one restart gives
        // NAME.txt and NAME.2.txt.
        const std::string file = dir + "/" + name + (f ? "." + std::to_string(f + 1) : "") + ".txt";
        std::ofstream out(file);
        out << "# " << header << "\n";
        out << "# Written by tollmere --explore";
        out << (f ? "; the program started again on the same store.\n" : ".\n");
        for (const std::string& line : replay.files[f]) out << line << "\n";
        // The closing lines speak of the state the whole path ends in, so they belong only to the
        // last start of the program. A replay without files writes nothing, these lines included.
        if (f + 1 == replay.files.size()) {
            for (const std::string& line : last) out << line << "\n";
        }
    }
}

// The steps of a replay, as the one-line summary the report shows.
std::string steps(const Replay& replay) {
    // Only lines starting with "# " are used, without that mark. Files holding "# a", "x", "# b"
    // and then "# c" give " a; b | quit, start again | c". The result starts with a space, which
    // is why callers print it straight after a colon.
    std::string out;
    for (std::size_t f = 0; f < replay.files.size(); ++f) {
        if (f) out += " | quit, start again |";
        for (const std::string& line : replay.files[f]) {
            if (!line.starts_with("# ")) continue;
            out += (out.empty() || out.ends_with("|") ? " " : "; ") + line.substr(2);
        }
    }
    return out;
}

// A long way, shown up to its last quit and counted after it.
std::string shortened(const Replay& replay) {
    // Differs from steps() only when there was a restart: the last file then shows its first
    // described line and counts the others. With five such lines the text ends in "; then 4 more
    // actions to the ending". A replay of a single file is shown in full.
    std::string out;
    std::size_t counted = 0;
    for (std::size_t f = 0; f < replay.files.size(); ++f) {
        const bool last = f + 1 == replay.files.size();
        if (f) out += " | quit, start again |";
        std::size_t here = 0;
        for (const std::string& line : replay.files[f]) {
            if (!line.starts_with("# ")) continue;
            if (last && replay.files.size() > 1 && here >= 1) {
                ++counted;
                continue;
            }
            out += (out.empty() || out.ends_with("|") ? " " : "; ") + line.substr(2);
            ++here;
        }
    }
    if (counted) out += "; then " + std::to_string(counted) + " more actions to the ending";
    return out;
}

// Each step carries the key of the node it led to in the search, so the replay has something to
// compare its own state with.
std::vector<PathStep> stepsOf(const Graph& g, const std::vector<std::uint32_t>& edges) {
    std::vector<PathStep> path;
    for (std::uint32_t ei : edges) {
        const Graph::Edge& e = g.edges[ei];
        path.push_back({e.action, e.quit, g.nodes[e.to].key});
    }
    return path;
}

}  // namespace

// On failure *error is set and *store is left as it was. It opens and closes the store that the
// process shares through Store::get(), so it must not run while that store is in use for something
// else.
bool readStartStore(const std::string& path, Entries* store, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // With an error code passed in, a missing path gives false instead of an exception, and a
    // directory is refused here too.
    if (!fs::is_regular_file(path, ec)) {
        *error = path + ": not a save file";
        return false;
    }
    // A copy, so that opening it (which may move a damaged file aside) leaves the save alone.
    const fs::path copy =
        fs::temp_directory_path() / ("tollmere-explore-" + std::to_string(getpid()) + ".db");
    // The process number in the copy's name keeps explorers running at the same time apart; a
    // leftover of the same name is overwritten.
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = path + ": " + ec.message();
        return false;
    }
    pf::Store& s = pf::Store::get();
    const bool opened = s.open(copy.string());
    // The entries have to be read before the store is closed.
    if (opened) *store = canonicalStore(s.entries());
    s.close();
    // SQLite can leave -wal and -shm files beside a database, so they go with the copy, after the
    // close and whether or not it opened. A file that is not there only sets ec, which is not
    // looked at again.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix, ec);
    if (!opened) *error = path + ": not a store";
    return opened;
}

// Prints the findings to standard output and returns 1 if any check failed, otherwise 0.
// `failures` counts kinds of finding, not single ones. The pool must still be running, since the
// ways shown are replayed by its worker 0, and `start` must be the state of node 0, where every
// path begins.
int report(const Graph& g, const Coverage& coverage, const Figures& figures, Pool& pool,
           const std::string& start, const Options& options) {
    Analysis a(g);
    int failures = 0;
    const bool scripts = !options.scripts.empty();
    auto replay = [&](const std::vector<std::uint32_t>& edges) {
        return pool.replay(start, stepsOf(g, edges));
    };

    // --- figures
    std::map<State::Kind, std::uint32_t> kinds;
    std::uint32_t deepest = 0;
    for (const Graph::Node& n : g.nodes) {
        // Indexing the map creates a missing kind with 0, so the line below can print kinds that
        // never occurred.
        ++kinds[n.kind];
        deepest = std::max(deepest, n.depth);
    }
    std::printf(
        "explore: %s, %s\n", options.start.empty() ? "from a new game" : "from the store given",
        g.complete ? "every state reachable searched" : "the search stopped before the end");
    std::printf(
        "states: %zu (%u in play, %u titles, %u stuck, %u endings), transitions: %zu of "
        "%llu actions tried, found up to %u actions from the start\n",
        g.nodes.size(), kinds[State::Kind::Game], kinds[State::Kind::Title],
        kinds[State::Kind::Stuck], kinds[State::Kind::Ending], g.edges.size(),
        static_cast<unsigned long long>(g.actionsTried), deepest);
    if (!g.complete) {
        std::printf(
            "  the space is larger than the search: states found but not tried are taken to\n"
            "  reach everything, so what follows can miss a fault but reports none that is not\n"
            "  there; the phases:\n");
        for (const Figures::Phase& p : figures.phases) {
            std::printf("    %s: %s, %llu states expanded, %zu states known after it\n",
                        p.name.c_str(), p.what.c_str(),
                        static_cast<unsigned long long>(p.expansions), p.states);
        }
    }
    if (g.cutByTime)
        std::printf("  cut short by the time budget: the figures depend on the machine\n");

    // --- softlocks: no ending from here
    const std::vector<std::uint32_t> allEndings = a.endings(0);
    // Every edge is let through, quits included, so a state that can go on only by way of the
    // title is not a softlock here; the dead ends below catch it. Nodes not expanded count as
    // reaching an ending, so a node left at 0 has had everything beyond it searched.
    const std::vector<char> canEnd =
        a.reaching(allEndings, [](const Graph::Edge&) { return true; });
    std::vector<std::uint32_t> locked, entries;
    for (std::uint32_t n = 0; n < g.nodes.size(); ++n) {
        if (!g.nodes[n].expanded || canEnd[n]) continue;
        locked.push_back(n);
        const std::uint32_t pe = g.nodes[n].parentEdge;
        // Only the state where the lock begins is listed. If A leads to B and B to C, and B and C
        // are both locked, B is an entry and C is not, as its parent is already locked. The parent
        // is the edge that first found the state.
        if (pe == UINT32_MAX || canEnd[g.edges[pe].from]) entries.push_back(n);
    }
    std::printf("\nsoftlocks: ");
    // Without a complete search, finding no ending proves nothing, so that case goes on to the
    // branches below.
    if (allEndings.empty() && g.complete) {
        std::printf("no ending can be reached at all\n");
        ++failures;
    } else if (locked.empty()) {
        std::printf("none\n");
    } else {
        ++failures;
        std::printf("%zu states from which no ending can be reached, entered in %zu ways\n",
                    locked.size(), entries.size());
        // The limit also bounds the work, as each way shown is replayed by a worker.
        for (std::size_t i = 0; i < entries.size() && i < kShown; ++i) {
            const Replay r = replay(a.pathTo(entries[i]));
            std::printf("  %zu. %s:%s\n", i + 1, describeNode(g, entries[i]).c_str(),
                        steps(r).c_str());
            if (scripts) {
                writeScenario(options.scripts, "softlock_" + std::to_string(i + 1),
                              "Into a state from which no ending can be reached: " +
                                  describeNode(g, entries[i]) + ".",
                              r, {"# From here no ending can be reached."});
            }
        }
    }
    // Screens where the game waits for nothing the player can do, and states only quitting
    // leaves: the player has to end the program to go on.
    std::vector<std::uint32_t> stuck, deadEnds;
    for (std::uint32_t n = 0; n < g.nodes.size(); ++n) {
        const Graph::Node& node = g.nodes[n];
        if (node.kind == State::Kind::Stuck) stuck.push_back(n);
        // Stuck screens are already listed above. A node not expanded has no outgoing edges
        // recorded yet and would wrongly look like a dead end.
        if (node.kind != State::Kind::Game || !node.expanded) continue;
        bool onward = false;
        // One edge to anything but a title is enough to go on. An expanded state with no edges at
        // all counts as a dead end too.
        a.out_.each(n, [&](std::uint32_t ei) {
            if (g.nodes[g.edges[ei].to].kind != State::Kind::Title) onward = true;
        });
        if (!onward) deadEnds.push_back(n);
    }
    std::printf("stuck screens: %s\n", stuck.empty() ? "none" : "");
    for (std::size_t i = 0; i < stuck.size() && i < kShown; ++i) {
        const Replay r = replay(a.pathTo(stuck[i]));
        std::printf("  %zu. %s:%s\n", i + 1, describeNode(g, stuck[i]).c_str(), steps(r).c_str());
        if (scripts) {
            writeScenario(options.scripts, "stuck_" + std::to_string(i + 1),
                          "Into a screen where nothing goes on: " + describeNode(g, stuck[i]) + ".",
                          r, {});
        }
    }
    if (stuck.size() > kShown) std::printf("  and %zu more\n", stuck.size() - kShown);
    std::printf("dead ends (only quitting goes on): %s\n", deadEnds.empty() ? "none" : "");
    for (std::size_t i = 0; i < deadEnds.size() && i < kShown; ++i) {
        const Replay r = replay(a.pathTo(deadEnds[i]));
        std::printf("  %zu. %s:%s\n", i + 1, describeNode(g, deadEnds[i]).c_str(),
                    steps(r).c_str());
    }
    if (deadEnds.size() > kShown) std::printf("  and %zu more\n", deadEnds.size() - kShown);
    // Each of the two kinds adds at most one failure, however many states it has.
    failures += int(!stuck.empty()) + int(!deadEnds.empty());

    // --- lost story: a story passage or story scene that every way to an ending without
    // quitting plays, and that a way with a quit on it skips: it reaches the ending without it
    std::printf("\nlost story: ");
    std::vector<std::string> lost;
    for (int ending : {2, 3}) {
        std::vector<char> isGoal(g.nodes.size(), 0);
        for (std::uint32_t n : a.endings(ending)) isGoal[n] = 1;
        auto goal = [&](std::uint32_t n) { return isGoal[n] != 0; };
        bool found = false;
        // One quit-free way is enough to find the candidates: whatever every such way plays must
        // also be played on this one. An ending without a quit-free way has nothing to compare
        // with and is passed over.
        const std::vector<std::uint32_t> quitFreeWay =
            a.shortest([&](const Graph::Edge& e) { return a.quitFree(e); }, goal, &found);
        if (!found) continue;
        std::set<int> onTheWay;
        for (std::uint32_t ei : quitFreeWay) {
            const std::vector<int>& set = g.playedSets[g.edges[ei].played];
            onTheWay.insert(set.begin(), set.end());
        }
        for (int p : onTheWay) {
            if (!isStory(p)) continue;
            bool skipped = false;
            // Searches again with every edge that plays p taken out. If the ending is still
            // reached, p was not needed for it; the path itself is of no interest.
            a.shortest([&](const Graph::Edge& e) { return a.quitFree(e) && !a.plays(e, p); }, goal,
                       &skipped);
            if (skipped)
                continue;  // a way without a quit goes without it: it is no story of that ending
            bool lostHere = false;
            // The same search with quits allowed. Since the quit-free one has just failed, any way
            // found here must pass through a title state.
            const std::vector<std::uint32_t> way =
                a.shortest([&](const Graph::Edge& e) { return !a.plays(e, p); }, goal, &lostHere);
            if (!lostHere) continue;
            const Replay r = replay(way);
            lost.push_back(playedName(p) + " (every way to " + endingName(ending) +
                           " without a quit plays it): skipped by" + shortened(r));
            if (scripts) {
                // The ending is part of the name because one passage can be lost on the way to
                // both: story 4 skipped before the normal ending gives lost_story_4_2.
                writeScenario(options.scripts,
                              "lost_" + std::string(p >= kStoryBase ? "story_" : "passage_") +
                                  std::to_string(p >= kStoryBase ? p - kStoryBase : p) + "_" +
                                  std::to_string(ending),
                              "A way to " + std::string(endingName(ending)) + " that skips " +
                                  playedName(p) + ".",
                              r, {"expect-scene Escape1EndingScene"});
            }
        }
    }
    // Sorted as text, so "passage 12" comes before "passage 3". The ending is part of each line,
    // so a passage lost for both endings keeps two lines.
    std::sort(lost.begin(), lost.end());
    lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
    std::printf("%s\n", lost.empty() ? "none" : "");
    for (const std::string& l : lost) std::printf("  %s\n", l.c_str());
    if (!lost.empty()) ++failures;

    // --- when the space did not fit: after each quit, can an ending be reached?
    if (!g.complete) {
        // Each of these makes the checks below shorter; one that does not find the way again
        // within its store (its screen held what the player cannot make again, such as a back
        // arrow's stale return view) proves nothing either way.
        std::printf(
            "\nquits at rest on the ways to the endings: %zu; after %zu Continue finds the way "
            "again "
            "without changing the store\n",
            g.restsChecked, g.restsChecked - g.restsLost.size());
        std::size_t reached = 0;
        std::vector<const Graph::Check*> none, unknown;
        for (const Graph::Check& c : g.checks) {
            // UINT32_MAX means that no ending was found. Only then does `complete` matter: it
            // tells a search that ran out of states from one that stopped at its bound.
            if (c.found != UINT32_MAX) {
                ++reached;
            } else if (c.complete) {
                none.push_back(&c);
            } else {
                unknown.push_back(&c);
            }
        }
        std::printf(
            "\nactions a quit cuts short, checked: %zu; after %zu an ending can be reached, "
            "after %zu none can (searched to the end), after %zu none was found within the bound\n",
            g.checks.size(), reached, none.size(), unknown.size());
        // One count runs across both lists, and the proven softlocks come first, so they take the
        // kShown places before the undecided ones. It has already been raised when the file is
        // named, so the names start at turn_1.
        std::size_t shown = 0;
        for (const auto* list : {&none, &unknown}) {
            for (const Graph::Check* c : *list) {
                if (shown++ >= kShown) break;
                const Replay r = replay(a.pathTo(c->from));
                std::printf("  %s: %s:%s\n", list == &none ? "softlock" : "no ending found",
                            describeNode(g, c->from).c_str(), steps(r).c_str());
                if (scripts) {
                    writeScenario(
                        options.scripts, "turn_" + std::to_string(shown),
                        "A quit that cuts an action short, after which no ending was found.", r,
                        {});
                }
            }
        }
        // Only a search to the end proves a softlock; the others are shown to be looked into.
        if (!none.empty()) ++failures;
    }

    // --- dead content
    std::printf("\ndead content%s:\n", g.complete ? "" : " (not reached within the bound)");
    std::vector<std::string> deadViews, deadTests, deadEvents, deadPassages;
    const std::set<std::string> views(coverage.views.begin(), coverage.views.end());
    std::vector<std::string> keptViews, reachedAfterAll;
    for (const ViewRow& v : allViews()) {
        // A view marked unreached never counts as dead. If it was covered all the same, it is
        // listed separately, which shows that its mark no longer fits; neither list changes the
        // result.
        if (v.unreached) {
            (views.count(v.name) ? reachedAfterAll : keptViews).push_back(stem(v.name));
        } else if (!views.count(v.name)) {
            deadViews.push_back(stem(v.name));
        }
    }
    const std::set<std::string> tests(coverage.tests.begin(), coverage.tests.end());
    for (const touch::Entry& e : touch::table()) {
        // The tests of a view marked unreached cannot be expected to run, so they are left out. An
        // entry whose view has no row is still checked.
        if (const ViewRow* v = findView(e.view); v && v->unreached) continue;
        for (const touch::Test& t : e.tests) {
            // Must be spelled as the coverage spells it, view stem and tag: tag 3 of "hall.png" is
            // "hall:3".
            const std::string name = stem(e.view) + ":" + std::to_string(t.tag);
            if (!tests.count(name)) deadTests.push_back(name);
        }
    }
    const std::set<std::string> events(coverage.events.begin(), coverage.events.end());
    for (const events::EventRow& row : events::eventTable()) {
        if (!events.count(row.name)) {
            std::string_view name(row.name);
            // The lookup above needs the full name; the prefix is dropped only for printing. Each
            // row's name must be at least as long as the prefix, as remove_prefix does not check.
            name.remove_prefix(std::string_view(events::kEventPrefix).size());
            deadEvents.emplace_back(name);
        }
    }
    const std::set<int> passages(coverage.passages.begin(), coverage.passages.end());
    for (int n : narrative::passageNumbers()) {
        if (!passages.count(n)) deadPassages.push_back(std::to_string(n));
    }
    auto list = [](const char* what, const std::vector<std::string>& names) {
        std::printf("  %s: %s", what, names.empty() ? "none" : "");
        for (std::size_t i = 0; i < names.size(); ++i)
            std::printf("%s%s", i ? ", " : "", names[i].c_str());
        std::printf("\n");
    };
    list("views", deadViews);
    list("touch-rule tests", deadTests);
    list("events", deadEvents);
    list("passages", deadPassages);
    list("views marked unreached (not counted)", keptViews);
    if (!reachedAfterAll.empty())
        list("views marked unreached that a path reaches", reachedAfterAll);
    // The four lists together count as one failure, also when the search stopped early and the
    // content may simply lie beyond its bound.
    if (!deadViews.empty() || !deadTests.empty() || !deadEvents.empty() || !deadPassages.empty()) {
        ++failures;
    }

    // --- what the game logged as wrong while it played
    std::printf("\nfaults logged: %s\n", g.faults.empty() ? "none" : "");
    for (const auto& [fault, edge] : g.faults) std::printf("  %s\n", fault.c_str());
    if (!g.faults.empty()) ++failures;
    // Reported for information only: these states do not change the return value.
    if (!g.mismatches.empty()) {
        std::printf("states the explorer could not put back as found: %zu (the first: %s)\n",
                    g.mismatches.size(), g.mismatches.front().first.c_str());
    }

    // --- walkthroughs: the shortest way to each ending without quitting
    std::printf("\nwalkthroughs:\n");
    for (int ending : {2, 3}) {
        std::vector<char> isGoal(g.nodes.size(), 0);
        for (std::uint32_t n : a.endings(ending)) isGoal[n] = 1;
        bool found = false;
        const std::vector<std::uint32_t> way =
            a.shortest([&](const Graph::Edge& e) { return a.quitFree(e); },
                       [&](std::uint32_t n) { return isGoal[n] != 0; }, &found);
        // An ending without a quit-free way is printed but adds no failure here.
        if (!found) {
            std::printf("  %s: not reached\n", endingName(ending));
            continue;
        }
        const Replay r = replay(way);
        std::size_t lines = 0;
        for (const auto& f : r.files) lines += f.size();
        std::printf("  %s: %zu actions, %zu script lines%s\n", endingName(ending), way.size(),
                    lines,
                    r.mismatch.empty() ? "" : (" (the replay failed: " + r.mismatch + ")").c_str());
        // The way was found in the graph, so a replay that strays from it means the graph and the
        // running game disagree, and that fails the run.
        if (!r.mismatch.empty()) ++failures;
        if (scripts) {
            // The closing lines make the script check its own result: the ending scene, and the
            // store flag that belongs to this ending.
            const char* flag = ending == 3 ? "trueEndingFlag" : "normalEndingFlag";
            writeScenario(
                options.scripts, ending == 3 ? "explore_true_ending" : "explore_normal_ending",
                std::string("The shortest way from a new game to ") + endingName(ending) + ".", r,
                {"expect-scene Escape1EndingScene", std::string("expect-store ") + flag + " true"});
        }
    }

    // --- figures that change from run to run, on standard error
    const double perSecond = figures.seconds > 0 ? double(g.nodes.size()) / figures.seconds : 0;
    // Kept off standard output so that the report can be compared between runs. Frames become
    // hours at 60 a second: 216000 frames are 3600 seconds, or 1.0 hour.
    std::fprintf(stderr,
                 "explore: %zu states, %llu actions tried in %.1f s on %d workers: %.0f states/s "
                 "(%.0f per worker), %.0f transitions/s; %.1f hours of play on the virtual clock; "
                 "peak memory %.0f MiB (every process)\n",
                 g.nodes.size(), static_cast<unsigned long long>(g.actionsTried), figures.seconds,
                 figures.workers, perSecond, perSecond / std::max(1, figures.workers),
                 figures.seconds > 0 ? double(g.actionsTried) / figures.seconds : 0,
                 double(figures.framesRun) / 60 / 3600, double(figures.peakKiB) / 1024);
    // A phase's seconds are counted from the start of the search, so its own time is the
    // difference from the phase before. Phases ending at 10 and 25 seconds print 10.0 and 15.0.
    double since = 0;
    for (const Figures::Phase& p : figures.phases) {
        std::fprintf(stderr, "  %s: %.1f s, %llu states expanded (%.0f/s)\n", p.name.c_str(),
                     p.seconds - since, static_cast<unsigned long long>(p.expansions),
                     p.seconds > since ? double(p.expansions) / (p.seconds - since) : 0.0);
        since = p.seconds;
    }
    return failures ? 1 : 0;
}

}  // namespace explore
