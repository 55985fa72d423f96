// The clues a view carries beyond its hotspots' objects, drawn where the player first sees them:
// the signs on the sprayed keys, the things over the three wheels, the signs beside the four
// rows, the five marked bricks, the clock's card, the library's sampler.
#include <cairo.h>

#include <algorithm>
#include <string>

#include "game/exploration/views_data.h"
#include "tools/assetgen/illustrate.h"
#include "tools/assetgen/illustrate_clues.h"

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

// The tablet's sockets, and the view that shows it whole.
constexpr char kSocketsView[] = "bg4-1-3a-7e.png";
constexpr char kWholeTabletView[] = "bg4-1-3a-7i.png";
constexpr int kMedalTag = 74;  // the medal set in the whole tablet

const Mark* markOf(const Asset& a, int tag) {
    for (const Mark& m : a.marks) {
        if (m.tag == tag) return &m;
    }
    return nullptr;
}

double centreX(const Mark& m) {
    return (m.corners[0][0] + m.corners[1][0] + m.corners[2][0] + m.corners[3][0]) / 4;
}
double centreY(const Mark& m) {
    return (m.corners[0][1] + m.corners[1][1] + m.corners[2][1] + m.corners[3][1]) / 4;
}

// The sprayed keyboard: every key's sign risen on it in pale blue light.
void sprayedKeys(cairo_t* cr, const Asset& a) {
    for (const Mark& m : a.marks) {
        if (!m.caption.starts_with("key ")) continue;
        const int key = std::atoi(m.caption.c_str() + 4);
        const bool black = m.box[3] < 180;
        const double x = centreX(m), y = centreY(m) + (black ? -m.box[3] * 0.12 : m.box[3] * 0.12);
        const double s = black ? std::min(static_cast<double>(m.box[2]), 44.0) * 0.9 : 58;
        glow(cr, x, y, s * 0.8, {0.5, 0.8, 1.0}, 0.45);
        clues::keySign(cr, key, x, y, s, black ? Rgb{0.62, 0.88, 1.0} : Rgb{0.05, 0.32, 0.7});
    }
}

// The three-wheel lock: over each wheel the thing whose count it wants.
void wheelThings(cairo_t* cr, const Asset& a) {
    for (int k = 1; k <= 3; ++k) {
        const Mark* m = markOf(a, 102 + k);
        if (!m) continue;
        const double x = m->box[0] + m->box[2] / 2, y = m->box[1] - m->box[3] * 0.75;
        fillEllipse(cr, x, y, m->box[2] * 0.55, m->box[2] * 0.55, {0.16, 0.11, 0.08});
        rgb(cr, kBrass);
        cairo_set_line_width(cr, 2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, m->box[2] * 0.55, 0, 2 * kPi);
        cairo_stroke(cr);
        clues::stillLifeThing(cr, k, x, y, m->box[2] * 0.75, true);
    }
}

// The four-row lock: a sign carved beside each window.
void rowSigns(cairo_t* cr, const Asset& a) {
    for (int row = 1; row <= 4; ++row) {
        const Mark* m = markOf(a, 115 + row);
        if (!m) continue;
        const double x = m->box[0] - m->box[3] * 0.9, y = m->box[1] + m->box[3] / 2;
        fillEllipse(cr, x, y, m->box[3] * 0.5, m->box[3] * 0.5, {0.78, 0.6, 0.28});
        clues::rowSign(cr, row, x, y, m->box[3] * 0.7, {0.22, 0.12, 0.05});
    }
}

// A brick standing out of the wall, the star cut in its face.
void markedBrick(cairo_t* cr, Box b, bool struck) {
    roundPath(cr, b, 3);
    gradientSource(cr, b.y, b.y + b.h, Rgb{0.66, 0.34, 0.22} * (struck ? 1.3 : 1.0),
                   Rgb{0.42, 0.2, 0.12} * (struck ? 1.3 : 1.0));
    cairo_fill_preserve(cr);
    rgb(cr, {0.22, 0.1, 0.06});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    if (struck) {
        glow(cr, cx, cy, b.h * 0.7, {1, 0.85, 0.45}, 0.9);
    }
    clues::brickStar(cr, cx, cy, b.h * 0.34, struck ? Rgb{1, 0.95, 0.75} : Rgb{0.12, 0.07, 0.05});
}

// The cleaned wall: its five marked bricks where the five buttons are, unless a hotspot (the
// loose brick, the hole) stands there now.
void fiveBricks(cairo_t* cr, const Asset& a) {
    for (int k = 1; k <= 5; ++k) {
        double fx = 0, fy = 0;
        clues::brickCentre(k, fx, fy);
        const double x = fx * a.width, y = fy * a.height;
        bool covered = false;
        for (const Mark& m : a.marks) {
            if (m.picture) continue;
            covered = covered || (x > m.box[0] && x < m.box[0] + m.box[2] && y > m.box[1] &&
                                  y < m.box[1] + m.box[3]);
        }
        if (!covered) markedBrick(cr, {x - 40, y - 34, 80, 68}, false);
    }
}

// The tablet made whole: the four fragments in their sockets (the medal is the view's own spot).
void wholeTablet(cairo_t* cr) {
    const ViewRow* v = findView(kSocketsView);
    if (!v) return;
    int k = 0;
    for (const LayoutElement& e : v->layout) {
        if (e.kind != ElementKind::Picture) continue;
        if (++k > 4) break;
        const pf::Rect r = elementBounds(e);
        drawFragment(cr, k, {r.minX(), kViewHeight - r.maxY(), r.size.width, r.size.height}, false);
    }
}

}  // namespace

void drawStruckBrick(cairo_t* cr, Box b) {
    markedBrick(cr, {b.x + 2, b.y + 2, b.w - 4, b.h - 4}, true);
}

void drawViewClues(cairo_t* cr, const Asset& a) {
    const std::string_view n = a.name;
    if (n == kWholeTabletView || a.layoutOf == kWholeTabletView) {
        wholeTablet(cr);
        // The medal in its middle shines, waiting for the apples.
        if (const Mark* medal = markOf(a, kMedalTag)) {
            const double x = medal->box[0] + medal->box[2] / 2,
                         y = medal->box[1] + medal->box[3] / 2;
            glow(cr, x, y, 40, {1, 0.88, 0.5}, 0.5);
        }
        return;
    }
    if (n.starts_with("bg4-1-2a-1a-2a")) return sprayedKeys(cr, a);
    if (n == "bg4-2-2a-2a-1.png") return wheelThings(cr, a);
    if (n == "bg4-2-4a-3a-1.png") return rowSigns(cr, a);
    if (n == "bg4-5a-1b.png" || n == "bg4-5a-1c.png" || n == "bg4-5a-1d.png") {
        return fiveBricks(cr, a);
    }
    if (n == "bg4-3-3a-1a.png") {
        // In the clock's drawer, a card: the three turns of its hand.
        cairo_save(cr);
        cairo_translate(cr, a.width * 0.5, a.height * 0.47);
        cairo_rotate(cr, -0.03);
        clues::clockCard(cr, {-a.width * 0.36, -a.height * 0.28, a.width * 0.72, a.height * 0.56});
        cairo_restore(cr);
        return;
    }
    if (n == "bg4-6.png") {
        clues::numeralSampler(cr, {a.width * 0.33, 22, a.width * 0.34, 96});
        return;
    }
}

}  // namespace assetgen::illustrated::detail
