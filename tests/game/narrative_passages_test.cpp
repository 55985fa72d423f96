// The passage file: the game's own passes every check, every passage closes as the story needs,
// and a text or line that breaks a rule is a fault naming the file, line, passage and page.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/content/content.h"
#include "game/narrative/passages.h"

namespace {

using narrative::readPassages;

// Each character is three bytes long, so chars(n) has n characters and 3n bytes. The limits below
// count characters.
std::string chars(int n, const char* ch = "あ") {
    std::string s;
    for (int i = 0; i < n; ++i) s += ch;
    return s;
}

// Pictures and tracks the default pack has.
const std::set<std::string, std::less<>>& manifestNames() {
    // The manifest is read once, on the first call. The transparent std::less<> lets inPack() look
    // up a string_view without making a string from it.
    static const std::set<std::string, std::less<>> names = [] {
        std::set<std::string, std::less<>> out;
        std::ifstream in(std::string(SOURCE_DIR) + "/tools/assetgen/manifest.txt");
        std::string kind, name;
        for (std::string line; std::getline(in, line);) {
            std::istringstream words(line);
            // The first two words of a line are its kind and its file name. Blank lines, lines of
            // one word and other kinds are passed over.
            if (words >> kind >> name && (kind == "picture" || kind == "music")) out.insert(name);
        }
        return out;
    }();
    return names;
}
// Has the signature the passage checks want for asking whether an asset exists.
bool inPack(std::string_view file) {
    return manifestNames().count(file) > 0;
}

TEST(PassagesTest, TheGameTextsPassEveryCheck) {
    // A manifest that could not be opened would give an empty set, and every picture would then
    // look missing. This stops the test first, with the real cause.
    ASSERT_GT(manifestNames().size(), 100u);
    const std::vector<std::string> faults = narrative::checkPassages(inPack);
    // The text after << is built only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(faults.empty()) << faults.front();
    int pages = 0;
    for (int n : narrative::passageNumbers()) {
        const narrative::Passage* p = narrative::findPassage(n);
        ASSERT_NE(p, nullptr) << n;
        pages += int(p->pages.size());
    }
    // These totals agree with the table in the next test: 12 listed passages with 101 pages and 44
    // passages of one page make 56 and 145.
    EXPECT_EQ(narrative::passageNumbers().size(), 56u);
    EXPECT_EQ(pages, 145);
}

TEST(PassagesTest, EveryPassageHasItsPagesAndClosesWithItsNotification) {
    // The common start of most of the closing notifications. With "404k" added it gives
    // Escape1GameSceneMakeEscapeEvent404k.
    const std::string e = "Escape1GameSceneMakeEscapeEvent";
    struct Row {
        int number, pages;
        std::string post;
        // -1 means that the closing sets no story value. That differs from 0, which passage 401
        // really stores.
        int story = -1;
    };
    std::vector<Row> rows = {{401, 13, "Escape1GameScenemakeHelpLayer", 0},
                             {418, 6, ""},
                             {421, 3, e + "404k"},
                             {431, 2, ""},
                             {434, 4, ""},
                             {435, 2, e + "427b"},
                             {436, 8, e + "427d"},
                             {445, 41, e + "437c"},
                             {450, 2, e + "445d"},
                             {451, 3, e + "447c"},
                             {452, 2, e + "448b"},
                             {460, 15, e + "404j"}};
    // The passages of one page, which close without a notification. From 401 to 460 the numbers
    // 411, 417, 439 and 459 are not used.
    for (int n : {402, 403, 404, 405, 406, 407, 408, 409, 410, 412, 413, 414, 415, 416, 419,
                  420, 422, 423, 424, 425, 426, 427, 428, 429, 430, 432, 433, 437, 438, 440,
                  441, 442, 443, 444, 446, 447, 448, 449, 453, 454, 455, 456, 457, 458}) {
        rows.push_back({n, 1, ""});
    }
    ASSERT_EQ(rows.size(), 56u);
    std::set<int> numbers;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        numbers.insert(row.number);
        const narrative::Passage* p = narrative::findPassage(row.number);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(int(p->pages.size()), row.pages);
        EXPECT_EQ(p->closing.post, row.post);
        EXPECT_EQ(p->closing.story.value_or(-1), row.story);
        // Three passages go back to the room music when they close.
        const bool back = row.number == 436 || row.number == 445 || row.number == 460;
        EXPECT_EQ(p->closing.stopMusic, back);
        // Stopping the music and naming the new track go together: a passage that does one does
        // the other.
        EXPECT_EQ(p->closing.music, back ? "bgm_riddle6.mp3" : "");
        if (row.pages == 1) {
            const narrative::Page& page = p->pages[0];
            // The joined string is empty exactly when all seven fields are, so one check shows
            // that a page of a short passage carries no attributes.
            EXPECT_EQ(page.speaker + page.portrait + page.centre + page.left + page.right +
                          page.music + page.post,
                      "");
        }
    }
    // Comparing sets finds a passage missing from the table as well as one too many. Both calls
    // must refer to the same stored list for the two iterators to form a range.
    EXPECT_EQ(std::set<int>(narrative::passageNumbers().begin(), narrative::passageNumbers().end()),
              numbers);
}

