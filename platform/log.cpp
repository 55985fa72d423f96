/*
 * Formats each message into one line and hands it to the sink or, with none set, to standard
 * error, then to the listeners. log and trace share emit, which reads the sink and listeners from
 * one state object. captureLibraryMessages routes SDL's and ALSA's own messages into log, so they
 * take the same path.
 */
#include "platform/log.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace pf {

namespace {
struct LogState {
    std::mutex mutex;  // the HTTP worker never logs, but keep lines whole if anything does
    std::function<void(std::string_view)> sink;
    std::vector<std::pair<int, std::function<void(std::string_view)>>> listeners;
    int nextId = 1;
    bool tracing = false;
};
// Built on first use, so logging also works from static initialisers in other files.
LogState& state() {
    static LogState s;
    return s;
}

void emit(const char* prefix, const char* format, va_list args) {
    char stackBuf[1024];
    va_list copy;
    // Formatting uses up a va_list, so the first try gets the copy and args stays fresh for a
    // second pass over a long text.
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, copy);
    va_end(copy);
    std::string line = prefix;
    if (n < 0) {
        line += "(bad log format)";
    } else if (static_cast<size_t>(n) < sizeof stackBuf) {
        line += stackBuf;
    } else {
        // n leaves out the terminating zero: a text of 1024 characters does not fit the 1024-byte
        // buffer, so big gets 1025 bytes and is then cut back to 1024.
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::vsnprintf(big.data(), big.size(), format, args);
        big.resize(static_cast<size_t>(n));
        line += big;
    }
    auto& s = state();
    std::function<void(std::string_view)> sink;
    std::vector<std::function<void(std::string_view)>> listeners;
    {
        // Held only while copying. A sink or listener may itself log or change the listeners,
        // which would lock this mutex a second time if it were still held. A listener removed in
        // the meantime can still get this line.
        std::lock_guard lock(s.mutex);
        sink = s.sink;
        for (auto& [id, fn] : s.listeners) listeners.push_back(fn);
    }
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    for (auto& fn : listeners) fn(line);
}
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit("", format, args);
    va_end(args);
}

void trace(const char* format, ...) {
    // Tested before any formatting, so an unwanted trace costs little more than its arguments.
    if (!state().tracing) return;
    va_list args;
    va_start(args, format);
    emit("trace: ", format, args);
    va_end(args);
}

void setTracing(bool on) {
    state().tracing = on;
}
bool isTracing() {
    return state().tracing;
}

void setLogSink(std::function<void(std::string_view)> sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

int addLogListener(std::function<void(std::string_view)> listener) {
    std::lock_guard lock(state().mutex);
    // Ids count up from 1 and are not handed out again after a removal; removing an unknown id
    // does nothing.
    int id = state().nextId++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void removeLogListener(int id) {
    std::lock_guard lock(state().mutex);
    auto& l = state().listeners;
    std::erase_if(l, [id](const auto& p) { return p.first == id; });
}

namespace {
// ALSA's error handler: file, line, function, error number, then printf arguments.
void alsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
                 const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // Messages longer than 511 characters are cut here.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    pf::log("ALSA: %s", text);
}

void sdlMessage(void*, int, SDL_LogPriority, const char* message) {
    pf::log("SDL: %s", message);
}
}  // namespace

void captureLibraryMessages() {
    SDL_LogSetOutputFunction(sdlMessage, nullptr);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Loaded here if SDL has not loaded it yet; SDL's own load then finds this copy. Never
    // closed, so the handler stays valid.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    // Without ALSA there is nothing more to capture; SDL's messages are already redirected.
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(alsaMessage);
    }
}

}  // namespace pf
