// The content files: the built-in copy passes every check, and a broken row in any table stops
// the start naming its file and line, also when read from a directory with --content.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/content/content.h"
#include "game/content/steps.h"
#include "game/registry/tables.h"

namespace {

// Reads the built-in copy of every file once more after the test.
struct BuiltInAgain {
    ~BuiltInAgain() { content::setDirectory(""); }
};

// The line number of the first line of `text` that contains `needle`; 0 when none.
int lineOf(const std::string& text, const std::string& needle) {
    int n = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (text.substr(start, end - start).find(needle) != std::string::npos) return n;
        start = end + 1;
        ++n;
    }
    return 0;
}

TEST(ContentFiles, TheBuiltInCopyPassesEveryCheck) {
    for (const content::Fault& f : content::checkAll()) ADD_FAILURE() << f.text();
}

TEST(ContentFiles, NotationSkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    const auto lines = content::lines("# head\n\nbg4-1   # the room\n    26: go bg4-1-1a\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].indent, 0);
    EXPECT_EQ(lines[0].text, "bg4-1");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].indent, 4);
    EXPECT_EQ(lines[1].text, "26: go bg4-1-1a");
    const auto fields = content::split("a; (b; c); d", ';');
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[1], "(b; c)");
}

// One broken row per case: the line of the file holding `row` becomes `broken`; the check
// names that file and line with `problem`.
struct BrokenRow {
    const char* file;
    const char* row;
    const char* broken;
    const char* problem;
    bool wholeFile = false;  // a cross-check names the file alone (line 0)
    // A cross-check of another table names that file, on the line holding `reportedRow`.
    const char* reportedIn = nullptr;
    const char* reportedRow = nullptr;
};

// Writes into DIR the built-in FILE with one row broken (from `row` to the end of its line, or
// `row` alone when `restOfLine` is false) and returns the faults of the content there, with the
// row's line. The caller removes the file again.
std::vector<content::Fault> faultsWithBrokenRow(const std::filesystem::path& dir,
                                                const BrokenRow& c, bool restOfLine, int* line) {
    content::setDirectory("");
    std::string error;
    std::string text = content::readFile(c.file, &error).value_or("");
    *line = lineOf(text, c.row);
    if (*line == 0) return {};
    const std::size_t at = text.find(c.row);
    const std::size_t end = restOfLine ? text.find('\n', at) : at + std::string_view(c.row).size();
    text.replace(at, end - at, c.broken);
    std::ofstream(dir / c.file, std::ios::binary) << text;
    content::setDirectory(dir.string());
    return content::checkAll();
}

