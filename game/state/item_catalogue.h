// The catalogue of the 37 item keys: their two tags and their texts, in catalogue order, read
// from content/items.txt.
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

struct ItemEntry {
    std::string_view key;          // "item4_" + number + optional state letter
    int entryTag;                  // tags the item's menu in the item box strip (100..136)
    int buttonTag;                 // tags the item's button (300..336), entry tag + 200
    std::string_view acquisition;  // line of the acquisition popup; empty: no popup
    std::string_view description;  // text under the enlarged item; may be empty
};

// What transforming a held item gives: the first result whose condition holds. The new key's
// obtained flag becomes true, and the result's writes are made.
struct ItemChange {
    struct Result {
        rules::Condition when;
        std::string_view newKey;
        std::vector<std::pair<std::string_view, bool>> writes;
    };
    std::string_view held;
    std::vector<Result> results;
    int line = 0;  // in items.txt
};

class ItemCatalogue {
  public:
    static constexpr char kFile[] = "items.txt";
    // What was wrong in items.txt; empty when it read cleanly.
    static const std::vector<content::Fault>& faults();
    // Every row, in catalogue order (item4_12b last).
    static std::span<const ItemEntry> all();
    // Null for an unknown key or tag.
    static const ItemEntry* byKey(std::string_view key);
    static const ItemEntry* byButtonTag(int buttonTag);
    // The item's picture file: the key followed by ".png".
    static std::string picture(std::string_view key);

    // The transformation of every item that has one.
    static std::span<const ItemChange> changes();
    static const ItemChange* changeOf(std::string_view held);
    // Checks the transformations' conditions and writes against the first-run table.
    static void crossCheck(content::Faults& faults);

    // The forms of the chalice ("chalice") or the wine ("wine"), newest first; empty for
    // another name.
    static std::span<const std::string_view> forms(std::string_view thing);
    // The form held: the newest whose obtained flag reads true by `held`, else the first form
    // (the last of the list); empty for a thing without forms.
    static std::string_view heldForm(std::string_view thing, bool (*held)(std::string_view key));
};
