// The story scene's six stories as data: what a page carries, the reader of "stories.txt" with
// its checks, and the stories the game plays (read once from the copy built into the game).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace content {
struct Fault;
}

namespace narrative {

struct StoryPage {
    std::string speaker;     // empty: narration, the name is blanked
    std::string portrait;    // empty: unchanged; "toumei.png" blanks it
    std::string centre;      // the centre picture; empty: unchanged
    std::string background;  // empty: unchanged
    bool fadeIn = false;     // the background rises from transparent over 1 s
    bool zoom = false;       // the background goes back to the centre at scale 1
    std::string music;       // started in a loop
    std::string sound;       // played once
    bool stopMusic = false;  // before this page's other cues
    std::string text;
    int line = 0;  // of the page line in the file
};

struct Story {
    int number = 0;
    std::vector<StoryPage> pages;
    int line = 0;
};

struct StoryFault {
    std::string file;
    int line = 0;
    int story = 0;  // 0: not inside a story
    int page = 0;   // 0: the story as a whole
    std::string what;
    // "stories.txt:12: story 1 page 3: what"
    std::string text() const;
    // Without the file and line: "story 1 page 3: what"
    std::string scoped() const;
};

struct StoriesRead {
    std::vector<Story> stories;
    std::vector<StoryFault> faults;
};

// Whether a picture or sound file is one the game has; null skips that check.
using StoryAssetCheck = std::function<bool(std::string_view file)>;

// Reads and checks a story file. Lines: "story N", then "page [key[=value] ...]" followed by
// exactly one text line, and an optional "close" after a story's last page; '#' starts a comment
// line and blank lines are skipped. Page keys:
// speaker=, portrait=, centre=, background=, fade, zoom, music=, sound=, music-stop. Checked: the
// syntax, the six stories in order, each page's structure, the texts (three-byte characters,
// fitting their layout with the portrait that is on screen) and, with `known`, the files.
StoriesRead readStories(std::string_view text, std::string_view file,
                        const StoryAssetCheck& known = nullptr);

inline constexpr char kStoriesFile[] = "stories.txt";

// The game's stories, read from the content file on first use; null for a story that is not
// there. The file's faults, for the start-up check.
const Story* findStory(int number);
const std::vector<content::Fault>& storyFaults();
// Reads the content file now, checking its files with `known`; its faults, as lines, are empty
// when all is well.
std::vector<std::string> checkStories(const StoryAssetCheck& known = nullptr);

}  // namespace narrative
