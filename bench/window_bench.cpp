// CPU a second of the window on the real clock, under a display (xvfb-run): a still title, the
// fade from the title to the outline, a prologue page being typed and a page waiting for a tap,
// each against a bare SDL program drawing the same pictures whole at 60 frames a second on a
// window of the same size (what the window did before it kept still parts), measured in the
// same child right after the game's phase: paired, rounds in turn. Prints the medians, the
// ratios and the goals (waiting <= 15 %, typing <= 30 %, still about 1 %).
#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/game_views.h"
#include "bench/window_driver.h"
#include "game/content/content.h"
#include "game/registry/tables.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRounds = 3;

// Marks around the phases; the times are the game's own (the title's first second, the fade
// after New game, the first page typed, then waiting).
constexpr const char* kScript = R"(wait 1
mark still
wait 3
mark end
tap-tag 4
wait 0.2
mark fade
wait 1
mark end
wait 0.3
tap 427 240
tap 427 240
wait 3.8
mark typing
wait 2
mark end
wait 1.5
mark waiting
wait 4
mark end
)";

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double wallSeconds() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// The pictures of the running scene redrawn whole at 60 Hz for `seconds` in a window of the
// game's size, the topmost one's opacity changing every frame; CPU share of a core.
double bareSdl(double seconds, int w, int h) {
    std::vector<benchgame::Copy> copies;
    benchgame::collect(pf::Director::get().getRunningScene(), pf::Affine{}, 480, &copies);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, w, h, 0);
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!sdl) return 0;
    SDL_RenderSetLogicalSize(sdl, 854, 480);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Texture*> textures;
    for (const benchgame::Copy& c : copies) {
        SDL_Surface* pixels = c.texture->pixels();
        SDL_Texture* t = pixels ? SDL_CreateTextureFromSurface(sdl, pixels) : nullptr;
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        textures.push_back(t);
    }
    const double start = wallSeconds(), cpu = cpuSeconds();
    for (int frame = 0; wallSeconds() - start < seconds; ++frame) {
        SDL_PumpEvents();
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (!textures[i]) continue;
            const benchgame::Copy& c = copies[i];
            SDL_SetTextureColorMod(textures[i], c.mod.r, c.mod.g, c.mod.b);
            const bool top = i + 1 == copies.size();
            SDL_SetTextureAlphaMod(textures[i], top ? Uint8(255 - (frame * 4) % 255) : c.mod.a);
            SDL_RenderCopyExF(sdl, textures[i], &c.src, &c.dst, c.angle, nullptr,
                              c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        SDL_RenderPresent(sdl);
        const double due = start + double(frame + 1) / 60;
        const double now = wallSeconds();
        if (due > now) SDL_Delay(Uint32((due - now) * 1000));
    }
    const double share = (cpuSeconds() - cpu) / (wallSeconds() - start);
    for (SDL_Texture* t : textures) {
        if (t) SDL_DestroyTexture(t);
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    return share;
}

// One round in a child: prints "phase game bare" lines.
int round() {
    if (!content::checkAll().empty()) return 1;
    const fs::path save = fs::temp_directory_path() / ("tollmere-win-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(save, ec);
    host::Options options;
    options.save = (save / "save.db").string();
    options.assets = TOLLMERE_BENCH_ASSETS;
    std::vector<benchwindow::Step> steps;
    std::string error;
    if (!benchwindow::readSteps(kScript, &steps, &error)) return 1;
    benchwindow::ScriptClock clock(std::move(steps), /*real=*/true);
    std::string phase;
    double wall = 0, cpu = 0;
    clock.onMark = [&](const std::string& mark) {
        if (mark != "end") {
            phase = mark;
            wall = wallSeconds();
            cpu = cpuSeconds();
            return;
        }
        const double seconds = wallSeconds() - wall;
        const double ours = (cpuSeconds() - cpu) / seconds;
        const pf::Size frame = pf::View::main().getFrameSize();
        const double plain = bareSdl(seconds, int(frame.width), int(frame.height));
        std::printf("%s %.4f %.4f\n", phase.c_str(), ours, plain);
    };
    const int rc = benchwindow::runWindow(options, clock);
    fs::remove_all(save, ec);
    return rc == host::kOk && clock.failures().empty() ? 0 : 1;
}

}  // namespace

int main() {
    const char* video = benchwindow::ensureVideo();
    std::printf("window on %s; CPU a second, in %% of a core, median of %d paired rounds\n", video,
                kRounds);
    std::map<std::string, std::vector<std::pair<double, double>>> results;
    for (int r = 0; r < kRounds; ++r) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            dup2(fds[1], STDOUT_FILENO);
            const int rc = round();
            std::fflush(nullptr);
            _exit(rc);
        }
        close(fds[1]);
        std::string text;
        char buf[256];
        for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, std::size_t(n));
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "window_bench: round %d failed\n", r + 1);
            return 1;
        }
        char name[32];
        double ours = 0, plain = 0;
        for (const char* p = text.c_str();
             std::sscanf(p, "%31s %lf %lf", name, &ours, &plain) == 3;) {
            results[name].push_back({ours, plain});
            p = std::strchr(p, '\n');
            if (!p) break;
            ++p;
        }
    }
    const std::map<std::string, const char*> goals = {
        {"still", "about 1 %"}, {"fade", "-"}, {"typing", "<= 30 %"}, {"waiting", "<= 15 %"}};
    for (const char* phase : {"still", "fade", "typing", "waiting"}) {
        auto& runs = results[phase];
        if (runs.empty()) continue;
        std::vector<double> ours, plain;
        for (auto [o, p] : runs) {
            ours.push_back(o);
            plain.push_back(p);
        }
        std::sort(ours.begin(), ours.end());
        std::sort(plain.begin(), plain.end());
        const double o = ours[ours.size() / 2], p = plain[plain.size() / 2];
        std::printf(
            "%-8s window %6.1f %%  bare SDL redrawing at 60 Hz %6.1f %%  ratio %.2f  goal %s\n",
            phase, o * 100, p * 100, p > 0 ? o / p : 0, goals.at(phase));
    }
    return 0;
}
