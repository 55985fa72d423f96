// The furniture, fittings and items of the illustrated pack, each drawn to fill a given box.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/illustrate_clues.h"
#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

Box inset(Box b, double fx, double fy) {
    return {b.x + b.w * fx, b.y + b.h * fy, b.w * (1 - 2 * fx), b.h * (1 - 2 * fy)};
}

// A round-topped opening as a path: straight sides, a half circle over them, its foot `below`
// under the box.
void archPath(cairo_t* cr, Box b, double below = 0) {
    const double r = b.w / 2;
    cairo_move_to(cr, b.x, b.y + b.h + below);
    cairo_line_to(cr, b.x, b.y + r);
    cairo_arc(cr, b.x + r, b.y + r, r, kPi, 2 * kPi);
    cairo_line_to(cr, b.x + b.w, b.y + b.h + below);
    cairo_close_path(cr);
}

void knob(cairo_t* cr, double x, double y, double r) {
    fillEllipse(cr, x, y, r, r, kDarkBrass);
    fillEllipse(cr, x - r * 0.2, y - r * 0.2, r * 0.6, r * 0.6, kBrass);
}

void woodBlock(cairo_t* cr, Box b, Rgb c, double radius = 4) {
    roundPath(cr, b, radius);
    gradientSource(cr, b.y, b.y + b.h, c * 1.15, c * 0.75);
    cairo_fill_preserve(cr);
    rgb(cr, c * 0.45);
    cairo_set_line_width(cr, std::max(1.5, b.w * 0.015));
    cairo_stroke(cr);
}

