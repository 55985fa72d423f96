// Peak memory over a walk of both rings in the exploration scene, drawn by a renderer that lets
// pictures drop their decoded pixels (as the window's does), against a bare SDL program that
// loads the same pictures into textures of its own and draws them. Each runs in a child process
// of its own; prints the peaks and the ratio (goal <= 1.5), and the walk with pixels kept.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/game_views.h"
#include "platform/renderer.h"
#include "platform/texture.h"

namespace {

constexpr int kWidth = 854, kHeight = 480;
constexpr int kFramesPerView = 20;

void frames(pf::Renderer& renderer, int n) {
    for (int i = 0; i < n; ++i) {
        pf::Director::get().tick(benchgame::kFrame);
        pf::Director::get().render(renderer);
        renderer.endFrame();
    }
}

// Around ring 1 from room 1 and around ring 2 from room 5, by the right arrow. Writes the
// pictures the cache held at the end to `list`.
int walk(bool dropPixels, const std::string& list) {
    if (!benchgame::startEngine()) return 1;
    Escape1GameScene* game = benchgame::startGame();
    if (!game) return 1;
    std::unique_ptr<pf::Renderer> renderer(pf::Renderer::createOffscreen(kWidth, kHeight));
    renderer->setDropsPixels(dropPixels);
    std::vector<std::string> views;
    for (const char* start : {"bg4-1.png", "bg4-5a.png"}) {
        benchgame::goTo(game, start, true);
        for (int step = 0; step < 4; ++step) {
            frames(*renderer, kFramesPerView);
            views.push_back(game->currentView());
            game->menuButtonOn4();
        }
    }
    frames(*renderer, kFramesPerView);
    std::ofstream out(list);
    for (const std::string& name : pf::TextureCache::get().names()) out << name << "\n";
    long peak = benchgame::peakKiB();
    std::string path;
    for (const std::string& v : views) path += v + " ";
    std::fprintf(stderr, "walked: %s\n", path.c_str());
    renderer.reset();
    benchgame::stopEngine();
    std::printf("%ld\n", peak);
    return 0;
}

// The same pictures, each decoded, turned into a texture and drawn, the decoded copy freed.
int bare(const std::string& list) {
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return 1;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    std::vector<SDL_Texture*> textures;
    std::ifstream in(list);
    for (std::string name; std::getline(in, name);) {
        SDL_Surface* s = IMG_Load((std::string(TOLLMERE_BENCH_ASSETS) + "/" + name).c_str());
        if (!s) continue;
        SDL_Texture* t = SDL_CreateTextureFromSurface(sdl, s);
        SDL_FreeSurface(s);
        if (!t) continue;
        textures.push_back(t);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, t, nullptr, nullptr);
        SDL_RenderPresent(sdl);
    }
    long peak = benchgame::peakKiB();
    std::fprintf(stderr, "bare SDL held %zu pictures\n", textures.size());
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    IMG_Quit();
    SDL_Quit();
    std::printf("%ld\n", peak);
    return 0;
}

// Runs fn in a child process; its peak in KiB (what it printed), or 0 when it failed.
long inChild(const std::function<int()>& fn) {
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
    return std::atol(text.c_str());
}

}  // namespace

int main() {
    const std::string list = (std::filesystem::temp_directory_path() /
                              ("tollmere-walk-" + std::to_string(::getpid()) + ".txt"))
                                 .string();
    const long game = inChild([&] { return walk(true, list); });
    const long kept = inChild([&] { return walk(false, list + ".kept"); });
    const long plain = inChild([&] { return bare(list); });
    std::error_code ec;
    std::filesystem::remove(list, ec);
    std::filesystem::remove(list + ".kept", ec);
    if (game == 0 || plain == 0) {
        std::fprintf(stderr, "memory_bench: a run failed\n");
        return 1;
    }
    std::printf(
        "peak over both rings: game %.1f MiB, bare SDL %.1f MiB, ratio %.2f (goal <= 1.5)\n",
        double(game) / 1024, double(plain) / 1024, double(game) / double(plain));
    if (kept > 0) {
        std::printf("with decoded pixels kept: %.1f MiB, ratio %.2f\n", double(kept) / 1024,
                    double(kept) / double(plain));
    }
    return 0;
}
