// The furniture, fittings and items of the illustrated pack, each drawn to fill a given box.
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

Box inset(Box b, double fx, double fy) {
    return {b.x + b.w * fx, b.y + b.h * fy, b.w * (1 - 2 * fx), b.h * (1 - 2 * fy)};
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

void door(cairo_t* cr, Box b, bool open) {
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
}

void cabinet(cairo_t* cr, Box b, bool open) {
    woodBlock(cr, b, kWood);
    fillRect(cr, {b.x, b.y, b.w, b.h * 0.07}, kDarkWood);
    const Box d = inset(b, 0.08, 0.12);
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

void leaf(cairo_t* cr, Box b) {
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

void painting(cairo_t* cr, Box b, bool mirror) {
    fillRect(cr, b, kDarkBrass);
    strokeRect(cr, inset(b, 0.03, 0.03), kBrass, std::max(2.0, b.w * 0.03));
    const Box in = inset(b, 0.1, 0.1);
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

void window(cairo_t* cr, Box b) {
    const double r = b.w / 2;
    rgb(cr, kDarkStone);
    cairo_move_to(cr, b.x, b.y + b.h);
    cairo_line_to(cr, b.x, b.y + r);
    cairo_arc(cr, b.x + r, b.y + r, r, kPi, 2 * kPi);
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    const Box g = inset(b, 0.1, 0.06);
    const double gr = g.w / 2;
    cairo_move_to(cr, g.x, g.y + g.h);
    cairo_line_to(cr, g.x, g.y + gr);
    cairo_arc(cr, g.x + gr, g.y + gr, gr, kPi, 2 * kPi);
    cairo_line_to(cr, g.x + g.w, g.y + g.h);
    cairo_close_path(cr);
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
    // The keyboard ledge.
    fillRect(cr, {b.x + b.w * 0.05, b.y + b.h * 0.62, b.w * 0.9, b.h * 0.06}, kIvory);
    for (int i = 0; i < 14; ++i) {
        const double x = b.x + b.w * (0.05 + 0.9 * i / 14);
        line(cr, x, b.y + b.h * 0.62, x, b.y + b.h * 0.68, kBlack, 1);
    }
}

void console(cairo_t* cr, Box b) {
    woodBlock(cr, b, kDarkWood * 1.5);
    const Box k = {b.x + b.w * 0.06, b.y + b.h * 0.45, b.w * 0.88, b.h * 0.3};
    fillRect(cr, k, kIvory);
    for (int i = 0; i <= 8; ++i) {
        line(cr, k.x + k.w * i / 8, k.y, k.x + k.w * i / 8, k.y + k.h, kBlack, 1.5);
    }
    for (int i : {1, 2, 4, 5, 6}) {
        fillRect(cr, {k.x + k.w * i / 8 - k.w * 0.03, k.y, k.w * 0.06, k.h * 0.6}, kBlack);
    }
    // Stops above the keys.
    for (int i = 0; i < 6; ++i) {
        const double x = b.x + b.w * (0.15 + i * 0.14);
        fillEllipse(cr, x, b.y + b.h * 0.25, b.w * 0.04, b.w * 0.04, kIvory * 0.9);
    }
}

void altar(cairo_t* cr, Box b) {
    // A stone table under a red cloth, a cross-less reliquary shape above.
    const Box table{b.x, b.y + b.h * 0.35, b.w, b.h * 0.65};
    gradientRect(cr, table, kStone * 1.1, kStone * 0.6);
    fillRect(cr, {table.x, table.y, table.w, table.h * 0.35}, kCloth);
    fillRect(cr, {table.x, table.y + table.h * 0.32, table.w, 4}, kBrass);
    for (int i = 0; i < 2; ++i) {
        const double x = b.x + b.w * (i ? 0.82 : 0.18);
        fillRect(cr, {x - b.w * 0.025, b.y + b.h * 0.15, b.w * 0.05, b.h * 0.2}, kBlack);
        flame(cr, x, b.y + b.h * 0.15, b.h * 0.1);
    }
    woodBlock(cr, {b.x + b.w * 0.35, b.y + b.h * 0.08, b.w * 0.3, b.h * 0.27}, kDarkBrass * 1.3);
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

void basin(cairo_t* cr, Box b, bool filled) {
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
    line(cr, cx, cy, cx + r * 0.4, cy - r * 0.3, kBlack, 3);
    line(cr, cx, cy, cx - r * 0.1, cy - r * 0.75, kBlack, 2);
    // The pendulum window.
    fillRect(cr, {cx - b.w * 0.15, b.y + b.h * 0.68, b.w * 0.3, b.h * 0.25}, kBlack);
    fillEllipse(cr, cx, b.y + b.h * 0.86, b.w * 0.07, b.w * 0.07, kBrass);
}

void clockFace(cairo_t* cr, Box b) {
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
    // The long hand stands still at twelve; the short one is the puzzle's own picture.
    line(cr, cx, cy, cx, cy - r * 0.8, kBlack, 2);
    fillEllipse(cr, cx, cy, r * 0.05, r * 0.05, kBlack);
}

// A locked box with the face of its lock: as many digit windows as the lock has wheels, or as
// many buttons (three windows when it is not known).
void lockBox(cairo_t* cr, Box b, bool open, int wheels, bool buttons) {
    woodBlock(cr, b, kDarkWood * 1.4, 6);
    strokeRect(cr, inset(b, 0.05, 0.07), kBrass, 3);
    if (open) {
        fillRect(cr, inset(b, 0.1, 0.15), kBlack);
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

void applePlace(cairo_t* cr, Box b, std::string_view item) {
    // A pedestal with a brass dish for an apple.
    const double cx = b.x + b.w / 2;
    pedestal(cr, b, 0.62, kStone);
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

void brazier(cairo_t* cr, Box b) {
    // A round glazed hibachi: a deep bowl, a patterned band, glowing coals under its wire grate.
    const double cx = b.x + b.w / 2;
    const double top = b.y + b.h * 0.3, rx = b.w * 0.44;
    cairo_move_to(cr, cx - rx, top);
    cairo_curve_to(cr, cx - rx * 1.05, b.y + b.h * 0.85, cx - rx * 0.6, b.y + b.h * 0.98, cx,
                   b.y + b.h * 0.98);
    cairo_curve_to(cr, cx + rx * 0.6, b.y + b.h * 0.98, cx + rx * 1.05, b.y + b.h * 0.85, cx + rx,
                   top);
    cairo_close_path(cr);
    metalSource(cr, cx - rx, cx + rx, {0.22, 0.26, 0.34});
    cairo_fill(cr);
    for (int i = 0; i < 9; ++i) {
        const double x = cx - rx * 0.8 + i * rx * 0.2;
        fillEllipse(cr, x, b.y + b.h * 0.55, rx * 0.05, b.h * 0.04, kIvory * 0.8, 0.8);
    }
    fillEllipse(cr, cx, top, rx, b.h * 0.09, {0.12, 0.1, 0.1});
    fillEllipse(cr, cx, top, rx * 0.8, b.h * 0.06, {0.75, 0.25, 0.06});
    fillEllipse(cr, cx - rx * 0.2, top, rx * 0.3, b.h * 0.03, {1.0, 0.6, 0.2});
    for (int i = -4; i <= 4; ++i) {
        line(cr, cx + i * rx * 0.18, top - b.h * 0.06, cx + i * rx * 0.18, top + b.h * 0.06,
             kDarkStone * 1.6, 1.2);
    }
    line(cr, cx - rx * 0.8, top, cx + rx * 0.8, top, kDarkStone * 1.6, 1.2);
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

void plaque(cairo_t* cr, Box b) {
    const Box p = inset(b, 0.08, 0.12);
    roundPath(cr, p, 6);
    metalSource(cr, p.x, p.x + p.w, kBrass * 0.9);
    cairo_fill(cr);
    strokeRect(cr, inset(p, 0.04, 0.08), kDarkBrass, 2);
    Rand rnd(static_cast<std::uint64_t>(b.x * 31 + b.y));
    for (int i = 0; i < 4; ++i) {
        const double y = p.y + p.h * (0.25 + i * 0.17);
        line(cr, p.x + p.w * 0.12, y, p.x + p.w * (0.5 + 0.38 * rnd.unit()), y, kDarkBrass * 0.7,
             std::max(2.0, p.h * 0.05));
    }
}

void passage(cairo_t* cr, Box b) {
    // A gap in the panelling, black beyond, its broken boards round the edge.
    fillRect(cr, b, kDarkWood * 1.2);
    const Box h = inset(b, 0.12, 0.1);
    roundPath(cr, h, h.w * 0.1);
    cairo_pattern_t* p = cairo_pattern_create_radial(h.x + h.w / 2, h.y + h.h / 2, 2, h.x + h.w / 2,
                                                     h.y + h.h / 2, h.w * 0.7);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.0, 0.0, 0.0);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.12, 0.08, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Rand rnd(static_cast<std::uint64_t>(b.w * 7 + b.h));
    rgb(cr, kWood);
    for (int i = 0; i < 7; ++i) {
        const double x = h.x + h.w * rnd.unit();
        cairo_move_to(cr, x - h.w * 0.04, h.y);
        cairo_line_to(cr, x, h.y + h.h * (0.05 + 0.12 * rnd.unit()));
        cairo_line_to(cr, x + h.w * 0.04, h.y);
        cairo_fill(cr);
    }
    // Stone steps going down into the dark.
    for (int i = 0; i < 3; ++i) {
        const double y = h.y + h.h * (0.62 + 0.12 * i);
        fillRect(cr, {h.x + h.w * (0.2 - 0.05 * i), y, h.w * (0.6 + 0.1 * i), h.h * 0.05},
                 kDarkStone * (0.4 + 0.2 * i));
    }
}

void dial(cairo_t* cr, Box b) {
    roundPath(cr, b, b.w * 0.15);
    metalSource(cr, b.x, b.x + b.w, kBrass);
    cairo_fill(cr);
    fillRect(cr, inset(b, 0.15, 0.12), kIvory);
    const double ink[3] = {0.1, 0.08, 0.08};
    text(cr, "1", inset(b, 0.15, 0.12), b.h * 0.55, ink);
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

void socket(cairo_t* cr, Box b) {
    roundPath(cr, b, 4);
    rgb(cr, kBlack * 1.5);
    cairo_fill(cr);
    roundPath(cr, inset(b, 0.12, 0.15), 3);
    rgb(cr, kDarkStone * 0.6);
    cairo_fill(cr);
}

}  // namespace

void drawOrganKey(cairo_t* cr, const Mark& m, bool pressed) {
    // The upper row is the black keys.
    const bool black = m.box[3] < 180;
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
            return socket(cr, b);
        case Thing::Door:
            return door(cr, b, o.open);
        case Thing::Cabinet:
            return cabinet(cr, b, o.open);
        case Thing::Drawers:
            return drawers(cr, b);
        case Thing::Drawer:
            return drawer(cr, b, o.open);
        case Thing::Shelf:
            return shelf(cr, b, seed);
        case Thing::Painting:
            return painting(cr, b, false);
        case Thing::Window:
            return window(cr, b);
        case Thing::Organ:
            return organ(cr, b);
        case Thing::Console:
            return console(cr, b);
        case Thing::Altar:
            return altar(cr, b);
        case Thing::Candlestick:
            return candlestick(cr, b, !o.item.empty(), o.item == "item4_17b");
        case Thing::Basin:
            return basin(cr, b, o.open);
        case Thing::Case:
            return reliquary(cr, b, o.open);
        case Thing::Clock:
            return clock(cr, b);
        case Thing::ClockFace:
            return clockFace(cr, b);
        case Thing::LockBox:
            return lockBox(cr, b, o.open, o.wheels, o.buttons);
        case Thing::ApplePlace:
            return applePlace(cr, b, o.item);
        case Thing::ChaliceStand:
            return chaliceStand(cr, b, o.item);
        case Thing::Box:
            return box(cr, b, o.open);
        case Thing::Brazier:
            return brazier(cr, b);
        case Thing::Table:
            return table(cr, b);
        case Thing::Plaque:
            return plaque(cr, b);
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
            return leaf(cr, b);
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
