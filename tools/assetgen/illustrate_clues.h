// The signs the puzzles' clues are drawn with, and the clue pictures themselves, each saying what
// the game's answers are (read from the puzzles and the counter locks, never written twice).
#pragma once

#include <cairo.h>

#include <span>
#include <string_view>
#include <vector>

#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated::clues {

using detail::Box;
using paint::Rgb;

// ---- What the clues say ----

std::span<const int> melody();                       // organ keys, 1-12
std::span<const int> strikes();                      // the five bricks struck, by button number 1-5
std::vector<int> lockValues(std::string_view lock);  // the counters of a lock ("riddle1")
struct ClockStep {
    int hour;  // 0-11, 0 at the top
    bool clockwise;
};
std::vector<ClockStep> clockSteps();
// The way the clock's turn button drawn as `file` says the hand goes: 1 clockwise, -1
// anticlockwise, 0 for any other picture.
int turnButtonWay(std::string_view file);

// ---- Signs, drawn about (cx, cy) in a square of side s ----

// Organ key k's sign (k 1-12): the sprayed keys and the stave's notes.
void keySign(cairo_t* cr, int key, double cx, double cy, double s, Rgb ink);
// The four signs carved beside the four-row lock's windows (row 1-4, top first).
void rowSign(cairo_t* cr, int row, double cx, double cy, double s, Rgb ink);
// The six letters of the altar's scrap of paper (0-5, in the scrap's order).
void letter(cairo_t* cr, int i, double cx, double cy, double s, Rgb ink);
// The three things of the still life above the three-wheel lock (wheel 1-3: apple, candle, key).
void stillLifeThing(cairo_t* cr, int wheel, double cx, double cy, double s, bool icon);
// The star carved on the five bricks.
void brickStar(cairo_t* cr, double cx, double cy, double r, Rgb ink);
// Where the five bricks sit, as fractions of the view (button 1-5).
void brickCentre(int button, double& fx, double& fy);
// Roman numerals: 1 "I" … 12 "XII".
const char* roman(int n);

// ---- Clue pictures, each filling its box ----

void stave(cairo_t* cr, Box b, bool signs);
void scrap(cairo_t* cr, Box b, bool large);
void grill(cairo_t* cr, Box b, bool hot);
void atomizerUnderside(cairo_t* cr, Box b);
void appleUnderside(cairo_t* cr, Box b);
// The clock's three turns, as three small dials on a card.
void clockCard(cairo_t* cr, Box b);
// The still life: as many of each thing as its wheel wants.
void stillLife(cairo_t* cr, Box b);
// The six-letter lock's neighbour in the library: the five dials' numerals.
void numeralSampler(cairo_t* cr, Box b);

}  // namespace assetgen::illustrated::clues
