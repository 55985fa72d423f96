// The puzzles' clues in the illustrated pack: the signs they are drawn with and the pictures that
// carry them, each built from the answer the game checks (the organ's melody, the clock's turns,
// the five bricks' order, the counter locks' values), so a picture can never say another answer.
#include "tools/assetgen/illustrate_clues.h"

#include <array>
#include <cmath>
#include <string>

#include "game/exploration/events_table.h"
#include "game/exploration/puzzles.h"

namespace assetgen::illustrated::clues {

using namespace paint;

namespace {

// A point in a sign's own square: x runs right and y runs down, as on the cairo surface, so a
// negative y is above the centre.
struct Pt {
    double x, y;
};

// A path through points of the unit square about (0, 0), scaled by s about (cx, cy).
void poly(cairo_t* cr, std::initializer_list<Pt> pts, double cx, double cy, double s, bool close) {
    // The path is only added to, never cleared or painted here, so several calls can build one
    // sign that a single stroke or fill then finishes. The first point moves the pen, which keeps
    // each figure apart from the one before it.
    bool first = true;
    for (const Pt& p : pts) {
        if (first) {
            cairo_move_to(cr, cx + p.x * s, cy + p.y * s);
        } else {
            cairo_line_to(cr, cx + p.x * s, cy + p.y * s);
        }
        first = false;
    }
    // Closing adds the last side and gives a proper join at the first corner. Open figures such as
    // crosses and arrow shafts pass false.
    if (close) cairo_close_path(cr);
}

// Paints whatever path has been gathered so far and, as cairo_stroke does, leaves the path empty
// for the next shape. The colour, width and round caps and joins stay set on the context
// afterwards.
void stroke(cairo_t* cr, Rgb ink, double width) {
    rgb(cr, ink);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void ring(cairo_t* cr, double cx, double cy, double r, Rgb ink, double width) {
    // Without a new subpath cairo would draw a straight line from the current point to the start
    // of the arc. Any path still pending is stroked together with the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    stroke(cr, ink, width);
}

// Walks twice as many corners as the star has points, switching between the outer radius r and the
// inner radius r * inner. It leaves the closed path to the caller, since one sign strokes it and
// the brick stars fill it.
void starPath(cairo_t* cr, double cx, double cy, double r, int points, double inner) {
    for (int i = 0; i < points * 2; ++i) {
        // Starting at -kPi / 2 puts the first tip straight up, because y grows downwards. With 5
        // points the step is 36 degrees: tips at -90, -18, 54 and so on, with the inner corners
        // halfway between.
        const double a = -kPi / 2 + i * kPi / points;
        const double rr = i % 2 ? r * inner : r;
        if (i == 0) {
            cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        } else {
            cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
        }
    }
    cairo_close_path(cr);
}

// Writes a short text centred in the box, in the house's old serif.
void words(cairo_t* cr, const std::string& s, Box b, double size, Rgb ink) {
    // The text helper takes its colour as three doubles, so the Rgb is unpacked first.
    const double c[3] = {ink.r, ink.g, ink.b};
    detail::text(cr, s, b, size, c);
}

// Builds a ragged outline by walking the rectangle clockwise from its top left corner and nudging
// each point at random. The nudges come from the seed, and x is drawn before y for each point, so
// reordering the draws would change the shape of the sheet.
void paper(cairo_t* cr, Box p, std::uint64_t seed) {
    // Old paper: yellowed, its edges torn and darker.
    Rand rnd(seed);
    cairo_new_path(cr);
    // 24 points make six to a side. Point 6 has t = 0.25 and so falls in the second branch at its
    // very start, which is the top right corner; no corner is skipped or visited twice.
    const int n = 24;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        double x, y;
        if (t < 0.25) {
            x = p.x + p.w * (t / 0.25), y = p.y;
        } else if (t < 0.5) {
            x = p.x + p.w, y = p.y + p.h * ((t - 0.25) / 0.25);
        } else if (t < 0.75) {
            x = p.x + p.w * (1 - (t - 0.5) / 0.25), y = p.y + p.h;
        } else {
            x = p.x, y = p.y + p.h * (1 - (t - 0.75) / 0.25);
        }
        // The shift is at most 2% of the shorter side either way: (unit - 0.5) * j * 2 runs from
        // -j to j for a unit value in 0 to 1. The sheet may therefore stick out of its box by that
        // much.
        const double j = std::min(p.w, p.h) * 0.02;
        x += (rnd.unit() - 0.5) * j * 2;
        y += (rnd.unit() - 0.5) * j * 2;
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
    // The shading runs from the middle out to 0.7 of the width, and cairo carries the last colour
    // on beyond that. On a wide sheet the side edges, at 0.5 of the width, are about 0.7 of the
    // way to the dark tone.
    cairo_pattern_t* g = cairo_pattern_create_radial(p.x + p.w / 2, p.y + p.h / 2, 1, p.x + p.w / 2,
                                                     p.y + p.h / 2, p.w * 0.7);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.93, 0.88, 0.72);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.70, 0.60, 0.42);
    cairo_set_source(cr, g);
    // The path is preserved because the same torn outline is stroked as the darker edge below.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern once it is set as the source, so the
    // reference made here must be given up or it leaks.
    cairo_pattern_destroy(g);
    rgb(cr, {0.45, 0.35, 0.22});
    cairo_set_line_width(cr, std::max(1.0, p.w * 0.006));
    cairo_stroke(cr);
}

constexpr Rgb kInk{0.22, 0.13, 0.08};
constexpr Rgb kRedInk{0.72, 0.08, 0.06};

}  // namespace

// ---- What the clues say ----

std::span<const int> melody() {
    // The result is a view of the puzzle table's own numbers, not a copy, so it is good only as
    // long as that table lives. If the sequence isn't found the view is empty, and the stave then
    // has no notes.
    const puzzles::KeySequence* organ = puzzles::findSequence("organ");
    return organ ? std::span<const int>(organ->answer) : std::span<const int>();
}

std::span<const int> strikes() {
    // Also a view into the table. The values are brick numbers in the order of striking, which the
    // atomizer picture matches against 1 to 5.
    const puzzles::KeySequence* buttons = puzzles::findSequence("buttons");
    return buttons ? std::span<const int>(buttons->answer) : std::span<const int>();
}

