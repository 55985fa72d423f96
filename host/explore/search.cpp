// The search. One engine grows one graph: it expands batches of states in the workers and takes
// the results in in the order of the states' numbers, so the graph (and everything reported from
// it) is the same on every run and with any number of workers. The phases choose what to expand:
// breadth first from the start (all of it, when it fits), then, when it does not, the way to
// each ending by the most progress, a bounded search from the start of each stage, random walks,
// and a check of every turn of the story that a quit cuts short: can an ending still be reached?
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <queue>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "game/state/init_user_service.h"
#include "host/explore/explore.h"
#include "host/explore/pool.h"
#include "host/explore/report.h"

namespace explore {

namespace {

using Clock = std::chrono::steady_clock;

// How far a state is into the game: the stage, then how many store keys differ from a new
// game's. A search for an ending takes the states with the most first.
int progressOf(const State& state) {
    if (state.kind == State::Kind::Ending) return 1 << 24;
    static const std::map<std::string, std::string, std::less<>> firstRun = [] {
        std::map<std::string, std::string, std::less<>> m;
        for (const FirstRunValue& v : InitUserService::firstRunValues()) {
            if (const bool* b = std::get_if<bool>(&v.value))
                m.emplace(std::string(v.key), *b ? "true" : "false");
            if (const std::int32_t* i = std::get_if<std::int32_t>(&v.value))
                m.emplace(std::string(v.key), std::to_string(*i));
        }
        return m;
    }();
    int stage = 1, changed = 0;
    for (const pf::Store::Entry& e : state.store) {
        if (e.key == "stageProgress") stage = std::atoi(e.value.c_str());
        const auto it = firstRun.find(e.key);
        if (it == firstRun.end() ? e.type == "bool" && e.value == "true" : it->second != e.value)
            ++changed;
    }
    return stage * 1000 + changed;
}

class Engine {
  public:
    Engine(Graph& graph, Pool& pool, std::vector<int>& progress)
        : graph_(graph), pool_(pool), progress_(progress) {}

    std::uint64_t frames() const { return frames_; }
    std::uint64_t expansions() const { return expansions_; }

    std::uint32_t intern(const std::string& bytes, const std::string& signature,
                         std::uint32_t parentEdge, std::uint32_t depth) {
        const Hash key = hashOf(bytes);
        const auto [it, fresh] = ids_.emplace(key, std::uint32_t(graph_.nodes.size()));
        if (!fresh) return it->second;
        const State state = decode(bytes);
        Graph::Node node;
        node.key = key;
        node.kind = state.kind;
        node.depth = depth;
        node.parentEdge = parentEdge;
        node.ending = std::uint8_t(state.ending);
        {
            State only;
            only.store = state.store;
            node.store = hashOf(encode(only)).a;
        }
        for (const pf::Store::Entry& e : state.store) {
            if (e.key == "stageProgress") node.stage = std::uint8_t(std::atoi(e.value.c_str()));
        }
        std::string label;
        if (state.kind == State::Kind::Game && state.screen.view) label = state.screen.view;
        if (!label.empty()) {
            const auto [v, added] = viewIds_.emplace(label, std::uint32_t(graph_.views.size()));
            if (added) graph_.views.push_back(label);
            node.view = v->second;
        }
        graph_.nodes.push_back(node);
        progress_.push_back(progressOf(state));
        if (state.kind == State::Kind::Ending) {
            graph_.nodes.back().expanded = true;
        } else {
            pending_.emplace(it->second, std::pair{bytes, signature});
        }
        return it->second;
    }

