// The game's content files: where they are read from (built in, or a directory given with
// --content), the one line notation every table is written in, and the faults a check reports.
//
// A content file is read by one reader that fills its table and reports faults; after every
// table is read, cross-checks compare the tables with each other. The table list is
// game/registry/tables.cpp: a new content file is a file under content/ plus one row there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace content {

struct Fault;

// --- where the files come from ------------------------------------------------------------

// Read the files from `dir` instead of the built-in copy; empty goes back to the built-in copy.
// Set before the first table is used (the host does it before the platform starts).
void setDirectory(std::string dir);
const std::string& directory();

// The largest content file read from a directory; the built-in ones are a few tens of KiB.
inline constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;

// The text of a content file ("touch_rules.txt"): from the directory when one is set and has
// it, else built in. Nothing (with *error set) when there is no such file, or when the
// directory's is not a regular file of at most kMaxFileBytes.
std::optional<std::string> readFile(std::string_view name, std::string* error,
                                    bool* fromDirectory = nullptr);
// Whether the directory set has a file of that name (of any kind).
bool directoryHas(std::string_view name);
// The names of the built-in files.
std::vector<std::string> builtInFiles();
// What is wrong with the directory itself: it is not there, or it holds a file that is none of
// the content files (a misspelt name). Empty without a directory.
std::vector<Fault> directoryFaults();

// --- faults ---------------------------------------------------------------------------------

struct Fault {
    std::string file;  // "touch_rules.txt"
    int line = 0;      // 1-based; 0 for the file as a whole
    std::string message;
    // "touch_rules.txt:12: unknown view bg4-9"
    std::string text() const;
};

// Collects faults of one file.
class Faults {
  public:
    explicit Faults(std::string file) : file_(std::move(file)) {}
    void add(int line, std::string message) { list_.push_back({file_, line, std::move(message)}); }
    const std::string& file() const { return file_; }
    const std::vector<Fault>& list() const { return list_; }
    bool empty() const { return list_.empty(); }

  private:
    std::string file_;
    std::vector<Fault> list_;
};

// --- the notation ----------------------------------------------------------------------------
//
// Line-oriented UTF-8 text. "#" starts a comment to the end of the line (a "#" inside a text
// field is written "\#"); blank lines are skipped. A line that starts at the left margin opens a
// block; indented lines belong to the block above them. Fields are separated by a separator the
// table names ("," ";" "|"), never inside parentheses.

struct Line {
    int number = 0;         // in the file, from 1
    int indent = 0;         // leading spaces (a tab counts as four)
    std::string_view text;  // without the indent, the comment and trailing blanks
};

// The meaningful lines of a file, in order. The views point into `text`.
std::vector<Line> lines(std::string_view text);

using pf::trim;  // the one every reader of lines shares
// The blank-separated words of a line.
std::vector<std::string_view> words(std::string_view s);
// Splits at `sep` outside parentheses; every part trimmed. An empty string gives one empty part.
std::vector<std::string_view> split(std::string_view s, char sep);
// Splits at a word surrounded by blanks (" and "), trimmed.
std::vector<std::string_view> splitWord(std::string_view s, std::string_view word);
// A "key" or "key=value" word of an attribute list.
struct Attribute {
    std::string_view key, value;  // value is empty when there is no "="
    bool hasValue = false;        // whether there is an "=", with or without a value after it
};
Attribute attribute(std::string_view word);
// Removes `prefix` from the front of `s` when it is there.
bool eat(std::string_view& s, std::string_view prefix);
// A whole decimal integer / number.
bool integer(std::string_view s, int* out);
bool decimal(std::string_view s, float* out);
// Letters, digits, "_" and "-": a key, an item, a view or an event name.
bool isName(std::string_view s);

// A text the player reads: every character takes three bytes in UTF-8 (the text animation and
// the layouts count them so), line breaks and the "[r]" marker aside. Reports the first
// character that does not, on `line`; true when the text passes.
bool checkText(std::string_view text, Faults& faults, int line);

// --- tables read from files --------------------------------------------------------------------

// Bumped by setDirectory: tables read before are read again on their next use.
int generation();
// A hash of every content file's text (or why it cannot be read) as setDirectory left them:
// a table's reader checks its rows against the other tables (a rule's view must be in
// views.txt), so a table is read again when any file changed, not only its own.
std::uint64_t sourcesStamp();

// Keeps strings for the life of the process, so tables can hand out `const char*` names that the
// scene may hold (its current view) even after a table is read again.
const char* keep(std::string_view s);

// A table read from its content file on first use, and after setDirectory on its next use when
// any content file's text has changed. The reader fills `data` and reports what is wrong; a row
// with a fault is left out. One copy is kept: a table read again replaces the one before, so
// callers hold no row across setDirectory (names from keep() stay valid).
template <class Data>
class Loaded {
  public:
    using Reader = void (*)(std::string_view text, Data& data, Faults& faults);
    Loaded(const char* file, Reader reader) : file_(file), reader_(reader) {}

    const Data& data() { return current().data; }
    const std::vector<Fault>& faults() { return current().faults.list(); }

  private:
    struct Copy {
        std::optional<std::string> text;  // the reader may keep views into it; none: unread
        std::string error;                // why there is no text
        std::uint64_t stamp;              // sourcesStamp() when read
        Data data;
        Faults faults;
    };
    Copy& current() {
        if (!copy_ || generation_ != generation()) {
            generation_ = generation();
            // The same texts read to the same table.
            const std::uint64_t stamp = sourcesStamp();
            if (copy_ && copy_->stamp == stamp) return *copy_;
            std::string error;
            std::optional<std::string> text = readFile(file_, &error);
            copy_.reset();
            auto copy = std::make_unique<Copy>(
                Copy{std::move(text), std::move(error), stamp, Data{}, Faults(file_)});
            if (copy->text) {
                reader_(*copy->text, copy->data, copy->faults);
            } else {
                copy->faults.add(0, copy->error);
            }
            copy_ = std::move(copy);
        }
        return *copy_;
    }

    const char* file_;
    Reader reader_;
    std::unique_ptr<Copy> copy_;
    int generation_ = 0;
};

}  // namespace content
