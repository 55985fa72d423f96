// From start to first frame: the game in its window against a bare SDL program that opens a
// window of the same size and draws one frame, in paired runs on the display of $DISPLAY. Both
// are timed from fork to the end of their first SDL_RenderPresent by the same preloaded probe
// (first_frame_probe.c). Prints the medians and their ratio (goal <= 1.1).
// bench/first_frame.sh runs it under Xvfb, without a window manager and with one.
//   first_frame_bench [--runs N] [-- GAME ARGUMENTS]
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#ifndef TOLLMERE_GAME
#define TOLLMERE_GAME "tollmere"
#endif
#ifndef TOLLMERE_BARE_WINDOW
#define TOLLMERE_BARE_WINDOW "bare_window"
#endif
#ifndef TOLLMERE_FIRST_FRAME_PROBE
#define TOLLMERE_FIRST_FRAME_PROBE "first_frame_probe.so"
#endif

namespace {

std::int64_t nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Milliseconds from fork to the end of the first present; negative when none came in 20 s.
double firstFrame(const std::vector<std::string>& command) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const std::int64_t start = nowNs();
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        close(fds[0]);
        const char* old = std::getenv("LD_PRELOAD");
        std::string preload = TOLLMERE_FIRST_FRAME_PROBE;
        if (old && *old) preload += std::string(":") + old;
        setenv("LD_PRELOAD", preload.c_str(), 1);
        setenv("TOLLMERE_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
        if (std::FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::int64_t at = -1;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 20000) == 1 && read(fds[0], &at, sizeof at) != ssize_t(sizeof at)) at = -1;
    close(fds[0]);
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return at < 0 ? -1 : double(at - start) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    std::vector<std::string> gameArgs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--") == 0) {
            gameArgs.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [-- GAME ARGUMENTS]\n", argv[0]);
            return 2;
        }
    }
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "first_frame_bench: no DISPLAY (bench/first_frame.sh starts Xvfb)\n");
        return 2;
    }
    // A save of its own, made by the first run and played on by the others, as a player's is.
    const auto data = std::filesystem::temp_directory_path() /
                      ("tollmere-first-frame-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    std::vector<std::string> game = {TOLLMERE_GAME, "--save", (data / "save.db").string()};
    game.insert(game.end(), gameArgs.begin(), gameArgs.end());
    const std::vector<std::string> bare = {TOLLMERE_BARE_WINDOW};

    std::vector<double> bareMs, gameMs;
    for (int i = 0; i < runs; ++i) {
        // Each pair in turn order, so neither always runs on a warmer machine.
        const bool bareFirst = i % 2 == 0;
        const double a = firstFrame(bareFirst ? bare : game);
        const double b = firstFrame(bareFirst ? game : bare);
        const double bareRun = bareFirst ? a : b, gameRun = bareFirst ? b : a;
        if (bareRun < 0 || gameRun < 0) {
            std::fprintf(stderr, "first_frame_bench: %s drew no frame in 20 s\n",
                         bareRun < 0 ? "the bare program" : "the game");
            std::filesystem::remove_all(data);
            return 1;
        }
        bareMs.push_back(bareRun);
        gameMs.push_back(gameRun);
    }
    std::filesystem::remove_all(data);
    const double b = median(bareMs), g = median(gameMs);
    std::printf(
        "first frame over %d paired runs (median): bare SDL %.1f ms, game %.1f ms, "
        "ratio %.2f (goal <= 1.1)\n",
        runs, b, g, g / b);
    return 0;
}
