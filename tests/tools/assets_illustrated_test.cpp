// The illustrated pack: each hotspot's object drawn where the game hit-tests it, the things drawn
// for what the hotspots do, and sounds that fit their use.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "game/exploration/navigation_data.h"
#include "game/exploration/touch_rules.h"
#include "game/exploration/views_data.h"
#include "game/state/item_catalogue.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/illustrate.h"

namespace fs = std::filesystem;
namespace ill = assetgen::illustrated;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return std::move(s).str();
}

const std::vector<assetgen::Asset>& pack() {
    static const std::vector<assetgen::Asset> assets = [] {
        std::vector<std::string> errors;
        auto rows = assetgen::parseManifest(readText(ASSETGEN_MANIFEST), errors);
        return assetgen::assemblePack(std::move(rows), assetgen::touchRuleCaptions(), true);
    }();
    return assets;
}

const assetgen::Asset& asset(std::string_view name) {
    for (const assetgen::Asset& a : pack()) {
        if (a.name == name) return a;
    }
    static const assetgen::Asset none;
    ADD_FAILURE() << "no " << name;
    return none;
}

const assetgen::Mark* mark(const assetgen::Asset& view, int tag) {
    for (const assetgen::Mark& m : view.marks) {
        if (m.tag == tag) return &m;
    }
    return nullptr;
}

TEST(IllustratedPack, EveryHotspotsObjectIsDrawnWithinItsBox) {
    int views = 0, hotspots = 0;
    for (const ViewRow& v : allViews()) {
        const assetgen::Asset& a = asset(v.name);
        ++views;
        for (size_t i = 0; i < a.marks.size(); ++i) {
            const assetgen::Mark& m = a.marks[i];
            if (m.picture) continue;  // a puzzle picture is its own object
            SCOPED_TRACE(a.name + " #" + std::to_string(m.tag) + " " + m.caption);
            ++hotspots;
            EXPECT_NE(ill::objectOf(a, m).thing, ill::Thing::None);
            const ill::Coverage c = ill::objectCoverage(a, i);
            EXPECT_EQ(c.outside, 0);
            // Enough of the spot is the object that a tap on what is seen lands in it.
            EXPECT_GE(c.inside, c.rect / 10) << c.inside << " of " << c.rect;
        }
    }
    EXPECT_EQ(views, 171);
    EXPECT_EQ(hotspots, 264);
}

// The tags a tap on a view tries, in the order it tries them.
std::vector<int> tagsInTapOrder(std::string_view view) {
    std::vector<int> tags;
    for (const touch::Entry& e : touch::table()) {
        if (view != e.view) continue;
        for (const touch::Test& t : e.tests) tags.push_back(t.tag);
    }
    return tags;
}

// An item lying in a view is what reacts where it is drawn: no spot tried before its own, and no
// button or arrow of the frame, covers any of its pixels (the white spoon once lay under an
// organ key's box, and the tap there pressed the key).
TEST(IllustratedPack, ItemsLyingInAViewReactWhereverTheyAreDrawn) {
    // The frame's controls as the scene places them, centre and size in design points.
    struct Control {
        float x, y, w, h;
        bool mainViews, closeUps;
    };
    constexpr Control kControls[] = {
        {790, 139.2f, 100, 56, true, true},     // メニュー
        {700.3f, 62.4f, 100, 56, true, true},   // アイテム
        {59.8f, 240, 80, 80, true, false},      // ←
        {802.8f, 240, 80, 80, true, false},     // →
        {64.05f, 135.8f, 80, 80, false, true},  // ▼
    };
    int items = 0;
    for (const ViewRow& v : allViews()) {
        const assetgen::Asset& a = asset(v.name);
        const bool main = isMainView(v.name);
        const std::vector<int> order = tagsInTapOrder(v.name);
        for (size_t i = 0; i < a.marks.size(); ++i) {
            const assetgen::Mark& m = a.marks[i];
            if (m.picture || ill::objectOf(a, m).item.empty()) continue;
            SCOPED_TRACE(a.name + " #" + std::to_string(m.tag) + " " + m.caption);
            ++items;
            const auto own = std::find(order.begin(), order.end(), m.tag);
            std::vector<const assetgen::Mark*> before;
            for (const assetgen::Mark& o : a.marks) {
                if (&o != &m && std::find(order.begin(), own, o.tag) != own) before.push_back(&o);
            }
            long shadowed = 0, underControl = 0;
            for (const auto& [x, y] : ill::objectPixels(a, i)) {
                const float px = x + 0.5f, py = y + 0.5f;  // from the top left
                for (const assetgen::Mark* o : before) {
                    if (px > o->box[0] && px < o->box[0] + o->box[2] && py > o->box[1] &&
                        py < o->box[1] + o->box[3]) {
                        ++shadowed;
                        break;
                    }
                }
                for (const Control& c : kControls) {
                    if (!(main ? c.mainViews : c.closeUps)) continue;
                    const float top = 480 - c.y - c.h / 2;
                    if (std::fabs(px - c.x) < c.w / 2 && py > top && py < top + c.h) {
                        ++underControl;
                        break;
                    }
                }
            }
            EXPECT_EQ(shadowed, 0) << "pixels under a spot tried first";
            EXPECT_EQ(underControl, 0) << "pixels under a control";
        }
    }
    EXPECT_GE(items, 10);
}

