// The items of the illustrated pack, each drawn as its description says and filling the box it is
// given: the same drawing in the item box, the popup, and wherever the item lies in a view.
#include <cairo.h>

#include <cmath>
#include <string>

#include "game/exploration/puzzles.h"
#include "tools/assetgen/illustrate_clues.h"

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

// Draws each inventory item into whatever box it is given. drawItem is the way in: it puts the key
// into its full form, tries the tablet's sockets, then compares the key with the known items and
// hands over to one helper or to a clue picture. Positions are nearly all fractions of the box, so
// one drawing serves different sizes. The helpers share the cairo context and paint back to front,
// later shapes hiding the joints of earlier ones; a colour source set once stays in force for the
// fills after it. Helpers that tilt or clip do so between a save and a restore.
Box inset(Box b, double fx, double fy) {
    return {b.x + b.w * fx, b.y + b.h * fy, b.w * (1 - 2 * fx), b.h * (1 - 2 * fy)};
}

// Which of the tablet's sockets a fragment fits (1-4), 0 for anything else.
int socketOf(std::string_view key) {
    // The number runs on across the sets and does not start again in each: if the first set held
    // three sockets, the first socket of the second would be number 4. The first match wins, and a
    // match past the fourth socket counts as none.
    int k = 1;
    for (const puzzles::SocketSet& set : puzzles::table().sockets) {
        for (const puzzles::Socket& s : set.sockets) {
            if (key == s.item && k <= 4) return k;
            ++k;
        }
    }
    return 0;
}

// The sockets' hollows are 38 by 26 in their view: a fragment keeps that shape, made large.
Box socketShaped(Box b) {
    // The height follows from the width alone. A box 100 wide gives a shape 86 by about 58.8,
    // centred with 7 to spare on either side, so the box must be at least 0.59 as high as it is
    // wide to hold it.
    const double w = b.w * 0.86, h = w * 26.0 / 38.0;
    return {b.x + (b.w - w) / 2, b.y + (b.h - h) / 2, w, h};
}

// The content colour is looked at only when the chalice is full; an empty one shows dark brass in
// its mouth, so callers may then pass any colour.
void chalice(cairo_t* cr, Box b, Rgb content, bool full) {
    const double cx = b.x + b.w / 2;
    cairo_move_to(cr, b.x + b.w * 0.22, b.y + b.h * 0.12);
    cairo_curve_to(cr, b.x + b.w * 0.22, b.y + b.h * 0.5, b.x + b.w * 0.78, b.y + b.h * 0.5,
                   b.x + b.w * 0.78, b.y + b.h * 0.12);
    cairo_close_path(cr);
    // This source also paints the stem below: cairo_fill uses up the path but leaves the source in
    // place.
    metalSource(cr, b.x + b.w * 0.2, b.x + b.w * 0.8, kBrass);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - b.w * 0.05, b.y + b.h * 0.42, b.w * 0.1, b.h * 0.35);
    cairo_fill(cr);
    fillEllipse(cr, cx, b.y + b.h * 0.58, b.w * 0.09, b.h * 0.04, kBrass * 1.2);
    fillEllipse(cr, cx, b.y + b.h * 0.82, b.w * 0.25, b.h * 0.07, kBrass * 0.9);
    // Painted after the bowl, at the same height as its flat top edge and with the same half width
    // (0.28), so the straight cut turns into a round mouth.
    fillEllipse(cr, cx, b.y + b.h * 0.12, b.w * 0.28, b.h * 0.06, full ? content : kDarkBrass);
    if (full) {
        fillEllipse(cr, cx - b.w * 0.08, b.y + b.h * 0.11, b.w * 0.08, b.h * 0.015, {1, 1, 1},
                    0.35);
    }
}

void glassBall(cairo_t* cr, double cx, double cy, double r) {
    // The light sits up and to the left, about half a radius from the centre (0.35 both ways),
    // which keeps it inside the rim.
    shadedDisc(cr, cx, cy, r, cx - r * 0.35, cy - r * 0.35, {1, 1, 1}, {0.62, 0.64, 0.68});
}

