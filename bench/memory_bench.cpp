// Peak memory of the window over the whole play-through (the five starts of the playthrough
// scenario, each a start of the program of its own on one save, from a fresh save to the
// credits, every picture the game loads drawn on the window's renderer), against bare SDL programs
// on the same kind of window: one drawing a single picture (what SDL and the driver cost by
// themselves) and one holding every picture the game loaded in textures (what keeping them all
// costs). Each runs in a child process of its own, the bare ones in a window of the game's size.
// Run it under xvfb-run for the real window; without a display it uses SDL's offscreen driver.
// The game plays its sounds, on SDL's dummy audio driver where none is chosen.
// Prints the peaks, the ratios and the goal (<= 150 MB). `--profile N` plays start N in the
// benchmark's own process instead, for a heap profiler.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/window_driver.h"
#include "game/content/content.h"
#include "game/registry/tables.h"
#include "game/settings/settings.h"

#ifndef TOLLMERE_BENCH_ASSETS
#define TOLLMERE_BENCH_ASSETS "assets"
#endif
#ifndef TOLLMERE_SOURCE_DIR
#define TOLLMERE_SOURCE_DIR "."
#endif

namespace {

namespace fs = std::filesystem;
constexpr double kGoalMiB = 150;

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

constexpr const char* kStarts[] = {"playthrough.txt", "playthrough.2.txt", "playthrough.3.txt",
                                   "playthrough.4.txt", "playthrough.5.txt"};

// One start of the play-through in the window, on the save the starts before it left, as the
// player's later starts of the program. Prints its peak and adds the pictures it loaded to
// `list`.
int game(const char* start, const fs::path& save, const std::string& list) {
    const fs::path scenarios = fs::path(TOLLMERE_SOURCE_DIR) / "tests/scenarios";
    std::string error;
    if (!Settings::current().load((scenarios / "playthrough.conf").string(), &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!content::checkAll().empty()) return 1;
    host::Options options;
    options.save = save.string();
    options.assets = TOLLMERE_BENCH_ASSETS;
    std::set<std::string> loaded;
    std::vector<benchwindow::Step> steps;
    if (!benchwindow::readSteps(readFile(scenarios / start), &steps, &error)) {
        std::fprintf(stderr, "%s: %s\n", start, error.c_str());
        return 1;
    }
    benchwindow::ScriptClock clock(std::move(steps), /*real=*/false);
    pf::Size window;
    clock.afterCommand = [&] {
        for (std::string& name : pf::TextureCache::get().names()) loaded.insert(name);
        window = pf::View::main().getFrameSize();
    };
    if (benchwindow::runWindow(options, clock) != host::kOk) return 1;
    for (std::size_t i = 0; i < clock.failures().size() && i < 5; ++i) {
        std::fprintf(stderr, "%s %s\n", start, clock.failures()[i].c_str());
    }
    std::ofstream out(list, std::ios::app);
    for (const std::string& name : loaded) out << name << "\n";
    std::fprintf(stderr,
                 "%-18s window %.0fx%.0f, %3zu pictures loaded, pictures and texts held at most "
                 "%4.1f MiB, peak %.1f MiB\n",
                 start, window.width, window.height, loaded.size(),
                 double(pf::TextureCache::peakResidentBytes()) / (1 << 20),
                 double(benchwindow::statusKiB("VmHWM")) / 1024);
    std::printf("%ld %.0f %.0f\n", benchwindow::statusKiB("VmHWM"), window.width, window.height);
    return clock.failures().empty() && clock.finished() ? 0 : 1;
}

// A bare SDL program with the same kind of window and renderer, of the game's size, drawing the
// pictures of `list` (only the first one when `all` is false), keeping their textures as the old
// cache did.
int bare(const std::string& list, bool all, int width, int height) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, width, height, 0);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl && window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl) return 1;
    std::vector<SDL_Texture*> textures;
    std::ifstream in(list);
    std::set<std::string> names;
    for (std::string name; std::getline(in, name);) names.insert(name);
    for (const std::string& name : names) {
        SDL_Surface* s = IMG_Load((std::string(TOLLMERE_BENCH_ASSETS) + "/" + name).c_str());
        if (!s) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
        SDL_FreeSurface(s);
        if (!t) continue;
        textures.push_back(t);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, t, nullptr, nullptr);
        SDL_RenderPresent(sdl);
        if (!all) break;
    }
    const long peak = benchwindow::statusKiB("VmHWM");
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    IMG_Quit();
    SDL_Quit();
    std::printf("%ld\n", peak);
    return 0;
}

