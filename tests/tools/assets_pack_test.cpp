// The pack the build generated: every name is there, decodes and has its size.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "game/exploration/views_data.h"
#include "game/state/item_catalogue.h"
#include "tools/assetgen/assetgen.h"

namespace fs = std::filesystem;

namespace {

// Both directories are macros fixed when the test is built. The tests read files already in them;
// kPack is what load() uses unless a test names another pack.
const fs::path kPack = ASSET_PACK_DIR;         // illustrated, where the hosts look
const fs::path kMapPack = ASSET_MAP_PACK_DIR;  // every view a map of its hotspots

// Bytes are read unchanged because of binary mode. A path that cannot be opened gives an empty
// string, not an error.
std::string readText(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return std::move(s).str();
}

std::vector<assetgen::Asset> manifestRows() {
    std::vector<std::string> errors;
    auto rows = assetgen::parseManifest(readText(ASSETGEN_MANIFEST), errors);
    // The message is only evaluated when the expectation fails, so front() is never called on an
    // empty list. The failure is not fatal: the rows still go back to the caller.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return rows;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The picture as RGBA bytes, or null when it does not decode.
Surface load(const std::string& name, const fs::path& pack = kPack) {
    SDL_Surface* raw = IMG_Load((pack / name).c_str());
    if (!raw) return {nullptr, SDL_FreeSurface};
    // RGBA32 puts the bytes in the order R, G, B, A on any machine, which is what lets pixel()
    // index them directly. The converted surface is a separate one, so the decoded original is
    // freed right after.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return {rgba, SDL_FreeSurface};
}

// Rows are stepped by pitch, since a surface may pad them beyond width times 4. Nothing checks x
// and y, so callers must stay inside the picture, and the pointer lasts only as long as the
// surface.
const std::uint8_t* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
}

// The libraries are started once for the whole suite, not per test. audio_ remembers whether the
// mixer opened: tests that need sound assert it first, while the picture tests run without it.
class AssetPack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        IMG_Init(IMG_INIT_PNG);
        TTF_Init();
        SDL_Init(SDL_INIT_AUDIO);
        Mix_Init(MIX_INIT_MP3);
        audio_ = Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
    }
    static void TearDownTestSuite() {
        // The mixer is closed before SDL itself shuts down, and only if it was opened.
        if (audio_) Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
        TTF_Quit();
        IMG_Quit();
    }
    // Seconds of decoded sound.
    static double seconds(const Mix_Chunk* c) { return c->alen / (kRate * 2.0 * 2.0); }

    static constexpr int kRate = 44100;
    static inline bool audio_ = false;
};

TEST_F(AssetPack, EveryManifestNameIsThereAndDecodesAtItsSize) {
    ASSERT_TRUE(audio_) << Mix_GetError();
    const auto rows = manifestRows();
    // A floor on the row count, so that a manifest parsed to nothing cannot pass by looping over
    // no rows.
    ASSERT_GT(rows.size(), 300u);
    for (const assetgen::Asset& a : rows) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(fs::is_regular_file(kPack / a.name));
        switch (a.kind) {
            case assetgen::Kind::Picture: {
                Surface s = load(a.name);
                ASSERT_TRUE(s) << IMG_GetError();
                EXPECT_EQ(s->w, a.width);
                EXPECT_EQ(s->h, a.height);
                break;
            }
            case assetgen::Kind::Sound:
            case assetgen::Kind::Music: {
                // Music is loaded as a chunk here too, because a chunk is decoded whole and its
                // length can be measured; playing as a stream has its own test.
                Mix_Chunk* c = Mix_LoadWAV((kPack / a.name).c_str());
                ASSERT_TRUE(c) << Mix_GetError();
                const bool music = a.kind == assetgen::Kind::Music;
                // Effects are short (the clock's strikes the longest), loops a few bars.
                EXPECT_GE(seconds(c), music ? 2.0 : 0.1);
                EXPECT_LE(seconds(c), music ? 12.0 : 4.5);
                Mix_FreeChunk(c);
                break;
            }
            case assetgen::Kind::Font: {
                TTF_Font* f = TTF_OpenFont((kPack / a.name).c_str(), 16);
                ASSERT_TRUE(f) << TTF_GetError();
                // One kanji stands for the Japanese text: a font with only Latin letters would
                // open but fail here.
                EXPECT_TRUE(TTF_GlyphIsProvided32(f, U'聖'));
                TTF_CloseFont(f);
                break;
            }
        }
    }
}