void spoon(cairo_t* cr, Box b) {
    // A white spoon lying across: its deep bowl at one end, the white glass ball set in the
    // other.
    cairo_save(cr);
    // The origin goes to the middle of the box first, so that the turn is about the spoon's own
    // middle. With y running down, a negative angle lifts the right end: the bowl points up to the
    // right and the ball lies lower left.
    cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
    cairo_rotate(cr, -0.6);
    // Half the spoon's length, measured from the middle. In a box 100 wide L is 42: the handle
    // runs from -31.5 to 27.3 and the bowl from about 17.6 to 42.8, so the two overlap and leave
    // no gap.
    const double L = b.w * 0.42;
    roundPath(cr, {-L * 0.75, -b.h * 0.025, L * 1.4, b.h * 0.05}, b.h * 0.02);
    metalSource(cr, -L, L, {0.82, 0.82, 0.8});
    cairo_fill(cr);
    ellipsePath(cr, L * 0.72, 0, L * 0.3, b.h * 0.14);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(L * 0.68, -b.h * 0.04, 1, L * 0.72, 0, L * 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.98, 0.98, 0.97);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.62, 0.62, 0.62);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    fillEllipse(cr, L * 0.74, b.h * 0.02, L * 0.2, b.h * 0.09, {0.55, 0.55, 0.56}, 0.5);
    // The ball in a little brass collar.
    fillEllipse(cr, -L * 0.78, 0, b.w * 0.05, b.h * 0.06, kBrass);
    // Comes after the collar, so that the ball sits in front of it.
    glassBall(cr, -L * 0.95, 0, b.w * 0.11);
    cairo_restore(cr);
}

void ballOnRod(cairo_t* cr, Box b) {
    // All that is left of the spoon: its handle, a bare grey rod, the ball at its top.
    const double cx = b.x + b.w * 0.5;
    roundPath(cr, {cx - b.w * 0.025, b.y + b.h * 0.38, b.w * 0.05, b.h * 0.52}, b.w * 0.02);
    metalSource(cr, cx - b.w * 0.03, cx + b.w * 0.03, {0.55, 0.55, 0.58});
    cairo_fill(cr);
    fillEllipse(cr, cx, b.y + b.h * 0.9, b.w * 0.035, b.h * 0.02, {0.4, 0.4, 0.42});
    fillEllipse(cr, cx, b.y + b.h * 0.38, b.w * 0.05, b.h * 0.03, kBrass);
    // In a square box the ball's foot comes to 0.25 + 0.15 = 0.40 of the height, just past the
    // rod's top at 0.38, so ball, collar and rod join.
    glassBall(cr, cx, b.y + b.h * 0.25, b.w * 0.15);
}

void atomizer(cairo_t* cr, Box b) {
    const double cx = b.x + b.w / 2;
    // The glass goes down first and the liquid over it, set in by 0.02 at the sides and the bottom
    // so that a rim of glass shows round it. Both are partly see-through, so what lies behind the
    // item tints them.
    roundPath(cr, {cx - b.w * 0.2, b.y + b.h * 0.4, b.w * 0.4, b.h * 0.5}, b.w * 0.1);
    rgb(cr, kGlass * 0.8, 0.9);
    cairo_fill(cr);
    // The liquid inside.
    roundPath(cr, {cx - b.w * 0.18, b.y + b.h * 0.62, b.w * 0.36, b.h * 0.26}, b.w * 0.08);
    rgb(cr, {0.3, 0.55, 0.5}, 0.7);
    cairo_fill(cr);
    fillRect(cr, {cx - b.w * 0.05, b.y + b.h * 0.25, b.w * 0.1, b.h * 0.15}, kBrass);
    fillRect(cr, {cx, b.y + b.h * 0.27, b.w * 0.2, b.h * 0.05}, kBrass);
    fillEllipse(cr, cx - b.w * 0.22, b.y + b.h * 0.3, b.w * 0.12, b.h * 0.1, kCloth);
    // Its base, a brass ring with something drawn under it.
    fillEllipse(cr, cx, b.y + b.h * 0.89, b.w * 0.2, b.h * 0.03, kBrass * 0.9);
}

