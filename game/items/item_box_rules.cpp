// The item box's combination table, item events and page turns, and their interpreters.
#include "game/items/item_box_rules.h"

#include <algorithm>

namespace itembox {

namespace {

using E = ItemEvent;

constexpr CombinationRow kCombinations[] = {
    {kAtomizer, {kStave}, false, 0, kStaveMarked, E::E1},
    {kAtomizer, {kBandage}, false, 0, kBandageWet, E::E2},
    {0, {kBrick}, false, 0, 0, E::E6},
    {0, {kRedApple}, false, 0, 0, E::E7},
    {0, {kBlueApple}, true, 0, 0, E::E5},
    {0, {kPaper}, false, 0, 0, E::CloseUp},
    {kKnife, {kWine}, false, 0, kWineOpen, E::E3},
    {kWineOpen, {kChalice, kChaliceWater, kChaliceBlood}, false, 0, kChaliceWine, E::E4},
    {0, {kAtomizer}, false, 0, 0, E::E8},
    {0, {kHandle}, false, kHandleSpotLeft, 0, E::E9},
    {0, {kHandle}, false, kHandleSpotRight, 0, E::E9a},
    {kNail, {kHammer}, false, 0, kHammerAndNail, E::E10},
    {kHammer, {kNail}, false, 0, kHammerAndNail, E::E10},
};

constexpr ItemEventRow kItemEvents[] = {
    {E::E1, "se_riddle401.mp3", "item4_7b.png", 2, "Escape1GameSceneMakeEscapeEvent410", false},
    {E::E2, "se_riddle401.mp3", "item4_9b.png", 2, "Escape1GameSceneMakeEscapeEvent418", false},
    {E::E3, "se_riddle205.mp3", "item4_24b.png", 1, "Escape1GameSceneMakeEscapeEvent443", false},
    {E::E4, "se_riddle207.mp3", "item4_3c.png", 2, "Escape1GameSceneMakeEscapeEvent444", false},
    {E::E5, "se_riddle111.mp3", "item4_18b.png", 1, "Escape1GameSceneMakeEscapeEvent434", false},
    {E::E6, "se_riddle111.mp3", "item4_14b.png", 1, "Escape1GameSceneMakeEscapeEvent425", false},
    {E::E10, "se_riddle111.mp3", "item4_12b.png", 1, "Escape1GameSceneMakeEscapeEvent449", false},
    {E::E7, nullptr, "item4_15b.png", 0, nullptr, false},
    {E::E8, nullptr, "item4_5b.png", 0, nullptr, false},
    {E::E9, nullptr, "item4_11b.png", 0, nullptr, true},
    {E::E9a, nullptr, "item4_11c.png", 0, nullptr, true},
    {E::CloseUp, nullptr, nullptr, 0, nullptr, false},
};

// Page, page count (0: any) → offset and the page after.
struct PageRow {
    int page;
    int pages;
    PageTurn turn;
};
constexpr PageRow kPageTurns[] = {
    {1, 0, {-0.84f, 2}}, {2, 2, {0, 1}},      {2, 3, {-1.68f, 3}}, {2, 4, {-1.68f, 3}},
    {3, 3, {0, 1}},      {3, 4, {-2.52f, 4}}, {4, 0, {0, 1}},
};

bool holds(const CombinationRow& row, const Tap& tap, int selected) {
    if (row.selected != 0 && row.selected != selected) return false;
    if (std::find(row.enlarged.begin(), row.enlarged.end(), tap.enlarged) == row.enlarged.end())
        return false;
    if (row.withoutPlate && tap.plateObtained) return false;
    return row.spot == 0 || row.spot == tap.spot;
}

}  // namespace

std::span<const CombinationRow> combinationTable() {
    return kCombinations;
}

const ItemEventRow& itemEvent(ItemEvent id) {
    for (const ItemEventRow& row : kItemEvents) {
        if (row.id == id) return row;
    }
    return kItemEvents[0];
}

Outcome combine(const Tap& tap) {
    Outcome out{tap.selected, {}};
    if (tap.enlarged == 0) return out;
    for (const CombinationRow& row : kCombinations) {
        if (!holds(row, tap, out.selected)) continue;
        if (row.becomes != 0) out.selected = row.becomes;
        out.events.push_back(row.event);
    }
    return out;
}

int pageCount(int items) {
    if (items >= 0 && items <= 5) return 1;
    if (items >= 6 && items <= 20) return (items + 4) / 5;
    return 1;
}

PageTurn nextPage(int page, int pages) {
    for (const PageRow& row : kPageTurns) {
        if (row.page == page && (row.pages == 0 || row.pages == pages)) return row.turn;
    }
    return {0, 1};
}

}  // namespace itembox
