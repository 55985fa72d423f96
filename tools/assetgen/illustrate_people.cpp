// The illustrated pack's people: the five of the story as the speaking busts beside the text
// (kahoru01.png …) and as the figures the scenes show in the room (kahoru01h.png …), and the old
// paintings of the house (item4_21.png, item2_16.png).
//
// Both kinds of picture are 340 × 440 and shown over one another: a bust stands at the right of
// the text frame, its head above the frame and its body over it; a figure stands behind the
// frame in the scene, small, its head high in the picture and well left of where a bust's head
// is. faceOf() gives every face's box, so that the pages can be checked for faces that cover one
// another.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated {

namespace detail {
namespace {

using namespace paint;

// ---- Who they are: the same in every picture ----

enum class Hair : std::uint8_t { LongStraight, SweptBack, Receding, Cropped, Hooded };

struct Person {
    const char* name;
    Rgb skin, hair, eyes;
    Hair style;
    Rgb coat, trim;  // the main cloth and what edges it
    bool beard = false, cap = false, robe = false, ghost = false;
    double age = 0;  // lines in the face, 0 … 1
};
// カホル: long black hair, a dark blue dress with a white collar; nothing at her throat.
constexpr Person kKahoru{.name = "kahoru",
                         .skin = {0.95, 0.82, 0.72},
                         .hair = {0.08, 0.06, 0.06},
                         .eyes = {0.22, 0.14, 0.10},
                         .style = Hair::LongStraight,
                         .coat = {0.20, 0.24, 0.38},
                         .trim = kIvory,
                         .robe = true};
// アドム: pale, ash-grey hair combed back, a black coat with a high collar.
constexpr Person kAdom{.name = "adom",
                       .skin = {0.86, 0.87, 0.88},
                       .hair = {0.56, 0.56, 0.57},
                       .eyes = {0.35, 0.42, 0.50},
                       .style = Hair::SweptBack,
                       .coat = {0.10, 0.10, 0.12},
                       .trim = {0.86, 0.86, 0.84},
                       .age = 0.1};
// ラバン: grey hair and beard, a crimson robe to the feet with the white band and a chain.
constexpr Person kLaban{.name = "laban",
                        .skin = {0.84, 0.70, 0.60},
                        .hair = {0.50, 0.48, 0.46},
                        .eyes = {0.20, 0.18, 0.16},
                        .style = Hair::Receding,
                        .coat = {0.30, 0.05, 0.07},
                        .trim = kIvory,
                        .beard = true,
                        .robe = true,
                        .age = 0.6};
// ヤロク: a young coachman, a flat cap, a brown coat, a red scarf over the chain at his neck.
constexpr Person kYaroku{.name = "yaroku",
                         .skin = {0.88, 0.72, 0.58},
                         .hair = {0.32, 0.20, 0.10},
                         .eyes = {0.28, 0.18, 0.10},
                         .style = Hair::Cropped,
                         .coat = {0.32, 0.23, 0.13},
                         .trim = {0.50, 0.13, 0.10},
                         .cap = true};
// ツァホヴ: an old woman under a dark shawl, white hair, half there.
constexpr Person kTsuahobu{.name = "tsuahobu",
                           .skin = {0.84, 0.76, 0.70},
                           .hair = {0.93, 0.93, 0.91},
                           .eyes = {0.30, 0.30, 0.32},
                           .style = Hair::Hooded,
                           .coat = {0.22, 0.25, 0.22},
                           .trim = {0.40, 0.42, 0.38},
                           .robe = true,
                           .ghost = true,
                           .age = 1.0};

// ---- How they look on a page ----

// A face's expression, in small offsets from rest.
struct Look {
    double browInner = 0;  // + the inner ends of the brows rise (worry, sorrow), - they knit down
    double browLift = 0;   // + both brows rise (surprise)
    double lid = 0;        // 0 open … 1 closed
    double wide = 0;       // + the eyes open wider (fear, surprise)
    double gaze = 0;       // + looks down
    double gazeSide = 0;   // + looks to her left (the viewer's right)
    double smile = 0;      // -1 the corners down … +1 up
    double open = 0;       // 0 shut … 1 open
    bool tear = false;
};

enum class Pose : std::uint8_t {
    Still,      // standing, hands together in front
    HandsHeld,  // hands clasped at the chest
    HandChest,  // one hand on the breast, where the medal hung
    Kneel,      // sitting up on the floor
    Bowed,      // standing, the head bowed
    Knife,      // the knife raised
};

enum class Light : std::uint8_t { Candle, Day };

struct Drawn {
    const char* file;
    const Person* who;
    Look look;
    Pose pose = Pose::Still;
    Light light = Light::Candle;
    double x = 0.5;  // a figure's centre across its picture: where the slot shows it
};

// Each picture as the lines it is used on need it (docs/people.md lists the lines).
const Drawn kDrawn[] = {
    // カホル: bewildered on waking and at the shape in the altar.
    {"kahoru01", &kKahoru, {.browInner = 0.5, .browLift = 0.3, .wide = 0.2, .open = 0.25}},
    {"kahoru01h", &kKahoru, {.browInner = 0.5, .browLift = 0.3, .wide = 0.2}, Pose::Kneel},
    // Frightened: "ラバン……。生きて居たの……？"
    {"kahoru02",
     &kKahoru,
     {.browInner = 0.9, .browLift = 0.2, .wide = 0.5, .smile = -0.3, .open = 0.35}},
    {"kahoru02h", &kKahoru, {.browInner = 0.9, .wide = 0.5, .smile = -0.3}, Pose::HandsHeld},
    // Wistful, gentle: "……本当に、終わったのね。"
    {"kahoru03", &kKahoru, {.browInner = 0.4, .lid = 0.35, .gaze = 0.3, .smile = 0.35}},
    {"kahoru03h", &kKahoru, {.browInner = 0.4, .lid = 0.35, .gaze = 0.3, .smile = 0.35}},
    // Alarmed: "……ない。母さまのメダイが、ない……！"
    {"kahoru04",
     &kKahoru,
     {.browInner = 0.5, .browLift = 0.9, .wide = 0.9, .smile = -0.1, .open = 0.7}},
    {"kahoru04h",
     &kKahoru,
     {.browInner = 0.5, .browLift = 0.9, .wide = 0.9, .open = 0.6},
     Pose::HandChest},
    // Looking back over the years, calm.
    {"kahoru07", &kKahoru, {.lid = 0.3, .gazeSide = -0.6}},
    {"kahoru07h", &kKahoru, {.lid = 0.3, .gazeSide = -0.6}},
    // Sad at the ruin: "あの館は、もう崩れてしまったのに……。"
    {"kahoru08", &kKahoru, {.browInner = 0.8, .lid = 0.3, .gaze = 0.5, .smile = -0.5}},
    {"kahoru08h",
     &kKahoru,
     {.browInner = 0.8, .lid = 0.3, .gaze = 0.5, .smile = -0.5},
     Pose::Bowed},
    // Tearful, caring, in the daylight: "アドムは、どこへ行くの？"
    {"kahoru09",
     &kKahoru,
     {.browInner = 0.8, .lid = 0.1, .smile = 0.1, .open = 0.2, .tear = true},
     Pose::Still,
     Light::Day},
    {"kahoru09h",
     &kKahoru,
     {.browInner = 0.8, .lid = 0.1, .smile = 0.1, .tear = true},
     Pose::HandsHeld,
     Light::Day},
    // アドム: courteous calm, a faint smile.
    {"adom01", &kAdom, {.lid = 0.25, .smile = 0.3}},
    {"adom01h", &kAdom, {.lid = 0.25, .smile = 0.3}},
    // Sorrowful: "知って居ても、今はまだ、口に出来ぬことがあるのです。"
    {"adom02", &kAdom, {.browInner = 0.8, .lid = 0.35, .gaze = 0.2, .smile = -0.2}},
    {"adom02h", &kAdom, {.browInner = 0.8, .lid = 0.35, .gaze = 0.2, .smile = -0.2}},
    // Grave, warning: "その館に、入ってはなりません。"
    {"adom03", &kAdom, {.browInner = -0.7, .lid = 0.1, .smile = -0.25}},
    {"adom03h", &kAdom, {.browInner = -0.7, .lid = 0.1, .smile = -0.25}},
    // Downcast, eyes lowered: "……見苦しいものを、お見せしました。"
    {"adom04", &kAdom, {.browInner = 0.5, .lid = 0.7, .gaze = 1.0, .smile = -0.1}},
    {"adom04h", &kAdom, {.browInner = 0.5, .lid = 0.7, .gaze = 1.0, .smile = -0.1}, Pose::Bowed},
    // ラバン: composed, a courtesy that does not reach the eyes.
    {"laban01", &kLaban, {.browInner = -0.3, .lid = 0.45, .smile = 0.25}},
    {"laban01h", &kLaban, {.browInner = -0.3, .lid = 0.45, .smile = 0.25}},
    // The knife of the founding night.
    {"laban03h", &kLaban, {.browInner = -0.6, .lid = 0.3, .smile = 0.1}, Pose::Knife},
    // ツァホヴ: serene ("ようやく眠れるよ"), kind, earnest.
    {"tsuahobu01", &kTsuahobu, {.browInner = 0.2, .lid = 0.55, .smile = 0.15}},
    {"tsuahobu01h", &kTsuahobu, {.browInner = 0.2, .lid = 0.55, .smile = 0.15}},
    {"tsuahobu02", &kTsuahobu, {.browInner = 0.3, .lid = 0.3, .smile = 0.6}},
    {"tsuahobu02h", &kTsuahobu, {.browInner = 0.3, .lid = 0.3, .smile = 0.6}},
    {"tsuahobu09", &kTsuahobu, {.browInner = -0.5, .wide = 0.2, .smile = -0.2, .open = 0.15}},
    {"tsuahobu09h", &kTsuahobu, {.browInner = -0.5, .wide = 0.2, .smile = -0.2}},
    // ヤロク, shown on the right: earnest; cowed, eyes down; troubled.
    {"yaroku01", &kYaroku, {.browInner = 0.3, .wide = 0.1, .open = 0.15}},
    {"yaroku01h", &kYaroku, {.browInner = 0.3, .wide = 0.1}, Pose::Still, Light::Candle, 0.36},
    {"yaroku02", &kYaroku, {.browInner = 0.6, .lid = 0.5, .gaze = 0.9, .smile = -0.1}},
    {"yaroku02h",
     &kYaroku,
     {.browInner = 0.6, .lid = 0.5, .gaze = 0.9, .smile = -0.1},
     Pose::Bowed,
     Light::Candle,
     0.36},
    {"yaroku05", &kYaroku, {.browInner = 0.9, .lid = 0.2, .gaze = 0.3, .smile = -0.4}},
    {"yaroku05h",
     &kYaroku,
     {.browInner = 0.9, .lid = 0.2, .gaze = 0.3, .smile = -0.4},
     Pose::Still,
     Light::Candle,
     0.36},
};

// The old paintings 445 shows: ラバン as he was when the house was built, and his nephew beside
// him, as young then as now. Shown centre and left (ラバン) and right (ヤロク).
struct Painting {
    const char* file;
    const Person* who;
    Look look;
    double x;
};
const Painting kPaintings[] = {
    {"item4_21", &kLaban, {.browInner = -0.3, .lid = 0.45, .smile = 0.2}, 0.5},
    {"item2_16", &kYaroku, {.browInner = 0.5, .lid = 0.3, .gaze = 0.4}, 0.33},
};

// ---- Where things are, in a 340 × 440 picture ----

constexpr double kPictureW = 340, kPictureH = 440;
// The bust: its head (one unit is the face's height) centred here; its left edge keeps clear of
// the text's sixteen characters.
constexpr double kBustX = 228, kBustY = 132, kBustUnit = 118;
// A figure: the head this high, the body below it; the frame hides it from the knees down.
constexpr double kFigureY = 64, kFigureUnit = 56;
// A painting's frame.
constexpr double kPaintingY = 28, kPaintingW = 150, kPaintingH = 196;

// The face's box in head units around the head's centre.
constexpr double kFaceHalfW = 0.40, kFaceTop = -0.62, kFaceBottom = 0.56;

FaceBox faceAround(double cx, double cy, double unit) {
    return {cx - kFaceHalfW * unit, cy + kFaceTop * unit, 2 * kFaceHalfW * unit,
            (kFaceBottom - kFaceTop) * unit};
}

// ---- Drawing ----

void curve(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
}

// Light across a shape: from the upper left (the candles) or from above (the day).
void litSource(cairo_t* cr, Rgb c, double x0, double y0, double x1, double y1, Light light,
               double strength = 1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    const Rgb hi = light == Light::Day ? c * (1 + 0.15 * strength) : mix(c, kFlame, 0.08) * 1.12;
    const Rgb lo = c * (light == Light::Day ? 0.8 : 1 - 0.42 * strength);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// Hair behind the head and shoulders (head units; the head's centre at 0, 0).
void backHair(cairo_t* cr, const Person& p, double length) {
    rgb(cr, p.hair * 0.8);
    switch (p.style) {
        case Hair::LongStraight:
            cairo_move_to(cr, -0.46, -0.2);
            curve(cr, -0.56, -0.85, 0.56, -0.85, 0.46, -0.2);
            curve(cr, 0.52, 0.3, 0.58, 0.8 * length, 0.62, 1.35 * length);
            curve(cr, 0.3, 1.45 * length, -0.3, 1.45 * length, -0.62, 1.35 * length);
            curve(cr, -0.58, 0.8 * length, -0.52, 0.3, -0.46, -0.2);
            cairo_fill(cr);
            break;
        case Hair::SweptBack:
            // Down to the nape.
            cairo_move_to(cr, -0.44, -0.1);
            curve(cr, -0.54, -0.82, 0.54, -0.82, 0.44, -0.1);
            curve(cr, 0.46, 0.15, 0.44, 0.35, 0.36, 0.5);
            cairo_line_to(cr, -0.36, 0.5);
            curve(cr, -0.44, 0.35, -0.46, 0.15, -0.44, -0.1);
            cairo_fill(cr);
            break;
        case Hair::Hooded:
            // The shawl drawn up over the head, falling to the shoulders.
            rgb(cr, p.coat * 0.9);
            cairo_move_to(cr, -0.5, 0.1);
            curve(cr, -0.62, -0.95, 0.62, -0.95, 0.5, 0.1);
            curve(cr, 0.56, 0.5, 0.72, 0.8, 0.9, 1.0);
            cairo_line_to(cr, -0.9, 1.0);
            curve(cr, -0.72, 0.8, -0.56, 0.5, -0.5, 0.1);
            cairo_fill(cr);
            break;
        case Hair::Receding:
        case Hair::Cropped:
            cairo_move_to(cr, -0.42, -0.05);
            curve(cr, -0.5, -0.78, 0.5, -0.78, 0.42, -0.05);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
    }
}

void facePath(cairo_t* cr) {
    cairo_move_to(cr, 0, -0.5);
    curve(cr, 0.24, -0.5, 0.37, -0.36, 0.37, -0.1);
    curve(cr, 0.37, 0.12, 0.33, 0.3, 0.2, 0.42);
    curve(cr, 0.12, 0.5, 0.05, 0.53, 0, 0.53);
    curve(cr, -0.05, 0.53, -0.12, 0.5, -0.2, 0.42);
    curve(cr, -0.33, 0.3, -0.37, 0.12, -0.37, -0.1);
    curve(cr, -0.37, -0.36, -0.24, -0.5, 0, -0.5);
    cairo_close_path(cr);
}

void eye(cairo_t* cr, const Person& p, const Look& k, double side) {
    const double ex = side * 0.155, ey = 0.02;
    const double w = 0.09, h = 0.046 * (1 + 0.9 * k.wide);
    const double top = ey - h * (1 - 1.6 * k.lid), bottom = ey + h * 0.8;
    // The white, between the lids.
    cairo_save(cr);
    cairo_move_to(cr, ex - w, ey);
    curve(cr, ex - w * 0.5, top, ex + w * 0.5, top, ex + w, ey - h * 0.1);
    curve(cr, ex + w * 0.5, bottom, ex - w * 0.5, bottom, ex - w, ey);
    cairo_close_path(cr);
    cairo_path_t* white = cairo_copy_path(cr);
    rgb(cr, kIvory * 0.97);
    cairo_fill(cr);
    cairo_append_path(cr, white);
    cairo_clip(cr);
    const double ix = ex + k.gazeSide * w * 0.35, iy = ey + k.gaze * h * 0.45;
    fillEllipse(cr, ix, iy, w * 0.52, w * 0.55, p.eyes);
    fillEllipse(cr, ix, iy, w * 0.24, w * 0.26, kBlack);
    fillEllipse(cr, ix - w * 0.18, iy - w * 0.2, w * 0.12, w * 0.12, {1, 1, 1}, 0.8);
    cairo_restore(cr);
    // The upper lid and the lashes.
    rgb(cr, p.hair * 0.5);
    cairo_set_line_width(cr, 0.018);
    cairo_move_to(cr, ex - w * 1.05, ey + 0.005);
    curve(cr, ex - w * 0.5, top - 0.004, ex + w * 0.5, top - 0.004, ex + w * 1.08, ey - h * 0.2);
    cairo_stroke(cr);
    cairo_path_destroy(white);
    // The brow: its inner end (nearer the nose) rises with worry, knits down when stern.
    const double by = ey - 0.09 - 0.06 * k.browLift - 0.03 * k.wide;
    const double inner = by - 0.06 * k.browInner, outer = by + 0.022 * k.browInner;
    rgb(cr, p.hair * (p.style == Hair::Hooded ? 0.75 : 0.6));
    cairo_set_line_width(cr, 0.026);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, side * 0.07, inner);
    curve(cr, side * 0.12, inner - 0.02, side * 0.2, outer - 0.025, side * 0.245, outer);
    cairo_stroke(cr);
    if (k.tear && side > 0) {
        fillEllipse(cr, ex + w * 0.6, bottom + 0.05, 0.014, 0.03, {0.75, 0.85, 0.95}, 0.85);
    }
}

void mouth(cairo_t* cr, const Look& k, const Person& p) {
    const double my = 0.29, w = 0.09;
    const Rgb lip = mix(p.skin, {0.6, 0.2, 0.2}, 0.55);
    if (k.open > 0.05) {
        const double h = 0.02 + 0.07 * k.open;
        cairo_move_to(cr, -w * 0.8, my - 0.01 * k.smile);
        curve(cr, -w * 0.3, my - h * 0.6, w * 0.3, my - h * 0.6, w * 0.8, my - 0.01 * k.smile);
        curve(cr, w * 0.3, my + h + 0.01 * k.smile, -w * 0.3, my + h + 0.01 * k.smile, -w * 0.8,
              my - 0.01 * k.smile);
        cairo_close_path(cr);
        rgb(cr, {0.32, 0.1, 0.1});
        cairo_fill_preserve(cr);
        rgb(cr, lip);
        cairo_set_line_width(cr, 0.01);
        cairo_stroke(cr);
        return;
    }
    rgb(cr, lip * 0.8);
    cairo_set_line_width(cr, 0.017);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double corner = my - 0.055 * k.smile;
    cairo_move_to(cr, -w, corner);
    curve(cr, -w * 0.4, my + 0.035 * k.smile, w * 0.4, my + 0.035 * k.smile, w, corner);
    cairo_stroke(cr);
    // The lower lip's light.
    fillEllipse(cr, 0, my + 0.035, w * 0.45, 0.012, lip, 0.5);
}

void frontHair(cairo_t* cr, const Person& p) {
    cairo_pattern_t* sheen = cairo_pattern_create_linear(-0.4, -0.6, 0.3, 0.0);
    const Rgb hi = mix(p.hair * 1.35, {0.6, 0.6, 0.65}, 0.08), lo = p.hair;
    cairo_pattern_add_color_stop_rgb(sheen, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(sheen, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, sheen);
    switch (p.style) {
        case Hair::LongStraight:
            // A fringe cut straight, and the hair falling beside the cheeks.
            cairo_move_to(cr, -0.42, 0.25);
            curve(cr, -0.46, -0.3, -0.3, -0.64, 0, -0.64);
            curve(cr, 0.3, -0.64, 0.46, -0.3, 0.42, 0.25);
            cairo_line_to(cr, 0.34, 0.2);
            curve(cr, 0.34, -0.05, 0.32, -0.16, 0.28, -0.2);
            cairo_line_to(cr, 0.1, -0.17);
            cairo_line_to(cr, -0.05, -0.2);
            cairo_line_to(cr, -0.22, -0.16);
            cairo_line_to(cr, -0.29, -0.2);
            curve(cr, -0.33, -0.16, -0.35, -0.05, -0.35, 0.2);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Hair::SweptBack:
            // Combed back from a parting, over the ears, one lock fallen on the brow.
            cairo_move_to(cr, -0.42, 0.12);
            curve(cr, -0.48, -0.4, -0.3, -0.65, 0.02, -0.64);
            curve(cr, 0.34, -0.64, 0.48, -0.4, 0.42, 0.12);
            cairo_line_to(cr, 0.37, 0.02);
            curve(cr, 0.36, -0.22, 0.28, -0.36, 0.1, -0.4);
            curve(cr, -0.1, -0.42, -0.3, -0.34, -0.37, 0.02);
            cairo_close_path(cr);
            cairo_fill(cr);
            rgb(cr, p.hair * 0.9);
            cairo_set_line_width(cr, 0.025);
            cairo_move_to(cr, -0.05, -0.42);
            curve(cr, -0.1, -0.32, -0.16, -0.26, -0.2, -0.22);
            cairo_stroke(cr);
            break;
        case Hair::Receding:
            // Swept back from a high brow; grey at the temples.
            cairo_move_to(cr, -0.4, 0.02);
            curve(cr, -0.44, -0.45, -0.25, -0.64, 0, -0.63);
            curve(cr, 0.25, -0.64, 0.44, -0.45, 0.4, 0.02);
            cairo_line_to(cr, 0.36, -0.08);
            curve(cr, 0.34, -0.3, 0.22, -0.44, 0, -0.46);
            curve(cr, -0.22, -0.44, -0.34, -0.3, -0.36, -0.08);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Hair::Cropped:
            cairo_move_to(cr, -0.39, 0.0);
            curve(cr, -0.42, -0.5, 0.42, -0.5, 0.39, 0.0);
            cairo_line_to(cr, 0.35, -0.12);
            curve(cr, 0.2, -0.3, -0.2, -0.33, -0.35, -0.12);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case Hair::Hooded:
            // White hair parted under the shawl's edge.
            cairo_move_to(cr, -0.37, 0.0);
            curve(cr, -0.4, -0.45, 0.4, -0.45, 0.37, 0.0);
            cairo_line_to(cr, 0.32, -0.1);
            curve(cr, 0.2, -0.34, -0.2, -0.34, -0.32, -0.1);
            cairo_close_path(cr);
            cairo_fill(cr);
            // Strands of it, and the shawl's edge drawn low over it.
            rgb(cr, p.hair * 0.7);
            cairo_set_line_width(cr, 0.012);
            for (double x : {-0.2, -0.1, 0.1, 0.2}) {
                cairo_move_to(cr, x * 0.3, -0.33);
                cairo_line_to(cr, x * 1.5, -0.16);
                cairo_stroke(cr);
            }
            rgb(cr, p.coat * 1.1);
            cairo_set_line_width(cr, 0.14);
            cairo_arc(cr, 0, -0.02, 0.5, kPi * 1.02, kPi * 1.98);
            cairo_stroke(cr);
            break;
    }
    cairo_pattern_destroy(sheen);
    if (p.cap) {
        // A coachman's flat cap.
        rgb(cr, {0.2, 0.15, 0.1});
        cairo_move_to(cr, -0.43, -0.3);
        curve(cr, -0.45, -0.8, 0.45, -0.8, 0.43, -0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        rgb(cr, {0.14, 0.1, 0.07});
        cairo_move_to(cr, -0.46, -0.3);
        curve(cr, -0.2, -0.22, 0.3, -0.22, 0.55, -0.26);
        cairo_line_to(cr, 0.45, -0.36);
        cairo_line_to(cr, -0.44, -0.36);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// A head, its centre at the origin, one unit the face's height. The hair behind it is drawn first,
// before the body (backHair).
void head(cairo_t* cr, const Person& p, const Look& k, Light light) {
    // The neck.
    litSource(cr, p.skin * 0.82, -0.15, 0, 0.15, 0, light);
    cairo_rectangle(cr, -0.14, 0.3, 0.28, 0.5);
    cairo_fill(cr);
    if (p.style == Hair::Receding || p.style == Hair::Cropped) {
        for (double s : {-1.0, 1.0}) fillEllipse(cr, s * 0.37, 0.03, 0.06, 0.1, p.skin * 0.85);
    }
    // The face, lit from one side.
    facePath(cr);
    cairo_pattern_t* lit = cairo_pattern_create_radial(-0.14, -0.14, 0.05, 0, 0, 0.62);
    const Rgb hi = light == Light::Day ? p.skin * 1.06 : mix(p.skin, kFlame, 0.1) * 1.06;
    const Rgb lo = p.skin * (light == Light::Day ? 0.82 : 0.68);
    cairo_pattern_add_color_stop_rgb(lit, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(lit, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, lit);
    cairo_fill(cr);
    cairo_pattern_destroy(lit);
    // Cheeks, a little colour (less for the pale man and the keeper).
    const double blush = p.ghost || p.name == std::string_view("adom") ? 0.08 : 0.22;
    for (double s : {-1.0, 1.0})
        fillEllipse(cr, s * 0.2, 0.17, 0.08, 0.045, {0.9, 0.45, 0.4}, blush);
    if (p.age > 0.3) {
        // Lines of age beside the nose and under the eyes.
        rgb(cr, p.skin * 0.62, 0.7 * p.age);
        cairo_set_line_width(cr, 0.012);
        for (double s : {-1.0, 1.0}) {
            cairo_move_to(cr, s * 0.09, 0.16);
            curve(cr, s * 0.14, 0.22, s * 0.14, 0.28, s * 0.13, 0.33);
            cairo_stroke(cr);
            cairo_move_to(cr, s * 0.1, 0.085);
            curve(cr, s * 0.15, 0.1, s * 0.2, 0.1, s * 0.24, 0.08);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, -0.12, -0.2);
        cairo_line_to(cr, 0.12, -0.2);
        cairo_stroke(cr);
    }
    eye(cr, p, k, -1);
    eye(cr, p, k, 1);
    // The nose: a shadow down its far side and the tip.
    rgb(cr, p.skin * 0.62);
    cairo_set_line_width(cr, 0.014);
    cairo_move_to(cr, 0.03, 0.02);
    curve(cr, 0.04, 0.1, 0.06, 0.15, 0.035, 0.18);
    cairo_stroke(cr);
    fillEllipse(cr, -0.025, 0.185, 0.02, 0.01, p.skin * 0.6, 0.8);
    fillEllipse(cr, 0.03, 0.185, 0.02, 0.01, p.skin * 0.6, 0.8);
    if (p.beard) {
        // A short grey beard round the jaw, the mouth in it.
        cairo_move_to(cr, -0.33, 0.12);
        curve(cr, -0.32, 0.42, -0.16, 0.66, 0, 0.66);
        curve(cr, 0.16, 0.66, 0.32, 0.42, 0.33, 0.12);
        curve(cr, 0.25, 0.3, 0.15, 0.22, 0, 0.23);
        curve(cr, -0.15, 0.22, -0.25, 0.3, -0.33, 0.12);
        cairo_close_path(cr);
        litSource(cr, p.hair, -0.3, 0.1, 0.3, 0.6, light, 0.6);
        cairo_fill(cr);
    }
    mouth(cr, k, p);
    frontHair(cr, p);
}

// The clothes from the shoulders down, for a bust (to the picture's foot) or a figure (to the
// feet): in head units, the head's centre at the origin.
void torso(cairo_t* cr, const Person& p, Light light, double foot, bool figure) {
    const double sh = 0.74, shoulder = figure ? 0.78 : 0.86;
    const double waist = figure ? 0.58 : 0.84, hem = figure ? (p.robe ? 1.05 : 0.78) : 0.9;
    cairo_move_to(cr, -0.16, 0.6);
    curve(cr, -0.4, sh, -shoulder, sh + 0.02, -shoulder, sh + 0.35);
    if (figure) {
        curve(cr, -shoulder, 1.6, -waist, 2.2, -waist, 2.6);
        if (p.robe || p.ghost) {
            curve(cr, -waist * 1.3, 3.6, -hem, 5.5, -hem, foot);
            cairo_line_to(cr, hem, foot);
            curve(cr, hem, 5.5, waist * 1.3, 3.6, waist, 2.6);
        } else {
            // A coat to the knee.
            curve(cr, -waist * 1.1, 3.4, -hem, 4.4, -hem, 4.9);
            cairo_line_to(cr, hem, 4.9);
            curve(cr, hem, 4.4, waist * 1.1, 3.4, waist, 2.6);
        }
        curve(cr, waist, 2.2, shoulder, 1.6, shoulder, sh + 0.35);
    } else {
        curve(cr, -shoulder * 1.02, 1.5, -hem, 2.0, -hem, foot);
        cairo_line_to(cr, hem, foot);
        curve(cr, hem, 2.0, shoulder * 1.02, 1.5, shoulder, sh + 0.35);
    }
    curve(cr, shoulder, sh + 0.02, 0.4, sh, 0.16, 0.6);
    cairo_close_path(cr);
    litSource(cr, p.coat, -shoulder, 0, shoulder, 0.8, light);
    cairo_fill(cr);
    if (!figure) {
        // The arms at the sides, their sleeves a shade darker.
        rgb(cr, p.coat * 0.6, 0.8);
        cairo_set_line_width(cr, 0.025);
        for (double s : {-1.0, 1.0}) {
            cairo_move_to(cr, s * shoulder * 0.72, sh + 0.42);
            curve(cr, s * shoulder * 0.68, 1.5, s * shoulder * 0.7, 2.2, s * shoulder * 0.74, foot);
            cairo_stroke(cr);
        }
    }
    // Trousers and boots under a man's coat.
    if (figure && !p.robe && !p.ghost) {
        for (double s : {-1.0, 1.0}) {
            litSource(cr, p.coat * 0.55, s * 0.3 - 0.17, 0, s * 0.3 + 0.17, 0, light);
            cairo_rectangle(cr, s * 0.22 - 0.17, 4.7, 0.34, foot - 4.7 - 0.2);
            cairo_fill(cr);
            fillEllipse(cr, s * 0.24, foot - 0.15, 0.2, 0.12, kBlack);
        }
    } else if (figure) {
        for (double s : {-1.0, 1.0}) fillEllipse(cr, s * 0.25, foot - 0.05, 0.18, 0.08, kBlack);
    }
    // What edges each coat.
    const std::string_view who = p.name;
    if (who == "kahoru") {
        // A white collar open at the throat: nothing hangs there now.
        rgb(cr, p.trim);
        for (double s : {-1.0, 1.0}) {
            cairo_move_to(cr, s * 0.04, 0.62);
            curve(cr, s * 0.2, 0.66, s * 0.36, 0.7, s * 0.42, 0.78);
            curve(cr, s * 0.3, 0.92, s * 0.12, 0.88, s * 0.02, 0.74);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        // Buttons down the bodice.
        for (int i = 0; i < (figure ? 4 : 3); ++i) {
            fillEllipse(cr, 0, 0.98 + i * 0.3, 0.025, 0.025, p.trim * 0.8);
        }
    } else if (who == "adom") {
        // A high black collar over a white shirt.
        rgb(cr, p.trim);
        cairo_move_to(cr, -0.13, 0.62);
        cairo_line_to(cr, 0.13, 0.62);
        cairo_line_to(cr, 0.0, 1.05);
        cairo_close_path(cr);
        cairo_fill(cr);
        rgb(cr, p.coat * 1.7);
        for (double s : {-1.0, 1.0}) {
            cairo_move_to(cr, s * 0.15, 0.52);
            cairo_line_to(cr, s * 0.36, 0.72);
            cairo_line_to(cr, s * 0.05, 1.3);
            cairo_line_to(cr, s * 0.14, 0.62);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    } else if (who == "laban") {
        // The white band at the throat and the chain of his office with the apple, the creed's
        // sign, hanging from it.
        fillRect(cr, {-0.13, 0.6, 0.26, 0.1}, p.trim);
        rgb(cr, kBrass);
        cairo_set_line_width(cr, 0.03);
        cairo_move_to(cr, -0.42, 0.8);
        curve(cr, -0.3, 1.3, 0.3, 1.3, 0.42, 0.8);
        cairo_stroke(cr);
        fillEllipse(cr, 0, 1.27, 0.07, 0.07, {0.5, 0.08, 0.06});
        line(cr, 0, 1.2, 0.02, 1.16, kBrass, 0.02);
        // The robe's front edge.
        line(cr, 0, 0.7, 0, foot, p.coat * 0.6, 0.03);
    } else if (who == "yaroku") {
        // The iron chain round his neck, half under the red scarf.
        rgb(cr, {0.36, 0.34, 0.32});
        cairo_set_line_width(cr, 0.022);
        for (int i = 0; i < 9; ++i) {
            const double a = kPi * (0.15 + 0.7 * i / 8.0);
            ellipsePath(cr, std::cos(a) * 0.2, 0.48 + std::sin(a) * 0.16, 0.035, 0.022);
            cairo_stroke(cr);
        }
        fillEllipse(cr, 0.05, 0.74, 0.36, 0.1, p.trim);
        fillEllipse(cr, 0.18, 0.95, 0.07, 0.2, p.trim * 0.9);
        // The coat's buttons.
        for (int i = 0; i < 3; ++i) fillEllipse(cr, -0.1, 1.15 + i * 0.3, 0.03, 0.03, kDarkBrass);
    } else if (who == "tsuahobu") {
        // The shawl crossed over the breast.
        rgb(cr, p.trim);
        cairo_move_to(cr, -0.6, 0.85);
        curve(cr, -0.2, 1.2, 0.2, 1.2, 0.6, 0.85);
        cairo_line_to(cr, 0.5, 1.05);
        curve(cr, 0.2, 1.4, -0.2, 1.4, -0.5, 1.05);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
}

// Arms and hands of a standing figure.
void arms(cairo_t* cr, const Person& p, Pose pose, Light light) {
    const Rgb sleeve = p.coat * 0.85, hand = p.skin * 0.9;
    auto limb = [&](double x0, double y0, double x1, double y1, double x2, double y2) {
        litSource(cr, sleeve, x0 - 0.2, y0, x0 + 0.2, y2, light);
        cairo_set_line_width(cr, 0.26);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, x0, y0);
        curve(cr, x1, y1, x1, y1, x2, y2);
        cairo_stroke(cr);
        fillEllipse(cr, x2, y2 + 0.06, 0.1, 0.12, hand);
    };
    switch (pose) {
        case Pose::Still:
        case Pose::Bowed:
        case Pose::Kneel:
            limb(-0.68, 1.2, -0.7, 2.2, -0.12, 2.75);
            limb(0.68, 1.2, 0.7, 2.2, 0.1, 2.8);
            break;
        case Pose::HandsHeld:
            limb(-0.68, 1.2, -0.75, 2.0, -0.06, 1.5);
            limb(0.68, 1.2, 0.75, 2.0, 0.06, 1.55);
            break;
        case Pose::HandChest:
            limb(-0.68, 1.2, -0.8, 2.0, -0.05, 0.95);
            limb(0.68, 1.2, 0.72, 2.2, 0.62, 2.9);
            break;
        case Pose::Knife: {
            limb(-0.68, 1.2, -0.7, 2.2, -0.5, 2.9);
            limb(0.68, 1.2, 1.2, 1.0, 0.95, 0.15);
            // The knife held up, its blade catching the light.
            rgb(cr, kDarkWood);
            cairo_set_line_width(cr, 0.07);
            cairo_move_to(cr, 0.95, 0.2);
            cairo_line_to(cr, 0.95, -0.02);
            cairo_stroke(cr);
            cairo_move_to(cr, 0.91, -0.02);
            cairo_line_to(cr, 0.95, -0.55);
            cairo_line_to(cr, 0.99, -0.02);
            cairo_close_path(cr);
            rgb(cr, kStone * 1.6);
            cairo_fill(cr);
            fillEllipse(cr, 0.955, -0.3, 0.012, 0.1, {1, 1, 0.9}, 0.9);
            break;
        }
    }
}

void ghostMist(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 1, cx, cy, rx);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.92, 0.95, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.9, 0.92, 0.95, 0);
    cairo_set_source(cr, p);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, ry / rx);
    cairo_translate(cr, -cx, -cy);
    cairo_arc(cr, cx, cy, rx, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(p);
}

// The speaking bust beside the text: one figure from the head to the picture's foot.
void bust(cairo_t* cr, const Drawn& d) {
    const Person& p = *d.who;
    // A soft shade behind, so the bust reads as the speaker's and not one more in the room.
    cairo_pattern_t* shade =
        cairo_pattern_create_radial(kBustX, kBustY + 120, 20, kBustX, kBustY + 120, 200);
    cairo_pattern_add_color_stop_rgba(shade, 0, 0.03, 0.02, 0.02, 0.45);
    cairo_pattern_add_color_stop_rgba(shade, 1, 0.03, 0.02, 0.02, 0);
    cairo_set_source(cr, shade);
    cairo_paint(cr);
    cairo_pattern_destroy(shade);
    if (p.ghost) cairo_push_group(cr);
    cairo_save(cr);
    cairo_translate(cr, kBustX, kBustY);
    cairo_scale(cr, kBustUnit, kBustUnit);
    const double foot = (kPictureH - kBustY) / kBustUnit + 0.1;
    backHair(cr, p, 1.2);
    torso(cr, p, d.light, foot, false);
    head(cr, p, d.look, d.light);
    cairo_restore(cr);
    if (p.ghost) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.82);
    }
}

// The person in the scene: a whole figure standing (or kneeling) in the room's light, its feet
// behind the text frame.
void figure(cairo_t* cr, const Drawn& d) {
    const Person& p = *d.who;
    const double cx = kPictureW * d.x;
    const bool kneel = d.pose == Pose::Kneel, bowed = d.pose == Pose::Bowed;
    const double headY = kFigureY + (kneel ? 130 : 0);
    const double foot = (kPictureH - 8 - headY) / kFigureUnit;
    cairo_push_group(cr);
    // Its shadow on the floor.
    fillEllipse(cr, cx + 20, kPictureH - 10, 70, 9, kBlack, 0.5);
    cairo_save(cr);
    cairo_translate(cr, cx, headY);
    cairo_scale(cr, kFigureUnit, kFigureUnit);
    backHair(cr, p, 2.3);
    if (kneel) {
        // Sitting up on the floor, the skirt spread round her.
        cairo_move_to(cr, -0.75, 1.3);
        curve(cr, -1.0, 2.4, -1.8, 3.2, -1.9, foot);
        cairo_line_to(cr, 1.9, foot);
        curve(cr, 1.8, 3.2, 1.0, 2.4, 0.75, 1.3);
        cairo_close_path(cr);
        litSource(cr, p.coat * 0.9, -1.8, 0, 1.8, 0, d.light);
        cairo_fill(cr);
    }
    torso(cr, p, d.light, kneel ? 2.6 : foot, true);
    arms(cr, p, d.pose, d.light);
    cairo_save(cr);
    if (bowed) cairo_translate(cr, 0, 0.12);
    head(cr, p, d.look, d.light);
    cairo_restore(cr);
    cairo_restore(cr);
    // The room's light over it: warm from the candles on the left, dark on the far side.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_pattern_t* room = cairo_pattern_create_linear(cx - 80, 0, cx + 80, 0);
    if (d.light == Light::Day) {
        cairo_pattern_add_color_stop_rgba(room, 0, 1, 0.98, 0.9, 0.12);
        cairo_pattern_add_color_stop_rgba(room, 1, 0.2, 0.25, 0.35, 0.18);
    } else {
        cairo_pattern_add_color_stop_rgba(room, 0, 1, 0.72, 0.4, 0.07);
        cairo_pattern_add_color_stop_rgba(room, 1, 0.05, 0.03, 0.06, 0.22);
    }
    cairo_set_source(cr, room);
    cairo_paint(cr);
    cairo_pattern_destroy(room);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, p.ghost ? 0.72 : 1);
    if (p.ghost) ghostMist(cr, cx, kPictureH - 60, 150, 70);
}

// An old oil painting in a gilt frame, the varnish gone brown.
void painting(cairo_t* cr, const Painting& a) {
    const double x = kPictureW * a.x - kPaintingW / 2, y = kPaintingY;
    const Box outer{x, y, kPaintingW, kPaintingH};
    const Box inner{x + 14, y + 14, kPaintingW - 28, kPaintingH - 28};
    // A glow round it, as it rises out of the dark.
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(x + kPaintingW / 2, y + kPaintingH / 2, 40, x + kPaintingW / 2,
                                    y + kPaintingH / 2, kPaintingH * 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 0, 0.95, 0.92, 0.85, 0.25);
    cairo_pattern_add_color_stop_rgba(glow, 1, 0.95, 0.92, 0.85, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    metalSource(cr, outer.x, outer.x + outer.w, kBrass * 0.9);
    cairo_rectangle(cr, outer.x, outer.y, outer.w, outer.h);
    cairo_fill(cr);
    strokeRect(cr, {outer.x + 5, outer.y + 5, outer.w - 10, outer.h - 10}, kDarkBrass, 2);
    cairo_save(cr);
    cairo_rectangle(cr, inner.x, inner.y, inner.w, inner.h);
    cairo_clip(cr);
    gradientRect(cr, inner, {0.22, 0.16, 0.1}, {0.08, 0.05, 0.03});
    cairo_save(cr);
    cairo_translate(cr, inner.x + inner.w / 2, inner.y + inner.h * 0.36);
    cairo_scale(cr, 46, 46);
    backHair(cr, *a.who, 1.2);
    torso(cr, *a.who, Light::Candle, 4, false);
    head(cr, *a.who, a.look, Light::Candle);
    cairo_restore(cr);
    // Old varnish and its cracks.
    fillRect(cr, inner, {0.45, 0.3, 0.1}, 0.22);
    Rand rnd(fnv1a(a.file));
    for (int i = 0; i < 26; ++i) {
        const double x0 = inner.x + rnd.unit() * inner.w, y0 = inner.y + rnd.unit() * inner.h;
        line(cr, x0, y0, x0 + (rnd.unit() - 0.5) * 24, y0 + (rnd.unit() - 0.5) * 24, kBlack, 0.6,
             0.35);
    }
    cairo_restore(cr);
}

const Drawn* drawnOf(std::string_view stem) {
    for (const Drawn& d : kDrawn) {
        if (stem == d.file) return &d;
    }
    return nullptr;
}
const Painting* paintingOf(std::string_view stem) {
    for (const Painting& a : kPaintings) {
        if (stem == a.file) return &a;
    }
    return nullptr;
}
std::string_view stemOf(std::string_view picture) {
    return picture.substr(0, picture.rfind(".png"));
}

}  // namespace

bool drawPeoplePicture(cairo_t* cr, const Asset& a) {
    const std::string_view stem = stemOf(a.name);
    if (const Drawn* d = drawnOf(stem)) {
        if (stem.ends_with('h')) {
            figure(cr, *d);
        } else {
            bust(cr, *d);
        }
        return true;
    }
    if (const Painting* p = paintingOf(stem)) {
        painting(cr, *p);
        return true;
    }
    return false;
}

}  // namespace detail

std::optional<FaceBox> faceOf(std::string_view picture) {
    using namespace detail;
    const std::string_view stem = stemOf(picture);
    if (const Drawn* d = drawnOf(stem)) {
        if (!stem.ends_with('h')) return faceAround(kBustX, kBustY, kBustUnit);
        const double y = kFigureY + (d->pose == Pose::Kneel ? 130 : 0);
        return faceAround(kPictureW * d->x, y, kFigureUnit);
    }
    if (const Painting* p = paintingOf(stem)) {
        return FaceBox{kPictureW * p->x - 30, kPaintingY + 14 + (kPaintingH - 28) * 0.36 - 30, 60,
                       56};
    }
    return std::nullopt;
}

}  // namespace assetgen::illustrated