void bandage(cairo_t* cr, Box b, bool wet) {
    // Wetness changes only the cloth's tint and adds the drips at the end; the roll, its windings
    // and the stain are the same for both.
    const Rgb c = wet ? Rgb{0.68, 0.74, 0.8} : kIvory;
    fillRect(cr, {b.x + b.w * 0.45, b.y + b.h * 0.64, b.w * 0.42, b.h * 0.14}, c * 0.95);
    fillEllipse(cr, b.x + b.w * 0.42, b.y + b.h * 0.5, b.w * 0.3, b.h * 0.3, c);
    // Three windings, at 0.07, 0.14 and 0.21 of the width, inside a roll that reaches 0.3. Their
    // line width is fixed and does not grow with the box.
    for (int i = 1; i < 4; ++i) {
        rgb(cr, c * 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, b.x + b.w * 0.42, b.y + b.h * 0.5, b.w * 0.07 * i, 0, 2 * kPi);
        cairo_stroke(cr);
    }
    fillEllipse(cr, b.x + b.w * 0.42, b.y + b.h * 0.5, b.w * 0.06, b.h * 0.06, c * 0.6);
    // An old brown stain on the free end; the wet one drips.
    fillEllipse(cr, b.x + b.w * 0.75, b.y + b.h * 0.71, b.w * 0.06, b.h * 0.04, {0.5, 0.3, 0.2},
                0.5);
    if (wet) {
        for (int i = 0; i < 3; ++i) {
            // Each drip falls a little further right and lower: x 0.55, 0.67, 0.79 and y 0.86,
            // 0.89, 0.92. With its radius of 0.03 the last still ends inside the box, at 0.95.
            const double x = b.x + b.w * (0.55 + 0.12 * i), y = b.y + b.h * (0.86 + 0.03 * i);
            fillEllipse(cr, x, y, b.w * 0.02, b.h * 0.03, {0.4, 0.6, 0.85});
        }
    }
}

void nail(cairo_t* cr, Box b) {
    // A long square nail: its flat head, its point.
    cairo_save(cr);
    cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
    // About 43 degrees clockwise on the screen, which puts the head at the upper left and the
    // point at the lower right.
    cairo_rotate(cr, 0.75);
    // L is half the nail's length and t half its thickness at the head end. The shank narrows to
    // 0.7 t before the point begins at 0.8 L.
    const double L = b.w * 0.42, t = b.w * 0.035;
    cairo_move_to(cr, -L, -t);
    cairo_line_to(cr, L * 0.8, -t * 0.7);
    cairo_line_to(cr, L, 0);
    cairo_line_to(cr, L * 0.8, t * 0.7);
    cairo_line_to(cr, -L, t);
    cairo_close_path(cr);
    metalSource(cr, -L, L, {0.5, 0.48, 0.46});
    cairo_fill(cr);
    // The head is centred on the shank's blunt end and 2.6 times as thick as the shank (5.2 t
    // against 2 t).
    roundPath(cr, {-L - b.w * 0.02, -t * 2.6, b.w * 0.04, t * 5.2}, 2);
    rgb(cr, {0.4, 0.38, 0.37});
    cairo_fill(cr);
    cairo_restore(cr);
}

void hammer(cairo_t* cr, Box b) {
    // A hammer whose head is iron on one face and painted red on the other.
    cairo_save(cr);
    cairo_translate(cr, b.x + b.w * 0.5, b.y + b.h * 0.5);
    cairo_rotate(cr, -0.6);
    // The handle starts at -0.12 of the height while the head reaches down to -0.10, so the head,
    // painted later, covers the handle's top.
    roundPath(cr, {-b.w * 0.04, -b.h * 0.12, b.w * 0.08, b.h * 0.55}, 3);
    gradientSource(cr, -b.h * 0.12, b.h * 0.43, kWood * 1.3, kWood * 0.8);
    cairo_fill(cr);
    // The two halves of the head meet at x = 0, the handle's middle line: red to the left, iron to
    // the right.
    roundPath(cr, {-b.w * 0.26, -b.h * 0.26, b.w * 0.26, b.h * 0.16}, 3);
    rgb(cr, {0.78, 0.1, 0.08});
    cairo_fill(cr);
    roundPath(cr, {0, -b.h * 0.26, b.w * 0.26, b.h * 0.16}, 3);
    metalSource(cr, 0, b.w * 0.26, {0.45, 0.45, 0.47});
    cairo_fill(cr);
    cairo_restore(cr);
}

