// The story pictures drawn for the places the stories' words are in: the way down to the lake and
// the crossing of the normal ending, the house shaking in the true ending, the door alone in the
// ruin years later, the room that stood by day and the lake in the sun. What a page says must be
// seen above its text frame, which hides the lowest 190 points.
#include <cairo.h>

#include <cmath>
#include <vector>

#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

// The frame's top: what a page is about is drawn above it.
constexpr double kFrameTop = 290;

const Rgb kDaySky{0.45, 0.68, 0.92};
const Rgb kDayLake{0.10, 0.38, 0.78};
const Rgb kMoss{0.30, 0.40, 0.20};

// Sky and water meeting at `horizon`, with the far shore's low hills on it.
void skyAndLake(cairo_t* cr, Box b, double horizon, Rgb skyTop, Rgb skyLow, Rgb lakeNear,
                Rgb lakeFar, Rgb hills) {
    gradientRect(cr, {b.x, b.y, b.w, horizon - b.y}, skyTop, skyLow);
    gradientRect(cr, {b.x, horizon, b.w, b.y + b.h - horizon}, lakeFar, lakeNear);
    rgb(cr, hills);
    cairo_move_to(cr, b.x, horizon);
    for (int i = 0; i <= 16; ++i) {
        const double x = b.x + b.w * i / 16;
        cairo_line_to(cr, x, horizon - 6 - 7 * (1 + std::sin(i * 1.7)) - 5 * std::sin(i * 0.6));
    }
    cairo_line_to(cr, b.x + b.w, horizon);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Light on water: short strokes that widen towards the viewer.
void glints(cairo_t* cr, Box water, Rgb c, double alpha, std::uint64_t seed) {
    Rand rnd(seed);
    for (int i = 0; i < 70; ++i) {
        const double t = rnd.unit();
        const double y = water.y + water.h * t * t;
        const double w = 6 + 30 * t;
        const double x = water.x + rnd.unit() * (water.w - w);
        line(cr, x, y, x + w, y, c, 1 + t, alpha * (0.4 + 0.6 * rnd.unit()));
    }
}

// Bands of mist lying on the water.
void mist(cairo_t* cr, Box b, double y0, double y1, double alpha, std::uint64_t seed) {
    Rand rnd(seed);
    for (int i = 0; i < 14; ++i) {
        const double y = y0 + (y1 - y0) * rnd.unit();
        const double x = b.x + b.w * rnd.unit();
        fillEllipse(cr, x, y, b.w * (0.15 + 0.2 * rnd.unit()), 6 + 10 * rnd.unit(),
                    {0.85, 0.88, 0.92}, alpha);
    }
}

// A small rowing boat seen from the side, its bow to the right.
void rowingBoat(cairo_t* cr, double x, double y, double w, Rgb wood) {
    rgb(cr, wood);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + w, y - w * 0.06);
    cairo_curve_to(cr, x + w * 0.9, y + w * 0.12, x + w * 0.2, y + w * 0.14, x + w * 0.05,
                   y + w * 0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
    line(cr, x + w * 0.02, y + w * 0.01, x + w * 0.98, y - w * 0.05, wood * 1.6, 2);
    // The oars shipped across it.
    line(cr, x + w * 0.3, y - w * 0.1, x + w * 0.7, y + w * 0.02, wood * 0.7, 3);
}

// The house of the story on its island, as a shape against the sky: hall, roof, chapel tower.
void houseShape(cairo_t* cr, double cx, double base, double s, Rgb c) {
    fillRect(cr, {cx - s * 0.5, base - s * 0.22, s, s * 0.22}, c);
    fillRect(cr, {cx - s * 0.2, base - s * 0.42, s * 0.5, s * 0.22}, c);
    rgb(cr, c);
    cairo_move_to(cr, cx - s * 0.25, base - s * 0.42);
    cairo_line_to(cr, cx + s * 0.05, base - s * 0.62);
    cairo_line_to(cr, cx + s * 0.35, base - s * 0.42);
    cairo_fill(cr);
    fillRect(cr, {cx - s * 0.42, base - s * 0.7, s * 0.12, s * 0.5}, c);
    cairo_move_to(cr, cx - s * 0.44, base - s * 0.7);
    cairo_line_to(cr, cx - s * 0.36, base - s * 0.95);
    cairo_line_to(cr, cx - s * 0.28, base - s * 0.7);
    cairo_fill(cr);
}

// Stone blocks over a box, each a little different.
void masonry(cairo_t* cr, Box b, Rgb stone, double bw, double bh, std::uint64_t seed) {
    Rand rnd(seed);
    fillRect(cr, b, stone * 0.55);
    for (double y = b.y; y < b.y + b.h; y += bh) {
        const double shift = static_cast<int>((y - b.y) / bh) % 2 ? bw / 2 : 0;
        for (double x = b.x - shift; x < b.x + b.w; x += bw) {
            const double x0 = std::max(x, b.x) + 1.5, x1 = std::min(x + bw, b.x + b.w) - 1.5;
            const double y1 = std::min(y + bh, b.y + b.h) - 1.5;
            if (x1 <= x0 || y1 <= y + 1.5) continue;
            gradientRect(cr, {x0, y + 1.5, x1 - x0, y1 - y - 1.5},
                         stone * (0.95 + 0.2 * rnd.unit()), stone * (0.75 + 0.15 * rnd.unit()));
        }
    }
}

// A broken wall: masonry under a ragged top, moss along its edge.
void brokenWall(cairo_t* cr, Box b, Rgb stone, std::uint64_t seed) {
    Rand rnd(seed);
    cairo_save(cr);
    cairo_move_to(cr, b.x, b.y + b.h);
    const int steps = 9;
    std::vector<double> tops;
    for (int i = 0; i <= steps; ++i) {
        const double x = b.x + b.w * i / steps;
        const double top = b.y + b.h * (0.05 + 0.55 * rnd.unit());
        tops.push_back(top);
        cairo_line_to(cr, x, top);
    }
    cairo_line_to(cr, b.x + b.w, b.y + b.h);
    cairo_close_path(cr);
    cairo_clip(cr);
    masonry(cr, b, stone, 46, 24, seed);
    cairo_restore(cr);
    rgb(cr, kMoss);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, b.x, tops[0]);
    for (int i = 1; i <= steps; ++i) cairo_line_to(cr, b.x + b.w * i / steps, tops[i]);
    cairo_stroke(cr);
}