// What a hotspot is drawn as follows from what it does.
TEST(IllustratedPack, HotspotsAreDrawnAsWhatTheyDo) {
    using T = ill::Thing;
    struct Case {
        const char* view;
        int tag;
        T thing;
        const char* item;
    };
    const Case cases[] = {
        {"bg4-1-2a-1a-1a.png", 29, T::OrganKey, ""},  // the organ's keys
        {"bg4-1-2a-1a-1a.png", 40, T::OrganKey, ""},
        {"bg4-1.png", 27, T::Organ, ""},
        {"bg4-3-3a-2a-1a.png", 227, T::ClockFace, ""},  // the clock dial
        {"bg4-5a-1b.png", 162, T::Button, ""},          // the five-button lock
        {"bg4-2-2a-2a-1.png", 103, T::Dial, ""},        // a counter lock's digit
        {"bg4-6-2a.png", 196, T::Dial, ""},
        {"bg4-1-3a-7e.png", 68, T::Socket, ""},  // where the tablet pieces go
        {"bg4-2.png", 122, T::Door, ""},         // back through to room 1
        // The black candle: an empty holder to put it in, then the candle to take back, unlit
        // or lit.
        {"bg4-1-3a-3a.png", 236, T::Candlestick, ""},
        {"bg4-1-3a-3b.png", 275, T::Candlestick, "item4_17"},
        {"bg4-1-3a-3c.png", 275, T::Candlestick, "item4_17b"},
        // An apple's place, with the apple that was set there.
        {"bg4-1-4a-1b-1a.png", 81, T::ApplePlace, ""},
        {"bg4-8-1a-1c.png", 214, T::ApplePlace, "item4_15"},
        // What passage 410 speaks of is the four windows with their signs, not a little door.
        {"bg4-2-4a-3a.png", 232, T::LockBox, ""},
        // The banded cabinet shut: what passage 409 will not move is its band.
        {"bg4-4-2a-2a.png", 150, T::Strap, ""},
        // The cellar shows the bedchamber's plaster patch, whose close-ups are the bedchamber's.
        {"bg4-8.png", 205, T::PlasterWall, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " #" + std::to_string(c.tag));
        const assetgen::Asset& a = asset(c.view);
        const assetgen::Mark* m = mark(a, c.tag);
        ASSERT_TRUE(m);
        const ill::Object o = ill::objectOf(a, *m);
        EXPECT_EQ(o.thing, c.thing);
        EXPECT_EQ(o.item, c.item);
    }
}

// An item given by a spot is drawn there until it is taken: the views that follow lack it.
TEST(IllustratedPack, TakenItemsAreGoneFromTheViewThatFollows) {
    const std::pair<const char*, const char*> givenThenGone[] = {
        {"bg4-4-2a-2b.png", "bg4-4-2a-2c.png"},
        {"bg4-2-4a-3b.png", "bg4-2-4a-3c.png"},
        {"bg4-7-3a.png", "bg4-7-3b.png"},
    };
    for (const auto& [given, gone] : givenThenGone) {
        SCOPED_TRACE(given);
        const assetgen::Asset& a = asset(given);
        bool shows = false;
        for (const assetgen::Mark& m : a.marks) shows = shows || !ill::objectOf(a, m).item.empty();
        EXPECT_TRUE(shows);
        const assetgen::Asset& b = asset(gone);
        for (const assetgen::Mark& m : b.marks) EXPECT_TRUE(ill::objectOf(b, m).item.empty());
    }
}

// Views of one spot in another state look it: the candle burning, the case opened, an apple set
// in its place, the cup stood on its stand.
TEST(IllustratedPack, SiblingStatesOfASpotLookDifferent) {
    const fs::path dir =
        fs::temp_directory_path() / ("illustrated-states-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto drawn = [&](const char* name) {
        std::string error;
        const fs::path out = dir / name;
        EXPECT_TRUE(ill::savePicture(asset(name), out.string(), error)) << error;
        return readText(out);
    };
    const std::pair<const char*, const char*> pairs[] = {
        {"bg4-1-3a.png", "bg4-1-3b.png"},
        {"bg4-1-3a.png", "bg4-1-3a2.png"},
        {"bg4-1-3b.png", "bg4-1-3b2.png"},
        {"bg4-8-1a-1b.png", "bg4-8-1a-1c.png"},
        {"bg4-1-4a-1b-2a.png", "bg4-1-4a-1b-2b.png"},
        {"bg4-2-2a-2b.png", "bg4-2-2a-2c.png"},
        {"bg4-1-4a.png", "bg4-1-4a2.png"},
    };
    for (const auto& [a, b] : pairs) EXPECT_NE(drawn(a), drawn(b)) << a << " and " << b;
    fs::remove_all(dir);
}