// Part 1 is the socket end alone, part 2 the grip alone; any other value draws the whole crank.
void crankHandle(cairo_t* cr, Box b, int part) {
    // A crank: a square socket at one end (lower left), a turned grip at the other (upper
    // right), a bent iron arm between. Its two halves are drawn alone when looked at closely.
    const Rgb iron{0.42, 0.4, 0.4};
    auto socketEnd = [&](double x, double y, double s) {
        roundPath(cr, {x - s / 2, y - s / 2, s, s}, s * 0.12);
        metalSource(cr, x - s / 2, x + s / 2, iron * 1.3);
        cairo_fill(cr);
        fillRect(cr, {x - s * 0.24, y - s * 0.24, s * 0.48, s * 0.48}, {0.05, 0.04, 0.04});
    };
    // The point (x, y) is near the grip's foot, not its middle: the wood rises 0.9 s above it and
    // goes 0.2 s below. That is why the lone grip is placed at 0.62 of the height; in a square box
    // its wood then spans 0.17 to 0.72.
    auto grip = [&](double x, double y, double s) {
        roundPath(cr, {x - s * 0.22, y - s * 0.9, s * 0.44, s * 1.1}, s * 0.2);
        gradientSource(cr, y - s * 0.9, y + s * 0.2, kWood * 1.4, kWood * 0.8);
        cairo_fill(cr);
        fillEllipse(cr, x, y + s * 0.2, s * 0.26, s * 0.1, kBrass);
    };
    if (part == 1) return socketEnd(b.x + b.w * 0.5, b.y + b.h * 0.5, b.w * 0.55);
    if (part == 2) return grip(b.x + b.w * 0.5, b.y + b.h * 0.62, b.w * 0.5);
    const double x0 = b.x + b.w * 0.16, y0 = b.y + b.h * 0.66;
    const double x1 = b.x + b.w * 0.84, y1 = b.y + b.h * 0.5;
    // The arm is stroked before its ends, so that the socket and the grip cover where it stops.
    // Its middle point lies higher than both ends, which makes the bend.
    rgb(cr, iron);
    cairo_set_line_width(cr, b.w * 0.07);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, b.x + b.w * 0.5, b.y + b.h * 0.36);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    socketEnd(x0, y0, b.w * 0.16);
    grip(x1, y1, b.w * 0.2);
}

void brick(cairo_t* cr, Box b, bool broken) {
    const Box body = inset(b, 0.12, 0.32);
    // Paints one brick surface, used once for the whole brick and twice for the halves. Speckle
    // size and corner radius come from the item's box, not from the face, so they stay the same on
    // a half.
    auto face = [&](Box f) {
        roundPath(cr, f, b.w * 0.02);
        gradientSource(cr, f.y, f.y + f.h, {0.66, 0.32, 0.2}, {0.42, 0.18, 0.1});
        cairo_fill(cr);
        // A new generator with a fixed seed at each call: the speckles do not change from one
        // drawing to the next, and both halves carry the same pattern fitted to their own size.
        Rand rnd(14);
        for (int i = 0; i < 14; ++i) {
            fillEllipse(cr, f.x + rnd.unit() * f.w, f.y + rnd.unit() * f.h, b.w * 0.008,
                        b.w * 0.008, {0.3, 0.12, 0.08}, 0.7);
        }
    };
    if (!broken) {
        face(body);
        // A hairline seam round its middle and a chip with red behind: it is hollow.
        line(cr, body.x + body.w * 0.52, body.y, body.x + body.w * 0.47, body.y + body.h,
             {0.2, 0.08, 0.05}, std::max(1.5, b.w * 0.012));
        fillEllipse(cr, body.x + body.w * 0.5, body.y + body.h * 0.45, b.w * 0.025, b.h * 0.03,
                    {0.85, 0.1, 0.08});
        return;
    }
    // Split in two, the red apple inside.
    face({body.x - b.w * 0.06, body.y, body.w * 0.45, body.h});
    face({body.x + body.w * 0.62, body.y, body.w * 0.45, body.h});
    fillEllipse(cr, body.x + body.w * 0.52, body.y + body.h * 0.5, body.w * 0.2, body.h * 0.4,
                {0.1, 0.05, 0.04});
    // Wheel 1 of the still life is the apple, so the brick shows the same fruit as that clue.
    clues::stillLifeThing(cr, 1, body.x + body.w * 0.52, body.y + body.h * 0.5, body.h * 0.8,
                          false);
}