std::vector<int> lockValues(std::string_view lock) {
    const puzzles::CounterLock* p = puzzles::findCounterLock(lock);
    // An unknown lock gives an empty list instead of an error. The pictures that index into the
    // list check its size first and show 0 for a missing value.
    if (!p) return {};
    return p->required;
}

std::vector<ClockStep> clockSteps() {
    std::vector<ClockStep> out;
    // Each stage stores the direction that follows it, while a step needs the direction that leads
    // to it, so the flag is carried from one stage to the next.
    bool clockwise = true;  // the hand's first turns go clockwise
    const puzzles::Dial* clock = puzzles::findDial("clock");
    if (!clock) return out;
    for (const puzzles::DialStage& s : clock->stages) {
        // The step is stored before the flag is updated. If two stages have clockwiseAfter false
        // and then true, the steps are clockwise and then anticlockwise; the last stage's flag is
        // read but affects no step.
        out.push_back({s.hour, clockwise});
        clockwise = s.clockwiseAfter;
    }
    return out;
}

// Tells which way a turn button's picture stands for: 1 clockwise, -1 anticlockwise, and 0 for any
// other file, or when there is no clock or it has no clockwise picture.
int turnButtonWay(std::string_view file) {
    const puzzles::Dial* clock = puzzles::findDial("clock");
    if (!clock || !clock->clockwisePicture) return 0;
    if (file == clock->clockwisePicture) return 1;
    if (file == clock->anticlockwisePicture) return -1;
    return 0;
}

const char* roman(int n) {
    static const char* kNumerals[] = {"",    "I",    "II", "III", "IV", "V",  "VI",
                                      "VII", "VIII", "IX", "X",   "XI", "XII"};
    // Zero and numbers outside 0 to 12 give an empty string, so a caller that means twelve by hour
    // 0 must change it to 12 first, as the small dials do.
    return n >= 0 && n <= 12 ? kNumerals[n] : "";
}

// ---- Signs ----

void keySign(cairo_t* cr, int key, double cx, double cy, double s, Rgb ink) {
    // The stroke grows with the sign but never drops below 1.5 units, so small signs above the
    // stave keep visible lines.
    const double w = std::max(1.5, s * 0.11);
    cairo_new_path(cr);
    // Keys count from 1, so key 1 is the sun and key 12 the eye; 13 would start again at the sun.
    // The order of the cases ties each key to its sign, and changing it changes what the stave
    // tells the player.
    switch ((key - 1) % 12) {
        case 0:  // the sun: a ring and its point
            ring(cr, cx, cy, s * 0.36, ink, w);
            fillEllipse(cr, cx, cy, s * 0.1, s * 0.1, ink);
            break;
        case 1:  // the moon
            // The crescent is one closed outline. The outer arc runs from 63 to 297 degrees
            // through the left side, and the smaller inner arc runs back from 261 to 99, leaving
            // the horns pointing right. Cairo joins the arcs' ends with short lines.
            cairo_arc(cr, cx, cy, s * 0.4, kPi * 0.35, kPi * 1.65);
            cairo_arc_negative(cr, cx - s * 0.02, cy, s * 0.3, kPi * 1.45, kPi * 0.55);
            cairo_close_path(cr);
            rgb(cr, ink);
            cairo_fill(cr);
            break;
        case 2:  // a star
            starPath(cr, cx, cy + s * 0.04, s * 0.45, 5, 0.42);
            stroke(cr, ink, w);
            break;
        case 3:  // a triangle
            poly(cr, {{0, -0.42}, {0.42, 0.34}, {-0.42, 0.34}}, cx, cy, s, true);
            stroke(cr, ink, w);
            break;
        case 4:  // a square
            poly(cr, {{-0.34, -0.34}, {0.34, -0.34}, {0.34, 0.34}, {-0.34, 0.34}}, cx, cy, s, true);
            stroke(cr, ink, w);
            break;
        case 5:  // a diamond with its middle filled
            poly(cr, {{0, -0.46}, {0.36, 0}, {0, 0.46}, {-0.36, 0}}, cx, cy, s, true);
            stroke(cr, ink, w);
            poly(cr, {{0, -0.18}, {0.14, 0}, {0, 0.18}, {-0.14, 0}}, cx, cy, s, true);
            rgb(cr, ink);
            cairo_fill(cr);
            break;
        case 6:  // a cross
            poly(cr, {{0, -0.45}, {0, 0.45}}, cx, cy, s, false);
            poly(cr, {{-0.3, -0.15}, {0.3, -0.15}}, cx, cy, s, false);
            // Both bars are separate subpaths of one path, so a single stroke paints them.
            stroke(cr, ink, w * 1.2);
            break;
        case 7:  // two waves
            for (double dy : {-0.14, 0.16}) {
                cairo_move_to(cr, cx - s * 0.42, cy + s * dy);
                cairo_curve_to(cr, cx - s * 0.2, cy + s * (dy - 0.25), cx, cy + s * (dy + 0.25),
                               cx + s * 0.1, cy + s * dy);
                cairo_curve_to(cr, cx + s * 0.2, cy + s * (dy - 0.2), cx + s * 0.35,
                               cy + s * (dy - 0.1), cx + s * 0.42, cy + s * dy);
            }
            stroke(cr, ink, w);
            break;
        case 8:  // a trident
            poly(cr, {{0, -0.2}, {0, 0.46}}, cx, cy, s, false);
            poly(cr, {{-0.3, 0.2}, {0, 0.3}}, cx, cy, s, false);
            cairo_move_to(cr, cx - s * 0.32, cy - s * 0.42);
            cairo_curve_to(cr, cx - s * 0.32, cy, cx + s * 0.32, cy, cx + s * 0.32, cy - s * 0.42);
            poly(cr, {{0, -0.46}, {0, -0.15}}, cx, cy, s, false);
            stroke(cr, ink, w);
            break;
        case 9:  // an hourglass
            // The corners are listed in a zigzag: top left, top right, bottom left, bottom right.
            // The sides therefore cross in the middle, and closing the path adds the second
            // diagonal; in ring order this would be a plain rectangle.
            poly(cr, {{-0.32, -0.42}, {0.32, -0.42}, {-0.32, 0.42}, {0.32, 0.42}}, cx, cy, s, true);
            stroke(cr, ink, w);
            break;
        case 10:  // an arrow up
            poly(cr, {{0, 0.45}, {0, -0.4}}, cx, cy, s, false);
            poly(cr, {{-0.28, -0.12}, {0, -0.44}, {0.28, -0.12}}, cx, cy, s, false);
            stroke(cr, ink, w);
            break;
        default:  // an eye
            cairo_move_to(cr, cx - s * 0.45, cy);
            cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.35, cx + s * 0.2, cy - s * 0.35,
                           cx + s * 0.45, cy);
            cairo_curve_to(cr, cx + s * 0.2, cy + s * 0.35, cx - s * 0.2, cy + s * 0.35,
                           cx - s * 0.45, cy);
            stroke(cr, ink, w);
            // The outline's stroke has emptied the path, so the pupil is filled as a shape of its
            // own.
            fillEllipse(cr, cx, cy, s * 0.12, s * 0.12, ink);
            break;
    }
}

