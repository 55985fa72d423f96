// The generator's pieces: the manifest reader, the pack's assembly, the sound synthesis and the
// incremental run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "game/exploration/views_data.h"
#include "tools/assetgen/assetgen.h"

namespace fs = std::filesystem;
using assetgen::Asset;
using assetgen::Kind;

namespace {

// Both results stay with the caller: the rows come back and the problems go into `errors`, so a
// test can look at the two together.
std::vector<Asset> parse(std::string_view text, std::vector<std::string>& errors) {
    return assetgen::parseManifest(text, errors);
}

// The literals join into one text of seven lines, which must give five rows: the comment and the
// blank line yield none. Rows keep the manifest's order, so the checks below go by index.
TEST(AssetManifest, ReadsEachKindOfRow) {
    std::vector<std::string> errors;
    const auto rows = parse(
        "# a comment\n"
        "font fonts/x.ttf /usr/share/fonts/x.ttf\n"
        "\n"
        "music bgm_a.mp3\n"
        "picture a.png 80x40\n"
        "picture b.png 10x20 閉じる 2\n"
        "sound se_a.mp3\n",
        errors);
    // Stops the test here on a problem, before the rows are indexed. `errors.front()` is evaluated
    // only when the check fails, so an empty list is not read.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].kind, Kind::Font);
    // A font has no caption to draw, so this field carries the path its file is taken from.
    EXPECT_EQ(rows[0].caption, "/usr/share/fonts/x.ttf");
    EXPECT_EQ(rows[1].kind, Kind::Music);
    EXPECT_EQ(rows[2].width, 80);
    EXPECT_EQ(rows[2].height, 40);
    EXPECT_EQ(rows[2].caption, "");
    // The caption is the whole rest of the line after the size, spaces included.
    EXPECT_EQ(rows[3].caption, "閉じる 2");
    EXPECT_EQ(rows[3].origin, "manifest:6");
    EXPECT_EQ(rows[4].kind, Kind::Sound);
}

TEST(AssetManifest, NamesTheLineOfEachProblem) {
    // A size with a zero side is refused with the same message as a missing one. Order goes by
    // kind before name: `sound a.mp3` then `picture b.png` is refused although a sorts before b,
    // while in the test above fonts/x.ttf may precede bgm_a.mp3.
    const std::pair<const char*, const char*> cases[] = {
        {"picture a.png\n", "manifest:1: a picture needs a size"},
        {"picture a.png 0x10\n", "manifest:1: a picture needs a size"},
        {"sound a.mp3 loud\n", "manifest:1: unexpected words"},
        {"font f.ttf\n", "manifest:1: a font needs one source path"},
        {"movie a.mp4\n", "manifest:1: unknown kind 'movie'"},
        {"picture ../a.png 1x1\n", "manifest:1: bad name"},
        {"sound b.mp3\nsound a.mp3\n", "manifest:2: a.mp3 is out of order"},
        {"sound a.mp3\npicture b.png 1x1\n", "manifest:2: b.png is out of order"},
        {"sound a.mp3\nsound a.mp3\n", "manifest:2: repeats a.mp3"},
    };
    for (const auto& [text, error] : cases) {
        std::vector<std::string> errors;
        parse(text, errors);
        // One mistake must give exactly one message, so a bad line may not set off further
        // complaints. The text is compared by its start, which leaves a message free to add detail
        // after it.
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_TRUE(errors[0].starts_with(error)) << errors[0];
    }
}

TEST(AssetManifest, TheShippedManifestReadsAndCountersShareTheirSize) {
    std::vector<std::string> errors;
    std::string text;
    {
        std::FILE* f = std::fopen(ASSETGEN_MANIFEST, "rb");
        ASSERT_TRUE(f);
        char buf[4096];
        // `fread` may return a short block at the end of the file, so `n` bytes are appended and
        // not the whole buffer; a count of 0 ends the loop.
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    const auto rows = parse(text, errors);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Counter pictures share their sprite with the layout's first one, so they share its size.
    const auto pack = assetgen::assemblePack(rows, {}, true);
    std::map<std::string, const Asset*> byName;
    // The map points into `pack`, which therefore has to stay alive and unchanged while the map is
    // used.
    for (const Asset& a : pack) byName[a.name] = &a;
    int counters = 0;
    for (const Asset& a : rows) {
        // riddle{n}button{k}count{v}.png
        const size_t count = a.name.rfind("count");
        if (!a.name.starts_with("riddle") || count == std::string::npos) continue;
        // Replaces the value with 1: for riddle3button2count7.png, "count" is found at 14, the
        // first 19 characters are kept, and the name looked up is riddle3button2count1.png.
        const auto first = byName.find(a.name.substr(0, count + 5) + "1.png");
        ASSERT_NE(first, byName.end()) << a.name;
        // The first picture must come from the layout tables and not from a manifest row, or the
        // sizes below would be compared with the manifest itself.
        EXPECT_EQ(first->second->origin, "views");
        EXPECT_EQ(a.width, first->second->width) << a.name;
        EXPECT_EQ(a.height, first->second->height) << a.name;
        ++counters;
    }
    // riddle1 3 × 1, riddle3 5 × 8, riddle5 4 × 2, riddle6 6 × 18 values after the first.
    EXPECT_EQ(counters, 3 + 40 + 8 + 108);
}

TEST(AssetPackAssembly, TablesBringTheirNamesAndTheManifestSetsSizes) {
    std::vector<std::string> errors;
    auto rows = parse(
        "picture bg4-1-2a-1a-1abutton7.png 854x480\n"
        "picture item4_21.png 340x440\n",
        errors);
    // Captions are keyed by view name and hotspot tag; this single entry is enough to follow one
    // caption into its mark below.
    assetgen::Captions captions{{{"bg4-1.png", 26}, "→ 1-1a"}};
    const auto pack = assetgen::assemblePack(rows, captions, true);
    std::map<std::string, const Asset*> byName;
    for (const Asset& a : pack) {
        // `emplace` refuses a name already present, so a picture that both the tables and the
        // manifest bring must end up as one asset.
        EXPECT_TRUE(byName.emplace(a.name, &a).second) << "twice: " << a.name;
    }
    // Every view, with its layout marked.
    for (const ViewRow& v : allViews()) {
        // Checked before the lookup below, since `operator[]` on a missing name would insert a
        // null pointer and the next line would follow it.
        ASSERT_TRUE(byName.count(v.name)) << v.name;
        EXPECT_EQ(byName[v.name]->marks.size(), v.layout.size()) << v.name;
    }
    const Asset& main = *byName["bg4-1.png"];
    ASSERT_EQ(main.marks.size(), 8u);  // four spots, four pictures of the altar's states
    EXPECT_EQ(main.marks[0].tag, 26);
    EXPECT_EQ(main.marks[0].caption, "→ 1-1a");
    // 0.25 × 0.3 at (0.5, 0.8): left 320.25, top 480 − 456 = 24.
    EXPECT_NEAR(main.marks[0].box[0], 320.25f, 0.01f);
    // Layout heights run up from the bottom, the box's down from the top. The centre is 0.8 × 480
    // = 384 and half the height is 0.3 × 480 / 2 = 72, so the upper edge lies at 456. Across, 0.5
    // × 854 = 427 less 106.75 gives 320.25.
    EXPECT_NEAR(main.marks[0].box[1], 24.0f, 0.01f);
    // A key picture is its organ view with that key pressed.
    const Asset& key = *byName["bg4-1-2a-1a-1abutton7.png"];
    EXPECT_TRUE(key.view);
    EXPECT_EQ(key.marks.size(), layoutOf("bg4-1-2a-1a-1a.png").size());
    // Button 7 maps to tag 35 of the organ view, the same hotspot that the touch rules caption
    // "key 7" in the next test.
    EXPECT_EQ(key.pressedTag, 35);
    // The catalogue's items, at the item size unless the manifest says otherwise.
    EXPECT_EQ(byName["item4_12b.png"]->width, 200);
    EXPECT_EQ(byName["item4_12b.png"]->caption, "金槌と五寸釘");
    // This row in the manifest above gives 340x440, which must win over the 200 wide default that
    // item4_12b.png shows.
    EXPECT_EQ(byName["item4_21.png"]->width, 340);
    EXPECT_EQ(byName["riddle6button3count1.png"]->caption, "1");
}

TEST(AssetPackAssembly, HotspotCaptionsComeFromTheTouchRules) {
    const assetgen::Captions captions = assetgen::touchRuleCaptions();
    // One sample for each form of caption: a plain move, a spot with two possible targets joined
    // by a slash, a move into another view group, a key, an item with its events and message,
    // sockets, a story step and a riddle's dial.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"bg4-1.png", 26, "→ 1-1a"},
        {"bg4-1.png", 77, "→ 1-4a / 1-4a2"},
        {"bg4-1-2a-2e.png", 199, "→ bg4-7"},
        {"bg4-1-2a-1a-1a.png", 35, "key 7"},
        {"bg4-1-3a-3a.png", 236, "use 4_17/4_17b, ev 431/431d, msg 414"},
        {"bg4-1-3a-7e.png", 68, "socket 1, use 4_1"},
        {"bg4-1-3a-7e.png", 63, "→ spot 7 closed"},
        {"bg4-3-2a.png", 132, "→ 3-2a-1a, story 2"},
        {"bg4-6-2a.png", 193, "riddle3 dial 2"},
    };
    for (const auto& [view, tag, text] : cases) {
        const auto it = captions.find({view, tag});
        ASSERT_NE(it, captions.end()) << view << " " << tag;
        EXPECT_EQ(it->second, text) << view << " " << tag;
    }
    // Every hotspot the rules test has a caption; hotspots of views without rules have none.
    EXPECT_GT(captions.size(), 280u);
}

TEST(AssetSounds, EffectsAreShortTonesOfTheirOwn) {
    const char* names[] = {"se_button.mp3", "se_button2.mp3", "se_riddle101.mp3",
                           "se_riddle107_1a.mp3", "se_EscapeTitleSceneSe1.mp3"};
    std::vector<std::vector<std::int16_t>> seen;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto s = assetgen::synthEffect(name);
        const double seconds = static_cast<double>(s.size()) / assetgen::kSampleRate;
        EXPECT_GE(seconds, 0.15);
        EXPECT_LE(seconds, 0.6);
        EXPECT_EQ(s.back(), 0);  // fades to silence: no click at the end
        // Guards against a tone that has the right length but is silent or barely audible.
        EXPECT_GT(*std::max_element(s.begin(), s.end()), 8000);
        EXPECT_EQ(assetgen::synthEffect(name), s);  // the same name, the same sound
        // Each sound is compared with those before it, which covers every pair once: ten
        // comparisons for the five names.
        for (const auto& other : seen) EXPECT_NE(other, s);
        seen.push_back(s);
    }
}