// Without markers the text may fill three whole lines, 48 characters beside a portrait or 66
// without one. With markers each part has to fit by itself: 17 and 1 are just 18 characters, but
// the first part is over 16. Empty text, a cut-off character and characters of one or two bytes
// are refused as well.
TEST(PassagesTest, LinesFitTheirWidthWithAndWithoutAPortrait) {
    const struct {
        std::string text;
        bool narrow;
        bool fits;
    } cases[] = {
        {chars(16), true, true},
        {chars(48), true, true},
        {chars(49), true, false},
        {chars(66), false, true},
        {chars(67), false, false},
        {chars(16) + "[r]" + chars(16), true, true},
        {chars(17) + "[r]" + chars(1), true, false},
        {chars(1) + "[r]" + chars(17), true, false},
        {chars(22) + "[r]" + chars(22) + "[r]" + chars(22), false, true},
        {chars(22) + "[r]" + chars(23), false, false},
        {"あ[r]い[r]う[r]え", false, false},
        {"", false, false},
        {"あいう。", false, true},
        {"あいabc", false, false},
        {"あ…", false, true},
        {"あ\xe3\x81", false, false},
        {"\xc3\xa9あ", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(narrative::textFaults(c.text, c.narrow).empty(), c.fits);
    }
}

// The game's own file with one line replaced.
class BadFileTest : public ::testing::Test {
  protected:
    // Line numbers start at 1. One line is swapped for one line, so all the others keep their
    // numbers, and the positions read from the good file still hold in the changed text. A number
    // past the end changes nothing.
    static std::string withLine(int lineNo, const std::string& line) {
        std::string error;
        // A file that cannot be read becomes an empty text here. The tests then fail on the faults
        // they expect.
        std::istringstream in{content::readFile(narrative::kPassagesFile, &error).value_or("")};
        std::string out;
        int n = 0;
        for (std::string l; std::getline(in, l);) out += (++n == lineNo ? line : l) + "\n";
        return out;
    }
    // The index starts at 1, as in the fault messages. Passage and page must exist, since neither
    // is checked.
    static const narrative::Page& page(int passage, int index) {
        return narrative::findPassage(passage)->pages[std::size_t(index - 1)];
    }
};

TEST_F(BadFileTest, ABadTextIsAFaultNamingFileLinePassageAndPage) {
    const struct {
        int passage, page;
        std::string text;
        // Two of these need counting. The four characters before "abc" take 12 bytes, so the first
        // wrong byte is number 13. The last page of 445 is held to 16 characters and page 12 of
        // 460 to 22, so the same 23 characters give different limits in the message.
        std::string what;
    } cases[] = {
        {402, 1, chars(67), "67 characters do not fit three lines of 22"},
        {401, 3, chars(49), "49 characters do not fit three lines of 16 (a portrait is shown)"},
        {401, 3, chars(17) + "[r]" + chars(3),
         "line 1 has 17 characters, more than 16 (a portrait is shown)"},
        {445, 41, chars(2) + "[r]" + chars(23), "line 2 has 23 characters, more than 16"},
        {460, 12, chars(3) + "[r]" + chars(23), "line 2 has 23 characters, more than 22"},
        {436, 8, "あ[r]い[r]う[r]え", "3 [r] markers; a page has at most two"},
        {418, 2, "", "the text is empty"},
        {403, 1, "あいう、abc", "byte 13 does not start a character of three bytes"},
    };
    for (const auto& c : cases) {
        // A page's text stands on the line after its "page" line, so that is the line to replace.
        const int line = page(c.passage, c.page).line + 1;
        SCOPED_TRACE(line);
        const auto result = readPassages(withLine(line, c.text), "content/passages.txt");
        // Exactly one fault: a bad text must not set off others, on its own page or further on.
        ASSERT_EQ(result.faults.size(), 1u);
        const std::string expected = "content/passages.txt:" + std::to_string(line) + ": passage " +
                                     std::to_string(c.passage) + " page " + std::to_string(c.page) +
                                     ": " + c.what;
        // Just the beginning is compared, because a message may go on after the part given in the
        // table, for instance with the note about the portrait.
        EXPECT_EQ(result.faults[0].text().substr(0, expected.size()), expected);
    }
}

TEST_F(BadFileTest, ABadPageOrPassageLineIsAFault) {
    // The positions come from the good passages in use, so the test still holds when lines are
    // added to the file above them.
    const int page3 = page(401, 3).line;
    const int close401 = narrative::findPassage(401)->closing.line;
    const struct {
        int line;
        std::string replacement;
        std::string fault;  // the first one
    } cases[] = {
        {page3, "page portrait=kahoru01.png centre=kahoru01h.png music=bgm_riddle6.mp3",
         ":" + std::to_string(page3) +
             ": passage 401 page 3: speaker is none, the passage needs \"カホル\""},
        {page3, "page speaker=カホル speaker=カホル", "speaker is given twice"},
        {page3, "page voice=カホル", "unknown page attribute \"voice=カホル\""},
        {page3, "page speaker=", "speaker has no value"},
        {close401, "close post=Escape1GameScenemakeHelpLayer",
         "passage 401: the closing must set story=0"},
        {close401, "close story=zero", "story is not a number: zero"},
        {narrative::findPassage(402)->line, "passage 411", "passage 411: is not a passage"},
        {narrative::findPassage(402)->line, "passage 401", "passage 401: is given twice"},
        {close401, "chapter 1", "unknown line \"chapter\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replacement);
        const auto result = readPassages(withLine(c.line, c.replacement), "content/passages.txt");
        // One wrong line can cause several faults, so there is no exact count here. The first must
        // name the cause, because it is the one looked at below.
        ASSERT_FALSE(result.faults.empty());
        EXPECT_NE(result.faults[0].text().find(c.fault), std::string::npos)
            << result.faults[0].text();
    }
}

TEST_F(BadFileTest, AMissingPassageAndAnUnknownPictureAreFaults) {
    const auto missing = readPassages("passage 401\npage\nあ\nclose\n", "x.txt");
    std::set<std::string> texts;
    // Nearly every passage is missing from this short text, so the faults are gathered in a set
    // and the two that matter are looked up.
    for (const auto& f : missing.faults) texts.insert(f.text());
    EXPECT_TRUE(texts.count("x.txt: passage 402: is missing"));
    EXPECT_TRUE(texts.count("x.txt:4: passage 401: the closing must set story=0"));

    const int line = page(401, 3).line;
    const auto unknown = readPassages(
        withLine(
            line,
            "page speaker=カホル portrait=nobody.png centre=kahoru01h.png music=bgm_riddle6.mp3"),
        "content/passages.txt", inPack);
    // Searches all the faults, since the new line may break other rules besides naming an unknown
    // picture.
    bool named = false;
    for (const auto& f : unknown.faults) {
        named = named || f.text() == "content/passages.txt:" + std::to_string(line) +
                                         ": passage 401 page 3: no such asset: nobody.png";
    }
    EXPECT_TRUE(named);

    const auto cut = readPassages("passage 401\npage\n", "x.txt");
    EXPECT_EQ(cut.faults[0].text(), "x.txt:3: passage 401 page 1: the text is empty");
}

}  // namespace
