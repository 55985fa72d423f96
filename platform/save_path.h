// Where the save lives: the XDG data folder on the desktop, the app's internal storage on
// Android. Both are chosen by the host, once, on the main thread.
#pragma once

#include <functional>
#include <string>

namespace pf {

// Reads one environment variable; null when unset.
using Environment = std::function<const char*(const char* name)>;

// $XDG_DATA_HOME/tollmere/save.db, else $HOME/.local/share/tollmere/save.db. Only absolute
// folders count (a relative one would put the save wherever the game happened to start); empty
// when neither is one.
std::string xdgSavePath(const Environment& env);
std::string xdgSavePath();  // from the process's environment

// save.db in the app's internal storage folder, which `storage` gives; empty when it gives
// none or a relative one.
std::string internalSavePath(const std::function<const char*()>& storage);
// The internal storage folder through SDL (save_path_android.cpp): Android only.
const char* androidInternalStorage();

}  // namespace pf
