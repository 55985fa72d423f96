#include "host/platform_setup.h"

#include <cstdio>
#include <filesystem>

#include "platform/assets.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/store.h"
#include "platform/texture.h"

namespace host {

PlatformSession::PlatformSession(const Options& options, bool headless) {
    if (headless) {
        // Every line carries the virtual time, so scripts and logs line up.
        pf::setLogSink([](std::string_view line) {
            std::fprintf(stderr, "[%.3f] %.*s\n", pf::Director::get().getTotalTime(),
                         int(line.size()), line.data());
        });
    }
    pf::setTracing(options.trace);
    pf::clearFatalError();
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assets, ec)) {
        std::fprintf(stderr, "assets directory %s not found\n", options.assets.c_str());
        if (options.strictAssets) return;
    }
    pf::Assets::get().setSearchPaths({options.assets});
    pf::Assets::get().setStrict(options.strictAssets);
    // Headless runs draw only the frames a shot asks for: pictures decode when drawn.
    pf::TextureCache::get().setDecodesWhenDrawn(headless);
    pf::EngineOptions engine;
    engine.silentAudio = headless;
    engine.waitForHttp = headless;
    if (!pf::engineInit(engine)) return;
    if (!pf::Store::get().open(options.save)) {
        std::fprintf(stderr, "tollmere: %s\n", pf::Store::get().openError().c_str());
        return;
    }
    ok_ = true;
}

void PlatformSession::endScenes() {
    pf::Director::get().reset();
    pf::AutoreleasePool::drain();
}

PlatformSession::~PlatformSession() {
    pf::engineShutdown();
    pf::setLogSink(nullptr);
    pf::setTracing(false);
}

}  // namespace host