const BrokenRow kBrokenRows[] = {
    {"touch_rules.txt", "    26: go bg4-1-1a", "    26: fly bg4-1-1a", "unknown action fly"},
    {"touch_rules.txt", "    26: go bg4-1-1a", "    26: go bg4-1-9x", "unknown view bg4-1-9x"},
    {"touch_rules.txt", "    77: if event428b:", "    77: if event428x: go bg4-1-4a",
     "unknown flag event428x"},
    {"touch_rules.txt", "    235: message 413", "    235: event 999", "unknown event 999"},
    {"touch_rules.txt", "    26: go bg4-1-1a", "    25: go bg4-1-1a",
     "tag 25 is not in the layout of bg4-1.png"},
    {"touch_rules.txt", "    254: message 454", "    254: sound se_nothing",
     "unknown sound se_nothing.mp3"},
    {"events.txt", "402: judge clock", "402: clock spin", "unknown action clock spin"},
    {"events.txt", "405: judge riddle1", "405: judge riddle9", "unknown puzzle riddle9"},
    {"events.txt", "404iChangeBackGround: picture bg4-5z", "404iChangeBackGround: picture bg4-5q",
     "unknown picture bg4-5q"},
    {"events.txt", "403: lock; after 1 403a", "403: lock; after 1 403x", "unknown event 403x"},
    {"events.txt", "402a: event402a := false;", "402a: event402x := false;",
     "unknown flag event402x"},
    {"views.txt", "    26: hotspot 0.25 x 0.3 at 0.5, 0.8",
     "    26: hotspot 0.25 by 0.3 at 0.5, 0.8", "expected W x H at X, Y"},
    {"navigation.txt", "back bg4-1-2a-1a: parent", "back bg4-1-2a-1a: bg4-1-2a-9",
     "unknown view bg4-1-2a-9"},
    {"items.txt", "item4_1: 100, 300", "item4_1: 100, 301 | a | b",
     "the button tag is the entry tag + 200"},
    {"items.txt", "item4_2: 101, 301", "item4_2: 101, 301 | a spoon | 匙",
     "\"a\" is not a full-width"},
    {"views.txt", "    140: picture",
     "    143: picture bg1-3-3a-2a-1a_item1 0.03 x 0.33 at 0.5, 0.51",
     "the hand of clock (tag 140) is not a picture of bg4-3-3a-2a-1a.png", false, "puzzles.txt",
     "dial clock:"},
    // The first-run values.
    {"first_run.txt", "member := false", "member = false", "expected KEY := VALUE"},
    {"first_run.txt", "storyProgress := 1", "member := 1", "a second row for member"},
    {"first_run.txt", "event411button1 := true, absent: false",
     "event411button1 := true, absent: maybe", "absent: true|false"},
    {"first_run.txt", "stageProgress := 1", "stageProgress := 1, absent: true",
     "absent: true|false"},
    // The item transformations and forms.
    {"items.txt", "transform item4_7: item4_7b", "transform item4_7: item4_7x",
     "unknown item item4_7x"},
    {"items.txt", "transform item4_9: item4_9b", "transform item4_9: if event999a: item4_9b",
     "unknown flag event999a"},
    {"items.txt", "transform item4_14: item4_15", "transform item4_7: item4_15",
     "a second transformation of item4_7"},
    {"items.txt", "transform item4_3c: item4_3d; item4_3c := false",
     "transform item4_3c: item4_3d; item4_3c := maybe", "expected KEY := true|false"},
    {"items.txt", "forms [wine]: item4_24b, item4_24", "forms [wine]: item4_24b, item4_99",
     "unknown item item4_99"},
    // The item box.
    {"item_box.txt", "tap enlarged item4_14: brick", "tap enlarged item4_14: bricks",
     "unknown outcome bricks"},
    {"item_box.txt", "tap enlarged item4_15: apple", "tap enlarged item4_99: apple",
     "unknown item item4_99"},
    {"item_box.txt", "outcome plate: sound se_riddle111, picture item4_18b, after 1 event 434",
     "outcome plate: sound se_riddle111, picture item4_18b, after 1 event 499",
     "unknown event 499"},
    {"item_box.txt", "outcome apple: picture item4_15b", "outcome apple: picture item4_15x",
     "unknown picture item4_15x"},
    {"item_box.txt", "page 4: offset 0, next 1", "page 5: offset 0, next 1",
     "expected page P[ of N]"},
    // The puzzles.
    {"puzzles.txt", "sequence buttons: 1, 4, 2, 5, judged after 0.3",
     "sequence buttons: 1, 4, 2, 5 judged after 0.3", "expected sequence NAME"},
    {"puzzles.txt", "    right: log 正解だよ; hide bg4-5a-1b; event 424a",
     "    right: log 正解だよ; hide bg4-5a-1b; event 424x", "unknown event 424x"},
    {"puzzles.txt", "    right 2, 2, 1:", "    right 2, 2: log x",
     "counter riddle1 has 3 counters"},
    {"puzzles.txt", "    right 2, 2, 1:", "    right 2, 2, 3: log x",
     "a counter of riddle1 tops at 2"},
    {"puzzles.txt", "counter riddle3: bg4-6-2a, tags 192..196",
     "counter riddle3: bg4-6-2a, tags 191..195, top 9, pictures riddle3button",
     "riddle3 counter 1 (tag 191) is not a picture"},
    {"puzzles.txt", "    68: item4_1, flag event411button1, then 411",
     "    68: item4_1, flag event411button9, then 411", "unknown flag event411button9"},
    {"puzzles.txt", "    stage 6 then anticlockwise:", "    stage 13 then anticlockwise: log OK1",
     "a dial's hour is 0 … 11"},
    {"puzzles.txt", "    stage 6 then anticlockwise:", "    stage 6 then backwards: log OK1",
     "expected then clockwise or then anticlockwise"},
    {"puzzles.txt", "    judging: picture [organ]", "    judging: key organ",
     "a puzzle's steps name no puzzle"},
    {"touch_rules.txt", "    103, 104, 105: sound se_riddle110; counter riddle1",
     "    103, 104, 105: sound se_riddle110; counter riddle7; event 405",
     "unknown counter lock riddle7"},
};

