// The command line of both hosts: options, their defaults and the help text.
#include <filesystem>
#include <string_view>
#include <system_error>

#include "host/host.h"
#include "platform/save_path.h"

// Both relative to the program's folder.
#ifndef TOLLMERE_INSTALLED_ASSETS
#define TOLLMERE_INSTALLED_ASSETS "../share/tollmere/assets"
#endif
#ifndef TOLLMERE_BUILD_ASSETS
#define TOLLMERE_BUILD_ASSETS "../assets"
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
           "  --log             the window writes the game's log to standard error\n"
           "  --record FILE     the window writes what you do as a script that --headless\n"
           "                    replays, and beside it (ending .sql) the store it started on\n"
           "  --strict-assets   a missing or undecodable asset fails the run\n"
           "  --content DIR     read the content files from DIR (default: the built-in copy)\n"
           "  --check-content   check every content file and exit (0: all pass)\n"
           "  --explore         search every state of the game for softlocks, lost story and\n"
           "                    dead content (from --save FILE when given, else a new game)\n"
           "  --jobs N          the explorer's worker processes (default: one per core)\n"
           "  --budget SECONDS  the explorer stops after so long and reports what it found\n"
           "  --scripts DIR     the explorer writes its findings and walkthroughs there\n"
           "  --scale F         the explorer searches F times as many states as it would\n"
           "  --help            this text\n"
           "\n"
           "keys in the window:\n"
           "  F11, Alt+Enter    full screen on and off\n"
           "  Space (held)      outline the places in the view that react to a click\n";
}

std::string defaultSavePath() {
    return pf::xdgSavePath();
}

// Looks beside the program rather than in the current directory. With the default paths,
// /usr/bin/tollmere gives /usr/share/tollmere/assets first and /usr/assets second, and the first
// that is a directory wins.
std::string defaultAssetsDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // Without the program's own path there is nothing to build on, so the name is left relative to
    // the current directory.
    if (ec) return "assets";
    const fs::path dir = program.parent_path();
    const fs::path installed = (dir / TOLLMERE_INSTALLED_ASSETS).lexically_normal();
    for (const fs::path& p : {installed, (dir / TOLLMERE_BUILD_ASSETS).lexically_normal()}) {
        // The overload taking an error code does not throw: a folder that cannot be examined
        // counts as absent and the search goes on.
        if (fs::is_directory(p, ec)) return p.string();
    }
    // Neither is there: name the installed place, so the error says where the pack belongs.
    return installed.string();
}

std::string makePackAdvice() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    // The build folder is the one holding the build's assets folder. With the default path,
    // /b/bin/tollmere gives /b/assets, whose parent is /b.
    const fs::path build =
        (program.parent_path() / TOLLMERE_BUILD_ASSETS).lexically_normal().parent_path();
    // The link error is tested first because a failed read leaves an empty program path, and the
    // cache file would then be looked for relative to the current directory. The file's presence
    // is what tells a build folder from an installed copy.
    if (!ec && fs::is_regular_file(build / "CMakeCache.txt", ec)) {
        return "make the pack with: cmake --build " + build.string() + " --target assets";
    }
    return "make the pack in the game's build folder with: cmake --build BUILD --target assets, "
           "then cmake --install BUILD";
}

