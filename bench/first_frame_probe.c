/* Loaded with LD_PRELOAD into each program first_frame_bench starts: at the end of the first
 * SDL_RenderPresent it writes the monotonic clock, in nanoseconds, to the file descriptor named
 * by TOLLMERE_FIRST_FRAME_FD, so the game and the bare program are timed by the same hook. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*) = NULL;
    static int reported = 0;
    if (!real) *(void**)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    if (reported) return;
    reported = 1;
    const char* fd = getenv("TOLLMERE_FIRST_FRAME_FD");
    if (!fd) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t ns = (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
    if (write(atoi(fd), &ns, sizeof ns) != (ssize_t)sizeof ns) return;
}
