/*
 * Runs small scripts through the headless host against the test app and checks the exit codes, the
 * printed output and the pictures written; the bounded log is tested directly, without a host.
 * Each fixture test works in its own temporary directory, which holds the save and the script.
 * Within one test the options and the save path are shared by successive runs, so a test that
 * needs a fresh store removes the save itself.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "host/host.h"
#include "host/kept_log.h"
#include "tests/host/test_app.h"

namespace {

namespace fs = std::filesystem;

class Runner : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests running in parallel out of each other's
        // directories.
        dir_ = fs::temp_directory_path() /
               ("tollmere-runner-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        cwd_ = fs::current_path();
        options_.headless = true;
        options_.save = (dir_ / "save.db").string();
        options_.assets = (dir_ / "assets").string();
    }
    void TearDown() override {
        // Leaves the temporary directory before deleting it, because a test may have made it the
        // current one.
        fs::current_path(cwd_);
        fs::remove_all(dir_);
    }

    // The stream is a temporary that closes at the end of its statement, so the whole script is on
    // disk before the host opens it. Each call overwrites the previous script.
    int run(const std::string& script) {
        options_.script = (dir_ / "script.txt").string();
        std::ofstream(options_.script) << script;
        return host::runHeadless(options_, testapp::make);
    }

    fs::path dir_;
    fs::path cwd_;
    host::Options options_;
};

TEST_F(Runner, EveryCommandRunsToTheEnd) {
    fs::path script = fs::path(HOST_TEST_DIR) / "every_command.txt";
    std::ifstream in(script);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Changed only after the script has been read, so that the picture it names by a relative path
    // lands in the temporary directory.
    fs::current_path(dir_);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run(text), host::kOk);
    std::string out = ::testing::internal::GetCapturedStdout();
    // The line breaks are part of the match: the lines must be adjacent, and a count such as 50
    // cannot pass for 5.
    EXPECT_NE(out.find("scene MainLayer\nview view-5\n"), std::string::npos) << out;
    EXPECT_NE(out.find("store background bool false\nstore taps int 5\n"), std::string::npos)
        << out;
    EXPECT_TRUE(fs::exists(dir_ / "every_command.png"));
}

// Returns 0xRRGGBB without alpha. The surface must have four bytes per pixel; rows are stepped by
// pitch, which may exceed width times four.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b, a;
    Uint32 raw = *reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4);
    SDL_GetRGBA(raw, s->format, &r, &g, &b, &a);
    return (Uint32(r) << 16) | (Uint32(g) << 8) | b;
}

// Shots are written off the main thread: all of them are whole once the run is over, and a file
// that cannot be made fails the run.
TEST_F(Runner, ShotsAreWholeWhenTheRunEndsAndAnUnwritablePathFails) {
    std::string script;
    for (int i = 0; i < 4; ++i)
        script += "shot " + (dir_ / ("s" + std::to_string(i) + ".png")).string() + "\nwait 0.1\n";
    ASSERT_EQ(run(script), host::kOk);
    for (int i = 0; i < 4; ++i) {
        SDL_Surface* loaded = IMG_Load((dir_ / ("s" + std::to_string(i) + ".png")).c_str());
        ASSERT_NE(loaded, nullptr) << i;
        EXPECT_EQ(loaded->w, 854);
        SDL_FreeSurface(loaded);
    }
    // The parent directories do not exist, so the file cannot be created.
    EXPECT_NE(run("shot " + (dir_ / "no" / "such" / "folder.png").string() + "\n"), host::kOk);
}

TEST_F(Runner, ShotShowsWhatWasDrawn) {
    ASSERT_EQ(run("shot " + (dir_ / "frame.png").string() + "\n"), host::kOk);
    SDL_Surface* loaded = IMG_Load((dir_ / "frame.png").c_str());
    ASSERT_NE(loaded, nullptr);
    // A loaded PNG may have another pixel layout, and pixelAt needs 32 bits. The conversion
    // returns a new surface, so the loaded one can be freed at once.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(s->w, 854);
    ASSERT_EQ(s->h, 480);
    // The red sprite is centred at (200, 300) design, which is row 480 - 300 from the top.
    EXPECT_EQ(pixelAt(s, 200, 180), 0xff0000u);
    EXPECT_EQ(pixelAt(s, 20, 20), 0x000000u);
    // The yellow label, rotated about (560, 300): some of its pixels are lit, none far away.
    int lit = 0, far = 0;
    // The label's centre lies on row 480 - 300 = 180, and this box reaches 80 rows and 120 columns
    // to either side. The thresholds take strong red and green with little blue, so blended edge
    // pixels can count too.
    for (int y = 100; y < 260; ++y) {
        for (int x = 440; x < 680; ++x) {
            Uint32 p = pixelAt(s, x, y);
            if ((p >> 16) > 128 && ((p >> 8) & 0xff) > 128 && (p & 0xff) < 100) ++lit;
        }
    }
    // The same columns further down, where a label turned about the wrong point could leave yellow
    // pixels.
    for (int y = 300; y < 400; ++y) {
        for (int x = 440; x < 680; ++x) {
            Uint32 p = pixelAt(s, x, y);
            if ((p >> 16) > 128 && ((p >> 8) & 0xff) > 128 && (p & 0xff) < 100) ++far;
        }
    }
    EXPECT_GT(lit, 200);
    EXPECT_EQ(far, 0);
    SDL_FreeSurface(s);
}

TEST_F(Runner, FailuresStopWithTheirExitCode) {
    // Failed expectations and taps without a target give kFailed; a line that is malformed or
    // unknown gives kUsage, even after a valid one.
    struct Case {
        const char* script;
        int code;
    } cases[] = {
        {"expect-scene Nothing\n", host::kFailed},
        {"expect-store taps 1\n", host::kFailed},
        {"expect-log never written\n", host::kFailed},
        {"tap-tag 999\n", host::kFailed},
        {"tap-tag 30\n", host::kFailed},  // scrolled out of its window
        {"tap-picture nothing.png\n", host::kFailed},
        {"tap 1 2 3\n", host::kUsage},
        {"expect-view view-0\nbogus\n", host::kUsage},
        {"tap-tag 20\nexpect-store taps 1\nexpect-scene MainLayer\n", host::kOk},
    };
    for (const auto& c : cases) {
        // Taps are kept in the store, so each case starts without a save; the last one counts on
        // exactly one tap.
        fs::remove(options_.save);
        EXPECT_EQ(run(c.script), c.code) << c.script;
    }
}

// Only a readable regular file of at most 4 MiB is a script; anything else is a usage error
// before the game starts, never an empty script nor an endless read.
TEST_F(Runner, ScriptMustBeAReadableRegularFile) {
    fs::create_directories(dir_ / "folder");
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    {
        std::ofstream big(dir_ / "big.txt");
        std::string line(1023, '#');
        // Each line is 1024 bytes with its newline, so 4097 lines make 4195328 bytes, 1024 over
        // the 4 MiB limit.
        for (int i = 0; i < 4 * 1024 + 1; ++i) big << line << '\n';
    }
    for (const fs::path& script : {dir_ / "folder", dir_ / "fifo", fs::path("/dev/zero"),
                                   dir_ / "missing.txt", dir_ / "big.txt"}) {
        options_.script = script.string();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(host::runHeadless(options_, testapp::make), host::kUsage) << script;
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("script " + script.string() + ": "), std::string::npos) << err;
    }
}

TEST(KeptLog, KeepsTheNewestLinesWithinItsBounds) {
    host::KeptLog log;
    log.add("first");
    // With "first" already in, this loop adds exactly one line too many, so only the oldest is
    // dropped.
    for (std::size_t i = 0; i < host::kMaxKeptLogLines; ++i) log.add("tap " + std::to_string(i));
    EXPECT_FALSE(log.contains("first"));
    EXPECT_TRUE(log.contains("tap 0"));
    EXPECT_EQ(log.written(), host::kMaxKeptLogLines + 1);
    EXPECT_EQ(log.dropped(), 1u);
    // Long lines push out by size as well.
    const std::string wide(1 << 20, 'w');
    // Far too few lines to reach the line limit anew, but 17 MiB of text. The written count still
    // includes dropped lines, hence 17 wide ones and "last" make 18 more.
    for (int i = 0; i < 17; ++i) log.add(wide);
    log.add("last");
    EXPECT_TRUE(log.contains("last"));
    EXPECT_FALSE(log.contains("tap 99999"));
    EXPECT_EQ(log.written(), host::kMaxKeptLogLines + 1 + 18);
    log.clear();
    EXPECT_EQ(log.written(), 0u);
    EXPECT_FALSE(log.contains("last"));
}

TEST_F(Runner, StrictAssetsFailOnAMissingPicture) {
    options_.strictAssets = true;
    ASSERT_TRUE(testapp::writePictures(options_.assets));
    // Passing with every picture in place shows that the later failure comes from the one removed.
    EXPECT_EQ(run("dump\n"), host::kOk);
    // The app draws its pictures itself; take one away so its load fails.
    fs::path assets = options_.assets;
    // The picture is removed only once testapp::make has returned, so nothing done there can put
    // it back. run() always passes testapp::make itself, so this case writes its script and calls
    // the host directly.
    auto make = [assets](const host::Options& o) {
        auto app = testapp::make(o);
        fs::remove(assets / "next.png");
        return app;
    };
    options_.script = (dir_ / "s.txt").string();
    std::ofstream(options_.script) << "dump\n";
    EXPECT_EQ(host::runHeadless(options_, make), host::kFailed);
}

}  // namespace
