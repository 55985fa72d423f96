// Illustrated views: each room or close-up drawn as its place, and in each hotspot's box the object
// the hotspot stands for, so that what a player sees is what the game hit-tests.
#include "tools/assetgen/illustrate.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "game/exploration/events_table.h"
#include "game/exploration/views_data.h"
#include "platform/text.h"
#include "tools/assetgen/illustrate_paint.h"

namespace assetgen::illustrated {

using detail::Box;
using namespace paint;

namespace {

// ---- What each hotspot is ----

// Close-ups named by the spot they show (the view name without "bg4-" and its state letters
// beyond the first step): the thing a hotspot leading there is drawn as. Longest prefix wins.
struct SpotRow {
    const char* spot;
    Thing thing;
};
constexpr SpotRow kSpots[] = {
    {"1-1a", Thing::Window},
    {"1-2a", Thing::Organ},
    {"1-2a-1a", Thing::Console},
    {"organ", Thing::Console},  // the choice of the three keyboard close-ups
    {"1-2a-2a", Thing::LowDoor},
    {"1-2a-2e", Thing::Passage},
    {"spot 1-3", Thing::Altar},
    {"1-3a", Thing::Altar},
    {"1-3b", Thing::Altar},  // the same altar with both candles burning
    {"1-3a-1a", Thing::Plinth},
    {"1-3a-2", Thing::Plaque},
    {"1-3a-3", Thing::Candlestick},
    {"1-3a-4", Thing::TallCandle},
    {"1-3a-5", Thing::Basin},
    {"1-3a-6", Thing::Basin},
    {"spot 7", Thing::StoneDoor},
    {"spot 7 closed", Thing::Leaf},
    {"1-3a-7", Thing::Tablet},
    {"1-4a", Thing::Cabinet},
    {"1-4a-1", Thing::Shelf},
    {"1-4a-1a", Thing::IronGate},  // the recess, shut until the winch in room 4 raises its gate
    {"1-4a-1b-1", Thing::ApplePlace},
    {"1-4a-1b-2", Thing::ChaliceStand},
    {"1-4a-2", Thing::Drawer},
    {"1-4a-3", Thing::Box},
    {"2-1", Thing::Door},
    {"2-2a", Thing::Table},
    {"2-2a-1", Thing::Drawer},
    {"2-2a-2", Thing::LockBox},
    {"2-3a", Thing::Painting},
    {"2-4a", Thing::Drawers},
    {"2-4a-1", Thing::Drawer},
    {"2-4a-2", Thing::Drawer},
    {"2-4a-3", Thing::LockBox},
    {"2-5a", Thing::Door},
    {"3-1a", Thing::Brazier},
    {"3-1a-2", Thing::Shelf},
    {"3-2a", Thing::Door},
    {"3-2a-1", Thing::Door},
    {"3-3a", Thing::Clock},
    {"3-3a-1", Thing::Drawer},
    {"3-3a-2a-1", Thing::ClockFace},
    {"4-1a", Thing::Drawers},
    {"4-1a-1", Thing::Winch},
    {"4-2a", Thing::Shelf},
    {"4-2a-2", Thing::Cabinet},  // the banded cabinet on the shelf, and inside it
    {"4-2a-3", Thing::Jar},
    {"4-3a", Thing::Table},
    {"4-3a-1", Thing::Drawer},
    {"4-3a-2", Thing::Drawer},
    {"4-4a", Thing::Cabinet},
    {"4-4a-1", Thing::Shelf},
    {"4-4a-2", Thing::Shelf},
    {"5a-1", Thing::Bricks},
    {"5a-2", Thing::Table},
    {"5a-2a-1", Thing::HollowDoor},
    {"5a-2a-2", Thing::Drawer},
    {"5f-1a", Thing::Altar},
    {"5f-1a-1", Thing::Spring},
    {"5f-1a-2", Thing::LockBox},
    {"5f-1a-2b", Thing::Bottles},
    {"5f-1a-2c", Thing::Bottles},
    {"bg4-5a", Thing::Passage},
    {"bg4-3", Thing::Door},
    {"bg4-7", Thing::Passage},
    {"6-1", Thing::Drawers},
    {"6-2", Thing::LockBox},
    {"6-2f", Thing::MedalPlace},
    {"7-1", Thing::Drawers},
    {"7-2", Thing::PlasterWall},
    {"7-2e", Thing::Hole},
    {"7-3", Thing::Box},
    {"8-1a", Thing::Door},
    {"8-1a-1", Thing::ApplePlace},
    {"8-1a-2", Thing::ChaliceStand},
    // The inscriptions above the two stands.
    {"1-4a-1b-2a-1", Thing::Plaque},
    {"1-4a-1b-2b-1", Thing::Plaque},
    {"1-4a-1b-2c-1", Thing::Plaque},
    {"8-1a-2a-1", Thing::Plaque},
    {"8-1a-2b-1", Thing::Plaque},
    {"8-1a-2b-2", Thing::Plaque},
};

Thing spotThing(std::string_view spot) {
    const SpotRow* best = nullptr;
    for (const SpotRow& r : kSpots) {
        const std::string_view s = r.spot;
        if (!spot.starts_with(s)) continue;
        // A prefix ends where a step, a state or a word does.
        if (spot.size() > s.size()) {
            const char next = spot[s.size()];
            const bool boundary = next == '-' || next == ' ' || (next >= 'a' && next <= 'z') ||
                                  (next >= '0' && next <= '9' && s.back() >= 'a');
            if (!boundary) continue;
        }
        if (!best || s.size() > std::string_view(best->spot).size()) best = &r;
    }
    return best ? best->thing : Thing::None;
}

std::vector<std::string> wordsAfter(std::string_view caption, std::string_view head, char sep) {
    std::vector<std::string> out;
    const size_t at = caption.find(head);
    if (at == std::string_view::npos) return out;
    std::string_view rest = caption.substr(at + head.size());
    rest = rest.substr(0, rest.find(", "));
    while (!rest.empty()) {
        const size_t cut = rest.find(sep);
        const std::string_view w = pf::trim(rest.substr(0, cut));
        if (!w.empty()) out.emplace_back(w);
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return out;
}

// The items a story event hands over (gains, adds, takes back), following its follow-ups.
void eventItems(std::string_view name, int depth, std::vector<std::string>& gained,
                std::vector<std::string>& placed);

// The item a step moves: its key, or for the cup and the wine (whatever form is held) the item
// its placement flag names ("event429item4_3").
std::string stepItem(const events::Step& s) {
    if (s.text) return s.text;
    if (!s.text2) return {};
    const std::string_view flag = s.text2;
    const size_t at = flag.find("item");
    return at == std::string_view::npos ? std::string() : std::string(flag.substr(at));
}

void stepItems(const events::Steps& steps, int depth, std::vector<std::string>& gained,
               std::vector<std::string>& placed) {
    for (const events::Step& s : steps) {
        switch (s.op) {
            case events::Op::Gain:
            case events::Op::Add:
            case events::Op::Take:
                if (const std::string item = stepItem(s); !item.empty()) gained.push_back(item);
                break;
            case events::Op::Place:
                if (const std::string item = stepItem(s); !item.empty()) placed.push_back(item);
                break;
            case events::Op::Decide:
                for (const steps::Branch& b : s.nested) stepItems(b.steps, depth, gained, placed);
                break;
            default:
                break;
        }
        if (s.next) eventItems(s.next, depth + 1, gained, placed);
    }
}

void eventItems(std::string_view name, int depth, std::vector<std::string>& gained,
                std::vector<std::string>& placed) {
    if (depth > 3) return;
    const events::EventRow* row =
        events::findEvent(std::string(events::kEventPrefix) + std::string(name));
    if (row) stepItems(row->steps, depth, gained, placed);
}

const Captions& cachedCaptions() {
    static const Captions captions = touchRuleCaptions();
    return captions;
}

// "1-3a-4b-1" -> 2 steps; the spot a view shows.
std::string spotOfView(std::string_view view) {
    view = view.substr(0, view.rfind(".png"));
    if (view.starts_with("bg4-")) view.remove_prefix(4);
    return std::string(view);
}

Thing holderFor(std::string_view item) {
    if (item.starts_with("item4_17")) return Thing::Candlestick;
    if (item.starts_with("item4_15") || item.starts_with("item4_18")) return Thing::ApplePlace;
    if (item.starts_with("item4_3") || item.starts_with("item4_24")) return Thing::ChaliceStand;
    return Thing::None;
}

// The lock a spot leads to: the puzzle pictures of the view it opens on, wheels (counters) or
// buttons.
void lockFace(const std::vector<std::string>& targets, Object& o) {
    for (const std::string& t : targets) {
        const ViewRow* v = findView("bg4-" + t + ".png");
        if (!v) continue;
        int wheels = 0, buttons = 0;
        for (const LayoutElement& e : v->layout) {
            if (e.kind != ElementKind::Picture || !e.file) continue;
            const std::string_view file = e.file;
            ++(file.find("count") != std::string_view::npos ? wheels : buttons);
        }
        if (wheels + buttons == 0) continue;
        o.wheels = wheels ? wheels : buttons;
        o.buttons = wheels == 0;
        return;
    }
}

// A fallback from where the box is and its shape.
Thing byShape(const Mark& m, bool mainView) {
    const double w = m.box[2], h = m.box[3], y = m.box[1];
    if (mainView) {
        if (h > w * 1.6) return Thing::Door;
        if (y + h < 250) return Thing::Painting;
        return Thing::Cabinet;
    }
    if (h > w * 1.6) return Thing::Cabinet;
    if (w > h * 1.8) return Thing::Drawer;
    return Thing::Box;
}

// The state letter of a view's last step: 'a' for the first state.
char lastState(std::string_view view) {
    view = view.substr(0, view.rfind(".png"));
    const size_t dash = view.rfind('-');
    std::string_view last = view.substr(dash + 1);
    for (char c : last) {
        if (c >= 'a' && c <= 'z') return c;
    }
    return 'a';
}

Object plainObjectOf(const Asset& view, const Mark& m);

// The cups' stands and their inscriptions, in the chapel's recess and the cellar's alcove.
bool standInscription(std::string_view view) {
    const std::string spot = spotOfView(view);
    return spot.starts_with("1-4a-1b-2") || spot.starts_with("8-1a-2");
}

// Sibling views that show one place in another state, where the state is not in what the
// hotspots do: the altar with the black candle burning (the "a" states), the case on top open
// (the "2" states, once it has been opened), the side cabinet's compartment open.
struct StateRow {
    const char* view;
    int tag;
    const char* item;
    bool open;
};
constexpr StateRow kStates[] = {
    // "b": both candles are burning, the black one in its holder and the tall one beside it.
    {"bg4-1-3b.png", 50, "item4_17b", false},
    {"bg4-1-3b2.png", 50, "item4_17b", false},
    {"bg4-1-3b.png", 54, "", true},
    {"bg4-1-3b2.png", 54, "", true},
    {"bg4-1-3a2.png", 62, "", true},
    {"bg4-1-3b2.png", 62, "", true},
    // The side cabinet's compartment once it has opened.
    {"bg4-1-4a2.png", 78, "", true},
};

Object withState(const Asset& view, const Mark& m, Object o) {
    for (const StateRow& r : kStates) {
        if (view.name != r.view || m.tag != r.tag) continue;
        if (*r.item) o.item = r.item;
        o.open = o.open || r.open;
    }
    return o;
}

// What a spot is, where neither what it does nor where it leads says it well enough: the jar,
// the winch, the walls and doors that want an item, the pieces of the puzzles. Tag 0 is the
// place a view with nothing to touch shows.
struct Override {
    const char* view;  // a view, or a picture run that borrows its layout
    int tag;
    Thing thing;
    const char* item = "";
    int index = 0;
    int open = -1;  // -1: as the spot's state says
    int wheels = 0;
};
constexpr Override kOverrides[] = {
    // Room 1: the organ, its tray and its low door.
    {"bg4-1-2a-1a-1a.png", 258, Thing::Tray, "item4_2"},
    {"bg4-1-2a-1a-1b.png", 42, Thing::KeyBed},
    {"bg4-1-2a-2c.png", 254, Thing::LowDoor, "", 0, 1},
    {"bg4-1-2a-2d.png", 254, Thing::LowDoor, "", 0, 1},
    // The altar: its candles, its basins, its stone door and the tablet behind it.
    {"bg4-1-3a-4a.png", 234, Thing::TallCandle, "", 0, 0},
    {"bg4-1-3a-4b.png", 56, Thing::TallCandle, "", 0, 1},
    {"bg4-1-3a-3c.png", 53, Thing::Plaque},
    {"bg4-1-3a-3c-1.png", 249, Thing::Tablet},
    {"bg4-1-3a-4b-1.png", 250, Thing::Tablet},
    {"bg4-1-3a-6b.png", 278, Thing::Basin, "item4_22", 0, 1},
    {"bg4-1-3a-7e.png", 239, Thing::Tablet},
    {"bg4-1-3a-7e.png", 63, Thing::Leaf, "", 1},
    {"bg4-1-3a-7e.png", 64, Thing::Leaf, "", 1},
    {"bg4-1-3a-7i.png", 63, Thing::Leaf, "", 1},
    {"bg4-1-3a-7i.png", 64, Thing::Leaf, "", 1},
    {"bg4-1-3a-7p.png", 63, Thing::Leaf, "", 1},
    {"bg4-1-3a-7p.png", 64, Thing::Leaf, "", 1},
    {"bg4-1-3a-7q.png", 63, Thing::Leaf, "", 1},
    {"bg4-1-3a-7q.png", 64, Thing::Leaf, "", 1},
    {"bg4-1-3a-7i.png", 25, Thing::Tablet, "", 2},
    {"bg4-1-3a-7i.png", 74, Thing::Socket, "", 15},
    // The iron shutter rising as the winch in room 4 turns.
    {"bg4-1-4a-1a2.png", 229, Thing::IronGate, "", 1},
    {"bg4-1-4a-1a3.png", 229, Thing::IronGate, "", 2},
    {"bg4-1-4a-1a4.png", 229, Thing::IronGate, "", 3},
    // The mechanism behind the cabinet's little door: a hole, then the glass ball's rod in it.
    {"bg4-1-4a-3a-a.png", 230, Thing::Mechanism, "", 1},
    {"bg4-1-4a-3a-b.png", 95, Thing::Mechanism, "", 3},
    // Room 2: the two paintings, the four-row lock.
    {"bg4-2.png", 108, Thing::Painting, "", 3},
    {"bg4-2-3a.png", 109, Thing::Painting, "", 1},
    {"bg4-2-3a.png", 110, Thing::Painting, "", 2},
    {"bg4-2-3a-1a.png", 0, Thing::Painting, "", 1},
    {"bg4-2-3a-2a.png", 0, Thing::Painting, "", 2},
    {"bg4-2-4a.png", 114, Thing::LockBox, "", 0, -1, 4},
    // The box on the right close up: its four windows with their signs (passage 410) and, beside
    // them, the mechanism that sets them, stuck until stage 3 (passage 458).
    {"bg4-2-4a-3a.png", 232, Thing::LockBox, "", 0, 0, 4},
    {"bg4-2-4a-3a.png", 115, Thing::Mechanism, "", 4},
    {"bg4-2-2a-2a.png", 231, Thing::Strap},
    // Room 3: the brazier, the way out, the clock's little door.
    {"bg4-3-1a-1b.png", 276, Thing::Brazier, "", 1},
    {"bg4-3-1a-1c.png", 279, Thing::Brazier, "item4_23", 2},
    {"bg4-3-1a-1d.png", 0, Thing::Brazier, "", 3},
    {"bg4-3-2a-1a.png", 133, Thing::DoorLock},
    {"bg4-3-2b.png", 282, Thing::Door, "", 0, 1},
    {"bg4-3-3a-2a.png", 137, Thing::LowDoor, "", 0, 0},
    {"bg4-3-3a-2b.png", 137, Thing::LowDoor, "item4_17", 0, 1},
    // Room 4: the winch and its chain, the banded cabinet, the jar.
    {"bg4-4.png", 143, Thing::Hole, "", 1},
    {"bg4-4-1a.png", 253, Thing::Hole, "", 1},
    {"bg4-4-2a.png", 149, Thing::Cabinet, "", 1},
    {"bg4-4-2a-2a.png", 0, Thing::Cabinet, "", 1},
    {"bg4-4-2a-3a.png", 263, Thing::Jar},
    {"bg4-4-2a-3b.png", 263, Thing::Jar, "", 1},
    {"bg4-4-2a-3c.png", 263, Thing::Jar, "", 2},
    {"bg4-4-2a-3d.png", 0, Thing::Jar, "", 3},
    // Room 5: the chalice on the floor, the sooted bricks, the door with the round hollow, the
    // spring and the six-dial door.
    {"bg4-5z.png", 260, Thing::Item, "item4_3"},
    {"bg4-5a.png", 160, Thing::SootWall},
    {"bg4-5z.png", 160, Thing::SootWall},
    {"bg4-5f.png", 160, Thing::SootWall},
    {"bg4-5a.png", 170, Thing::HollowDoor},
    {"bg4-5z.png", 170, Thing::HollowDoor},
    {"bg4-5f.png", 170, Thing::HollowDoor},
    {"bg4-5a-1a.png", 242, Thing::SootWall},
    {"bg4-5a-1d.png", 169, Thing::Hole},
    {"bg4-5a-1d-1.png", 247, Thing::Hole},
    {"bg4-5a-2a-1b.png", 177, Thing::HollowDoor, "item4_16"},
    {"bg4-5a-2a-1c.png", 177, Thing::HollowDoor, "item4_19"},
    {"bg4-5a-2b.png", 171, Thing::HollowDoor, "item4_16"},
    {"bg4-5a-1c.png", 273, Thing::Bricks, "item4_14"},
    {"bg4-5f-1a.png", 180, Thing::Door, "", 0, 0, 6},
    {"bg4-5f-1a-1a.png", 261, Thing::Spring},
    {"bg4-5f-1a-2a1.png", 187, Thing::Door, "", 0, 1},
    {"bg4-5f-1a-2b.png", 280, Thing::Bottles, "item4_24"},
    {"bg4-5f-1a-2c.png", 0, Thing::Bottles},
    // Room 6: the cushion the medal lay on, close up and in the opened box.
    {"bg4-6-2f-1.png", 274, Thing::MedalPlace, "item4_16"},
    {"bg4-6-2d.png", 198, Thing::MedalPlace, "item4_16"},
    // Room 7: the cupboard and the mechanism beside it, the plaster wall.
    {"bg4-7.png", 200, Thing::Cabinet},
    {"bg4-7-1a.png", 201, Thing::Mechanism, "", 2},
    {"bg4-7-1a-1.png", 202, Thing::Mechanism, "", 2},
    {"bg4-7-2b.png", 207, Thing::PlasterWall, "", 1},
    // Room 8: the bedchamber's plaster patch, seen through the opening into it (its close-ups
    // are the bedchamber's, and lead back there once the wall is broken).
    {"bg4-8.png", 205, Thing::PlasterWall, "", 3},
    // Room 4: the banded cabinet's band, nailed across its doors.
    {"bg4-4-2a-2a.png", 150, Thing::Strap},
    // Opened and emptied, it shows its bare inside, as it did with the fragment in it.
    {"bg4-4-2a-2c.png", 0, Thing::None},
};

// State pictures: a spot as the player has changed it, cut out of its view drawn with the spot
// in that state, so that the wide view agrees with the close-ups once the layout shows it over
// the first state. The picture, the tag of the spot it redraws and what the spot becomes.
constexpr Override kStatePictures[] = {
    // The plaster wall of room 7, with the nail in it, then broken through; broken through, seen
    // from room 8 through its opening.
    {"bg4-7_nail.png", 204, Thing::PlasterWall, "", 1},
    {"bg4-7_hole.png", 204, Thing::Hole},
    {"bg4-8_hole.png", 205, Thing::PlasterWall, "", 4},
    // The altar's candles: the black candle set in its holder, unlit or burning, the tall candle
    // lit; its two fonts filled, the one with the paper floating in it until it is taken. The
    // close-ups of the candles show the fonts beside them too.
    {"bg4-1-3a_candle.png", 50, Thing::Candlestick, "item4_17"},
    {"bg4-1-3a_candlelit.png", 50, Thing::Candlestick, "item4_17b"},
    {"bg4-1-3a_tallcandlelit.png", 54, Thing::TallCandle, "", 0, 1},
    {"bg4-1-3a_font5.png", 57, Thing::Basin, "", 0, 1},
    {"bg4-1-3a_font6paper.png", 60, Thing::Basin, "item4_22", 0, 1},
    {"bg4-1-3a_font6.png", 60, Thing::Basin, "", 0, 1},
    {"bg4-1-3a-3a_font5.png", 58, Thing::Basin, "", 0, 1},
    {"bg4-1-3a-4a_font6paper.png", 61, Thing::Basin, "item4_22", 0, 1},
    {"bg4-1-3a-4a_font6.png", 61, Thing::Basin, "", 0, 1},
    // The organ: its keyboard's signs once sprayed, its low door open.
    {"bg4-1-2a_keysigns.png", 28, Thing::Console, "", 1},
    {"bg4-1-2a_lowdoor.png", 43, Thing::LowDoor, "", 0, 1},
    {"bg4-1-2a-1a_keysigns.png", 41, Thing::Console, "", 1},
    // The study's two strongboxes, open with what they held, then emptied.
    {"bg4-2-2a_boxstave.png", 101, Thing::LockBox, "item4_7", 0, 1},
    {"bg4-2-2a_boxopen.png", 101, Thing::LockBox, "", 0, 1},
    {"bg4-2-4a_boxapple.png", 114, Thing::LockBox, "item4_18", 0, 1},
    {"bg4-2-4a_boxopen.png", 114, Thing::LockBox, "", 0, 1},
    // The brazier put out, then without its grill.
    {"bg4-3-1a_braziercold.png", 126, Thing::Brazier, "", 1},
    {"bg4-3-1a_brazierempty.png", 126, Thing::Brazier, "", 3},
    {"bg4-3_braziercold.png", 125, Thing::Brazier, "", 1},
    {"bg4-3_brazierempty.png", 125, Thing::Brazier, "", 3},
    // The winch with its handle fitted; the banded cabinet unbanded and open, the fragment
    // inside it, then emptied.
    {"bg4-4-1a_handle.png", 144, Thing::Winch, "", 0, 1},
    {"bg4-4_handle.png", 145, Thing::Winch, "", 0, 1},
    {"bg4-4-2a_cabinetfragment.png", 149, Thing::Cabinet, "item4_6", 0, 1},
    {"bg4-4-2a_cabinetopen.png", 149, Thing::Cabinet, "", 0, 1},
    // The hall's brick wall washed of its soot, one brick loosened, then taken out; the stone door
    // with the medal or the metal plate set in its hollow (the same in the hall's three views).
    {"bg4-5a_bricks.png", 160, Thing::Bricks},
    {"bg4-5a_brickloose.png", 160, Thing::Bricks, "item4_14"},
    {"bg4-5a_brickgone.png", 160, Thing::Bricks, "", 1},
    {"bg4-5a_medal.png", 170, Thing::HollowDoor, "item4_16"},
    {"bg4-5a_plate.png", 170, Thing::HollowDoor, "item4_19"},
    // The little box in the wardrobe opened, the atomizer taken out of it.
    {"bg4-1-4a-3a2_boxopen.png", 93, Thing::Box, "", 0, 1},
    // The six-dial door opened; the library's strongbox opened, the medal taken from it.
    {"bg4-5f-1a_dooropen.png", 180, Thing::Door, "", 0, 1},
    {"bg4-6_boxopen.png", 191, Thing::LockBox, "", 0, 1},
    {"bg4-6-2d_medaltaken.png", 198, Thing::MedalPlace},
    // The altar's stone door, from the chapel and from before the altar: open, then with the
    // tablet gone and the black key on the cloth, then without the key; shut again (drawn over
    // those while it is shut).
    {"bg4-1_altaropen.png", 44, Thing::Altar, "", 0, 1},
    {"bg4-1_altarkey.png", 44, Thing::Altar, "", 1, 1},
    {"bg4-1_altarempty.png", 44, Thing::Altar, "", 2, 1},
    {"bg4-1_altarshut.png", 44, Thing::Altar, "", 0, 0},
    {"bg4-1-3a_doorkey.png", 62, Thing::StoneDoor, "", 1, 1},
    {"bg4-1-3a_doorempty.png", 62, Thing::StoneDoor, "", 2, 1},
    {"bg4-1-3a_doorshut.png", 62, Thing::StoneDoor, "", 0, 0},
    // The two stands of the wardrobe's recess and of the cellar's alcove: an apple set on the
    // one, the cup or the wine stood on the other; the handle the cellar's lay on at first.
    {"bg4-1-4a-1b_redapple.png", 80, Thing::ApplePlace, "item4_15"},
    {"bg4-1-4a-1b_blueapple.png", 80, Thing::ApplePlace, "item4_18"},
    {"bg4-1-4a-1b_chalice.png", 83, Thing::ChaliceStand, "item4_3"},
    {"bg4-1-4a-1b_wine.png", 83, Thing::ChaliceStand, "item4_24"},
    {"bg4-8-1a_handle.png", 213, Thing::ApplePlace, "item4_11"},
    {"bg4-8-1a_redapple.png", 213, Thing::ApplePlace, "item4_15"},
    {"bg4-8-1a_blueapple.png", 213, Thing::ApplePlace, "item4_18"},
    {"bg4-8-1a_chalice.png", 216, Thing::ChaliceStand, "item4_3"},
    {"bg4-8-1a_wine.png", 216, Thing::ChaliceStand, "item4_24"},
};

const Override* statePicture(std::string_view picture) {
    for (const Override& o : kStatePictures) {
        if (picture == o.view) return &o;
    }
    return nullptr;
}

// A state picture's place in the layout it belongs to is no spot of the view's own.
bool isStatePicture(const Mark& m) {
    return m.picture && statePicture(m.caption + ".png");
}

// The override for this picture and tag, else for the view whose layout it is drawn with.
const Override* overrideFor(const Asset& a, int tag) {
    if (const Override* s = statePicture(a.stateOf); s && s->tag == tag) return s;
    for (const std::string& view : {a.name, a.layoutOf}) {
        for (const Override& o : kOverrides) {
            if (o.view == view && o.tag == tag) return &o;
        }
    }
    return nullptr;
}

Object applied(const Override& r, Object o) {
    o.thing = r.thing;
    o.item = r.item;
    o.index = r.index;
    if (r.open >= 0) o.open = r.open == 1;
    if (r.wheels) o.wheels = r.wheels;
    return o;
}

}  // namespace

Object objectOf(const Asset& view, const Mark& m) {
    Object o = withState(view, m, plainObjectOf(view, m));
    if (const Override* r = overrideFor(view, m.tag)) o = applied(*r, o);
    // A socket of the tablet knows its number.
    if (o.thing == Thing::Socket && o.index == 0 && m.caption.starts_with("socket ")) {
        o.index = std::atoi(m.caption.c_str() + 7);
    }
    // The apples' stands: the chapel's is the beginning (Α), the cellar's the end (Ω).
    if (o.thing == Thing::ApplePlace) o.index = view.name.starts_with("bg4-1") ? 1 : 2;
    if (o.thing == Thing::Plaque && standInscription(view.name)) o.index = 1;
    // The clock's face carries its stopped hand, except in the dial view, where the hand is the
    // puzzle's own picture.
    if (o.thing == Thing::ClockFace) {
        const bool ownHand = std::any_of(view.marks.begin(), view.marks.end(),
                                         [](const Mark& k) { return k.picture; });
        o.index = ownHand ? 0 : 1;
    }
    return o;
}

namespace {

Object plainObjectOf(const Asset& view, const Mark& m) {
    Object o;
    const std::string_view c = m.caption;
    if (c.starts_with("key ")) {
        o.thing = Thing::OrganKey;
        return o;
    }
    if (c.find("dial ") != std::string_view::npos) {
        o.thing = Thing::Dial;
        return o;
    }
    if (c.starts_with("button ")) {
        o.thing = Thing::Button;
        return o;
    }
    if (c.starts_with("socket ")) {
        o.thing = Thing::Socket;
        return o;
    }
    if (m.picture) return o;  // a puzzle picture draws itself
    const bool mainView = std::count(view.name.begin(), view.name.end(), '-') == 1;

    std::vector<std::string> gained, placed;
    for (const std::string& e : wordsAfter(c, "ev ", '/')) eventItems(e, 0, gained, placed);
    const auto uses = wordsAfter(c, "use ", '/');
    const auto targets = wordsAfter(c, "→ ", '/');

    if (!gained.empty()) {
        o.item = gained.front();
        o.thing = holderFor(o.item);
        if (o.thing == Thing::None) o.thing = Thing::Item;
        return o;
    }
    const Thing here = spotThing(spotOfView(view.name));
    if (!uses.empty()) {
        const std::string used = "item" + uses.front();
        // Using something on a fire or a font is that fire or font.
        o.thing = here == Thing::Brazier || here == Thing::Basin ? here : holderFor(used);
        if (used == "item4_3b") o.thing = Thing::Basin;
        if (o.thing != Thing::None) return o;
    }
    if (!targets.empty()) {
        for (const std::string& t : targets) {
            o.thing = spotThing(t);
            if (o.thing != Thing::None) break;
        }
        if (o.thing == Thing::LockBox) lockFace(targets, o);
        if (o.thing == Thing::None) o.thing = byShape(m, mainView);
        // A spot whose every way leads on to a later state is shown as that state.
        return o;
    }
    if (!placed.empty()) {
        o.thing = holderFor(placed.front());
        if (o.thing == Thing::None) o.thing = Thing::Box;
        return o;
    }
    if (c.find("story ") != std::string_view::npos) {
        o.thing = Thing::Door;
        return o;
    }
    // Something to look at: what the view is about, or an inscription.
    o.thing = here == Thing::None || mainView ? Thing::Plaque : here;
    if (o.thing == Thing::Altar || o.thing == Thing::Organ || o.thing == Thing::Console) {
        o.thing = Thing::Plaque;
    }
    // In a strongbox's face, what is locked is its little door.
    if (o.thing == Thing::LockBox) o.thing = Thing::Door;
    o.open = lastState(view.name) != 'a';
    return o;
}

// ---- The places ----

struct Room {
    Rgb wall, trim, floor;
    int material;  // 0 stone, 1 wood panels, 2 plaster, 3 brick
};

constexpr Room kRooms[9] = {
    {{0.20, 0.18, 0.17}, {0.35, 0.25, 0.15}, {0.22, 0.15, 0.09}, 0},  // event pictures
    {{0.30, 0.29, 0.30}, {0.42, 0.33, 0.20}, {0.25, 0.19, 0.14}, 0},  // chapel
    {{0.32, 0.20, 0.12}, {0.45, 0.30, 0.16}, {0.26, 0.16, 0.09}, 1},  // study
    {{0.36, 0.31, 0.25}, {0.38, 0.24, 0.13}, {0.24, 0.16, 0.10}, 2},  // clock hall
    {{0.38, 0.20, 0.14}, {0.40, 0.28, 0.17}, {0.28, 0.22, 0.17}, 3},  // storeroom
    {{0.22, 0.25, 0.31}, {0.40, 0.34, 0.22}, {0.20, 0.19, 0.20}, 0},  // hall
    {{0.18, 0.24, 0.19}, {0.36, 0.24, 0.12}, {0.24, 0.15, 0.09}, 1},  // library
    {{0.33, 0.24, 0.28}, {0.40, 0.28, 0.18}, {0.26, 0.17, 0.11}, 2},  // bedchamber
    {{0.24, 0.22, 0.20}, {0.30, 0.25, 0.20}, {0.18, 0.16, 0.14}, 0},  // cellar
};

void wallTexture(cairo_t* cr, const Room& r, Box b, double scale, std::uint64_t seed) {
    Rand rnd(seed);
    fillRect(cr, b, r.wall);
    switch (r.material) {
        case 0:
        case 3: {
            const double bh = (r.material == 0 ? 48 : 22) * scale;
            const double bw = (r.material == 0 ? 96 : 54) * scale;
            int row = 0;
            for (double y = b.y; y < b.y + b.h; y += bh, ++row) {
                const double off = (row % 2) * bw / 2;
                for (double x = b.x - off; x < b.x + b.w; x += bw) {
                    const double k = 0.85 + 0.3 * rnd.unit();
                    fillRect(cr, {x + 2 * scale, y + 2 * scale, bw - 4 * scale, bh - 4 * scale},
                             r.wall * k);
                }
            }
            break;
        }
        case 1: {
            const double pw = 120 * scale;
            for (double x = b.x; x < b.x + b.w; x += pw) {
                fillRect(cr, {x, b.y, 6 * scale, b.h}, r.trim * 0.6);
                Box panel{x + 20 * scale, b.y + 30 * scale, pw - 34 * scale, b.h - 60 * scale};
                strokeRect(cr, panel, r.trim * 1.2, 3 * scale);
                for (int i = 0; i < 6; ++i) {
                    const double gx = x + 10 * scale + rnd.unit() * (pw - 20 * scale);
                    line(cr, gx, b.y, gx + (rnd.unit() - 0.5) * 12, b.y + b.h, r.wall * 0.85, 1);
                }
            }
            break;
        }
        default: {
            for (int i = 0; i < 40; ++i) {
                const double x = b.x + rnd.unit() * b.w, y = b.y + rnd.unit() * b.h;
                cairo_set_source_rgba(cr, r.wall.r * 0.9, r.wall.g * 0.9, r.wall.b * 0.9, 0.5);
                cairo_arc(cr, x, y, (8 + rnd.unit() * 30) * scale, 0, 2 * kPi);
                cairo_fill(cr);
            }
            // A wainscot.
            const double top = b.y + b.h * 0.62;
            fillRect(cr, {b.x, top, b.w, b.y + b.h - top}, r.trim * 0.8);
            fillRect(cr, {b.x, top, b.w, 8 * scale}, r.trim * 1.2);
            for (double x = b.x + 20; x < b.x + b.w; x += 110 * scale) {
                strokeRect(cr, {x, top + 24 * scale, 80 * scale, b.y + b.h - top - 40 * scale},
                           r.trim * 1.1, 2);
            }
            break;
        }
    }
}

// Where the floor meets the wall: under the things that stand on the floor.
double horizonOf(const Asset& a) {
    std::vector<double> bottoms;
    for (const Mark& m : a.marks) {
        const double bottom = m.box[1] + m.box[3];
        if (bottom > a.height * 0.55) bottoms.push_back(bottom);
    }
    if (bottoms.empty()) return a.height * 0.78;
    std::sort(bottoms.begin(), bottoms.end());
    return std::clamp(bottoms[bottoms.size() / 2], a.height * 0.66, a.height * 0.86);
}

void mainRoom(cairo_t* cr, int room, Box b, std::uint64_t seed, double horizon) {
    const Room& r = kRooms[room];
    wallTexture(cr, r, {0, 0, b.w, horizon}, 1.0, seed);
    // Beams above, skirting and floor boards below.
    fillRect(cr, {0, 0, b.w, 26}, r.trim * 0.5);
    for (double x = 40; x < b.w; x += 180) fillRect(cr, {x, 0, 22, 40}, r.trim * 0.45);
    fillRect(cr, {0, horizon, b.w, b.h - horizon}, r.floor);
    for (int i = -12; i <= 12; ++i) {
        line(cr, b.w / 2 + i * 30, horizon, b.w / 2 + i * 110, b.h, r.floor * 0.7, 2);
    }
    for (double y = horizon + 14, step = 10; y < b.h; y += step, step *= 1.5) {
        line(cr, 0, y, b.w, y, r.floor * 0.75, 1.5);
    }
    fillRect(cr, {0, horizon - 10, b.w, 12}, r.trim * 0.7);
}

void closeUp(cairo_t* cr, int room, Box b, int depth, std::uint64_t seed) {
    const Room& r = kRooms[room];
    const double scale = 1.0 + 0.35 * depth;
    const double ledge = b.h * (0.86 - 0.02 * std::min(depth, 4));
    wallTexture(cr, r, {0, 0, b.w, ledge}, scale, seed);
    // A ledge or table top the things stand on.
    gradientRect(cr, {0, ledge, b.w, b.h - ledge}, r.trim * 1.1, r.trim * 0.5);
    fillRect(cr, {0, ledge, b.w, 4}, r.trim * 1.5);
}

// What fills a close-up: the inside or the face of the thing it shows.
void surface(cairo_t* cr, Thing t, const Room& room, Box b, std::uint64_t seed) {
    // The room shows round the edges; the thing's face or inside fills the middle.
    const Box in{b.w * 0.08, b.h * 0.05, b.w * 0.84, b.h * 0.8};
    Rand rnd(seed);
    auto planks = [&](Box p, Rgb c, bool across) {
        gradientRect(cr, p, c * 1.1, c * 0.7);
        const int n = across ? 6 : 9;
        for (int i = 1; i < n; ++i) {
            if (across) {
                line(cr, p.x, p.y + p.h * i / n, p.x + p.w, p.y + p.h * i / n, c * 0.5, 2);
            } else {
                line(cr, p.x + p.w * i / n, p.y, p.x + p.w * i / n, p.y + p.h, c * 0.5, 2);
            }
        }
        for (int i = 0; i < 30; ++i) {
            const double x = p.x + rnd.unit() * p.w, y = p.y + rnd.unit() * p.h;
            line(cr, x, y, across ? x + 40 : x, across ? y : y + 40, c * 0.85, 1);
        }
    };
    const Rgb wood = mix(kDarkWood * 1.6, room.trim, 0.4);
    switch (t) {
        case Thing::Drawer:
        case Thing::Drawers:
            // Looking into it: its floor and walls.
            planks(in, wood, true);
            strokeRect(cr, in, wood * 0.5, 14);
            break;
        case Thing::Box:
        case Thing::Case: {
            // Lined with velvet inside a brass-bound rim.
            roundPath(cr, in, 10);
            rgb(cr, t == Thing::Case ? kDarkWood * 1.4 : wood);
            cairo_fill(cr);
            const Box lining{in.x + 22, in.y + 22, in.w - 44, in.h - 44};
            cairo_pattern_t* p = cairo_pattern_create_radial(b.w / 2, b.h * 0.45, 20, b.w / 2,
                                                             b.h * 0.45, b.w * 0.5);
            const Rgb v = t == Thing::Case ? Rgb{0.16, 0.12, 0.32} : kCloth;
            cairo_pattern_add_color_stop_rgb(p, 0, v.r * 1.4, v.g * 1.4, v.b * 1.4);
            cairo_pattern_add_color_stop_rgb(p, 1, v.r * 0.5, v.g * 0.5, v.b * 0.5);
            cairo_set_source(cr, p);
            cairo_rectangle(cr, lining.x, lining.y, lining.w, lining.h);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            strokeRect(cr, {in.x + 8, in.y + 8, in.w - 16, in.h - 16}, kBrass, 4);
            break;
        }
        case Thing::LockBox: {
            // The iron face of a strongbox, riveted.
            roundPath(cr, in, 8);
            gradientSource(cr, in.y, in.y + in.h, {0.26, 0.28, 0.27}, {0.12, 0.13, 0.13});
            cairo_fill(cr);
            strokeRect(cr, {in.x + 14, in.y + 14, in.w - 28, in.h - 28}, {0.08, 0.08, 0.08}, 3);
            for (double fx : {0.0, 1.0}) {
                for (double fy : {0.0, 1.0}) {
                    fillEllipse(cr, in.x + 30 + fx * (in.w - 60), in.y + 30 + fy * (in.h - 60), 6,
                                6, {0.45, 0.45, 0.42});
                }
            }
            break;
        }
        case Thing::Cabinet:
        case Thing::Shelf:
            planks(in, wood * 0.8, false);
            strokeRect(cr, in, wood * 1.2, 16);
            fillRect(cr, {in.x, in.y + in.h * 0.66, in.w, 10}, wood * 1.4);
            break;
        case Thing::Clock:
            planks(in, kDarkWood * 1.5, false);
            strokeRect(cr, in, kBrass * 0.7, 6);
            break;
        case Thing::Table:
            planks({0, b.h * 0.45, b.w, b.h * 0.55}, wood * 1.2, true);
            fillRect(cr, {b.w * 0.3, b.h * 0.45, b.w * 0.4, b.h * 0.55}, kCloth * 0.9);
            break;
        case Thing::Door:
            planks({b.w * 0.2, 0, b.w * 0.6, b.h * 0.9}, kWood, false);
            strokeRect(cr, {b.w * 0.2, 0, b.w * 0.6, b.h * 0.9}, kDarkStone, 18);
            break;
        case Thing::Altar:
            gradientRect(cr, {0, b.h * 0.55, b.w, b.h * 0.45}, kDarkStone, kDarkStone * 0.5);
            fillRect(cr, {0, b.h * 0.55, b.w, b.h * 0.12}, kCloth);
            fillRect(cr, {0, b.h * 0.66, b.w, 5}, kBrass);
            break;
        case Thing::Basin:
        case Thing::ApplePlace:
        case Thing::ChaliceStand:
        case Thing::Bottles: {
            // A stone niche.
            rgb(cr, kDarkStone * 0.7);
            cairo_move_to(cr, b.w * 0.15, b.h * 0.88);
            cairo_line_to(cr, b.w * 0.15, b.h * 0.4);
            cairo_arc(cr, b.w * 0.5, b.h * 0.4, b.w * 0.35, kPi, 2 * kPi);
            cairo_line_to(cr, b.w * 0.85, b.h * 0.88);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        }
        case Thing::Brazier:
            gradientRect(cr, {0, b.h * 0.6, b.w, b.h * 0.4}, {0.35, 0.3, 0.28}, {0.15, 0.12, 0.1});
            break;
        case Thing::Painting:
            fillRect(cr, in, kDarkBrass);
            gradientRect(cr, {in.x + 30, in.y + 30, in.w - 60, in.h - 60}, {0.1, 0.12, 0.2},
                         {0.2, 0.18, 0.16});
            break;
        case Thing::Window:
            gradientRect(cr, {b.w * 0.2, 0, b.w * 0.6, b.h * 0.85}, {0.1, 0.14, 0.3},
                         {0.05, 0.06, 0.12});
            break;
        default:
            break;
    }
}

// Warm light from a candle somewhere, and the dark of the night at the edges.
void candleLight(cairo_t* cr, Box b, double cx, double cy) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 10, cx, cy, b.w * 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.75, 0.4, 0.28);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.6, 0.35, 0.1, 0.08);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void vignette(cairo_t* cr, Box b) {
    cairo_pattern_t* p =
        cairo_pattern_create_radial(b.w / 2, b.h / 2, b.h * 0.35, b.w / 2, b.h / 2, b.w * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.02, 0.01, 0.03, 0.75);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, b.x, b.y, b.w, b.h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

int depthOf(std::string_view name) {
    return static_cast<int>(std::count(name.begin(), name.end(), '-')) - 1;
}

int roomOfName(std::string_view name) {
    if (!name.starts_with("bg4-")) return 0;
    int room = 0;
    for (char c : name.substr(4)) {
        if (c < '0' || c > '9') break;
        room = room * 10 + (c - '0');
    }
    return room >= 1 && room <= 8 ? room : 0;
}

Box boxOf(const Mark& m) {
    return {m.box[0], m.box[1], m.box[2], m.box[3]};
}

// The mark's own rectangle, as a path: rotated hotspots are drawn tilted like their keys.
void markPath(cairo_t* cr, const Mark& m) {
    cairo_move_to(cr, m.corners[0][0], m.corners[0][1]);
    for (int i = 1; i < 4; ++i) cairo_line_to(cr, m.corners[i][0], m.corners[i][1]);
    cairo_close_path(cr);
}

// A mark whose box holds most of another mark is drawn as a frame around them, so that what
// it holds stays in sight.
bool holdsOthers(const Asset& a, const Mark& m) {
    for (const Mark& o : a.marks) {
        if (&o == &m || isStatePicture(o)) continue;
        const double w =
            std::min(o.box[0] + o.box[2], m.box[0] + m.box[2]) - std::max(o.box[0], m.box[0]);
        const double h =
            std::min(o.box[1] + o.box[3], m.box[1] + m.box[3]) - std::max(o.box[1], m.box[1]);
        const double area = o.box[2] * o.box[3];
        if (w > 0 && h > 0 && w * h >= 0.8 * area && area < m.box[2] * m.box[3]) return true;
    }
    return false;
}

void drawMarkObject(cairo_t* cr, const Asset& a, const Mark& m) {
    Object o = objectOf(a, m);
    if (o.thing != Thing::None && o.thing != Thing::OrganKey && o.thing != Thing::ClockFace &&
        !overrideFor(a, m.tag) && holdsOthers(a, m)) {
        o.thing = Thing::Frame;
    }
    if (o.thing == Thing::None) return;
    cairo_save(cr);
    cairo_rectangle(cr, m.box[0], m.box[1], m.box[2], m.box[3]);
    cairo_clip(cr);
    if (o.thing == Thing::OrganKey) {
        detail::drawOrganKey(cr, m, m.tag == a.pressedTag);
    } else {
        markPath(cr, m);
        cairo_clip(cr);
        const Box b = boxOf(m);
        const bool rotated = std::fabs(m.corners[0][1] - m.corners[1][1]) > 0.5;
        // Held across at a slant, a frame is a band.
        if (rotated && o.thing == Thing::Frame) o.thing = Thing::Strap;
        if (rotated) {
            // Drawn upright along the tilted rectangle, from its top left corner (corners go
            // round from the bottom left, the picture's y downwards).
            const double dx = m.corners[2][0] - m.corners[3][0];
            const double dy = m.corners[2][1] - m.corners[3][1];
            const double w = std::hypot(dx, dy);
            const double h =
                std::hypot(m.corners[0][0] - m.corners[3][0], m.corners[0][1] - m.corners[3][1]);
            cairo_translate(cr, m.corners[3][0], m.corners[3][1]);
            cairo_rotate(cr, std::atan2(dy, dx));
            detail::drawThing(cr, o, {0, 0, w, h}, static_cast<std::uint64_t>(m.tag));
        } else {
            detail::drawThing(cr, o, b, static_cast<std::uint64_t>(m.tag));
        }
    }
    cairo_restore(cr);
}

// The tray the spoon lies in, at the end of the first keyboard view.
constexpr int kTrayTag = 258;
constexpr char kFirstKeyboardView[] = "bg4-1-2a-1a-1a.png";

// The keyboard close-ups: the organ's console behind its twelve keys.
bool keyboardView(const Asset& a) {
    return std::any_of(a.marks.begin(), a.marks.end(),
                       [](const Mark& m) { return m.caption.starts_with("key "); });
}

void drawViewBackground(cairo_t* cr, const Asset& a) {
    const Box b{0, 0, static_cast<double>(a.width), static_cast<double>(a.height)};
    const int room = roomOfName(a.name);
    const int depth = depthOf(a.name);
    const std::uint64_t seed = fnv1a(std::to_string(room));
    if (keyboardView(a)) {
        // Dark wood console, pipes above.
        gradientRect(cr, b, {0.30, 0.18, 0.10}, {0.14, 0.08, 0.05});
        for (int i = 0; i < 22; ++i) {
            const double x = 20 + i * 38;
            gradientRect(cr, {x, 0, 26, 40 + 20 * std::sin(i * 0.5)}, {0.75, 0.6, 0.32},
                         {0.4, 0.3, 0.15});
        }
        fillRect(cr, {0, 50, b.w, 12}, {0.45, 0.3, 0.15});
        // The empty music desk above the keys.
        fillRect(cr, {b.w * 0.3, 10, b.w * 0.4, 46}, kDarkWood * 1.3);
        fillRect(cr, {b.w * 0.28, 56, b.w * 0.44, 8}, kWood);
        // The key bed, behind the keys and clear of the frame's buttons below them.
        fillRect(cr, {10, 120, b.w - 20, 192}, {0.08, 0.05, 0.04});
        // The little tray at the keyboard's end, empty once the spoon is taken (the first
        // keyboard view draws it with the spoon, as its hotspot).
        const bool tray = std::any_of(a.marks.begin(), a.marks.end(),
                                      [](const Mark& m) { return m.tag == kTrayTag; });
        if (!tray) {
            if (const ViewRow* v = findView(kFirstKeyboardView)) {
                for (const LayoutElement& e : v->layout) {
                    if (e.tag != kTrayTag) continue;
                    const pf::Rect r = elementBounds(e);
                    detail::drawThing(
                        cr, {Thing::Tray, {}, false},
                        {r.minX(), kViewHeight - r.maxY(), r.size.width, r.size.height}, 0);
                }
            }
        }
        return;
    }
    if (depth <= 0) {
        mainRoom(cr, room, b, seed, horizonOf(a));
    } else {
        closeUp(cr, room, b, depth, seed);
        Thing t = spotThing(spotOfView(a.name));
        // Through a door with things to touch beyond it: the stone niche behind.
        if (t == Thing::Door && !a.marks.empty()) t = Thing::ApplePlace;
        surface(cr, t, kRooms[room], b, seed);
    }
}

// Candles in wall sconces light the rooms: up to two, on bare wall clear of every hotspot, so
// they are never mistaken for something to touch. The middle of the light they give.
double sconces(cairo_t* cr, const Asset& a) {
    const double w = 28, h = 64, y = a.height * 0.24;
    auto clear = [&](double x) {
        for (const Mark& m : a.marks) {
            if (x + w + 12 > m.box[0] && x - 12 < m.box[0] + m.box[2] && y + h + 12 > m.box[1] &&
                y - 12 < m.box[1] + m.box[3]) {
                return false;
            }
        }
        return true;
    };
    std::vector<double> spots;
    for (double x = 20; x < a.width * 0.45 && spots.empty(); x += 12) {
        if (clear(x)) spots.push_back(x);
    }
    for (double x = a.width - 20 - w; x > a.width * 0.55 && spots.size() < 2; x -= 12) {
        if (clear(x)) spots.push_back(x);
    }
    double sum = 0;
    for (double x : spots) {
        const double cx = x + w / 2;
        fillRect(cr, {x + w * 0.3, y + h * 0.55, w * 0.4, h * 0.45}, kDarkBrass);
        fillEllipse(cr, cx, y + h * 0.55, w * 0.5, h * 0.06, kBrass);
        fillRect(cr, {cx - w * 0.12, y + h * 0.22, w * 0.24, h * 0.33}, kIvory * 0.9);
        flame(cr, cx, y + h * 0.22, h * 0.16);
        sum += cx;
    }
    return spots.empty() ? a.width * 0.5 : sum / static_cast<double>(spots.size());
}

// Close-ups with nothing left to touch: the place itself, big, in its later state.
void drawEmptyPlace(cairo_t* cr, const Asset& a) {
    Thing t = spotThing(spotOfView(a.name));
    if (t == Thing::None || t == Thing::Altar || t == Thing::Organ) t = Thing::Box;
    Object o{t, {}, true};
    Box box{a.width * 0.3, a.height * 0.3, a.width * 0.4, a.height * 0.5};
    if (const Override* r = overrideFor(a, 0)) o = applied(*r, o);
    if (o.thing == Thing::Plaque && standInscription(a.name)) o.index = 1;
    // A painting or a window looked at closely fills the view.
    if (o.thing == Thing::Painting)
        box = {a.width * 0.12, a.height * 0.04, a.width * 0.76, a.height * 0.8};
    if (o.thing == Thing::Window)
        box = {a.width * 0.3, a.height * 0.03, a.width * 0.4, a.height * 0.8};
    detail::drawThing(cr, o, box, fnv1a(a.name));
}

// Close-ups of the front of something shut, drawn big behind their hotspots: the banded
// cabinet's two doors (its band is the hotspot), the door between the chapel and the study.
struct Front {
    const char* view;
    Thing thing;
    double x, y, w, h;  // fractions of the view
};
constexpr Front kFronts[] = {
    {"bg4-4-2a-2a.png", Thing::Cabinet, 0.12, 0.04, 0.76, 0.8},
};

// The door between the chapel and the study, seen from either side: the door and the dressed
// stone round it fill the view, so it is the same door from the organ and from the study.
constexpr char kBarredDoorView[] = "bg4-2-5a.png";

void drawFront(cairo_t* cr, const Asset& a) {
    for (const Front& f : kFronts) {
        if (a.name != f.view) continue;
        detail::drawThing(cr, {f.thing, {}, false},
                          {a.width * f.x, a.height * f.y, a.width * f.w, a.height * f.h},
                          fnv1a(a.name));
    }
}

void drawView(cairo_t* cr, const Asset& a) {
    const Box b{0, 0, static_cast<double>(a.width), static_cast<double>(a.height)};
    if (a.name == kBarredDoorView) {
        wallTexture(cr, kRooms[0], b, 1.6, fnv1a(a.name));
        gradientRect(cr, {0, b.h * 0.9, b.w, b.h * 0.1}, kRooms[0].floor, kRooms[0].floor * 0.5);
    } else {
        drawViewBackground(cr, a);
    }
    drawFront(cr, a);
    bool any = false;
    for (const Mark& m : a.marks) {
        if (!m.picture) any = true;
    }
    if (!any && a.marks.empty() && roomOfName(a.name) && depthOf(a.name) > 0) drawEmptyPlace(cr, a);
    // Large things first: what lies on or in them comes after.
    std::vector<const Mark*> order;
    for (const Mark& m : a.marks) order.push_back(&m);
    std::stable_sort(order.begin(), order.end(), [](const Mark* x, const Mark* y) {
        return x->box[2] * x->box[3] > y->box[2] * y->box[3];
    });
    for (const Mark* m : order) drawMarkObject(cr, a, *m);
    detail::drawViewClues(cr, a);
    double lightX = b.w * 0.5;
    if (depthOf(a.name) <= 0) lightX = sconces(cr, a);
    candleLight(cr, b, lightX, b.h * 0.35);
    vignette(cr, b);
}

// A picture a story event shows in place of a view: the nearest view with a layout it is a state
// of ("bg4-1-3a-7f" of "bg4-1-3a-7e", "bg4-5c" of "bg4-5a"), drawn with that layout.
Asset borrowedLayout(const Asset& a) {
    Asset out = a;
    std::string stem = a.name.substr(0, a.name.rfind('.'));
    const Captions& captions = cachedCaptions();
    // The run's frames follow the view before them: an earlier state letter first
    // ("bg4-1-3a-7k" follows "bg4-1-3a-7i"), then the spot's first state.
    std::vector<std::string> candidates;
    const char last = stem.back();
    for (char c = static_cast<char>(last - 1); last > 'a' && last <= 'z' && c >= 'a'; --c) {
        candidates.push_back(stem.substr(0, stem.size() - 1) + c);
    }
    for (std::string s = stem; s.size() > 4;) {
        s.pop_back();
        candidates.push_back(s);
        candidates.push_back(s + "a");
    }
    for (const std::string& name : candidates) {
        const ViewRow* v = findView(name + ".png");
        if (!v || v->layout.empty()) continue;
        out.layoutOf = v->name;
        for (const LayoutElement& e : v->layout) {
            Mark m = markOf(e, captions, v->name);
            // Keys are drawn tilted only in their own views.
            if (m.caption.starts_with("key ")) continue;
            out.marks.push_back(std::move(m));
        }
        return out;
    }
    return out;
}

// The frames of a story event's picture run: a light that swells from frame to frame as the
// house answers.
void eventLight(cairo_t* cr, const Asset& a) {
    const std::string stem = a.name.substr(0, a.name.rfind('.'));
    int step = 1;
    for (char c : stem.substr(stem.rfind('-') + 1)) {
        if (c >= 'a' && c <= 'z') step = c - 'a' + 1;
        if (c >= '2' && c <= '9') step += c - '1';
    }
    const double w = a.width, h = a.height;
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, 5, w / 2, h * 0.45, w * 0.55);
    const double alpha = std::min(0.7, 0.1 * step);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.92, 0.7, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.5, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

Coverage objectCoverage(const Asset& view, size_t mark) {
    Coverage cov;
    if (mark >= view.marks.size()) return cov;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, view.width, view.height);
    cairo_t* cr = cairo_create(s);
    drawMarkObject(cr, view, view.marks[mark]);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const Mark& m = view.marks[mark];
    for (int i = 0; i < 4; ++i) {
        const auto& p = m.corners[i];
        const auto& q = m.corners[(i + 1) % 4];
        cov.rect += static_cast<long>(p[0] * q[1] - q[0] * p[1]);
    }
    cov.rect = std::abs(cov.rect) / 2;
    const unsigned char* px = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            // A pixel the box's edge passes through counts as the box's.
            const bool in = x + 1 > m.box[0] && x < m.box[0] + m.box[2] && y + 1 > m.box[1] &&
                            y < m.box[1] + m.box[3];
            if (in) ++cov.area;
            const unsigned char alpha = px[y * stride + x * 4 + 3];
            if (alpha < 128) continue;
            ++(in ? cov.inside : cov.outside);
        }
    }
    cairo_surface_destroy(s);
    return cov;
}