    // Expands the states (those not expanded yet) in the workers; takes them in in order.
    bool expand(std::vector<std::uint32_t> ids) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        ids.erase(std::remove_if(ids.begin(), ids.end(),
                                 [&](std::uint32_t n) { return !pending_.count(n); }),
                  ids.end());
        std::vector<int> busy(std::size_t(pool_.size()), 0);
        std::map<std::uint32_t, ExpandReply> waiting;
        std::size_t next = 0, merged = 0;
        constexpr int kPerWorker = 3;
        while (merged < ids.size()) {
            for (int w = 0; w < pool_.size(); ++w) {
                while (busy[std::size_t(w)] < kPerWorker && next < ids.size()) {
                    const auto it = pending_.find(ids[next]);
                    pool_.expand(w, ids[next], it->second.first, it->second.second);
                    ++busy[std::size_t(w)];
                    ++next;
                }
            }
            ExpandReply reply;
            int w = 0;
            if (!pool_.poll(&reply, &w)) {
                std::fprintf(stderr, "explore: a worker failed\n");
                return false;
            }
            --busy[std::size_t(w)];
            const std::uint32_t id = reply.id;
            waiting.emplace(id, std::move(reply));
            while (!waiting.empty() && merged < ids.size() &&
                   waiting.begin()->first == ids[merged]) {
                take(waiting.begin()->second);
                pending_.erase(waiting.begin()->first);
                waiting.erase(waiting.begin());
                ++merged;
            }
        }
        return true;
    }

    // Walks from `from` (its bytes `start`) in the workers, one walk a seed; their states and
    // edges join the graph.
    bool walks(std::uint32_t from, const std::string& start,
               const std::vector<std::uint64_t>& seeds, std::uint32_t steps) {
        std::vector<int> busy(std::size_t(pool_.size()), 0);
        std::map<std::size_t, Walk> waiting;
        std::map<int, std::vector<std::size_t>> given;  // worker → walks, in order
        std::size_t next = 0, merged = 0;
        while (merged < seeds.size()) {
            for (int w = 0; w < pool_.size() && next < seeds.size(); ++w) {
                if (busy[std::size_t(w)] > 0) continue;
                pool_.walk(w, start, seeds[next], steps);
                given[w].push_back(next);
                ++busy[std::size_t(w)];
                ++next;
            }
            Walk walk;
            int w = 0;
            if (!pool_.pollWalk(&walk, &w)) return false;
            --busy[std::size_t(w)];
            const std::size_t index = given[w].front();
            given[w].erase(given[w].begin());
            waiting.emplace(index, std::move(walk));
            while (!waiting.empty() && waiting.begin()->first == merged) {
                std::uint32_t at = from;
                for (const auto& [action, e] : waiting.begin()->second.steps) {
                    at = step(at, action, e);
                }
                waiting.erase(waiting.begin());
                ++merged;
            }
        }
        return true;
    }

    bool has(std::uint32_t n) const { return pending_.count(n) > 0; }

  private:
    // One action's results from node u: the node it leads to, and the quits along it.
    std::uint32_t step(std::uint32_t u, std::size_t action, const Expansion& e) {
        ++graph_.actionsTried;
        frames_ += e.frames;
        const std::uint32_t depth = graph_.nodes[u].depth + 1;
        const auto edgeIndex = std::uint32_t(graph_.edges.size());
        const std::uint32_t v = intern(e.result, e.signature, edgeIndex, depth);
        edge(u, v, action, -1, playedSet(e.played));
        for (std::size_t q = 0; q < e.quits.size(); ++q) {
            const auto quitEdge = std::uint32_t(graph_.edges.size());
            const std::uint32_t t = intern(e.quits[q], {}, quitEdge, depth);
            std::vector<int> before(
                e.played.begin(),
                e.played.begin() + std::min<std::size_t>(e.quitPlayed[q], e.played.size()));
            edge(u, t, action, int(q), playedSet(before));
            // A quit before the action's last change cut it short; one of each kind is checked.
            if (q + 1 < e.quits.size() &&
                patterns_.insert(e.action + "#" + std::to_string(q)).second) {
                graph_.interrupted.push_back(t);
            }
        }
        for (const std::string& fault : e.faults) {
            if (faultsSeen_.insert(fault).second) graph_.faults.emplace_back(fault, edgeIndex);
        }
        return v;
    }

    std::uint32_t playedSet(std::vector<int> played) {
        std::sort(played.begin(), played.end());
        played.erase(std::unique(played.begin(), played.end()), played.end());
        if (played.empty()) return 0;
        const auto [it, fresh] = sets_.emplace(played, std::uint32_t(graph_.playedSets.size()));
        if (fresh) graph_.playedSets.push_back(played);
        return it->second;
    }