void rowSign(cairo_t* cr, int row, double cx, double cy, double s, Rgb ink) {
    cairo_new_path(cr);
    // The colour is set once for all the fills below; the leaf changes it for its vein after its
    // body is filled.
    rgb(cr, ink);
    // Rows count from 1, giving flame, drop, leaf and bell. The apple's underside picks its signs
    // by the same row numbers, so the order here must stay in step with the lock's rows.
    switch ((row - 1) % 4) {
        case 0:  // a flame
            cairo_move_to(cr, cx, cy - s * 0.48);
            cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.05, cx + s * 0.38, cy + s * 0.45, cx,
                           cy + s * 0.45);
            cairo_curve_to(cr, cx - s * 0.38, cy + s * 0.45, cx - s * 0.4, cy + s * 0.05,
                           cx - s * 0.12, cy - s * 0.15);
            cairo_curve_to(cr, cx - s * 0.1, cy + s * 0.05, cx, cy + s * 0.05, cx, cy - s * 0.48);
            cairo_fill(cr);
            break;
        case 1:  // a drop
            cairo_move_to(cr, cx, cy - s * 0.48);
            cairo_curve_to(cr, cx + s * 0.2, cy - s * 0.15, cx + s * 0.36, cy + s * 0.05,
                           cx + s * 0.36, cy + s * 0.18);
            // The curve arrives at the right end of this half circle, and the angles 0 to kPi
            // sweep through the bottom because y grows downwards. It ends at the left, where the
            // next curve climbs back to the tip.
            cairo_arc(cr, cx, cy + s * 0.18, s * 0.36, 0, kPi);
            cairo_curve_to(cr, cx - s * 0.36, cy + s * 0.05, cx - s * 0.2, cy - s * 0.15, cx,
                           cy - s * 0.48);
            cairo_fill(cr);
            break;
        case 2:  // a leaf and its vein
            cairo_move_to(cr, cx - s * 0.42, cy + s * 0.42);
            cairo_curve_to(cr, cx - s * 0.45, cy - s * 0.2, cx + s * 0.1, cy - s * 0.45,
                           cx + s * 0.45, cy - s * 0.45);
            cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.1, cx + s * 0.2, cy + s * 0.45,
                           cx - s * 0.42, cy + s * 0.42);
            cairo_fill(cr);
            // The vein needs the leaf filled first: it lies on top in a darker shade of the same
            // ink.
            poly(cr, {{-0.42, 0.42}, {0.3, -0.3}}, cx, cy, s, false);
            stroke(cr, ink * 0.4, std::max(1.0, s * 0.05));
            break;
        default:  // a bell
            cairo_move_to(cr, cx - s * 0.4, cy + s * 0.3);
            cairo_curve_to(cr, cx - s * 0.25, cy + s * 0.2, cx - s * 0.3, cy - s * 0.4, cx,
                           cy - s * 0.4);
            cairo_curve_to(cr, cx + s * 0.3, cy - s * 0.4, cx + s * 0.25, cy + s * 0.2,
                           cx + s * 0.4, cy + s * 0.3);
            cairo_close_path(cr);
            cairo_fill(cr);
            // The clapper's top, at 0.38 - 0.08 = 0.30 of s, just touches the mouth of the bell,
            // so it hangs below it. The knob overlaps the crown slightly so that no gap shows.
            fillEllipse(cr, cx, cy + s * 0.38, s * 0.1, s * 0.08, ink);
            fillEllipse(cr, cx, cy - s * 0.44, s * 0.07, s * 0.06, ink);
            break;
    }
}

void letter(cairo_t* cr, int i, double cx, double cy, double s, Rgb ink) {
    // Six letters of an old script, strokes only.
    cairo_new_path(cr);
    // Letters count from 0, unlike keys, rows, wheels and bricks, which count from 1. The index is
    // also the position of the letter's number in the lock that the grate draws from.
    switch (i % 6) {
        case 0:
            poly(cr, {{-0.15, 0.5}, {-0.15, -0.5}}, cx, cy, s, false);
            poly(cr, {{-0.15, -0.2}, {0.3, -0.45}}, cx, cy, s, false);
            poly(cr, {{-0.15, 0.08}, {0.3, -0.17}}, cx, cy, s, false);
            break;
        case 1:
            poly(cr, {{-0.25, 0.5}, {-0.25, -0.5}, {0.25, -0.18}, {0.25, 0.5}}, cx, cy, s, false);
            break;
        case 2:
            poly(cr, {{-0.2, 0.5}, {-0.2, -0.5}}, cx, cy, s, false);
            poly(cr, {{-0.2, -0.28}, {0.22, 0}, {-0.2, 0.28}}, cx, cy, s, false);
            break;
        case 3:
            poly(cr, {{0, 0.5}, {0, -0.5}}, cx, cy, s, false);
            poly(cr, {{-0.35, -0.45}, {0, -0.05}, {0.35, -0.45}}, cx, cy, s, false);
            break;
        case 4:
            poly(cr, {{0, -0.5}, {0.28, -0.15}, {0, 0.2}, {-0.28, -0.15}}, cx, cy, s, true);
            // The legs start at the midpoints of the diamond's two lower sides, (0.28, -0.15) to
            // (0, 0.2) giving (0.14, 0.025), and cross on the way down.
            poly(cr, {{-0.14, 0.025}, {0.3, 0.5}}, cx, cy, s, false);
            poly(cr, {{0.14, 0.025}, {-0.3, 0.5}}, cx, cy, s, false);
            break;
        default:
            poly(cr, {{-0.3, 0.5}, {-0.3, -0.5}, {0.3, 0.05}}, cx, cy, s, false);
            poly(cr, {{0.3, 0.5}, {0.3, -0.5}, {-0.3, 0.05}}, cx, cy, s, false);
            break;
    }
    // One stroke paints all the lines gathered by the chosen case, so every letter has the same
    // weight at a given size.
    stroke(cr, ink, std::max(1.5, s * 0.1));
}

