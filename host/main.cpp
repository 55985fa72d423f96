// tollmere: the game in a window, or headless with a script.
#include <cstdio>
#include <memory>

#include "game/ads/original_android_service.h"
#include "game/app/app_delegate.h"
#include "game/content/content.h"
#include "game/registry/tables.h"
#include "game/settings/settings.h"
#include "host/explore/explore.h"
#include "host/host.h"
#include "platform/assets.h"
#include "platform/page_opener.h"

int main(int argc, char** argv) {
    auto prepare = [](const host::Options& options) {
        if (!options.config.empty()) {
            std::string error;
            if (!Settings::current().load(options.config, &error)) {
                std::fprintf(stderr, "tollmere: bad settings: %s\n", error.c_str());
                return false;
            }
        }
        // Every table is read and checked before anything starts: a bad row stops the start.
        content::setDirectory(options.content);
        const std::vector<content::Fault> faults = content::checkAll();
        if (options.checkContent) {
            for (const content::Fault& f : faults) std::printf("%s\n", f.text().c_str());
            if (faults.empty()) std::printf("content: every file passes\n");
            return faults.empty();
        }
        for (const content::Fault& f : faults) {
            std::fprintf(stderr, "tollmere: bad content: %s\n", f.text().c_str());
        }
        if (!faults.empty()) return false;
        // A pack that is not there, or only part of it, would be a black or broken game.
        const std::string problem = pf::packFolderProblem(options.assets);
        if (!problem.empty()) {
            std::fprintf(stderr, "tollmere: %s; %s\n", problem.c_str(),
                         host::makePackAdvice().c_str());
        }
        return problem.empty();
    };
    auto makeApp = [](const host::Options& options) -> std::unique_ptr<pf::Application> {
        // Headless runs never start a browser; the log line and the trace tell what was asked.
        if (!options.headless) OriginalAndroidService::setPageOpener(pf::openPageOnDesktop);
        return std::make_unique<AppDelegate>();
    };
    auto explore = [&](const host::Options& options) {
        explore::Options search;
        search.jobs = options.jobs;
        search.budget = options.budget;
        search.scripts = options.scripts;
        search.scale = options.scale;
        if (options.saveGiven) search.start = options.save;
        return explore::run(options, search, makeApp);
    };
    return host::runHost(argc, argv, makeApp, prepare, explore);
}
