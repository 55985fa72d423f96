// The illustrated pack: every view drawn as its place with the objects where their hotspots are,
// items, people, story pictures and sounds in one look (an old house at night, lit by candles).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
// The pixels (x, y from the top left) where the mark's object is drawn.
std::vector<std::pair<int, int>> objectPixels(const Asset& view, size_t mark);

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
    // Things a player has to use an item on, each drawn so that it shows what it wants.
    Jar,          // a jar of biting liquid, a spoon painted on its label
    Winch,        // a chain drum whose square axle has lost its handle
    Mechanism,    // a plate with a hole to put something into (index: 1 round, 2 square)
    LowDoor,      // the organ's low door: hinges, no handle, no keyhole
    StoneDoor,    // the altar's stone door, carved, without a keyhole
    SootWall,     // bricks blackened with soot
    Bricks,       // the cleaned bricks
    PlasterWall,  // a patch of plaster on the stone
    Tablet,       // the stone tablet behind the altar's door
    Spring,       // water running into a stone basin
    TallCandle,   // the tall black candle beside the altar (lit when open)
    Plinth,       // an inscribed stone block
    DoorLock,     // the iron lock of the way out, its keyhole black
    HollowDoor,   // a stone door with a round hollow in its middle
    IronGate,     // an iron shutter let down in front of a recess
    Hole,         // a hole broken into the wall
    MedalPlace,   // the cushion the medal lay on, a chalice and a drop carved above
    KeyBed,       // the wood under the organ's keys
    Tray,         // the little tray at the end of the keyboard
    Bottles,      // the wine shelf behind the six-dial door
};
struct Object {
    Thing thing = Thing::None;
    std::string item;  // the item shown in or on it ("item4_17"), if any
    bool open = false;
    // A lock: the wheels or buttons of the puzzle its spot leads to (0: not known).
    int wheels = 0;
    bool buttons = false;
    int index = 0;  // which one of a kind: the socket's number, the mechanism's hole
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
// An item, filling the box (illustrate_items.cpp).
void drawItem(cairo_t* cr, std::string_view key, Box b);
void drawOrganKey(cairo_t* cr, const Mark& m, bool pressed);
bool drawOtherPicture(cairo_t* cr, const Asset& a);
// The story pictures of the endings' and the after-story's places; false for any other name
// (illustrate_stories.cpp).
bool drawStoryPlace(cairo_t* cr, std::string_view name, Box b);
// The people and the paintings of them; false for any other picture.
bool drawPeoplePicture(cairo_t* cr, const Asset& a);
// What a view shows beyond its hotspots' objects: the clues drawn on it (illustrate_places.cpp).
void drawViewClues(cairo_t* cr, const Asset& view);
// The hollow of tablet socket k (1-4 the fragments, 5 the medal) and the fragment that fills it.
void drawSocketHole(cairo_t* cr, int k, Box b);
void drawFragment(cairo_t* cr, int k, Box b, bool loose);
// A brick of the five-brick lock as it is struck (its pressed picture).
void drawStruckBrick(cairo_t* cr, Box b);
// A counter lock's window showing a value.
void drawCounter(cairo_t* cr, Box b, int value);
void text(cairo_t* cr, std::string_view s, Box b, double size, const double rgb[3],
          bool serif = true);
}  // namespace detail

}  // namespace assetgen::illustrated
