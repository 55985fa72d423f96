// The illustrated pack: every view drawn as its place with the objects where their hotspots are,
// items, people, story pictures and sounds in one look (an old house at night, lit by candles).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/assetgen/assetgen.h"

typedef struct _cairo cairo_t;

namespace assetgen::illustrated {

// Draws the picture and saves it as a PNG at `path`.
bool savePicture(const Asset& asset, const std::string& path, std::string& error);

// Synthesizes the sound for its use and encodes it to MP3 at `path`.
bool saveSound(const Asset& asset, const std::string& lame, const std::string& path,
               std::string& error);
std::vector<std::int16_t> effect(std::string_view name);
std::vector<std::int16_t> loop(std::string_view name);

// Where the object drawn for one mark of a view falls: the opaque pixels drawn inside its box (the
// one the game hit-tests), those drawn outside it, the box's area and the area of the mark's own
// (possibly tilted) rectangle, all counted on the object drawn alone.
struct Coverage {
    long inside = 0, outside = 0, area = 0, rect = 0;
};
Coverage objectCoverage(const Asset& view, size_t mark);

// What an object is drawn as, from the hotspot's caption and the view it is in.
enum class Thing : std::uint8_t {
    None,
    OrganKey,
    Dial,
    Button,
    Socket,
    Door,
    Cabinet,
    Drawers,
    Drawer,
    Shelf,
    Painting,
    Window,
    Organ,
    Console,
    Altar,
    Candlestick,
    Basin,
    Case,
    Clock,
    ClockFace,
    LockBox,
    ApplePlace,
    ChaliceStand,
    Box,
    Brazier,
    Table,
    Plaque,
    Passage,
    Item,
    Frame,  // a frame around the things inside it
    Leaf,   // an opened door or lid, seen from inside
    Strap,  // an iron band across what it holds
};
struct Object {
    Thing thing = Thing::None;
    std::string item;  // the item shown in or on it ("item4_17"), if any
    bool open = false;
    // A lock: the wheels or buttons of the puzzle its spot leads to (0: not known).
    int wheels = 0;
    bool buttons = false;
};
Object objectOf(const Asset& view, const Mark& mark);

// Where a person's face is drawn in a picture of people (a portrait, a figure, a painting), in
// the picture's pixels from its top left; none for any other picture.
struct FaceBox {
    double x, y, w, h;
};
std::optional<FaceBox> faceOf(std::string_view picture);

namespace detail {
struct Box {
    double x, y, w, h;
};
// Pieces shared by the drawing files.
void drawThing(cairo_t* cr, const Object& o, Box b, std::uint64_t seed);
void drawItem(cairo_t* cr, std::string_view key, Box b);
void drawOrganKey(cairo_t* cr, const Mark& m, bool pressed);
bool drawOtherPicture(cairo_t* cr, const Asset& a);
// The people and the paintings of them; false for any other picture.
bool drawPeoplePicture(cairo_t* cr, const Asset& a);
void text(cairo_t* cr, std::string_view s, Box b, double size, const double rgb[3],
          bool serif = true);
}  // namespace detail

}  // namespace assetgen::illustrated
