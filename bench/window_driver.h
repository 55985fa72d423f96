// The window host driven by a runner script: the script's taps and waits become the mouse and
// window events a player makes, on the window's own clock (virtual, as fast as the machine
// draws, or real), so a benchmark can watch the real window play the game. A line "mark NAME"
// between commands calls back when the script gets there.
#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/app/app_delegate.h"
#include "host/desktop.h"
#include "host/host.h"
#include "host/inspect.h"
#include "host/script.h"
#include "platform/director.h"
#include "platform/node.h"
#include "platform/store.h"
#include "platform/texture.h"

namespace benchwindow {

struct Step {
    host::Command command;
    std::string mark;  // a mark instead of a command when set
};

// The commands of a script, repeats unrolled, with its marks; false with why in *error.
inline bool readSteps(const std::string& text, std::vector<Step>* steps, std::string* error) {
    std::string chunk;
    auto flush = [&] {
        std::vector<host::Command> commands;
        if (!host::parseScript(chunk, &commands, error)) return false;
        std::function<void(const host::Command&)> add = [&](const host::Command& c) {
            if (c.kind != host::Command::Repeat) return steps->push_back({c, {}});
            for (long i = 0; i < c.count; ++i) {
                for (const host::Command& inner : c.body) add(inner);
            }
        };
        for (const host::Command& c : commands) add(c);
        chunk.clear();
        return true;
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.rfind("mark ", 0) == 0) {
            if (!flush()) return false;
            steps->push_back({host::Command{}, line.substr(5)});
        } else {
            chunk += line + "\n";
        }
    }
    return flush();
}

// The window's clock, feeding the steps as events when they are due. Virtual: every wait
// passes at once. Real: the clock is the machine's and waits sleep as the window's do.
class ScriptClock : public host::HostClock {
  public:
    ScriptClock(std::vector<Step> steps, bool real) : steps_(std::move(steps)), real_(real) {
        if (real_) start_ = SDL_GetPerformanceCounter();
    }
    std::function<void(const std::string&)> onMark;
    // After each command (collecting what the game loaded, say).
    std::function<void()> afterCommand;

    double now() override {
        if (!real_) return t_;
        return double(SDL_GetPerformanceCounter() - start_) / double(SDL_GetPerformanceFrequency());
    }
    void waitForEvents(double seconds) override {
        pass(seconds);
        feed();
    }
    // Only while the window settles, before the game runs: the script has not begun.
    void sleep(double seconds) override { pass(seconds); }

    // Expectations of the script that did not hold, as "line N: …".
    const std::vector<std::string>& failures() const { return failures_; }
    bool finished() const { return next_ >= steps_.size(); }

  private:
    void pass(double seconds) {
        if (real_) {
            if (seconds > 0) SDL_WaitEventTimeout(nullptr, int(std::lround(seconds * 1000)));
        } else {
            t_ += seconds;
        }
    }

    void feed() {
        while (!quit_ && now() + 1e-9 >= due_) {
            if (next_ >= steps_.size()) {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
                quit_ = true;
                return;
            }
            const Step& s = steps_[next_++];
            if (!s.mark.empty()) {
                if (onMark) onMark(s.mark);
                continue;
            }
            run(s.command);
            if (afterCommand) afterCommand();
        }
    }

    void fail(const host::Command& c, const std::string& found) {
        failures_.push_back("line " + std::to_string(c.line) + ": " + c.text + ": " + found);
    }

    void run(const host::Command& c) {
        using K = host::Command::Kind;
        switch (c.kind) {
            case K::Tap:
                return tap(pf::Vec2(c.x, c.y));
            case K::TapTag:
            case K::TapPicture: {
                pf::Vec2 at;
                const bool byTag = c.kind == K::TapTag;
                pf::Node* n = host::findTopmost(
                    [&](const pf::Node& node) {
                        return byTag ? node.getTag() == c.tag : node.pictureName() == c.arg;
                    },
                    &at);
                if (!n) return fail(c, "nothing to tap");
                return tap(at);
            }
            case K::Wait:
                due_ = now() + c.seconds;
                return;
            case K::Background:
            case K::Foreground: {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event =
                    c.kind == K::Background ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
                SDL_PushEvent(&e);
                due_ = now() + host::kFrameSeconds;
                return;
            }
            case K::ExpectScene:
                if (host::runningSceneName() != c.arg) fail(c, host::runningSceneName());
                return;
            case K::ExpectView:
                if (host::runningSceneValue("view") != c.arg) {
                    fail(c, host::runningSceneValue("view"));
                }
                return;
            case K::ExpectStore: {
                auto e = pf::Store::get().entry(c.arg);
                const std::string found = e ? e->value : std::string("-");
                if (found != c.value) fail(c, found);
                return;
            }
            default:  // shots, logs and dumps: nothing the window shows
                return;
        }
    }

    // A press and a release where the design point lands in the window, then one frame.
    void tap(pf::Vec2 at) {
        const pf::Director& d = pf::Director::get();
        const pf::Rect vp = d.viewportInPixels();
        const float scale = vp.size.width / d.getWinSize().width;
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = int(std::lround(vp.origin.x + at.x * scale));
            e.button.y = int(std::lround(vp.origin.y + (d.getWinSize().height - at.y) * scale));
            SDL_PushEvent(&e);
        }
        due_ = now() + host::kFrameSeconds;
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    bool real_;
    Uint64 start_ = 0;
    double t_ = 0;
    double due_ = 0;
    bool quit_ = false;
    std::vector<std::string> failures_;
};

// Runs the window on the game from start to the end of the steps; the window's exit code.
inline int runWindow(const host::Options& options, ScriptClock& clock) {
    return host::runDesktop(
        options, [](const host::Options&) { return std::make_unique<AppDelegate>(); }, clock);
}

// Without a display the window still runs, on SDL's offscreen driver (software drawing).
inline const char* ensureVideo() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) return "the display";
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return "SDL's offscreen driver (no display: run under xvfb-run for the real window)";
}

// Peak and current resident memory of this process, in KiB.
inline long statusKiB(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kib = 0;
    const std::string want = std::string(field) + ": %ld kB";
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, want.c_str(), &kib) == 1) break;
    }
    std::fclose(f);
    return kib;
}

}  // namespace benchwindow
