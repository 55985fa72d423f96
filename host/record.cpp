/*
 * Writes a played game as a text script, and the store it started on as SQL rows. open comes
 * first, since it sets the path saveStore uses and the file line writes to; saveStore has to run
 * before the game changes the store. From then on the recorder counts frames, and catchUp turns
 * those not yet accounted for into waits before a command is written. The first failed write ends
 * the recording for good, while the game can go on.
 */
#include "host/record.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "host/script.h"
#include "platform/log.h"
#include "platform/store.h"

namespace host {

namespace {

// The same reading of a number as the script's parser.
bool readsBackAs(const char* text, float v) {
    double d = 0;
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, d);
    // The whole text must be used up, and the value is narrowed from double to float before
    // comparing, so the test is for the very same float.
    return ec == std::errc() && p == end && float(d) == v;
}

// Text for one comment line: line breaks become spaces.
std::string oneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return s;
}

// An SQL string literal.
std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        // A quote inside the text is doubled, as SQL requires: it's becomes 'it''s'.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

}  // namespace

// Tries zero to six decimals and keeps the shortest text that reads back as the same float. For
// 12.5, "12" fails and "12.5" is returned.
std::string scriptNumber(float v) {
    char buf[64];
    for (int digits = 0; digits <= 6; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*f", digits, double(v));
        if (readsBackAs(buf, v)) return buf;
    }
    // Reached by values that six decimals cannot tell apart, such as very small ones. Seventeen
    // significant digits are enough to restore any double, and so the float.
    std::snprintf(buf, sizeof buf, "%.17g", double(v));
    return buf;
}

// Splits the frames into waits no longer than the longest allowed. At sixty frames a second 120
// frames give "wait 2" and 90 give "wait 1.5"; zero or fewer give an empty string.
std::string waitLines(long frames) {
    const long longest = std::lround(kMaxWaitSeconds / kFrameSeconds);
    std::string out;
    while (frames > 0) {
        const long n = std::min(frames, longest);
        frames -= n;
        char buf[64];
        if (n % 60 == 0) {
            std::snprintf(buf, sizeof buf, "wait %ld\n", n / 60);
        } else {
            // Four decimals keep well within half a frame of n frames.
            std::snprintf(buf, sizeof buf, "%.4f", double(n) * kFrameSeconds);
            // The text has a decimal point, so stripping zeros stops there at the latest and the
            // zeros of a whole part such as 10 survive.
            std::string s = buf;
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            std::snprintf(buf, sizeof buf, "wait %s\n", s.c_str());
        }
        out += buf;
    }
    return out;
}

// Replaces the last extension or adds one: run.txt and run both give run.sql. Two scripts that
// differ only in extension therefore share a store name.
std::string Recorder::storePath(const std::string& script) {
    return std::filesystem::path(script).replace_extension(".sql").string();
}

Recorder::~Recorder() {
    if (out_) std::fclose(out_);
}

bool Recorder::open(const Options& options, std::string* error) {
    path_ = options.record;
    if (storePath(path_) == path_) {
        *error = "--record " + path_ + ": the script cannot end in .sql, the store goes there";
        return false;
    }
    // An earlier recording is never written over.
    for (const std::string& p : {path_, storePath(path_)}) {
        std::error_code ec;
        // When it cannot be told whether the file exists, the name counts as taken.
        if (std::filesystem::exists(p, ec) || ec) {
            *error = "--record " + path_ + ": " + p + " already exists; give a new name";
            return false;
        }
    }
    // The x makes creation exclusive: a file that appeared after the check above makes the open
    // fail instead of being emptied.
    out_ = std::fopen(path_.c_str(), "wx");
    if (!out_) {
        *error = "cannot write the recording " + path_ + ": " + std::strerror(errno);
        return false;
    }
    char when[64] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M UTC", &utc);
    std::string replay = "tollmere --headless --script " + path_ + " --save NEW.db";
    // The replay command names the assets folder only when it differs from the default.
    if (options.assets != defaultAssetsDir()) replay += " --assets " + options.assets;
    if (!options.config.empty()) replay += " --config " + options.config;
    if (options.strictAssets) replay += " --strict-assets";
    if (options.trace) replay += " --trace";
    const std::string lines[] = {
        "Played in the Tollmere window, " + std::string(when) + ".",
        "Window options: --save " + options.save + " --assets " + options.assets +
            (options.config.empty() ? "" : " --config " + options.config) +
            (options.strictAssets ? " --strict-assets" : ""),
        "Replay from the store the game started on, kept in " + storePath(path_) + ":",
        "  storeprep NEW.db " + storePath(path_),
        "  " + replay,
        "Taps are what the game was given: a whole touch at the moment of the press.",
        "Answers of the maker's server come when they come; a replay has them a frame later.",
    };
    // Every line a comment, whatever the paths hold.
    for (const std::string& l : lines) std::fprintf(out_, "# %s\n", oneLine(l).c_str());
    std::fflush(out_);
    return true;
}

