// The explorer's worker processes and the messages between them and the search.
#include "host/explore/pool.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace explore {

namespace {

// --- messages: a 32-bit length, then the bytes, the first of which says what it is

bool writeAll(int fd, const char* data, std::size_t n) {
    // A stream socket may accept only part of the data. With 10 bytes to send and 4 taken, `data`
    // moves on by 4 and the loop goes round for the remaining 6.
    while (n > 0) {
        const ssize_t done = ::write(fd, data, n);
        if (done < 0 && errno == EINTR) continue;
        // By now part of the message may already have gone, so after false the stream can no
        // longer be split into messages.
        if (done <= 0) return false;
        data += done;
        n -= std::size_t(done);
    }
    return true;
}

// The length goes out lowest byte first, whatever the machine's byte order: 300 bytes gives the
// head 44, 1, 0, 0. takeMessage puts it together in the same order.
bool sendMessage(int fd, const std::string& message) {
    char head[4];
    const auto n = std::uint32_t(message.size());
    for (int i = 0; i < 4; ++i) head[i] = char(n >> (8 * i));
    return writeAll(fd, head, 4) && writeAll(fd, message.data(), message.size());
}

// Takes a whole message off the front of `in`, if there is one.
bool takeMessage(std::string& in, std::string* message) {
    // On false `in` stays as it was, so a half-arrived head or body waits there for the next read.
    if (in.size() < 4) return false;
    std::uint32_t n = 0;
    // The step through uint8_t matters where char is signed: a byte of 200 would otherwise widen
    // to a negative number and set all the higher bits of the length.
    for (int i = 0; i < 4; ++i) n |= std::uint32_t(std::uint8_t(in[std::size_t(i)])) << (8 * i);
    if (in.size() < 4 + std::size_t(n)) return false;
    message->assign(in, 4, n);
    // What follows the message stays, as it is the start of the next one.
    in.erase(0, 4 + std::size_t(n));
    return true;
}

// Does one read, which blocks until something arrives, and adds up to 64 KiB to `in`. That may be
// part of a message or several. False means the other end has closed or the read failed.
bool readMore(int fd, std::string& in) {
    char buf[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        in.append(buf, std::size_t(n));
        return true;
    }
}

// The buffer is tried before the socket, because an earlier read may have brought this message
// along with the one before it.
bool receiveMessage(int fd, std::string& in, std::string* message) {
    while (!takeMessage(in, message)) {
        if (!readMore(fd, in)) return false;
    }
    return true;
}

// The order and number types here must match readExpansion field for field, since nothing in the
// bytes says which field is which.
void writeExpansion(Writer& w, const Outcome& o) {
    w.str(encode(o.result));
    w.str(o.signature);
    w.varint(o.quits.size());
    for (std::size_t i = 0; i < o.quits.size(); ++i) {
        // A quit travels as a whole encoded title state, not as a bare store, so the receiver gets
        // it in the same form as `result`.
        State title;
        title.kind = State::Kind::Title;
        title.store = o.quits[i];
        w.str(encode(title));
        w.varint(std::uint64_t(o.quitPlayed[i]));
    }
    w.varint(o.played.size());
    for (int p : o.played) w.sint(p);
    w.varint(o.faults.size());
    for (const std::string& f : o.faults) w.str(f);
    w.varint(std::uint64_t(o.frames));
    w.str(o.action);
}

// The states stay encoded strings on this side. Each read is a statement of its own, which keeps
// the reads in the order they were written.
Expansion readExpansion(Reader& r) {
    Expansion e;
    e.result = r.str();
    e.signature = r.str();
    const std::uint64_t quits = r.varint();
    for (std::uint64_t q = 0; q < quits; ++q) {
        e.quits.push_back(r.str());
        e.quitPlayed.push_back(std::uint32_t(r.varint()));
    }
    const std::uint64_t played = r.varint();
    for (std::uint64_t p = 0; p < played; ++p) e.played.push_back(int(r.sint()));
    const std::uint64_t faults = r.varint();
    for (std::uint64_t f = 0; f < faults; ++f) e.faults.push_back(r.str());
    e.frames = r.varint();
    e.action = r.str();
    return e;
}

// How two states differ, in words.
std::string difference(const State& played, const State& searched) {
    std::string out;
    auto note = [&](const std::string& what) { out += (out.empty() ? "" : ", ") + what; };
    if (played.kind != searched.kind)
        note("kind " + std::to_string(int(played.kind)) + " / " +
             std::to_string(int(searched.kind)));
    const auto& a = played.screen;
    const auto& b = searched.screen;
    // Views are compared as text, not by pointer, and a null one reads as "-".
    auto str = [](const char* s) { return std::string(s ? s : "-"); };
    if (str(a.view) != str(b.view)) note("view " + str(a.view) + " / " + str(b.view));
    if (str(a.returnView) != str(b.returnView))
        note("return view " + str(a.returnView) + " / " + str(b.returnView));
    if (a.mainView != b.mainView)
        note("main view " + std::to_string(a.mainView) + " / " + std::to_string(b.mainView));
    if (a.touch != b.touch)
        note("touch " + std::to_string(a.touch) + " / " + std::to_string(b.touch));
    if (a.controls != b.controls)
        note("controls " + std::to_string(a.controls) + " / " + std::to_string(b.controls));
    if (a.layoutShown != b.layoutShown)
        note("layout shown " + std::to_string(a.layoutShown) + " / " +
             std::to_string(b.layoutShown));
    // As maps, the two stores compare by key, so the order of their entries makes no difference.
    // For a repeated key the last value counts.
    std::map<std::string, std::string> x, y;
    for (const auto& e : played.store) x[e.key] = e.value;
    for (const auto& e : searched.store) y[e.key] = e.value;
    for (const auto& [k, v] : x) {
        // y[k] adds an empty value to `y` for a key that only `x` has. The second loop is not
        // misled by it, since it skips every key found in `x`. For x {a: 1} and y {b: 2} the notes
        // are "a 1 / " and "b - / 2".
        if (y[k] != v) note(k + " " + v + " / " + y[k]);
    }
    for (const auto& [k, v] : y) {
        if (!x.count(k)) note(k + " - / " + v);
    }
    return out + " (as played / as searched)";
}

// --- the worker

[[noreturn]] void workerMain(int fd, const host::Options& options,
                             const host::AppFactory& makeApp) {
    // The player is made after the fork, so each worker has a game and platform of its own. The
    // first message, R or F, answers the Pool constructor, which waits for it.
    Player player(options, makeApp);
    std::string in;
    {
        Writer w;
        w.u8(player.ok() ? 'R' : 'F');
        sendMessage(fd, w.bytes());
    }
    if (!player.ok()) ::_exit(1);
    std::string message;
    // One request gets one reply, in turn. The loop ends when the pool closes its end, a reply
    // can't be sent or the kind is none of those below.
    while (receiveMessage(fd, in, &message)) {
        Reader r(message);
        const std::uint8_t kind = r.u8();
        Writer w;
        // The reply opens with the request's kind, which Pool::poll and Pool::pollWalk check.
        w.u8(kind);
        if (kind == 'X') {
            const auto id = std::uint32_t(r.varint());
            const State state = decode(r.str());
            const std::string signature = r.str();
            // The id goes back unchanged, so the pool's side can tell which request this answers
            // when workers finish out of order.
            w.varint(id);
            std::string mismatch;
            if (!player.restore(state, signature, &mismatch)) {
                // A text that isn't empty marks the failure, so an empty mismatch gets words of
                // its own. The zero count after it keeps the reply's shape the same in both cases.
                w.str(mismatch.empty() ? std::string("the state could not be made") : mismatch);
                w.varint(0);
            } else {
                w.str("");
                const std::vector<Action> actions = player.actions(state);
                w.varint(actions.size());
                for (std::size_t i = 0; i < actions.size(); ++i) {
                    // perform moves the game on, so each action after the first needs the state
                    // put back. The empty signature leaves out the screen check, which has already
                    // passed above.
                    if (i > 0) player.restore(state, {}, nullptr);
                    writeExpansion(w, player.perform(state, actions[i], nullptr));
                }
            }
        } else if (kind == 'P') {
            State state = decode(r.str());
            const std::uint64_t n = r.varint();
            std::vector<std::vector<std::string>> files;
            std::string mismatch;
            // The game is put into the start state once and then plays on from step to step. The
            // search restores before each action, so a state that restoring doesn't bring back in
            // full shows up here as a mismatch.
            player.restore(state, {}, nullptr);
            Script script;
            for (std::uint64_t i = 0; i < n && mismatch.empty(); ++i) {
                PathStep step;
                // The fields come in the order Pool::replay wrote them.
                step.action = std::uint16_t(r.varint());
                step.quit = std::int16_t(r.sint());
                step.expected.a = r.varint();
                step.expected.b = r.varint();
                const std::vector<Action> actions = player.actions(state);
                // A step names its action by its place in the list, so replay depends on actions()
                // giving the same order as it did in the search.
                if (step.action >= actions.size()) {
                    mismatch = "step " + std::to_string(i + 1) + ": no action " +
                               std::to_string(step.action);
                    break;
                }
                const Action& a = actions[step.action];
                // A start of the program is a new script.
                if (a.kind == Action::Kind::NewGame || a.kind == Action::Kind::Continue) {
                    // The first start finds the script empty and saves nothing. New game, tap,
                    // quit, continue thus gives two files: one saved here at the continue, the
                    // other after the loop.
                    if (!script.lines().empty()) files.push_back(script.lines());
                    script = Script();
                }
                // The view may be null, and a std::string must not be built from a null pointer.
                const std::string view =
                    state.kind == State::Kind::Game && state.screen.view ? state.screen.view : "";
                script.comment(a.describe(view));
                const State before = state;
                // A quit of 0 or more ends the program at that quit point, and the next step then
                // starts from the title. A negative one lets the action run to its end.
                const Outcome o = player.perform(state, a, &script, step.quit);
                state = o.result;
                if (state.kind == State::Kind::Game && state.screen.view) {
                    script.command(std::string("expect-view ") + state.screen.view);
                }
                // The path carries only the hash of each expected state, so the check can tell
                // that the states differ but not how.
                if (!(hashOf(encode(state)) == step.expected)) {
                    // What the same action does from the state put back, as the search did it.
                    player.restore(before, {}, nullptr);
                    // The searched state is made again here just to put the difference into words.
                    // This moves the game away from `state`, which does no harm: `mismatch` is now
                    // set and the loop ends.
                    const Outcome searched = player.perform(
                        before, player.actions(before)[step.action], nullptr, step.quit);
                    mismatch = "step " + std::to_string(i + 1) + " (" + a.describe(view) +
                               ") led elsewhere than the search found: " +
                               difference(state, searched.result);
                }
            }
            if (!script.lines().empty()) files.push_back(script.lines());
            w.str(mismatch);
            w.str(encode(state));
            w.varint(files.size());
            for (const auto& file : files) {
                w.varint(file.size());
                for (const std::string& line : file) w.str(line);
            }
        } else if (kind == 'W') {
            State state = decode(r.str());
            // The choices depend only on the seed and the lists of actions, so the same start,
            // seed and steps repeat a walk as long as the game answers alike.
            std::mt19937_64 random(r.varint());
            const std::uint64_t steps = r.varint();
            player.restore(state, {}, nullptr);
            std::vector<std::pair<std::uint16_t, Outcome>> walk;
            for (std::uint64_t i = 0; i < steps; ++i) {
                const std::vector<Action> actions = player.actions(state);
                if (actions.empty()) break;
                // Quitting is one choice in a hundred: a walk is mostly play.
                std::size_t pick = std::size_t(random() % actions.size());
                // The size test comes before the modulo by size - 1 below, which would divide by
                // zero with a single action.
                if (actions[pick].kind == Action::Kind::Quit && actions.size() > 1 &&
                    random() % 100 != 0) {
                    // The shift is from 1 to size - 1, so it can't land on the same action again.
                    // With 4 actions, pick 3 and a draw of 1, it gives (3 + 1 + 1) % 4 = 1.
                    pick =
                        (pick + 1 + std::size_t(random() % (actions.size() - 1))) % actions.size();
                }
                Outcome o = player.perform(state, actions[pick], nullptr);
                // The result is copied before `o` is moved into the walk.
                state = o.result;
                walk.emplace_back(std::uint16_t(pick), std::move(o));
                if (state.kind == State::Kind::Ending) break;
            }
            w.varint(walk.size());
            for (const auto& [pick, o] : walk) {
                w.varint(pick);
                writeExpansion(w, o);
            }
        } else if (kind == 'C') {
            const Coverage c = player.coverage();
            auto strings = [&](const std::vector<std::string>& list) {
                w.varint(list.size());
                for (const std::string& s : list) w.str(s);
            };
            strings(c.views);
            strings(c.tests);
            strings(c.events);
            w.varint(c.passages.size());
            for (int p : c.passages) w.sint(p);
            w.varint(c.stories.size());
            for (int s : c.stories) w.sint(s);
            w.sint(peakKiBOfThisProcess());
        } else {
            // The destructor's Q ends up here, as it has no branch of its own.
            break;
        }
        if (!sendMessage(fd, w.bytes())) break;
    }
    // The platform is left as it is: the process ends here.
    std::fflush(nullptr);
    ::_exit(0);
}

}  // namespace