// Draws the thing that stands for a wheel: 1 an apple, 2 a candle, 3 a key, with higher numbers
// wrapping round. The icon form gives the apple a flat colour and the key a lighter metal; the
// candle is the same in both.
void stillLifeThing(cairo_t* cr, int wheel, double cx, double cy, double s, bool icon) {
    switch ((wheel - 1) % 3) {
        case 0: {  // an apple
            const Rgb red{0.72, 0.1, 0.07};
            cairo_pattern_t* p = cairo_pattern_create_radial(cx - s * 0.12, cy - s * 0.05, 1, cx,
                                                             cy + s * 0.05, s * 0.42);
            // For an icon both stops are the same red, which makes the gradient flat. Otherwise
            // the bright stop has a red of 0.72 * 1.5 = 1.08, which cairo clamps to 1.
            const Rgb hi = icon ? red : red * 1.5, lo = icon ? red : red * 0.55;
            cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
            cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
            cairo_set_source(cr, p);
            cairo_move_to(cr, cx, cy - s * 0.22);
            cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.45, cx + s * 0.55, cy + s * 0.45, cx,
                           cy + s * 0.42);
            cairo_curve_to(cr, cx - s * 0.55, cy + s * 0.45, cx - s * 0.5, cy - s * 0.45, cx,
                           cy - s * 0.22);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            line(cr, cx, cy - s * 0.2, cx + s * 0.06, cy - s * 0.45, kDarkWood, s * 0.06);
            fillEllipse(cr, cx + s * 0.18, cy - s * 0.38, s * 0.12, s * 0.05, {0.3, 0.5, 0.2});
            break;
        }
        case 1: {  // a lit candle in a short holder
            fillEllipse(cr, cx, cy + s * 0.42, s * 0.32, s * 0.07, kBrass);
            fillRect(cr, {cx - s * 0.1, cy - s * 0.2, s * 0.2, s * 0.6}, kIvory * 0.95);
            line(cr, cx, cy - s * 0.2, cx, cy - s * 0.28, kBlack, s * 0.03);
            flame(cr, cx, cy - s * 0.26, s * 0.2);
            break;
        }
        default: {  // an iron key
            const Rgb iron = icon ? Rgb{0.75, 0.7, 0.6} : Rgb{0.55, 0.52, 0.5};
            rgb(cr, iron);
            cairo_set_line_width(cr, s * 0.08);
            // Keeps the bow's circle from being joined by a line to an earlier current point.
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx - s * 0.28, cy, s * 0.15, 0, 2 * kPi);
            cairo_stroke(cr);
            // The shaft starts at -0.14, just under the bow's right edge at -0.13, and ends at
            // 0.44, level with the outer of the two bits.
            fillRect(cr, {cx - s * 0.14, cy - s * 0.04, s * 0.58, s * 0.08}, iron);
            fillRect(cr, {cx + s * 0.26, cy, s * 0.07, s * 0.16}, iron);
            fillRect(cr, {cx + s * 0.37, cy, s * 0.07, s * 0.2}, iron);
            break;
        }
    }
}

void brickStar(cairo_t* cr, double cx, double cy, double r, Rgb ink) {
    cairo_new_path(cr);
    // Four points and a small inner radius give a thin cross-like star with its tips up, right,
    // down and left.
    starPath(cr, cx, cy, r, 4, 0.32);
    rgb(cr, ink);
    cairo_fill(cr);
}

void brickCentre(int button, double& fx, double& fy) {
    // The five bricks' places in their close-up (the pressed pictures' centres).
    static constexpr double kAt[5][2] = {
        {0.5, 0.21}, {0.386, 0.444}, {0.619, 0.44}, {0.3875, 0.704}, {0.62, 0.706}};
    // A number outside 1 to 5 takes the nearest brick, so the table is never read out of bounds.
    // The results are fractions of the picture's width and height, not pixels.
    const int i = std::clamp(button, 1, 5) - 1;
    fx = kAt[i][0];
    fy = kAt[i][1];
}

// ---- Clue pictures ----

namespace {

// White key k (1-8) is C up to the next C; black key 9-12 is the sharp of C, D, F, G. The staff
// step of a key (0 the bottom line, E) and whether it carries a sharp.
void keyPitch(int key, int& step, bool& sharp) {
    // Step 0 is the bottom line and each step is half a gap, so C is -2, one ledger line below the
    // staff, and the upper C is 5.
    static constexpr int kWhite[8] = {-2, -1, 0, 1, 2, 3, 4, 5};
    // There is no entry for 0 because E has no black key after it. Key 11, for example, takes
    // entry 2, which is step 1, and so is drawn as F with a sharp.
    static constexpr int kBlack[4] = {-2, -1, 1, 2};
    sharp = key > 8;
    step = sharp ? kBlack[(key - 9) % 4] : kWhite[(key - 1) % 8];
}

void madonna(cairo_t* cr, double cx, double cy, double r) {
    // A small oval picture of the Madonna: a blue mantle, a pale face, a gold halo.
    fillEllipse(cr, cx, cy, r * 0.8, r, kBrass * 0.9);
    fillEllipse(cr, cx, cy, r * 0.7, r * 0.9, {0.85, 0.8, 0.68});
    // The halo goes on before the mantle and the face, which cover its middle. Its top at 0.67 of
    // r stands a little above the mantle's 0.62, so a rim of gold still shows.
    fillEllipse(cr, cx, cy - r * 0.35, r * 0.32, r * 0.32, {1.0, 0.85, 0.4}, 0.8);
    rgb(cr, {0.2, 0.3, 0.6});
    cairo_move_to(cr, cx - r * 0.55, cy + r * 0.85);
    cairo_curve_to(cr, cx - r * 0.5, cy - r * 0.1, cx - r * 0.3, cy - r * 0.6, cx, cy - r * 0.62);
    cairo_curve_to(cr, cx + r * 0.3, cy - r * 0.6, cx + r * 0.5, cy - r * 0.1, cx + r * 0.55,
                   cy + r * 0.85);
    cairo_close_path(cr);
    cairo_fill(cr);
    fillEllipse(cr, cx, cy - r * 0.3, r * 0.18, r * 0.22, {0.95, 0.85, 0.75});
}

}  // namespace