TEST_F(AssetPack, MusicPlaysAsALoopingStream) {
    ASSERT_TRUE(audio_) << Mix_GetError();
    for (const char* name : {"bgm_riddle6.mp3", "bgm_riddle2.mp3"}) {
        Mix_Music* m = Mix_LoadMUS((kPack / name).c_str());
        ASSERT_TRUE(m) << name << ": " << Mix_GetError();
        EXPECT_EQ(Mix_GetMusicType(m), MUS_MP3);
        // A loop count of -1 repeats without end, so the music is halted before it is freed.
        EXPECT_EQ(Mix_PlayMusic(m, -1), 0) << Mix_GetError();
        Mix_HaltMusic();
        Mix_FreeMusic(m);
    }
}

TEST_F(AssetPack, EveryViewAndLayoutPictureOfTheViewsTable) {
    int views = 0;
    for (const ViewRow& v : allViews()) {
        SCOPED_TRACE(v.name);
        Surface s = load(v.name);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->w, 854);
        EXPECT_EQ(s->h, 480);
        ++views;
        for (const LayoutElement& e : v.layout) {
            if (e.kind != ElementKind::Picture) continue;
            SCOPED_TRACE(e.file);
            Surface p = load(e.file);
            ASSERT_TRUE(p);
            // The size the layout places it at.
            EXPECT_EQ(p->w, std::lround(854 * e.width));
            // Layout sizes are fractions of the 854 x 480 screen, rounded to the nearest pixel: a
            // height of 0.1 gives 48, a width of 0.1 gives 85.4 and so 85.
            EXPECT_EQ(p->h, std::lround(480 * e.height));
        }
    }
    EXPECT_EQ(views, 171);
}

// Tapped puzzle pictures (sockets, counters, buttons) at their pack size never cover each other.
// A picture laid exactly over a hotspot is that spot in a later state, drawn under its tap.
TEST_F(AssetPack, PuzzlePicturesOfALayoutDoNotOverlap) {
    int pairs = 0;
    for (const ViewRow& v : allViews()) {
        std::vector<const LayoutElement*> pictures;
        for (const LayoutElement& e : v.layout) {
            if (e.kind != ElementKind::Picture) continue;
            Surface s = load(e.file);
            ASSERT_TRUE(s) << e.file;
            EXPECT_EQ(s->w, std::lround(854 * e.width));
            // Only bounds exactly equal to a hotspot's count. A picture that merely overlaps a
            // hotspot stays in the list and is compared with the others.
            const bool overSpot =
                std::any_of(v.layout.begin(), v.layout.end(), [&](const LayoutElement& h) {
                    return h.kind == ElementKind::Hotspot && elementBounds(h) == elementBounds(e);
                });
            if (!overSpot) pictures.push_back(&e);
        }
        for (size_t i = 0; i < pictures.size(); ++i) {
            const pf::Rect a = elementBounds(*pictures[i]);
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                const pf::Rect b = elementBounds(*pictures[j]);
                // Two boxes are apart when a gap separates them on either axis. Touching edges
                // pass: one ending at x 20 and another starting at 20 do not overlap.
                const bool apart = a.maxX() <= b.minX() || b.maxX() <= a.minX() ||
                                   a.maxY() <= b.minY() || b.maxY() <= a.minY();
                EXPECT_TRUE(apart)
                    << v.name << ": " << pictures[i]->file << " and " << pictures[j]->file;
                ++pairs;
            }
        }
    }
    // Guards against a table whose layouts give too few pairs for the check to mean anything.
    EXPECT_GT(pairs, 40);
}

TEST_F(AssetPack, EveryItemPicture) {
    std::map<std::string, std::pair<int, int>> manifestSizes;
    for (const assetgen::Asset& a : manifestRows()) manifestSizes[a.name] = {a.width, a.height};
    for (const ItemEntry& item : ItemCatalogue::all()) {
        const std::string name = ItemCatalogue::picture(item.key);
        SCOPED_TRACE(name);
        Surface s = load(name);
        ASSERT_TRUE(s);
        auto it = manifestSizes.find(name);
        // An item picture with no row of its own in the manifest is expected to be 200 x 200.
        const auto [w, h] = it != manifestSizes.end() ? it->second : std::pair{200, 200};
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
    }
}