void door(cairo_t* cr, Box b, bool open, int dials) {
    // A door is taller than wide: in a wide box it stands in the middle, full height.
    if (b.w > b.h * 0.7) {
        const double w = b.h * 0.7;
        b = {b.x + (b.w - w) / 2, b.y, w, b.h};
    }
    const double arch = b.w * 0.5;
    // Stone frame with a round top.
    rgb(cr, kDarkStone);
    cairo_move_to(cr, b.x, b.y + b.h);
    cairo_line_to(cr, b.x, b.y + arch);
    cairo_arc(cr, b.x + b.w / 2, b.y + arch, b.w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    const Box in = inset(b, 0.1, 0.04);
    const double r = in.w / 2;
    cairo_move_to(cr, in.x, in.y + in.h + b.h * 0.04);
    cairo_line_to(cr, in.x, in.y + arch);
    cairo_arc(cr, in.x + r, in.y + arch, r, kPi, 2 * kPi);
    cairo_line_to(cr, in.x + in.w, in.y + in.h + b.h * 0.04);
    cairo_close_path(cr);
    if (open) {
        rgb(cr, kBlack);
        cairo_fill(cr);
        return;
    }
    gradientSource(cr, in.y, in.y + in.h, kWood * 1.1, kWood * 0.7);
    cairo_fill(cr);
    for (int i = 1; i < 4; ++i) {
        const double x = in.x + in.w * i / 4;
        line(cr, x, in.y + arch * 0.3, x, in.y + in.h + b.h * 0.04, kDarkWood, 2);
    }
    for (double f : {0.3, 0.75}) {
        fillRect(cr, {in.x, in.y + in.h * f, in.w, std::max(4.0, in.h * 0.04)}, kBlack * 2);
    }
    knob(cr, in.x + in.w * 0.8, in.y + in.h * 0.55, std::max(3.0, in.w * 0.07));
    if (dials > 0) {
        // An iron band across it with its row of dial windows.
        const Box band{in.x + in.w * 0.05, in.y + in.h * 0.42, in.w * 0.9, in.h * 0.14};
        fillRect(cr, band, {0.25, 0.25, 0.26});
        const double step = band.w / dials;
        for (int i = 0; i < dials; ++i) {
            fillRect(cr,
                     {band.x + step * (i + 0.15), band.y + band.h * 0.2, step * 0.7, band.h * 0.6},
                     kIvory);
        }
    }
}

void cabinet(cairo_t* cr, Box b, bool open, bool banded = false, std::string_view item = {}) {
    woodBlock(cr, b, kWood);
    fillRect(cr, {b.x, b.y, b.w, b.h * 0.07}, kDarkWood);
    const Box d = inset(b, 0.08, 0.12);
    if (open && !item.empty()) {
        // Open, with what still lies inside.
        fillRect(cr, d, kBlack);
        const double s = std::min(d.w, d.h) * 0.7;
        drawItem(cr, item, {d.x + (d.w - s) / 2, d.y + (d.h - s) / 2, s, s});
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const Box leaf{d.x + i * d.w / 2 + 2, d.y, d.w / 2 - 4, d.h};
        if (open) {
            fillRect(cr, leaf, kBlack);
            continue;
        }
        woodBlock(cr, leaf, kWood * 1.15, 2);
        strokeRect(cr, inset(leaf, 0.15, 0.1), kDarkWood, 2);
        knob(cr, i ? leaf.x + leaf.w * 0.15 : leaf.x + leaf.w * 0.85, leaf.y + leaf.h / 2,
             std::max(2.5, b.w * 0.03));
    }
    if (banded) {
        // An iron band nailed across both doors: it is held shut from somewhere else.
        cairo_save(cr);
        cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
        cairo_rotate(cr, -0.24);
        fillRect(cr, {-b.w * 0.55, -b.h * 0.05, b.w * 1.1, b.h * 0.1}, {0.28, 0.28, 0.3});
        for (int k = -2; k <= 2; ++k) {
            fillEllipse(cr, k * b.w * 0.2, 0, b.h * 0.02, b.h * 0.02, {0.55, 0.55, 0.52});
        }
        cairo_restore(cr);
    }
}

void drawer(cairo_t* cr, Box b, bool open) {
    woodBlock(cr, b, kWood);
    const Box f = inset(b, 0.06, 0.12);
    if (open) {
        fillRect(cr, f, kBlack);
        woodBlock(cr, {f.x - b.w * 0.03, f.y + f.h * 0.55, f.w + b.w * 0.06, f.h * 0.45},
                  kWood * 1.2);
        return;
    }
    woodBlock(cr, f, kWood * 1.2, 3);
    // A brass bar pull on two posts.
    const double cx = f.x + f.w / 2, cy = f.y + f.h / 2;
    const double half = std::min(f.w * 0.14, f.h * 0.5), t = std::max(3.0, f.h * 0.12);
    knob(cr, cx - half, cy, t * 0.8);
    knob(cr, cx + half, cy, t * 0.8);
    roundPath(cr, {cx - half, cy - t / 2, 2 * half, t}, t / 2);
    metalSource(cr, cx - half, cx + half, kBrass);
    cairo_fill(cr);
}

void leaf(cairo_t* cr, Box b, bool stone) {
    if (stone) {
        // A stone door's leaf swung open: its carved inner face, seen edge on.
        gradientRect(cr, inset(b, 0.12, 0.02), kStone, kStone * 0.55);
        strokeRect(cr, inset(b, 0.25, 0.12), kDarkStone, 2);
        return;
    }
    // The inside of an opened wing: boards, a carved panel, brass hinges on the outer edge.
    woodBlock(cr, inset(b, 0.08, 0.02), kWood * 0.9);
    for (int i = 1; i < 4; ++i) {
        const double x = b.x + b.w * (0.08 + 0.84 * i / 4);
        line(cr, x, b.y + b.h * 0.03, x, b.y + b.h * 0.97, kDarkWood, 1.5);
    }
    strokeRect(cr, inset(b, 0.22, 0.12), kBrass * 0.8, 3);
    for (double fy : {0.15, 0.8}) {
        fillRect(cr, {b.x + b.w * 0.08, b.y + b.h * fy, b.w * 0.3, b.h * 0.05}, kBrass);
    }
    knob(cr, b.x + b.w * 0.8, b.y + b.h * 0.5, std::max(3.0, b.w * 0.06));
}

void drawers(cairo_t* cr, Box b) {
    woodBlock(cr, b, kDarkWood * 1.3);
    for (int i = 0; i < 3; ++i) {
        drawer(cr, {b.x + b.w * 0.06, b.y + b.h * (0.08 + i * 0.3), b.w * 0.88, b.h * 0.27}, false);
    }
}

void shelf(cairo_t* cr, Box b, std::uint64_t seed) {
    woodBlock(cr, b, kDarkWood * 1.4);
    Rand rnd(seed);
    const Box in = inset(b, 0.06, 0.05);
    fillRect(cr, in, kBlack * 1.5);
    const int rows = in.h > in.w ? 3 : 2;
    for (int r = 0; r < rows; ++r) {
        const double y0 = in.y + in.h * r / rows, y1 = in.y + in.h * (r + 1) / rows;
        double x = in.x + 2;
        while (x < in.x + in.w - 6) {
            const double w = in.w * (0.05 + 0.06 * rnd.unit());
            const double h = (y1 - y0) * (0.6 + 0.3 * rnd.unit());
            const Rgb c = mix(kCloth, {0.2, 0.25, 0.35}, rnd.unit()) * (0.8 + 0.5 * rnd.unit());
            fillRect(cr, {x, y1 - 4 - h, std::min(w, in.x + in.w - x), h}, c);
            line(cr, x + w * 0.5, y1 - 4 - h * 0.8, x + w * 0.5, y1 - 4 - h * 0.6, kBrass, 1.5);
            x += w + 1;
        }
        fillRect(cr, {in.x, y1 - 4, in.w, 5}, kWood);
    }
}

void painting(cairo_t* cr, Box b, bool mirror, int index) {
    if (index == 3) {
        // The study's two paintings side by side.
        painting(cr, {b.x, b.y + b.h * 0.1, b.w * 0.46, b.h * 0.8}, false, 1);
        painting(cr, {b.x + b.w * 0.54, b.y + b.h * 0.1, b.w * 0.46, b.h * 0.8}, false, 2);
        return;
    }
    fillRect(cr, b, kDarkBrass);
    strokeRect(cr, inset(b, 0.03, 0.03), kBrass, std::max(2.0, b.w * 0.03));
    const Box in = inset(b, 0.1, 0.1);
    if (index == 1) return clues::stillLife(cr, in);
    if (mirror) {
        gradientRect(cr, in, {0.35, 0.4, 0.45}, {0.12, 0.14, 0.18});
        line(cr, in.x + in.w * 0.2, in.y + in.h * 0.8, in.x + in.w * 0.6, in.y + in.h * 0.1,
             {0.8, 0.85, 0.9}, 2, 0.5);
        return;
    }
    // A dark painting of the lake at night.
    gradientRect(cr, in, {0.10, 0.12, 0.2}, {0.25, 0.22, 0.2});
    fillEllipse(cr, in.x + in.w * 0.72, in.y + in.h * 0.25, in.w * 0.07, in.w * 0.07,
                {0.9, 0.88, 0.7});
    fillRect(cr, {in.x, in.y + in.h * 0.65, in.w, in.h * 0.35}, {0.08, 0.1, 0.16});
    rgb(cr, {0.12, 0.1, 0.1});
    cairo_move_to(cr, in.x + in.w * 0.2, in.y + in.h * 0.66);
    cairo_line_to(cr, in.x + in.w * 0.3, in.y + in.h * 0.35);
    cairo_line_to(cr, in.x + in.w * 0.4, in.y + in.h * 0.66);
    cairo_fill(cr);
}

// The chapel window's width for its height, as its close-up draws it.
constexpr double kWindowShape = 0.89;

void window(cairo_t* cr, Box b) {
    // One window in every view: its whole arch, as tall for its width as the close-up shows it,
    // so that a wide spot shows the same four lights and six rows, not a wider window cut off.
    if (b.w > b.h * kWindowShape) {
        const double w = b.h * kWindowShape;
        b = {b.x + (b.w - w) / 2, b.y, w, b.h};
    }
    rgb(cr, kDarkStone);
    archPath(cr, b);
    cairo_fill(cr);
    const Box g = inset(b, 0.1, 0.06);
    archPath(cr, g);
    cairo_save(cr);
    cairo_clip(cr);
    // Stained glass in lead, moonlit.
    const Rgb panes[] = {{0.15, 0.2, 0.45}, {0.45, 0.1, 0.12}, {0.2, 0.35, 0.2}, {0.5, 0.4, 0.12}};
    int k = 0;
    for (double y = g.y; y < g.y + g.h; y += g.h / 6) {
        for (double x = g.x; x < g.x + g.w; x += g.w / 4, ++k) {
            fillRect(cr, {x, y, g.w / 4, g.h / 6}, panes[(k * 7 + 3) % 4]);
        }
    }
    cairo_restore(cr);
    rgb(cr, kBlack);
    cairo_set_line_width(cr, 2);
    for (int i = 1; i < 4; ++i)
        line(cr, g.x + g.w * i / 4, g.y, g.x + g.w * i / 4, g.y + g.h, kBlack, 2);
    for (int i = 1; i < 6; ++i)
        line(cr, g.x, g.y + g.h * i / 6, g.x + g.w, g.y + g.h * i / 6, kBlack, 2);
    // The house's sign in pale glass: five stars, as the bricks of the hall will show them.
    for (int k = 1; k <= 5; ++k) {
        double fx = 0, fy = 0;
        clues::brickCentre(k, fx, fy);
        clues::brickStar(cr, g.x + g.w * (0.1 + 0.8 * fx), g.y + g.h * (0.25 + 0.7 * fy),
                         g.w * 0.07, {0.95, 0.92, 0.75});
    }
}

// The organ's keyboard, wherever it is seen: eight white keys and four black ones, after the
// first, second, fourth and fifth white keys.
void keys(cairo_t* cr, Box k) {
    fillRect(cr, k, kIvory);
    for (int i = 0; i <= 8; ++i) {
        line(cr, k.x + k.w * i / 8, k.y, k.x + k.w * i / 8, k.y + k.h, kBlack,
             std::max(1.0, k.w * 0.004));
    }
    for (int i : {1, 2, 4, 5}) {
        fillRect(cr, {k.x + k.w * i / 8 - k.w * 0.025, k.y, k.w * 0.05, k.h * 0.6}, kBlack);
    }
}

void organ(cairo_t* cr, Box b) {
    woodBlock(cr, {b.x, b.y + b.h * 0.45, b.w, b.h * 0.55}, kDarkWood * 1.5);
    const int n = 9;
    for (int i = 0; i < n; ++i) {
        const double w = b.w / n;
        const double h = b.h * (0.35 + 0.15 * std::cos((i - n / 2.0) * 0.6));
        const double x = b.x + i * w + w * 0.12;
        cairo_rectangle(cr, x, b.y + b.h * 0.47 - h, w * 0.76, h);
        metalSource(cr, x, x + w * 0.76, kBrass * 0.9);
        cairo_fill(cr);
        fillEllipse(cr, x + w * 0.38, b.y + b.h * 0.47 - h * 0.25, w * 0.25, w * 0.12, kBlack);
    }
    // The keyboard: eight white keys and four black, as the console shows them.
    keys(cr, {b.x + b.w * 0.05, b.y + b.h * 0.6, b.w * 0.9, b.h * 0.09});
}

// The signs risen on the keys once they are sprayed, as the keyboard's close-up shows them: keys
// 1-8 on the white keys, 9-12 on the black ones.
void keySigns(cairo_t* cr, Box k) {
    const double white = k.w / 8;
    for (int i = 0; i < 8; ++i) {
        const double x = k.x + white * (i + 0.5), y = k.y + k.h * 0.78,
                     s = std::min(white, k.h * 0.4) * 0.8;
        glow(cr, x, y, s * 0.8, {0.5, 0.8, 1.0}, 0.45);
        clues::keySign(cr, i + 1, x, y, s, {0.05, 0.32, 0.7});
    }
    int key = 9;
    for (int i : {1, 2, 4, 5}) {
        const double x = k.x + k.w * i / 8, y = k.y + k.h * 0.3, s = k.w * 0.05;
        glow(cr, x, y, s, {0.5, 0.8, 1.0}, 0.45);
        clues::keySign(cr, key++, x, y, s, {0.62, 0.88, 1.0});
    }
}

void console(cairo_t* cr, Box b, bool sprayed) {
    woodBlock(cr, b, kDarkWood * 1.5);
    const Box k{b.x + b.w * 0.06, b.y + b.h * 0.45, b.w * 0.88, b.h * 0.3};
    keys(cr, k);
    if (sprayed) keySigns(cr, k);
    // Stops above the keys.
    for (int i = 0; i < 6; ++i) {
        const double x = b.x + b.w * (0.15 + i * 0.14);
        fillEllipse(cr, x, b.y + b.h * 0.25, b.w * 0.04, b.w * 0.04, kIvory * 0.9);
    }
}

void stoneDoor(cairo_t* cr, Box b, bool open, int inside);

void altar(cairo_t* cr, Box b, bool open, int inside) {
    // A stone table under a red cloth; above it the stone retable and its stone door, shut until
    // it is pushed open (what is inside as the stone door shows it).
    const Box table{b.x, b.y + b.h * 0.35, b.w, b.h * 0.65};
    gradientRect(cr, {b.x + b.w * 0.3, b.y + b.h * 0.02, b.w * 0.4, b.h * 0.36}, kStone,
                 kStone * 0.7);
    stoneDoor(cr, {b.x + b.w * 0.36, b.y + b.h * 0.06, b.w * 0.28, b.h * 0.3}, open, inside);
    gradientRect(cr, table, kStone * 1.1, kStone * 0.6);
    fillRect(cr, {table.x, table.y, table.w, table.h * 0.35}, kCloth);
    fillRect(cr, {table.x, table.y + table.h * 0.32, table.w, 4}, kBrass);
}

void candlestick(cairo_t* cr, Box b, bool withCandle, bool lit) {
    const double cx = b.x + b.w / 2;
    // It stands on a stone step.
    gradientRect(cr, {b.x + b.w * 0.1, b.y + b.h * 0.86, b.w * 0.8, b.h * 0.14}, kStone,
                 kStone * 0.6);
    b.h *= 0.88;
    const double w = std::min(b.w * 0.9, b.h * 0.7);
    // Base, stem, drip pan.
    rgb(cr, kBrass);
    cairo_move_to(cr, cx - w / 2, b.y + b.h);
    cairo_curve_to(cr, cx - w / 2, b.y + b.h * 0.9, cx - w * 0.1, b.y + b.h * 0.92, cx - w * 0.1,
                   b.y + b.h * 0.8);
    cairo_line_to(cr, cx - w * 0.08, b.y + b.h * 0.5);
    cairo_line_to(cr, cx + w * 0.08, b.y + b.h * 0.5);
    cairo_line_to(cr, cx + w * 0.1, b.y + b.h * 0.8);
    cairo_curve_to(cr, cx + w * 0.1, b.y + b.h * 0.92, cx + w / 2, b.y + b.h * 0.9, cx + w / 2,
                   b.y + b.h);
    cairo_close_path(cr);
    metalSource(cr, cx - w / 2, cx + w / 2, kBrass);
    cairo_fill(cr);
    fillEllipse(cr, cx, b.y + b.h * 0.5, w * 0.4, w * 0.08, kBrass * 1.1);
    if (withCandle) {
        const double cw = w * 0.22;
        fillRect(cr, {cx - cw / 2, b.y + b.h * 0.2, cw, b.h * 0.3}, kBlack * 1.6);
        if (lit) flame(cr, cx, b.y + b.h * 0.2, b.h * 0.12);
    } else {
        fillEllipse(cr, cx, b.y + b.h * 0.49, w * 0.1, w * 0.03, kBlack);
    }
}

void basin(cairo_t* cr, Box b, bool filled, std::string_view item = {}) {
    // A stone font: a bowl on a foot.
    const double cx = b.x + b.w / 2;
    fillRect(cr, {cx - b.w * 0.12, b.y + b.h * 0.5, b.w * 0.24, b.h * 0.4}, kStone * 0.8);
    fillRect(cr, {cx - b.w * 0.3, b.y + b.h * 0.88, b.w * 0.6, b.h * 0.12}, kStone * 0.7);
    rgb(cr, kStone);
    cairo_move_to(cr, b.x + b.w * 0.05, b.y + b.h * 0.3);
    cairo_curve_to(cr, b.x + b.w * 0.1, b.y + b.h * 0.62, b.x + b.w * 0.9, b.y + b.h * 0.62,
                   b.x + b.w * 0.95, b.y + b.h * 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
    fillEllipse(cr, cx, b.y + b.h * 0.3, b.w * 0.45, b.h * 0.08,
                filled ? Rgb{0.25, 0.4, 0.55} : kDarkStone * 0.7);
    if (!filled) {
        // Dry: cracks in its bottom.
        line(cr, cx - b.w * 0.2, b.y + b.h * 0.3, cx + b.w * 0.05, b.y + b.h * 0.33, kBlack, 1,
             0.6);
        line(cr, cx + b.w * 0.05, b.y + b.h * 0.28, cx + b.w * 0.25, b.y + b.h * 0.31, kBlack, 1,
             0.6);
    }
    if (!item.empty()) {
        // Something risen with the water, floating.
        const double s = std::min(b.w * 0.4, b.h * 0.35);
        drawItem(cr, item, {cx - s / 2, b.y + b.h * 0.3 - s * 0.55, s, s});
    }
}

void reliquary(cairo_t* cr, Box b, bool open) {
    // The case: a brass-bound casket with a glass lid.
    const Box body{b.x + b.w * 0.05, b.y + b.h * 0.35, b.w * 0.9, b.h * 0.6};
    woodBlock(cr, body, kDarkWood * 1.6);
    strokeRect(cr, inset(body, 0.03, 0.05), kBrass, 3);
    const Box lid{b.x + b.w * 0.05, b.y + b.h * 0.1, b.w * 0.9, b.h * 0.27};
    if (open) {
        fillRect(cr, inset(body, 0.1, 0.1), kBlack);
        fillRect(cr, {lid.x, b.y, lid.w, b.h * 0.12}, kBrass * 0.8);
    } else {
        roundPath(cr, lid, lid.h * 0.5);
        metalSource(cr, lid.x, lid.x + lid.w, kBrass);
        cairo_fill(cr);
        fillRect(cr, inset(lid, 0.15, 0.3), kGlass * 0.6);
    }
    // The keyhole plate shaped like the house's key.
    fillEllipse(cr, b.x + b.w / 2, body.y + body.h * 0.45, body.h * 0.1, body.h * 0.1, kBlack);
    fillRect(cr,
             {b.x + b.w / 2 - body.h * 0.04, body.y + body.h * 0.45, body.h * 0.08, body.h * 0.2},
             kBlack);
}

void clock(cairo_t* cr, Box b) {
    // A bracket clock: narrower than a wide spot, with a round top and a finial.
    if (b.w > b.h * 0.8) {
        const double w = b.h * 0.8;
        b = {b.x + (b.w - w) / 2, b.y, w, b.h};
    }
    rgb(cr, kDarkWood * 1.5);
    cairo_arc(cr, b.x + b.w / 2, b.y + b.w / 2 + b.h * 0.06, b.w / 2, kPi, 2 * kPi);
    cairo_fill(cr);
    fillEllipse(cr, b.x + b.w / 2, b.y + b.h * 0.04, b.w * 0.05, b.h * 0.04, kBrass);
    b = {b.x, b.y + b.h * 0.25, b.w, b.h * 0.75};
    woodBlock(cr, b, kDarkWood * 1.5, 4);
    b = {b.x, b.y - b.h * 0.25, b.w, b.h * 1.25};
    const double r = std::min(b.w, b.h) * 0.32;
    const double cx = b.x + b.w / 2, cy = b.y + b.h * 0.38;
    fillEllipse(cr, cx, cy, r * 1.1, r * 1.1, kBrass);
    fillEllipse(cr, cx, cy, r, r, kIvory);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        line(cr, cx + std::sin(a) * r * 0.8, cy - std::cos(a) * r * 0.8,
             cx + std::sin(a) * r * 0.95, cy - std::cos(a) * r * 0.95, kBlack, 2);
    }
    // Stopped, its one hand at twelve, as the dial close by shows it.
    line(cr, cx, cy, cx, cy - r * 0.6, kBlack, 3);
    // The pendulum window.
    fillRect(cr, {cx - b.w * 0.15, b.y + b.h * 0.68, b.w * 0.3, b.h * 0.25}, kBlack);
    fillEllipse(cr, cx, b.y + b.h * 0.86, b.w * 0.07, b.w * 0.07, kBrass);
}

void clockFace(cairo_t* cr, Box b, bool hand) {
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    const double r = std::min(b.w, b.h) * 0.48;
    fillEllipse(cr, cx, cy, r, r, kDarkBrass);
    fillEllipse(cr, cx, cy, r * 0.93, r * 0.93, kBrass);
    fillEllipse(cr, cx, cy, r * 0.86, r * 0.86, kIvory);
    static const char* kNumerals[] = {"XII", "I",   "II",   "III", "IIII", "V",
                                      "VI",  "VII", "VIII", "IX",  "X",    "XI"};
    const double ink[3] = {0.1, 0.08, 0.08};
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        const double x = cx + std::sin(a) * r * 0.7, y = cy - std::cos(a) * r * 0.7;
        text(cr, kNumerals[i], {x - r * 0.15, y - r * 0.08, r * 0.3, r * 0.16}, r * 0.13, ink);
        for (int m = 0; m < 5; ++m) {
            const double am = a + m * kPi / 30;
            line(cr, cx + std::sin(am) * r * 0.82, cy - std::cos(am) * r * 0.82,
                 cx + std::sin(am) * r * (m ? 0.85 : 0.78),
                 cy - std::cos(am) * r * (m ? 0.85 : 0.78), kBlack, m ? 1 : 2.5);
        }
    }
    // The one hand: stopped at twelve, as the room shows it; in the dial view it is the puzzle's
    // own picture, turning on this pivot.
    if (hand) {
        rgb(cr, kBlack);
        cairo_move_to(cr, cx, cy - r * 0.62);
        cairo_line_to(cr, cx + r * 0.05, cy - r * 0.45);
        cairo_line_to(cr, cx + r * 0.025, cy);
        cairo_line_to(cr, cx - r * 0.025, cy);
        cairo_line_to(cr, cx - r * 0.05, cy - r * 0.45);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    fillEllipse(cr, cx, cy, r * 0.05, r * 0.05, kBlack);
}

// A locked box with the face of its lock: as many digit windows as the lock has wheels, or as
// many buttons (three windows when it is not known).
void lockBox(cairo_t* cr, Box b, bool open, int wheels, bool buttons, std::string_view item) {
    woodBlock(cr, b, kDarkWood * 1.4, 6);
    strokeRect(cr, inset(b, 0.05, 0.07), kBrass, 3);
    if (open) {
        // Open: its dark inside, and what still lies there.
        const Box in = inset(b, 0.1, 0.15);
        fillRect(cr, in, kBlack);
        if (!item.empty()) {
            const double s = std::min(in.w, in.h) * 0.9;
            drawItem(cr, item, {in.x + (in.w - s) / 2, in.y + (in.h - s) / 2, s, s});
        }
        return;
    }
    if (wheels == 4) {
        // The four-row lock: its windows one above another, a sign carved beside each.
        const Box plate = inset(b, 0.3, 0.12);
        roundPath(cr, plate, 6);
        metalSource(cr, plate.x, plate.x + plate.w, kBrass);
        cairo_fill(cr);
        const double step = plate.h / 4;
        for (int i = 0; i < 4; ++i) {
            const double cy = plate.y + step * (i + 0.5);
            clues::rowSign(cr, i + 1, plate.x + plate.w * 0.28, cy, step * 0.7, kDarkWood);
            fillRect(cr, {plate.x + plate.w * 0.52, cy - step * 0.34, plate.w * 0.36, step * 0.68},
                     kIvory);
        }
        return;
    }
    const int n = wheels > 0 ? std::min(wheels, 6) : 3;
    const Box plate = inset(b, std::max(0.12, 0.38 - 0.045 * n), 0.25);
    roundPath(cr, plate, 6);
    metalSource(cr, plate.x, plate.x + plate.w, kBrass);
    cairo_fill(cr);
    const double step = plate.w / n;
    for (int i = 0; i < n; ++i) {
        const double cx = plate.x + step * (i + 0.5), cy = plate.y + plate.h / 2;
        if (buttons) {
            fillEllipse(cr, cx, cy, step * 0.3, step * 0.3, kDarkBrass);
            fillEllipse(cr, cx, cy, step * 0.22, step * 0.22, kBrass * 1.2);
        } else {
            fillRect(cr, {cx - step * 0.32, plate.y + plate.h * 0.22, step * 0.64, plate.h * 0.56},
                     kIvory);
            // The three-wheel lock has the still life's things over its wheels.
            if (n == 3) {
                const double iy = plate.y - plate.h * 0.22;
                fillEllipse(cr, cx, iy, step * 0.3, step * 0.3, {0.16, 0.11, 0.08});
                clues::stillLifeThing(cr, i + 1, cx, iy, step * 0.45, true);
            }
        }
    }
}

// A stone pedestal: a column under a round top, what stands on it above.
void pedestal(cairo_t* cr, Box b, double top, Rgb stone) {
    const double cx = b.x + b.w / 2;
    cairo_rectangle(cr, cx - b.w * 0.16, b.y + b.h * top, b.w * 0.32, b.h * (0.92 - top));
    metalSource(cr, cx - b.w * 0.16, cx + b.w * 0.16, stone);
    cairo_fill(cr);
    gradientRect(cr, {cx - b.w * 0.36, b.y + b.h * 0.9, b.w * 0.72, b.h * 0.1}, stone * 1.1,
                 stone * 0.6);
    gradientRect(cr, {cx - b.w * 0.4, b.y + b.h * (top - 0.06), b.w * 0.8, b.h * 0.08}, stone * 1.2,
                 stone * 0.7);
}

void applePlace(cairo_t* cr, Box b, std::string_view item, int index) {
    // A pedestal with a brass dish for an apple; on its foot the first letter or the last (the
    // chapel's stand is the beginning, the cellar's the end).
    const double cx = b.x + b.w / 2;
    pedestal(cr, b, 0.62, kStone);
    if (index == 1 || index == 2) {
        const double ink[3] = {0.15, 0.13, 0.12};
        const double s = std::min(b.w * 0.22, b.h * 0.2);
        text(cr, index == 1 ? "Α" : "Ω", {cx - s / 2, b.y + b.h * 0.7, s, s}, s, ink);
    }
    fillEllipse(cr, cx, b.y + b.h * 0.56, b.w * 0.3, b.h * 0.06, kBrass);
    if (!item.empty()) {
        const double s = b.h * 0.55;
        drawItem(cr, item, {cx - s / 2, b.y + b.h * 0.04, s, s});
    } else {
        fillEllipse(cr, cx, b.y + b.h * 0.56, b.w * 0.18, b.h * 0.03, kDarkBrass);
    }
}

void chaliceStand(cairo_t* cr, Box b, std::string_view item) {
    // A dark pedestal with a red cloth, a ring where the cup stands.
    const double cx = b.x + b.w / 2;
    pedestal(cr, b, 0.68, kDarkStone * 1.4);
    fillEllipse(cr, cx, b.y + b.h * 0.63, b.w * 0.38, b.h * 0.06, kCloth);
    if (!item.empty()) {
        const double s = b.h * 0.62;
        drawItem(cr, item, {cx - s / 2, b.y + b.h * 0.02, s, s});
    } else {
        rgb(cr, kBrass);
        cairo_set_line_width(cr, 3);
        ellipsePath(cr, cx, b.y + b.h * 0.62, b.w * 0.12, b.h * 0.03);
        cairo_stroke(cr);
    }
}

void box(cairo_t* cr, Box b, bool open) {
    const Box body = inset(b, 0.1, 0.2);
    woodBlock(cr, {body.x, body.y + body.h * 0.3, body.w, body.h * 0.7}, kWood);
    if (open) {
        fillRect(cr, {body.x + 4, body.y + body.h * 0.3 + 3, body.w - 8, body.h * 0.2}, kBlack);
        woodBlock(cr, {body.x, body.y, body.w, body.h * 0.18}, kWood * 1.2);
    } else {
        woodBlock(cr, {body.x - 2, body.y + body.h * 0.1, body.w + 4, body.h * 0.25}, kWood * 1.2);
    }
    for (double fx : {0.0, 1.0}) {
        fillRect(cr,
                 {body.x + fx * (body.w - body.w * 0.08), body.y + body.h * 0.1, body.w * 0.08,
                  body.h * 0.9},
                 kBrass);
    }
    fillRect(cr, {body.x + body.w * 0.45, body.y + body.h * 0.35, body.w * 0.1, body.h * 0.15},
             kBrass);
}

void brazier(cairo_t* cr, Box b, int index, std::string_view item) {
    // A round glazed hibachi: a deep bowl, a patterned band, coals under its wire grate. Index 0
    // burning, the grate red hot; 1 put out with water, steaming; 2 cooled, the grate lifted and
    // propped up to read; 3 the grate taken away.
    const double cx = b.x + b.w / 2;
    const double top = b.y + b.h * (index == 2 ? 0.7 : 0.3), rx = b.w * (index == 2 ? 0.3 : 0.44);
    const double bottom = b.y + b.h * 0.98;
    cairo_move_to(cr, cx - rx, top);
    cairo_curve_to(cr, cx - rx * 1.05, top + (bottom - top) * 0.8, cx - rx * 0.6, bottom, cx,
                   bottom);
    cairo_curve_to(cr, cx + rx * 0.6, bottom, cx + rx * 1.05, top + (bottom - top) * 0.8, cx + rx,
                   top);
    cairo_close_path(cr);
    metalSource(cr, cx - rx, cx + rx, {0.22, 0.26, 0.34});
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        const double x = cx - rx * 0.8 + i * rx * 0.2;
        fillEllipse(cr, x, top + (bottom - top) * 0.36, rx * 0.05, b.h * 0.03, kIvory * 0.8, 0.8);
    }
    fillEllipse(cr, cx, top, rx, b.h * 0.09, {0.12, 0.1, 0.1});
    const bool burning = index == 0;
    fillEllipse(cr, cx, top, rx * 0.8, b.h * 0.06,
                burning ? Rgb{0.75, 0.25, 0.06} : Rgb{0.16, 0.15, 0.15});
    if (burning) fillEllipse(cr, cx - rx * 0.2, top, rx * 0.3, b.h * 0.03, {1.0, 0.6, 0.2});
    if (index == 1) {
        // Steam rising off the wet coals.
        for (int i = 0; i < 3; ++i) {
            const double x = cx + (i - 1) * rx * 0.4;
            rgb(cr, {0.85, 0.85, 0.88}, 0.45);
            cairo_set_line_width(cr, rx * 0.08);
            cairo_move_to(cr, x, top);
            cairo_curve_to(cr, x - rx * 0.15, top - b.h * 0.1, x + rx * 0.15, top - b.h * 0.18, x,
                           b.y + b.h * 0.02);
            cairo_stroke(cr);
        }
    }
    if (index == 3) return;
    if (index == 2) {
        // The cooled grate stood up against the bowl, what is scratched on it in sight.
        const double r = std::min(b.w * 0.4, b.h * 0.5);
        if (item.empty()) return;
        clues::grill(cr, {cx - r, b.y, r * 2, r * 2}, false);
        return;
    }
    // The grate lying on the bowl, seen edge on.
    const Rgb wire = burning ? Rgb{0.95, 0.35, 0.08} : kDarkStone * 1.6;
    for (int i = -4; i <= 4; ++i) {
        line(cr, cx + i * rx * 0.18, top - b.h * 0.06, cx + i * rx * 0.18, top + b.h * 0.06, wire,
             1.2);
    }
    line(cr, cx - rx * 0.8, top, cx + rx * 0.8, top, wire, 1.2);
    rgb(cr, wire);
    cairo_set_line_width(cr, 2);
    ellipsePath(cr, cx, top, rx * 0.84, b.h * 0.07);
    cairo_stroke(cr);
}