void stave(cairo_t* cr, Box b, bool signs) {
    // Lengths below are taken from this sheet, not from the whole box, so the drawing stays on the
    // paper when the box changes shape.
    const Box p{b.x + b.w * 0.03, b.y + b.h * 0.1, b.w * 0.94, b.h * 0.8};
    paper(cr, p, 17);
    madonna(cr, p.x + p.w * 0.13, p.y + p.h * 0.2, p.h * 0.13);
    // The staff across the lower half, a clef at its head.
    const double gap = p.h * 0.065, bottom = p.y + p.h * 0.8;
    const double x0 = p.x + p.w * 0.05, x1 = p.x + p.w * 0.95;
    for (int i = 0; i < 5; ++i) line(cr, x0, bottom - i * gap, x1, bottom - i * gap, kInk, 1.2);
    line(cr, x0, bottom, x0, bottom - 4 * gap, kInk, 1.5);
    line(cr, x1, bottom, x1, bottom - 4 * gap, kInk, 1.5);
    rgb(cr, kInk);
    cairo_set_line_width(cr, 1.6);
    const double cx = x0 + gap * 1.1;
    // The clef is three curves end to end in one open path, measured in gaps so that it scales
    // with the staff.
    cairo_move_to(cr, cx + gap * 0.3, bottom + gap * 0.8);
    cairo_curve_to(cr, cx - gap * 0.5, bottom + gap * 0.6, cx + gap * 0.6, bottom - gap * 5.2, cx,
                   bottom - gap * 4.8);
    cairo_curve_to(cr, cx - gap * 0.9, bottom - gap * 3.5, cx + gap * 1.2, bottom - gap * 1.2,
                   cx + gap * 0.5, bottom - gap * 0.6);
    cairo_curve_to(cr, cx - gap * 0.4, bottom - gap * 0.2, cx - gap * 0.9, bottom - gap * 1.8, cx,
                   bottom - gap * 2.0);
    cairo_stroke(cr);
    // Without signs the sheet keeps its staff and clef but shows no notes at all, so it gives away
    // nothing of the melody.
    if (!signs) return;
    // The melody, a note for each key, its key's sign risen above it in blue.
    const std::span<const int> keys = melody();
    // The notes start 3.2 gaps in, past the clef, and stop one gap before the end. The minimum of
    // 1 avoids a division by zero when the melody is empty.
    const double left = x0 + gap * 3.2, step = (x1 - gap - left) / std::max<size_t>(1, keys.size());
    const Rgb blue{0.12, 0.28, 0.7};
    for (size_t i = 0; i < keys.size(); ++i) {
        int st = 0;
        bool sharp = false;
        keyPitch(keys[i], st, sharp);
        const double x = left + step * (static_cast<double>(i) + 0.5);
        // Half a gap for each step: step 2, a G, lies one full gap up, on the second line from the
        // bottom.
        const double y = bottom - st * gap / 2;
        // Ledger lines fall on even steps below the staff. A C at -2 gets one line through its
        // head, while a D at -1 fails the test at once and hangs free.
        for (int l = -2; l >= st; l -= 2) {
            line(cr, x - gap * 0.9, bottom - l * gap / 2, x + gap * 0.9, bottom - l * gap / 2, kInk,
                 1.2);
        }
        // The tilt applies to the note's head alone; the restore must come before the stem, which
        // is given in the sheet's own coordinates.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, -0.35);
        fillEllipse(cr, 0, 0, gap * 0.62, gap * 0.45, kInk);
        cairo_restore(cr);
        line(cr, x + gap * 0.55, y, x + gap * 0.55, y - gap * 3.2, kInk, 1.3);
        if (sharp) {
            const double ink[3] = {kInk.r, kInk.g, kInk.b};
            detail::text(cr, "#", {x - gap * 2.2, y - gap, gap * 1.2, gap * 2}, gap * 1.6, ink);
        }
        // The sign is looked up from the same key as the note, so the two agree. Its size is at
        // most 0.82 of the spacing, which keeps neighbours apart, and at most 0.16 of the sheet's
        // height: centred at 0.42, it ends by 0.50, above the top line at 0.54.
        keySign(cr, keys[i], x, p.y + p.h * 0.42, std::min(step * 0.82, p.h * 0.16), blue);
    }
}

void scrap(cairo_t* cr, Box b, bool large) {
    // The close view is a nearly full sheet, the other a low strip; both hold the same six
    // letters, placed by fractions of the sheet.
    const Box p = large ? Box{b.x + b.w * 0.07, b.y + b.h * 0.14, b.w * 0.76, b.h * 0.76}
                        : Box{b.x + b.w * 0.04, b.y + b.h * 0.22, b.w * 0.92, b.h * 0.56};
    paper(cr, p, 22);
    // Faint ruled lines, and the six letters in a row across them.
    for (int i = 1; i < 4; ++i) {
        const double y = p.y + p.h * i / 4;
        line(cr, p.x + p.w * 0.04, y, p.x + p.w * 0.96, y, {0.6, 0.5, 0.36}, 1, 0.5);
    }
    // The six cells fill 0.86 of the width, leaving a margin of 0.07 on either side.
    const double cell = p.w * 0.86 / 6;
    for (int i = 0; i < 6; ++i) {
        // The letters stand in index order from left to right. The grate shows them shuffled, each
        // with its number, so this row tells in which order those numbers are to be read.
        letter(cr, i, p.x + p.w * 0.07 + cell * (i + 0.5), p.y + p.h * 0.5, cell * 0.72, kInk);
    }
    if (large) {
        // A brown stain at a corner, where the water reached it.
        fillEllipse(cr, p.x + p.w * 0.85, p.y + p.h * 0.85, p.w * 0.08, p.h * 0.07,
                    {0.5, 0.38, 0.22}, 0.25);
    }
}