// VmHWM is Linux's peak resident size of the process, in kB. atol skips the blanks after the six
// characters of the label and stops at the unit, so "VmHWM:   5120 kB" gives 5120. Without the
// file or the line the answer is 0.
long peakKiBOfThisProcess() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) return std::atol(line.c_str() + 6);
    }
    return 0;
}

Pool::Pool(int workers, const host::Options& options, const host::AppFactory& makeApp) {
    // Output still in stdio's buffers would be copied into each child by fork and written again
    // when the worker flushes at its end.
    std::fflush(nullptr);
    for (int i = 0; i < workers; ++i) {
        int fds[2];
        // An early return leaves `ok_` unset. The workers started so far stay in `workers_`, so
        // the destructor still ends them.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return;
        }
        // The child inherits the pool's ends of the earlier sockets. If it kept them open, those
        // workers would not see the end of their stream when the pool closes its own copy.
        if (pid == 0) {
            ::close(fds[0]);
            // The earlier workers' sockets are not this one's.
            for (const Worker& other : workers_) ::close(other.fd);
            workerMain(fds[1], options, makeApp);
        }
        ::close(fds[1]);
        workers_.push_back({pid, fds[0], {}});
    }
    // The answers are awaited only after all the forks, so the workers start up side by side.
    for (int w = 0; w < size(); ++w) {
        std::string ready;
        if (!receive(w, &ready) || ready.empty() || ready[0] != 'R') return;
    }
    ok_ = true;
}

