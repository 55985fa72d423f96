// The headless runner: the game on a virtual clock of fixed 1/60 s frames, driven by a script.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "host/host.h"
#include "host/inspect.h"
#include "host/kept_log.h"
#include "host/platform_setup.h"
#include "host/script.h"
#include "host/shot_writer.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace host {

namespace {

constexpr double kFrame = kFrameSeconds;
// A script is text a person writes; anything larger is not one.
constexpr std::size_t kMaxScriptBytes = 4u << 20;
// Reads the script into *text; false after printing why. Only a regular file of bounded size
// is read, so a folder, a device or a pipe is refused rather than read as empty or for ever.
bool readScript(const std::string& path, std::string* text) {
    auto refuse = [&](const char* why) {
        std::fprintf(stderr, "script %s: %s\n", path.c_str(), why);
        return false;
    };
    // Non-blocking, so that opening a pipe does not wait for a writer before it is refused.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse(std::strerror(errno));
    // Closes the descriptor on every way out below, refusals included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the file read,
    // even if the path is replaced in between.
    if (::fstat(fd, &st) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
    text->clear();
    char buf[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before it got any data; the read is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refuse(std::strerror(errno));
        if (n == 0) return true;
        // Checked before appending, so `text` never grows past the limit even if the file grows
        // while it is read.
        if (text->size() + std::size_t(n) > kMaxScriptBytes) return refuse("larger than 4 MiB");
        text->append(buf, std::size_t(n));
    }
}

// Carries out a parsed script against a running application. `run` walks the commands, `exec` does
// one, and time moves only through `frame`, so the script's progress does not depend on the real
// clock. Checks that fail print the script's line and return false, which travels straight up and
// ends the run.
class Runner {
  public:
    explicit Runner(pf::Application& app) : app_(app) {
        // The listener holds `this`, so the destructor has to remove it before `recent_` is gone.
        listener_ = pf::addLogListener([this](std::string_view line) { recent_.add(line); });
    }
    ~Runner() { pf::removeLogListener(listener_); }

    // Frames run so far, in the background too.
    long frames() const { return frames_; }

    // Runs the commands; false at the first failure (already reported).
    bool run(const std::vector<Command>& commands) {
        for (const auto& c : commands) {
            if (!exec(c)) return false;
            // A stopped game is reported first: what failed to load after it is its doing.
            if (!going(c) || !assetsOk(c)) return false;
        }
        // The checks after each command see only the shots known to have failed by then; this last
        // one asks with `wait` set. A failure here is reported against the last command, whichever
        // shot it was, and an empty script has no command to name.
        return commands.empty() || shotsOk(commands.back(), true);
    }

  private:
    void frame() {
        pf::Director::get().tick(float(kFrame));
        ++frames_;
    }

    // Begins and ends the touch at one point with no frame between, then runs one frame. Each tap
    // therefore moves the clock by 1/60 s and uses a fresh touch id.
    void tap(pf::Vec2 at) {
        pf::Touch t;
        t.id = ++touchId_;
        t.location = at;
        t.startLocation = at;
        auto& touches = pf::Director::get().getTouchDispatcher();
        touches.touchBegan(t);
        touches.touchEnded(t);
        frame();
    }

    // Always returns false, so a caller can report and give up in one `return`.
    bool fail(const Command& c, const std::string& found) {
        std::fprintf(stderr, "line %d: %s: %s\n", c.line, c.text.c_str(), found.c_str());
        return false;
    }

    // False, after saying why, once the game has stopped on a fatal error.
    bool going(const Command& c) {
        const std::string* fatal = pf::fatalError();
        return !fatal || fail(c, "the game stopped: " + *fatal);
    }

    // Only the first failed asset is named. Failed shots are looked at here as well, without
    // waiting for those still being written.
    bool assetsOk(const Command& c) {
        const auto& failures = pf::Assets::get().failures();
        if (!failures.empty()) return fail(c, "asset failed: " + failures.front());
        return shotsOk(c, false);
    }

    // A shot that could not be written fails the run at the first command after it is known.
    bool shotsOk(const Command& c, bool wait) {
        std::vector<std::string> failed = shots_.failures(wait);
        return failed.empty() || fail(c, "could not write " + failed.front());
    }

    // A missing key reads as "-", so a script can expect "-" to check that a key is absent.
    static std::string storeValue(const std::string& key) {
        auto e = pf::Store::get().entry(key);
        return e ? e->value : std::string("-");
    }

    // Returns false only after the reason has been printed, so callers just pass it on.
    bool exec(const Command& c) {
        switch (c.kind) {
            case Command::Tap:
                tap(pf::Vec2(c.x, c.y));
                return true;
            case Command::TapTag: {
                // `findTopmost` fills this in along with the node, and the tap goes there.
                pf::Vec2 at;
                pf::Node* n =
                    findTopmost([&](const pf::Node& node) { return node.getTag() == c.tag; }, &at);
                if (!n) return fail(c, "no visible node with tag " + std::to_string(c.tag));
                tap(at);
                return true;
            }
            case Command::TapPicture: {
                pf::Vec2 at;
                pf::Node* n = findTopmost(
                    [&](const pf::Node& node) { return node.pictureName() == c.arg; }, &at);
                if (!n) return fail(c, "no visible picture " + c.arg);
                tap(at);
                return true;
            }
            case Command::Wait: {
                // Rounds to the nearest whole frame: 0.5 s is 30 frames, 0.01 s (0.6 of a frame)
                // is 1, and 0.005 s (0.3) is none.
                long frames = std::lround(c.seconds / kFrame);
                for (long i = 0; i < frames; ++i) {
                    frame();
                    // Checked after each frame, so a long wait ends at the frame where the game
                    // stopped instead of ticking on.
                    if (!going(c)) return false;
                }
                return true;
            }
            case Command::Repeat:
                for (long i = 0; i < c.count; ++i) {
                    for (const auto& inner : c.body) {
                        // The checks are given the inner command, so a failure names its own line
                        // and not that of the repeat. Calling exec again lets repeats nest.
                        if (!exec(inner) || !assetsOk(inner) || !going(inner)) return false;
                    }
                }
                return true;
            case Command::Background:
                app_.applicationDidEnterBackground();
                return true;
            case Command::Foreground:
                app_.applicationWillEnterForeground();
                return true;
            case Command::Shot: {
                // Made at the first shot and kept for later ones, so a script without shots needs
                // no renderer. Its size is the window size at that moment.
                if (!renderer_) {
                    pf::Size s = pf::Director::get().getWinSize();
                    renderer_.reset(pf::Renderer::createOffscreen(int(s.width), int(s.height)));
                }
                if (!renderer_) return fail(c, "no renderer");
                // Draws without a tick, so a shot shows what the last frame left and takes no time
                // on the script's clock.
                pf::Director::get().render(*renderer_);
                renderer_->endFrame();
                std::vector<unsigned char> rgba;
                int w = 0, h = 0;
                if (!renderer_->readPixels(&rgba, &w, &h) ||
                    !shots_.write(c.arg, std::move(rgba), w, h)) {
                    return fail(c, "could not write " + c.arg);
                }
                return true;
            }
            case Command::ExpectScene: {
                std::string found = runningSceneName();
                // The "-" is for the message only; the comparison above uses the empty name
                // itself.
                if (found != c.arg) return fail(c, "scene is " + (found.empty() ? "-" : found));
                return true;
            }
            case Command::ExpectView: {
                std::string found = runningSceneValue("view");
                if (found != c.arg) return fail(c, "view is " + (found.empty() ? "-" : found));
                return true;
            }
            case Command::ExpectStore: {
                std::string found = storeValue(c.arg);
                if (found != c.value) return fail(c, c.arg + " is " + found);
                return true;
            }
            case Command::ExpectLog: {
                bool seen = recent_.contains(c.arg);
                // Both counts are taken before the clear, for the message below. The clear happens
                // whether or not the text was seen, so each expectation covers only the lines
                // logged since the one before.
                std::size_t lines = recent_.written(), dropped = recent_.dropped();
                recent_.clear();
                if (!seen) {
                    std::string found =
                        "not in the " + std::to_string(lines) + " lines logged since";
                    if (dropped > 0) {
                        found += " (the oldest " + std::to_string(dropped) + " no longer kept)";
                    }
                    return fail(c, found);
                }
                return true;
            }
            case Command::Dump: {
                std::string scene = runningSceneName();
                std::string view = runningSceneValue("view");
                std::printf("scene %s\n", scene.empty() ? "-" : scene.c_str());
                std::printf("view %s\n", view.empty() ? "-" : view.c_str());
                for (const auto& e : pf::Store::get().entries()) {
                    std::printf("store %s %s %s\n", e.key.c_str(), e.type.c_str(), e.value.c_str());
                }
                // Pushes the dump out now, since output to a pipe or file is buffered and could
                // otherwise appear after later messages on standard error.
                std::fflush(stdout);
                return true;
            }
        }
        // Every case above returns, so only a kind without a case gets here.
        return fail(c, "unknown command");
    }

    pf::Application& app_;
    std::unique_ptr<pf::Renderer> renderer_;
    ShotWriter shots_;
    KeptLog recent_;
    int listener_ = 0;
    int touchId_ = 0;
    long frames_ = 0;
};

}  // namespace

int runHeadless(const Options& options, const AppFactory& makeApp) {
    std::string text;
    // The script is read and parsed before the platform starts, so a bad one ends with `kUsage`
    // and nothing to shut down.
    if (!readScript(options.script, &text)) return kUsage;
    std::vector<Command> commands;
    std::string error;
    if (!parseScript(text, &commands, &error)) {
        std::fprintf(stderr, "%s: %s\n", options.script.c_str(), error.c_str());
        return kUsage;
    }

    PlatformSession session(options, PlatformSession::Kind::Headless);
    if (!session.ok()) return kFailed;
    std::unique_ptr<pf::Application> app = makeApp(options);
    if (!app) return kFailed;
    int result = kOk;
    {
        // The runner lives in a block of its own so that its log listener is removed before the
        // scenes and the application go.
        Runner runner(*app);
        // Only a start with no fatal error and no failed asset lets the script run; each branch
        // gives its own reason, and the first that applies sets the result.
        if (!app->applicationDidFinishLaunching()) {
            std::fprintf(stderr, "the application did not start\n");
            result = kFailed;
        } else if (const std::string* fatal = pf::fatalError()) {
            std::fprintf(stderr, "the game stopped: %s\n", fatal->c_str());
            result = kFailed;
        } else if (!pf::Assets::get().failures().empty()) {
            std::fprintf(stderr, "asset failed: %s\n",
                         pf::Assets::get().failures().front().c_str());
            result = kFailed;
        } else if (!runner.run(commands)) {
            result = kFailed;
        } else if (!pf::Assets::get().allFailures().empty()) {
            // A picture checked off the main thread failed after the script's last look.
            std::fprintf(stderr, "asset failed: %s\n",
                         pf::Assets::get().allFailures().front().c_str());
            result = kFailed;
        } else {
            // How much time the script covered, for anyone timing runs against it.
            pf::log("runner: end of script after %ld frames, %.3f s", runner.frames(),
                    double(runner.frames()) * kFrame);
        }
    }
    // The scenes end while the application still exists, then the application goes. The session,
    // declared before it, is destroyed last, on the early returns too.
    session.endScenes();
    app.reset();
    return result;
}

}  // namespace host