TEST(ContentFiles, ABrokenRowStopsTheStartNamingItsFileAndLine) {
    BuiltInAgain restore;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tollmere-content-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const BrokenRow& c : kBrokenRows) {
        int line = 0;
        const std::vector<content::Fault> faults = faultsWithBrokenRow(dir, c, true, &line);
        ASSERT_GT(line, 0) << c.file << " has no row " << c.row;

        const std::string file = c.reportedIn ? c.reportedIn : c.file;
        std::string error;
        content::setDirectory("");
        const int reportedLine =
            c.wholeFile     ? 0
            : c.reportedRow ? lineOf(content::readFile(file, &error).value_or(""), c.reportedRow)
                            : line;
        bool found = false;
        for (const content::Fault& f : faults) {
            if (f.file == file && f.line == reportedLine &&
                f.message.find(c.problem) != std::string::npos) {
                found = true;
            }
        }
        EXPECT_TRUE(found) << c.broken << ": expected " << file << ":" << reportedLine << ": "
                           << c.problem << "; got "
                           << (faults.empty() ? std::string("nothing") : faults.front().text());
        std::filesystem::remove(dir / c.file);
    }
    std::filesystem::remove_all(dir);
}

// A directory's file that is a pipe, or far larger than any table, is refused as a fault of that
// file: never waited on, never read whole.
TEST(ContentFiles, ADirectorysFileMustBeARegularFileOfAFewMiB) {
    BuiltInAgain restore;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tollmere-content-files-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / "touch_rules.txt").c_str(), 0600), 0);
    {
        std::ofstream big(dir / "views.txt", std::ios::binary);
        big << std::string(content::kMaxFileBytes + 1, '#');
    }
    content::setDirectory(dir.string());
    const std::vector<content::Fault> faults = content::checkAll();
    auto has = [&](const std::string& file, const std::string& what) {
        return std::any_of(faults.begin(), faults.end(), [&](const content::Fault& f) {
            return f.file == file && f.line == 0 && f.message.find(what) != std::string::npos;
        });
    };
    EXPECT_TRUE(has("touch_rules.txt", "not a regular file"));
    EXPECT_TRUE(has("views.txt", "larger than 4 MiB"));
    std::filesystem::remove_all(dir);
}

// Reading the files again keeps one copy of each table: the same text is not read again, and a
// changed one replaces the table before it.
TEST(ContentFiles, ReadingAgainKeepsOneCopyOfTheTables) {
    BuiltInAgain restore;
    content::setDirectory("");
    ASSERT_TRUE(content::checkAll().empty());
    const std::vector<content::Fault>* before = content::fileFaults("items.txt");
    ASSERT_NE(before, nullptr);
    content::setDirectory("");
    EXPECT_EQ(content::fileFaults("items.txt"), before);
    EXPECT_EQ(content::fileFaults("no_such_table.txt"), nullptr);
}

// One row the code needs taken out of its file (with the indented lines of its block, or up to
// the next "passage" for a passage); the check names the file and what is missing.
struct MissingRow {
    const char* file;
    const char* row;  // the start of the line
    const char* problem;
    const char* faultFile = nullptr;  // when another file is named (default: `file`)
};

