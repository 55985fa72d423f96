// Reader and checks of the story file.
#include "game/narrative/stories.h"

#include <charconv>
#include <map>

#include "game/content/content.h"
#include "game/content/names.h"
#include "game/narrative/page_text.h"
#include "game/narrative/story_shapes.h"

namespace narrative {

namespace {

using content::trim;
using content::words;

// Applies one "key" or "key=value" of a page line; the error is empty when it was understood.
std::string applyAttribute(StoryPage& page, std::string_view word) {
    const auto [key, value, hasValue] = content::attribute(word);
    // Each table row pairs a key with a pointer to the page field it fills, so a new text key
    // needs only a new row here, plus a place in sameStructure() and describe().
    struct Text {
        std::string_view key;
        std::string StoryPage::*field;
    };
    static const Text texts[] = {
        {"speaker", &StoryPage::speaker}, {"portrait", &StoryPage::portrait},
        {"centre", &StoryPage::centre},   {"background", &StoryPage::background},
        {"music", &StoryPage::music},     {"sound", &StoryPage::sound}};
    struct Flag {
        std::string_view key;
        bool StoryPage::*field;
    };
    static const Flag flags[] = {{"fade", &StoryPage::fadeIn},
                                 {"zoom", &StoryPage::zoom},
                                 {"music-stop", &StoryPage::stopMusic}};
    for (const Text& t : texts) {
        if (key != t.key) continue;
        // An empty value is refused because an empty field means "not given", both to the
        // duplicate test below and to the page structure check.
        if (!hasValue || value.empty()) return "`" + std::string(key) + "` needs a value";
        if (!(page.*t.field).empty()) return "`" + std::string(key) + "` given twice";
        page.*t.field = std::string(value);
        return {};
    }
    for (const Flag& f : flags) {
        if (key != f.key) continue;
        // Flags are bare words: `fade` sets the field, while `fade=1` is an error and leaves it
        // unset.
        if (hasValue) return "`" + std::string(key) + "` takes no value";
        if (page.*f.field) return "`" + std::string(key) + "` given twice";
        page.*f.field = true;
        return {};
    }
    return "unknown page attribute `" + std::string(key) + "`";
}

// Compares the cues only. The text and the line number are left out because an expected page,
// built from a shape, has neither.
bool sameStructure(const StoryPage& a, const StoryPage& b) {
    return a.speaker == b.speaker && a.portrait == b.portrait && a.centre == b.centre &&
           a.background == b.background && a.fadeIn == b.fadeIn && a.zoom == b.zoom &&
           a.music == b.music && a.sound == b.sound && a.stopMusic == b.stopMusic;
}

// Writes a page back in the notation of the file, for fault messages. The keys come in a fixed
// order, so `zoom speaker=A` in the file reads `speaker=A zoom` here, and two descriptions can be
// compared by eye. A page without cues reads "narration".
std::string describe(const StoryPage& p) {
    std::string out;
    auto add = [&](std::string_view key, const std::string& value) {
        if (value.empty()) return;
        out += (out.empty() ? "" : " ") + std::string(key) + "=" + value;
    };
    add("speaker", p.speaker);
    add("portrait", p.portrait);
    add("centre", p.centre);
    add("background", p.background);
    if (p.fadeIn) out += out.empty() ? "fade" : " fade";
    if (p.zoom) out += out.empty() ? "zoom" : " zoom";
    add("music", p.music);
    add("sound", p.sound);
    if (p.stopMusic) out += out.empty() ? "music-stop" : " music-stop";
    return out.empty() ? "narration" : out;
}

}  // namespace

std::string StoryFault::scoped() const {
    if (!story) return what;
    return "story " + std::to_string(story) + (page ? " page " + std::to_string(page) : "") + ": " +
           what;
}

std::string StoryFault::text() const {
    return file + ":" + std::to_string(line) + ": " + scoped();
}

// Works in two passes: the first turns lines into stories, the second holds them against
// storyShapes(). Neither stops at a fault, so one run reports as many as it can, and the stories
// are returned even when there are faults.
StoriesRead readStories(std::string_view text, std::string_view file,
                        const StoryAssetCheck& known) {
    StoriesRead out;
    auto fault = [&](int line, int story, int page, std::string what) {
        out.faults.push_back({std::string(file), line, story, page, std::move(what)});
    };

    // Pass 1: the notation.
    Story* story = nullptr;
    // Set by a `page` line and cleared by the line after it. The pointer into the page vector
    // stays valid because that next line is consumed before another page or story can be added.
    StoryPage* awaitingText = nullptr;
    int lineNo = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // Without a final newline the rest of the text is the last line, and removing all of it
        // ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNo;
        // Files with CRLF line ends would otherwise carry the '\r' into the page text.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        // This must come before trimming and the comment test: the line after a `page` line is
        // text whatever it holds, so a text that starts with '#', is blank or reads "page" is kept
        // as it stands.
        if (awaitingText) {
            awaitingText->text = std::string(raw);
            awaitingText = nullptr;
            continue;
        }
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> w = words(line);
        if (w[0] == "story") {
            int n = 0;
            if (w.size() != 2 ||
                std::from_chars(w[1].data(), w[1].data() + w[1].size(), n).ec != std::errc()) {
                fault(lineNo, 0, 0, "expected `story N`");
                // Pages after an unreadable story line must not be added to the story before it.
                story = nullptr;
                continue;
            }
            out.stories.push_back({n, {}, lineNo});
            // push_back may move the stories, so the pointer is taken afresh after each one.
            story = &out.stories.back();
            continue;
        }
        if (w[0] == "close" && w.size() == 1) {
            // Optional: what follows a story's last page belongs to the scene.
            if (!story) fault(lineNo, 0, 0, "`close` outside a story");
            // From here on a page is a fault until the next `story` line.
            story = nullptr;
            continue;
        }
        if (w[0] == "page") {
            if (!story) {
                fault(lineNo, 0, 0, "a page before the first `story`");
                continue;
            }
            story->pages.emplace_back();
            StoryPage& page = story->pages.back();
            page.line = lineNo;
            for (std::size_t i = 1; i < w.size(); ++i) {
                // A bad word is reported and the rest of the line still applied. The page is
                // already in the vector, so its size is the page's number counted from 1.
                if (std::string e = applyAttribute(page, w[i]); !e.empty()) {
                    fault(lineNo, story->number, int(story->pages.size()), e);
                }
            }
            awaitingText = &page;
            continue;
        }
        fault(lineNo, story ? story->number : 0, 0,
              "expected `story N` or `page`, found `" + std::string(w[0]) + "`");
    }
    if (awaitingText) fault(lineNo, story ? story->number : 0, 0, "the last page has no text line");

