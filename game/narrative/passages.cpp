// The passage file's reader and checks, and the passages the game plays.
#include "game/narrative/passages.h"

#include <algorithm>
#include <set>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/content/steps.h"

namespace narrative {

namespace {

using content::trim;
using content::words;

// A page line's attributes, or what is wrong with them.
bool readPageAttributes(std::span<const std::string_view> attrs, Page& page,
                        std::vector<std::string>& faults) {
    // Keys already met on this line. A repeat is a fault and the first value stands: "speaker=A
    // speaker=B" keeps A.
    std::set<std::string_view> seen;
    for (std::string_view attr : attrs) {
        const auto [key, value, hasValue] = content::attribute(attr);
        // Picks the member of page to fill, or null for an unknown key. A new attribute needs a
        // branch here and a row in compareShape, or it would be read but not compared.
        std::string* field = key == "speaker"    ? &page.speaker
                             : key == "portrait" ? &page.portrait
                             : key == "centre"   ? &page.centre
                             : key == "left"     ? &page.left
                             : key == "right"    ? &page.right
                             : key == "music"    ? &page.music
                             : key == "post"     ? &page.post
                                                 : nullptr;
        if (!field) {
            faults.push_back("unknown page attribute \"" + std::string(attr) + "\"");
        } else if (!seen.insert(key).second) {
            faults.push_back(std::string(key) + " is given twice");
        } else if (value.empty()) {
            faults.push_back(std::string(key) + " has no value");
        } else {
            *field = std::string(value);
        }
    }
    return faults.empty();
}

bool readClosingAttributes(std::span<const std::string_view> attrs, Closing& closing,
                           std::vector<std::string>& faults) {
    std::set<std::string_view> seen;
    for (std::string_view attr : attrs) {
        const auto [key, value, hasValue] = content::attribute(attr);
        const bool known = key == "music-stop" || key == "music" || key == "post" || key == "story";
        if (!known) {
            faults.push_back("unknown close attribute \"" + std::string(attr) + "\"");
            continue;
        }
        if (!seen.insert(key).second) {
            faults.push_back(std::string(key) + " is given twice");
            continue;
        }
        if (key == "music-stop") {
            if (hasValue) faults.push_back("music-stop takes no value");
            // Set even after the fault, which keeps compareClosing from also reporting a missing
            // music-stop.
            closing.stopMusic = true;
        } else if (value.empty()) {
            faults.push_back(std::string(key) + " has no value");
        } else if (key == "music") {
            closing.music = std::string(value);
        } else if (key == "post") {
            // Only story is left at this point, because known has filtered out other keys. A key
            // added to known needs its own branch above, or its value would be read as the story
            // number.
            closing.post = std::string(value);
        } else if (int n = 0; content::integer(value, &n)) {
            closing.story = n;
        } else {
            faults.push_back("story is not a number: " + std::string(value));
        }
    }
    return faults.empty();
}

std::string quoted(std::string_view s) {
    return s.empty() ? std::string("none") : "\"" + std::string(s) + "\"";
}

// Differences between a page and the structure it must have.
void compareShape(const Page& page, std::string_view shape, std::vector<std::string>& out) {
    // The shape goes through the same reader as the file, so the two are compared field by field
    // and attribute order does not matter. If page 2 of 421 has portrait=kahoru02.png, the fault
    // reads: portrait is "kahoru02.png", the passage needs "kahoru01.png".
    Page want;
    std::vector<std::string> ignored;
    const std::vector<std::string_view> attrs = words(shape);
    readPageAttributes(attrs, want, ignored);
    const struct {
        const char* name;
        const std::string& have;
        const std::string& need;
    } fields[] = {
        {"speaker", page.speaker, want.speaker}, {"portrait", page.portrait, want.portrait},
        {"centre", page.centre, want.centre},    {"left", page.left, want.left},
        {"right", page.right, want.right},       {"music", page.music, want.music},
        {"post", page.post, want.post}};
    for (const auto& f : fields) {
        if (f.have != f.need) {
            out.push_back(std::string(f.name) + " is " + quoted(f.have) + ", the passage needs " +
                          quoted(f.need));
        }
    }
}

void compareClosing(const Closing& closing, std::string_view shape, std::vector<std::string>& out) {
    Closing want;
    std::vector<std::string> ignored;
    const std::vector<std::string_view> attrs = words(shape);
    readClosingAttributes(attrs, want, ignored);
    if (closing.stopMusic != want.stopMusic) {
        out.push_back(want.stopMusic ? "the closing must stop the music"
                                     : "the closing must not stop the music");
    }
    if (closing.music != want.music) {
        out.push_back("closing music is " + quoted(closing.music) + ", the passage needs " +
                      quoted(want.music));
    }
    if (closing.post != want.post) {
        out.push_back("closing post is " + quoted(closing.post) + ", the passage needs " +
                      quoted(want.post));
    }
    // Both are optionals, so story=0, which passage 401 needs, differs from no story at all. The
    // message too tests presence, not the number.
    if (closing.story != want.story) {
        out.push_back(want.story ? "the closing must set story=" + std::to_string(*want.story)
                                 : std::string("the closing sets no story"));
    }
}

}  // namespace

// A passage or page of 0 means the fault belongs to no particular one and is left out: 421 and 2
// give "passage 421 page 2: " and then the fault.
std::string Fault::scoped() const {
    if (passage <= 0) return what;
    std::string out = "passage " + std::to_string(passage);
    if (page > 0) out += " page " + std::to_string(page);
    return out + ": " + what;
}

std::string Fault::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    return out + ": " + scoped();
}

