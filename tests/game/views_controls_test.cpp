// No hotspot sits under a control: on every view, the centre of every hotspot lies outside the
// boxes of the buttons and arrows shown there, so a tap on the middle of a spot reaches the spot.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "game/content/content.h"
#include "game/exploration/navigation_data.h"
#include "game/exploration/views_data.h"

namespace {

struct Control {
    const char* picture;
    float x, y;  // fractions of the design size
    enum Shown { Always, OnMainViews, InCloseUps } shown;

    bool shownOn(bool mainView) const {
        return shown == Always || (shown == OnMainViews) == mainView;
    }
};

// The frame's buttons and arrows, where the scene places them.
constexpr Control kControls[] = {
    {"menubutton1.png", 0.925f, 0.29f, Control::Always},
    {"menubutton2.png", 0.82f, 0.13f, Control::Always},
    {"arrow_left.png", 0.07f, 0.5f, Control::OnMainViews},
    {"arrow_right.png", 0.94f, 0.5f, Control::OnMainViews},
    {"arrow_bottom.png", 0.075f, 0.283f, Control::InCloseUps},
};

// The control's box at the size the asset manifest draws its picture.
pf::Rect boxOf(const Control& c) {
    // Read once: every view asks for every control's box.
    static const std::string manifest = [] {
        std::string error;
        return content::readFile("manifest.txt", &error).value_or("");
    }();
    for (const content::Line& line : content::lines(manifest)) {
        const std::string prefix = std::string("picture ") + c.picture + " ";
        if (!std::string(line.text).starts_with(prefix)) continue;
        int w = 0, h = 0;
        std::sscanf(std::string(line.text.substr(prefix.size())).c_str(), "%dx%d", &w, &h);
        return {c.x * kViewWidth - w / 2.0f, c.y * kViewHeight - h / 2.0f, float(w), float(h)};
    }
    ADD_FAILURE() << "the manifest has no " << c.picture;
    return {};
}

TEST(ViewsAndControls, NoHotspotCentreLiesUnderAControlOnAnyView) {
    for (const ViewRow& v : allViews()) {
        const bool main = isMainView(v.name);
        for (const Control& c : kControls) {
            if (!c.shownOn(main)) continue;
            const pf::Rect box = boxOf(c);
            for (const LayoutElement& e : v.layout) {
                if (e.kind != ElementKind::Hotspot) continue;
                const pf::Rect spot = elementBounds(e);
                const pf::Vec2 centre(spot.midX(), spot.midY());
                EXPECT_FALSE(box.contains(centre))
                    << v.name << ": the centre of tag " << e.tag << " is under " << c.picture;
            }
        }
    }
}

// Whether a rule's steps press a puzzle: a step (at the start, or after ; : | or an opening
// bracket, then spaces) that is one of the puzzle words followed by a space.
bool pressesAPuzzle(const std::string& rule) {
    for (std::size_t at = 0; at <= rule.size(); ++at) {
        if (at > 0 && std::string_view(";:|(").find(rule[at - 1]) == std::string_view::npos)
            continue;
        std::size_t w = at;
        while (w < rule.size() && rule[w] == ' ') ++w;
        for (std::string_view word : {"key ", "counter ", "socket ", "turn "}) {
            if (rule.compare(w, word.size(), word) == 0) return true;
        }
    }
    return false;
}

// The hotspots of the puzzles, by view: those whose touch rule presses a key, sets a counter,
// fills a socket or turns the dial.
std::map<std::string, std::set<int>> puzzleHotspots() {
    std::map<std::string, std::set<int>> found;
    std::string error;
    const std::string rules = content::readFile("touch_rules.txt", &error).value_or("");
    std::string view;
    for (const content::Line& line : content::lines(rules)) {
        const std::string text(line.text);
        if (line.indent == 0) {
            view = text + ".png";
            continue;
        }
        const auto colon = text.find(':');
        if (colon == std::string::npos) continue;
        const std::string rule = text.substr(colon + 1);
        if (!pressesAPuzzle(rule)) continue;
        const std::string head = text.substr(0, colon);  // split's views point into it
        for (std::string_view part : content::split(head, ',')) {
            int first = 0, last = 0;
            const std::string tags(part);
            const int n = std::sscanf(tags.c_str(), "%d..%d", &first, &last);
            if (n < 1) continue;
            if (n == 1) last = first;
            for (int t = first; t <= last; ++t) found[view].insert(t);
        }
    }
    return found;
}

// For the puzzles no part of a hotspot's box, the one the hit test uses, lies under a control:
// a tap anywhere on a key, a counter, a socket or the dial works it, never the control.
TEST(ViewsAndControls, NoPuzzleHotspotRunsUnderAControl) {
    const auto puzzles = puzzleHotspots();
    ASSERT_GE(puzzles.size(), 8u);  // the organ's three views, the locks, the dial, the sockets
    for (const ViewRow& v : allViews()) {
        const auto tags = puzzles.find(v.name);
        if (tags == puzzles.end()) continue;
        const bool main = isMainView(v.name);
        for (const Control& c : kControls) {
            if (!c.shownOn(main)) continue;
            const pf::Rect box = boxOf(c);
            for (const LayoutElement& e : v.layout) {
                if (e.kind != ElementKind::Hotspot || !tags->second.contains(e.tag)) continue;
                const pf::Rect spot = elementBounds(e);
                // Sharing an edge is no overlap.
                const bool overlaps = spot.minX() < box.maxX() && box.minX() < spot.maxX() &&
                                      spot.minY() < box.maxY() && box.minY() < spot.maxY();
                EXPECT_FALSE(overlaps)
                    << v.name << ": tag " << e.tag << " runs under " << c.picture;
            }
        }
    }
}

}  // namespace
