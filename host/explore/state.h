// The explorer's states and actions: what the game would restore (the store) and what is on
// screen, in a canonical form that leaves out what a player cannot tell apart, and the bytes they
// travel and are compared as.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/exploration/escape1_game_scene.h"
#include "platform/store.h"

namespace explore {

using Entries = std::vector<pf::Store::Entry>;

// A state of the game between two things the player does.
struct State {
    enum class Kind : std::uint8_t {
        Title,   // the program has just started on `store`: the title, before Continue
        Game,    // the exploration scene, settled, waiting for the player
        Ending,  // an ending has been reached (`ending`: 2 normal, 3 true)
        Stuck,   // the game waits for nothing the player can do (`why`); only quitting is left
    };
    Kind kind = Kind::Title;
    Entries store;  // canonical (canonicalStore)
    Escape1GameScene::Screen screen;
    int ending = 0;
    std::string why;
};

// The store as a state holds it. Left out: the selection (a continued game clears it, and any
// item can be selected again at once), messageProgress (written again before the message layer
// reads it), and the item box's slots past its count (never read). The box's items are kept in
// the catalogue's order: which slot an item sits in only decides where its button is.
Entries canonicalStore(const Entries& store);

// The bytes of a state: equal bytes, the same state.
std::string encode(const State& state);
State decode(std::string_view bytes);

struct Hash {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Hash&) const = default;
};
Hash hashOf(std::string_view bytes);
struct HashHasher {
    std::size_t operator()(const Hash& h) const {
        return std::size_t(h.a ^ (h.b * 0x9E3779B97F4A7C15ull));
    }
};

// Something the player does in a state; one action may be several taps (open the item box,
// select an item, close it, tap a spot).
struct Action {
    enum class Kind : std::uint8_t {
        NewGame,   // on the title: New game, then through the prologue to the first view
        Continue,  // on the title: Continue
        Tap,       // a tap on a hotspot (`tag`) at (x, y), nothing selected
        UseItem,   // `item` selected in the item box, then the tap
        Arrow,     // the control with tag `tag` (5 left, 6 right, 7 back)
        Combine,   // in the item box: `item2` enlarged, `item` selected, the picture tapped
                   // (at the handle's spot `tag` when not 0)
        Solve,     // a puzzle answered by its taps (`tag`: which puzzle, Solve* below)
        Quit,      // the program ends here
    };
    Kind kind = Kind::Tap;
    int tag = 0;
    float x = 0, y = 0;
    std::string item, item2;
    std::string describe(std::string_view view = {}) const;
};
// The puzzles a Solve action answers.
// Each is the first of its kind; the puzzle's place in its table of puzzles.txt is added.
enum SolvePuzzle : int { kSolveCounter = 1, kSolveSequence = 10, kSolveDial = 20, kSolveEnd = 30 };

std::string encode(const Action& action);
Action decodeAction(std::string_view bytes);

// --- little-endian bytes ---------------------------------------------------------------------

class Writer {
  public:
    void u8(std::uint8_t v) { out_.push_back(char(v)); }
    void varint(std::uint64_t v);
    void sint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    void str(std::string_view s);
    void f32(float v);
    std::string& bytes() { return out_; }

  private:
    std::string out_;
};

class Reader {
  public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint8_t u8();
    std::uint64_t varint();
    std::int64_t sint() {
        const std::uint64_t v = varint();
        return std::int64_t(v >> 1) ^ -std::int64_t(v & 1);
    }
    std::string str();
    float f32();
    bool done() const { return at_ >= in_.size(); }
    bool ok() const { return ok_; }

  private:
    std::string_view in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace explore