// Reads in two stages. The first walks the lines, with open, closed and wantText as its state, and
// collects passages even when they have faults. The second compares each accepted passage with its
// shape and then checks the assets. A fault does not stop the reading, and the passages come back
// along with the faults.
ReadResult readPassages(std::string_view text, std::string_view file, const AssetCheck& known) {
    ReadResult result;
    const std::string fileName(file);
    auto fault = [&](int line, int passage, int page, std::string what) {
        result.faults.push_back({fileName, line, passage, page, std::move(what)});
    };

    const std::span<const int> numbers = passageNumbers();
    std::set<int> seen;
    // An index, not a pointer: the vector grows.
    std::optional<std::size_t> open;
    // The pointer is good only until the next push_back on passages, so each line fetches it
    // again.
    auto currentPassage = [&]() -> Passage* { return open ? &result.passages[*open] : nullptr; };
    bool closed = true;
    bool wantText = false;
    // A portrait stays beside the lines until a page blanks it; each passage opens without one.
    bool portraitShown = false;
    int lineNo = 0;

    // Called when a passage ends, at the next passage line or at the end of the text. Before the
    // first passage nothing is open, so there is nothing to report.
    auto finish = [&](int line) {
        const Passage* current = currentPassage();
        if (current && !closed) fault(line, current->number, 0, "has no close line");
    };

    // The <= lets a text that ends in a newline yield one last empty line, so "a" and a newline
    // give two lines. The last line sets start to size + 1, which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        start = end + 1;
        ++lineNo;
        Passage* current = currentPassage();

        // The line after a page line is text whatever it looks like: this comes before the
        // trimming and the blank and # handling, so spaces are kept and a text may begin with # or
        // the word page.
        if (wantText) {
            wantText = false;
            Page& page = current->pages.back();
            page.text = std::string(line);
            // Both updates come before textFaults, so this page's own portrait already counts.
            if (page.portrait == kBlankPicture) portraitShown = false;
            if (page.narrow()) portraitShown = true;
            for (std::string& what : textFaults(page.text, page.narrow(), portraitShown)) {
                fault(lineNo, current->number, int(current->pages.size()), std::move(what));
            }
            continue;
        }
        const std::string_view bare = trim(line);
        if (bare.empty() || bare.front() == '#') continue;

        const std::vector<std::string_view> tokens = words(bare);
        const std::string_view head = tokens.front();
        const std::span<const std::string_view> attrs = std::span(tokens).subspan(1);
        std::vector<std::string> wrong;

        if (head == "passage") {
            finish(lineNo);
            portraitShown = false;
            int number = 0;
            if (tokens.size() != 2 || !content::integer(tokens[1], &number)) {
                fault(lineNo, 0, 0, "\"passage\" needs one passage number");
                // With nothing open, page and close lines up to the next passage line are reported
                // as outside a passage.
                open.reset();
                closed = true;
                continue;
            }
            // A wrong or repeated number is still opened below, so its pages are read normally. An
            // unknown one stays out of seen, and the second stage skips it.
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
                fault(lineNo, number, 0, "is not a passage of the game");
            } else if (!seen.insert(number).second) {
                fault(lineNo, number, 0, "is given twice");
            }
            result.passages.push_back({number, {}, {}, lineNo});
            open = result.passages.size() - 1;
            closed = false;
        } else if (head == "page") {
            if (!current || closed) {
                fault(lineNo, current ? current->number : 0, 0,
                      current ? "a page after the close line" : "a page outside a passage");
                continue;
            }
            Page page;
            page.line = lineNo;
            readPageAttributes(attrs, page, wrong);
            // Added even with faulty attributes, so later pages keep their numbers and stay
            // matched with the shape.
            current->pages.push_back(std::move(page));
            for (std::string& what : wrong) {
                fault(lineNo, current->number, int(current->pages.size()), std::move(what));
            }
            wantText = true;
        } else if (head == "close") {
            if (!current || closed) {
                fault(lineNo, current ? current->number : 0, 0,
                      current ? "a second close line" : "a close line outside a passage");
                continue;
            }
            current->closing.line = lineNo;
            readClosingAttributes(attrs, current->closing, wrong);
            for (std::string& what : wrong) fault(lineNo, current->number, 0, std::move(what));
            closed = true;
        } else {
            fault(lineNo, current ? current->number : 0, 0,
                  "unknown line \"" + std::string(head) + "\"");
        }
    }
    // Happens only when a page line ends the text without a newline; with one, the empty last line
    // was taken as the page's text.
    if (const Passage* current = currentPassage(); wantText && current) {
        fault(lineNo, current->number, int(current->pages.size()), "the page has no text line");
    }
    finish(lineNo);

    for (int n : numbers) {
        if (!seen.count(n)) fault(0, n, 0, "is missing");
    }

    for (const Passage& passage : result.passages) {
        if (!seen.count(passage.number)) continue;
        const PassageShape& shape = passageShape(passage.number);
        if (passage.pages.size() != shape.pages.size()) {
            fault(passage.line, passage.number, 0,
                  "has " + std::to_string(passage.pages.size()) + " pages, it needs " +
                      std::to_string(shape.pages.size()));
        }
        for (std::size_t i = 0; i < passage.pages.size() && i < shape.pages.size(); ++i) {
            std::vector<std::string> diff;
            compareShape(passage.pages[i], shape.pages[i], diff);
            for (std::string& what : diff) {
                fault(passage.pages[i].line, passage.number, int(i + 1), std::move(what));
            }
        }
        std::vector<std::string> diff;
        compareClosing(passage.closing, shape.closing, diff);
        for (std::string& what : diff) {
            fault(passage.closing.line, passage.number, 0, std::move(what));
        }

        // An empty known skips the asset check and leaves the structure and text checks.
        if (!known) continue;
        for (std::size_t i = 0; i < passage.pages.size(); ++i) {
            const Page& p = passage.pages[i];
            // Speaker and post are not file names and are left out. The blank picture toumei.png
            // is looked up like the others.
            for (const std::string* asset : {&p.portrait, &p.centre, &p.left, &p.right, &p.music}) {
                if (!asset->empty() && !known(*asset)) {
                    fault(p.line, passage.number, int(i + 1), "no such asset: " + *asset);
                }
            }
        }
        const Closing& c = passage.closing;
        if (!c.music.empty() && !known(c.music)) {
            fault(c.line, passage.number, 0, "no such asset: " + c.music);
        }
    }
    return result;
}

