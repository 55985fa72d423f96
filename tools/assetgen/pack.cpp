// What the pack holds: the manifest's rows and the names the game's tables give.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <set>

#include "game/exploration/views_data.h"
#include "game/state/item_catalogue.h"
#include "platform/text.h"
#include "tools/assetgen/assetgen.h"
#include "tools/assetgen/make.h"

namespace assetgen {

namespace {

using pf::trim;

// Builds the list of assets that make up a pack, as descriptions: kind, name, size, caption and
// view layout. parseManifest turns manifest text into rows and gathers the faults it meets.
// assemblePack then takes those rows, completes the pictures whose names start with "bg", and adds
// the pictures that the view and item tables name. Names join the two sources: a name already
// taken is merged into the asset that holds it. markOf supplies the geometry of a view's elements.
constexpr int kViewW = 854;
constexpr int kViewH = 480;
// The item box scales item pictures 0.4 in its strip and 1.2 when enlarged.
constexpr int kItemSize = 200;

// parseManifest orders rows by these words, so the manifest must list font, music, picture, then
// sound.
const char* kindName(Kind k) {
    switch (k) {
        case Kind::Picture:
            return "picture";
        case Kind::Sound:
            return "sound";
        case Kind::Music:
            return "music";
        case Kind::Font:
            return "font";
    }
    return "?";
}

// Splits off the first word of `s`.
std::string_view word(std::string_view& s) {
    // Moves `s` past the word, so calls in a row read a line field by field: "picture a.png 20x10
    // Old door" leaves "Old door" after three calls. At the end of the line it gives an empty
    // word, which callers treat as a missing field.
    s = trim(s);
    const size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : trim(s.substr(end));
    return w;
}

template <typename F>
void eachLine(std::string_view text, F&& f) {
    int number = 0;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank and # lines are skipped, so the number given to `f` is the line's
        // place in the text.
        ++number;
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;
        f(number, line);
    }
}

// The whole of `s` must be a number: "12a", "" and an overflowing value fail. A minus sign is
// accepted, so callers check the range themselves.
bool parseInt(std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool parseSize(std::string_view s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    return parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 4096 && h <= 4096;
}

using detail::roomOf;

std::string viewSubtitle(std::string_view name, std::string_view what) {
    std::string s = "room " + std::to_string(roomOf(name));
    s += " · ";
    s += what;
    return s;
}

// Drops the readings in full-width brackets: "金槌（かなづち）" -> "金槌".
std::string dropReadings(std::string_view s) {
    std::string out;
    while (!s.empty()) {
        const size_t open = s.find("（");
        if (open == std::string_view::npos) break;
        const size_t close = s.find("）", open);
        // A bracket with no partner ends the loop, and the text from there on is kept as it
        // stands.
        if (close == std::string_view::npos) break;
        out += s.substr(0, open);
        s.remove_prefix(close + std::string_view("）").size());
    }
    out += s;
    return out;
}

// The item's name as the game words it: the acquisition line without "を手に入れた。", else the
// first sentence of its description, else the key.
std::string itemCaption(const ItemEntry& item) {
    constexpr std::string_view kGained = "を手に入れた。";
    if (item.acquisition.ends_with(kGained)) {
        return dropReadings(item.acquisition.substr(0, item.acquisition.size() - kGained.size()));
    }
    if (!item.description.empty()) {
        std::string_view d = item.description;
        // Ends at whichever comes first, the full stop or the line break; when neither is found
        // both are npos and the whole text stays.
        d = d.substr(0, std::min(d.find("。"), d.find('\n')));
        return dropReadings(d);
    }
    if (!item.acquisition.empty()) return dropReadings(item.acquisition);
    return std::string(item.key);
}

// Layout pictures that say what they do.
constexpr std::pair<std::string_view, std::string_view> kLayoutCaptions[] = {
    {"riddle7decidebutton.png", "決定"},
    {"riddle7nextbutton.png", "回す"},
};

// Captions of layout pictures: their own words, else from their names: counters show their value,
// numbered buttons their number.
std::string layoutPictureCaption(std::string_view file) {
    for (const auto& [name, caption] : kLayoutCaptions) {
        if (name == file) return std::string(caption);
    }
    std::string_view stem = file.substr(0, file.rfind('.'));
    size_t digits = stem.size();
    while (digits > 0 && stem[digits - 1] >= '0' && stem[digits - 1] <= '9') --digits;
    const std::string_view number = stem.substr(digits);
    const std::string_view head = stem.substr(0, digits);
    // The head decides whether the number is a label: "step3count5.png" gives "5", while
    // "riddle7.png" has digits but no fitting head and gets no caption.
    if (!number.empty() && (head.ends_with("count") || head.ends_with("button"))) {
        return std::string(number);
    }
    return {};
}

std::vector<Mark> marksOf(const ViewRow& v, const Captions& captions) {
    std::vector<Mark> marks;
    for (const LayoutElement& e : v.layout) marks.push_back(markOf(e, captions, v.name));
    return marks;
}

std::string countWord(size_t n, const char* one) {
    return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

// The game measures y upwards from the bottom, a Mark downwards from the top, so each y is
// flipped. `box` is left, top, width and height of the bounds; `corners` follows the turned
// outline itself.
Mark markOf(const LayoutElement& e, const Captions& captions, std::string_view view) {
    Mark m;
    m.tag = e.tag;
    m.picture = e.kind == ElementKind::Picture;
    const pf::Rect b = elementBounds(e);
    m.box[0] = b.minX();
    m.box[1] = kViewHeight - b.maxY();
    m.box[2] = b.size.width;
    m.box[3] = b.size.height;
    // The same clockwise turn about the anchor as the game's bounds.
    const float w = kViewWidth * e.width, h = kViewHeight * e.height;
    const float rad = e.rotation * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const float corner[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
        // Offsets are taken from the anchor, the point that stays put in the turn. With y upwards,
        // 90 degrees sends an offset of (10, 0) to (0, -10), which is clockwise.
        const float lx = corner[i][0] - e.anchorX * w;
        const float ly = corner[i][1] - e.anchorY * h;
        m.corners[i][0] = kViewWidth * e.x + lx * c + ly * s;
        m.corners[i][1] = kViewHeight - (kViewHeight * e.y - lx * s + ly * c);
    }
    if (auto it = captions.find({std::string(view), e.tag}); it != captions.end()) {
        m.caption = it->second;
    } else if (m.picture && e.file) {
        const std::string_view file(e.file);
        m.caption = file.substr(0, file.rfind('.'));
    }
    return m;
}

// A faulty row adds an error and reading goes on, so one run can report many faults. Check
// `errors` before using the rows: faulty ones are left out, except that a row out of order is
// still returned.
std::vector<Asset> parseManifest(std::string_view text, std::vector<std::string>& errors) {
    std::vector<Asset> rows;
    std::string lastKey;
    eachLine(text, [&](int number, std::string_view line) {
        const std::string where = "manifest:" + std::to_string(number) + ": ";
        std::string_view rest = line;
        const std::string_view kind = word(rest);
        Asset a;
        a.origin = "manifest:" + std::to_string(number);
        a.name = std::string(word(rest));
        if (kind == "picture") {
            a.kind = Kind::Picture;
            if (!parseSize(word(rest), a.width, a.height)) {
                errors.push_back(where + "a picture needs a size WIDTHxHEIGHT");
                return;
            }
            a.caption = std::string(rest);
        } else if (kind == "sound" || kind == "music") {
            a.kind = kind == "sound" ? Kind::Sound : Kind::Music;
            if (!rest.empty()) {
                errors.push_back(where + "unexpected words after the name");
                return;
            }
        } else if (kind == "font") {
            a.kind = Kind::Font;
            a.caption = std::string(word(rest));
            if (a.caption.empty() || !rest.empty()) {
                errors.push_back(where + "a font needs one source path");
                return;
            }
        } else {
            errors.push_back(where + "unknown kind '" + std::string(kind) + "'");
            return;
        }
        // Keeps names relative and without steps to a parent directory; two dots in a row are
        // refused anywhere, even in "a..b.png".
        if (a.name.empty() || a.name.find("..") != std::string::npos || a.name.front() == '/') {
            errors.push_back(where + "bad name");
            return;
        }
        // The line break cannot occur in a name and sorts below letters, so keys compare by kind
        // first and by name within it.
        const std::string key = std::string(kindName(a.kind)) + '\n' + a.name;
        // Comparing with the row before is enough: a repeat further apart has to break the order
        // somewhere and is reported for that.
        if (key == lastKey) {
            errors.push_back(where + "repeats " + a.name);
            return;
        }
        if (key < lastKey) {
            errors.push_back(where + a.name + " is out of order (sort by kind, then name)");
        }
        // Set even for a row out of order, so one misplaced row does not fault those after it: a,
        // z, b, c reports b alone.
        lastKey = key;
        rows.push_back(std::move(a));
    });
    return rows;
}

std::vector<Asset> assemblePack(std::vector<Asset> manifest, const Captions& captions,
                                bool withTables) {
    std::vector<Asset> pack = std::move(manifest);
    std::set<std::string> named;
    for (const Asset& a : pack) named.insert(a.name);

    for (Asset& a : pack) {
        // Views of the views table get their layout below.
        if (a.kind != Kind::Picture || !a.name.starts_with("bg")) continue;
        if (withTables && findView(a.name)) continue;
        a.view = true;
        a.subtitle = roomOf(a.name) ? viewSubtitle(a.name, "shown by a story event")
                                    : std::string("shown by a story event");
        // "{view}button{k}.png": the view with its k-th element pressed.
        const size_t b = a.name.rfind("button");
        if (b == std::string::npos || !withTables) continue;
        const ViewRow* v = findView(a.name.substr(0, b) + ".png");
        int k = 0;
        // The digits lie between "button" (6 characters) and ".png" (4): in "bg4-1button2.png" b
        // is 5, and 16 - 5 - 10 leaves one digit, "2". Without a matching view or element the
        // picture stays a plain story view with no marks.
        if (!v || !parseInt(std::string_view(a.name).substr(b + 6, a.name.size() - b - 10), k) ||
            k < 1 || static_cast<size_t>(k) > v->layout.size()) {
            continue;
        }
        a.marks = marksOf(*v, captions);
        a.layoutOf = v->name;
        // Button numbers follow the layout's order, counted from 1, so reordering a view's layout
        // changes which element its button pictures show pressed.
        a.pressedTag = v->layout[static_cast<size_t>(k) - 1].tag;
        a.subtitle = viewSubtitle(a.name, "button " + std::to_string(k) + " pressed");
    }
    if (!withTables) return pack;

    auto add = [&](Asset a) {
        // The insert both tests and records the name. A layout picture used by several views comes
        // through here more than once, and the first size stands.
        if (named.insert(a.name).second) {
            pack.push_back(std::move(a));
            return;
        }
        // The manifest names it too: its size and caption stay, the table adds the layout.
        for (Asset& m : pack) {
            if (m.name == a.name) {
                m.view = m.view || a.view;
                if (m.marks.empty()) m.marks = std::move(a.marks);
                if (m.subtitle.empty()) m.subtitle = std::move(a.subtitle);
                if (m.caption.empty()) m.caption = std::move(a.caption);
            }
        }
    };
    for (const ViewRow& v : allViews()) {
        Asset a;
        a.name = v.name;
        a.width = kViewW;
        a.height = kViewH;
        a.origin = "views";
        a.view = true;
        a.marks = marksOf(v, captions);
        const bool main = std::count(a.name.begin(), a.name.end(), '-') == 1;
        a.subtitle = viewSubtitle(a.name, main ? "main view" : "close-up");
        a.subtitle += " · " + countWord(v.layout.size(), "spot");
        add(std::move(a));
        for (const LayoutElement& e : v.layout) {
            if (e.kind != ElementKind::Picture || !e.file) continue;
            Asset p;
            p.name = e.file;
            // Sizes are fractions of the view: 0.1 of a width of 854 is 85.4 and becomes 85. The
            // floor of 1 keeps a tiny element from becoming a picture with no pixels.
            p.width = std::max(1, static_cast<int>(std::lround(kViewWidth * e.width)));
            p.height = std::max(1, static_cast<int>(std::lround(kViewHeight * e.height)));
            p.caption = layoutPictureCaption(e.file);
            p.origin = "views";
            add(std::move(p));
        }
    }
    for (const ItemEntry& item : ItemCatalogue::all()) {
        Asset a;
        a.name = ItemCatalogue::picture(item.key);
        a.width = a.height = kItemSize;
        a.caption = itemCaption(item);
        a.origin = "items";
        add(std::move(a));
    }
    return pack;
}

}  // namespace assetgen
