// The item box's rules as data: which items combine when the enlarged picture is tapped, what
// each item event shows and starts, how the strip pages, and the small functions that read them.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace itembox {

// Button tags (300-336) of the items the rules name.
inline constexpr int kChalice = 302, kChaliceWater = 303, kChaliceBlood = 305;
inline constexpr int kAtomizer = 307, kStave = 310, kStaveMarked = 311;
inline constexpr int kBandage = 313, kBandageWet = 314, kNail = 315, kHandle = 316;
inline constexpr int kHammer = 317, kBrick = 319, kRedApple = 321, kBlueApple = 326;
inline constexpr int kKnife = 329, kPaper = 331, kWine = 333, kWineOpen = 334;
inline constexpr int kChaliceWine = 304, kHammerAndNail = 336;
// The handle's two invisible spots on its enlarged picture.
inline constexpr int kHandleSpotLeft = 337, kHandleSpotRight = 338;

enum class ItemEvent { E1, E2, E3, E4, E5, E6, E7, E8, E9, E9a, E10, CloseUp };

// What an item event does. Every event shows `picture` enlarged and hides the description; one
// with a `notification` also clears the scene's selection, plays `sound` and, `delay` seconds
// later, closes the box and posts the notification (the scene's story event takes over).
struct ItemEventRow {
    ItemEvent id;
    const char* sound;         // null: none
    const char* picture;       // null: none (the close-up)
    float delay;               // seconds before the box closes
    const char* notification;  // null: no follow-up
    bool hidesHandleSpots;
};

// One combination. It holds when the selected tag is `selected` (0: whatever is selected), the
// enlarged tag is one of `enlarged`, the plate has not been obtained when `withoutPlate` says so,
// and the touch is on the handle spot `spot` (0: anywhere on the picture). The selected tag then
// becomes `becomes` (0: unchanged) and the event runs.
struct CombinationRow {
    int selected;
    std::array<int, 3> enlarged;
    bool withoutPlate;
    int spot;
    int becomes;
    ItemEvent event;
};

struct Tap {
    int selected;        // button tag, 0 when none
    int enlarged;        // button tag of the item last enlarged
    bool plateObtained;  // the obtained flag of item4_19
    int spot;            // the handle spot under the touch, 0 when none
};
struct Outcome {
    int selected;                   // after every row that held
    std::vector<ItemEvent> events;  // in row order
};

std::span<const CombinationRow> combinationTable();
const ItemEventRow& itemEvent(ItemEvent id);
// Applies every row that holds, in order; a row sees the selection the rows before it left.
Outcome combine(const Tap& tap);

// Pages of the strip: 5 items to a page, at most 4 pages.
int pageCount(int items);
struct PageTurn {
    float offsetOfFrameWidth;  // the strip's new content offset, in strip-frame widths
    int page;
};
PageTurn nextPage(int page, int pages);

}  // namespace itembox