TEST(IllustratedPack, EveryItemPictureIsItsOwn) {
    const fs::path dir =
        fs::temp_directory_path() / ("illustrated-items-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::set<std::string> seen;
    for (const ItemEntry& item : ItemCatalogue::all()) {
        const assetgen::Asset& a = asset(ItemCatalogue::picture(item.key));
        std::string error;
        const fs::path out = dir / a.name;
        ASSERT_TRUE(ill::savePicture(a, out.string(), error)) << error;
        EXPECT_TRUE(seen.insert(readText(out)).second) << a.name << " looks like another item";
    }
    fs::remove_all(dir);
}

// A picture of the built pack placed on the 854 x 480 screen: its anchor at (x, y) in design
// points (origin bottom left), read back to ask what it covers.
class Placed {
  public:
    Placed(const char* name, double x, double y, double ax = 0.5, double ay = 0.5) {
        surface_ =
            cairo_image_surface_create_from_png((fs::path(ASSET_PACK_DIR) / name).string().c_str());
        EXPECT_EQ(cairo_surface_status(surface_), CAIRO_STATUS_SUCCESS) << name;
        w_ = cairo_image_surface_get_width(surface_);
        h_ = cairo_image_surface_get_height(surface_);
        left_ = x - ax * w_;
        top_ = (480 - y) - (1 - ay) * h_;
    }
    ~Placed() { cairo_surface_destroy(surface_); }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;
    // Alpha at a screen pixel (top-left origin), 0 outside the picture.
    int alphaAt(int sx, int sy) const {
        const int px = sx - static_cast<int>(std::floor(left_));
        const int py = sy - static_cast<int>(std::floor(top_));
        if (px < 0 || py < 0 || px >= w_ || py >= h_) return 0;
        cairo_surface_flush(surface_);
        const unsigned char* d = cairo_image_surface_get_data(surface_);
        return d[py * cairo_image_surface_get_stride(surface_) + px * 4 + 3];
    }
    // The screen pixels the picture shows (alpha at least `min`), each passed to f.
    template <class F>
    void eachShown(int min, F f) const {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const int sx = static_cast<int>(std::floor(left_)) + x;
                const int sy = static_cast<int>(std::floor(top_)) + y;
                if (alphaAt(sx, sy) >= min) f(sx, sy);
            }
        }
    }

  private:
    cairo_surface_t* surface_;
    int w_ = 0, h_ = 0;
    double left_ = 0, top_ = 0;
};

// What an overlay puts up covers what it should and keeps its buttons inside it, on screen,
// at the places the overlays use.
TEST(IllustratedPack, OverlayPicturesFitTheirPlaces) {
    constexpr double W = 854, H = 480;
    // The passage frame hides the scene's controls beneath it: not a pixel of them shows.
    {
        const Placed frame("novelframe1.png", 0.5 * W, 0.22 * H);
        const Placed back("arrow_bottom.png", 0.075 * W, 0.283 * H);
        const Placed menu("menubutton1.png", 0.925 * W, 0.29 * H);
        const Placed items("menubutton2.png", 0.82 * W, 0.13 * H);
        int seen = 0;
        for (const Placed* control : {&back, &menu, &items}) {
            control->eachShown(1, [&](int x, int y) { seen += frame.alphaAt(x, y) < 255; });
        }
        EXPECT_EQ(seen, 0) << "pixels of the controls seen through the passage frame";
    }
    // The menu panel is on screen and holds its four buttons.
    {
        const Placed panel("mainframe1.png", 0.9 * W, 0.52 * H);
        int off = 0;
        panel.eachShown(1, [&](int x, int y) { off += x < 0 || y < 0 || x >= W || y >= H; });
        EXPECT_EQ(off, 0) << "menu panel pixels off screen";
        const Placed title("menusubbutton1.png", 0.965 * W, 0.75 * H, 1, 0.5);
        const Placed help("menusubbutton3.png", 0.965 * W, 0.61 * H, 1, 0.5);
        const Placed hint("menusubbutton2.png", 0.965 * W, 0.47 * H, 1, 0.5);
        const Placed close("menusubbutton5.png", 0.9 * W, 0.15 * H);
        for (const Placed* b : {&title, &help, &hint, &close}) {
            int out = 0;
            b->eachShown(1, [&](int x, int y) { out += panel.alphaAt(x, y) < 255; });
            EXPECT_EQ(out, 0) << "a menu button reaches out of its panel";
        }
    }
    // The item strip's buttons, with one page and with more, stay inside the strip's frame and
    // clear of its brass border.
    {
        const Placed strip("mainframe2.png", 0.5 * W, 0.17 * H);
        const Placed pageClose("menusubbutton5.png", 0.93 * W, 0.1 * H, 1, 0.5);
        const Placed onlyClose("menusubbutton5.png", 0.93 * W, 0.15 * H, 1, 0.5);
        const Placed next("menusubbutton6.png", 0.947 * W, 0.24 * H, 1, 0.5);
        for (const Placed* b : {&pageClose, &onlyClose, &next}) {
            int out = 0;
            b->eachShown(1, [&](int x, int y) {
                // Inside means well inside: the frame's pixels a few points round are its own.
                for (int d : {-6, 6})
                    out += strip.alphaAt(x + d, y) == 0 || strip.alphaAt(x, y + d) == 0;
            });
            EXPECT_EQ(out, 0) << "a button of the item strip on or past its border";
        }
    }
    // The erase prompt's two buttons sit on its frame, and the frame stays on screen.
    {
        const Placed frame("popupbackground.png", 0.5 * W, 0.6 * H);
        const Placed ok("button_ok2.png", 0.36 * W, 0.2 * H);
        const Placed no("button_no2.png", 0.64 * W, 0.2 * H);
        for (const Placed* b : {&ok, &no}) {
            int out = 0;
            b->eachShown(1, [&](int x, int y) { out += frame.alphaAt(x, y) == 0; });
            EXPECT_EQ(out, 0) << "an erase prompt button off its frame";
        }
        int off = 0;
        frame.eachShown(1, [&](int x, int y) { off += x < 0 || y < 0 || x >= W || y >= H; });
        EXPECT_EQ(off, 0) << "erase prompt frame pixels off screen";
    }
}

