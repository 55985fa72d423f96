// The item box in the save-state store: add, remove and transform items, and the catalogue
// lookups the item screens use. Every call works on the store directly; nothing is cached, and
// each change of the box is saved whole or not at all.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "platform/ref.h"

// One row of the transformation table: a held key, the chalice conditions, the new key and the
// flags written. A condition of Any always matches; an empty new key leaves the slot unchanged.
struct ItemChange {
    enum class Cond { Any, True, False };
    struct Flag {
        std::string_view key;  // empty: no flag
        bool value;
    };
    std::string_view held;
    Cond event444a;
    Cond event447a;
    std::string_view newKey;
    std::array<Flag, 2> flags;
};

class GameService : public pf::Ref {
  public:
    static GameService* create();
    bool init() { return true; }

    // Appends the key to the box (when it has room) and sets its obtained flag.
    void addItemService(std::string_view key);
    // Removes every slot holding the key and closes the gap.
    void lostItemService(std::string_view key);
    // Transforms every slot holding the key, by the first row of the table that applies.
    void changeItemService(std::string_view key);

    // Catalogue lookups: 0 for an unknown key, empty for an unknown button tag.
    static int itemTagChangeService(std::string_view key);
    static int itemTag2ChangeService(std::string_view key);
    static std::string itemTagChangeImageFileService(int buttonTag);
    static std::string itemTagChangeKeyService(int buttonTag);

    // Which chalice / wine bottle the player has, from the obtained flags.
    static std::string currentChaliceForm();
    static std::string currentWineForm();

    static std::span<const ItemChange> changeTable();
};