void table(cairo_t* cr, Box b) {
    woodBlock(cr, {b.x, b.y + b.h * 0.3, b.w, b.h * 0.15}, kWood * 1.2);
    for (double fx : {0.06, 0.86}) {
        woodBlock(cr, {b.x + b.w * fx, b.y + b.h * 0.45, b.w * 0.08, b.h * 0.55}, kWood, 2);
    }
    drawer(cr, {b.x + b.w * 0.2, b.y + b.h * 0.45, b.w * 0.6, b.h * 0.2}, false);
    // A candle on it.
    candlestick(cr, {b.x + b.w * 0.65, b.y, b.w * 0.15, b.h * 0.3}, true, true);
}

void plaque(cairo_t* cr, Box b, int index) {
    const Box p = inset(b, 0.08, 0.12);
    roundPath(cr, p, 6);
    metalSource(cr, p.x, p.x + p.w, kBrass * 0.9);
    cairo_fill(cr);
    strokeRect(cr, inset(p, 0.04, 0.08), kDarkBrass, 2);
    if (index == 1) {
        // Over a cup's stand: what it is for, as passages 422 and 437 read it, cut deep.
        const double ink[3] = {0.2, 0.12, 0.04};
        text(cr, "供物の台", inset(p, 0.1, 0.18), p.h * 0.5, ink);
        return;
    }
    Rand rnd(static_cast<std::uint64_t>(b.x * 31 + b.y));
    for (int i = 0; i < 4; ++i) {
        const double y = p.y + p.h * (0.25 + i * 0.17);
        line(cr, p.x + p.w * 0.12, y, p.x + p.w * (0.5 + 0.38 * rnd.unit()), y, kDarkBrass * 0.7,
             std::max(2.0, p.h * 0.05));
    }
}

