/*
 * Brings the platform up for one host run, runs the application on it and takes it down again. The
 * session's constructor sets up logging, assets, the engine and the store in that order, and ok()
 * turns true only when it gets to the end. launchAndRun then starts the application, picks the
 * callback that fits the outcome and ends the scenes while the application still exists.
 */
#include "host/platform_setup.h"

#include <cstdio>

#include "platform/assets.h"
#include "platform/director.h"
#include "platform/engine.h"
#include "platform/fatal.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/store.h"
#include "platform/texture.h"

namespace host {

PlatformSession::PlatformSession(const Options& options, Kind kind,
                                 std::unique_ptr<pf::AssetSource> assets) {
    const bool headless = kind == Kind::Headless;
    if (headless) {
        // Every line carries the virtual time, so scripts and logs line up.
        pf::setLogSink([](std::string_view line) {
            std::fprintf(stderr, "[%.3f] %.*s\n", pf::Director::get().getTotalTime(),
                         int(line.size()), line.data());
        });
    }
    pf::setTracing(options.trace);
    pf::clearFatalError();
    if (!assets) assets = std::make_unique<pf::DirectoryAssets>(std::vector{options.assets});
    std::string why;
    if (!assets->usable(&why)) {
        // A phone has no terminal: its log is the system's.
        if (kind == Kind::Phone) {
            pf::log("%s", why.c_str());
        } else {
            std::fprintf(stderr, "%s\n", why.c_str());
        }
        // Outside strict mode the reason has been reported and the run goes on with this source
        // all the same.
        if (options.strictAssets) return;
    }
    pf::Assets::get().setSource(std::move(assets));
    pf::Assets::get().setStrict(options.strictAssets);
    // Headless runs draw only the frames a shot asks for: pictures decode when drawn.
    pf::TextureCache::get().setDecodesWhenDrawn(headless);
    pf::EngineOptions engine;
    engine.silentAudio = headless;  // a window and a phone play sound
    engine.waitForHttp = headless;
    engine.dropsUploadedPixels = !headless;
    if (!pf::engineInit(engine)) return;
    // With a store in memory, options.save is not opened at all.
    if (options.memoryStore) {
        pf::Store::get().openInMemory();
    } else if (!pf::Store::get().open(options.save)) {
        std::fprintf(stderr, "tollmere: %s\n", pf::Store::get().openError().c_str());
        return;
    }
    ok_ = true;
}

void PlatformSession::endScenes() {
    // The reset comes before the drain, so objects it leaves to the autorelease pool are released
    // here too.
    pf::Director::get().reset();
    pf::AutoreleasePool::drain();
}

int launchAndRun(PlatformSession& session, std::unique_ptr<pf::Application> app,
                 const Launch& launch) {
    int result = kOk;
    if (!app->applicationDidFinishLaunching()) {
        launch.notStarted();
        result = kFailed;
    } else if (const std::string* fatal = pf::fatalError()) {
        result = launch.stop(*fatal);
    } else {
        result = launch.loop();
    }
    session.endScenes();
    return result;
}

PlatformSession::~PlatformSession() {
    // Runs even when the constructor gave up early. The sink is still in place, so lines logged
    // during the shutdown go through it.
    pf::engineShutdown();
    pf::setLogSink(nullptr);
    pf::setTracing(false);
}

}  // namespace host