    // Pass 2: the stories against their shapes, and the texts against their layout.
    const std::vector<StoryShape>& shapes = storyShapes();
    // Shapes by story number. The pointers refer into the list behind `shapes`, which is held by
    // reference, not copied.
    std::map<int, const StoryShape*> wanted;
    for (const StoryShape& s : shapes) wanted[s.number] = &s;
    std::map<int, bool> seen;
    int previous = 0;
    for (const Story& s : out.stories) {
        auto it = wanted.find(s.number);
        if (it == wanted.end()) {
            fault(s.line, s.number, 0, "there is no story " + std::to_string(s.number));
            // With no shape to compare against, the pages are not checked, and the number does not
            // count for the order check.
            continue;
        }
        if (seen[s.number]) fault(s.line, s.number, 0, "given twice");
        // Compared with the last known story only: in the order 1, 3, 2 the fault falls on story
        // 2.
        if (s.number < previous) fault(s.line, s.number, 0, "out of order");
        seen[s.number] = true;
        previous = s.number;
        const StoryShape& shape = *it->second;
        // A wrong count does not end the check. With 5 pages against 7, the five are still
        // compared one by one; surplus pages skip the structure check but have their text and
        // files checked.
        if (s.pages.size() != shape.pages.size()) {
            fault(s.line, s.number, 0,
                  std::to_string(s.pages.size()) + " pages; the story has " +
                      std::to_string(shape.pages.size()));
        }
        bool portraitShown = false;
        for (std::size_t i = 0; i < s.pages.size(); ++i) {
            const StoryPage& page = s.pages[i];
            const int number = int(i + 1);
            if (i < shape.pages.size()) {
                StoryPage expected;
                // The shape goes through the same parser as the file, so the order of keys on a
                // line makes no difference to the comparison.
                for (std::string_view w : words(shape.pages[i])) applyAttribute(expected, w);
                if (!sameStructure(page, expected)) {
                    fault(page.line, s.number, number,
                          "is `" + describe(page) + "`; the story wants `" + describe(expected) +
                              "`");
                }
            }
            // `narrow` is about this page's own line, `portraitShown` about what earlier pages
            // left on screen. A page setting adom02.png has both true; a following page without a
            // portrait has only the second; one with the blank picture has neither.
            const bool narrow = !page.portrait.empty() && page.portrait != kBlankPicture;
            if (page.portrait == kBlankPicture) portraitShown = false;
            if (narrow) portraitShown = true;
            for (std::string& e : textFaults(page.text, narrow, portraitShown)) {
                // The text is the line right after the page line, hence the + 1.
                fault(page.line + 1, s.number, number, std::move(e));
            }
            if (known) {
                for (const std::string* f :
                     {&page.portrait, &page.centre, &page.background, &page.music, &page.sound}) {
                    if (!f->empty() && !known(*f)) {
                        fault(page.line, s.number, number, "no such file: " + *f);
                    }
                }
            }
        }
    }
    for (const StoryShape& s : shapes) {
        // Looking up an absent number inserts false, which is the answer wanted here.
        if (!seen[s.number]) fault(0, s.number, 0, "missing");
    }
    return out;
}

namespace {

// The loader's callback. It passes on scoped() rather than text(), since the collector already
// knows the file and takes the line separately.
void readInto(std::string_view text, std::vector<Story>& data, content::Faults& faults) {
    StoriesRead read = readStories(text, faults.file(), &content::knownAsset);
    data = std::move(read.stories);
    for (const StoryFault& f : read.faults) faults.add(f.line, f.scoped());
}

// The local static is built on the first call and lives to the end of the program, so findStory()
// and storyFaults() share one table.
content::Loaded<std::vector<Story>>& table() {
    static content::Loaded<std::vector<Story>> loaded(kStoriesFile, &readInto);
    return loaded;
}

}  // namespace

// The pointer refers into the shared table, so callers don't own it. If a number was given twice,
// the first story in the file is found.
const Story* findStory(int number) {
    for (const Story& s : table().data()) {
        if (s.number == number) return &s;
    }
    return nullptr;
}

const std::vector<content::Fault>& storyFaults() {
    return table().faults();
}

// Reads and parses the file separately from table(), so the stories in play are left alone. A file
// that can't be read gives its error as the only line.
std::vector<std::string> checkStories(const StoryAssetCheck& known) {
    std::string error;
    const std::optional<std::string> text = content::readFile(kStoriesFile, &error);
    if (!text) return {error};
    std::vector<std::string> out;
    // Looping over a member of the returned value keeps the whole result alive until the loop
    // ends.
    for (const StoryFault& f : readStories(*text, kStoriesFile, known).faults) {
        out.push_back(f.text());
    }
    return out;
}

}  // namespace narrative