void passage(cairo_t* cr, Box b) {
    // An opening into the dark: a frame of dressed stone, steps going down into the black.
    fillRect(cr, b, kDarkStone * 1.1);
    for (int i = 1; i < 6; ++i) {
        line(cr, b.x, b.y + b.h * i / 6, b.x + b.w * 0.12, b.y + b.h * i / 6, kDarkStone * 0.6, 2);
        line(cr, b.x + b.w * 0.88, b.y + b.h * i / 6, b.x + b.w, b.y + b.h * i / 6,
             kDarkStone * 0.6, 2);
    }
    const Box h = inset(b, 0.12, 0.06);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h.y, 0, h.y + h.h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.0, 0.0, 0.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.1, 0.08, 0.06);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, h.x, h.y, h.w, h.h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 4; ++i) {
        const double y = h.y + h.h * (0.55 + 0.11 * i);
        fillRect(cr, {h.x + h.w * (0.15 - 0.04 * i), y, h.w * (0.7 + 0.08 * i), h.h * 0.04},
                 kDarkStone * (0.35 + 0.18 * i));
    }
}

void dial(cairo_t* cr, Box b) {
    // A counter's window at rest: it shows 0 until it is stepped (its picture then covers it).
    drawCounter(cr, b, 0);
}

void button(cairo_t* cr, Box b) {
    const double r = std::min(b.w, b.h) * 0.45;
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    fillEllipse(cr, cx, cy, r, r, kDarkBrass);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.9, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, kBrass.r * 0.8, kBrass.g * 0.8, kBrass.b * 0.8);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r * 0.82, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void socket(cairo_t* cr, Box b, int index) {
    // Index 1-5 an empty socket's hollow, 11-15 the same socket filled.
    if (index > 10) return drawFragment(cr, index - 10, b, false);
    drawSocketHole(cr, std::max(1, index), b);
}

// ---- Things that want an item ----

void stoneDoor(cairo_t* cr, Box b, bool open, int inside) {
    // Two carved stone leaves meeting in the middle; no handle, no keyhole: a door to be pushed.
    // Open, the niche behind shows the round tablet (inside 0) or, once the altar has turned and
    // taken it, the red cloth with the black key on it (1), then the cloth alone (2).
    roundPath(cr, b, b.w * 0.04);
    gradientSource(cr, b.y, b.y + b.h, kStone * 0.9, kStone * 0.55);
    cairo_fill(cr);
    const Box in = inset(b, 0.08, 0.08);
    if (open) {
        // Open: the niche behind, the round tablet in it.
        // Emptied of its tablet, the niche's back wall shows the black key in front of it.
        fillRect(cr, in, inside > 0 ? kStone * 0.62 : Rgb{0.05, 0.04, 0.04});
        if (inside > 0) {
            const double s = std::min(in.w, in.h) * 0.5;
            fillEllipse(cr, in.x + in.w / 2, in.y + in.h * 0.72, in.w * 0.36, in.h * 0.1, kCloth);
            if (inside == 1)
                drawItem(cr, "item4_25", {in.x + (in.w - s) / 2, in.y + in.h * 0.3, s, s});
            return;
        }
        const double r = std::min(in.w, in.h) * 0.34;
        fillEllipse(cr, in.x + in.w / 2, in.y + in.h / 2, r, r, kStone * 0.8);
        fillEllipse(cr, in.x + in.w / 2, in.y + in.h / 2, r * 0.3, r * 0.3, kDarkStone);
        return;
    }
    for (int i = 0; i < 2; ++i) {
        const Box leaf{in.x + i * in.w / 2, in.y, in.w / 2, in.h};
        gradientRect(cr, leaf, kStone * 1.15, kStone * 0.8);
        strokeRect(cr, inset(leaf, 0.14, 0.1), kDarkStone, std::max(1.0, b.w * 0.012));
        // A carved rosette on each leaf.
        const double cx = leaf.x + leaf.w / 2, cy = leaf.y + leaf.h * 0.45;
        const double r = std::min(leaf.w, leaf.h) * 0.2;
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3;
            fillEllipse(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.32,
                        r * 0.32, kDarkStone * 1.3);
        }
        fillEllipse(cr, cx, cy, r * 0.3, r * 0.3, kDarkStone);
    }
    line(cr, in.x + in.w / 2, in.y, in.x + in.w / 2, in.y + in.h, kBlack,
         std::max(1.5, b.w * 0.01));
}