const MissingRow kMissingRows[] = {
    // The events notifications start (the scene's table of what it answers).
    {"events.txt", "404k: ", "no event 404k"},
    {"events.txt", "404j: ", "no event 404j"},
    {"events.txt", "404iChangeBackGround: ", "no event 404iChangeBackGround"},
    {"events.txt", "404iaChangeBackGround: ", "no event 404iaChangeBackGround"},
    {"events.txt", "410: ", "no event 410"},
    {"events.txt", "418: ", "no event 418"},
    {"events.txt", "425: ", "no event 425"},
    {"events.txt", "427b: ", "no event 427b"},
    {"events.txt", "427d: ", "no event 427d"},
    {"events.txt", "434: ", "no event 434"},
    {"events.txt", "437c: ", "no event 437c"},
    {"events.txt", "437f: ", "no event 437f"},
    {"events.txt", "443: ", "no event 443"},
    {"events.txt", "444: ", "no event 444"},
    {"events.txt", "445d: ", "no event 445d"},
    {"events.txt", "447c: ", "no event 447c"},
    {"events.txt", "448b: ", "no event 448b"},
    {"events.txt", "449: ", "no event 449"},
    // Events the code runs itself: a new game's opening and a continued game's resume.
    {"events.txt", "401a: ", "no event 401a"},
    {"events.txt", "resume: ", "no event resume"},
    // Rows the tables name themselves: the opening's last step, the organ's check, a lock.
    {"events.txt", "1aChangeBackGround: ", "unknown event 1aChangeBackGround"},
    {"events.txt", "404: ", "unknown event 404", "touch_rules.txt"},
    {"puzzles.txt", "counter riddle6: ", "unknown puzzle riddle6", "events.txt"},
    // Navigation: a close-up's back rule, a room's main view and its ring.
    {"navigation.txt", "back bg4-1-2a-1a: ", "no back rule for the close-up bg4-1-2a-1a"},
    {"navigation.txt", "main 6: ", "no main view for room 6"},
    {"navigation.txt", "ring 6: ", "no ring row for room 6"},
    // A view the puzzles name; a passage and an item the code names.
    {"views.txt", "bg4-5a-1b", "unknown view bg4-5a-1b", "puzzles.txt"},
    {"passages.txt", "passage 440", "440"},
    {"items.txt", "item4_20: ", "item4_20"},
};

// The text of `file` without the row starting with `row` (and its block); 0 when it has none.
std::string withoutRow(const std::string& text, const MissingRow& c) {
    std::string out;
    bool dropping = false, found = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.starts_with(c.row)) {
            dropping = found = true;
            continue;
        }
        // A block goes on with its indented lines; a passage up to the next one.
        const bool passage = std::string_view(c.row).starts_with("passage ");
        if (dropping && (passage ? !line.starts_with("passage ") : line.starts_with(" "))) continue;
        dropping = false;
        out += line + "\n";
    }
    return found ? out : std::string();
}