void grill(cairo_t* cr, Box b, bool hot) {
    // An iron wire grate in a ring; six of its squares carry a letter and its number, scratched
    // into the iron.
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = std::min(b.w, b.h) * 0.47;
    const Rgb iron = hot ? Rgb{0.8, 0.22, 0.05} : Rgb{0.42, 0.42, 0.44};
    fillEllipse(cr, cx, cy, r, r, hot ? Rgb{0.35, 0.08, 0.02} : Rgb{0.14, 0.13, 0.13});
    // The clip cuts the straight wires to the round shape. It has to be undone before the ring and
    // the plates are drawn, or they would be cut as well.
    cairo_save(cr);
    ellipsePath(cr, cx, cy, r * 0.95, r * 0.95);
    cairo_clip(cr);
    const double cell = r * 2 / 7;
    for (int i = 0; i <= 7; ++i) {
        const double t = cx - r + i * cell;
        line(cr, t, cy - r, t, cy + r, iron, std::max(1.5, r * 0.025));
        const double u = cy - r + i * cell;
        line(cr, cx - r, u, cx + r, u, iron, std::max(1.5, r * 0.025));
    }
    cairo_restore(cr);
    // The ring's band runs from 0.94 to 1.00 of r when its width is 0.06 of r, and so hides the
    // wires' cut ends at 0.95.
    ring(cr, cx, cy, r * 0.97, hot ? iron : Rgb{0.55, 0.55, 0.56}, std::max(2.0, r * 0.06));
    if (hot) return;  // red hot: nothing on it can be read
    const std::vector<int> values = lockValues("riddle6");
    // This must hold each of 0 to 5 once, or a letter would be missing. The top left plate shows
    // letter 3 with the lock's fourth value, the next one letter 0 with the first.
    static constexpr int kOrder[6] = {3, 0, 5, 1, 4, 2};  // the letters' places on the grate
    const Rgb scratch{0.93, 0.9, 0.82};
    for (int k = 0; k < 6; ++k) {
        const int col = k % 3, row = k / 3;
        // Three columns and two rows about the centre. Plates are 1.9 cells wide at a spacing of
        // 2.1, and 2.4 high at 2.6, so 0.2 of a cell of grate shows between them both ways.
        const double x = cx + (col - 1) * cell * 2.1, y = cy + (row - 0.5) * cell * 2.6;
        const Box plate{x - cell * 0.95, y - cell * 1.2, cell * 1.9, cell * 2.4};
        fillRect(cr, plate, {0.2, 0.19, 0.19});
        strokeRect(cr, plate, {0.6, 0.58, 0.55}, 1.2);
        const int which = kOrder[k];
        letter(cr, which, x, y - cell * 0.5, cell * 0.95, scratch);
        // The value is taken by the letter and not by the plate, which is what keeps the clue true
        // to the lock however the plates are shuffled.
        const int value = which < static_cast<int>(values.size()) ? values[which] : 0;
        words(cr, std::to_string(value), {plate.x, y + cell * 0.15, plate.w, cell * 0.95},
              cell * 0.95, scratch);
    }
}

void atomizerUnderside(cairo_t* cr, Box b) {
    // The glass base seen from below: the five stars of the wall, numbered in red in the order
    // they are to be struck.
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = std::min(b.w, b.h) * 0.44;
    shadedDisc(cr, cx, cy, r, cx - r * 0.3, cy - r * 0.3, {0.78, 0.88, 0.94}, {0.36, 0.5, 0.6});
    ring(cr, cx, cy, r, kBrass, r * 0.07);
    ring(cr, cx, cy, r * 0.86, kBrass * 0.7, r * 0.02);
    const std::span<const int> order = strikes();
    for (int button = 1; button <= 5; ++button) {
        double fx = 0, fy = 0;
        brickCentre(button, fx, fy);
        // The bricks' pattern, fitted into the base.
        const double x = cx + (fx - 0.5) * r * 2.3, y = cy + (fy - 0.46) * r * 2.2;
        brickStar(cr, x, y, r * 0.13, {0.16, 0.12, 0.1});
        // Searches the order for this brick and writes its place, counted from 1. A brick that
        // isn't in the order keeps its star but has no numeral.
        for (size_t n = 0; n < order.size(); ++n) {
            if (order[n] != button) continue;
            // On the star's outer side, so that no numeral stands between two stars.
            const double nx = x < cx - r * 0.05 ? x - r * 0.42 : x + r * 0.12;
            words(cr, std::to_string(n + 1), {nx, y - r * 0.15, r * 0.3, r * 0.3}, r * 0.3,
                  kRedInk);
        }
    }
}

void appleUnderside(cairo_t* cr, Box b) {
    // The flat foot of the red apple: the four signs of the four-row lock, each with its number.
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = std::min(b.w, b.h) * 0.45;
    shadedDisc(cr, cx, cy, r, cx, cy, {0.78, 0.16, 0.1}, {0.42, 0.05, 0.04});
    fillEllipse(cr, cx, cy, r * 0.78, r * 0.78, {0.86, 0.8, 0.66});
    ring(cr, cx, cy, r * 0.78, kBrass, r * 0.04);
    const std::vector<int> values = lockValues("riddle5");
    // The top left quarter shows row 3, the top right row 1, the bottom right row 4 and the bottom
    // left row 2. Each row must appear once, and the player matches them by sign, not by place.
    static constexpr int kPlace[4] = {3, 1, 4, 2};  // rows, clockwise from the top left
    const Rgb ink{0.3, 0.08, 0.05};
    for (int i = 0; i < 4; ++i) {
        // Places 0 and 3 are on the left and 0 and 1 at the top, which makes the clockwise walk
        // that the table follows.
        const double x = cx + (i == 0 || i == 3 ? -1 : 1) * r * 0.36;
        const double y = cy + (i < 2 ? -1 : 1) * r * 0.34;
        const int row = kPlace[i];
        rowSign(cr, row, x - r * 0.12, y, r * 0.28, ink);
        // Rows count from 1 and the list from 0, hence the shift by one.
        const int v = row - 1 < static_cast<int>(values.size()) ? values[row - 1] : 0;
        words(cr, std::to_string(v), {x + r * 0.04, y - r * 0.15, r * 0.26, r * 0.3}, r * 0.3, ink);
    }
    line(cr, cx - r * 0.7, cy, cx + r * 0.7, cy, ink, 1, 0.5);
    line(cr, cx, cy - r * 0.7, cx, cy + r * 0.7, ink, 1, 0.5);
}

