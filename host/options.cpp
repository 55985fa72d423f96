#include <cstdlib>
#include <string_view>

#include "host/host.h"

#ifndef TOLLMERE_DEFAULT_ASSETS
#define TOLLMERE_DEFAULT_ASSETS "assets"
#endif

namespace host {

std::string usage(const char* program) {
    std::string p = program ? program : "tollmere";
    return "usage: " + p +
           " [options]\n"
           "       " +
           p +
           " --headless --script FILE [options]\n"
           "\n"
           "  --headless        run without a window or sound on a virtual clock\n"
           "  --script FILE     the commands a headless run follows\n"
           "  --save FILE       the save store (default $XDG_DATA_HOME/tollmere/save.db)\n"
           "  --assets DIR      pictures, sounds and fonts (default: the built pack)\n"
           "  --config FILE     settings file\n"
           "  --trace           log audio, ad, bridge, HTTP and scene-change calls\n"
           "  --strict-assets   a missing or undecodable asset fails the run\n"
           "  --content DIR     read the content files from DIR (default: the built-in copy)\n"
           "  --check-content   check every content file and exit (0: all pass)\n"
           "  --help            this text\n";
}

std::string defaultSavePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/tollmere/save.db";
}

std::string defaultAssetsDir() {
    return TOLLMERE_DEFAULT_ASSETS;
}

bool parseOptions(int argc, char** argv, Options* o, std::string* error, bool* help) {
    *help = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = std::string(a) + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        if (a == "--headless") {
            o->headless = true;
        } else if (a == "--script") {
            if (!value(&o->script)) return false;
        } else if (a == "--save") {
            if (!value(&o->save)) return false;
        } else if (a == "--assets") {
            if (!value(&o->assets)) return false;
        } else if (a == "--config") {
            if (!value(&o->config)) return false;
        } else if (a == "--trace") {
            o->trace = true;
        } else if (a == "--strict-assets") {
            o->strictAssets = true;
        } else if (a == "--content") {
            if (!value(&o->content)) return false;
        } else if (a == "--check-content") {
            o->checkContent = true;
        } else if (a == "--help" || a == "-h") {
            *help = true;
            return true;
        } else {
            *error = "unknown option " + std::string(a);
            return false;
        }
    }
    if (o->checkContent) {
        if (o->save.empty()) o->save = defaultSavePath();
        if (o->assets.empty()) o->assets = defaultAssetsDir();
        return true;
    }
    if (o->headless && o->script.empty()) {
        *error = "--headless needs --script FILE";
        return false;
    }
    if (!o->headless && !o->script.empty()) {
        *error = "--script goes with --headless";
        return false;
    }
    if (o->save.empty()) o->save = defaultSavePath();
    if (o->assets.empty()) o->assets = defaultAssetsDir();
    return true;
}

}  // namespace host
