// The save's place on the desktop (XDG) and on Android (internal storage), from their inputs.
#include "platform/save_path.h"

#include <cstdlib>

namespace pf {

namespace {
bool absolute(const char* dir) {
    return dir && dir[0] == '/';
}
// Works on its own copy, so the environment's string stays untouched. "/data//" becomes "/data";
// the size test leaves a lone "/" rather than an empty path.
std::string withoutSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}
}  // namespace

std::string xdgSavePath(const Environment& env) {
    const char* xdg = env("XDG_DATA_HOME");
    // An unset, empty or relative value fails this test alike, and HOME gets its turn.
    if (absolute(xdg)) return withoutSlash(xdg) + "/tollmere/save.db";
    const char* home = env("HOME");
    if (absolute(home)) return withoutSlash(home) + "/.local/share/tollmere/save.db";
    return {};
}

std::string xdgSavePath() {
    return xdgSavePath([](const char* name) -> const char* { return std::getenv(name); });
}

std::string internalSavePath(const std::function<const char*()>& storage) {
    // Calling an empty std::function would throw, so it counts as giving no folder.
    const char* dir = storage ? storage() : nullptr;
    if (!absolute(dir)) return {};
    return withoutSlash(dir) + "/save.db";
}

}  // namespace pf