namespace {

void smallDial(cairo_t* cr, double cx, double cy, double r, const ClockStep& s, int number) {
    fillEllipse(cr, cx, cy, r * 1.08, r * 1.08, kDarkBrass);
    fillEllipse(cr, cx, cy, r, r, kIvory);
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6;
        // Sine for x and minus cosine for y measure the angle clockwise from twelve: hour 3 gives
        // (1, 0), straight to the right. Every third mark is thicker, at 12, 3, 6 and 9.
        line(cr, cx + std::sin(a) * r * 0.8, cy - std::cos(a) * r * 0.8,
             cx + std::sin(a) * r * 0.95, cy - std::cos(a) * r * 0.95, kBlack, i % 3 ? 1.5 : 3.5);
    }
    words(cr, "XII", {cx - r * 0.3, cy - r * 0.78, r * 0.6, r * 0.26}, r * 0.24, kInk);
    // The hand where it stops, and the way it went round to get there.
    const double ha = s.hour * kPi / 6;
    line(cr, cx, cy, cx + std::sin(ha) * r * 0.7, cy - std::cos(ha) * r * 0.7, kBlack, r * 0.09);
    fillEllipse(cr, cx, cy, r * 0.08, r * 0.08, kBlack);
    const Rgb red = kRedInk;
    rgb(cr, red);
    cairo_set_line_width(cr, r * 0.07);
    cairo_new_path(cr);
    // The red arc starts at the top and always covers 108 degrees. It shows only the direction of
    // the turn; how far the hand goes is told by the hand and the numeral.
    const double start = -kPi / 2, end = start + (s.clockwise ? 1 : -1) * kPi * 0.6;
    if (s.clockwise) {
        cairo_arc(cr, cx, cy, r * 1.3, start, end);
    } else {
        // For a falling angle cairo_arc would add a full turn to the end and sweep 252 degrees
        // clockwise instead, which would show the wrong way round.
        cairo_arc_negative(cr, cx, cy, r * 1.3, start, end);
    }
    cairo_stroke(cr);
    const double ax = cx + std::cos(end) * r * 1.3, ay = cy + std::sin(end) * r * 1.3;
    // The arrowhead points along the arc's tangent, a quarter turn ahead of the radius in the
    // direction of travel. Its back corners lie 2.4 radians to either side of that.
    const double t = end + (s.clockwise ? kPi / 2 : -kPi / 2);
    cairo_move_to(cr, ax + std::cos(t) * r * 0.25, ay + std::sin(t) * r * 0.25);
    cairo_line_to(cr, ax + std::cos(t + 2.4) * r * 0.2, ay + std::sin(t + 2.4) * r * 0.2);
    cairo_line_to(cr, ax + std::cos(t - 2.4) * r * 0.2, ay + std::sin(t - 2.4) * r * 0.2);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Its number above, the hour the hand stops at below.
    fillEllipse(cr, cx - r * 1.25, cy - r * 1.25, r * 0.26, r * 0.26, red);
    words(cr, std::to_string(number), {cx - r * 1.45, cy - r * 1.45, r * 0.4, r * 0.4}, r * 0.34,
          kIvory);
    // Hour 0 and hour 12 put the hand in the same place, but the numeral for 0 is empty, so it is
    // written as XII.
    words(cr, roman(s.hour == 0 ? 12 : s.hour), {cx - r, cy + r * 1.2, r * 2, r * 0.55}, r * 0.5,
          kInk);
}

}  // namespace

void clockCard(cairo_t* cr, Box b) {
    paper(cr, b, 402);
    const std::vector<ClockStep> steps = clockSteps();
    const double n = static_cast<double>(std::max<size_t>(1, steps.size()));
    // The dial's surroundings need more room than its face: the number's disc reaches 1.51 r and
    // the hour's box ends 1.75 r below the centre. With r at most 0.3 of a column and 0.25 of the
    // height, the box ends at about 0.89 of the card.
    const double r = std::min(b.w / n * 0.3, b.h * 0.25);
    for (size_t i = 0; i < steps.size(); ++i) {
        const double cx = b.x + b.w * (static_cast<double>(i) + 0.5) / n;
        smallDial(cr, cx, b.y + b.h * 0.45, r, steps[i], static_cast<int>(i) + 1);
        // An arrow stands between neighbouring dials, none after the last. Adding to i instead of
        // subtracting from the size also avoids wrapping below zero when there are no steps.
        if (i + 1 < steps.size()) {
            const double x = b.x + b.w * (static_cast<double>(i) + 1) / n;
            poly(cr, {{-0.5, 0}, {0.5, 0}}, x, b.y + b.h * 0.45, r * 0.45, false);
            poly(cr, {{0.2, -0.3}, {0.5, 0}, {0.2, 0.3}}, x, b.y + b.h * 0.45, r * 0.45, false);
            stroke(cr, kInk, 2);
        }
    }
}

void stillLife(cairo_t* cr, Box b) {
    // A dark painting: a table under a window at dusk, and on the table as many apples, candles
    // and keys as the three wheels want.
    fillRect(cr, b, {0.1, 0.08, 0.08});
    gradientRect(cr, {b.x, b.y, b.w, b.h * 0.62}, {0.2, 0.16, 0.2}, {0.32, 0.22, 0.16});
    gradientRect(cr, {b.x, b.y + b.h * 0.62, b.w, b.h * 0.38}, {0.36, 0.2, 0.1}, {0.18, 0.1, 0.06});
    fillRect(cr, {b.x, b.y + b.h * 0.6, b.w, b.h * 0.04}, {0.45, 0.28, 0.14});
    const std::vector<int> want = lockValues("riddle1");
    std::vector<int> things;
    for (int wheel = 1; wheel <= 3; ++wheel) {
        const int n = wheel - 1 < static_cast<int>(want.size()) ? want[wheel - 1] : 0;
        // The list holds a wheel number for each thing to draw, grouped by wheel. Wanted values of
        // 2, 1 and 3 would give 1, 1, 2, 3, 3, 3: two apples, a candle and three keys.
        for (int i = 0; i < n; ++i) things.push_back(wheel);
    }
    // All things share one size, the smaller of 0.3 of the height and an equal part of 0.8 of the
    // width, so a longer row shrinks instead of running out of the painting.
    const double s = std::min(b.h * 0.3, b.w * 0.8 / std::max<size_t>(1, things.size()));
    const double y = b.y + b.h * 0.62;
    for (size_t i = 0; i < things.size(); ++i) {
        const double x =
            b.x + b.w * 0.1 + b.w * 0.8 * (static_cast<double>(i) + 0.5) / things.size();
        const int t = things[i];
        // Each stands on the table: apples and the key lie, candles stand taller.
        const double cy = t == 2 ? y - s * 0.35 : y - s * 0.1;
        fillEllipse(cr, x, y + s * 0.12, s * 0.4, s * 0.06, kBlack, 0.35);
        stillLifeThing(cr, t, x, cy, t == 2 ? s * 1.1 : s * 0.8, false);
    }
}

