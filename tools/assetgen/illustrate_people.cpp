// The illustrated pack's people: the five of the story as the speaking portraits beside the text
// and as the figures the scenes show, and the old paintings of the house.
#include <cairo.h>

#include <string>
#include <string_view>

#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

// ---- People ----

struct Person {
    const char* name;
    Rgb skin, hair, coat;
    double hairLength;  // 0 short … 1 long
    bool beard;
};
constexpr Person kPeople[] = {
    {"kahoru", {0.93, 0.80, 0.70}, {0.10, 0.07, 0.06}, {0.30, 0.32, 0.45}, 1.0, false},
    {"adom", {0.88, 0.86, 0.84}, {0.80, 0.78, 0.74}, {0.12, 0.12, 0.14}, 0.4, false},
    {"laban", {0.85, 0.72, 0.62}, {0.35, 0.33, 0.32}, {0.25, 0.05, 0.06}, 0.1, true},
    {"yaroku", {0.86, 0.70, 0.56}, {0.30, 0.18, 0.08}, {0.30, 0.22, 0.12}, 0.2, false},
    {"tsuahobu", {0.80, 0.70, 0.62}, {0.92, 0.92, 0.90}, {0.20, 0.22, 0.18}, 0.8, false},
};

// Expressions by number: 1 calm, 2 smile, 3 grave, 4 surprised, 5 sad, 7 afraid, 8 resolute,
// 9 tearful.
void face(cairo_t* cr, const Person& p, int expr, Box b) {
    const double cx = b.x + b.w / 2, cy = b.y + b.h * 0.32;
    const double r = b.w * 0.2;
    // Body.
    rgb(cr, p.coat);
    cairo_move_to(cr, b.x + b.w * 0.1, b.y + b.h);
    cairo_curve_to(cr, b.x + b.w * 0.12, b.y + b.h * 0.62, b.x + b.w * 0.88, b.y + b.h * 0.62,
                   b.x + b.w * 0.9, b.y + b.h);
    cairo_fill(cr);
    // Hair behind.
    fillEllipse(cr, cx, cy + r * p.hairLength * 0.6, r * 1.2, r * (1.2 + p.hairLength * 0.8),
                p.hair);
    fillRect(cr, {cx - r * 0.35, cy + r * 0.8, r * 0.7, r * 0.7}, p.skin * 0.9);
    const std::string_view who = p.name;
    if (who == "kahoru") {
        // A white collar, and the medal her mother gave her.
        fillEllipse(cr, cx, cy + r * 1.55, r * 0.7, r * 0.22, kIvory);
        line(cr, cx - r * 0.3, cy + r * 1.2, cx, cy + r * 1.9, kBrass * 0.8, 1.5);
        line(cr, cx + r * 0.3, cy + r * 1.2, cx, cy + r * 1.9, kBrass * 0.8, 1.5);
        fillEllipse(cr, cx, cy + r * 1.95, r * 0.15, r * 0.2, kBrass);
    } else if (who == "adom") {
        // A high black collar; he is paler at the edges, as if not quite there.
        rgb(cr, p.coat * 1.5);
        cairo_move_to(cr, cx - r * 0.9, cy + r * 1.6);
        cairo_line_to(cr, cx - r * 0.5, cy + r * 0.7);
        cairo_line_to(cr, cx, cy + r * 1.5);
        cairo_line_to(cr, cx + r * 0.5, cy + r * 0.7);
        cairo_line_to(cr, cx + r * 0.9, cy + r * 1.6);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (who == "laban") {
        // A scholar-priest: the white band at the throat, a chain across the robe.
        fillRect(cr, {cx - r * 0.4, cy + r * 1.25, r * 0.8, r * 0.22}, kIvory);
        rgb(cr, kBrass);
        cairo_set_line_width(cr, 2);
        cairo_arc(cr, cx, cy + r * 1.3, r * 0.9, 0.15 * kPi, 0.85 * kPi);
        cairo_stroke(cr);
    } else if (who == "yaroku") {
        // A coachman's scarf.
        fillEllipse(cr, cx, cy + r * 1.45, r * 0.75, r * 0.28, {0.45, 0.12, 0.1});
    } else if (who == "tsuahobu") {
        // An old keeper under a dark shawl.
        fillEllipse(cr, cx, cy + r * 0.2, r * 1.45, r * 1.55, p.coat * 1.3);
    }
    // Head, hair in front.
    {
        // Lit from the candle on one side.
        cairo_pattern_t* lit =
            cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.3, r * 0.1, cx, cy, r * 1.25);
        const Rgb hi = p.skin * 1.08, lo = p.skin * 0.72;
        cairo_pattern_add_color_stop_rgb(lit, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(lit, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, lit);
        ellipsePath(cr, cx, cy, r, r * 1.2);
        cairo_fill(cr);
        cairo_pattern_destroy(lit);
    }
    rgb(cr, p.hair);
    cairo_arc(cr, cx, cy - r * 0.2, r * 1.05, kPi * 1.05, kPi * 1.95);
    cairo_close_path(cr);
    cairo_fill(cr);
    if (p.beard) fillEllipse(cr, cx, cy + r * 0.85, r * 0.6, r * 0.45, p.hair);
    if (who == "yaroku") {
        // His cap.
        fillEllipse(cr, cx, cy - r * 0.75, r * 1.05, r * 0.45, {0.22, 0.16, 0.1});
        fillRect(cr, {cx - r * 1.2, cy - r * 0.62, r * 1.6, r * 0.15}, {0.18, 0.12, 0.08});
    }
    if (who == "tsuahobu") {
        // Lines of age.
        for (int s : {-1, 1}) {
            line(cr, cx + s * r * 0.55, cy + r * 0.3, cx + s * r * 0.4, cy + r * 0.55, p.skin * 0.7,
                 1.5);
        }
        line(cr, cx - r * 0.3, cy - r * 0.35, cx + r * 0.3, cy - r * 0.35, p.skin * 0.75, 1.2);
    }
    // Eyes and brows.
    const bool wide = expr == 4 || expr == 7;
    const double eyeY = cy + r * 0.1;
    for (int s : {-1, 1}) {
        const double ex = cx + s * r * 0.4;
        fillEllipse(cr, ex, eyeY, r * 0.16, wide ? r * 0.14 : r * 0.08, kIvory);
        fillEllipse(cr, ex, eyeY, r * 0.07, r * 0.07, {0.12, 0.1, 0.1});
        const double tilt = expr == 3 || expr == 8                ? 0.12
                            : expr == 5 || expr == 9 || expr == 7 ? -0.12
                                                                  : 0.0;
        line(cr, ex - r * 0.2, eyeY - r * (0.25 + tilt * s * -1), ex + r * 0.2,
             eyeY - r * (0.25 - tilt * s * -1), p.hair * 0.8, r * 0.06);
    }
    if (expr == 9) fillEllipse(cr, cx + r * 0.45, eyeY + r * 0.3, r * 0.05, r * 0.1, kGlass * 1.3);
    // Nose, and a little colour in the cheeks.
    line(cr, cx + r * 0.02, cy + r * 0.15, cx - r * 0.06, cy + r * 0.4, p.skin * 0.75, r * 0.04);
    for (int s : {-1, 1}) {
        fillEllipse(cr, cx + s * r * 0.5, cy + r * 0.45, r * 0.16, r * 0.09, {0.9, 0.5, 0.45},
                    0.25);
    }
    // Mouth.
    rgb(cr, {0.5, 0.2, 0.2});
    cairo_set_line_width(cr, r * 0.06);
    const double my = cy + r * 0.6;
    if (expr == 2) {
        cairo_arc(cr, cx, my - r * 0.1, r * 0.25, 0.2 * kPi, 0.8 * kPi);
        cairo_stroke(cr);
    } else if (expr == 4 || expr == 7) {
        fillEllipse(cr, cx, my, r * 0.1, r * 0.14, {0.3, 0.1, 0.1});
    } else if (expr == 5 || expr == 9) {
        cairo_arc(cr, cx, my + r * 0.2, r * 0.22, 1.2 * kPi, 1.8 * kPi);
        cairo_stroke(cr);
    } else {
        line(cr, cx - r * 0.2, my, cx + r * 0.2, my, {0.5, 0.2, 0.2}, r * 0.06);
    }
}

void portrait(cairo_t* cr, const Person& p, int expr, bool large, Box b) {
    if (!large) return face(cr, p, expr, b);
    // A picture: the face in a gilt oval, candle light behind it.
    gradientRect(cr, b, {0.18, 0.12, 0.1}, {0.06, 0.04, 0.05});
    cairo_save(cr);
    ellipsePath(cr, b.w / 2, b.h * 0.47, b.w * 0.44, b.h * 0.44);
    cairo_clip(cr);
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(b.w * 0.4, b.h * 0.3, 5, b.w / 2, b.h / 2, b.w * 0.6);
    cairo_pattern_add_color_stop_rgb(glow, 0, 0.5, 0.36, 0.22);
    cairo_pattern_add_color_stop_rgb(glow, 1, 0.12, 0.08, 0.07);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    face(cr, p, expr, b);
    cairo_restore(cr);
    rgb(cr, kBrass);
    cairo_set_line_width(cr, 9);
    ellipsePath(cr, b.w / 2, b.h * 0.47, b.w * 0.44, b.h * 0.44);
    cairo_stroke(cr);
    rgb(cr, kDarkBrass);
    cairo_set_line_width(cr, 2);
    ellipsePath(cr, b.w / 2, b.h * 0.47, b.w * 0.44 - 6, b.h * 0.44 - 6);
    cairo_stroke(cr);
}

bool personOf(std::string_view name, const Person*& who, int& expr, bool& large) {
    for (const Person& p : kPeople) {
        if (!name.starts_with(p.name)) continue;
        who = &p;
        const std::string_view rest = name.substr(std::string_view(p.name).size());
        expr = rest.size() >= 2 ? (rest[0] - '0') * 10 + (rest[1] - '0') : 1;
        large = rest.size() > 2 && rest[2] == 'h';
        return true;
    }
    return false;
}

}  // namespace

bool drawPeoplePicture(cairo_t* cr, const Asset& a) {
    const Box b{0, 0, static_cast<double>(a.width), static_cast<double>(a.height)};
    const std::string_view n = a.name;
    const Person* who = nullptr;
    int expr = 1;
    bool large = false;
    if (personOf(n, who, expr, large)) {
        portrait(cr, *who, expr, large, b);
        return true;
    }
    if (n == "item2_16.png" || n == "item4_21.png") {
        // Figures the story shows: Adom's shadow, the keeper's.
        portrait(cr, kPeople[n == "item2_16.png" ? 1 : 4], 3, true, b);
        return true;
    }
    return false;
}

}  // namespace assetgen::illustrated::detail