// The blue apple's glaze: a clear cobalt, bright enough that the rooms' warm candle light over it
// leaves it plainly blue, never violet or green.
constexpr Rgb kBlueGlaze{0.04, 0.3, 0.95};

void apple(cairo_t* cr, Box b, Rgb c, bool seam) {
    // A glazed apple figurine on a flat foot.
    const double cx = b.x + b.w / 2, cy = b.y + b.h * 0.55;
    fillEllipse(cr, cx, b.y + b.h * 0.87, b.w * 0.24, b.h * 0.04, c * 0.45);
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx - b.w * 0.12, cy - b.h * 0.12, 1, cx, cy, b.w * 0.4);
    // Scaling stops at full strength: the blue glaze (0.04, 0.3, 0.95) becomes (0.064, 0.48, 1.0)
    // at the highlight, and falls to 0.6 of itself at the edge.
    const Rgb l = c * 1.6;
    cairo_pattern_add_color_stop_rgb(p, 0, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c.r * 0.6, c.g * 0.6, c.b * 0.6);
    cairo_set_source(cr, p);
    cairo_move_to(cr, cx, b.y + b.h * 0.3);
    // Two mirrored curves, from the dip at the top to the foot and back. The control points lie
    // half the box's width out, but such a curve swells to only three quarters of that, 0.375 of
    // the width either side.
    cairo_curve_to(cr, cx + b.w * 0.5, b.y + b.h * 0.1, cx + b.w * 0.5, b.y + b.h * 0.95, cx,
                   b.y + b.h * 0.86);
    cairo_curve_to(cr, cx - b.w * 0.5, b.y + b.h * 0.95, cx - b.w * 0.5, b.y + b.h * 0.1, cx,
                   b.y + b.h * 0.3);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    fillEllipse(cr, cx - b.w * 0.15, b.y + b.h * 0.42, b.w * 0.06, b.h * 0.1, {1, 1, 1}, 0.35);
    line(cr, cx, b.y + b.h * 0.3, cx + b.w * 0.05, b.y + b.h * 0.12, kDarkWood, b.w * 0.04);
    fillEllipse(cr, cx + b.w * 0.15, b.y + b.h * 0.16, b.w * 0.1, b.h * 0.04, {0.3, 0.45, 0.2});
    if (seam) {
        // Two halves glued together: the seam round its middle.
        rgb(cr, c * 0.35);
        cairo_set_line_width(cr, std::max(1.5, b.w * 0.012));
        // The ends at 0.37 stop just short of the outline's widest reach of 0.375, so the seam
        // runs from edge to edge without sticking out. Change the body's curves and these must
        // follow.
        cairo_move_to(cr, cx - b.w * 0.37, b.y + b.h * 0.6);
        cairo_curve_to(cr, cx - b.w * 0.2, b.y + b.h * 0.68, cx + b.w * 0.2, b.y + b.h * 0.68,
                       cx + b.w * 0.37, b.y + b.h * 0.6);
        cairo_stroke(cr);
    }
}

void brokenBlueApple(cairo_t* cr, Box b) {
    // The two halves apart, the metal plate that lay inside between them.
    const Rgb blue = kBlueGlaze;
    cairo_save(cr);
    cairo_translate(cr, -b.w * 0.16, -b.h * 0.14);
    cairo_rotate(cr, -0.15);
    // Each half is a whole apple seen through a clip: the upper 0.6 of the box here, the lower 0.4
    // below. The clip is laid after the shift and tilt, so the cut edge leans with its half.
    cairo_rectangle(cr, b.x, b.y, b.w, b.y + b.h * 0.6 - b.y);
    cairo_clip(cr);
    apple(cr, b, blue, false);
    // The restore takes off the clip as well as the tilt. A clip can only be narrowed, so without
    // this the second half would be cut by the first one's window.
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, b.w * 0.14, b.h * 0.12);
    cairo_rotate(cr, 0.1);
    cairo_rectangle(cr, b.x, b.y + b.h * 0.6, b.w, b.h * 0.4);
    cairo_clip(cr);
    apple(cr, b, blue, false);
    cairo_restore(cr);
    // Goes back through drawItem by key, so the plate matches the item shown by itself. It comes
    // last, to lie over both halves.
    drawItem(cr, "item4_19", inset(b, 0.22, 0.3));
}