void numeralSampler(cairo_t* cr, Box b) {
    // An embroidered sampler in a thin frame: the numbers of the five-dial box in stitched
    // numerals, parted by dots.
    fillRect(cr, b, kDarkWood);
    const Box cloth{b.x + b.w * 0.04, b.y + b.h * 0.1, b.w * 0.92, b.h * 0.8};
    fillRect(cr, cloth, {0.88, 0.84, 0.72});
    Rand rnd(416);
    for (int i = 0; i < 40; ++i) {
        const double x = cloth.x + rnd.unit() * cloth.w;
        line(cr, x, cloth.y, x, cloth.y + cloth.h, {0.8, 0.76, 0.64}, 1, 0.5);
    }
    // A stitched border.
    cairo_save(cr);
    const double dash[2] = {4, 3};
    cairo_set_dash(cr, dash, 2, 0);
    strokeRect(cr, {cloth.x + 5, cloth.y + 5, cloth.w - 10, cloth.h - 10}, {0.55, 0.1, 0.1}, 2);
    cairo_restore(cr);
    std::string s;
    // The returned list lives until the loop ends. Numerals exist for 1 to 12; a value outside
    // that range adds no figure to the row.
    for (int v : lockValues("riddle3")) {
        if (!s.empty()) s += "・";
        s += roman(v);
    }
    words(cr, s, {cloth.x + 10, cloth.y + cloth.h * 0.15, cloth.w - 20, cloth.h * 0.7},
          cloth.h * 0.6, {0.5, 0.08, 0.1});
}

}  // namespace assetgen::illustrated::clues

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

// The outlines of the tablet's four broken pieces, in the unit box: a wedge, a half moon, a
// jagged piece and a diamond; the fifth hollow is the medal's round.
void fragmentPath(cairo_t* cr, int k, Box b) {
    // Turns fractions of the box into surface coordinates, so one outline fits boxes of different
    // sizes; the flag marks the point where the outline starts.
    auto at = [&](double fx, double fy, bool first) {
        if (first) {
            cairo_move_to(cr, b.x + b.w * fx, b.y + b.h * fy);
        } else {
            cairo_line_to(cr, b.x + b.w * fx, b.y + b.h * fy);
        }
    };
    cairo_new_path(cr);
    switch (k) {
        case 1:
            at(0.5, 0.04, true);
            at(0.96, 0.96, false);
            at(0.04, 0.96, false);
            break;
        case 2:
            cairo_save(cr);
            // A unit half circle stretched to the box: its centre lies on the flat base at 0.94 of
            // the height and its top at 0.06. The scale is restored before anything is stroked,
            // because it would otherwise distort the pen as well.
            cairo_translate(cr, b.x + b.w / 2, b.y + b.h * 0.94);
            cairo_scale(cr, b.w * 0.46, b.h * 0.88);
            cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
            cairo_restore(cr);
            break;
        case 3:
            at(0.04, 0.3, true);
            at(0.3, 0.04, false);
            at(0.5, 0.4, false);
            at(0.72, 0.06, false);
            at(0.96, 0.34, false);
            at(0.96, 0.96, false);
            at(0.04, 0.96, false);
            break;
        case 4:
            at(0.5, 0.03, true);
            at(0.97, 0.5, false);
            at(0.5, 0.97, false);
            at(0.03, 0.5, false);
            break;
        default:
            // Both radii come from the height, so the round stays a circle in a wide box. Any
            // number other than 1 to 4 ends here.
            ellipsePath(cr, b.x + b.w / 2, b.y + b.h / 2, b.h * 0.46, b.h * 0.46);
            return;
    }
    cairo_close_path(cr);
}

}  // namespace

void drawSocketHole(cairo_t* cr, int k, Box b) {
    // A recess cut into the stone: dark, with its lit lower edge.
    fragmentPath(cr, k, b);
    rgb(cr, {0.06, 0.05, 0.05});
    cairo_fill_preserve(cr);
    rgb(cr, kStone * 1.4);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void drawFragment(cairo_t* cr, int k, Box b, bool loose) {
    // The medal has no stone outline, so the loose flag makes no difference to it. Its square is
    // 1.2 times the box's height, centred, and thus reaches past the top and bottom by a tenth.
    if (k == 5) {
        // The medal set in its round: the item's own face.
        drawItem(cr, "item4_16",
                 {b.x + b.w / 2 - b.h * 0.6, b.y - b.h * 0.1, b.h * 1.2, b.h * 1.2});
        return;
    }
    fragmentPath(cr, k, b);
    gradientSource(cr, b.y, b.y + b.h, kStone * 1.3, kStone * 0.75);
    cairo_fill_preserve(cr);
    // A loose piece gets a darker and usually thicker outline, which sets it off from its
    // background; one in place has a thin edge.
    rgb(cr, loose ? kDarkStone * 0.5 : kDarkStone);
    cairo_set_line_width(cr, loose ? std::max(2.0, b.w * 0.025) : 1.2);
    cairo_stroke(cr);
    // The carving that runs on across the tablet.
    cairo_save(cr);
    // The stroke above used up the path, so the outline is built again for the clip.
    fragmentPath(cr, k, b);
    cairo_clip(cr);
    for (int i = 0; i < 3; ++i) {
        // The grooves lie at 0.45, 0.63 and 0.81 of the box's height whatever the piece, so they
        // line up between pieces whose boxes share a top and height.
        const double y = b.y + b.h * (0.45 + 0.18 * i);
        line(cr, b.x, y, b.x + b.w, y, kDarkStone * 1.2, std::max(1.0, b.h * 0.05));
    }
    cairo_restore(cr);
}

void drawCounter(cairo_t* cr, Box b, int value) {
    roundPath(cr, b, std::min(b.w, b.h) * 0.15);
    metalSource(cr, b.x, b.x + b.w, kBrass);
    cairo_fill(cr);
    // Two figures get the window's whole width.
    const double side = value >= 10 ? 0.06 : 0.13;
    const Box in{b.x + b.w * side, b.y + b.h * 0.1, b.w * (1 - 2 * side), b.h * 0.8};
    fillRect(cr, in, kIvory);
    strokeRect(cr, in, kDarkBrass, 1.2);
    const double ink[3] = {0.1, 0.08, 0.08};
    text(cr, std::to_string(value), {in.x + 0.5, in.y, in.w - 1, in.h}, in.h * 0.78, ink, false);
}

}  // namespace assetgen::illustrated::detail
