// The one condition type of the exploration tables: touch rules, events, the back arrow, the
// main views and the starting view all test the state through it, written the same way:
//   F            the flag F (a boolean store key; an item key reads its obtained flag)
//   not F        its negation
//   KEY = N      an integer store key equals N
//   with K       the selected item is K
//   return view = V   the back arrow's return view is V
//   animation step = N   the scene's frame animation counter is N
//   enlarged K   the item box shows K enlarged; at spot N   the tap is on the box's spot N
// joined by "and" (binding tighter) and "or".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace content {
class Faults;
}

// Reads the save state: a boolean or an integer key, with the default used when it is absent.
// Item keys read as their obtained flags.
using FlagReader = std::function<bool(std::string_view key, bool def)>;
using IntReader = std::function<int(std::string_view key, int def)>;

namespace rules {

struct Term {
    enum class Kind { Flag, Selected, IntEquals, ReturnViewIs, AnimationStepIs, Enlarged, AtSpot };
    Kind kind = Kind::Flag;
    std::string key;  // store key, item key for Selected, view file for ReturnViewIs
    bool negate = false;
    int value = 0;  // IntEquals, AnimationStepIs, AtSpot
};

// Any one of the groups holding, each group all of its terms. No groups: always holds.
struct Condition {
    std::vector<std::vector<Term>> anyOf;
    bool always() const { return anyOf.empty(); }
};

// What a condition reads. Flags and numbers are read with their first-run defaults.
struct State {
    FlagReader flag;         // (key, default)
    IntReader number;        // (key, default)
    std::string selected;    // the selected item key, "NULL" when none
    std::string returnView;  // the back arrow's return view
    int animationStep = 0;   // the scene's frame animation counter
    std::string enlarged;    // the item box's enlarged item; empty outside the box
    int spot = 0;            // the item box's spot under the tap, 0 when none
};

bool holds(const Condition& c, const State& state);

// Reads a condition in the notation above; faults are reported on `line`. Views in
// "return view = V" are written without ".png".
Condition parse(std::string_view text, content::Faults& faults, int line);
// "with K[, K…]": the selected item is one of them.
Condition parseSelection(std::string_view items, content::Faults& faults, int line);

// Checks every name a condition reads against the first-run table, the items and the views.
void check(const Condition& c, content::Faults& faults, int line);

}  // namespace rules