// All the workers are told to stop before the first is waited for, so they wind down together. One
// that is busy finishes its request first, and the wait lasts that long. waitpid also keeps ended
// children from staying behind as zombies.
Pool::~Pool() {
    for (int w = 0; w < size(); ++w) {
        send(w, std::string(1, 'Q'));
        ::close(workers_[std::size_t(w)].fd);
    }
    for (const Worker& worker : workers_) {
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
    }
}

bool Pool::send(int w, const std::string& message) {
    return sendMessage(workers_[std::size_t(w)].fd, message);
}

// Uses the same buffer as next(), so bytes read by either are there for the other.
bool Pool::receive(int w, std::string* message) {
    Worker& worker = workers_[std::size_t(w)];
    return receiveMessage(worker.fd, worker.in, message);
}

// Returns without waiting for the answer, which comes through poll() with the same id. `state`
// must already be encoded.
void Pool::expand(int w, std::uint32_t id, const std::string& state, const std::string& signature) {
    Writer m;
    m.u8('X');
    m.varint(id);
    m.str(state);
    m.str(signature);
    send(w, m.bytes());
}

// Waits for a message from whichever worker has one. The buffers must be looked at before the
// sockets: bytes already read no longer wake ::poll, and with no time limit it could wait forever
// on a message that is already here.
bool Pool::next(std::string* message, int* which) {
    while (true) {
        // A whole message already read comes first.
        for (int w = 0; w < size(); ++w) {
            if (takeMessage(workers_[std::size_t(w)].in, message)) {
                *which = w;
                return true;
            }
        }
        // Built in the order of `workers_`, so an index means the same worker in both.
        std::vector<pollfd> fds;
        for (const Worker& worker : workers_) fds.push_back({worker.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (int w = 0; w < size(); ++w) {
            // A hang-up also goes to readMore, which takes any bytes still waiting before it
            // reports the end. One lost worker makes the whole call fail.
            if (fds[std::size_t(w)].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (!readMore(workers_[std::size_t(w)].fd, workers_[std::size_t(w)].in))
                    return false;
            }
        }
    }
}

// Only expansions may be outstanding when this is called: a walk's reply would be taken off the
// buffer and answered with false.
bool Pool::poll(ExpandReply* reply, int* which) {
    std::string message;
    if (!next(&message, which)) return false;
    Reader r(message);
    if (r.u8() != 'X') return false;
    reply->id = std::uint32_t(r.varint());
    reply->mismatch = r.str();
    // The caller may pass the same reply again, so the old actions go first.
    reply->actions.clear();
    const std::uint64_t n = r.varint();
    for (std::uint64_t i = 0; i < n; ++i) reply->actions.push_back(readExpansion(r));
    return r.ok();
}

void Pool::walk(int w, const std::string& start, std::uint64_t seed, std::uint32_t steps) {
    Writer m;
    m.u8('W');
    m.str(start);
    m.varint(seed);
    m.varint(steps);
    send(w, m.bytes());
}

bool Pool::pollWalk(Walk* walk, int* which) {
    std::string message;
    if (!next(&message, which)) return false;
    Reader r(message);
    if (r.u8() != 'W') return false;
    walk->steps.clear();
    const std::uint64_t n = r.varint();
    for (std::uint64_t i = 0; i < n; ++i) {
        // The pick is read before the call below, since C++ doesn't fix the order in which
        // arguments are evaluated and both come from the same reader.
        const auto pick = std::uint16_t(r.varint());
        walk->steps.emplace_back(pick, readExpansion(r));
    }
    return r.ok();
}

// Runs on worker 0 and waits for it. That worker must owe no other reply, because the first
// message from it is taken as the answer.
Replay Pool::replay(const std::string& start, const std::vector<PathStep>& path) {
    Writer m;
    m.u8('P');
    m.str(start);
    m.varint(path.size());
    for (const PathStep& step : path) {
        m.varint(step.action);
        m.sint(step.quit);
        m.varint(step.expected.a);
        m.varint(step.expected.b);
    }
    Replay out;
    std::string message;
    if (!send(0, m.bytes()) || !receive(0, &message)) {
        out.mismatch = "the worker failed";
        return out;
    }
    Reader r(message);
    r.u8();
    out.mismatch = r.str();
    // Still encoded: the state the replay ended in, even after a mismatch.
    out.last = r.str();
    const std::uint64_t files = r.varint();
    for (std::uint64_t f = 0; f < files; ++f) {
        std::vector<std::string> lines;
        const std::uint64_t n = r.varint();
        for (std::uint64_t i = 0; i < n; ++i) lines.push_back(r.str());
        out.files.push_back(std::move(lines));
    }
    return out;
}

// Each worker knows only what it ran itself, so the lists are merged. The sets drop what several
// workers share and leave the result sorted. As in replay(), no worker may owe a reply.
Coverage Pool::coverage(long* peakKiB) {
    Coverage all;
    std::set<std::string> views, tests, events;
    std::set<int> passages, stories;
    long peak = 0;
    for (int w = 0; w < size(); ++w) {
        std::string message;
        // A worker that doesn't answer is left out, and the others still count.
        if (!send(w, std::string(1, 'C')) || !receive(w, &message)) continue;
        Reader r(message);
        r.u8();
        auto strings = [&](std::set<std::string>& into) {
            const std::uint64_t n = r.varint();
            for (std::uint64_t i = 0; i < n; ++i) into.insert(r.str());
        };
        strings(views);
        strings(tests);
        strings(events);
        std::uint64_t n = r.varint();
        for (std::uint64_t i = 0; i < n; ++i) passages.insert(int(r.sint()));
        n = r.varint();
        for (std::uint64_t i = 0; i < n; ++i) stories.insert(int(r.sint()));
        // A sum of separate peaks, which need not have come at the same moment: three workers that
        // each reached 100000 KiB give 300000.
        peak += long(r.sint());
    }
    all.views.assign(views.begin(), views.end());
    all.tests.assign(tests.begin(), tests.end());
    all.events.assign(events.begin(), events.end());
    all.passages.assign(passages.begin(), passages.end());
    all.stories.assign(stories.begin(), stories.end());
    if (peakKiB) *peakKiB = peak;
    return all;
}

}  // namespace explore