void jar(cairo_t* cr, Box b, int stage) {
    // A squat glass jar of cloudy green liquid that bites metal, a stone stopper on it, and a
    // label with a spoon painted on: something is to be dipped in it. Stage 1 the spoon is in
    // and it bubbles, 2 it boils, 3 it lies still again.
    const double w = std::min(b.w * 0.7, b.h * 0.75);
    const Box body{b.x + (b.w - w) / 2, b.y + b.h * 0.22, w, b.h * 0.74};
    roundPath(cr, body, w * 0.18);
    rgb(cr, {0.62, 0.74, 0.72}, 0.55);
    cairo_fill(cr);
    const Box liquid{body.x + w * 0.06, body.y + body.h * 0.28, w * 0.88, body.h * 0.66};
    roundPath(cr, liquid, w * 0.14);
    gradientSource(cr, liquid.y, liquid.y + liquid.h, {0.45, 0.62, 0.3}, {0.2, 0.32, 0.14});
    cairo_fill(cr);
    if (stage == 1 || stage == 2) {
        // The spoon standing in it.
        line(cr, body.x + w * 0.62, b.y + b.h * 0.02, body.x + w * 0.5, liquid.y + liquid.h * 0.5,
             {0.85, 0.85, 0.82}, std::max(2.0, w * 0.04));
        fillEllipse(cr, body.x + w * 0.63, b.y + b.h * 0.03, w * 0.07, w * 0.07, {0.97, 0.97, 1});
    }
    Rand rnd(static_cast<std::uint64_t>(stage + 7));
    const int bubbles = stage == 2 ? 26 : stage == 1 ? 14 : 5;
    for (int i = 0; i < bubbles; ++i) {
        const double x = liquid.x + liquid.w * (0.1 + 0.8 * rnd.unit());
        const double y = liquid.y + liquid.h * (0.05 + 0.9 * rnd.unit());
        rgb(cr, {0.8, 0.95, 0.7}, 0.7);
        cairo_set_line_width(cr, 1.2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, w * (0.012 + 0.02 * rnd.unit()), 0, 2 * kPi);
        cairo_stroke(cr);
    }
    // The neck and its stopper (off while the spoon is in).
    fillRect(cr, {body.x + w * 0.25, body.y - b.h * 0.06, w * 0.5, b.h * 0.08}, {0.55, 0.66, 0.64},
             0.7);
    if (stage == 0 || stage == 3) {
        roundPath(cr, {body.x + w * 0.22, b.y + b.h * 0.1, w * 0.56, b.h * 0.08}, 3);
        metalSource(cr, body.x, body.x + w, kStone);
        cairo_fill(cr);
    }
    // The label: a spoon dipping into the jar.
    const Box label{body.x + w * 0.18, body.y + body.h * 0.4, w * 0.64, body.h * 0.34};
    fillRect(cr, label, kPaper);
    strokeRect(cr, label, kDarkWood, 1);
    cairo_save(cr);
    cairo_translate(cr, label.x + label.w * 0.5, label.y + label.h * 0.5);
    cairo_rotate(cr, 0.9);
    const double L = label.w * 0.34;
    fillRect(cr, {-L, -label.h * 0.03, L * 1.4, label.h * 0.06}, kDarkWood);
    fillEllipse(cr, L * 0.55, 0, L * 0.3, label.h * 0.12, kDarkWood);
    fillEllipse(cr, -L, 0, label.h * 0.08, label.h * 0.08, kDarkWood);
    cairo_restore(cr);
    fillRect(cr, {label.x + label.w * 0.1, label.y + label.h * 0.8, label.w * 0.8, label.h * 0.08},
             {0.3, 0.5, 0.2});
}

void winch(cairo_t* cr, Box b, bool handle) {
    // A wooden chain drum in an iron frame, the chain wound on it and running up; its axle ends
    // in a square stub that a handle would fit, and none is there until one is brought.
    const Rgb iron{0.3, 0.3, 0.31};
    fillRect(cr, {b.x + b.w * 0.08, b.y + b.h * 0.3, b.w * 0.06, b.h * 0.66}, iron);
    fillRect(cr, {b.x + b.w * 0.86, b.y + b.h * 0.3, b.w * 0.06, b.h * 0.66}, iron);
    fillRect(cr, {b.x + b.w * 0.04, b.y + b.h * 0.9, b.w * 0.92, b.h * 0.08}, iron * 0.8);
    const Box drum{b.x + b.w * 0.14, b.y + b.h * 0.38, b.w * 0.72, b.h * 0.34};
    roundPath(cr, drum, drum.h * 0.2);
    gradientSource(cr, drum.y, drum.y + drum.h, kWood * 1.3, kWood * 0.6);
    cairo_fill(cr);
    for (double x = drum.x + drum.w * 0.06; x < drum.x + drum.w * 0.94; x += drum.w * 0.07) {
        fillEllipse(cr, x, drum.y + drum.h * 0.5, drum.w * 0.03, drum.h * 0.36, {0.45, 0.45, 0.47});
        fillEllipse(cr, x, drum.y + drum.h * 0.5, drum.w * 0.015, drum.h * 0.22, {0.2, 0.2, 0.2});
    }
    // The chain going up out of the picture.
    for (double y = drum.y; y > b.y; y -= b.h * 0.06) {
        fillEllipse(cr, drum.x + drum.w * 0.5, y, b.w * 0.02, b.h * 0.03, {0.45, 0.45, 0.47});
    }
    // The axle's end: a square stub.
    const double ax = b.x + b.w * 0.89, ay = drum.y + drum.h * 0.5, s = std::min(b.w, b.h) * 0.09;
    fillEllipse(cr, ax, ay, s * 1.1, s * 1.1, iron * 1.4);
    fillRect(cr, {ax - s * 0.45, ay - s * 0.45, s * 0.9, s * 0.9}, {0.62, 0.6, 0.58});
    if (handle) {
        // The handle on it: its arm down from the stub, its grip at the end.
        rgb(cr, {0.5, 0.48, 0.47});
        cairo_set_line_width(cr, s * 0.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, ax + s * 0.6, ay + b.h * 0.22);
        cairo_stroke(cr);
        roundPath(cr, {ax + s * 0.6 - s * 0.7, ay + b.h * 0.2, s * 1.4, s * 2.6}, s * 0.5);
        gradientSource(cr, ay + b.h * 0.2, ay + b.h * 0.2 + s * 2.6, kWood * 1.5, kWood * 0.8);
        cairo_fill(cr);
    }
}

void mechanism(cairo_t* cr, Box b, int index) {
    // An iron plate bolted to the wood, gear teeth showing at its edge and a hole in its middle:
    // a round one for a rod (1), a square one for a handle's end (2); 3 the glass ball's rod is
    // in it, its ball a knob to turn; 4 no hole, a brass wing knob of its own (a lock's works).
    const double s = std::min(b.w, b.h);
    if (index != 2) {
        // The box's wooden lid it is set into.
        woodBlock(cr, inset(b, 0.02, 0.04), kWood, 4);
    }
    const Box p{b.x + (b.w - s * 0.9) / 2, b.y + (b.h - s * 0.9) / 2, s * 0.9, s * 0.9};
    const double cx = p.x + p.w / 2, cy = p.y + p.h / 2;
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        fillEllipse(cr, cx + std::cos(a) * p.w * 0.44, cy + std::sin(a) * p.w * 0.44, p.w * 0.06,
                    p.w * 0.06, kDarkBrass);
    }
    fillEllipse(cr, cx, cy, p.w * 0.44, p.w * 0.44, kDarkBrass);
    shadedDisc(cr, cx, cy, p.w * 0.4, cx - p.w * 0.1, cy - p.w * 0.1, {0.62, 0.6, 0.56},
               {0.3, 0.29, 0.28});
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 4 + i * kPi / 2;
        fillEllipse(cr, cx + std::cos(a) * p.w * 0.3, cy + std::sin(a) * p.w * 0.3, p.w * 0.03,
                    p.w * 0.03, {0.7, 0.68, 0.62});
    }
    const double h = p.w * 0.09;
    if (index == 4) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.5);
        roundPath(cr, {-p.w * 0.3, -h, p.w * 0.6, 2 * h}, h);
        metalSource(cr, -p.w * 0.3, p.w * 0.3, kBrass);
        cairo_fill(cr);
        cairo_restore(cr);
        fillEllipse(cr, cx, cy, h * 1.3, h * 1.3, kDarkBrass);
        fillEllipse(cr, cx - h * 0.3, cy - h * 0.3, h * 0.6, h * 0.6, kBrass);
        return;
    }
    if (index == 2) {
        fillRect(cr, {cx - h, cy - h, 2 * h, 2 * h}, {0.04, 0.03, 0.03});
        strokeRect(cr, {cx - h, cy - h, 2 * h, 2 * h}, {0.7, 0.68, 0.62}, 1.5);
        return;
    }
    fillEllipse(cr, cx, cy, h, h, {0.04, 0.03, 0.03});
    if (index == 3) {
        // The rod in the hole, the white ball on it: a knob.
        fillEllipse(cr, cx, cy, h * 0.6, h * 0.6, {0.55, 0.55, 0.58});
        shadedDisc(cr, cx, cy, p.w * 0.15, cx - h, cy - h, {1, 1, 1}, {0.62, 0.64, 0.68});
    }
}

