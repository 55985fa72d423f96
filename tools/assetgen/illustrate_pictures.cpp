// The illustrated pack's other pictures: the items, the story backgrounds and the frames, buttons
// and puzzle pieces the scenes put on top (the people are in illustrate_people.cpp).
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/assetgen/illustrate_clues.h"
#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated::detail {

using namespace paint;

namespace {

// Cairo's font faces hold fontconfig patterns until its caches are emptied: empty them, then
// finish fontconfig, at exit once text has been drawn.
void releaseFontCaches() {
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace

void text(cairo_t* cr, std::string_view s, Box b, double size, const double c[3], bool serif) {
    if (s.empty()) return;
    static const bool registered = std::atexit(releaseFontCaches) == 0;
    (void)registered;
    const std::string str(s);
    cairo_save(cr);
    cairo_select_font_face(cr, serif ? "IPAPMincho" : "IPAPGothic", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, str.c_str(), &e);
    if (e.width > b.w && e.width > 0) {
        cairo_set_font_size(cr, size * b.w / e.width);
        cairo_text_extents(cr, str.c_str(), &e);
    }
    cairo_move_to(cr, b.x + (b.w - e.width) / 2 - e.x_bearing,
                  b.y + (b.h - e.height) / 2 - e.y_bearing);
    cairo_set_source_rgb(cr, c[0], c[1], c[2]);
    cairo_show_text(cr, str.c_str());
    cairo_restore(cr);
}

namespace {

Box inset(Box b, double fx, double fy) {
    return {b.x + b.w * fx, b.y + b.h * fy, b.w * (1 - 2 * fx), b.h * (1 - 2 * fy)};
}

// ---- Scenes ----

void lakeNight(cairo_t* cr, Box b, bool dawn, bool ruin = false) {
    gradientRect(cr, {0, 0, b.w, b.h * 0.6}, dawn ? Rgb{0.55, 0.45, 0.5} : Rgb{0.04, 0.05, 0.12},
                 dawn ? Rgb{0.95, 0.7, 0.45} : Rgb{0.14, 0.14, 0.24});
    gradientRect(cr, {0, b.h * 0.6, b.w, b.h * 0.4},
                 dawn ? Rgb{0.45, 0.4, 0.45} : Rgb{0.06, 0.08, 0.14}, {0.02, 0.03, 0.06});
    if (!dawn) {
        Rand rnd(7);
        for (int i = 0; i < 60; ++i) {
            fillEllipse(cr, rnd.unit() * b.w, rnd.unit() * b.h * 0.5, 1.2, 1.2, kIvory,
                        0.4 + 0.6 * rnd.unit());
        }
        fillEllipse(cr, b.w * 0.78, b.h * 0.18, 26, 26, {0.95, 0.92, 0.8});
    } else {
        fillEllipse(cr, b.w * 0.3, b.h * 0.6, 60, 30, {1, 0.85, 0.5}, 0.9);
    }
    // The house on its island: a walled hall with a chapel tower, lit windows.
    const Rgb house = dawn ? Rgb{0.25, 0.2, 0.22} : Rgb{0.05, 0.05, 0.07};
    fillRect(cr, {b.w * 0.3, b.h * 0.52, b.w * 0.44, b.h * 0.08}, house);  // the wall
    if (ruin) {
        // Years later: broken walls, no roof, the tower fallen to a stump.
        rgb(cr, house);
        cairo_move_to(cr, b.w * 0.42, b.h * 0.6);
        cairo_line_to(cr, b.w * 0.42, b.h * 0.42);
        cairo_line_to(cr, b.w * 0.47, b.h * 0.45);
        cairo_line_to(cr, b.w * 0.5, b.h * 0.4);
        cairo_line_to(cr, b.w * 0.56, b.h * 0.47);
        cairo_line_to(cr, b.w * 0.6, b.h * 0.43);
        cairo_line_to(cr, b.w * 0.64, b.h * 0.5);
        cairo_line_to(cr, b.w * 0.64, b.h * 0.6);
        cairo_fill(cr);
        fillRect(cr, {b.w * 0.36, b.h * 0.44, b.w * 0.05, b.h * 0.16}, house);
        fillRect(cr, {b.w * 0.5, b.h * 0.5, b.w * 0.02, b.h * 0.05}, {0.75, 0.7, 0.6});
        fillRect(cr, {0, b.h * 0.6, b.w, b.h * 0.4}, {0.3, 0.42, 0.5}, 0.35);
        return;
    }
    fillRect(cr, {b.w * 0.42, b.h * 0.4, b.w * 0.22, b.h * 0.2}, house);
    rgb(cr, house);
    cairo_move_to(cr, b.w * 0.4, b.h * 0.41);
    cairo_line_to(cr, b.w * 0.53, b.h * 0.28);
    cairo_line_to(cr, b.w * 0.66, b.h * 0.41);
    cairo_fill(cr);
    fillRect(cr, {b.w * 0.36, b.h * 0.26, b.w * 0.05, b.h * 0.34}, house);  // the tower
    cairo_move_to(cr, b.w * 0.355, b.h * 0.265);
    cairo_line_to(cr, b.w * 0.385, b.h * 0.14);
    cairo_line_to(cr, b.w * 0.415, b.h * 0.265);
    cairo_fill(cr);
    fillEllipse(cr, b.w * 0.385, b.h * 0.33, b.w * 0.008, b.h * 0.025, kFlame, dawn ? 0.3 : 0.9);
    fillRect(cr, {b.w * 0.5, b.h * 0.47, b.w * 0.015, b.h * 0.04}, kFlame, dawn ? 0.3 : 1);
    fillRect(cr, {b.w * 0.56, b.h * 0.47, b.w * 0.015, b.h * 0.04}, kFlame, dawn ? 0.3 : 1);
    if (!dawn) {
        // The moon's path on the water.
        for (int i = 0; i < 10; ++i) {
            const double y = b.h * (0.62 + 0.035 * i), w = b.w * (0.02 + 0.008 * i);
            fillRect(cr, {b.w * 0.78 - w / 2, y, w, 2}, {0.9, 0.88, 0.75}, 0.5);
        }
    }
    // Its reflection.
    fillRect(cr, {b.w * 0.42, b.h * 0.6, b.w * 0.22, b.h * 0.1}, house, 0.4);
    for (int i = 0; i < 8; ++i) {
        line(cr, b.w * (0.35 + 0.03 * i), b.h * (0.66 + 0.03 * i), b.w * (0.55 + 0.04 * i),
             b.h * (0.66 + 0.03 * i), kIvory, 1, 0.15);
    }
}

void sceneFor(cairo_t* cr, std::string_view name, Box b) {
    const double gold[3] = {0.92, 0.78, 0.45};
    if (name == "background_title.png") {
        lakeNight(cr, b, false);
        text(cr, "Tollmere", {0, b.h * 0.015, b.w, b.h * 0.13}, 60, gold);
        return;
    }
    auto figure = [&](double x, double foot, double h, Rgb c) {
        fillEllipse(cr, x, foot - h * 0.88, h * 0.1, h * 0.12, c);
        rgb(cr, c);
        cairo_move_to(cr, x - h * 0.16, foot);
        cairo_line_to(cr, x - h * 0.08, foot - h * 0.75);
        cairo_line_to(cr, x + h * 0.08, foot - h * 0.75);
        cairo_line_to(cr, x + h * 0.16, foot);
        cairo_close_path(cr);
        cairo_fill(cr);
    };
    if (name == "endingcontinue1.png") {
        // The card both endings close on, so it shows neither: the house stands in one and has
        // fallen in the other.
        fillRect(cr, b, {0.03, 0.03, 0.04});
        text(cr, "― 終 ―", {0, b.h * 0.38, b.w, b.h * 0.2}, 44, gold);
        return;
    }
    if (name == "trueendingbackground1.png" || name == "creditbackground.png") {
        // The house fell with the night it was built for.
        lakeNight(cr, b, true, name == "trueendingbackground1.png");
        if (name == "trueendingbackground1.png") {
            // The two of them on the shore at dawn, the ruin behind.
            fillRect(cr, {0, b.h * 0.86, b.w, b.h * 0.14}, {0.2, 0.17, 0.16});
            figure(b.w * 0.22, b.h * 0.88, 70, {0.12, 0.1, 0.12});
            figure(b.w * 0.27, b.h * 0.88, 80, {0.12, 0.1, 0.12});
        }
        return;
    }
    if (name == "normalendingbackground1.png") {
        lakeNight(cr, b, false);
        // She crosses the lake alone; someone stands at the lit window.
        figure(b.w * 0.505, b.h * 0.51, 16, kBlack);
        const Rgb moonlit{0.2, 0.22, 0.3};
        rgb(cr, moonlit);
        cairo_move_to(cr, b.w * 0.18, b.h * 0.78);
        cairo_line_to(cr, b.w * 0.32, b.h * 0.78);
        cairo_line_to(cr, b.w * 0.3, b.h * 0.81);
        cairo_line_to(cr, b.w * 0.2, b.h * 0.81);
        cairo_fill(cr);
        figure(b.w * 0.25, b.h * 0.785, 34, moonlit);
        return;
    }
    if (drawStoryPlace(cr, name, b)) return;
    // Story backgrounds: the storm, the carriage road, the chapel, the house's rooms.
    Rand rnd(fnv1a(name));
    // Each story background its own: the storm, the arches, the altar, the window, the ruin.
    int n = static_cast<int>(fnv1a(name) % 4);
    if (name == "novelbackground3.png") n = 0;
    if (name == "novelbackground9.png") n = 1;
    if (name == "novelbackground4.png") n = 2;
    if (name == "novelbackground7.png") n = 3;
    if (name == "novelbackground10.png") {
        // Years later: the ruin on the lake by day.
        lakeNight(cr, b, true, true);
        return;
    }
    if (n == 0) {
        lakeNight(cr, b, false);
        for (int i = 0; i < 90; ++i) {
            const double x = rnd.unit() * b.w, y = rnd.unit() * b.h;
            line(cr, x, y, x - 6, y + 22, kGlass, 1, 0.35);
        }
        return;
    }
    gradientRect(cr, b, {0.16, 0.12, 0.1}, {0.05, 0.04, 0.04});
    if (n == 1) {
        // A corridor of arches.
        for (int i = 0; i < 5; ++i) {
            const double s = 1.0 - i * 0.17, w = b.w * 0.5 * s, h = b.h * 0.8 * s;
            const double x = b.w / 2 - w / 2, y = b.h * 0.92 - h;
            rgb(cr, kDarkStone * (1.2 - i * 0.2));
            cairo_set_line_width(cr, 16 * s);
            cairo_move_to(cr, x, y + h);
            cairo_line_to(cr, x, y + w / 2);
            cairo_arc(cr, x + w / 2, y + w / 2, w / 2, kPi, 2 * kPi);
            cairo_line_to(cr, x + w, y + h);
            cairo_stroke(cr);
        }
    } else if (n == 2) {
        // Candles on the altar.
        fillRect(cr, {b.w * 0.25, b.h * 0.6, b.w * 0.5, b.h * 0.4}, kStone * 0.5);
        for (int i = 0; i < 5; ++i) {
            const double x = b.w * (0.3 + i * 0.1);
            fillRect(cr, {x - 6, b.h * 0.42, 12, b.h * 0.18}, kIvory * 0.8);
            flame(cr, x, b.h * 0.42, 22);
        }
    } else {
        // A window onto the storm.
        fillRect(cr, {b.w * 0.35, b.h * 0.15, b.w * 0.3, b.h * 0.55}, {0.08, 0.1, 0.18});
        line(cr, b.w * 0.5, b.h * 0.15, b.w * 0.5, b.h * 0.7, kDarkWood, 8);
        line(cr, b.w * 0.35, b.h * 0.42, b.w * 0.65, b.h * 0.42, kDarkWood, 8);
        line(cr, b.w * 0.4, b.h * 0.18, b.w * 0.45, b.h * 0.35, {0.9, 0.9, 1}, 2);
    }
    cairo_pattern_t* p =
        cairo_pattern_create_radial(b.w / 2, b.h / 2, b.h * 0.3, b.w / 2, b.h / 2, b.w * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0.7);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// ---- Frames, buttons, puzzle pieces ----

void panel(cairo_t* cr, Box b, double alpha) {
    roundPath(cr, inset(b, 0.005, 0.01), std::min(b.w, b.h) * 0.08);
    cairo_set_source_rgba(cr, 0.12, 0.08, 0.06, alpha);
    cairo_fill_preserve(cr);
    rgb(cr, kBrass * 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// The frames and panels the overlays put up. Their pictures are drawn to their places: the
// passage frame runs the screen's width and is opaque, so nothing of the view or its buttons
// shows through; the erase prompt's frame reaches down round its two buttons, which sit below
// the prompt.
void framePicture(cairo_t* cr, std::string_view name, Box b) {
    if (name == "novelframe1.png") {
        roundPath(cr, inset(b, 0.004, 0.02), b.h * 0.1);
        gradientSource(cr, b.y, b.y + b.h, {0.16, 0.11, 0.08}, {0.09, 0.06, 0.05});
        cairo_fill_preserve(cr);
        rgb(cr, kBrass * 0.8);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        roundPath(cr, inset(b, 0.012, 0.07), b.h * 0.08);
        rgb(cr, kBrass * 0.45);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        return;
    }
    if (name == "popupbackground.png") {
        // The prompt's frame is centred above its buttons: the panel is the picture's lower
        // part, from 80 points above the prompt's middle to under the buttons.
        panel(cr, {b.x, b.y + b.h * 0.2667, b.w, b.h * 0.7167}, 1);
        return;
    }
    const bool opaque = name == "mainframe1.png";
    panel(cr, b, opaque ? 1 : 0.9);
}

void plateButton(cairo_t* cr, Box b, std::string_view caption) {
    roundPath(cr, inset(b, 0.02, 0.06), b.h * 0.25);
    gradientSource(cr, b.y, b.y + b.h, kWood * 1.3, kDarkWood);
    cairo_fill_preserve(cr);
    rgb(cr, kBrass);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    const double ink[3] = {0.95, 0.88, 0.7};
    text(cr, caption, inset(b, 0.1, 0.15), b.h * 0.45, ink);
}

// The clock's turn button: its caption and an arrow the way the hand goes.
void turnButton(cairo_t* cr, Box b, std::string_view caption, bool clockwise) {
    plateButton(cr, b, "");
    const double ink[3] = {0.95, 0.88, 0.7};
    text(cr, caption, {b.x + b.w * 0.08, b.y + b.h * 0.15, b.w * 0.5, b.h * 0.7}, b.h * 0.4, ink);
    // Three quarters of a turn and its head; the anticlockwise arrow is its mirror.
    const double cx = b.x + b.w * 0.77, cy = b.y + b.h * 0.52, r = b.h * 0.2;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    if (!clockwise) cairo_scale(cr, -1, 1);
    const Rgb bright = {1.0, 0.55, 0.4};
    rgb(cr, bright);
    cairo_set_line_width(cr, b.h * 0.075);
    // Open at the top, the head just left of it pointing across the gap.
    const double start = -kPi / 2 + 0.5, end = -kPi / 2 + 2 * kPi - 1.0;
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, r, start, end);
    cairo_stroke(cr);
    // The head points along the turn at the arc's end.
    const double ax = std::cos(end) * r, ay = std::sin(end) * r;
    const double tx = -std::sin(end), ty = std::cos(end);  // the way the arc goes
    const double nx = std::cos(end), ny = std::sin(end);   // outwards
    const double h = r * 0.7;
    cairo_move_to(cr, ax + tx * h, ay + ty * h);
    cairo_line_to(cr, ax + nx * h * 0.7, ay + ny * h * 0.7);
    cairo_line_to(cr, ax - nx * h * 0.7, ay - ny * h * 0.7);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void arrow(cairo_t* cr, Box b, std::string_view name) {
    const double cx = b.x + b.w / 2, cy = b.y + b.h / 2, r = b.w * 0.42;
    fillEllipse(cr, cx, cy, r, r, {0.1, 0.07, 0.05}, 0.7);
    rgb(cr, kBrass);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_stroke(cr);
    double angle = 0;  // pointing right
    if (name.find("left") != std::string_view::npos) angle = kPi;
    if (name.find("bottom") != std::string_view::npos || name.starts_with("novel")) {
        angle = kPi / 2;
    }
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, r * 0.55, 0);
    cairo_line_to(cr, -r * 0.35, -r * 0.45);
    cairo_line_to(cr, -r * 0.35, r * 0.45);
    cairo_close_path(cr);
    rgb(cr, kBrass * 1.15);
    cairo_fill(cr);
    cairo_restore(cr);
}

// A tap: rings round the fingertip, one per tap.
void tapRings(cairo_t* cr, double x, double y, int taps) {
    for (int i = 0; i < taps; ++i) {
        rgb(cr, kFlame, 0.9 - 0.3 * i);
        cairo_set_line_width(cr, 2.5);
        cairo_arc(cr, x, y, 10 + 8 * i, 0, 2 * kPi);
        cairo_stroke(cr);
    }
    fillEllipse(cr, x, y, 5, 5, kFlame);
}

void itemSlot(cairo_t* cr, Box s, std::string_view item, bool chosen) {
    roundPath(cr, s, 6);
    rgb(cr, {0.12, 0.08, 0.06});
    cairo_fill_preserve(cr);
    rgb(cr, chosen ? kFlame : kBrass * 0.7);
    cairo_set_line_width(cr, chosen ? 4 : 2);
    cairo_stroke(cr);
    if (!item.empty()) drawItem(cr, item, inset(s, 0.1, 0.1));
}

// The four help pages: tap a spot; tap an item once to choose it, then a spot; tap it twice to
// look closer; with one enlarged, tap another to use it on that one.
void helpPage(cairo_t* cr, Box b, int page) {
    panel(cr, b, 1);
    const Box strip{b.w * 0.06, b.h * 0.62, b.w * 0.5, b.h * 0.3};
    auto slots = [&](int chosen) {
        const char* items[] = {"item4_12", "item4_17", "item4_25"};
        for (int i = 0; i < 3; ++i) {
            itemSlot(cr, {strip.x + i * strip.w / 3 + 3, strip.y, strip.w / 3 - 6, strip.h},
                     items[i], i == chosen);
        }
    };
    const Box scene{b.w * 0.06, b.h * 0.1, b.w * 0.88, b.h * 0.46};
    switch (page) {
        case 1: {
            gradientRect(cr, inset(b, 0.04, 0.08), {0.3, 0.25, 0.2}, {0.15, 0.1, 0.07});
            drawThing(cr, {Thing::Cabinet, {}, false},
                      {b.w * 0.15, b.h * 0.2, b.w * 0.25, b.h * 0.65}, 1);
            drawThing(cr, {Thing::Cabinet, {}, true},
                      {b.w * 0.6, b.h * 0.2, b.w * 0.25, b.h * 0.65}, 1);
            line(cr, b.w * 0.44, b.h * 0.52, b.w * 0.56, b.h * 0.52, kFlame, 3);
            tapRings(cr, b.w * 0.27, b.h * 0.5, 1);
            break;
        }
        case 2:
            gradientRect(cr, scene, {0.3, 0.25, 0.2}, {0.15, 0.1, 0.07});
            drawThing(cr, {Thing::Candlestick, {}, false},
                      {b.w * 0.62, b.h * 0.14, b.w * 0.14, b.h * 0.4}, 1);
            slots(1);
            tapRings(cr, strip.x + strip.w / 2, strip.y + strip.h / 2, 1);
            tapRings(cr, b.w * 0.69, b.h * 0.3, 1);
            break;
        case 3:
            slots(1);
            tapRings(cr, strip.x + strip.w / 2, strip.y + strip.h / 2, 2);
            itemSlot(cr, {b.w * 0.62, b.h * 0.1, b.w * 0.3, b.h * 0.8}, "item4_17", true);
            break;
        default:
            slots(0);
            tapRings(cr, strip.x + strip.w / 6, strip.y + strip.h / 2, 1);
            itemSlot(cr, {b.w * 0.62, b.h * 0.1, b.w * 0.3, b.h * 0.8}, "item4_10", false);
            line(cr, strip.x + strip.w * 0.2, strip.y, b.w * 0.62, b.h * 0.4, kFlame, 3);
            break;
    }
}

}  // namespace

bool drawOtherPicture(cairo_t* cr, const Asset& a) {
    const Box b{0, 0, static_cast<double>(a.width), static_cast<double>(a.height)};
    const std::string_view n = a.name;
    if (drawPeoplePicture(cr, a)) return true;
    // Nothing yet: the item box's enlarged picture before an item is chosen.
    if (n == "toumei.png" || n == "item2_1.png") return true;
    if (n == "background0.png" || n == "bg3-6black.png") {
        fillRect(cr, b, {0.02, 0.02, 0.03});
        return true;
    }
    if (n.find("frame") != std::string_view::npos || n.starts_with("popupbackground")) {
        framePicture(cr, n, b);
        return true;
    }
    if (n.starts_with("bg4-10")) {
        // The way out: the lake beyond the door, the boat, then the day.
        if (n.starts_with("bg4-10-2")) {
            sceneFor(cr, "normalendingbackground1.png", b);
        } else {
            lakeNight(cr, b, n.starts_with("bg4-10-3"));
        }
        return true;
    }
    if (n.starts_with("item")) {
        if (a.width > a.height * 1.5) {
            // The full-screen look at an item: it fills the screen over a dark table.
            gradientRect(cr, b, {0.2, 0.14, 0.1}, {0.08, 0.05, 0.04});
            drawItem(cr, n.substr(0, n.rfind('.')), b);
            return true;
        }
        drawItem(cr, n.substr(0, n.rfind('.')), inset(b, 0.06, 0.06));
        return true;
    }
    if (n.starts_with("arrow_") || n.starts_with("novel_arrow")) {
        arrow(cr, b, n);
        return true;
    }
    if (n == "bg1-3-3a-2a-1a_item1.png") {
        // The clock's short hand, pointing up from its pivot near the bottom.
        rgb(cr, kBlack);
        cairo_move_to(cr, b.w / 2, 0);
        cairo_line_to(cr, b.w, b.h * 0.25);
        cairo_line_to(cr, b.w * 0.65, b.h);
        cairo_line_to(cr, b.w * 0.35, b.h);
        cairo_line_to(cr, 0, b.h * 0.25);
        cairo_close_path(cr);
        cairo_fill(cr);
        return true;
    }
    if (n.starts_with("riddle") && n.find("count") != std::string_view::npos) {
        drawCounter(cr, b, std::atoi(a.caption.c_str()));
        return true;
    }
    if (n.starts_with("riddle2button")) {
        // What has been set in the tablet's socket: its fragment, the medal in the fifth.
        drawFragment(cr, n.size() > 13 ? n[13] - '0' : 1, b, false);
        return true;
    }
    if (n.starts_with("riddle4button")) {
        // A brick of the five as the hammer strikes it: its star flashes.
        drawStruckBrick(cr, b);
        return true;
    }
    if (const int way = clues::turnButtonWay(n)) {
        turnButton(cr, b, a.caption, way > 0);
        return true;
    }
    if (n.starts_with("riddle7")) {
        plateButton(cr, b, a.caption);
        return true;
    }
    if (n.starts_with("helpImage")) {
        helpPage(cr, b, n.size() > 9 ? n[9] - '0' : 1);
        return true;
    }
    if (n == "menusubbutton6.png") {
        // The item box's page button: its right edge is placed on the strip's own edge, so the
        // plate keeps clear of the frame's border.
        plateButton(cr, {b.x, b.y, b.w * 0.84, b.h}, a.caption);
        return true;
    }
    if (n.find("button") != std::string_view::npos) {
        plateButton(cr, b, a.caption);
        return true;
    }
    if (a.width >= 854 && a.height >= 480 && !a.view) {
        sceneFor(cr, n, b);
        return true;
    }
    if (a.view) return false;
    panel(cr, b, 1);
    const double ink[3] = {0.9, 0.82, 0.62};
    text(cr, a.caption, inset(b, 0.1, 0.2), b.h * 0.3, ink);
    return true;
}

}  // namespace assetgen::illustrated::detail