// The item box strip: a page turn moves 0.84 of the strip frame's width, buttons (items at 0.4)
// stand 0.15 of the window apart from 0.12, and the strip's window is 0.85 of the frame wide.
// The frame must make a page exactly five buttons, none of the sixth showing.
TEST_F(AssetPack, TheItemStripFrameHoldsFiveItemsAPage) {
    Surface frame = load("mainframe2.png");
    Surface item = load("item4_1.png");
    ASSERT_TRUE(frame && item);
    const double window = 854, w = frame->w, half = item->w * 0.4 / 2;
    // Five steps are 640.5 points, so with a tolerance of 1 only frame widths of 762 and 763 pass.
    EXPECT_NEAR(0.84 * w, 5 * 0.15 * window, 1.0);
    // These are button centres: 614.88 for the fifth and 742.98 for the sixth. With a frame 762
    // wide the window ends at 647.7, so the fifth centre is inside; an item 200 wide has a half of
    // 40, and the sixth starts at 702.98, outside.
    const double fifth = window * (0.12 + 0.15 * 4), sixth = window * (0.12 + 0.15 * 5);
    EXPECT_LT(fifth, 0.85 * w);
    EXPECT_GE(sixth - half, 0.85 * w);
}

TEST_F(AssetPack, ToumeiIsFullyTransparent) {
    Surface s = load("toumei.png");
    ASSERT_TRUE(s);
    for (int y = 0; y < s->h; ++y) {
        for (int x = 0; x < s->w; ++x) ASSERT_EQ(pixel(s.get(), x, y)[3], 0) << x << "," << y;
    }
}

// On the map pack, a hotspot's box is outlined where the game hit-tests it (pictures have their
// origin top left).
TEST_F(AssetPack, HotspotBoxesAreOutlinedInPlace) {
    const std::pair<const char*, int> cases[] = {
        {"bg4-1.png", 27},          {"bg4-1.png", 77},     {"bg4-1-2a.png", 43},
        {"bg4-2-2a-2a.png", 102},   {"bg4-6-2a.png", 244}, {"bg4-1-3a-7e.png", 239},
        {"bg4-3-3a-2a-1a.png", 227}};
    for (const auto& [view, tag] : cases) {
        SCOPED_TRACE(std::string(view) + " #" + std::to_string(tag));
        const LayoutElement* e = nullptr;
        for (const LayoutElement& el : layoutOf(view)) {
            if (el.tag == tag) e = &el;
        }
        ASSERT_TRUE(e);
        // The box edge is probed as an upright line, which holds only for an unrotated element.
        ASSERT_EQ(e->rotation, 0);
        Surface s = load(view, kMapPack);
        ASSERT_TRUE(s);
        const pf::Rect b = elementBounds(*e);
        // Bounds count y from the bottom and picture rows from the top, hence the subtraction from
        // 480: a box from 100 to 140 has its middle at row 360.
        const int midY = static_cast<int>(std::lround(480 - (b.minY() + b.maxY()) / 2));
        const int left = static_cast<int>(std::lround(b.minX()));
        const std::uint8_t* edge = pixel(s.get(), left, midY);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(edge[i], assetgen::kHotspotRgb[i]) << i;
        // Just outside the box it is not the outline.
        const std::uint8_t* outside = pixel(s.get(), left - 3, midY);
        // One differing channel is enough. Without this check, an area filled with the outline
        // colour would pass as an outline.
        EXPECT_FALSE(outside[0] == assetgen::kHotspotRgb[0] &&
                     outside[1] == assetgen::kHotspotRgb[1] &&
                     outside[2] == assetgen::kHotspotRgb[2]);
    }
}

struct Stamp {
    fs::file_time_type time;
    std::uintmax_t size;
    bool operator==(const Stamp&) const = default;
};

// Keyed by full path, so comparing two snapshots shows files added, removed, resized or rewritten,
// even if rewritten with the same content.
std::map<std::string, Stamp> snapshot() {
    std::map<std::string, Stamp> files;
    for (const auto& e : fs::recursive_directory_iterator(kPack)) {
        if (e.is_regular_file()) files[e.path().string()] = {e.last_write_time(), e.file_size()};
    }
    return files;
}

TEST_F(AssetPack, RerunningTheGeneratorChangesNothing) {
    // A directory's own time changes when an entry is created, renamed or removed in it, which
    // reveals a temporary file that the two snapshots would both miss. It must be read before the
    // generator runs.
    const auto packTime = fs::last_write_time(kPack);
    const auto before = snapshot();
    ASSERT_GT(before.size(), 600u);
    ASSERT_EQ(assetgen::runProgram({ASSETGEN_PROGRAM, "--manifest", ASSETGEN_MANIFEST, "--style",
                                    "illustrated", "--out", kPack.string()}),
              0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(fs::last_write_time(kPack), packTime);  // not even a scratch file came and went
}

}  // namespace