void lowDoor(cairo_t* cr, Box b, bool open, std::string_view item) {
    // A squat door low in the woodwork: planks and two iron strap hinges, and nothing to open it
    // by, no handle and no keyhole. Open, the dark behind it (and what lies there).
    const double w = std::min(b.w * 0.8, b.h * 1.3);
    const Box d{b.x + (b.w - w) / 2, b.y + b.h * 0.08, w, b.h * 0.88};
    roundPath(cr, d, d.h * 0.08);
    rgb(cr, kDarkWood * 0.9);
    cairo_fill(cr);
    const Box in = inset(d, 0.05, 0.07);
    if (open) {
        gradientRect(cr, in, {0.16, 0.11, 0.08}, {0.05, 0.04, 0.03});
        if (!item.empty()) {
            const double s = std::min(in.w, in.h) * 0.8;
            drawItem(cr, item, {in.x + (in.w - s) / 2, in.y + in.h - s, s, s});
        }
        return;
    }
    gradientRect(cr, in, kWood * 1.15, kWood * 0.7);
    for (int i = 1; i < 5; ++i) {
        const double x = in.x + in.w * i / 5;
        line(cr, x, in.y, x, in.y + in.h, kDarkWood, std::max(1.0, w * 0.008));
    }
    for (double f : {0.22, 0.72}) {
        fillRect(cr, {in.x, in.y + in.h * f, in.w * 0.55, std::max(3.0, in.h * 0.07)},
                 {0.16, 0.15, 0.15});
        fillEllipse(cr, in.x + in.w * 0.55, in.y + in.h * (f + 0.035), in.h * 0.05, in.h * 0.05,
                    {0.16, 0.15, 0.15});
    }
}

void sootWall(cairo_t* cr, Box b, bool soot) {
    // A patch of brick wall; sooted, it is black with smears and nothing of it can be read.
    const double bh = std::max(10.0, b.h / 7), bw = bh * 2.2;
    int row = 0;
    for (double y = b.y; y < b.y + b.h; y += bh, ++row) {
        for (double x = b.x - (row % 2) * bw / 2; x < b.x + b.w; x += bw) {
            fillRect(cr, {x + 1.5, y + 1.5, bw - 3, bh - 3}, {0.5, 0.24, 0.16});
        }
    }
    if (!soot) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(b.x + b.w / 2, b.y + b.h / 2, 2, b.x + b.w / 2,
                                                     b.y + b.h / 2, b.w * 0.6);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.01, 0.01, 0.01, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 0.03, 0.03, 0.03, 0.97);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.08, 0.07, 0.06, 0.8);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rand rnd(static_cast<std::uint64_t>(b.w));
    for (int i = 0; i < 12; ++i) {
        const double x = b.x + rnd.unit() * b.w, y = b.y + rnd.unit() * b.h;
        line(cr, x, y, x + b.w * 0.1, y + b.h * 0.02, {0.2, 0.18, 0.17}, 2, 0.6);
    }
}

void hole(cairo_t* cr, Box b, bool chain);

void plasterWall(cairo_t* cr, Box b, int state) {
    // A patch of pale plaster on the stone, cracked: hollow behind. 1 a long nail driven into
    // it; 2 broken through, a dark hole in it; 3 the same patch seen from the next room, through
    // an arched opening in its stone wall: the purple plaster of the bedchamber beyond, where the
    // close-ups of the patch are; 4 the same broken through, the hole the close-ups show where
    // it was.
    if (state >= 3) {
        const double w = std::min(b.w, b.h * 0.75);
        const Box a{b.x + (b.w - w) / 2, b.y, w, b.h};
        rgb(cr, kDarkStone);
        archPath(cr, a);
        cairo_fill(cr);
        const Box in = inset(a, 0.1, 0.05);
        cairo_save(cr);
        archPath(cr, in, a.h * 0.05);
        cairo_clip(cr);
        const Rgb purple{0.33, 0.24, 0.28}, trim{0.40, 0.28, 0.18};
        gradientRect(cr, {in.x, in.y, in.w, in.h * 0.62}, purple * 1.1, purple * 0.8);
        fillRect(cr, {in.x, in.y + in.h * 0.62, in.w, in.h * 0.28}, trim * 0.8);
        fillRect(cr, {in.x, in.y + in.h * 0.62, in.w, std::max(2.0, in.h * 0.02)}, trim * 1.2);
        fillRect(cr, {in.x, in.y + in.h * 0.9, in.w, in.h * 0.15}, {0.26, 0.17, 0.11});
        const Box patch{in.x + in.w * 0.1, in.y + in.h * 0.3, in.w * 0.8, in.h * 0.42};
        if (state == 4) {
            hole(cr, patch, false);
        } else {
            plasterWall(cr, patch, 0);
        }
        cairo_restore(cr);
        return;
    }
    Rand rnd(static_cast<std::uint64_t>(b.w + b.h));
    cairo_new_path(cr);
    const int n = 14;
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * kPi / n;
        const double r = 0.82 + 0.16 * rnd.unit();
        const double x = b.x + b.w / 2 + std::cos(a) * b.w * 0.47 * r;
        const double y = b.y + b.h / 2 + std::sin(a) * b.h * 0.47 * r;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    gradientSource(cr, b.y, b.y + b.h, {0.86, 0.84, 0.78}, {0.66, 0.63, 0.58});
    cairo_fill(cr);
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    for (int i = 0; i < 5; ++i) {
        const double a = rnd.unit() * 2 * kPi;
        double x = cx, y = cy;
        rgb(cr, {0.4, 0.38, 0.35});
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, x, y);
        for (int k = 0; k < 4; ++k) {
            x += std::cos(a + (rnd.unit() - 0.5)) * b.w * 0.09;
            y += std::sin(a + (rnd.unit() - 0.5)) * b.h * 0.09;
            cairo_line_to(cr, x, y);
        }
        cairo_stroke(cr);
    }
    if (state == 1) {
        fillEllipse(cr, cx, cy, b.w * 0.05, b.w * 0.05, {0.35, 0.34, 0.33});
        fillEllipse(cr, cx, cy, b.w * 0.025, b.w * 0.025, {0.55, 0.54, 0.52});
    } else if (state == 2) {
        fillEllipse(cr, cx, cy, b.w * 0.3, b.h * 0.3, {0.03, 0.02, 0.02});
    }
}

void tablet(cairo_t* cr, Box b, int index) {
    // A round stone tablet, carved in rings. Index 2: all four pieces back in it, and under it the
    // hollow an offered cup stands in.
    const double cx = b.x + b.w / 2, r = std::min(b.w * 0.47, b.h * 0.35);
    const double cy = b.y + r + b.h * 0.02;
    fillEllipse(cr, cx, cy, r, r, kDarkStone * 1.1);
    shadedDisc(cr, cx, cy, r * 0.94, cx - r * 0.3, cy - r * 0.3, kStone * 1.3, kStone * 0.75);
    for (double f : {0.8, 0.55}) {
        rgb(cr, kDarkStone);
        cairo_set_line_width(cr, 1.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, r * f, 0, 2 * kPi);
        cairo_stroke(cr);
    }
    // Carved in it: the tree of the garden, and the two driven out of it, walking away.
    const Rgb carve = kDarkStone * 0.9;
    const double tx = cx - r * 0.5, ty = cy - r * 0.45;
    fillRect(cr, {tx - r * 0.03, ty, r * 0.06, r * 0.22}, carve);
    fillEllipse(cr, tx, ty - r * 0.02, r * 0.16, r * 0.12, carve);
    for (int k = 0; k < 2; ++k) {
        const double fx = cx + r * (0.38 + 0.16 * k), fy = cy + r * 0.42;
        fillEllipse(cr, fx, fy - r * 0.17, r * 0.045, r * 0.045, carve);
        cairo_move_to(cr, fx - r * 0.06, fy + r * 0.12);
        cairo_line_to(cr, fx - r * 0.02, fy - r * 0.12);
        cairo_line_to(cr, fx + r * 0.03, fy - r * 0.12);
        cairo_line_to(cr, fx + r * 0.07, fy + r * 0.12);
        cairo_close_path(cr);
        rgb(cr, carve);
        cairo_fill(cr);
    }
    if (index != 2) return;
    // The cup's hollow below, a drop carved over it.
    const double hy = b.y + b.h * 0.88;
    rgb(cr, {0.06, 0.05, 0.05});
    cairo_move_to(cr, cx - r * 0.3, hy - r * 0.45);
    cairo_curve_to(cr, cx - r * 0.3, hy - r * 0.1, cx + r * 0.3, hy - r * 0.1, cx + r * 0.3,
                   hy - r * 0.45);
    cairo_close_path(cr);
    cairo_fill(cr);
    fillRect(cr, {cx - r * 0.04, hy - r * 0.2, r * 0.08, r * 0.25}, {0.06, 0.05, 0.05});
    fillEllipse(cr, cx, hy + r * 0.08, r * 0.2, r * 0.05, {0.06, 0.05, 0.05});
}

void spring(cairo_t* cr, Box b) {
    // Clear water running from a lion's mouth in the wall into a stone basin brimming over.
    const double cx = b.x + b.w / 2;
    const double s = std::min(b.w, b.h);
    fillEllipse(cr, cx, b.y + b.h * 0.16, s * 0.14, s * 0.13, kStone * 1.1);
    fillEllipse(cr, cx, b.y + b.h * 0.2, s * 0.06, s * 0.04, {0.1, 0.08, 0.08});
    for (int i = 0; i < 3; ++i) {
        fillEllipse(cr, cx + (i - 1) * s * 0.06, b.y + b.h * 0.12, s * 0.02, s * 0.02, kDarkStone);
    }
    fillRect(cr, {cx - s * 0.025, b.y + b.h * 0.22, s * 0.05, b.h * 0.32}, {0.6, 0.8, 0.95}, 0.8);
    basin(cr, {b.x, b.y + b.h * 0.4, b.w, b.h * 0.6}, true);
    fillEllipse(cr, cx, b.y + b.h * 0.58, s * 0.08, s * 0.02, {0.85, 0.95, 1}, 0.8);
}

// Black wax, lit from one side so that its round shows against the dark.
void blackWax(cairo_t* cr, Box c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(c.x, 0, c.x + c.w, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.045, 0.05);
    cairo_pattern_add_color_stop_rgb(p, 0.32, 0.2, 0.19, 0.21);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.08, 0.075, 0.08);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.03, 0.03, 0.035);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, c.x, c.y, c.w, c.h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The rim melted round the wick, and the wick, grey with old soot.
    fillEllipse(cr, c.x + c.w / 2, c.y, c.w / 2, std::max(1.5, c.w * 0.14), {0.2, 0.19, 0.2});
    fillEllipse(cr, c.x + c.w / 2, c.y, c.w * 0.3, std::max(1.0, c.w * 0.08), {0.06, 0.05, 0.06});
    line(cr, c.x + c.w / 2, c.y, c.x + c.w / 2, c.y - std::max(3.0, c.w * 0.3), {0.55, 0.5, 0.45},
         std::max(1.2, c.w * 0.07));
}