// Works in two stages: the loop reads the arguments as they come, then the combinations are
// checked and the empty paths get their defaults. False means *error holds the reason. True with
// *help set means the second stage was not reached, so the caller must look at *help before using
// the options. An option given twice keeps its last value.
bool parseOptions(int argc, char** argv, Options* o, std::string* error, bool* help) {
    *help = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the argument after the current option and moves i past it only on success, so the
        // loop does not read the value again as an option.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = std::string(a) + " needs a value";
                return false;
            }
            std::string_view v = argv[i + 1];
            // A leading dash is refused so that "--script --save x" reports a missing value
            // instead of taking "--save" as the script's name. A file whose name begins with a
            // dash has to be given as ./-name.
            if (v.empty() || v.front() == '-') {
                *error = std::string(a) + " needs a value, not " +
                         (v.empty() ? std::string("an empty one") : std::string(v));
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
            // The save path may be filled in with a default below, after which it no longer tells
            // whether the user chose it. The flag keeps that: the explorer starts from a save only
            // when one was given.
            o->saveGiven = true;
        } else if (a == "--assets") {
            if (!value(&o->assets)) return false;
        } else if (a == "--config") {
            if (!value(&o->config)) return false;
        } else if (a == "--trace") {
            o->trace = true;
        } else if (a == "--record") {
            if (!value(&o->record)) return false;
        } else if (a == "--log") {
            o->log = true;
        } else if (a == "--strict-assets") {
            o->strictAssets = true;
        } else if (a == "--content") {
            if (!value(&o->content)) return false;
        } else if (a == "--check-content") {
            o->checkContent = true;
        } else if (a == "--explore") {
            o->explore = true;
        } else if (a == "--jobs" || a == "--budget" || a == "--scale") {
            std::string v;
            if (!value(&v)) return false;
            char* end = nullptr;
            const double n = std::strtod(v.c_str(), &end);
            // Refuses text with no number in it, anything trailing such as "10s", and values out
            // of range. Writing !(n >= 0) rather than n < 0 also catches NaN, which fails every
            // comparison. The upper bound refuses infinity and keeps the conversion to int below
            // in range.
            if (end == v.c_str() || *end != '\0' || !(n >= 0) || n > 1e9) {
                *error = std::string(a) + " needs a number, not " + v;
                return false;
            }
            // The fraction is cut off, so 2.7 gives 2 jobs and 0.5 gives 0; the budget and the
            // scale keep theirs.
            if (a == "--jobs") o->jobs = int(n);
            if (a == "--budget") o->budget = n;
            if (a == "--scale") o->scale = n;
        } else if (a == "--scripts") {
            if (!value(&o->scripts)) return false;
        } else if (a == "--help" || a == "-h") {
            *help = true;
            // Leaves at once: arguments after the help option are not read, though a bad one
            // before it has already failed the parse.
            return true;
        } else {
            *error = "unknown option " + std::string(a);
            return false;
        }
    }
    // Comes before the combination checks, so those do not apply to a content check. An empty
    // default save path is no error here either, unlike in a played run.
    if (o->checkContent) {
        if (o->save.empty()) o->save = defaultSavePath();
        if (o->assets.empty()) o->assets = defaultAssetsDir();
        return true;
    }
    // The save path stays empty unless given, because an exploration without one starts from a new
    // game.
    if (o->explore) {
        if (o->headless || !o->script.empty() || !o->record.empty()) {
            *error = "--explore runs the game itself, without --headless, --script or --record";
            return false;
        }
        if (o->assets.empty()) o->assets = defaultAssetsDir();
        return true;
    }
    if (o->headless && o->script.empty()) {
        *error = "--headless needs --script FILE";
        return false;
    }
    if (o->headless && !o->record.empty()) {
        *error = "--record goes with the window; a headless run follows its script";
        return false;
    }
    // Past this check a script is set exactly when the run is headless.
    if (!o->headless && !o->script.empty()) {
        *error = "--script goes with --headless";
        return false;
    }
    if (o->save.empty()) o->save = defaultSavePath();
    // A value given with --save cannot be empty, so an empty path here means that no default could
    // be worked out.
    if (o->save.empty()) {
        *error =
            "no data directory for the save: set XDG_DATA_HOME or HOME to an absolute "
            "directory, or give --save FILE";
        return false;
    }
    // The folder is only named here and may not exist; whether the pack is usable is judged later.
    if (o->assets.empty()) o->assets = defaultAssetsDir();
    return true;
}

}  // namespace host
