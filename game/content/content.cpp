// Where content files are read from, the notation's line reader and the fault text.
#include "game/content/content.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <set>

#include "game/content/embedded.h"

namespace content {

namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation. Empty means that only the built-in files are read.
std::string& dirSetting() {
    static std::string dir;
    return dir;
}
int& generationCounter() {
    static int counter = 0;
    return counter;
}

}  // namespace

void setDirectory(std::string dir) {
    dirSetting() = std::move(dir);
    // Counts calls, not changes: setting the same folder again also makes anything cached by
    // generation stale.
    ++generationCounter();
}

const std::string& directory() {
    return dirSetting();
}

int generation() {
    return generationCounter();
}

// Hashes what readFile() would give for each content file. The result is cached until the next
// setDirectory(), so edits made in the folder in between do not alter it.
std::uint64_t sourcesStamp() {
    // The counter starts at 0, so -1 makes the first call compute the stamp.
    static int generationSeen = -1;
    static std::uint64_t stamp = 0;
    if (generationSeen == generationCounter()) return stamp;
    generationSeen = generationCounter();
    // FNV-1a over each file's name and text, or why it cannot be read.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::string_view bytes) {
        for (const char c : bytes) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        // An end mark that valid UTF-8 never contains, so that "ab", "c" and "a", "bc" hash
        // differently.
        h ^= 0xff;
        h *= 1099511628211ull;
    };
    for (const EmbeddedFile* f = kEmbedded; f->name; ++f) {
        std::string error;
        const std::optional<std::string> text = readFile(f->name, &error);
        mix(f->name);
        // The sign keeps a file's text apart from an error message with the same wording.
        mix(text ? "+" + *text : "-" + error);
    }
    stamp = h;
    return stamp;
}

// Gives a pointer that stays valid until the program's statics are destroyed: set nodes do not
// move and nothing is erased. Equal texts share one pointer.
const char* keep(std::string_view s) {
    static std::set<std::string, std::less<>> kept;
    auto it = kept.find(s);
    if (it == kept.end()) it = kept.emplace(s).first;
    return it->c_str();
}

namespace {

// Only Missing lets the caller fall back to the built-in copy; Refused is an error to report. The
// text is complete only on Done, since a refusal partway leaves what was read so far.
enum class Read { Missing, Done, Refused };

// A content file of the directory: a regular file of at most kMaxFileBytes, opened without
// blocking, so a pipe or a device is refused instead of waited on.
Read readRegularFile(const std::string& path, std::string* out, std::string* why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return Read::Missing;
        *why = std::string("cannot be read: ") + std::strerror(errno);
        return Read::Refused;
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *why = std::string("cannot be read: ") + std::strerror(errno);
        return Read::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = "not a regular file";
        return Read::Refused;
    }
    // A file of exactly the limit passes. This early test avoids reserving memory for an oversized
    // file.
    if (st.st_size > off_t(kMaxFileBytes)) {
        *why = "larger than 4 MiB";
        return Read::Refused;
    }
    out->clear();
    out->reserve(std::size_t(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came, so it is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::string("cannot be read: ") + std::strerror(errno);
            return Read::Refused;
        }
        if (n == 0) return Read::Done;
        // A file that grows while it is read is held to the limit too.
        if (out->size() + std::size_t(n) > kMaxFileBytes) {
            *why = "larger than 4 MiB";
            return Read::Refused;
        }
        out->append(buf, std::size_t(n));
    }
}

}  // namespace