void tallCandle(cairo_t* cr, Box b, bool lit) {
    // A tall black candle, the creed's mourning candle, on a floor stand as high as a person.
    const double cx = b.x + b.w / 2;
    if (b.w > b.h) {
        // Seen close: the candle's length above its drip pan, the stand going on below.
        const double w = b.h * 0.2;
        cairo_rectangle(cr, cx - w * 0.35, b.y + b.h * 0.84, w * 0.7, b.h * 0.16);
        metalSource(cr, cx - w, cx + w, kBrass);
        cairo_fill(cr);
        fillEllipse(cr, cx, b.y + b.h * 0.84, w * 1.5, w * 0.3, kBrass);
        blackWax(cr, {cx - w / 2, b.y + b.h * 0.12, w, b.h * 0.72});
        if (lit) flame(cr, cx, b.y + b.h * 0.07, b.h * 0.1);
        return;
    }
    const double w = std::min(b.w * 0.3, b.h * 0.09);
    gradientRect(cr, {cx - b.w * 0.35, b.y + b.h * 0.94, b.w * 0.7, b.h * 0.06}, kBrass,
                 kDarkBrass);
    cairo_rectangle(cr, cx - w * 0.3, b.y + b.h * 0.55, w * 0.6, b.h * 0.4);
    metalSource(cr, cx - w, cx + w, kBrass);
    cairo_fill(cr);
    fillEllipse(cr, cx, b.y + b.h * 0.55, w * 1.4, w * 0.3, kBrass);
    blackWax(cr, {cx - w / 2, b.y + b.h * 0.12, w, b.h * 0.43});
    if (lit) flame(cr, cx, b.y + b.h * 0.1, std::min(b.h * 0.07, w * 2.2));
}

void plinth(cairo_t* cr, Box b) {
    // A stone block whose face carries a verse: the first letter with a red fruit, the last
    // letter with a blue one.
    const Box p = inset(b, 0.06, 0.08);
    gradientRect(cr, p, kStone * 1.1, kStone * 0.65);
    strokeRect(cr, inset(p, 0.04, 0.06), kDarkStone, std::max(1.0, p.w * 0.01));
    const double ink[3] = {0.18, 0.16, 0.15};
    const double s = std::min(p.h * 0.36, p.w * 0.16);
    const double y = p.y + p.h * 0.42;
    text(cr, "Α", {p.x + p.w * 0.12 - s / 2, y - s / 2, s, s}, s, ink);
    clues::stillLifeThing(cr, 1, p.x + p.w * 0.3, y, s, false);
    drawItem(cr, "item4_18", {p.x + p.w * 0.7 - s / 2, y - s / 2, s, s});
    text(cr, "Ω", {p.x + p.w * 0.88 - s / 2, y - s / 2, s, s}, s, ink);
    for (int i = 0; i < 2; ++i) {
        const double ly = p.y + p.h * (0.72 + 0.12 * i);
        line(cr, p.x + p.w * 0.15, ly, p.x + p.w * 0.85, ly, kDarkStone, std::max(1.0, p.h * 0.03));
    }
}

void doorLock(cairo_t* cr, Box b) {
    // The heavy iron lock of the way out, its keyhole black like the key it wants.
    const double s = std::min(b.w, b.h);
    const Box p{b.x + (b.w - s * 0.7) / 2, b.y + (b.h - s * 0.9) / 2, s * 0.7, s * 0.9};
    roundPath(cr, p, s * 0.06);
    metalSource(cr, p.x, p.x + p.w, {0.32, 0.31, 0.32});
    cairo_fill(cr);
    for (double fx : {0.15, 0.85}) {
        for (double fy : {0.1, 0.9}) {
            fillEllipse(cr, p.x + p.w * fx, p.y + p.h * fy, s * 0.03, s * 0.03, {0.6, 0.58, 0.55});
        }
    }
    const double cx = p.x + p.w / 2, cy = p.y + p.h * 0.42;
    fillEllipse(cr, cx, cy, s * 0.09, s * 0.09, kBlack);
    cairo_move_to(cr, cx - s * 0.05, cy);
    cairo_line_to(cr, cx + s * 0.05, cy);
    cairo_line_to(cr, cx + s * 0.08, cy + s * 0.26);
    cairo_line_to(cr, cx - s * 0.08, cy + s * 0.26);
    cairo_close_path(cr);
    rgb(cr, kBlack);
    cairo_fill(cr);
}

void hollowDoor(cairo_t* cr, Box b, std::string_view item) {
    // A stone door set in the wall, and in its middle a small round hollow, the medal's size.
    const double w = std::min(b.w, b.h * 0.75);
    const Box d{b.x + (b.w - w) / 2, b.y, w, b.h};
    const double arch = w * 0.5;
    rgb(cr, kDarkStone * 1.2);
    cairo_move_to(cr, d.x, d.y + d.h);
    cairo_line_to(cr, d.x, d.y + arch);
    cairo_arc(cr, d.x + w / 2, d.y + arch, w / 2, kPi, 2 * kPi);
    cairo_line_to(cr, d.x + w, d.y + d.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    const Box in = inset(d, 0.08, 0.06);
    gradientRect(cr, {in.x, in.y + arch * 0.4, in.w, in.h - arch * 0.4}, kStone * 1.1,
                 kStone * 0.7);
    strokeRect(cr, inset(in, 0.1, 0.12), kDarkStone, std::max(1.0, w * 0.01));
    const double cx = d.x + w / 2, cy = d.y + d.h * 0.55, r = std::min(w * 0.12, d.h * 0.1);
    fillEllipse(cr, cx, cy, r * 1.3, r * 1.3, kDarkStone);
    fillEllipse(cr, cx, cy, r, r, {0.05, 0.04, 0.04});
    if (!item.empty()) drawItem(cr, item, {cx - r * 1.6, cy - r * 1.9, r * 3.2, r * 3.2});
}

void ironGate(cairo_t* cr, Box b, bool open, int raised) {
    // A recess in the woodwork with a heavy iron shutter let down in front of it; raised, the
    // recess and the two stands in it show.
    fillRect(cr, b, kDarkWood * 0.8);
    const Box in = inset(b, 0.08, 0.1);
    fillRect(cr, in, {0.06, 0.05, 0.05});
    if (open) {
        for (int i = 0; i < 2; ++i) {
            const double x = in.x + in.w * (0.28 + 0.44 * i);
            fillRect(cr, {x - in.w * 0.06, in.y + in.h * 0.5, in.w * 0.12, in.h * 0.5},
                     kStone * 0.7);
        }
        fillRect(cr, {in.x, in.y, in.w, in.h * 0.08}, {0.25, 0.25, 0.26});
        return;
    }
    // Raised by a quarter at each step while the chain pulls it up.
    const double up = in.h * 0.25 * std::clamp(raised, 0, 3);
    // An iron shutter down in front of the recess: riveted plates lapped one over the next,
    // running in iron guides at its sides, a heavy bar along its foot.
    const double guide = std::max(4.0, in.w * 0.05);
    const Rgb iron{0.3, 0.3, 0.31};
    const Box g{in.x + guide, in.y, in.w - 2 * guide, in.h - up};
    if (g.h > 0) {
        const int plates = 5;
        const double ph = in.h / plates;
        cairo_save(cr);
        cairo_rectangle(cr, g.x, g.y, g.w, g.h);
        cairo_clip(cr);
        for (int i = 0; i < plates; ++i) {
            // The plates rise with the shutter: the lowest comes into sight last.
            const double y = g.y + g.h - (plates - i) * ph;
            gradientRect(cr, {g.x, y, g.w, ph}, iron * 0.85, iron * 0.4);
            line(cr, g.x, y + ph - 1, g.x + g.w, y + ph - 1, kBlack, 2);
            for (double f : {0.08, 0.5, 0.92}) {
                fillEllipse(cr, g.x + g.w * f, y + ph * 0.5, std::max(1.5, ph * 0.07),
                            std::max(1.5, ph * 0.07), {0.42, 0.42, 0.44});
            }
        }
        cairo_restore(cr);
        fillRect(cr, {g.x, g.y + g.h - std::max(4.0, in.h * 0.05), g.w, std::max(4.0, in.h * 0.05)},
                 iron * 0.5);
    }
    for (double x : {in.x, in.x + in.w - guide}) {
        gradientRect(cr, {x, in.y, guide, in.h}, iron * 0.9, iron * 0.5);
    }
}

void hole(cairo_t* cr, Box b, bool chain) {
    // A dark hole in the wall with broken edges; a thick chain may run into it.
    Rand rnd(static_cast<std::uint64_t>(b.x + b.w));
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
    cairo_new_path(cr);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6, r = 0.75 + 0.2 * rnd.unit();
        const double x = cx + std::cos(a) * b.w * 0.45 * r, y = cy + std::sin(a) * b.h * 0.45 * r;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    rgb(cr, {0.03, 0.02, 0.02});
    cairo_fill_preserve(cr);
    rgb(cr, kStone * 0.8);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (!chain) return;
    for (double x = b.x; x < cx; x += b.w * 0.07) {
        fillEllipse(cr, x, cy, b.w * 0.04, b.h * 0.06, {0.45, 0.45, 0.47});
        fillEllipse(cr, x, cy, b.w * 0.02, b.h * 0.03, {0.15, 0.15, 0.15});
    }
}

void medalPlace(cairo_t* cr, Box b, std::string_view item, bool blood) {
    // A small shrine: a velvet cushion the medal lay on, and carved above it a cup with a drop
    // falling into it, where one offers one's own blood.
    const Box n = inset(b, 0.1, 0.04);
    // Raised off what it stands in: a shadow under it, a brass rim round it.
    fillRect(cr, {n.x + n.w * 0.03, n.y + n.h * 0.04, n.w, n.h * 0.97}, kBlack, 0.6);
    gradientRect(cr, n, kStone * 1.05, kStone * 0.55);
    strokeRect(cr, inset(n, 0.015, 0.025), kBrass, std::max(2.0, n.w * 0.02));
    const double cx = n.x + n.w / 2;
    const double s = std::min(n.w, n.h);
    // The carved cup and drop.
    rgb(cr, kDarkStone * 0.8);
    cairo_move_to(cr, cx - s * 0.16, n.y + n.h * 0.22);
    cairo_curve_to(cr, cx - s * 0.16, n.y + n.h * 0.38, cx + s * 0.16, n.y + n.h * 0.38,
                   cx + s * 0.16, n.y + n.h * 0.22);
    cairo_close_path(cr);
    cairo_fill(cr);
    fillRect(cr, {cx - s * 0.02, n.y + n.h * 0.33, s * 0.04, n.h * 0.1}, kDarkStone * 0.8);
    fillEllipse(cr, cx, n.y + n.h * 0.44, s * 0.1, s * 0.025, kDarkStone * 0.8);
    const Rgb dropInk = blood ? Rgb{0.75, 0.02, 0.02} : kDarkStone * 0.8;
    cairo_move_to(cr, cx, n.y + n.h * 0.04);
    cairo_curve_to(cr, cx + s * 0.06, n.y + n.h * 0.12, cx + s * 0.06, n.y + n.h * 0.17, cx,
                   n.y + n.h * 0.17);
    cairo_curve_to(cr, cx - s * 0.06, n.y + n.h * 0.17, cx - s * 0.06, n.y + n.h * 0.12, cx,
                   n.y + n.h * 0.04);
    rgb(cr, dropInk);
    cairo_fill(cr);
    // The cushion, in the light.
    glow(cr, cx, n.y + n.h * 0.74, n.w * 0.4, {1.0, 0.8, 0.5}, 0.35);
    roundPath(cr, {cx - n.w * 0.3, n.y + n.h * 0.62, n.w * 0.6, n.h * 0.26}, n.h * 0.08);
    gradientSource(cr, n.y + n.h * 0.62, n.y + n.h * 0.88, kCloth * 1.5, kCloth * 0.7);
    cairo_fill(cr);
    if (!item.empty()) {
        const double is = n.h * 0.34;
        drawItem(cr, item, {cx - is / 2, n.y + n.h * 0.5, is, is});
    } else {
        fillEllipse(cr, cx, n.y + n.h * 0.74, n.w * 0.07, n.h * 0.05, kCloth * 0.6);
    }
}

void tray(cairo_t* cr, Box b, std::string_view item) {
    // A small tray at the end of the keyboard, what was left in it.
    const Box t{b.x + b.w * 0.05, b.y + b.h * 0.3, b.w * 0.9, b.h * 0.4};
    woodBlock(cr, t, kDarkWood * 1.6, 3);
    fillRect(cr, inset(t, 0.08, 0.12), {0.08, 0.05, 0.04});
    // What lies in it is drawn whole inside the spot, so all of it is what a tap reaches.
    const double s = std::min(b.w, b.h * 1.4);
    if (!item.empty()) drawItem(cr, item, {b.x + (b.w - s) / 2, b.y + (b.h - s) / 2, s, s});
}

void bottles(cairo_t* cr, Box b, std::string_view item) {
    // A wine shelf; on it the one bottle left.
    woodBlock(cr, {b.x, b.y + b.h * 0.82, b.w, b.h * 0.1}, kWood);
    if (!item.empty()) {
        const double s = b.h * 0.8;
        drawItem(cr, item, {b.x + (b.w - s) / 2, b.y + b.h * 0.04, s, s});
    }
}
}  // namespace