void medal(cairo_t* cr, Box b) {
    // A round silver-gilt medal on a fine chain: a cross and the letter M.
    const double cx = b.x + b.w / 2, cy = b.y + b.h * 0.58, r = std::min(b.w, b.h) * 0.3;
    rgb(cr, kBrass * 0.9);
    cairo_set_line_width(cr, std::max(1.0, b.w * 0.015));
    cairo_new_sub_path(cr);
    // With y running down, the angles from just past pi to just short of 2 pi pass over the top,
    // so the chain arches above the medal.
    cairo_arc(cr, cx, cy - r * 1.05, r * 1.05, kPi * 1.05, kPi * 1.95);
    cairo_stroke(cr);
    fillEllipse(cr, cx, cy - r * 1.02, r * 0.14, r * 0.12, kBrass);
    // The dark disc is the full size and the face 0.88 of it; what is left showing is the rim.
    fillEllipse(cr, cx, cy, r, r, kDarkBrass);
    shadedDisc(cr, cx, cy, r * 0.88, cx - r * 0.3, cy - r * 0.3, {1, 0.93, 0.65},
               {0.62, 0.46, 0.2});
    line(cr, cx, cy - r * 0.6, cx, cy + r * 0.1, kDarkBrass, r * 0.1);
    line(cr, cx - r * 0.28, cy - r * 0.36, cx + r * 0.28, cy - r * 0.36, kDarkBrass, r * 0.1);
    const double ink[3] = {kDarkBrass.r, kDarkBrass.g, kDarkBrass.b};
    text(cr, "M", {cx - r * 0.4, cy + r * 0.12, r * 0.8, r * 0.55}, r * 0.6, ink);
}

void plate(cairo_t* cr, Box b) {
    // A round metal plate the size of the medal, on a grip: shaped like a key.
    const double cy = b.y + b.h * 0.5, r = std::min(b.w, b.h) * 0.22;
    const double cx = b.x + b.w * 0.34;
    // The shank starts 0.7 r from the disc's centre, inside its edge; the disc is painted later
    // and hides that end.
    roundPath(cr, {cx + r * 0.7, cy - b.h * 0.05, b.w * 0.42, b.h * 0.1}, b.h * 0.03);
    metalSource(cr, cx, cx + b.w * 0.5, {0.55, 0.55, 0.58});
    cairo_fill(cr);
    roundPath(cr, {b.x + b.w * 0.74, cy - b.h * 0.1, b.w * 0.18, b.h * 0.2}, b.h * 0.05);
    gradientSource(cr, cy - b.h * 0.1, cy + b.h * 0.1, kWood * 1.3, kWood * 0.7);
    cairo_fill(cr);
    fillEllipse(cr, cx, cy, r, r, {0.35, 0.35, 0.37});
    fillEllipse(cr, cx, cy, r * 0.86, r * 0.86, {0.66, 0.66, 0.68});
    line(cr, cx, cy - r * 0.5, cx, cy + r * 0.5, {0.35, 0.35, 0.37}, r * 0.1);
    line(cr, cx - r * 0.3, cy - r * 0.2, cx + r * 0.3, cy - r * 0.2, {0.35, 0.35, 0.37}, r * 0.1);
}