std::vector<std::pair<int, int>> objectPixels(const Asset& view, size_t mark) {
    std::vector<std::pair<int, int>> drawn;
    if (mark >= view.marks.size()) return drawn;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, view.width, view.height);
    cairo_t* cr = cairo_create(s);
    drawMarkObject(cr, view, view.marks[mark]);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const unsigned char* px = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            if (px[y * stride + x * 4 + 3] >= 128) drawn.emplace_back(x, y);
        }
    }
    cairo_surface_destroy(s);
    return drawn;
}

namespace {

// The view's picture leaves its state pictures out: they are drawn over it by the game.
Asset withoutStatePictures(Asset a) {
    std::erase_if(a.marks, isStatePicture);
    return a;
}

// A state picture: the part of its view under it, drawn with its spot in the new state, placed
// as the game places the sprite (its anchor at the element's point, at the picture's own size).
bool drawStatePicture(cairo_t* cr, const Asset& a) {
    if (!statePicture(a.name)) return false;
    const Captions& captions = cachedCaptions();
    for (const ViewRow& v : allViews()) {
        for (const LayoutElement& e : v.layout) {
            if (e.kind != ElementKind::Picture || !e.file || a.name != e.file) continue;
            Asset view;
            view.name = v.name;
            view.width = static_cast<int>(kViewWidth);
            view.height = static_cast<int>(kViewHeight);
            view.view = true;
            view.stateOf = a.name;
            for (const LayoutElement& k : v.layout)
                view.marks.push_back(markOf(k, captions, v.name));
            view = withoutStatePictures(std::move(view));
            const double left = kViewWidth * e.x - e.anchorX * a.width;
            const double top = kViewHeight - kViewHeight * e.y - (1 - e.anchorY) * a.height;
            cairo_translate(cr, -left, -top);
            drawView(cr, view);
            return true;
        }
    }
    return false;
}

}  // namespace

bool savePicture(const Asset& a, const std::string& path, std::string& error) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, a.width, a.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return false;
    }
    cairo_t* cr = cairo_create(s);
    if (a.view && roomOfName(a.name)) {
        const bool borrowed = a.marks.empty() && !findView(a.name);
        drawView(cr, withoutStatePictures(borrowed ? borrowedLayout(a) : a));
        // The chapel changed at the true ending: dawn through it.
        if (borrowed || a.name == "bg4-1g.png") eventLight(cr, a);
    } else if (!drawStatePicture(cr, a) && !detail::drawOtherPicture(cr, a)) {
        if (a.view) drawView(cr, a);
    }
    cairo_destroy(cr);
    const cairo_status_t st = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(st);
        return false;
    }
    return true;
}

}  // namespace assetgen::illustrated