void drawOrganKey(cairo_t* cr, const Mark& m, bool pressed) {
    // The black keys are the narrow ones.
    const bool black =
        std::hypot(m.corners[1][0] - m.corners[0][0], m.corners[1][1] - m.corners[0][1]) < 60;
    cairo_move_to(cr, m.corners[0][0], m.corners[0][1]);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, m.corners[i][0], m.corners[i][1]);
    cairo_close_path(cr);
    const Rgb top = black ? Rgb{0.22, 0.18, 0.16} : kIvory;
    const Rgb bottom = black ? kBlack : kIvory * 0.8;
    gradientSource(cr, m.box[1], m.box[1] + m.box[3], pressed ? top * 0.7 : top,
                   pressed ? bottom * 0.7 : bottom);
    cairo_fill_preserve(cr);
    rgb(cr, black ? kBrass * 0.6 : kDarkWood);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (pressed) {
        // Lit from the stop above as it sounds.
        cairo_move_to(cr, m.corners[0][0], m.corners[0][1]);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr, m.corners[i][0], m.corners[i][1]);
        cairo_close_path(cr);
        rgb(cr, kFlame, 0.35);
        cairo_fill(cr);
    }
}

void drawThing(cairo_t* cr, const Object& o, Box b, std::uint64_t seed) {
    switch (o.thing) {
        case Thing::None:
        case Thing::OrganKey:
            return;
        case Thing::Dial:
            return dial(cr, b);
        case Thing::Button:
            return button(cr, b);
        case Thing::Socket:
            return socket(cr, b, o.index);
        case Thing::Door:
            return door(cr, b, o.open, o.wheels);
        case Thing::Cabinet:
            return cabinet(cr, b, o.open, o.index == 1, o.item);
        case Thing::Drawers:
            return drawers(cr, b);
        case Thing::Drawer:
            return drawer(cr, b, o.open);
        case Thing::Shelf:
            return shelf(cr, b, seed);
        case Thing::Painting:
            return painting(cr, b, false, o.index);
        case Thing::Window:
            return window(cr, b);
        case Thing::Organ:
            return organ(cr, b);
        case Thing::Console:
            return console(cr, b, o.index == 1);
        case Thing::Altar:
            return altar(cr, b, o.open, o.index);
        case Thing::Candlestick:
            return candlestick(cr, b, !o.item.empty(), o.item == "item4_17b");
        case Thing::Basin:
            return basin(cr, b, o.open, o.item);
        case Thing::Case:
            return reliquary(cr, b, o.open);
        case Thing::Clock:
            return clock(cr, b);
        case Thing::ClockFace:
            return clockFace(cr, b, o.index == 1);
        case Thing::LockBox:
            return lockBox(cr, b, o.open, o.wheels, o.buttons, o.item);
        case Thing::ApplePlace:
            return applePlace(cr, b, o.item, o.index);
        case Thing::ChaliceStand:
            return chaliceStand(cr, b, o.item);
        case Thing::Box:
            return box(cr, b, o.open);
        case Thing::Brazier:
            return brazier(cr, b, o.index, o.item);
        case Thing::Table:
            return table(cr, b);
        case Thing::Plaque:
            return plaque(cr, b, o.index);
        case Thing::Passage:
            return passage(cr, b);
        case Thing::Item: {
            // The item lying on a cloth; in a tall box, at its top.
            const double s = std::min(b.w, b.h);
            const double y = b.h > b.w * 1.4 ? b.y : b.y + (b.h - s) / 2;
            fillEllipse(cr, b.x + b.w / 2, y + s * 0.8, s * 0.45, s * 0.15, kCloth * 0.8);
            drawItem(cr, o.item, {b.x + (b.w - s) / 2, y, s, s});
            return;
        }
        case Thing::Leaf:
            return leaf(cr, b, o.index == 1);
        case Thing::Jar:
            return jar(cr, b, o.index);
        case Thing::Winch:
            return winch(cr, b, o.open);
        case Thing::Mechanism:
            return mechanism(cr, b, o.index);
        case Thing::LowDoor:
            return lowDoor(cr, b, o.open, o.item);
        case Thing::StoneDoor:
            return stoneDoor(cr, b, o.open, o.index);
        case Thing::SootWall:
            return sootWall(cr, b, true);
        case Thing::Bricks:
            sootWall(cr, b, false);
            if (o.index == 1) {
                // Where the loosened brick was taken out.
                const double s = std::min(b.w, b.h) * 0.3;
                fillRect(cr, {b.x + (b.w - s * 1.6) / 2, b.y + (b.h - s) / 2, s * 1.6, s},
                         {0.04, 0.03, 0.03});
            }
            if (!o.item.empty()) {
                // The one brick the strikes loosened, standing out of the wall.
                const double s = std::min(b.w, b.h) * 0.9;
                drawItem(cr, o.item, {b.x + (b.w - s) / 2, b.y + (b.h - s) / 2, s, s});
            }
            return;
        case Thing::PlasterWall:
            return plasterWall(cr, b, o.index);
        case Thing::Tablet:
            return tablet(cr, b, o.index);
        case Thing::Spring:
            return spring(cr, b);
        case Thing::TallCandle:
            return tallCandle(cr, b, o.open);
        case Thing::Plinth:
            return plinth(cr, b);
        case Thing::DoorLock:
            return doorLock(cr, b);
        case Thing::HollowDoor:
            return hollowDoor(cr, b, o.item);
        case Thing::IronGate:
            return ironGate(cr, b, o.open, o.index);
        case Thing::Hole:
            return hole(cr, b, o.index == 1);
        case Thing::MedalPlace:
            return medalPlace(cr, b, o.item, o.open);
        case Thing::KeyBed:
            fillRect(cr, b, {0.08, 0.05, 0.04});
            return;
        case Thing::Tray:
            return tray(cr, b, o.item);
        case Thing::Bottles:
            return bottles(cr, b, o.item);
        case Thing::Strap: {
            const Box band = inset(b, 0.0, 0.2);
            gradientRect(cr, band, {0.32, 0.32, 0.33}, {0.14, 0.14, 0.15});
            for (double x = band.x + band.h * 0.5; x < band.x + band.w; x += band.h * 1.5) {
                fillEllipse(cr, x, band.y + band.h / 2, band.h * 0.12, band.h * 0.12,
                            {0.5, 0.5, 0.48});
            }
            return;
        }
        case Thing::Frame: {
            // A carved dark surround with a brass fillet, what it holds inside.
            const double t = std::max(5.0, std::min(b.w, b.h) * 0.08);
            rgb(cr, kDarkWood * 1.3);
            cairo_set_line_width(cr, t);
            cairo_rectangle(cr, b.x + t / 2, b.y + t / 2, b.w - t, b.h - t);
            cairo_stroke(cr);
            strokeRect(cr, {b.x + t * 0.5, b.y + t * 0.5, b.w - t, b.h - t}, kBrass * 0.8,
                       std::max(1.5, t * 0.15));
            strokeRect(cr, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, kDarkWood * 0.6, 2);
            return;
        }
    }
}

}  // namespace assetgen::illustrated::detail
