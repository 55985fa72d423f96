#include "platform/engine.h"

#include <SDL.h>
#include <SDL_ttf.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/http.h"
#include "platform/label.h"
#include "platform/log.h"
#include "platform/notification.h"
#include "platform/picture_decode.h"
#include "platform/ref.h"
#include "platform/store.h"
#include "platform/texture.h"

namespace pf {

namespace {
bool started = false;
}

bool engineInit(const EngineOptions& options) {
    if (!started) {
#if defined(__GLIBC__)
        // Decoded pictures are large blocks that come and go. glibc raises its mapping threshold
        // each time such a block is freed, so later ones land in the heap and leave holes it
        // never gives back (hundreds of MB over a play-through); a fixed threshold keeps every
        // picture mapped on its own and returned whole when freed. 64 KiB takes in the pixels
        // of a line of text too (about 3 MB less at a window's peak).
        mallopt(M_MMAP_THRESHOLD, (options.dropsUploadedPixels ? 64 : 128) * 1024);
#endif
        if (SDL_Init(0) != 0) {
            pf::log("SDL_Init: %s", SDL_GetError());
            return false;
        }
        if (TTF_WasInit() == 0 && TTF_Init() != 0) {
            pf::log("TTF_Init: %s", TTF_GetError());
            return false;
        }
        started = true;
    }
    Audio::get().openOnFirstUse(options.silentAudio);
    HttpClient::get().setWaitForResponses(options.waitForHttp);
    PictureDecodes::get().setWaitForResults(options.waitForHttp);
    return true;
}

void engineShutdown() {
    Director::get().reset();
    HttpClient::get().shutdown();
    PictureDecodes::get().shutdown();
    AutoreleasePool::drain();
    NotificationCenter::get().clear();
    // Waits for the picture checks in flight, whose failures belong to this run.
    TextureCache::get().removeAll();
    TextureCache::get().setDecodesWhenDrawn(false);
    Label::forgetRenderedTexts();
    // A later start in the same process (a test program, a host run again) begins with no
    // failures of this one and its own search path.
    Assets::get().clearFailures();
    Assets::get().setStrict(false);
    Assets::get().setSearchPaths({});
    Audio::get().close();
    Store::get().close();
}

}  // namespace pf