bool directoryHas(std::string_view name) {
    if (directory().empty()) return false;
    struct stat st {};
    const std::string path = directory() + "/" + std::string(name);
    // lstat looks at the name itself, so a link to nowhere counts as present, as does a file that
    // cannot be examined for reasons other than absence.
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// The folder's file wins over the built-in one. fromDirectory is also set when the folder's file
// is refused, so the caller knows which source the error concerns; error is written only on
// failure.
std::optional<std::string> readFile(std::string_view name, std::string* error,
                                    bool* fromDirectory) {
    if (fromDirectory) *fromDirectory = false;
    if (!directory().empty()) {
        const std::string path = directory() + "/" + std::string(name);
        std::string text, why;
        // A file the directory does not have is read from the built-in copy, so a writer can
        // work on one file alone.
        switch (readRegularFile(path, &text, &why)) {
            case Read::Done:
                if (fromDirectory) *fromDirectory = true;
                return text;
            case Read::Refused:
                if (fromDirectory) *fromDirectory = true;
                if (error) *error = path + ": " + why;
                return std::nullopt;
            case Read::Missing:
                break;
        }
    }
    // The table ends at a row with a null name.
    for (const EmbeddedFile* f = kEmbedded; f->name; ++f) {
        if (name == f->name) return std::string(f->bytes);
    }
    if (error) *error = "no built-in content file " + std::string(name);
    return std::nullopt;
}

std::vector<std::string> builtInFiles() {
    std::vector<std::string> names;
    for (const EmbeddedFile* f = kEmbedded; f->name; ++f) names.emplace_back(f->name);
    return names;
}

std::string Fault::text() const {
    // A fault of the file as a whole (a row it lacks) has no line to name.
    if (line <= 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

std::vector<Fault> directoryFaults() {
    std::vector<Fault> out;
    const std::string& dir = directory();
    if (dir.empty()) return out;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        // Falling back to the built-in copy would check (and play) something else than asked.
        out.push_back({dir, 0, fs::exists(dir, ec) ? "not a folder" : "no such folder"});
        return out;
    }
    const std::vector<std::string> known = builtInFiles();
    std::vector<std::string> strangers;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        // Editors keep hidden files beside the ones they edit.
        if (name.starts_with('.')) continue;
        if (std::find(known.begin(), known.end(), name) == known.end()) strangers.push_back(name);
    }
    if (ec) out.push_back({dir, 0, "cannot list the folder: " + ec.message()});
    // Folder order is unspecified; sorting makes the report the same on each run.
    std::sort(strangers.begin(), strangers.end());
    std::string list;
    for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
    for (const std::string& name : strangers) {
        // A misspelt name would silently leave its table to the built-in copy.
        out.push_back(
            {(fs::path(dir) / name).string(), 0, "not one of the content files (" + list + ")"});
    }
    return out;
}

// The views point into s, so its text must outlive them. Runs of spaces and tabs count as one gap,
// and blank text gives no words.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    while (!(s = trim(s)).empty()) {
        const std::size_t end = s.find_first_of(" \t");
        out.push_back(s.substr(0, end));
        s.remove_prefix(end == std::string_view::npos ? s.size() : end);
    }
    return out;
}

std::vector<Line> lines(std::string_view text) {
    std::vector<Line> out;
    int number = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        // Counted before blank and comment lines are dropped, so faults name the line an editor
        // shows.
        ++number;
        // A comment starts at the first "#" that is not escaped.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' && (i == 0 || line[i - 1] != '\\')) {
                line = line.substr(0, i);
                break;
            }
        }
        int indent = 0;
        std::size_t at = 0;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            // A tab counts as 4 wherever it stands: a tab and two spaces make 6.
            indent += line[at] == '\t' ? 4 : 1;
            ++at;
        }
        const std::string_view body = trim(line.substr(at));
        if (body.empty()) continue;
        out.push_back({number, indent, body});
    }
    return out;
}

// Separators inside parentheses do not split: "a, f(b, c), d" gives "a", "f(b, c)" and "d". There
// is at least one part, so empty text gives one empty part.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '(') ++depth;
        if (s[i] == ')') --depth;
        if (s[i] == sep && depth == 0) {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(trim(s.substr(start)));
    return parts;
}

// Takes no notice of parentheses. The word's own spaces belong to the match, so " or " does not
// split "door".
std::vector<std::string_view> splitWord(std::string_view s, std::string_view word) {
    std::vector<std::string_view> parts;
    std::size_t at;
    while ((at = s.find(word)) != std::string_view::npos) {
        parts.push_back(trim(s.substr(0, at)));
        s.remove_prefix(at + word.size());
    }
    parts.push_back(trim(s));
    return parts;
}

// On a mismatch s is unchanged, so callers can try one prefix after another.
bool eat(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

Attribute attribute(std::string_view word) {
    const std::size_t eq = word.find('=');
    // The last field tells a bare "k" from "k=" with an empty value. Only the first "=" splits:
    // "k=a=b" has the value "a=b".
    if (eq == std::string_view::npos) return {word, {}, false};
    return {word.substr(0, eq), word.substr(eq + 1), true};
}

bool integer(std::string_view s, int* out) {
    s = trim(s);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    // The whole text must be used up: "12px" fails, though *out already holds 12, so callers must
    // go by the result. A leading "+" fails too.
    return ec == std::errc() && end == s.data() + s.size();
}

bool decimal(std::string_view s, float* out) {
    s = trim(s);
    if (s.empty()) return false;
    // from_chars ignores the locale, so the decimal mark is a point everywhere.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool isName(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s) {
        // Explicit ASCII ranges; a space, "." or "=" makes a name invalid.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Accepts line breaks, the "[r]" mark and characters of three UTF-8 bytes, such as あ (E3 81 82).
// Stops at the first fault, so a text gets at most one.
bool checkText(std::string_view text, Faults& faults, int line) {
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '\n') {
            ++i;
            continue;
        }
        if (text.substr(i).starts_with("[r]")) {
            i += 3;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: "A" is 1 and "é" is 2, both refused. A stray
        // continuation byte also counts as 2 and is refused.
        const std::size_t size = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (size != 3 || i + size > text.size()) {
            // The quoted piece is cut at the end of the text when its last character is
            // incomplete.
            faults.add(line, "\"" + std::string(text.substr(i, std::min(size, text.size() - i))) +
                                 "\" is not a full-width character");
            return false;
        }
        i += size;
    }
    return true;
}

}  // namespace content