// Runs fn in a child process; its peak in KiB (the first number it printed), or 0 when it
// failed. What it printed is left in *printed.
long inChild(const std::function<int()>& fn, std::string* printed = nullptr) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 0;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        dup2(pipeFds[1], STDOUT_FILENO);
        int rc = fn();
        std::fflush(nullptr);
        _exit(rc);
    }
    close(pipeFds[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    if (printed) *printed = text;
    return std::atol(text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // --profile N: the starts before N as usual, start N in this process itself, so a profiler
    // run on the benchmark (heaptrack, say) sees that one start.
    int profiled = 0;
    if (argc == 3 && std::string(argv[1]) == "--profile") profiled = std::atoi(argv[2]);
    if (argc != 1 && (profiled < 1 || profiled > int(std::size(kStarts)))) {
        std::fprintf(stderr, "usage: memory_bench [--profile 1-%zu]\n", std::size(kStarts));
        return 2;
    }
    const char* video = benchwindow::ensureVideo();
    // The sounds held as a player's machine holds them, decoded and mixed: without a sound card
    // (under Xvfb, say) on SDL's dummy driver, unless a driver is chosen.
    const char* audio = SDL_getenv("SDL_AUDIODRIVER");
    if (!audio || !*audio) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("window on %s, sound on SDL's %s driver\n", video,
                audio && *audio ? audio : "dummy");
    const std::string list =
        (fs::temp_directory_path() / ("tollmere-loaded-" + std::to_string(::getpid()) + ".txt"))
            .string();
    const fs::path dir = fs::temp_directory_path() / ("tollmere-mem-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (profiled > 0) {
        for (int i = 0; i + 1 < profiled; ++i) {
            if (inChild([&] { return game(kStarts[i], dir / "save.db", list); }) == 0) return 1;
        }
        const int rc = game(kStarts[profiled - 1], dir / "save.db", list);
        fs::remove_all(dir, ec);
        fs::remove(list, ec);
        return rc;
    }
    long played = 0;
    int width = 0, height = 0;  // the game's window
    for (const char* start : kStarts) {
        std::string printed;
        const long peak = inChild([&] { return game(start, dir / "save.db", list); }, &printed);
        std::sscanf(printed.c_str(), "%*s %d %d", &width, &height);
        if (peak == 0) {
            std::fprintf(stderr, "memory_bench: %s did not play through\n", start);
            played = 0;
            break;
        }
        played = std::max(played, peak);
    }
    fs::remove_all(dir, ec);
    if (played == 0 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "memory_bench: a run failed\n");
        return 1;
    }
    const long floor = inChild([&] { return bare(list, false, width, height); });
    const long all = inChild([&] { return bare(list, true, width, height); });
    fs::remove(list, ec);
    if (floor == 0) {
        std::fprintf(stderr, "memory_bench: a run failed\n");
        return 1;
    }
    const double mib = 1024;
    std::printf("peak over the play-through: window of %dx%d %.1f MiB (goal <= %.0f: %s)\n", width,
                height, double(played) / mib, kGoalMiB,
                double(played) / mib <= kGoalMiB ? "yes" : "NO");
    std::printf("bare SDL drawing one picture %.1f MiB: ratio %.2f\n", double(floor) / mib,
                double(played) / double(floor));
    if (all > 0) {
        std::printf("bare SDL holding every picture loaded %.1f MiB: ratio %.2f\n",
                    double(all) / mib, double(played) / double(all));
    }
    return 0;
}
