// The bare SDL program first_frame_bench holds the game's window against: it opens a window of
// the size the game chooses on this screen, with an accelerated renderer, draws one frame and
// waits to be closed.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    // The largest 854 x 480 shape that fits the usable area below a title bar, as the game's.
    SDL_Rect usable{0, 0, 1708, 960};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int top = 32;
    const float scale = std::min(float(usable.w) / 854.0f, float(usable.h - top) / 480.0f);
    const int w = int(854 * scale), h = int(480 * scale);
    SDL_Window* window = SDL_CreateWindow("bare", usable.x + (usable.w - w) / 2,
                                          usable.y + top + (usable.h - top - h) / 2, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Event e;
    while (SDL_WaitEvent(&e) && e.type != SDL_QUIT) {
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
