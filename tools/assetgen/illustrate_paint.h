// Small drawing helpers over cairo shared by the illustrated pack's files.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <numbers>

#include "tools/assetgen/illustrate.h"

namespace assetgen::illustrated::paint {

using detail::Box;

// Gives the drawing code a colour type, a palette, repeatable random numbers and short helpers
// over cairo. Some helpers finish a shape by themselves; others only leave a path (roundPath,
// ellipsePath) or a colour source (rgb, gradientSource, metalSource) on the context, for the
// caller to pair up and then fill. Filling uses up the path, but the source and the line width
// stay set until something changes them.
inline constexpr double kPi = std::numbers::pi;

struct Rgb {
    double r, g, b;
};
// Factors above 1 lighten and those below darken, each channel held within 0 to 1 by itself. Brass
// times 1.3 gives (1.0, 0.78, 0.364): red stops at full while the others still grow, so strong
// lightening shifts the hue.
inline Rgb operator*(Rgb c, double k) {
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0),
            std::clamp(c.b * k, 0.0, 1.0)};
}
// A t of 0 gives a, and 1 gives b. Nothing is clamped here, so t should stay between them.
inline Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The house's colours.
inline constexpr Rgb kBrass{0.78, 0.60, 0.28};
inline constexpr Rgb kDarkBrass{0.42, 0.30, 0.12};
inline constexpr Rgb kWood{0.40, 0.24, 0.12};
inline constexpr Rgb kDarkWood{0.22, 0.12, 0.06};
inline constexpr Rgb kStone{0.52, 0.50, 0.48};
inline constexpr Rgb kDarkStone{0.30, 0.29, 0.29};
inline constexpr Rgb kIvory{0.92, 0.88, 0.76};
inline constexpr Rgb kBlack{0.07, 0.06, 0.07};
inline constexpr Rgb kFlame{1.0, 0.78, 0.30};
inline constexpr Rgb kCloth{0.45, 0.08, 0.10};
inline constexpr Rgb kPaper{0.86, 0.80, 0.64};
inline constexpr Rgb kGlass{0.55, 0.70, 0.80};

// Reproducible draws from a seed.
class Rand {
  public:
    explicit Rand(std::uint64_t seed) : s_(seed) {}
    double unit() {
        // The state moves on by a fixed step and wraps round; the lines below scramble a copy, so
        // the state itself stays a plain count of steps from the seed.
        std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        // Dropping 11 bits leaves 53, as many as a double holds exactly. Dividing by 2 to the 53rd
        // gives 0 up to but never reaching 1.
        return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
    }

  private:
    std::uint64_t s_;
};

inline void rgb(cairo_t* cr, Rgb c, double a = 1.0) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, a);
}
inline void fillRect(cairo_t* cr, Box b, Rgb c, double a = 1.0) {
    rgb(cr, c, a);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
}
inline void strokeRect(cairo_t* cr, Box b, Rgb c, double width) {
    rgb(cr, c);
    cairo_set_line_width(cr, width);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_stroke(cr);
}
inline void line(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double width,
                 double a = 1.0) {
    rgb(cr, c, a);
    cairo_set_line_width(cr, width);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
}
inline void roundPath(cairo_t* cr, Box b, double r) {
    // A radius over half the shorter side would make the corners overlap, so it is cut down: asked
    // for 2 on a box 2 wide, it becomes 1.
    r = std::min({r, b.w / 2, b.h / 2});
    cairo_new_sub_path(cr);
    // Only the corners are drawn; cairo_arc adds the straight side from the end of the last one.
    cairo_arc(cr, b.x + b.w - r, b.y + r, r, -kPi / 2, 0);
    cairo_arc(cr, b.x + b.w - r, b.y + b.h - r, r, 0, kPi / 2);
    cairo_arc(cr, b.x + r, b.y + b.h - r, r, kPi / 2, kPi);
    cairo_arc(cr, b.x + r, b.y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}
inline void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale would put the context into an error state and stop all later drawing, hence the
    // smallest radius of 0.01.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // Restoring brings back the old scale but keeps the path, so a stroke made afterwards has an
    // even width all round.
    cairo_restore(cr);
}
inline void fillEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb c,
                        double a = 1.0) {
    rgb(cr, c, a);
    ellipsePath(cr, cx, cy, rx, ry);
    cairo_fill(cr);
}
// A vertical gradient from `top` to `bottom`, over the current path or a box.
inline void gradientSource(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this gives up only ours and the
    // source stays usable.
    cairo_pattern_destroy(p);
}
inline void gradientRect(cairo_t* cr, Box b, Rgb top, Rgb bottom) {
    gradientSource(cr, b.y, b.y + b.h, top, bottom);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
}
// A disc shaded from `light` at (lx, ly) to `dark` at its rim: a ball, a lens, a medal's face.
inline void shadedDisc(cairo_t* cr, double cx, double cy, double r, double lx, double ly, Rgb light,
                       Rgb dark) {
    // The light colour starts from a circle of radius 1 about (lx, ly), which should lie inside
    // the disc.
    cairo_pattern_t* p = cairo_pattern_create_radial(lx, ly, 1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, light.r, light.g, light.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
// A round glow of colour c, `alpha` strong at its middle, gone at radius r.
inline void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 1, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    // The same colour at zero strength, so that the glow fades without changing its hue.
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}
// A metal look: light across the middle.
inline void metalSource(cairo_t* cr, double x0, double x1, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    const Rgb d = c * 0.55, l = c * 1.3;
    cairo_pattern_add_color_stop_rgb(p, 0, d.r, d.g, d.b);
    // The brightest band is off the middle: between x0 = 0 and x1 = 100 it falls at 40. The band
    // follows the context's tilt when the source is set, so on a turned item it turns too.
    cairo_pattern_add_color_stop_rgb(p, 0.4, l.r, l.g, l.b);
    cairo_pattern_add_color_stop_rgb(p, 1, d.r, d.g, d.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
inline void flame(cairo_t* cr, double cx, double base, double h) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(cx, base - h * 0.5, 1, cx, base - h * 0.5, h * 2.2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.8, 0.4, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.2, 0);
    cairo_set_source(cr, p);
    // No new sub-path is started here, so call this with no path pending, or a line would join it
    // to the arc.
    cairo_arc(cr, cx, base - h * 0.5, h * 1.1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    rgb(cr, kFlame);
    // From the tip down one side to the base and back up the other; base is the flame's foot, and
    // it rises h above it.
    cairo_move_to(cr, cx, base - h);
    cairo_curve_to(cr, cx + h * 0.35, base - h * 0.4, cx + h * 0.3, base, cx, base);
    cairo_curve_to(cr, cx - h * 0.3, base, cx - h * 0.35, base - h * 0.4, cx, base - h);
    cairo_fill(cr);
    fillEllipse(cr, cx, base - h * 0.25, h * 0.1, h * 0.2, {1, 1, 0.9});
}

}  // namespace assetgen::illustrated::paint