TEST(ContentFiles, ARowTheCodeNeedsCannotGoMissing) {
    BuiltInAgain restore;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tollmere-missing-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const MissingRow& c : kMissingRows) {
        content::setDirectory("");
        std::string error;
        const std::string text = withoutRow(content::readFile(c.file, &error).value_or(""), c);
        ASSERT_FALSE(text.empty()) << c.file << " has no row " << c.row;
        std::ofstream(dir / c.file, std::ios::binary) << text;

        content::setDirectory(dir.string());
        const std::vector<content::Fault> faults = content::checkAll();
        const std::string file = c.faultFile ? c.faultFile : c.file;
        bool found = false;
        for (const content::Fault& f : faults) {
            if (f.file == file && f.message.find(c.problem) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << "without " << c.row << ": expected " << file << ": " << c.problem
                           << "; got "
                           << (faults.empty() ? std::string("every file passes")
                                              : faults.front().text());
        std::filesystem::remove(dir / c.file);
    }
    std::filesystem::remove_all(dir);
}

// What the content hands back to the code: a passage posts a name the scene answers, a step
// gains an item that has its popup.
TEST(ContentFiles, ANameTheCodeDoesNotAnswerIsAFault) {
    const BrokenRow cases[] = {
        {"passages.txt", "close post=Escape1GameSceneMakeEscapeEvent404k",
         "close post=Escape1GameSceneMakeEscapeEvent404x", "which nothing answers"},
        {"events.txt", "409a: gain item4_5", "409a: gain item4_5b",
         "the item popup has no popup for item4_5b"},
        {"item_box.txt", "after 1 event 434", "after 1 event 433",
         "the item box posts \"Escape1GameSceneMakeEscapeEvent433\", which nothing answers"},
    };
    BuiltInAgain restore;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tollmere-answer-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const BrokenRow& c : cases) {
        int line = 0;
        const std::vector<content::Fault> faults = faultsWithBrokenRow(dir, c, false, &line);
        ASSERT_GT(line, 0) << c.file << " has no row " << c.row;
        bool found = false;
        for (const content::Fault& f : faults) {
            if (f.file == c.file && f.line == line &&
                f.message.find(c.problem) != std::string::npos)
                found = true;
        }
        EXPECT_TRUE(found) << c.broken << ": expected " << c.file << ":" << line << ": "
                           << c.problem;
        std::filesystem::remove(dir / c.file);
    }
    std::filesystem::remove_all(dir);
}

// --content names a folder of content files: one that is not there, or a file in it that is
// none of them, is refused rather than quietly left to the built-in copy.
TEST(ContentFiles, AContentFolderMustExistAndHoldOnlyContentFiles) {
    BuiltInAgain restore;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tollmere-folder-" + std::to_string(getpid()));
    content::setDirectory((dir / "absent").string());
    std::vector<content::Fault> faults = content::checkAll();
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults.front().text(), (dir / "absent").string() + ": no such folder");

    std::filesystem::create_directories(dir);
    std::ofstream(dir / "touch_rule.txt") << "bg4-1\n";
    std::ofstream(dir / ".touch_rules.txt.swp") << "";  // an editor's: left alone
    content::setDirectory(dir.string());
    faults = content::checkAll();
    ASSERT_EQ(faults.size(), 1u) << faults.front().text();
    EXPECT_EQ(faults.front().file, (dir / "touch_rule.txt").string());
    EXPECT_NE(faults.front().message.find("not one of the content files"), std::string::npos);

    std::filesystem::remove(dir / "touch_rule.txt");
    content::setDirectory(dir.string());
    EXPECT_TRUE(content::checkAll().empty());
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// Other tables' checks walk every step with its file and line.
TEST(StepLanguage, EveryStepOfTheTablesIsWalkedWithItsLine) {
    int messages = 0;
    bool lines = true;
    content::forEachStep([&](const steps::Step& s, const char* file, int line) {
        if (s.op == steps::Op::Message) ++messages;
        if (std::string_view(file) == "touch_rules.txt" && line <= 0) lines = false;
    });
    EXPECT_GT(messages, 40);
    EXPECT_TRUE(lines);
}

// The language's table: every operation has words or a form, and a handler.
TEST(StepLanguage, EveryOperationHasARowAndAHandler) {
    for (int op = 0; op <= static_cast<int>(steps::Op::Puzzle); ++op) {
        bool found = false;
        for (const steps::Operation& o : steps::operations()) {
            if (static_cast<int>(o.op) == op && o.run) found = true;
        }
        EXPECT_TRUE(found) << "operation " << op;
    }
    // The docs list the words the reader takes.
    const auto words = steps::vocabulary();
    EXPECT_NE(std::find(words.begin(), words.end(), "after T EVENT"), words.end());
    EXPECT_NE(std::find(words.begin(), words.end(), "go VIEW|[CHOICE]"), words.end());
}

}  // namespace