TEST(AssetSounds, MusicLoopsWithoutAJump) {
    for (const char* name : {"bgm_riddle5.mp3", "bgm_riddle6.mp3", "bgm_riddle7.mp3",
                             "bgm_ending3.mp3", "bgm_riddle2.mp3"}) {
        SCOPED_TRACE(name);
        const auto s = assetgen::synthLoop(name);
        const double seconds = static_cast<double>(s.size()) / assetgen::kSampleRate;
        EXPECT_GE(seconds, 2.0);
        EXPECT_LE(seconds, 4.0);
        // The largest step between neighbouring samples is the yardstick for the seam, so the
        // limit suits each tune's own loudness and pitch. The subtraction is done in `int`, where
        // two 16-bit samples cannot overflow.
        int steepest = 0;
        for (size_t i = 1; i < s.size(); ++i)
            steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
        // Wrapping from the last sample to the first is a step like any other.
        EXPECT_LE(std::abs(s.front() - s.back()), steepest);
        // The first start comes out of silence, so the first sample may not lie further from zero
        // than an ordinary step.
        EXPECT_LE(std::abs(s.front()), steepest);
    }
}

TEST(AssetSounds, WavHeaderDescribesMono16BitPcm) {
    const std::string wav = assetgen::wavFile({0, 1000, -1000});
    // A 44-byte header and three samples of two bytes each.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    // These fields are little-endian, so for such small values the low byte at the field's start
    // holds the whole number. The cast keeps the byte from being read as a signed character.
    EXPECT_EQ(static_cast<unsigned char>(wav[22]), 1);   // one channel
    EXPECT_EQ(static_cast<unsigned char>(wav[34]), 16);  // bits a sample
    EXPECT_EQ(static_cast<unsigned char>(wav[40]), 6);   // data bytes
}