// Rubble: stones lying in a heap along a line.
void rubble(cairo_t* cr, double x0, double x1, double y, double size, Rgb stone,
            std::uint64_t seed) {
    Rand rnd(seed);
    for (int i = 0; i < 26; ++i) {
        const double x = x0 + (x1 - x0) * rnd.unit();
        const double s = size * (0.4 + 0.8 * rnd.unit());
        const double yy = y - s * 0.3 * rnd.unit();
        roundPath(cr, {x - s / 2, yy - s * 0.6, s, s * 0.6}, s * 0.15);
        gradientSource(cr, yy - s * 0.6, yy, stone * 1.1, stone * 0.6);
        cairo_fill(cr);
    }
}

// ---- The normal ending ----

// Story 2 from its first page: through the opened door, stone steps go down to the lake before
// dawn; an old boat is tied at their foot.
void stepsToTheLake(cairo_t* cr, Box b) {
    const double horizon = 150;
    skyAndLake(cr, b, horizon, {0.06, 0.08, 0.18}, {0.42, 0.40, 0.52}, {0.03, 0.04, 0.08},
               {0.18, 0.2, 0.3}, {0.1, 0.1, 0.16});
    fillEllipse(cr, b.w * 0.62, horizon, b.w * 0.2, 10, {0.75, 0.6, 0.6}, 0.35);
    mist(cr, b, horizon + 6, horizon + 60, 0.12, 3);
    glints(cr, {0, horizon + 4, b.w, 120}, {0.7, 0.7, 0.85}, 0.25, 4);
    // The steps, narrowing towards the water.
    const double foot = 196;
    for (int i = 0; i < 7; ++i) {
        const double t0 = i / 7.0, t1 = (i + 1) / 7.0;
        const double y0 = b.h - (b.h - foot) * t0;
        const double y1 = b.h - (b.h - foot) * t1;
        const double half0 = b.w * (0.3 - 0.17 * t0), half1 = b.w * (0.3 - 0.17 * t1);
        rgb(cr, kStone * (0.55 + 0.05 * i));
        cairo_move_to(cr, b.w / 2 - half0, y0);
        cairo_line_to(cr, b.w / 2 + half0, y0);
        cairo_line_to(cr, b.w / 2 + half1, y1);
        cairo_line_to(cr, b.w / 2 - half1, y1);
        cairo_close_path(cr);
        cairo_fill(cr);
        // Each step's tread lit from the sky, its riser in shadow below it.
        const double riser = (y0 - y1) * 0.35;
        fillRect(cr, {b.w / 2 - half0, y0 - riser, half0 * 2, riser}, kStone * 0.3);
        line(cr, b.w / 2 - half1, y1, b.w / 2 + half1, y1, kStone * 0.9, 2);
    }
    // The boat at their foot, its rope to a post.
    fillRect(cr, {b.w * 0.36, foot - 26, 6, 30}, kDarkWood);
    line(cr, b.w * 0.365, foot - 18, b.w * 0.42, foot + 4, kPaper * 0.6, 1.5);
    rowingBoat(cr, b.w * 0.4, foot + 8, b.w * 0.2, {0.28, 0.18, 0.1});
    // The door's stone jambs and arch frame the view.
    rgb(cr, kDarkStone * 0.6);
    cairo_rectangle(cr, 0, 0, b.w * 0.16, b.h);
    cairo_rectangle(cr, b.w * 0.84, 0, b.w * 0.16, b.h);
    cairo_fill(cr);
    cairo_move_to(cr, b.w * 0.16, 0);
    cairo_line_to(cr, b.w * 0.16, b.h * 0.18);
    cairo_curve_to(cr, b.w * 0.3, 10, b.w * 0.7, 10, b.w * 0.84, b.h * 0.18);
    cairo_line_to(cr, b.w * 0.84, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    line(cr, b.w * 0.16, b.h, b.w * 0.16, b.h * 0.18, kStone * 0.5, 4);
    line(cr, b.w * 0.84, b.h, b.w * 0.84, b.h * 0.18, kStone * 0.5, 4);
}

// Story 2 from the rowing: the house falling behind across misty water, one window lit, and in
// it a pale figure.
void houseAcrossTheMist(cairo_t* cr, Box b) {
    const double horizon = 200;
    skyAndLake(cr, b, horizon, {0.04, 0.05, 0.12}, {0.2, 0.2, 0.3}, {0.02, 0.03, 0.06},
               {0.1, 0.12, 0.2}, {0.07, 0.07, 0.11});
    Rand rnd(11);
    for (int i = 0; i < 40; ++i) {
        fillEllipse(cr, rnd.unit() * b.w, rnd.unit() * 140, 1.1, 1.1, kIvory,
                    0.3 + 0.5 * rnd.unit());
    }
    const Rgb house{0.05, 0.05, 0.08};
    const double cx = b.w * 0.52, s = 170;
    fillRect(cr, {cx - s * 0.62, horizon - 14, s * 1.24, 16}, house);
    houseShape(cr, cx, horizon - 12, s, house);
    // The lit window, and the pale one watching from it.
    const Box win{cx + s * 0.02, horizon - s * 0.37, s * 0.1, s * 0.12};
    fillRect(cr, win, kFlame * 0.9);
    glow(cr, win.x + win.w / 2, win.y + win.h / 2, s * 0.2, kFlame, 0.25);
    fillEllipse(cr, win.x + win.w / 2, win.y + win.h * 0.32, win.w * 0.16, win.h * 0.16,
                {0.8, 0.85, 0.92});
    fillRect(cr, {win.x + win.w * 0.3, win.y + win.h * 0.45, win.w * 0.4, win.h * 0.55},
             {0.75, 0.8, 0.9});
    fillRect(cr, {win.x + win.w * 0.25, win.y + win.h * 0.5, win.w * 0.5, win.h * 0.5},
             {0.75, 0.8, 0.9}, 0.3);
    fillRect(cr, {cx - s * 0.2, horizon - 2, s * 0.5, 40}, house, 0.35);
    mist(cr, b, horizon - 30, horizon + 70, 0.18, 12);
    mist(cr, b, horizon + 40, kFrameTop, 0.12, 13);
    // The boat's bow and an oar in the water close by.
    rgb(cr, {0.16, 0.1, 0.06});
    cairo_move_to(cr, b.w * 0.62, b.h);
    cairo_curve_to(cr, b.w * 0.7, b.h * 0.7, b.w * 0.8, b.h * 0.62, b.w * 0.86, b.h * 0.6);
    cairo_line_to(cr, b.w * 0.9, b.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    line(cr, b.w * 0.2, b.h * 0.95, b.w * 0.34, b.h * 0.58, {0.3, 0.2, 0.12}, 6);
    fillEllipse(cr, b.w * 0.345, b.h * 0.59, 22, 5, {0.5, 0.55, 0.7}, 0.5);
}

// ---- The true ending ----

// Story 3 as the house shakes: a corridor of arches, its pillars cracking, stones and dust
// falling from the ceiling, a sconce swinging.
void corridorShaking(cairo_t* cr, Box b) {
    gradientRect(cr, b, {0.2, 0.15, 0.12}, {0.06, 0.05, 0.04});
    cairo_save(cr);
    // The whole view tilted a little: the floor is moving.
    cairo_translate(cr, b.w / 2, b.h / 2);
    cairo_rotate(cr, -0.03);
    cairo_translate(cr, -b.w / 2, -b.h / 2);
    const double vx = b.w * 0.5, vy = 150;
    // The floor running away, and the far end lit.
    rgb(cr, {0.14, 0.1, 0.08});
    cairo_move_to(cr, -40, b.h + 20);
    cairo_line_to(cr, vx - 40, vy + 40);
    cairo_line_to(cr, vx + 40, vy + 40);
    cairo_line_to(cr, b.w + 40, b.h + 20);
    cairo_close_path(cr);
    cairo_fill(cr);
    glow(cr, vx, vy + 10, 120, kFlame, 0.35);
    for (int i = 5; i >= 0; --i) {
        const double s = std::pow(0.72, i);
        const double w = b.w * 0.95 * s, h = (b.h + 60) * s;
        const double x = vx - w / 2, y = vy + 40 - h * 0.78;
        const Rgb stone = kDarkStone * (1.25 - 0.15 * i);
        // Pillars and the arch between them.
        const double pw = 34 * s;
        fillRect(cr, {x, y + h * 0.25, pw, h * 0.75}, stone);
        fillRect(cr, {x + w - pw, y + h * 0.25, pw, h * 0.75}, stone);
        rgb(cr, stone);
        cairo_set_line_width(cr, 22 * s);
        cairo_arc(cr, vx, y + h * 0.28, w / 2 - pw / 2, kPi, 2 * kPi);
        cairo_stroke(cr);
        // Cracks down the pillars.
        Rand rnd(static_cast<std::uint64_t>(20 + i));
        for (double px : {x + pw * 0.5, x + w - pw * 0.5}) {
            cairo_move_to(cr, px, y + h * 0.3);
            double cx = px, cy = y + h * 0.3;
            for (int k = 0; k < 5; ++k) {
                cx += (rnd.unit() - 0.5) * pw * 0.8;
                cy += h * 0.1;
                cairo_line_to(cr, cx, cy);
            }
            rgb(cr, kBlack);
            cairo_set_line_width(cr, std::max(1.0, 3 * s));
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    // Stones falling through dust, broken from the ceiling.
    Rand rnd(31);
    for (int i = 0; i < 14; ++i) {
        const double x = b.w * (0.1 + 0.8 * rnd.unit()), y = 30 + 240 * rnd.unit();
        const double s = 14 + 26 * rnd.unit();
        fillEllipse(cr, x, y - s * 2, s * 0.4, s * 1.8, {0.6, 0.55, 0.5}, 0.18);
        cairo_new_path(cr);
        for (int k = 0; k < 6; ++k) {
            const double a = k * kPi / 3 + rnd.unit() * 0.5, r = s * (0.35 + 0.25 * rnd.unit());
            cairo_line_to(cr, x + std::cos(a) * r, y + std::sin(a) * r * 0.8);
        }
        cairo_close_path(cr);
        gradientSource(cr, y - s / 2, y + s / 2, kStone * 1.15, kStone * 0.45);
        cairo_fill(cr);
    }
    for (int i = 0; i < 9; ++i) {
        fillEllipse(cr, b.w * rnd.unit(), 40 + 200 * rnd.unit(), 60 + 80 * rnd.unit(),
                    20 + 30 * rnd.unit(), {0.55, 0.5, 0.45}, 0.12);
    }
    // A sconce on the left pillar, swung aside, its flame streaming.
    line(cr, 70, 120, 96, 170, kDarkBrass, 4);
    fillRect(cr, {88, 170, 16, 30}, kIvory * 0.85);
    flame(cr, 96, 170, 16);
}

// ---- Years later ----

// The door of the way out, standing alone among the broken walls by the lake under a grey sky.
// `state`: 0 shut, 1 open with light pouring out, 2 fallen to fragments.
void doorInTheRuin(cairo_t* cr, Box b, int state) {
    const double horizon = 168;
    skyAndLake(cr, b, horizon, {0.36, 0.38, 0.44}, {0.66, 0.66, 0.68}, {0.22, 0.26, 0.3},
               {0.42, 0.46, 0.5}, {0.3, 0.33, 0.34});
    // Low clouds, darker where the thunder is.
    Rand rnd(41);
    for (int i = 0; i < 12; ++i) {
        fillEllipse(cr, b.w * rnd.unit(), 20 + 70 * rnd.unit(), 90 + 90 * rnd.unit(),
                    14 + 14 * rnd.unit(), {0.28, 0.29, 0.33}, 0.35);
    }
    // Grass and earth to the frame and under it.
    gradientRect(cr, {0, 236, b.w, b.h - 236}, {0.32, 0.36, 0.24}, {0.14, 0.15, 0.1});
    const Rgb stone{0.55, 0.53, 0.5};
    brokenWall(cr, {0, 150, b.w * 0.3, 100}, stone, 42);
    brokenWall(cr, {b.w * 0.7, 140, b.w * 0.3, 110}, stone, 43);
    brokenWall(cr, {b.w * 0.28, 205, b.w * 0.12, 40}, stone, 44);
    brokenWall(cr, {b.w * 0.6, 200, b.w * 0.12, 45}, stone, 45);
    rubble(cr, 0, b.w, 262, 22, stone, 46);
    const Box arch{b.w * 0.39, 40, b.w * 0.22, 230};
    if (state == 2) {
        // Only its stones are left, in a heap where it stood.
        for (int layer = 0; layer < 3; ++layer) {
            const double in = 25.0 * layer;
            rubble(cr, arch.x - 40 + in, arch.x + arch.w + 40 - in, 266 - 16 * layer, 34, stone,
                   static_cast<std::uint64_t>(47 + layer));
        }
        rubble(cr, arch.x + 30, arch.x + arch.w - 30, 222, 26, {0.4, 0.28, 0.18}, 50);
        glow(cr, b.w / 2, 230, 120, {1, 0.95, 0.8}, 0.25);
        return;
    }
    drawThing(cr, {Thing::Door, {}, state == 1}, arch, 7);
    if (state == 1) {
        // Light brimming out of the open doorway.
        const Box in{arch.x + arch.w * 0.1, arch.y + 9, arch.w * 0.8, arch.h};
        cairo_save(cr);
        cairo_move_to(cr, in.x, in.y + in.h);
        cairo_line_to(cr, in.x, in.y + in.w / 2);
        cairo_arc(cr, in.x + in.w / 2, in.y + in.w / 2, in.w / 2, kPi, 2 * kPi);
        cairo_line_to(cr, in.x + in.w, in.y + in.h);
        cairo_close_path(cr);
        rgb(cr, {1, 0.97, 0.85});
        cairo_fill(cr);
        cairo_restore(cr);
        glow(cr, b.w / 2, 150, 300, {1, 0.95, 0.78}, 0.6);
    }
}

// Story 6: the one room that stood, by day. Its walls and bookcase as they were, the candles long
// out; the sun comes in at a high window, and through it the lake is blue.
void roomThatStood(cairo_t* cr, Box b) {
    masonry(cr, {0, 0, b.w, 300}, {0.62, 0.36, 0.26}, 56, 26, 51);
    // A crack and a tuft of green where the years got in.
    rgb(cr, {0.15, 0.08, 0.05});
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, b.w * 0.8, 0);
    cairo_line_to(cr, b.w * 0.78, 40);
    cairo_line_to(cr, b.w * 0.81, 80);
    cairo_line_to(cr, b.w * 0.79, 130);
    cairo_stroke(cr);
    fillEllipse(cr, b.w * 0.8, 8, 26, 10, kMoss * 1.3);
    gradientRect(cr, {0, 290, b.w, b.h - 290}, {0.42, 0.34, 0.28}, {0.2, 0.16, 0.13});
    fillRect(cr, {0, 286, b.w, 8}, {0.3, 0.18, 0.12});
    // The high window, the sky and the lake in it.
    const Box win{b.w * 0.06, 28, b.w * 0.2, 190};
    rgb(cr, {0.3, 0.2, 0.16});
    roundPath(cr, {win.x - 12, win.y - 12, win.w + 24, win.h + 24}, 10);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_rectangle(cr, win.x, win.y, win.w, win.h);
    cairo_clip(cr);
    skyAndLake(cr, win, win.y + win.h * 0.52, kDaySky, {0.78, 0.88, 0.96}, kDayLake,
               {0.3, 0.58, 0.88}, {0.36, 0.5, 0.4});
    glints(cr, {win.x, win.y + win.h * 0.55, win.w, win.h * 0.45}, {1, 1, 0.95}, 0.8, 52);
    cairo_restore(cr);
    line(cr, win.x + win.w / 2, win.y, win.x + win.w / 2, win.y + win.h, {0.25, 0.16, 0.1}, 5);
    line(cr, win.x, win.y + win.h * 0.4, win.x + win.w, win.y + win.h * 0.4, {0.25, 0.16, 0.1}, 5);
    // A bookcase, as it was, dust on its books.
    const Box shelf{b.w * 0.68, 70, b.w * 0.18, 230};
    fillRect(cr, shelf, kDarkWood);
    Rand rnd(53);
    for (int row = 0; row < 4; ++row) {
        const double y = shelf.y + 10 + row * 54;
        fillRect(cr, {shelf.x + 6, y + 44, shelf.w - 12, 5}, kWood);
        for (double x = shelf.x + 8; x < shelf.x + shelf.w - 16;) {
            const double w = 8 + 6 * rnd.unit();
            const Rgb spines[] = {kCloth, {0.2, 0.25, 0.4}, {0.25, 0.3, 0.18}, kWood * 1.3};
            fillRect(cr, {x, y + 8 + 6 * rnd.unit(), w, 36},
                     spines[row % 4] * (0.8 + 0.4 * rnd.unit()));
            x += w + 1.5;
        }
    }
    // A cold candle in its sconce.
    fillRect(cr, {b.w * 0.58, 120, 18, 6}, kDarkBrass);
    fillRect(cr, {b.w * 0.58 + 5, 96, 8, 24}, kIvory * 0.7);
    // The sun's shaft from the window to the floor, dust turning in it.
    rgb(cr, {1, 0.95, 0.75}, 0.22);
    cairo_move_to(cr, win.x, win.y);
    cairo_line_to(cr, win.x + win.w, win.y);
    cairo_line_to(cr, b.w * 0.62, b.h);
    cairo_line_to(cr, b.w * 0.2, b.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    fillEllipse(cr, b.w * 0.42, 330, 190, 40, {1, 0.92, 0.7}, 0.3);
    for (int i = 0; i < 40; ++i) {
        const double t = rnd.unit();
        fillEllipse(cr, win.x + win.w * rnd.unit() + t * b.w * 0.25, win.y + t * 300, 1.3, 1.3,
                    {1, 1, 0.9}, 0.5);
    }
    glow(cr, win.x + win.w / 2, win.y + win.h / 2, 260, {1, 0.97, 0.85}, 0.25);
    cairo_pattern_t* p = cairo_pattern_create_radial(b.w * 0.35, b.h * 0.4, b.h * 0.4, b.w * 0.4,
                                                     b.h / 2, b.w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.03, 0.02, 0.55);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Story 6 leaving the ruin: the lake in the sun under a clear sky, the boat tied at the shore.
void lakeInTheSun(cairo_t* cr, Box b) {
    const double horizon = 140;
    skyAndLake(cr, b, horizon, kDaySky, {0.8, 0.9, 0.98}, {0.06, 0.3, 0.66}, {0.32, 0.6, 0.9},
               {0.38, 0.52, 0.42});
    fillEllipse(cr, b.w * 0.3, 40, 60, 16, {1, 1, 1}, 0.6);
    fillEllipse(cr, b.w * 0.36, 34, 40, 14, {1, 1, 1}, 0.6);
    fillEllipse(cr, b.w * 0.76, 70, 70, 12, {1, 1, 1}, 0.5);
    glints(cr, {0, horizon + 4, b.w, 200}, {1, 1, 0.95}, 0.8, 61);
    // The island's shore: stones, grass, a short jetty and the boat at it.
    rgb(cr, {0.5, 0.46, 0.36});
    cairo_move_to(cr, 0, 240);
    cairo_curve_to(cr, b.w * 0.2, 232, b.w * 0.35, 262, b.w * 0.5, 282);
    cairo_line_to(cr, b.w * 0.5, b.h);
    cairo_line_to(cr, 0, b.h);
    cairo_close_path(cr);
    cairo_fill(cr);
    rgb(cr, {0.35, 0.48, 0.24});
    cairo_move_to(cr, 0, 236);
    cairo_curve_to(cr, b.w * 0.12, 230, b.w * 0.2, 240, b.w * 0.28, 252);
    cairo_line_to(cr, 0, 262);
    cairo_close_path(cr);
    cairo_fill(cr);
    rubble(cr, b.w * 0.02, b.w * 0.45, 276, 18, {0.62, 0.6, 0.55}, 62);
    rubble(cr, b.w * 0.0, b.w * 0.25, 300, 24, {0.55, 0.53, 0.48}, 64);
    fillRect(cr, {b.w * 0.24, 238, b.w * 0.18, 8}, {0.42, 0.3, 0.18});
    for (double x : {0.26, 0.33, 0.4}) fillRect(cr, {b.w * x, 244, 5, 30}, {0.3, 0.2, 0.12});
    rowingBoat(cr, b.w * 0.3, 262, b.w * 0.24, {0.4, 0.26, 0.14});
    line(cr, b.w * 0.405, 244, b.w * 0.49, 256, {0.8, 0.75, 0.6}, 1.5);
    // The ruin's broken wall behind, on the right.
    brokenWall(cr, {b.w * 0.72, 150, b.w * 0.28, 110}, {0.6, 0.57, 0.52}, 63);
}

}  // namespace

bool drawStoryPlace(cairo_t* cr, std::string_view name, Box b) {
    if (name == "novelbackground11.png") return stepsToTheLake(cr, b), true;
    if (name == "novelbackground12.png") return houseAcrossTheMist(cr, b), true;
    if (name == "novelbackground13.png") return corridorShaking(cr, b), true;
    if (name == "novelbackground14.png") return doorInTheRuin(cr, b, 0), true;
    if (name == "novelbackground15.png") return doorInTheRuin(cr, b, 1), true;
    if (name == "novelbackground16.png") return doorInTheRuin(cr, b, 2), true;
    if (name == "novelbackground17.png") return roomThatStood(cr, b), true;
    if (name == "novelbackground18.png") return lakeInTheSun(cr, b), true;
    return false;
}

}  // namespace assetgen::illustrated::detail
