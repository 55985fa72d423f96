// The window's --record: a run of the window on a virtual clock, fed the mouse and window events
// a player makes, writes a script that the headless runner replays to the same view and store.
#include "host/record.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/app_delegate.h"
#include "host/desktop.h"
#include "host/host.h"
#include "host/script.h"
#include "platform/director.h"

namespace {

namespace fs = std::filesystem;

// What the player does, at seconds on the window's clock, at design points.
struct Step {
    enum Kind { Press, Release, Drag, Minimise, Restore, Quit } kind;
    double at;
    float x = 0, y = 0;
};

// The window's clock: each wait lasts a little more than asked, by varying amounts, as a loaded
// machine's would, so the window's frames fall unevenly; the steps come as SDL events when due.
class ScriptedClock : public host::HostClock {
  public:
    explicit ScriptedClock(std::vector<Step> steps) : steps_(std::move(steps)) {}
    double now() override { return t_; }
    void waitForEvents(double seconds) override { pass(seconds); }
    void sleep(double seconds) override { pass(seconds); }
    bool done() const { return next_ == steps_.size(); }

  private:
    void pass(double seconds) {
        static constexpr double kLate[] = {0.0, 0.024, 0.049, 0.0007, 0.061, 0.011, 0.0323};
        t_ += seconds + kLate[waits_++ % std::size(kLate)];
        while (next_ < steps_.size() && steps_[next_].at <= t_) push(steps_[next_++]);
    }

    // Design points to window coordinates (the dummy display has one pixel per point of the
    // window), rounded as a mouse reports them.
    static void toWindow(const Step& s, int* x, int* y) {
        const pf::Director& d = pf::Director::get();
        const pf::Rect vp = d.viewportInPixels();
        const float scale = vp.size.width / d.getWinSize().width;
        *x = int(std::lround(vp.origin.x + s.x * scale));
        *y = int(std::lround(vp.origin.y + (d.getWinSize().height - s.y) * scale));
    }