// A small pack in a scratch directory, made again and again.
class IncrementalRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directory. What an earlier process with the same id left is removed, so the first run
        // starts from nothing; the directory itself is left for the generator to make.
        dir_ = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Does a whole run from manifest text to files. Options are built afresh each time, so the
    // directory is all that one run hands to the next. With `false` the pack holds just the
    // manifest's rows, which keeps the counts small and exact.
    assetgen::Report run(std::string_view manifest) {
        std::vector<std::string> errors;
        auto rows = assetgen::parseManifest(manifest, errors);
        EXPECT_TRUE(errors.empty());
        assetgen::Options opts;
        opts.outDir = dir_.string();
        opts.stampFile = (dir_ / "stamp").string();
        opts.threads = 4;
        const auto r = assetgen::generate(assetgen::assemblePack(rows, {}, false), opts);
        EXPECT_TRUE(r.errors.empty()) << r.errors.front();
        return r;
    }
    // Maps each file's path below the directory to its write time, so comparing two maps shows
    // files added, removed or rewritten. The stamp is left out, as a run that changes no asset may
    // still touch it.
    std::map<std::string, fs::file_time_type> times() const {
        std::map<std::string, fs::file_time_type> t;
        for (const auto& e : fs::recursive_directory_iterator(dir_)) {
            if (e.is_regular_file() && e.path().filename() != "stamp") {
                t[fs::relative(e.path(), dir_).string()] = e.last_write_time();
            }
        }
        return t;
    }

    fs::path dir_;
};

