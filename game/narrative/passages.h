// The message layer's passages as data: what a page carries, the reader of the passage file and
// its checks, and the passages the game plays (read once from the copy built into the game).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/steps.h"
#include "game/narrative/page_text.h"

namespace content {
struct Fault;
class Faults;
}  // namespace content

namespace narrative {

struct Page {
    std::string speaker;              // empty: narration, the name is blanked
    std::string portrait;             // empty: unchanged; "toumei.png" blanks it
    std::string centre, left, right;  // picture slot changes; empty: unchanged
    std::string music;                // started when the page is first shown
    std::string post;                 // posted each time the page runs
    std::string text;
    int line = 0;  // of the page line in the file

    // A portrait is shown while this page types: automatic lines are 16 characters.
    bool narrow() const { return !portrait.empty() && portrait != kBlankPicture; }
};

// The page after the last one: cues and the notification that lets the scene go on.
struct Closing {
    bool stopMusic = false;
    std::string music;
    std::string post;
    std::optional<int> story;  // storyProgress is set to this
    int line = 0;
};

struct Passage {
    int number = 0;
    std::vector<Page> pages;
    Closing closing;
    int line = 0;
};

struct Fault {
    std::string file;
    int line = 0;
    int passage = 0;  // 0: not inside a passage
    int page = 0;     // 0: the passage as a whole; pages count from 1
    std::string what;
    // "passages.txt:12: passage 401 page 3: what"
    std::string text() const;
    // Without the file and line: "passage 401 page 3: what"
    std::string scoped() const;
};

struct ReadResult {
    std::vector<Passage> passages;  // in file order
    std::vector<Fault> faults;
};

// Whether a picture or music file is one the game has; null skips that check.
using AssetCheck = std::function<bool(std::string_view file)>;

// Reads and checks a passage file. Lines: "passage N", "page [key=value ...]" followed by exactly
// one text line, "close [music-stop] [music=F] [post=NAME] [story=N]"; '#' starts a comment line
// and blank lines are skipped. Checked: the syntax, the passage numbers (exactly the game's), each
// passage's page structure, the texts (three-byte characters, fitting their layout) and, with
// `known`, that every picture and track exists. Faults name the file, line, passage and page.
ReadResult readPassages(std::string_view text, std::string_view file,
                        const AssetCheck& known = nullptr);

// The numbers of the game's passages, ascending.
std::span<const int> passageNumbers();

// The pages each passage must have, in the notation of the file's page lines without their text
// ("speaker=カホル portrait=kahoru01.png"), and its closing line's attributes.
struct PassageShape {
    int number;
    std::vector<std::string_view> pages;
    std::string_view closing;
};
const PassageShape& passageShape(int number);

// The passage file among the content files (built in, or from --content DIR).
inline constexpr char kPassagesFile[] = "passages.txt";

// The game's passages, read from the content file on first use. A passage that is not there (the
// file had faults) is null.
const Passage* findPassage(int number);
// The content file's faults, for the start-up check; every passage a table opens must exist.
const std::vector<content::Fault>& passageFaults();
void crossCheckPassages(content::Faults& faults, steps::StepWalker forEachStep);
// Plays these passages instead of the built-in ones (tests, another content folder), until
// useBuiltInPassages().
void usePassages(std::vector<Passage> passages);
void useBuiltInPassages();
// Reads the content file now, checking its files with `known`; its faults, as lines, are empty
// when all is well.
std::vector<std::string> checkPassages(const AssetCheck& known = nullptr);

}  // namespace narrative