bool Recorder::saveStore(std::string* error) {
    const std::string path = storePath(path_);
    std::FILE* f = std::fopen(path.c_str(), "wx");
    if (!f) {
        *error = "cannot write the recording's store " + path + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(f, "-- The store the recorded game in %s started on.\n", path_.c_str());
    for (const auto& e : pf::Store::get().entries()) {
        // Only strings are quoted; values of other types are written as they stand.
        const std::string value = e.type == "string" ? quoted(e.value) : e.value;
        std::fprintf(f, "INSERT INTO kv(key, type, value) VALUES (%s, '%s', %s);\n",
                     quoted(e.key).c_str(), e.type.c_str(), value.c_str());
    }
    // The rows are buffered, so a full disk may show only at the flush; the error flag covers the
    // writes before it.
    const bool ok = std::fflush(f) == 0 && !std::ferror(f);
    std::fclose(f);
    if (!ok) *error = "cannot write the recording's store " + path;
    return ok;
}

void Recorder::line(const std::string& text) {
    // After one failure nothing more is written, so the script has no gap in its middle.
    if (!out_ || failed_) return;
    // Flushed line by line, so a crash leaves the script up to it.
    if (std::fputs(text.c_str(), out_) < 0 || std::fflush(out_) != 0) {
        failed_ = true;
        pf::log("record: cannot write %s any more: %s", path_.c_str(), std::strerror(errno));
    }
}

// Writes one wait for the outstanding frames: with 150 run and 30 accounted for, that is "wait 2".
// Called again at once it writes nothing.
void Recorder::catchUp() {
    if (frames_ > replayed_) line(waitLines(frames_ - replayed_));
    replayed_ = frames_;
}

// The outstanding frames go out first, so the tap falls on the frame it was made on. Both counters
// then move on by one, because a replayed tap runs a frame itself; counting that frame through
// frame() as well would make the replay one frame late.
void Recorder::tap(pf::Vec2 at) {
    catchUp();
    line("tap " + scriptNumber(at.x) + " " + scriptNumber(at.y) + "\n");
    // The tap's own frame.
    ++frames_;
    ++replayed_;
}

// Only a comment for the reader of the script. It takes no time in a replay, so outstanding frames
// are left for the next command.
void Recorder::letGo(pf::Vec2 pressed, pf::Vec2 released) {
    line("# the press at " + scriptNumber(pressed.x) + " " + scriptNumber(pressed.y) +
         " was let go at " + scriptNumber(released.x) + " " + scriptNumber(released.y) +
         "; the game took it as a tap where it began\n");
}

void Recorder::background() {
    catchUp();
    line("background\n");
}

void Recorder::foreground() {
    catchUp();
    line("foreground\n");
}

void Recorder::finish(const std::string& scene, const std::string& view, const std::string& why) {
    // The time is brought up to date first, so the checks below run at the moment the game ended.
    catchUp();
    // The reason is put on one line, since a line break in it would make the rest read as a
    // command.
    line(why.empty() ? "# The window closed here, on:\n"
                     : "# The game stopped here: " + oneLine(why) + "\n");
    if (!scene.empty()) line("expect-scene " + scene + "\n");
    if (!view.empty()) line("expect-view " + view + "\n");
}

}  // namespace host
