// The item box's rules (content/item_box.txt): which taps on the enlarged picture combine items
// and what each outcome shows and starts, how the strip pages, and the small functions that
// read them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/condition.h"

namespace content {
struct Fault;
class Faults;
}  // namespace content

namespace itembox {

inline constexpr char kFile[] = "item_box.txt";

// The handle's two invisible spots on its enlarged picture, and its button tag.
inline constexpr int kHandle = 316;
inline constexpr int kHandleSpotLeft = 337, kHandleSpotRight = 338;

// What an outcome does. Every one shows `picture` enlarged and hides the description; one with
// an `event` also clears the scene's selection, plays `sound` and, `delay` seconds later,
// closes the box and posts the scene's event (its story event takes over). The close-up opens
// the paper scrap's scene instead.
struct Outcome {
    std::string_view name;
    const char* sound = nullptr;    // null: none
    const char* picture = nullptr;  // null: none (the close-up)
    float delay = 0;                // seconds before the box closes
    std::string notification;       // empty: no follow-up
    bool hidesHandleSpots = false;
    bool closeUp = false;
    int line = 0;
};

// One tap rule: when its condition holds, its outcome runs and the selection becomes
// `selecting` (0: unchanged).
struct TapRow {
    rules::Condition when;
    const Outcome* outcome = nullptr;
    int selecting = 0;  // a button tag
    int line = 0;
};

struct Tap {
    int selected;  // button tag, 0 when none
    int enlarged;  // button tag of the item last enlarged
    int spot;      // the handle spot under the touch, 0 when none
};
struct Result {
    int selected;                          // after every row that held
    std::vector<const Outcome*> outcomes;  // in row order
};

std::span<const TapRow> tapTable();
// What was wrong in item_box.txt; empty when it read cleanly.
const std::vector<content::Fault>& faults();
// Checks the rows' conditions, and the events their outcomes start by `hasEvent` (an event of
// events.txt, named without "makeEscapeEvent"), against the other tables.
void crossCheck(content::Faults& faults, bool (*hasEvent)(std::string_view name));
// Applies every row that holds, in order; a row sees the selection the rows before it left.
// Flags (the plate obtained) are read from the store.
Result combine(const Tap& tap);

// Pages of the strip: 5 items to a page, at most 4 pages.
int pageCount(int items);
struct PageTurn {
    float offsetOfFrameWidth;  // the strip's new content offset, in strip-frame widths
    int page;
};
PageTurn nextPage(int page, int pages);

}  // namespace itembox