    void push(const Step& s) {
        SDL_Event e{};
        switch (s.kind) {
            case Step::Press:
            case Step::Release:
                e.type = s.kind == Step::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = s.kind == Step::Press ? SDL_PRESSED : SDL_RELEASED;
                toWindow(s, &e.button.x, &e.button.y);
                break;
            case Step::Drag:
                e.type = SDL_MOUSEMOTION;
                e.motion.state = SDL_BUTTON_LMASK;
                toWindow(s, &e.motion.x, &e.motion.y);
                break;
            case Step::Minimise:
            case Step::Restore:
                e.type = SDL_WINDOWEVENT;
                e.window.event =
                    s.kind == Step::Minimise ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
                break;
            case Step::Quit:
                e.type = SDL_QUIT;
                break;
        }
        SDL_PushEvent(&e);
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    double t_ = 0;
    unsigned waits_ = 0;
};

std::map<std::string, std::string> storeRows(const fs::path& db) {
    std::map<std::string, std::string> rows;
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT key, type, value FROM kv", -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            auto text = [&](int i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            rows[text(0)] = text(1) + " " + text(2);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return rows;
}

// A store in the game's format holding the rows of an SQL file, as storeprep makes it.
bool makeStore(const fs::path& db, const fs::path& sql) {
    std::ifstream in(sql);
    std::stringstream rows;
    rows << in.rdbuf();
    sqlite3* h = nullptr;
    bool ok = sqlite3_open(db.c_str(), &h) == SQLITE_OK;
    const std::string text =
        "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
        "('bool', 'int', 'string')), value NOT NULL) WITHOUT ROWID;" +
        rows.str();
    ok = ok && sqlite3_exec(h, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::unique_ptr<pf::Application> makeGame(const host::Options&) {
    return std::make_unique<AppDelegate>();
}

class Record : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        dir_ = fs::temp_directory_path() /
               ("tollmere-record-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        options_.save = (dir_ / "window.db").string();
        options_.assets = TOLLMERE_TEST_ASSETS;
        options_.record = (dir_ / "bug.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    host::Options options_;
};

// A new game: the title's New game, the outline, the prologue tapped through at an uneven pace
// with a trip to the background on the way, the opening of the house and its first passage.
TEST_F(Record, WindowRunReplaysToTheSameViewAndStore) {
    std::vector<Step> steps;
    std::vector<pf::Vec2> pressed;
    auto tap = [&](double at, float x, float y, double held = 0.09) {
        steps.push_back({Step::Press, at, x, y});
        steps.push_back({Step::Release, at + held, x, y});
        pressed.emplace_back(x, y);
    };
    tap(1.5, 717.36f, 177.6f);  // New game
    tap(3.2, 427, 240);
    // A press on the outline dragged away before it is let go.
    steps.push_back({Step::Press, 3.65, 300, 200});
    steps.push_back({Step::Drag, 3.7, 350, 220});
    steps.push_back({Step::Release, 3.75, 400, 240});
    pressed.emplace_back(300, 200);
    double t = 7.4;
    for (int i = 0; i < 60; ++i, t += 0.43 + 0.05 * (i % 4)) {
        tap(t, 427, 240);
        if (i == 20) {
            steps.push_back({Step::Minimise, t + 0.2});
            steps.push_back({Step::Restore, t + 3.2});
            t += 3.2;
        }
    }
    // The opening runs by itself; then passage 401, tapped through.
    t += 13;
    for (int i = 0; i < 30; ++i, t += 0.47 + 0.03 * (i % 3)) tap(t, 427, 240);
    steps.push_back({Step::Quit, t + 1});

    ScriptedClock clock(steps);
    ASSERT_EQ(host::runDesktop(options_, makeGame, clock), host::kOk);
    ASSERT_TRUE(clock.done());

    // The script: taps where the player pressed, one trip to the background, the drag named.
    const std::string script = readFile(options_.record);
    std::vector<host::Command> commands;
    std::string error;
    ASSERT_TRUE(host::parseScript(script, &commands, &error)) << error;
    std::vector<pf::Vec2> taps;
    int away = 0, back = 0;
    for (const host::Command& c : commands) {
        if (c.kind == host::Command::Tap) taps.emplace_back(c.x, c.y);
        away += c.kind == host::Command::Background;
        back += c.kind == host::Command::Foreground;
    }
    ASSERT_EQ(taps.size(), pressed.size());
    for (std::size_t i = 0; i < taps.size(); ++i) {
        EXPECT_NEAR(taps[i].x, pressed[i].x, 1) << i;
        EXPECT_NEAR(taps[i].y, pressed[i].y, 1) << i;
    }
    EXPECT_EQ(away, 1);
    EXPECT_EQ(back, 1);
    EXPECT_NE(script.find("let go at"), std::string::npos) << script;
    EXPECT_NE(script.find("expect-scene Escape1GameScene"), std::string::npos) << script;

    // The replay, on the store the window started from, ends where the window did.
    const std::map<std::string, std::string> seen = storeRows(options_.save);
    EXPECT_EQ(seen.at("storyProgress"), "int 0");
    EXPECT_EQ(seen.at("member"), "bool 0");
    host::Options replay;
    replay.headless = true;
    replay.script = options_.record;
    replay.save = (dir_ / "replay.db").string();
    replay.assets = TOLLMERE_TEST_ASSETS;
    ASSERT_TRUE(makeStore(replay.save, host::Recorder::storePath(options_.record)));
    ASSERT_EQ(host::runHeadless(replay, makeGame), host::kOk) << script;
    EXPECT_EQ(storeRows(replay.save), seen);
}

TEST(RecordedLines, ReadBackAsTheSameFramesAndPoints) {
    for (long frames : {1L, 7L, 59L, 60L, 61L, 3599L, 216000L, 216001L, 500017L}) {
        std::vector<host::Command> commands;
        std::string error;
        ASSERT_TRUE(host::parseScript(host::waitLines(frames), &commands, &error)) << error;
        long total = 0;
        for (const host::Command& c : commands) {
            total += std::lround(c.seconds / host::kFrameSeconds);
        }
        EXPECT_EQ(total, frames);
    }
    for (float v : {0.0f, 427.0f, 717.36f, 239.58261f, -3.25f, 1.0f / 3, 99999.99f}) {
        const std::string text = "tap " + host::scriptNumber(v) + " 0";
        std::vector<host::Command> commands;
        std::string error;
        ASSERT_TRUE(host::parseScript(text, &commands, &error)) << text << ": " << error;
        EXPECT_EQ(commands.at(0).x, v) << text;
    }
}

TEST_F(Record, AnEarlierRecordingIsNeverWrittenOver) {
    for (const fs::path& earlier : {fs::path(options_.record), dir_ / "bug.sql"}) {
        fs::remove(options_.record);
        fs::remove(dir_ / "bug.sql");
        std::ofstream(earlier) << "kept\n";
        host::Recorder recorder;
        std::string error;
        EXPECT_FALSE(recorder.open(options_, &error));
        EXPECT_NE(error.find("already exists"), std::string::npos) << error;
        EXPECT_EQ(readFile(earlier), "kept\n");
    }
}

}  // namespace
