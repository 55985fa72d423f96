/*
 * Turns the command line into one run and its exit code: bad options or a help request end it at
 * once, and otherwise control passes to the explorer, the headless runner or the desktop window.
 */
#include "host/host.h"

#include <cstdio>
#include <string>

namespace host {

int runHost(int argc, char** argv, const AppFactory& makeApp, const Prepare& prepare,
            const Explore& explore) {
    Options options;
    std::string error;
    bool help = false;
    if (!parseOptions(argc, argv, &options, &error, &help)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), usage(argv[0]).c_str());
        return kUsage;
    }
    if (help) {
        std::printf("%s", usage(argv[0]).c_str());
        return kOk;
    }
    // An empty hook counts as passed. It runs ahead of the content check below, which relies on
    // its result.
    if (prepare && !prepare(options)) return kFailed;
    if (options.checkContent) return kOk;
    if (options.explore) {
        if (!explore) {
            std::fprintf(stderr, "this program has no explorer\n");
            return kUsage;
        }
        return explore(options);
    }
    return options.headless ? runHeadless(options, makeApp) : runDesktop(options, makeApp);
}

}  // namespace host