namespace {

void readInto(std::string_view text, std::vector<Passage>& data, content::Faults& faults) {
    ReadResult read = readPassages(text, faults.file(), &content::knownAsset);
    // The passages are taken over even if there were faults. add gets scoped() rather than text(),
    // as the line goes in separately and faults already knows the file.
    data = std::move(read.passages);
    for (const Fault& f : read.faults) faults.add(f.line, f.scoped());
}

content::Loaded<std::vector<Passage>>& table() {
    static content::Loaded<std::vector<Passage>> loaded(kPassagesFile, &readInto);
    return loaded;
}

// Holding a value, even an empty list, means findPassage ignores the file's table.
std::optional<std::vector<Passage>>& replacement() {
    static std::optional<std::vector<Passage>> passages;
    return passages;
}

}  // namespace

void usePassages(std::vector<Passage> passages) {
    // Frees the earlier replacement, so pointers findPassage returned from it must no longer be
    // used. useBuiltInPassages does the same.
    replacement() = std::move(passages);
}

void useBuiltInPassages() {
    replacement().reset();
}

const Passage* findPassage(int number) {
    // A replacement is not merged with the table: a number it lacks is not found, even if the file
    // has it. With duplicates the first one wins.
    const std::vector<Passage>& playing = replacement() ? *replacement() : table().data();
    for (const Passage& p : playing) {
        if (p.number == number) return &p;
    }
    return nullptr;
}

// These are the faults of the built-in file, whether or not a replacement is in use.
const std::vector<content::Fault>& passageFaults() {
    return table().faults();
}

void crossCheckPassages(content::Faults& faults, steps::StepWalker forEachStep) {
    // Every passage a table stores in messageProgress is one the message layer can play.
    forEachStep([&](const steps::Step& s, const char* file, int line) {
        // A SetInt step counts only when it writes messageProgress. Its text is tested for null
        // before the string_view is made from it.
        const bool stores =
            s.op == steps::Op::Message || s.op == steps::Op::OnceMessage ||
            (s.op == steps::Op::SetInt && s.text && std::string_view(s.text) == "messageProgress");
        if (stores && !findPassage(s.number)) {
            faults.add(0, std::string(file) + ":" + std::to_string(line) + " opens passage " +
                              std::to_string(s.number) + ", which there is not");
        }
    });
}

// Reads the file itself instead of using table(), and lets the caller choose the asset check. An
// empty result means no faults; if the file cannot be read, the error is the only entry.
std::vector<std::string> checkPassages(const AssetCheck& known) {
    std::string error;
    const std::optional<std::string> text = content::readFile(kPassagesFile, &error);
    if (!text) return {error};
    std::vector<std::string> out;
    for (const Fault& f : readPassages(*text, kPassagesFile, known).faults) out.push_back(f.text());
    return out;
}

}  // namespace narrative
