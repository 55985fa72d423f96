// The headless runner: the game on a virtual clock of fixed 1/60 s frames, driven by a script.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "host/host.h"
#include "host/inspect.h"
#include "host/platform_setup.h"
#include "host/script.h"
#include "platform/assets.h"
#include "platform/director.h"
#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/renderer.h"
#include "platform/sprite.h"
#include "platform/store.h"

namespace host {

namespace {

constexpr double kFrame = 1.0 / 60;

class Runner {
  public:
    explicit Runner(pf::Application& app) : app_(app) {
        listener_ =
            pf::addLogListener([this](std::string_view line) { recent_.emplace_back(line); });
    }
    ~Runner() { pf::removeLogListener(listener_); }

    // Runs the commands; false at the first failure (already reported).
    bool run(const std::vector<Command>& commands) {
        for (const auto& c : commands) {
            if (!exec(c)) return false;
            if (!assetsOk(c) || !going(c)) return false;
        }
        return true;
    }

  private:
    void frame() { pf::Director::get().tick(float(kFrame)); }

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

    bool fail(const Command& c, const std::string& found) {
        std::fprintf(stderr, "line %d: %s: %s\n", c.line, c.text.c_str(), found.c_str());
        return false;
    }

    // False, after saying why, once the game has stopped on a fatal error.
    bool going(const Command& c) {
        const std::string* fatal = pf::fatalError();
        return !fatal || fail(c, "the game stopped: " + *fatal);
    }

    bool assetsOk(const Command& c) {
        const auto& failures = pf::Assets::get().failures();
        if (failures.empty()) return true;
        return fail(c, "asset failed: " + failures.front());
    }

    static std::string storeValue(const std::string& key) {
        auto e = pf::Store::get().entry(key);
        return e ? e->value : std::string("-");
    }

    bool exec(const Command& c) {
        switch (c.kind) {
            case Command::Tap:
                tap(pf::Vec2(c.x, c.y));
                return true;
            case Command::TapTag: {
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
                long frames = std::lround(c.seconds / kFrame);
                for (long i = 0; i < frames; ++i) {
                    frame();
                    if (!going(c)) return false;
                }
                return true;
            }
            case Command::Repeat:
                for (long i = 0; i < c.count; ++i) {
                    for (const auto& inner : c.body) {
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
                if (!renderer_) {
                    pf::Size s = pf::Director::get().getWinSize();
                    renderer_.reset(pf::Renderer::createOffscreen(int(s.width), int(s.height)));
                }
                if (!renderer_) return fail(c, "no renderer");
                pf::Director::get().render(*renderer_);
                renderer_->endFrame();
                if (!renderer_->savePng(c.arg)) return fail(c, "could not write " + c.arg);
                return true;
            }
            case Command::ExpectScene: {
                std::string found = runningSceneName();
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
                bool seen = false;
                for (const auto& line : recent_) {
                    if (line.find(c.arg) != std::string::npos) {
                        seen = true;
                        break;
                    }
                }
                std::size_t lines = recent_.size();
                recent_.clear();
                if (!seen) {
                    return fail(c, "not in the " + std::to_string(lines) + " lines logged since");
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
                std::fflush(stdout);
                return true;
            }
        }
        return fail(c, "unknown command");
    }

    pf::Application& app_;
    std::unique_ptr<pf::Renderer> renderer_;
    std::vector<std::string> recent_;
    int listener_ = 0;
    int touchId_ = 0;
};

}  // namespace

int runHeadless(const Options& options, const AppFactory& makeApp) {
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read script %s\n", options.script.c_str());
        return kUsage;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Command> commands;
    std::string error;
    if (!parseScript(text.str(), &commands, &error)) {
        std::fprintf(stderr, "%s: %s\n", options.script.c_str(), error.c_str());
        return kUsage;
    }

    PlatformSession session(options, /*headless=*/true);
    if (!session.ok()) return kFailed;
    std::unique_ptr<pf::Application> app = makeApp(options);
    if (!app) return kFailed;
    int result = kOk;
    {
        Runner runner(*app);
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
        }
    }
    session.endScenes();
    app.reset();
    return result;
}

}  // namespace host
