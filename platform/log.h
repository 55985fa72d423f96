// The platform log: printf-style lines. By default they go to standard error; a host can send
// them elsewhere (with a time stamp) and listeners can watch them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pf {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A "trace: " line, written only while tracing is on.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setTracing(bool on);
bool isTracing();

// Replaces where lines go (one call per line, without the newline). Null restores stderr.
void setLogSink(std::function<void(std::string_view line)> sink);
// Android only (log_android.cpp): lines go to the system log under `tag`.
void logToSystemLog(const char* tag);
// Watchers see every line as written (after the sink).
int addLogListener(std::function<void(std::string_view line)> listener);
void removeLogListener(int id);

// Sends what SDL and the sound libraries print on their own (ALSA's complaints about missing
// devices) into this log, so a host that quiets the log quiets them too. Main thread, before
// SDL starts; it never fails.
void captureLibraryMessages();

}  // namespace pf