// The rows stand in the order the parser demands, and the sound comes last because the test below
// cuts the text off from there.
constexpr const char* kSmall =
    "font fonts/ipamp.ttf /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf\n"
    "music bgm_test.mp3\n"
    "picture a.png 64x32 はい\n"
    "picture bg4-9.png 854x480\n"
    "picture toumei.png 20x20\n"
    "sound se_test.mp3\n";

TEST_F(IncrementalRun, WritesOnlyWhatChanged) {
    auto r = run(kSmall);
    EXPECT_EQ(r.total, 6);
    EXPECT_EQ(r.written, 6);
    EXPECT_TRUE(fs::exists(dir_ / "fonts/ipamp.ttf"));
    EXPECT_TRUE(fs::exists(dir_ / "stamp"));
    const auto first = times();

    r = run(kSmall);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.unchanged, 6);
    // The generator's index is part of this comparison, so a run with nothing to do must leave
    // that alone too.
    EXPECT_EQ(times(), first);

    // One picture changes size: only that file (and the generator's index) is written again.
    std::string bigger = kSmall;
    bigger.replace(bigger.find("64x32"), 5, "66x32");
    r = run(bigger);
    // The index is rewritten as well but does not count as a written asset.
    EXPECT_EQ(r.written, 1);
    auto now = times();
    EXPECT_NE(now["a.png"], first.at("a.png"));
    auto rest = first;
    for (const char* changed : {"a.png", ".assetgen-index"}) {
        now.erase(changed);
        rest.erase(changed);
    }
    EXPECT_EQ(now, rest);

    // A row that goes takes its file with it; a file deleted by hand is made again.
    std::string fewer = bigger;
    // `erase` with a position alone removes everything to the end of the text; that is one row
    // here because the sound is the last.
    fewer.erase(fewer.find("sound se_test.mp3\n"));
    fs::remove(dir_ / "toumei.png");
    r = run(fewer);
    EXPECT_EQ(r.removed, 1);
    EXPECT_EQ(r.written, 1);
    EXPECT_FALSE(fs::exists(dir_ / "se_test.mp3"));
    EXPECT_TRUE(fs::exists(dir_ / "toumei.png"));
}

TEST_F(IncrementalRun, ReportsWhatItCannotMake) {
    std::vector<std::string> errors;
    auto rows =
        assetgen::parseManifest("font fonts/none.ttf /nowhere/none.ttf\nsound se_x.mp3\n", errors);
    // Set up by hand because `run` expects a run without errors.
    assetgen::Options opts;
    opts.outDir = dir_.string();
    opts.stampFile = (dir_ / "stamp").string();
    opts.lame = "/nonexistent/lame";
    const auto r = assetgen::generate(assetgen::assemblePack(rows, {}, false), opts);
    // Both failures must be reported: the missing font source may not keep the sound, whose
    // encoder does not exist, from being tried.
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_FALSE(fs::exists(dir_ / "stamp"));  // so the build tries again
}

}  // namespace