TEST(IllustratedPack, AnUnknownStyleIsAnErrorAndMakesNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("illustrated-style-" + std::to_string(::getpid()));
    assetgen::Options opts;
    opts.outDir = dir.string();
    opts.style = "watercolour";
    const auto r = assetgen::generate({asset("bg4-1.png")}, opts);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors.front().find("watercolour"), std::string::npos);
    EXPECT_EQ(r.written, 0);
    EXPECT_FALSE(fs::exists(dir / "bg4-1.png"));
    fs::remove_all(dir);
}

// Rises in the signal: twice the pitch over the sound's length.
int crossings(const std::vector<std::int16_t>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
    return n;
}

TEST(IllustratedSounds, TheOrgansTwelveKeysAreTwelvePitchesInOrder) {
    // White keys 1-8 from C up an octave; a black key sits between its two white neighbours.
    std::vector<int> white;
    for (int k = 1; k <= 8; ++k) {
        white.push_back(crossings(ill::effect("se_riddle107_" + std::to_string(k) + ".mp3")));
    }
    for (size_t i = 1; i < white.size(); ++i) EXPECT_GT(white[i], white[i - 1]) << i;
    EXPECT_NEAR(static_cast<double>(white.back()) / white.front(), 2.0, 0.05);
    for (int k : {1, 2, 4, 5, 6}) {
        const int black = crossings(ill::effect("se_riddle107_" + std::to_string(k) + "a.mp3"));
        EXPECT_GT(black, white[k - 1]) << k;
        EXPECT_LT(black, white[k]) << k;
    }
}

TEST(IllustratedSounds, MusicTracksHaveAMoodEachAndLoop) {
    std::set<std::vector<std::int16_t>> tracks;
    for (const char* name : {"bgm_riddle5.mp3", "bgm_riddle6.mp3", "bgm_riddle7.mp3",
                             "bgm_ending3.mp3", "bgm_riddle2.mp3"}) {
        SCOPED_TRACE(name);
        const auto s = ill::loop(name);
        EXPECT_GE(s.size(), static_cast<size_t>(assetgen::kSampleRate * 4));
        int steepest = 0;
        for (size_t i = 1; i < s.size(); ++i) {
            steepest = std::max(steepest, std::abs(s[i] - s[i - 1]));
        }
        EXPECT_LE(std::abs(s.front() - s.back()), steepest);
        EXPECT_TRUE(tracks.insert(s).second);
    }
}

TEST(IllustratedSounds, EffectsEndInSilence) {
    for (const char* name : {"se_button.mp3", "se_riddle103.mp3", "se_riddle105.mp3",
                             "se_riddle133.mp3", "se_riddle102.mp3", "se_riddle111.mp3"}) {
        SCOPED_TRACE(name);
        const auto s = ill::effect(name);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.back(), 0);
        EXPECT_GT(*std::max_element(s.begin(), s.end()), 6000);
    }
}

}  // namespace