void candle(cairo_t* cr, Box b, bool lit) {
    const double cx = b.x + b.w / 2;
    gradientRect(cr, {cx - b.w * 0.1, b.y + b.h * 0.3, b.w * 0.2, b.h * 0.62}, {0.2, 0.18, 0.2},
                 kBlack);
    fillEllipse(cr, cx, b.y + b.h * 0.3, b.w * 0.1, b.h * 0.02, {0.25, 0.22, 0.25});
    line(cr, cx, b.y + b.h * 0.3, cx, b.y + b.h * 0.24, kBlack, b.w * 0.02);
    // The flame's foot at 0.25 is a little below the wick's tip at 0.24, so the wick ends inside
    // it. A flame 0.16 high puts its tip at 0.09 of the height.
    if (lit) flame(cr, cx, b.y + b.h * 0.25, b.h * 0.16);
}

void keyShape(cairo_t* cr, Box b, Rgb c) {
    const double cy = b.y + b.h * 0.5;
    rgb(cr, c);
    cairo_set_line_width(cr, b.w * 0.06);
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.x + b.w * 0.25, cy, b.w * 0.14, 0, 2 * kPi);
    cairo_stroke(cr);
    // The shaft begins at 0.38, within the bow's stroke (0.36 to 0.42), so it joins the ring
    // without crossing the hole.
    fillRect(cr, {b.x + b.w * 0.38, cy - b.h * 0.035, b.w * 0.5, b.h * 0.07}, c);
    fillRect(cr, {b.x + b.w * 0.7, cy, b.w * 0.06, b.h * 0.14}, c);
    fillRect(cr, {b.x + b.w * 0.8, cy, b.w * 0.06, b.h * 0.18}, c);
}

void bottle(cairo_t* cr, Box b, bool open) {
    const double cx = b.x + b.w / 2;
    roundPath(cr, {cx - b.w * 0.16, b.y + b.h * 0.35, b.w * 0.32, b.h * 0.58}, b.w * 0.08);
    // The shading runs over the whole box, not just the body, which starts at 0.35 and so is
    // already about a third of the way to the dark colour at its shoulders.
    gradientSource(cr, b.y, b.y + b.h, {0.25, 0.35, 0.2}, {0.08, 0.12, 0.06});
    cairo_fill(cr);
    fillRect(cr, {cx - b.w * 0.06, b.y + b.h * 0.14, b.w * 0.12, b.h * 0.24}, {0.18, 0.26, 0.14});
    fillRect(cr, {cx - b.w * 0.12, b.y + b.h * 0.55, b.w * 0.24, b.h * 0.18}, kPaper);
    fillEllipse(cr, cx, b.y + b.h * 0.64, b.w * 0.06, b.h * 0.05, {0.45, 0.05, 0.15});
    // A closed bottle ends here, its cork reaching 0.02 into the neck; the rest is for the open
    // one only.
    if (!open) {
        fillRect(cr, {cx - b.w * 0.05, b.y + b.h * 0.06, b.w * 0.1, b.h * 0.1}, kWood);
        return;
    }
    // The cork cut out, lying beside it.
    fillEllipse(cr, cx, b.y + b.h * 0.14, b.w * 0.05, b.h * 0.015, {0.3, 0.02, 0.1});
    cairo_save(cr);
    // The cork is drawn about the origin, so moving there first makes it turn about its own
    // middle.
    cairo_translate(cr, cx + b.w * 0.3, b.y + b.h * 0.88);
    cairo_rotate(cr, 1.2);
    fillRect(cr, {-b.w * 0.05, -b.h * 0.05, b.w * 0.1, b.h * 0.1}, kWood);
    cairo_restore(cr);
}

void knife(cairo_t* cr, Box b) {
    cairo_save(cr);
    cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
    // About 40 degrees anticlockwise on the screen: the handle is at the lower left and the blade
    // points up to the right.
    cairo_rotate(cr, -0.7);
    fillRect(cr, {-b.w * 0.4, -b.h * 0.05, b.w * 0.3, b.h * 0.1}, kDarkWood);
    fillRect(cr, {-b.w * 0.11, -b.h * 0.08, b.w * 0.03, b.h * 0.16}, kBrass);
    rgb(cr, kStone * 1.4);
    cairo_move_to(cr, -b.w * 0.08, -b.h * 0.06);
    cairo_line_to(cr, b.w * 0.42, -b.h * 0.02);
    cairo_line_to(cr, -b.w * 0.08, b.h * 0.06);
    // The last side of the blade is not drawn: cairo_fill closes an open path by itself.
    cairo_fill(cr);
    fillEllipse(cr, b.w * 0.15, 0, b.w * 0.08, b.h * 0.03, {0.55, 0.02, 0.02});
    fillEllipse(cr, b.w * 0.28, 0.005 * b.h, b.w * 0.04, b.h * 0.02, {0.45, 0.02, 0.02});
    cairo_restore(cr);
}

}  // namespace