    void edge(std::uint32_t from, std::uint32_t to, std::size_t action, int quit,
              std::uint32_t played) {
        if (from == to && played == 0) return;  // a tap that changes nothing
        const auto key = std::tuple{from, to, std::uint16_t(action), std::int16_t(quit)};
        if (!edgesSeen_.insert(key).second) return;  // a walk took it again
        graph_.addEdge({from, to, std::uint16_t(action), std::int16_t(quit), played});
    }

    void take(const ExpandReply& reply) {
        const std::uint32_t u = reply.id;
        graph_.nodes[u].expanded = reply.mismatch.empty();
        ++expansions_;
        if (!reply.mismatch.empty()) {
            // Not searched from: what it leads to is not known.
            graph_.mismatches.emplace_back(reply.mismatch, graph_.nodes[u].parentEdge);
        }
        for (std::size_t i = 0; i < reply.actions.size(); ++i) step(u, i, reply.actions[i]);
    }

    Graph& graph_;
    Pool& pool_;
    std::vector<int>& progress_;
    std::unordered_map<Hash, std::uint32_t, HashHasher> ids_;
    std::unordered_map<std::uint32_t, std::pair<std::string, std::string>> pending_;
    std::map<std::vector<int>, std::uint32_t> sets_;
    std::map<std::string, std::uint32_t> viewIds_;
    std::set<std::string> faultsSeen_;
    std::set<std::string> patterns_;
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint16_t, std::int16_t>> edgesSeen_;
    std::uint64_t frames_ = 0;
    std::uint64_t expansions_ = 0;
};

// A search from one state, best first by `priority` (lower first), over the graph as it grows:
// states reached and not expanded yet are expanded in batches. It ends when `goal` holds for a
// state reached (found), when nothing is left to reach (complete), or at the budget.
struct Reach {
    std::uint32_t found = UINT32_MAX;
    bool complete = false;
    std::uint32_t expanded = 0;
    bool cutByTime = false;
    std::unordered_map<std::uint32_t, std::uint32_t> via;  // node → the edge it was reached by
};

template <class Priority, class Goal>
Reach reach(Engine& engine, const Graph& g, std::uint32_t root, Priority&& priority, Goal&& goal,
            bool quits, std::uint32_t budget, Clock::time_point deadline, bool sameStore = false) {
    Reach r;
    using Item =
        std::tuple<std::int64_t, std::uint32_t, std::uint32_t>;  // priority, distance, node
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    std::unordered_map<std::uint32_t, std::uint32_t> dist{{root, 0}};
    std::unordered_set<std::uint32_t> closed;
    open.emplace(priority(root, 0u), 0u, root);
    constexpr std::size_t kBatch = 256;
    while (!open.empty()) {
        std::vector<Item> batch;
        while (!open.empty() && batch.size() < kBatch) {
            const Item item = open.top();
            open.pop();
            const std::uint32_t n = std::get<2>(item);
            if (closed.count(n)) continue;
            if (goal(n)) {
                r.found = n;
                return r;
            }
            if (engine.has(n)) {
                batch.push_back(item);
                continue;
            }
            closed.insert(n);
            const std::uint32_t d = std::get<1>(item);
            for (std::uint32_t ei : g.out(n)) {
                const Graph::Edge& e = g.edges[ei];
                if (!quits && g.nodes[e.to].kind == State::Kind::Title) continue;
                if (sameStore && n != root && g.nodes[e.to].store != g.nodes[n].store) continue;
                const auto it = dist.find(e.to);
                if (it != dist.end() && it->second <= d + 1) continue;
                dist[e.to] = d + 1;
                r.via[e.to] = ei;
                open.emplace(priority(e.to, d + 1), d + 1, e.to);
            }
        }
        if (batch.empty()) continue;
        if (r.expanded >= budget) return r;
        if (Clock::now() > deadline) {
            r.cutByTime = true;
            return r;
        }
        std::vector<std::uint32_t> ids;
        for (const Item& item : batch) ids.push_back(std::get<2>(item));
        if (!engine.expand(ids)) return r;
        r.expanded += std::uint32_t(ids.size());
        for (const Item& item : batch) open.push(item);
    }
    r.complete = true;
    return r;
}

std::vector<std::uint32_t> pathOf(const Graph& g, const Reach& r, std::uint32_t root,
                                  std::uint32_t to) {
    std::vector<std::uint32_t> path;
    for (std::uint32_t n = to; n != root;) {
        const auto it = r.via.find(n);
        if (it == r.via.end()) return {};
        path.push_back(it->second);
        n = g.edges[it->second].from;
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void Graph::addEdge(const Edge& e) {
    const auto index = std::uint32_t(edges.size());
    edges.push_back(e);
    if (firstOut_.size() < nodes.size()) {
        firstOut_.resize(nodes.size(), UINT32_MAX);
        lastOut_.resize(nodes.size(), UINT32_MAX);
    }
    nextOut_.push_back(UINT32_MAX);
    if (lastOut_[e.from] == UINT32_MAX) {
        firstOut_[e.from] = index;
    } else {
        nextOut_[lastOut_[e.from]] = index;
    }
    lastOut_[e.from] = index;
}

std::vector<std::uint32_t> Graph::out(std::uint32_t n) const {
    std::vector<std::uint32_t> list;
    if (n >= firstOut_.size()) return list;
    for (std::uint32_t e = firstOut_[n]; e != UINT32_MAX; e = nextOut_[e]) list.push_back(e);
    return list;
}

int run(const host::Options& hostOptions, const Options& options, const host::AppFactory& makeApp) {
    const auto t0 = Clock::now();
    int jobs = options.jobs;
    if (jobs <= 0) jobs = int(std::max(1u, std::thread::hardware_concurrency()));

    // Where the search begins: the title of a fresh install, or of the store given.
    State start;
    start.kind = State::Kind::Title;
    if (!options.start.empty()) {
        std::string error;
        if (!readStartStore(options.start, &start.store, &error)) {
            std::fprintf(stderr, "explore: %s\n", error.c_str());
            return 2;
        }
    }
    const std::string startBytes = encode(start);

    Pool pool(jobs, hostOptions, makeApp);
    if (!pool.ok()) {
        std::fprintf(stderr, "explore: the workers did not start\n");
        return 2;
    }
    Graph graph;
    std::vector<int> progress;
    Engine engine(graph, pool, progress);
    Figures figures;
    figures.workers = jobs;
    const std::uint32_t root = engine.intern(startBytes, {}, UINT32_MAX, 0);

    // Every phase is bounded by a count of states, so a run is the same on any machine; the
    // time budget only cuts a run short (and says so). Each phase ends by its point in the
    // budget, a fraction of it from the start: one that needs longer than its share is cut
    // there, and the later phases still run (what an earlier one leaves is theirs too).
    const double budget = options.budget > 0 ? options.budget : 1e9;
    auto deadline = [&](double fraction) {
        return t0 + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(budget * fraction));
    };
    const Sizes sizes = Sizes::scaled(options.scale);
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
    auto phase = [&](const std::string& name, std::uint64_t before, const std::string& what) {
        figures.phases.push_back(
            {name, graph.nodes.size(), engine.expansions() - before, seconds(), what});
    };

    // 1. Breadth first from the start: the whole space when it fits.
    const std::uint32_t maxStates = sizes.breadth;
    const Reach all = reach(
        engine, graph, root, [](std::uint32_t, std::uint32_t d) { return std::int64_t(d); },
        [](std::uint32_t) { return false; }, true, maxStates, deadline(0.35));
    graph.complete = all.complete;
    graph.cutByTime = all.cutByTime;
    phase("breadth first from the start", 0,
          all.complete ? "every state" : "to depth " + std::to_string(graph.nodes.back().depth));

    if (!graph.complete) {
        auto byProgress = [&](std::uint32_t n, std::uint32_t d) {
            return -std::int64_t(progress[n]) * 4096 + std::int64_t(d);
        };
        // For a check, any way will do: among states of equal progress the deepest first, which
        // leaves a plateau (a stage's optional pickups) sooner than a level-by-level search.
        auto deepestFirst = [&](std::uint32_t n, std::uint32_t d) {
            return -std::int64_t(progress[n]) * 4096 - std::int64_t(d);
        };
        // 2. The way to each ending that makes the most progress first, without quitting.
        std::uint64_t before = engine.expansions();
        for (int ending : {2, 3}) {
            const Reach way = reach(
                engine, graph, root, byProgress,
                [&](std::uint32_t n) {
                    return graph.nodes[n].kind == State::Kind::Ending &&
                           graph.nodes[n].ending == ending;
                },
                false, sizes.spine, deadline(0.55));
            graph.cutByTime |= way.cutByTime;
            if (way.found == UINT32_MAX) continue;
            graph.spines.push_back(pathOf(graph, way, root, way.found));
        }
        phase("the way to each ending", before,
              std::to_string(graph.spines.size()) + " endings found");

        // 3. Breadth first, bounded, from the first state of each stage on those ways.
        before = engine.expansions();
        std::set<std::uint32_t> stageStarts, along;
        for (const auto& spine : graph.spines) {
            int stage = 0;
            for (std::size_t i = 0; i < spine.size(); ++i) {
                const std::uint32_t n = graph.edges[spine[i]].to;
                if (graph.nodes[n].kind != State::Kind::Game) continue;
                if (graph.nodes[n].stage != stage) {
                    stage = graph.nodes[n].stage;
                    stageStarts.insert(n);
                } else if (i % sizes.alongEvery == 0) {
                    along.insert(n);
                }
            }
        }
        auto breadth = [](std::uint32_t, std::uint32_t d) { return std::int64_t(d); };
        auto nothing = [](std::uint32_t) { return false; };
        for (std::uint32_t s : stageStarts) {
            graph.cutByTime |=
                reach(engine, graph, s, breadth, nothing, true, sizes.stage, deadline(0.65))
                    .cutByTime;
        }
        phase("bounded around each stage's start", before,
              std::to_string(stageStarts.size()) + " starts");
        // And along the ways, for what is off them but near: the optional items, the remarks.
        before = engine.expansions();
        for (std::uint32_t s : along) {
            if (stageStarts.count(s)) continue;
            graph.cutByTime |=
                reach(engine, graph, s, breadth, nothing, true, sizes.along, deadline(0.70))
                    .cutByTime;
        }
        phase("bounded along the ways to the endings", before,
              std::to_string(along.size()) + " starts");

        // 4. Random walks from the start and from each stage's start.
        before = engine.expansions();
        const std::size_t edgesBefore = graph.edges.size();
        std::vector<std::uint32_t> walkStarts{root};
        walkStarts.insert(walkStarts.end(), stageStarts.begin(), stageStarts.end());
        // A state's bytes, made again by replaying the way the search first found it.
        auto bytesOf = [&](std::uint32_t n) {
            std::vector<PathStep> steps;
            std::vector<std::uint32_t> edges;
            for (std::uint32_t at = n; graph.nodes[at].parentEdge != UINT32_MAX;
                 at = graph.edges[graph.nodes[at].parentEdge].from) {
                edges.push_back(graph.nodes[at].parentEdge);
            }
            std::reverse(edges.begin(), edges.end());
            for (std::uint32_t ei : edges) {
                const Graph::Edge& e = graph.edges[ei];
                steps.push_back({e.action, e.quit, graph.nodes[e.to].key});
            }
            const Replay r = pool.replay(startBytes, steps);
            return r.mismatch.empty() ? r.last : std::string();
        };
        std::vector<std::string> walkBytes;
        for (std::uint32_t s : walkStarts) walkBytes.push_back(s == root ? startBytes : bytesOf(s));
        std::uint64_t walked = 0;
        for (std::size_t i = 0; i < walkStarts.size(); ++i) {
            if (walkBytes[i].empty()) continue;
            if (Clock::now() > deadline(0.75)) {
                graph.cutByTime = true;
                break;
            }
            std::vector<std::uint64_t> seeds;
            for (std::uint32_t k = 0; k < sizes.walks; ++k) seeds.push_back(1 + i * 100000 + k);
            engine.walks(walkStarts[i], walkBytes[i], seeds, sizes.walkSteps);
            walked += seeds.size();
        }
        phase("random walks", before,
              std::to_string(walked) + " walks of up to " + std::to_string(sizes.walkSteps) +
                  " actions, " + std::to_string(graph.edges.size() - edgesBefore) +
                  " new transitions");

        // 5. Every action a quit can cut short on the ways to the endings, and one of each kind
        // found elsewhere: can an ending still be reached after it? A state on a way known to
        // reach one is as good as an ending.
        before = engine.expansions();
        std::vector<char> good(graph.nodes.size(), 0);
        auto markGood = [&](const std::vector<std::uint32_t>& way) {
            if (good.size() < graph.nodes.size()) good.resize(graph.nodes.size(), 0);
            for (std::uint32_t ei : way) good[graph.edges[ei].from] = good[graph.edges[ei].to] = 1;
        };
        for (const auto& spine : graph.spines) markGood(spine);
        // A quit at rest anywhere on those ways, and Continue: the way must go on from there. A
        // title found so is as good as an ending, for every state with its store (quitting
        // reaches it from each).
        std::size_t restsChecked = 0;
        for (const auto& spine : graph.spines) {
            for (std::uint32_t ei : spine) {
                const std::uint32_t g = graph.edges[ei].from;
                if (graph.nodes[g].kind != State::Kind::Game) continue;
                for (std::uint32_t qi : graph.out(g)) {
                    const Graph::Edge& q = graph.edges[qi];
                    if (q.quit >= 0 || graph.nodes[q.to].kind != State::Kind::Title) continue;
                    if (q.to < good.size() && good[q.to]) break;
                    ++restsChecked;
                    const Reach back = reach(
                        engine, graph, q.to,
                        [](std::uint32_t, std::uint32_t d) { return std::int64_t(d); },
                        [&](std::uint32_t n) {
                            return n < good.size() && good[n] &&
                                   graph.nodes[n].kind == State::Kind::Game;
                        },
                        false, sizes.rest, deadline(1.0), true);
                    if (back.found != UINT32_MAX) {
                        markGood(pathOf(graph, back, q.to, back.found));
                    } else {
                        graph.restsLost.push_back(q.to);
                    }
                    break;
                }
            }
        }
        graph.restsChecked = restsChecked;
        std::vector<std::uint32_t> turns;
        std::set<std::uint32_t> queued;
        for (const auto& spine : graph.spines) {
            for (std::uint32_t ei : spine) {
                const Graph::Edge& e = graph.edges[ei];
                std::vector<std::uint32_t> quits;
                for (std::uint32_t qi : graph.out(e.from)) {
                    const Graph::Edge& q = graph.edges[qi];
                    if (q.action == e.action && q.quit >= 0) quits.push_back(q.to);
                }
                // The last quit point leaves the store the action ends with.
                if (!quits.empty()) quits.pop_back();
                for (std::uint32_t t : quits) {
                    if (queued.insert(t).second) turns.push_back(t);
                }
            }
        }
        for (std::uint32_t t : graph.interrupted) {
            if (queued.insert(t).second) turns.push_back(t);
        }
        if (turns.size() > sizes.checks) turns.resize(sizes.checks);
        auto check = [&](std::uint32_t t, std::uint32_t budget) {
            const Reach r = reach(
                engine, graph, t, deepestFirst,
                [&](std::uint32_t n) {
                    return graph.nodes[n].kind == State::Kind::Ending ||
                           (n < good.size() && good[n]);
                },
                true, budget, deadline(1.0));
            graph.cutByTime |= r.cutByTime;
            Graph::Check c;
            c.from = t;
            c.complete = r.complete;
            c.expanded = r.expanded;
            if (r.found != UINT32_MAX) {
                c.way = pathOf(graph, r, t, r.found);
                markGood(c.way);
            }
            c.found = r.found;
            return c;
        };
        for (std::uint32_t t : turns) graph.checks.push_back(check(t, sizes.check));
        // The ways found meanwhile make the goal larger; what is still open is tried again, with
        // more room.
        for (Graph::Check& c : graph.checks) {
            if (c.found == UINT32_MAX && !c.complete) c = check(c.from, sizes.checkAgain);
        }
        phase("ending checks after each cut-short action", before,
              std::to_string(graph.checks.size()) + " checks");
    }

    figures.framesRun = engine.frames();
    figures.seconds = seconds();
    long workersKiB = 0;
    const Coverage coverage = pool.coverage(&workersKiB);
    figures.peakKiB = workersKiB + peakKiBOfThisProcess();
    return report(graph, coverage, figures, pool, startBytes, options);
}

}  // namespace explore
