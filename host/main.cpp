// tollmere: the game in a window, or headless with a script.
#include <cstdio>
#include <memory>

#include "game/ads/original_android_service.h"
#include "game/app/app_delegate.h"
#include "game/app/settings.h"
#include "game/narrative/passages.h"
#include "host/host.h"

int main(int argc, char** argv) {
    auto prepare = [](const host::Options& options) {
        // The built-in texts are checked before anything starts; a fault names file and page.
        const std::vector<std::string> faults = narrative::checkPassages();
        for (const std::string& fault : faults)
            std::fprintf(stderr, "tollmere: %s\n", fault.c_str());
        if (!faults.empty()) return false;
        if (options.config.empty()) return true;
        std::string error;
        if (!Settings::current().load(options.config, &error)) {
            std::fprintf(stderr, "tollmere: bad settings: %s\n", error.c_str());
            return false;
        }
        return true;
    };
    auto makeApp = [](const host::Options& options) -> std::unique_ptr<pf::Application> {
        // Headless runs never start a browser; the log line and the trace tell what was asked.
        if (!options.headless) OriginalAndroidService::setPageOpener(openPageWithDesktopOpener);
        return std::make_unique<AppDelegate>();
    };
    return host::runHost(argc, argv, makeApp, prepare);
}