void drawItem(cairo_t* cr, std::string_view k, Box b) {
    // Short and full keys are both taken: "4_3" becomes "item4_3", while a key that already begins
    // with "item" is left as it is.
    const std::string key(k.starts_with("item") ? k : "item" + std::string(k));
    // The sockets are asked first, so an item the puzzle table puts in one of the first four
    // sockets is drawn as a fragment even if a line below names it too. Zero means no socket and
    // goes on.
    if (const int socket = socketOf(key)) return drawFragment(cr, socket, socketShaped(b), true);
    if (key == "item4_3") return chalice(cr, b, {}, false);
    if (key == "item4_3b") return chalice(cr, b, {0.35, 0.55, 0.8}, true);
    if (key == "item4_3c") return chalice(cr, b, {0.4, 0.05, 0.2}, true);
    if (key == "item4_3d") return chalice(cr, b, {0.7, 0.02, 0.02}, true);
    if (key == "item4_2") return spoon(cr, b);
    if (key == "item4_4") return ballOnRod(cr, b);
    if (key == "item4_5") return atomizer(cr, b);
    if (key == "item4_5b") return clues::atomizerUnderside(cr, b);
    if (key == "item4_7") return clues::stave(cr, b, false);
    if (key == "item4_7b") return clues::stave(cr, b, true);
    if (key == "item4_9") return bandage(cr, b, false);
    if (key == "item4_9b") return bandage(cr, b, true);
    if (key == "item4_10") return nail(cr, b);
    if (key == "item4_11") return crankHandle(cr, b, 0);
    if (key == "item4_11b") return crankHandle(cr, b, 1);
    if (key == "item4_11c") return crankHandle(cr, b, 2);
    if (key == "item4_12") return hammer(cr, b);
    if (key == "item4_12b") {
        // The hammer goes down first and the nail over it, in a smaller box towards the lower
        // right: in a 100 by 100 box it spans 25 to 100 across and 20 to 95 down.
        hammer(cr, inset(b, 0.0, 0.05));
        return nail(cr, {b.x + b.w * 0.25, b.y + b.h * 0.2, b.w * 0.75, b.h * 0.75});
    }
    if (key == "item4_14") return brick(cr, b, false);
    if (key == "item4_14b") return brick(cr, b, true);
    if (key == "item4_15") return apple(cr, b, {0.7, 0.08, 0.06}, false);
    if (key == "item4_15b") return clues::appleUnderside(cr, b);
    if (key == "item4_16") return medal(cr, b);
    if (key == "item4_17") return candle(cr, b, false);
    if (key == "item4_17b") return candle(cr, b, true);
    if (key == "item4_18") return apple(cr, b, kBlueGlaze, true);
    if (key == "item4_18b") return brokenBlueApple(cr, b);
    if (key == "item4_19") return plate(cr, b);
    if (key == "item4_20") return knife(cr, b);
    if (key == "item4_22") return clues::scrap(cr, b, false);
    if (key == "item4_22l") return clues::scrap(cr, b, true);
    if (key == "item4_23") return clues::grill(cr, b, false);
    if (key == "item4_24") return bottle(cr, b, false);
    if (key == "item4_24b") return bottle(cr, b, true);
    if (key == "item4_25") {
        // A black iron key, its edges catching the light.
        keyShape(cr, inset(b, 0.07, 0.19), {0.5, 0.48, 0.5});
        return keyShape(cr, inset(b, 0.08, 0.2), {0.1, 0.09, 0.1});
    }
    // Anything else: a small brass-bound curio.
    fillEllipse(cr, b.x + b.w / 2, b.y + b.h / 2, b.w * 0.3, b.h * 0.3, kBrass);
}

}  // namespace assetgen::illustrated::detail
